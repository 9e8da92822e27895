// Hero control and movement: player input into hero steps, the hero's motion
// against the room mask, his hit-testable area and the side exits.
#include "game/hero/HeroControl.h"

#include "engine/app/Demo.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"

UInt8 duckKey = 0, downKey = 0, upKey = 0;
UInt8 teleportTrig = 0;

UInt8 PlayerKey(SInt8 n)
{
    // Through the recorder, so that demos record and replay the key; every
    // key is up while input is locked (scripted scenes drive heroINPUT).
    return !inputsLOCK && DemoKey(n) ? 1 : 0;
}

UInt8 HeroFellOutOfRoom()
{
    return HERO.conditionFlags[kCondDrowned] ? 1 : 0;
}

UInt32 checkFloorsCALLS = 0;

UInt8 CheckFloors(SpriteClass& sprite, SInt8 dx, SInt8 dy, UInt8 setLift)
{
    ++checkFloorsCALLS;
    const Point p = GetSpriteFloorPoint(sprite, 6);
    const SInt16 x = SInt16(p.h + dx);
    if (setLift) sprite.platform = nullptr;
    // A foot sunk up to 4 pixels into a floor still stands.
    if (WallPixel(mainLEVEL, x, SInt16(p.v + dy)) >= kFloorClass) return 1;
    if (WallPixel(mainLEVEL, x, SInt16(p.v - 4)) >= kFloorClass) return 1;
    if (CheckLifts(x, SInt16(p.v + dy))) {
        if (setLift) sprite.platform = &_LIFT[UInt32(liftNum)];
        return 1;
    }
    return 0;
}
