#include "game/new_round.h"

#include "app/input.h"
#include "app/log.h"
#include "app/mathutil.h"
#include "game/game.h"
#include "game/round_score.h"
#include "game/world.h"
#include "render/draw.h"
#include "render/sprite.h"
#include "render/textdraw.h"
#include "resources/resource.h"

#include <allegro5/allegro_font.h>

bool newRoundRequested() {
    if (!world.gameOver) return false;
    const bool enter = inputPressed[ALLEGRO_KEY_ENTER] && !inputDown[ALLEGRO_KEY_ALT];
    return enter || inputPressed[ALLEGRO_KEY_PAD_ENTER] || inputPressed[ALLEGRO_KEY_R];
}

void clearRound() {
    // The panel's GBitmap was made by hand, outside the cache: nobody else frees it.
    GBitmap* panelImage = world.gameOverPanelSprite ? world.gameOverPanelSprite->bitmap : nullptr;
    ALLEGRO_BITMAP* panel = world.gameOverPanel;

    // Records only point at sprites, so they go first and the sprites after them.
    resetWorld();
    destroyAllSprites();
    purgeCountdown = 0;

    delete panelImage;
    if (panel) al_destroy_bitmap(panel);
}

void startNewRound() {
    const int32_t lastScore = world.score;
    clearRound();
    forgetRoundResult();
    buildRoundScene();
    logLine("New round after a score of " + std::to_string(lastScore));
}

void drawPlayAgainHint(GFont* font, int W, int H) {
    if (!world.gameOver) return;
    // Same style as the F12 hint, lifted clear of the weapon panel (its top is 70 units up).
    const float y = H - toDisplayY(70) - 40;
    drawOutlinedText(font, PLAY_AGAIN_TEXT, W / 2, y, 32, ALLEGRO_ALIGN_CENTRE, SOLID_WHITE);
}
