#include "resources/resource.h"

#include "core/log.h"
#include "core/regular_file.h"
#include "resources/atlas.h"

#include <allegro5/allegro_audio.h>

#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

std::vector<std::unique_ptr<GBitmap>> bitmapCache;
std::vector<std::unique_ptr<GSound>> soundCache;
bool audioAvailable = false;

// The vectors keep creation order (freeResources walks them); these find a path
// without scanning, since the HUD asks for its icons by path every tick.
static std::unordered_map<std::string, GBitmap*> bitmapIndex;
static std::unordered_map<std::string, GSound*> soundIndex;

static const char* const MISSING_BITMAP = "Data/Missing.png";
static const char* const MISSING_SOUND = "Data/Missing.ogg";

GBitmap::GBitmap(const std::string& p, bool own) {
    path = p;
    ownTexture = own;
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

// What the draw may leave out: the border of fully transparent texels (kept
// with one of them around it, so filtering at the edge reads the same texels),
// the fainter texels of a faded draw and, for a wholly opaque picture, the blending.
static void scanAlpha(GBitmap* b) {
    ALLEGRO_BITMAP* bmp = b->bitmap;
    if (!findWhatShows(bmp, &b->opaque, b->shownFrom)) return;
    b->shownFound = true;
    // Drawn at exactly its own size, filtering changes nothing; texels taken
    // as they are cost the software renderer far less for a whole screen.
    if (b->opaque && (long)al_get_bitmap_width(bmp) * al_get_bitmap_height(bmp) >= 65536) {
        const int flags = al_get_new_bitmap_flags();
        al_set_new_bitmap_flags(flags & ~(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR));
        b->unfiltered = al_clone_bitmap(bmp);
        al_set_new_bitmap_flags(flags);
    }
}

// A big opaque picture keeps its own texture, beside its unfiltered copy.
static void moveToAtlas(GBitmap* b) {
    if (b->unfiltered || b->ownTexture) return;
    ALLEGRO_BITMAP* entry = copyIntoAtlas(b->bitmap);
    if (!entry) return;
    al_destroy_bitmap(b->bitmap);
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

// Entered in creation order and in the index, the cache owning it from here.
static GBitmap* keepBitmap(std::unique_ptr<GBitmap> b) {
    GBitmap* kept = b.get();
    bitmapCache.push_back(std::move(b));
    bitmapIndex.emplace(kept->path, kept);
    return kept;
}

GBitmap* getBitmap(const std::string& path) {
    if (GBitmap* b = cachedBitmap(path)) return b;
    return keepBitmap(std::make_unique<GBitmap>(path));
}

GBitmap* getBitmapOfItsOwn(const std::string& path) {
    if (GBitmap* b = cachedBitmap(path)) return b;
    return keepBitmap(std::make_unique<GBitmap>(path, true));
}

GBitmap* cachedBitmap(const std::string& path) {
    auto it = bitmapIndex.find(path);
    return it != bitmapIndex.end() ? it->second : nullptr;
}

GBitmap* adoptBitmap(const std::string& name, ALLEGRO_BITMAP* picture) {
    if (!picture || bitmapIndex.count(name)) return nullptr;
    auto b = std::make_unique<GBitmap>();
    b->path = name;
    b->bitmap = picture;
    return keepBitmap(std::move(b));
}

GSound* getSound(const std::string& path) {
    auto it = soundIndex.find(path);
    if (it != soundIndex.end()) return it->second;
    soundCache.push_back(std::make_unique<GSound>(path));
    GSound* s = soundCache.back().get();
    soundIndex.emplace(path, s);
    return s;
}

// Given once by each unit that keeps pointers, and kept for the run.
static std::vector<void (*)()>& forgetters() {
    static std::vector<void (*)()> list;
    return list;
}

void onResourcesFreed(void (*forget)()) {
    forgetters().push_back(forget);
}

void freeResources() {
    for (const auto& b : bitmapCache) {
        if (b->bitmap) al_destroy_bitmap(b->bitmap);
        if (b->unfiltered) al_destroy_bitmap(b->unfiltered);
        if (b->resized) al_destroy_bitmap(b->resized);
    }
    bitmapCache.clear();
    // A sub-bitmap must not outlive its page.
    freeAtlasPages();
    for (const auto& s : soundCache)
        if (s->sample) al_destroy_sample(s->sample);
    soundCache.clear();
    freeFontCache();
    bitmapIndex.clear();
    soundIndex.clear();
    deferredLoads.clear();
    forgetReportedFailures();
    toldSoundsSkipped = false;
    for (void (*forget)() : forgetters()) forget();
}
