// A faded soft picture is drawn only down to the alpha its tint can still show
// (see DrawShortcuts): over a busy ground, at every tint from barely there
// to opaque, every scale and angle, the pixels are those of drawing each
// picture whole, but for a level at a few in 100 000.
#include "all_pixels.h"
#include "tests/unit/engine_scratch.h"

#include "render/draw.h"
#include "render/draw_shortcuts.h"
#include "render/screen.h"
#include "resources/atlas.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// A soft blob of Gaussian falloff: peak alpha, width sigma (of the size) and a
// second, smaller lump off the centre so the shape is not symmetric.
static GBitmap* gaussian(const std::string& name, int size, float peak, float sigma, float r,
                         float g, float b) {
    scratch::writePng("Data/Graphics/" + name + ".png", size, size, [=](int x, int y) {
        auto lump = [&](float ox, float oy, float sg) {
            const float dx = (x + 0.5f) / size - ox, dy = (y + 0.5f) / size - oy;
            return std::exp(-(dx * dx + dy * dy) / (2 * sg * sg));
        };
        const float a = peak * std::min(1.0f, lump(0.5f, 0.5f, sigma) +
                                                  0.5f * lump(0.62f, 0.4f, sigma * 0.5f));
        return al_map_rgba_f(r, g, b, a);
    });
    return getBitmap("Data/Graphics/" + name + ".png");
}

struct FaintScene {
    scratch::Scratch s;
    int W = displayWidthPx(), H = displayHeightPx();
    ALLEGRO_BITMAP* canvas = nullptr;
    GBitmap* ground = nullptr;
    std::vector<GBitmap*> blobs;
    struct Draw {
        GBitmap* picture;
        float x, y, size, angle;
        ALLEGRO_COLOR tint;
    };
    std::vector<Draw> draws;
    std::vector<DrawRecord> records;

    FaintScene() {
        canvas = s.useCanvas(W, H);
        // Every level of every channel below the sprites, bright ones included:
        // a faint texel must neither add to a dark pixel nor take from a bright one.
        scratch::writePng("Data/Graphics/Ground.png", W, H, [](int x, int y) {
            return al_map_rgb((x * 7) % 256, (y * 5) % 256, ((x ^ y) * 3) % 256);
        });
        ground = getBitmap("Data/Graphics/Ground.png");
        // Each blob a texture of its own: this weighs the trim alone. (An atlas
        // page turns a filtering weight over here and there by itself; its own
        // tests bound that.)
        const bool keptAtlas = picturesShareAtlas;
        picturesShareAtlas = false;
        blobs = {gaussian("Glow", 64, 1, 0.18f, 1, 1, 0.7f),  // faint to its very edge
                 gaussian("Puff", 128, 0.6f, 0.12f, 0.6f, 0.6f, 0.6f),
                 gaussian("Ember", 48, 1, 0.1f, 1, 0.45f, 0.1f),
                 gaussian("Haze", 32, 0.1f, 0.3f, 0.8f, 0.9f, 1)};
        picturesShareAtlas = keptAtlas;
        const float tints[] = {0.0005f, 0.001f, 0.0015f, 0.002f, 0.003f, 0.005f, 0.008f,
                               0.01f,   0.015f, 0.02f,   0.03f,  0.05f,  0.08f,  0.1f,
                               0.15f,   0.2f,   0.3f,    0.45f,  0.5f,   0.7f,   1};
        std::mt19937 rng(5);
        auto uniform = [&](float lo, float hi) {
            return lo + (hi - lo) * (float)(rng() % 100000) / 100000.0f;
        };
        for (int i = 0; i < 600; ++i) {
            const float a = tints[rng() % (sizeof tints / sizeof *tints)];
            const bool white = rng() % 3 == 0;
            const ALLEGRO_COLOR tint =
                white ? al_map_rgba_f(1, 1, 1, a)
                      : al_map_rgba_f(uniform(0, 1), uniform(0, 1), uniform(0, 1), a);
            draws.push_back({blobs[rng() % blobs.size()], uniform(-100, W + 100),
                             uniform(-100, H + 100), uniform(16, 400), uniform(-3.2f, 3.2f),
                             tint});
        }
    }

    // Drawn as the sprite pass draws: one held batch over the ground, with the
    // field's transform when scaled.
    std::vector<unsigned char> draw(bool plain, float scale) {
        const DrawShortcutsForTest shortcuts(plain ? PLAIN_DRAWING : DrawShortcuts{});
        records.clear();
        al_set_target_bitmap(canvas);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        ALLEGRO_TRANSFORM t;
        al_identity_transform(&t);
        al_scale_transform(&t, scale, scale);
        al_translate_transform(&t, 3.25f * (1 - scale), 0.5f);
        al_use_transform(&t);
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
        al_draw_bitmap(ground->bitmap, 0, 0, 0);
        resetBlend();
        drawRecorder = &records;
        al_hold_bitmap_drawing(true);
        for (const Draw& d : draws) {
            setBlendTint(d.tint);
            drawBitmap(d.picture, d.x, d.y, d.size, d.size, d.angle, 0);
        }
        al_hold_bitmap_drawing(false);
        drawRecorder = nullptr;
        resetBlend();
        al_identity_transform(&t);
        al_use_transform(&t);
        return allPixels(canvas);
    }
};

TEST(FaintTrim, FadedSoftPicturesLookAsDrawnWhole) {
    FaintScene scene;
    for (float scale : {1.0f, 0.5f}) {
        const std::vector<unsigned char> whole = scene.draw(true, scale);
        const std::vector<unsigned char> trimmed = scene.draw(false, scale);

        // The scene has something to lose: many draws kept less than their
        // texels of alpha > 0, some nothing at all.
        int narrower = 0, dropped = 0;
        for (const DrawRecord& r : scene.records) {
            const GBitmap* b = nullptr;
            for (GBitmap* c : scene.blobs)
                if (c->bitmap == r.bitmap) b = c;
            ASSERT_TRUE(b);
            if (r.colour.a > 0 && r.rw * r.rh == 0) ++dropped;
            if (r.rw * r.rh > 0 && r.rw * r.rh < b->shownFrom[0].w * b->shownFrom[0].h) ++narrower;
        }
        EXPECT_GT(narrower, 200) << scale;
        EXPECT_GT(dropped, 20) << scale;

        size_t differing = 0;
        int largest = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            if (whole[i] != trimmed[i]) {
                ++differing;
                largest = std::max(largest, std::abs(whole[i] - trimmed[i]));
            }
        // The smaller quad interpolates its texture coordinates a hair differently,
        // so a filtering weight turns over here and there (as with the border of
        // alpha 0 alone: 127 and 54 values of 3.1 million here, then 130 and 53).
        EXPECT_LE(largest, 1) << scale;
        EXPECT_LT(differing, whole.size() / 20000) << scale;
    }
}

// The faintest tints still change pixels: the test above compares pictures
// that differ from the bare ground.
TEST(FaintTrim, TheFaintestVisibleTintStillShows) {
    FaintScene scene;
    scene.draws = {{scene.blobs[0], scene.W / 2.0f, scene.H / 2.0f, 200, 0.3f,
                    al_map_rgba_f(1, 1, 1, 0.004f)}};
    const std::vector<unsigned char> faint = scene.draw(false, 1);
    scene.draws.clear();
    EXPECT_NE(scene.draw(false, 1), faint);
}
