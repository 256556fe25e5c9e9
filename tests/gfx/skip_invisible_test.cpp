// Draws that are left out because they cannot show (a tint of alpha 0, a
// picture outside the target) and the unblended opaque background must leave
// every pixel exactly as drawing everything the plain way does.
#include "tests/unit/engine_scratch.h"

#include "render/draw.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

static std::vector<unsigned char> allPixels(ALLEGRO_BITMAP* bmp) {
    const int w = al_get_bitmap_width(bmp);
    const int h = al_get_bitmap_height(bmp);
    std::vector<unsigned char> out((size_t)w * h * 4);
    ALLEGRO_LOCKED_REGION* r =
        al_lock_bitmap(bmp, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[(size_t)y * w * 4], (const unsigned char*)r->data + (long)y * r->pitch,
                    (size_t)w * 4);
    al_unlock_bitmap(bmp);
    return out;
}

// A soft round blob in one colour, like the lights, smoke and fireballs.
static GBitmap* blob(const std::string& name, int size, float r, float g, float b) {
    scratch::writePng("Data/Graphics/" + name + ".png", size, size, [=](int x, int y) {
        const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
        const float a = std::max(0.0f, 1 - 2 * std::sqrt(dx * dx + dy * dy));
        return al_map_rgba_f(r, g, b, a);
    });
    return getBitmap("Data/Graphics/" + name + ".png");
}

TEST(SkipInvisible, BusySceneIsPixelIdenticalWithAndWithoutTheSkips) {
    scratch::Scratch s;
    // The size of the display, so virtual units land on it as on the screen.
    const int W = displayWidthPx(), H = displayHeightPx();
    ALLEGRO_BITMAP* canvas = s.useCanvas(W, H);
    aspectRatio = (float)W / H;

    // An opaque patterned ground, big enough for the unblended path.
    scratch::writePng("Data/Graphics/Ground.png", 300, 240, [](int x, int y) {
        return al_map_rgb((x * 7) % 256, (y * 5) % 256, ((x ^ y) * 3) % 256);
    });
    GBitmap* ground = getBitmap("Data/Graphics/Ground.png");
    ASSERT_TRUE(ground->opaque);
    GSprite* bg = addSprite(new GSprite(ground, 384 * aspectRatio, 384, 1, 0, {1, 1, 1, 1}));
    bg->width = 768 * aspectRatio;
    bg->height = 768;
    bg->depth = -1;

    GBitmap* pictures[] = {blob("Light", 64, 1, 1, 0.6f), blob("Smoke", 32, 0.5f, 0.5f, 0.5f),
                           blob("Fire", 48, 1, 0.4f, 0.1f), s.picture("Piece", 6, 10)};
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) {
        return lo + (hi - lo) * (float)(rng() % 10000) / 10000.0f;
    };
    const float depths[] = {-0.5f, 1, 2, 4, 6, 7};
    for (int i = 0; i < 400; ++i) {
        // Some well outside the view, many across its edges.
        const float x = uniform(-250, 768 * aspectRatio + 250);
        const float y = uniform(-250, 1018);
        GSprite* sp = addSprite(new GSprite(pictures[rng() % 4], x, y, uniform(0.2f, 4), 0,
                                            {1, 1, 1, 1}));
        sp->angle = uniform(-3.2f, 3.2f);
        sp->depth = depths[rng() % 6];
        const int look = rng() % 4;  // a quarter faded out, like spent effects
        sp->tint = look == 0 ? al_map_rgba_f(1, 1, 1, 0)
                             : al_map_rgba_f(uniform(0, 1), uniform(0, 1), 1, uniform(0.05f, 1));
        if (rng() % 5 == 0) sp->shadowOffset = uniform(2, 12);
        if (rng() % 6 == 0) {
            sp->pivotX = uniform(-20, 40);
            sp->pivotY = uniform(-20, 40);
        }
        if (rng() % 8 == 0) {
            sp->useMotionBlur = true;  // a faded one still draws its trails
            sp->prevX = x - uniform(0, 40);
            sp->prevY = y - uniform(0, 40);
            sp->prevAngle = sp->angle - uniform(0, 0.3f);
        }
    }
    updateSprites();

    // drawSprite moves prevX on, so both passes start from the same fields.
    std::vector<float> prev;
    for (GSprite* sp : renderList) prev.insert(prev.end(), {sp->prevX, sp->prevY, sp->prevAngle});
    auto drawScene = [&](bool skip) {
        size_t i = 0;
        for (GSprite* sp : renderList) {
            sp->prevX = prev[i++];
            sp->prevY = prev[i++];
            sp->prevAngle = prev[i++];
        }
        drawSkipsInvisible = skip;
        al_clear_to_color(al_map_rgb(0, 0, 0));
        drawSprites();
        drawSkipsInvisible = true;
        return allPixels(canvas);
    };

    std::vector<DrawRecord> rec;
    drawRecorder = &rec;
    const std::vector<unsigned char> plain = drawScene(false);
    const size_t plainDraws = rec.size();
    rec.clear();
    const std::vector<unsigned char> skipping = drawScene(true);
    drawRecorder = nullptr;

    ASSERT_EQ(rec.size(), plainDraws);
    int faded = 0, outside = 0;
    for (const DrawRecord& d : rec) {
        if (d.issued) continue;
        if (d.colour.a <= 0)
            ++faded;
        else
            ++outside;
    }
    EXPECT_GT(faded, 50);
    EXPECT_GT(outside, 20);

    size_t differing = 0, firstDifference = plain.size();
    for (size_t i = 0; i < plain.size(); ++i)
        if (plain[i] != skipping[i]) {
            ++differing;
            if (firstDifference == plain.size()) firstDifference = i;
        }
    EXPECT_EQ(differing, 0u) << "first at pixel (" << firstDifference / 4 % W << ", "
                             << firstDifference / 4 / W << ")";

    // The scene is not the bare ground: the sprites did land.
    destroyAllSprites();
    al_clear_to_color(al_map_rgb(0, 0, 0));
    drawBitmap(ground, W / 2.0f, H / 2.0f, (float)W, (float)H, 0, 0);
    EXPECT_NE(allPixels(canvas), plain);
}

// The reach test the skip relies on: a picture is kept while any rotation of it
// about its centre point could touch the rectangle, and dropped once none can.
TEST(SkipInvisible, ReachCoversEveryAngleAboutThePivot) {
    struct Case {
        const char* what;
        float cx, cy, x, y, sx, sy;
        bool reaches;
    };
    // A 40 x 20 picture against the rectangle (0, 0) to (100, 100).
    const Case cases[] = {
        {"inside", 20, 10, 50, 50, 1, 1, true},
        {"half a diagonal off the left edge", 20, 10, -21, 50, 1, 1, true},
        {"farther off than the half diagonal", 20, 10, -24, 50, 1, 1, false},
        {"pivot at a corner reaches the whole diagonal", 0, 0, -44, 50, 1, 1, true},
        {"past the whole diagonal", 0, 0, -47, 50, 1, 1, false},
        {"pivot outside the picture", -30, 10, 170, 50, 1, 1, true},
        {"scaled up reaches farther", 20, 10, 150, 50, 3, 3, true},
        {"mirrored scale", 20, 10, 150, 50, -3, -3, true},
        {"below", 20, 10, 50, 125, 1, 1, false},
        {"NaN is never dropped", 20, 10, NAN, 50, 1, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawCanReach(40, 20, c.cx, c.cy, c.x, c.y, c.sx, c.sy, 0, 0, 100, 100),
                  c.reaches)
            << c.what;
}
