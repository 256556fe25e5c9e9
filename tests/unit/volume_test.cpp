// Volume settings, mute and pause factors, and the limiter on sample buffers.
#include "core/settings.h"
#include "resources/audio.h"
#include "resources/volume.h"

#include "core/log.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Members are built before the constructor body runs, so log exists by the time its address is
// handed to the capture. Teardown ends the capture first, because log dies right after the
// destructor body. resetVolume keeps one test's volumes, mute and pause from reaching the next.
struct ConfigFixture : testing::Test {
    ALLEGRO_CONFIG* cfg = al_create_config();
    std::vector<std::string> log;
    ConfigFixture() { setLogCapture(&log); }
    ~ConfigFixture() override {
        setLogCapture(nullptr);
        al_destroy_config(cfg);
        resetVolume();
    }
};

// Takes absolute values, so a negative swing counts as much as a positive one; an empty buffer
// gives 0.
float peakOf(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

std::vector<float> sine(size_t count, float amplitude, float period = 50) {
    std::vector<float> v(count);
    for (size_t i = 0; i < count; ++i)
        v[i] = amplitude * std::sin(6.2831853f * (float)(i / 2) / period);
    return v;
}

}  // namespace

// A null config and one without the keys must behave alike: a player who never set a volume gets 1
// and no message.
TEST_F(ConfigFixture, MissingKeysKeepFullVolumeWithoutWarnings) {
    const VolumeSettings none = readVolumeSettings(nullptr);
    const VolumeSettings empty = readVolumeSettings(cfg);
    EXPECT_EQ(none.music, 1.0f);
    EXPECT_EQ(none.effects, 1.0f);
    EXPECT_EQ(empty.music, 1.0f);
    EXPECT_EQ(empty.effects, 1.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(ConfigFixture, VolumeValuesAreReadClampedOrRefused) {
    struct Case {
        const char* text;
        float value;
        const char* warning;  // nullptr: none
    };
    // Numbers out of range go to the nearer end, so -0.2 gives 0, while text that is no number
    // gives 1. The messages differ too: only refused text is put in quotes.
    const std::vector<Case> cases = {
        {"0", 0.0f, nullptr},
        {"1", 1.0f, nullptr},
        {"0.25", 0.25f, nullptr},
        {" 0.5 ", 0.5f, nullptr},
        {".75", 0.75f, nullptr},
        {"1.5", 1.0f, "Warning: Audio/MusicVolume 1.5 is outside 0 to 1, 1 is used instead."},
        {"-0.2", 0.0f, "Warning: Audio/MusicVolume -0.2 is outside 0 to 1, 0 is used instead."},
        {"loud", 1.0f, "Warning: Audio/MusicVolume \"loud\" is not a number, 1 is used instead."},
        {"0.5x", 1.0f, "Warning: Audio/MusicVolume \"0.5x\" is not a number, 1 is used instead."},
        {"1.2.3", 1.0f, "Warning: Audio/MusicVolume \"1.2.3\" is not a number, 1 is used instead."},
        {"", 1.0f, "Warning: Audio/MusicVolume \"\" is not a number, 1 is used instead."},
    };
    for (const Case& c : cases) {
        // The log gathers over the whole test, so without this the exact comparison below would
        // still see the previous case's warning.
        log.clear();
        al_set_config_value(cfg, "Audio", "MusicVolume", c.text);
        const VolumeSettings s = readVolumeSettings(cfg);
        EXPECT_NEAR(s.music, c.value, 1e-6) << "'" << c.text << "'";
        // EffectsVolume is never set here; it must stay at 1 whatever the music value is.
        EXPECT_EQ(s.effects, 1.0f) << "'" << c.text << "'";
        // Comparing the whole log also catches a warning given twice. In the other branch,
        // log.front() is evaluated only if the expectation fails, which means the log has an entry
        // to show.
        if (c.warning)
            EXPECT_EQ(log, std::vector<std::string>{c.warning}) << "'" << c.text << "'";
        else
            EXPECT_TRUE(log.empty()) << "'" << c.text << "': " << log.front();
    }
}

TEST_F(ConfigFixture, EachKeyIsNamedInItsOwnWarning) {
    al_set_config_value(cfg, "Audio", "MusicVolume", "2");
    al_set_config_value(cfg, "Audio", "EffectsVolume", "half");
    const VolumeSettings s = readVolumeSettings(cfg);
    EXPECT_EQ(s.music, 1.0f);
    EXPECT_EQ(s.effects, 1.0f);
    // Both volumes come out as 1, one clamped and one refused, so only the messages tell the cases
    // apart; music is reported before effects. The extra parentheses keep the commas of the list
    // from splitting the macro's arguments.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Warning: Audio/MusicVolume 2 is outside 0 to 1, 1 is used instead.",
                       "Warning: Audio/EffectsVolume \"half\" is not a number, 1 is used instead."}));
    log.clear();
    al_set_config_value(cfg, "Audio", "MusicVolume", "0.3");
    al_set_config_value(cfg, "Audio", "EffectsVolume", "0.6");
    const VolumeSettings t = readVolumeSettings(cfg);
    EXPECT_NEAR(t.music, 0.3f, 1e-6);
    EXPECT_NEAR(t.effects, 0.6f, 1e-6);
    EXPECT_TRUE(log.empty());
}

