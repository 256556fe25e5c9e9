// The pads of tests/pad/ through the library's own Linux driver, with the stand-in
// fake_evdev preloaded (ctest does it): how the driver groups their axes into sticks
// and numbers their buttons, and what the game makes of each control.
#include "input/gamepad.h"
#include "input/input.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The rest is the fourth number of an abs line, which fake_evdev also reports as the axis's value
// when the driver asks. Nothing here takes it for the middle of the range, so toRest sends it as
// it stands.
struct PadAxis {
    int minimum = 0, maximum = 0, rest = 0;
};

// A pad file as the stand-in reads it, with the names the tests give its parts.
struct PadFile {
    std::string name;
    std::map<std::string, int> keys;  // by name
    std::vector<int> keyCodes;        // in code order
    std::map<int, PadAxis> axes;      // by code
    std::map<std::string, std::pair<int, int>> sticks;
    // An axis code or a key code; triggerPulled tells them apart by looking for the code among the
    // axes.
    std::map<std::string, int> triggers;
};

// Goes by the first word of each line and passes over lines it doesn't know, such as id, as well
// as the fuzz and flat numbers of an abs line. The stick and trigger lines are for the tests
// alone: fake_evdev skips them. A file that can't be opened gives an empty PadFile.
PadFile readPadFile(const std::string& file) {
    PadFile pad;
    std::ifstream in(std::string(PAD_FILES) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "name") {
            // Cuts off the word and its one space instead of reading a word, so a name with spaces
            // stays whole.
            pad.name = line.substr(5);
        } else if (what == "key") {
            int code = 0;
            std::string name;
            words >> code >> name;
            pad.keys[name] = code;
            pad.keyCodes.push_back(code);
        } else if (what == "abs") {
            int code = 0;
            PadAxis a;
            words >> code >> a.minimum >> a.maximum >> a.rest;
            pad.axes[code] = a;
        } else if (what == "stick") {
            std::string name;
            int x = 0, y = 0;
            words >> name >> x >> y;
            pad.sticks[name] = {x, y};
        } else if (what == "trigger") {
            std::string name;
            int code = 0;
            words >> name >> code;
            pad.triggers[name] = code;
        }
    }
    // The file may list its keys in any order, but the driver numbers buttons by code, so the
    // place in this sorted list is the button number the tests expect.
    std::sort(pad.keyCodes.begin(), pad.keyCodes.end());
    return pad;
}

// One pad seen from both ends: what is written to fd comes out in the state of joy, which stays
// null until SetUpTestSuite finds a joystick with the file's name.
struct Plugged {
    PadFile file;
    int fd = -1;  // the test's end of the pad's FIFO
    ALLEGRO_JOYSTICK* joy = nullptr;
};

// Filled once and shared by the tests of the process, so a pad keeps its last state from one test
// to the next; hence the calls to toRest before anything is pressed.
std::map<std::string, Plugged> pads;  // by file name
const char* const PAD_NAMES[] = {"xbox_style.pad", "directinput_style.pad"};

// Writes the events as one report, closed by SYN_REPORT as evdev does, and waits until the driver
// has taken it. A failed ASSERT leaves only this function: the calling test goes on, but is marked
// as failed.
void send(Plugged& pad, std::vector<input_event> events) {
    events.push_back(input_event{{0, 0}, EV_SYN, SYN_REPORT, 0});
    const ssize_t size = (ssize_t)(events.size() * sizeof(input_event));
    ASSERT_EQ(write(pad.fd, events.data(), size), size);
    // The driver reads the FIFO holding the state's lock: once nothing is left
    // unread, a state read after holds every event sent.
    for (int i = 0; i < 2000; ++i) {
        // Asks for the bytes still in the FIFO without taking any: a read here would steal events
        // from the driver, since fd is open for reading too.
        int unread = 0;
        ASSERT_EQ(ioctl(pad.fd, FIONREAD, &unread), 0);
        if (unread == 0) return;
        al_rest(0.005);
    }
    FAIL() << pad.file.name << ": the driver read nothing for 10 s";
}

input_event absEvent(int code, int value) { return input_event{{0, 0}, EV_ABS, (__u16)code, value}; }
input_event keyEvent(int code, int down) { return input_event{{0, 0}, EV_KEY, (__u16)code, down}; }

