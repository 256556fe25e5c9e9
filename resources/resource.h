// Get-or-load caches of bitmaps, sounds and fonts, keyed by exact path.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <deque>
#include <string>
#include <vector>

// False when no sound device could be opened (or --nosound): no sound is loaded,
// and resources/audio.h plays nothing. Set by initAudio.
extern bool audioAvailable;

class GResource {
public:
    std::string path;  // empty: no file
    virtual ~GResource() = default;
    virtual void load() {}
};

// A rectangle of a picture's texels.
struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Alpha levels (of 255) with the part of the picture at or above each found at
// load: a faded draw cannot show its faintest texels, so it may leave them out.
const int TRIM_LEVEL_COUNT = 15;
extern const int TRIM_LEVELS[TRIM_LEVEL_COUNT];

// For each of TRIM_LEVELS, the bounding rectangle of the texels of alpha >= the
// level, one texel wider each side (within the picture) as filtering reads it;
// empty where none is. alpha points at the first texel's alpha; texels are
// step bytes apart, rows pitch bytes.
void findShownParts(const unsigned char* alpha, int w, int h, long pitch, int step,
                    TexelRect parts[TRIM_LEVEL_COUNT]);

class GBitmap : public GResource {
public:
    ALLEGRO_BITMAP* bitmap = nullptr;
    // Found when the picture loads (see scanAlpha); a picture made by hand
    // keeps these and is drawn whole and blended.
    bool opaque = false;                   // every texel at alpha 1
    // The part that can show from each of TRIM_LEVELS: at [0], texels of alpha > 0
    // and one around. Found when the picture loads; one made by hand is drawn whole.
    TexelRect shownFrom[TRIM_LEVEL_COUNT];
    bool shownFound = false;
    ALLEGRO_BITMAP* unfiltered = nullptr;  // big opaque pictures: a copy without filtering
    ALLEGRO_BITMAP* resized = nullptr;     // and one at the size last drawn, made by the drawing
    GBitmap() = default;
    explicit GBitmap(const std::string& p);
    void load() override;
};

class GSound : public GResource {
public:
    ALLEGRO_SAMPLE* sample = nullptr;
    GSound() = default;
    explicit GSound(const std::string& p);
};

// Letters a game font lacks (Cyrillic) are drawn from this face, from Debian's
// fonts-dejavu-core; without it they show as the font's placeholder.
const char* const FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The face fonts use for that and in place of a font file that does not load;
// FALLBACK_FONT but in tests.
extern std::string fallbackFace;

// What a font file that does not load is drawn with: the face at that size, or
// Allegro's built-in font (8 px, whatever the size) when the face is missing too.
struct StandInFace {
    ALLEGRO_FONT* font;
    std::string name;  // the face's path, or what the built-in font is called in the log
};
StandInFace loadStandInFace(const char* face, int size);

class GFont : public GResource {
public:
    int size = 0;
    ALLEGRO_FONT* font = nullptr;
    ALLEGRO_FONT* fallback = nullptr;  // chained behind font, same size
    std::vector<GFont*> sizes;
    GFont(const std::string& p, int s);
    void load() override;
    GFont* atSize(int s);
    // Frees a size made by atSize (the next atSize loads it again). Allegro
    // keeps a font's glyphs on a texture page that grows with the size: 16 MB
    // at 96 px, so a size used for one picture is worth giving back.
    void dropSize(int s);
};

// Creation order; the caches own their objects.
extern std::vector<GBitmap*> bitmapCache;
extern std::vector<GSound*> soundCache;
extern std::vector<GFont*> fontCache;

GBitmap* getBitmap(const std::string& path);
// A picture made in memory, kept under a name of its own (no file has it) and
// freed with the cache. Null when the name is taken or the picture is null.
GBitmap* adoptBitmap(const std::string& name, ALLEGRO_BITMAP* picture);
GSound* getSound(const std::string& path);
GFont* getFont(const std::string& path);

void freeResources();

// Counts the calls of freeResources: whatever keeps pointers into the caches
// compares it to drop them once they are gone.
extern unsigned long resourceGeneration;

// Pictures and fonts need the display: until it exists they wait here.
extern bool displayReady;
extern std::deque<GResource*> deferredLoads;

// Small pictures (at most ATLAS_MOST_SIDE a side, and not big opaque ones with an
// unfiltered copy) load into shared atlas pages as sub-bitmaps: Allegro closes a
// held batch at every change of texture, not between pictures of one page.
// Each entry has a border holding what its own texture gives past its edge (the
// edge texels repeated, or transparent where Allegro pads a small texture), so
// filtering at its edges reads what it reads from a texture of its own. Turned
// off, every picture loads into a texture of its own (tests draw a scene both ways).
extern bool picturesShareAtlas;
const int ATLAS_MOST_SIDE = 256;
const int ATLAS_PAGE_SIDE = 1024;
const int ATLAS_BORDER = 2;

// Sets the flags every bitmap is created with and lets resources load at once.
// Start-up calls it once the display exists; tools and drawing tests do the same.
void markDisplayReady();
