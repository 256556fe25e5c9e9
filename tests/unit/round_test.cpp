// Rounds after the first: play again, the pause, the best score, the view after a resize.
#include "app/display_mode.h"
#include "core/mathutil.h"
#include "core/random.h"
#include "core/timestep.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "input/input.h"
#include "player/armory.h"
#include "player/player.h"
#include "player/projectiles.h"
#include "records/replay_record.h"
#include "records/replay_watch.h"
#include "records/round_score.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "resources/volume.h"
#include "rules/crates.h"
#include "rules/jeeps.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/game_font.h"
#include "screens/game_over_layout.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/menu.h"
#include "screens/menu_list.h"
#include "screens/pause.h"
#include "screens/play_again.h"
#include "screens/scenery.h"
#include "screens/score_lines.h"
#include "screens/screens.h"
#include "screens/screenshot.h"
#include "temp_folder.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Time in seconds, moved by the tests alone, so that each step has a known length whatever the
// speed of the machine.
double fakeNow = 0;
double fakeClock() { return fakeNow; }

struct RoundTest : GameTest {
    // Initialised when the fixture is constructed, which is before SetUp replaces clockNow, so it
    // holds the real clock.
    double (*savedClock)() = clockNow;

    void SetUp() override {
        GameTest::SetUp();
        // A fixed seed makes the random parts of a round repeat from run to run.
        seedRng(world.rng, 11);
        fakeNow = 100;
        clockNow = fakeClock;
        // Has to follow the clock swap, so that the first step is measured from the fake time and
        // not from the real one.
        resetTimeStep();
        setGamePaused(false);
        bestScore = BestScore{};
        scoreTable = ScoreTable{};
        bestScorePath.clear();
    }

    void TearDown() override {
        setGamePaused(false);
        resetVolume();
        clearRoundScreens();
        clearRound();
        clockNow = savedClock;
        bestScore = BestScore{};
        scoreTable = ScoreTable{};
        bestScorePath.clear();
        GameTest::TearDown();
    }

    // One tick of the loop with these keys pressed (and held) in it.
    static void tick(std::initializer_list<int> pressed = {}, std::initializer_list<int> held = {}) {
        // One sixtieth of a second is a timeStep of 1.0, the normal step.
        fakeNow += 1.0 / 60;
        advanceTimeStep();
        // Input starts empty in each tick, so a key held over several ticks has to be passed to
        // each of them.
        resetInput();
        for (int k : held) inputDown[k] = true;
        // A pressed key is also down, as on a real keyboard; a held key is down without counting
        // as newly pressed.
        for (int k : pressed) inputPressed[k] = inputDown[k] = true;
        gameUpdate(heldCommand());
    }

    // A round played to its end: loaded weapons, jeeps, crates, shots, the tank
    // blown up, and the wreck left to burn for a while.
    static void playToGameOver() {
        world.weaponSlots[3].ammo = 40;
        world.selectedSlot = 3;
        for (int i = 0; i < 4; i++) spawnJeep();
        spawnCrate();
        for (int i = 0; i < 40; i++) tick({}, {INPUT_SLOT_MOUSE2});
        world.player->life = 1;
        launchProjectile(world.player->x, world.player->y + 20, -1.5707964f, PROJECTILE_BULLET, 0);
        tick();
        ASSERT_TRUE(world.gameOver);
        for (int i = 0; i < 200; i++) tick();
    }

    // What the score table draws on a canvas of that height, the font loaded at once.
    static std::vector<TextDrawRecord> scoreTableTexts(int height) {
        std::vector<TextDrawRecord> drawn;
        ALLEGRO_BITMAP* canvas = al_create_bitmap(1024, height);
        if (!canvas) {
            ADD_FAILURE() << "no canvas for the score table";
            return drawn;
        }
        const bool wasReady = displayReady;
        displayReady = true;
        al_set_target_bitmap(canvas);
        textDrawRecorder = &drawn;
        drawScoreTable(getFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 1024, 20, 30, 20, 0);
        textDrawRecorder = nullptr;
        al_set_target_bitmap(nullptr);
        al_destroy_bitmap(canvas);
        displayReady = wasReady;
        return drawn;
    }

