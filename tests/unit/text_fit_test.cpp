// Every text the game shows fits its place in every language: drawn through the
// text recorder at 640 x 480, 1024 x 768 and 1280 x 800, no text leaves the window (or the
// Game Over panel, or its menu row), and no two texts of one screen overlap: the
// menus with the play under their veil, the notices, every footer and the notes
// the Controls screen makes, and the name entry's letter grid; with the keyboard in hand
// and with the pad, whose button faces take their room in the lines.
#include "controls_screen.h"
#include "core/configfile.h"
#include "core/mathutil.h"
#include "core/translate.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "input/device_in_hand.h"
#include "input/firing.h"
#include "records/round_score.h"
#include "world/difficulty.h"
#include "render/interface_scale.h"
#include "render/screen.h"
#include "render/textdraw.h"
#include "resources/fonts.h"
#include "resources/resource.h"
#include "rules/round.h"
#include "screens/controls_hint.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/keyless_notice.h"
#include "screens/letter_grid.h"
#include "screens/menu.h"
#include "screens/menu_list.h"
#include "screens/options_menu.h"
#include "screens/name_entry.h"
#include "screens/pause.h"
#include "screens/prompt.h"
#include "screens/score_notice.h"
#include "screens/screens.h"
#include "temp_folder.h"
#include "world/tank.h"

#include <allegro5/allegro_font.h>

#include <filesystem>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Box {
    std::string text;
    float x0, y0, x1, y1;
};

// One box per text drawn: the outline's four black copies fall within a pixel of it.
std::vector<Box> boxesOf(const std::vector<TextDrawRecord>& drawn) {
    std::vector<Box> boxes;
    for (const TextDrawRecord& r : drawn) {
        // Measured as drawn: a size may be gone by now (the Game Over panel drops its own).
        const float w = r.width, h = r.lineHeight;
        float x0 = r.x;
        if (r.flags & ALLEGRO_ALIGN_CENTRE) x0 -= w / 2;
        else if (r.flags & ALLEGRO_ALIGN_RIGHT) x0 -= w;
        const Box b{r.text, x0, r.y, x0 + w, r.y + h};
        bool copy = false;
        for (const Box& o : boxes)
            copy = copy || (o.text == b.text && std::abs(o.x0 - b.x0) <= 2 && std::abs(o.y0 - b.y0) <= 2);
        if (!copy && !r.text.empty()) boxes.push_back(b);
    }
    return boxes;
}

// Where the texts must stay, and which may touch: a text drawn twice for its shadow
// is one text.
void expectFit(const std::vector<Box>& boxes, float W, float H, const std::string& where) {
    for (const Box& b : boxes) {
        // The line's height holds the room under the letters too.
        const float letters = b.y1 - 0.2f * (b.y1 - b.y0);
        EXPECT_TRUE(b.x0 >= -1 && b.x1 <= W + 1 && b.y0 >= -1 && letters <= H + 1)
            << where << ": \"" << b.text << "\" leaves the " << W << " x " << H << " area (" << b.x0
            << ".." << b.x1 << ", " << b.y0 << ".." << b.y1 << ")";
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            if (a.text == b.text) continue;
            // A glyph box holds room above and below its letters: a few pixels of
            // touching lines are no overlap a player sees.
            const float dx = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const float dy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            EXPECT_FALSE(dx > 2 && dy > 0.35f * std::min(a.y1 - a.y0, b.y1 - b.y0))
                << where << ": \"" << a.text << "\" and \"" << b.text << "\" overlap";
        }
}

std::vector<TextDrawRecord> recorded(const std::function<void()>& draw) {
    std::vector<TextDrawRecord> drawn;
    textDrawRecorder = &drawn;
    faceDrawRecorder = &drawn;
    draw();
    textDrawRecorder = nullptr;
    faceDrawRecorder = nullptr;
    return drawn;
}

