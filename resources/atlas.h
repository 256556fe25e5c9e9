// Shared atlas pages for small pictures: Allegro closes a held batch at every
// change of texture, not between pictures of one page.
//
// Who owns what: the pages are this unit's, from the first entry that needs one
// until freeAtlasPages. An entry handed out is a sub-bitmap of a page and belongs
// to whoever took it (the bitmap cache): it is destroyed before its page, as
// Allegro requires, and nothing else keeps a pointer to a page.
#pragma once

#include <allegro5/allegro.h>

// Turned off, every picture loads into a texture of its own (tests draw a scene
// both ways).
extern bool picturesShareAtlas;
const int ATLAS_MOST_SIDE = 256;
const int ATLAS_PAGE_SIDE = 1024;
const int ATLAS_BORDER = 2;

// A copy of picture in an atlas page, as a sub-bitmap of the page, or null when
// it goes in none: sharing is off, a side is over ATLAS_MOST_SIDE, it is a memory
// bitmap, no display is current, or anything fails. Its texels are copied as they
// are (already premultiplied), with ATLAS_BORDER rows and columns around holding
// what its own texture gives past its edge (the edge texels repeated, or
// transparent where Allegro pads a small texture), so that filtering at its edges
// reads what it reads from a texture of its own. picture itself is untouched:
// the caller destroys it once it uses the copy.
ALLEGRO_BITMAP* copyIntoAtlas(ALLEGRO_BITMAP* picture);

// Destroys every page; every entry handed out must be gone before.
void freeAtlasPages();
