#include "resources/resource.h"

#include "app/app.h"
#include "app/log.h"

#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <unordered_map>
#include <unordered_set>

std::vector<GBitmap*> bitmapCache;
std::vector<GSound*> soundCache;
std::vector<GFont*> fontCache;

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

void GBitmap::load() {
    if (bitmap || !displayReady || path == "NONE") return;
    if (!fileExists(path)) {
        bitmap = al_load_bitmap(MISSING_BITMAP);
        logFailureOnce(path, path + " couldn't be loaded because it doesn't exist.");
        return;
    }
    bitmap = al_load_bitmap(path.c_str());
    if (bitmap)
        logLine("Loaded " + path + " correctly.");
    else
        logFailureOnce(path, "Loading " + path + " failed.");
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

// Without its face no text shows at all: say so once per font file, not per size.
static ALLEGRO_FONT* loadFontFile(const std::string& path, int size) {
    ALLEGRO_FONT* font = al_load_font(path.c_str(), size, 0);
    if (!font && !fileExists(path))
        logFailureOnce(path, path + " couldn't be loaded because it doesn't exist.");
    else if (!font)
        logFailureOnce(path, "Loading " + path + " failed.");
    return font;
}

GFont::GFont(const std::string& p, int s) {
    path = p;
    size = s;
    if (size <= 0) return;  // a family object only hands out sized fonts
    if (displayReady)
        font = loadFontFile(path, size);
    else
        deferredLoads.push_back(this);
}

void GFont::load() {
    // A handle, once set, is kept; a family object never loads a face.
    if (font || size <= 0) return;
    font = loadFontFile(path, size);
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
    reportedFailures.clear();
}
