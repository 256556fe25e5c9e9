/*
 * Keeps the round's one World; seeding must follow a reset, which overwrites seed and generator
 * too.
 */
#include "world/world.h"

#include "core/log.h"
#include "world/crate.h"
#include "world/jeep.h"
#include "world/projectile.h"
#include "world/tank.h"

World world;

void seedWorld(uint32_t seed) {
    world.seed = seed;
    seedRng(world.rng, seed);
    logLine("Round seed " + std::to_string(seed));
}

Jeep* findJeep(int32_t id) {
    if (id == 0) return nullptr;
    for (Jeep* j : world.jeeps)
        if (j->id == id) return j;
    return nullptr;
}

void resetWorld() {
    for (Jeep* j : world.jeeps) delete j;
    for (Projectile* p : world.projectiles) delete p;
    for (Crate* c : world.crates) delete c;
    delete world.player;
    // Assignment frees nothing behind the raw pointers, so the deletes above must come first.
    world = World{};
}
