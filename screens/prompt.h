// A line the player reads that names controls: runs of translated words with the
// pad's button faces between them. With the keyboard in hand a prompt is one run
// of words, drawn as any text is.
#pragma once

#include "render/textdraw.h"
#include "screens/pad_faces.h"

#include <allegro5/allegro.h>

#include <string>
#include <vector>

class GFont;

struct PromptPart {
    std::string text;               // a run of words, or empty for a face
    PadFace face = PAD_FACE_NONE;
};

struct Prompt {
    std::vector<PromptPart> parts;
};

// What fills one %s of a sentence: words, or a face.
struct PromptValue {
    std::string words;
    PadFace face = PAD_FACE_NONE;
};
PromptValue faceValue(PadFace face);

// A prompt of words alone.
Prompt wordsPrompt(const std::string& text);
// The sentence, looked up already, with its places (%s, or %1$s as a language
// orders them) filled by the values in their order: faces between runs of words.
Prompt promptOf(const std::string& sentence, const std::vector<PromptValue>& values);

// Words and faces after each other.
Prompt joined(const Prompt& a, const Prompt& b);

// The prompt as text, each face as its label in brackets ("Press [Start] to resume"):
// for the log, for tests and for naming a picture drawn with it.
std::string promptText(const Prompt& prompt);
bool hasFaces(const Prompt& prompt);

float promptWidth(GFont* family, const Prompt& prompt, int size);
// The size, at most `size`, at which the prompt is no wider than maxWidth.
int promptSizeToFit(GFont* family, const Prompt& prompt, int size, float maxWidth);
// Drawn as drawOutlinedText draws one text (x at its left, centre or right by
// flags); a prompt of words alone is exactly that text.
void drawOutlinedPrompt(GFont* family, const Prompt& prompt, float x, float y, int size, int flags,
                        ALLEGRO_COLOR colour);

// Every face a prompt draws is recorded here when a recorder is set: its label
// in brackets, where it went and how wide it was (tests measure lines with it).
extern std::vector<TextDrawRecord>* faceDrawRecorder;
