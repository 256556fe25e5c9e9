#include "core/timestep.h"

#include <allegro5/allegro.h>

double timeStep = 1.0;
double lastTickTime = 0;
double framesPerSecond = 0;
double fpsWindowStart = 0;
int frameCounter = 0;

double (*clockNow)() = al_get_time;

void resetTimeStep() {
    lastTickTime = clockNow();
    timeStep = 1.0;
}

// Length of the tick that just ended in 60ths of a second; late ticks are
// capped at three frames so a stall does not teleport anything.
void advanceTimeStep() {
    timeStep = (clockNow() - lastTickTime) / (1.0 / 60.0);
    lastTickTime = clockNow();
    if (clockNow() - fpsWindowStart > 1.0) {
        fpsWindowStart = clockNow();
        framesPerSecond = frameCounter;
        frameCounter = -1;  // the count at the end of this tick brings it to 0
    }
    if (timeStep > 3.0) timeStep = 3.0;
}
