// A hit shows on the tank as drawn: the seeded first round of the black-box tests,
// the tank standing still until a jeep's bullet strikes it, then the frame of that
// tick against the same frame without the cue, the field at full and half scale.
#include "all_pixels.h"

#include "core/timestep.h"
#include "game/game_enter.h"
#include "game/game_update.h"
#include "player/hit_cue.h"
#include "render/field_view.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "rules/round.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "world/tank.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// tests/blackbox/harness.py ROUND_SEED: its round's first hit comes early.
const uint32_t ROUND_SEED = 777;

struct Redness {
    double red = 0;  // mean of red over the mean of green and blue, in the disc
};

// How red the drawn tank is: the pixels within `radius` of its middle.
Redness rednessAround(const std::vector<unsigned char>& px, int W, float cx, float cy, float radius) {
    double over = 0;
    int n = 0;
    for (int y = (int)(cy - radius); y <= (int)(cy + radius); ++y)
        for (int x = (int)(cx - radius); x <= (int)(cx + radius); ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
            const unsigned char* p = &px[((size_t)y * W + x) * 4];
            over += p[0] - (p[1] + p[2]) / 2.0;
            ++n;
        }
    return Redness{n ? over / n : 0};
}

struct RoundAtScale {
    float keptScale = renderScaleSetting;
    ~RoundAtScale() {
        renderScaleSetting = keptScale;
        clearRoundScreens();
        resetWorld();
        destroyAllSprites();
        releaseFieldView();
        resetTimeStep();
    }
};

}  // namespace

TEST(HitCue, AHitReddensTheDrawnTankAtEveryRenderScale) {
    ASSERT_TRUE(std::filesystem::exists("Data/Graphics/TankBase")) << "run from the game's folder";
    al_set_target_backbuffer(display);
    const int W = displayWidthPx(), H = displayHeightPx();
    aspectRatio = (float)W / H;
    for (float scale : {1.0f, 0.5f}) {
        RoundAtScale round;
        renderScaleSetting = scale;
        resetTimeStep();  // every tick a sixtieth, whatever the tests before left
        chooseFirstRoundSeed(ROUND_SEED);
        gameEnter();
        // Standing, the turret up the screen, until the first bullet strikes.
        TickCommand stand;
        stand.cursorX = stand.cursorPrevX = W / 2.0f;
        stand.cursorY = stand.cursorPrevY = H / 4.0f;
        stand.play.aimX = toVirtualX(stand.cursorX);
        stand.play.aimY = toVirtualY(stand.cursorY);
        int ticks = 0;
        while (world.player->life == TANK_MAX_LIFE && ticks < 60 * 60) {
            gameUpdate(stand);
            ++ticks;
        }
        ASSERT_LT(world.player->life, TANK_MAX_LIFE) << "no hit in a minute of the seeded round";
        ASSERT_GT(world.tankHitCueTicks, 0);
        const float cx = toDisplayX(world.player->x), cy = toDisplayY(world.player->y);
        ASSERT_TRUE(cx > 30 && cx < W - 30 && cy > 30 && cy < H - 30) << "the tank left the view";

        // No frame was drawn on the way: the first would trail every sprite from its start.
        gameDraw();
        gameDraw();
        const std::vector<unsigned char> hit = allPixels(al_get_backbuffer(display));
        // The same frame once the cue is over.
        world.tankHitCueTicks = 0;
        tintTankForHit(world.player);
        gameDraw();
        const std::vector<unsigned char> plain = allPixels(al_get_backbuffer(display));

        const double redHit = rednessAround(hit, W, cx, cy, 18).red;
        const double redPlain = rednessAround(plain, W, cx, cy, 18).red;
        EXPECT_GT(redHit, redPlain + 25) << "scale " << scale << ", hit at tick " << ticks;
        // The cue is on the tank only: the ground away from it is as before.
        const double groundHit = rednessAround(hit, W, cx, cy - 120, 18).red;
        const double groundPlain = rednessAround(plain, W, cx, cy - 120, 18).red;
        EXPECT_NEAR(groundHit, groundPlain, 1.0) << "scale " << scale;
        std::printf("scale %.1f: hit at tick %d, tank redness %.1f, %.1f without the cue\n", scale, ticks,
                    redHit, redPlain);
    }
}