    static std::set<std::string> spriteNames() {
        // A set drops repeated names, so the caller compares the number of sprites separately.
        std::set<std::string> names;
        for (GSprite* s : renderList) names.insert(s->bitmap ? s->bitmap->path : "?");
        return names;
    }
};

}  // namespace

TEST_F(RoundTest, NewRoundLeavesTheWorldAndRenderListAsTheFirstEnter) {
    gameEnter();
    const size_t startSprites = renderList.size();
    const std::set<std::string> startNames = spriteNames();
    const World start = world;

    playToGameOver();
    ASSERT_GT(renderList.size(), startSprites + 50);  // wreckage, craters, prints, the panel
    ASSERT_FALSE(world.jeeps.empty());

    tick({ALLEGRO_KEY_ENTER});

    EXPECT_EQ(renderList.size(), startSprites);
    EXPECT_EQ(spriteNames(), startNames);
    for (GSprite* s : renderList) EXPECT_GT(s->life, 0);
    EXPECT_EQ(world.score, 0);
    EXPECT_EQ(world.difficulty, 0);
    EXPECT_FALSE(world.gameOver);
    EXPECT_EQ(screens.gameOverPanel, nullptr);
    EXPECT_EQ(screens.gameOverPanelSprite, nullptr);
    EXPECT_TRUE(world.jeeps.empty());
    EXPECT_TRUE(world.projectiles.empty());
    EXPECT_TRUE(world.crates.empty());
    EXPECT_EQ(world.pickupMessageAlpha, 0);
    EXPECT_EQ(world.nukeBlast, 0);
    EXPECT_EQ(world.jeepSpawnTimer, start.jeepSpawnTimer);
    EXPECT_EQ(world.jeepPurgeTimer, start.jeepPurgeTimer);
    EXPECT_EQ(world.projectilePurgeTimer, start.projectilePurgeTimer);
    EXPECT_EQ(world.cratePurgeTimer, start.cratePurgeTimer);
    EXPECT_EQ(world.crateSpawnTimer, start.crateSpawnTimer);
    ASSERT_NE(world.player, nullptr);
    EXPECT_EQ(world.player->x, 400);
    EXPECT_EQ(world.player->y, 400);
    EXPECT_EQ(world.player->life, TANK_MAX_LIFE);
    EXPECT_EQ(world.player->speed, 0);
    // The tank's own sprites are the new ones in the list, not freed ones of the last round.
    EXPECT_NE(std::find(renderList.begin(), renderList.end(), world.player->hullSprite),
              renderList.end());
    EXPECT_NE(std::find(renderList.begin(), renderList.end(), world.player->turretSprite),
              renderList.end());
    ASSERT_EQ(world.weaponSlots.size(), start.weaponSlots.size());
    for (size_t i = 0; i < world.weaponSlots.size(); i++) {
        EXPECT_EQ(world.weaponSlots[i].kind, start.weaponSlots[i].kind) << i;
        EXPECT_EQ(world.weaponSlots[i].ammo, 0) << i;
    }
    EXPECT_EQ(world.selectedSlot, UNLIMITED_SLOT);

    // And the new round runs: the score counts again.
    for (int i = 0; i < 5; i++) tick();
    EXPECT_EQ(world.score, 5);
}

