// The render list: construction, life, purge, draw order, the per-sprite draw.
#include "engine_scratch.h"

#include "anim/animation.h"
#include "render/action.h"
#include "render/screen.h"

#include <gtest/gtest.h>

#include <list>
#include <random>

using scratch::Scratch;

// Full colour and alpha, for tests in which the tint plays no part.
static const ALLEGRO_COLOR WHITE = {1, 1, 1, 1};

// Walks the draw order from its head along nextInOrder and checks each back link on the way; the
// head's must be null. A list that reads right forwards but was unlinked badly therefore still
// fails. The check is an EXPECT, so the walk goes on and the caller's comparison is reported too.
static std::vector<GSprite*> drawnOrder() {
    std::vector<GSprite*> out;
    GSprite* prev = nullptr;
    for (GSprite* s = drawOrder; s; s = s->nextInOrder) {
        EXPECT_EQ(s->prevInOrder, prev);
        out.push_back(s);
        prev = s;
    }
    return out;
}

TEST(Sprite, ConstructionTakesSizeFromThePictureTimesScale) {
    Scratch s;
    GBitmap* pic = s.picture("P", 8, 4);
    const ALLEGRO_COLOR tint = al_map_rgba_f(0.5f, 0.25f, 1, 0.75f);
    // An 8 x 4 picture at scale 1.5 gives 12 x 6. The start and prev fields begin at the values
    // passed in, so a new sprite has not moved yet.
    GSprite sp(pic, 100, 50, 1.5f, 0.3f, tint);
    EXPECT_EQ(sp.width, 12);
    EXPECT_EQ(sp.height, 6);
    EXPECT_EQ(sp.baseWidth, 12);
    EXPECT_EQ(sp.baseHeight, 6);
    EXPECT_EQ(sp.startX, 100);
    EXPECT_EQ(sp.prevY, 50);
    EXPECT_EQ(sp.startAngle, 0.3f);
    EXPECT_EQ(sp.prevAngle, 0.3f);
    EXPECT_EQ(sp.startTint.a, 0.75f);
    EXPECT_EQ(sp.life, 1.0f);
    EXPECT_FALSE(sp.mortal);
    // A negative pivotX means no pivot is set; drawing then turns the sprite about its picture's
    // centre.
    EXPECT_EQ(sp.pivotX, -1);
    EXPECT_EQ(sp.depth, 0);
}

