// The player's language: the game's texts looked up in GNU gettext's catalogs
// (po/, built into <catalog folder>/<code>/LC_MESSAGES/vornheld.mo). English is
// the texts as the code writes them; a text without a translation stays English.
#pragma once

#include <initializer_list>
#include <string>

// Marks a text for the catalogs where it is only named, as in a table; tr() looks it up
// where it is shown.
#define N_(text) text

// The languages the game speaks, English first.
const char* const LANGUAGE_CODES[] = {"en", "de", "fr", "es", "ru"};
// Each language's name in its own words, as a player looking for it reads it.
const char* const LANGUAGE_NAMES[] = {"English", "Deutsch", "Français", "Español", "Русский"};
const int LANGUAGE_COUNT = 5;

// A text in the language in use.
const char* tr(const char* english);
// tr, then each %s filled in order with the next value (%1$s, %2$s name a value by
// its place, for a language that puts them the other way round).
std::string trf(const char* english, std::initializer_list<std::string> values);
// The filling alone, for tests and for texts looked up already.
std::string fillIn(const std::string& pattern, std::initializer_list<std::string> values);

// The language the desktop asks for, from the values of LANGUAGE, LC_ALL, LC_MESSAGES
// and LANG (null or empty when unset), in the order gettext reads them: the first
// language the game speaks, "en" when the first one set is C or POSIX or speaks
// none the game knows.
std::string desktopLanguage(const char* language, const char* lcAll, const char* lcMessages,
                            const char* lang);
// Whether the game speaks this code.
bool knownLanguage(const std::string& code);
// "en, de, fr, es, ru".
std::string languageCodeList();
// The Language setting in force, as useLanguage left it: "auto" or a code the game speaks.
extern std::string languageSetting;

// Where the catalogs are: beside Data when the game runs from its build folder, else
// under the installed game's prefix. Then the language: a code the game speaks, or "auto"
// for the desktop's; anything else is English. Returns the code in use.
void initTranslations(const std::string& catalogFolder);
// Puts every locale category but the messages back to C, after a library set them all.
void keepNumbersInC();
std::string useLanguage(const std::string& setting);
const std::string& languageInUse();
// The desktop's language as initTranslations read it.
const std::string& desktopLanguageCode();
// The name of a code the game speaks ("Deutsch"); the code itself otherwise.
std::string languageName(const std::string& code);
