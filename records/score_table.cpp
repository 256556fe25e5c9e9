/*
 * Turns the score file's text into a ScoreTable and back, and keeps the table's order and size.
 * Each line read goes through insertScore, so a loaded table is sorted and trimmed just like one
 * that gains a round in play. Names are measured in UTF-8 characters, and cleanScoreName strips
 * the tabs and line ends that separate fields and rounds. The functions work on text and tables
 * alone and keep no state between calls.
 */
#include "records/score_table.h"

#include "core/settings.h"

#include <cstdio>

bool parseBestScore(const std::string& text, int32_t* value) {
    // One number, digits only, with blanks or a line end around it.
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return false;
    size_t end = text.find_last_not_of(" \t\r\n") + 1;
    int64_t v = 0;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Checked after each digit, so v cannot overflow 64 bits however long the text is.
        if (v > INT32_MAX) return false;
    }
    *value = (int32_t)v;
    return true;
}

static bool parseWhole(const std::string& s, int32_t* value) {
    // Ten digits fit easily in 64 bits, so the range check can wait until after the loop. Leading
    // zeros count towards the ten.
    if (s.empty() || s.size() > 10) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > INT32_MAX) return false;
    *value = (int32_t)v;
    return true;
}

// Empty fields are kept, so a round without a name still has its five: "a", two tabs, "b" gives
// three fields.
static std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

static bool parseLine(std::string line, ScoreEntry* e) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = fields(line);
    if (f.size() != 5 && f.size() != 7) return false;
    if (!parseWhole(f[0], &e->score) || !parseWhole(f[3], &e->difficulty) ||
        !parseWhole(f[4], &e->seconds))
        return false;
    if (f.size() == 7) {
        DifficultyLevel level;
        if (!difficultyNamed(f[5], &level) || !parseWhole(f[6], &e->speedPercent)) return false;
        e->level = level;
        const RangedSetting& speed = RANGED_SETTINGS[SETTING_GAME_SPEED];
        if (e->speedPercent < speed.min || e->speedPercent > speed.max) return false;
    }
    e->name = f[1];
    e->date = f[2];
    // A name that cleaning would change, such as one of 17 characters, makes the line invalid
    // rather than being shortened.
    return cleanScoreName(e->name) == e->name;
}

bool parseScoreTable(const std::string& text, ScoreTable* table) {
    table->entries.clear();
    int32_t single = 0;
    // Tried first, since a lone number would be a line of one field, which parseLine refuses.
    if (parseBestScore(text, &single)) {
        ScoreEntry e;
        e.score = single;
        table->entries.push_back(e);
        return true;
    }
    size_t pos = 0;
    bool any = false;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        const std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (line.find_first_not_of(" \r") == std::string::npos) continue;
        ScoreEntry e;
        // One bad line fails the whole text, and the table is left holding the rounds before it.
        if (!parseLine(line, &e)) return false;
        insertScore(*table, e);  // a file edited by hand may be out of order
        any = true;
    }
    // Text with nothing but blank lines is refused too, with the table empty.
    return any;
}

// Names are written as they are, so they must have been through cleanScoreName before.
std::string formatScoreTable(const ScoreTable& table) {
    std::string out;
    for (const ScoreEntry& e : table.entries)
    {
        out += std::to_string(e.score) + "\t" + e.name + "\t" + e.date + "\t" +
               std::to_string(e.difficulty) + "\t" + std::to_string(e.seconds);
        // The shipped level and speed add nothing: such a line is as older games write and read it.
        if (e.level != DIFFICULTY_NORMAL || e.speedPercent != 100)
            out += "\t" + std::string(difficultyRow(e.level).word) + "\t" + std::to_string(e.speedPercent);
        out += "\n";
    }
    return out;
}

// Relies on the entries being best first. With ten rounds, the last at 500, another 500 counts ten
// and gets -1, while 501 gets place 9 or better.
int scoreRank(const ScoreTable& table, int32_t score) {
    int rank = 0;
    while (rank < (int)table.entries.size() && table.entries[rank].score >= score) ++rank;
    return rank < SCORE_TABLE_SIZE ? rank : -1;
}

int insertScore(ScoreTable& table, const ScoreEntry& entry) {
    const int rank = scoreRank(table, entry.score);
    // The same walk as in scoreRank but not cut off at ten: a round without a rank still needs its
    // place, as it may be its level's best.
    size_t at = 0;
    while (at < table.entries.size() && table.entries[at].score >= entry.score) ++at;
    table.entries.insert(table.entries.begin() + at, entry);
    // Past the ten, only the first round of a level none above has.
    std::vector<ScoreEntry> kept;
    // Going from best to worst, the first round met of a level is its best. If a level's only
    // round stands past the ten with 50 and one of 80 arrives, also past the ten, the 80 is kept
    // and the 50 dropped.
    for (const ScoreEntry& e : table.entries) {
        bool levelAbove = false;
        for (const ScoreEntry& k : kept) levelAbove = levelAbove || k.level == e.level;
        if ((int)kept.size() < SCORE_TABLE_SIZE || !levelAbove) kept.push_back(e);
    }
    table.entries = std::move(kept);
    return rank;
}

// In UTF-8 the bytes after a character's first have 10 as their top two bits.
static bool isContinuation(char c) { return ((unsigned char)c & 0xC0) == 0x80; }

int utf8Length(const std::string& text) {
    int n = 0;
    for (char c : text)
        if (!isContinuation(c)) ++n;
    return n;
}

// Steps back over the continuation bytes, then drops the first byte as well: a one-byte letter
// followed by a two-byte one goes from 3 bytes to 1.
std::string withoutLastCharacter(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && isContinuation(text[end - 1])) --end;
    return end > 0 ? text.substr(0, end - 1) : std::string();
}

std::string cleanScoreName(const std::string& name) {
    std::string out;
    int count = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '\t' || c == '\n' || c == '\r') continue;
        // Stops at the first byte of the character past the limit, so the last one kept has all
        // its bytes. Skipped tabs and line ends do not count.
        if (!isContinuation(c) && ++count > SCORE_NAME_MAX) break;
        out += c;
    }
    return out;
}

// Code point 0xE9 becomes the bytes C3 A9. Surrogates and values above 0x10FFFF give an empty
// string.
std::string utf8Of(int cp) {
    std::string s;
    if (cp < 0x80) {
        s += (char)cp;
    } else if (cp < 0x800) {
        s += (char)(0xC0 | (cp >> 6));
        s += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF) return "";
        s += (char)(0xE0 | (cp >> 12));
        s += (char)(0x80 | ((cp >> 6) & 0x3F));
        s += (char)(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        s += (char)(0xF0 | (cp >> 18));
        s += (char)(0x80 | ((cp >> 12) & 0x3F));
        s += (char)(0x80 | ((cp >> 6) & 0x3F));
        s += (char)(0x80 | (cp & 0x3F));
    }
    return s;
}

// 125 seconds give "2:05"; minutes run on past the hour, so 3600 gives "60:00".
std::string survivedText(int32_t seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", (int)(seconds / 60), (int)(seconds % 60));
    return buffer;
}
