// The application object, its states and the frame globals every subsystem reads.
#pragma once

#include "app/timestep.h"

#include <allegro5/allegro.h>

#include <deque>
#include <string>
#include <vector>

class GResource;
struct LaunchOptions;

struct GState {
    std::string name;
    void (*enter)() = nullptr;
    void (*leave)() = nullptr;
    void (*update)() = nullptr;
    void (*draw)() = nullptr;
};

class GApp {
public:
    GState* nextState = nullptr;
    GState* currentState = nullptr;
    GState* previousState = nullptr;
    std::vector<GState*> states;

    // The options override Settings.ini for this run only.
    void startUp(const LaunchOptions& options);
    void registerStates();
    void requestState(const std::string& name);
    void run();
    void shutDown();
};

extern ALLEGRO_DISPLAY* display;
extern ALLEGRO_TIMER* frameTimer;
extern ALLEGRO_EVENT_QUEUE* eventQueue;

extern bool displayReady;
extern float aspectRatio;
extern float motionBlur;

// Resources created before the display existed, loaded once it does.
extern std::deque<GResource*> deferredLoads;

// Sets the flags every bitmap is created with and lets resources load at once.
// Start-up calls it once the display exists; tools and drawing tests do the same.
void markDisplayReady();
