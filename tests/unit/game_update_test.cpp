// The game update: weapon selection, fading levels, score, screenshots and Game Over.
#include "core/mathutil.h"
#include "core/random.h"
#include "core/timestep.h"
#include "folder_contents.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "input/input.h"
#include "player/armory.h"
#include "player/player.h"
#include "player/projectiles.h"
#include "readonly_folder.h"
#include "render/drawing_setup.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "resources/resource.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/pause.h"
#include "screens/scenery.h"
#include "screens/screens.h"
#include "screens/screenshot.h"
#include "temp_folder.h"
#include "world/world.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <string>
#include <vector>

#include <dirent.h>

namespace {

// Tests the game update in pieces and as whole ticks. The small tests set fields of the global
// world, call one function such as selectWeapon() or advanceLevels(), and read the fields back.
// The larger ones call gameEnter() first and then gameUpdate() once per tick, with a command read
// from the input tables. SetUp() seeds the world's random numbers after the base fixture has reset
// the world; a table that calls freshWorld() for each row does not pass through that seeding
// again. Tests that save pictures enter a temporary folder first, because they use relative paths,
// and they free their panel bitmaps by hand.
struct UpdateTest : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        seedRng(world.rng, 7);
    }
};

// A folder that cannot be opened gives an empty list, just like one without pictures.
std::vector<std::string> screenshotsIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        if (n.rfind("Screen", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".png")
            names.push_back(n);
    }
    closedir(d);
    return names;
}

ALLEGRO_BITMAP* memoryBitmap(int w, int h) { return createMemoryBitmap(w, h); }

std::set<std::string> filesIn(const std::string& dir) { return folder_contents::names(dir); }

}  // namespace

// The rows fix an order of work within one command: step back, step forward, then the number keys
// from low to high, where each key that finds a usable slot replaces the choice before it. Slot 0
// can be chosen with no ammo, the other slots only when loaded.
TEST_F(UpdateTest, WeaponSelectionByStepsAndNumbers) {
    struct Case {
        const char* what;
        std::vector<int> ammo;
        int from;
        bool previous, next;
        std::vector<int> numbers;  // weapon keys pressed, 1 to 6
        int expected;
    };
    const Case cases[] = {
        {"next skips empty slots", {0, 0, 5, 0, 5, 0}, 0, false, true, {}, 2},
        {"previous steps back", {0, 0, 5, 0, 5, 0}, 4, true, false, {}, 2},
        // Back first (3 -> 2), then forward (2 -> 4); the other order would end on 2.
        {"previous and next: back, then forward", {0, 4, 5, 0, 5, 0}, 3, true, true, {}, 4},
        {"nothing", {0, 0, 5, 0, 5, 0}, 0, false, false, {}, 0},
        {"3 on an empty flamethrower does nothing", {0, 2, 0, 0, 0, 0}, 1, false, false, {3}, 1},
        {"1 always selects slot 0", {0, 2, 0, 0, 0, 0}, 1, false, false, {1}, 0},
        {"5 selects the loaded laser", {0, 0, 0, 0, 90, 0}, 0, false, false, {5}, 4},
        {"4 selects the zap gun's slot", {0, 0, 0, 40, 0, 0}, 0, false, false, {4}, 3},
        {"6 selects the nuke", {0, 0, 0, 0, 0, 1}, 0, false, false, {6}, 5},
        {"last successful key wins", {0, 8, 0, 0, 90, 0}, 0, false, false, {2, 5}, 4},
        {"an empty later key does not undo an earlier one", {0, 8, 0, 0, 0, 0}, 0, false, false,
         {2, 3}, 1},
        {"a number key overrides a step", {0, 8, 5, 0, 0, 0}, 0, false, true, {1}, 0},
    };
    for (const Case& c : cases) {
        freshWorld();
        setArmory(c.ammo, c.from);
        TickCommand cmd;
        cmd.play.previousWeapon = c.previous;
        cmd.play.nextWeapon = c.next;
        // Key n has index n - 1, the same as its slot. The keys are flags, so the order in which a
        // row lists them is lost: with 2 and 5 both set, 5 wins because it is looked at later.
        for (int n : c.numbers) cmd.play.chooseWeapon[n - 1] = true;
        selectWeapon(cmd.play);
        EXPECT_EQ(world.selectedSlot, c.expected) << c.what;
    }
}

