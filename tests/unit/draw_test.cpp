// Drawing helpers: the kept blend colour, trail counts and alphas, mixColours.
#include "engine_scratch.h"
#include "render/screen.h"

#include <gtest/gtest.h>

#include <cmath>

using scratch::Scratch;

// EXPECT_FLOAT_EQ allows for the last bits of rounding, which products such as 0.2 * 0.5 need. The
// label tells which case failed.
static void expectColour(ALLEGRO_COLOR c, float r, float g, float b, float a, const char* what) {
    EXPECT_FLOAT_EQ(c.r, r) << what;
    EXPECT_FLOAT_EQ(c.g, g) << what;
    EXPECT_FLOAT_EQ(c.b, b) << what;
    EXPECT_FLOAT_EQ(c.a, a) << what;
}

// The blend colour is kept between calls, so each step builds on the one before; the opening tint
// sets all four parts and makes the starting state irrelevant.
TEST(Blend, PresetsKeepTheColourAndAlphaReplacesOnlyAlpha) {
    setBlendTint(al_map_rgba_f(1, 0, 0, 1));
    setBlendAlpha(0.25f);
    expectColour(currentBlendColour(), 1, 0, 0, 0.25f, "red, new alpha");
    resetBlend();
    setBlendAlpha(0.5f);
    expectColour(currentBlendColour(), 1, 1, 1, 0.5f, "white, new alpha");
    setBlendWhiteAlpha(0.3f);
    expectColour(currentBlendColour(), 1, 1, 1, 0.3f, "white alpha");
    setBlendTint(al_map_rgba_f(0.2f, 0.4f, 0.6f, 0.8f));
    setBlendAlpha(4);  // alphas above 1 are kept as asked
    expectColour(currentBlendColour(), 0.2f, 0.4f, 0.6f, 4, "above one");
    resetBlend();
    expectColour(currentBlendColour(), 1, 1, 1, 1, "reset");
}

TEST(Blend, DrawColourIsPremultipliedAndClamped) {
    expectColour(premultiplied(al_map_rgba_f(1, 0.5f, 0.2f, 0.5f)), 0.5f, 0.25f, 0.1f, 0.5f,
                 "half");
    expectColour(premultiplied(al_map_rgba_f(1, 1, 1, 1)), 1, 1, 1, 1, "white");
    // Alpha is clamped before it multiplies: 8 becomes 1 and red stays 0.5. Multiplying first
    // would give 4 and saturate red.
    expectColour(premultiplied(al_map_rgba_f(0.5f, 1, 1, 8)), 0.5f, 1, 1, 1, "alpha 8");
    expectColour(premultiplied(al_map_rgba_f(0, 0, 0, 0.3f)), 0, 0, 0, 0.3f, "shadow");
    // A negative alpha counts as 0, which takes the colours to 0 with it.
    expectColour(premultiplied(al_map_rgba_f(1, 1, 1, -1)), 0, 0, 0, 0, "negative");
}

TEST(Blend, MixColoursIsLinearWithOneGivingTheFirst) {
    const ALLEGRO_COLOR green = al_map_rgba_f(0, 1, 0, 1);
    const ALLEGRO_COLOR red = al_map_rgba_f(1, 0, 0, 0.5f);
    expectColour(mixColours(green, red, 1), 0, 1, 0, 1, "t = 1");
    expectColour(mixColours(green, red, 0), 1, 0, 0, 0.5f, "t = 0");
    // Each part is t * first + (1 - t) * second, alpha included: 0.25 * 1 + 0.75 * 0.5 = 0.625.
    expectColour(mixColours(green, red, 0.25f), 0.75f, 0.25f, 0, 0.625f, "t = 0.25");
    expectColour(mixColours(green, red, 7), 0, 1, 0, 1, "t above 1");
    expectColour(mixColours(green, red, -2), 1, 0, 0, 0.5f, "t below 0");
    // The HUD's life read-out: full life is green, none is (almost) red.
    expectColour(mixColours(green, red, (200 + 1) / 201.0f), 0, 1, 0, 1, "life 200");
}

