// A crate that drops into the field with a pickup inside.
#pragma once

#include <cstdint>

class GSprite;

struct Crate {
    float x = 0, y = 0;
    float height = 6.0f;
    float spin = 0;
    int32_t kind = 0;
    GSprite* sprite = nullptr;
    float life = 100;
    bool collected = false;
    bool landed = false;
};

// Crates nobody collects (a Game Over screen left on) would pile up for ever:
// a new one never makes more than this many, the oldest landed ones fade away first.
const int MAX_LYING_CRATES = 12;
