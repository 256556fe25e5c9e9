// Changing one key of Settings.ini as a careful editor would: that key's line
// only, every other line, comment and blank kept as the player left them.
#pragma once

#include <string>
#include <utility>
#include <vector>

using IniValues = std::vector<std::pair<std::string, std::string>>;  // key, value

// The text with section/key set to value. Every line of that key in the section
// takes the value (the library reads the last one, so none may keep an old one);
// a missing key is added after the section's last setting, a missing section at
// the end of the file. New lines end as the file's do (CRLF stays CRLF); a
// byte-order mark stays.
std::string withIniValue(const std::string& text, const std::string& section,
                         const std::string& key, const std::string& value);

// Sets the key in the file and writes it back through writeFileSafely: a link
// is followed, the file keeps its permissions, a missing file is made. False,
// with the file untouched and `warning` logged when given, when it cannot be
// read or written or is marked read-only.
bool saveIniValue(const std::string& path, const std::string& section, const std::string& key,
                  const std::string& value, const std::string& warning = "");
// Several keys of one section set in this order and written in one replacement:
// the file never holds some of them without the others.
bool saveIniValues(const std::string& path, const std::string& section, const IniValues& values,
                   const std::string& warning = "");
