#include "screens/hud.h"

#include "core/mathutil.h"
#include "core/text.h"
#include "core/timestep.h"
#include "core/translate.h"
#include "input/device_in_hand.h"
#include "player/armory.h"
#include "player/player.h"
#include "records/round_score.h"
#include "render/action.h"
#include "render/draw.h"
#include "render/field_view.h"
#include "render/interface_scale.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "render/textdraw.h"
#include "resources/resource.h"
#include "screens/game_font.h"
#include "screens/game_over_layout.h"
#include "screens/keyless_notice.h"
#include "screens/pad_prompts.h"
#include "screens/score_notice.h"
#include "screens/menu.h"
#include "screens/name_entry.h"
#include "screens/nuke_flash.h"
#include "screens/pause.h"
#include "screens/play_again.h"
#include "screens/replay_overlay.h"
#include "screens/scenery.h"
#include "screens/score_lines.h"
#include "screens/screens.h"
#include "screens/screenshot.h"
#include "world/depth.h"
#include "world/world.h"

#include <algorithm>

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

static const ALLEGRO_COLOR BLACK{0, 0, 0, 1};

TickCommand lastCommand;

const char* weaponIconPath(int slot) {
    if (slot < 0 || slot >= ARMORY_SLOTS) return "Data/Missing.png";
    return ARMORY[slot].icon;
}

std::string savePictureHint() {
    return trf("Press %s to save to .png", {actionLabel(activeBindings, ACTION_SAVE_PICTURE)});
}

Prompt savePicturePrompt() {
    return padInHand() ? padSavePicturePrompt(activeBindings) : wordsPrompt(savePictureHint());
}

std::string scoreText() { return trf("Score: %s", {toString(world.score)}); }

std::string difficultyText() {
    return trf("Difficulty: %s", {toString((int)world.difficulty)});
}

std::string lifeText() { return trf("Life: %s", {toString(world.player->life)}); }

std::string ammoCountText() {
    if (world.selectedSlot == UNLIMITED_SLOT) return tr("Inf.");
    return toString(world.weaponSlots[world.selectedSlot].ammo);
}

ALLEGRO_COLOR lifeColour(float life) {
    // Green at full life, red when it is gone.
    return mixColours(ALLEGRO_COLOR{0, 1, 0, 1}, ALLEGRO_COLOR{1, 0, 0, 1},
                      (life + 1) / (TANK_MAX_LIFE + 1));
}

bool armoryStripShows(int slot) {
    return slot == UNLIMITED_SLOT || world.weaponSlots[slot].ammo > 0;
}

// The HUD's side texts, measured where centred lines must keep clear of them.
static const char* const TITLE = "Vornheld";
static const int STATUS_SIZE = 24, LIFE_SIZE = 28, TITLE_SIZE = 42;

static std::string fpsText() { return trf("FPS: %s", {toString(framesPerSecond)}); }

static float dx(float n) { return toDisplayX(n); }
static float dy(float n) { return toDisplayY(n); }
// The HUD's sizes and places in display pixels, grown with the interface.
static float ui(float n) { return n * interfaceScale(); }
static int uiSize(int n) { return (int)ui((float)n); }
// A size given in the virtual screen's units, grown past the height by a larger Text size.
static int unitSize(float n) { return (int)(n * interfaceUnitScale()); }

// A line centred between the texts at the window's sides keeps clear of them.
static float roomBetween(int W, float side) { return std::max(40.0f, W - 2 * (side + 10)); }

// The top left column: score, FPS, difficulty and the best score.
static float leftColumnRight(GFont* font) {
    GFont* sized = font->atSize(uiSize(STATUS_SIZE));
    float widest = 0;
    for (const std::string& t : {scoreText(), fpsText(), difficultyText(), bestScoreText(bestScore)})
        widest = std::max(widest, textWidth(sized, t));
    return ui(15) + widest;
}

// At the bottom: the life on the left, the title on the right.
static float bottomSidesWidth(GFont* font) {
    const float life = ui(15) + textWidth(font->atSize(uiSize(LIFE_SIZE)), lifeText());
    const float title = ui(15) + textWidth(font->atSize(uiSize(TITLE_SIZE)), TITLE);
    return std::max(life, title);
}

// Where the top left column ends: the best score is its last line when there is one.
static float leftColumnBottom() {
    return ui((bestScoreText(bestScore).empty() ? 75 : 105) + STATUS_SIZE * 1.3f);
}

