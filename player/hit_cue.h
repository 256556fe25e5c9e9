// A hit on the tank shows: its pictures redden for a moment and a clank sounds.
// For the eye and the ear only: the round never reads the cue back, so it stays
// out of the checksum, like the pickup message's fade.
#pragma once

#include <allegro5/allegro.h>

struct Player;

// Ticks from a hit until the tank looks as before.
const float HIT_CUE_TICKS = 15;
// The clank's gain: it sits under the shots and explosions around it.
const float HIT_SOUND_GAIN = 0.45f;
// A hit while more than this many ticks of the last cue are left only renews
// the cue: bullets landing together make one clank, not a burst.
const float HIT_SOUND_AGAIN_BELOW = HIT_CUE_TICKS / 2;

// At a hit: the cue from its start again, and the clank unless one just sounded.
void cueTankHit();
// The tint the tank is drawn with while `ticksLeft` of the cue are left: white at 0.
ALLEGRO_COLOR hitCueTint(float ticksLeft);
// Gives the tank's pictures the tint of the cue as the World holds it now.
void tintTankForHit(Player* tank);
