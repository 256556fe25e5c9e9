// Depths of the render list: larger is drawn later, on top. A falling crate
// uses its height instead, from above the turret down to DEPTH_CRATE_LANDED.
#pragma once

const float DEPTH_BACKGROUND = -1;
const float DEPTH_GROUND_MARK = -0.5f;  // track prints, craters, wreckage, zap bolts
const float DEPTH_CRATE_LANDED = -0.1f;
const float DEPTH_HULL = 1;
const float DEPTH_PROJECTILE = 2;
const float DEPTH_TURRET = 4;
const float DEPTH_LIGHT = 6;  // lights, dust, smoke, the laser beam, the target marker
const float DEPTH_EXPLOSION = 7;
const float DEPTH_OVERLAY = 10;  // the controls picture
const float DEPTH_GAME_OVER_PANEL = 11;  // last of all: a menu hides it
