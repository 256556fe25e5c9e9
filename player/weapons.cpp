// The tank's two triggers: the machine gun and the weapon of the selected slot.
#include "player/weapons.h"

#include "anim/animation.h"
#include "core/mathutil.h"
#include "core/text.h"
#include "player/ammo.h"
#include "player/effects.h"
#include "player/explosion.h"
#include "player/projectiles.h"
#include "render/action.h"
#include "render/draw.h"
#include "render/lifetime.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"
#include "world/depth.h"
#include "world/field.h"
#include "world/jeep.h"
#include "world/tank.h"
#include "world/world.h"

#include <cmath>

namespace {

// Where shots leave the turret: the big barrel, and the machine gun beside the ring.
const float MUZZLE_REACH = 45;
const float GUN_MUZZLE_REACH = 15;
// The zap gun strikes every jeep nearer than this to the muzzle.
const float ZAP_REACH = 500;

// Ticks until the next shot.
const float MISSILE_COOLDOWN = 30;
const float RAPID_FIRE_COOLDOWN = 3;  // flamethrower and zap gun
const float NUKE_COOLDOWN = 200;
const float MACHINE_GUN_COOLDOWN = 5;

struct Muzzle {
    float x, y;
};

Muzzle muzzleAt(const Player* p, float reach) {
    return {p->x + reach * std::cos(p->turretAngle), p->y + reach * std::sin(p->turretAngle)};
}

void recoil(Player* p) {
    if (p->turretSprite && p->turretSprite->animationSet)
        playAnimation(p->turretSprite->animationSet, "Shoot");
}

// The big barrel's flash, the missile and its puff of smoke.
void launchMissile(Player* p, int kind, int32_t targetId) {
    recoil(p);
    const Muzzle m = muzzleAt(p, MUZZLE_REACH);
    spawnMuzzleLight(m.x, m.y, 3);
    launchProjectile(m.x, m.y, p->turretAngle, kind, targetId);
    spawnSmoke(m.x, m.y, 0.9f);
    p->fireCooldown = MISSILE_COOLDOWN;
}

// Flash and smoke at the muzzle, and a shot off within `spread` degrees of the turret.
void fireSpread(Player* p, float reach, float flash, float smoke, int spread, int kind) {
    recoil(p);
    const Muzzle m = muzzleAt(p, reach);
    spawnMuzzleLight(m.x, m.y, flash);
    spawnSmoke(m.x, m.y, smoke);
    const float heading = p->turretAngle + degToRad(randomInt(world.rng, spread)) - degToRad(spread / 2.0f);
    launchProjectile(m.x, m.y, heading, kind, 0);
}

void zapBolt(const Muzzle& m, const Jeep* jeep) {
    const float dx = jeep->x - m.x;
    const float dy = jeep->y - m.y;
    // The reach test uses the fast distance; the bolt must really span the gap.
    const float length = std::sqrt(dx * dx + dy * dy);
    GBitmap* bmp = getBitmap("Data/Graphics/Zap" + toString(randomInt(world.rng, 3)) + ".png");
    GSprite* bolt = addSprite(new GSprite(bmp, (m.x + jeep->x) / 2, (m.y + jeep->y) / 2, 1,
                                          std::atan2(dy, dx), SOLID_WHITE));
    bolt->width = bolt->baseWidth = length;
    bolt->height = bolt->baseHeight = 20;
    fadeSpriteOut(bolt, 15, 20);
    bolt->depth = DEPTH_GROUND_MARK;
}

}  // namespace

void fireMissile(Player* p) { launchMissile(p, PROJECTILE_MISSILE, 0); }

void fireHomingMissile(Player* p) {
    // The living jeep nearest the cursor; the first one on a tie.
    const float cx = p->aimX;
    const float cy = p->aimY;
    float best = 99999;
    Jeep* target = nullptr;
    for (Jeep* jeep : world.jeeps) {
        if (jeep->dead) continue;
        const float d = distance(cx, cy, jeep->x, jeep->y);
        if (d < best) {
            best = d;
            target = jeep;
        }
    }
    // Nothing to lock on: keep the ammunition and stay ready.
    if (!target) return;

    launchMissile(p, PROJECTILE_HOMING_MISSILE, target->id);
    playEffect("Data/Sounds/Homing.ogg", 0.5f);

    // The marker stays where the target was when it was locked.
    GSprite* marker = addSprite(new GSprite(getBitmap("Data/Graphics/Target.png"), target->x,
                                            target->y, 1, 0, SOLID_WHITE));
    scaleSpriteTo(marker, 2, 50);
    fadeSpriteOut(marker, 100, 150);
    marker->depth = DEPTH_LIGHT;

    consumeAmmo(1);
}

