/*
 * Turns a path into an open descriptor or a reason for refusal, both carried by one RegularFile
 * value. System errors go through refused and wrong file types through notRegular, and refusalText
 * puts either into words. The struct closes nothing itself, so whoever gets an fd from
 * openRegularFile must close it, as readRegularFile does.
 */
#include "core/regular_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static RegularFile refused(int error) {
    RegularFile f;
    // error stays set for a missing file too, so refusalText has to test missing first.
    f.missing = error == ENOENT || error == ENOTDIR;
    f.error = error;
    return f;
}

static RegularFile notRegular() {
    RegularFile f;
    f.notRegular = true;
    return f;
}

RegularFile openRegularFile(const std::string& path, int flags, int mode) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return notRegular();
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        return refused(errno);
    }
    // Also reached when stat found nothing but O_CREAT is set.
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        // A FIFO without a reader refuses a writer this way.
        if (errno == ENXIO) return notRegular();
        return refused(errno);
    }
    const bool known = fstat(fd, &st) == 0;
    // Saved now because close may change errno.
    const int error = errno;
    if (!known || !S_ISREG(st.st_mode)) {
        close(fd);
        return known ? notRegular() : refused(error);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    RegularFile f;
    f.fd = fd;
    return f;
}

std::string refusalText(const RegularFile& f) {
    if (f.missing) return "missing";
    if (f.notRegular) return "not a regular file";
    return f.error != 0 ? std::strerror(f.error) : "";
}

bool isRegularFile(const std::string& path, RegularFile* why) {
    struct stat st;
    const RegularFile f = stat(path.c_str(), &st) != 0 ? refused(errno)
                          : !S_ISREG(st.st_mode)       ? notRegular()
                                                       : RegularFile();
    // Written on success too, with fd still -1: nothing was opened.
    if (why) *why = f;
    return !f.missing && !f.notRegular && f.error == 0;
}

// After a failed read, bytes keeps what was appended before it; why is written only on failure.
bool readRegularFile(const std::string& path, std::string* bytes, RegularFile* why) {
    const RegularFile f = openRegularFile(path, O_RDONLY);
    if (f.fd < 0) {
        if (why) *why = f;
        return false;
    }
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t got = read(f.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        bytes->append(buffer, (size_t)got);
    }
    close(f.fd);
    if (error != 0 && why) *why = refused(error);
    return error == 0;
}
