// Unit tests run without a display and without audio: Allegro and the add-ons
// that work on memory bitmaps only.
#include "render/drawing_setup.h"
#include "render/sprite.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!installDrawingAddons()) return 1;
    const int status = RUN_ALL_TESTS();
    // Whatever the last test left in the caches goes too, so the leak checker
    // sees only real leaks, whichever test happens to run last.
    destroyAllSprites();
    freeResources();
    return status;
}
