// The extras' drivers: one logic tick and one animation tick of the room's
// extras and the movers they call.
#pragma once

// One logic tick of the extras (mugs, room extras, torches, items, bombs,
// moths), then the fireballs, spells, marker, sparks and clouds, then the
// spike wall.
void MoveExtras();
// One animation tick of the extras, items, explosions, dividing brooms, the
// catapult's cog, the fireplace and the sky's stars.
void AnimateExtras();