TEST_F(RoundTest, AChosenSeedStartsTheFirstRoundAndItsReplayOnly) {
    std::vector<std::string> log;
    setLogCapture(&log);
    chooseFirstRoundSeed(424242);
    gameEnter();
    EXPECT_EQ(world.seed, 424242u);
    for (int i = 0; i < 3; i++) tick();
    world.player->life = 0;
    tick();
    ASSERT_TRUE(world.gameOver);
    ASSERT_TRUE(haveLastReplay);
    EXPECT_EQ(lastReplay.seed, 424242u);  // watching or verifying it plays that round

    // Play again, and a later start, take seeds of their own.
    tick({ALLEGRO_KEY_ENTER});
    ASSERT_FALSE(world.gameOver);
    EXPECT_NE(world.seed, 424242u);
    clearRoundScreens();
    clearRound();
    gameEnter();
    EXPECT_NE(world.seed, 424242u);
    setLogCapture(nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Round seed 424242"), 1) << log.size();
}

TEST_F(RoundTest, OnlyEnterOrRAfterGameOverStartAnotherRound) {
    struct Case {
        const char* name;
        std::initializer_list<int> pressed;
        std::initializer_list<int> held;
        bool gameOver;
        bool newRound;
    };
    const Case cases[] = {
        {"Enter before Game Over", {ALLEGRO_KEY_ENTER}, {}, false, false},
        {"R before Game Over", {ALLEGRO_KEY_R}, {}, false, false},
        {"Enter after", {ALLEGRO_KEY_ENTER}, {}, true, true},
        {"keypad Enter after", {ALLEGRO_KEY_PAD_ENTER}, {}, true, true},
        {"R after", {ALLEGRO_KEY_R}, {}, true, true},
        {"Alt+Enter after switches the display instead", {ALLEGRO_KEY_ENTER}, {ALLEGRO_KEY_ALT},
         true, false},
        {"pad Start after", {INPUT_SLOT_PAD_START}, {}, true, true},
        {"held Enter after", {}, {ALLEGRO_KEY_ENTER}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearRoundScreens();
        clearRound();
        gameEnter();
        for (int i = 0; i < 3; i++) tick();
        if (c.gameOver) {
            world.player->life = 0;
            tick();
            ASSERT_TRUE(world.gameOver);
        }
        const int32_t scoreBefore = world.score;
        tick(c.pressed, c.held);
        EXPECT_FALSE(screens.paused);
        if (c.newRound) {
            EXPECT_FALSE(world.gameOver);
            EXPECT_EQ(world.score, 0);
        } else {
            EXPECT_EQ(world.gameOver, c.gameOver);
            EXPECT_EQ(world.score, scoreBefore + (c.gameOver ? 0 : 1));
        }
    }
}

TEST_F(RoundTest, PauseFreezesTheWorldAndResumesWithANormalStep) {
    gameEnter();
    spawnJeep();
    for (int i = 0; i < 10; i++) tick();
    const int32_t score = world.score;
    const float difficulty = world.difficulty;
    const float spawnTimer = world.jeepSpawnTimer;
    const float jeepX = world.jeeps.front()->x;
    const size_t shots = world.projectiles.size();

    tick({ALLEGRO_KEY_P});
    ASSERT_TRUE(screens.paused);
    EXPECT_TRUE(audioPaused);
    for (int i = 0; i < 100; i++) tick({}, {ALLEGRO_KEY_W, INPUT_SLOT_MOUSE2});
    EXPECT_EQ(world.score, score);
    EXPECT_EQ(world.difficulty, difficulty);
    EXPECT_EQ(world.jeepSpawnTimer, spawnTimer);
    EXPECT_EQ(world.jeeps.front()->x, jeepX);
    EXPECT_EQ(world.player->speed, 0);
    EXPECT_EQ(world.projectiles.size(), shots);

    // Ten seconds without a tick (the window was hidden, say), then P.
    fakeNow += 10;
    tick({ALLEGRO_KEY_P});
    EXPECT_FALSE(screens.paused);
    EXPECT_FALSE(audioPaused);
    EXPECT_EQ(world.score, score);  // the key that resumes moves nothing
    tick();
    EXPECT_NEAR(timeStep, 1.0, 1e-6);
    EXPECT_EQ(world.score, score + 1);
    EXPECT_NEAR(world.difficulty, difficulty + 0.001f, 1e-6);
}

TEST_F(RoundTest, PadStartPausesBeforeGameOverAndAfterItStartsARound) {
    gameEnter();
    tick({INPUT_SLOT_PAD_START});
    EXPECT_TRUE(screens.paused);
    tick({INPUT_SLOT_PAD_START});
    EXPECT_FALSE(screens.paused);
    EXPECT_FALSE(world.gameOver);
}

TEST_F(RoundTest, LosingTheFocusPausesUntilP) {
    bool none[INPUT_SLOT_COUNT] = {};
    auto sample = [&](bool focused) { applyInputSample(none, focused, 0, 0, 0); };

    // A window that never had the focus lost nothing; a blink of one sample is no loss.
    sample(false);
    sample(false);
    EXPECT_FALSE(takeFocusLoss());
    sample(true);
    sample(false);
    sample(true);
    EXPECT_FALSE(takeFocusLoss());

    gameEnter();
    tick();
    sample(true);
    sample(false);
    sample(false);
    const int32_t score = world.score;
    gameUpdate(heldCommand());
    EXPECT_TRUE(screens.paused);
    EXPECT_EQ(world.score, score);

    // The focus back is not enough: P resumes.
    sample(true);
    gameUpdate(heldCommand());
    EXPECT_TRUE(screens.paused);
    tick({ALLEGRO_KEY_P});
    tick();
    EXPECT_FALSE(screens.paused);
    EXPECT_EQ(world.score, score + 1);
}

// Losing the focus opens the pause menu; the click that gives the window its focus
// back lands on it, over Quit as like as not, and must choose nothing.
TEST_F(RoundTest, TheClickThatBringsTheFocusBackDoesNotChooseQuit) {
    const int W = displayWidthPx(), H = displayHeightPx();
    const MenuLayout layout = menuLayout(MENU_ITEM_COUNT, false, W, H);
    const float quitX = W / 2.0f, quitY = layout.top + layout.rowHeight * 4.5f;
    ASSERT_EQ(menuRowAt(MenuList(), layout, MENU_ITEM_COUNT, quitX, quitY), 4);

    initInputWatch();
    bool down[INPUT_SLOT_COUNT] = {};
    CommandState state;
    TickCommand out;
    auto loopTick = [&](bool focused) {
        applyInputSample(down, focused, quitX, quitY, 0);
        out = takeInterfaceInput(buildTickCommand(defaultBindings(), state, 0, 0, (float)W, (float)H));
        gameUpdate(out);
    };
    gameEnter();
    loopTick(true);
    loopTick(false);
    loopTick(false);
    ASSERT_TRUE(screens.paused);
    // The press is seen with the focus, or a sample after it.
    for (int before : {0, 1}) {
        for (int i = 0; i < before; ++i) loopTick(true);
        down[INPUT_SLOT_MOUSE1] = true;
        for (int i = 0; i < 3; ++i) {
            loopTick(true);
            EXPECT_FALSE(out.quit) << before;
        }
        down[INPUT_SLOT_MOUSE1] = false;
        loopTick(true);
        EXPECT_FALSE(out.quit) << before;
        EXPECT_TRUE(screens.paused) << before;
        loopTick(false);
        loopTick(false);
    }
    // A click meant for the menu, once the mouse has rested, chooses Quit.
    for (int i = 0; i < FOCUS_QUIET_SAMPLES + 1; ++i) loopTick(true);
    down[INPUT_SLOT_MOUSE1] = true;
    loopTick(true);
    EXPECT_TRUE(out.quit);
}

// A replay plays with the proportions it was recorded with; a window resized (or
// F11) meanwhile gives its proportions to the rounds after it.
TEST_F(RoundTest, AfterAReplayTheFieldFollowsTheWindowAsItIsNow) {
    initDisplayMode(true);
    rebuildView(1024, 768);
    Replay replay;
    replay.seed = 7;
    for (int i = 0; i < 120; ++i) appendTick(replay.ticks, ReplayTick{1.0, PlayCommand{}, 5.0f / 4.0f});
    gameEnter();
    tick();
    const struct {
        const char* what;
        int resizes;  // during the watch
        float after;
    } cases[] = {
        {"no resize", 0, 4.0f / 3.0f},
        {"resized while watching", 1, 16.0f / 9.0f},
    };
    for (const auto& c : cases) {
        rebuildView(1024, 768);
        watchRound(replay);
        tick();
        EXPECT_FLOAT_EQ(aspectRatio, 5.0f / 4.0f) << c.what;
        if (c.resizes) rebuildView(1920, 1080);
        tick();
        EXPECT_FLOAT_EQ(aspectRatio, 5.0f / 4.0f) << c.what;  // the replay's own
        tick({ALLEGRO_KEY_V});  // stops watching
        ASSERT_FALSE(watchingReplay()) << c.what;
        EXPECT_FLOAT_EQ(aspectRatio, c.after) << c.what;
    }
    rebuildView(1024, 768);
    aspectRatio = 4.0f / 3.0f;
}

// The pad alone at Game Over: Y watches the round again, the right shoulder or the
// D-pad's right skips, X goes fast, B or Back leaves on the round's Game Over.
TEST_F(RoundTest, ThePadWatchesSkipsSpeedsUpAndLeavesAReplay) {
    TempFolder folder;
    bestScorePath = folder.at("Scores.txt");
    gameEnter();
    for (int i = 0; i < 1500; i++) tick({}, {ALLEGRO_KEY_W});
    playToGameOver();
    ASSERT_TRUE(haveLastReplay);
    tick({INPUT_SLOT_PAD_A});  // the name offered, confirmed
    for (int leave : {INPUT_SLOT_PAD_B, INPUT_SLOT_PAD_BACK}) {
        tick({INPUT_SLOT_PAD_Y});
        ASSERT_TRUE(watchingReplay()) << leave;
        for (int skip : {INPUT_SLOT_PAD_RIGHT_SHOULDER, INPUT_SLOT_DPAD_RIGHT}) {
            const float before = replayProgress();
            tick({skip});
            EXPECT_GT(replayProgress(), before + 0.3f) << skip;  // ten seconds of a 29 s round
            ASSERT_TRUE(watchingReplay()) << skip;
        }
        EXPECT_FALSE(replayFastForward());
        tick({INPUT_SLOT_PAD_X});
        EXPECT_TRUE(replayFastForward());
        tick({leave});
        EXPECT_FALSE(watchingReplay()) << leave;
        EXPECT_TRUE(world.gameOver);
    }
}

TEST_F(RoundTest, BestScoreIsRecordedWhenARoundEndsAndShownAfterwards) {
    TempFolder folder;
    bestScorePath = folder.at("Scores.txt");
    // Reads the first line up to its tab. With no file or no tab, find returns npos and substr
    // gives back whatever was read.
    auto fileText = [&] {
        std::ifstream in(bestScorePath);
        std::string s;
        std::getline(in, s);
        return s.substr(0, s.find('\t'));  // the best round's score, first in the table
    };

    struct Round {
        int32_t score;
        bool beats;
        const char* file;
    };
    // The rounds build on each other: 120 leaves 300 in first place, 301 replaces it, and a second
    // 301 shows that a tie does not beat the best.
    const Round rounds[] = {{300, true, "300"}, {120, false, "300"}, {301, true, "301"},
                            {301, false, "301"}};
    gameEnter();
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.score);
        world.score = r.score;
        world.player->life = 0;
        tick();
        ASSERT_TRUE(world.gameOver);
        EXPECT_EQ(world.beatBest, r.beats);
        EXPECT_EQ(fileText(), r.file);
        // Starts the next round, which clears beatBest and gives the next pass of the loop a
        // living tank.
        tick({ALLEGRO_KEY_R});
        EXPECT_FALSE(world.beatBest);
    }
    EXPECT_EQ(bestScoreText(bestScore), "Best: 301");
}

