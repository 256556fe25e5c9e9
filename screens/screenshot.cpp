#include "screens/screenshot.h"

#include "core/log.h"
#include "core/safe_file.h"
#include "core/text.h"
#include "core/translate.h"
#include "screens/screens.h"

#include <allegro5/allegro_image.h>

const char* const SAVE_FAILED_TEXT = N_("The picture could not be saved");

std::string screenshotName(const std::tm& when) {
    return "Screen" + toString(when.tm_mday) + "_" + toString(when.tm_mon + 1) + "_" +
           toString(when.tm_year + 1900) + " - " + toString(when.tm_hour) + "_" +
           toString(when.tm_min) + "_" + toString(when.tm_sec) + ".png";
}

bool savePanelPicture(ALLEGRO_BITMAP* panel, const std::string& path) {
    if (!panel) return false;
    // Through a temporary file: a full disk must not leave a broken picture behind.
    const size_t dot = path.rfind('.');
    const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    const bool saved = !writeNewFileSafely(
                            stem, ext,
                            [panel](const std::string& temp) { return al_save_bitmap(temp.c_str(), panel); },
                            path + " could not be saved.")
                            .empty();
    // Allegro's PNG writer leaves the picture locked when the disk fills up mid-way,
    // which would leak the lock's copy and refuse every later save.
    if (al_is_bitmap_locked(panel)) al_unlock_bitmap(panel);
    // In the log only (above): a message box would stop the game for a picture.
    if (!saved) screens.saveFailedNotice = SAVE_FAILED_SHOW_TICKS;
    return saved;
}

void saveScreenshot() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // Only the panel is saved, not the whole screen.
    savePanelPicture(screens.gameOverPanel, screenshotName(*local));
}
