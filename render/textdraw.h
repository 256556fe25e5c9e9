// Text in a colour at a pixel size, plain or with a one-pixel black outline.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <string>
#include <vector>

class GFont;

void drawText(GFont* font, const std::string& text, float x, float y, int size, int flags,
              ALLEGRO_COLOR colour);
void drawOutlinedText(GFont* font, const std::string& text, float x, float y, int size, int flags,
                      ALLEGRO_COLOR colour);
// The same with the outline as translucent as the colour: a text fading out
// leaves no black ghost of itself.
void drawFadingOutlinedText(GFont* font, const std::string& text, float x, float y, int size, int flags,
                            ALLEGRO_COLOR colour);
float textWidth(GFont* font, const std::string& text);
// The line height of the family at that size; 0 when it has no face.
float textLineHeight(GFont* family, int size);

// The size, at most `size`, at which the family draws text no wider than maxWidth.
int sizeToFit(GFont* family, const std::string& text, int size, float maxWidth);

// Every text that reaches Allegro is counted, and recorded when a recorder is
// set (tests check the outline copies with it).
struct TextDrawRecord {
    ALLEGRO_FONT* font;
    std::string text;
    float x, y;
    ALLEGRO_COLOR colour;
    int flags;  // the alignment: where x is on the text
    float width, lineHeight;  // in pixels, as drawn
    int size, fallbackSize;   // the font's and its fallback face's (0: none)
};
extern long textDrawCount;
extern std::vector<TextDrawRecord>* textDrawRecorder;
