// The font cache: a family per font file, and each size of it loaded once, with
// the fallback face chained behind it for the letters the file lacks, or in its
// place when the file does not load.
//
// Who owns what: the cache owns each family (fontCache), a family owns the sizes
// it made (sizes), and the faces (ALLEGRO_FONT) are freed with their GFont by
// freeFontCache or dropSize. Those run while Allegro does, which a destructor at
// exit could not promise, so ~GFont frees only the objects. The GFont pointers
// handed out by getFont and atSize are borrowed: valid until freeResources, a
// size until dropSize of it; keep none past that.
#pragma once

#include "resources/loading.h"

#include <allegro5/allegro_font.h>

#include <memory>
#include <string>
#include <vector>

// Letters a game font lacks (Cyrillic) are drawn from this face, from Debian's
// fonts-dejavu-core; without it they show as the font's placeholder.
const char* const FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The face fonts use for that and in place of a font file that does not load;
// FALLBACK_FONT but in tests.
extern std::string fallbackFace;

// What a font file that does not load is drawn with: the face at that size, or
// Allegro's built-in font (8 px, whatever the size) when the face is missing too.
// The font is the caller's to destroy.
struct StandInFace {
    ALLEGRO_FONT* font;
    std::string name;  // the face's path, or what the built-in font is called in the log
};
StandInFace loadStandInFace(const char* face, int size);

class GFont : public GResource {
public:
    int size = 0;  // 0: the family, which only hands out sizes
    ALLEGRO_FONT* font = nullptr;
    ALLEGRO_FONT* fallback = nullptr;  // chained behind font
    int fallbackSize = 0;              // the size fallback was loaded at
    std::vector<GFont*> sizes;         // made by atSize, in that order; owned by this one
    GFont(const std::string& p, int s);
    ~GFont() override;
    GFont(const GFont&) = delete;
    GFont& operator=(const GFont&) = delete;
    void load() override;
    GFont* atSize(int s);
    // Frees a size made by atSize (the next atSize loads it again). Allegro
    // keeps a font's glyphs on a texture page that grows with the size: 16 MB
    // at 96 px, so a size used for one picture is worth giving back.
    void dropSize(int s);
};

// The families in creation order.
extern std::vector<std::unique_ptr<GFont>> fontCache;

GFont* getFont(const std::string& path);

// Every family, its sizes and their faces; freeResources calls it.
void freeFontCache();
