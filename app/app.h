// The application object, its states and the loop that runs them.
#pragma once

#include "core/timestep.h"

#include "input/command.h"

#include <allegro5/allegro.h>

#include <string>
#include <vector>

struct LaunchOptions;

struct GState {
    std::string name;
    void (*enter)() = nullptr;
    void (*leave)() = nullptr;
    void (*update)(const TickCommand& cmd) = nullptr;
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

// The one state, "Game": the handlers of game/game.h.
GState gameState();

extern ALLEGRO_TIMER* frameTimer;
extern ALLEGRO_EVENT_QUEUE* eventQueue;
