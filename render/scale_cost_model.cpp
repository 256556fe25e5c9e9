/*
 * Splits busy time into fill and scale-up cost to forecast other scales; learn corrects the costs
 * the forecasts read.
 */
#include "render/scale_cost_model.h"

#include <algorithm>
#include <cmath>

bool filteredAt(const ScaleCostModel& m, float scale) {
    // The tolerance absorbs float rounding in a scale built from steps.
    return scale < 1 && !(m.halfUnfiltered && std::fabs(scale - 0.5f) < 1e-4f);
}

static double fillShare(float scale) { return (double)scale * scale; }

double scaleUpCost(const ScaleCostModel& m, float scale) {
    if (scale >= 1) return 0;
    return filteredAt(m, scale) ? m.filteredCost : m.halfCost;
}

double fullFill(const ScaleCostModel& m, double busy, float at) {
    // A stored cost above the measured time gives 0, not a negative fill.
    return std::max(0.0, busy - scaleUpCost(m, at)) / fillShare(at);
}

double foresee(const ScaleCostModel& m, double busy, float at, float to) {
    return fullFill(m, busy, at) * fillShare(to) + scaleUpCost(m, to);
}

void learn(ScaleCostModel& m, float a, double busyA, float b, double busyB) {
    const bool aFiltered = filteredAt(m, a), bFiltered = filteredAt(m, b);
    if (aFiltered == bFiltered && (a < 1) == (b < 1)) return;
    // A filtered scale is learnt against the half or full size, the half against full size.
    const bool learnA = aFiltered || (a < 1 && b >= 1);
    const float known = learnA ? b : a, learnt = learnA ? a : b;
    const double knownBusy = learnA ? busyB : busyA, learntBusy = learnA ? busyA : busyB;
    // Full size at 10 ms foretells 4.9 ms of fill at 0.7; a measured 8 ms leaves 3.1 ms as the
    // filtered cost.
    const double cost =
        std::max(0.0, learntBusy - fullFill(m, knownBusy, known) * fillShare(learnt));
    (filteredAt(m, learnt) ? m.filteredCost : m.halfCost) = cost;
}