TEST_F(UpdateTest, HeldKeysDoNotSelect) {
    setArmory({0, 0, 5, 0, 5, 0}, 0);
    inputDown[ALLEGRO_KEY_ALT] = true;
    // Only inputDown is set, not inputPressed. Slot 2 is loaded, so the selection would move there
    // if holding the key were enough.
    inputDown[ALLEGRO_KEY_3] = true;
    selectWeapon(heldCommand().play);
    EXPECT_EQ(world.selectedSlot, 0);
}

TEST_F(UpdateTest, DifficultyShowsZeroForTheFirstThousandTicks) {
    world.player = new Player;
    for (int i = 0; i < 999; i++) advanceLevels();
    EXPECT_EQ(difficultyText(), "Difficulty: 0");
    // Difficulty grows by 0.001 a tick, so 999 ticks give 0.999, shown as 0. Eleven more rather
    // than one bring it to about 1.01, clear of any rounding in the running sum.
    for (int i = 0; i < 11; i++) advanceLevels();
    EXPECT_EQ(difficultyText(), "Difficulty: 1");
    for (int i = 0; i < 1000; i++) advanceLevels();
    EXPECT_EQ(difficultyText(), "Difficulty: 2");
}

TEST_F(UpdateTest, LevelsFadeAtTheirRatesAndStopAtZero) {
    struct Case {
        const char* what;
        float* level;
        int ticksStillVisible;  // above 0 after this many ticks, 0 one tick later
    };
    const Case cases[] = {
        {"pickup message", &world.pickupMessageAlpha, 166},
        {"nuclear flash", &world.nukeFlash, 99},
        {"nuclear cloud", &world.nukeBlast, 499},
    };
    for (const Case& c : cases) {
        // The table's pointers stay good across the reset, since world is one global object whose
        // fields are set afresh.
        freshWorld();
        *c.level = 1;
        for (int i = 0; i < c.ticksStillVisible; i++) advanceLevels();
        EXPECT_GT(*c.level, 0) << c.what;
        // The flash loses 0.01 a tick, so 99 ticks leave about 0.01, just under this bound.
        // Together with the check above it pins the rate from both sides: a faster fade would
        // already be at 0, a slower one would still be higher.
        EXPECT_LT(*c.level, 0.011f) << c.what;
        // Two ticks, because rounding may leave a trace after the first. The exact 0 afterwards
        // also shows that a level does not run on below zero.
        advanceLevels();
        advanceLevels();
        EXPECT_EQ(*c.level, 0) << c.what;
    }
}

TEST_F(UpdateTest, LevelsScaleWithTheStep) {
    world.step = timeStep = 3.0;
    world.nukeFlash = 1;
    world.pickupMessageAlpha = 0.01f;
    // One call with a step of 3 does the work of three ticks: difficulty gains 3 x 0.001, the
    // flash drops by 3 x 0.01 to 0.97. The message has only 0.01 left, less than this step takes,
    // so it must stop at 0 and not turn negative.
    advanceLevels();
    EXPECT_NEAR(world.difficulty, 0.003f, 1e-6);
    EXPECT_NEAR(world.nukeFlash, 0.97f, 1e-6);
    EXPECT_EQ(world.pickupMessageAlpha, 0);
}

