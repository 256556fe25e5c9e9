// Makes a file refuse writing, also for root: first by its permission bits, and
// where those do not bind (root), by the file system's immutable flag.
#pragma once

#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace readonly_file {

inline bool setImmutable(const std::string& path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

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