// What the walk through the screens shows at each step: the texts drawn, the
// area they must keep to (a picture's, for the Game Over panel and the controls
// picture) and how many display pixels a pixel of that area is shown at.
struct Drawn {
    std::vector<TextDrawRecord> texts;
    float W, H;
    float shownAt;
    std::string where;
};
using Look = std::function<void(const Drawn&)>;

struct TextFit : GameTest {
    ALLEGRO_BITMAP* canvas = nullptr;
    bool wasReady = displayReady;

    void SetUp() override {
        GameTest::SetUp();
        displayReady = true;  // fonts load at once
        bestScorePath.clear();
        scoreTable = ScoreTable{};
        // Absolute: the Controls screen's changes are made in a folder of their own.
        initTranslations(std::filesystem::absolute("locale").string());
    }
    void TearDown() override {
        useLanguage("en");
        deviceInHand = DeviceInHand{};
        deviceInHand = DeviceInHand{};
        setGamePaused(false);
        clearRoundScreens();
        clearRound();
        if (canvas) {
            al_set_target_bitmap(nullptr);
            al_destroy_bitmap(canvas);
        }
        noteKeylessControls(defaultBindings());
        settingsSaveFailed = false;
        bestScore = BestScore{};
        displayReady = wasReady;
        headlessWidth = 1024;
        headlessHeight = 768;
        scoreTable = ScoreTable{};
        GameTest::TearDown();
    }
    void view(int W, int H) {
        if (canvas) {
            al_set_target_bitmap(nullptr);
            al_destroy_bitmap(canvas);
        }
        headlessWidth = W;
        headlessHeight = H;
        aspectRatio = (float)W / (float)H;
        canvas = al_create_bitmap(W, H);
        ASSERT_NE(canvas, nullptr);
        al_set_target_bitmap(canvas);
    }
    // The menus' own keys, as the loop hands them on.
    static void menuKey(void (*set)(TickCommand&)) {
        TickCommand cmd;
        set(cmd);
        takeInterfaceInput(cmd);
        takeInterfaceInput(TickCommand{});
    }
    static void openScreen(int row) {
        setGamePaused(false);
        takeInterfaceInput(TickCommand{});  // the menu opens on its first row
        setGamePaused(true);
        for (int i = 0; i < row; ++i) menuKey([](TickCommand& c) { c.menuDown = true; });
        if (row > 0) menuKey([](TickCommand& c) { c.menuChoose = true; });
    }
    void walkEveryScreen(int W, int H, const Look& look);
};

Bindings controlsRead(const std::string& controls) {
    std::vector<std::string> warnings;
    ALLEGRO_CONFIG* cfg = parseConfigText("[Controls]\n" + controls);
    const Bindings b = readBindings(cfg, &warnings);
    if (cfg) al_destroy_config(cfg);
    return b;
}

// A change made on the Controls screen: the note it leaves is what is looked at.
struct ControlsChange {
    std::string what;
    const char* settings;  // Settings.ini before, or null for none
    std::function<void(ControlsScreen&)> make;
};

// The input given as the screen takes it: a key, a chord, a mouse button.
void give(ControlsScreen& screen, const Binding& input) {
    if (input.modifier) screen.chord(input.modifier, input.slot);
    else if (input.slot >= INPUT_SLOT_MOUSE1 && input.slot <= INPUT_SLOT_MOUSE3) screen.click(input.slot);
    else screen.press(input.slot);
}

