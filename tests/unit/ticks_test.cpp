// Stale timer events are dropped from the front of the queue, nothing else is.
#include "app/ticks.h"

#include <gtest/gtest.h>

#include <allegro5/allegro.h>

// Runs the timer until it has queued at least two ticks; the library's timer
// thread can start late, so the count is watched rather than the clock.
static void queueTicks(ALLEGRO_TIMER* timer) {
    const int64_t start = al_get_timer_count(timer);
    al_start_timer(timer);
    for (int i = 0; i < 400 && al_get_timer_count(timer) < start + 2; ++i) al_rest(0.005);
    al_stop_timer(timer);
}

TEST(DropStaleTicks, DropsTheTimerEventsInFrontOfOtherEvents) {
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    ALLEGRO_TIMER* timer = al_create_timer(0.001);
    ALLEGRO_EVENT_SOURCE user;
    al_init_user_event_source(&user);
    al_register_event_source(queue, al_get_timer_event_source(timer));
    al_register_event_source(queue, &user);

    dropStaleTicks(queue);  // an empty queue stays empty
    EXPECT_TRUE(al_is_event_queue_empty(queue));

    // Ticks, another event, more ticks.
    queueTicks(timer);
    ALLEGRO_EVENT ev = {};
    ev.user.type = 1025;
    al_emit_user_event(&user, &ev, nullptr);
    queueTicks(timer);

    ALLEGRO_EVENT head;
    ASSERT_TRUE(al_peek_next_event(queue, &head));
    ASSERT_EQ(head.type, (unsigned)ALLEGRO_EVENT_TIMER);

    dropStaleTicks(queue);
    ASSERT_TRUE(al_peek_next_event(queue, &head));
    EXPECT_EQ(head.type, 1025u);
    al_drop_next_event(queue);

    // The ticks behind the other event wait for the next call.
    ASSERT_TRUE(al_peek_next_event(queue, &head));
    EXPECT_EQ(head.type, (unsigned)ALLEGRO_EVENT_TIMER);
    dropStaleTicks(queue);
    EXPECT_TRUE(al_is_event_queue_empty(queue));

    al_destroy_timer(timer);
    al_unregister_event_source(queue, &user);
    al_destroy_user_event_source(&user);
    al_destroy_event_queue(queue);
}
