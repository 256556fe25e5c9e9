// Every text the game shows fits its place in every language: drawn through the
// text recorder at 640 x 480 and 1024 x 768, no text leaves the window (or the
// Game Over panel, or its menu row), and no two texts of one screen overlap.
#include "core/translate.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "game_fixture.h"
#include "records/round_score.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "rules/round.h"
#include "screens/controls_hint.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/menu.h"
#include "screens/name_entry.h"
#include "screens/pause.h"
#include "screens/score_notice.h"
#include "temp_folder.h"
#include "world/tank.h"

#include <allegro5/allegro_font.h>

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
    draw();
    textDrawRecorder = nullptr;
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
        initTranslations("locale");
    }
    void TearDown() override {
        useLanguage("en");
        setGamePaused(false);
        clearRound();
        if (canvas) {
            al_set_target_bitmap(nullptr);
            al_destroy_bitmap(canvas);
        }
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

}  // namespace

TEST_F(TextFit, EveryScreenInEveryLanguageAtBothSizes) {
    const int sizes[][2] = {{640, 480}, {1024, 768}};
    TempFolder scores;
    for (const char* code : LANGUAGE_CODES) {
        ASSERT_EQ(useLanguage(code), code);
        for (const auto& size : sizes) {
            const int W = size[0], H = size[1];
            const std::string at = std::string(code) + " at " + std::to_string(W) + " x " +
                                   std::to_string(H);
            clearRound();
            scoreTable = ScoreTable{};
            view(W, H);
            gameEnter();
            GFont* font = getFont(GAME_FONT);

            // Playing, with the longest pickup message showing.
            world.pickupMessage = "ATTENTION: You have the Nuclear Missile!";
            world.pickupMessageAlpha = 1;
            expectFit(recorded(gameDraw), W, H, at + ", playing");

            // Each screen of the pause menu over its veil.
            const char* screens[] = {"the pause menu", "Options", "Controls", "High scores"};
            for (int row = 0; row < 4; ++row) {
                openScreen(row);
                expectFit(recorded([&] { drawPauseMenu(font, W, H); }), W, H,
                          at + ", " + screens[row]);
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
