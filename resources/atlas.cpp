#include "resources/atlas.h"

#include <allegro5/allegro_opengl.h>

#include <algorithm>
#include <cstring>
#include <vector>

bool picturesShareAtlas = true;

// An atlas page takes entries on shelves, left to right, a new shelf below the
// last when a row is full; only pictures made with its flags and format join it.
struct AtlasPage {
    ALLEGRO_BITMAP* bitmap;
    int flags, format;
    int shelfX, shelfY, shelfH;
};
static std::vector<AtlasPage> atlasPages;

// A place for a slot of w x h on the newest page that fits, or false.
static bool placeOnShelf(AtlasPage& p, int w, int h, int* x, int* y) {
    if (p.shelfX + w > ATLAS_PAGE_SIDE) {
        p.shelfY += p.shelfH;
        p.shelfX = 0;
        p.shelfH = 0;
    }
    if (w > ATLAS_PAGE_SIDE || p.shelfY + h > ATLAS_PAGE_SIDE) return false;
    *x = p.shelfX;
    *y = p.shelfY;
    p.shelfX += w;
    p.shelfH = std::max(p.shelfH, h);
    return true;
}

static AtlasPage* pageWithRoom(int flags, int format, int w, int h, int* x, int* y) {
    for (auto it = atlasPages.rbegin(); it != atlasPages.rend(); ++it)
        if (it->flags == flags && it->format == format) {
            // Only the newest page of a kind fills: the older ones are full.
            AtlasPage probe = *it;
            if (placeOnShelf(probe, w, h, x, y)) {
                *it = probe;
                return &*it;
            }
            break;
        }
    const int keptFormat = al_get_new_bitmap_format();
    al_set_new_bitmap_format(format);
    ALLEGRO_BITMAP* page = al_create_bitmap(ATLAS_PAGE_SIDE, ATLAS_PAGE_SIDE);
    al_set_new_bitmap_format(keptFormat);
    if (!page) return nullptr;
    // Made now with the flags the picture was made with moments ago, it should
    // match; if it does not, the picture keeps a texture of its own.
    if (al_get_bitmap_flags(page) != flags || al_get_bitmap_format(page) != format) {
        al_destroy_bitmap(page);
        return nullptr;
    }
    atlasPages.push_back({page, flags, format, 0, 0, 0});
    AtlasPage& p = atlasPages.back();
    if (!placeOnShelf(p, w, h, x, y)) return nullptr;
    return &p;
}

// Which texel of the picture its own texture gives at (x, y), Allegro's
// coordinates, once clamped to the texture's edge; -1 for none (transparent).
// Allegro makes textures at least 16 texels a side, the picture at the start of
// the row and its last row at the bottom of the texture: a narrower or lower
// picture has transparent texels to its right and above it, which a filtered
// edge there reads today; elsewhere the edge texel repeats.
static long ownTexel(int x, int y, int w, int h, int textureW, int textureH) {
    const int tx = std::clamp(x, 0, textureW - 1);
    const int fromBottom = std::clamp(h - 1 - y, 0, textureH - 1);
    if (tx >= w || fromBottom >= h) return -1;
    return (long)(h - 1 - fromBottom) * w + tx;
}

ALLEGRO_BITMAP* copyIntoAtlas(ALLEGRO_BITMAP* own) {
    const int w = al_get_bitmap_width(own), h = al_get_bitmap_height(own);
    const int flags = al_get_bitmap_flags(own);
    if (!picturesShareAtlas || w > ATLAS_MOST_SIDE || h > ATLAS_MOST_SIDE ||
        (flags & ALLEGRO_MEMORY_BITMAP) || !al_get_current_display())
        return nullptr;
    int textureW = w, textureH = h;
    if (!al_get_opengl_texture_size(own, &textureW, &textureH) || textureW < w || textureH < h)
        textureW = w, textureH = h;
    const int sw = w + 2 * ATLAS_BORDER, sh = h + 2 * ATLAS_BORDER;
    int x = 0, y = 0;
    AtlasPage* page = pageWithRoom(flags, al_get_bitmap_format(own), sw, sh, &x, &y);
    if (!page) return nullptr;
    ALLEGRO_LOCKED_REGION* from =
        al_lock_bitmap(own, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!from) return nullptr;
    ALLEGRO_LOCKED_REGION* to = al_lock_bitmap_region(
        page->bitmap, x, y, sw, sh, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    if (!to) {
        al_unlock_bitmap(own);
        return nullptr;
    }
    for (int ty = 0; ty < sh; ++ty) {
        unsigned char* dst = (unsigned char*)to->data + (long)ty * to->pitch;
        for (int tx = 0; tx < sw; ++tx) {
            const long at = ownTexel(tx - ATLAS_BORDER, ty - ATLAS_BORDER, w, h, textureW, textureH);
            if (at < 0)
                std::memset(dst + tx * 4, 0, 4);
            else
                std::memcpy(dst + tx * 4,
                            (const unsigned char*)from->data + (at / w) * from->pitch + (at % w) * 4, 4);
        }
    }
    al_unlock_bitmap(page->bitmap);
    al_unlock_bitmap(own);
    return al_create_sub_bitmap(page->bitmap, x + ATLAS_BORDER, y + ATLAS_BORDER, w, h);
}

void freeAtlasPages() {
    for (const AtlasPage& p : atlasPages) al_destroy_bitmap(p.bitmap);
    atlasPages.clear();
}
