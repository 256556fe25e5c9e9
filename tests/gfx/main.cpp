// Drawing tests read pixels back from bitmaps drawn on a real OpenGL display
// (Mesa under Xvfb), with the bitmap flags the game itself uses.
#include "app/app.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr) || !al_init_image_addon() ||
        !al_init_font_addon() || !al_init_ttf_addon() || !al_init_primitives_addon()) {
        std::fprintf(stderr, "Allegro could not be initialised\n");
        return 1;
    }
    al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_OPENGL);
    al_set_new_display_option(ALLEGRO_VSYNC, 2, ALLEGRO_SUGGEST);
    display = al_create_display(1024, 768);
    if (!display) {
        std::fprintf(stderr, "No display (run under tests/with-xvfb.sh)\n");
        return 1;
    }
    aspectRatio = 1024.0f / 768.0f;
    markDisplayReady();
    const int result = RUN_ALL_TESTS();
    al_destroy_display(display);
    display = nullptr;
    return result;
}
