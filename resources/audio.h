// Fire-and-forget sound effects and one looping music track.
#pragma once

#include <allegro5/allegro_audio.h>

#include <string>

class GSound;
struct VolumeSettings;

// audioAvailable (resources/resource.h) is false when no sound device could be
// opened: every call below then does nothing.

extern ALLEGRO_VOICE* musicVoice;
extern ALLEGRO_MIXER* musicMixer;
extern GSound* musicSound;
extern ALLEGRO_SAMPLE_INSTANCE* musicInstance;

// Start-up: install audio, reserve the effect samples, create voice and mixer.
// Logs a warning and leaves audioAvailable false when there is no device.
void initAudio(int samplesReserved);
void createMusicOutput();

// Effects are multiplied by the effects volume and not played while muted.
void playSound(GSound* sound, float gain, float pan, float speed,
               ALLEGRO_PLAYMODE mode = ALLEGRO_PLAYMODE_ONCE);
// A sound effect by path, played once at pan 0.5 and speed 1.0 as every effect is.
void playEffect(const std::string& path, float gain);
// While on, playEffect plays nothing: ticks run without drawing (a replay skipping
// ahead) must not fire a burst of every sound they pass.
void silenceEffects(bool on);
void playMusic(const std::string& path);
// The gain is multiplied by the music volume, mute and pause (resources/volume.h).
void setMusicGain(float gain);
// Applies a changed volume, mute or pause to the playing music.
void refreshMusicGain();
void stopMusic();
void stopAllSamples();

// The volumes of resources/volume.h, applied to the playing music at once.
void setVolumes(const VolumeSettings& settings);
// All sound off at once, or back on. Playing effects stop when muting.
void toggleMute();
// Paused: effects stop and the music plays on, quieter. Unpaused: back to normal.
void setPausedAudio(bool paused);
