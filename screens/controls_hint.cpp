#include "screens/controls_hint.h"

#include "core/translate.h"
#include "input/device_in_hand.h"
#include "render/draw.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "screens/game_font.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>

static const int HINT_ACTIONS[] = {
    ACTION_THROTTLE,        ACTION_REVERSE,    ACTION_STEER_LEFT, ACTION_STEER_RIGHT,
    ACTION_BOOST,           ACTION_FIRE_GUN,   ACTION_FIRE_WEAPON, ACTION_PREVIOUS_WEAPON,
    ACTION_NEXT_WEAPON,     ACTION_WEAPON_1,   ACTION_WEAPON_2,   ACTION_WEAPON_3,
    ACTION_WEAPON_4,        ACTION_WEAPON_5,   ACTION_WEAPON_6,   ACTION_QUIT,
};

bool controlsHintIsDefault(const Bindings& bindings) {
    for (int action : HINT_ACTIONS)
        if (!actionHasDefaultKeys(bindings, action)) return false;
    return true;
}

std::vector<HintLine> controlsHintLines(const Bindings& bindings) {
    auto key = [&](int action) { return actionLabel(bindings, action); };
    // Boost has a line of its own: beside driving the picture grew so wide that
    // it met the Game Over title.
    std::vector<HintLine> lines(6);
    lines[0].parts = {{key(ACTION_THROTTLE) + " " + key(ACTION_STEER_LEFT) + " " +
                           key(ACTION_REVERSE) + " " + key(ACTION_STEER_RIGHT),
                       tr("drive")}};
    lines[1].parts = {{key(ACTION_BOOST), tr("boost")}};
    lines[2].parts = {{key(ACTION_FIRE_GUN), tr("machine gun")}};
    lines[3].parts = {{key(ACTION_FIRE_WEAPON), tr("weapon")}};
    lines[4].parts = {{key(ACTION_PREVIOUS_WEAPON) + "/" + key(ACTION_NEXT_WEAPON) + ", " +
                           key(ACTION_WEAPON_1) + "-" + key(ACTION_WEAPON_6),
                       tr("choose")}};
    lines[5].parts = {{key(ACTION_QUIT), tr("quit")}};
    return lines;
}

// The distinct faces of the actions' pad buttons, in order, between separators.
static Prompt facesOf(const Bindings& bindings, std::initializer_list<int> actions, const char* between) {
    Prompt keys;
    std::vector<PadFace> seen;
    for (int action : actions) {
        const PadFace face = actionPadFace(bindings, action);
        if (face == PAD_FACE_NONE || std::find(seen.begin(), seen.end(), face) != seen.end()) continue;
        if (!seen.empty()) keys.parts.push_back(PromptPart{between, PAD_FACE_NONE});
        keys.parts.push_back(PromptPart{"", face});
        seen.push_back(face);
    }
    return keys;
}

// Every pad binding of one action, one face each.
static Prompt allFacesOf(const Bindings& bindings, int action) {
    Prompt keys;
    for (const Binding& b : bindingsOf(bindings, action, true)) {
        const PadFace face = padFaceOfSlot(b.slot);
        if (face == PAD_FACE_NONE) continue;
        if (!keys.parts.empty()) keys.parts.push_back(PromptPart{"/", PAD_FACE_NONE});
        keys.parts.push_back(PromptPart{"", face});
    }
    return keys;
}

std::vector<PadHintLine> padHintLines(const Bindings& bindings) {
    const std::vector<std::vector<std::pair<Prompt, std::string>>> wanted = {
        {{facesOf(bindings, {ACTION_THROTTLE, ACTION_STEER_LEFT, ACTION_REVERSE, ACTION_STEER_RIGHT}, " "),
          tr("drive")}},
        {{allFacesOf(bindings, ACTION_BOOST), tr("boost")}},
        {{allFacesOf(bindings, ACTION_FIRE_GUN), tr("machine gun")}},
        // The right stick aims wherever the bindings are: it is no action.
        {{allFacesOf(bindings, ACTION_FIRE_WEAPON), tr("weapon")},
         {Prompt{{PromptPart{"", PAD_FACE_RIGHT_STICK}}}, tr("aim")}},
        {{facesOf(bindings, {ACTION_PREVIOUS_WEAPON, ACTION_NEXT_WEAPON}, "/"), tr("choose")}},
        {{facesOf(bindings, {ACTION_QUIT}, ""), tr("quit")}},
    };
    std::vector<PadHintLine> lines;
    for (const auto& parts : wanted) {
        PadHintLine line;
        for (const auto& part : parts)
            if (hasFaces(part.first)) line.parts.push_back(part);
        if (!line.parts.empty()) lines.push_back(line);
    }
    return lines;
}

