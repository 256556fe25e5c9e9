// Key names with the keyboard driver running under X: the names the game
// documents still mean their keys, and the driver's own names are understood too.
#include "input/bindings.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

TEST(KeyNamesUnderX, TheGamesNamesWinAndTheDriversAreUnderstood) {
    ASSERT_TRUE(al_install_keyboard());
    for (int code = 1; code < ALLEGRO_KEY_MAX; ++code)
        EXPECT_EQ(keyCodeOfName(keyName(code)), code) << keyName(code);
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"Return", ALLEGRO_KEY_ENTER},  {"Shift_L", ALLEGRO_KEY_LSHIFT},
        {"KP_Enter", ALLEGRO_KEY_PAD_ENTER}, {"Control_R", ALLEGRO_KEY_RCTRL},
        {"space", ALLEGRO_KEY_SPACE},   {"Spacebar", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(keyCodeOfName(c.name), c.code) << c.name;
    al_uninstall_keyboard();
}
