// The player's tank as the World keeps it.
#pragma once

class GSprite;

const float TANK_MAX_LIFE = 200;
// How near a bullet must come to hit the tank.
const float TANK_HIT_RADIUS = 25;
// How near the tank must come to a landed crate to collect it.
const float CRATE_REACH = 70;

struct Player {
    float x = 400, y = 400;
    float hullAngle = 0;
    float turretAngle = 0;
    float aimX = 0, aimY = 0;  // the point the turret turns to, this tick's command
    float speed = 0;
    float maxSpeed = 3.0f;
    float dustTimer = 0;
    float printTimer = 0;
    float fireCooldown = 0;
    GSprite* hullSprite = nullptr;
    GSprite* turretSprite = nullptr;
    float life = TANK_MAX_LIFE;
};
