// Lifts: moving platforms made from their markers, carrying their riders,
// turned at walls, stoppers and each other; sliding platforms, the rope
// winch and floating logs.
// Still to come: NewLift and SlidePlatform only record their calls; nothing
// moves yet.
#include "game/rooms/Lifts.h"

#include "game/rooms/RoomMechanics.h"
#include "game/shell/GameGlobals.h"

void NewLift(SInt32 cell, SInt16, SInt16, SInt16 stamp)
{
    mechanicsCALLS.push_back({"NewLift", cell, stamp});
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

void MoveLifts() {}
void BounceLifts() {}
void AnimateLifts() {}

void SlidePlatform(SInt32 cell, Rect, SInt8, UInt8, SInt16 shift)
{
    mechanicsCALLS.push_back({"SlidePlatform", cell, shift});
    liftNum = -1;
}

void DropRopeWinch(SInt32) {}
