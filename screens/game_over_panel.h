// The "Game Over" picture with the round's score, drawn once when a round has
// ended, growing and fading in over the field.
#pragma once

#include <allegro5/allegro.h>

class GSprite;

// The World's gameOverPanel and its sprite, for the round that just ended.
void buildGameOverPanel();

// The growing, fading sprite of a finished Game Over picture (600 x 300).
GSprite* addGameOverPanelSprite(ALLEGRO_BITMAP* panel);
