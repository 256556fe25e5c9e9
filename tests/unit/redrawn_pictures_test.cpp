// The pictures drawn from texts follow them at once: the corner controls picture
// after a change on the Controls screen, the Game Over panel after a change of
// language on the Options screen.
#include "controls_screen.h"
#include "core/translate.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "records/round_score.h"
#include "render/sprite.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "rules/round.h"
#include "screens/controls_hint.h"
#include "screens/menu.h"
#include "screens/pause.h"
#include "screens/screens.h"
#include "world/tank.h"

#include <allegro5/allegro.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> pixelsOf(ALLEGRO_BITMAP* b) {
    const int w = al_get_bitmap_width(b), h = al_get_bitmap_height(b);
    std::vector<unsigned char> bytes((size_t)w * h * 4);
    ALLEGRO_LOCKED_REGION* r = al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    if (!r) return {};
    for (int y = 0; y < h; ++y)
        std::memcpy(&bytes[(size_t)y * w * 4], (const char*)r->data + (ptrdiff_t)y * r->pitch, (size_t)w * 4);
    al_unlock_bitmap(b);
    return bytes;
}

struct RedrawnPictures : GameTest {
    ALLEGRO_BITMAP* canvas = nullptr;
    bool wasReady = displayReady;

    void SetUp() override {
        GameTest::SetUp();
        displayReady = true;  // fonts load at once
        bestScorePath.clear();
        scoreTable = ScoreTable{};
        // Absolute: the screens' changes are written in a folder of their own.
        initTranslations(std::filesystem::absolute("locale").string());
        useLanguage("en");
        canvas = al_create_bitmap(1024, 768);
        ASSERT_NE(canvas, nullptr);
        al_set_target_bitmap(canvas);
        clearRoundScreens();
        clearRound();
        gameEnter();
    }
    void TearDown() override {
        useLanguage("en");
        setGamePaused(false);
        takeInterfaceInput(TickCommand{});
        clearRoundScreens();
        clearRound();
        al_set_target_bitmap(nullptr);
        al_destroy_bitmap(canvas);
        displayReady = wasReady;
        scoreTable = ScoreTable{};
        GameTest::TearDown();
    }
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
        menuKey([](TickCommand& c) { c.menuChoose = true; });
    }
};

}  // namespace

TEST_F(RedrawnPictures, TheCornerPictureShowsAChangeOfKeysAtOnce) {
    ASSERT_NE(screens.controlsSprite, nullptr);
    GBitmap* shipped = screens.controlsSprite->bitmap;
    ASSERT_EQ(shipped, controlsHintPicture());
    openScreen(2);  // Controls
    ControlsScreen screen(nullptr, TempFolder::ENTER | TempFolder::LINK_DATA);

    screen.bind(ACTION_BOOST, ALLEGRO_KEY_SPACE);
    GBitmap* shown = screens.controlsSprite->bitmap;
    EXPECT_NE(shown, shipped);
    EXPECT_EQ(shown, controlsHintPicture());  // the one drawn for the keys in force
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->path.find("[Space] boost"), std::string::npos) << shown->path;
    ASSERT_NE(shown->bitmap, nullptr);
    EXPECT_EQ(screens.controlsSprite->width, (float)al_get_bitmap_width(shown->bitmap));

    screen.choose(ACTION_COUNT);  // Reset to defaults
    EXPECT_EQ(screens.controlsSprite->bitmap, shipped);
}

TEST_F(RedrawnPictures, TheGameOverPanelFollowsAChangeOfLanguage) {
    TempFolder folder(TempFolder::ENTER | TempFolder::LINK_DATA);  // Settings.ini is written
    world.player->life = 0;
    gameUpdate(TickCommand{});
    ASSERT_TRUE(world.gameOver);
    ALLEGRO_BITMAP* panel = screens.gameOverPanel;
    ASSERT_NE(panel, nullptr);
    GSprite* sprite = screens.gameOverPanelSprite;
    const std::vector<unsigned char> english = pixelsOf(panel);
    ASSERT_FALSE(english.empty());
    al_set_target_bitmap(canvas);

    openScreen(1);  // Options
    for (int i = 0; i < 6; ++i) menuKey([](TickCommand& c) { c.menuDown = true; });  // Language
    // One tick as the loop runs it: the menus, then the update.
    std::vector<TextDrawRecord> drawn;
    textDrawRecorder = &drawn;
    TickCommand right;
    right.menuRight = true;
    gameUpdate(takeInterfaceInput(right));
    textDrawRecorder = nullptr;
    takeInterfaceInput(TickCommand{});
    ASSERT_EQ(languageInUse(), "de");

    bool title = false;
    for (const TextDrawRecord& r : drawn) title = title || r.text == tr("Game Over");
    EXPECT_TRUE(title) << "the panel's title was not drawn again in German";
    EXPECT_TRUE(pixelsOf(screens.gameOverPanel) != english) << "the panel's picture is as it was";
    // The same sprite, still growing and fading in as it was.
    EXPECT_EQ(screens.gameOverPanelSprite, sprite);
}
