// The font of every text the game draws.
#pragma once

const char* const GAME_FONT = "Data/Fonts/GameFont.ttf";
