// The field the game plays on: the virtual view and the band around it.
#pragma once

// How far past an edge things drive before they come back at the other side.
const float FIELD_MARGIN = 50;

// Puts a point more than the margin outside the field back in at the far side. One that
// leaves by the left edge re-enters `rightEntryInset` short of the right margin.
void wrapAroundField(float& x, float& y, float rightEntryInset);
