// The activators of the markers coming near the view.
// Still to come: these bodies only keep their calls.
#include "game/rooms/Activators.h"

std::vector<ActivatorCall> activatorCALLS;

namespace {

void Record(const char* name, SInt32 cell, UInt16 stamp, const Rect& r, SInt16 a = 0, SInt16 b = 0, SInt16 c = 0)
{
    if (activatorCALLS.size() >= kMaxActivatorCalls) return;
    activatorCALLS.push_back({name, cell, stamp, r, {a, b, c}});
}

}  // namespace

void ClearActivatorCalls()
{
    activatorCALLS.clear();
}

void ActivateItem(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateItem", cell, stamp, r);
}
UInt8 ActivateBat(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateBat", cell, stamp, r);
    return 0;
}
void ActivateStalactite(SInt32 cell, Rect r, UInt16 stamp)
{
    Record("ActivateStalactite", cell, stamp, r);
}

void ActivateTorch(Rect r, SInt32 cell, UInt16 stamp, UInt8 flame, SInt8 drop, UInt8 half)
{
    Record("ActivateTorch", cell, stamp, r, flame, drop, half);
}
void ActivateOrbShine(Rect r, SInt32 cell, UInt16 piece)
{
    Record("ActivateOrbShine", cell, piece, r);
}
void ActivateMace(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateMace", cell, stamp, r);
}
void ActivateCrossbow(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateCrossbow", cell, stamp, r);
}
void ActivateRowBoat(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateRowBoat", cell, stamp, r);
}

void ActivateWhipHench(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateWhipHench", cell, stamp, r);
}
void ActivateShovHench(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateShovHench", cell, stamp, r);
}
void ActivateRockHench(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateRockHench", cell, stamp, r);
}
void ActivateGuard(Rect r, SInt32 cell, UInt16 stamp, UInt8 villain)
{
    Record("ActivateGuard", cell, stamp, r, villain);
}
void ActivateSlaves(Rect r, SInt32 cell, UInt16 piece)
{
    Record("ActivateSlaves", cell, piece, r);
}

void ActivateBook(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateBook", cell, stamp, r);
}
void ActivateBottle(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateBottle", cell, stamp, r);
}
void ActivateMosquito(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateMosquito", cell, stamp, r);
}
void ActivatePlantPod(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivatePlantPod", cell, stamp, r);
}
void ActivateCrow(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateCrow", cell, stamp, r);
}
void ActivateSpider(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateSpider", cell, stamp, r);
}
void ActivateRat(Rect r, SInt32 cell, UInt16 stamp, SInt8 kind)
{
    Record("ActivateRat", cell, stamp, r, kind);
}
void ActivateSnake(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateSnake", cell, stamp, r);
}
void ActivateGrub(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateGrub", cell, stamp, r);
}

void ActivateMutant(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateMutant", cell, stamp, r);
}
void ActivateMutantParachute(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateMutantParachute", cell, stamp, r);
}
void ActivateEye(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateEye", cell, stamp, r);
}
void ActivateBroom(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateBroom", cell, stamp, r);
}
void ActivateBucket(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateBucket", cell, stamp, r);
}
void ActivateWarthog(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateWarthog", cell, stamp, r);
}
void ActivateFireJet(Rect r, SInt32 cell, UInt16 stamp)
{
    Record("ActivateFireJet", cell, stamp, r);
}
