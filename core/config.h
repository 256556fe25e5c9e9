// Settings.ini getters and the game's own number reader.
#pragma once

#include <allegro5/allegro.h>

#include <string>

float parseNumber(const std::string& s);
int parseInt(const std::string& s);
// Truncates toward zero, clamped to the int range; NaN gives 0.
int floatToInt(float f);

// A null config counts as empty: every key gives its default.
std::string configGetString(const ALLEGRO_CONFIG* cfg, const char* section, const char* key,
                            const std::string& def);
float configGetFloat(const ALLEGRO_CONFIG* cfg, const char* section, const char* key, float def);
int configGetInt(const ALLEGRO_CONFIG* cfg, const char* section, const char* key, int def);
