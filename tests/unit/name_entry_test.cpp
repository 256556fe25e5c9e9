// The name a top-ten round asks for: typed text with Backspace, at most sixteen
// characters; letters do not reach the actions they are bound to; Enter confirms.
#include "game/name_entry.h"

#include "game/round_score.h"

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
