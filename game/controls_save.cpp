#include "game/controls_save.h"

#include "core/configfile.h"
#include "core/ini_edit.h"
#include "game/options_menu.h"

#include <allegro5/allegro.h>

#include <cctype>

static bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// The names of an action's lines in [Controls], as the file spells them; its own when it has none.
static std::vector<std::string> spellings(const ALLEGRO_CONFIG* cfg, int action) {
    std::vector<std::string> names;
    ALLEGRO_CONFIG_ENTRY* it = nullptr;
    for (const char* name = cfg ? al_get_first_config_entry(cfg, "Controls", &it) : nullptr; name;
         name = al_get_next_config_entry(&it))
        if (sameName(name, ACTION_NAMES[action])) names.push_back(name);
    if (names.empty()) names.push_back(ACTION_NAMES[action]);
    return names;
}

static void note(std::vector<ControlsLine>& lines, const std::string& key, const std::string& value) {
    for (ControlsLine& l : lines)
        if (l.key == key) {
            l.value = value;
            return;
        }
    lines.push_back(ControlsLine{key, value});
}

std::vector<ControlsLine> controlsLinesFor(const std::string& text, const Bindings& shown) {
    std::vector<ControlsLine> lines;
    std::string changed = text;
    // After the n-th round the first n actions read back as shown (no earlier one
    // can take their keys any more), so the rounds end.
    for (int round = 0; round <= ACTION_COUNT; ++round) {
        ALLEGRO_CONFIG* cfg = parseConfigText(validConfigText(changed));
        std::vector<std::string> warnings;  // the next start logs them
        const Bindings read = readBindings(cfg, &warnings);
        bool wrote = false;
        for (int action = 0; action < ACTION_COUNT; ++action) {
            if (sameKeys(read, shown, action)) continue;
            const std::string value = controlsValue(shown, action);
            for (const std::string& key : spellings(cfg, action)) {
                changed = withIniValue(changed, "Controls", key, value);
                note(lines, key, value);
            }
            wrote = true;
        }
        if (cfg) al_destroy_config(cfg);
        if (!wrote) break;
    }
    return lines;
}

void saveControls(const Bindings& shown) {
    std::string text;  // a missing file is made
    readConfigBytes(SETTINGS_FILE, &text);
    for (const ControlsLine& line : controlsLinesFor(text, shown))
        saveSetting("Controls", line.key.c_str(), line.value);
}