// The HUD at Game Over and the round's row in the table tell the same difficulty,
// under the same name, however long the Game Over screen stays.
TEST_F(RoundTest, TheTableAndTheHudAgreeOnTheDifficultyReached) {
    TempFolder folder;
    bestScorePath = folder.at("Scores.txt");
    gameEnter();
    world.difficulty = 4.97f;  // would reach 5 some thirty ticks on
    world.score = 500;
    world.player->life = 0;
    tick();
    ASSERT_TRUE(world.gameOver);
    const std::string shown = difficultyText();
    EXPECT_EQ(shown, "Difficulty: 4");
    for (int i = 0; i < 120; i++) tick();
    EXPECT_EQ(difficultyText(), shown);
    ASSERT_EQ(scoreTable.entries.size(), 1u);
    EXPECT_EQ("Difficulty: " + std::to_string(scoreTable.entries[0].difficulty), shown);

    const std::vector<TextDrawRecord> drawn = scoreTableTexts(200);
    ASSERT_FALSE(drawn.empty());
    std::set<std::string> texts;
    for (const TextDrawRecord& r : drawn) texts.insert(r.text);
    EXPECT_EQ(texts.count("Difficulty"), 1u);
    EXPECT_EQ(texts.count("Level"), 0u);
    EXPECT_EQ(texts.count("4"), 1u);
}

