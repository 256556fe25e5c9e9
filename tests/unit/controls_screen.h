// The Controls screen driven as the loop drives it, one command a tick with the
// input tables sampled first, in a folder of its own whose Settings.ini it writes;
// and that file read back the way the next start reads it.
#pragma once

#include "core/configfile.h"
#include "core/log.h"
#include "input/bindings.h"
#include "input/input.h"
#include "screens/controls_menu.h"
#include "screens/options_menu.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ControlsScreen {
    TempFolder folder{TempFolder::ENTER};
    bool down[INPUT_SLOT_COUNT] = {};
    bool focused = true;
    Bindings before = activeBindings;

    // Settings.ini holds `settings` (none at all when null) and the game started with it.
    // `use` as TempFolder takes it: drawing tests want the game's Data in reach too.
    explicit ControlsScreen(const char* settings, int use = TempFolder::ENTER) : folder(use) {
        if (settings) std::ofstream("Settings.ini", std::ios::binary) << settings;
        setLogEcho(false);  // every change writes a line
        resetInput();
        initInputWatch();
        activeBindings = readBack();
        watchBindings(activeBindings);
        settingsSaveFailed = false;
    }
    ~ControlsScreen() {
        activeBindings = before;
        resetInput();
        setLogCapture(nullptr);
        setLogEcho(true);
    }

    // One tick: the devices as `down` holds them, and the events of the tick.
    TickCommand tick(TickCommand cmd = TickCommand()) {
        applyInputSample(down, focused, 0, 0, 0);
        TickCommand out = cmd;
        stepControls(cmd, out, 1024, 768);
        return out;
    }
    static TickCommand keyEvent(int key) {
        TickCommand cmd;
        cmd.keys.keysDown[cmd.keys.keysDownCount++] = key;
        return cmd;
    }
    // The screen opened afresh and the row chosen with the arrows and Enter, let go after.
    void choose(int row) {
        openControls();
        for (int i = 0; i < row; ++i) {
            TickCommand cmd;
            cmd.menuDown = true;
            tick(cmd);
        }
        down[ALLEGRO_KEY_ENTER] = true;
        TickCommand enter;
        enter.menuChoose = true;
        tick(enter);
        down[ALLEGRO_KEY_ENTER] = false;
        tick();
    }
    // A key pressed for a tick and let go.
    void press(int key) {
        down[key] = true;
        tick(keyEvent(key));
        down[key] = false;
        tick();
    }
    void click(int slot) {
        down[slot] = true;
        TickCommand cmd;
        cmd.mousePressed = slot;
        cmd.click = slot == INPUT_SLOT_MOUSE1;
        tick(cmd);
        down[slot] = false;
        tick();
    }
    // A key held with a modifier: Alt down, then the key, both let go.
    void chord(int modifier, int key) {
        down[modifier] = true;
        tick(keyEvent(modifier));
        down[key] = true;
        tick(keyEvent(key));
        down[key] = down[modifier] = false;
        tick();
    }
    void bind(int action, int key) {
        choose(action);
        press(key);
    }

    static std::string settingsText() {
        std::ifstream in("Settings.ini", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The bindings the next start reads; its warnings in `warnings`.
    static Bindings readBack(std::vector<std::string>* warnings = nullptr) {
        std::vector<std::string> log;
        setLogCapture(&log);
        ALLEGRO_CONFIG* cfg = loadConfigFile("Settings.ini");
        const Bindings read = readBindings(cfg);
        if (cfg) al_destroy_config(cfg);
        setLogCapture(nullptr);
        if (warnings) *warnings = log;
        return read;
    }
};

// An action's keys and pad controls as [Controls] names them: "SPACE, MouseRight | PadRightTrigger".
inline std::string keysText(const Bindings& b, int action) {
    std::string text;
    for (const Binding& k : bindingsOf(b, action)) text += (text.empty() ? "" : ", ") + bindingName(k);
    text += " |";
    for (const Binding& k : bindingsOf(b, action, true)) text += " " + bindingName(k);
    return text;
}

// Every action whose keys differ, with both sides: empty when the two are the same.
inline std::string differences(const Bindings& shown, const Bindings& read) {
    std::string text;
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (keysText(shown, a) != keysText(read, a))
            text += std::string(ACTIONS[a].name) + ": shown [" + keysText(shown, a) + "], read [" +
                    keysText(read, a) + "]\n";
    return text;
}
