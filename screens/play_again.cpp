#include "screens/play_again.h"

#include "core/mathutil.h"
#include "records/replay_record.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/textdraw.h"
#include "screens/game_over_layout.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>

std::string playAgainText() {
    return "Press " + actionLabel(activeBindings, ACTION_PLAY_AGAIN) + " to play again";
}

std::string gameOverHint() {
    if (bindingsOf(activeBindings, ACTION_WATCH_REPLAY).empty()) return playAgainText();
    return playAgainText() + ", " + actionLabel(activeBindings, ACTION_WATCH_REPLAY) +
           " to watch the round again";
}

bool newRoundRequested(const TickCommand& cmd) { return world.gameOver && cmd.playAgain; }

void drawPlayAgainHint(GFont* font, int W, int H) {
    if (!world.gameOver) return;
    (void)H;
    // V is only offered when there is a round to watch.
    drawOutlinedText(font, haveLastReplay ? gameOverHint() : playAgainText(), W / 2,
                     toDisplayY(GAME_OVER_AGAIN_Y), (int)toDisplayY(30), ALLEGRO_ALIGN_CENTRE,
                     SOLID_WHITE);
}