// Every kind of note a change makes, in the language in use: the widest note of any
// one input of the defaults (or F, free) given to any row, two actions losing a key
// and one of them taking the row's old one, a refusal, the defaults back, and a
// change called off.
std::vector<ControlsChange> controlsChanges(GFont* font, int H) {
    const Bindings defaults = defaultBindings();
    std::vector<Binding> inputs = {Binding{0, ALLEGRO_KEY_F, 0, false}};
    for (const Binding& b : defaults.list)
        if (!b.pad && b.slot < INPUT_SLOT_WHEEL_UP) inputs.push_back(b);
    GFont* sized = font->atSize(menuTextSize(26, H));
    float widest = -1;
    int widestAction = 0;
    Binding widestInput;
    for (int action = 0; action < ACTION_COUNT; ++action)
        for (const Binding& input : inputs) {
            const std::string note = reboundNote(rebound(defaults, action, input), action, input);
            if (textWidth(sized, note) > widest) {
                widest = textWidth(sized, note);
                widestAction = action;
                widestInput = input;
            }
        }
    return {
        {std::string("the widest note (") + bindingName(widestInput) + " to " + ACTIONS[widestAction].name + ")",
         nullptr,
         [=](ControlsScreen& s) {
             s.choose(widestAction);
             give(s, widestInput);
         }},
        {"Space to Pause from FireWeapon and ReplayFast", "[Controls]\nFireWeapon = SPACE, MouseRight\n",
         [](ControlsScreen& s) { s.bind(ACTION_PAUSE, ALLEGRO_KEY_SPACE); }},
        {"P refused to a row without a key", "[Controls]\nMute = None\n",
         [](ControlsScreen& s) { s.bind(ACTION_MUTE, ALLEGRO_KEY_P); }},
        {"Reset to defaults", "[Controls]\nThrottle = UP\n", [](ControlsScreen& s) { s.choose(ACTION_COUNT); }},
        {"Escape while waiting", nullptr, [](ControlsScreen& s) { s.bind(ACTION_BOOST, ALLEGRO_KEY_ESCAPE); }},
    };
}

}  // namespace

