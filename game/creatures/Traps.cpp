// Traps, hazards and effects.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Traps.h"

#include "game/shell/GameGlobals.h"

namespace {
std::vector<ThrowRockCall> throwRockCalls;
}

void MoveBricks() {}
void MoveTraps() {}
void MoveRopes() {}
void DoSmallFlames(Rect*, SInt16) {}
FireSmokeCall lastFireSmoke{};

void DoFireSmoke(Rect* r, SInt16 count)
{
    if (r) lastFireSmoke.rect = *r;
    lastFireSmoke.count = count;
    lastFireSmoke.calls++;
}
void DoDust(SInt16, SInt16, SInt8) {}
UInt8 DoSplash(SInt16, SInt16, SInt16, SInt16, SInt16, UInt8, SInt32) { return 0; }

void ThrowRock()
{
    throwRockCalls.push_back({HERO.aimAngle, HERO.heldSprite ? HERO.heldSprite->action : SInt16(0)});
}
const std::vector<ThrowRockCall>& ThrowRockCalls()
{
    return throwRockCalls;
}
void ClearThrowRockCalls()
{
    throwRockCalls.clear();
}

void DoSparks(SInt16, SInt16, SInt16, const RGBAColor*, SInt16, SInt16, UInt8, SInt16, SInt16, UInt8) {}

CrashChopperCall lastCrashChopper{};

void CrashChopper(SInt16 h, SInt16 v)
{
    lastCrashChopper.h = h;
    lastCrashChopper.v = v;
    lastCrashChopper.count++;
}
