/*
 * Edits ini text by splitting it into lines that remember their own line ends, changing or
 * inserting lines, and joining them again, so untouched lines come back byte for byte.
 * withIniValue works purely on strings; saveIniValues reads the file, passes the text through it
 * once per key, and writes the result in a single call. Section and key names are compared
 * exactly, case included, after spaces and tabs around the line or key are trimmed.
 */
#include "core/ini_edit.h"

#include "core/log.h"
#include "core/regular_file.h"
#include "core/safe_file.h"

#include <vector>

#include <sys/stat.h>

static std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t") + 1 - b);
}

struct IniLine {
    std::string body;  // without its line end
    std::string end;   // "\n", "\r\n" or "" for a last line without one
};

// "a\r\nb" gives {"a", "\r\n"} and {"b", ""}. A line end at the very end of the text starts no
// further empty line, so joining body and end of each line restores the text exactly.
static std::vector<IniLine> splitLines(const std::string& text) {
    std::vector<IniLine> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        IniLine line;
        if (nl == std::string::npos) {
            line.body = text.substr(pos);
            pos = text.size();
        } else {
            line.body = text.substr(pos, nl - pos);
            line.end = "\n";
            pos = nl + 1;
        }
        if (!line.body.empty() && line.body.back() == '\r') {
            line.body.pop_back();
            line.end = "\r" + line.end;
        }
        lines.push_back(line);
    }
    return lines;
}

// The section a header line opens, as the library reads it; false for other lines.
static bool sectionOf(const std::string& body, std::string* name) {
    const std::string t = trim(body);
    if (t.empty() || t[0] != '[') return false;
    const size_t close = t.find(']');
    *name = t.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    return true;
}

// A line counts only with an '=' in it; comments and headers are ruled out first, since they may
// contain one too.
static bool isSetting(const std::string& body, std::string* key) {
    const std::string t = trim(body);
    if (t.empty() || t[0] == '#' || t[0] == '[') return false;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    *key = trim(t.substr(0, eq));
    return true;
}

// The line with its value replaced; the key and the spacing round '=' stay.
static std::string withValue(const std::string& body, const std::string& value) {
    const size_t eq = body.find('=');
    size_t v = eq + 1;
    while (v < body.size() && (body[v] == ' ' || body[v] == '\t')) ++v;
    return body.substr(0, v) + value;
}

std::string withIniValue(const std::string& text, const std::string& section,
                         const std::string& key, const std::string& value) {
    // Taken off while editing, because a header on the first line would otherwise not begin with
    // '[' and its section would be missed.
    const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::vector<IniLine> lines = splitLines(bom ? text.substr(3) : text);
    // New lines copy the first line end found; a text without one gets "\n".
    std::string eol = "\n";
    for (const IniLine& l : lines)
        if (!l.end.empty()) {
            eol = l.end;
            break;
        }

    std::string current;  // keys before any header belong to the unnamed section
    bool found = false;
    int lastInSection = -1;  // the line a new key goes after
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name, k;
        if (sectionOf(lines[i].body, &name)) {
            current = name;
            // The header itself counts, so a section without settings takes the new key right
            // below it. If the section appears more than once, the last appearance wins.
            if (current == section) lastInSection = (int)i;
        } else if (current == section && isSetting(lines[i].body, &k)) {
            lastInSection = (int)i;
            if (k == key) {
                lines[i].body = withValue(lines[i].body, value);
                // The search goes on after a match, so later duplicates are changed as well.
                found = true;
            }
        }
    }

    if (!found) {
        const std::string setting = key + " = " + value;
        if (lastInSection >= 0 || section.empty()) {
            // In "[a]\nx = 1\n\n[b]\n" a new key for a goes in at index 2, after x and before the
            // blank line. A key for the unnamed section with no settings there yet goes to the
            // very top.
            const size_t at = lastInSection < 0 ? 0 : (size_t)lastInSection + 1;
            // Without this the new key would be glued to an unterminated last line.
            if (at > 0 && lines[at - 1].end.empty()) lines[at - 1].end = eol;
            lines.insert(lines.begin() + at, IniLine{setting, eol});
        } else {
            if (!lines.empty() && lines.back().end.empty()) lines.back().end = eol;
            // Sets the new section off with one blank line, unless the text is empty or already
            // ends in a blank line.
            if (!lines.empty() && !trim(lines.back().body).empty()) lines.push_back({"", eol});
            lines.push_back({"[" + section + "]", eol});
            lines.push_back({setting, eol});
        }
    }

    std::string out = bom ? "\xEF\xBB\xBF" : "";
    for (const IniLine& l : lines) out += l.body + l.end;
    return out;
}

bool saveIniValue(const std::string& path, const std::string& section, const std::string& key,
                  const std::string& value, const std::string& warning) {
    return saveIniValues(path, section, {{key, value}}, warning);
}

bool saveIniValues(const std::string& path, const std::string& section, const IniValues& values,
                   const std::string& warning) {
    // Read where a link leads, as the write will replace that file.
    std::string bytes;
    const std::string target = followLinks(path);
    struct stat st;
    // An existing file that cannot be read stops the save here: going on with empty bytes would
    // replace the player's settings with just these keys. A missing file passes, and the text is
    // built from nothing.
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !readRegularFile(target, &bytes)) {
        if (!warning.empty()) logLine("Warning: " + warning);
        return false;
    }
    // Each pass edits the result of the one before, so a key listed twice ends with its later
    // value.
    for (const auto& [key, value] : values) bytes = withIniValue(bytes, section, key, value);
    return writeFileSafely(path, bytes, warning);
}
