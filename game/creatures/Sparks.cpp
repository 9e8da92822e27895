#include "game/creatures/Sparks.h"

#include <algorithm>
#include <limits>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"

namespace {

constexpr SInt32 kOnePixel = 256;
constexpr SInt32 kSubStep = 8 * kOnePixel;  // the longest fall between two mask reads
constexpr SInt16 kSolidAbove = 139;

// The whole pixel of a 24.8 coordinate, held to the 16-bit range of the mask
// reads (which read beyond the room at its edge anyway).
SInt16 Pixel(SInt32 fixed)
{
    return SInt16(std::clamp<SInt32>(fixed >> 8, std::numeric_limits<SInt16>::min(),
                                     std::numeric_limits<SInt16>::max()));
}
SInt16 ClassAt(const Spark& s, SInt16 up = 0)
{
    return WallPixel(mainLEVEL, Pixel(s.h), SInt16(Pixel(s.v) - up));
}
bool Solid(SInt16 maskClass)
{
    return maskClass > kSolidAbove;
}

SInt16 NormalAngle(SInt16 angle)
{
    while (angle < 0) angle = SInt16(angle + 360);
    while (angle > 360) angle = SInt16(angle - 360);
    return angle;
}

// The landed spark: out when it is embedded, else lifted onto the surface
// and sent back up at three quarters of its speed.
void Bounce(Spark& s)
{
    if (Solid(ClassAt(s, 4))) {
        s.on = 0;
        return;
    }
    // The solid pixel 4 px up was not, so this walk ends within 4 steps; it
    // goes through the room's walk all the same.
    WalkInRoom(mainLEVEL, [&s] {
        if (!Solid(ClassAt(s))) return false;
        s.v -= kOnePixel;
        if ((s.v >> 8) < 0) {
            s.on = 0;
            return false;
        }
        return true;
    });
    s.velV = -(3 * s.velV) / 4;
}

void MoveSpark(Spark& s)
{
    s.h += s.velH;
    const bool probes = gamePLAY && s.gravity && s.velV > 0;
    bool landed = false;
    for (SInt32 d = s.velV; d != 0;) {
        const SInt32 step = std::clamp(d, -kSubStep, kSubStep);
        s.v += step;
        d -= step;
        if (!probes) continue;
        const SInt16 c = ClassAt(s);
        if (c == kWaterClass || c == kSwampWaterClass) {
            s.on = 0;
            break;
        }
        if (Solid(c)) {
            landed = true;
            break;
        }
    }
    if (landed) Bounce(s);
    s.velH = s.velH * 7 / 8;
    s.velV = s.velV * 7 / 8;
    if (s.gravity) s.velV += SInt32(s.speedFactor) * 32;
    s.color.alpha = UInt16(s.color.alpha - 1);
    if (SInt16(s.color.alpha) <= 0) s.on = 0;
}

}  // namespace

void DoSparks(SInt16 count, SInt16 speedMin, SInt16 speedMax, const RGBAColor* color, SInt16 h, SInt16 v, UInt8 fade,
              SInt16 angleMin, SInt16 angleMax, UInt8 gravity)
{
    if (gamePLAY && Solid(WallPixel(mainLEVEL, h, v))) return;
    for (sparkNum = SInt16(_SPARK.Size() - 1); sparkNum >= 0 && count > 0; --sparkNum) {
        Spark& s = _SPARK[UInt32(sparkNum)];
        if (s.on) continue;
        --count;
        s.h = SInt32(h) * kOnePixel;
        s.v = SInt32(v) * kOnePixel;
        s.angle = NormalAngle(angleMin != angleMax ? SInt16(RandomRange(angleMin, angleMax))
                                                   : SInt16(UInt32(SubRandom()) % 360));
        s.speedFactor = speedMin != speedMax ? UInt8(RandomRange(SInt8(speedMin), SInt8(speedMax))) : UInt8(speedMin);
        s.color = *color;
        if (gravity) SubRandom();
        s.on = 1;
        s.gravity = gravity;
        if (fade) s.color.alpha = UInt16(s.color.alpha - (UInt32(SubRandom()) & 15));
        s.speed = s.velH = s.velV = 0;
        if (s.speedFactor == 0) continue;
        s.speed = SInt32(kOnePixel + UInt32(SubRandom()) % (UInt32(s.speedFactor) * kOnePixel));
        s.velH = s.speed * Cos360(s.angle) >> 8;
        s.velV = s.speed * Sin360(s.angle) >> 8;
    }
}

void MoveSparks()
{
    for (sparkNum = SInt16(_SPARK.Size() - 1); sparkNum >= 0; --sparkNum) {
        Spark& s = _SPARK[UInt32(sparkNum)];
        if (s.on) MoveSpark(s);
    }
}