TEST_F(ConfigFixture, MutePauseAndVolumeMultiplyTheGains) {
    setVolumes(VolumeSettings{0.5f, 0.8f});
    EXPECT_FLOAT_EQ(musicGainFactor(), 0.5f);
    EXPECT_FLOAT_EQ(effectsGainFactor(), 0.8f);

    setPausedAudio(true);
    // Pausing lowers the music only, on top of its volume; the effects factor stays as it was.
    EXPECT_FLOAT_EQ(musicGainFactor(), 0.5f * PAUSED_MUSIC_GAIN);
    EXPECT_FLOAT_EQ(effectsGainFactor(), 0.8f);
    setPausedAudio(false);
    EXPECT_FLOAT_EQ(musicGainFactor(), 0.5f);

    toggleMute();
    EXPECT_EQ(musicGainFactor(), 0.0f);
    EXPECT_EQ(effectsGainFactor(), 0.0f);
    setPausedAudio(true);  // paused while muted: still silent
    EXPECT_EQ(musicGainFactor(), 0.0f);
    setPausedAudio(false);
    // The volumes must come back as set, so muting may not overwrite them.
    toggleMute();
    EXPECT_FLOAT_EQ(musicGainFactor(), 0.5f);
    EXPECT_FLOAT_EQ(effectsGainFactor(), 0.8f);
    // Only the two mute switches are logged; setting volumes and pausing add no line.
    EXPECT_EQ(log, (std::vector<std::string>{"Sound muted", "Sound unmuted"}));
}

TEST(Limiter, QuietSignalsPassUnchanged) {
    for (float amplitude : {0.0f, 0.01f, 0.3f, LIMITER_THRESHOLD}) {
        Limiter limiter;
        const std::vector<float> original = sine(2048, amplitude);
        std::vector<float> buffer = original;
        // One limiter runs through all four blocks, as its gain carries over from block to block.
        for (int block = 0; block < 4; ++block)
            limitSamples(limiter, buffer.data() + block * 512, 512);
        // Exact equality is fair here: a gain of 1 multiplies a float without rounding.
        EXPECT_EQ(buffer, original) << amplitude;
        EXPECT_EQ(limiter.gain, 1.0f);
    }
}

TEST(Limiter, NoSampleGoesBeyondFullScale) {
    for (float amplitude : {0.9f, 1.0f, 1.5f, 4.0f, 40.0f}) {
        Limiter limiter;
        std::vector<float> buffer = sine(8192, amplitude);
        // Index 3000 lies inside the third block (2048 to 3071) and is even, so the spike is in
        // one channel only. At amplitude 40 it is 48.
        buffer[3000] = amplitude * 1.2f;  // a lone spike above the tone
        for (size_t at = 0; at < buffer.size(); at += 1024)
            limitSamples(limiter, buffer.data() + at, 1024);
        EXPECT_LE(peakOf(buffer), LIMITER_THRESHOLD + 1e-6f) << amplitude;
        EXPECT_LT(limiter.gain, 1.0f);
    }
}

TEST(Limiter, LoudBurstThenQuietRecoversAndLeavesTheQuietPartAlone) {
    Limiter limiter;
    std::vector<float> loud = sine(1024, 2.0f);
    limitSamples(limiter, loud.data(), loud.size());
    // The limiter has already changed loud in place, so the peak comes from a fresh tone: about
    // 1.996, not 2.
    EXPECT_NEAR(limiter.gain, LIMITER_THRESHOLD / peakOf(sine(1024, 2.0f)), 1e-5);
    EXPECT_LE(peakOf(loud), LIMITER_THRESHOLD + 1e-6f);

    // Right after the burst the gain is still low and rises smoothly.
    std::vector<float> quiet = sine(1024, 0.2f);
    const std::vector<float> original = quiet;
    limitSamples(limiter, quiet.data(), quiet.size());
    EXPECT_LT(peakOf(quiet), peakOf(original));
    const float afterOne = limiter.gain;
    EXPECT_GT(afterOne, LIMITER_THRESHOLD / 2.0f);

    // Within about half a second of stereo at 44100 Hz the quiet tone is untouched.
    int blocks = 0;
    // The cap of 100 blocks makes a gain that never returns to 1 fail the test instead of hanging
    // it.
    while (limiter.gain < 1.0f && blocks < 100) {
        // A fresh copy each round keeps the input level steady; reusing the buffer would lower it
        // again with every pass.
        std::vector<float> q = original;
        limitSamples(limiter, q.data(), q.size());
        ++blocks;
    }
    EXPECT_EQ(limiter.gain, 1.0f);
    // 44100 floats are 22050 stereo frames, half a second. That allows 43 blocks (44032 floats),
    // not 44 (45056).
    EXPECT_LE(blocks * 1024, 44100);
    std::vector<float> again = original;
    limitSamples(limiter, again.data(), again.size());
    EXPECT_EQ(again, original);
}

// A sign and a leading point are accepted, but at least one digit is needed; exponents, decimal
// commas and inner spaces are refused.
TEST(VolumeNumber, OnlyPlainDecimalsCount) {
    struct Case {
        const char* text;
        bool plain;
    };
    for (const Case& c : std::vector<Case>{{"1", true}, {"0.5", true}, {"-3", true},
                                           {"+.5", true}, {"", false}, {"-", false},
                                           {".", false}, {"1e3", false}, {"0,5", false},
                                           {"1 2", false}})
        EXPECT_EQ(isSignedDecimal(c.text), c.plain) << "'" << c.text << "'";
}
