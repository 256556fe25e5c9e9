// Everything that flies: the table of projectile kinds and the record of one shot.
#pragma once

#include <cstdint>

class GSprite;

// A projectile's kind is its row of PROJECTILE_KINDS.
enum ProjectileKind {
    PROJECTILE_MISSILE = 0,
    PROJECTILE_BULLET = 1,
    PROJECTILE_HOMING_MISSILE = 2,
    PROJECTILE_FLAME = 3,
};

// Which of a jeep's radii a projectile must come within to strike it.
enum HitReach {
    REACH_HIT,   // EnemyKind::hitRadius
    REACH_BODY,  // EnemyKind::bodyRadius
};

// What a projectile does to the jeep it strikes.
enum HitEffect {
    HIT_WEAR,   // one hit point off, the jeep explodes at none; the shot is spent
    HIT_BLAST,  // the jeep explodes and the blast takes the jeeps near it; the shot is spent
    HIT_BURN,   // the jeep explodes; the shot burns on, through at most one jeep a tick
};

// What every projectile of one kind shares. A path with a count is the stem of
// numbered files: one of stem1 to stemN, picked by a roll.
struct ProjectileKindInfo {
    const char* name;
    float speed;            // per tick
    float life;             // ticks in flight
    HitReach reach;
    HitEffect hit;
    const char* picture;
    int pictureCount;       // 0: the picture is one file
    float scale;            // of the picture at launch
    int scaleRoll;          // a rolled scale spans this many hundredths round `scale`; 0: none
    float growTo;           // the scale it grows to over growTicks; 0: it keeps its size
    float growTicks;
    float alpha;            // at launch
    float fadeTicks;        // it fades out over these; 0: never
    bool motionBlur;
    const char* launchSound;  // null: the gun that fires it makes the noise
    float launchGain;
    const char* hitSound;     // played when it strikes a jeep; null: none
    int hitSoundCount;
    float hitGain;
};

extern const ProjectileKindInfo PROJECTILE_KINDS[];
extern const int PROJECTILE_KIND_COUNT;

struct Projectile {
    float x = 0, y = 0;
    float angle = 0;
    float speed = 16;
    GSprite* sprite = nullptr;
    float lifetime = 100;
    int32_t kind = 0;  // a row of PROJECTILE_KINDS
    bool dead = false;
    // The jeep a homing missile steers to, by id (0: none); a jeep purged since
    // is not found and counts as dead.
    int32_t targetId = 0;
};

const ProjectileKindInfo& kindOf(const Projectile* p);