TEST_F(UpdateTest, ScreenshotName) {
    struct Case {
        int year, day, month, hour, minute, second;  // month as std::tm counts it, from 0
        const char* expected;
    };
    // The calendar month and the year: a picture a year later takes another name.
    const Case cases[] = {
        {2024, 13, 11, 15, 3, 22, "Screen13_12_2024 - 15_3_22.png"},
        {2025, 13, 11, 15, 3, 22, "Screen13_12_2025 - 15_3_22.png"},
        {2026, 1, 0, 0, 0, 5, "Screen1_1_2026 - 0_0_5.png"},
        {1999, 31, 6, 23, 59, 59, "Screen31_7_1999 - 23_59_59.png"},
    };
    for (const Case& c : cases) {
        std::tm when{};
        // std::tm counts years from 1900 and months from 0, so 2024 is stored as 124 and December
        // as 11. The name has to undo both, and it writes numbers without leading zeros.
        when.tm_year = c.year - 1900;
        when.tm_mday = c.day;
        when.tm_mon = c.month;
        when.tm_hour = c.hour;
        when.tm_min = c.minute;
        when.tm_sec = c.second;
        EXPECT_EQ(screenshotName(when), c.expected);
    }
}

TEST_F(UpdateTest, F12SavesThePanelOnlyAfterGameOver) {
    TempFolder folder(TempFolder::LINK_DATA | TempFolder::ENTER);
    gameEnter();
    // Set directly in the table and not cleared between the two updates, so the same press is
    // there before and after Game Over.
    inputPressed[ALLEGRO_KEY_F12] = true;

    gameUpdate(heldCommand());
    EXPECT_TRUE(screenshotsIn(".").empty());

    // A plain bitmap in place of a drawn panel; the saved file is recognised by its 600 x 300
    // size.
    ALLEGRO_BITMAP* panel = memoryBitmap(600, 300);
    screens.gameOverPanel = panel;
    world.gameOver = true;
    gameUpdate(heldCommand());
    const std::vector<std::string> shots = screenshotsIn(".");
    ASSERT_EQ(shots.size(), 1u);

    // The new-bitmap flags are Allegro state that outlives this call, so they are put back once
    // the picture is loaded as a memory bitmap.
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* saved = al_load_bitmap(shots[0].c_str());
    al_set_new_bitmap_flags(flags);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(al_get_bitmap_width(saved), 600);
    EXPECT_EQ(al_get_bitmap_height(saved), 300);
    al_destroy_bitmap(saved);

    // Without F12 nothing more is written.
    resetInput();
    for (int i = 0; i < 3; i++) gameUpdate(heldCommand());
    EXPECT_EQ(screenshotsIn(".").size(), 1u);

    // Cleared before the bitmap is destroyed, so screens never points to freed memory.
    screens.gameOverPanel = nullptr;
    al_destroy_bitmap(panel);
}

// A picture of the same second, or of a clock put back, takes a name of its own.
TEST_F(UpdateTest, APictureNeverReplacesAnOlderOne) {
    TempFolder folder(TempFolder::LINK_DATA | TempFolder::ENTER);
    ALLEGRO_BITMAP* panel = memoryBitmap(60, 30);
    // Text instead of a picture, so an overwrite would show in the bytes read back below.
    std::ofstream("Screen1_1_2026 - 0_0_5.png") << "the player's picture";
    // Both calls ask for the taken name. The first lands on -2, the second on -3, with the number
    // placed before the extension.
    EXPECT_TRUE(savePanelPicture(panel, "Screen1_1_2026 - 0_0_5.png"));
    EXPECT_TRUE(savePanelPicture(panel, "Screen1_1_2026 - 0_0_5.png"));
    EXPECT_EQ(folder_contents::read("Screen1_1_2026 - 0_0_5.png"), "the player's picture");
    // The full listing is compared, so a leftover temporary file would fail the test too.
    EXPECT_EQ(filesIn("."), (std::set<std::string>{"Data", "Screen1_1_2026 - 0_0_5.png",
                                                   "Screen1_1_2026 - 0_0_5-2.png",
                                                   "Screen1_1_2026 - 0_0_5-3.png"}));
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* saved = al_load_bitmap("Screen1_1_2026 - 0_0_5-3.png");
    al_set_new_bitmap_flags(flags);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(al_get_bitmap_width(saved), 60);
    al_destroy_bitmap(saved);
    al_destroy_bitmap(panel);
}

