#include "game/pause.h"

#include "core/log.h"
#include "core/timestep.h"
#include "game/new_round.h"
#include "input/input.h"
#include "render/draw.h"
#include "render/textdraw.h"
#include "resources/audio.h"
#include "resources/volume.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <string>

bool gamePaused = false;

void setGamePaused(bool paused) {
    if (paused == gamePaused) return;
    gamePaused = paused;
    setPausedAudio(paused);
    logLine(std::string(paused ? "Paused" : "Resumed") + " at score " +
            std::to_string(world.score));
    // The ticks of the pause must not reach the world as one long step.
    if (!paused) resetTimeStep();
}

bool stepPause() {
    if (takeFocusLoss()) setGamePaused(true);
    if (!inputPressed[ALLEGRO_KEY_P]) return !gamePaused;
    if (gamePaused) {
        // The key that resumes does nothing else: the world moves from the next tick on.
        setGamePaused(false);
        return false;
    }
    // A pad's Start holds P and Enter: after Game Over it means a new round.
    if (newRoundRequested()) return true;
    setGamePaused(true);
    return false;
}

void drawPauseVeil(GFont* font, int W, int H) {
    if (!gamePaused) return;
    al_draw_filled_rectangle(0, 0, W, H, premultiplied(ALLEGRO_COLOR{0, 0, 0, 0.55f}));
    drawOutlinedText(font, PAUSED_TITLE, W / 2, H / 2 - 70, 96, ALLEGRO_ALIGN_CENTRE,
                     SOLID_WHITE);
    drawOutlinedText(font, PAUSED_HINT, W / 2, H / 2 + 40, 32, ALLEGRO_ALIGN_CENTRE,
                     SOLID_WHITE);
}
