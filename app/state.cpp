/*
 * Fills the one state with the game's handlers; leave stays null.
 */
#include "app/state.h"

#include "game/game.h"

GState gameState() {
    GState game;
    game.name = "Game";
    game.enter = gameEnter;
    game.update = gameUpdate;
    game.draw = gameDraw;
    return game;
}
