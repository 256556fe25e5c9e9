/*
 * Tears down the single global World. resetWorld deletes the objects its lists and player pointer
 * hold and puts a default World in their place; freeWorld first takes apart the Game Over panel's
 * sprites and bitmap, then does the same.
 */
#include "game/world.h"

#include "game/crate.h"
#include "game/jeep.h"
#include "player/player.h"
#include "player/projectile.h"
#include "render/sprite.h"
#include "resources/resource.h"

World world;

void resetWorld() {
    for (Jeep* j : world.jeeps) delete j;
    for (Projectile* p : world.projectiles) delete p;
    for (Crate* c : world.crates) delete c;
    delete world.player;
    world = World{};
}

void freeWorld() {
    if (ALLEGRO_BITMAP* panel = world.gameOverPanel) {
        // Collected first: removing a sprite changes the render list.
        std::deque<GSprite*> panelSprites;
        for (GSprite* s : renderList)
            if (s->bitmap && s->bitmap->bitmap == panel) panelSprites.push_back(s);
        for (GSprite* s : panelSprites) {
            // Read now, so that s is not used after removeSprite.
            GBitmap* wrapper = s->bitmap;
            removeSprite(s);
            delete wrapper;
        }
        if (al_get_target_bitmap() == panel) al_set_target_bitmap(nullptr);
        al_destroy_bitmap(panel);
    }
    resetWorld();
}
