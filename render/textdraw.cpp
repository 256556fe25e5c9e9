#include "render/textdraw.h"

#include "render/draw.h"
#include "resources/fonts.h"
#include "resources/resource.h"

#include <allegro5/allegro_font.h>

#include <algorithm>

long textDrawCount = 0;
std::vector<TextDrawRecord>* textDrawRecorder = nullptr;

static GFont* fontForSize(GFont* font, int size) {
    if (!font) return nullptr;
    if (size == -1 || size == font->size) return font;
    return font->atSize(size);
}

void drawText(GFont* font, const std::string& text, float x, float y, int size, int flags,
              ALLEGRO_COLOR colour) {
    GFont* sized = fontForSize(font, size);
    setBlendTint(colour);
    if (sized && sized->font) {
        ++textDrawCount;
        if (textDrawRecorder)
            textDrawRecorder->push_back({sized->font, text, x, y, colour, flags,
                                         (float)al_get_text_width(sized->font, text.c_str()),
                                         (float)al_get_font_line_height(sized->font), sized->size,
                                         sized->fallback ? sized->fallbackSize : 0});
        al_draw_text(sized->font, premultiplied(colour), x, y, flags, text.c_str());
    }
    resetBlend();
}

void drawOutlinedText(GFont* font, const std::string& text, float x, float y, int size, int flags,
                      ALLEGRO_COLOR colour) {
    const ALLEGRO_COLOR black = al_map_rgb(0, 0, 0);
    drawText(font, text, x - 1, y, size, flags, black);
    drawText(font, text, x + 1, y, size, flags, black);
    drawText(font, text, x, y - 1, size, flags, black);
    drawText(font, text, x, y + 1, size, flags, black);
    drawText(font, text, x, y, size, flags, colour);
}

float textWidth(GFont* font, const std::string& text) {
    if (!font || !font->font) return 0;
    return (float)al_get_text_width(font->font, text.c_str());
}

float textLineHeight(GFont* family, int size) {
    GFont* sized = fontForSize(family, size);
    if (!sized || !sized->font) return 0;
    return (float)al_get_font_line_height(sized->font);
}

int sizeToFit(GFont* family, const std::string& text, int size, float maxWidth) {
    if (!family || size <= 1) return size;
    const float wide = textWidth(family->atSize(size), text);
    if (wide <= maxWidth || wide <= 0) return size;
    // Widths grow with the size, a little less than in step: one correction is enough.
    int fitted = std::max(1, (int)(size * maxWidth / wide));
    while (fitted > 1 && textWidth(family->atSize(fitted), text) > maxWidth) --fitted;
    return fitted;
}

// Greedy: as many words as fit on each line; a word wider than the whole line
// stands alone. Runs of spaces collapse; a line break in the text is kept.
std::vector<std::string> wrapText(GFont* font, const std::string& text, float maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    std::string word;
    bool lineOpen = false;

    auto placeWord = [&]() {
        if (word.empty()) return;
        if (line.empty()) {
            line = word;
        } else if (textWidth(font, line + " " + word) <= maxWidth) {
            line += " " + word;
        } else {
            lines.push_back(line);
            line = word;
        }
        lineOpen = true;
        word.clear();
    };

    for (char c : text) {
        if (c == ' ') {
            placeWord();
        } else if (c == '\n') {
            placeWord();
            lines.push_back(line);
            line.clear();
            lineOpen = false;
        } else {
            word += c;
        }
    }
    placeWord();
    if (lineOpen) lines.push_back(line);
    return lines;
}
