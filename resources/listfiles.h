// Regular files of a directory, bare names in the file system's order.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> listFiles(const std::string& directory);
// The same without the fatal report: false when the directory cannot be opened.
bool tryListFiles(const std::string& directory, std::vector<std::string>& names);
// Its folders, bare names in the file system's order; false when it cannot be opened.
bool tryListFolders(const std::string& directory, std::vector<std::string>& names);

// True when the path names a directory (listFiles of it cannot fail for want of one).
bool isDirectory(const std::string& path);
