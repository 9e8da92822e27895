// Floating logs: bobbing, tipping over a lip, plunging and coming back up.
#include "game/rooms/Logs.h"

#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/creatures/Splashes.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

// The last frame a falling log moves sideways on, and the frame it stops
// drifting at.
constexpr SInt8 kLastDriftFrame = 8;
constexpr SInt8 kStillFrame = 6;
constexpr SInt32 kFallLimit = 24;

bool IsLip(UInt16 piece)
{
    return (piece >= 16188 && piece < 16208) || (piece >= 16700 && piece < 16720);
}

bool IsWater(SInt16 wall)
{
    return wall == kWaterClass || wall == kSwampWaterClass;
}

// The room's bounds with the bottom 8 pixels under the water line.
Rect WaterClip(SInt16 waterLine)
{
    Rect clip = RoomBounds(mainLEVEL);
    clip.bottom = SInt16(waterLine + 8);
    return clip;
}

// The layer-6 piece under the point 8 pixels behind the log's centre, at its
// bottom; 0 outside the room.
UInt16 PieceBehind(const SpriteGH& log)
{
    const SInt16 h = SInt16(CentreX(log.rect) - log.facing * 8), v = log.rect.bottom;
    const Rect& room = RoomBounds(mainLEVEL);
    if (h < room.left || h >= room.right || v < room.top || v >= room.bottom) return 0;
    return mainLEVEL.GetPiece(6, mainLEVEL.GetPieceNumber(h, v));
}

void TipOver(SpriteGH& log)
{
    AlignNextAction(&log, logfallFRAME_ID, 0, 0, -1);
    log.solid = 0;
    OffsetSprite_GH(log, SInt16(log.velH), 0);
    log.ResetClip();
    if (HERO.platform == &log) {
        HERO.facing = log.facing;
        HERO.flipH = log.facing == -1 ? 1 : 0;
        HeroMidAir(1);
    }
}

void MoveFloatingLog(SpriteGH& log)
{
    BobLog();
    if (IsLip(PieceBehind(log))) TipOver(log);
    if (RectsOverlap(log.rect, warpRectLEFT) || RectsOverlap(log.rect, warpRectRIGHT)) return;
    log.CheckInBounds();
    if (!log.inBounds) log.on = 0;
}

void MoveFallingLog(SpriteGH& log)
{
    if (log.frameIndex <= kLastDriftFrame) {
        OffsetSprite_GH(log, SInt16(log.velH), 0);
        if (log.frameIndex >= 4 && log.frameIndex <= kStillFrame) OffsetSprite_GH(log, SInt16(log.velH), 0);
    }
    if (log.velV < kFallLimit) log.velV += log.frameIndex <= kStillFrame ? 1 : 2;
    log.CheckInBounds();
    if (!log.inBounds) log.on = 0;
}

// Back to a floating log at its water line.
void Resurface(SpriteGH& log)
{
    log.prevAction = logfallFRAME_ID;
    StartAction(log, logfloatFRAME_ID);
    const Frame* f = log.CurrentFrame();
    FitRectToFrame(&log.rect, f, 0, 0);
    log.velH = 2 * log.facing;
    log.solid = 1;
    log.animDir = 1;
    log.velV = 0;
    const SInt16 top = log.rect.top;
    if (f) CenterRectToFrame(&log.rect, CentreX(log.rect), SInt16(log.fallTop + 8), f);
    const SInt16 shift = SInt16(log.rect.top - top);
    for (UInt32 i = 0; i < log.parts.Size(); ++i)
        if (log.parts[i].on) mac::OffsetRect(&log.parts[i].rect, 0, shift);
    log.clipRect.bottom = SInt16(log.fallTop + 8);
}

}  // namespace

void BobLog()
{
    SpriteGH& log = _LIFT[UInt32(liftNum)];
    const SInt16 centre = CentreY(log.rect), line = log.fallTop;
    if (centre < line)
        log.velV = log.velV >= -1 ? log.velV + 1 : -1;
    else if (centre > line)
        log.velV -= log.velV > 1 ? 2 : 1;
}

void MoveLog(SpriteGH& log)
{
    if (log.action == logfloatFRAME_ID)
        MoveFloatingLog(log);
    else if (log.animDir == 1)
        MoveFallingLog(log);
    else
        BobLog();
}

void PlungeLog(SpriteGH& log)
{
    if (log.action != logfallFRAME_ID || log.animDir != 1) return;
    if (!IsWater(WallPixel(mainLEVEL, CentreX(log.rect), log.rect.bottom))) return;
    const Rect& room = RoomBounds(mainLEVEL);
    WalkSpriteInRoom(mainLEVEL, log, 0, -1, [&] {
        return log.rect.bottom > room.top && IsWater(WallPixel(mainLEVEL, CentreX(log.rect), log.rect.bottom));
    });
    DoSplash(splashFRAME_ID, CentreX(log.rect), SInt16(log.rect.bottom + 8), 0, 0, 1, 65536);
    log.fallTop = log.rect.bottom;
    log.velV = 8;
    log.animDir = -1;
    log.clipRect = WaterClip(log.fallTop);
    OffsetSprite_GH(log, SInt16(log.velH), SInt16(log.velV));
}

void AnimateLog(SpriteGH& log)
{
    if (log.animDir == 1) {
        if (log.frameIndex <= kLastDriftFrame) {
            AlignNextStep(&log, 0, -1);
            if (log.frameIndex == kStillFrame) log.velH = 0;
        }
        return;
    }
    if (log.frameIndex == 0) {
        Resurface(log);
        return;
    }
    log.frameIndex = SInt8(std::max(0, log.frameIndex - 2));
    const SInt8 keep = log.facing == -1 ? -1 : log.facing == 1 ? 1 : 0;
    FitRectToFrame(&log.rect, log.CurrentFrame(), keep, -1);
}
