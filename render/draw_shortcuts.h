// The drawing's shortcuts, which leave the picture as the plain drawing makes it.
// They can be turned off for the drawing tests and the bench, which compare the
// two; the game never changes them.
#pragma once

struct DrawShortcuts {
    // A draw that cannot change a pixel is not handed to Allegro: a tint of alpha 0
    // (premultiplied, it adds nothing under our blender) or a picture wholly
    // outside the target's clipping rectangle. Opaque big pictures (the
    // background) go unblended, and unfiltered where they land on whole pixels,
    // or as a copy at their drawn size. Pixels stay the same.
    bool skipInvisible = true;
    // Only the part of a picture inside its border of fully transparent texels is
    // drawn. The look is the same, but not every pixel: the renderer snaps the
    // smaller quad's corners differently, so a pixel here and there along a sharp
    // edge comes out a little different (a few in a million in a heavy fight).
    // A faded draw leaves out more: under a tint of alpha a, a texel of alpha A
    // adds at most A * a / 255 to any channel, which rounds to nothing in an 8-bit
    // target while A * a < 0.5; so the part kept is that of the highest of
    // TRIM_LEVELS below which every texel stays under 0.45 (see trimLevelFor).
    bool trimPictures = true;
};

DrawShortcuts drawShortcuts();
void setDrawShortcuts(DrawShortcuts shortcuts);

// Sets the shortcuts while it lives and puts back the ones it found.
struct DrawShortcutsForTest {
    DrawShortcuts kept;
    explicit DrawShortcutsForTest(DrawShortcuts shortcuts) : kept(drawShortcuts()) {
        setDrawShortcuts(shortcuts);
    }
    ~DrawShortcutsForTest() { setDrawShortcuts(kept); }
    DrawShortcutsForTest(const DrawShortcutsForTest&) = delete;
    DrawShortcutsForTest& operator=(const DrawShortcutsForTest&) = delete;
};

// Every shortcut off: each call drawn whole, blended and filtered.
const DrawShortcuts PLAIN_DRAWING{false, false};
