// At Game Over, a round that entered the table asks for a name: typed text, the
// last name given as the default, Enter confirms. Escape still quits, and the
// round keeps the name shown.
#pragma once

#include "input/command.h"

#include <string>

class GFont;

const char* const NAME_PROMPT = "Your name: ";

// The round just entered the table at this rank: the name shown starts as the last one given.
void beginNameEntry();
bool nameEntryActive();
// While the name is typed, letters are text: the actions a letter could ask for
// (pause, mute, play again, watch the replay) are taken out of the command.
TickCommand takeNameInput(const TickCommand& cmd);
// At the end of the run: a name being typed is kept as shown.
void keepTypedName();
// The name before any is typed: the last name given, or the login name.
std::string defaultPlayerName();
void drawNameEntry(GFont* font, int W, int H);
