// The automatic render scale: it drops when frames run late, settles without
// flickering, and climbs back once there is room, judged on a model frame whose
// fill cost grows with the square of the scale.
#include "render/field_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double BUDGET = 1.0 / 60;

// A frame's busy time at a scale: a part that does not shrink, the fill, and the
// copy that scales a smaller field up (paid only below full size).
// filteredMs: what a filtered scale-up costs beyond scaleUpMs. On a software
// renderer the field at exactly half size is copied unfiltered, cheaply; any
// other scale below full size is filtered, at a price of its own.
struct Model {
    double fixedMs, fillMs, scaleUpMs = 0, filteredMs = 0;
    double at(float scale) const {
        const bool filtered = scale < 1 && std::fabs(scale - 0.5f) > 1e-4f;
        return (fixedMs + fillMs * scale * scale + (scale < 1 ? scaleUpMs : 0) +
                (filtered ? filteredMs : 0)) /
               1000;
    }
};

struct Outcome {
    float scale;
    int changes;  // in the second half of the run
};

Outcome run(ScaleGovernor& g, const Model& m, int frames) {
    Outcome r{g.scale, 0};
    for (int i = 0; i < frames; ++i) {
        const float before = g.scale;
        governScale(g, m.at(g.scale), BUDGET);
        if (i >= frames / 2 && g.scale != before) ++r.changes;
    }
    r.scale = g.scale;
    return r;
}

}  // namespace

