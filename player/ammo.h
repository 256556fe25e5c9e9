// Ammunition of the selected weapon slot.
#pragma once

// The missile: it never runs out, and an emptied weapon falls back to it.
const int UNLIMITED_SLOT = 0;

// Takes rounds from the selected slot; an emptied slot falls back to the missile.
void consumeAmmo(int amount);
