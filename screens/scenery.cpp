/*
 * Creates the background and the controls picture for a round and keeps them right as the display,
 * the keys or the device in hand change. The add functions leave each sprite's pointer in screens,
 * where the later placing and refreshing find it. Placing is kept apart from creating, so a new
 * view size moves the existing sprites by the same rules that first placed them. pictureForPad
 * remembers what the picture was last made for.
 */
#include "screens/scenery.h"

#include "core/mathutil.h"
#include "input/device_in_hand.h"
#include "render/draw.h"
#include "render/interface_scale.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "resources/resource.h"
#include "screens/controls_hint.h"
#include "screens/game_over_layout.h"
#include "screens/screens.h"
#include "world/depth.h"

#include <algorithm>

static void placeBackground(GSprite* bg) {
    // Position, start and previous position are set together, so no old place is left in the
    // sprite after the view changes.
    bg->x = bg->startX = bg->prevX = toVirtualX(displayWidthPx() * 0.5f);
    bg->y = bg->startY = bg->prevY = VIRTUAL_HEIGHT / 2;
    // Stretched over the whole view, whatever the picture's own size.
    bg->width = bg->baseWidth = virtualWidth();
    bg->height = bg->baseHeight = VIRTUAL_HEIGHT;
}

static void addBackground() {
    GSprite* bg = new GSprite(getBitmap("Data/Graphics/Background.png"), 0, 0, 1, 0, SOLID_WHITE);
    placeBackground(bg);
    addSprite(bg);
    bg->depth = DEPTH_BACKGROUND;
    screens.backgroundSprite = bg;
}

// Its top right corner a few units in from the view's. A text size above the
// screen's own grows it with the texts.
static void placeControlsPicture(GSprite* controls) {
    // Interface pixels per unit over the display's own pixels per unit: 3 against 2 gives 1.5, and
    // equal scales give 1, the picture's base size.
    const float grown = interfaceUnitScale() / (displayHeightPx() / VIRTUAL_HEIGHT);
    controls->width = controls->baseWidth * grown;
    controls->height = controls->baseHeight * grown;
    // The inset is from the view's right edge to the picture's centre. A width of 300 gives 154,
    // leaving 4 units clear; a width of 200 would give 104, so the minimum of 120 holds.
    const float inset = std::max(120.0f, controls->width / 2 + 4);
    controls->x = controls->startX = controls->prevX = toVirtualX((float)displayWidthPx()) - inset;
    // Half the grown height plus 2 puts the top edge 2 units down for a picture of
    // CONTROLS_HINT_HEIGHT.
    controls->y = controls->startY = controls->prevY = 2 + CONTROLS_HINT_HEIGHT * grown / 2;
}

static bool pictureForPad = false;  // the device the controls picture names

static void addControlsPicture() {
    pictureForPad = padInHand();
    GSprite* controls = new GSprite(controlsHintPicture(), 0, 50, 1, 0, SOLID_WHITE);
    placeControlsPicture(controls);
    addSprite(controls);
    controls->depth = DEPTH_OVERLAY;
    controls->tint = ALLEGRO_COLOR{1, 1, 1, 0.8f};
    screens.controlsSprite = controls;
}

static void placeGameOverPanel(GSprite* panel) {
    panel->x = panel->startX = panel->prevX = toVirtualX(displayWidthPx() / 2);
    panel->y = panel->startY = panel->prevY = GAME_OVER_PANEL_Y;
}

// Each sprite is optional: a null pointer in screens means there is nothing to place.
void placeViewSprites() {
    if (screens.backgroundSprite) placeBackground(screens.backgroundSprite);
    if (screens.controlsSprite) placeControlsPicture(screens.controlsSprite);
    if (screens.gameOverPanelSprite) placeGameOverPanel(screens.gameOverPanelSprite);
}

void addRoundScenery() {
    addBackground();
    addControlsPicture();
}

// Keeps the sprite and changes only its picture, so its depth and tint stay as they were.
void refreshControlsPicture() {
    GSprite* controls = screens.controlsSprite;
    if (!controls) return;
    pictureForPad = padInHand();
    controls->bitmap = controlsHintPicture();
    // The new picture may differ in size, and placing scales from the base size, so that is
    // updated first. Without a bitmap the old base size stays.
    if (controls->bitmap && controls->bitmap->bitmap) {
        controls->baseWidth = (float)al_get_bitmap_width(controls->bitmap->bitmap);
        controls->baseHeight = (float)al_get_bitmap_height(controls->bitmap->bitmap);
    }
    placeControlsPicture(controls);
}

void followDeviceInHand() {
    // The comparison keeps repeated calls cheap: the picture is made again only when the device
    // has changed.
    if (screens.controlsSprite && pictureForPad != padInHand()) refreshControlsPicture();
}
