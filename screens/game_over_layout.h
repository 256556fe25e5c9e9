// Where the Game Over screen puts things, in virtual units from the top.
#pragma once

const float GAME_OVER_PANEL_Y = 175;
const float GAME_OVER_NOTICE_Y = 290;  // under the panel's score: a damaged Scores.txt
const float GAME_OVER_BEST_Y = 330;
const float GAME_OVER_TABLE_Y = 378;
const float GAME_OVER_TABLE_ROW = 22;
const float GAME_OVER_NAME_Y = 640;
// The letter grid under the name, in the play-again line's place while a name is typed.
const float GAME_OVER_GRID_Y = 670;
const float GAME_OVER_GRID_ROW = 27;
const float GAME_OVER_AGAIN_Y = 684;
const float GAME_OVER_PICTURE_Y = 728;
