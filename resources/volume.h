// Loudness: the two volume settings, mute, the pause mix and the limiter that
// keeps the whole mix below full scale.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <cstddef>
#include <string>

struct VolumeSettings {
    float music = 1;    // multiplies the music's gain
    float effects = 1;  // multiplies every effect's gain
};

// [Audio] MusicVolume and EffectsVolume, 0 to 1. A missing key keeps 1; a value
// outside 0 to 1 is clamped and one that is not a number keeps 1, each with a
// warning naming the key.
VolumeSettings readVolumeSettings(const ALLEGRO_CONFIG* cfg);

// The music plays at this part of its gain while the game is paused.
const float PAUSED_MUSIC_GAIN = 0.35f;

extern VolumeSettings volume;
extern bool audioMuted;
extern bool audioPaused;

// The factor every effect's gain is multiplied by now (0 when muted).
float effectsGainFactor();
// The factor the music's gain is multiplied by now (0 when muted, lower when paused).
float musicGainFactor();

// Limiter: while the mix stays below the threshold the samples pass unchanged;
// a louder block brings the gain down at once so that its peak sits at the
// threshold, and the gain recovers over about half a second.
const float LIMITER_THRESHOLD = 0.8f;
// Gain regained per interleaved sample: 0 to 1 in 0.5 s of 44100 Hz stereo.
const float LIMITER_RELEASE_PER_SAMPLE = 1.0f / 44100;
struct Limiter {
    float gain = 1;
};
// samples: count interleaved floats, limited in place.
void limitSamples(Limiter& limiter, float* samples, size_t count);

// Puts the limiter on the mixer every sound goes through (stereo float mixer).
void attachLimiter(ALLEGRO_MIXER* mixer);

// Back to full volume, unmuted, not paused (tests).
void resetVolume();
