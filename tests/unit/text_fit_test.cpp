// Every text the game shows fits its place in every language: drawn through the
// text recorder at 640 x 480 and 1024 x 768, no text leaves the window (or the
// Game Over panel, or its menu row), and no two texts of one screen overlap: the
// menus with the play under their veil, the notices, every footer and the notes
// the Controls screen makes; with the keyboard in hand and with the pad, whose
// button faces take their room in the lines.
#include "controls_screen.h"
#include "core/configfile.h"
#include "core/translate.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "input/device_in_hand.h"
#include "records/round_score.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "rules/round.h"
#include "screens/controls_hint.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/keyless_notice.h"
#include "screens/menu.h"
#include "screens/menu_list.h"
#include "screens/options_menu.h"
#include "screens/name_entry.h"
#include "screens/pause.h"
#include "screens/prompt.h"
#include "screens/score_notice.h"
#include "temp_folder.h"
#include "world/tank.h"

#include <allegro5/allegro_font.h>

#include <filesystem>
#include <algorithm>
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

std::vector<Box> recorded(const std::function<void()>& draw) {
    std::vector<TextDrawRecord> drawn;
    textDrawRecorder = &drawn;
    faceDrawRecorder = &drawn;
    draw();
    textDrawRecorder = nullptr;
    faceDrawRecorder = nullptr;
    return boxesOf(drawn);
}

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
        setGamePaused(false);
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

TEST_F(TextFit, EveryScreenInEveryLanguageAtBothSizes) {
    const int sizes[][2] = {{640, 480}, {1024, 768}};
    TempFolder scores;
    for (bool pad : {false, true})
    for (const char* code : LANGUAGE_CODES) {
        ASSERT_EQ(useLanguage(code), code);
        deviceInHand.pad = pad;
        for (const auto& size : sizes) {
            const int W = size[0], H = size[1];
            const std::string at = std::string(code) + " at " + std::to_string(W) + " x " +
                                   std::to_string(H) + (pad ? ", the pad in hand" : "");
            clearRound();
            scoreTable = ScoreTable{};
            view(W, H);
            gameEnter();
            bestScore = BestScore{true, 99999};  // the left column's fourth line
            GFont* font = getFont(GAME_FONT);

            // Playing, with the longest pickup message showing.
            world.pickupMessage = "ATTENTION: You have the Nuclear Missile!";
            world.pickupMessageAlpha = 1;
            expectFit(recorded(gameDraw), W, H, at + ", playing");

            // Pause or Quit without a key: the notice of the first seconds.
            for (const char* keyless : {"Pause", "Quit", "Pause, Quit"}) {
                const std::string name = keyless;
                std::string controls;
                for (const char* action : {"Pause", "Quit"})
                    if (name.find(action) != std::string::npos) controls += std::string(action) + " = None\n";
                noteKeylessControls(controlsRead(controls));
                expectFit(recorded(gameDraw), W, H, at + ", playing without a key for " + name);
            }

            // Each screen of the pause menu over its veil and the play under it (the
            // notice of a keyless Pause and Quit still lasting), then with the line
            // of a settings file that could not be saved.
            const char* screens[] = {"the pause menu", "Options", "Controls", "High scores"};
            for (bool failed : {false, true})
                for (int row = 0; row < 4; ++row) {
                    openScreen(row);
                    settingsSaveFailed = failed;
                    expectFit(recorded(gameDraw), W, H,
                              at + ", " + screens[row] + (failed ? ", not saved" : ""));
                }
            settingsSaveFailed = false;

            // The Controls screen waiting for each action's key, then the notes its
            // changes leave, over the line of a file that could not be saved.
            openScreen(2);
            for (int action = 0; action < ACTION_COUNT; ++action) {
                ControlsScreen screen(nullptr, TempFolder::ENTER | TempFolder::LINK_DATA);
                screen.choose(action);
                expectFit(recorded(gameDraw), W, H,
                          at + ", waiting for the key of " + ACTIONS[action].name);
            }
            for (const ControlsChange& change : controlsChanges(font, H)) {
                ControlsScreen screen(change.settings, TempFolder::ENTER | TempFolder::LINK_DATA);
                change.make(screen);
                settingsSaveFailed = true;
                expectFit(recorded(gameDraw), W, H, at + ", the Controls screen after " + change.what);
                settingsSaveFailed = false;
            }
            setGamePaused(false);
            takeInterfaceInput(TickCommand{});

            // Game Over: the panel's picture, then the lines under it with a full table,
            // and the notice of a Scores.txt found damaged.
            for (int i = 0; i < 10; ++i)
                scoreTable.entries.push_back(ScoreEntry{99999 - i, "Jacques-Édouard", "2027-01-02 14:03", 12, 3599});
            bestScorePath = scores.at("Scores.txt");
            std::ofstream(bestScorePath) << "damaged";
            world.player->life = 0;
            std::vector<Box> panel = recorded([] { gameUpdate(TickCommand{}); });
            ASSERT_TRUE(world.gameOver) << at;
            bestScorePath.clear();
            expectFit(panel, 600, 300, at + ", the Game Over panel");
            const std::vector<Box> over = recorded(gameDraw);
            expectFit(over, W, H, at + ", Game Over");
            const std::string notice = scoreNoticeNow();
            EXPECT_TRUE(!notice.empty() && std::any_of(over.begin(), over.end(), [&](const Box& b) {
                return b.text == notice;
            })) << at << ": no notice of the damaged Scores.txt";

            // The controls picture in the corner (a sprite of the field, in its units)
            // keeps to its half of the view.
            GBitmap* hint = controlsHintPicture();
            ASSERT_TRUE(hint && hint->bitmap) << at;
            EXPECT_LE(al_get_bitmap_width(hint->bitmap), virtualWidth() / 2) << at << ": the controls picture";
        }
    }
}
