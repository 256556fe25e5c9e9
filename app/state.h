// A named state of the application with its handlers.
#pragma once

#include "input/command.h"

#include <string>

struct AppState {
    std::string name;
    void (*enter)() = nullptr;
    void (*leave)() = nullptr;
    void (*update)(const TickCommand& cmd) = nullptr;
    void (*draw)() = nullptr;
};

// The one state, "Game": gameEnter (game/game_enter.h) and gameUpdate (game/game_update.h),
// drawn by gameDraw (screens/hud.h).
AppState gameState();
