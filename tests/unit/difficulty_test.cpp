// The difficulty levels as the rules play them: how soon and how many jeeps come,
// and what their shots take from the tank.
#include "combat_fixture.h"

#include "core/configfile.h"
#include "player/explosion.h"
#include "rules/round.h"
#include "world/difficulty.h"

#include <algorithm>

namespace {

// A level as a round meets it, measured through the rules alone.
struct Measured {
    int firstJeepTick = -1;       // the tick of a fresh round the first jeep comes in (1: the first)
    float shortestGap = 1e9f;     // ticks to the next jeep, over many, at counter 0
    float longestGap = -1e9f;
    int limit = 0;                // jeeps in the field beyond which none comes at counter 0
    float hit = 0;                // life one bullet takes
};

}  // namespace

class DifficultyTest : public CombatTest {
protected:
    Measured measure(DifficultyLevel level) {
        Measured m;
        freshWorld();
        world.setup.level = level;
        scheduleFirstJeep();
        for (int tick = 1; tick <= 1000 && world.jeeps.empty(); ++tick) {
            tickJeepSpawn();
            if (!world.jeeps.empty()) m.firstJeepTick = tick;
        }
        for (int i = 0; i < 600; i++) {
            spawnJeep();
            m.shortestGap = std::min(m.shortestGap, world.jeepSpawnTimer);
            m.longestGap = std::max(m.longestGap, world.jeepSpawnTimer);
        }
        for (int living = 0; living < 100; ++living) {
            freshWorld();
            world.setup.level = level;
            for (int i = 0; i < living; i++) placeJeep(-40, -40);
            tickJeepSpawn();
            if ((int)world.jeeps.size() == living) break;
            m.limit = living + 1;
        }
        freshWorld();
        world.setup.level = level;
        hitPlayer(world.player);
        m.hit = TANK_MAX_LIFE - world.player->life;
        return m;
    }
};

TEST_F(DifficultyTest, EasyComesLaterFewerAndSofterAndHardTheOpposite) {
    const Measured easy = measure(DIFFICULTY_EASY);
    const Measured normal = measure(DIFFICULTY_NORMAL);
    const Measured hard = measure(DIFFICULTY_HARD);

    // Normal is the game as it was before there were levels.
    EXPECT_EQ(normal.firstJeepTick, 1);
    EXPECT_EQ(normal.shortestGap, 31);
    EXPECT_EQ(normal.longestGap, 70);
    EXPECT_EQ(normal.limit, 22);
    EXPECT_EQ(normal.hit, 1);

    EXPECT_GT(easy.firstJeepTick, normal.firstJeepTick);
    EXPECT_GT(easy.shortestGap, normal.shortestGap);
    EXPECT_GT(easy.longestGap, normal.longestGap);
    EXPECT_LT(easy.limit, normal.limit);
    EXPECT_LT(easy.hit, normal.hit);

    EXPECT_EQ(hard.firstJeepTick, normal.firstJeepTick);  // none can come sooner than at once
    EXPECT_LT(hard.shortestGap, normal.shortestGap);
    EXPECT_LT(hard.longestGap, normal.longestGap);
    EXPECT_GT(hard.limit, normal.limit);
    EXPECT_GT(hard.hit, normal.hit);
}

// The counter rising through a round shortens the gaps and raises the limit at
// every level, and each level keeps its own shortest gap.
TEST_F(DifficultyTest, TheRisingCounterWorksAtEveryLevelDownToItsShortestGap) {
    for (const DifficultyRow& row : std::vector<DifficultyRow>(DIFFICULTIES, DIFFICULTIES + DIFFICULTY_COUNT)) {
        SCOPED_TRACE(row.word);
        freshWorld();
        world.setup.level = row.level;
        world.difficulty = 400;
        for (int i = 0; i < 100; i++) {
            spawnJeep();
            EXPECT_EQ(world.jeepSpawnTimer, row.shortestGap);
        }
        freshWorld();
        world.setup.level = row.level;
        world.difficulty = row.limitEvery * 2 + 0.5f;
        for (int i = 0; i < (int)row.jeepLimit + 1; i++) placeJeep(-40, -40);
        tickJeepSpawn();
        EXPECT_EQ(world.jeeps.size(), size_t(row.jeepLimit + 2)) << "two more allowed after twice limitEvery";
    }
}

