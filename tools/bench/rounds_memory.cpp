// Memory over many rounds: plays rounds to Game Over (jeeps, shots, crates, the
// tank's wreck, the panel), starts the next with Enter, and prints the resident
// memory after each. Run from a game folder under a display: scripts/rounds_memory.sh
#include "core/timestep.h"
#include "game/crates.h"
#include "game/game.h"
#include "game/jeeps.h"
#include "input/input.h"
#include "player/player.h"
#include "player/projectiles.h"
#include "render/drawing_setup.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "world/world.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static double fixedClock = 0;
static double benchClock() { return fixedClock; }

static long residentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
    std::fclose(f);
    return kb;
}

static void tick(const bool down[INPUT_SLOT_COUNT]) {
    static int ticks = 0;
    fixedClock += 1.0 / 60;
    advanceTimeStep();
    applyInputSample(down, true, 700, 300, 0);
    gameUpdate();
    // Drawing on the software renderer is slow: every eighth tick is drawn.
    if (++ticks % 8 != 0) return;
    al_clear_to_color(al_map_rgb(0, 0, 0));
    gameDraw();
    al_flip_display();
}

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? atoi(argv[1]) : 20;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    srand(99);
    if (!installDrawingAddons() || !openPlainDisplay(1024, 768)) return 1;
    initInputWatch();
    clockNow = benchClock;
    resetTimeStep();
    gameEnter();

    bool down[INPUT_SLOT_COUNT] = {};
    for (int round = 1; round <= rounds; ++round) {
        world.weaponSlots[2].ammo = 500;
        world.selectedSlot = 2;
        down[INPUT_SLOT_MOUSE2] = true;
        down[ALLEGRO_KEY_W] = true;
        for (int i = 0; i < 6; i++) spawnJeep();
        spawnCrate();
        for (int i = 0; i < 600; i++) tick(down);
        down[INPUT_SLOT_MOUSE2] = down[ALLEGRO_KEY_W] = false;
        // The last hit point and a bullet on its way to the tank.
        world.player->life = 1;
        launchProjectile(world.player->x, world.player->y + 20, -1.5707964f, Bullet, nullptr);
        while (!world.gameOver) tick(down);
        for (int i = 0; i < 300; i++) tick(down);
        std::printf("round %2d: %zu sprites at Game Over, resident %ld kB\n", round,
                    renderList.size(), residentKb());
        down[ALLEGRO_KEY_ENTER] = true;
        tick(down);
        down[ALLEGRO_KEY_ENTER] = false;
        tick(down);
    }
    std::printf("after the last restart: %zu sprites, resident %ld kB\n", renderList.size(),
                residentKb());
    return 0;
}
