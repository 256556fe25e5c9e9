#include "screens/game_over_panel.h"

#include "core/translate.h"
#include "render/action.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "screens/game_font.h"
#include "screens/game_over_layout.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "world/depth.h"

#include <allegro5/allegro_font.h>

#include <algorithm>

GSprite* addGameOverPanelSprite(ALLEGRO_BITMAP* panel) {
    // Made by hand, outside the cache: the picture exists only in memory.
    GBitmap* image = new GBitmap();
    image->path = "ScoreShow";
    image->bitmap = panel;

    const float cx = toVirtualX(displayWidthPx() / 2);
    const float cy = GAME_OVER_PANEL_Y;
    GSprite* sprite = addSprite(new GSprite(image, cx, cy, 0.5f, 0, SOLID_WHITE));
    scaleSpriteTo(sprite, 2, 150);
    sprite->tint = ALLEGRO_COLOR{1, 1, 1, 0};
    tintSpriteTo(sprite, 1, 1, 1, 1, 150);
    sprite->depth = DEPTH_GAME_OVER_PANEL;
    return sprite;
}

static std::string drawnIn;  // the language of the panel's words

// The title and the score, each as large as the panel holds it (a language's
// words may be longer), over a clear picture.
static void drawPanel(ALLEGRO_BITMAP* panel) {
    drawnIn = languageInUse();
    setTarget(panel);
    al_clear_to_color(al_map_rgba_f(0, 0, 0, 0));
    GFont* font = getFont(GAME_FONT);
    const std::string title = tr("Game Over"), score = scoreText();
    // The title, centred on the view, keeps clear of the controls picture in the corner.
    float titleRoom = 580;
    if (const GSprite* corner = screens.controlsSprite)
        titleRoom = std::max(200.0f, std::min(titleRoom, 2 * (corner->x - corner->width / 2 - virtualWidth() / 2 - 8)));
    const int titleSize = sizeToFit(font, title, 96, titleRoom);
    const int scoreSize = sizeToFit(font, score, 84, 580);
    drawOutlinedText(font, title, 300, 10, titleSize, ALLEGRO_ALIGN_CENTRE,
                     ALLEGRO_COLOR{1, 0.3f, 0.3f, 1});
    drawOutlinedText(font, score, 300, 210, scoreSize, ALLEGRO_ALIGN_CENTRE, SOLID_WHITE);
    targetBackbuffer();
    // The sizes made for this picture serve it only; their glyph pages hold 20 MB.
    for (int size = titleSize; size <= 96; ++size) font->dropSize(size);
    for (int size = scoreSize; size <= 84; ++size) font->dropSize(size);
}

void buildGameOverPanel() {
    ALLEGRO_BITMAP* panel = al_create_bitmap(600, 300);
    drawPanel(panel);
    screens.gameOverPanel = panel;

    screens.gameOverPanelSprite = addGameOverPanelSprite(panel);
}

void keepGameOverPanelInLanguage() {
    if (screens.gameOverPanel && drawnIn != languageInUse()) drawPanel(screens.gameOverPanel);
}
