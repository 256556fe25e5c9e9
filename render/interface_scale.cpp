/*
 * Works out interface factors afresh from the display's height and the player's setting.
 */
#include "render/interface_scale.h"

#include "core/mathutil.h"
#include "render/screen.h"

#include <algorithm>
#include <cmath>

float interfaceScaleSetting = INTERFACE_SCALE_AUTO;

float autoInterfaceScale(int heightPx) {
    const float quarters = std::floor(heightPx * 4 / (float)VIRTUAL_HEIGHT) / 4;
    return std::max(1.0f, quarters);
}

float interfaceScale() {
    // Tested before the clamp, which would make -1 a 1.
    if (interfaceScaleSetting == INTERFACE_SCALE_AUTO) return autoInterfaceScale(displayHeightPx());
    return std::clamp(interfaceScaleSetting, INTERFACE_SCALE_MIN, INTERFACE_SCALE_MAX);
}

float interfaceUnitScale() {
    const int H = displayHeightPx();
    // At 1080, a setting of 2.5 over 1.25 doubles the units.
    return H / VIRTUAL_HEIGHT * std::max(1.0f, interfaceScale() / autoInterfaceScale(H));
}
