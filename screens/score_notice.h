// Scores.txt found damaged when a round is written: the Game Over screen says
// for a few seconds what became of it (the log has it too). Never a message
// box: that would stop the game, and the score lock is held while it is written.
#pragma once

#include <string>

// The text the records gave, in the player's language; empty changes nothing.
void showScoreNotice(const std::string& text);
// A new round starts without it.
void clearScoreNotice();
// The text while it lasts, else "".
std::string scoreNoticeNow();
