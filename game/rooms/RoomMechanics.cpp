// Room mechanics: doors and gates, switches and lifts.
// Still to come: these bodies do nothing yet.
#include "game/rooms/RoomMechanics.h"

#include "game/shell/GameGlobals.h"

void AnimateDoor() {}
void AnimateSwitches() {}
void AnimateLifts() {}
void MoveLifts() {}
void BounceLifts() {}

ExitZone leftEXIT, rightEXIT, left2EXIT, right2EXIT, chopLeftEXIT, chopRightEXIT;

std::vector<MechanicsCall> mechanicsCALLS;

void ClearMechanicsCalls()
{
    mechanicsCALLS.clear();
}

UInt8 DoSwitchPiece(UInt16 cell, UInt8 force)
{
    mechanicsCALLS.push_back({"DoSwitchPiece", cell, force});
    return 0;
}
void DoPullChain(SInt32 cell)
{
    mechanicsCALLS.push_back({"DoPullChain", cell, 0});
}
void DoPullSwitch(SInt32 cell)
{
    mechanicsCALLS.push_back({"DoPullSwitch", cell, 0});
}
void OpenDoor(SInt32 cell, UInt8 flag)
{
    mechanicsCALLS.push_back({"OpenDoor", cell, flag});
}
void OpenSquareDoor(SInt32 cell, UInt8 flag)
{
    mechanicsCALLS.push_back({"OpenSquareDoor", cell, flag});
}
void OpenLock(SInt32 cell)
{
    mechanicsCALLS.push_back({"OpenLock", cell, 0});
}
void DoBarrier(SInt32, UInt16, UInt8, UInt8) {}
void DoSwitchAction(SInt8 action, SInt32 piece, UInt8)
{
    mechanicsCALLS.push_back({"DoSwitchAction", action, piece});
}
void SetMoonGatePieces(SInt32, UInt8, UInt8) {}
void OpenMoonGate(SInt32 cell)
{
    mechanicsCALLS.push_back({"OpenMoonGate", cell, 0});
}
void RevealSecret(SInt16 column, SInt16 row, Rect*)
{
    mechanicsCALLS.push_back({"RevealSecret", SInt32(row) * mainLEVEL.sizeX + column, 0});
}
void NewLift(SInt32 cell, SInt16, SInt16, SInt16 stamp)
{
    mechanicsCALLS.push_back({"NewLift", cell, stamp});
    liftNum = -1;
}
void SlidePlatform(SInt32 cell, Rect, SInt8, UInt8, SInt16 shift)
{
    mechanicsCALLS.push_back({"SlidePlatform", cell, shift});
    liftNum = -1;
}

UInt8 CheckLifts(SInt16 h, SInt16 v)
{
    auto inside = [](const Rect& r, SInt16 x, SInt32 y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    for (liftNum = 15; liftNum >= 0; --liftNum) {
        const SpriteGH& lift = _LIFT[UInt32(liftNum)];
        if (!lift.on || !lift.solid) continue;
        if (inside(lift.realRect, h, v) || inside(lift.realRect, h, SInt32(v) - 8)) return 1;
    }
    return 0;
}

void CloseDoor(SInt32 cell, UInt16 lock)
{
    mechanicsCALLS.push_back({"CloseDoor", cell, lock});
}
void CloseSecret(SInt32 cell, SInt16 layer)
{
    mechanicsCALLS.push_back({"CloseSecret", cell, layer});
}
void CloseGate(SInt32 cell)
{
    mechanicsCALLS.push_back({"CloseGate", cell, 0});
}
void CloseMoonGate(SInt32 cell)
{
    mechanicsCALLS.push_back({"CloseMoonGate", cell, 0});
}

unsigned char jumpPuzzleREVEAL = 0;

UInt8 inMAZE = 0;
UInt8 inLABY = 0;
UInt8 mazeSliceCHANGE = 0;
UInt8 allORBS = 0;
SInt16 secretDelay = 0;
