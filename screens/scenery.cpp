#include "screens/scenery.h"

#include "core/mathutil.h"
#include "input/device_in_hand.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "resources/resource.h"
#include "screens/controls_hint.h"
#include "screens/game_over_layout.h"
#include "world/depth.h"
#include "world/world.h"

#include <algorithm>

static void placeBackground(GSprite* bg) {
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
    world.backgroundSprite = bg;
}

// Its right edge a few units in from the view's (the shipped picture is 232 wide).
static void placeControlsPicture(GSprite* controls) {
    const float inset = std::max(120.0f, controls->width / 2 + 4);
    controls->x = controls->startX = controls->prevX = toVirtualX((float)displayWidthPx()) - inset;
}

static bool pictureForPad = false;  // the device the controls picture names

static void addControlsPicture() {
    pictureForPad = padInHand();
    GSprite* controls = new GSprite(controlsHintPicture(), 0, 50, 1, 0, SOLID_WHITE);
    placeControlsPicture(controls);
    addSprite(controls);
    controls->depth = DEPTH_OVERLAY;
    controls->tint = ALLEGRO_COLOR{1, 1, 1, 0.8f};
    world.controlsSprite = controls;
}

static void placeGameOverPanel(GSprite* panel) {
    panel->x = panel->startX = panel->prevX = toVirtualX(displayWidthPx() / 2);
    panel->y = panel->startY = panel->prevY = GAME_OVER_PANEL_Y;
}

void placeViewSprites() {
    if (world.backgroundSprite) placeBackground(world.backgroundSprite);
    if (world.controlsSprite) placeControlsPicture(world.controlsSprite);
    if (world.gameOverPanelSprite) placeGameOverPanel(world.gameOverPanelSprite);
}

void addRoundScenery() {
    addBackground();
    addControlsPicture();
}

void refreshControlsPicture() {
    GSprite* controls = world.controlsSprite;
    if (!controls) return;
    pictureForPad = padInHand();
    controls->bitmap = controlsHintPicture();
    if (controls->bitmap && controls->bitmap->bitmap) {
        controls->width = controls->baseWidth = (float)al_get_bitmap_width(controls->bitmap->bitmap);
        controls->height = controls->baseHeight = (float)al_get_bitmap_height(controls->bitmap->bitmap);
    }
    placeControlsPicture(controls);
}

void followDeviceInHand() {
    if (world.controlsSprite && pictureForPad != padInHand()) refreshControlsPicture();
}
