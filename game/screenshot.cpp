#include "game/game.h"

#include "core/log.h"
#include "core/safe_file.h"
#include "core/text.h"
#include "world/world.h"

#include <allegro5/allegro_image.h>

const char* const SAVE_FAILED_TEXT = "The picture could not be saved";

std::string screenshotName(const std::tm& when) {
    return "Screen" + toString(when.tm_mday) + "_" + toString(when.tm_mon) + " - " +
           toString(when.tm_hour) + "_" + toString(when.tm_min) + "_" + toString(when.tm_sec) +
           ".png";
}

bool savePanelPicture(ALLEGRO_BITMAP* panel, const std::string& path) {
    if (!panel) return false;
    // Through a temporary file: a full disk must not leave a broken picture behind.
    const bool saved = writeFileSafelyWith(path, [panel](const std::string& temp) {
        return al_save_bitmap(temp.c_str(), panel);
    });
    // Allegro's PNG writer leaves the picture locked when the disk fills up mid-way,
    // which would leak the lock's copy and refuse every later save.
    if (al_is_bitmap_locked(panel)) al_unlock_bitmap(panel);
    if (!saved) {
        // In the log only: a message box would stop the game for a picture.
        logLine("Warning: " + path + " could not be saved.");
        world.saveFailedNotice = SAVE_FAILED_SHOW_TICKS;
    }
    return saved;
}

void saveScreenshot() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // Only the panel is saved, not the whole screen.
    savePanelPicture(world.gameOverPanel, screenshotName(*local));
}
