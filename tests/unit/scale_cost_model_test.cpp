// What the automatic scale foresees a window to cost at another scale, and what
// it learns from one scene measured at two.
#include "render/scale_cost_model.h"

#include <gtest/gtest.h>

namespace {

const double MS = 1e-3;

// The scene behind the measurements: its fill at full size and what each kind
// of scale-up really costs.
struct Scene {
    double fill, half, filtered;
    bool halfUnfiltered = true;
    double at(float scale) const {
        ScaleCostModel truth{half, filtered, halfUnfiltered};
        return fill * scale * scale + scaleUpCost(truth, scale);
    }
};

}  // namespace

TEST(ScaleCostModel, OnlyScalesBelowFullSizeOtherThanAnUnfilteredHalfAreFiltered) {
    struct Case {
        float scale;
        bool halfUnfiltered, filtered;
    };
    const Case cases[] = {{1, true, false},     {1, false, false},    {0.5f, true, false},
                          {0.5f, false, true},  {0.55f, true, true},  {0.95f, true, true},
                          {0.45f, true, true}};
    for (const Case& c : cases) {
        ScaleCostModel m;
        m.halfUnfiltered = c.halfUnfiltered;
        EXPECT_EQ(filteredAt(m, c.scale), c.filtered)
            << c.scale << (c.halfUnfiltered ? " even" : " odd");
    }
}

TEST(ScaleCostModel, ForeseesTheFillByTheSquareOfTheScaleAndEachKindOfScaleUpApart) {
    struct Case {
        const char* what;
        ScaleCostModel model;
        double busy;
        float at, to;
        double foreseen;
    };
    const Case cases[] = {
        {"full size to the half, nothing learned", {0, 0}, 16 * MS, 1, 0.5f, 4 * MS},
        {"the half back to full size, nothing learned", {0, 0}, 4 * MS, 0.5f, 1, 16 * MS},
        {"full size to full size", {2 * MS, 5 * MS}, 16 * MS, 1, 1, 16 * MS},
        {"full size to the half", {2 * MS, 5 * MS}, 20 * MS, 1, 0.5f, 7 * MS},
        {"full size to a filtered 0.7", {2 * MS, 5 * MS}, 20 * MS, 1, 0.7f, 14.8 * MS},
        {"a filtered 0.7 to full size", {2 * MS, 5 * MS}, 14.8 * MS, 0.7f, 1, 20 * MS},
        {"a filtered 0.7 to the half", {2 * MS, 5 * MS}, 14.8 * MS, 0.7f, 0.5f, 7 * MS},
        {"the half to a filtered 0.6", {2 * MS, 5 * MS}, 7 * MS, 0.5f, 0.6f, 12.2 * MS},
        {"an odd display: its half is filtered", {2 * MS, 5 * MS, false}, 20 * MS, 1, 0.5f,
         10 * MS},
        // No fill left under what the scale-up costs: the fill is none, not less.
        {"busy below the scale-up's cost", {2 * MS, 5 * MS}, 3 * MS, 0.7f, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(foresee(c.model, c.busy, c.at, c.to), c.foreseen, 1e-9) << c.what;
}

TEST(ScaleCostModel, LearnsTheScaleUpFromOneSceneMeasuredAtTwoScales) {
    const Scene scene{20 * MS, 2 * MS, 5 * MS};
    struct Case {
        const char* what;
        ScaleCostModel before;
        float a, b;
        double half, filtered;  // what the model holds after
    };
    const double stale = 9 * MS;  // learned before, in another scene
    const Case cases[] = {
        {"a drop to the half", {stale, stale}, 1, 0.5f, 2 * MS, stale},
        {"a rise from the half", {stale, stale}, 0.5f, 1, 2 * MS, stale},
        {"a drop to a filtered scale", {stale, stale}, 1, 0.7f, stale, 5 * MS},
        {"a rise from a filtered scale", {stale, stale}, 0.7f, 1, stale, 5 * MS},
        // The half's cost is taken as known when a filtered scale is learnt against it.
        {"from the half a filtered step up", {2 * MS, stale}, 0.5f, 0.55f, 2 * MS, 5 * MS},
        {"a filtered scale down to the half", {2 * MS, stale}, 0.7f, 0.5f, 2 * MS, 5 * MS},
        {"two filtered scales teach nothing", {stale, stale}, 0.8f, 0.7f, stale, stale},
        {"full size twice teaches nothing", {stale, stale}, 1, 1, stale, stale},
    };
    for (const Case& c : cases) {
        ScaleCostModel m = c.before;
        learn(m, c.a, scene.at(c.a), c.b, scene.at(c.b));
        EXPECT_NEAR(m.halfCost, c.half, 1e-9) << c.what;
        EXPECT_NEAR(m.filteredCost, c.filtered, 1e-9) << c.what;
    }
}

TEST(ScaleCostModel, OnAnOddDisplayTheHalfIsLearntAsAFilteredScale) {
    const Scene scene{20 * MS, 2 * MS, 5 * MS, false};
    ScaleCostModel m;
    m.halfUnfiltered = false;
    learn(m, 1, scene.at(1), 0.5f, scene.at(0.5f));
    EXPECT_NEAR(m.filteredCost, 5 * MS, 1e-9);
    EXPECT_EQ(m.halfCost, 0);
}

// What is learnt then foresees the scene at every other scale.
TEST(ScaleCostModel, WhatALearntModelForeseesIsTheScene) {
    const Scene scene{24 * MS, 3 * MS, 7 * MS};
    ScaleCostModel m;
    learn(m, 1, scene.at(1), 0.5f, scene.at(0.5f));
    learn(m, 0.5f, scene.at(0.5f), 0.6f, scene.at(0.6f));
    for (int step = 0; step <= 10; ++step) {
        const float to = 0.5f + step * 0.05f;
        EXPECT_NEAR(foresee(m, scene.at(1), 1, to), scene.at(to), 1e-9) << to;
    }
}

// A scale-up foreseen dearer than the whole window would be a cost below none.
TEST(ScaleCostModel, ALearntCostIsNeverBelowNothing) {
    ScaleCostModel m;
    // The half measured cheaper than a quarter of full size's fill.
    learn(m, 1, 20 * MS, 0.5f, 4 * MS);
    EXPECT_EQ(m.halfCost, 0);
}
