#include "game/world.h"

#include "game/crate.h"
#include "game/jeep.h"
#include "player/player.h"
#include "player/projectile.h"

World world;

void resetWorld() {
    for (Jeep* j : world.jeeps) delete j;
    for (Projectile* p : world.projectiles) delete p;
    for (Crate* c : world.crates) delete c;
    delete world.player;
    world = World{};
}
