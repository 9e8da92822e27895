// The mechanisms a room reset places from their markers: trap doors, chains,
// gears, lasers, log generators, clouds, blades, chandeliers, the throne,
// catapults, cogwheels, flags, swinging ropes and pounders. r is the marker
// cell's room rect.
#pragma once

#include <vector>

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

void PlaceTrapDoor(Rect r, SInt32 cell);
void PlaceChains(SInt32 cell, Rect r);
void PlaceGears(SInt32 cell, Rect r);
void PlaceLaser(SInt32 cell, UInt16 stamp);
void PlaceLogGenerator(SInt32 cell, Rect r);
void PlaceCloud(Rect r);
void PlaceSwingBlade(Rect r, SInt32 cell);
void PlaceChandelier(Rect r, SInt32 cell);
void PlaceThrone(Rect r, SInt32 cell);
void PlaceCatapult(Rect r, SInt32 cell);
void PlaceCogwheel(Rect r, SInt32 cell);
void PlaceFlag(Rect r, SInt32 cell);
void PlaceSwingRope(Rect r, SInt32 cell, UInt16 stamp);
void PlacePounder(SInt32 cell, Rect r, UInt16 stamp);

// Until the mechanisms are built each call is kept here, in order: the
// routine's name, its cell (-1 for PlaceCloud), its stamp (0 for those that
// take none) and its rect.
struct PlacementCall {
    const char* name;
    SInt32 cell;
    UInt16 stamp;
    Rect r;
};
extern std::vector<PlacementCall> placementCALLS;
