// The length of each tick, measured on a clock tests can replace.
#pragma once

// Length of the current tick in 1/60 s, never above 3.
extern double timeStep;
extern double lastTickTime;
extern double framesPerSecond;
extern double fpsWindowStart;
extern int frameCounter;

// The clock the time step reads; tests swap in a fake one.
extern double (*clockNow)();

void resetTimeStep();
void advanceTimeStep();
