/*
 * Turns a sentence and its values into a list of parts, then measures, fits and draws that list
 * from left to right. Measuring and drawing share partWidth, so a prompt takes up just the width
 * it was fitted to. Prompts without a face skip all this and go to the plain text functions as one
 * string. Neighbouring runs of words are merged as parts are added, so a face or an end of the
 * prompt bounds each run built by promptOf.
 */
#include "screens/prompt.h"

#include "core/translate.h"
#include "render/textdraw.h"
#include "resources/fonts.h"

#include <allegro5/allegro_font.h>

#include <algorithm>

// Null means no recording. The vector belongs to whoever sets the pointer and must outlive the
// draws made while it is set.
std::vector<TextDrawRecord>* faceDrawRecorder = nullptr;

// A gap each side of a face, as parts of the text's size: the words around it
// bring their own spaces.
static const float FACE_GAP = 0.08f;

PromptValue faceValue(PadFace face) { return PromptValue{"", face}; }

Prompt wordsPrompt(const std::string& text) { return Prompt{{PromptPart{text, PAD_FACE_NONE}}}; }

// Empty text adds no part, and words after words extend the last part, so a run is measured and
// drawn as one string.
static void addWords(Prompt& p, const std::string& text) {
    if (text.empty()) return;
    if (!p.parts.empty() && p.parts.back().face == PAD_FACE_NONE) p.parts.back().text += text;
    else p.parts.push_back(PromptPart{text, PAD_FACE_NONE});
}

Prompt joined(const Prompt& a, const Prompt& b) {
    Prompt out = a;
    for (const PromptPart& part : b.parts)
        if (part.face == PAD_FACE_NONE) addWords(out, part.text);
        else out.parts.push_back(part);
    return out;
}

// Marks no translation holds, one for each value: fillIn places them by the
// sentence's own rules, and the prompt is cut where they landed.
static const char MARK = '\x1f';

// Each value is first filled in as a three-character mark, then the result is cut at the marks.
// "Press %s to resume" with Start becomes "Press ", mark 0, " to resume", and so three parts:
// words, face, words. A translation that swaps its places still gets the right values, since the
// mark carries the value's index.
Prompt promptOf(const std::string& sentence, const std::vector<PromptValue>& values) {
    std::vector<std::string> marks;
    // The index is a single digit, which keeps every mark three characters long, as the cutting
    // loop expects.
    for (size_t i = 0; i < values.size() && i < 9; ++i) marks.push_back(std::string{MARK, (char)('0' + i), MARK});
    std::string filled;
    switch (marks.size()) {
        case 0: filled = fillIn(sentence, {}); break;
        case 1: filled = fillIn(sentence, {marks[0]}); break;
        case 2: filled = fillIn(sentence, {marks[0], marks[1]}); break;
        case 3: filled = fillIn(sentence, {marks[0], marks[1], marks[2]}); break;
        default: filled = fillIn(sentence, {marks[0], marks[1], marks[2], marks[3]}); break;
    }
    Prompt p;
    std::string run;
    for (size_t i = 0; i < filled.size(); ++i) {
        // The bound on i + 2 is tested before the closing mark is read, so a lone mark near the
        // end stays ordinary text.
        if (filled[i] == MARK && i + 2 < filled.size() && filled[i + 2] == MARK) {
            // The words gathered so far must go in before the value, or they would land after it.
            addWords(p, run);
            run.clear();
            const PromptValue& v = values[(size_t)(filled[i + 1] - '0')];
            if (v.face == PAD_FACE_NONE) addWords(p, v.words);
            else p.parts.push_back(PromptPart{"", v.face});
            // Two here and one from the loop pass over the whole mark.
            i += 2;
        } else {
            run += filled[i];
        }
    }
    addWords(p, run);
    return p;
}

std::string promptText(const Prompt& prompt) {
    std::string text;
    for (const PromptPart& part : prompt.parts)
        text += part.face == PAD_FACE_NONE ? part.text : "[" + std::string(PAD_FACES[part.face].label) + "]";
    return text;
}

bool hasFaces(const Prompt& prompt) {
    return std::any_of(prompt.parts.begin(), prompt.parts.end(),
                       [](const PromptPart& p) { return p.face != PAD_FACE_NONE; });
}

static float partWidth(GFont* sized, GFont* family, const PromptPart& part, int size) {
    if (part.face == PAD_FACE_NONE) return textWidth(sized, part.text);
    // The gap is counted on both sides: at size 50 a face takes its own width plus 8 pixels.
    return padFaceWidth(family, part.face, size) + 2 * FACE_GAP * size;
}

float promptWidth(GFont* family, const Prompt& prompt, int size) {
    if (!family) return 0;
    GFont* sized = family->atSize(size);
    float w = 0;
    for (const PromptPart& part : prompt.parts) w += partWidth(sized, family, part, size);
    return w;
}

int promptSizeToFit(GFont* family, const Prompt& prompt, int size, float maxWidth) {
    if (!hasFaces(prompt)) return sizeToFit(family, promptText(prompt), size, maxWidth);
    if (!family || size <= 1) return size;
    const float wide = promptWidth(family, prompt, size);
    if (wide <= maxWidth || wide <= 0) return size;
    // Width grows roughly with size, so the first guess is a proportion: size 30 at 400 pixels
    // wide with 300 allowed gives 22. Rounding in the font can leave that slightly too wide, so
    // the loop steps down until it fits. Size 1 is the floor, even if the prompt is still wider
    // there.
    int fitted = std::max(1, (int)(size * maxWidth / wide));
    while (fitted > 1 && promptWidth(family, prompt, fitted) > maxWidth) --fitted;
    return fitted;
}

void drawOutlinedPrompt(GFont* family, const Prompt& prompt, float x, float y, int size, int flags,
                        ALLEGRO_COLOR colour) {
    if (!hasFaces(prompt)) {
        drawOutlinedText(family, promptText(prompt), x, y, size, flags, colour);
        return;
    }
    if (!family) return;
    const float w = promptWidth(family, prompt, size);
    float left = x;
    // Each part is drawn left-aligned, so the alignment of the whole is settled here once: centred
    // on x 400 with a width of 200, the first part starts at 300.
    if (flags & ALLEGRO_ALIGN_CENTRE) left -= w / 2;
    else if (flags & ALLEGRO_ALIGN_RIGHT) left -= w;
    GFont* sized = family->atSize(size);
    for (const PromptPart& part : prompt.parts) {
        const float pw = partWidth(sized, family, part, size);
        if (part.face == PAD_FACE_NONE) {
            drawOutlinedText(family, part.text, left, y, size, ALLEGRO_ALIGN_LEFT, colour);
        } else {
            // The face starts after its left gap, while left moves on by the full part width,
            // which leaves the right gap. The record holds the face alone, with both gaps taken
            // off.
            const float fx = left + FACE_GAP * size;
            drawPadFace(family, part.face, fx, y, size);
            if (faceDrawRecorder && sized && sized->font)
                faceDrawRecorder->push_back({sized->font, "[" + std::string(PAD_FACES[part.face].label) + "]", fx,
                                             y, colour, ALLEGRO_ALIGN_LEFT, pw - 2 * FACE_GAP * size,
                                             (float)al_get_font_line_height(sized->font), size, 0});
        }
        left += pw;
    }
}
