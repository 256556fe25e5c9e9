// What actually lands in the pixels: tints, translucency, shadows, order,
// pivots, trails and text, read back from a video bitmap.
#include "tests/unit/engine_scratch.h"

#include "render/draw.h"
#include "render/sprite.h"
#include "render/textdraw.h"

#include <gtest/gtest.h>

#include <cmath>

// Every canvas and picture here must live on the GPU, or the OpenGL path is not
// what is being tested.
struct Scratch : scratch::Scratch {
    // Hides the base method of the same name, so a call on this type gets the memory bitmap check
    // too. Left out, the clear colour is opaque black.
    ALLEGRO_BITMAP* useCanvas(int w, int h, ALLEGRO_COLOR clear = al_map_rgb(0, 0, 0)) {
        ALLEGRO_BITMAP* c = scratch::Scratch::useCanvas(w, h, clear);
        EXPECT_FALSE(al_get_bitmap_flags(c) & ALLEGRO_MEMORY_BITMAP);
        return c;
    }
    // Runs at the end of each scope that holds a Scratch, after the drawing, so pictures loaded as
    // late as their first draw are checked too. A cache entry that never got a bitmap is skipped.
    ~Scratch() {
        for (const auto& b : bitmapCache) {
            if (b->bitmap) {
                EXPECT_FALSE(al_get_bitmap_flags(b->bitmap) & ALLEGRO_MEMORY_BITMAP) << b->path;
            }
        }
    }
};

// Plain ints, so that sums and differences of channels cannot wrap as bytes would.
struct Px {
    int r, g, b;
};

