#include "core/safe_file.h"

#include "core/log.h"

#include <cerrno>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string safeWriteTempPath(const std::string& path, int attempt) {
    // The extension stays last: savers that pick the format by it still work.
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart) dot = path.size();
    const std::string again = attempt > 0 ? "-" + std::to_string(attempt + 1) : "";
    return path.substr(0, dot) + ".partial-" + std::to_string((long)getpid()) + again +
           path.substr(dot);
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

static bool syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

static void warn(const std::string& warning) {
    if (!warning.empty()) logLine("Warning: " + warning);
}

// The temporary file, made here and only here: a name already taken (a link
// planted there, a leftover) is never followed nor removed, the next one is tried.
struct TempFile {
    std::string path;
    int fd = -1;
    // The file made here, to know it again once its descriptor is closed.
    dev_t dev = 0;
    ino_t ino = 0;
};

static TempFile makeTemp(const std::string& path) {
    TempFile temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.path = safeWriteTempPath(path, attempt);
        temp.fd = open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (temp.fd >= 0 || errno != EEXIST) break;
    }
    struct stat mine;
    if (temp.fd >= 0 && fstat(temp.fd, &mine) == 0) temp.dev = mine.st_dev, temp.ino = mine.st_ino;
    return temp;
}

// Only the file made here is removed: whatever took its name meanwhile stays.
static void dropTemp(TempFile& temp) {
    struct stat there;
    if (temp.ino != 0 && lstat(temp.path.c_str(), &there) == 0 && temp.dev == there.st_dev &&
        temp.ino == there.st_ino)
        unlink(temp.path.c_str());
    if (temp.fd >= 0) close(temp.fd);
    temp.fd = -1;
}

// Closed before it is put in place: the file appears under its name whole, and a
// close that fails (a full disk on some file systems) fails the write.
static bool closeTemp(TempFile& temp) {
    const bool closed = close(temp.fd) == 0;
    temp.fd = -1;
    return closed;
}

static bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

// bytes: written through the file's own descriptor; nullptr: the writer writes it by its path.
static bool fillTemp(TempFile& temp, const std::string* bytes, const FileWriter& writer,
                     const struct stat* old) {
    if (temp.fd < 0) return false;
    if (bytes) {
        if (!writeAll(temp.fd, *bytes)) return false;
    } else {
        if (!writer(temp.path)) return false;
        // The writer went by the name: it must still be the file made here, and
        // one it left empty it has not written.
        struct stat mine, there;
        if (fstat(temp.fd, &mine) != 0 || lstat(temp.path.c_str(), &there) != 0 ||
            mine.st_dev != there.st_dev || mine.st_ino != there.st_ino || mine.st_size == 0)
            return false;
    }
    if (old) {
        // The owner first: changing it may clear the set-id bits the mode then restores.
        // Only root may give a file away; anyone else keeps it as their own.
        const bool ownerKept = fchown(temp.fd, old->st_uid, old->st_gid) == 0;
        (void)ownerKept;
        if (fchmod(temp.fd, old->st_mode & 07777) != 0) return false;
    }
    // The file's data, whichever descriptor wrote it.
    return fsync(temp.fd) == 0;
}

static bool replaceFile(const std::string& path, const std::string* bytes, const FileWriter& writer,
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
    TempFile temp = makeTemp(target);
    if (!fillTemp(temp, bytes, writer, exists ? &st : nullptr) || !closeTemp(temp) ||
        std::rename(temp.path.c_str(), target.c_str()) != 0) {
        dropTemp(temp);
        warn(warning);
        return false;
    }
    // The rename itself lives in the folder; a folder that cannot be synced
    // (some file systems refuse) still holds the whole new file.
    syncFolder(folderOf(target));
    return true;
}

bool writeFileSafelyWith(const std::string& path, const FileWriter& writer,
                         const std::string& warning) {
    return replaceFile(path, nullptr, writer, warning);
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
    return replaceFile(path, &bytes, FileWriter(), warning);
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
    TempFile temp = makeTemp(stem + ext);
    if (fillTemp(temp, nullptr, writer, nullptr) && closeTemp(temp)) {
        for (int n = 1; n <= 999; ++n) {
            const std::string path = n == 1 ? stem + ext : stem + "-" + std::to_string(n) + ext;
            bool taken = false;
            if (renameIfFree(temp.path, path, &taken)) {
                syncFolder(folderOf(path));
                return path;
            }
            if (!taken) break;
        }
    }
    dropTemp(temp);
    warn(warning);
    return "";
}