// The shipped picture's look: a dark rounded panel with a sand-coloured rim,
// the keys in amber and what they do in off-white, each with a drop shadow.
static const ALLEGRO_COLOR PANEL{0.07f, 0.06f, 0.04f, 0.66f};
static const ALLEGRO_COLOR RIM{0.85f, 0.72f, 0.45f, 0.9f};
static const ALLEGRO_COLOR AMBER{1.0f, 0.8f, 0.35f, 1};
static const ALLEGRO_COLOR OFF_WHITE{0.96f, 0.94f, 0.88f, 1};
static const ALLEGRO_COLOR SHADOW{0, 0, 0, 0.8f};
// 12 px capitals at 1280 x 800, where the picture is shown at 800 / 768 of its size.
static const int TEXT_SIZE = 18;
static const float LINE_STEP = 22;
// The pad's faces stand taller than the words, to be read at this size.
static const int FACE_SIZE = 24;

static ALLEGRO_BITMAP* drawHint(const std::vector<PadHintLine>& lines) {
    GFont* family = getFont(GAME_FONT);
    GFont* font = family->atSize(TEXT_SIZE);
    auto width = [&](const std::string& text) { return textWidth(font, text); };
    auto keysWidth = [&](const Prompt& keys) {
        float w = 0;
        for (const PromptPart& k : keys.parts)
            w += k.face == PAD_FACE_NONE ? width(k.text) : padFaceWidth(family, k.face, FACE_SIZE) + 2;
        return w;
    };
    float widest = 0;
    for (const PadHintLine& line : lines) {
        float w = 0;
        for (const auto& part : line.parts) w += keysWidth(part.first) + width("  " + part.second) + 16;
        widest = std::max(widest, w - 16);
    }
    const int w = std::max(CONTROLS_HINT_LEAST_WIDTH, (int)widest + 22);
    const int h = CONTROLS_HINT_HEIGHT;
    ALLEGRO_BITMAP* picture = al_create_bitmap(w, h);
    if (!picture) return nullptr;
    setTarget(picture);
    al_clear_to_color(al_map_rgba_f(0, 0, 0, 0));
    al_draw_filled_rounded_rectangle(1.5f, 1.5f, w - 1.5f, h - 1.5f, 8, 8, premultiplied(PANEL));
    al_draw_rounded_rectangle(1.5f, 1.5f, w - 1.5f, h - 1.5f, 8, 8, premultiplied(RIM), 1.5f);
    float y = 10;
    auto shadowed = [&](const std::string& text, float& x, ALLEGRO_COLOR colour) {
        drawText(font, text, x + 1, y + 1, TEXT_SIZE, ALLEGRO_ALIGN_LEFT, SHADOW);
        drawText(font, text, x, y, TEXT_SIZE, ALLEGRO_ALIGN_LEFT, colour);
        x += width(text);
    };
    for (const PadHintLine& line : lines) {
        float x = 11;
        for (const auto& part : line.parts) {
            for (const PromptPart& k : part.first.parts) {
                if (k.face == PAD_FACE_NONE) {
                    shadowed(k.text, x, AMBER);
                    continue;
                }
                const float lift = padFaceMiddle(family, FACE_SIZE) - padFaceMiddle(family, TEXT_SIZE);
                drawPadFace(family, k.face, x + 1, y - lift, FACE_SIZE);
                x += padFaceWidth(family, k.face, FACE_SIZE) + 2;
            }
            shadowed("  " + part.second, x, OFF_WHITE);
            x += 16;
        }
        y += LINE_STEP;
    }
    targetBackbuffer();
    return picture;
}

// The keyboard's lines drawn as the pad's are: their keys are words alone.
static std::vector<PadHintLine> asDrawn(const std::vector<HintLine>& keyboard) {
    std::vector<PadHintLine> lines;
    for (const HintLine& line : keyboard) {
        PadHintLine drawn;
        for (const auto& part : line.parts) drawn.parts.push_back({wordsPrompt(part.first), part.second});
        lines.push_back(drawn);
    }
    return lines;
}

ALLEGRO_BITMAP* drawControlsHint(const std::vector<HintLine>& lines) { return drawHint(asDrawn(lines)); }

GBitmap* controlsHintPicture() {
    // The shipped picture is in English, and names keys.
    if (!padInHand() && controlsHintIsDefault(activeBindings) && languageInUse() == "en")
        return getBitmapOfItsOwn("Data/Graphics/Controls.png");
    // Drawn once for each set of keys; the cache keeps it under its own text, so
    // the rounds after a change show the keys then in force.
    const std::vector<PadHintLine> lines =
        padInHand() ? padHintLines(activeBindings) : asDrawn(controlsHintLines(activeBindings));
    std::string name = padInHand() ? "Controls hint (pad):" : "Controls hint:";
    for (const PadHintLine& line : lines)
        for (const auto& part : line.parts) name += " [" + promptText(part.first) + "] " + part.second;
    if (GBitmap* b = cachedBitmap(name)) return b;
    GBitmap* made = adoptBitmap(name, drawHint(lines));
    return made ? made : getBitmapOfItsOwn("Data/Graphics/Controls.png");
}
