// At Game Over, a round that entered the table asks for a name: typed text, the
// last name given as the default, Enter confirms. Escape still quits, and the
// round keeps the name shown. A key held since before it opened (driving as the
// tank was destroyed) types nothing until it is pressed again.
#pragma once

#include "core/translate.h"
#include "input/command.h"
#include "screens/prompt.h"

#include <string>

class GFont;

const char* const NAME_PROMPT = N_("Your name: ");

// The round just entered the table at this rank: the name shown starts as the last one given.
void beginNameEntry();
bool nameEntryActive();
// While the name is typed, letters are text: as the actions' rows say
// (ActionRow::nameEntry), pause, mute, play again and the replay's actions are
// taken out of the command, and quit, full screen and the picture too when only
// a key that types text asked for them.
TickCommand takeNameInput(const TickCommand& cmd);
// At the end of the run: a name being typed is kept as shown.
void keepTypedName();
// The name before any is typed: the last name given, or the login name.
std::string defaultPlayerName();
// What confirms the name, after it: "   (Enter)" for the device in hand.
Prompt nameConfirmPrompt();
// No wider than room.
void drawNameEntry(GFont* font, int W, float room);
