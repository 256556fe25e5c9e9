// An advisory lock shared by copies of the game: a small file beside the one it
// guards, held while that file is read and written back, so that two copies
// running in one folder take turns instead of writing over each other.
#pragma once

#include <string>

struct FileLock {
    int fd = -1;  // the lock file, open while the lock is held
};

// Takes the lock on lockPath (the file is made when missing and never removed:
// removing it would let a third copy lock a new file while the old one is held;
// one this player may only read is locked all the same).
// Waits up to `seconds` for another holder; false when the lock cannot be had.
bool takeFileLock(FileLock& lock, const std::string& lockPath, double seconds = 2.0);
void releaseFileLock(FileLock& lock);
