#include "app/windowwatch.h"

#if defined(ALLEGRO_UNIX) && !defined(ALLEGRO_MACOSX)

#include <allegro5/allegro_x.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

// Xlib is reached through the copy the library has already loaded, so the game
// needs no X library of its own at link time. The watch runs on a connection of
// its own: any client may listen for a window's structure events.
namespace {

struct XFunctions {
    Display* (*openDisplay)(const char*);
    int (*selectInput)(Display*, Window, long);
    int (*flush)(Display*);
    int (*pending)(Display*);
    int (*nextEvent)(Display*, XEvent*);
    int (*sync)(Display*, Bool);
    int (*queued)(Display*, int);
};

XFunctions x;
Display* watchConnection = nullptr;
Window watchedWindow = 0;
bool destroyed = false;

template <typename F>
bool find(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

}  // namespace

void watchWindow(ALLEGRO_DISPLAY* display) {
    if (!display || watchConnection) return;
    void* lib = dlopen("libX11.so.6", RTLD_LAZY);
    if (!lib) return;
    if (!find(lib, "XOpenDisplay", x.openDisplay) || !find(lib, "XSelectInput", x.selectInput) ||
        !find(lib, "XFlush", x.flush) ||
        !find(lib, "XPending", x.pending) || !find(lib, "XNextEvent", x.nextEvent) ||
        !find(lib, "XSync", x.sync) || !find(lib, "XEventsQueued", x.queued))
        return;
    watchConnection = x.openDisplay(nullptr);
    if (!watchConnection) return;
    watchedWindow = al_get_x_window_id(display);
    x.selectInput(watchConnection, watchedWindow, StructureNotifyMask);
    x.flush(watchConnection);
}

bool windowDestroyed() {
    if (!watchConnection || destroyed) return destroyed;
    // The structure mask brings every move and resize too: each is taken, so the
    // queue stays empty however long the game runs.
    XEvent event;
    while (x.pending(watchConnection) > 0) {
        x.nextEvent(watchConnection, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == watchedWindow) destroyed = true;
    }
    return destroyed;
}

int windowWatchBacklog() {
    if (!watchConnection) return 0;
    x.sync(watchConnection, False);
    return x.queued(watchConnection, QueuedAlready);
}

#else

void watchWindow(ALLEGRO_DISPLAY*) {}
bool windowDestroyed() { return false; }
int windowWatchBacklog() { return 0; }

#endif
