#include "game/game.h"

#include "anim/animation.h"
#include "app/app.h"
#include "app/mathutil.h"
#include "game/world.h"
#include "player/player.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"

static const ALLEGRO_COLOR WHITE{1, 1, 1, 1};

static void addBackground() {
    GSprite* bg = new GSprite(getBitmap("Data/Graphics/Background.png"),
                              toVirtualX(displayWidthPx() * 0.5f), 384, 1, 0, WHITE);
    // Stretched over the whole view, whatever the picture's own size.
    bg->width = bg->baseWidth = 768 * aspectRatio;
    bg->height = bg->baseHeight = 768;
    addSprite(bg);
    bg->depth = -1;
    world.backgroundSprite = bg;
}

static void addControlsPicture() {
    GSprite* controls = new GSprite(getBitmap("Data/Graphics/Controls.png"),
                                    toVirtualX((float)displayWidthPx()) - 120, 50, 1, 0, WHITE);
    addSprite(controls);
    controls->depth = 10;
    controls->tint = ALLEGRO_COLOR{1, 1, 1, 0.8f};
}

static void addPlayer() {
    Player* p = new Player;
    p->x = 400;
    p->y = 400;
    p->hullAngle = p->turretAngle = p->speed = 0;
    p->maxSpeed = 3.0f;
    p->dustTimer = p->printTimer = p->fireCooldown = 0;
    p->life = 200;

    GSprite* hull = addSprite(
        new GSprite(new GAnimationSet("Data/Graphics/TankBase"), 400, 400, 1, 0, WHITE));
    hull->shadowOffset = 4;
    hull->useMotionBlur = true;
    hull->depth = 1;
    p->hullSprite = hull;

    GSprite* turret = addSprite(
        new GSprite(new GAnimationSet("Data/Graphics/TankTop"), 400, 400, 1.2f, 0, WHITE));
    turret->shadowOffset = 8;
    // The turret turns about its ring, not about the middle of the picture.
    turret->pivotX = 16;
    turret->pivotY = 46;
    turret->depth = 4;
    turret->useMotionBlur = true;
    p->turretSprite = turret;

    world.player = p;
}

void gameEnter() {
    addBackground();
    addControlsPicture();
    addPlayer();

    playMusic("Data/Musics/Track1.ogg");
    setMusicGain(1.0f);

    world.selectedSlot = 0;
    for (int kind : {ITEM_MISSILE, ITEM_HOMING, ITEM_FLAMETHROWER, ITEM_ZAP, ITEM_LASER, ITEM_NUKE})
        world.weaponSlots.push_back(WeaponSlot{0, kind});
}

void consumeAmmo(int amount) {
    WeaponSlot& slot = world.weaponSlots[world.selectedSlot];
    slot.ammo -= amount;
    if (slot.ammo <= 0) {
        slot.ammo = 0;
        world.selectedSlot = 0;
    }
}

void selectSlotStep(int direction) {
    const int count = (int)world.weaponSlots.size();
    int index = world.selectedSlot + direction;
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;

    for (;;) {
        const WeaponSlot& slot = world.weaponSlots[index];
        if (slot.ammo != 0 || slot.kind == ITEM_MISSILE) {
            world.selectedSlot = index;
            return;
        }
        // An empty limited weapon: keep looking in the same direction.
        const int next = index + direction;
        if (next >= count) {
            world.selectedSlot = world.weaponSlots[count - 1].ammo != 0 ? count - 1 : 0;
            return;
        }
        if (next < 0) {
            world.selectedSlot = 0;
            return;
        }
        index = next;
    }
}
