#include "resources/volume.h"

#include "core/settings.h"
#include "core/text.h"

#include <cmath>

VolumeSettings volume;
bool audioMuted = false;
bool audioPaused = false;

VolumeSettings readVolumeSettings(const ALLEGRO_CONFIG* cfg) {
    VolumeSettings s;
    s.music = settingNumber(cfg, SETTING_MUSIC_VOLUME);
    s.effects = settingNumber(cfg, SETTING_EFFECTS_VOLUME);
    return s;
}

float effectsGainFactor() { return audioMuted ? 0.0f : volume.effects; }

float musicGainFactor() {
    if (audioMuted) return 0.0f;
    return volume.music * (audioPaused ? PAUSED_MUSIC_GAIN : 1.0f);
}

void limitSamples(Limiter& limiter, float* samples, size_t count) {
    if (count == 0) return;
    float peak = 0;
    for (size_t i = 0; i < count; ++i) {
        const float a = std::fabs(samples[i]);
        if (a > peak) peak = a;
    }
    // The highest gain that keeps this block's peak at the threshold.
    const float allowed = peak > LIMITER_THRESHOLD ? LIMITER_THRESHOLD / peak : 1.0f;
    const float from = limiter.gain;
    float to = from + LIMITER_RELEASE_PER_SAMPLE * (float)count;
    if (to > allowed) to = allowed;
    limiter.gain = to;
    if (from == 1.0f && to == 1.0f) return;  // quiet: not a sample is touched

    if (to <= from) {
        // Down at once: the whole block stays at or below the threshold.
        for (size_t i = 0; i < count; ++i) samples[i] *= to;
        return;
    }
    // Recovering: every gain on the way up is at most `to`, which the peak allows.
    const float stepPerSample = (to - from) / (float)count;
    for (size_t i = 0; i < count; ++i) samples[i] *= from + stepPerSample * (float)(i + 1);
}

static Limiter mixLimiter;

// Runs on the library's mixing thread, on the mixer's own buffer.
static void limiterCallback(void* buffer, unsigned int frames, void* data) {
    Limiter* limiter = (Limiter*)data;
    limitSamples(*limiter, (float*)buffer, (size_t)frames * 2);
}

void attachLimiter(ALLEGRO_MIXER* mixer) {
    if (!mixer) return;
    // The callback is given frames; the buffer holds two floats per frame.
    if (al_get_mixer_depth(mixer) != ALLEGRO_AUDIO_DEPTH_FLOAT32 ||
        al_get_mixer_channels(mixer) != ALLEGRO_CHANNEL_CONF_2)
        return;
    al_set_mixer_postprocess_callback(mixer, limiterCallback, &mixLimiter);
}

void resetVolume() {
    volume = VolumeSettings{};
    audioMuted = false;
    audioPaused = false;
}
