// Makes a folder refuse new files, also for root: first by its permission
// bits, and where those do not bind (root), by the file system's immutable flag.
#pragma once

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace readonly_folder {

inline bool setImmutable(const std::string& dir, bool on) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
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
