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
struct Model {
    double fixedMs, fillMs, scaleUpMs = 0;
    double at(float scale) const {
        return (fixedMs + fillMs * scale * scale + (scale < 1 ? scaleUpMs : 0)) / 1000;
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
// still below it once the scale-up is paid. The drop is undone after one window,
// and tried again ever more rarely, so the field stays sharp.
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
        if (i == 2 * GOVERNOR_WINDOW) {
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