// Every screen of the game in the language in use at W x H, each handed to look.
void TextFit::walkEveryScreen(int W, int H, const Look& look) {
    TempFolder scores;
    const std::string at = languageInUse() + " at " + std::to_string(W) + " x " +
                           std::to_string(H) + (padInHand() ? ", the pad in hand" : "");
    auto show = [&](const std::vector<TextDrawRecord>& texts, const std::string& where) {
        look(Drawn{texts, (float)W, (float)H, 1, where});
    };
    clearRoundScreens();
    clearRound();
    scoreTable = ScoreTable{};
    view(W, H);
    gameEnter();
    bestScore = BestScore{true, 99999};  // the left column's fourth line
    GFont* font = getFont(GAME_FONT);

    // Playing, with the longest pickup message showing.
    world.pickupMessage = "ATTENTION: You have the Nuclear Missile!";
    world.pickupMessageAlpha = 1;
    show(recorded(gameDraw), at + ", playing");

    // Pause or Quit without a key: the notice of the first seconds.
    for (const char* keyless : {"Pause", "Quit", "Pause, Quit"}) {
        const std::string name = keyless;
        std::string controls;
        for (const char* action : {"Pause", "Quit"})
            if (name.find(action) != std::string::npos) controls += std::string(action) + " = None\n";
        noteKeylessControls(controlsRead(controls));
        show(recorded(gameDraw), at + ", playing without a key for " + name);
    }

    // Each screen of the pause menu over its veil and the play under it (the
    // notice of a keyless Pause and Quit still lasting), then with the line
    // of a settings file that could not be saved.
    const char* pauseScreens[] = {"the pause menu", "Options", "Controls", "High scores"};
    for (bool failed : {false, true})
        for (int row = 0; row < 4; ++row) {
            openScreen(row);
            settingsSaveFailed = failed;
            show(recorded(gameDraw), at + ", " + pauseScreens[row] + (failed ? ", not saved" : ""));
        }
    settingsSaveFailed = false;
    // The Firing row's other value.
    openScreen(1);
    firingMode = FIRING_TOGGLE;
    show(recorded(gameDraw), at + ", Options, firing toggled");
    firingMode = FIRING_HOLD;

    // Options with each level and the slowest speed waiting for the next round.
    const RoundSetup playing = world.setup, next = nextRoundSetup;
    for (int i = 0; i < DIFFICULTY_COUNT; ++i) {
        world.setup = RoundSetup{DIFFICULTIES[(i + 1) % DIFFICULTY_COUNT].level, 100};
        nextRoundSetup = RoundSetup{DIFFICULTIES[i].level, 50};
        openScreen(1);
        show(recorded(gameDraw), at + ", Options, " + DIFFICULTIES[i].word + " at 50 % for the next round");
    }
    world.setup = playing;
    nextRoundSetup = next;

    // The Controls screen waiting for each action's key, then the notes its
    // changes leave, over the line of a file that could not be saved.
    openScreen(2);
    for (int action = 0; action < ACTION_COUNT; ++action) {
        ControlsScreen screen(nullptr, TempFolder::ENTER | TempFolder::LINK_DATA);
        screen.choose(action);
        show(recorded(gameDraw), at + ", waiting for the key of " + ACTIONS[action].name);
    }
    for (const ControlsChange& change : controlsChanges(font, H)) {
        ControlsScreen screen(change.settings, TempFolder::ENTER | TempFolder::LINK_DATA);
        change.make(screen);
        settingsSaveFailed = true;
        show(recorded(gameDraw), at + ", the Controls screen after " + change.what);
        settingsSaveFailed = false;
    }
    setGamePaused(false);
    takeInterfaceInput(TickCommand{});

    // Game Over: the panel's picture, then the lines under it with a full table,
    // and the notice of a Scores.txt found damaged.
    for (int i = 0; i < 10; ++i)
        scoreTable.entries.push_back(ScoreEntry{99999 - i, "Jacques-Édouard", "2027-01-02 14:03", 12, 3599,
                                                DIFFICULTIES[i % DIFFICULTY_COUNT].level, 50});
    bestScorePath = scores.at("Scores.txt");
    std::ofstream(bestScorePath) << "damaged";
    world.player->life = 0;
    std::vector<TextDrawRecord> panel = recorded([] { gameUpdate(TickCommand{}); });
    ASSERT_TRUE(world.gameOver) << at;
    bestScorePath.clear();
    look(Drawn{panel, 600, 300, H / VIRTUAL_HEIGHT, at + ", the Game Over panel"});
    const std::vector<TextDrawRecord> over = recorded(gameDraw);
    show(over, at + ", Game Over");
    const std::string notice = scoreNoticeNow();
    EXPECT_TRUE(!notice.empty() && std::any_of(over.begin(), over.end(), [&](const TextDrawRecord& b) {
        return b.text == notice;
    })) << at << ": no notice of the damaged Scores.txt";

    // The round entered the table: the name entry's letter grid on each page in
    // either case, beside the table, the side texts and the picture line.
    lastRoundRank = (int)scoreTable.entries.size() - 1;
    beginNameEntry();
    ASSERT_TRUE(nameEntryActive()) << at;
    menuKey([](TickCommand& c) { c.menuRight = true; });  // from done onto the page key
    for (int page = 0; page < gridPageCount(); ++page) {
        for (int lower = 0; lower < 2; ++lower) {
            const std::vector<TextDrawRecord> grid = recorded(gameDraw);
            show(grid, at + ", the letter grid, page " + std::to_string(page) + (lower ? ", small letters" : ""));
            EXPECT_GT(grid.size(), over.size() + 20) << at << ": no grid drawn";
            menuKey([](TickCommand& c) { c.menuDown = true; });
            menuKey([](TickCommand& c) { c.chooseByPad = true; });  // the case key
            menuKey([](TickCommand& c) { c.menuUp = true; });
        }
        menuKey([](TickCommand& c) { c.chooseByPad = true; });  // the next page
    }
    keepTypedName();
    lastRoundRank = -1;

    // The controls picture in the corner (a sprite of the field, in its units)
    // keeps to its half of the view.
    GBitmap* hint = controlsHintPicture();
    ASSERT_TRUE(hint && hint->bitmap) << at;
    EXPECT_LE(al_get_bitmap_width(hint->bitmap), virtualWidth() / 2) << at << ": the controls picture";
    // Its letters, drawn as the shipped picture is (the data test holds the two alike),
    // shown at the sprite's size on the display.
    ASSERT_NE(screens.controlsSprite, nullptr);
    ALLEGRO_BITMAP* drawnHint = nullptr;
    const std::vector<TextDrawRecord> hintTexts =
        recorded([&] { drawnHint = drawControlsHint(controlsHintLines(activeBindings)); });
    ASSERT_NE(drawnHint, nullptr) << at;
    const float hintW = (float)al_get_bitmap_width(drawnHint), hintH = (float)al_get_bitmap_height(drawnHint);
    al_destroy_bitmap(drawnHint);
    al_set_target_bitmap(canvas);
    look(Drawn{hintTexts, hintW, hintH, toDisplayY(screens.controlsSprite->height) / hintH,
               at + ", the controls picture"});
}

