// The cheaper ways of filling a big display: the ground stretched once and then
// copied, the field drawn smaller and scaled up, and the game's frame at the
// shipped size, which must look as it did before any of them.
#include "all_pixels.h"
#include "heavy_fight.h"
#include "screens/screens.h"
#include "tests/unit/engine_scratch.h"

#include "app/state.h"
#include "app/tick.h"
#include "core/timestep.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "render/draw.h"
#include "render/draw_shortcuts.h"
#include "render/field_view.h"
#include "render/gl_direct.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/scenery.h"
#include "screens/screenshot.h"
#include "world/tank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

struct Differences {
    size_t count = 0;
    int largest = 0;
    double mean = 0;
};

Differences compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    Differences d;
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int diff = std::abs(a[i] - b[i]);
        sum += diff;
        if (diff == 0) continue;
        ++d.count;
        d.largest = std::max(d.largest, diff);
    }
    d.mean = a.empty() ? 0 : sum / a.size();
    return d;
}

ALLEGRO_COLOR pattern(int x, int y) {
    return al_map_rgb((x * 7) % 256, (y * 5) % 256, ((x ^ y) * 3) % 256);
}

// The render scale is the player's setting; each test puts it back.
struct ScaleSetting {
    float kept = renderScaleSetting;
    ~ScaleSetting() { renderScaleSetting = kept; }
};

}  // namespace

TEST(FieldView, GroundStretchedOnceLooksLikeTheStretchedDraw) {
    struct Case {
        int w, h;
    };
    const Case sizes[] = {{1920, 1080}, {1280, 1024}, {800, 600}};
    scratch::Scratch s;
    scratch::writePng("Data/Graphics/Ground.png", 1024, 768, pattern);
    GBitmap* ground = getBitmap("Data/Graphics/Ground.png");
    for (const Case& c : sizes) {
        ALLEGRO_BITMAP* canvas = s.useCanvas(c.w, c.h);
        ASSERT_TRUE(ground->bitmap && ground->unfiltered);
        setDrawShortcuts({false, true});  // the stretched picture blended, as before
        drawBitmap(ground, c.w / 2.0f, c.h / 2.0f, (float)c.w, (float)c.h, 0, 0);
        const std::vector<unsigned char> stretched = allPixels(canvas);
        setDrawShortcuts({});
        al_clear_to_color(al_map_rgb(0, 0, 0));
        drawBitmap(ground, c.w / 2.0f, c.h / 2.0f, (float)c.w, (float)c.h, 0, 0);
        ASSERT_TRUE(ground->resized) << c.w;
        EXPECT_EQ(al_get_bitmap_width(ground->resized), c.w);
        const Differences d = compare(stretched, allPixels(canvas));
        EXPECT_LE(d.largest, 1) << c.w << " x " << c.h;
        EXPECT_LT(d.count, stretched.size() / 10000) << c.w << " x " << c.h;
    }
}

