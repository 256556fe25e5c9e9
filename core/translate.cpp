#include "core/translate.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

// gettext keeps what it looked up; this counter tells it the language changed.
extern "C" int _nl_msg_cat_cntr;

static const char* const DOMAIN = "vornheld";
static std::string inUse = "en";
// The desktop's language, read before the game sets LANGUAGE itself.
static std::string desktop;

const char* tr(const char* english) {
    if (!english || !*english || inUse == "en") return english;
    return dgettext(DOMAIN, english);
}

std::string fillIn(const std::string& pattern, std::initializer_list<std::string> values) {
    const std::vector<std::string> v(values);
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (pattern[i + 1] == 's') {
            if (next < v.size()) out += v[next];
            ++next;
            ++i;
        } else if (pattern[i + 1] >= '1' && pattern[i + 1] <= '9' && i + 3 < pattern.size() &&
                   pattern[i + 2] == '$' && pattern[i + 3] == 's') {
            const size_t at = (size_t)(pattern[i + 1] - '1');
            if (at < v.size()) out += v[at];
            i += 3;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string trf(const char* english, std::initializer_list<std::string> values) {
    return fillIn(tr(english), values);
}

bool knownLanguage(const std::string& code) {
    for (const char* known : LANGUAGE_CODES)
        if (code == known) return true;
    return false;
}

std::string languageCodeList() {
    std::string list;
    for (const char* code : LANGUAGE_CODES) list += (list.empty() ? "" : ", ") + std::string(code);
    return list;
}

std::string languageSetting = "auto";

// "de_DE.UTF-8", "de@euro", "de" -> "de".
static std::string languageOf(const std::string& name) {
    return name.substr(0, name.find_first_of("_.@"));
}

std::string desktopLanguage(const char* language, const char* lcAll, const char* lcMessages,
                            const char* lang) {
    auto set = [](const char* v) { return v && *v; };
    // The locale that decides: the first of these set.
    const char* locale = set(lcAll) ? lcAll : set(lcMessages) ? lcMessages : set(lang) ? lang : "";
    const std::string named = locale;
    // gettext reads LANGUAGE only when the locale is not C.
    if (set(language) && named != "C" && named != "POSIX") {
        const std::string list = language;
        size_t from = 0;
        while (from <= list.size()) {
            const size_t colon = list.find(':', from);
            const std::string code = languageOf(list.substr(from, colon - from));
            if (knownLanguage(code)) return code;
            if (colon == std::string::npos) break;
            from = colon + 1;
        }
    }
    const std::string code = languageOf(named);
    return knownLanguage(code) ? code : "en";
}

// The messages' locale initTranslations chose.
static std::string messagesLocale = "C.UTF-8";

void initTranslations(const std::string& catalogFolder) {
    // Messages only: numbers, and everything the game reads and writes, stay in C.
    const char* messages = std::setlocale(LC_MESSAGES, "");
    // gettext ignores the language asked for under the C locale, so the catalogs
    // are read under C.UTF-8, which every Debian system has.
    if (!messages || !std::strcmp(messages, "C") || !std::strcmp(messages, "POSIX"))
        messages = std::setlocale(LC_MESSAGES, "C.UTF-8");
    if (messages) messagesLocale = messages;
    desktop = desktopLanguage(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                              std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    bindtextdomain(DOMAIN, catalogFolder.c_str());
    bind_textdomain_codeset(DOMAIN, "UTF-8");
}

void keepNumbersInC() {
    std::setlocale(LC_ALL, "C");
    std::setlocale(LC_MESSAGES, messagesLocale.c_str());
}

std::string useLanguage(const std::string& setting) {
    std::string code = setting;
    if (code == "auto") code = desktop.empty() ? "en" : desktop;
    if (!knownLanguage(code)) code = "en";
    // The setting in force: what was asked for, or English for a code the game lacks.
    languageSetting = setting == "auto" ? setting : code;
    inUse = code;
    // The catalog is chosen by LANGUAGE, which comes before the locale.
    setenv("LANGUAGE", code.c_str(), 1);
    ++_nl_msg_cat_cntr;
    return code;
}

const std::string& languageInUse() { return inUse; }

const std::string& desktopLanguageCode() { return desktop; }

std::string languageName(const std::string& code) {
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        if (code == LANGUAGE_CODES[i]) return LANGUAGE_NAMES[i];
    return code;
}
