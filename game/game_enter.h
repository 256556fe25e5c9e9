// Where rounds start: the first one, play again, and a replay watched, each with
// its scenery.
#pragma once

#include "records/replay_file.h"

// The first round, from --seed or a seed of its own, with the music.
void gameEnter();
// The last round cleared and a fresh one built as at start-up; the music plays on.
void startNewRound();
// Shows the replay in place of the World; the round being recorded, if any, is dropped.
void watchRound(const Replay& replay);
