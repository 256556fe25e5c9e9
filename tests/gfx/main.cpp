// Drawing tests read pixels back from bitmaps drawn on a real OpenGL display
// (Mesa under Xvfb), with the bitmap flags the game itself uses.
#include "render/drawing_setup.h"
#include "render/screen.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!installDrawingAddons() || !openPlainDisplay(1024, 768)) return 1;
    const int result = RUN_ALL_TESTS();
    al_destroy_display(display);
    display = nullptr;
    return result;
}
