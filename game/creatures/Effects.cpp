// The effect spawners. Still to come: they make nothing yet.
#include "game/creatures/Effects.h"

#include "game/creatures/Traps.h"
#include "game/shell/GameGlobals.h"

UInt8 DoDust(SInt16, SInt16, SInt8)
{
    return 0;
}
UInt8 DoLeaf(SInt16 h, SInt16 v, SInt8 direction)
{
    RecordEffect("DoLeaf", -1, 0, h, v, direction);
    return 0;
}
UInt8 DoSmokePuff(SInt16 h, SInt16 v)
{
    RecordEffect("DoSmokePuff", -1, 0, h, v, 0);
    return 0;
}
void DoSmokeCloud(SInt16 h, SInt16 v)
{
    RecordEffect("DoSmokeCloud", -1, 0, h, v, 0);
}
void DoFlash(SInt16, SInt16) {}
void NewFire(SInt16 h, SInt16 v)
{
    RecordEffect("NewFire", -1, 0, h, v, 0);
}
void CandleLight(SInt32 cell, SInt32 value, SInt16 h, SInt16 v, UInt8 flash)
{
    RecordEffect("CandleLight", cell, value, h, v, flash);
    extraNum = -1;
}
void DoPlatformCrush(SpriteGH* platform)
{
    RecordEffect("DoPlatformCrush", -1, 0, platform ? platform->rect.left : SInt16(0),
                 platform ? platform->rect.top : SInt16(0), 0);
}

FireSmokeCall lastFireSmoke{};

void DoFireSmoke(Rect* r, SInt16 count)
{
    if (r) lastFireSmoke.rect = *r;
    lastFireSmoke.count = count;
    lastFireSmoke.calls++;
}
void DoSmallFlames(Rect*, SInt16) {}
void DoDragonFire(SInt16, SInt16, SInt8, UInt8) {}
void DoPoisonGas(SInt16 h, SInt16 v, SInt8 direction, UInt8 vertical)
{
    RecordEffect("DoPoisonGas", -1, vertical, h, v, direction);
}
void MoveSpecials() {}
void DrawGradientRGB(GradientRGB*, mac::PixMapHandle, Rect*) {}
