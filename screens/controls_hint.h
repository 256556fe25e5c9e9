// The controls picture in the corner: the shipped one while the keys are the
// defaults, else one drawn with the keys actually bound.
#pragma once

#include "input/bindings.h"
#include "screens/prompt.h"

#include <allegro5/allegro.h>

#include <string>
#include <vector>

class GBitmap;

// One line of the hint: pairs of keys and what they do.
struct HintLine {
    std::vector<std::pair<std::string, std::string>> parts;
};

// True when every action the picture names has its default keys.
bool controlsHintIsDefault(const Bindings& bindings);

// The lines of the hint for these bindings: "W A S D drive, Shift boost" and on.
std::vector<HintLine> controlsHintLines(const Bindings& bindings);

// The shipped picture's size, which a picture drawn for other keys keeps at least.
const int CONTROLS_HINT_LEAST_WIDTH = 236;
const int CONTROLS_HINT_HEIGHT = 146;

// The picture of these lines, as the shipped one is drawn; the caller's to destroy.
ALLEGRO_BITMAP* drawControlsHint(const std::vector<HintLine>& lines);

// One line of the hint with the pad in hand: the pad's faces and what they do.
// An action the pad has no button for is left out, and a line left empty too.
struct PadHintLine {
    std::vector<std::pair<Prompt, std::string>> parts;
};
std::vector<PadHintLine> padHintLines(const Bindings& bindings);

// "Data/Graphics/Controls.png", or the picture drawn once for activeBindings;
// with the pad in hand, one drawn with its faces.
GBitmap* controlsHintPicture();
