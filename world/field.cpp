/*
 * Works out the field's width from the round's aspect and carries points that leave the field to
 * its opposite side.
 */
#include "world/field.h"

#include "core/mathutil.h"
#include "world/world.h"

float fieldWidth(const World& w) { return VIRTUAL_HEIGHT * w.fieldAspect; }

void wrapAroundField(const World& world, float& x, float& y, float rightEntryInset) {
    const float w = fieldWidth(world);
    // With a width of 1000 and an inset of 10, x = -51 becomes 1040, within the right limit of
    // 1050, so the next test leaves it alone.
    if (x < -FIELD_MARGIN) x = w + FIELD_MARGIN - rightEntryInset;
    if (x > w + FIELD_MARGIN) x = -FIELD_MARGIN;
    if (y < -FIELD_MARGIN) y = VIRTUAL_HEIGHT + FIELD_MARGIN;
    if (y > VIRTUAL_HEIGHT + FIELD_MARGIN) y = -FIELD_MARGIN;
}
