// Text drawing: sizes from the family, the outline copies, widths and wrapping.
#include "engine_scratch.h"

#include <gtest/gtest.h>

using scratch::Scratch;

// Exercises text drawing through font families: a family from getFont holds no face of its own,
// and sized fonts with loaded faces hang off it. The drawing tests point textDrawRecorder at a
// local vector and check the font, position, text and colour of each record, so they need no
// pixels. The fallback test instead draws on a cleared canvas and measures the ink it finds there.
// Scratch supplies the canvas and has to exist before the drawing starts.
static const char* const TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(Text, SizeIsCreatedOnceAndMinusOneUsesTheFontPassedIn) {
    Scratch s;
    s.useCanvas(200, 60);
    std::vector<TextDrawRecord> rec;
    textDrawRecorder = &rec;
    GFont* family = getFont(TTF);
    drawText(family, "Score", 10, 10, 24, 0, al_map_rgb(255, 255, 255));
    drawText(family, "Score", 10, 10, 24, 0, al_map_rgb(255, 255, 255));
    // The second draw at 24 must find the entry the first one made, so a repeated size adds
    // nothing to the family.
    ASSERT_EQ(family->sizes.size(), 1u);
    GFont* f24 = family->sizes[0];
    EXPECT_EQ(f24->size, 24);

    drawText(f24, "x", 0, 0, -1, 0, al_map_rgb(255, 255, 255));     // the font passed in
    drawText(f24, "x", 0, 0, 24, 0, al_map_rgb(255, 255, 255));     // its own size
    drawText(family, "x", 0, 0, -1, 0, al_map_rgb(255, 255, 255));  // no face: nothing
    // Asking a sized font for its own size must not nest another entry under it.
    EXPECT_TRUE(f24->sizes.empty());
    EXPECT_EQ(family->sizes.size(), 1u);
    // Two draws through the family and two through f24 make four; the family with -1 leaves no
    // record.
    ASSERT_EQ(rec.size(), 4u);
    for (const TextDrawRecord& r : rec) EXPECT_EQ(r.font, f24->font);
}

TEST(Text, OutlineIsFourOpaqueBlackCopiesThenTheColour) {
    Scratch s;
    s.useCanvas(200, 60);
    std::vector<TextDrawRecord> rec;
    textDrawRecorder = &rec;
    const ALLEGRO_COLOR colour = al_map_rgba_f(1, 0.5f, 0, 0.4f);
    drawOutlinedText(getFont(TTF), "Game Over", 50, 20, 18, 0, colour);
    ASSERT_EQ(rec.size(), 5u);
    // Left, right, above, below, then the centre: the coloured copy comes last so that it lies
    // over the black ones.
    const float where[5][2] = {{49, 20}, {51, 20}, {50, 19}, {50, 21}, {50, 20}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rec[i].x, where[i][0]) << i;
        EXPECT_EQ(rec[i].y, where[i][1]) << i;
        EXPECT_EQ(rec[i].text, "Game Over");
        const ALLEGRO_COLOR c = rec[i].colour;
        if (i < 4) {
            // Components are not negative here, so a zero sum means all three are zero.
            EXPECT_EQ(c.r + c.g + c.b, 0) << i;
            // The outline stays at alpha 1 although the colour passed in has 0.4.
            EXPECT_EQ(c.a, 1) << i;
        } else {
            EXPECT_EQ(c.r, 1);
            EXPECT_EQ(c.g, 0.5f);
            EXPECT_EQ(c.a, 0.4f);
        }
    }
}

TEST(Text, AFadingOutlineIsAsTranslucentAsItsColour) {
    Scratch s;
    s.useCanvas(200, 60);
    std::vector<TextDrawRecord> rec;
    textDrawRecorder = &rec;
    drawFadingOutlinedText(getFont(TTF), "Healed!", 50, 20, 18, 0, al_map_rgba_f(0.3f, 0.3f, 1, 0.4f));
    textDrawRecorder = nullptr;
    ASSERT_EQ(rec.size(), 5u);
    const float where[5][2] = {{49, 20}, {51, 20}, {50, 19}, {50, 21}, {50, 20}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rec[i].x, where[i][0]) << i;
        EXPECT_EQ(rec[i].y, where[i][1]) << i;
        const ALLEGRO_COLOR c = rec[i].colour;
        // Unlike drawOutlinedText, the black copies take the text's alpha too, so all five records
        // carry 0.4.
        EXPECT_EQ(c.a, 0.4f) << i;
        if (i < 4) EXPECT_EQ(c.r + c.g + c.b, 0) << i;
        else EXPECT_EQ(c.b, 1);
    }
}

