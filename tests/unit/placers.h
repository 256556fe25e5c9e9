// Jeeps and crates put straight into the World at a point, as the spawners would
// leave them there, for the tests that need one at a known place.
#pragma once

#include "render/draw.h"
#include "render/sprite.h"
#include "resources/resource.h"
#include "rules/crates.h"
#include "rules/jeeps.h"
#include "world/world.h"

// A jeep parked at a point, with the hit points and scale spawnJeep would give it.
inline Jeep* placeJeep(float x, float y, float hitPoints = 1, bool withSprite = false) {
    Jeep* j = new Jeep;
    j->id = world.nextJeepId++;
    j->x = x;
    j->y = y;
    j->hitPoints = hitPoints;
    j->scale = hitPoints * 0.1 + 0.9;
    j->steerTimer = 1000;  // keeps driving straight
    if (withSprite)
        j->sprite = addSprite(
            new GSprite(getBitmap("Data/Missing.png"), x, y, j->scale, 0, SOLID_WHITE));
    world.jeeps.push_back(j);
    return j;
}

// A crate still falling, or landed at the height landing leaves it, with the sprite
// spawnCrate starts it with (the box at twice its size).
inline Crate* placeCrate(float x, float y, int kind, bool landed) {
    Crate* c = new Crate;
    c->x = x;
    c->y = y;
    c->kind = kind;
    c->landed = landed;
    c->height = landed ? -0.1f : 6.0f;
    c->sprite = addSprite(
        new GSprite(getBitmap("Data/Graphics/Box.png"), x, y, 2, 0, SOLID_WHITE));
    world.crates.push_back(c);
    return c;
}
