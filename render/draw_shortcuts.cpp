/*
 * Keeps one program-wide set of shortcuts, read and replaced by copy.
 */
#include "render/draw_shortcuts.h"

static DrawShortcuts shortcuts;

DrawShortcuts drawShortcuts() { return shortcuts; }

void setDrawShortcuts(DrawShortcuts s) { shortcuts = s; }