TEST(RenderScaleGovernor, SettlesWhereFramesFitAndStaysThere) {
    struct Case {
        const char* what;
        Model model;
        float lowest, highest;
    };
    const Case cases[] = {
        {"on time at full size", {3, 8}, 1, 1},
        {"just on time at full size", {4, 10.5}, 1, 1},
        {"a full-HD fight", {5, 26}, 0.5f, 0.8f},
        {"ordinary full-HD play", {3, 20}, 0.6f, 0.9f},
        {"hopeless: the floor", {30, 40}, 0.5f, 0.5f},
        {"a full-HD fight that pays for the scale-up", {5, 40, 8}, 0.5f, 0.55f},
        // A small step costs more than it saves; only the lowest scale gains.
        {"a full-HD fight on a slow renderer", {10, 55, 32}, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        ScaleGovernor g;
        const Outcome r = run(g, c.model, 1200);
        EXPECT_GE(r.scale, c.lowest) << c.what;
        EXPECT_LE(r.scale, c.highest) << c.what;
        EXPECT_EQ(r.changes, 0) << c.what << ": flickers";
        // Where it can, the settled frame fits the budget.
        if (c.model.at(RENDER_SCALE_MIN) < BUDGET) {
            EXPECT_LT(c.model.at(r.scale), BUDGET) << c.what;
        }
    }
}

TEST(RenderScaleGovernor, DropsWithinAWindowAndRisesOnlyAfterSeveral) {
    ScaleGovernor g;
    const Model heavy{5, 26}, light{3, 6};
    for (int i = 0; i < GOVERNOR_WINDOW - 1; ++i) governScale(g, heavy.at(1), BUDGET);
    EXPECT_EQ(g.scale, 1.0f);  // one late frame is no reason yet
    governScale(g, heavy.at(1), BUDGET);
    EXPECT_LT(g.scale, 1.0f);
    run(g, heavy, 600);
    const float low = g.scale;

    // The heavy part is over: one roomy window is not enough for a step up.
    for (int i = 0; i < GOVERNOR_WINDOW * (GOVERNOR_ROOMY_WINDOWS - 1); ++i)
        governScale(g, light.at(g.scale), BUDGET);
    EXPECT_EQ(g.scale, low);
    for (int i = 0; i < GOVERNOR_WINDOW; ++i) governScale(g, light.at(g.scale), BUDGET);
    EXPECT_NEAR(g.scale, low + GOVERNOR_STEP, 1e-4);
    run(g, light, 3000);
    EXPECT_EQ(g.scale, 1.0f);
}

TEST(RenderScaleGovernor, AlternatingFramesDoNotFlicker) {
    // Busy and idle frames in turn, their mean just under the point of a drop.
    ScaleGovernor g;
    g.scale = 0.7f;
    int changes = 0;
    for (int i = 0; i < 2000; ++i) {
        const double busy = (i % 2 ? 0.6 : 1.2) * BUDGET * g.scale * g.scale / 0.49;
        const float before = g.scale;
        governScale(g, busy, BUDGET);
        if (g.scale != before) ++changes;
    }
    EXPECT_EQ(changes, 0);
}

// A software renderer at full HD in a light scene: late at full size, and later
// still below it once the scale-up is paid. The drop is undone once it and the
// model's next choice have been judged, and tried again ever more rarely (here
// never: the model has learned what the scale-up costs), so the field stays sharp.
TEST(RenderScaleGovernor, ADropThatDoesNotPayIsUndoneAndTriedAgainOnlyRarely) {
    ScaleGovernor g;
    const Model light{20, 10, 15};
    const int windows = 300;
    int framesBelow = 0, drops = 0;
    for (int i = 0; i < windows * GOVERNOR_WINDOW; ++i) {
        const float before = g.scale;
        governScale(g, light.at(g.scale), BUDGET);
        if (g.scale < before) ++drops;
        if (g.scale < 1) ++framesBelow;
        if (i == 3 * GOVERNOR_WINDOW) {
            EXPECT_EQ(g.scale, 1.0f) << "the first drop is undone";
        }
    }
    EXPECT_EQ(g.scale, 1.0f);
    // Holds of 15, 30, 60, 120 and 240 windows after the failed tries.
    EXPECT_LE(drops, 5);
    EXPECT_GE(drops, 2) << "a heavier scene later must still get its chance";
    EXPECT_LT(framesBelow, windows * GOVERNOR_WINDOW / 50);

    // The scene grows heavy: the hold ends, the next try pays within a few
    // windows, and the scale stays down.
    const Model heavy{5, 60, 8};
    const Outcome r = run(g, heavy, 10 * GOVERNOR_WINDOW);
    EXPECT_LE(r.scale, 0.6f);
    EXPECT_EQ(r.changes, 0);
}

// Auto may halve a full-HD field; near the shipped size the picture stays whole.
TEST(RenderScaleGovernor, AutoKeepsTheFieldAtLeastNineSixtyByFiveFortyPixels) {
    struct Case {
        int w, h;
        float lowest;
    };
    const Case cases[] = {{1920, 1080, 0.5f}, {2560, 1440, 0.5f}, {3840, 2160, 0.5f},
                          {1280, 960, 0.75f}, {1280, 720, 0.75f}, {1024, 768, 1},
                          {800, 600, 1},       {640, 480, 1},      {0, 0, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(autoLowestScale(c.w, c.h), c.lowest, 1e-4) << c.w << " x " << c.h;

    ScaleGovernor g;
    g.lowest = 1;
    const Outcome r = run(g, Model{5, 40}, 600);
    EXPECT_EQ(r.scale, 1.0f) << "late frames at the shipped size keep the full picture";
    g = ScaleGovernor{};
    g.lowest = 0.75f;
    EXPECT_GE(run(g, Model{5, 40}, 600).scale, 0.75f);
}

// The two ways the automatic scale went wrong on a software renderer at full HD:
// swinging between the cheap half and the dearer filtered step above it, and
// stuck at full size because the model's first try (a filtered 0.7) costs more
// than full size while the half, never tried, would fit.
TEST(RenderScaleGovernor, ASoftwareRendererSettlesAtTheUnfilteredHalf) {
    struct Case {
        const char* what;
        Model model;
        float start;
    };
    const Case cases[] = {
        // Where a stall left it, say.
        {"room at the half, none a step above it", {2, 16, 2, 8}, 0.5f},
        {"late at full size, a step below dearer", {2, 16, 2, 8}, 1},
        {"a filtered 0.7 dearer than full size", {5, 20, 2, 8}, 1},
        {"a filtered 0.7 that pays a little", {5, 20, 2, 4}, 1},
    };
    for (const Case& c : cases) {
        ScaleGovernor g;
        g.scale = c.start;
        int late = 0, changes = 0;
        for (int i = 0; i < 1200; ++i) {
            const float before = g.scale;
            governScale(g, c.model.at(g.scale), BUDGET);
            if (i < 600) continue;
            if (g.scale != before) ++changes;
            if (c.model.at(g.scale) > BUDGET) ++late;
        }
        EXPECT_FLOAT_EQ(g.scale, 0.5f) << c.what;
        EXPECT_EQ(changes, 0) << c.what;
        EXPECT_EQ(late, 0) << c.what;
    }
}

// Once the fight is over, the half's light frames say full size fits again.
TEST(RenderScaleGovernor, FromTheHalfALightSceneGoesBackToFullSize) {
    ScaleGovernor g;
    const Model heavy{5, 20, 2, 8}, light{3, 6, 2, 8};
    run(g, heavy, 600);
    ASSERT_FLOAT_EQ(g.scale, 0.5f);
    const Outcome r = run(g, light, 1200);
    EXPECT_EQ(r.scale, 1.0f);
    EXPECT_EQ(r.changes, 0);
}

// One frame that took two seconds (a stall, a file written, a replay skipped
// ahead) says nothing of the drawing: the scale moves for a second at most.
TEST(RenderScaleGovernor, OneLongStallMovesTheScaleForASecondAtMost) {
    struct Case {
        const char* what;
        Model model;
        int settleFrames;
    };
    const Case cases[] = {
        {"on time at full size", {3, 8}, 200},
        {"settled at the half", {5, 20, 2, 8}, 600},
        {"settled between", {4, 12, 1}, 600},
    };
    for (const Case& c : cases) {
        ScaleGovernor g;
        run(g, c.model, c.settleFrames);
        const float settled = g.scale;
        governScale(g, 2.0, BUDGET);
        int moved = 0;
        for (int i = 0; i < 600; ++i) {
            governScale(g, c.model.at(g.scale), BUDGET);
            if (g.scale != settled) ++moved;
        }
        EXPECT_LE(moved, 60) << c.what;
        EXPECT_FLOAT_EQ(g.scale, settled) << c.what;
    }
}

// With V-sync the flip waits for the screen: a frame drawn in 10 ms takes a
// whole period, and one a little late waits for the next. Only the drawing and
// the update say whether the scale should drop.
TEST(RenderScaleGovernor, WithVsyncTheWaitForTheScreenIsNotBusyTime) {
    const double period = BUDGET;
    // The changes of scale in ten seconds.
    auto runWithVsync = [&](double drawMs, bool vsyncCounted) {
        ScaleGovernor g;
        int changes = 0;
        double now = 0;
        for (int i = 0; i < 600; ++i) {
            // Now and then a frame draws a little over a period and waits for the next.
            const double draw = (i % 7 == 0 ? drawMs * 1.8 : drawMs) / 1000 * g.scale * g.scale;
            TickTimes t;
            t.start = now;
            t.drawn = now + draw;
            t.flipped = std::ceil(t.drawn / period) * period;
            t.updated = t.flipped + 0.0002;
            now = t.updated;
            const float before = g.scale;
            governScale(g, busyTime(t, !vsyncCounted), BUDGET);
            if (g.scale != before) ++changes;
        }
        return changes;
    };
    EXPECT_EQ(runWithVsync(9, false), 0) << "a frame that fits stays at full size";
    EXPECT_GT(runWithVsync(9, true), 0) << "counting the wait as busy moves the scale";
    EXPECT_GT(runWithVsync(17, false), 0) << "drawing that is late still drops it";
}
