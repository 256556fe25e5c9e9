// Any Settings.ini bytes, read the way start-up reads them: the file through
// Allegro's config reader, then every value through the game's getters.
#include "app/config.h"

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

// The keys start-up asks for, with its defaults.
static void readLikeStartUp(const ALLEGRO_CONFIG* cfg) {
    volatile float sink = 0;
    sink = sink + configGetInt(cfg, "Display", "Width", 1024);
    sink = sink + configGetInt(cfg, "Display", "Height", 768);
    sink = sink + configGetFloat(cfg, "Display", "MotionBlur", 3.0f);
    sink = sink + configGetFloat(cfg, "Display", "AspectRatio", -1.0f);
    sink = sink + configGetInt(cfg, "Display", "Windowed", 1);
    sink = sink + configGetInt(cfg, "Display", "VSync", 1);
    sink = sink + configGetInt(cfg, "Audio", "SamplesReserved", 16);
    sink = sink + configGetInt(cfg, "Game", "FPS", 60);
    sink = sink + configGetString(cfg, "Display", "Driver", "D3D").size();
    sink = sink + configGetString(cfg, "Game", "WindowTitle", "Application").size();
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

    ALLEGRO_CONFIG* cfg = al_load_config_file(settingsPath.c_str());
    readLikeStartUp(cfg);
    if (cfg) {
        readEveryEntry(cfg);
        al_destroy_config(cfg);
    }
    return 0;
}
