// Every number the automatic render scale is tuned by, in one place. Time
// shares are of the frame budget (one period of the frame timer) unless said.
#pragma once

// The ladder of scales: the setting and auto both use it, so the off-screen
// picture is not remade for a hair.
const float RENDER_SCALE_MIN = 0.5f;  // below it the field turns to mush
const float GOVERNOR_STEP = 0.05f;
const int GOVERNOR_SCALES = (int)((1 - RENDER_SCALE_MIN) / GOVERNOR_STEP + 1.5f);  // MIN to 1

// Auto keeps the field at least this big: a full-HD display may halve it, one
// near the shipped 1024 x 768 keeps its full picture.
const float GOVERNOR_LEAST_WIDTH = 960;
const float GOVERNOR_LEAST_HEIGHT = 540;
// A floor above this stays at full size: a step or two down costs the
// scale-up and saves little.
const float GOVERNOR_WHOLE_ABOVE = 0.9f;

// A third of a second at 60 Hz: long enough to say what a scene costs, short
// enough to drop before a fight has been late for long.
const int GOVERNOR_WINDOW = 20;
// The longest frames of a window are not counted, so one stall (a file
// written, a replay skipped ahead) says nothing.
const int GOVERNOR_LEFT_OUT = 2;

// A window this busy is late. Below the whole budget: a window's mean hides
// the frames above it that miss the timer.
const double GOVERNOR_LATE = 0.92;
// A drop aims to leave this much, so that the next heavier moment still fits.
const double GOVERNOR_AIM = 0.75;
// A drop is made, and kept, only if it leaves at most this share of the busy
// time before it: a smaller gain is within the noise, and blurs the field for nothing.
const double GOVERNOR_DROP_GAIN = 0.95;

// Roomy windows in a row before a rise: a second, so a lull in the fight does
// not raise the scale only for the next wave to drop it.
const int GOVERNOR_ROOMY_WINDOWS = 3;
// A rise must be foreseen to fit in this share, well below LATE: the model
// is only a guess, and a rise that turns out late is a swing.
const double GOVERNOR_ROOM = 0.7;

// After a change that did not pay, none that way for this many windows
// (5 seconds), twice as long after each further one up to the most (80
// seconds): a scene where no drop pays is blurred only for a window now and then.
const int GOVERNOR_HOLD_FIRST = 15;
const int GOVERNOR_HOLD_MAX = 240;
// A window this much busier than the one before the failed drop is a heavier
// scene: the hold on drops ends, it deserves a try of its own.
const double GOVERNOR_HOLD_BREAK = 1.25;