TEST(Sprite, LifeCountsDownByTheStepAndStopsAtZero) {
    // One countdown: the starting life, the step of each update, and the life expected after each
    // update in turn.
    struct Case {
        float life;
        bool mortal;
        double step;
        std::vector<float> after;
    };
    // Life 5 with step 3 goes to 2 and then to 0, not -1; the further update shows that it stays
    // there. The sprite that is not mortal keeps its life of 1.
    const Case cases[] = {
        {3, true, 1.0, {2, 1, 0, 0}}, {1, true, 2.0, {0, 0}},
        {5, true, 3.0, {2, 0, 0}},    {2, true, 0.5, {1.5f, 1, 0.5f, 0, 0}},
        {1, false, 1.0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        Scratch s;
        // On the stack and not registered, so no purge can try to free it; that is why
        // updateSprite is called directly.
        GSprite sp(s.picture("P", 2, 2), 0, 0, 1, 0, WHITE);
        sp.life = c.life;
        sp.mortal = c.mortal;
        timeStep = c.step;
        for (size_t i = 0; i < c.after.size(); ++i) {
            updateSprite(&sp, timeStep);
            EXPECT_FLOAT_EQ(sp.life, c.after[i])
                << "life " << c.life << " step " << c.step << " update " << i + 1;
        }
    }
}

TEST(Sprite, MortalSpriteIsNotDrawnAfterItsLastUpdateAndIsFreed) {
    Scratch s;
    s.useCanvas(16, 16);
    GSprite* sp = addSprite(new GSprite(s.picture("P", 2, 2), 8, 8, 1, 0, WHITE));
    sp->life = 3;
    sp->mortal = true;
    // Each tick draws before it updates. The first draw finds nothing, since a sprite enters the
    // draw order only at an update. Life 3 then falls to 2 and 1, each followed by a draw, and the
    // third update brings it to 0.
    std::vector<long> drawsPerTick;
    for (int tick = 0; tick < 4; ++tick) {
        // The counter keeps running, so a tick's draws are the difference across the call.
        const long before = drawCallCount;
        drawSprites();
        drawsPerTick.push_back(drawCallCount - before);
        updateSprites(timeStep);
    }
    // Drawn after the 1st and 2nd update; dead and purged by the 3rd.
    EXPECT_EQ(drawsPerTick, (std::vector<long>{0, 1, 1, 0}));
    // The purge has freed the sprite by now, so sp must not be read here; only the lists are
    // checked.
    EXPECT_TRUE(renderList.empty());
    EXPECT_EQ(drawOrder, nullptr);
}

TEST(Sprite, KilledSpriteIsSkippedAtOnceAndFreedByTheNextPurge) {
    Scratch s;
    s.useCanvas(16, 16);
    timeStep = 0.5;  // the purge then runs every other update
    GSprite* keep = addSprite(new GSprite(s.picture("P", 2, 2), 8, 8, 1, 0, WHITE));
    GSprite* victim = addSprite(new GSprite(s.picture("P", 2, 2), 8, 8, 1, 0, WHITE));
    updateSprites(timeStep);  // purge ran: countdown is 1 now
    victim->life = 0;
    const long before = drawCallCount;
    drawSprites();
    // Both sprites are still linked in the draw order; the one call is keep's, because drawing
    // passes over a sprite with no life.
    EXPECT_EQ(drawCallCount - before, 1);

    moveSpriteTo(victim, 100, 0, 10);
    updateSprites(timeStep);  // countdown 0.5: no purge, the dead sprite's action still ran
    // An ASSERT, because the next line reads victim, which would be freed memory had the purge
    // run.
    ASSERT_EQ(renderList.size(), 2u);
    // From x 8 to 100 is 92 units over a time of 10, so half a step moves it 4.6, to 12.6.
    EXPECT_FLOAT_EQ(victim->x, 8 + 0.5f * 92 / 10);
    updateSprites(timeStep);  // countdown 0: purge
    EXPECT_EQ(renderList, std::deque<GSprite*>{keep});
    EXPECT_EQ(drawnOrder(), std::vector<GSprite*>{keep});
}

TEST(Sprite, DrawOrderIsDepthThenRegistration) {
    Scratch s;
    GBitmap* pic = s.picture("P", 2, 2);
    const float depths[] = {0, -1, 10, 0, -0.5f, -1, 10, 0};
    std::vector<GSprite*> made;
    for (float d : depths) {
        GSprite* sp = addSprite(new GSprite(pic, 0, 0, 1, 0, WHITE));
        // Depth may be set after registration, since the sorting waits for the update.
        sp->depth = d;
        made.push_back(sp);
    }
    EXPECT_EQ(drawOrder, nullptr);  // not ordered before the next update
    updateSprites(timeStep);
    // Lowest depth first, so deeper values are drawn later and land on top: -1 (1, 5), -0.5 (4), 0
    // (0, 3, 7), 10 (2, 6). Equal depths keep the order in which they were added.
    EXPECT_EQ(drawnOrder(), (std::vector<GSprite*>{made[1], made[5], made[4], made[0], made[3],
                                                   made[7], made[2], made[6]}));

    // A sprite registered now joins only at the next update.
    GSprite* late = addSprite(new GSprite(pic, 0, 0, 1, 0, WHITE));
    late->depth = -5;
    // Depth -5 belongs ahead of all the others, yet the head stays as it was until the update.
    EXPECT_EQ(drawOrder, made[1]);
    updateSprites(timeStep);
    EXPECT_EQ(drawOrder, late);
}

// The order must match a plain insertion walk (stop at the first strictly
// deeper sprite) for many sprites with many equal depths.
TEST(Sprite, DrawOrderMatchesInsertionWalkOnALargeList) {
    Scratch s;
    GBitmap* pic = s.picture("P", 2, 2);
    // A fixed seed gives the same depths on every run. With 600 sprites on ten layers, ties are
    // plentiful, so a sort that is not stable would show.
    std::mt19937 rng(7);
    const float layers[] = {-1, -0.5f, 0, 1, 2, 4, 6, 7, 10, 3.25f};
    for (int i = 0; i < 600; ++i) {
        GSprite* sp = addSprite(new GSprite(pic, 0, 0, 1, 0, WHITE));
        sp->depth = layers[rng() % 10];
    }
    updateSprites(timeStep);
    std::list<GSprite*> expected;
    for (GSprite* sp : renderList) {
        // Going in before the first strictly deeper sprite puts equals behind those already there:
        // depths 0, 1, 0 leave the third between the first two.
        auto at = std::find_if(expected.begin(), expected.end(),
                               [&](GSprite* o) { return o->depth > sp->depth; });
        expected.insert(at, sp);
    }
    EXPECT_EQ(drawnOrder(), std::vector<GSprite*>(expected.begin(), expected.end()));
}

TEST(Sprite, RemoveSpriteUnlinksItAndDestroyAllEmptiesEverything) {
    Scratch s;
    GBitmap* pic = s.picture("P", 2, 2);
    GSprite* a = addSprite(new GSprite(pic, 0, 0, 1, 0, WHITE));
    GSprite* b = addSprite(new GSprite(pic, 0, 0, 1, 0, WHITE));
    GSprite* c = addSprite(new GSprite(pic, 0, 0, 1, 0, WHITE));
    GSprite* fresh = addSprite(new GSprite(pic, 0, 0, 1, 0, WHITE));
    updateSprites(timeStep);
    GSprite* late = addSprite(new GSprite(pic, 0, 0, 1, 0, WHITE));
    // Takes one from the middle, then the head; drawnOrder also checks that the neighbours' back
    // links were mended.
    removeSprite(b);
    EXPECT_EQ(drawnOrder(), (std::vector<GSprite*>{a, c, fresh}));
    removeSprite(a);
    EXPECT_EQ(drawnOrder(), (std::vector<GSprite*>{c, fresh}));
    // It is in renderList but has no place in the draw order, so its removal must leave that chain
    // alone.
    removeSprite(late);  // never ordered
    EXPECT_EQ(renderList, (std::deque<GSprite*>{c, fresh}));

    destroyAllSprites();
    EXPECT_TRUE(renderList.empty());
    EXPECT_EQ(drawOrder, nullptr);
    s.useCanvas(4, 4);
    const long before = drawCallCount;
    drawSprites();
    EXPECT_EQ(drawCallCount, before);
}

TEST(Sprite, DrawPlacesCentreOrPivotShadowFirstAndLeavesWhite) {
    // One sprite set-up and the draw calls it should make, in order.
    struct Case {
        const char* what;
        float pivotX, pivotY, shadow;
        ALLEGRO_COLOR tint;
        std::vector<std::vector<float>> draws;  // x, y, cx, cy, alpha, r
    };
    // The picture is 8 x 4, so its centre is 4, 2; pivots are in picture pixels, untouched by the
    // scale of 2. A shadow offset of 6 moves 40, 30 to 46, 36. The shadow is black at alpha 0.3
    // even when the sprite's own alpha is 0.
    const Case cases[] = {
        {"plain", -1, -1, 0, {1, 0, 0, 1}, {{40, 30, 4, 2, 1, 1}}},
        {"pivotY alone is ignored", -1, 5, 0, {1, 1, 1, 1}, {{40, 30, 4, 2, 1, 1}}},
        {"pivoted", 1, 3, 0, {1, 1, 1, 1}, {{40, 30, 1, 3, 1, 1}}},
        {"shadow of a faded sprite",
         -1,
         -1,
         6,
         {1, 1, 1, 0},
         {{46, 36, 4, 2, 0.3f, 0}, {40, 30, 4, 2, 0, 1}}},
        {"pivoted shadow", 1, 3, 6, {1, 1, 1, 1}, {{46, 36, 1, 3, 0.3f, 0}, {40, 30, 1, 3, 1, 1}}},
    };
    for (const Case& c : cases) {
        Scratch s;
        s.useCanvas(64, 64);
        std::vector<DrawRecord> rec;
        drawRecorder = &rec;
        GSprite sp(s.picture("P", 8, 4), 40, 30, 2, 0.25f, c.tint);
        sp.pivotX = c.pivotX;
        sp.pivotY = c.pivotY;
        sp.shadowOffset = c.shadow;
        drawSprite(&sp);
        // An ASSERT, since the loop indexes the expected draws by the recorded count.
        ASSERT_EQ(rec.size(), c.draws.size()) << c.what;
        for (size_t i = 0; i < rec.size(); ++i) {
            const std::vector<float>& d = c.draws[i];
            EXPECT_FLOAT_EQ(rec[i].x, d[0]) << c.what;
            EXPECT_FLOAT_EQ(rec[i].y, d[1]) << c.what;
            EXPECT_FLOAT_EQ(rec[i].cx, d[2]) << c.what;
            EXPECT_FLOAT_EQ(rec[i].cy, d[3]) << c.what;
            EXPECT_FLOAT_EQ(rec[i].colour.a, d[4]) << c.what;
            EXPECT_FLOAT_EQ(rec[i].colour.r, d[5]) << c.what;
            EXPECT_FLOAT_EQ(rec[i].sx, 2) << c.what;
            EXPECT_FLOAT_EQ(rec[i].angle, 0.25f) << c.what;
        }
        const ALLEGRO_COLOR after = currentBlendColour();
        // Four components of 1 add up to 4: a tint left behind would colour whatever is drawn
        // next.
        EXPECT_EQ(after.r + after.g + after.b + after.a, 4) << c.what;
    }
}

TEST(Sprite, DrawConvertsVirtualUnitsToDisplayPixels) {
    Scratch s;
    s.useCanvas(8, 8);
    headlessWidth = 1280;
    headlessHeight = 720;
    aspectRatio = 1280.0f / 720.0f;
    std::vector<DrawRecord> rec;
    drawRecorder = &rec;
    GSprite sp(s.picture("P", 8, 4), 100, 200, 2, 0, WHITE);
    drawSprite(&sp);
    ASSERT_EQ(rec.size(), 1u);
    // The factor is 720 / 768 = 0.9375 on both axes: 100 becomes 93.75 and 200 becomes 187.5.
    EXPECT_FLOAT_EQ(rec[0].x, 93.75f);
    EXPECT_FLOAT_EQ(rec[0].y, 187.5f);
    // The sprite is 8 * 2 = 16 units wide, which is 15 pixels, and the picture's 8 pixels are
    // stretched by 1.875 to fill them.
    EXPECT_FLOAT_EQ(rec[0].sx, 16 * 0.9375f / 8);
}

TEST(Sprite, MotionBlurUsesTheMovementSinceTheLastDraw) {
    Scratch s;
    s.useCanvas(64, 64);
    std::vector<DrawRecord> rec;
    drawRecorder = &rec;
    GSprite sp(s.picture("P", 4, 4), 20, 20, 1, 0, WHITE);
    sp.useMotionBlur = true;
    drawSprite(&sp);
    EXPECT_EQ(rec.size(), 1u);  // no movement yet
    // Moved by hand, with no update in between: the draw itself compares x with prevX and then
    // brings prevX up to date.
    sp.x += 10;
    rec.clear();
    drawSprite(&sp);
    // The sprite itself and seven blur copies.
    EXPECT_EQ(rec.size(), 1u + 7);
    rec.clear();
    drawSprite(&sp);
    EXPECT_EQ(rec.size(), 1u);  // prevX caught up
    EXPECT_EQ(sp.prevX, 30);
}

TEST(Sprite, AnimatedSpriteShowsItsFramesAndFreezesWhenDead) {
    Scratch s;
    scratch::writeFile(s.root + "/Anim/animations.txt", "Run 1 1 0 \n");
    // The frames are 2, 3 and 4 pixels wide, so a width tells which frame it came from.
    for (int i = 0; i < 3; ++i)
        scratch::writePng(s.root + "/Anim/Run/F" + std::to_string(i) + ".png", 2 + i, 2,
                          al_map_rgb(255, 255, 255));
    GAnimationSet* set = new GAnimationSet(s.root + "/Anim");
    GSprite* sp = addSprite(new GSprite(set, 0, 0, 2, 0, WHITE));
    EXPECT_EQ(sp->animationSet, set);
    EXPECT_EQ(sp->width, 4);  // frame 0 is 2 px wide
    updateSprites(timeStep);
    // One update moves the animation on from frame 0 to frame 1.
    EXPECT_EQ(sp->bitmap, set->animations[0]->frames[1]);
    sp->life = 0;
    // Updated directly rather than through updateSprites, whose purge could free the dead sprite
    // before the last check reads it.
    updateSprite(sp, timeStep);
    EXPECT_EQ(sp->bitmap, set->animations[0]->frames[1]);
}

TEST(Sprite, AnimatedSpriteWithoutCurrentAnimationShowsMissing) {
    Scratch s;
    // A list with only a comment line yields no animation to show.
    scratch::writeFile(s.root + "/Anim/animations.txt", "# nothing here\n");
    GSprite* sp = addSprite(new GSprite(new GAnimationSet(s.root + "/Anim"), 0, 0, 1, 0, WHITE));
    EXPECT_EQ(sp->bitmap, getBitmap("Data/Missing.png"));
    EXPECT_EQ(sp->width, 4);
    updateSprites(timeStep);
    EXPECT_EQ(sp->bitmap, getBitmap("Data/Missing.png"));
}
