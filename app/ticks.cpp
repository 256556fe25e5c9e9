/*
 * Peeks before dropping, so the first other event stays queued.
 */
#include "app/ticks.h"

void dropStaleTicks(ALLEGRO_EVENT_QUEUE* queue) {
    ALLEGRO_EVENT next;
    while (al_peek_next_event(queue, &next) && next.type == ALLEGRO_EVENT_TIMER)
        al_drop_next_event(queue);
}
