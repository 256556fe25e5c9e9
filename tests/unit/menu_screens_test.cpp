// The pause menu's screens as the loop drives them, from the keys through the
// bindings: Escape goes back whatever key quits, and the Options screen's Motion
// blur row writes what it shows and draws what it says.
#include "core/configfile.h"
#include "core/settings.h"
#include "engine_scratch.h"
#include "input/bindings.h"
#include "input/command.h"
#include "input/firing.h"
#include "input/gamepad.h"
#include "input/input.h"
#include "render/interface_scale.h"
#include "screens/menu.h"
#include "screens/nuke_flash.h"
#include "screens/options_menu.h"
#include "screens/screens.h"
#include "resources/loading.h"
#include "render/textdraw.h"
#include "rules/round.h"
#include "screens/game_font.h"
#include "temp_folder.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keys pressed one tick each, read through [Controls] and handed to the menus.
struct MenuHands {
    Bindings saved = activeBindings;
    CommandState state;
    bool down[INPUT_SLOT_COUNT] = {};
    std::vector<std::string> log;

    explicit MenuHands(const std::string& controls) {
        resetInput();
        initInputWatch();
        ALLEGRO_CONFIG* cfg = parseConfigText("[Controls]\n" + controls);
        activeBindings = readBindings(cfg);
        if (cfg) al_destroy_config(cfg);
        watchBindings(activeBindings);
        setLogCapture(&log);
        screens.paused = false;
        tick();  // not paused: the menu opens on its first screen next time
        screens.paused = true;
    }
    ~MenuHands() {
        setLogCapture(nullptr);
        screens.paused = false;
        tick();
        activeBindings = saved;
        resetInput();
    }
    TickCommand tick() {
        applyInputSample(down, true, 0, 0, 0);
        return takeInterfaceInput(buildTickCommand(activeBindings, state, 0, 0, 1024, 768));
    }
    // Pressed for a tick and let go; what the menus handed on in the tick it went down.
    TickCommand press(int key) {
        down[key] = true;
        const TickCommand out = tick();
        down[key] = false;
        tick();
        return out;
    }
    // Held for `ticks` ticks and let go; how many ticks asked the menus to move down.
    int hold(int slot, int ticks) {
        int moves = 0;
        down[slot] = true;
        for (int i = 0; i < ticks; ++i) moves += tick().menuDown;
        down[slot] = false;
        tick();
        return moves;
    }
    bool logged(const std::string& line) const {
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }
};

}  // namespace

TEST(MenuScreens, EscapeGoesBackFromEveryScreenWhateverKeyQuits) {
    const struct {
        const char* controls;
        int row;  // of the first screen
        const char* opened;
    } cases[] = {
        {"Quit = Q\n", 1, "Menu: Options"},
        {"Quit = Q\n", 2, "Menu: Controls"},
        {"Quit = Q\n", 3, "Menu: High scores"},
        {"", 1, "Menu: Options"},
        {"", 2, "Menu: Controls"},
        {"Quit = F10\nPause = ESCAPE\n", 1, "Menu: Options"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.controls) + c.opened);
        TempFolder folder(TempFolder::ENTER);  // the screens may write Settings.ini
        MenuHands hands(c.controls);
        for (int i = 0; i < c.row; ++i) hands.press(ALLEGRO_KEY_DOWN);
        hands.press(ALLEGRO_KEY_ENTER);
        ASSERT_TRUE(hands.logged(c.opened));
        const TickCommand out = hands.press(ALLEGRO_KEY_ESCAPE);
        EXPECT_TRUE(hands.logged("Menu: Paused"));
        EXPECT_FALSE(out.quit);
        EXPECT_FALSE(out.pause);  // back on the first screen, still paused
    }
}

TEST(MenuScreens, EscapeOnTheFirstScreenIsTheQuitKeysOnly) {
    TempFolder folder(TempFolder::ENTER);
    {
        MenuHands hands("");
        EXPECT_TRUE(hands.press(ALLEGRO_KEY_ESCAPE).quit);
    }
    MenuHands hands("Quit = Q\n");
    EXPECT_FALSE(hands.press(ALLEGRO_KEY_ESCAPE).quit);
    EXPECT_TRUE(hands.press(ALLEGRO_KEY_Q).quit);
}

