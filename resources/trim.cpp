/*
 * Finds the part of a picture that shows at each alpha level, and whether the picture is opaque.
 * findWhatShows locks the picture for reading, tests its alpha bytes, then hands the same bytes to
 * findShownParts. There one pass keeps the greatest alpha of each row and column, and the
 * rectangles are read from those two short lists without going back to the texels.
 */
#include "resources/trim.h"

#include <algorithm>
#include <vector>

const int TRIM_LEVELS[TRIM_LEVEL_COUNT] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192};

void findShownParts(const unsigned char* alpha, int w, int h, long pitch, int step,
                    TexelRect parts[TRIM_LEVEL_COUNT]) {
    // A row (column) has a texel at or above a level when its greatest alpha is.
    std::vector<unsigned char> rowMax(std::max(h, 0), 0), columnMax(std::max(w, 0), 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = alpha + (long)y * pitch;
        for (int x = 0; x < w; ++x) {
            const unsigned char a = row[(long)x * step];
            rowMax[y] = std::max(rowMax[y], a);
            columnMax[x] = std::max(columnMax[x], a);
        }
    }
    auto first = [](const std::vector<unsigned char>& m, int level) {
        int i = 0;
        while (i < (int)m.size() && m[i] < level) ++i;
        return i;
    };
    auto last = [](const std::vector<unsigned char>& m, int level) {
        int i = (int)m.size() - 1;
        while (i >= 0 && m[i] < level) --i;
        return i;
    };
    for (int k = 0; k < TRIM_LEVEL_COUNT; ++k) {
        const int level = TRIM_LEVELS[k];
        const int left = first(columnMax, level), right = last(columnMax, level);
        const int top = first(rowMax, level), bottom = last(rowMax, level);
        TexelRect& p = parts[k];
        if (right < 0 || bottom < 0) {
            p = TexelRect();
            continue;
        }
        // The extra texel is clipped at the picture's edge. In a picture 10 wide whose columns 3
        // to 6 reach the level, x is 2 and w is min(10, 8) - 2 = 6: columns 2 to 7.
        p.x = std::max(0, left - 1);
        p.y = std::max(0, top - 1);
        p.w = std::min(w, right + 2) - p.x;
        p.h = std::min(h, bottom + 2) - p.y;
    }
}

bool findWhatShows(ALLEGRO_BITMAP* picture, bool* opaque, TexelRect parts[TRIM_LEVEL_COUNT]) {
    const int w = al_get_bitmap_width(picture);
    const int h = al_get_bitmap_height(picture);
    // This format puts the bytes in memory as R, G, B, A on any machine, so alpha is at offset 3
    // of each 4. The pitch may be negative, hence the signed arithmetic on rows.
    ALLEGRO_LOCKED_REGION* r =
        al_lock_bitmap(picture, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!r) return false;
    bool every = true;
    for (int y = 0; y < h && every; ++y) {
        const unsigned char* row = (const unsigned char*)r->data + (long)y * r->pitch;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 255) {
                every = false;
                break;
            }
    }
    findShownParts((const unsigned char*)r->data + 3, w, h, r->pitch, 4, parts);
    al_unlock_bitmap(picture);
    *opaque = every;
    return true;
}
