// The drawable record and the depth-ordered render list that owns it.
#pragma once

#include <allegro5/allegro.h>

#include <deque>
#include <vector>

class GBitmap;
class GAnimationSet;
struct SpriteAction;

class GSprite {
public:
    GBitmap* bitmap = nullptr;
    float prevX = 0, prevY = 0;
    float x = 0, y = 0;
    float depth = 0;
    float width = 0, height = 0;
    float pivotX = -1, pivotY = -1;
    float startX = 0, startY = 0;
    float baseWidth = 0, baseHeight = 0;
    float angle = 0;
    float startAngle = 0;
    float prevAngle = 0;
    ALLEGRO_COLOR tint{1, 1, 1, 1};
    ALLEGRO_COLOR startTint{1, 1, 1, 1};
    GAnimationSet* animationSet = nullptr;
    bool useMotionBlur = false;
    float shadowOffset = 0;
    bool mortal = false;
    float life = 1.0f;
    std::vector<SpriteAction*> actions;  // a vector: an empty one costs no allocation
    GSprite* nextInOrder = nullptr;
    GSprite* prevInOrder = nullptr;

    GSprite(GBitmap* bmp, float x, float y, float scale, float angle, ALLEGRO_COLOR tint);
    GSprite(GAnimationSet* set, float x, float y, float scale, float angle, ALLEGRO_COLOR tint);
    ~GSprite();
    GSprite(const GSprite&) = delete;
    GSprite& operator=(const GSprite&) = delete;
};

extern std::deque<GSprite*> renderList;
extern GSprite* drawOrder;
extern float purgeCountdown;

GSprite* addSprite(GSprite* sprite);
void updateSprites(double step);
void drawSprites();
// The same in two parts: the sprites below a depth, then the rest.
void drawSpritesBelow(float depth);
void drawSpritesFrom(float depth);
// The sprites from one depth up to the first not below another.
void drawSpritesBetween(float from, float below);
void destroyAllSprites();
// Drops one sprite at once (sprites otherwise end by their life): the Game Over panel goes this way.
void removeSprite(GSprite* sprite);
void rebuildDrawOrder();
void updateSprite(GSprite* sprite, double step);
// The sprite's queued actions (render/action.cpp): one step of each running
// one, the finished ones dropped; and freeing them all.
void runSpriteActions(GSprite* sprite, double step);
void freeSpriteActions(GSprite* sprite);
void drawSprite(GSprite* sprite);
