// The automatic scale's decisions frame by frame, over scenes that make it drop,
// rise, undo a change and hold. The expected changes below were recorded from
// the governor as it was before its decisions were split into named steps and
// its cost model into a type of its own: any difference here is a change of
// behaviour, not of readability.
#include "render/field_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const double BUDGET = 1.0 / 60;

// A frame's busy time at a scale, in milliseconds: a part that does not shrink,
// the fill, the copy that scales a smaller field up, and what a filtered
// scale-up costs beyond it (the half is unfiltered only on an even display).
struct Load {
    double fixedMs, fillMs, scaleUpMs = 0, filteredMs = 0;
    double at(float scale, bool halfUnfiltered) const {
        const bool half = halfUnfiltered && std::fabs(scale - 0.5f) < 1e-4f;
        const bool filtered = scale < 1 && !half;
        return (fixedMs + fillMs * scale * scale + (scale < 1 ? scaleUpMs : 0) +
                (filtered ? filteredMs : 0)) /
               1000;
    }
};

struct Phase {
    int frames;
    Load load;
};

struct Scene {
    const char* what;
    int w, h;
    float start;
    std::vector<Phase> phases;
    const char* changes;  // "frame:scale" for each frame after which the scale moved
};

// Frames are never quite alike: +-5 %, and now and then one three times as long.
double jittered(double busy, int frame) {
    const double spread = 1 + ((frame * 37) % 11 - 5) * 0.01;
    return busy * spread * (frame % 97 == 96 ? 3 : 1);
}

std::string run(const Scene& s) {
    ScaleGovernor g;
    g.scale = s.start;
    fitGovernorToDisplay(g, s.w, s.h);
    const bool halfUnfiltered = s.w % 2 == 0 && s.h % 2 == 0;
    std::string changes;
    int frame = 0;
    for (const Phase& p : s.phases) {
        for (int i = 0; i < p.frames; ++i, ++frame) {
            const float before = g.scale;
            governScale(g, jittered(p.load.at(g.scale, halfUnfiltered), frame), BUDGET);
            if (g.scale == before) continue;
            char entry[32];
            std::snprintf(entry, sizeof entry, "%s%d:%.2f", changes.empty() ? "" : " ", frame,
                          g.scale);
            changes += entry;
        }
    }
    return changes;
}

}  // namespace

TEST(RenderScaleDecisions, EveryChangeOfScaleComesAtTheFrameItCameAtBefore) {
    const Load fight{5, 26}, play{3, 6, 1}, stall{2000, 0}, spell{60, 0};
    const Load softLight{20, 10, 15}, softHeavy{5, 60, 8};
    const Load softFight{5, 20, 2, 8}, softCalm{3, 6, 2, 8};
    const Scene scenes[] = {
        {"steady late on a fast renderer", 1920, 1080, 1, {{1200, fight}}, "19:0.60"},
        {"steady roomy from the floor", 1920, 1080, 0.5f, {{1200, play}},
         "59:0.55 119:0.60 179:0.65 239:0.70 299:0.75 359:0.80 419:0.85 479:0.90 539:0.95 "
         "599:1.00"},
        {"a software renderer where no drop pays, then a heavier scene", 1920, 1080, 1,
         {{6000, softLight}, {600, softHeavy}}, "19:0.60 39:0.50 59:1.00 6019:0.50"},
        {"a software renderer's fight at the half, then calm", 1920, 1080, 1,
         {{1200, softFight}, {1200, softCalm}}, "19:0.70 39:0.50 1259:1.00"},
        {"a rise from the half that turns out late", 1920, 1080, 0.5f,
         {{2400, Load{2, 16, 2, 8}}}, "59:0.55 79:0.50"},
        {"a stall, then a few slow frames, while settled", 1920, 1080, 1,
         {{600, Load{4, 12, 1}}, {1, stall}, {600, Load{4, 12, 1}}, {4, spell},
          {600, Load{4, 12, 1}}},
         "19:0.85 1219:0.65 1279:0.70"},
        {"an odd display: the half is filtered too", 1921, 1081, 1,
         {{1200, softFight}, {1200, softCalm}}, "19:0.70 39:0.50"},
        {"an odd display near the shipped size", 1365, 767, 1,
         {{800, Load{5, 40}}, {800, Load{3, 8}}},
         "19:0.75 859:0.80 919:0.85 979:0.90 1039:0.95 1099:1.00"},
        {"the shipped size keeps its full picture", 1024, 768, 1, {{600, Load{5, 40}}}, ""},
        {"a scene growing heavier by steps", 1920, 1080, 1,
         {{400, Load{3, 10}}, {400, Load{4, 16}}, {400, Load{5, 24}}, {400, Load{6, 34}},
          {400, Load{6, 50, 3}}, {800, Load{3, 8}}},
         "419:0.75 819:0.60 1219:0.50 2059:0.55 2119:0.60 2179:0.65 2239:0.70 2299:0.75 2359:0.80 "
         "2419:0.85 2479:0.90 2539:0.95 2599:1.00"},
        {"late where the scale saves nothing, then a heavier fill", 1920, 1080, 1,
         {{3000, Load{18, 0}}, {600, Load{5, 60, 8}}, {1200, Load{18, 0}}},
         "19:0.80 39:0.55 59:1.00 359:0.50 379:1.00 3019:0.50"},
        {"a scene a little over a quarter heavier while drops are held", 1920, 1080, 1,
         {{100, Load{18, 0}}, {1000, Load{23, 0}}},
         "19:0.80 39:0.55 59:1.00 119:0.50 139:0.55 159:1.00"},
        {"after a rise undone, lighter scenes keep the half", 1920, 1080, 0.5f,
         {{1200, Load{2, 16, 2, 8}}, {1200, Load{2, 10, 2, 14}}, {1200, Load{2, 6, 2, 20}}},
         "59:0.55 79:0.50"},
    };
    for (const Scene& s : scenes) EXPECT_EQ(run(s), s.changes) << s.what;
}
