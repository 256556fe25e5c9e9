// A working directory of its own (with Data/Missing.png) and a clean engine
// state for each engine test; pictures are written as PNG files on the fly.
#pragma once

#include "core/log.h"
#include "core/mathutil.h"
#include "core/timestep.h"
#include "render/draw.h"
#include "render/drawing_setup.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "temp_folder.h"

#include <allegro5/allegro.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace scratch {

namespace fs = std::filesystem;

inline void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Straight-alpha pixels as a PNG; Allegro premultiplies them again on load.
inline bool writePng(const std::string& path, int w, int h,
                     const std::function<ALLEGRO_COLOR(int, int)>& pixel) {
    fs::create_directories(fs::path(path).parent_path());
    ALLEGRO_BITMAP* b = createMemoryBitmap(w, h);
    if (!b) return false;
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_TARGET_BITMAP);
    al_set_target_bitmap(b);
    al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) al_put_pixel(x, y, pixel(x, y));
    al_unlock_bitmap(b);
    al_restore_state(&state);
    const bool ok = al_save_bitmap(path.c_str(), b);
    al_destroy_bitmap(b);
    return ok;
}

inline bool writePng(const std::string& path, int w, int h, ALLEGRO_COLOR c) {
    return writePng(path, w, h, [c](int, int) { return c; });
}

struct Scratch {
    TempFolder folder{TempFolder::ENTER};
    std::string root = folder.path.string();
    bool oldDisplayReady;
    std::vector<std::string> log;
    ALLEGRO_BITMAP* canvas = nullptr;

    Scratch() : oldDisplayReady(displayReady) {
        writePng(root + "/Data/Missing.png", 4, 4, al_map_rgb(255, 0, 255));
        destroyAllSprites();
        freeResources();
        deferredLoads.clear();
        purgeCountdown = 0;
        displayReady = true;
        timeStep = 1.0;
        aspectRatio = 4.0f / 3.0f;
        headlessWidth = 1024;
        headlessHeight = 768;
        motionBlur = 3.0f;
        resetBlend();
        setLogCapture(&log);
    }

    ~Scratch() {
        setLogCapture(nullptr);
        drawRecorder = nullptr;
        textDrawRecorder = nullptr;
        destroyAllSprites();
        freeResources();
        deferredLoads.clear();
        if (canvas) {
            // A null target would also drop the current display, and every later
            // bitmap would be a memory bitmap drawn in software.
            if (display)
                al_set_target_backbuffer(display);
            else
                al_set_target_bitmap(nullptr);
            al_destroy_bitmap(canvas);
        }
        displayReady = oldDisplayReady;
        timeStep = 1.0;
        resetBlend();
    }

    // A picture of one colour under Data/Graphics, through the cache.
    GBitmap* picture(const std::string& name, int w, int h,
                     ALLEGRO_COLOR c = al_map_rgb(255, 255, 255)) {
        const std::string path = "Data/Graphics/" + name + ".png";
        writePng(path, w, h, c);
        return getBitmap(path);
    }

    // The drawing target; a memory bitmap when no display exists.
    ALLEGRO_BITMAP* useCanvas(int w, int h, ALLEGRO_COLOR clear = al_map_rgb(0, 0, 0)) {
        if (canvas) al_destroy_bitmap(canvas);
        canvas = al_create_bitmap(w, h);
        al_set_target_bitmap(canvas);
        al_clear_to_color(clear);
        return canvas;
    }

    int count(const std::string& line) const {
        return (int)std::count(log.begin(), log.end(), line);
    }
};

}  // namespace scratch