// The pad alone goes through the menus: the D-pad like the stick, A chooses,
// B or Back goes back, and on the first screen resumes.
TEST(MenuScreens, ThePadMovesChoosesAndGoesBack) {
    const struct {
        const char* what;
        int move;  // the slot that moves a row down
        int rows;
        const char* opened;
    } cases[] = {
        {"the stick", INPUT_SLOT_PAD_DOWN, 1, "Menu: Options"},
        {"the D-pad", INPUT_SLOT_DPAD_DOWN, 2, "Menu: Controls"},
        {"the D-pad", INPUT_SLOT_DPAD_DOWN, 3, "Menu: High scores"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder(TempFolder::ENTER);
        MenuHands hands("");
        for (int i = 0; i < c.rows; ++i) hands.press(c.move);
        hands.press(INPUT_SLOT_PAD_A);
        ASSERT_TRUE(hands.logged(c.opened));
        const TickCommand out = hands.press(INPUT_SLOT_PAD_B);
        EXPECT_TRUE(hands.logged("Menu: Paused"));
        EXPECT_FALSE(out.pause);  // back on the first screen, still paused
    }
    for (int back : {INPUT_SLOT_PAD_B, INPUT_SLOT_PAD_BACK}) {
        TempFolder folder(TempFolder::ENTER);
        MenuHands hands("");
        const TickCommand out = hands.press(back);
        EXPECT_TRUE(out.pause) << back;  // the first screen: B resumes
        EXPECT_FALSE(out.quit) << back;
        EXPECT_FALSE(out.savePicture) << back;  // Back is the picture's only after Game Over
    }
}

// A direction held moves once, then again after 0.4 s and every 0.1 s (at 60 ticks a second).
TEST(MenuScreens, AHeldDirectionRepeats) {
    const struct {
        int ticks, moves;
    } cases[] = {{1, 1}, {24, 1}, {25, 2}, {30, 2}, {31, 3}, {37, 4}, {60, 7}};
    for (int slot : {(int)ALLEGRO_KEY_DOWN, INPUT_SLOT_PAD_DOWN, INPUT_SLOT_DPAD_DOWN})
        for (const auto& c : cases) {
            TempFolder folder(TempFolder::ENTER);
            MenuHands hands("");
            EXPECT_EQ(hands.hold(slot, c.ticks), c.moves) << slot << " held " << c.ticks;
        }
}

namespace {
std::string fileText(const char* path);
}

// The pad's dead zone and aim reach on the Options screen: stepped by 0.05 within
// their ranges, in force at once and written to [Gamepad].
TEST(MenuScreens, OptionsSetThePadsDeadZoneAndAimReach) {
    const struct {
        int rowsUp;  // from the first row, which Up leaves for the last: Back
        std::vector<int> presses;
        float PadTuning::*value;
        float expected;
        const char* line;
    } cases[] = {
        {3, {ALLEGRO_KEY_RIGHT}, &PadTuning::deadZone, 0.35f, "DeadZone = 0.35"},
        {3, {ALLEGRO_KEY_LEFT, ALLEGRO_KEY_LEFT}, &PadTuning::deadZone, 0.2f, "DeadZone = 0.2"},
        {3, std::vector<int>(8, INPUT_SLOT_DPAD_RIGHT), &PadTuning::deadZone, 0.5f, "DeadZone = 0.5"},
        {2, {INPUT_SLOT_DPAD_LEFT}, &PadTuning::aimFar, 0.4f, "AimReach = 0.4"},
        {2, std::vector<int>(9, ALLEGRO_KEY_RIGHT), &PadTuning::aimFar, 0.5f, "AimReach = 0.5"},
        {2, std::vector<int>(9, ALLEGRO_KEY_LEFT), &PadTuning::aimFar, 0.2f, "AimReach = 0.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TempFolder folder(TempFolder::ENTER);
        const PadTuning saved = padTuning;
        padTuning = PadTuning();
        {
            MenuHands hands("");
            hands.press(ALLEGRO_KEY_DOWN);
            hands.press(ALLEGRO_KEY_ENTER);
            ASSERT_TRUE(hands.logged("Menu: Options"));
            for (int i = 0; i < c.rowsUp; ++i) hands.press(ALLEGRO_KEY_UP);
            for (int key : c.presses) hands.press(key);
        }
        EXPECT_NEAR(padTuning.*c.value, c.expected, 1e-5);
        const std::string file = fileText("Settings.ini");
        EXPECT_NE(file.find("[Gamepad]"), std::string::npos) << file;
        EXPECT_NE(file.find(c.line), std::string::npos) << file;
        padTuning = saved;
    }
}

// The Firing row, four up from the first: Left, Right and Enter step between Hold
// and Toggle, in force at once and written to [Game].
TEST(MenuScreens, OptionsSwitchFiringBetweenHoldAndToggle) {
    const struct {
        std::vector<int> presses;
        FiringMode expected;
        const char* line;
    } cases[] = {
        {{ALLEGRO_KEY_RIGHT}, FIRING_TOGGLE, "Firing = toggle"},
        {{ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_RIGHT}, FIRING_HOLD, "Firing = hold"},
        {{ALLEGRO_KEY_LEFT}, FIRING_TOGGLE, "Firing = toggle"},
        {{ALLEGRO_KEY_ENTER}, FIRING_TOGGLE, "Firing = toggle"},
        {{INPUT_SLOT_DPAD_RIGHT, ALLEGRO_KEY_ENTER}, FIRING_HOLD, "Firing = hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TempFolder folder(TempFolder::ENTER);
        firingMode = FIRING_HOLD;
        {
            MenuHands hands("");
            hands.press(ALLEGRO_KEY_DOWN);
            hands.press(ALLEGRO_KEY_ENTER);
            ASSERT_TRUE(hands.logged("Menu: Options"));
            for (int i = 0; i < 4; ++i) hands.press(ALLEGRO_KEY_UP);
            for (int key : c.presses) hands.press(key);
        }
        EXPECT_EQ(firingMode, c.expected);
        const std::string file = fileText("Settings.ini");
        EXPECT_NE(file.find("[Game]"), std::string::npos) << file;
        EXPECT_NE(file.find(c.line), std::string::npos) << file;
        firingMode = FIRING_HOLD;
    }
}

namespace {

std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Draws a picture moving 40 units and turning a quarter turn since the last frame,
// plain and about a pivot; the number of copies drawn.
size_t copiesDrawn(GBitmap* picture) {
    std::vector<DrawRecord> rec;
    drawRecorder = &rec;
    drawBitmapBlurred(picture, 10, 10, 2, 2, 0, 0, 40, 0, 1.5f);
    drawBitmapPivotBlurred(picture, 10, 10, 2, 2, 1, 1, 0, 0, 40, 0, 1.5f);
    drawRecorder = nullptr;
    return rec.size();
}

}  // namespace

TEST(MenuScreens, MotionBlurOffWritesNoTrailsAndOnTheShippedOnes) {
    scratch::Scratch s;
    s.useCanvas(8, 8);
    GBitmap* picture = s.picture("P", 2, 2);
    const float shipped = RANGED_SETTINGS[SETTING_MOTION_BLUR].def;
    motionBlur = shipped;
    const size_t shippedCopies = copiesDrawn(picture);
    ASSERT_GT(shippedCopies, 2u);  // both kinds of trail at the shipped threshold

    std::ofstream("Settings.ini", std::ios::binary) << "[Display]\nMotionBlur = 3.0\n";
    openOptions();
    TickCommand out;
    TickCommand down;
    down.menuDown = true;
    for (int i = 0; i < 4; ++i) stepOptions(down, out, 1024, 768);  // Motion blur
    TickCommand enter;
    enter.menuChoose = true;

    stepOptions(enter, out, 1024, 768);
    EXPECT_EQ(fileText("Settings.ini"), "[Display]\nMotionBlur = 1000\n");
    EXPECT_EQ(copiesDrawn(picture), 2u);  // each picture once, no trail
    // However fast it moves or turns.
    std::vector<DrawRecord> rec;
    drawRecorder = &rec;
    drawBitmapPivotBlurred(picture, 10, 10, 2, 2, 1, 1, 0, 0, 5000, 0, 30.0f);
    drawRecorder = nullptr;
    EXPECT_EQ(rec.size(), 1u);

    stepOptions(enter, out, 1024, 768);
    EXPECT_EQ(fileText("Settings.ini"), "[Display]\nMotionBlur = 3\n");
    EXPECT_EQ(motionBlur, shipped);
    EXPECT_EQ(copiesDrawn(picture), shippedCopies);

    // A threshold of the player's own (0: the most trails) reads as On; Off turns it off.
    motionBlur = 0;
    openOptions();
    for (int i = 0; i < 4; ++i) stepOptions(down, out, 1024, 768);
    stepOptions(enter, out, 1024, 768);
    EXPECT_EQ(fileText("Settings.ini"), "[Display]\nMotionBlur = 1000\n");
}

// Reduce flashing is a switch: Enter, a click or either side turns it and writes it.
TEST(MenuScreens, ReduceFlashingTurnsAndWritesItsKey) {
    TempFolder folder(TempFolder::ENTER);  // not the game's own Settings.ini
    std::ofstream("Settings.ini", std::ios::binary) << "[Display]\nReduceFlashing = 0\n";
    reduceFlashing = false;
    openOptions();
    TickCommand out, down;
    down.menuDown = true;
    for (int i = 0; i < 5; ++i) stepOptions(down, out, 1024, 768);  // Reduce flashing
    TickCommand enter, right, left;
    enter.menuChoose = true;
    right.menuRight = true;
    left.menuLeft = true;
    const struct {
        const TickCommand* press;
        bool on;
    } steps[] = {{&enter, true}, {&enter, false}, {&right, true}, {&left, false}};
    for (const auto& step : steps) {
        stepOptions(*step.press, out, 1024, 768);
        EXPECT_EQ(reduceFlashing, step.on);
        EXPECT_EQ(fileText("Settings.ini"),
                  std::string("[Display]\nReduceFlashing = ") + (step.on ? "1" : "0") + "\n");
    }
    reduceFlashing = false;
}

// Right steps through Automatic and 100 % to 200 %, Left back; each step is in force
// at once and written; a factor of the player's own steps to the next one past it.
TEST(MenuScreens, TextSizeStepsThroughItsFactorsAndWritesEach) {
    TempFolder folder(TempFolder::ENTER);  // not the game's own Settings.ini
    const struct {
        float from;
        bool right;
        float to;
        const char* written;
    } cases[] = {
        {INTERFACE_SCALE_AUTO, true, 1, "1"},    {1, true, 1.25f, "1.25"},
        {1.75f, true, 2, "2"},                   {2, true, INTERFACE_SCALE_AUTO, "auto"},
        {INTERFACE_SCALE_AUTO, false, 2, "2"},   {1, false, INTERFACE_SCALE_AUTO, "auto"},
        {1.6f, true, 1.75f, "1.75"},             {1.6f, false, 1.5f, "1.5"},
        {3, true, INTERFACE_SCALE_AUTO, "auto"}, {3, false, 2, "2"},
    };
    for (const auto& c : cases) {
        std::ofstream("Settings.ini", std::ios::binary) << "[Display]\nInterfaceScale = x\n";
        interfaceScaleSetting = c.from;
        openOptions();
        TickCommand out, down, side;
        down.menuDown = true;
        for (int i = 0; i < 7; ++i) stepOptions(down, out, 1024, 768);  // Text size
        (c.right ? side.menuRight : side.menuLeft) = true;
        stepOptions(side, out, 1024, 768);
        EXPECT_FLOAT_EQ(interfaceScaleSetting, c.to) << c.from << (c.right ? " right" : " left");
        EXPECT_EQ(fileText("Settings.ini"), std::string("[Display]\nInterfaceScale = ") + c.written + "\n")
            << c.from << (c.right ? " right" : " left");
    }
    interfaceScaleSetting = INTERFACE_SCALE_AUTO;
}

// Difficulty steps through easy, normal and hard and round again, Game speed by
// tenths from 100 % down to 50 %; each is written and goes to the next round, the
// one under way keeps its own, and the row says so until then.
TEST(MenuScreens, DifficultyAndGameSpeedChooseTheNextRound) {
    const int DIFFICULTY_ROW = 8, SPEED_ROW = 9;
    const struct {
        const char* what;
        int row;
        RoundSetup from;
        std::vector<bool> rights;  // true: Right, false: Left
        bool enter;                // then Enter
        RoundSetup to;
        const char* file;
    } cases[] = {
        {"normal, Right", DIFFICULTY_ROW, {}, {true}, false, {DIFFICULTY_HARD, 100}, "Difficulty = hard"},
        {"normal, Left", DIFFICULTY_ROW, {}, {false}, false, {DIFFICULTY_EASY, 100}, "Difficulty = easy"},
        {"hard, Right, round again", DIFFICULTY_ROW, {DIFFICULTY_HARD, 100}, {true}, false,
         {DIFFICULTY_EASY, 100}, "Difficulty = easy"},
        {"easy, Enter", DIFFICULTY_ROW, {DIFFICULTY_EASY, 100}, {}, true, {DIFFICULTY_NORMAL, 100},
         "Difficulty = normal"},
        {"100 %, Left", SPEED_ROW, {}, {false}, false, {DIFFICULTY_NORMAL, 90}, "GameSpeed = 90"},
        {"100 %, seven Lefts stop at 50", SPEED_ROW, {}, std::vector<bool>(7, false), false,
         {DIFFICULTY_NORMAL, 50}, "GameSpeed = 50"},
        {"60 %, Right", SPEED_ROW, {DIFFICULTY_NORMAL, 60}, {true}, false, {DIFFICULTY_NORMAL, 70},
         "GameSpeed = 70"},
        {"a speed of the player's own steps to the next tenth", SPEED_ROW, {DIFFICULTY_NORMAL, 73}, {false},
         false, {DIFFICULTY_NORMAL, 70}, "GameSpeed = 70"},
        {"100 %, Enter, round to the slowest", SPEED_ROW, {}, {}, true, {DIFFICULTY_NORMAL, 50},
         "GameSpeed = 50"},
    };
    const RoundSetup kept = nextRoundSetup;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder(TempFolder::ENTER);
        nextRoundSetup = c.from;
        world.setup = c.from;
        openOptions();
        TickCommand out, down, enter;
        down.menuDown = true;
        enter.menuChoose = true;
        for (int i = 0; i < c.row; ++i) stepOptions(down, out, 1024, 768);
        for (bool right : c.rights) {
            TickCommand side;
            (right ? side.menuRight : side.menuLeft) = true;
            stepOptions(side, out, 1024, 768);
        }
        if (c.enter) stepOptions(enter, out, 1024, 768);
        EXPECT_EQ(nextRoundSetup.level, c.to.level);
        EXPECT_EQ(nextRoundSetup.speedPercent, c.to.speedPercent);
        EXPECT_EQ(world.setup.level, c.from.level);  // the round under way keeps its own
        EXPECT_EQ(world.setup.speedPercent, c.from.speedPercent);
        EXPECT_EQ(fileText("Settings.ini"), std::string("[Game]\n") + c.file + "\n");
    }
    nextRoundSetup = kept;
    world.setup = RoundSetup{};
}

TEST(MenuScreens, TheDifficultyAndSpeedRowsSayWhenTheyWaitForTheNextRound) {
    scratch::Scratch s;
    s.useCanvas(1024, 768);
    const RoundSetup kept = nextRoundSetup;
    const bool wasReady = displayReady;
    displayReady = true;
    const struct {
        RoundSetup playing, next;
        std::vector<std::string> shown;
    } cases[] = {
        {{}, {}, {"Normal", "100 %"}},
        {{DIFFICULTY_HARD, 50}, {DIFFICULTY_HARD, 50}, {"Hard", "50 %"}},
        {{}, {DIFFICULTY_EASY, 70}, {"Easy (next round)", "70 % (next round)"}},
        {{DIFFICULTY_EASY, 70}, {DIFFICULTY_EASY, 100}, {"Easy", "100 % (next round)"}},
    };
    for (const auto& c : cases) {
        world.setup = c.playing;
        nextRoundSetup = c.next;
        openOptions();
        std::vector<TextDrawRecord> drawn;
        textDrawRecorder = &drawn;
        drawOptions(getFont(GAME_FONT), 1024, 768);
        textDrawRecorder = nullptr;
        for (const std::string& text : c.shown)
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const TextDrawRecord& r) { return r.text == text; }))
                << text;
    }
    displayReady = wasReady;
    nextRoundSetup = kept;
    world.setup = RoundSetup{};
}
