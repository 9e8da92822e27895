// The mechanisms a room reset places.
// Still to come: these bodies only keep their calls.
#include "game/rooms/MechanismPlacement.h"

std::vector<PlacementCall> placementCALLS;

void PlaceTrapDoor(Rect r, SInt32 cell)
{
    placementCALLS.push_back({"PlaceTrapDoor", cell, 0, r});
}
void PlaceChains(SInt32 cell, Rect r)
{
    placementCALLS.push_back({"PlaceChains", cell, 0, r});
}
void PlaceGears(SInt32 cell, Rect r)
{
    placementCALLS.push_back({"PlaceGears", cell, 0, r});
}
void PlaceLaser(SInt32 cell, UInt16 stamp)
{
    placementCALLS.push_back({"PlaceLaser", cell, stamp, Rect{}});
}
void PlaceLogGenerator(SInt32 cell, Rect r)
{
    placementCALLS.push_back({"PlaceLogGenerator", cell, 0, r});
}
void PlaceCloud(Rect r)
{
    placementCALLS.push_back({"PlaceCloud", -1, 0, r});
}
void PlaceSwingBlade(Rect r, SInt32 cell)
{
    placementCALLS.push_back({"PlaceSwingBlade", cell, 0, r});
}
void PlaceChandelier(Rect r, SInt32 cell)
{
    placementCALLS.push_back({"PlaceChandelier", cell, 0, r});
}
void PlaceThrone(Rect r, SInt32 cell)
{
    placementCALLS.push_back({"PlaceThrone", cell, 0, r});
}
void PlaceCatapult(Rect r, SInt32 cell)
{
    placementCALLS.push_back({"PlaceCatapult", cell, 0, r});
}
void PlaceCogwheel(Rect r, SInt32 cell)
{
    placementCALLS.push_back({"PlaceCogwheel", cell, 0, r});
}
void PlaceFlag(Rect r, SInt32 cell)
{
    placementCALLS.push_back({"PlaceFlag", cell, 0, r});
}
void PlaceSwingRope(Rect r, SInt32 cell, UInt16 stamp)
{
    placementCALLS.push_back({"PlaceSwingRope", cell, stamp, r});
}
void PlacePounder(SInt32 cell, Rect r, UInt16 stamp)
{
    placementCALLS.push_back({"PlacePounder", cell, stamp, r});
}
