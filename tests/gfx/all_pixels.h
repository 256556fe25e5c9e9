// A bitmap's pixels read back as bytes, row after row, for comparing pictures.
#pragma once

#include <allegro5/allegro.h>

#include <cstring>
#include <vector>

inline std::vector<unsigned char> allPixels(ALLEGRO_BITMAP* bmp) {
    const int w = al_get_bitmap_width(bmp);
    const int h = al_get_bitmap_height(bmp);
    std::vector<unsigned char> out((size_t)w * h * 4);
    ALLEGRO_LOCKED_REGION* r =
        al_lock_bitmap(bmp, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[(size_t)y * w * 4], (const unsigned char*)r->data + (long)y * r->pitch,
                    (size_t)w * 4);
    al_unlock_bitmap(bmp);
    return out;
}
