// Keeping the event queue short when the game falls behind its timer.
#pragma once

#include <allegro5/allegro.h>

// Drops the timer events at the front of the queue: the time step of the tick
// that runs already makes up for them. Other events stay where they are.
void dropStaleTicks(ALLEGRO_EVENT_QUEUE* queue);
