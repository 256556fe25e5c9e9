#include "core/safe_file.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

std::string safeWriteTempPath(const std::string& path) {
    // The extension stays last: savers that pick the format by it still work.
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart) dot = path.size();
    return path.substr(0, dot) + ".partial-" + std::to_string((long)getpid()) + path.substr(dot);
}

// fsync needs a descriptor; the writer may have used any means to write the file.
static bool syncToDisk(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

static std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeFileSafelyWith(const std::string& path,
                         const std::function<bool(const std::string& tempPath)>& writer) {
    const std::string temp = safeWriteTempPath(path);
    std::remove(temp.c_str());  // a leftover of a process with the same id
    if (!writer(temp) || !syncToDisk(temp, O_RDONLY) || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    // The rename itself lives in the folder; a folder that cannot be synced
    // (some file systems refuse) still holds the whole new file.
    syncToDisk(folderOf(path), O_RDONLY | O_DIRECTORY);
    return true;
}

bool writeFileSafely(const std::string& path, const std::string& bytes) {
    return writeFileSafelyWith(path, [&](const std::string& temp) {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        const bool flushed = std::fflush(f) == 0;
        return std::fclose(f) == 0 && written && flushed;
    });
}
