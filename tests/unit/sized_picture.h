// Without a display nothing is loaded: lends a cached picture a memory bitmap of
// a known size for one test, so sprite sizes can be checked, and gives back what it held.
#pragma once

#include "render/drawing_setup.h"
#include "resources/resource.h"

#include <string>

struct SizedPicture {
    GBitmap* cached;
    ALLEGRO_BITMAP* saved;
    ALLEGRO_BITMAP* mine;
    SizedPicture(const std::string& path, int w, int h) {
        cached = getBitmap(path);
        saved = cached->bitmap;
        mine = createMemoryBitmap(w, h);
        cached->bitmap = mine;
    }
    ~SizedPicture() {
        cached->bitmap = saved;
        al_destroy_bitmap(mine);
    }
    SizedPicture(const SizedPicture&) = delete;
    SizedPicture& operator=(const SizedPicture&) = delete;
};
