// The displays start-up asks the driver for, in order.
#include "app/display_tries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The last member, the text left as "" in the tables below, is not compared.
static bool sameTry(const DisplayTry& a, const DisplayTry& b) {
    return a.width == b.width && a.height == b.height && a.windowed == b.windowed && a.vsync == b.vsync &&
           a.vsyncRequired == b.vsyncRequired && a.anyDriver == b.anyDriver;
}

// A size that fits is tried twice, first with V-sync required and then with the same wish not
// required, before the small window. A size that does not fit goes straight to the small window.
TEST(DisplayTries, VSyncIsLetGoBeforeTheSizeAndTheSmallWindowComesLast) {
    const DisplayTry small = {640, 480, true, 0, false, true, ""};
    struct Case {
        const char* what;
        bool windowed, vsyncOn, fits;
        std::vector<DisplayTry> tries;
    };
    // The wish for V-sync on is written as 1 and for off as 2; the small window asks for neither,
    // with 0.
    const Case cases[] = {
        {"window, V-sync on", true, true, true,
         {{1024, 768, true, 1, true, false, ""}, {1024, 768, true, 1, false, false, ""}, small}},
        {"full screen, V-sync off", false, false, true,
         {{1024, 768, false, 2, true, false, ""}, {1024, 768, false, 2, false, false, ""}, small}},
        // No V-sync makes a size fit on the screen.
        {"larger than the screen", true, true, false, {small}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<DisplayTry> tries = displayTries(1024, 768, c.windowed, c.vsyncOn, c.fits);
        // Equal sizes are a must here, since the loop indexes both lists with the same i.
        ASSERT_EQ(tries.size(), c.tries.size());
        for (size_t i = 0; i < tries.size(); ++i) EXPECT_TRUE(sameTry(tries[i], c.tries[i])) << i;
    }
}
