#include "core/file_lock.h"

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool takeFileLock(FileLock& lock, const std::string& lockPath, double seconds) {
    releaseFileLock(lock);
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock needs no write access: a lock file only readable to this player still locks.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Polled, not blocking: a copy stopped in a debugger must not freeze this one.
    const timespec pause{0, 10 * 1000 * 1000};
    for (double waited = 0;; waited += 0.01) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock.fd = fd;
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= seconds) break;
        nanosleep(&pause, nullptr);
    }
    close(fd);
    return false;
}

void releaseFileLock(FileLock& lock) {
    if (lock.fd < 0) return;
    flock(lock.fd, LOCK_UN);
    close(lock.fd);
    lock.fd = -1;
}
