/*
 * Starts a fresh round after Game Over without restarting the program, and draws the hint naming
 * its keys. The request counts only while world.gameOver is set. startNewRound then clears the
 * World and its sprites, builds the next round from a new seed, and starts a recording that stores
 * that same seed, since the replay rebuilds the round from it.
 */
#include "game/new_round.h"

#include "core/log.h"
#include "core/mathutil.h"
#include "game/game.h"
#include "game/replay_record.h"
#include "game/round_score.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>

std::string playAgainText() {
    return "Press " + actionLabel(activeBindings, ACTION_PLAY_AGAIN) + " to play again";
}

std::string gameOverHint() {
    // With no key bound for watching, that half of the hint is dropped.
    if (bindingsOf(activeBindings, ACTION_WATCH_REPLAY).empty()) return playAgainText();
    return playAgainText() + ", " + actionLabel(activeBindings, ACTION_WATCH_REPLAY) +
           " to watch the round again";
}

bool newRoundRequested(const TickCommand& cmd) { return world.gameOver && cmd.playAgain; }

void clearRound() {
    // Records only point at sprites, so they go first and the sprites after them.
    freeWorld();
    destroyAllSprites();
    purgeCountdown = 0;
}

void startNewRound() {
    // Read before clearRound, because the log line is written when the new round already stands.
    const int32_t lastScore = world.score;
    clearRound();
    const uint32_t seed = newRoundSeed();
    beginRound(seed);
    resetRoundTime();
    startRecording(seed);
    logLine("New round after a score of " + std::to_string(lastScore));
}

void drawPlayAgainHint(GFont* font, int W, int H) {
    if (!world.gameOver) return;
    (void)H;
    // V is only offered when there is a round to watch.
    drawOutlinedText(font, haveLastReplay ? gameOverHint() : playAgainText(), W / 2,
                     toDisplayY(GAME_OVER_AGAIN_Y), (int)toDisplayY(30), ALLEGRO_ALIGN_CENTRE,
                     SOLID_WHITE);
}
