#include "player/player.h"

#include "anim/animation.h"
#include "core/mathutil.h"
#include "player/armory.h"
#include "player/effects.h"
#include "player/explosion.h"
#include "player/weapons.h"
#include "render/action.h"
#include "render/lifetime.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"
#include "world/crate.h"
#include "world/field.h"
#include "world/jeep.h"
#include "world/world.h"

#include <cmath>

// The tank pictures point up, so every tank sprite is drawn a quarter turn on.
static float pictureTurn() { return degToRad(90); }

// Full throttle aims at the top speed, full reverse at half of it backwards;
// without either the tank rolls out.
static void steerAndThrottle(Player* p, const PlayCommand& cmd, float dt) {
    const float ahead = cmd.throttle > 0 ? cmd.throttle : (cmd.bothPedals ? 1.0f : 0.0f);
    const float back = cmd.throttle < 0 ? -cmd.throttle : (cmd.bothPedals ? 1.0f : 0.0f);
    if (ahead > 0) p->speed += dt * (ahead * p->maxSpeed - p->speed) / 10;
    // Rolling friction whenever the reverse pedal is up, throttle or not.
    if (back > 0)
        p->speed += dt * (-0.5f * back * p->maxSpeed - p->speed) / 10;
    else
        p->speed -= dt * p->speed / 20;

    // Like a car: no turning at rest, and the other way round when reversing.
    const float turn = 0.04f * (p->speed / p->maxSpeed) * dt;
    if (cmd.steer < 0) p->hullAngle -= turn * -cmd.steer;
    if (cmd.steer > 0) p->hullAngle += turn * cmd.steer;
    p->hullAngle = wrapAngle(p->hullAngle);

    p->maxSpeed = cmd.boost ? 15.0f : 5.0f;
}

static void leaveTracks(Player* p, float dt) {
    if (p->speed <= 1) return;
    p->dustTimer -= dt;
    p->printTimer -= dt;
    if (p->speed > 5 && p->dustTimer < 0) {
        p->dustTimer = 1;
        for (float corner : {135.0f, 225.0f}) {
            const float a = p->hullAngle + degToRad(corner);
            spawnDust(p->x + 30 * std::cos(a), p->y + 30 * std::sin(a), 0.6f);
        }
    }
    if (p->printTimer < 0) {
        p->printTimer = 5;
        spawnTrackPrint(p->x, p->y, p->hullAngle + degToRad(90), 1);
    }
}

static void ramJeeps(Player* p) {
    for (Jeep* j : world.jeeps) {
        if (j->dead) continue;
        if (distance(p->x, p->y, j->x, j->y) < j->scale * kindOf(j).bodyRadius) {
            explodeJeep(j);
            return;  // one jeep per tick
        }
    }
}

static void collectCrate(Crate* c) {
    playEffect("Data/Sounds/Collect.ogg", 1.0f);
    c->life = 0;
    if (c->sprite) {
        fadeSpriteOut(c->sprite, 60, 60);
        scaleSpriteTo(c->sprite, 0.5f, 60);
    }
    c->collected = true;
    world.pickupMessageAlpha = 1;
    grantPickup(c->kind);
}

static void collectCrates(Player* p) {
    for (Crate* c : world.crates) {
        if (c->life > 0 && c->landed && distance(p->x, p->y, c->x, c->y) < CRATE_REACH)
            collectCrate(c);
    }
}

void updatePlayer(Player* p, const PlayCommand& cmd) {
    if (p->life <= 0) return;
    const float dt = (float)world.step;

    // Sprites first, from last tick's position: they trail the record by one tick.
    if (p->hullSprite) {
        p->hullSprite->x = p->x;
        p->hullSprite->y = p->y;
        p->hullSprite->angle = p->hullAngle + pictureTurn();
    }
    p->aimX = cmd.aimX;
    p->aimY = cmd.aimY;
    p->turretAngle = std::atan2(p->aimY - p->y, p->aimX - p->x);
    if (p->turretSprite) {
        p->turretSprite->x = p->x;
        p->turretSprite->y = p->y;
        p->turretSprite->angle = p->turretAngle + pictureTurn();
    }

    steerAndThrottle(p, cmd, dt);
    leaveTracks(p, dt);

    GAnimationSet* tracks = p->hullSprite ? p->hullSprite->animationSet : nullptr;
    if (tracks && tracks->current) tracks->current->speed = p->speed / 3;

    p->fireCooldown -= dt;
    if (p->fireCooldown < 0) p->fireCooldown = 0;

    fireMachineGun(p, cmd.fireGun);
    fireSelectedWeapon(p, cmd.fireWeapon);

    GAnimationSet* turret = p->turretSprite ? p->turretSprite->animationSet : nullptr;
    if (turret && turret->current && turret->current->finished) playAnimation(turret, "Idle");

    p->x += std::cos(p->hullAngle) * dt * p->speed;
    p->y += std::sin(p->hullAngle) * dt * p->speed;
    // The tank comes back in one unit short of the right margin.
    wrapAroundField(world, p->x, p->y, 1);

    ramJeeps(p);
    collectCrates(p);
}