struct Trail {
    const char* what;
    bool pivoted;
    float dx, dy, dAngle;
    int motionCopies;  // trail copies after the main image, 0 = drawn once plainly
    int rotationCopies;
};

// One display pixel per virtual unit and the default threshold of 3.
TEST(Blur, TrailCountsAndAlphas) {
    // Motion copies are the whole pixels moved beyond the threshold: 3.9 gives none, 5 gives 2.
    // They stop at 30, or at 50 when pivoted. Rotation copies are two per degree less the
    // threshold, so 5 degrees give 2 * 5 - 3 = 7, capped at 20, or at 720 when pivoted. A negative
    // turn leaves none.
    const Trail cases[] = {
        {"still", false, 0, 0, 0, 0, 0},
        {"3 px", false, 3, 0, 0, 0, 0},
        {"3.9 px", false, 0, 3.9f, 0, 0, 0},
        {"4 px", false, 4, 0, 0, 1, 0},
        {"diagonal 5 px", false, 3, 4, 0, 2, 0},
        {"40 px", false, -40, 0, 0, 30, 0},
        {"40 px pivoted", true, 40, 0, 0, 37, 0},
        {"60 px pivoted", true, 0, 60, 0, 50, 0},
        {"+5 degrees", false, 0, 0, degToRad(5), 0, 7},
        {"-5 degrees", false, 0, 0, degToRad(-5), 0, 0},
        {"+30 degrees", false, 0, 0, degToRad(30), 0, 20},
        {"+30 degrees pivoted", true, 0, 0, degToRad(30), 0, 57},
        {"full turn pivoted", true, 0, 0, TWO_PI_F, 0, 717},
        {"hundred turns pivoted", true, 0, 0, 100 * TWO_PI_F, 0, 720},
        {"both", false, 10, 0, degToRad(5), 7, 7},
    };
    for (const Trail& c : cases) {
        Scratch s;
        s.useCanvas(8, 8);
        GBitmap* pic = s.picture("P", 4, 2);
        std::vector<DrawRecord> rec;
        drawRecorder = &rec;
        const ALLEGRO_COLOR tint = al_map_rgba_f(1, 0, 0, 0.5f);
        setBlendTint(tint);
        const float dA = c.dAngle;
        const float angle = 1.0f;
        if (c.pivoted)
            drawBitmapPivotBlurred(pic, 100, 50, 8, 4, 1, 1, angle, 0, c.dx, c.dy, dA);
        else
            drawBitmapBlurred(pic, 100, 50, 8, 4, angle, 0, c.dx, c.dy, dA);

        // The main image comes first, then the motion copies, then the rotation copies; "both"
        // records 1 + 7 + 7 = 15 draws. The index i walks through them in that order.
        const size_t expected = 1 + c.motionCopies + c.rotationCopies;
        ASSERT_EQ(rec.size(), expected) << c.what;
        size_t i = 0;
        if (c.motionCopies == 0) {
            expectColour(rec[i].colour, 1, 0, 0, 0.5f, c.what);  // the caller's own tint
        } else {
            const float n = (float)c.motionCopies;
            // With a trail the tint keeps its colour but its alpha is replaced: 8 / n for the main
            // image and 2 / n for each copy. With n = 1 these are 8 and 2, recorded before any
            // clamping.
            expectColour(rec[i].colour, 1, 0, 0, 8 / n, c.what);
            const float len = std::sqrt(c.dx * c.dx + c.dy * c.dy);
            // The farthest copy is drawn first. Copy k lies k units back along the path: for dx =
            // -40, copy 30 is at x = 130 and copy 1 at x = 101.
            for (int k = c.motionCopies; k >= 1; --k) {
                ++i;
                expectColour(rec[i].colour, 1, 0, 0, 2 / n, c.what);
                EXPECT_FLOAT_EQ(rec[i].x, 100 - k * c.dx / len) << c.what << " copy " << k;
                EXPECT_FLOAT_EQ(rec[i].y, 50 - k * c.dy / len) << c.what << " copy " << k;
            }
        }
        EXPECT_EQ(rec[0].x, 100);
        EXPECT_EQ(rec[0].y, 50);
        for (int k = c.rotationCopies; k >= 1; --k) {
            ++i;
            const float kf = (float)c.rotationCopies;
            // Rotation copies are white and do not carry the caller's tint.
            expectColour(rec[i].colour, 1, 1, 1, 2 / kf, c.what);
            // The trail reaches back over twice the turn: for 5 degrees and 7 copies, copy 7 lies
            // 10 degrees behind and copy 1 about 1.4.
            EXPECT_NEAR(rec[i].angle, angle - 2 * k * dA / kf, 1e-5) << c.what << " copy " << k;
            EXPECT_EQ(rec[i].x, 100);
        }
        for (const DrawRecord& r : rec) {
            // 8 units drawn from a picture 4 pixels wide make a scale of 2.
            EXPECT_FLOAT_EQ(r.sx, 2) << c.what;
            // The pivoted call uses the pivot it is given, 1; the plain one turns about the
            // picture's centre, 4 / 2 = 2.
            EXPECT_FLOAT_EQ(r.cx, c.pivoted ? 1 : 2) << c.what;
        }
        // A blurred draw leaves the blend colour reset, so a caller must set its tint again before
        // the next draw.
        expectColour(currentBlendColour(), 1, 1, 1, 1, c.what);
    }
}