TEST_F(UpdateTest, FailedSaveLeavesNoFileLogsItsNameAndShowsANotice) {
    TempFolder folder(TempFolder::LINK_DATA | TempFolder::ENTER);
    // Noise does not compress: the picture is far larger than the small disk below.
    ALLEGRO_BITMAP* panel = memoryBitmap(600, 300);
    // al_put_pixel() draws on the current target, so the panel has to be it before the loop.
    al_set_target_bitmap(panel);
    for (int y = 0; y < 300; y++)
        for (int x = 0; x < 600; x++)
            al_put_pixel(x, y, al_map_rgb(rand() % 256, rand() % 256, rand() % 256));
    std::vector<std::string> log;
    setLogCapture(&log);

    // A good save first: the picture, no leftovers, no notice.
    EXPECT_TRUE(savePanelPicture(panel, "good/Shot.png") == false);  // no such folder yet
    std::filesystem::create_directory("good");
    // The failed try above may have raised the notice; cleared so the 0 below speaks for the good
    // save alone.
    screens.saveFailedNotice = 0;
    EXPECT_TRUE(savePanelPicture(panel, "good/Shot.png"));
    EXPECT_EQ(filesIn("good"), std::set<std::string>{"Shot.png"});
    EXPECT_EQ(screens.saveFailedNotice, 0);

    struct Case {
        const char* name;
        std::string folder;
        // Tells whether the condition could be set up. Both members are plain function pointers,
        // so their lambdas cannot capture and are handed the folder instead.
        bool (*prepare)(const std::string& folder);
        void (*undo)(const std::string& folder);
    };
    const Case cases[] = {
        {"missing folder", "nowhere", [](const std::string&) { return true; },
         [](const std::string&) {}},
        {"read-only folder", "locked",
         [](const std::string& f) {
             std::filesystem::create_directory(f);
             return readonly_folder::make(f);
         },
         [](const std::string& f) { readonly_folder::undo(f); }},
        // A file system with room for a few bytes only: the picture cannot fit.
        {"full disk", "full",
         [](const std::string& f) {
             std::filesystem::create_directory(f);
             return mount("tmpfs", f.c_str(), "tmpfs", 0, "size=4k") == 0;
         },
         [](const std::string& f) { umount(f.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.prepare(c.folder)) {
            // Mounting needs root; the other rows still run.
            c.undo(c.folder);
            ADD_FAILURE() << "could not set up: " << c.name;
            continue;
        }
        log.clear();
        screens.saveFailedNotice = 0;
        const std::string path = c.folder + "/Screen1_0 - 0_0_5.png";
        EXPECT_FALSE(savePanelPicture(panel, path));
        // The missing folder cannot be listed, as the directory iterator would throw. In the other
        // rows an empty listing shows that no partial file was left.
        if (std::filesystem::exists(c.folder)) {
            EXPECT_TRUE(filesIn(c.folder).empty());
        }
        // The whole log is compared, so a failed save must write exactly this one line.
        EXPECT_EQ(log, std::vector<std::string>{"Warning: " + path + " could not be saved."});
        EXPECT_EQ(screens.saveFailedNotice, SAVE_FAILED_SHOW_TICKS);
        // Comes after the listing, since unmounting takes the small disk's contents out of view.
        c.undo(c.folder);
    }
    // A failed save spoils nothing for the next one.
    EXPECT_FALSE(al_is_bitmap_locked(panel));
    EXPECT_TRUE(savePanelPicture(panel, "good/Again.png"));

    // The notice goes after three seconds.
    screens.saveFailedNotice = SAVE_FAILED_SHOW_TICKS;
    // 180 ticks in all: still showing after 179, gone after one more.
    for (int i = 0; i < 179; i++) fadeSaveFailedNotice(timeStep);
    EXPECT_GT(screens.saveFailedNotice, 0);
    fadeSaveFailedNotice(timeStep);
    EXPECT_EQ(screens.saveFailedNotice, 0);

    // The log is a local variable, so the capture must end before the test returns; TearDown()
    // would come too late.
    setLogCapture(nullptr);
    al_destroy_bitmap(panel);
}

// The notice is the screens', but it counts the field's ticks: none while paused.
TEST_F(UpdateTest, TheSaveNoticeCountsDownInTheTicksTheFieldMoves) {
    gameEnter();
    screens.saveFailedNotice = SAVE_FAILED_SHOW_TICKS;
    setGamePaused(true);
    for (int i = 0; i < 20; i++) gameUpdate(heldCommand());
    EXPECT_EQ(screens.saveFailedNotice, SAVE_FAILED_SHOW_TICKS);
    setGamePaused(false);
    // The twenty paused ticks cost nothing, so the full 180 are still needed from here.
    for (int i = 0; i < 179; i++) gameUpdate(heldCommand());
    EXPECT_GT(screens.saveFailedNotice, 0);
    gameUpdate(heldCommand());
    EXPECT_EQ(screens.saveFailedNotice, 0);
}

TEST_F(UpdateTest, ScoreCountsOncePerLivingTickWhateverTheStep) {
    gameEnter();
    gameUpdate(heldCommand());
    // The three steps add up to 1 + 2.5 + 0.5 = 4, so a score that grew with the step would differ
    // from the 3 expected below.
    timeStep = 2.5;
    gameUpdate(heldCommand());
    timeStep = 0.5;
    gameUpdate(heldCommand());
    // Jeeps spawned here are far from the tank and cannot score yet.
    EXPECT_EQ(world.score, 3);
}

TEST_F(UpdateTest, GameOverComesInTheTickTheLifeRunsOutAndOnlyOnce) {
    gameEnter();
    gameUpdate(heldCommand());
    ASSERT_EQ(world.score, 1);

    // Last hit point, and a bullet about to reach the tank.
    world.player->life = 1;
    Projectile* shot = new Projectile;
    // The angle is minus half pi, straight up the screen, as y grows downwards. The bullet starts
    // 20 units below the tank, which gameEnter() put at 400, 400.
    initProjectile(shot, 400, 420, -1.5707964f, PROJECTILE_BULLET, 0);
    world.projectiles.push_back(shot);
    gameUpdate(heldCommand());
    EXPECT_LE(world.player->life, 0);
    EXPECT_EQ(world.score, 1);  // no point for the tick the tank died in
    EXPECT_TRUE(world.gameOver);
    ALLEGRO_BITMAP* panel = screens.gameOverPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(al_get_bitmap_width(panel), 600);
    EXPECT_EQ(al_get_bitmap_height(panel), 300);

    // The tank is still dead in these ticks. The same panel pointer and the same score show that
    // the end of the game is not handled again.
    for (int i = 0; i < 5; i++) gameUpdate(heldCommand());
    EXPECT_EQ(screens.gameOverPanel, panel);
    EXPECT_EQ(world.score, 1);

    // The pointer alone would not reveal a second sprite showing the panel, so the render list is
    // searched by the bitmap's path. The loop also keeps the wrapper, which is deleted below.
    int panels = 0;
    GBitmap* wrapper = nullptr;
    for (GSprite* s : renderList) {
        if (s->bitmap && s->bitmap->path == "ScoreShow") {
            panels++;
            wrapper = s->bitmap;
        }
    }
    EXPECT_EQ(panels, 1);

    // The order matters: first the sprites, one of which points to the wrapper, then the wrapper,
    // and the Allegro bitmap last, once nothing refers to it.
    destroyAllSprites();
    delete wrapper;
    screens.gameOverPanel = nullptr;
    // Without a display the panel stays the drawing target.
    if (al_get_target_bitmap() == panel) al_set_target_bitmap(nullptr);
    al_destroy_bitmap(panel);
}
