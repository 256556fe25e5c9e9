// Sprite actions: linear timed changes, each on its own clock.
#include "engine_scratch.h"

#include "render/action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using scratch::Scratch;

// A still sprite of 10 x 20 at (100, 200), angle 0, opaque white, no picture needed.
static std::unique_ptr<GSprite> makeSprite() {
    auto sp =
        std::make_unique<GSprite>((GBitmap*)nullptr, 100, 200, 1, 0, al_map_rgba_f(1, 1, 1, 1));
    // scaleSpriteTo counts from the base size, not from the current one, so both are set here.
    sp->width = sp->baseWidth = 10;
    sp->height = sp->baseHeight = 20;
    return sp;
}

// Updates until the queue is empty; returns the number of steps applied.
static int runToEnd(GSprite& sp) {
    // A duration of 2 at step 1 takes three updates, two that apply a step and one that removes
    // the finished record, and gives 2. The cap of 10000 keeps an action that never ends from
    // hanging the test.
    int updates = 0;
    while (!sp.actions.empty() && updates < 10000) {
        updateSprite(&sp, timeStep);
        ++updates;
    }
    return updates - 1;  // the last update only frees
}

TEST(Action, DurationZeroOrLessChangesNothing) {
    const float durations[] = {0, -5};
    for (float d : durations) {
        Scratch s;
        auto held = makeSprite();
        GSprite& sp = *held;
        moveSpriteTo(&sp, 50, 50, d);
        scaleSpriteTo(&sp, 3, d);
        tintSpriteTo(&sp, 0, 0, 0, 0, d);
        rotateSpriteBy(&sp, 1, d);
        moveXTo(&sp, 1, d);
        resizeHeightTo(&sp, 1, d);
        // One update is enough to empty the queue of all that the calls above may have put there,
        // and it must apply no step on the way.
        updateSprite(&sp, timeStep);
        EXPECT_TRUE(sp.actions.empty()) << d;
        EXPECT_EQ(sp.x, 100);
        EXPECT_EQ(sp.y, 200);
        EXPECT_EQ(sp.width, 10);
        EXPECT_EQ(sp.height, 20);
        EXPECT_EQ(sp.angle, 0);
        EXPECT_EQ(sp.tint.a, 1);
        EXPECT_EQ(sp.tint.r, 1);
    }
}

TEST(Action, StepsAreCeilOfDurationOverStepAndTheLastIsNotShortened) {
    struct Case {
        float duration;
        double step;
        int steps;
    };
    // 200 in steps of 3 takes 67 steps, 201 ticks in all, so the move goes 1.005 times as far: x
    // ends at 301 and not 300. A step longer than the duration still counts in full: 1 in steps of
    // 3 is one step with scale 3, and x ends at 700.
    const Case cases[] = {{200, 1, 200}, {200, 3, 67}, {10, 4, 3}, {10, 0.5, 20}, {1, 3, 1}};
    for (const Case& c : cases) {
        Scratch s;
        timeStep = c.step;
        auto held = makeSprite();
        GSprite& sp = *held;
        moveSpriteTo(&sp, 300, 0, c.duration);  // +200, -200
        resizeWidthTo(&sp, 30, c.duration);     // +20
        rotateSpriteBy(&sp, 2, c.duration);
        EXPECT_EQ(runToEnd(sp), c.steps) << c.duration << " / " << c.step;
        const double scale =
            c.steps * c.step / c.duration;  // overshoot when the step does not divide
        EXPECT_NEAR(sp.x, 100 + 200 * scale, 1e-3) << c.duration << " / " << c.step;
        EXPECT_NEAR(sp.y, 200 - 200 * scale, 1e-3);
        EXPECT_NEAR(sp.width, 10 + 20 * scale, 1e-4);
        // SPRITE_ROTATE is not scaled by the step: each step turns amount / duration.
        EXPECT_NEAR(sp.angle, 2.0 * c.steps / c.duration, 1e-5) << c.duration << " / " << c.step;
    }
}

TEST(Action, ScaleIsLinearAndRelativeToTheSizeAtCreation) {
    Scratch s;
    auto held = makeSprite();
    GSprite& sp = *held;
    scaleSpriteTo(&sp, 5, 200);
    for (int i = 1; i <= 200; ++i) {
        updateSprite(&sp, timeStep);
        if (i % 50 == 0) {
            EXPECT_NEAR(sp.width, 10 + 40.0 * i / 200, 1e-3) << i;
            EXPECT_NEAR(sp.height, 20 + 80.0 * i / 200, 1e-3) << i;
        }
    }
    // All 200 steps are applied by now; this only removes the finished records. The scale of 1
    // that follows must lead from 50 x 100 back to 10 x 20, which it would not if it counted from
    // the current size.
    runToEnd(sp);
    scaleSpriteTo(&sp, 1, 7);
    runToEnd(sp);
    EXPECT_NEAR(sp.width, 10, 1e-3);
    EXPECT_NEAR(sp.height, 20, 1e-3);
}