// Small white squares at the corners and the middle of the display, on a ground
// stretched over the view as the game's is: drawn at half the resolution, every
// one still lands where it belongs, and the ground still covers the display.
TEST(FieldView, HalfScaleFieldKeepsEverySpriteInPlace) {
    ScaleSetting keep;
    scratch::Scratch s;
    al_set_target_backbuffer(display);
    const int W = displayWidthPx(), H = displayHeightPx();
    aspectRatio = (float)W / H;
    // Smaller than the display, and a pattern, so that a ground left unstretched shows.
    scratch::writePng("Data/Graphics/Ground.png", W * 2 / 3, H * 2 / 3, [](int x, int y) {
        return al_map_rgb(40 + (x / 16 % 2) * 30, 90 + (y / 16 % 2) * 30, 40);
    });
    GSprite* bg = addSprite(
        new GSprite(getBitmap("Data/Graphics/Ground.png"), virtualWidth() / 2, 384, 1, 0, SOLID_WHITE));
    bg->width = bg->baseWidth = virtualWidth();
    bg->height = bg->baseHeight = VIRTUAL_HEIGHT;
    bg->depth = -1;
    GBitmap* square = s.picture("Square", 24, 24);
    struct Spot {
        int x, y;  // display pixels
    };
    const Spot spots[] = {{30, 30}, {W - 30, 30}, {W / 2, H / 2}, {30, H - 30}, {W - 30, H - 30}};
    for (const Spot& p : spots)
        addSprite(new GSprite(square, toVirtualX((float)p.x), toVirtualY((float)p.y), 1, 0.3f,
                              SOLID_WHITE));
    updateSprites(timeStep);

    std::vector<unsigned char> frames[2];
    const float scales[2] = {1, 0.5f};
    for (int i = 0; i < 2; ++i) {
        renderScaleSetting = scales[i];
        al_clear_to_color(al_map_rgb(0, 0, 0));
        beginField();
        drawSprites();
        endField();
        EXPECT_EQ(al_get_target_bitmap(), al_get_backbuffer(display));
        frames[i] = allPixels(al_get_backbuffer(display));
    }
    for (const Spot& p : spots) {
        const size_t at = ((size_t)p.y * W + p.x) * 4;
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(frames[1][at + ch], frames[0][at + ch], 24)
                << "square at (" << p.x << ", " << p.y << ")";
        EXPECT_GT(frames[1][at], 200) << "square at (" << p.x << ", " << p.y << ") is missing";
    }
    // Soft only along the squares' edges.
    EXPECT_LT(compare(frames[0], frames[1]).mean, 2.0);
    // At exactly half size every field pixel is a 2 x 2 block, unfiltered (cheaper to scale up).
    ASSERT_TRUE(W % 2 == 0 && H % 2 == 0);
    int mixedBlocks = 0;
    for (int y = 0; y < H; y += 2)
        for (int x = 0; x < W; x += 2) {
            const unsigned char* p = &frames[1][((size_t)y * W + x) * 4];
            const unsigned char* below = p + (size_t)W * 4;
            if (std::memcmp(p, p + 4, 4) || std::memcmp(p, below, 4) || std::memcmp(p, below + 4, 4))
                ++mixedBlocks;
        }
    EXPECT_EQ(mixedBlocks, 0);

    // The driver's blit (Mesa has one) and the textured draw give the same pixels,
    // rows the right way up.
    const long blitsBefore = blitCount;
    std::vector<unsigned char> copies[2];
    for (int blits = 0; blits < 2; ++blits) {
        blitsAllowed = blits == 1;
        al_clear_to_color(al_map_rgb(0, 0, 0));
        beginField();
        drawSprites();
        endField();
        copies[blits] = allPixels(al_get_backbuffer(display));
    }
    blitsAllowed = true;
    // The ground into the field and the field onto the display.
    EXPECT_EQ(blitCount, blitsBefore + 2);
    EXPECT_EQ(compare(copies[0], copies[1]).count, 0u);
    EXPECT_EQ(compare(copies[0], frames[1]).count, 0u);
    releaseFieldView();
}

// The heavy fight's frame at the shipped 1024 x 768 with the field at full size
// (what auto keeps while frames are on time), against the same frame drawn the
// plain way: every call handed over, whole pictures, blended.
TEST(FieldView, HeavyFightFrameAtTheShippedSizeLooksAsBefore) {
    ScaleSetting keep;
    ASSERT_TRUE(std::filesystem::exists("Data/Graphics/Background.png"))
        << "run from the game's folder";
    ASSERT_EQ(displayWidthPx(), 1024);
    ASSERT_EQ(displayHeightPx(), 768);
    aspectRatio = 4.0f / 3.0f;
    renderScaleSetting = 1;
    HeavyFight fight(240);
    ASSERT_GT(renderList.size(), 100u);

    std::vector<unsigned char> frames[2];
    for (int pass = 0; pass < 2; ++pass) {
        fight.rewind();
        setDrawShortcuts(pass == 1 ? DrawShortcuts{} : PLAIN_DRAWING);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        gameDraw();
        frames[pass] = allPixels(al_get_backbuffer(display));
    }
    setDrawShortcuts({});
    // Trimmed pictures snap a sharp edge's pixel differently here and there.
    const Differences d = compare(frames[0], frames[1]);
    EXPECT_LE(d.largest, 16);
    EXPECT_LT(d.count, frames[0].size() / 10000);
    EXPECT_LT(d.mean, 0.01);
}

// Frames that run late drop the automatic scale, but not while the game is
// paused: the paused field stands still, and its frames say nothing of play.
TEST(FieldView, PausedFramesLeaveTheAutomaticScaleAlone) {
    ScaleSetting keep;
    renderScaleSetting = RENDER_SCALE_AUTO;
    // Bigger than the shipped size, where auto keeps the full picture.
    ASSERT_TRUE(al_resize_display(display, 1280, 960));
    resetFieldScale();
    // Late at full size, and cheaper with the scale, as a field's fill is.
    AppState late;
    late.draw = [] {
        const double end = al_get_time() + 1.5 * frameBudget * fieldScale() * fieldScale();
        while (al_get_time() < end) {
        }
    };
    const auto idle = [] { return TickCommand{}; };
    screens.paused = true;
    for (int i = 0; i < 3 * GOVERNOR_WINDOW; ++i) runTick(late, idle);
    EXPECT_EQ(fieldScale(), 1.0f);
    screens.paused = false;
    for (int i = 0; i < 3 * GOVERNOR_WINDOW; ++i) runTick(late, idle);
    EXPECT_LT(fieldScale(), 1.0f) << "late frames in play drop the scale";
    resetFieldScale();
    releaseFieldView();
    al_resize_display(display, 1024, 768);
}
