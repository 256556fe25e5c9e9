// The name a top-ten round asks for: typed text with Backspace, at most sixteen
// characters; letters do not reach the actions they are bound to; Enter confirms.
#include "screens/name_entry.h"

#include "core/configfile.h"
#include "input/input.h"
#include "records/round_score.h"

#include <gtest/gtest.h>

namespace {

struct NameEntryTest : testing::Test {
    void SetUp() override {
        bestScorePath.clear();  // nothing is written
        scoreTable = ScoreTable{};
        ScoreEntry round;
        round.score = 900;
        insertScore(scoreTable, round);
        lastRoundRank = 0;
    }
    void TearDown() override {
        keepTypedName();
        scoreTable = ScoreTable{};
        lastRoundRank = -1;
    }
    static TickCommand typing(const std::u32string& text, int backspaces = 0) {
        TickCommand cmd;
        for (char32_t c : text) cmd.keys.typed[cmd.keys.typedCount++] = (int)c;
        cmd.keys.backspaces = backspaces;
        return cmd;
    }
    static std::string nameKept() { return scoreTable.entries[0].name; }
};

}  // namespace

TEST_F(NameEntryTest, TypedTextBackspaceAndEnter) {
    beginNameEntry();
    ASSERT_TRUE(nameEntryActive());
    const std::string offered = defaultPlayerName();
    EXPECT_FALSE(offered.empty());
    EXPECT_EQ(nameKept(), offered);  // kept at once: a crash loses no round

    for (size_t i = 0; i < offered.size(); ++i) takeNameInput(typing(U"", 1));
    // A letter bound to an action is text now: P, R and V do not act.
    TickCommand cmd = typing(U"Zoë v");
    cmd.pause = cmd.playAgain = cmd.watchReplay = cmd.mute = true;
    cmd.savePicture = cmd.quit = true;
    const TickCommand out = takeNameInput(cmd);
    EXPECT_FALSE(out.pause || out.playAgain || out.watchReplay || out.mute);
    EXPECT_TRUE(out.savePicture);  // F12 still saves, Escape still quits
    EXPECT_TRUE(out.quit);
    takeNameInput(typing(U"", 2));  // " v" erased, "ë" stays whole

    TickCommand enter;
    enter.menuChoose = true;
    takeNameInput(enter);
    EXPECT_FALSE(nameEntryActive());
    EXPECT_EQ(nameKept(), "Zoë");
    EXPECT_EQ(defaultPlayerName(), "Zoë");  // offered next time

    // Confirmed, the keys act again.
    TickCommand later;
    later.watchReplay = true;
    EXPECT_TRUE(takeNameInput(later).watchReplay);
}

TEST_F(NameEntryTest, SixteenCharactersAtMostAndQuittingKeepsTheNameShown) {
    beginNameEntry();
    for (int i = 0; i < 40; ++i) takeNameInput(typing(U"", 1));
    for (int i = 0; i < 3; ++i) takeNameInput(typing(U"ÄbcdefgH"));
    keepTypedName();  // the run ends with the name still being typed
    EXPECT_FALSE(nameEntryActive());
    EXPECT_EQ(nameKept(), "ÄbcdefgHÄbcdefgH");
}

TEST_F(NameEntryTest, ARoundOutsideTheTableAsksNothing) {
    lastRoundRank = -1;
    beginNameEntry();
    EXPECT_FALSE(nameEntryActive());
    TickCommand cmd = typing(U"x");
    cmd.playAgain = true;
    EXPECT_TRUE(takeNameInput(cmd).playAgain);
}

// "Jacques" with Quit on Q, SavePicture on S (Reverse on Down) and FullScreen on C: every letter is
// text; Escape, F11 and F12 act as they always did.
TEST_F(NameEntryTest, LettersBoundToActionsAreLetters) {
    ALLEGRO_CONFIG* cfg = parseConfigText(
        "[Controls]\nQuit = ESCAPE, Q\nReverse = DOWN\nSavePicture = F12, S\nFullScreen = F11, C\n"
        "Mute = LSHIFT+U\nPause = LCTRL+E\n");
    const Bindings bindings = readBindings(cfg);
    al_destroy_config(cfg);
    resetInput();
    initInputWatch();
    watchBindings(bindings);
    CommandState state;
    bool down[INPUT_SLOT_COUNT] = {};
    auto tap = [&](std::initializer_list<int> keys) {
        for (int k : keys) down[k] = true;
        applyInputSample(down, true, 0, 0, 0);
        TickCommand cmd = buildTickCommand(bindings, state, 0, 0, 1024, 768);
        for (int k : keys) down[k] = false;
        applyInputSample(down, true, 0, 0, 0);
        buildTickCommand(bindings, state, 0, 0, 1024, 768);
        return cmd;
    };

    beginNameEntry();
    const struct {
        const char* what;
        std::initializer_list<int> keys;
        bool quit, savePicture, fullScreen, mute, pause;
    } cases[] = {
        {"Q", {ALLEGRO_KEY_Q}, false, false, false, false, false},
        {"S", {ALLEGRO_KEY_S}, false, false, false, false, false},
        {"C", {ALLEGRO_KEY_C}, false, false, false, false, false},
        {"Shift+U types a U", {ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_U}, false, false, false, false, false},
        {"Ctrl+E types nothing, yet the name entry never pauses", {ALLEGRO_KEY_LCTRL, ALLEGRO_KEY_E},
         false, false, false, false, false},
        {"F12", {ALLEGRO_KEY_F12}, false, true, false, false, false},
        {"F11", {ALLEGRO_KEY_F11}, false, false, true, false, false},
        {"Escape", {ALLEGRO_KEY_ESCAPE}, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        const TickCommand cmd = tap(c.keys);
        const TickCommand out = takeNameInput(cmd);
        EXPECT_EQ(out.quit, c.quit) << c.what;
        EXPECT_EQ(out.savePicture, c.savePicture) << c.what;
        EXPECT_EQ(out.fullScreen, c.fullScreen) << c.what;
        EXPECT_EQ(out.mute, c.mute) << c.what;
        EXPECT_EQ(out.pause, c.pause) << c.what;
    }
    EXPECT_TRUE(nameEntryActive());

    // The name given, the same keys act again.
    TickCommand enter;
    enter.menuChoose = true;
    takeNameInput(enter);
    EXPECT_TRUE(takeNameInput(tap({ALLEGRO_KEY_Q})).quit);
    EXPECT_TRUE(takeNameInput(tap({ALLEGRO_KEY_S})).savePicture);
    resetInput();
}
