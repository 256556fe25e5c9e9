/*
 * Turns the manifest text into a list of DataFile entries and looks paths up in it. A line holds a
 * kind word, a path under Data/ and, for animation sets, names; blank lines and those starting
 * with # are skipped. parseDataManifest checks a line, has expandRange spell out its path and adds
 * one entry per new path. A faulty line is reported and left out while parsing goes on.
 * dataManifest keeps the parsed list that findDataFile searches.
 */
#include "resources/data_manifest.h"

#include <cctype>
#include <set>
#include <sstream>

static const struct {
    const char* word;
    DataKind kind;
} KIND_WORDS[] = {{"picture", DATA_PICTURE},
                  {"animations", DATA_ANIMATIONS},
                  {"sound", DATA_SOUND},
                  {"tune", DATA_TUNE},
                  {"font", DATA_FONT}};

static bool allDigits(const std::string& s) {
    // One to four digits keep std::stoi from throwing and a range within 0 to 9999.
    if (s.empty() || s.size() > 4) return false;
    for (char c : s)
        if (!std::isdigit((unsigned char)c)) return false;
    return true;
}

// "Stem[1-3].png" as Stem1.png, Stem2.png, Stem3.png; a path without brackets as itself.
static bool expandRange(const std::string& path, std::vector<std::string>& out,
                        std::string& why) {
    const size_t open = path.find('[');
    if (open == std::string::npos) {
        if (path.find(']') != std::string::npos) {
            why = "a ']' without its '['";
            return false;
        }
        out.push_back(path);
        return true;
    }
    const size_t dash = path.find('-', open);
    const size_t close = path.find(']', open);
    if (dash == std::string::npos || close == std::string::npos || dash > close) {
        why = "a range is written [first-last]";
        return false;
    }
    const std::string first = path.substr(open + 1, dash - open - 1);
    const std::string last = path.substr(dash + 1, close - dash - 1);
    const std::string tail = path.substr(close + 1);
    // The digit tests must come before std::stoi, which throws on text that is not a number. A
    // further bracket in the tail is refused, so a path cannot hold a second range.
    if (!allDigits(first) || !allDigits(last) || std::stoi(first) > std::stoi(last) ||
        tail.find_first_of("[]") != std::string::npos) {
        why = "a range is written [first-last], first no larger than last";
        return false;
    }
    // Numbers come out without leading zeros: "[08-10]" gives 8, 9 and 10.
    for (int n = std::stoi(first); n <= std::stoi(last); ++n)
        out.push_back(path.substr(0, open) + std::to_string(n) + tail);
    return true;
}

std::vector<DataFile> parseDataManifest(const std::string& text,
                                        std::vector<std::string>* problems) {
    std::vector<DataFile> files;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string kindWord, path, name;
        if (!(words >> kindWord) || kindWord[0] == '#') continue;
        const auto complain = [&](const std::string& why) {
            if (problems) problems->push_back("line " + std::to_string(number) + ": " + why);
        };
        DataFile file;
        // file.kind starts as DATA_PICTURE, so this flag is what tells an unknown word from a
        // picture.
        bool known = false;
        for (const auto& k : KIND_WORDS)
            if (kindWord == k.word) {
                file.kind = k.kind;
                known = true;
            }
        if (!known) {
            complain("no kind of file is called \"" + kindWord + "\"");
            continue;
        }
        if (!(words >> path) || path.rfind("Data/", 0) != 0) {
            complain("a path under Data/ must follow the kind");
            continue;
        }
        while (words >> name) file.plays.push_back(name);
        if (!file.plays.empty() && file.kind != DATA_ANIMATIONS) {
            complain("only an animation set names animations");
            continue;
        }
        std::vector<std::string> paths;
        std::string why;
        if (!expandRange(path, paths, why)) {
            complain(why);
            continue;
        }
        for (const std::string& p : paths) {
            // The first entry for a path wins; the other paths of the range are still added.
            if (!seen.insert(p).second) {
                complain(p + " is listed twice");
                continue;
            }
            file.path = p;
            files.push_back(file);
        }
    }
    return files;
}

const std::vector<DataFile>& dataManifest() {
    // Built on the first call and constant from then on, so the pointers findDataFile returns stay
    // valid. No problem list is passed, so unreadable lines are left out without a report.
    static const std::vector<DataFile> files = parseDataManifest(DATA_MANIFEST_TEXT);
    return files;
}

const DataFile* findDataFile(const std::string& path) {
    for (const DataFile& f : dataManifest())
        if (f.path == path) return &f;
    return nullptr;
}