TEST(Text, BlendColourIsOpaqueWhiteAfterwardsWhateverItWas) {
    Scratch s;
    s.useCanvas(100, 40);
    GFont* family = getFont(TTF);
    // The second draw has no face to use, so the tint must be reset even when nothing is drawn.
    const std::function<void()> draws[] = {
        [&] { drawText(family, "a", 0, 0, 12, 0, al_map_rgba_f(1, 0, 0, 0.5f)); },
        [&] { drawText(family, "a", 0, 0, -1, 0, al_map_rgba_f(1, 0, 0, 0.5f)); },
        [&] { drawOutlinedText(family, "a", 5, 5, 12, 0, al_map_rgba_f(0, 0, 1, 0)); },
        [&] { drawText(getFont("Data/Fonts/Missing.ttf"), "a", 0, 0, 12, 0, al_map_rgb(0, 0, 0)); },
    };
    for (const auto& draw : draws) {
        // A tint far from white before each draw keeps a leftover from the previous one from
        // passing the check.
        setBlendTint(al_map_rgba_f(0.2f, 0.3f, 0.4f, 0.1f));
        draw();
        const ALLEGRO_COLOR c = currentBlendColour();
        // Opaque white is 1 in each of the four components, hence 4.
        EXPECT_EQ(c.r + c.g + c.b + c.a, 4);
    }
}

TEST(Text, WidthComesFromTheLoadedFace) {
    Scratch s;
    GFont* family = getFont(TTF);
    // Without a face, or without a font at all, the width is 0 rather than an error.
    EXPECT_EQ(textWidth(family, "Hello"), 0);
    EXPECT_EQ(textWidth(nullptr, "Hello"), 0);
    GFont* f = family->atSize(20);
    const float w = textWidth(f, "Hello");
    EXPECT_GT(w, 20);
    EXPECT_LT(textWidth(f, "Hell"), w);
    EXPECT_EQ(textWidth(f, ""), 0);
}

// The ink rows [top, bottom] of the columns [x0, x1) of the target.
static std::pair<int, int> inkRows(ALLEGRO_BITMAP* b, int x0, int x1) {
    // Rows are scanned downwards, so the first inked row stays as top and the last one overwrites
    // bottom; a range without ink gives {-1, -1}.
    int top = -1, bottom = -1;
    for (int y = 0; y < al_get_bitmap_height(b); ++y)
        for (int x = x0; x < x1; ++x) {
            unsigned char r, g, bl, a;
            al_unmap_rgba(al_get_pixel(b, x, y), &r, &g, &bl, &a);
            // Faint antialiased edges under half alpha don't count as ink, which keeps the
            // measured rows steady.
            if (a < 128) continue;
            if (top < 0) top = y;
            bottom = y;
        }
    return {top, bottom};
}

// A Cyrillic capital from the fallback face beside a Latin one of a font that lacks
// Cyrillic (the game font's own face): as tall, and on the same baseline.
TEST(Text, FallbackCapitalsStandAsTallAsTheFontsOnOneBaseline) {
    const char* latinOnly = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
    for (int size : {16, 25, 40, 60}) {
        Scratch s;
        ALLEGRO_BITMAP* canvas = s.useCanvas(260, 120);
        // inkRows judges by alpha, so the background has to be fully transparent.
        al_clear_to_color(al_map_rgba(0, 0, 0, 0));
        GFont* family = getFont(latinOnly);
        GFont* sized = family->atSize(size);
        // Both faces must be loaded, or the comparison would not be between the font and its
        // fallback.
        ASSERT_TRUE(sized->font && sized->fallback) << size;
        const int gap = 20;
        drawText(family, "H", 10, 10, size, 0, al_map_rgb(255, 255, 255));
        const float latinRight = 10 + textWidth(sized, "H");
        drawText(family, "\u041D", latinRight + gap, 10, size, 0, al_map_rgb(255, 255, 255));
        // And within one text, where the fallback's run follows the font's.
        drawText(family, "H\u041D", 140, 10, size, 0, al_map_rgb(255, 255, 255));
        const float mixedSplit = 140 + textWidth(sized, "H");
        const auto latin = inkRows(canvas, 10, (int)latinRight);
        const auto cyrillic = inkRows(canvas, (int)latinRight + gap, (int)latinRight + gap + size);
        const auto mixedLatin = inkRows(canvas, 140, (int)mixedSplit);
        // Starts one column past the truncated split, so the column shared by both letters is left
        // out; 259 is exclusive and stays inside the 260 wide canvas.
        const auto mixedCyrillic = inkRows(canvas, (int)mixedSplit + 1, 259);
        // With no ink at all both heights would be 0 and agree, so the Latin letter must be found
        // first.
        ASSERT_GE(latin.first, 0) << size;
        // Bottom minus top is one less than the row count on both sides, so the difference still
        // compares heights, with one pixel allowed for rounding.
        EXPECT_NEAR(cyrillic.second - cyrillic.first, latin.second - latin.first, 1) << size << ": height";
        EXPECT_NEAR(mixedCyrillic.second, mixedLatin.second, 1) << size << ": baseline";
        EXPECT_NEAR(mixedCyrillic.first, mixedLatin.first, 1) << size << ": top";
    }
}
