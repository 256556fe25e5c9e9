// Which way a draw reaches the target: the opaque shortcuts only where they
// give the same pixels, the part of a picture only where its border is clear.
#include "engine_scratch.h"
#include "render/draw_shortcuts.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DrawPathRule, EachDrawTakesTheWayThatLeavesItsPixels) {
    scratch::Scratch s;
    s.useCanvas(256, 256);
    // Big and opaque: it gets an unfiltered copy at load.
    GBitmap* ground = s.picture("Ground", 256, 256, al_map_rgb(90, 120, 60));
    // An opaque core of 16 by 16, pixels 8 to 23 each way, inside a clear border 8 pixels wide.
    // This border is what a trimmed draw can leave out.
    scratch::writePng("Data/Graphics/Blob.png", 32, 32, [](int x, int y) {
        const bool inner = x >= 8 && x < 24 && y >= 8 && y < 24;
        return al_map_rgba_f(1, 0.5f, 0, inner ? 1 : 0);
    });
    GBitmap* blob = getBitmap("Data/Graphics/Blob.png");
    // The table rests on these two facts: only the ground has the unfiltered copy the opaque ways
    // need.
    ASSERT_TRUE(ground->bitmap && ground->unfiltered);
    ASSERT_TRUE(blob->bitmap && !blob->unfiltered);

    // noTrim turns off only the second switch: the ground keeps its opaque way, while the blob is
    // drawn whole.
    const DrawShortcuts all{}, noTrim{true, false};
    struct Case {
        const char* what;
        GBitmap* picture;
        float x, y, w, h, angle;
        int flags;
        float alpha, fieldScale;
        DrawShortcuts shortcuts;
        DrawPath path;
    };
    // Sizes and places are in field units and the scale is applied after them. The ground at 0.5
    // is 128 pixels wide, a whole number, but at 0.37 it is 94.72 and cannot land on whole pixels.
    // The blob at x 300 lies beyond the 256 pixel canvas at full scale, yet at 0.5 it comes to 150
    // and is drawn. At x -40, 32 units wide, it stays off the canvas.
    const Case cases[] = {
        {"ground at its own size", ground, 128, 128, 256, 256, 0, 0, 1, 1, all,
         DrawPath::OpaqueAsItIs},
        {"ground stretched over whole pixels", ground, 256, 256, 512, 512, 0, 0, 1, 1, all,
         DrawPath::OpaqueResized},
        {"ground in the half field", ground, 128, 128, 256, 256, 0, 0, 1, 0.5f, all,
         DrawPath::OpaqueResized},
        {"ground in a field off whole pixels", ground, 128, 128, 256, 256, 0, 0, 1, 0.37f, all,
         DrawPath::OpaqueScaled},
        {"ground half a pixel off", ground, 128.5f, 128, 256, 256, 0, 0, 1, 1, all,
         DrawPath::Whole},
        {"ground turned", ground, 128, 128, 256, 256, 0.3f, 0, 1, 1, all, DrawPath::Whole},
        {"ground faded", ground, 128, 128, 256, 256, 0, 0, 0.5f, 1, all, DrawPath::Whole},
        {"ground mirrored", ground, 128, 128, 256, 256, 0, ALLEGRO_FLIP_HORIZONTAL, 1, 1, all,
         DrawPath::Whole},
        {"ground without shortcuts", ground, 128, 128, 256, 256, 0, 0, 1, 1, PLAIN_DRAWING,
         DrawPath::Whole},
        {"ground without trimming", ground, 128, 128, 256, 256, 0, 0, 1, 1, noTrim,
         DrawPath::OpaqueAsItIs},
        {"blob with its clear border", blob, 50, 50, 32, 32, 0.7f, 0, 1, 1, all, DrawPath::Part},
        {"blob in the half field", blob, 50, 50, 32, 32, 0, 0, 1, 0.5f, all, DrawPath::Part},
        {"blob mirrored", blob, 50, 50, 32, 32, 0, ALLEGRO_FLIP_VERTICAL, 1, 1, all,
         DrawPath::Whole},
        {"blob without trimming", blob, 50, 50, 32, 32, 0, 0, 1, 1, noTrim, DrawPath::Whole},
        {"blob faded out", blob, 50, 50, 32, 32, 0, 0, 0, 1, all, DrawPath::Skipped},
        {"blob beyond the edge", blob, -40, 50, 32, 32, 0, 0, 1, 1, all, DrawPath::Skipped},
        {"blob beyond the half field's edge", blob, 300, 50, 32, 32, 0, 0, 1, 0.5f, all,
         DrawPath::Part},
        {"blob faded out, nothing skipped", blob, 50, 50, 32, 32, 0, 0, 0, 1, PLAIN_DRAWING,
         DrawPath::Whole},
    };
    for (const Case& c : cases) {
        ALLEGRO_TRANSFORM t;
        al_identity_transform(&t);
        al_scale_transform(&t, c.fieldScale, c.fieldScale);
        // The scale reaches drawBitmap through the current transform, not through an argument, so
        // it must be in use before the draw.
        al_use_transform(&t);
        const DrawShortcutsForTest shortcuts(c.shortcuts);
        std::vector<DrawRecord> rec;
        // The recorder points at a vector that dies with this pass. It is set back to null before
        // the ASSERT below, which may leave the test early.
        drawRecorder = &rec;
        setBlendWhiteAlpha(c.alpha);
        drawBitmap(c.picture, c.x, c.y, c.w, c.h, c.angle, c.flags);
        resetBlend();
        drawRecorder = nullptr;
        // A skipped draw leaves a record as well, with issued false, so one record is expected in
        // every case.
        ASSERT_EQ(rec.size(), 1u) << c.what;
        EXPECT_EQ(rec[0].path, c.path) << c.what;
        EXPECT_EQ(rec[0].issued, c.path != DrawPath::Skipped) << c.what;
    }
    // The transform outlives the loop, so the last case's scale is taken off here.
    ALLEGRO_TRANSFORM identity;
    al_identity_transform(&identity);
    al_use_transform(&identity);
}
