#include "resources/resource.h"

#include "core/log.h"
#include "core/regular_file.h"

#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include <fcntl.h>
#include <unistd.h>

std::vector<GBitmap*> bitmapCache;
std::vector<GSound*> soundCache;
std::vector<GFont*> fontCache;
unsigned long resourceGeneration = 0;
bool displayReady = false;
bool audioAvailable = false;
bool picturesShareAtlas = true;
std::deque<GResource*> deferredLoads;
std::string fallbackFace = FALLBACK_FONT;

void markDisplayReady() {
    // Linear filtering keeps stretched and rotated pictures smooth.
    al_set_new_bitmap_flags(ALLEGRO_NO_PRESERVE_TEXTURE | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    displayReady = true;
}

// The vectors keep creation order (freeResources walks them); these find a path
// without scanning, since the HUD asks for its icons by path every tick.
static std::unordered_map<std::string, GBitmap*> bitmapIndex;
static std::unordered_map<std::string, GSound*> soundIndex;
static std::unordered_map<std::string, GFont*> fontIndex;

static const char* const MISSING_BITMAP = "Data/Missing.png";
static const char* const MISSING_SOUND = "Data/Missing.ogg";

// A picture that cannot be read is tried again at every draw; its failure is
// logged only the first time, or the log would grow by a line per frame.
static std::unordered_set<std::string> reportedFailures;

static void logFailureOnce(const std::string& path, const std::string& text) {
    if (reportedFailures.insert(path).second) logLine(text);
}

GBitmap::GBitmap(const std::string& p) {
    path = p;
    load();
}

// Allegro's al_load_bitmap opens the file twice (once to recognise the format,
// once to decode it); one stream does both. Only a regular file is opened.
static ALLEGRO_BITMAP* loadPicture(const std::string& path, RegularFile* opened = nullptr) {
    const RegularFile f = openRegularFile(path, O_RDONLY);
    if (opened) *opened = f;
    if (f.fd < 0) return nullptr;
    ALLEGRO_FILE* file = al_fopen_fd(f.fd, "rb");
    if (!file) {
        close(f.fd);
        return nullptr;
    }
    // Recognised by content like al_load_bitmap does, else by the extension.
    const char* kind = al_identify_bitmap_f(file);
    const size_t dot = path.find_last_of("./");
    const std::string extension =
        dot != std::string::npos && path[dot] == '.' ? path.substr(dot) : std::string();
    if (!kind && !extension.empty()) kind = extension.c_str();
    ALLEGRO_BITMAP* b = kind ? al_load_bitmap_f(file, kind) : nullptr;
    al_fclose(file);
    return b;
}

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
        p.x = std::max(0, left - 1);
        p.y = std::max(0, top - 1);
        p.w = std::min(w, right + 2) - p.x;
        p.h = std::min(h, bottom + 2) - p.y;
    }
}

