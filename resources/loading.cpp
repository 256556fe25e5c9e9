/*
 * Keeps what loads share: the display flag, the waiting queue and the failure keys already logged.
 */
#include "resources/loading.h"

#include "core/log.h"

#include <allegro5/allegro.h>

#include <unordered_set>

bool displayReady = false;
std::deque<GResource*> deferredLoads;

void markDisplayReady() {
    // Linear filtering keeps stretched and rotated pictures smooth.
    al_set_new_bitmap_flags(ALLEGRO_NO_PRESERVE_TEXTURE | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    // Resources already waiting in deferredLoads are not loaded by this.
    displayReady = true;
}

static std::unordered_set<std::string> reportedFailures;

void logFailureOnce(const std::string& key, const std::string& text) {
    // A key seen before drops its text, even a different one.
    if (reportedFailures.insert(key).second) logLine(text);
}

void forgetReportedFailures() {
    reportedFailures.clear();
}
