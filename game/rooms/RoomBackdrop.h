// Room backdrop: the sky behind a room's see-through pieces. The default
// day/night sky for a room without a sky map of its own, and the two
// background procedures the room drawing calls for every cell that shows
// background (declared with room entry, game/rooms/RoomEntry.h).
//
// The background procedures tile the room's back pixmap (scenePMAP) with
// the sky map's wrap size, shifted by the drift offsets and by the view
// position times the parallax factors. Remainders are floored, so negative
// offsets and positions wrap like positive ones; the wrap size is held to
// the back pixmap, so every source pixel lies inside it; a parallax factor
// that is negative, not finite or above kMaxSkyParallax counts as 0.
#pragma once

#include "platform/MacTypes.h"

// The horizontal and vertical parallax terms of the backdrop; both on.
extern UInt8 horzScrollON, vertScrollON;

// The largest parallax factor the backdrop takes.
constexpr double kMaxSkyParallax = 64.0;
// The factor as the backdrop uses it: 0 for a bad one.
double SkyParallax(double factor);

// The piece in layer 8 that asks for the tall sky.
constexpr UInt16 kTallSkyPiece = 5575;
