// The application object, its states and the loop that runs them.
#pragma once

#include "app/state.h"

#include <allegro5/allegro.h>

#include <string>
#include <vector>

struct LaunchOptions;
struct Replay;

class GApp {
public:
    AppState* nextState = nullptr;
    AppState* currentState = nullptr;
    AppState* previousState = nullptr;
    std::vector<AppState*> states;
    // --replay: the round shown as soon as the game starts; its end ends the program.
    const Replay* replayToWatch = nullptr;

    // The options override Settings.ini for this run only.
    void startUp(const LaunchOptions& options);
    void registerStates();
    void requestState(const std::string& name);
    void run();
    void shutDown();
};

extern ALLEGRO_TIMER* frameTimer;
extern ALLEGRO_EVENT_QUEUE* eventQueue;
