// What a window of frames would cost at another scale of the field, learned
// from the windows on either side of each change of scale.
#pragma once

// A window's busy time is a fill, which shrinks with the square of the scale,
// plus the scale-up's own cost below full size. That cost is priced apart for
// the half, copied unfiltered (each field pixel a 2 x 2 block, on a software
// renderer ~10 ms cheaper at full HD), and for a filtered scale. What does not
// shrink at all is taken as fill: a drop foreseen too cheap for it is undone
// once its window has been measured.
struct ScaleCostModel {
    double halfCost = 0;      // seconds: the unfiltered half's scale-up
    double filteredCost = 0;  // seconds: a filtered scale-up
    bool halfUnfiltered = true;  // even display sizes: the half is copied unfiltered
};

// Whether the field at `scale` is scaled up filtered (not full size, not the unfiltered half).
bool filteredAt(const ScaleCostModel& m, float scale);
// What the scale-up costs at `scale`, 0 at full size.
double scaleUpCost(const ScaleCostModel& m, float scale);
// The fill of the whole display behind `busy`, measured at scale `at`.
double fullFill(const ScaleCostModel& m, double busy, float at);
// A window's busy time at scale `to`, foreseen from `busy` measured at scale `at`.
double foresee(const ScaleCostModel& m, double busy, float at, float to);
// From one scene measured at two scales (the windows before and after a
// change): the scale-up's cost at the one whose kind is dearer to know, the
// other's fill taken as known. Two scales of one kind teach nothing.
void learn(ScaleCostModel& m, float a, double busyA, float b, double busyB);
