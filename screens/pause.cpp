#include "screens/pause.h"

#include "core/log.h"
#include "core/timestep.h"
#include "core/translate.h"
#include "input/device_in_hand.h"
#include "render/draw.h"
#include "render/textdraw.h"
#include "resources/audio.h"
#include "resources/volume.h"
#include "screens/pad_prompts.h"
#include "screens/play_again.h"
#include "screens/screens.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <string>

std::string pausedHint() {
    return trf("Press %s to resume, %s to quit",
               {actionLabel(activeBindings, ACTION_PAUSE), actionLabel(activeBindings, ACTION_QUIT)});
}

Prompt pausedPrompt() { return padInHand() ? padPausedPrompt(activeBindings) : wordsPrompt(pausedHint()); }

void setGamePaused(bool paused) {
    if (paused == screens.paused) return;
    screens.paused = paused;
    setPausedAudio(paused);
    logLine(std::string(paused ? "Paused" : "Resumed") + " at score " +
            std::to_string(world.score));
    // The ticks of the pause must not reach the world as one long step.
    if (!paused) resetTimeStep();
}

bool stepPause(const TickCommand& cmd) {
    if (cmd.focusLost) setGamePaused(true);
    if (!cmd.pause) return !screens.paused;
    if (screens.paused) {
        // The key that resumes does nothing else: the world moves from the next tick on.
        setGamePaused(false);
        return false;
    }
    // A pad's Start asks for both: after Game Over it means a new round.
    if (newRoundRequested(cmd)) return true;
    setGamePaused(true);
    return false;
}
