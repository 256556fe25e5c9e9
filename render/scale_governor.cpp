#include "render/scale_governor.h"

#include <algorithm>
#include <cmath>

float autoLowestScale(int W, int H) {
    if (W <= 0 || H <= 0) return 1;
    const float lowest =
        std::max({RENDER_SCALE_MIN, GOVERNOR_LEAST_WIDTH / W, GOVERNOR_LEAST_HEIGHT / H});
    if (lowest > GOVERNOR_WHOLE_ABOVE) return 1;
    return std::ceil(lowest / GOVERNOR_STEP - 1e-4f) * GOVERNOR_STEP;
}

void fitGovernorToDisplay(ScaleGovernor& g, int W, int H) {
    g.lowest = autoLowestScale(W, H);
    g.cost.halfUnfiltered = W % 2 == 0 && H % 2 == 0;
}

static int scaleIndex(float scale) {
    return std::clamp((int)std::lround((scale - RENDER_SCALE_MIN) / GOVERNOR_STEP), 0,
                      GOVERNOR_SCALES - 1);
}
static float scaleAt(int i) { return std::min(1.0f, RENDER_SCALE_MIN + i * GOVERNOR_STEP); }

// Adds a frame; true once the window is full (and starts the next one).
static bool windowFilled(ScaleGovernor& g, double busy) {
    g.window[g.frames] = busy;
    if (++g.frames < GOVERNOR_WINDOW) return false;
    g.frames = 0;
    return true;
}

// The window's busy time without its longest frames.
static double windowBusy(ScaleGovernor& g) {
    std::sort(g.window, g.window + GOVERNOR_WINDOW);
    double sum = 0;
    for (int i = 0; i < GOVERNOR_WINDOW - GOVERNOR_LEFT_OUT; ++i) sum += g.window[i];
    return sum / (GOVERNOR_WINDOW - GOVERNOR_LEFT_OUT);
}

// The largest scale below `from` foreseen to leave the aimed room, else the
// cheapest foreseen; none (returns `from`) unless it is foreseen to pay. The
// drop tried already is skipped.
static float dropTarget(const ScaleGovernor& g, double busy, float from, double budget) {
    float best = from, cheapest = from;
    double cheapestBusy = busy;
    for (int i = scaleIndex(from) - 1; i >= 0; --i) {
        const float s = scaleAt(i);
        if (s < g.lowest - 1e-4f || s == g.triedDrop) continue;
        const double at = foresee(g.cost, busy, from, s);
        if (best == from && at <= GOVERNOR_AIM * budget) best = s;
        if (at < cheapestBusy) cheapest = s, cheapestBusy = at;
    }
    const float target = best != from ? best : cheapest;
    if (target == from || foresee(g.cost, busy, from, target) > GOVERNOR_DROP_GAIN * busy)
        return from;
    return target;
}

// A step up, or from the unfiltered half (the step above it is filtered) full
// size when that fits; `from` when neither is foreseen to fit.
static float riseTarget(const ScaleGovernor& g, double busy, float from, double budget) {
    if (from >= 1) return from;
    if (!filteredAt(g.cost, from) && foresee(g.cost, busy, from, 1) < GOVERNOR_ROOM * budget)
        return 1;
    const float up = scaleAt(scaleIndex(from) + 1);
    return foresee(g.cost, busy, from, up) < GOVERNOR_ROOM * budget ? up : from;
}

// To `to`, judged by the next window against this one's `busy`.
static void change(ScaleGovernor& g, float to, double busy) {
    g.judging = true;
    g.scaleBefore = g.scale;
    g.busyBefore = busy;
    g.scale = to;
    g.roomyWindows = 0;
}

// Back to the scale before the change, and no change that way for a while,
// longer each time.
static void undo(ScaleGovernor& g, int& holdWindows, int& nextHold) {
    g.scale = g.scaleBefore;
    holdWindows = nextHold;
    nextHold = std::min(2 * nextHold, GOVERNOR_HOLD_MAX);
    g.roomyWindows = 0;
}

// A drop that did not pay tries once more where the model, having learned from
// it, now points (a filtered 0.7 dearer than full size leads on to the half);
// the second that does not pay is undone. True when undone or tried again: the
// window has been acted on.
static bool judgeDrop(ScaleGovernor& g, double busy, double budget) {
    if (busy <= GOVERNOR_DROP_GAIN * g.busyBefore) {
        g.nextHold = GOVERNOR_HOLD_FIRST;
        return false;
    }
    const bool firstTry = g.triedDrop == 0;
    g.triedDrop = g.scale;
    const float other =
        firstTry ? dropTarget(g, g.busyBefore, g.scaleBefore, budget) : g.scaleBefore;
    if (other != g.scaleBefore) {
        g.judging = true;
        g.scale = other;
        return true;
    }
    undo(g, g.holdWindows, g.nextHold);
    return true;
}

// A rise that turned out late is undone. True when undone.
static bool judgeRise(ScaleGovernor& g, double busy, double budget) {
    if (busy > GOVERNOR_LATE * budget) {
        undo(g, g.riseHoldWindows, g.nextRiseHold);
        return true;
    }
    g.nextRiseHold = GOVERNOR_HOLD_FIRST;
    return false;
}

// The window after a change: the model learns from it and the one before, and
// the change is kept or not. True when the window has been acted on.
static bool judgeChange(ScaleGovernor& g, double busy, double budget) {
    g.judging = false;
    learn(g.cost, g.scaleBefore, g.busyBefore, g.scale, busy);
    return g.scale < g.scaleBefore ? judgeDrop(g, busy, budget) : judgeRise(g, busy, budget);
}

static void countDownHolds(ScaleGovernor& g, double busy) {
    if (g.holdWindows > 0) --g.holdWindows;
    if (g.riseHoldWindows > 0) --g.riseHoldWindows;
    if (busy > GOVERNOR_HOLD_BREAK * g.busyBefore) g.holdWindows = 0;
}

static void dropIfLate(ScaleGovernor& g, double busy, double budget) {
    g.roomyWindows = 0;
    if (g.scale <= g.lowest || g.holdWindows > 0) return;
    g.triedDrop = 0;
    const float to = dropTarget(g, busy, g.scale, budget);
    if (to != g.scale) change(g, to, busy);
}

static void riseIfRoomy(ScaleGovernor& g, double busy, double budget) {
    const float up = g.riseHoldWindows > 0 ? g.scale : riseTarget(g, busy, g.scale, budget);
    if (up == g.scale) {
        g.roomyWindows = 0;
    } else if (++g.roomyWindows >= GOVERNOR_ROOMY_WINDOWS) {
        change(g, up, busy);
    }
}

float governScale(ScaleGovernor& g, double busy, double budget) {
    if (!windowFilled(g, busy)) return g.scale;
    const double mean = windowBusy(g);
    if (g.judging && judgeChange(g, mean, budget)) return g.scale;
    countDownHolds(g, mean);
    if (mean > GOVERNOR_LATE * budget) {
        dropIfLate(g, mean, budget);
    } else {
        riseIfRoomy(g, mean, budget);
    }
    return g.scale;
}
