// The enemy record: a jeep that wanders the field and shoots at the tank.
#pragma once

class GSprite;

// A jeep's size for ramming, flames and the laser, at scale 1.
const float JEEP_BODY_RADIUS = 40;
// A jeep's size for bullets and missiles, at scale 1.
const float JEEP_HIT_RADIUS = 15;
// Jeeps shoot at a living tank nearer than this.
const float JEEP_FIRING_RANGE = 500;

struct Jeep {
    float x = 0, y = 0;
    float heading = 0;
    float aimAngle = 0;
    float speed = 0;
    float maxSpeed = 5.0f;
    float printTimer = 0;
    float shotCooldown = 0;
    float hitPoints = 1;
    float scale = 1;
    GSprite* sprite = nullptr;
    bool turningLeft = false;
    bool turningRight = false;
    float steerTimer = 0;
    bool dead = false;
};
