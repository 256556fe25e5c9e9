#include "screens/play_again.h"

#include "core/mathutil.h"
#include "core/translate.h"
#include "records/replay_record.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/interface_scale.h"
#include "render/textdraw.h"
#include "screens/game_over_layout.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>

std::string playAgainText() {
    return trf("Press %s to play again", {actionLabel(activeBindings, ACTION_PLAY_AGAIN)});
}

std::string gameOverHint() {
    if (bindingsOf(activeBindings, ACTION_WATCH_REPLAY).empty()) return playAgainText();
    return trf("Press %s to play again, %s to watch the round again",
               {actionLabel(activeBindings, ACTION_PLAY_AGAIN),
                actionLabel(activeBindings, ACTION_WATCH_REPLAY)});
}

bool newRoundRequested(const TickCommand& cmd) { return world.gameOver && cmd.playAgain; }

void drawPlayAgainHint(GFont* font, int W, float room) {
    if (!world.gameOver) return;
    // V is only offered when there is a round to watch.
    const std::string hint = haveLastReplay ? gameOverHint() : playAgainText();
    drawOutlinedText(font, hint, W / 2, toDisplayY(GAME_OVER_AGAIN_Y),
                     sizeToFit(font, hint, (int)(30 * interfaceUnitScale()), room), ALLEGRO_ALIGN_CENTRE,
                     SOLID_WHITE);
}