TEST(DifficultyTable, WordsNameTheirLevelsAndAnythingElseNone) {
    struct Case {
        const char* word;
        bool named;
        DifficultyLevel level;
    };
    const Case cases[] = {
        {"easy", true, DIFFICULTY_EASY},     {"normal", true, DIFFICULTY_NORMAL},
        {"hard", true, DIFFICULTY_HARD},     {"Hard", false, DIFFICULTY_NORMAL},
        {" easy", false, DIFFICULTY_NORMAL}, {"", false, DIFFICULTY_NORMAL},
        {"2", false, DIFFICULTY_NORMAL},
    };
    for (const Case& c : cases) {
        DifficultyLevel level = DIFFICULTY_NORMAL;
        EXPECT_EQ(difficultyNamed(c.word, &level), c.named) << c.word;
        EXPECT_EQ(level, c.level) << c.word;
    }
    // A value no row has, as a damaged file may give, plays as normal.
    EXPECT_EQ(difficultyRow(7).level, DIFFICULTY_NORMAL);
    EXPECT_EQ(difficultyRow(-1).level, DIFFICULTY_NORMAL);
    for (int i = 0; i < DIFFICULTY_COUNT; ++i) EXPECT_EQ(&difficultyRow(DIFFICULTIES[i].level), &DIFFICULTIES[i]);
}

// [Game] Difficulty and GameSpeed as the next round reads them: a word none of the
// levels has plays normal and says so in the log, as other settings do.
TEST(RoundSetupSetting, SettingsIniGivesTheNextRoundsLevelAndSpeed) {
    struct Case {
        const char* ini;
        int32_t level, speed;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"", DIFFICULTY_NORMAL, 100, {}},
        {"[Game]\nDifficulty = easy\nGameSpeed = 70\n", DIFFICULTY_EASY, 70, {}},
        {"[Game]\nDifficulty = hard\nGameSpeed = 50\n", DIFFICULTY_HARD, 50, {}},
        {"[Game]\nDifficulty = normal\n", DIFFICULTY_NORMAL, 100, {}},
        {"[Game]\nDifficulty = Hard\n", DIFFICULTY_NORMAL, 100,
         {"Warning: Game/Difficulty \"Hard\" is none of easy, normal, hard; normal is used instead."}},
        {"[Game]\nDifficulty = insane\n", DIFFICULTY_NORMAL, 100,
         {"Warning: Game/Difficulty \"insane\" is none of easy, normal, hard; normal is used instead."}},
        {"[Game]\nGameSpeed = 30\n", DIFFICULTY_NORMAL, 50,
         {"Warning: Game/GameSpeed 30 is outside 50 to 100, 50 is used instead."}},
        {"[Game]\nGameSpeed = 150\n", DIFFICULTY_NORMAL, 100,
         {"Warning: Game/GameSpeed 150 is outside 50 to 100, 100 is used instead."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        ALLEGRO_CONFIG* cfg = parseConfigText(c.ini);
        ASSERT_NE(cfg, nullptr);
        std::vector<std::string> lines;
        setLogCapture(&lines);
        const RoundSetup setup = readRoundSetup(cfg);
        setLogCapture(nullptr);
        al_destroy_config(cfg);
        EXPECT_EQ(setup.level, c.level);
        EXPECT_EQ(setup.speedPercent, c.speed);
        std::vector<std::string> warnings;
        for (const std::string& l : lines)
            if (l.rfind("Warning: ", 0) == 0) warnings.push_back(l);
        EXPECT_EQ(warnings, c.warnings);
    }
}
