/*
 * Draws the replay's label, centred, with a progress bar below it, and nothing while no replay is
 * watched. The bar's place and replayOverlayBottom come from the same two constants, so whatever
 * is laid out below the overlay stays clear when they change.
 */
#include "screens/replay_overlay.h"

#include "core/translate.h"
#include "records/replay_watch.h"
#include "render/draw.h"
#include "render/interface_scale.h"
#include "render/textdraw.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include <string>

// In interface units, to be multiplied by interfaceScale: at scale 1 the bar ends at 76 pixels.
static const float BAR_TOP = 68, BAR_HEIGHT = 8;

float replayOverlayBottom() { return watchingReplay() ? (BAR_TOP + BAR_HEIGHT) * interfaceScale() : 0; }

void drawReplayOverlay(GFont* font, int W, int H) {
    if (!watchingReplay()) return;
    const std::string label =
        replayFastForward() ? std::string(tr(REPLAY_LABEL)) + " x" + std::to_string(REPLAY_FAST_TICKS)
                            : tr(REPLAY_LABEL);
    const float s = interfaceScale();
    drawOutlinedText(font, label, W / 2, 16 * s, (int)(44 * s), ALLEGRO_ALIGN_CENTRE, SOLID_WHITE);
    // The progress bar under the label, clear of the weapon panel at the bottom.
    (void)H;
    // The share already played sets the white part's width: in a window 1000 wide the bar runs
    // from 350 to 650, and 0.5 fills it to 500.
    const float done = replayProgress();
    const float left = W * 0.35f, right = W * 0.65f, y = BAR_TOP * s, h = BAR_HEIGHT * s;
    al_draw_filled_rectangle(left, y, right, y + h, ALLEGRO_COLOR{0, 0, 0, 0.5f});
    al_draw_filled_rectangle(left, y, left + (right - left) * done, y + h, SOLID_WHITE);
    al_draw_rectangle(left, y, right, y + h, SOLID_WHITE, 1);
}
