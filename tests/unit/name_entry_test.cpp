// The name a top-ten round asks for: typed text with Backspace, at most sixteen
// characters; letters do not reach the actions they are bound to; Enter confirms.
#include "screens/name_entry.h"

#include "core/configfile.h"
#include "input/input.h"
#include "records/round_score.h"

#include <gtest/gtest.h>

#include <vector>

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
    // One tick's text as typed: '\b' is Backspace, '\n' Enter.
    static TickCommand typed(const std::u32string& text, bool repeat = false) {
        TickCommand cmd;
        EXPECT_LE(text.size(), (size_t)KEY_EVENTS_MAX) << "more than a tick holds";
        for (char32_t c : text) {
            if (cmd.keys.textCount == KEY_EVENTS_MAX) break;
            TextEvent& e = cmd.keys.text[cmd.keys.textCount++];
            e.repeat = repeat;
            if (c == U'\b') {
                e.kind = TEXT_BACKSPACE;
                e.keycode = ALLEGRO_KEY_BACKSPACE;
            } else if (c == U'\n') {
                e.kind = TEXT_ENTER;
                e.keycode = ALLEGRO_KEY_ENTER;
            } else {
                e.codePoint = (int)c;
                const char32_t lower = c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
                if (lower >= U'a' && lower <= U'z') e.keycode = ALLEGRO_KEY_A + (int)(lower - U'a');
                if (c == U' ') e.keycode = ALLEGRO_KEY_SPACE;
            }
        }
        return cmd;
    }
    // The same sent by key repeat, each character's key held.
    static TickCommand repeated(const std::u32string& text) { return typed(text, true); }
    // The name shown erased, as a player starts.
    static void eraseName() { takeNameInput(typed(std::u32string(20, U'\b'))); }
    static std::string nameKept() { return scoreTable.entries[0].name; }
    // The pad's part of a tick: a push of the stick, A, B or Start.
    static TickCommand pad(void (*set)(TickCommand&)) {
        TickCommand cmd;
        set(cmd);
        return cmd;
    }
    static void push(bool TickCommand::*direction, int times) {
        for (int i = 0; i < times; ++i) {
            TickCommand cmd;
            cmd.*direction = true;
            takeNameInput(cmd);
            takeNameInput(TickCommand{});
        }
    }
    static void pressA(int times = 1) {
        for (int i = 0; i < times; ++i) takeNameInput(pad([](TickCommand& c) { c.menuChoose = c.chooseByPad = true; }));
    }
};

}  // namespace

TEST_F(NameEntryTest, TypedTextBackspaceAndEnter) {
    beginNameEntry();
    ASSERT_TRUE(nameEntryActive());
    const std::string offered = defaultPlayerName();
    EXPECT_FALSE(offered.empty());
    EXPECT_EQ(nameKept(), offered);  // kept at once: a crash loses no round

    for (size_t i = 0; i < offered.size(); ++i) takeNameInput(typed(U"\b"));
    // A letter bound to an action is text now: P, R and V do not act.
    TickCommand cmd = typed(U"Zoë v");
    cmd.pause = cmd.playAgain = cmd.watchReplay = cmd.mute = true;
    cmd.savePicture = cmd.quit = true;
    const TickCommand out = takeNameInput(cmd);
    EXPECT_FALSE(out.pause || out.playAgain || out.watchReplay || out.mute);
    EXPECT_TRUE(out.savePicture);  // F12 still saves, Escape still quits
    EXPECT_TRUE(out.quit);
    takeNameInput(typed(U"\b\b"));  // " v" erased, "ë" stays whole

    takeNameInput(typed(U"\n"));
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
    for (int i = 0; i < 40; ++i) takeNameInput(typed(U"\b"));
    for (int i = 0; i < 3; ++i) takeNameInput(typed(U"ÄbcdefgH"));
    keepTypedName();  // the run ends with the name still being typed
    EXPECT_FALSE(nameEntryActive());
    EXPECT_EQ(nameKept(), "ÄbcdefgHÄbcdefgH");
}

TEST_F(NameEntryTest, ARoundOutsideTheTableAsksNothing) {
    lastRoundRank = -1;
    beginNameEntry();
    EXPECT_FALSE(nameEntryActive());
    TickCommand cmd = typed(U"x");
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
    takeNameInput(typed(U"\n"));
    EXPECT_TRUE(takeNameInput(tap({ALLEGRO_KEY_Q})).quit);
    EXPECT_TRUE(takeNameInput(tap({ALLEGRO_KEY_S})).savePicture);
    resetInput();
}