TEST_F(TextFit, EveryScreenInEveryLanguageAtBothSizes) {
    const int sizes[][2] = {{640, 480}, {1024, 768}, {1280, 800}};
    for (bool pad : {false, true})
    for (const char* code : LANGUAGE_CODES) {
        ASSERT_EQ(useLanguage(code), code);
        deviceInHand.pad = pad;
        for (const auto& size : sizes)
            walkEveryScreen(size[0], size[1], [](const Drawn& d) {
                expectFit(boxesOf(d.texts), d.W, d.H, d.where);
            });
    }
}


namespace {

bool isCyrillic(int c) { return c >= 0x400 && c <= 0x4FF; }
bool isLatinLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

std::vector<int> codepoints(const std::string& text) {
    std::vector<int> out;
    ALLEGRO_USTR_INFO info;
    const ALLEGRO_USTR* u = al_ref_cstr(&info, text.c_str());
    int pos = 0, c;
    while ((c = al_ustr_get_next(u, &pos)) >= 0) out.push_back(c);
    return out;
}

// How tall a text stands on the display: the capital height of each script in it
// (the shortest, when both), digits' own height where there is no letter; a sign
// alone (a scroll arrow) its glyph's own box, a lone letter or punctuation mark
// (a key of the letter grid) its script's capitals. Measured through
// the faces at 100 px and the sizes recorded, since a size may be gone by now.
struct Stature {
    ALLEGRO_FONT* game = al_load_font(GAME_FONT, 100, 0);
    ALLEGRO_FONT* fallback = al_load_font(fallbackFace.c_str(), 100, 0);
    ~Stature() {
        if (game) al_destroy_font(game);
        if (fallback) al_destroy_font(fallback);
    }
    Stature() = default;
    Stature(const Stature&) = delete;
    Stature& operator=(const Stature&) = delete;

    // A glyph's height at a record's size, from the face that draws it.
    float glyph(const TextDrawRecord& r, int c) const {
        int x, y, w, h = 0;
        if (al_get_glyph_dimensions(game, c, &x, &y, &w, &h) && h > 0) return h / 100.0f * r.size;
        h = 0;
        al_get_glyph_dimensions(fallback, c, &x, &y, &w, &h);
        return h / 100.0f * (r.fallbackSize ? r.fallbackSize : r.size);
    }

    float of(const TextDrawRecord& r, float shownAt) const {
        const std::vector<int> cs = codepoints(r.text);
        // A sign that is no letter, digit or punctuation (an arrow) stands as tall as
        // it is drawn; a lone letter or a comma stands in its line's capitals.
        if (cs.size() == 1 && cs[0] > 0x7E && !isCyrillic(cs[0]) && !isLatinLetter(cs[0]))
            return glyph(r, cs[0]) * shownAt;
        if (cs.size() == 1 && cs[0] < 0x7F && !std::isalnum(cs[0])) return glyph(r, 'H') * shownAt;
        bool latinSeen = false, cyrillicSeen = false, digitSeen = false;
        for (int c : cs) {
            if (isCyrillic(c)) cyrillicSeen = true;
            else if (isLatinLetter(c)) latinSeen = true;
            else if (c >= '0' && c <= '9') digitSeen = true;
        }
        float tall = 0;
        if (latinSeen) tall = glyph(r, 'H');
        if (cyrillicSeen) tall = latinSeen ? std::min(tall, glyph(r, 0x41D)) : glyph(r, 0x41D);
        if (!latinSeen && !cyrillicSeen && digitSeen) tall = glyph(r, '0');
        return tall * shownAt;
    }
};

// Texts of no height a player reads: the empty, the blanks of a caret, a dash
// that stands for no name or date.
bool isFiller(const std::string& text) {
    return text.find_first_not_of(" _-") == std::string::npos;
}

}  // namespace

