#include "screens/controls_save.h"

#include "core/configfile.h"
#include "core/ini_edit.h"
#include "core/log.h"
#include "screens/options_menu.h"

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
        if (sameName(name, ACTIONS[action].name)) names.push_back(name);
    if (names.empty()) names.push_back(ACTIONS[action].name);
    return names;
}

bool controlsLinesFor(const std::string& text, const Bindings& shown,
                      std::vector<ControlsLine>* lines) {
    lines->clear();
    std::string changed = text;
    // After the n-th round the first n actions read back as shown (no earlier one
    // can take their keys any more), unless the file fools the editor.
    for (int round = 0; round <= ACTION_COUNT; ++round) {
        ALLEGRO_CONFIG* cfg = parseConfigText(validConfigText(changed));
        std::vector<std::string> warnings;  // the next start logs them
        const Bindings read = readBindings(cfg, &warnings);
        bool wrote = false;
        for (int action = 0; action < ACTION_COUNT; ++action) {
            if (sameKeys(read, shown, action)) continue;
            const std::string value = controlsValue(shown, action);
            for (const std::string& key : spellings(cfg, action)) {
                // Every write is kept, a key written twice too: the file is changed
                // by the same steps, and a second one may be what makes it read.
                changed = withIniValue(changed, "Controls", key, value);
                lines->push_back(ControlsLine{key, value});
            }
            wrote = true;
        }
        if (cfg) al_destroy_config(cfg);
        if (!wrote) return true;
    }
    return false;
}

void saveControls(const Bindings& shown) {
    std::string text;  // a missing file is made
    readConfigBytes(SETTINGS_FILE, &text);
    std::vector<ControlsLine> lines;
    if (!controlsLinesFor(text, shown, &lines)) {
        settingsSaveFailed = true;
        logLine("Warning: Settings.ini could not be changed so that [Controls] reads back as "
                "shown (a line of it is not valid text or not a plain section header); the "
                "controls hold for this run only.");
        return;
    }
    IniValues values;
    for (const ControlsLine& line : lines) values.emplace_back(line.key, line.value);
    saveIniLines("Controls", values);
}
