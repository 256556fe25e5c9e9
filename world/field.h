// The field the game plays on: the virtual view and the band around it.
#pragma once

struct World;

// How far past an edge things drive before they come back at the other side.
const float FIELD_MARGIN = 50;

// Puts a point more than the margin outside the field back in at the far side. One that
// leaves by the left edge re-enters `rightEntryInset` short of the right margin.
void wrapAroundField(const World& w, float& x, float& y, float rightEntryInset);

// The field's width in field units: its height times the round's aspect.
float fieldWidth(const World& w);
