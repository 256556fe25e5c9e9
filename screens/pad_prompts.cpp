/*
 * Puts together each pad prompt from a translated sentence and the values for its %s places.
 * Prompts for play look the faces up in the bindings with actionPadFace, so they follow what the
 * player has bound; the menu footers use the fixed MENU_PAD faces. Values go to promptOf in the
 * order the sentence names them, so a reworded sentence needs its list kept in step.
 */
#include "screens/pad_prompts.h"

#include "core/translate.h"

Prompt padPausedPrompt(const Bindings& bindings) {
    const PadFace pause = actionPadFace(bindings, ACTION_PAUSE);
    const PadFace quit = actionPadFace(bindings, ACTION_QUIT);
    // Pause decides whether there is a prompt at all: with no pad button for it the result is
    // empty, even when Quit has one.
    if (pause == PAD_FACE_NONE) return Prompt{};
    if (quit == PAD_FACE_NONE) return promptOf(tr("Press %s to resume"), {faceValue(pause)});
    return promptOf(tr("Press %s to resume, %s to quit"), {faceValue(pause), faceValue(quit)});
}

Prompt padScoresFooter() {
    return promptOf(tr("%s or %s: back"), {faceValue(MENU_PAD_BACK), faceValue(MENU_PAD_CHOOSE)});
}

Prompt padOptionsFooter() {
    return promptOf(tr("%s up and down: choose, left and right: change, %s: back"),
                    {faceValue(MENU_PAD_MOVE), faceValue(MENU_PAD_BACK)});
}

Prompt padControlsFooter() {
    return promptOf(tr("%s: change the key, %s: back"), {faceValue(MENU_PAD_CHOOSE), faceValue(MENU_PAD_BACK)});
}

// The action indexes ACTIONS unchecked, so it must be a valid one.
Prompt padAwaitingFooter(int action) {
    return promptOf(tr("Press the new key or button for %s, %s cancels"),
                    {PromptValue{tr(ACTIONS[action].words)}, faceValue(MENU_PAD_BACK)});
}

Prompt padGameOverPrompt(const Bindings& bindings, bool replayOffered) {
    const PadFace again = actionPadFace(bindings, ACTION_PLAY_AGAIN);
    // A replay not offered counts as an unbound button, so both cases end in the shorter sentence
    // below.
    const PadFace watch = replayOffered ? actionPadFace(bindings, ACTION_WATCH_REPLAY) : PAD_FACE_NONE;
    if (again == PAD_FACE_NONE) return Prompt{};
    if (watch == PAD_FACE_NONE) return promptOf(tr("Press %s to play again"), {faceValue(again)});
    return promptOf(tr("Press %s to play again, %s to watch the round again"), {faceValue(again), faceValue(watch)});
}

Prompt padSavePicturePrompt(const Bindings& bindings) {
    const PadFace save = actionPadFace(bindings, ACTION_SAVE_PICTURE);
    if (save == PAD_FACE_NONE) return Prompt{};
    return promptOf(tr("Press %s to save to .png"), {faceValue(save)});
}

Prompt padNameConfirm() { return promptOf("   (%s)", {faceValue(MENU_PAD_CHOOSE)}); }
