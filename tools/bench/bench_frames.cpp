// Frame-cost benchmark: runs the real game state headless-paced (no timer)
// through a scripted heavy fight and prints what one tick costs.
// Run from a game folder (Data/ present) under a display, e.g.:
//   cd build/game && ../../tests/with-xvfb.sh ../bench_frames
#include "app/app.h"
#include "app/drawing_setup.h"
#include "app/input.h"
#include "game/game.h"
#include "game/world.h"
#include "player/player.h"
#include "render/sprite.h"
#include "resources/audio.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

static double fixedClock = 0;
static double benchClock() { return fixedClock; }

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? atoi(argv[1]) : 1800;
    srand(1234);
    if (!installDrawingAddons() || !openPlainDisplay(1024, 768)) return 1;
    al_install_keyboard();
    al_install_mouse();
    initInputWatch();
    clockNow = benchClock;  // every tick is exactly one frame long
    resetTimeStep();

    gameEnter();
    // A long fight: plenty of ammunition, the flamethrower held, jeeps allowed to pile up.
    world.weaponSlots[2].ammo = 1000000;
    world.selectedSlot = 2;
    world.difficulty = 200;
    bool down[INPUT_SLOT_COUNT] = {};
    down[ALLEGRO_KEY_W] = true;
    down[ALLEGRO_KEY_D] = true;
    down[INPUT_SLOT_MOUSE2] = true;

    std::vector<double> drawMs, updateMs;
    size_t maxSprites = 0;
    for (int t = 0; t < ticks; ++t) {
        const double t0 = al_get_time();
        al_clear_to_color(al_map_rgb_f(0, 0, 0));
        gameDraw();
        al_flip_display();
        const double t1 = al_get_time();
        fixedClock += 1.0 / 60.0;
        advanceTimeStep();
        // Keep the tank alive so the fight goes on for the whole run.
        if (world.player && world.player->life > 0) world.player->life = 200;
        // Sweep the turret around.
        const float a = t * 0.05f;
        applyInputSample(down, true, 512 + 300 * cosf(a), 384 + 300 * sinf(a), 0);
        gameUpdate();
        const double t2 = al_get_time();
        if (t >= 60) {
            drawMs.push_back((t1 - t0) * 1000);
            updateMs.push_back((t2 - t1) * 1000);
        }
        maxSprites = std::max(maxSprites, renderList.size());
    }
    auto report = [](const char* name, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double x : v) sum += x;
        printf("%-7s mean %.2f ms  median %.2f ms  p95 %.2f ms  max %.2f ms\n", name,
               sum / v.size(), v[v.size() / 2], v[v.size() * 95 / 100], v.back());
    };
    printf("ticks %d, sprites at most %zu, jeeps at the end %zu\n", ticks, maxSprites,
           world.jeeps.size());
    report("draw", drawMs);
    report("update", updateMs);
    std::vector<double> total(drawMs.size());
    for (size_t i = 0; i < total.size(); ++i) total[i] = drawMs[i] + updateMs[i];
    report("tick", total);
    printf("budget at 60 Hz: 16.67 ms per tick\n");
    return 0;
}