void fireFlame(Player* p) {
    fireSpread(p, MUZZLE_REACH, 3, 0.9f, 10, PROJECTILE_FLAME);
    p->fireCooldown = RAPID_FIRE_COOLDOWN;
    consumeAmmo(1);
}

void fireZapGun(Player* p) {
    recoil(p);
    const Muzzle m = muzzleAt(p, MUZZLE_REACH);
    // Every jeep in reach is zapped, even once the ammunition has run out part-way.
    for (Jeep* jeep : world.jeeps) {
        if (jeep->dead || distance(m.x, m.y, jeep->x, jeep->y) >= ZAP_REACH) continue;
        playEffect("Data/Sounds/Zap.ogg", 0.5f);
        zapBolt(m, jeep);
        jeep->hitPoints -= 1;
        if (jeep->hitPoints <= 0) explodeJeep(jeep);
        p->fireCooldown = RAPID_FIRE_COOLDOWN;
        consumeAmmo(1);
    }
}

void fireLaser(Player* p) {
    recoil(p);
    const Muzzle m = muzzleAt(p, MUZZLE_REACH);
    const float cx = std::cos(p->turretAngle);
    const float cy = std::sin(p->turretAngle);

    GSprite* beam = addSprite(new GSprite(getBitmap("Data/Graphics/Laser.png"), m.x + 512 * cx,
                                          m.y + 512 * cy, 1, p->turretAngle, SOLID_WHITE));
    beam->width = beam->baseWidth = 1024;
    beam->height = beam->baseHeight = 20;
    beam->tint = al_map_rgba_f(1, 1, 1, 0.6f);
    fadeSpriteOut(beam, 2, 2);
    beam->depth = DEPTH_LIGHT;

    float px = m.x, py = m.y;
    for (int i = 0; i < 100; i++) {
        px += 10 * cx;
        py += 10 * cy;
        for (Jeep* jeep : world.jeeps) {
            const float reach = jeep->scale * kindOf(jeep).bodyRadius + 6;
            if (!jeep->dead && distance(px, py, jeep->x, jeep->y) < reach) explodeJeep(jeep);
        }
    }

    // No cool-down: the laser burns in every tick the button is held.
    p->fireCooldown = 0;
    consumeAmmo(1);
}

void fireNuke(Player* p) {
    playEffect("Data/Sounds/Alarm.ogg", 0.8f);
    playEffect("Data/Sounds/Nuke.ogg", 1.0f);
    const int width = static_cast<int>(fieldWidth(world));
    const int height = static_cast<int>(VIRTUAL_HEIGHT);
    for (int i = 0; i < 20; i++) {
        const int x = randomInt(world.rng, width);
        const int y = randomInt(world.rng, height);
        GBitmap* bmp = getBitmap("Data/Graphics/Explosion" + toString(randomInt(world.rng, 3)) + ".png");
        GSprite* s = addSprite(new GSprite(bmp, x, y, 0.7f, 0, SOLID_WHITE));
        scaleSpriteTo(s, randomInt(world.rng, 40) / 10.0f + 3, 200);
        s->tint = al_map_rgba_f(1, 1, 1, 0.6f);
        fadeSpriteOut(s, 200, 200);
        s->depth = DEPTH_EXPLOSION;
    }
    // The jeeps burn in their own updates while the blast lasts.
    world.nukeBlast = 1;
    world.nukeFlash = 1;
    p->fireCooldown = NUKE_COOLDOWN;
    consumeAmmo(1);
}

void fireMachineGun(Player* p, bool triggerHeld) {
    if (!triggerHeld || p->fireCooldown != 0) return;
    fireSpread(p, GUN_MUZZLE_REACH, 1, 0.3f, 15, PROJECTILE_BULLET);
    p->fireCooldown = MACHINE_GUN_COOLDOWN;
    playEffect("Data/Sounds/MachGun.ogg", 1.0f);
}
