// The pad's buttons as the prompts draw them: small shapes of their own in
// place of a key's name, one row of PAD_FACES each.
#pragma once

#include <allegro5/allegro.h>

class GFont;

enum PadFace {
    PAD_FACE_NONE = -1,
    PAD_FACE_A,
    PAD_FACE_B,
    PAD_FACE_X,
    PAD_FACE_Y,
    PAD_FACE_LB,
    PAD_FACE_RB,
    PAD_FACE_LT,
    PAD_FACE_RT,
    PAD_FACE_START,
    PAD_FACE_BACK,
    PAD_FACE_LEFT_STICK,
    PAD_FACE_RIGHT_STICK,
    PAD_FACE_DPAD,
    PAD_FACE_COUNT
};

enum PadFaceShape {
    PAD_SHAPE_ROUND,  // a filled circle in the button's colour, its letter on it
    PAD_SHAPE_BAR,    // a rounded rectangle with its name: shoulders, triggers, Start, Back
    PAD_SHAPE_STICK,  // a ring round a circle, L or R on it
    PAD_SHAPE_CROSS,  // the D-pad
};

struct PadFaceRow {
    PadFace id;            // its value, the same as its place in PAD_FACES
    const char* label;     // what is printed on it, as on the pad (never translated)
    PadFaceShape shape;
    ALLEGRO_COLOR colour;  // its fill
    int slots[5];          // the input slots (input/input.h) it stands for; 0 ends the list
};

extern const PadFaceRow PAD_FACES[PAD_FACE_COUNT];

// The face of a pad slot (INPUT_SLOT_PAD_A and on), or PAD_FACE_NONE.
PadFace padFaceOfSlot(int slot);

// A face beside text of `size` pixels of the family: its width, and drawn with its
// top left where the text's line would start (the y of drawText).
float padFaceWidth(GFont* family, PadFace face, int size);
void drawPadFace(GFont* family, PadFace face, float x, float y, int size);
// How far below the line's top a face's centre is.
float padFaceMiddle(GFont* family, int size);

// The face of an action's first pad binding, or PAD_FACE_NONE when the pad has none.
struct Bindings;
PadFace actionPadFace(const Bindings& bindings, int action);

// The menus' own pad controls, fixed as their keys are (input/command.cpp):
// the left stick moves, A chooses, B goes back.
const PadFace MENU_PAD_MOVE = PAD_FACE_LEFT_STICK;
const PadFace MENU_PAD_CHOOSE = PAD_FACE_A;
const PadFace MENU_PAD_BACK = PAD_FACE_B;
