// Gates and side gates, energy barriers, spike walls, and the jump puzzle's
// platforms turned back.
// Still to come: these do nothing yet (CloseGate only records its call).
#include "game/rooms/Gates.h"

#include "game/rooms/RoomMechanics.h"

UInt8 OpenGate(SInt32, UInt8)
{
    return 0;
}

void CloseGate(SInt32 cell)
{
    mechanicsCALLS.push_back({"CloseGate", cell, 0});
}

UInt8 OpenSideGate(SInt32, UInt8, UInt8)
{
    return 0;
}

void CloseSideGate(SInt32, UInt8) {}

Rect DoBarrier(SInt32, UInt16, UInt8, UInt8)
{
    return Rect{};
}

UInt8 LowerSpikeWall(SInt32, SInt16)
{
    return 0;
}

UInt8 HideJumpPuzzle(SpriteGH*)
{
    return 0;
}

void MoveGate() {}
void AnimateBarrier() {}
