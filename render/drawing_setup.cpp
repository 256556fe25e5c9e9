/*
 * Starts Allegro, which the window and the memory bitmaps both need; each step reports failure as
 * false or null.
 */
#include "render/drawing_setup.h"

#include "render/screen.h"
#include "resources/resource.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <cstdio>

// The first step that fails skips the rest; the system goes first because the add-ons need it.
bool installDrawingAddons() {
    // No uninstall hooked to exit: objects that outlive main may still hold bitmaps.
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr) || !al_init_image_addon() ||
        !al_init_font_addon() || !al_init_ttf_addon() || !al_init_primitives_addon()) {
        std::fprintf(stderr, "Allegro could not be initialised\n");
        return false;
    }
    return true;
}

ALLEGRO_DISPLAY* openPlainDisplay(int width, int height) {
    al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_OPENGL);
    // Frames are timed by the caller, never held back by the screen.
    al_set_new_display_option(ALLEGRO_VSYNC, 2, ALLEGRO_SUGGEST);
    // The global itself is assigned, so a failure leaves it null.
    display = al_create_display(width, height);
    if (!display) {
        std::fprintf(stderr, "No display (run under tests/with-xvfb.sh)\n");
        return nullptr;
    }
    aspectRatio = aspectOfSize(width, height);
    markDisplayReady();
    return display;
}

ALLEGRO_BITMAP* createMemoryBitmap(int width, int height) {
    // Allegro keeps these flags for later bitmaps too, so without putting them back those would
    // also land in memory.
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* b = al_create_bitmap(width, height);
    al_set_new_bitmap_flags(flags);
    return b;
}