// The value of an axis at a position from -1 to 1 over its range.
int axisAt(const PadFile& file, int code, float position) {
    // Position -1 gives the minimum and 1 the maximum. Over 0 to 255 the middle is 127.5 and
    // rounds to 128; over -32768 to 32767 it is -0.5, which lround takes away from zero to -1. On
    // such ranges the error stays below the 0.01 the tests allow.
    const PadAxis& a = file.axes.at(code);
    return (int)std::lround(a.minimum + (position + 1) / 2 * (a.maximum - a.minimum));
}

// Sends both axes, also one that is at 0, so the whole stick is placed. y grows downwards: up is
// -1.
std::vector<input_event> stickAt(const PadFile& f, const char* which, float x, float y) {
    const auto [cx, cy] = f.sticks.at(which);
    return {absEvent(cx, axisAt(f, cx, x)), absEvent(cy, axisAt(f, cy, y))};
}

// A trigger is an axis pulled fully, or a button.
std::vector<input_event> triggerPulled(const PadFile& f, const char* which) {
    // One number is enough to tell the two kinds apart: axis codes end at ABS_MAX, below the codes
    // of pad buttons.
    const int code = f.triggers.at(which);
    if (f.axes.count(code)) return {absEvent(code, f.axes.at(code).maximum)};
    return {keyEvent(code, 1)};
}

// Sends every axis and key of the file, moved or not, because the driver's state holds the last
// value of each until another event changes it.
void toRest(Plugged& pad) {
    std::vector<input_event> events;
    for (const auto& [code, axis] : pad.file.axes) events.push_back(absEvent(code, axis.rest));
    for (int code : pad.file.keyCodes) events.push_back(keyEvent(code, 0));
    send(pad, events);
}

ALLEGRO_JOYSTICK_STATE stateOf(const Plugged& pad) {
    ALLEGRO_JOYSTICK_STATE st;
    al_get_joystick_state(pad.joy, &st);
    return st;
}

class PadDriver : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!pads.empty()) return;  // the library's driver is installed once a process
        char folder[] = "/tmp/vornheld_pad_driver_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        const std::string root = folder;
        ASSERT_EQ(mkdir((root + "/input").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((root + "/pads").c_str(), 0700), 0);
        int n = 0;
        for (const char* name : PAD_NAMES) {
            const std::string node = "event" + std::to_string(n++);
            std::ifstream from(std::string(PAD_FILES) + "/" + name);
            // The description has to be complete before the FIFO appears, since fake_evdev reads
            // it when the node is opened. The temporary stream is closed, and so flushed, at the
            // end of this statement.
            std::ofstream(root + "/pads/" + node) << from.rdbuf();
            const std::string fifo = root + "/input/" + node;
            ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            Plugged& pad = pads[name];
            pad.file = readPadFile(name);
            // Opened by its real path, which fake_evdev leaves alone, so this descriptor isn't
            // taken for a pad. O_RDWR lets the open succeed before the driver has the other end;
            // O_WRONLY with O_NONBLOCK would fail with ENXIO.
            pad.fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
            ASSERT_GE(pad.fd, 0);
        }
        // Has to be set before the driver starts: without it fake_evdev passes every path on, and
        // the driver would look in the machine's own /dev/input.
        setenv("VORNHELD_FAKE_PAD_DIR", folder, 1);
        ASSERT_TRUE(al_init());
        resetInput();
        initInputWatch();
        initGamepad();  // the game's own start: the library's joystick driver, and the roster
        for (int i = 0; i < al_get_num_joysticks(); ++i) {
            ALLEGRO_JOYSTICK* joy = al_get_joystick(i);
            // The library's order of joysticks need not be that of PAD_NAMES, so they are paired
            // by name, which therefore has to differ between the pad files.
            for (auto& [file, pad] : pads)
                if (pad.file.name == al_get_joystick_name(joy)) pad.joy = joy;
        }
        for (auto& [file, pad] : pads) ASSERT_NE(pad.joy, nullptr) << file << " was not found";
    }
    void SetUp() override {
        // A failed ASSERT in SetUpTestSuite ends only that function, so the joysticks are checked
        // again before a test hands them to the library.
        for (auto& [file, pad] : pads) ASSERT_NE(pad.joy, nullptr) << file;
    }
};

}  // namespace

