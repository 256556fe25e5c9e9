// The "Game Over" picture with the round's score, drawn once when a round has
// ended, growing and fading in over the field.
#pragma once

#include <allegro5/allegro.h>

class GSprite;

// The screens' gameOverPanel and its sprite, for the round that just ended.
void buildGameOverPanel();
// After a change of language (the Options screen) the panel's picture is drawn
// again in place, in the language now in use; its sprite goes on growing and
// fading as it was. Nothing when there is no panel or its words are current.
void keepGameOverPanelInLanguage();

// The growing, fading sprite of a finished Game Over picture (600 x 300).
GSprite* addGameOverPanelSprite(ALLEGRO_BITMAP* panel);
