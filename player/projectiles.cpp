#include "player/projectiles.h"

#include "core/mathutil.h"
#include "core/text.h"
#include "player/explosion.h"
#include "render/action.h"
#include "render/draw.h"
#include "render/lifetime.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"
#include "world/depth.h"
#include "world/jeep.h"
#include "world/tank.h"
#include "world/world.h"

#include <cmath>

// The path itself, or for a numbered family one of path1 to pathN, the roll from world.rng.
static std::string pickFile(const char* path, int count, const char* extension) {
    if (count <= 0) return path;
    return path + toString(randomInt(world.rng, count)) + extension;
}

void initProjectile(Projectile* p, float x, float y, float angle, int kind, int32_t targetId) {
    // A record used before starts over from the defaults, like a new one.
    *p = Projectile{};
    p->x = x;
    p->y = y;
    p->angle = angle;
    p->kind = kind;
    p->targetId = targetId;
    const ProjectileKindInfo& k = kindOf(p);
    p->speed = k.speed;
    p->lifetime = k.life;

    GBitmap* bmp = getBitmap(pickFile(k.picture, k.pictureCount, ".png"));
    float scale = k.scale;
    // May come out slightly negative: the picture is then drawn mirrored, which is fine.
    if (k.scaleRoll > 0)
        scale = randomInt(world.rng, k.scaleRoll) / 100.0f - k.scaleRoll / 200.0f + k.scale;
    GSprite* s = addSprite(new GSprite(bmp, x, y, scale, 0, SOLID_WHITE));
    if (k.growTo > 0) scaleSpriteTo(s, k.growTo, k.growTicks);
    if (k.fadeTicks > 0) {
        s->tint = al_map_rgba_f(1, 1, 1, k.alpha);
        tintSpriteTo(s, 1, 1, 1, 0, k.fadeTicks);
    }
    s->useMotionBlur = k.motionBlur;
    p->sprite = s;
    s->depth = DEPTH_PROJECTILE;
}

Projectile* launchProjectile(float x, float y, float angle, int kind, int32_t targetId) {
    Projectile* p = new Projectile;
    initProjectile(p, x, y, angle, kind, targetId);
    world.projectiles.push_back(p);
    const ProjectileKindInfo& k = kindOf(p);
    if (k.launchSound) playEffect(k.launchSound, k.launchGain);
    return p;
}

void stepProjectiles() {
    if (purgeDue(world.projectilePurgeTimer, world.step)) purgeProjectiles();
    for (Projectile* p : world.projectiles) updateProjectile(p);
}

// True when the projectile struck a jeep and has nothing more to do this tick.
static bool hitJeeps(Projectile* p) {
    const ProjectileKindInfo& k = kindOf(p);
    for (Jeep* jeep : world.jeeps) {
        if (jeep->dead) continue;
        const float d = distance(p->x, p->y, jeep->x, jeep->y);
        const EnemyKind& enemy = kindOf(jeep);
        if (!(d < jeep->scale * (k.reach == REACH_BODY ? enemy.bodyRadius : enemy.hitRadius)))
            continue;
        switch (k.hit) {
        case HIT_WEAR:
            jeep->hitPoints -= 1;
            if (jeep->hitPoints <= 0) explodeJeep(jeep);
            break;
        case HIT_BLAST:
            explodeJeep(jeep);
            projectileBlast(p);
            break;
        case HIT_BURN:
            explodeJeep(jeep);
            break;
        }
        if (k.hitSound) playEffect(pickFile(k.hitSound, k.hitSoundCount, ".ogg"), k.hitGain);
        // A burning shot goes on, but strikes no second jeep in the same tick.
        if (k.hit != HIT_BURN) killProjectile(p);
        return true;
    }
    return false;
}

// Turns the heading the shorter way toward the target, snapping on within 4 degrees.
static void steerHoming(Projectile* p, const Jeep* target) {
    const float k = std::atan2(target->y - p->y, target->x - p->x);
    const float l = p->angle;
    float down = 0, up = 0;
    if (l > k) {
        down = l - k;
        up = k + TWO_PI_F - l;
    } else if (k > l) {
        down = l + TWO_PI_F - k;
        up = k - l;
    }
    const float turn = degToRad(4);
    if (down > up) {
        if (up > turn) p->angle += turn * static_cast<float>(world.step);
        else p->angle = k;
    } else if (up > down) {
        if (down > turn) p->angle -= turn * static_cast<float>(world.step);
        else p->angle = k;
    }
}

void updateProjectile(Projectile* p) {
    if (p->lifetime <= 0) return;

    if (p->sprite) {
        p->sprite->x = p->x;
        p->sprite->y = p->y;
        p->sprite->angle = p->angle + degToRad(90);
    }

    const float step = static_cast<float>(world.step);
    p->x += std::cos(p->angle) * p->speed * step;
    p->y += std::sin(p->angle) * p->speed * step;
    p->lifetime -= step;

    if (hitJeeps(p)) return;

    if (p->targetId != 0) {
        Jeep* target = findJeep(p->targetId);
        if (!target) {
            // The target was purged since the last look: it is dead, and gone.
            killProjectile(p);
            projectileBlast(p);
        } else {
            if (target->dead) {
                killProjectile(p);
                projectileBlast(p);
            }
            steerHoming(p, target);
        }
    }

    Player* tank = world.player;
    if (tank && tank->life > 0 && distance(p->x, p->y, tank->x, tank->y) < TANK_HIT_RADIUS) {
        hitPlayer(tank);
        killProjectile(p);
    }
}

// Blasts do not chain, since explodeJeep starts none of its own. Ending the projectile is left to
// the caller.
void projectileBlast(Projectile* p) {
    spawnFireball(p->x, p->y, 1.2f);
    for (Jeep* jeep : world.jeeps) {
        if (!jeep->dead && distance(p->x, p->y, jeep->x, jeep->y) < BLAST_RADIUS) explodeJeep(jeep);
    }
}

void killProjectile(Projectile* p) {
    // Zero lifetime stops the updates and marks the record for purging, while dead records that
    // the sprite has already been ended. A repeated call does no harm, as the sprite pointer is
    // then null.
    p->lifetime = 0;
    p->dead = true;
    if (p->sprite) {
        endSprite(p->sprite);
        // The render list frees it at its next purge: never touch it again.
        p->sprite = nullptr;
    }
}

void purgeProjectiles() {
    purgeDead(
        world.projectiles, [](const Projectile* p) { return p->lifetime > 0; },
        [](Projectile* p) {
            // A shot that simply ran out of lifetime was never killed, so its sprite is still
            // shown and has to be ended here.
            if (!p->dead && p->sprite) endSprite(p->sprite);
        });
}
