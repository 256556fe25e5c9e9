// Firing without holding: the latch a press of a fire action sets and the next
// press lets go, whatever device the action is bound to, and [Game] Firing.
#include "core/log.h"
#include "core/settings.h"
#include "input/bindings.h"
#include "input/command.h"
#include "input/firing.h"
#include "input/gamepad.h"
#include "input/input.h"
#include "input/key_capture.h"
#include "render/screen.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <string>
#include <vector>

namespace {

// The devices sampled tick after tick, read through the bindings and the mode as a
// tick of the round reads them.
struct Trigger {
    Bindings bindings = defaultBindings();
    // Carried from tick to tick together with the latch, since a press is a change against the
    // tick before. A new Trigger starts with both clear.
    CommandState state;
    FiringLatch latch;

    // The input state is global, so it is cleared here and again in the destructor to keep one
    // case's keys out of the next. F is added before watchBindings is called, so the list handed
    // over already holds it.
    Trigger() {
        resetInput();
        resetKeyEvents();
        resetGamepad();
        initInputWatch();
        bindings.list.push_back(Binding{ACTION_FIRE_GUN, ALLEGRO_KEY_F});
        watchBindings(bindings);
    }
    ~Trigger() {
        resetInput();
        resetKeyEvents();
        resetGamepad();
    }
    // One tick with these slots down; a negative slot is a key tapped and let go
    // between this sample and the last.
    PlayCommand tick(FiringMode mode, const std::vector<int>& slots) {
        // Starts all up on each tick: a slot left out of the list counts as released, and a button
        // held over three ticks must be listed three times.
        bool sample[INPUT_SLOT_COUNT] = {};
        for (int s : slots) {
            if (s >= 0) sample[s] = true;
            else noteKeyDown(-s);
        }
        applyInputSample(sample, true, 300, 200, 0);
        const TickCommand cmd = buildTickCommand(bindings, state, 500, 400, 1024, 768);
        // latchFiring works on a copy, which it may change, while cmd still tells which actions
        // went down in this tick.
        PlayCommand play = cmd.play;
        latchFiring(mode, latch, cmd, play);
        return play;
    }
};

const int M1 = INPUT_SLOT_MOUSE1, M2 = INPUT_SLOT_MOUSE2;

// What the gun and the weapon fire, a digit a tick.
struct Fired {
    std::string gun, weapon;
};

// Does not reset the trigger, so a second call on the same one goes on from the latch and the held
// buttons the first call left.
Fired play(Trigger& t, FiringMode mode, const std::vector<std::vector<int>>& ticks) {
    Fired f;
    for (const auto& slots : ticks) {
        const PlayCommand p = t.tick(mode, slots);
        f.gun += p.fireGun ? '1' : '0';
        f.weapon += p.fireWeapon ? '1' : '0';
    }
    return f;
}

// Each row is played in both modes. In the first, the left button goes down in ticks 1 and 4.
// Toggle gives 111000, because the second press already stops the gun in its own tick; Hold gives
// 100100, just the ticks with the button down.
const struct FireCase {
    const char* what;
    std::vector<std::vector<int>> ticks;
    Fired toggled, held;
} FIRE_CASES[] = {
    {"left button: a press starts the gun, the next stops it",
     {{M1}, {}, {}, {M1}, {}, {}},
     {"111000", "000000"},
     {"100100", "000000"}},
    {"held across ticks it is one press",
     {{M1}, {M1}, {M1}, {}, {}},
     {"11111", "00000"},
     {"11100", "00000"}},
    {"the gun and the weapon each keep their own latch",
     {{M1}, {}, {M2}, {}, {M1}, {}, {M2}},
     {"1111000", "0011110"},
     {"1000100", "0010001"}},
    {"both pressed in one tick, then one of them again",
     {{M1, M2}, {}, {M2}, {}},
     {"1111", "1100"},
     {"1000", "1010"}},
    {"a key bound to the gun", {{ALLEGRO_KEY_F}, {}, {ALLEGRO_KEY_F}, {}}, {"1100", "0000"}, {"1010", "0000"}},
    {"a key tapped between two samples", {{}, {-ALLEGRO_KEY_F}, {}, {}}, {"0111", "0000"}, {"0000", "0000"}},
    {"the pad's A",
     {{INPUT_SLOT_PAD_A}, {}, {INPUT_SLOT_PAD_A}, {}},
     {"1100", "0000"},
     {"1010", "0000"}},
    {"the pad's triggers",
     {{INPUT_SLOT_PAD_LEFT_TRIGGER}, {INPUT_SLOT_PAD_RIGHT_TRIGGER}, {}, {INPUT_SLOT_PAD_LEFT_TRIGGER}, {}},
     {"11100", "01111"},
     {"10010", "01000"}},
    {"the mouse and the pad on one action: a press of either flips it",
     {{M1}, {M1, INPUT_SLOT_PAD_A}, {INPUT_SLOT_PAD_A}, {}, {INPUT_SLOT_PAD_A}},
     {"10001", "00000"},
     {"11101", "00000"}},
};

}  // namespace

