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
#include "world/depth.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>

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

void buildGameOverPanel() {
    ALLEGRO_BITMAP* panel = al_create_bitmap(600, 300);
    setTarget(panel);
    al_clear_to_color(al_map_rgba_f(0, 0, 0, 0));
    GFont* font = getFont(GAME_FONT);
    drawOutlinedText(font, tr("Game Over"), 300, 10, 96, ALLEGRO_ALIGN_CENTRE,
                     ALLEGRO_COLOR{1, 0.3f, 0.3f, 1});
    drawOutlinedText(font, scoreText(), 300, 210, 84, ALLEGRO_ALIGN_CENTRE, SOLID_WHITE);
    targetBackbuffer();
    // These two sizes serve this picture only; their glyph pages hold 20 MB.
    font->dropSize(96);
    font->dropSize(84);
    world.gameOverPanel = panel;

    world.gameOverPanelSprite = addGameOverPanelSprite(panel);
}
