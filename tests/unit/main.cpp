// Unit tests run without a display and without audio: Allegro and the add-ons
// that work on memory bitmaps only.
#include "render/drawing_setup.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!installDrawingAddons()) return 1;
    return RUN_ALL_TESTS();
}
