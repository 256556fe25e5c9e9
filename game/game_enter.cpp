#include "game/game.h"

#include "game/controls_hint.h"
#include "game/replay_record.h"
#include "game/round_score.h"

#include "anim/animation.h"
#include "core/mathutil.h"
#include "player/armory.h"
#include "player/player.h"
#include "render/draw.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"
#include "world/depth.h"
#include "world/world.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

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

static void addControlsPicture() {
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

static void addPlayer() {
    Player* p = new Player;

    GSprite* hull = addSprite(new GSprite(new GAnimationSet("Data/Graphics/TankBase"), p->x,
                                          p->y, 1, 0, SOLID_WHITE));
    hull->shadowOffset = 4;
    hull->useMotionBlur = true;
    hull->depth = DEPTH_HULL;
    p->hullSprite = hull;

    GSprite* turret = addSprite(new GSprite(new GAnimationSet("Data/Graphics/TankTop"), p->x,
                                            p->y, 1.2f, 0, SOLID_WHITE));
    turret->shadowOffset = 8;
    // The turret turns about its ring, not about the middle of the picture.
    turret->pivotX = 16;
    turret->pivotY = 46;
    turret->depth = DEPTH_TURRET;
    turret->useMotionBlur = true;
    p->turretSprite = turret;

    world.player = p;
}

void buildRoundScene() {
    addBackground();
    addControlsPicture();
    addPlayer();
    world.selectedSlot = UNLIMITED_SLOT;
    addArmorySlots();
}

uint32_t newRoundSeed() {
    // Time to the nanosecond, mixed so that close times give far-apart seeds.
    uint64_t z = (uint64_t)std::chrono::system_clock::now().time_since_epoch().count();
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return (uint32_t)(z ^ (z >> 31));
}

static bool seedChosen = false;
static uint32_t chosenSeed = 0;

void chooseFirstRoundSeed(uint32_t seed) {
    seedChosen = true;
    chosenSeed = seed;
}

void beginRound(uint32_t seed) {
    seedWorld(seed);
    buildRoundScene();
}

void gameEnter() {
    const uint32_t seed = seedChosen ? chosenSeed : newRoundSeed();
    seedChosen = false;  // play again draws a seed of its own
    beginRound(seed);
    resetRoundTime();
    startRecording(seed);
    playMusic("Data/Musics/Track1.ogg");
    setMusicGain(1.0f);
}
