#include "render/sprite.h"

#include "anim/animation.h"
#include "app/app.h"
#include "app/mathutil.h"
#include "render/action.h"
#include "render/draw.h"
#include "resources/resource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

std::deque<GSprite*> renderList;
GSprite* drawOrder = nullptr;
float purgeCountdown = 0;

GSprite::GSprite(GBitmap* bmp, float px, float py, float scale, float ang, ALLEGRO_COLOR col) {
    bitmap = bmp;
    x = px;
    y = py;
    // Read from the image held now; a picture not loaded yet gives a 0 x 0 sprite.
    ALLEGRO_BITMAP* image = bmp ? bmp->bitmap : nullptr;
    width = image ? al_get_bitmap_width(image) * scale : 0;
    height = image ? al_get_bitmap_height(image) * scale : 0;
    angle = ang;
    tint = col;
    startX = x;
    startY = y;
    baseWidth = width;
    baseHeight = height;
    startAngle = angle;
    startTint = tint;
    prevX = x;
    prevY = y;
    prevAngle = angle;
}

GSprite::GSprite(GAnimationSet* set, float px, float py, float scale, float ang, ALLEGRO_COLOR col)
    : GSprite(currentFrame(set), px, py, scale, ang, col) {
    animationSet = set;
}

GSprite::~GSprite() {
    for (SpriteAction* a : actions) delete a;
    delete animationSet;
}

GSprite* addSprite(GSprite* sprite) {
    renderList.push_back(sprite);
    return sprite;
}

static bool isAlive(const GSprite* s) { return s->life > 0; }

void updateSprite(GSprite* sprite) {
    // Every action runs on its own clock; finished ones go without a last step.
    for (size_t i = 0, n = sprite->actions.size(); i < n; ++i) {
        SpriteAction* a = sprite->actions.front();
        sprite->actions.pop_front();
        if (a->remaining > 0) {
            sprite->actions.push_back(a);
            applyAction(sprite, a);
        } else {
            delete a;
        }
    }
    if (!isAlive(sprite)) return;  // a dead sprite's picture and life are frozen
    if (sprite->animationSet) {
        advanceAnimation(sprite->animationSet);
        sprite->bitmap = currentFrame(sprite->animationSet);
    }
    if (sprite->mortal) {
        sprite->life -= timeStep;
        if (sprite->life < 0) sprite->life = 0;
    }
}

static void purgeDeadSprites() {
    static std::vector<GSprite*> dead;
    size_t kept = 0;
    for (GSprite* s : renderList) {
        if (isAlive(s))
            renderList[kept++] = s;
        else
            dead.push_back(s);
    }
    renderList.resize(kept);
    for (GSprite* s : dead) delete s;
    dead.clear();
}

// Ascending depth, registration order among equal depths.
void rebuildDrawOrder() {
    static std::vector<GSprite*> order;
    order.assign(renderList.begin(), renderList.end());
    // A NaN depth would break the ordering; such a sprite goes last.
    auto key = [](const GSprite* s) {
        return std::isnan(s->depth) ? std::numeric_limits<float>::infinity() : s->depth;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const GSprite* a, const GSprite* b) { return key(a) < key(b); });
    GSprite* prev = nullptr;
    for (GSprite* s : order) {
        s->prevInOrder = prev;
        s->nextInOrder = nullptr;
        if (prev) prev->nextInOrder = s;
        prev = s;
    }
    drawOrder = order.empty() ? nullptr : order.front();
}

void updateSprites() {
    for (size_t i = 0; i < renderList.size(); ++i) updateSprite(renderList[i]);
    purgeCountdown -= timeStep;
    if (purgeCountdown <= 0) {
        purgeCountdown = 1.0f;
        purgeDeadSprites();
    }
    rebuildDrawOrder();
}

void drawSprite(GSprite* sprite) {
    if (!isAlive(sprite)) return;
    const float X = toDisplayX(sprite->x);
    const float Y = toDisplayY(sprite->y);
    const float W = toDisplayX(sprite->width);
    const float H = toDisplayY(sprite->height);
    const bool pivoted = sprite->pivotX != -1;

    if (sprite->shadowOffset > 0) {
        // The silhouette in black at 30 %, whatever the sprite's own tint.
        setBlendTint(al_map_rgba_f(0, 0, 0, 0.3f));
        const float sx = X + toDisplayX(sprite->shadowOffset);
        const float sy = Y + toDisplayY(sprite->shadowOffset);
        if (pivoted)
            drawBitmapPivot(sprite->bitmap, sx, sy, W, H, sprite->pivotX, sprite->pivotY,
                            sprite->angle, 0);
        else
            drawBitmap(sprite->bitmap, sx, sy, W, H, sprite->angle, 0);
        resetBlend();
    }

    setBlendTint(sprite->tint);
    if (sprite->useMotionBlur) {
        const float dx = sprite->x - sprite->prevX;
        const float dy = sprite->y - sprite->prevY;
        const float dAngle = sprite->angle - sprite->prevAngle;
        if (pivoted)
            drawBitmapPivotBlurred(sprite->bitmap, (int)X, (int)Y, (int)W, (int)H, sprite->pivotX,
                                   sprite->pivotY, sprite->angle, 0, dx, dy, dAngle);
        else
            drawBitmapBlurred(sprite->bitmap, (int)X, (int)Y, (int)W, (int)H, sprite->angle, 0, dx,
                              dy, dAngle);
    } else if (pivoted) {
        drawBitmapPivot(sprite->bitmap, X, Y, W, H, sprite->pivotX, sprite->pivotY, sprite->angle,
                        0);
    } else {
        drawBitmap(sprite->bitmap, X, Y, W, H, sprite->angle, 0);
    }
    resetBlend();

    sprite->prevX = sprite->x;
    sprite->prevY = sprite->y;
    sprite->prevAngle = sprite->angle;
}

void drawSprites() {
    resetBlend();
    // One batch for the whole list: far cheaper on a software renderer.
    const bool hold = !al_is_bitmap_drawing_held() && al_get_target_bitmap();
    if (hold) al_hold_bitmap_drawing(true);
    for (GSprite* s = drawOrder; s; s = s->nextInOrder) drawSprite(s);
    if (hold) al_hold_bitmap_drawing(false);
}

void destroyAllSprites() {
    for (GSprite* s : renderList) {
        s->life = 0;
        s->mortal = true;
    }
    purgeDeadSprites();
    drawOrder = nullptr;
}

void removeSprite(GSprite* sprite) {
    auto it = std::find(renderList.begin(), renderList.end(), sprite);
    if (it == renderList.end()) return;
    if (drawOrder == sprite) drawOrder = sprite->nextInOrder;
    if (sprite->prevInOrder) sprite->prevInOrder->nextInOrder = sprite->nextInOrder;
    if (sprite->nextInOrder) sprite->nextInOrder->prevInOrder = sprite->prevInOrder;
    renderList.erase(it);
    delete sprite;
}
