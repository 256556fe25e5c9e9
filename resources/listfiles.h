// Regular files of a directory, bare names in the file system's order.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> listFiles(const std::string& directory);