// The least a player should have to read: 12 px capitals on a 1280 x 800 handheld
// and on a 1920 x 1080 television, every text of every screen in every language.
// VORNHELD_TEXT_HEIGHTS=1 prints each text's height, for the record.
TEST_F(TextFit, EveryTextStandsAtLeastTwelvePixelsTall) {
    const Stature stature;
    ASSERT_TRUE(stature.game && stature.fallback);
    const bool print = std::getenv("VORNHELD_TEXT_HEIGHTS") != nullptr;
    const int sizes[][2] = {{1280, 800}, {1920, 1080}};
    for (const char* code : LANGUAGE_CODES) {
        ASSERT_EQ(useLanguage(code), code);
        for (const auto& size : sizes)
            walkEveryScreen(size[0], size[1], [&](const Drawn& d) {
                std::vector<std::string> seen;
                for (const TextDrawRecord& r : d.texts) {
                    if (isFiller(r.text) || r.colour.r + r.colour.g + r.colour.b == 0) continue;  // outlines, shadows
                    if (std::find(seen.begin(), seen.end(), r.text) != seen.end()) continue;
                    seen.push_back(r.text);
                    const float tall = stature.of(r, d.shownAt);
                    if (print) std::printf("%s | %s | %.1f\n", d.where.c_str(), r.text.c_str(), tall);
                    EXPECT_GE(tall, 12.0f) << d.where << ": \"" << r.text << "\" at size " << r.size;
                }
            });
    }
}

// The couch's rule of thumb: the HUD's main line in a 24 px font at 1920 x 1080,
// and in proportion on a larger screen.
TEST_F(TextFit, TheScoreLineGrowsWithTheScreen) {
    const struct {
        int W, H, least;
    } cases[] = {{1920, 1080, 24}, {2560, 1440, 42}, {3840, 2160, 66}};
    for (const auto& c : cases) {
        clearRoundScreens();
        clearRound();
        view(c.W, c.H);
        gameEnter();
        const std::vector<TextDrawRecord> drawn = recorded(gameDraw);
        const auto line = std::find_if(drawn.begin(), drawn.end(),
                                       [](const TextDrawRecord& r) { return r.text == scoreText(); });
        ASSERT_NE(line, drawn.end()) << c.W << " x " << c.H;
        EXPECT_GE(line->size, c.least) << c.W << " x " << c.H;
    }
}

