// The watch on the game's window takes every notice the X server sends it, not
// only the one it looks for: moves and resizes must not pile up all evening.
#include "app/windowwatch.h"
#include "render/screen.h"

#include <gtest/gtest.h>

TEST(WindowWatch, MovesAndResizesLeaveNothingQueued) {
    watchWindow(display);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(al_resize_display(display, 800 + 4 * i, 600));
        al_set_window_position(display, i, i);
    }
    ASSERT_GT(windowWatchBacklog(), 0);  // the server did send them
    EXPECT_FALSE(windowDestroyed());
    EXPECT_EQ(windowWatchBacklog(), 0);
    ASSERT_TRUE(al_resize_display(display, 1024, 768));
    EXPECT_FALSE(windowDestroyed());
    EXPECT_EQ(windowWatchBacklog(), 0);
}
