// Get-or-load caches of bitmaps and sounds, keyed by exact path; the font cache
// (resources/fonts.h) comes with them, as most callers draw text too.
//
// Who owns what: each cache owns its entries (bitmapCache, soundCache) and the
// Allegro pictures and samples in them, from the first request until
// freeResources; a picture in an atlas page is a sub-bitmap, freed before its
// page. The pointers getBitmap, adoptBitmap and getSound hand out are borrowed:
// keep one only as long as the cache lives, and whatever keeps some past a
// frame says so with onResourcesFreed. A GBitmap made by hand (not through the
// cache) owns nothing of its own accord: its maker frees it and its picture.
#pragma once

#include "resources/fonts.h"
#include "resources/loading.h"
#include "resources/trim.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <memory>
#include <string>
#include <vector>

// False when no sound device could be opened (or --nosound): no sound is loaded,
// and resources/audio.h plays nothing. Set by initAudio.
extern bool audioAvailable;

class GBitmap : public GResource {
public:
    ALLEGRO_BITMAP* bitmap = nullptr;
    // Found when the picture loads (resources/trim.h); a picture made by hand
    // keeps these and is drawn whole and blended.
    bool opaque = false;                   // every texel at alpha 1
    // The part that can show from each of TRIM_LEVELS: at [0], texels of alpha > 0
    // and one around. Found when the picture loads; one made by hand is drawn whole.
    TexelRect shownFrom[TRIM_LEVEL_COUNT];
    bool shownFound = false;
    ALLEGRO_BITMAP* unfiltered = nullptr;  // big opaque pictures: a copy without filtering
    ALLEGRO_BITMAP* resized = nullptr;     // and one at the size last drawn, made by the drawing
    GBitmap() = default;
    explicit GBitmap(const std::string& p, bool ownTexture = false);
    // Kept out of the atlas pages: a large picture drawn once a frame would take
    // the room of the fight's many small ones.
    bool ownTexture = false;
    void load() override;
};

class GSound : public GResource {
public:
    ALLEGRO_SAMPLE* sample = nullptr;
    GSound() = default;
    explicit GSound(const std::string& p);
};

// Creation order.
extern std::vector<std::unique_ptr<GBitmap>> bitmapCache;
extern std::vector<std::unique_ptr<GSound>> soundCache;

GBitmap* getBitmap(const std::string& path);
// getBitmap for a picture that keeps a texture of its own (GBitmap::ownTexture).
GBitmap* getBitmapOfItsOwn(const std::string& path);
// The picture the cache holds under that path or name, without loading one; null
// when it holds none.
GBitmap* cachedBitmap(const std::string& path);
// A picture made in memory, kept under a name of its own (no file has it) and
// freed with the cache, which owns it from here. Null when the name is taken or
// the picture is null (then it stays the caller's).
GBitmap* adoptBitmap(const std::string& name, ALLEGRO_BITMAP* picture);
GSound* getSound(const std::string& path);

// Frees every cache (pictures, atlas pages, sounds, fonts), empties the queue of
// deferred loads and forgets the failures told; then calls what onResourcesFreed
// was given, in that order. The game calls it as it shuts down, the tests between
// cases.
void freeResources();

// For whatever keeps pointers into the caches past a frame (the animation
// folders' shared frame lists): forget is called at the end of every
// freeResources for the rest of the run, so nothing freed is handed out again.
void onResourcesFreed(void (*forget)());