TEST(Firing, ToggleLatchesAPressUntilTheNextPressOfTheSameAction) {
    for (const FireCase& c : FIRE_CASES) {
        // A new trigger for each row, or a gun left latched by one row would turn the first press
        // of the next into a stop.
        Trigger t;
        const Fired f = play(t, FIRING_TOGGLE, c.ticks);
        EXPECT_EQ(f.gun, c.toggled.gun) << c.what;
        EXPECT_EQ(f.weapon, c.toggled.weapon) << c.what;
    }
}

TEST(Firing, HoldFiresWhatIsHeldAsAlways) {
    for (const FireCase& c : FIRE_CASES) {
        Trigger t;
        const Fired f = play(t, FIRING_HOLD, c.ticks);
        EXPECT_EQ(f.gun, c.held.gun) << c.what;
        EXPECT_EQ(f.weapon, c.held.weapon) << c.what;
        // Hold must leave the latch alone, not merely ignore it when firing.
        EXPECT_FALSE(t.latch.on[0] || t.latch.on[1]) << c.what;
    }
}

// Let go, the latch fires nothing until pressed again, and the log says how long it fired.
TEST(Firing, ReleasingLetsGoOfBothUntilPressedAgain) {
    std::vector<std::string> log;
    setLogCapture(&log);
    Trigger t;
    // Both latches fire for three ticks, which is where the counts in the expected log lines come
    // from.
    EXPECT_EQ(play(t, FIRING_TOGGLE, {{M1, M2}, {}, {}}).gun, "111");
    releaseFiring(t.latch);
    // The first two ticks have no press and stay silent, which shows the release took effect. The
    // press in the third starts the gun alone, giving 0011, and the weapon stays off.
    const Fired after = play(t, FIRING_TOGGLE, {{}, {}, {M1}, {}});
    // The capture ends while the gun is still latched, so the expected log closes with the gun
    // going on and has no line for it going off.
    setLogCapture(nullptr);
    EXPECT_EQ(after.gun, "0011");
    EXPECT_EQ(after.weapon, "0000");
    EXPECT_EQ(log, (std::vector<std::string>{"Firing: machine gun on", "Firing: weapon on",
                                             "Firing: machine gun off after 3 ticks",
                                             "Firing: weapon off after 3 ticks",
                                             "Firing: machine gun on"}));
}

TEST(Firing, TheSettingNamesHoldOrToggle) {
    const struct {
        const char* value;  // null: no key
        FiringMode mode;
        const char* warning;
    } cases[] = {
        {nullptr, FIRING_HOLD, nullptr},
        {"hold", FIRING_HOLD, nullptr},
        {"toggle", FIRING_TOGGLE, nullptr},
        {"Toggle", FIRING_HOLD, "Warning: Game/Firing \"Toggle\" is none of hold toggle, hold is used instead."},
        {"rapid", FIRING_HOLD, "Warning: Game/Firing \"rapid\" is none of hold toggle, hold is used instead."},
        {"", FIRING_HOLD, "Warning: Game/Firing \"\" is none of hold toggle, hold is used instead."},
    };
    for (const auto& c : cases) {
        ALLEGRO_CONFIG* cfg = al_create_config();
        // With a null value the key is not written at all, which gives the default without a
        // warning. Names must match exactly, so a capital letter is enough to fall back to hold.
        if (c.value) al_set_config_value(cfg, "Game", "Firing", c.value);
        std::vector<std::string> log;
        setLogCapture(&log);
        // The capture surrounds this one call, so the log holds just what reading the setting
        // reports.
        const std::string text = settingText(cfg, SETTING_FIRING);
        setLogCapture(nullptr);
        EXPECT_EQ(firingModeNamed(text), c.mode) << (c.value ? c.value : "(none)");
        // The text returned is already the replacement, not the rejected value: "rapid" comes back
        // as "hold".
        EXPECT_EQ(text, c.mode == FIRING_TOGGLE ? "toggle" : "hold") << (c.value ? c.value : "(none)");
        // Comparing the whole log also catches a warning given twice, or one for a valid value.
        EXPECT_EQ(log, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
            << (c.value ? c.value : "(none)");
        al_destroy_config(cfg);
    }
    // What the Options row writes names its own mode.
    for (const FiringModeRow& row : FIRING_MODES) EXPECT_EQ(firingModeNamed(row.name), row.id) << row.name;
}
