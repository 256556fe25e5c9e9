// The table of the ten best rounds: its text, its order, the old one-number file,
// and the names typed into it.
#include "records/score_table.h"

#include <gtest/gtest.h>

// Builds a round with fixed date, difficulty and duration, so that tests vary just score and name.
// The tests take the score table through its cycle: parsing text, inserting by rank, formatting
// and parsing again. Text that is no table must be refused as a whole. The last test covers the
// helpers for typed names, which count UTF-8 characters instead of bytes.
static ScoreEntry round(int32_t score, const char* name = "") {
    ScoreEntry e;
    e.score = score;
    e.name = name;
    e.date = "2026-01-02 03:04";
    e.difficulty = 3;
    e.seconds = 75;
    return e;
}

TEST(ScoreTable, ReadsTablesAndTheOldBestScore) {
    struct Case {
        const char* text;
        std::vector<int32_t> scores;
        const char* firstName;
    };
    const Case cases[] = {
        {"1234\n", {1234}, ""},  // the best score as kept before: one round without a name
        {"  77\r\n", {77}, ""},
        {"900\tAnna\t2026-01-02 03:04\t5\t120\n", {900}, "Anna"},
        {"5\tB\td\t1\t2\r\n900\tÅsa\td\t1\t2\n", {900, 5}, "Åsa"},  // out of order, CRLF
        {"10\t\t\t0\t0\n\n20\tx\t\t0\t0\n", {20, 10}, "x"},         // a blank line between
    };
    for (const Case& c : cases) {
        ScoreTable t;
        ASSERT_TRUE(parseScoreTable(c.text, &t)) << c.text;
        std::vector<int32_t> scores;
        for (const ScoreEntry& e : t.entries) scores.push_back(e.score);
        // Parsing sorts as well: the rows 5 and 900 come back as 900, 5.
        EXPECT_EQ(scores, c.scores) << c.text;
        EXPECT_EQ(t.entries.front().name, c.firstName) << c.text;
    }
}

TEST(ScoreTable, RefusesWhatIsNoTable) {
    for (const char* text : {"", "\n", "abc", "-5", "12\tname\n", "12\tn\td\tx\t1\n",
                             "12\tn\td\t1\t1\textra\n", "99999999999\tn\td\t1\t1\n",
                             "12\tn\td\t1\t1\thard\n", "12\tn\td\t1\t1\tHard\t50\n",
                             "12\tn\td\t1\t1\thard\tx\n", "12\tn\td\t1\t1\thard\t49\n",
                             "12\tn\td\t1\t1\thard\t101\n", "12\tn\td\t1\t1\thard\t50\t\n"}) {
        ScoreTable t;
        EXPECT_FALSE(parseScoreTable(text, &t)) << text;
    }
}

TEST(ScoreTable, KeepsTheTenBestAndPlacesTiesBelow) {
    ScoreTable t;
    // Scores rise from 100 to 1000, so the table is exactly full afterwards, best first.
    for (int i = 1; i <= 10; ++i) EXPECT_GE(insertScore(t, round(i * 100)), 0);
    EXPECT_EQ(t.entries.front().score, 1000);
    EXPECT_EQ(scoreRank(t, 50), -1);  // below the tenth
    EXPECT_EQ(insertScore(t, round(50)), -1);
    // 1000, 900, 800, 700, 600 and 500 hold places 0 to 5, so an equal 500 goes to place 6 and
    // pushes out the last row.
    EXPECT_EQ(insertScore(t, round(500, "tie")), 6);  // after the 500 already there
    EXPECT_EQ(t.entries[6].name, "tie");
    EXPECT_EQ((int)t.entries.size(), SCORE_TABLE_SIZE);
    EXPECT_EQ(t.entries.back().score, 200);  // the 100 dropped out
    EXPECT_EQ(insertScore(t, round(5000)), 0);
}

TEST(ScoreTable, WrittenTextReadsBack) {
    ScoreTable t;
    // The lower score goes in first, so the text below also shows that rows are ordered by score
    // and not by insertion.
    insertScore(t, round(300, "Zoë"));
    insertScore(t, round(900, "Anna"));
    const std::string text = formatScoreTable(t);
    EXPECT_EQ(text, "900\tAnna\t2026-01-02 03:04\t3\t75\n300\tZoë\t2026-01-02 03:04\t3\t75\n");
    ScoreTable back;
    ASSERT_TRUE(parseScoreTable(text, &back));
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[1].name, "Zoë");
    EXPECT_EQ(back.entries[1].seconds, 75);
}