// What a tick holds is applied in the order typed, Enter too: what follows Enter is
// no part of the name.
TEST_F(NameEntryTest, TextIsAppliedInTheOrderTyped) {
    const struct {
        const char* what;
        std::vector<std::u32string> ticks;
        const char* name;
    } cases[] = {
        {"a letter and Backspace in one tick", {U"root", U"x\b"}, "root"},
        {"Backspace and a letter in one tick", {U"root", U"\bx"}, "roox"},
        {"all in one tick", {U"root\bx\b\bt"}, "rot"},
        {"Enter among the letters", {U"root\nx"}, "root"},
    };
    for (const auto& c : cases) {
        beginNameEntry();
        eraseName();
        for (const std::u32string& tick : c.ticks) takeNameInput(typed(tick));
        keepTypedName();
        EXPECT_EQ(nameKept(), c.name) << c.what;
    }
}

// Driving as the tank is destroyed is the usual end: the key still held when the name
// is asked for types nothing, nor does its key repeat, until it is pressed again.
TEST_F(NameEntryTest, AKeyHeldWhenTheEntryOpensTypesNothing) {
    takeNameInput(typed(U"w"));  // W pressed to drive, no name asked for yet
    takeNameInput(repeated(U"ww"));
    beginNameEntry();
    eraseName();
    takeNameInput(typed(U"ab"));
    takeNameInput(repeated(U"wwww"));
    takeNameInput(typed(U"w"));  // let go and pressed again, then held
    takeNameInput(repeated(U"w"));
    keepTypedName();
    EXPECT_EQ(nameKept(), "abww");
}

// Enter confirms where it was typed, even when the sample saw it a tick before the
// letters typed ahead of it arrive; the pad has no text, its A confirms at once.
TEST_F(NameEntryTest, EnterConfirmsInItsPlaceThePadsAAtOnce) {
    beginNameEntry();
    eraseName();
    TickCommand sampled = typed(U"ro");
    sampled.menuChoose = true;
    takeNameInput(sampled);
    EXPECT_TRUE(nameEntryActive());
    takeNameInput(typed(U"ot\n"));
    EXPECT_FALSE(nameEntryActive());
    EXPECT_EQ(nameKept(), "root");

    beginNameEntry();
    takeNameInput(typed(U"s"));
    TickCommand pad;
    pad.menuChoose = pad.chooseByPad = true;
    takeNameInput(pad);
    EXPECT_FALSE(nameEntryActive());
    EXPECT_EQ(nameKept(), "roots");
}

// By pad alone: B erases the name offered, the stick moves on the grid, A types an
// accented and a Cyrillic letter (two bytes each in Scores.txt), sixteen characters
// at most, and Start confirms without pausing.
TEST_F(NameEntryTest, ThePadTypesOnTheGridAndStartConfirms) {
    beginNameEntry();
    for (int i = 0; i < 40; ++i) takeNameInput(pad([](TickCommand& c) { c.eraseByPad = c.backByPad = c.menuBack = true; }));
    // From done, right round the edge onto the page key: the accents' page.
    push(&TickCommand::menuRight, 1);
    pressA();
    push(&TickCommand::menuRight, 9);
    pressA();  // É
    push(&TickCommand::menuLeft, 9);
    pressA();  // on to the Cyrillic page
    push(&TickCommand::menuRight, 8);
    pressA(20);  // Ж, until the name is full
    EXPECT_TRUE(nameEntryActive());
    takeNameInput(pad([](TickCommand& c) { c.eraseByPad = c.backByPad = c.menuBack = true; }));
    const TickCommand out = takeNameInput(pad([](TickCommand& c) { c.startByPad = c.pause = true; }));
    EXPECT_FALSE(out.pause);
    EXPECT_FALSE(nameEntryActive());
    std::string expected = "É";
    for (int i = 0; i < 14; ++i) expected += "Ж";
    EXPECT_EQ(nameKept(), expected);
    EXPECT_EQ(expected.size(), 30u);
}

// The grid opens anew with each name asked for: on done, on its first page.
TEST_F(NameEntryTest, TheGridOpensOnDoneEachTime) {
    beginNameEntry();
    eraseName();
    push(&TickCommand::menuRight, 1);
    pressA();  // the accents' page
    push(&TickCommand::menuRight, 1);
    pressA();  // Ä
    takeNameInput(pad([](TickCommand& c) { c.startByPad = true; }));
    EXPECT_EQ(nameKept(), "Ä");

    beginNameEntry();
    push(&TickCommand::menuRight, 2);
    pressA();  // A, on the first page
    pressA();
    push(&TickCommand::menuLeft, 2);
    pressA();  // done
    EXPECT_FALSE(nameEntryActive());
    EXPECT_EQ(nameKept(), "ÄAA");
}