// Every call locks the whole bitmap, reads one pixel and unlocks it again, so scans over an area
// pay that cost per pixel. Alpha is dropped.
static Px pixelAt(ALLEGRO_BITMAP* bmp, int x, int y) {
    al_lock_bitmap(bmp, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
    unsigned char r, g, b;
    al_unmap_rgb(al_get_pixel(bmp, x, y), &r, &g, &b);
    al_unlock_bitmap(bmp);
    return {r, g, b};
}

// A macro rather than a function, so that a failure names the line of the test that used it. The
// pixel is read once, and each channel may be off by 2 of 255, which absorbs rounding in 8-bit
// pictures and blending.
#define EXPECT_PIXEL(bmp, x, y, er, eg, eb, what)                             \
    do {                                                                      \
        const Px p_ = pixelAt(bmp, x, y);                                     \
        EXPECT_NEAR(p_.r, er, 2) << what << " at (" << x << ", " << y << ")"; \
        EXPECT_NEAR(p_.g, eg, 2) << what << " at (" << x << ", " << y << ")"; \
        EXPECT_NEAR(p_.b, eb, 2) << what << " at (" << x << ", " << y << ")"; \
    } while (0)

// Colour and alpha stay separate: the channels are not multiplied by alpha here, which is what the
// sums in over() rely on.
static ALLEGRO_COLOR rgba(float r, float g, float b, float a) { return al_map_rgba_f(r, g, b, a); }

// Straight-alpha "over": what a picture pixel under a tint must give on a background.
static Px over(ALLEGRO_COLOR pic, ALLEGRO_COLOR tint, ALLEGRO_COLOR bg) {
    // A tint alpha above 1 counts as 1. Without the clamp, alpha 8 would give the background a
    // weight of 1 - 8 = -7.
    const float a = pic.a * std::min(1.0f, tint.a);
    auto ch = [&](float p, float t, float b) {
        // Quarter tint on blue: a = 0.25, so red is 1 * 1 * 0.25 * 255 = 63.75, rounded to 64, and
        // blue is 1 * 0.75 * 255 = 191.25, rounded to 191.
        return (int)std::lround((p * t * a + b * (1 - a)) * 255);
    };
    return {ch(pic.r, tint.r, bg.r), ch(pic.g, tint.g, bg.g), ch(pic.b, tint.b, bg.b)};
}

TEST(Pixels, TintsMultiplyAndTranslucencyFadesOverAnyBackground) {
    struct Case {
        const char* what;
        ALLEGRO_COLOR pic, tint, bg;
    };
    const Case cases[] = {
        {"opaque tint", rgba(0.5f, 1, 0.25f, 1), rgba(1, 0.5f, 0.8f, 1), rgba(0, 0, 0, 1)},
        {"half tint on black", rgba(1, 1, 1, 1), rgba(1, 1, 1, 0.5f), rgba(0, 0, 0, 1)},
        {"half tint on white", rgba(1, 1, 1, 1), rgba(1, 1, 1, 0.5f), rgba(1, 1, 1, 1)},
        {"quarter tint on blue", rgba(1, 0, 0, 1), rgba(1, 1, 1, 0.25f), rgba(0, 0, 1, 1)},
        {"half picture on white", rgba(1, 1, 1, 0.5f), rgba(1, 1, 1, 1), rgba(1, 1, 1, 1)},
        {"half picture on black", rgba(1, 1, 1, 0.5f), rgba(1, 1, 1, 1), rgba(0, 0, 0, 1)},
        {"half picture, red half tint", rgba(1, 1, 1, 0.5f), rgba(1, 0, 0, 0.5f), rgba(0, 1, 0, 1)},
        {"shadow", rgba(0.2f, 0.9f, 0.4f, 1), rgba(0, 0, 0, 0.3f), rgba(1, 1, 1, 1)},
        {"alpha 8 does not brighten", rgba(0.5f, 0.5f, 0.5f, 1), rgba(1, 1, 1, 8),
         rgba(0, 0, 1, 1)},
    };
    // Numbers the pictures P0 to P8, so no two cases of different colour share a name.
    int n = 0;
    for (const Case& c : cases) {
        Scratch s;
        ALLEGRO_BITMAP* canvas = s.useCanvas(32, 32, c.bg);
        GBitmap* pic = s.picture("P" + std::to_string(n++), 8, 8, c.pic);
        // The tint is state that outlives the draw, so it is set before and reset after.
        setBlendTint(c.tint);
        // The picture is centred on (16, 16) and stretched from 8 to 16 pixels, so it covers 8 to
        // 23 both ways. The pixel at (2, 2) must keep the background.
        drawBitmap(pic, 16, 16, 16, 16, 0, 0);
        resetBlend();
        const Px e = over(c.pic, c.tint, c.bg);
        EXPECT_PIXEL(canvas, 16, 16, e.r, e.g, e.b, c.what);
        EXPECT_PIXEL(canvas, 2, 2, (int)(c.bg.r * 255), (int)(c.bg.g * 255), (int)(c.bg.b * 255),
                     c.what);
    }
}

// A red dot whose transparent pixels are black, stretched with linear filtering
// over white: the blended edge may turn pink but never darker than the red.
TEST(Pixels, StretchedEdgesGetNoDarkFringe) {
    Scratch s;
    ALLEGRO_BITMAP* canvas = s.useCanvas(64, 64, rgba(1, 1, 1, 1));
    scratch::writePng("Data/Graphics/Dot.png", 4, 4, [](int x, int y) {
        const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
        // Halfway between a red and a clear texel, filtering unmultiplied colours gives red 0.5 at
        // alpha 0.5, and over white 0.5 * 0.5 + 0.5 = 0.75, a dark 191. With colours multiplied by
        // alpha first it is 0.5 + 0.5 = 1.
        return inside ? rgba(1, 0, 0, 1) : rgba(0, 0, 0, 0);
    });
    drawBitmap(getBitmap("Data/Graphics/Dot.png"), 32, 32, 40, 40, 0.3f, 0);
    EXPECT_PIXEL(canvas, 32, 32, 255, 0, 0, "the dot");
    // Red and white both have a red channel of 255, so any proper mix of them keeps it there and a
    // drop can only come from the black of the clear texels.
    int darkestRed = 255;
    for (int y = 8; y < 56; ++y)
        for (int x = 8; x < 56; ++x) darkestRed = std::min(darkestRed, pixelAt(canvas, x, y).r);
    EXPECT_GE(darkestRed, 253);
}

TEST(Pixels, ShadowIsTheSilhouetteInBlackAtThirtyPercentOffsetDownRight) {
    const float tintAlphas[] = {1, 0};
    // With alpha 0 the sprite itself vanishes, yet the shadow is expected at the same strength: it
    // does not follow the sprite's alpha.
    for (float alpha : tintAlphas) {
        Scratch s;
        ALLEGRO_BITMAP* canvas = s.useCanvas(64, 64, rgba(1, 1, 1, 1));
        // The 10 pixel box at (20, 20) covers 15 to 24. Moved by 10, its shadow covers 25 to 34,
        // so the two only meet at a corner and each can be probed alone.
        GSprite* sp = addSprite(new GSprite(s.picture("Box", 10, 10, rgba(1, 0, 0, 1)), 20, 20, 1,
                                            0, rgba(1, 1, 1, alpha)));
        sp->shadowOffset = 10;
        updateSprites(timeStep);
        drawSprites();
        const int shade = (int)std::lround(0.7 * 255);
        const char* what = alpha == 1 ? "opaque sprite" : "faded sprite";
        EXPECT_PIXEL(canvas, 27, 27, shade, shade, shade, what);  // shadow only
        EXPECT_PIXEL(canvas, 33, 33, shade, shade, shade, what);
        EXPECT_PIXEL(canvas, 36, 36, 255, 255, 255, what);  // past the shadow
        EXPECT_PIXEL(canvas, 13, 13, 255, 255, 255, what);  // left of the sprite
        if (alpha == 1) {
            EXPECT_PIXEL(canvas, 20, 20, 255, 0, 0, what);  // the sprite over its shadow
        } else {
            EXPECT_PIXEL(canvas, 17, 17, 255, 255, 255, what);  // invisible sprite, no shadow here
        }
    }
}

TEST(Pixels, DepthThenRegistrationDecidesWhatIsOnTop) {
    Scratch s;
    ALLEGRO_BITMAP* canvas = s.useCanvas(64, 64);
    auto add = [&](const char* name, ALLEGRO_COLOR c, float depth, int size) {
        GSprite* sp =
            addSprite(new GSprite(s.picture(name, size, size, c), 32, 32, 1, 0, rgba(1, 1, 1, 1)));
        // Depth is set after registration, so the order has to be worked out later than addSprite.
        sp->depth = depth;
        return sp;
    };
    // All sprites share one centre and differ in size, so each shows a rim: green covers 17 to 46,
    // red and blue 22 to 41, cyan 29 to 34.
    add("Red", rgba(1, 0, 0, 1), 0, 20);
    add("Cyan", rgba(0, 1, 1, 1), 10, 6);    // on top of everything, small
    add("Green", rgba(0, 1, 0, 1), -1, 30);  // under everything, large
    add("Blue", rgba(0, 0, 1, 1), 0, 20);    // same depth as red, registered later
    updateSprites(timeStep);
    // Added between update and draw. At depth 100 it would hide cyan at the centre, so cyan
    // showing there proves that a sprite waits for the next update before it is drawn.
    GSprite* late = add("White", rgba(1, 1, 1, 1), 100, 10);
    drawSprites();
    EXPECT_PIXEL(canvas, 32, 32, 0, 255, 255, "cyan on top");
    EXPECT_PIXEL(canvas, 25, 32, 0, 0, 255, "blue over red");
    EXPECT_PIXEL(canvas, 19, 32, 0, 255, 0, "green under all");

    al_clear_to_color(rgba(0, 0, 0, 1));
    updateSprites(timeStep);
    drawSprites();
    EXPECT_PIXEL(canvas, 28, 32, 255, 255, 255, "the late sprite after the next update");
    // The list runs from back to front: green, red, blue, cyan, white. Four steps from the head
    // reach the fifth.
    EXPECT_EQ(drawOrder->nextInOrder->nextInOrder->nextInOrder->nextInOrder, late);
}

TEST(Pixels, PivotPixelLandsOnThePoint) {
    struct Case {
        const char* what;
        bool pivoted;
        float scale, angle;
        int px, py;  // where the marked texel (2, 5) must appear
    };
    const float quarter = ALLEGRO_PI / 2;
    // The pivot is the top left corner of its texel. At scale 2 the texel covers 30 to 31; a
    // quarter turn clockwise swings it to the left of the point, to x = 29. Centred, the picture
    // starts at 30 - 4 = 26, which puts the texel at (28, 31).
    const Case cases[] = {
        {"pivot", true, 1, 0, 30, 30},
        {"pivot at scale 2", true, 2, 0, 31, 31},
        {"pivot turned a quarter clockwise", true, 1, quarter, 29, 30},
        {"centred", false, 1, 0, 28, 31},
    };
    for (const Case& c : cases) {
        Scratch s;
        ALLEGRO_BITMAP* canvas = s.useCanvas(64, 64);
        scratch::writePng("Data/Graphics/Mark.png", 8, 8, [](int x, int y) {
            return x == 2 && y == 5 ? rgba(1, 1, 1, 1) : rgba(0, 0, 1, 1);
        });
        // Placement, not filtering, is under test: sample the nearest texel.
        const int flags = al_get_new_bitmap_flags();
        // This replaces the whole set of flags, dropping any linear filtering. Allegro reads the
        // flags when a bitmap is created, so they must hold during getBitmap and are put back
        // right after.
        al_set_new_bitmap_flags(ALLEGRO_NO_PRESERVE_TEXTURE);
        GBitmap* mark = getBitmap("Data/Graphics/Mark.png");
        al_set_new_bitmap_flags(flags);
        GSprite* sp = addSprite(new GSprite(mark, 30, 30, c.scale, c.angle, rgba(1, 1, 1, 1)));
        sp->pivotX = c.pivoted ? 2 : -1;
        sp->pivotY = 5;  // ignored when pivotX is -1
        updateSprites(timeStep);
        drawSprites();
        EXPECT_PIXEL(canvas, c.px, c.py, 255, 255, 255, c.what);
        // Two pixels away lies another texel even at scale 2, so a mark that is too large or
        // smeared fails here.
        EXPECT_PIXEL(canvas, c.px + 2, c.py, 0, 0, 255, c.what);
        EXPECT_PIXEL(canvas, c.px, c.py - 2, 0, 0, 255, c.what);
    }
}

TEST(Pixels, MotionTrailCopiesLandAtTheirAlphas) {
    struct Case {
        const char* what;
        float dx;
        int mainOnly, mainValue;  // a pixel only the main image covers
        int tail, tailValue;      // a pixel only the farthest copy covers
        int beyond;               // first pixel past the trail: background
    };
    // A 4 px white square at x = 60 (covers 58..61), red tint; copies step back 1 px.
    const Case cases[] = {
        {"40 px: 30 copies", 40, 61, (int)std::lround(255 * 8.0 / 30), 28,
         (int)std::lround(255 * 2.0 / 30), 27},
        {"10 px: 7 copies", 10, 61, (int)std::lround(255 * 8.0 / 7), 51,
         (int)std::lround(255 * 2.0 / 7), 50},
        {"4 px: 1 copy", 4, 61, 255, 57, 255, 56},
        {"3 px: drawn once with the tint", 3, 61, 128, 58, 128, 57},
    };
    for (const Case& c : cases) {
        Scratch s;
        ALLEGRO_BITMAP* canvas = s.useCanvas(100, 20);
        setBlendTint(rgba(1, 0, 0, 0.5f));  // the trail alphas replace the tint's own
        drawBitmapBlurred(s.picture("Sq", 4, 4), 60, 10, 4, 4, 0, 0, c.dx, 0, 0);
        // With few copies the alpha passes 1, as 8/7 does, and the pixel saturates at 255.
        EXPECT_PIXEL(canvas, c.mainOnly, 10, std::min(255, c.mainValue), 0, 0, c.what);
        EXPECT_PIXEL(canvas, c.tail, 10, std::min(255, c.tailValue), 0, 0, c.what);
        EXPECT_PIXEL(canvas, c.beyond, 10, 0, 0, 0, c.what);
        const ALLEGRO_COLOR after = currentBlendColour();
        // The sum is 4 when all four components are 1: the blurred draw itself must leave the tint
        // at opaque white.
        EXPECT_EQ(after.r + after.g + after.b + after.a, 4) << c.what;
    }
}

TEST(Pixels, RotationTrailIsWhiteAndOnlyForPositiveTurns) {
    const float turns[] = {degToRad(5), degToRad(-5)};
    for (float dA : turns) {
        Scratch s;
        ALLEGRO_BITMAP* canvas = s.useCanvas(100, 100);
        setBlendTint(rgba(1, 0, 0, 1));
        drawBitmapBlurred(s.picture("Bar", 40, 2), 50, 50, 40, 2, 0, 0, 0, 0, dA);
        // Only red is compared, since white copies may overlap the red bar here and raise green
        // and blue.
        EXPECT_NEAR(pixelAt(canvas, 60, 50).r, 255, 2) << "the bar itself";
        // About 8 degrees behind the bar, 18 px out, only the copies reach: they
        // are grey (white at 2/7, several overlapping), not the bar's red.
        const Px behind = pixelAt(canvas, 67, 47);
        if (dA > 0) {
            // A single copy at 2/7 gives about 73, so 60 asks for at least roughly one copy's
            // worth.
            EXPECT_GT(behind.r, 60);
            EXPECT_NEAR(behind.g, behind.r, 2);
            EXPECT_NEAR(behind.b, behind.r, 2);
        } else {
            EXPECT_EQ(behind.r + behind.g + behind.b, 0);
        }
    }
}

TEST(Pixels, BitmapCreatedBeforeTheDisplayWasReadyDrawsAtFirstUse) {
    Scratch s;
    ALLEGRO_BITMAP* canvas = s.useCanvas(32, 32);
    scratch::writePng("Data/Graphics/Late.png", 8, 8, rgba(0, 1, 0, 1));
    // While this is false getBitmap still returns an entry, but with no size yet, hence the sprite
    // width of 0 and the explicit 8 by 8 in the draw below.
    displayReady = false;
    GSprite* sp =
        addSprite(new GSprite(getBitmap("Data/Graphics/Late.png"), 16, 16, 1, 0, rgba(1, 1, 1, 1)));
    EXPECT_EQ(sp->width, 0);
    displayReady = true;
    drawBitmap(sp->bitmap, 16, 16, 8, 8, 0, 0);
    EXPECT_PIXEL(canvas, 16, 16, 0, 255, 0, "loaded at its first draw");
    // Exactly one log line: the load happened once, and not before the display was ready.
    EXPECT_EQ(s.count("Loaded Data/Graphics/Late.png correctly."), 1);
}

TEST(Pixels, TranslucentTextFadesAndTheOutlineIsBlack) {
    Scratch s;
    ALLEGRO_BITMAP* canvas = s.useCanvas(120, 60);
    GFont* font = getFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    drawText(font, "I", 20, 5, 40, 0, rgba(1, 1, 1, 0.5f));
    // The maximum finds the solid inside of the stroke, as smoothed edges are dimmer. Parts of a
    // glyph drawn twice would exceed 128.
    int brightest = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) brightest = std::max(brightest, pixelAt(canvas, x, y).r);
    EXPECT_NEAR(brightest, 128, 3);

    al_clear_to_color(rgba(1, 1, 1, 1));
    drawOutlinedText(font, "I", 80, 5, 40, 0, rgba(1, 0, 0, 1));
    // Across the middle of the stroke: white, dark outline, red, dark outline, white.
    auto isRed = [](Px p) { return p.r > 200 && p.g < 15 && p.b < 15; };
    auto isDark = [](Px p) { return std::max({p.r, p.g, p.b}) < 100; };
    int firstRed = -1, lastRed = -1;
    for (int x = 60; x < 120; ++x)
        if (isRed(pixelAt(canvas, x, 30))) {
            if (firstRed < 0) firstRed = x;
            lastRed = x;
        }
    // Stops the test if no red was found, as the reads below would then use x = -2 and -4. It also
    // shows that the left edge lies inside the scanned range.
    ASSERT_GT(firstRed, 60);
    EXPECT_GE(lastRed - firstRed, 2);
    EXPECT_TRUE(isDark(pixelAt(canvas, firstRed - 1, 30)));
    EXPECT_TRUE(isDark(pixelAt(canvas, lastRed + 1, 30)));
    // Three pixels left of the red must be pure white, which limits the outline to two pixels
    // there.
    const Px outside = pixelAt(canvas, firstRed - 3, 30);
    EXPECT_EQ(outside.r + outside.g + outside.b, 3 * 255);
}