// Scores.txt spoiled while the round runs: Game Over says on screen what became
// of it, for a few seconds, and goes on (the log has it too, and no box stops it).
TEST_F(RoundTest, ADamagedScoresFileAtGameOverIsToldOnScreenForAWhile) {
    TempFolder folder;
    bestScorePath = folder.at("Scores.txt");
    std::vector<std::string> log;
    setLogCapture(&log);
    const bool wasReady = displayReady;
    displayReady = true;  // the font loads at once
    ALLEGRO_BITMAP* canvas = al_create_bitmap(1024, 768);
    ASSERT_NE(canvas, nullptr);
    const std::string notice = "Damaged Scores.txt kept as Scores.txt.corrupt; rounds written back";
    auto shown = [&] {
        al_set_target_bitmap(canvas);  // making the Game Over panel leaves it the target
        std::vector<TextDrawRecord> drawn;
        textDrawRecorder = &drawn;
        gameDraw();
        textDrawRecorder = nullptr;
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const TextDrawRecord& r) { return r.text == notice; });
    };

    gameEnter();
    world.score = 500;
    world.player->life = 0;
    tick();
    ASSERT_TRUE(world.gameOver);
    EXPECT_FALSE(shown());  // a good file says nothing
    tick({ALLEGRO_KEY_R});
    std::ofstream(bestScorePath) << "spoiled";
    world.score = 300;
    world.player->life = 0;
    tick();
    ASSERT_TRUE(world.gameOver);
    EXPECT_TRUE(shown());
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Warning: " + bestScorePath + " holds no score, kept as " + bestScorePath +
                             ".corrupt; this run's rounds written back."),
              1);
    for (int i = 0; i < 4 * 60; i++) tick();
    EXPECT_TRUE(shown());
    for (int i = 0; i < 6 * 60; i++) tick();
    EXPECT_FALSE(shown());
    EXPECT_TRUE(world.gameOver);
    EXPECT_EQ(scoreTable.entries.size(), 2u);

    al_set_target_bitmap(nullptr);
    al_destroy_bitmap(canvas);
    displayReady = wasReady;
}

