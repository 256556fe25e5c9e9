// The player's language: which one the desktop asks for, the filling of a text's
// places, and the catalogs the build made, looked up whatever the system locale is.
#include "core/translate.h"
#include "input/bindings.h"
#include "input/input.h"
#include "records/round_score.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "screens/controls_menu.h"
#include "screens/game_font.h"
#include "screens/name_entry.h"
#include "screens/pause.h"

#include <allegro5/allegro_font.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

TEST(Translate, TheDesktopsLanguageIsReadAsGettextReadsIt) {
    const struct {
        const char *language, *lcAll, *lcMessages, *lang, *expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {"", "", "", "fr_FR", "fr"},
        {nullptr, nullptr, "es_ES.UTF-8", "de_DE.UTF-8", "es"},        // LC_MESSAGES before LANG
        {nullptr, "ru_RU.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8", "ru"},  // LC_ALL before both
        {"fr:de", nullptr, nullptr, "de_DE.UTF-8", "fr"},              // LANGUAGE first
        {"pt_BR:es", nullptr, nullptr, "de_DE.UTF-8", "es"},           // its first known one
        {"pt", nullptr, nullptr, "de_DE.UTF-8", "de"},                 // none known: the locale
        {"de", "C", nullptr, nullptr, "en"},       // gettext ignores LANGUAGE under C
        {"de", nullptr, nullptr, "POSIX", "en"},
        {"de", nullptr, nullptr, "C.UTF-8", "de"},  // but not under C.UTF-8
        {nullptr, nullptr, nullptr, "de@euro", "de"},
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "C", "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopLanguage(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(Translate, PlacesAreFilledInOrderOrByNumber) {
    const struct {
        const char* pattern;
        std::string expected;
    } cases[] = {
        {"%s moved from %s to %s", "Space moved from Fire weapon to Pause"},
        {"%3$s <- %1$s (%2$s)", "Pause <- Space (Fire weapon)"},
        {"100%% %s", "100% Space"},
        {"no places", "no places"},
        {"%s %s %s %s", "Space Fire weapon Pause "},  // a place past the values stays empty
        {"ends in %", "ends in %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fillIn(c.pattern, {"Space", "Fire weapon", "Pause"}), c.expected) << c.pattern;
}

// The unit tests run in build/game, where the build puts the catalogs beside Data.
TEST(Translate, EveryLanguageLooksUpItsCatalogUnderTheCLocale) {
    std::setlocale(LC_MESSAGES, "C");
    initTranslations("locale");
    const char* english = "Resume";
    std::string seen[LANGUAGE_COUNT];
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        EXPECT_EQ(useLanguage(LANGUAGE_CODES[i]), LANGUAGE_CODES[i]);
        seen[i] = tr(english);
        EXPECT_FALSE(seen[i].empty()) << LANGUAGE_CODES[i];
        // A text with places keeps them filled in every language.
        const std::string hint = trf("Press %s to resume, %s to quit", {"P", "Escape"});
        EXPECT_NE(hint.find('P'), std::string::npos) << LANGUAGE_CODES[i] << ": " << hint;
        EXPECT_NE(hint.find("Escape"), std::string::npos) << LANGUAGE_CODES[i] << ": " << hint;
        EXPECT_EQ(hint.find('%'), std::string::npos) << LANGUAGE_CODES[i] << ": " << hint;
    }
    EXPECT_EQ(seen[0], "Resume");
    for (int i = 1; i < LANGUAGE_COUNT; ++i)
        EXPECT_NE(seen[i], "Resume") << LANGUAGE_CODES[i] << " has no catalog";
    // Back and forth: the lookups follow each change.
    useLanguage("de");
    const std::string german = tr(english);
    useLanguage("en");
    EXPECT_STREQ(tr(english), english);  // English is the text itself
    useLanguage("de");
    EXPECT_EQ(tr(english), german);
    EXPECT_EQ(useLanguage("xx"), "en");
    EXPECT_STREQ(tr(english), english);
}

TEST(Translate, NumbersStayCAfterALibraryTookTheLocaleFromTheEnvironment) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    ASSERT_STREQ(text, "0,5");  // what GTK leaves behind under this locale
    keepNumbersInC();
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    EXPECT_STREQ(text, "0.5");
    EXPECT_STRNE(std::setlocale(LC_MESSAGES, nullptr), "C");
    std::setlocale(LC_ALL, "C");
}

// The game font has no Cyrillic: the fallback face draws it, so its letters have
// widths of their own, where the font alone would draw one placeholder box for each.
TEST(Translate, CyrillicIsDrawnWithTheFallbackFontsLetters) {
    const bool wasReady = displayReady;
    displayReady = true;
    GFont* font = getFont(GAME_FONT)->atSize(28);
    ASSERT_NE(font->font, nullptr) << "the unit tests run in build/game, beside Data";
    ASSERT_NE(font->fallback, nullptr) << FALLBACK_FONT;
    auto widths = [&] {
        std::vector<int> w;
        for (const char* letter : {"Ш", "г", "Ж", "л"}) w.push_back(al_get_text_width(font->font, letter));
        return w;
    };
    const std::vector<int> chained = widths();
    al_set_fallback_font(font->font, nullptr);
    const std::vector<int> alone = widths();
    al_set_fallback_font(font->font, font->fallback);
    displayReady = wasReady;
    // Alone, every letter is the same box; with the fallback, Ш is wider than г.
    EXPECT_EQ(alone[0], alone[1]);
    EXPECT_GT(chained[0], chained[1]);
    EXPECT_NE(chained[2], chained[3]);
}

// The words the screens show for keys are the player's language too, inside the
// sentences that name them; what [Controls] writes stays as it is.
TEST(Translate, KeyNamesAreTranslatedInsideSentences) {
    initTranslations("locale");
    const Bindings defaults = defaultBindings();
    auto key = [](int slot, int modifier = 0) { return Binding{0, slot, modifier, false}; };
    auto moved = [&](int action, int slot) {
        const Binding input = key(slot);
        return reboundNote(rebound(defaults, action, input), action, input);
    };
    const struct {
        const char* language;
        std::function<std::string()> text;
        std::string expected;
    } cases[] = {
        {"de", [] { return pausedHint(); }, "Drücke P zum Weiterspielen, Esc zum Beenden"},
        {"de", [&] { return bindingLabel(key(ALLEGRO_KEY_LSHIFT)); }, "Umschalt links"},
        {"de", [&] { return bindingLabel(key(ALLEGRO_KEY_SPACE)); }, "Leertaste"},
        {"de", [&] { return bindingLabel(key(ALLEGRO_KEY_RIGHT)); }, "Rechts"},
        {"de", [&] { return bindingLabel(key(ALLEGRO_KEY_ENTER, ALLEGRO_KEY_ALT)); }, "Alt+Enter"},
        {"de", [&] { return bindingLabel(key(ALLEGRO_KEY_PAD_ENTER)); }, "Num Enter"},
        {"de", [&] { return bindingLabel(key(ALLEGRO_KEY_PAD_DELETE)); }, "Num Entf"},
        {"de", [&] { return bindingLabel(key(ALLEGRO_KEY_PAD_5)); }, "Num 5"},
        {"de", [&] { return bindingLabel(key(150)); }, "Taste 150"},
        {"de", [&] { return moved(ACTION_PAUSE, ALLEGRO_KEY_SPACE).substr(0, 23); }, "Leertaste wechselt von "},
        {"de", [&] { return bindingLabel(key(INPUT_SLOT_MOUSE1)); }, "Linke Maustaste"},
        {"fr", [&] { return bindingLabel(key(ALLEGRO_KEY_ENTER)); }, "Entrée"},
        {"fr", [&] { return bindingLabel(key(ALLEGRO_KEY_LSHIFT)); }, "Maj gauche"},
        {"es", [&] { return bindingLabel(key(ALLEGRO_KEY_SPACE)); }, "Espacio"},
        {"ru", [&] { return bindingLabel(key(ALLEGRO_KEY_SPACE)); }, "Пробел"},
        // English reads as before.
        {"en", [] { return pausedHint(); }, "Press P to resume, Escape to quit"},
        {"en", [&] { return bindingLabel(key(ALLEGRO_KEY_PAD_ENTER)); }, "Pad Enter"},
        {"en", [&] { return bindingLabel(key(150)); }, "Key 150"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(useLanguage(c.language), c.language);
        EXPECT_EQ(c.text(), c.expected) << c.language;
    }
    // [Controls] keeps Allegro's names whatever the language.
    useLanguage("de");
    EXPECT_EQ(controlsValue(defaults, ACTION_BOOST), "LSHIFT");
    EXPECT_EQ(controlsValue(defaults, ACTION_QUIT), "ESCAPE");
    useLanguage("en");
}

// The name prompt names its key in the player's language too.
TEST(Translate, TheNamePromptsKeyIsLookedUp) {
    initTranslations("locale");
    const bool wasReady = displayReady;
    displayReady = true;
    bestScorePath.clear();
    scoreTable = ScoreTable{};
    insertScore(scoreTable, ScoreEntry{});
    lastRoundRank = 0;
    ALLEGRO_BITMAP* canvas = al_create_bitmap(640, 480);
    ASSERT_NE(canvas, nullptr);
    al_set_target_bitmap(canvas);
    beginNameEntry();
    ASSERT_TRUE(nameEntryActive());
    for (const auto& [language, word] : {std::make_pair("fr", "(Entrée)"), std::make_pair("es", "(Intro)")}) {
        useLanguage(language);
        std::vector<TextDrawRecord> drawn;
        textDrawRecorder = &drawn;
        drawNameEntry(getFont(GAME_FONT), 640, 600);
        textDrawRecorder = nullptr;
        ASSERT_FALSE(drawn.empty()) << language;
        EXPECT_NE(drawn.back().text.find(word), std::string::npos) << drawn.back().text;
    }
    keepTypedName();
    useLanguage("en");
    al_set_target_bitmap(nullptr);
    al_destroy_bitmap(canvas);
    scoreTable = ScoreTable{};
    lastRoundRank = -1;
    displayReady = wasReady;
}