static void drawStatusTexts(GFont* font, int H) {
    const int size = uiSize(STATUS_SIZE);
    drawOutlinedText(font, scoreText(), ui(15), ui(15), size, ALLEGRO_ALIGN_LEFT, SOLID_WHITE);
    drawOutlinedText(font, fpsText(), ui(15), ui(45), size, ALLEGRO_ALIGN_LEFT, SOLID_WHITE);
    drawOutlinedText(font, difficultyText(), ui(15), ui(75), size, ALLEGRO_ALIGN_LEFT, SOLID_WHITE);
    // Clear of the armory strip's first icon at the bottom.
    const float room = toDisplayX(virtualWidth() / 2 - 360 - 25) - ui(15);
    drawOutlinedText(font, lifeText(), ui(15), H - ui(38), sizeToFit(font, lifeText(), uiSize(LIFE_SIZE), room),
                     ALLEGRO_ALIGN_LEFT, lifeColour(world.player->life));
}

// The message of a crate picked up, at the top between the left column and the
// controls picture while it stands there as large as the score line at least;
// else under both (and under the notice of keyless controls, and a replay's
// label and bar, which take the top's middle), across the window and above the
// title at the bottom.
static void drawPickupMessage(GFont* font, int W, int H) {
    const std::string message = tr(world.pickupMessage.c_str());
    const int size = uiSize(44), least = uiSize(STATUS_SIZE);
    const float gap = ui(10);
    float right = W - ui(15), pictureBottom = 0;
    if (const GSprite* picture = screens.controlsSprite) {
        right = dx(picture->x - picture->width / 2) - gap;
        pictureBottom = dy(picture->y + picture->height / 2);
    }
    const float left = leftColumnRight(font) + gap;
    float x = (left + right) / 2, y = ui(16);
    int fitted = sizeToFit(font, message, size, right - left);
    const float overlayBottom = replayOverlayBottom();
    if (right - left < ui(40) || fitted < least || overlayBottom > 0) {
        x = W / 2.0f;
        y = std::max({pictureBottom, overlayBottom, keylessNoticeBottom(font, W, leftColumnBottom())}) + ui(6);
        fitted = sizeToFit(font, message, size, W - 2 * ui(15));
        const float room = H - ui(52) - y, tall = textLineHeight(font, fitted);
        if (tall > room && room > 0) fitted = std::max(1, (int)(fitted * room / tall));
    }
    drawFadingOutlinedText(font, message, x, y, fitted, ALLEGRO_ALIGN_CENTRE,
                           ALLEGRO_COLOR{0.3f, 0.3f, 1.0f, world.pickupMessageAlpha});
}

static void drawTitle(GFont* font, int W, int H) {
    const int size = uiSize(TITLE_SIZE);
    drawText(font, TITLE, W - ui(15) + 2, H - ui(52) + 2, size, ALLEGRO_ALIGN_RIGHT, BLACK);
    drawText(font, TITLE, W - ui(15), H - ui(52), size, ALLEGRO_ALIGN_RIGHT, SOLID_WHITE);
}

static void drawWeaponPanel(GFont* font, int W, int H) {
    const float cx = W / 2 - dx(80);
    const float cy = H - dy(40);
    drawBitmap(getBitmap("Data/Graphics/Weapon.png"), cx, cy, dx(60), dy(60), 0, 0);
    drawBitmap(getBitmap("Data/Graphics/X.png"), W / 2 - dx(20), cy, dx(60), dy(60), 0, 0);
    drawBitmap(getBitmap(weaponIconPath(world.selectedSlot)), cx, cy, dx(60), dy(60), 0, 0);
    drawOutlinedText(font, ammoCountText(), W / 2 + dx(33), H - dy(67), uiSize(42), ALLEGRO_ALIGN_LEFT,
                     SOLID_WHITE);
}

static void drawArmoryStrip(GFont* font, int W, int H) {
    for (int i = 0; i < ARMORY_SLOTS; i++) {
        if (!armoryStripShows(i)) continue;  // an empty weapon leaves a gap at its place
        const float cx = W / 2 - dx(360) + dx(45) * i;
        drawBitmap(getBitmap("Data/Graphics/Weapon.png"), cx, H - dy(30), dx(35), dy(35), 0, 0);
        drawBitmap(getBitmap(weaponIconPath(i)), cx, H - dy(30), dx(35), dy(35), 0, 0);
        // 12 px tall digits at 1280 x 800; on a small window they keep above its edge.
        const int size = uiSize(19);
        const float y = std::min(H - dy(20), H - 0.8f * textLineHeight(font, size));
        drawOutlinedText(font, toString(i + 1), cx + dx(10), y, size, ALLEGRO_ALIGN_CENTRE,
                         SOLID_WHITE);
    }
}