TEST(ScoreNames, CharactersNotBytes) {
    EXPECT_EQ(cleanScoreName("a\tb\nc\rd"), "abcd");
    EXPECT_EQ(cleanScoreName("ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ"), "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ");  // 16 of 18, whole
    EXPECT_EQ(utf8Length("Zoë"), 3);
    // The last letter takes two bytes; removing just one would leave a broken sequence.
    EXPECT_EQ(withoutLastCharacter("Zoë"), "Zo");
    EXPECT_EQ(withoutLastCharacter(""), "");
    // These four code points need one, two, three and four bytes.
    EXPECT_EQ(utf8Of('v'), "v");
    EXPECT_EQ(utf8Of(0xE9), "é");
    EXPECT_EQ(utf8Of(0x20AC), "€");
    EXPECT_EQ(utf8Of(0x1F600), "\xF0\x9F\x98\x80");
    EXPECT_EQ(survivedText(75), "1:15");
    EXPECT_EQ(survivedText(5), "0:05");
}

ScoreEntry playedAt(int32_t score, int32_t level, int32_t speed) {
    ScoreEntry e = round(score);
    e.level = level;
    e.speedPercent = speed;
    return e;
}

// A round's level and speed follow its five fields; a round at the shipped normal
// and 100 % writes the five alone, as the game did before there were levels, and a
// file of five fields reads as normal at 100 %.
TEST(ScoreTable, KeepsEachRoundsLevelAndSpeedAfterItsFiveFields) {
    ScoreTable t;
    insertScore(t, playedAt(900, DIFFICULTY_EASY, 100));
    insertScore(t, playedAt(500, DIFFICULTY_NORMAL, 100));
    insertScore(t, playedAt(300, DIFFICULTY_HARD, 50));
    insertScore(t, playedAt(200, DIFFICULTY_NORMAL, 70));
    const std::string text = formatScoreTable(t);
    EXPECT_EQ(text,
              "900\t\t2026-01-02 03:04\t3\t75\teasy\t100\n"
              "500\t\t2026-01-02 03:04\t3\t75\n"
              "300\t\t2026-01-02 03:04\t3\t75\thard\t50\n"
              "200\t\t2026-01-02 03:04\t3\t75\tnormal\t70\n");
    ScoreTable back;
    ASSERT_TRUE(parseScoreTable(text, &back));
    ASSERT_EQ(back.entries.size(), 4u);
    const int32_t levels[] = {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_NORMAL};
    const int32_t speeds[] = {100, 100, 50, 70};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.entries[i].level, levels[i]) << i;
        EXPECT_EQ(back.entries[i].speedPercent, speeds[i]) << i;
        EXPECT_EQ(back.entries[i].difficulty, 3) << i;  // the counter, where it always was
        EXPECT_EQ(back.entries[i].seconds, 75) << i;
    }

    ScoreTable old;
    ASSERT_TRUE(parseScoreTable("700\tAnna\t2026-01-02 03:04\t5\t120\n", &old));
    EXPECT_EQ(old.entries[0].level, DIFFICULTY_NORMAL);
    EXPECT_EQ(old.entries[0].speedPercent, 100);
}

// Ten better rounds of other levels do not cost a level its best: the table keeps
// the best round of each level, past the ten if need be, and only there.
TEST(ScoreTable, KeepsEachLevelsBestPastTheTen) {
    ScoreTable t;
    insertScore(t, playedAt(50, DIFFICULTY_HARD, 100));
    insertScore(t, playedAt(40, DIFFICULTY_HARD, 100));
    for (int i = 1; i <= 10; ++i) insertScore(t, playedAt(1000 + i, DIFFICULTY_EASY, 100));
    ASSERT_EQ(t.entries.size(), size_t(SCORE_TABLE_SIZE + 1));
    EXPECT_EQ(t.entries.back().score, 50);
    EXPECT_EQ(t.entries.back().level, DIFFICULTY_HARD);
    // A round past the ten has no rank, and a better one of its level takes its place.
    EXPECT_EQ(insertScore(t, playedAt(60, DIFFICULTY_HARD, 100)), -1);
    ASSERT_EQ(t.entries.size(), size_t(SCORE_TABLE_SIZE + 1));
    EXPECT_EQ(t.entries.back().score, 60);
    // Once the level has a round among the ten, the one past them goes.
    EXPECT_EQ(insertScore(t, playedAt(2000, DIFFICULTY_HARD, 100)), 0);
    EXPECT_EQ(t.entries.size(), size_t(SCORE_TABLE_SIZE));
    // Written and read again, the same rounds.
    insertScore(t, playedAt(10, DIFFICULTY_NORMAL, 100));
    ScoreTable back;
    ASSERT_TRUE(parseScoreTable(formatScoreTable(t), &back));
    EXPECT_EQ(formatScoreTable(back), formatScoreTable(t));
    EXPECT_EQ(back.entries.back().level, DIFFICULTY_NORMAL);
}
