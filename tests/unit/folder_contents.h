// What a test folder holds: the names in it and a file's bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace folder_contents {

inline std::set<std::string> names(const std::string& dir) {
    std::set<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n.insert(e.path().filename().string());
    return n;
}

inline std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace folder_contents
