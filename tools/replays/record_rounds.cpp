// Plays the three short rounds kept under tests/replays with scripted hands (the
// commands are worked out from what the tank sees, as a player's would be) and
// writes their replays there. Run only for an intended change of gameplay:
// scripts/record-replays.sh, and say why in the commit.
#include "app/tick.h"
#include "core/mathutil.h"
#include "core/safe_file.h"
#include "core/timestep.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "player/armory.h"
#include "records/replay_file.h"
#include "records/replay_record.h"
#include "render/drawing_setup.h"
#include "render/screen.h"
#include "rules/round.h"
#include "rules/step_world.h"
#include "screens/game_font.h"
#include "screens/game_over_panel.h"
#include "screens/hud.h"
#include "screens/play_again.h"
#include "screens/scenery.h"
#include "screens/screenshot.h"
#include "world/crate.h"
#include "world/jeep.h"
#include "world/tank.h"
#include "world/world.h"

#include <cmath>
#include <cstdio>
#include <string>

static double fakeClock = 0;
static double readFakeClock() { return fakeClock; }

static const Jeep* nearestJeep(float x, float y) {
    const Jeep* best = nullptr;
    float bestDistance = 1e30f;
    for (const Jeep* j : world.jeeps) {
        const float d = (j->x - x) * (j->x - x) + (j->y - y) * (j->y - y);
        if (!j->dead && d < bestDistance) bestDistance = d, best = j;
    }
    return best;
}

static const Crate* nearestCrate(float x, float y) {
    const Crate* best = nullptr;
    float bestDistance = 1e30f;
    for (const Crate* c : world.crates) {
        const float d = (c->x - x) * (c->x - x) + (c->y - y) * (c->y - y);
        if (c->landed && !c->collected && c->life > 0 && d < bestDistance) bestDistance = d, best = c;
    }
    return best;
}

// Steers toward a point: left or right of the hull's heading.
static float steerToward(const Player* p, float x, float y) {
    float turn = std::atan2(y - p->y, x - p->x) - p->hullAngle;
    while (turn > 3.14159265f) turn -= 6.2831853f;
    while (turn < -3.14159265f) turn += 6.2831853f;
    return turn > 0.1f ? 1.0f : (turn < -0.1f ? -1.0f : 0.0f);
}

enum Style { STYLE_MACHINE_GUN, STYLE_CRATE_HUNTER, STYLE_WEAPON_CYCLER };

static TickCommand hands(Style style, int tick) {
    TickCommand cmd;
    const Player* p = world.player;
    if (!p) return cmd;
    const Jeep* target = nearestJeep(p->x, p->y);
    cmd.play.aimX = target ? target->x : p->x + 200;
    cmd.play.aimY = target ? target->y : p->y;
    cmd.cursorX = toDisplayX(cmd.play.aimX);
    cmd.cursorY = toDisplayY(cmd.play.aimY);
    switch (style) {
    case STYLE_MACHINE_GUN:
        // Circles the field's middle with the gun held, then stands and waits for the end.
        cmd.play.throttle = tick < 1500 ? 1.0f : 0.0f;
        cmd.play.steer = (tick / 120) % 3 == 0 ? 1.0f : 0.0f;
        cmd.play.fireGun = tick < 1500;
        break;
    case STYLE_CRATE_HUNTER: {
        // Drives to the nearest crate and fires whatever it picked up last.
        const Crate* crate = nearestCrate(p->x, p->y);
        cmd.play.throttle = crate ? 1.0f : 0.0f;
        if (crate) cmd.play.steer = steerToward(p, crate->x, crate->y);
        cmd.play.boost = crate && (tick / 60) % 2 == 0;
        const bool loaded = world.selectedSlot != UNLIMITED_SLOT &&
                            world.weaponSlots[world.selectedSlot].ammo > 0;
        cmd.play.fireWeapon = loaded;
        cmd.play.fireGun = !loaded;
        break;
    }
    case STYLE_WEAPON_CYCLER:
        // Reverses and boosts in turns, steps through the weapons, fires both.
        cmd.play.throttle = (tick / 90) % 4 == 3 ? -1.0f : 1.0f;
        cmd.play.bothPedals = (tick / 45) % 7 == 6;
        if (cmd.play.bothPedals) cmd.play.throttle = 0;
        cmd.play.steer = (tick / 200) % 2 == 0 ? -1.0f : 1.0f;
        cmd.play.boost = (tick / 150) % 2 == 1;
        cmd.play.nextWeapon = tick % 150 == 0;
        cmd.play.previousWeapon = tick % 330 == 0;
        cmd.play.chooseWeapon[(tick / 500) % CHOOSABLE_WEAPONS] = tick % 500 == 250;
        cmd.play.fireGun = (tick / 30) % 3 == 0;
        cmd.play.fireWeapon = true;
        break;
    }
    return cmd;
}

static bool recordRound(const char* path, Style style, int maxTicks) {
    AppState game = gameState();
    game.draw = nullptr;  // nothing to look at
    game.enter();
    for (int t = 0; t < maxTicks && !world.gameOver; ++t) {
        // A clock that wobbles like a real one, so the steps vary.
        fakeClock += (1.0 + 0.08 * std::sin(t * 0.7)) / 60.0;
        runTick(game, [&] { return hands(style, t); });
    }
    finishRecording();  // the round quit here, or already over
    if (!writeFileSafely(path, encodeReplay(lastReplay), std::string(path) + " could not be written")) return false;
    std::printf("%s: %zu ticks, score %d%s\n", path, (size_t)lastReplay.ticks.count,
                lastReplay.finalScore, world.gameOver ? ", Game Over" : "");
    clearRound();
    return true;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: record_rounds VERSION FOLDER\n");
        return 2;
    }
    gameVersion = argv[1];
    const std::string folder = argv[2];
    if (!installDrawingAddons() || !openPlainDisplay(1024, 768)) return 1;
    clockNow = readFakeClock;
    resetTimeStep();
    bool ok = recordRound((folder + "/machine_gun.replay").c_str(), STYLE_MACHINE_GUN, 9000);
    ok = ok && recordRound((folder + "/crate_hunter.replay").c_str(), STYLE_CRATE_HUNTER, 3600);
    ok = ok && recordRound((folder + "/weapon_cycler.replay").c_str(), STYLE_WEAPON_CYCLER, 3000);
    return ok ? 0 : 1;
}
