#include "app/tick.h"

#include "core/timestep.h"
#include "input/devices.h"
#include "render/field_view.h"
#include "render/gl_direct.h"
#include "render/screen.h"
#include "screens/screens.h"
#include "world/tank.h"
#include "world/world.h"

#include <allegro5/allegro.h>

TickCommand runTick(const AppState& state, const std::function<TickCommand()>& nextCommand) {
    // The real clock, whatever clock the time step reads: it only steers the drawing.
    TickTimes times;
    times.start = al_get_time();
    // A field scaled up covers every pixel: clearing a full-HD display first costs a few ms.
    if (!state.draw || !fieldCoversDisplay()) al_clear_to_color(al_map_rgb_f(0, 0, 0));
    if (state.draw) state.draw();
    // With V-sync the drawing is finished before the flip, which then only waits.
    const bool vsync = flipWaitsForVsync();
    if (state.draw && vsync) finishDrawing();
    times.drawn = al_get_time();
    al_flip_display();
    times.flipped = al_get_time();
    advanceTimeStep();
    const TickCommand cmd = nextCommand();
    if (state.update) state.update(cmd);
    frameCounter += 1;
    times.updated = al_get_time();
    // A paused field stands still, its scale too; its light frames say nothing of play.
    if (state.draw && !screens.paused) noteFrameBusy(busyTime(times, vsync));
    return cmd;
}

static CommandState commandState;

TickCommand readCommand() {
    readInput();
    const float w = (float)displayWidthPx(), h = (float)displayHeightPx();
    const Player* tank = world.player;
    const float tankX = tank ? toDisplayX(tank->x) : w / 2;
    const float tankY = tank ? toDisplayY(tank->y) : h / 2;
    return buildTickCommand(activeBindings, commandState, tankX, tankY, w, h);
}
