#include "resources/fonts.h"

#include "core/log.h"
#include "core/regular_file.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

std::vector<std::unique_ptr<GFont>> fontCache;
std::string fallbackFace = FALLBACK_FONT;

// The screens ask for their font by path every frame: found without a scan.
static std::unordered_map<std::string, GFont*> fontIndex;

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

// The capital height per pixel of size of a face, by the height of one capital
// at 100 px (0 when the face does not load); remembered per face.
static double capitalsPerSize(const std::string& face, int capital) {
    static std::unordered_map<std::string, double> known;
    const std::string key = face + "#" + std::to_string(capital);
    auto it = known.find(key);
    if (it != known.end()) return it->second;
    double perSize = 0;
    if (ALLEGRO_FONT* probe = al_load_font(face.c_str(), 100, 0)) {
        int x, y, w, h = 0;
        if (al_get_glyph_dimensions(probe, capital, &x, &y, &w, &h) && h > 0) perSize = h / 100.0;
        al_destroy_font(probe);
    }
    known.emplace(key, perSize);
    return perSize;
}

// Cyrillic capital En, the fallback's counterpart of 'H'.
static const int CYRILLIC_EN = 0x41D;

static void loadFace(GFont* f) {
    f->font = loadFontFile(f->path, f->size);
    if (!f->font) {
        standInForFontFile(f);
        return;
    }
    // Loaded at the size whose capitals stand as tall as the game font's, so that a
    // Cyrillic word is as tall as a Latin one. Capitals grow with the size: each
    // face measured once at 100 px gives the size.
    const double own = capitalsPerSize(f->path, 'H');
    const double theirs = capitalsPerSize(fallbackFace, CYRILLIC_EN);
    const int matched = own > 0 && theirs > 0 ? (int)std::lround(f->size * own / theirs) : f->size;
    f->fallbackSize = matched > 0 ? matched : f->size;
    f->fallback = al_load_font(fallbackFace.c_str(), f->fallbackSize, 0);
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

GFont::~GFont() {
    for (GFont* sized : sizes) delete sized;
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

// The faces of f and of the sizes it made, depth first (a sized font may hand
// out sizes of its own). A size still waiting for the display leaves the queue.
static void freeFaces(GFont* f) {
    for (GFont* sized : f->sizes) freeFaces(sized);
    if (f->font && f->size != 0) al_destroy_font(f->font);
    if (f->fallback) al_destroy_font(f->fallback);
    f->font = f->fallback = nullptr;
    deferredLoads.erase(std::remove(deferredLoads.begin(), deferredLoads.end(), f), deferredLoads.end());
}

void GFont::dropSize(int s) {
    for (size_t i = 0; i < sizes.size(); ++i) {
        GFont* f = sizes[i];
        if (f->size != s) continue;
        freeFaces(f);
        delete f;
        sizes.erase(sizes.begin() + i);
        return;
    }
}

GFont* getFont(const std::string& path) {
    auto it = fontIndex.find(path);
    if (it != fontIndex.end()) return it->second;
    fontCache.push_back(std::make_unique<GFont>(path, 0));
    GFont* f = fontCache.back().get();
    fontIndex.emplace(path, f);
    return f;
}

void freeFontCache() {
    for (const auto& f : fontCache) freeFaces(f.get());
    fontCache.clear();
    fontIndex.clear();
}
