// The enemies: the table of kinds and the record of one jeep in the field.
#pragma once

class GSprite;

#include <cstdint>

// What every enemy of one kind shares. The jeep is the one kind so far.
struct EnemyKind {
    const char* name;
    const char* animation;  // the folder of its animation set
    float bodyRadius;       // its size for ramming, flames and the laser, at scale 1
    float hitRadius;        // its size for bullets and missiles, at scale 1
    float firingRange;      // it shoots at a living tank nearer than this
    float startSpeed;       // top speed in its first tick
    float cruiseSpeed;      // top speed after that
    int hitPointsDie;       // hit points: a roll of 1 to this, less 5, at least 1
    const char* shotSound;
    float score;            // added when destroyed, times its scale
};

const int JEEP_KIND = 0;
extern const EnemyKind ENEMY_KINDS[];
extern const int ENEMY_KIND_COUNT;

struct Jeep {
    int32_t id = 0;
    int32_t kind = JEEP_KIND;  // a row of ENEMY_KINDS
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

const EnemyKind& kindOf(const Jeep* jeep);
