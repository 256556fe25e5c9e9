// How large the interface is drawn: texts, the HUD's pictures and the menus.
// Automatic, it follows the display's height in quarters; the player may choose
// a factor of their own ([Display] InterfaceScale, the Options row "Text size").
#pragma once

const float INTERFACE_SCALE_AUTO = -1;
const float INTERFACE_SCALE_MIN = 1;
const float INTERFACE_SCALE_MAX = 3;
// INTERFACE_SCALE_AUTO or a factor from 1 to 3.
extern float interfaceScaleSetting;

// The height over 768 rounded down to a quarter, never below 1: 1 at 768 and
// 800, 1.25 at 1080, 1.75 at 1440, 2.75 at 2160.
float autoInterfaceScale(int heightPx);

// The factor of sizes given in display pixels (the HUD's texts).
float interfaceScale();
// Display pixels per unit for sizes given in the virtual screen's units, which
// follow the display's height already: a factor above the automatic one grows
// them by as much again, one below it leaves them.
float interfaceUnitScale();