TEST(Blur, ThresholdAndScaleFollowTheSettings) {
    struct Case {
        int width, height;
        float blur, dx;
        int copies;
    };
    // 2048 x 1536 at 4:3 is two pixels per unit: 4 units are 8 px, less 6 px of threshold.
    const Case cases[] = {{1024, 768, 3, 4, 1},
                          {2048, 1536, 3, 4, 2},
                          {1024, 768, 0, 4, 4},
                          {1024, 768, 10, 12, 2},
                          {512, 384, 3, 12, 4}};
    // Movement and threshold both scale with the display. In the last row half a pixel per unit
    // turns 12 units into 6 px and the threshold of 3 into 1.5; the 4.5 left over gives 4 copies.
    for (const Case& c : cases) {
        Scratch s;
        s.useCanvas(8, 8);
        headlessWidth = c.width;
        headlessHeight = c.height;
        motionBlur = c.blur;
        std::vector<DrawRecord> rec;
        drawRecorder = &rec;
        drawBitmapBlurred(s.picture("P", 2, 2), 10, 10, 2, 2, 0, 0, c.dx, 0, 0);
        EXPECT_EQ(rec.size(), 1u + c.copies) << c.width << " blur " << c.blur << " dx " << c.dx;
    }
}

TEST(Draw, NothingLoadableDrawsNothingAndBlurStillResets) {
    Scratch s;
    s.useCanvas(8, 8);
    // drawCallCount is a running total, so only its change tells whether something was drawn.
    const long before = drawCallCount;
    drawBitmap(nullptr, 1, 1, 1, 1, 0, 0);
    GBitmap none;
    drawBitmapPivot(&none, 1, 1, 1, 1, 0, 0, 0, 0);
    setBlendTint(al_map_rgba_f(0, 0, 1, 0.5f));
    // The reset must come even when there is no picture to draw, or this blue tint would colour
    // whatever is drawn next.
    drawBitmapBlurred(&none, 1, 1, 1, 1, 0, 0, 50, 0, 1);
    EXPECT_EQ(drawCallCount, before);
    expectColour(currentBlendColour(), 1, 1, 1, 1, "after blur");
}