// A round longer than a recording may be: its replay stops whole after three hours
// while the round goes on to its end. Watching it ends on that round's Game Over,
// and the round is not played on into the table a second time.
TEST_F(RoundTest, AReplayCutShortEndsOnItsRoundsGameOverAndEntersNothingTwice) {
    TempFolder folder;
    bestScorePath = folder.at("Scores.txt");
    gameEnter();
    for (int i = 0; i < 150; i++) tick({}, {ALLEGRO_KEY_W});
    playToGameOver();
    ASSERT_TRUE(haveLastReplay);
    ASSERT_EQ(scoreTable.entries.size(), 1u);

    // What the recorder keeps of such a round: its first ticks and their checksums,
    // the mark of the cut and the score the round ended with; read from its bytes.
    Replay cut;
    cut.version = lastReplay.version;
    cut.seed = lastReplay.seed;
    const std::vector<ReplayTick> ticks = allTicks(lastReplay.ticks);
    for (int i = 0; i < 120; i++) appendTick(cut.ticks, ticks.at(i));
    cut.checksums.assign(lastReplay.checksums.begin(), lastReplay.checksums.begin() + 2);
    cut.cut = true;
    cut.roundScore = lastReplay.roundScore;
    std::string reason;
    ASSERT_TRUE(decodeReplay(encodeReplay(cut), lastReplay, reason)) << reason;
    ASSERT_TRUE(lastReplay.cut);

    tick({ALLEGRO_KEY_V});
    ASSERT_TRUE(watchingReplay());
    tick({ALLEGRO_KEY_V});  // the rest runs unseen: to the cut, with the tank alive
    ASSERT_FALSE(watchingReplay());
    EXPECT_TRUE(world.gameOver);
    EXPECT_NE(screens.gameOverPanel, nullptr);
    EXPECT_EQ(world.score, cut.roundScore);
    EXPECT_LE(world.player->life, 0);

    // Driving on, the jeeps firing: the tank stays where the recording left it.
    const float x = world.player->x, y = world.player->y;
    for (int i = 0; i < 3000; i++) tick({}, {ALLEGRO_KEY_W});
    EXPECT_TRUE(world.gameOver);
    EXPECT_EQ(world.player->x, x);
    EXPECT_EQ(world.player->y, y);
    EXPECT_EQ(scoreTable.entries.size(), 1u);
    EXPECT_EQ(loadScoreTable(bestScorePath).entries.size(), 1u);
    lastReplay = Replay{};
    haveLastReplay = false;
}

