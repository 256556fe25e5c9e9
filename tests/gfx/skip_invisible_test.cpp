// Draws that are left out because they cannot show (a tint of alpha 0, a
// picture outside the target) and the unblended opaque background must leave
// every pixel exactly as drawing everything the plain way does.
#include "all_pixels.h"
#include "tests/unit/engine_scratch.h"

#include "render/draw.h"
#include "render/draw_shortcuts.h"
#include "render/screen.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

// A soft round blob in one colour, like the lights, smoke and fireballs; the
// smaller its reach, the wider the fully transparent border around it.
static GBitmap* blob(const std::string& name, int size, float reach, float r, float g, float b) {
    scratch::writePng("Data/Graphics/" + name + ".png", size, size, [=](int x, int y) {
        const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
        const float a = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy) / reach);
        return al_map_rgba_f(r, g, b, a);
    });
    return getBitmap("Data/Graphics/" + name + ".png");
}

// A busy scene over the whole display: an opaque ground at its own size, an
// opaque plate stretched and turned, and 400 soft and hard sprites in every
// layer, a quarter faded out, many across the edges or well outside, some with
// shadows, pivots and trails.
struct BusyScene {
    scratch::Scratch s;
    int W = displayWidthPx(), H = displayHeightPx();
    ALLEGRO_BITMAP* canvas = nullptr;
    GBitmap* ground = nullptr;
    GBitmap* plate = nullptr;
    GBitmap* fire = nullptr;
    std::vector<float> prev;
    std::vector<DrawRecord> records;

    BusyScene() {
        // The size of the display, so virtual units land on it as on the screen.
        canvas = s.useCanvas(W, H);
        aspectRatio = (float)W / H;
        auto pattern = [](int x, int y) {
            return al_map_rgb((x * 7) % 256, (y * 5) % 256, ((x ^ y) * 3) % 256);
        };
        scratch::writePng("Data/Graphics/Ground.png", W, H, pattern);
        scratch::writePng("Data/Graphics/Plate.png", 300, 240, pattern);
        ground = getBitmap("Data/Graphics/Ground.png");
        plate = getBitmap("Data/Graphics/Plate.png");
        GSprite* bg = addSprite(new GSprite(ground, 384 * aspectRatio, 384, 1, 0, {1, 1, 1, 1}));
        bg->depth = -1;
        GSprite* slab = addSprite(new GSprite(plate, 500, 300, 1.3f, 0.4f, {1, 1, 1, 1}));
        slab->depth = -0.9f;

        fire = blob("Fire", 48, 0.2f, 1, 0.4f, 0.1f);
        GBitmap* pictures[] = {blob("Light", 64, 0.5f, 1, 1, 0.6f),
                               blob("Smoke", 32, 0.3f, 0.5f, 0.5f, 0.5f), fire,
                               s.picture("Piece", 6, 10)};
        std::mt19937 rng(11);
        auto uniform = [&](float lo, float hi) {
            return lo + (hi - lo) * (float)(rng() % 10000) / 10000.0f;
        };
        const float depths[] = {-0.5f, 1, 2, 4, 6, 7};
        for (int i = 0; i < 400; ++i) {
            const float x = uniform(-250, 768 * aspectRatio + 250);
            const float y = uniform(-250, 1018);
            GSprite* sp = addSprite(
                new GSprite(pictures[rng() % 4], x, y, uniform(0.2f, 4), 0, {1, 1, 1, 1}));
            sp->angle = uniform(-3.2f, 3.2f);
            sp->depth = depths[rng() % 6];
            const bool faded = rng() % 4 == 0;
            sp->tint = faded ? al_map_rgba_f(1, 1, 1, 0)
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
        updateSprites(timeStep);
        // drawSprite moves prevX on, so every pass starts from the same fields.
        for (GSprite* sp : renderList)
            prev.insert(prev.end(), {sp->prevX, sp->prevY, sp->prevAngle});
    }

    std::vector<unsigned char> draw(bool skip, bool trim) {
        size_t i = 0;
        for (GSprite* sp : renderList) {
            sp->prevX = prev[i++];
            sp->prevY = prev[i++];
            sp->prevAngle = prev[i++];
        }
        const DrawShortcutsForTest shortcuts({skip, trim});
        records.clear();
        drawRecorder = &records;
        al_clear_to_color(al_map_rgb(0, 0, 0));
        drawSprites();
        drawRecorder = nullptr;
        return allPixels(canvas);
    }
};

struct Differences {
    size_t count = 0, first = 0;
    int largest = 0;
};
static Differences compare(const std::vector<unsigned char>& a,
                           const std::vector<unsigned char>& b) {
    Differences d;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            if (d.count++ == 0) d.first = i;
            d.largest = std::max(d.largest, std::abs(a[i] - b[i]));
        }
    return d;
}

TEST(SkipInvisible, BusySceneIsPixelIdenticalWithAndWithoutTheSkips) {
    BusyScene scene;
    ASSERT_TRUE(scene.ground->opaque && scene.ground->unfiltered && scene.plate->opaque);
    const std::vector<unsigned char> plain = scene.draw(false, false);
    const size_t plainDraws = scene.records.size();
    const std::vector<unsigned char> skipping = scene.draw(true, false);

    ASSERT_EQ(scene.records.size(), plainDraws);  // the same draws asked for
    int faded = 0, outside = 0;
    for (const DrawRecord& d : scene.records) {
        if (d.issued) continue;
        if (d.colour.a <= 0)
            ++faded;
        else
            ++outside;
    }
    EXPECT_GT(faded, 50);
    EXPECT_GT(outside, 20);

    const Differences d = compare(plain, skipping);
    EXPECT_EQ(d.count, 0u) << "largest difference " << d.largest << ", first at pixel ("
                           << d.first / 4 % scene.W << ", " << d.first / 4 / scene.W << ")";

    // The scene is not the bare ground: the sprites did land.
    destroyAllSprites();
    al_clear_to_color(al_map_rgb(0, 0, 0));
    drawBitmap(scene.ground, scene.W / 2.0f, scene.H / 2.0f, (float)scene.W, (float)scene.H, 0, 0);
    EXPECT_NE(allPixels(scene.canvas), plain);
}

TEST(SkipInvisible, TrimmedPicturesLookTheSame) {
    BusyScene scene;
    EXPECT_LT(scene.fire->shownFrom[0].w, 48);  // a border to leave out
    EXPECT_GT(scene.fire->shownFrom[0].x, 0);
    const std::vector<unsigned char> whole = scene.draw(true, false);
    const std::vector<unsigned char> trimmed = scene.draw(true, true);
    const Differences d = compare(whole, trimmed);
    // At most one level, and only here and there along a trimmed edge.
    EXPECT_LE(d.largest, 1);
    EXPECT_LT(d.count, whole.size() / 10000);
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
        EXPECT_EQ(drawCanReach(40, 20, c.cx, c.cy, c.x, c.y, c.sx, c.sy, 0, 0, 100, 100), c.reaches)
            << c.what;
}
