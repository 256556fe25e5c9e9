/*
 * Builds the game's state from handlers defined elsewhere; leave keeps its null default.
 */
#include "app/state.h"

#include "game/game_enter.h"
#include "game/game_update.h"
#include "screens/hud.h"

AppState gameState() {
    AppState game;
    game.name = "Game";
    game.enter = gameEnter;
    game.update = gameUpdate;
    game.draw = gameDraw;
    return game;
}
