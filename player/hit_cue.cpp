#include "player/hit_cue.h"

#include "render/draw.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "world/tank.h"
#include "world/world.h"

// At the hit the picture keeps its red and loses most of its green and blue: the
// olive tank turns rust red. A multiplied tint only darkens: no flash of light.
static const float HIT_GREEN = 0.35f, HIT_BLUE = 0.3f;

void cueTankHit() {
    if (world.tankHitCueTicks < HIT_SOUND_AGAIN_BELOW) playEffect("Data/Sounds/Hit.ogg", HIT_SOUND_GAIN);
    world.tankHitCueTicks = HIT_CUE_TICKS;
}

ALLEGRO_COLOR hitCueTint(float ticksLeft) {
    if (ticksLeft <= 0) return SOLID_WHITE;
    // Eased out: strong for the first few ticks, then gone gently.
    const float t = ticksLeft / HIT_CUE_TICKS;
    const float s = t * t * (3 - 2 * t);
    return ALLEGRO_COLOR{1, 1 - s * (1 - HIT_GREEN), 1 - s * (1 - HIT_BLUE), 1};
}

void tintTankForHit(Player* tank) {
    // A destroyed tank's pictures are on their way out, or freed already.
    if (!tank || tank->life <= 0) return;
    const ALLEGRO_COLOR tint = hitCueTint(world.tankHitCueTicks);
    if (tank->hullSprite) tank->hullSprite->tint = tint;
    if (tank->turretSprite) tank->turretSprite->tint = tint;
}
