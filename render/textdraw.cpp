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
    // Size -1 means the font object as it is; another size comes from atSize.
    if (size == -1 || size == font->size) return font;
    return font->atSize(size);
}

static bool hasOnlyAscii(const std::string& text) {
    for (char c : text)
        if ((unsigned char)c >= 0x80) return false;
    return true;
}

// Whether the game font draws the letter itself (a letter it lacks is the fallback's);
// a blank has no ink either way and stays with the font.
static bool ownGlyph(ALLEGRO_FONT* own, int c) {
    if (c == ' ' || c == '\t') return true;
    int x, y, w, h = 0;
    return al_get_glyph_dimensions(own, c, &x, &y, &w, &h) && h > 0;
}

// The fallback face is sized by its capitals, so its ascent is the larger: drawn from
// the same top its letters would stand lower than the font's. Its runs are drawn
// raised by the difference, so that both share one baseline.
static void drawOnOneBaseline(GFont* sized, ALLEGRO_COLOR colour, float x, float y, int flags,
                              const std::string& text) {
    ALLEGRO_FONT* own = sized->font;
    ALLEGRO_FONT* fallback = sized->fallback;
    if (!fallback || hasOnlyAscii(text)) {
        al_draw_text(own, colour, x, y, flags, text.c_str());
        return;
    }
    // Split into runs while the fallback is unchained, so a query finds the font's own glyphs.
    std::vector<std::pair<std::string, bool>> runs;  // text, drawn by the fallback
    al_set_fallback_font(own, nullptr);
    ALLEGRO_USTR_INFO info;
    const ALLEGRO_USTR* u = al_ref_cstr(&info, text.c_str());
    int pos = 0;
    for (;;) {
        const int start = pos;
        const int c = al_ustr_get_next(u, &pos);
        if (c < 0) break;
        const bool theirs = !ownGlyph(own, c) && al_get_glyph_width(fallback, c) > 0;
        if (runs.empty() || runs.back().second != theirs) runs.push_back({"", theirs});
        runs.back().first.append(text, start, pos - start);
    }
    al_set_fallback_font(own, fallback);
    const float total = (float)al_get_text_width(own, text.c_str());
    float left = x;
    if (flags & ALLEGRO_ALIGN_CENTRE) left -= total / 2;
    else if (flags & ALLEGRO_ALIGN_RIGHT) left -= total;
    const float lift = (float)(al_get_font_ascent(fallback) - al_get_font_ascent(own));
    for (const auto& [run, theirs] : runs) {
        al_draw_text(theirs ? fallback : own, colour, left, theirs ? y - lift : y, ALLEGRO_ALIGN_LEFT,
                     run.c_str());
        left += al_get_text_width(own, run.c_str());
    }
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
        drawOnOneBaseline(sized, premultiplied(colour), x, y, flags, text);
    }
    resetBlend();
}

static void drawWithOutline(GFont* font, const std::string& text, float x, float y, int size, int flags,
                            ALLEGRO_COLOR colour, ALLEGRO_COLOR black) {
    drawText(font, text, x - 1, y, size, flags, black);
    drawText(font, text, x + 1, y, size, flags, black);
    drawText(font, text, x, y - 1, size, flags, black);
    drawText(font, text, x, y + 1, size, flags, black);
    drawText(font, text, x, y, size, flags, colour);
}

void drawOutlinedText(GFont* font, const std::string& text, float x, float y, int size, int flags,
                      ALLEGRO_COLOR colour) {
    drawWithOutline(font, text, x, y, size, flags, colour, al_map_rgb(0, 0, 0));
}

void drawFadingOutlinedText(GFont* font, const std::string& text, float x, float y, int size, int flags,
                            ALLEGRO_COLOR colour) {
    drawWithOutline(font, text, x, y, size, flags, colour, al_map_rgba_f(0, 0, 0, colour.a));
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
