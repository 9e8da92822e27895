// Moths: the generator that anchors a pair, and their flutter.
//
// A moth is a _FLY sprite in mothFRAME (wings up, wings down) steered in
// 24.8 fixed point (posH, posV; velH, velV) about its generator's point.
// Its brightness is `glow` (32 to 48, stepping by animDir); `mode` 1 makes
// its colour follow it.
#include "game/creatures/Moths.h"

#include <algorithm>

#include "engine/core/ProgramUtils.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Activators.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr SInt16 kDim = 32, kBright = 48;
constexpr SInt32 kSteer = 128;      // half a pixel a tick, each tick
constexpr SInt32 kMaxSpeed = 1024;  // 4 px a tick

// The target coordinate: one time in four it is jittered by -3..+4.
SInt16 Jitter(SInt16 at)
{
    if ((SubRandom() & 3) != 0) return at;
    return SInt16(at + SInt16(UInt32(SubRandom()) & 7) - 3);
}

SInt32 Steer(SInt32 speed, SInt16 at, SInt16 target)
{
    if (at > target) speed -= kSteer;
    if (at < target) speed += kSteer;
    return std::clamp(speed, -kMaxSpeed, kMaxSpeed);
}

// Flown into a ceiling: pushed down out of it, and bounced back at two
// thirds of its climb. A moth inside a solid that reaches the room's
// bottom is put back where it was.
void LeaveCeiling(SpriteGH& moth)
{
    const SInt16 h = CentreX(moth.rect);
    const auto inCeiling = [&moth, h] { return WallPixel(mainLEVEL, h, moth.rect.top) >= kFloorClass; };
    if (!inCeiling()) return;
    SInt16 pushed = 0;
    const bool out = WalkInRoom(mainLEVEL, [&] {
        if (!inCeiling()) return false;
        OffsetSprite_GH(moth, 0, 1);
        ++pushed;
        return true;
    });
    if (!out) OffsetSprite_GH(moth, 0, SInt16(-pushed));
    moth.posH = SInt32(CentreX(moth.rect)) * 256;
    moth.posV = SInt32(CentreY(moth.rect)) * 256;
    moth.velV = -moth.velV / 3 * 2;
}

}  // namespace

void ActivateMoths(SInt32 cell, UInt16 stamp, SInt16 h, SInt16 v)
{
    if (!FindFreeSlot(_GENER, generNum)) return;
    const SInt8 self = generNum;
    UInt8 useLight = 0;
    CheckBasicOptionTags(cell, "Flies", "Use Light", &useLight);
    Generator& g = _GENER[UInt32(self)];
    g.Reset();
    g.enabled = 1;
    g.pointH = h;
    g.pointV = v;
    g.spawnType = mothFRAME_ID;
    for (SInt8 k = 0; k < 2; ++k) {
        if (!FindFreeSlot(_FLY, flyNum)) continue;
        SpriteGH& moth = _FLY[UInt32(flyNum)];
        moth.Reset();
        StartAction(moth, mothFRAME_ID);
        moth.frameIndex = SInt8(k == 0 ? 1 : 0);  // the pair beats in opposite phase
        const UInt32 dv = UInt32(SubRandom()) & 15, dh = UInt32(SubRandom()) & 15;
        CentreSprite(moth, SInt16(h + SInt16(dh) - 7), SInt16(v + SInt16(dv) - 7));
        moth.Activate();
        moth.posH = SInt32(CentreX(moth.rect)) * 256;
        moth.posV = SInt32(CentreY(moth.rect)) * 256;
        moth.glow = SInt8(moth.frameIndex == 1 ? 40 : kDim);
        moth.animDir = 1;
        moth.generator = self;
        moth.mode = useLight ? 1 : 0;
    }
    TakeStamp(g, cell, stamp);
}

void MoveMoth()
{
    if (flyNum < 0 || UInt32(flyNum) >= _FLY.Size()) return;
    SpriteGH& moth = _FLY[UInt32(flyNum)];
    if (moth.generator < 0 || UInt32(moth.generator) >= _GENER.Size()) return;
    const Generator& g = _GENER[UInt32(moth.generator)];
    moth.frameIndex = SInt8(1 - moth.frameIndex);
    const SInt16 targetH = Jitter(g.pointH);
    const SInt16 targetV = Jitter(g.pointV);
    moth.glow = SInt8(moth.glow + moth.animDir);
    if (moth.glow == kDim || moth.glow == kBright) moth.animDir = SInt8(-moth.animDir);
    if (moth.mode) moth.spriteColor.SetBright(moth.glow);
    moth.velH = Steer(moth.velH, CentreX(moth.rect), targetH);
    moth.velV = Steer(moth.velV, CentreY(moth.rect), targetV);
    LeaveCeiling(moth);
    moth.posH += moth.velH;
    moth.posV += moth.velV;
    CentreSprite(moth, SInt16(moth.posH >> 8), SInt16(moth.posV >> 8));
    CalculateMoveDelta(moth);
}
