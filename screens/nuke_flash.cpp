#include "screens/nuke_flash.h"

#include <algorithm>

bool reduceFlashing = false;

// Reduced, the flash comes up over about a quarter of a second to at most this
// share of the World's level, and the cloud over about half a second; each frame
// then brightens the screen by a few hundredths at most.
const float REDUCED_FLASH_SHARE = 0.4f;
const float REDUCED_FLASH_RISE = 0.025f;
const float REDUCED_CLOUD_RISE = 0.04f;

static float follow(float shown, float target, float rise) {
    return std::min(target, shown + rise);
}

ShownNukeFlash followNukeFlash(ShownNukeFlash shown, float worldFlash, float worldCloud,
                               bool reduce) {
    if (!reduce) return {worldFlash, worldCloud};
    return {follow(shown.flash, REDUCED_FLASH_SHARE * worldFlash, REDUCED_FLASH_RISE),
            follow(shown.cloud, worldCloud, REDUCED_CLOUD_RISE)};
}
