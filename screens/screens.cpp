#include "screens/screens.h"

#include "render/sprite.h"
#include "resources/resource.h"

Screens screens;

void clearRoundScreens() {
    // The panel's picture and the GBitmap showing it were made by hand, outside the cache.
    GSprite* panelSprite = screens.gameOverPanelSprite;
    GBitmap* panelImage = panelSprite ? panelSprite->bitmap : nullptr;
    ALLEGRO_BITMAP* panel = screens.gameOverPanel;
    if (panelSprite) removeSprite(panelSprite);
    delete panelImage;
    if (panel) {
        if (al_get_target_bitmap() == panel) al_set_target_bitmap(nullptr);
        al_destroy_bitmap(panel);
    }
    screens = Screens{};
}

void fadeSaveFailedNotice(double step) {
    screens.saveFailedNotice -= (float)step;
    if (screens.saveFailedNotice < 0) screens.saveFailedNotice = 0;
}