// The driver goes through the axes in code order, two to a stick; a stick whose
// first axis is a hat is digital. Buttons are numbered in code order.
TEST_F(PadDriver, GroupsAxesInCodeOrderAndTheHatAsADigitalStick) {
    using Lands = std::map<int, std::pair<int, int>>;  // code: stick, axis
    const struct {
        const char* file;
        // Its size is also the number of sticks expected.
        std::vector<bool> digital;  // per stick
        // Sticks follow the codes, not the hardware: on the first pad ABS_Z (2) and ABS_RX (3) are
        // neighbours and share stick 1, while on the second, without ABS_RX and ABS_RY, ABS_Z
        // pairs with ABS_RZ (5).
        Lands lands;
    } cases[] = {
        {"xbox_style.pad",
         {false, false, false, true},
         {{ABS_X, {0, 0}}, {ABS_Y, {0, 1}}, {ABS_Z, {1, 0}}, {ABS_RX, {1, 1}}, {ABS_RY, {2, 0}},
          {ABS_RZ, {2, 1}}, {ABS_HAT0X, {3, 0}}, {ABS_HAT0Y, {3, 1}}}},
        {"directinput_style.pad",
         {false, false, true},
         {{ABS_X, {0, 0}}, {ABS_Y, {0, 1}}, {ABS_Z, {1, 0}}, {ABS_RZ, {1, 1}}, {ABS_HAT0X, {2, 0}},
          {ABS_HAT0Y, {2, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Plugged& pad = pads.at(c.file);
        ASSERT_EQ(al_get_joystick_num_sticks(pad.joy), (int)c.digital.size());
        for (int s = 0; s < (int)c.digital.size(); ++s) {
            EXPECT_EQ(al_get_joystick_num_axes(pad.joy, s), 2) << "stick " << s;
            const int flags = al_get_joystick_stick_flags(pad.joy, s);
            EXPECT_EQ((flags & ALLEGRO_JOYFLAG_DIGITAL) != 0, c.digital[s]) << "stick " << s;
        }
        for (const auto& [code, where] : c.lands) {
            toRest(pad);
            const ALLEGRO_JOYSTICK_STATE rest = stateOf(pad);
            send(pad, {absEvent(code, pad.file.axes.at(code).maximum)});
            const ALLEGRO_JOYSTICK_STATE pushed = stateOf(pad);
            // Collects everything that moved by more than half, not just the axis expected, so an
            // event that lands in two places fails. From rest to the maximum is a change of 1 for
            // a centred axis and of 2 for one resting at its minimum.
            std::set<std::pair<int, int>> moved;
            for (int s = 0; s < al_get_joystick_num_sticks(pad.joy); ++s)
                for (int a = 0; a < al_get_joystick_num_axes(pad.joy, s); ++a)
                    if (std::fabs(pushed.stick[s].axis[a] - rest.stick[s].axis[a]) > 0.5f)
                        moved.insert({s, a});
            const std::set<std::pair<int, int>> expected = {where};
            EXPECT_EQ(moved, expected) << "axis code " << code;
            EXPECT_NEAR(pushed.stick[where.first].axis[where.second], 1.0f, 0.01f) << code;
            send(pad, {absEvent(code, pad.file.axes.at(code).minimum)});
            EXPECT_NEAR(stateOf(pad).stick[where.first].axis[where.second], -1.0f, 0.01f) << code;
        }
        ASSERT_EQ(al_get_joystick_num_buttons(pad.joy), (int)pad.file.keyCodes.size());
        for (int b = 0; b < (int)pad.file.keyCodes.size(); ++b) {
            toRest(pad);
            send(pad, {keyEvent(pad.file.keyCodes[b], 1)});
            const ALLEGRO_JOYSTICK_STATE st = stateOf(pad);
            std::set<int> down;
            for (int i = 0; i < al_get_joystick_num_buttons(pad.joy); ++i)
                if (st.button[i]) down.insert(i);
            EXPECT_EQ(down, std::set<int>{b}) << "key code " << pad.file.keyCodes[b];
        }
        toRest(pad);
    }
}

// Each control of either layout as the game reads it from the driver, the pad in use.
TEST_F(PadDriver, TheGameReadsEachControlOfBothLayouts) {
    struct Control {
        const char* what;
        // A plain function pointer, so the lambdas below can't capture; they get the codes from
        // the PadFile, which lets one table serve both pads.
        std::vector<input_event> (*events)(const PadFile&);
        // The exact set held, so an extra slot fails too; empty for the right stick, which aims
        // instead.
        std::set<int> slots;
        bool aiming;
        float aimX, aimY;
    };
#define BUTTON(name) [](const PadFile& f) { return std::vector<input_event>{keyEvent(f.keys.at(name), 1)}; }
    const Control controls[] = {
        {"left stick up", [](const PadFile& f) { return stickAt(f, "left", 0, -1); }, {INPUT_SLOT_PAD_UP}, false, 0, 0},
        {"left stick down", [](const PadFile& f) { return stickAt(f, "left", 0, 1); }, {INPUT_SLOT_PAD_DOWN}, false, 0, 0},
        {"left stick left", [](const PadFile& f) { return stickAt(f, "left", -1, 0); }, {INPUT_SLOT_PAD_LEFT}, false, 0, 0},
        {"left stick right", [](const PadFile& f) { return stickAt(f, "left", 1, 0); }, {INPUT_SLOT_PAD_RIGHT}, false, 0, 0},
        {"right stick right", [](const PadFile& f) { return stickAt(f, "right", 1, 0); }, {}, true, 1, 0},
        {"right stick down", [](const PadFile& f) { return stickAt(f, "right", 0, 1); }, {}, true, 0, 1},
        {"D-pad right", [](const PadFile& f) { return stickAt(f, "hat", 1, 0); }, {INPUT_SLOT_DPAD_RIGHT}, false, 0, 0},
        {"D-pad up", [](const PadFile& f) { return stickAt(f, "hat", 0, -1); }, {INPUT_SLOT_DPAD_UP}, false, 0, 0},
        {"left trigger", [](const PadFile& f) { return triggerPulled(f, "left"); }, {INPUT_SLOT_PAD_LEFT_TRIGGER}, false, 0, 0},
        {"right trigger", [](const PadFile& f) { return triggerPulled(f, "right"); }, {INPUT_SLOT_PAD_RIGHT_TRIGGER}, false, 0, 0},
        {"a", BUTTON("a"), {INPUT_SLOT_PAD_A}, false, 0, 0},
        {"b", BUTTON("b"), {INPUT_SLOT_PAD_B}, false, 0, 0},
        {"x", BUTTON("x"), {INPUT_SLOT_PAD_X}, false, 0, 0},
        {"y", BUTTON("y"), {INPUT_SLOT_PAD_Y}, false, 0, 0},
        {"left shoulder", BUTTON("left-shoulder"), {INPUT_SLOT_PAD_LEFT_SHOULDER}, false, 0, 0},
        {"right shoulder", BUTTON("right-shoulder"), {INPUT_SLOT_PAD_RIGHT_SHOULDER}, false, 0, 0},
        {"back", BUTTON("back"), {INPUT_SLOT_PAD_BACK}, false, 0, 0},
        {"start", BUTTON("start"), {INPUT_SLOT_PAD_START}, false, 0, 0},
        {"left stick pressed", BUTTON("left-thumb"), {INPUT_SLOT_PAD_LEFT_STICK}, false, 0, 0},
        {"right stick pressed", BUTTON("right-thumb"), {INPUT_SLOT_PAD_RIGHT_STICK}, false, 0, 0},
    };
#undef BUTTON
    for (const char* file : PAD_NAMES) {
        Plugged& pad = pads.at(file);
        padRoster.active = pad.joy;  // the pad in use, whichever the roster took first
        for (const Control& c : controls) {
            SCOPED_TRACE(std::string(file) + ": " + c.what);
            toRest(pad);
            pollGamepad();
            // At rest no slot may be held; otherwise one left over from the control before could
            // pass for the result of this one. Both merges start from an array of false.
            bool restSlots[INPUT_SLOT_COUNT] = {};
            mergePadSlots(padOutput, restSlots);
            ASSERT_EQ(std::count(restSlots, restSlots + INPUT_SLOT_COUNT, true), 0);
            send(pad, c.events(pad.file));
            pollGamepad();
            bool down[INPUT_SLOT_COUNT] = {};
            mergePadSlots(padOutput, down);
            std::set<int> held;
            for (int slot = 0; slot < INPUT_SLOT_COUNT; ++slot)
                if (down[slot]) held.insert(slot);
            EXPECT_EQ(held, c.slots);
            EXPECT_EQ(padOutput.aiming, c.aiming);
            if (c.aiming) {
                EXPECT_NEAR(padOutput.aimX, c.aimX, 0.01f);
                EXPECT_NEAR(padOutput.aimY, c.aimY, 0.01f);
            }
        }
        toRest(pad);
    }
}
