#include "core/safe_file.h"

#include "core/log.h"

#include <cerrno>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string safeWriteTempPath(const std::string& path) {
    // The extension stays last: savers that pick the format by it still work.
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart) dot = path.size();
    return path.substr(0, dot) + ".partial-" + std::to_string((long)getpid()) + path.substr(dot);
}

static std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string followLinks(const std::string& path) {
    std::string at = path;
    // As many hops as the kernel allows; a loop ends here and fails at the write.
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
        if (n < 0) return at;
        target[n] = '\0';
        at = target[0] == '/' ? std::string(target) : folderOf(at) + "/" + target;
    }
    return at;
}

// fsync needs a descriptor; the writer may have used any means to write the file.
static bool syncToDisk(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

static void warn(const std::string& warning) {
    if (!warning.empty()) logLine("Warning: " + warning);
}

// The temporary file, written and on the disk, with the permissions it will keep.
static bool writeTemp(const std::string& temp, const FileWriter& writer, const struct stat* old) {
    std::remove(temp.c_str());  // a leftover of a process with the same id
    if (!writer(temp)) return false;
    if (old) {
        // The owner first: changing it may clear the set-id bits the mode then restores.
        // Only root may give a file away; anyone else keeps it as their own.
        const bool ownerKept = chown(temp.c_str(), old->st_uid, old->st_gid) == 0;
        (void)ownerKept;
        if (chmod(temp.c_str(), old->st_mode & 07777) != 0) return false;
    }
    return syncToDisk(temp, O_RDONLY);
}

bool writeFileSafelyWith(const std::string& path, const FileWriter& writer,
                         const std::string& warning) {
    // A link is followed: the rename replaces the file it names, not the link.
    const std::string target = followLinks(path);
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    // The owner's write bit is the player's wish, even for root, who could write anyway.
    if (exists && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR) ||
                   access(target.c_str(), W_OK) != 0)) {
        warn(warning);
        return false;
    }
    const std::string temp = safeWriteTempPath(target);
    if (!writeTemp(temp, writer, exists ? &st : nullptr) ||
        std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        warn(warning);
        return false;
    }
    // The rename itself lives in the folder; a folder that cannot be synced
    // (some file systems refuse) still holds the whole new file.
    syncToDisk(folderOf(target), O_RDONLY | O_DIRECTORY);
    return true;
}

FileWriter bytesWriter(const std::string& bytes) {
    return [&bytes](const std::string& temp) {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        const bool flushed = std::fflush(f) == 0;
        return std::fclose(f) == 0 && written && flushed;
    };
}

bool writeFileSafely(const std::string& path, const std::string& bytes, const std::string& warning) {
    return writeFileSafelyWith(path, bytesWriter(bytes), warning);
}

// Moves temp to path unless path is taken; *taken tells the two failures apart.
static bool renameIfFree(const std::string& temp, const std::string& path, bool* taken) {
    *taken = false;
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) {
        *taken = true;
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link cannot replace either.
    if (link(temp.c_str(), path.c_str()) == 0) {
        unlink(temp.c_str());
        return true;
    }
    if (errno == EEXIST) {
        *taken = true;
        return false;
    }
    if (errno != EPERM && errno != ENOTSUP) return false;
    // Neither (a FAT stick): look, then rename; only a race can still replace.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
        *taken = true;
        return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

std::string writeNewFileSafely(const std::string& stem, const std::string& ext,
                               const FileWriter& writer, const std::string& warning) {
    const std::string temp = safeWriteTempPath(stem + ext);
    if (writeTemp(temp, writer, nullptr)) {
        for (int n = 1; n <= 999; ++n) {
            const std::string path = n == 1 ? stem + ext : stem + "-" + std::to_string(n) + ext;
            bool taken = false;
            if (renameIfFree(temp, path, &taken)) {
                syncToDisk(folderOf(path), O_RDONLY | O_DIRECTORY);
                return path;
            }
            if (!taken) break;
        }
    }
    std::remove(temp.c_str());
    warn(warning);
    return "";
}
