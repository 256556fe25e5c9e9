// The game opens only regular files (or a link to one) as its files: a FIFO in
// the place of one blocks the open or the reads for ever, a device like /dev/zero
// never ends, and a folder is no file at all. One is refused before it is opened.
#pragma once

#include <string>

// An open descriptor, or why there is none.
struct RegularFile {
    int fd = -1;
    bool missing = false;     // nothing of that name (nor the folder it lies in)
    bool notRegular = false;  // a FIFO, a device, a folder, a socket
    int error = 0;            // errno of any other failure
};

// Opens path with open(2)'s flags (O_CREAT makes a missing file with mode)
// when it is a regular file: stat first, so that no device is opened, then
// non-blocking, so that a FIFO put there since cannot stop the open, and
// fstat of what was opened. The descriptor is blocking again and close-on-exec.
RegularFile openRegularFile(const std::string& path, int flags, int mode = 0644);

// stat's answer alone, for a library that opens by name; false with why when given.
bool isRegularFile(const std::string& path, RegularFile* why = nullptr);
// Why a file was refused: "missing", "not a regular file" or the system's words.
std::string refusalText(const RegularFile& f);

// Appends the whole file to bytes; false when it is refused or a read fails,
// with why (fd -1) when given.
bool readRegularFile(const std::string& path, std::string* bytes, RegularFile* why = nullptr);