// F12 acts only after Game Over: its line says so in place of the hint for a while
// (higher up it would cross the Game Over panel).
static void drawSavePictureLine(GFont* font, int W, float room) {
    const bool failed = screens.saveFailedNotice > 0;
    const Prompt line = failed ? wordsPrompt(tr(SAVE_FAILED_TEXT)) : savePicturePrompt();
    drawOutlinedPrompt(font, line, W / 2, dy(GAME_OVER_PICTURE_Y), promptSizeToFit(font, line, unitSize(30), room),
                       ALLEGRO_ALIGN_CENTRE,
                       failed ? ALLEGRO_COLOR{1, 0.4f, 0.4f, 1} : SOLID_WHITE);
}

// Under the panel's score, the one line the whole width is free for: the notice
// names two files, and at 640 x 480 the bottom lines have room for half of it.
static void drawScoreNotice(GFont* font, int W) {
    const std::string notice = scoreNoticeNow();
    if (notice.empty()) return;
    drawOutlinedText(font, notice, W / 2, dy(GAME_OVER_NOTICE_Y),
                     sizeToFit(font, notice, unitSize(24), W - 2 * dx(20)), ALLEGRO_ALIGN_CENTRE,
                     ALLEGRO_COLOR{1, 0.4f, 0.4f, 1});
}

void gameDraw() {
    followDeviceInHand();
    // The field may be drawn smaller and scaled up; the overlays and the HUD never are.
    beginField();
    drawSpritesBelow(DEPTH_OVERLAY);
    endField();
    drawSpritesBetween(DEPTH_OVERLAY, DEPTH_GAME_OVER_PANEL);
    // Under a menu the Game Over panel would show through the veil behind its rows.
    if (!screens.paused) drawSpritesFrom(DEPTH_GAME_OVER_PANEL);

    const int W = displayWidthPx();
    const int H = displayHeightPx();
    GFont* font = getFont(GAME_FONT);

    // The texts and icons in one held batch: each text (five draws with its outline)
    // would be a draw call of its own, and a software renderer pays for every one.
    al_hold_bitmap_drawing(true);
    // Under the pause menu the window is the menu's: the HUD's texts would cross its
    // rows and footers (at 640 x 480 the best score meets the first row).
    const bool menu = screens.paused;
    if (!menu) {
        drawStatusTexts(font, H);
        drawBestScoreLine(font);
        drawTitle(font, W, H);
    }

    // At Game Over the panel takes the middle: the message of the last crate goes with the tank.
    if (world.pickupMessageAlpha > 0 && !menu && !world.gameOver) drawPickupMessage(font, W, H);

    // The tank is gone at Game Over, and its weapons with it: the lines below take their place.
    const bool playing = !world.gameOver && !screens.paused;  // the pause menu's footer takes the bottom
    if (playing) {
        drawWeaponPanel(font, W, H);
        drawArmoryStrip(font, W, H);
    }
    al_hold_bitmap_drawing(false);
    if (!playing && !screens.paused) {
        // Under the pause menu these lines would show through its rows and hints.
        drawNewBestNotice(font, W, H);
        drawScoreNotice(font, W);
        if (!scoreTable.entries.empty()) {
            const int size = std::max(13, unitSize(20));
            const float row = GAME_OVER_TABLE_ROW * interfaceUnitScale();
            drawScoreTable(font, W, dy(GAME_OVER_TABLE_Y), row, size,
                           lastRoundRank);
        }
        const float room = roomBetween(W, bottomSidesWidth(font));
        drawNameEntry(font, W, room);
        if (!nameEntryActive()) drawPlayAgainHint(font, W, room);
        drawSavePictureLine(font, W, room);
    }

    const TickCommand& c = lastCommand;
    drawBitmapBlurred(getBitmap("Data/Graphics/Target.png"), (int)c.cursorX, (int)c.cursorY,
                      (int)dx(40), (int)dy(40), 0, 0, c.cursorX - c.cursorPrevX,
                      c.cursorY - c.cursorPrevY, 0);

    const ShownNukeFlash& nuke = screens.nukeFlash =
        followNukeFlash(screens.nukeFlash, world.nukeFlash, world.nukeBlast, reduceFlashing);
    if (nuke.cloud > 0) {
        setBlendWhiteAlpha(nuke.cloud);
        drawBitmap(getBitmap("Data/Graphics/NukeCloud.png"), W / 2, H / 2, W, H, 0, 0);
        resetBlend();
    }
    // Allegro blends premultiplied here: a straight white would paint the screen solid.
    if (nuke.flash > 0)
        al_draw_filled_rectangle(0, 0, W, H, premultiplied(ALLEGRO_COLOR{1, 1, 1, nuke.flash}));

    drawReplayOverlay(font, W, H);
    // The pause menu's title would cross it: it is where the keys are bound anyway.
    if (!menu) drawKeylessNotice(font, W, leftColumnBottom());
    drawPauseMenu(font, W, H);
}
