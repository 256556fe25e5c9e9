// Makes a folder refuse new files, also for root: first by its permission
// bits, and where those do not bind (root), by the file system's immutable flag.
#pragma once

#include "immutable_flag.h"

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace readonly_folder {

inline bool setImmutable(const std::string& dir, bool on) { return setImmutableFlag(dir, on); }

inline bool refusesNewFiles(const std::string& dir) {
    const std::string probe = dir + "/.probe";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return true;
    close(fd);
    unlink(probe.c_str());
    return false;
}

// True when the folder now refuses new files; undo() makes it writable again.
inline bool make(const std::string& dir) {
    namespace fs = std::filesystem;
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (refusesNewFiles(dir)) return true;
    return setImmutable(dir, true) && refusesNewFiles(dir);
}

inline void undo(const std::string& dir) {
    setImmutable(dir, false);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
}

}  // namespace readonly_folder
