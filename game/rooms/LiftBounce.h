// Lift turning: after the lifts moved, each moving lift is turned back when
// its leading edge met a wall, the room's edge, another lift or one of the
// room's stoppers (stopLIST). A lift in a wall is first pulled back out of
// it with its riders; one at a stopper is snapped beside the stopper.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// Every active, solid lift that is not a floating log, chain lift, boat or
// tombstone, from slot 15 down, is tested and turned. Once any lift has
// turned off another this tick, the lifts handled after it skip the
// stoppers.
void BounceLifts();
// The probe point (v, h) of the lift's leading edge, from its real rect:
// one pixel left of it (moving left), on its right edge (moving right) or
// its centre; one pixel above it (moving up), 24 pixels below its bottom
// (moving down) or its centre.
Point CalcLiftCheck(const SpriteGH* lift);
// Moves the lift and its real rect by d pixels across (AdjustLiftH) or down
// (AdjustLiftV), adds d to *total and moves the probe by minus the lift's
// direction on that axis.
void AdjustLiftH(SpriteGH* lift, SInt8 d, SInt16* probeH, SInt16* total);
void AdjustLiftV(SpriteGH* lift, SInt8 d, SInt16* probeV, SInt16* total);
// Turns the current lift (liftNum) back on both axes; with a stopper rect it
// is then put beside the rect, a large platform's width away from it on the
// side it now heads to, fitted to its frame about that span's centre, and
// its riders move by the change of its centre.
void BounceLift(const Rect* stopRect);
