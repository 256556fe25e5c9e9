#include "resources/resource.h"

#include "app/app.h"
#include "app/log.h"

#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <unordered_map>

std::vector<GBitmap*> bitmapCache;
std::vector<GSound*> soundCache;
std::vector<GFont*> fontCache;
unsigned long resourceGeneration = 0;

// The vectors keep creation order (freeResources walks them); these find a path
// without scanning, since the HUD asks for its icons by path every tick.
static std::unordered_map<std::string, GBitmap*> bitmapIndex;
static std::unordered_map<std::string, GSound*> soundIndex;
static std::unordered_map<std::string, GFont*> fontIndex;

static const char* const MISSING_BITMAP = "Data/Missing.png";
static const char* const MISSING_SOUND = "Data/Missing.ogg";

GBitmap::GBitmap(const std::string& p) {
    path = p;
    load();
}

// Allegro's al_load_bitmap opens the file twice (once to recognise the format,
// once to decode it); one stream does both.
static ALLEGRO_BITMAP* loadPicture(const std::string& path) {
    ALLEGRO_FILE* file = al_fopen(path.c_str(), "rb");
    if (!file) return nullptr;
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

// Only big pictures are worth the scan (see the unblended draw in render/draw.cpp).
static bool everyPixelOpaque(ALLEGRO_BITMAP* b) {
    const int w = al_get_bitmap_width(b);
    const int h = al_get_bitmap_height(b);
    if ((long)w * h < 65536) return false;
    ALLEGRO_LOCKED_REGION* r =
        al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!r) return false;
    bool opaque = true;
    for (int y = 0; y < h && opaque; ++y) {
        const unsigned char* row = (const unsigned char*)r->data + (long)y * r->pitch;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    al_unlock_bitmap(b);
    return opaque;
}

void GBitmap::load() {
    if (bitmap || !displayReady || path == "NONE") return;
    bitmap = loadPicture(path);
    if (!bitmap && !fileExists(path)) {
        bitmap = loadPicture(MISSING_BITMAP);
        logLine(path + " couldn't be loaded because it doesn't exist.");
    } else {
        logLine(bitmap ? "Loaded " + path + " correctly." : "Loading " + path + " failed.");
    }
    opaque = bitmap && everyPixelOpaque(bitmap);
}

// Allegro's sample loader crashes when the audio add-on was never installed,
// so without it a sound simply stays empty.
static ALLEGRO_SAMPLE* loadSample(const char* path) {
    if (!al_is_audio_installed()) return nullptr;
    return al_load_sample(path);
}

GSound::GSound(const std::string& p) {
    path = p;
    if (path == "NONE") return;
    if (!fileExists(path)) {
        sample = loadSample(MISSING_SOUND);
        logLine(path + " couldn't be loaded because it doesn't exist.");
        return;
    }
    if (displayReady)
        sample = loadSample(path.c_str());
    else
        deferredLoads.push_back(this);
    logLine(sample ? "Loaded " + path + " correctly." : "Loading " + path + " failed.");
}

GFont::GFont(const std::string& p, int s) {
    path = p;
    size = s;
    if (size <= 0) return;  // a family object only hands out sized fonts
    if (displayReady)
        font = al_load_font(path.c_str(), size, 0);
    else
        deferredLoads.push_back(this);
}

void GFont::load() {
    // A handle, once set, is kept; a family object never loads a face.
    if (font || size <= 0) return;
    font = al_load_font(path.c_str(), size, 0);
}

GFont* GFont::atSize(int s) {
    if (size == s) return this;
    for (GFont* f : sizes)
        if (f->size == s) return f;
    GFont* f = new GFont(path, s);
    sizes.push_back(f);
    return f;
}

GBitmap* getBitmap(const std::string& path) {
    auto it = bitmapIndex.find(path);
    if (it != bitmapIndex.end()) return it->second;
    GBitmap* b = new GBitmap(path);
    bitmapCache.push_back(b);
    bitmapIndex.emplace(path, b);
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
    delete f;
}

void freeResources() {
    for (GBitmap* b : bitmapCache) {
        if (b->bitmap) al_destroy_bitmap(b->bitmap);
        delete b;
    }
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
    ++resourceGeneration;
}
