// The prompts as they read with the pad in hand: its buttons' faces in place of
// keys, from the bindings as the keyboard's texts read theirs. A part whose action
// has no pad button is left out; a prompt with nothing to say is empty.
#pragma once

#include "input/bindings.h"
#include "screens/prompt.h"

// "Press [Start] to resume", and ", [..] to quit" when Quit has a pad button.
Prompt padPausedPrompt(const Bindings& bindings);
// The footers of the pause menu's screens.
Prompt padScoresFooter();
Prompt padOptionsFooter();
Prompt padControlsFooter();
Prompt padAwaitingFooter(int action);
// Under the Game Over panel: play again, and watch the round when one is offered.
Prompt padGameOverPrompt(const Bindings& bindings, bool replayOffered);
Prompt padSavePicturePrompt(const Bindings& bindings);
// What confirms the name typed: "([A])".
Prompt padNameConfirm();
