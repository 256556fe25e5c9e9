/*
 * Draws a gamepad's buttons, sticks and cross as small pictures that sit in a line of text, and
 * finds which picture belongs to an input slot or an action. The PAD_FACES table gives each face
 * its label, shape, colour and slots. Measuring and drawing both take their sizes from faceBox, so
 * a line laid out with padFaceWidth has just the room that drawPadFace fills at the same font and
 * size.
 */
#include "screens/pad_faces.h"

#include "input/bindings.h"
#include "input/input.h"
#include "render/draw.h"
#include "resources/fonts.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>

static const ALLEGRO_COLOR GREEN{0.16f, 0.66f, 0.22f, 1};
static const ALLEGRO_COLOR RED{0.85f, 0.18f, 0.16f, 1};
static const ALLEGRO_COLOR BLUE{0.16f, 0.4f, 0.9f, 1};
static const ALLEGRO_COLOR YELLOW{0.95f, 0.76f, 0.1f, 1};
static const ALLEGRO_COLOR GREY{0.24f, 0.25f, 0.28f, 1};

// Rows must stand in the order of the PadFace values: measuring and drawing use the face as an
// index here, while padFaceOfSlot returns the row's id.
const PadFaceRow PAD_FACES[PAD_FACE_COUNT] = {
    {PAD_FACE_A, "A", PAD_SHAPE_ROUND, GREEN, {INPUT_SLOT_PAD_A}},
    {PAD_FACE_B, "B", PAD_SHAPE_ROUND, RED, {INPUT_SLOT_PAD_B}},
    {PAD_FACE_X, "X", PAD_SHAPE_ROUND, BLUE, {INPUT_SLOT_PAD_X}},
    {PAD_FACE_Y, "Y", PAD_SHAPE_ROUND, YELLOW, {INPUT_SLOT_PAD_Y}},
    {PAD_FACE_LB, "LB", PAD_SHAPE_BAR, GREY, {INPUT_SLOT_PAD_LEFT_SHOULDER}},
    {PAD_FACE_RB, "RB", PAD_SHAPE_BAR, GREY, {INPUT_SLOT_PAD_RIGHT_SHOULDER}},
    {PAD_FACE_LT, "LT", PAD_SHAPE_BAR, GREY, {INPUT_SLOT_PAD_LEFT_TRIGGER}},
    {PAD_FACE_RT, "RT", PAD_SHAPE_BAR, GREY, {INPUT_SLOT_PAD_RIGHT_TRIGGER}},
    {PAD_FACE_START, "Start", PAD_SHAPE_BAR, GREY, {INPUT_SLOT_PAD_START}},
    {PAD_FACE_BACK, "Back", PAD_SHAPE_BAR, GREY, {INPUT_SLOT_PAD_BACK}},
    {PAD_FACE_LEFT_STICK, "L", PAD_SHAPE_STICK, GREY,
     {INPUT_SLOT_PAD_UP, INPUT_SLOT_PAD_DOWN, INPUT_SLOT_PAD_LEFT, INPUT_SLOT_PAD_RIGHT,
      INPUT_SLOT_PAD_LEFT_STICK}},
    {PAD_FACE_RIGHT_STICK, "R", PAD_SHAPE_STICK, GREY, {INPUT_SLOT_PAD_RIGHT_STICK}},
    {PAD_FACE_DPAD, "", PAD_SHAPE_CROSS, GREY,
     {INPUT_SLOT_DPAD_UP, INPUT_SLOT_DPAD_DOWN, INPUT_SLOT_DPAD_LEFT, INPUT_SLOT_DPAD_RIGHT}},
};

PadFace padFaceOfSlot(int slot) {
    // Slot 0 means no input, and is turned away before the search because the unfilled places in a
    // row's slots hold 0 and would match.
    if (slot == 0) return PAD_FACE_NONE;
    for (const PadFaceRow& row : PAD_FACES)
        for (int s : row.slots)
            if (s == slot) return row.id;
    return PAD_FACE_NONE;
}

// The face stands as tall as the text's capitals and a little more, centred on them.
struct FaceBox {
    float height, middle;  // middle: from the line's top
    int labelSize;
};

// Without a loaded font the measures are estimated from the size: 20 gives an ascent of 18, so a
// height of 17.1, a middle of 10.44 and a label of size 10. The lower limits keep a face visible
// in tiny text.
static FaceBox faceBox(GFont* family, int size) {
    GFont* sized = family ? family->atSize(size) : nullptr;
    const float ascent = sized && sized->font ? (float)al_get_font_ascent(sized->font) : size * 0.9f;
    const float line = sized && sized->font ? (float)al_get_font_line_height(sized->font) : size * 1.15f;
    FaceBox box;
    box.height = std::max(6.0f, ascent * 0.95f);
    box.middle = std::min(line / 2, ascent * 0.58f);
    box.labelSize = std::max(5, (int)(box.height * 0.64f));
    return box;
}

static GFont* labelFont(GFont* family, const FaceBox& box) {
    return family ? family->atSize(box.labelSize) : nullptr;
}

