// Makes a file refuse writing, also for root: first by its permission bits, and
// where those do not bind (root), by the file system's immutable flag.
#pragma once

#include "immutable_flag.h"

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace readonly_file {

inline bool setImmutable(const std::string& path, bool on) { return setImmutableFlag(path, on); }

inline bool refusesWriting(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return true;
    close(fd);
    return false;
}

// True when the file now refuses to be opened for writing; undo() lifts the flag.
inline bool make(const std::string& path) {
    chmod(path.c_str(), 0444);
    if (refusesWriting(path)) return true;
    return setImmutable(path, true) && refusesWriting(path);
}

inline void undo(const std::string& path) { setImmutable(path, false); }

}  // namespace readonly_file