// The message of a crate picked up, outlined as the HUD's other texts, keeps clear
// of the controls picture in the corner: the widest message of each language, on
// a handheld and on the smallest window, at every text size the Options offer,
// with the keyboard and with the pad in hand; and of the label of a replay watched.
TEST_F(TextFit, ThePickupMessageKeepsClearOfTheControlsPicture) {
    const int sizes[][2] = {{1280, 800}, {640, 480}};
    const float textSizes[] = {INTERFACE_SCALE_AUTO, 1, 1.25f, 1.5f, 1.75f, 2};
    const float keptTextSize = interfaceScaleSetting;
    Replay replay;
    replay.seed = 7;
    for (int i = 0; i < 120; ++i) appendTick(replay.ticks, ReplayTick{1.0, PlayCommand{}, 4.0f / 3.0f});
    for (bool watching : {false, true})
    for (bool pad : {false, true})
    for (const char* code : LANGUAGE_CODES) {
        ASSERT_EQ(useLanguage(code), code);
        deviceInHand.pad = pad;
        for (const auto& size : sizes)
            for (float textSize : textSizes) {
                interfaceScaleSetting = textSize;
                clearRoundScreens();
                clearRound();
                view(size[0], size[1]);
                gameEnter();
                if (watching) watchRound(replay);
                const std::string at = std::string(code) + " at " + std::to_string(size[0]) + " x " +
                                       std::to_string(size[1]) + ", text size " +
                                       (textSize < 0 ? std::string("auto") : std::to_string(textSize)) +
                                       (pad ? ", the pad in hand" : "") + (watching ? ", a replay watched" : "");
                // The widest message at the size it would have without a place to keep to.
                GFont* font = getFont(GAME_FONT)->atSize(44);
                std::string widest;
                for (int row = 0; row < ARMORY_ITEMS; ++row) {
                    const char* m = ARMORY[row].pickupMessage;
                    if (m && textWidth(font, tr(m)) > textWidth(font, tr(widest.c_str()))) widest = m;
                }
                world.pickupMessage = widest;
                world.pickupMessageAlpha = 0.5f;  // fading
                const std::vector<TextDrawRecord> drawn = recorded(gameDraw);
                const std::string message = tr(widest.c_str());

                const TextDrawRecord* shown = nullptr;
                int outline = 0;
                for (const TextDrawRecord& r : drawn) {
                    if (r.text != message) continue;
                    // The outline fades with the message, as the message itself does.
                    if (r.colour.r + r.colour.g + r.colour.b == 0 && r.colour.a == 0.5f) ++outline;
                    else shown = &r;
                }
                ASSERT_NE(shown, nullptr) << at << ": \"" << message << "\" not drawn";
                EXPECT_EQ(outline, 4) << at << ": the message has no outline";
                // Kept clear, not squeezed: never smaller than the score line at 100 %.
                EXPECT_GE(shown->size, 24) << at << ": \"" << message << "\"";

                // Its box, as drawn, against the picture's on the display.
                const std::vector<Box> boxes = boxesOf({*shown});
                ASSERT_EQ(boxes.size(), 1u);
                const Box& m = boxes[0];
                const GSprite* picture = screens.controlsSprite;
                ASSERT_NE(picture, nullptr) << at;
                const float px0 = toDisplayX(picture->x - picture->width / 2);
                const float px1 = toDisplayX(picture->x + picture->width / 2);
                const float py0 = toDisplayY(picture->y - picture->height / 2);
                const float py1 = toDisplayY(picture->y + picture->height / 2);
                // The letters, not the room the line keeps under them.
                const float letters = m.y1 - 0.2f * (m.y1 - m.y0);
                const bool apart = m.x1 <= px0 || m.x0 >= px1 || letters <= py0 || m.y0 >= py1;
                EXPECT_TRUE(apart) << at << ": \"" << message << "\" (" << m.x0 << ".." << m.x1 << ", " << m.y0
                                   << ".." << m.y1 << ") crosses the controls picture (" << px0 << ".." << px1
                                   << ", " << py0 << ".." << py1 << ")";
                // Still in the window, and clear of the HUD's other texts.
                std::vector<Box> all = boxesOf(drawn);
                std::vector<Box> near;
                for (const Box& b : all)
                    if (b.text == message ||
                        (std::min(b.x1, m.x1) - std::max(b.x0, m.x0) > 2 && std::min(b.y1, m.y1) > std::max(b.y0, m.y0)))
                        near.push_back(b);
                expectFit(near, (float)size[0], (float)size[1], at);
                // Under the replay's label is its progress bar.
                if (watching) {
                    EXPECT_GE(m.y0, 76 * interfaceScale()) << at << ": on the replay's progress bar";
                }
            }
    }
    interfaceScaleSetting = keptTextSize;
}