// Without a font the guess is the width of about one character, whatever the label's length.
static float labelWidth(GFont* family, const FaceBox& box, const char* label) {
    GFont* f = labelFont(family, box);
    return f && f->font ? (float)al_get_text_width(f->font, label) : box.labelSize * 0.6f;
}

float padFaceMiddle(GFont* family, int size) { return faceBox(family, size).middle; }

// A face outside the table takes no room, and drawPadFace draws nothing for it. A bar grows with
// its label but stays wider than tall: at height 20 a label of 24 gives 36, and one of 10 gives
// the least, 26. The other shapes are as wide as they are tall.
float padFaceWidth(GFont* family, PadFace face, int size) {
    if (face < 0 || face >= PAD_FACE_COUNT) return 0;
    const FaceBox box = faceBox(family, size);
    if (PAD_FACES[face].shape == PAD_SHAPE_BAR)
        return std::max(box.height * 1.3f, labelWidth(family, box, PAD_FACES[face].label) + box.height * 0.6f);
    return box.height;
}

// A label centred on (cx, cy), straight to the library: it is part of the picture,
// not a text of its own.
static void drawLabel(GFont* family, const FaceBox& box, const char* label, float cx, float cy,
                      ALLEGRO_COLOR colour) {
    GFont* f = labelFont(family, box);
    if (!f || !f->font || !*label) return;
    // Capitals fill the upper part of a line, so the text starts 0.55 of the ascent above cy to
    // look centred.
    const float top = cy - al_get_font_ascent(f->font) * 0.55f;
    // resetBlend below ends this tint, so any early return belongs above this line.
    setBlendTint(colour);
    al_draw_text(f->font, premultiplied(colour), cx, top, ALLEGRO_ALIGN_CENTRE, label);
    resetBlend();
}

// x is the face's left edge and y the top of the text line, not of the face; box.middle brings it
// to the height of the capitals.
void drawPadFace(GFont* family, PadFace face, float x, float y, int size) {
    if (face < 0 || face >= PAD_FACE_COUNT) return;
    const PadFaceRow& row = PAD_FACES[face];
    const FaceBox box = faceBox(family, size);
    const float w = padFaceWidth(family, face, size), h = box.height;
    const float cx = x + w / 2, cy = y + box.middle, r = h / 2;
    const ALLEGRO_COLOR rim = al_map_rgb(0, 0, 0), white{1, 1, 1, 1};
    const ALLEGRO_COLOR fill = premultiplied(row.colour);
    // The rim grows with the face, 2 pixels at a height of 28, and is never thinner than 1.
    const float edge = std::max(1.0f, h / 14);
    switch (row.shape) {
        case PAD_SHAPE_ROUND:
            al_draw_filled_circle(cx, cy, r, fill);
            al_draw_circle(cx, cy, r, rim, edge);
            drawLabel(family, box, row.label, cx, cy, white);
            break;
        case PAD_SHAPE_BAR:
            al_draw_filled_rounded_rectangle(x, cy - r * 0.88f, x + w, cy + r * 0.88f, r * 0.5f, r * 0.5f, fill);
            al_draw_rounded_rectangle(x, cy - r * 0.88f, x + w, cy + r * 0.88f, r * 0.5f, r * 0.5f, rim, edge);
            drawLabel(family, box, row.label, cx, cy, white);
            break;
        case PAD_SHAPE_STICK:
            // A dark disc with a smaller cap on it; the rim is white, as a black one would be lost
            // against the disc.
            al_draw_filled_circle(cx, cy, r, premultiplied(ALLEGRO_COLOR{0.1f, 0.1f, 0.12f, 1}));
            al_draw_filled_circle(cx, cy, r * 0.72f, fill);
            al_draw_circle(cx, cy, r, white, edge);
            drawLabel(family, box, row.label, cx, cy, white);
            break;
        case PAD_SHAPE_CROSS: {
            const float arm = r * 0.36f;
            al_draw_filled_rectangle(cx - r, cy - arm, cx + r, cy + arm, fill);
            al_draw_filled_rectangle(cx - arm, cy - r, cx + arm, cy + r, fill);
            al_draw_rectangle(cx - r, cy - arm, cx + r, cy + arm, rim, edge);
            al_draw_rectangle(cx - arm, cy - r, cx + arm, cy + r, rim, edge);
            // Both outlines run through the middle of the cross. Filling the centre again, last
            // and inset by the rim's width, wipes those lines and leaves one outline around the
            // whole.
            al_draw_filled_rectangle(cx - arm + edge, cy - arm + edge, cx + arm - edge, cy + arm - edge, fill);
            break;
        }
    }
}

// The first binding that has a face wins, in the order bindingsOf gives them; those without one
// are passed over.
PadFace actionPadFace(const Bindings& bindings, int action) {
    for (const Binding& b : bindingsOf(bindings, action, true))
        if (padFaceOfSlot(b.slot) != PAD_FACE_NONE) return padFaceOfSlot(b.slot);
    return PAD_FACE_NONE;
}
