// Word splitting for animations.txt and value-to-text conversions.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> splitWords(const std::string& line);

std::string toString(int v);
std::string toString(float v);
std::string toString(double v);
std::string toString(const std::string& v);
