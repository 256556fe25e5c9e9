#include "core/log.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_native_dialog.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

static std::ofstream logStream;
static std::vector<std::string>* logCapture = nullptr;
static ALLEGRO_DISPLAY* boxDisplay = nullptr;

void setReportDisplay(ALLEGRO_DISPLAY* d) { boxDisplay = d; }

void openLog(const char* path) {
    // Truncated at every start; a file that cannot be opened leaves only stdout.
    logStream.open(path, std::ios::out | std::ios::trunc);
}

static bool logEcho = true;

void setLogEcho(bool on) { logEcho = on; }

void logLine(const std::string& text) {
    logStream << text << '\n';
    logStream.flush();
    if (logEcho) std::cout << text << '\n';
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
