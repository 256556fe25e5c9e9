/*
 * Loads a settings file in stages: the whole file is read into a string, filtered line by line,
 * and handed to Allegro's parser through a file interface that reads from that string. The
 * filtering comes first because parseConfigText checks nothing itself. The stages share no state
 * beyond the strings passed along, and the in-memory file lives only for the length of one parse.
 * A file that cannot be read yields null, which the config getters treat as a config without keys.
 */
#include "core/configfile.h"

#include "core/log.h"
#include "core/regular_file.h"

#include <cstdio>
#include <cstring>

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one
// (overlong forms, surrogates and code points above U+10FFFF included).
static size_t utf8SequenceLength(const unsigned char* s, size_t i, size_t end) {
    const unsigned char c = s[i];
    if (c < 0x80) return c == 0 ? 0 : 1;
    size_t len;
    // Bounds for the second byte only, narrowed below for the lead bytes where the full range
    // would admit forbidden forms. E0 80 80 fails because 0x80 is under 0xA0 (overlong), and ED A0
    // 80 because 0xA0 is over 0x9F (a surrogate).
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the continuation bytes are looked at: E2 82 at the end of a line leaves 2
    // bytes where 3 are needed, and reading on would leave the line.
    if (end - i < len) return 0;
    if (s[i + 1] < lo || s[i + 1] > hi) return 0;
    for (size_t k = 2; k < len; ++k)
        if (s[i + k] < 0x80 || s[i + k] > 0xBF) return 0;
    return len;
}

static bool isValidLine(const unsigned char* s, size_t begin, size_t end) {
    for (size_t i = begin; i < end;) {
        const size_t len = utf8SequenceLength(s, i, end);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// For "a=1\n", a line holding the byte FF, then "b=2", the result is "a=1\nb=2\n" and dropped gets
// 2. A dropped line leaves no blank behind, so later lines move up and the numbers fit the input,
// not the result. A kept last line gains a line end if it had none.
std::string validConfigText(const std::string& bytes, std::vector<int>* dropped) {
    const unsigned char* s = (const unsigned char*)bytes.data();
    const size_t n = bytes.size();
    size_t pos = 0;
    if (n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) pos = 3;

    std::string out;
    out.reserve(n - pos);
    int lineNumber = 1;
    while (pos < n) {
        const void* nl = memchr(s + pos, '\n', n - pos);
        const size_t end = nl ? (size_t)((const unsigned char*)nl - s) : n;
        if (isValidLine(s, pos, end)) {
            out.append(bytes, pos, end - pos);
            out += '\n';
        } else if (dropped) {
            dropped->push_back(lineNumber);
        }
        // After a last line without a line end this is n + 1, which still ends the loop.
        pos = end + 1;
        ++lineNumber;
    }
    return out;
}

std::string checkConfigText(const std::string& bytes) {
    std::vector<int> dropped;
    const std::string text = validConfigText(bytes, &dropped);
    for (int line : dropped)
        reportWarning("Settings.ini line " + std::to_string(line) +
                      " is not valid text and is ignored.");
    return text;
}

// A read-only ALLEGRO_FILE over a string, so the library parses checked text.
struct MemoryText {
    // Not owned: the string must outlive the handle.
    const std::string* text;
    // Stays between 0 and the text's size; memRead's subtraction would wrap round if it went past.
    size_t pos;
};

static MemoryText* memoryOf(ALLEGRO_FILE* f) { return (MemoryText*)al_get_file_userdata(f); }

static bool memClose(ALLEGRO_FILE*) { return true; }

static size_t memRead(ALLEGRO_FILE* f, void* ptr, size_t size) {
    MemoryText* m = memoryOf(f);
    const size_t left = m->text->size() - m->pos;
    const size_t count = size < left ? size : left;
    memcpy(ptr, m->text->data() + m->pos, count);
    m->pos += count;
    return count;
}

static size_t memWrite(ALLEGRO_FILE*, const void*, size_t) { return 0; }
static bool memFlush(ALLEGRO_FILE*) { return true; }
static int64_t memTell(ALLEGRO_FILE* f) { return (int64_t)memoryOf(f)->pos; }

// A seek from the start leaves base at 0. A target outside the text is refused with the position
// unchanged; the very end is allowed.
static bool memSeek(ALLEGRO_FILE* f, int64_t offset, int whence) {
    MemoryText* m = memoryOf(f);
    int64_t base = 0;
    if (whence == ALLEGRO_SEEK_CUR) base = (int64_t)m->pos;
    if (whence == ALLEGRO_SEEK_END) base = (int64_t)m->text->size();
    const int64_t target = base + offset;
    if (target < 0 || target > (int64_t)m->text->size()) return false;
    m->pos = (size_t)target;
    return true;
}

static bool memEof(ALLEGRO_FILE* f) { return memoryOf(f)->pos >= memoryOf(f)->text->size(); }
static int memError(ALLEGRO_FILE*) { return 0; }
static const char* memErrorText(ALLEGRO_FILE*) { return ""; }
static void memClearError(ALLEGRO_FILE*) {}

// Nothing is stored: stepping back makes the next read return the text's own byte, which is c as
// long as c was the byte just read.
static int memUngetc(ALLEGRO_FILE* f, int c) {
    MemoryText* m = memoryOf(f);
    if (m->pos == 0) return -1;
    --m->pos;
    return c;
}

static off_t memSize(ALLEGRO_FILE* f) { return (off_t)memoryOf(f)->text->size(); }

// The open entry is null because the handle is created directly over a MemoryText, with no path to
// open.
static const ALLEGRO_FILE_INTERFACE MEMORY_TEXT_INTERFACE = {
    nullptr, memClose, memRead,       memWrite,      memFlush,   memTell, memSeek,
    memEof,  memError, memErrorText, memClearError, memUngetc, memSize,
};

ALLEGRO_CONFIG* parseConfigText(const std::string& text) {
    // On the stack, so the handle has to be closed before this function returns.
    MemoryText memory{&text, 0};
    ALLEGRO_FILE* file = al_create_file_handle(&MEMORY_TEXT_INTERFACE, &memory);
    if (!file) return nullptr;
    ALLEGRO_CONFIG* cfg = al_load_config_file_f(file);
    al_fclose(file);
    return cfg;
}

bool readConfigBytes(const char* path, std::string* bytes) { return readRegularFile(path, bytes); }

ALLEGRO_CONFIG* loadConfigFile(const char* path) {
    std::string bytes;
    RegularFile why;
    if (!readRegularFile(path, &bytes, &why)) {
        // No file at all is the first start: the defaults, without a word.
        if (!why.missing) {
            const std::string what =
                why.notRegular ? " is not a regular file" : " cannot be read (" + refusalText(why) + ")";
            reportWarning(path + what + "; the game runs on the default settings.");
        }
        return nullptr;
    }
    return parseConfigText(checkConfigText(bytes));
}
