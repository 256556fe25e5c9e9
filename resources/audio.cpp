#include "resources/audio.h"

#include "core/log.h"
#include "resources/resource.h"
#include "resources/volume.h"

#include <allegro5/allegro_acodec.h>

ALLEGRO_VOICE* musicVoice = nullptr;
ALLEGRO_MIXER* musicMixer = nullptr;
GSound* musicSound = nullptr;
ALLEGRO_SAMPLE_INSTANCE* musicInstance = nullptr;

// The gain the game last asked for; volume, mute and pause multiply it.
static float musicBaseGain = 1.0f;

// Debian's Allegro aborts inside al_reserve_samples and al_create_voice when
// there is no sound device, so nothing past a failed install is called.
void initAudio(int samplesReserved) {
    const bool installed = al_install_audio();
    al_init_acodec_addon();
    if (!installed) {
        reportWarning("No sound device found, the game runs without sound.");
        return;
    }
    if (!al_reserve_samples(samplesReserved)) {
        reportWarning("Sound effects could not be reserved, the game runs without sound.");
        return;
    }
    audioAvailable = true;
}

static void routeEffectsThroughMusicMixer();

void createMusicOutput() {
    if (!audioAvailable) return;
    musicVoice = al_create_voice(44100, ALLEGRO_AUDIO_DEPTH_INT16, ALLEGRO_CHANNEL_CONF_2);
    if (!musicVoice) {
        reportWarning("The music voice could not be created, the game runs without music.");
        return;
    }
    musicMixer = al_create_mixer(44100, ALLEGRO_AUDIO_DEPTH_FLOAT32, ALLEGRO_CHANNEL_CONF_2);
    if (!musicMixer || !al_attach_mixer_to_voice(musicMixer, musicVoice)) {
        reportWarning("The music mixer could not be created, the game runs without music.");
        if (musicMixer) al_destroy_mixer(musicMixer);
        musicMixer = nullptr;
        al_destroy_voice(musicVoice);
        musicVoice = nullptr;
        return;
    }
    routeEffectsThroughMusicMixer();
    attachLimiter(musicMixer);
}

// Effects play on the library's default mixer, which has a voice of its own;
// two voices add up after any limiter could see them. Feeding the default mixer
// into the music mixer puts the whole mix through one limiter and one voice.
static void routeEffectsThroughMusicMixer() {
    ALLEGRO_MIXER* effects = al_get_default_mixer();
    if (!effects || effects == musicMixer) return;
    if (al_get_mixer_frequency(effects) != al_get_mixer_frequency(musicMixer) ||
        al_get_mixer_channels(effects) != al_get_mixer_channels(musicMixer))
        return;
    ALLEGRO_VOICE* effectsVoice = al_get_default_voice();
    al_detach_mixer(effects);
    if (al_attach_mixer_to_mixer(effects, musicMixer)) return;
    if (effectsVoice) al_attach_mixer_to_voice(effects, effectsVoice);
}

void playSound(GSound* sound, float gain, float pan, float speed, ALLEGRO_PLAYMODE mode) {
    if (!audioAvailable || !sound || !sound->sample) return;
    const float factor = effectsGainFactor();
    if (factor <= 0) return;  // muted or at volume 0: no instance taken
    // With every reserved instance busy the effect is just not heard.
    al_play_sample(sound->sample, gain * factor, pan, speed, mode, nullptr);
}

static bool effectsSilenced = false;

void silenceEffects(bool on) { effectsSilenced = on; }

void playEffect(const std::string& path, float gain) {
    if (effectsSilenced) return;
    playSound(getSound(path), gain, 0.5f, 1.0f);
}

void playMusic(const std::string& path) {
    musicSound = getSound(path);
    if (musicInstance) {
        al_destroy_sample_instance(musicInstance);
        musicInstance = nullptr;
    }
    if (!musicMixer || !musicSound->sample) return;
    musicInstance = al_create_sample_instance(musicSound->sample);
    al_attach_sample_instance_to_mixer(musicInstance, musicMixer);
    al_set_sample_instance_playmode(musicInstance, ALLEGRO_PLAYMODE_LOOP);
    // A new track starts at the library's gain of 1, volume applied before it sounds.
    musicBaseGain = 1.0f;
    al_set_sample_instance_gain(musicInstance, musicBaseGain * musicGainFactor());
    al_play_sample_instance(musicInstance);
}

void setMusicGain(float gain) {
    if (!musicInstance) return;
    musicBaseGain = gain;
    al_set_sample_instance_gain(musicInstance, gain * musicGainFactor());
}

void refreshMusicGain() { setMusicGain(musicBaseGain); }

void stopMusic() {
    if (!musicInstance) return;
    al_destroy_sample_instance(musicInstance);
    musicInstance = nullptr;
}

void stopAllSamples() {
    if (audioAvailable) al_stop_samples();
}

void setVolumes(const VolumeSettings& settings) {
    volume = settings;
    refreshMusicGain();
}

void toggleMute() {
    audioMuted = !audioMuted;
    if (audioMuted) stopAllSamples();
    refreshMusicGain();
    logLine(audioMuted ? "Sound muted" : "Sound unmuted");
}

void setPausedAudio(bool paused) {
    audioPaused = paused;
    if (paused) stopAllSamples();
    refreshMusicGain();
}