TEST_F(RoundTest, ResizedViewReplacesTheSpritesPlacedFromTheDisplaySize) {
    struct Case {
        bool follows;
        float expectedAspect;
    };
    const Case cases[] = {{true, 1280.0f / 1024.0f}, {false, 4.0f / 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.follows);
        clearRoundScreens();
        clearRound();
        aspectRatio = 4.0f / 3.0f;
        headlessWidth = 1024;
        headlessHeight = 768;
        initDisplayMode(c.follows);
        onViewRebuilt = placeViewSprites;
        gameEnter();
        world.player->life = 0;
        tick();  // the Game Over panel is centred across, above the table

        headlessWidth = 1280;
        headlessHeight = 1024;
        rebuildView(1280, 1024);
        EXPECT_FLOAT_EQ(aspectRatio, c.expectedAspect);
        EXPECT_FLOAT_EQ(virtualWidth(), 768 * c.expectedAspect);
        EXPECT_FLOAT_EQ(screens.backgroundSprite->x, virtualWidth() / 2);
        EXPECT_FLOAT_EQ(screens.backgroundSprite->width, virtualWidth());
        // Its right edge 4 units in from the new one's (the centre 120 in, for a narrow picture).
        EXPECT_FLOAT_EQ(screens.controlsSprite->x,
                        virtualWidth() - std::max(120.0f, screens.controlsSprite->width / 2 + 4));
        EXPECT_FLOAT_EQ(screens.gameOverPanelSprite->x, virtualWidth() / 2);
        EXPECT_FLOAT_EQ(screens.gameOverPanelSprite->y, GAME_OVER_PANEL_Y);
    }
    headlessWidth = 1024;
    headlessHeight = 768;
    aspectRatio = 4.0f / 3.0f;
    onViewRebuilt = nullptr;
    initDisplayMode(true);
}

// A round keeps the level and speed it began with, whatever Options chooses
// meanwhile: the World steps by the clock's step times the speed, tick for tick,
// its replay holds both, and watching it goes at the pace it was played.
TEST_F(RoundTest, ARoundKeepsTheLevelAndSpeedItBeganWithAndItsReplayToo) {
    const RoundSetup kept = nextRoundSetup;
    nextRoundSetup = RoundSetup{DIFFICULTY_HARD, 50};
    gameEnter();
    nextRoundSetup = RoundSetup{DIFFICULTY_EASY, 100};  // chosen in Options during the round
    for (int i = 0; i < 120; i++) tick();
    EXPECT_EQ(world.setup.level, DIFFICULTY_HARD);
    EXPECT_EQ(world.setup.speedPercent, 50);
    EXPECT_EQ(world.step, 0.5);
    EXPECT_NEAR(timeStep, 1.0, 1e-6);  // the interface keeps the clock's step
    EXPECT_EQ(world.score, 120);       // no tick dropped
    EXPECT_NEAR(world.difficulty, 0.06f, 1e-5);
    world.player->life = 0;
    tick();
    ASSERT_TRUE(world.gameOver);
    ASSERT_TRUE(haveLastReplay);
    EXPECT_EQ(lastReplay.setup.level, DIFFICULTY_HARD);
    EXPECT_EQ(lastReplay.setup.speedPercent, 50);
    for (const ReplayTick& t : allTicks(lastReplay.ticks)) ASSERT_EQ(t.step, 0.5);

    // Watched, one recorded half step a frame: the replay lasts as the round did.
    tick({ALLEGRO_KEY_V});
    ASSERT_TRUE(watchingReplay());
    EXPECT_EQ(world.setup.level, DIFFICULTY_HARD);
    for (int i = 0; i < 60; i++) tick();
    EXPECT_NEAR(replayProgress(), 61.0f / lastReplay.ticks.count, 1.5f / lastReplay.ticks.count);
    tick({ALLEGRO_KEY_V});
    ASSERT_FALSE(watchingReplay());

    // The next round takes what Options chose.
    tick({ALLEGRO_KEY_ENTER});
    ASSERT_FALSE(world.gameOver);
    EXPECT_EQ(world.setup.level, DIFFICULTY_EASY);
    tick();
    EXPECT_EQ(world.step, 1.0);
    nextRoundSetup = kept;
}

