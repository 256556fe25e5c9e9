// Loading Settings.ini safely: the library's parser can loop for ever on bytes
// that are not UTF-8, so the text is checked line by line before it sees it.
#pragma once

#include <allegro5/allegro.h>

#include <string>
#include <vector>

// The text without a leading UTF-8 byte-order mark and without the lines that
// are not valid UTF-8 or hold a NUL byte; each dropped line is reported as a
// warning naming its line number (counted from 1).
std::string checkConfigText(const std::string& bytes);
// The same text without a word to the log: the numbers of the dropped lines go
// to `dropped` when it is given.
std::string validConfigText(const std::string& bytes, std::vector<int>* dropped = nullptr);

// Parses already checked text with the library's own rules.
ALLEGRO_CONFIG* parseConfigText(const std::string& text);

// The bytes of a file as they are; false when it cannot be read.
bool readConfigBytes(const char* path, std::string* bytes);

// Reads, checks and parses a file; null when it cannot be read.
ALLEGRO_CONFIG* loadConfigFile(const char* path);
