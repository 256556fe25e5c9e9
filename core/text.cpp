#include "core/text.h"

#include <sstream>

// A word counts only when a space follows it: the tail after the last space is dropped.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    if (line.size() <= 1 || line[0] == '#') return words;
    std::string word;
    for (char c : line) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

std::string toString(int v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string toString(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string toString(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string toString(const std::string& v) { return v; }
