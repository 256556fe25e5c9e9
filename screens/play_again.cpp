/*
 * Words and draws the line that offers a new round once the world's game is over, and tells when
 * the player asks for one. The text is built anew for each draw from the active bindings, the
 * device in hand and haveLastReplay, so a change in any of them shows at the next draw.
 */
#include "screens/play_again.h"

#include "core/mathutil.h"
#include "core/translate.h"
#include "input/device_in_hand.h"
#include "records/replay_record.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/interface_scale.h"
#include "render/textdraw.h"
#include "screens/game_over_layout.h"
#include "screens/pad_prompts.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>

std::string playAgainText() {
    return trf("Press %s to play again", {actionLabel(activeBindings, ACTION_PLAY_AGAIN)});
}

std::string gameOverHint() {
    // An unbound WatchReplay would leave the second %s with no key to name.
    if (bindingsOf(activeBindings, ACTION_WATCH_REPLAY).empty()) return playAgainText();
    return trf("Press %s to play again, %s to watch the round again",
               {actionLabel(activeBindings, ACTION_PLAY_AGAIN),
                actionLabel(activeBindings, ACTION_WATCH_REPLAY)});
}

Prompt gameOverPrompt() {
    // V is only offered when there is a round to watch.
    if (padInHand()) return padGameOverPrompt(activeBindings, haveLastReplay);
    return wordsPrompt(haveLastReplay ? gameOverHint() : playAgainText());
}

bool newRoundRequested(const TickCommand& cmd) { return world.gameOver && cmd.playAgain; }

void drawPlayAgainHint(GFont* font, int W, float room) {
    if (!world.gameOver) return;
    const Prompt hint = gameOverPrompt();
    // 30 interface units is the largest size; promptSizeToFit lowers it when the words or faces
    // would pass room.
    drawOutlinedPrompt(font, hint, W / 2, toDisplayY(GAME_OVER_AGAIN_Y),
                       promptSizeToFit(font, hint, (int)(30 * interfaceUnitScale()), room), ALLEGRO_ALIGN_CENTRE,
                       SOLID_WHITE);
}