// The HUD's best and the new-best notice are the round's level's: a hard round
// is measured against hard rounds alone, and enters the table as hard.
TEST_F(RoundTest, TheBestShownAndBeatenIsTheRoundsLevels) {
    TempFolder folder;
    bestScorePath = folder.at("Scores.txt");
    std::ofstream(bestScorePath) << "900\t\t\t0\t0\teasy\t100\n500\t\t\t0\t0\n";
    scoreTable = loadScoreTable(bestScorePath);
    const RoundSetup kept = nextRoundSetup;
    struct Case {
        RoundSetup setup;
        const char* shown;
        int32_t score;
        bool beats;
    };
    const Case cases[] = {
        {{DIFFICULTY_NORMAL, 100}, "Best: 500", 600, true},
        {{DIFFICULTY_EASY, 100}, "Best: 900", 600, false},
        {{DIFFICULTY_HARD, 60}, "", 100, true},
        {{DIFFICULTY_HARD, 100}, "Best: 100", 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        nextRoundSetup = c.setup;
        clearRoundScreens();
        clearRound();
        gameEnter();
        EXPECT_EQ(bestScoreText(bestScore), c.shown);
        world.score = c.score;
        world.player->life = 0;
        tick();
        ASSERT_TRUE(world.gameOver);
        EXPECT_EQ(world.beatBest, c.beats);
        ASSERT_GE(lastRoundRank, 0);
        EXPECT_EQ(scoreTable.entries[lastRoundRank].level, c.setup.level);
        EXPECT_EQ(scoreTable.entries[lastRoundRank].speedPercent, c.setup.speedPercent);
    }
    nextRoundSetup = kept;
}

// Each row tells the level its round was played at, and the speed of a slower one;
// a level's best kept past the ten is not shown.
TEST_F(RoundTest, TheTableShowsEachRoundsLevelAndASlowerOnesSpeed) {
    const struct {
        int32_t score, level, speed;
    } rounds[] = {{900, DIFFICULTY_HARD, 50}, {800, DIFFICULTY_NORMAL, 100}, {600, DIFFICULTY_EASY, 100},
                  {650, DIFFICULTY_NORMAL, 90}};
    for (const auto& r : rounds) {
        ScoreEntry e;
        e.score = r.score;
        e.level = r.level;
        e.speedPercent = r.speed;
        insertScore(scoreTable, e);
    }
    for (int i = 0; i < 7; ++i) insertScore(scoreTable, ScoreEntry{1000 + i, "", "", 0, 0, DIFFICULTY_HARD, 100});
    ASSERT_EQ(scoreTable.entries.size(), 11u);  // the easy round kept past the ten

    const std::vector<TextDrawRecord> drawn = scoreTableTexts(400);
    // A row's cells, once each (an outlined text is drawn several times over).
    std::set<std::pair<std::string, int>> cells;
    for (const TextDrawRecord& r : drawn) cells.insert({r.text, (int)std::lround(r.y / 30)});
    std::multiset<std::string> texts;
    for (const auto& cell : cells) texts.insert(cell.first);
    EXPECT_EQ(texts.count("Hard 50 %"), 1u);
    EXPECT_EQ(texts.count("Hard"), 7u);
    EXPECT_EQ(texts.count("Normal"), 1u);
    EXPECT_EQ(texts.count("Normal 90 %"), 1u);
    EXPECT_EQ(texts.count("Easy"), 0u);
    EXPECT_EQ(texts.count("600"), 0u);
    EXPECT_EQ(texts.count("10"), 1u);  // ten ranks
    EXPECT_EQ(texts.count("11"), 0u);
}
