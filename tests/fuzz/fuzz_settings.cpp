// Any Settings.ini bytes, read the way start-up reads them: the file checked and
// parsed by the game's loader, then every key through the ranged getters and [Controls].
#include "core/config.h"
#include "core/configfile.h"
#include "core/settings.h"
#include "input/bindings.h"

#include <allegro5/allegro.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static std::string settingsPath;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char path[] = "/tmp/vornheld_fuzz_settings_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) abort();
    close(fd);
    settingsPath = path;
    std::atexit([] { std::remove(settingsPath.c_str()); });
    return 0;
}

// Every key start-up asks for, through the table of ranged settings, and the
// bindings of [Controls].
static void readLikeStartUp(const ALLEGRO_CONFIG* cfg) {
    volatile float sink = 0;
    sink = sink + readBindings(cfg).list.size();
    for (int id = 0; id < SETTING_COUNT; id++) {
        const SettingId setting = (SettingId)id;
        if (RANGED_SETTINGS[id].kind == SETTING_TEXT)
            sink = sink + settingText(cfg, setting).size();
        else
            sink = sink + settingNumber(cfg, setting) + settingInt(cfg, setting);
    }
}

// Every entry the file holds, in every section, as each kind of value.
static void readEveryEntry(const ALLEGRO_CONFIG* cfg) {
    volatile float sink = 0;
    ALLEGRO_CONFIG_SECTION* sectionIt = nullptr;
    for (const char* section = al_get_first_config_section(cfg, &sectionIt); section;
         section = al_get_next_config_section(&sectionIt)) {
        ALLEGRO_CONFIG_ENTRY* entryIt = nullptr;
        for (const char* key = al_get_first_config_entry(cfg, section, &entryIt); key;
             key = al_get_next_config_entry(&entryIt)) {
            sink = sink + configGetInt(cfg, section, key, 0);
            sink = sink + configGetFloat(cfg, section, key, 0);
            sink = sink + configGetString(cfg, section, key, "").size();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* out = std::fopen(settingsPath.c_str(), "wb");
    if (!out) abort();
    if (size && std::fwrite(data, 1, size, out) != size) abort();
    std::fclose(out);

    ALLEGRO_CONFIG* cfg = loadConfigFile(settingsPath.c_str());
    readLikeStartUp(cfg);
    if (cfg) {
        readEveryEntry(cfg);
        al_destroy_config(cfg);
    }
    return 0;
}