TEST(Action, TintFadesLinearlyAndStaysInsideZeroToOne) {
    struct Case {
        double step;
        float target[4];
    };
    // In the last case 100 in steps of 3 takes 34 steps, 1.02 times the change: alpha would reach
    // -0.02 and blue 1.01, so both are clamped, while green stops at 0.51, past its target of 0.5
    // but within the range.
    const Case cases[] = {{1, {1, 1, 1, 0}}, {3, {1, 1, 1, 0}}, {3, {0, 0.5f, 1, 0}}};
    for (const Case& c : cases) {
        Scratch s;
        timeStep = c.step;
        auto held = makeSprite();
        GSprite& sp = *held;
        sp.tint = al_map_rgba_f(1, 0, 0.5f, 1);
        tintSpriteTo(&sp, c.target[0], c.target[1], c.target[2], c.target[3], 100);
        int updates = 0;
        while (!sp.actions.empty()) {
            updateSprite(&sp, timeStep);
            ++updates;
            const float ch[4] = {sp.tint.r, sp.tint.g, sp.tint.b, sp.tint.a};
            for (float v : ch) {
                EXPECT_GE(v, 0) << "step " << c.step << " update " << updates;
                EXPECT_LE(v, 1) << "step " << c.step << " update " << updates;
            }
            if (c.step == 1 && updates == 40) {
                EXPECT_NEAR(sp.tint.a, 0.6f, 1e-5);
            }
        }
        // ceil(100 / step) steps of the full rate, then clamped.
        const double reached = (updates - 1) * c.step / 100;
        const float start[4] = {1, 0, 0.5f, 1};
        const float got[4] = {sp.tint.r, sp.tint.g, sp.tint.b, sp.tint.a};
        for (int i = 0; i < 4; ++i) {
            const double v = start[i] + (c.target[i] - start[i]) * reached;
            EXPECT_NEAR(got[i], v < 0 ? 0 : (v > 1 ? 1 : v), 1e-5)
                << "step " << c.step << " channel " << i;
        }
    }
}

TEST(Action, TargetsAreFixedWhenQueuedAndActionsAddUp) {
    Scratch s;
    auto held = makeSprite();
    GSprite& sp = *held;
    moveXTo(&sp, 200, 10);  // +100 over 10 ticks
    for (int i = 0; i < 5; ++i) {
        updateSprite(&sp, timeStep);
        sp.x += 1;  // the game's own movement
    }
    EXPECT_NEAR(sp.x, 100 + 50 + 5, 1e-4);
    moveXTo(&sp, 155, 5);  // +0 from here: adds nothing
    // The amount is fixed from x at this moment, 155, although the first move still has 50 to go.
    // Both then run side by side, so x ends at 255 and not at 205.
    moveXTo(&sp, 205, 5);  // +50 over 5 ticks
    runToEnd(sp);
    EXPECT_NEAR(sp.x, 155 + 50 + 50, 1e-3);
}

TEST(Action, QueuedRecordsHoldTheirTotals) {
    Scratch s;
    auto held = makeSprite();
    GSprite& sp = *held;
    sp.width = 30;  // differs from the base width of 10
    scaleSpriteTo(&sp, 2, 8);
    tintSpriteTo(&sp, 0.5f, 1, 1, 0, 4);
    ASSERT_EQ(sp.actions.size(), 3u);
    EXPECT_EQ(sp.actions[0]->kind, SPRITE_RESIZE_WIDTH);
    // The width goes from 30 to 20, so -10; the height goes from 20 to 40, so 20.
    EXPECT_EQ(sp.actions[0]->amount, 2 * 10 - 30);
    EXPECT_EQ(sp.actions[1]->amount, 2 * 20 - 20);
    EXPECT_EQ(sp.actions[2]->kind, SPRITE_TINT);
    // The rate is the change per tick from a tint of 1 in each channel: (0.5 - 1) / 4 for red and
    // (0 - 1) / 4 for alpha.
    EXPECT_FLOAT_EQ(sp.actions[2]->rate[0], -0.125f);
    EXPECT_FLOAT_EQ(sp.actions[2]->rate[3], -0.25f);
    EXPECT_EQ(sp.actions[2]->duration, 4);
    EXPECT_EQ(sp.actions[2]->remaining, 4);
}

TEST(Action, UnknownKindOnlyCountsDown) {
    Scratch s;
    auto held = makeSprite();
    GSprite& sp = *held;
    // Made with new because the queue holds plain pointers, and the update that finds the record
    // finished frees it.
    SpriteAction* odd = new SpriteAction;
    odd->kind = 5;
    odd->amount = 99;
    odd->duration = odd->remaining = 2;
    sp.actions.push_back(odd);
    EXPECT_EQ(runToEnd(sp), 2);
    EXPECT_EQ(sp.x, 100);
    EXPECT_EQ(sp.width, 10);
    EXPECT_EQ(sp.angle, 0);
}
