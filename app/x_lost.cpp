#include "app/x_lost.h"

#include "core/log.h"

#include <allegro5/allegro.h>

#include <atomic>
#include <ctime>

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#if defined(ALLEGRO_UNIX) && !defined(ALLEGRO_MACOSX)
#include <X11/Xlib.h>
#define WATCH_X_SERVER 1
#endif

namespace {

void (*keep)() = nullptr;
pthread_t mainThread;
std::atomic<bool> lost{false};
// Whichever thread keeps the round; the other waits for the end.
std::atomic<bool> claimed{false};

[[noreturn]] void waitForTheEnd() {
    for (;;) pause();
}

[[noreturn]] void keepAndEnd() {
    if (claimed.exchange(true)) waitForTheEnd();
    logLine("The X server went away: the game ends");
    if (keep) keep();
    // exit() would run the library's clean-up, which talks to the dead server.
    _exit(1);
}

#ifdef WATCH_X_SERVER
int onIoError(Display*) {
    lost = true;
    if (pthread_equal(pthread_self(), mainThread)) keepAndEnd();
    // The main thread takes over at its next event, between two ticks. Should it
    // not come (stuck in an Xlib call behind this thread), it is not recording
    // either: the round is kept from here.
    const timespec pause{0, 10 * 1000 * 1000};
    for (int waited = 0; waited < 500; ++waited) nanosleep(&pause, nullptr);
    keepAndEnd();
}
#endif

}  // namespace

void watchXServer(void (*keepRound)()) {
    keep = keepRound;
    mainThread = pthread_self();
#ifdef WATCH_X_SERVER
    // Through the copy of Xlib the library loaded, as the window watch does.
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    const auto setHandler = reinterpret_cast<SetHandler>(dlsym(lib, "XSetIOErrorHandler"));
    if (setHandler) setHandler(onIoError);
#endif
}

bool xServerLost() { return lost; }

void endWithoutXServer() { keepAndEnd(); }
