// Unit tests run without a display and without audio: Allegro and the add-ons
// that work on memory bitmaps only.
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
    return RUN_ALL_TESTS();
}
