// The nuclear missile's white flash and its cloud on the screen. With Reduce
// flashing on they rise over several frames and the flash stays dimmer. That is
// the display's choice alone: the World fades them as ever and the screen follows
// its levels, so a round and its replay are the same either way.
#pragma once

// [Display] ReduceFlashing; off as shipped.
extern bool reduceFlashing;

// How strong the flash and the cloud are drawn, 0 to 1.
struct ShownNukeFlash {
    float flash = 0;
    float cloud = 0;
};

// The next frame's levels from the last frame's and the World's. Off, the World's
// as they are. On, each rises by a step a frame at most and falls as the World's
// does, the flash to a part of the World's.
ShownNukeFlash followNukeFlash(ShownNukeFlash shown, float worldFlash, float worldCloud,
                               bool reduce);
