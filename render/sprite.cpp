#include "render/sprite.h"

#include "anim/animation.h"
#include "core/mathutil.h"
#include "render/draw.h"
#include "render/screen.h"
#include "resources/resource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
    freeSpriteActions(this);
    delete animationSet;
}

GSprite* addSprite(GSprite* sprite) {
    renderList.push_back(sprite);
    return sprite;
}

static bool isAlive(const GSprite* s) { return s->life > 0; }

void updateSprite(GSprite* sprite, double step) {
    runSpriteActions(sprite, step);
    if (!isAlive(sprite)) return;  // a dead sprite's picture and life are frozen
    if (sprite->animationSet) {
        advanceAnimation(sprite->animationSet, step);
        sprite->bitmap = currentFrame(sprite->animationSet);
    }
    if (sprite->mortal) {
        sprite->life -= step;
        if (sprite->life < 0) sprite->life = 0;
    }
}

static void purgeDeadSprites() {
    static std::vector<GSprite*> dead;
    size_t kept = 0;
    for (size_t i = 0, n = renderList.size(); i < n; ++i) {
        if (i + 16 < n) __builtin_prefetch(&renderList[i + 16]->life);
        GSprite* s = renderList[i];
        if (isAlive(s))
            renderList[kept++] = s;
        else
            dead.push_back(s);
    }
    renderList.resize(kept);
    for (GSprite* s : dead) delete s;
    dead.clear();
}

// The sort key of a depth: unsigned order of the keys is the order of the
// depths; -0 is 0, and NaN is keyed as +infinity so such a sprite goes last.
static uint32_t depthKey(float depth) {
    if (std::isnan(depth)) depth = std::numeric_limits<float>::infinity();
    if (depth == 0) depth = 0;
    uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

struct OrderItem {
    uint32_t key;
    GSprite* sprite;
};

// Ascending depth, registration order among equal depths. A stable radix sort
// on the keys: linear in the sprites, and it reads each sprite once instead of
// chasing pointers at every comparison. Byte positions where all keys agree
// (most of them: the game uses a handful of depths) cost no pass.
void rebuildDrawOrder() {
    static std::vector<OrderItem> items, spare;
    const size_t n = renderList.size();
    items.resize(n);
    spare.resize(n);
    size_t counts[4][256] = {};
    const size_t AHEAD = 16;  // see prefetchRecord
    for (size_t i = 0; i < n; ++i) {
        if (i + AHEAD < n) __builtin_prefetch(&renderList[i + AHEAD]->depth);
        const uint32_t k = depthKey(renderList[i]->depth);
        items[i] = {k, renderList[i]};
        for (int b = 0; b < 4; ++b) ++counts[b][(k >> (8 * b)) & 0xFF];
    }
    for (int b = 0; b < 4; ++b) {
        size_t* c = counts[b];
        if (n == 0 || c[(items[0].key >> (8 * b)) & 0xFF] == n) continue;
        size_t start = 0;
        for (int d = 0; d < 256; ++d) {
            const size_t here = c[d];
            c[d] = start;
            start += here;
        }
        for (const OrderItem& it : items) spare[c[(it.key >> (8 * b)) & 0xFF]++] = it;
        items.swap(spare);
    }
    GSprite* prev = nullptr;
    for (size_t i = 0; i < n; ++i) {
        if (i + AHEAD < n) __builtin_prefetch(&items[i + AHEAD].sprite->nextInOrder, 1);
        GSprite* s = items[i].sprite;
        s->prevInOrder = prev;
        s->nextInOrder = nullptr;
        if (prev) prev->nextInOrder = s;
        prev = s;
    }
    drawOrder = n == 0 ? nullptr : items.front().sprite;
}

// A sprite's update reads a few scattered allocations (the record, its action
// queue and actions, its animation). With tens of thousands of sprites they no
// longer sit in the cache, so they are fetched a few sprites ahead, in two
// steps: the record first, then what it points to.
static void prefetchRecord(const GSprite* s) {
    __builtin_prefetch(s);
    __builtin_prefetch(reinterpret_cast<const char*>(s) + 64);
    __builtin_prefetch(reinterpret_cast<const char*>(s) + 128);
}

static void prefetchParts(const GSprite* s) {
    if (!s->actions.empty()) {
        __builtin_prefetch(&s->actions.front());
        __builtin_prefetch(s->actions.front());
        __builtin_prefetch(s->actions.back());
    }
    if (s->animationSet) __builtin_prefetch(s->animationSet);
}

void updateSprites(double step) {
    const size_t n = renderList.size();
    const size_t RECORD_AHEAD = 16, PARTS_AHEAD = 8;
    for (size_t i = 0; i < n; ++i) {
        if (i + RECORD_AHEAD < n) prefetchRecord(renderList[i + RECORD_AHEAD]);
        if (i + PARTS_AHEAD < n) prefetchParts(renderList[i + PARTS_AHEAD]);
        updateSprite(renderList[i], step);
    }
    purgeCountdown -= step;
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
    const DrawnPicture drawn{sprite->bitmap, X, Y, W, H, sprite->angle, 0,
                             pivoted, sprite->pivotX, sprite->pivotY};

    if (sprite->shadowOffset > 0) {
        // The silhouette in black at 30 %, whatever the sprite's own tint.
        setBlendTint(al_map_rgba_f(0, 0, 0, 0.3f));
        DrawnPicture shadow = drawn;
        shadow.x += toDisplayX(sprite->shadowOffset);
        shadow.y += toDisplayY(sprite->shadowOffset);
        drawPicture(shadow);
        resetBlend();
    }

    setBlendTint(sprite->tint);
    if (sprite->useMotionBlur) {
        // A trail and its copies sit on whole pixels.
        DrawnPicture whole = drawn;
        whole.x = (float)(int)X, whole.y = (float)(int)Y;
        whole.w = (float)(int)W, whole.h = (float)(int)H;
        const PictureMotion motion{sprite->x - sprite->prevX, sprite->y - sprite->prevY,
                                   sprite->angle - sprite->prevAngle,
                                   pivoted ? PIVOTED_TRAILS : CENTRED_TRAILS};
        drawPictureTrailed(whole, motion);
    } else {
        drawPicture(drawn);
    }
    resetBlend();

    sprite->prevX = sprite->x;
    sprite->prevY = sprite->y;
    sprite->prevAngle = sprite->angle;
}

// From `first` on in depth order, up to the first sprite not below `below`.
static void drawRun(GSprite* first, float below, bool bounded) {
    resetBlend();
    // One batch for the whole run: far cheaper on a software renderer.
    const bool hold = !al_is_bitmap_drawing_held() && al_get_target_bitmap();
    if (hold) al_hold_bitmap_drawing(true);
    for (GSprite* s = first; s && (!bounded || s->depth < below); s = s->nextInOrder)
        drawSprite(s);
    if (hold) al_hold_bitmap_drawing(false);
}

void drawSprites() { drawRun(drawOrder, 0, false); }

void drawSpritesBelow(float depth) { drawRun(drawOrder, depth, true); }

// The first sprite in depth order not below `depth`.
static GSprite* firstFrom(float depth) {
    GSprite* s = drawOrder;
    while (s && s->depth < depth) s = s->nextInOrder;
    return s;
}

// The order is by depth, so the rest is everything after the first one not below.
void drawSpritesFrom(float depth) { drawRun(firstFrom(depth), 0, false); }

void drawSpritesBetween(float from, float below) { drawRun(firstFrom(from), below, true); }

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
