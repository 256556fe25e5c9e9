// Settings.ini whose [Controls] leave Pause or Quit without a key: the first
// seconds of the run say so on screen, as the log does.
#pragma once

#include "input/bindings.h"

class GFont;

// At start-up, with the bindings just read.
void noteKeylessControls(const Bindings& bindings);
// The notice while it lasts, from `top` down (below the HUD's texts), as large as
// the window's width holds it; nothing once it is gone or when there is none.
void drawKeylessNotice(GFont* font, int W, float top);
// Where the notice drawn from `top` ends; `top` itself while none shows.
float keylessNoticeBottom(GFont* font, int W, float top);