// What the draw may leave out: the border of fully transparent texels (kept
// with one of them around it, so filtering at the edge reads the same texels),
// the fainter texels of a faded draw and, for a wholly opaque picture, the blending.
static void scanAlpha(GBitmap* b) {
    ALLEGRO_BITMAP* bmp = b->bitmap;
    const int w = al_get_bitmap_width(bmp);
    const int h = al_get_bitmap_height(bmp);
    ALLEGRO_LOCKED_REGION* r =
        al_lock_bitmap(bmp, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!r) return;
    bool opaque = true;
    for (int y = 0; y < h && opaque; ++y) {
        const unsigned char* row = (const unsigned char*)r->data + (long)y * r->pitch;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    findShownParts((const unsigned char*)r->data + 3, w, h, r->pitch, 4, b->shownFrom);
    al_unlock_bitmap(bmp);
    b->opaque = opaque;
    b->shownFound = true;
    // Drawn at exactly its own size, filtering changes nothing; texels taken
    // as they are cost the software renderer far less for a whole screen.
    if (opaque && (long)w * h >= 65536) {
        const int flags = al_get_new_bitmap_flags();
        al_set_new_bitmap_flags(flags & ~(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR));
        b->unfiltered = al_clone_bitmap(bmp);
        al_set_new_bitmap_flags(flags);
    }
}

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

// Moves a small picture into an atlas page: its texels copied as they are (already
// premultiplied), with ATLAS_BORDER rows and columns around it holding what its
// own texture reads there. On any failure the picture keeps its own texture.
static void moveToAtlas(GBitmap* b) {
    ALLEGRO_BITMAP* own = b->bitmap;
    const int w = al_get_bitmap_width(own), h = al_get_bitmap_height(own);
    const int flags = al_get_bitmap_flags(own);
    if (!picturesShareAtlas || b->unfiltered || w > ATLAS_MOST_SIDE || h > ATLAS_MOST_SIDE ||
        (flags & ALLEGRO_MEMORY_BITMAP) || !al_get_current_display())
        return;
    int textureW = w, textureH = h;
    if (!al_get_opengl_texture_size(own, &textureW, &textureH) || textureW < w || textureH < h)
        textureW = w, textureH = h;
    const int sw = w + 2 * ATLAS_BORDER, sh = h + 2 * ATLAS_BORDER;
    int x = 0, y = 0;
    AtlasPage* page = pageWithRoom(flags, al_get_bitmap_format(own), sw, sh, &x, &y);
    if (!page) return;
    ALLEGRO_LOCKED_REGION* from =
        al_lock_bitmap(own, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!from) return;
    ALLEGRO_LOCKED_REGION* to = al_lock_bitmap_region(
        page->bitmap, x, y, sw, sh, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    if (!to) {
        al_unlock_bitmap(own);
        return;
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
    ALLEGRO_BITMAP* entry =
        al_create_sub_bitmap(page->bitmap, x + ATLAS_BORDER, y + ATLAS_BORDER, w, h);
    if (!entry) return;
    al_destroy_bitmap(own);
    b->bitmap = entry;
}

void GBitmap::load() {
    if (bitmap || !displayReady || path.empty()) return;
    RegularFile opened;
    bitmap = loadPicture(path, &opened);
    if (!bitmap && (opened.missing || opened.notRegular)) {
        bitmap = loadPicture(MISSING_BITMAP);
        logFailureOnce(path, path + " couldn't be loaded because " +
                                 (opened.missing ? "it doesn't exist." : "it is not a regular file."));
    } else if (bitmap) {
        logLine("Loaded " + path + " correctly.");
    } else {
        logFailureOnce(path, "Loading " + path + " failed.");
    }
    if (!bitmap) return;
    scanAlpha(this);
    moveToAtlas(this);
}

// Allegro's sample loader crashes when the audio add-on was never installed,
// so without it a sound simply stays empty.
static ALLEGRO_SAMPLE* loadSample(const char* path) {
    if (!al_is_audio_installed() || !isRegularFile(path)) return nullptr;
    return al_load_sample(path);
}

// Without sound (no device, or --nosound) nothing could play a sample: none is
// loaded, and the log says so once rather than a failure per file, which would
// read like broken data.
static bool toldSoundsSkipped = false;

GSound::GSound(const std::string& p) {
    path = p;
    if (path.empty()) return;
    if (!audioAvailable) {
        if (!toldSoundsSkipped) logLine("Sounds are not loaded: the game runs without sound.");
        toldSoundsSkipped = true;
        return;
    }
    RegularFile why;
    if (!isRegularFile(path, &why) && (why.missing || why.notRegular)) {
        sample = loadSample(MISSING_SOUND);
        logLine(path + " couldn't be loaded because " +
                (why.missing ? "it doesn't exist." : "it is not a regular file."));
        return;
    }
    if (displayReady)
        sample = loadSample(path.c_str());
    else
        deferredLoads.push_back(this);
    logLine(sample ? "Loaded " + path + " correctly." : "Loading " + path + " failed.");
}

// Without its face no text shows at all: say so once per font file, not per size.
static ALLEGRO_FONT* loadFontFile(const std::string& path, int size) {
    RegularFile why;
    if (!isRegularFile(path, &why) && why.notRegular) {
        logFailureOnce(path, path + " couldn't be loaded because it is not a regular file.");
        return nullptr;
    }
    ALLEGRO_FONT* font = al_load_font(path.c_str(), size, 0);
    if (!font && !fileExists(path))
        logFailureOnce(path, path + " couldn't be loaded because it doesn't exist.");
    else if (!font)
        logFailureOnce(path, "Loading " + path + " failed.");
    return font;
}

StandInFace loadStandInFace(const char* face, int size) {
    if (ALLEGRO_FONT* font = al_load_font(face, size, 0)) return {font, face};
    return {al_create_builtin_font(), "Allegro's built-in font"};
}

// A game font that does not load would leave every text out: its sizes are drawn
// in a face of the system's instead, with one warning per font file.
static void standInForFontFile(GFont* f) {
    const StandInFace standIn = loadStandInFace(fallbackFace.c_str(), f->size);
    f->font = standIn.font;
    if (!f->font) return;
    logFailureOnce(f->path + " (stand-in)",
                   "Warning: " + f->path + " cannot be used; its texts are drawn with " + standIn.name + ".");
}

static void loadFace(GFont* f) {
    f->font = loadFontFile(f->path, f->size);
    if (!f->font) {
        standInForFontFile(f);
        return;
    }
    // Loaded at the size whose ascent is the game font's, so that both stand on one
    // baseline. The face's ascent grows with its size: measured once, it gives the size.
    static double fallbackAscentPerSize = 0;
    if (fallbackAscentPerSize <= 0) {
        if (ALLEGRO_FONT* probe = al_load_font(fallbackFace.c_str(), 100, 0)) {
            fallbackAscentPerSize = al_get_font_ascent(probe) / 100.0;
            al_destroy_font(probe);
        }
    }
    const int own = al_get_font_ascent(f->font);
    const int matched = fallbackAscentPerSize > 0 ? (int)std::lround(own / fallbackAscentPerSize) : f->size;
    f->fallback = al_load_font(fallbackFace.c_str(), matched > 0 ? matched : f->size, 0);
    if (f->fallback)
        al_set_fallback_font(f->font, f->fallback);
    else
        logFailureOnce(fallbackFace, "Warning: The fallback font " + fallbackFace +
                                         " couldn't be loaded; letters the game font lacks show as boxes.");
}

GFont::GFont(const std::string& p, int s) {
    path = p;
    size = s;
    if (size <= 0) return;  // a family object only hands out sized fonts
    if (displayReady)
        loadFace(this);
    else
        deferredLoads.push_back(this);
}

void GFont::load() {
    // A handle, once set, is kept; a family object never loads a face.
    if (font || size <= 0) return;
    loadFace(this);
}

GFont* GFont::atSize(int s) {
    if (size == s) return this;
    for (GFont* f : sizes)
        if (f->size == s) return f;
    GFont* f = new GFont(path, s);
    sizes.push_back(f);
    return f;
}

static void freeFont(GFont* f);

void GFont::dropSize(int s) {
    for (size_t i = 0; i < sizes.size(); ++i) {
        GFont* f = sizes[i];
        if (f->size != s) continue;
        freeFont(f);
        sizes.erase(sizes.begin() + i);
        return;
    }
}

GBitmap* getBitmap(const std::string& path) {
    auto it = bitmapIndex.find(path);
    if (it != bitmapIndex.end()) return it->second;
    GBitmap* b = new GBitmap(path);
    bitmapCache.push_back(b);
    bitmapIndex.emplace(path, b);
    return b;
}

GBitmap* adoptBitmap(const std::string& name, ALLEGRO_BITMAP* picture) {
    if (!picture || bitmapIndex.count(name)) return nullptr;
    GBitmap* b = new GBitmap();
    b->path = name;
    b->bitmap = picture;
    bitmapCache.push_back(b);
    bitmapIndex.emplace(name, b);
    return b;
}

GSound* getSound(const std::string& path) {
    auto it = soundIndex.find(path);
    if (it != soundIndex.end()) return it->second;
    GSound* s = new GSound(path);
    soundCache.push_back(s);
    soundIndex.emplace(path, s);
    return s;
}

GFont* getFont(const std::string& path) {
    auto it = fontIndex.find(path);
    if (it != fontIndex.end()) return it->second;
    GFont* f = new GFont(path, 0);
    fontCache.push_back(f);
    fontIndex.emplace(path, f);
    return f;
}

// Sized fonts may hand out sizes of their own (atSize on a sized object), so
// the family tree is freed depth first.
static void freeFont(GFont* f) {
    for (GFont* sized : f->sizes) freeFont(sized);
    if (f->font && f->size != 0) al_destroy_font(f->font);
    if (f->fallback) al_destroy_font(f->fallback);
    delete f;
}

void freeResources() {
    for (GBitmap* b : bitmapCache) {
        if (b->bitmap) al_destroy_bitmap(b->bitmap);
        if (b->unfiltered) al_destroy_bitmap(b->unfiltered);
        if (b->resized) al_destroy_bitmap(b->resized);
        delete b;
    }
    // A sub-bitmap must not outlive its page.
    for (const AtlasPage& p : atlasPages) al_destroy_bitmap(p.bitmap);
    atlasPages.clear();
    for (GSound* s : soundCache) {
        if (s->sample) al_destroy_sample(s->sample);
        delete s;
    }
    for (GFont* f : fontCache) freeFont(f);
    bitmapCache.clear();
    soundCache.clear();
    fontCache.clear();
    bitmapIndex.clear();
    soundIndex.clear();
    fontIndex.clear();
    reportedFailures.clear();
    toldSoundsSkipped = false;
    ++resourceGeneration;
}
