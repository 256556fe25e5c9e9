/* Preloaded into the game by scripts/bench.sh: prints the wall-clock time of
   the first al_flip_display, so start-up to first frame can be measured from
   outside without changing the game. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

void al_flip_display(void) {
    static void (*real)(void);
    static int shown;
    if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "al_flip_display");
    real();
    if (!shown) {
        struct timespec t;
        shown = 1;
        clock_gettime(CLOCK_REALTIME, &t);
        fprintf(stderr, "first frame at %ld.%09ld\n", (long)t.tv_sec, t.tv_nsec);
    }
}
