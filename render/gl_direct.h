// What the game asks of the OpenGL driver directly, past Allegro: its framebuffer
// blit, where it has one (on a software renderer a blit between two pictures of
// one size is a memory copy, and one into the window still costs less than a
// textured quad), and waiting for the drawing to finish.
#pragma once

#include <allegro5/allegro.h>

// Tests turn the blits off to compare them with the drawing.
extern bool blitsAllowed;
extern long blitCount;

// Copies the whole of `source`, at its own size or stretched to w x h (nearest
// texel), into the target bitmap with its top left at (left, top), in the
// target's pixels, without blending. False, and nothing copied, when the driver
// cannot: the caller draws instead. Only for opaque copies: nothing under it shows.
bool blitOnto(ALLEGRO_BITMAP* source, int left, int top, int w, int h);

// Waits until everything drawn so far is on the target.
void finishDrawing();
