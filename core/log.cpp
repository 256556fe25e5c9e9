#include "core/log.h"

#include "core/regular_file.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_native_dialog.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static int logFile = -1;
// Borrowed: the vector must outlive the capture or be unset first.
static std::vector<std::string>* logCapture = nullptr;
static ALLEGRO_DISPLAY* boxDisplay = nullptr;

void setReportDisplay(ALLEGRO_DISPLAY* d) { boxDisplay = d; }

// "gamelog.txt", "gamelog-2.txt", ...
static std::string logName(const std::string& path, int n) {
    if (n == 1) return path;
    const size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

const int LOG_NAMES = 99;

std::string openLog(const std::string& path) {
    closeLog();
    for (int n = 1; n <= LOG_NAMES; ++n) {
        const std::string name = logName(path, n);
        // Opened whole, truncated only once it is this copy's: another copy may be writing it.
        const RegularFile f = openRegularFile(name, O_WRONLY | O_CREAT);
        if (f.fd < 0) {
            const std::string why =
                f.notRegular ? " is not a regular file" : " cannot be written (" + refusalText(f) + ")";
            reportWarning(name + why + "; the log goes to standard output only.");
            return "";
        }
        if (flock(f.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(f.fd);
            continue;
        }
        // A file system without locks gets the log unlocked, as it always did.
        const bool emptied = ftruncate(f.fd, 0) == 0;
        (void)emptied;  // else the lines still go at its start, over the old ones
        logFile = f.fd;
        if (n > 1) {
            std::cout << "Log: " << name << " (" << path << " is in use by another copy)\n";
            std::cout.flush();
        }
        return name;
    }
    reportWarning(path + " and the next " + std::to_string(LOG_NAMES - 1) +
                  " names are in use; the log goes to standard output only.");
    return "";
}

void closeLog() {
    if (logFile < 0) return;
    close(logFile);  // the lock goes with it
    logFile = -1;
}

static void writeWhole(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk: the copy on standard output remains
        done += (size_t)n;
    }
}

static bool logEcho = true;

void setLogEcho(bool on) { logEcho = on; }

void logLine(const std::string& text) {
    if (logFile >= 0) writeWhole(logFile, text + '\n');
    if (logEcho) std::cout << text << '\n';
    // Standard output as the only log is as current as the file would be.
    if (logEcho && logFile < 0) std::cout.flush();
    if (logCapture) logCapture->push_back(text);
}

void setLogCapture(std::vector<std::string>* sink) { logCapture = sink; }

static void showBox(const char* title, const std::string& text, int flags) {
    if (!boxDisplay) return;
    al_show_native_message_box(boxDisplay, title, "", text.c_str(), nullptr, flags);
}

void reportError(const std::string& text) {
    showBox("Fatal Error", text, ALLEGRO_MESSAGEBOX_ERROR);
    logLine("Error: " + text);
    std::cout.flush();
    abort();
}

void reportWarning(const std::string& text) {
    showBox("Warning", text, ALLEGRO_MESSAGEBOX_WARN);
    logLine("Warning: " + text);
}

bool fileExists(const std::string& path) { return al_filename_exists(path.c_str()); }
