// Memory over many rounds: plays rounds to Game Over (jeeps, shots, crates, the
// tank's wreck, the panel), starts the next with PlayAgain, and prints the resident
// memory after each. Run from a game folder under a display: scripts/rounds_memory.sh
#include "app/tick.h"
#include "core/timestep.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "player/player.h"
#include "player/projectiles.h"
#include "render/drawing_setup.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "rules/crates.h"
#include "rules/jeeps.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/scenery.h"
#include "screens/screenshot.h"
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

// Drawing on the software renderer is slow: every eighth picture is drawn.
static void drawSome() {
    static int ticks = 0;
    if (++ticks % 8 == 0) gameDraw();
    fixedClock += 1.0 / 60;
}

static void tick(const AppState& game, const TickCommand& cmd) {
    runTick(game, [&] { return cmd; });
}

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? atoi(argv[1]) : 20;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!installDrawingAddons() || !openPlainDisplay(1024, 768)) return 1;
    clockNow = benchClock;
    resetTimeStep();
    AppState game = gameState();
    game.draw = drawSome;
    game.enter();
    seedWorld(99);  // the same rounds every run

    TickCommand fight;  // flamethrower held, driving ahead, aiming right of the tank
    fight.play.throttle = 1;
    fight.play.fireWeapon = true;
    fight.cursorX = fight.cursorPrevX = 700;
    fight.cursorY = fight.cursorPrevY = 300;
    fight.play.aimX = toVirtualX(700);
    fight.play.aimY = toVirtualY(300);
    TickCommand idle = fight;
    idle.play.throttle = 0;
    idle.play.fireWeapon = false;
    TickCommand again = idle;
    again.playAgain = true;
    for (int round = 1; round <= rounds; ++round) {
        world.weaponSlots[2].ammo = 500;
        world.selectedSlot = 2;
        for (int i = 0; i < 6; i++) spawnJeep();
        spawnCrate();
        for (int i = 0; i < 600; i++) tick(game, fight);
        // The last hit point and a bullet on its way to the tank.
        world.player->life = 1;
        launchProjectile(world.player->x, world.player->y + 20, -1.5707964f, PROJECTILE_BULLET, 0);
        while (!world.gameOver) tick(game, idle);
        for (int i = 0; i < 300; i++) tick(game, idle);
        std::printf("round %2d: %zu sprites at Game Over, resident %ld kB\n", round,
                    renderList.size(), residentKb());
        tick(game, again);
        tick(game, idle);
    }
    std::printf("after the last restart: %zu sprites, resident %ld kB\n", renderList.size(),
                residentKb());
    return 0;
}
