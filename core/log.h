// gamelog.txt, its copy on standard output, and the two user-facing reports.
#pragma once

#include <allegro5/allegro.h>

#include <string>

// Opens the log for this run, locked for the whole run: a copy of the game that
// finds it in use by another takes the next free name (gamelog-2.txt and on) and
// says so on standard output first. Returns the file's name; "" when the log
// goes to standard output only (after a warning there).
std::string openLog(const std::string& path = "gamelog.txt");
void closeLog();
void logLine(const std::string& text);
// Off: the log is not copied to standard output (a command whose output is one line).
void setLogEcho(bool on);

// The reports show a message box over this display once it is set (start-up
// sets the game's own); before, and in tools and tests, they only log.
void setReportDisplay(ALLEGRO_DISPLAY* display);

[[noreturn]] void reportError(const std::string& text);
void reportWarning(const std::string& text);

bool fileExists(const std::string& path);

// Tests collect the log lines here when set (nullptr: no capture).
#include <vector>
void setLogCapture(std::vector<std::string>* sink);
