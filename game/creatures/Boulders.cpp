// Boulders, barrels, logs, drums and steel balls that roll: the pool
// _BOULD, taken from its top slot down, and their logic tick. An object
// rolls sideways at a constant speed, falls under its own gravity, lands and
// bounces on floors, stairs and solid lifts, sinks in water, turns at walls
// (breaking barrier pieces) and goes off once it has left the room. The same
// unit answers two small questions about the room's pieces: the conveyor
// belt under a sprite and the water line a floating sprite is clipped at.
//
// Field roles (docs/names.md): the position is `posH`, `posV` (the centre,
// 24.8), the speeds `velH`, `velV` (1/256 px per tick), the roll direction
// `facing`, the bounce factor `floatFactor`, the pass-floors flag `mode`,
// the landing height `fallTop`.
//
// The mask reads clamp into the room, so a stair or water column that
// reaches the room's edge never frees a probe: every 1-px walk here is
// bounded by the room (WalkInRoom, WalkSpriteInRoom), and a walk that runs
// out goes on as if it had ended on its condition.
#include "game/creatures/Boulders.h"

#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Rocks.h"
#include "game/creatures/Splashes.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/Gates.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

namespace {

constexpr SInt8 kRollFrames = 4;
constexpr SInt32 kSubStep = 8 * 256;  // the most one sub-step moves on either axis
// The landing probes: 6 px either side of the centre column, 2 px above the
// bottom; a floor is a landing only while the points 10 px above are clear.
constexpr SInt16 kProbeSide = 6, kProbeRise = 2, kClearRise = 10;
// No landing on floors or stairs until the centre is this far below the
// landing height.
constexpr SInt16 kLandingDrop = 56;
constexpr SInt32 kLoudLanding = 767;     // landings faster than this are heard
constexpr float kCappedBounce = 0.65f;   // bounces up to this keep a rebound of at most...
constexpr SInt32 kMaxRebound = -2432;    // ... 9.5 px per tick
constexpr SInt32 kDeadRebound = -640;    // slower rebounds (2.5 px per tick) end in a roll
constexpr SInt16 kWallProbeLeft = 1, kWallProbeRight = 2, kBoundsRise = 8;
constexpr UInt16 kPassWallsStamp = 3599;  // layer 8: objects roll through walls here
constexpr SInt32 kSinkScale = 49152;      // the sinking splash: 0.75 in 16.16
constexpr SInt32 kLogSplashScale = 65536;
constexpr SInt16 kLogSplashFrame = 5;
constexpr SInt32 kLogDip = 4;             // a floating log's vertical speed when landed on
constexpr UInt8 kWallNote = 60, kBlowNote = 63;
constexpr SInt16 kBeltCarry = 3;

// The kind's rolling sound.
SndCommand2* KindSound(SInt16 action)
{
    switch (action) {
    case boulderFRAME_ID:
    case barrelFRAME_ID: return &bouldSND;
    case logrollFRAME_ID: return &logrollSND;
    case drumFRAME_ID: return &drumSND;
    case steelballFRAME_ID: return &steelBallSND;
    default: return nullptr;
    }
}

void PlayKindSound(SpriteGH& b, SInt16 volume, UInt8 note)
{
    if (SndCommand2* sound = KindSound(b.action)) PlaySound_GH3(sound, FreeChan(), &b.drawRect, volume, note, -1, -1);
}

bool IsFloor(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y) >= kFloorClass;
}

bool IsStair(SInt16 x, SInt16 y)
{
    const SInt16 s = StairPixel(x, y);
    return s == kStairClass || s == kStairTopClass;
}

bool IsWall(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y) >= kSolidClass;
}

bool IsWater(SInt16 x, SInt16 y)
{
    const SInt16 c = WallPixel(mainLEVEL, x, y);
    return c == kWaterClass || c == kSwampWaterClass;
}

// Whether `test` holds at either landing probe, `rise` px above the bottom.
template <typename Test>
bool EitherProbe(const SpriteGH& b, SInt16 rise, Test test)
{
    const SInt16 cx = CentreX(b.rect), y = SInt16(b.rect.bottom - rise);
    return test(SInt16(cx - kProbeSide), y) || test(SInt16(cx + kProbeSide), y);
}

// Up one pixel at a time while `more` holds. A walk that leaves the room or
// finds no end stops where it is: the object goes on as landed there.
template <typename More>
void RiseWhile(SpriteGH& b, More more)
{
    WalkSpriteInRoom(mainLEVEL, b, 0, -1, more);
}

// The first lift from the top slot down that is on, solid and holds a
// landing probe.
SpriteGH* LiftUnder(const SpriteGH& b)
{
    for (SInt32 i = SInt32(_LIFT.Size()) - 1; i >= 0; --i) {
        SpriteGH& lift = _LIFT[UInt32(i)];
        if (!lift.on || !lift.solid) continue;
        if (EitherProbe(b, kProbeRise, [&](SInt16 x, SInt16 y) { return mac::PtInRect(Point{y, x}, &lift.rect); }))
            return &lift;
    }
    return nullptr;
}

// The landing tests of one sub-step, in order; each one that finds ground
// lifts the object out of it.
bool Landed(SpriteGH& b)
{
    bool landed = false;
    auto lowEnough = [&] { return SInt32(CentreY(b.rect)) - b.fallTop > kLandingDrop; };
    auto floorAt = [](SInt16 x, SInt16 y) { return IsFloor(x, y); };
    auto stairAt = [](SInt16 x, SInt16 y) { return IsStair(x, y); };
    if (lowEnough() && b.velV > 0 && EitherProbe(b, kProbeRise, floorAt) && !EitherProbe(b, kClearRise, floorAt)) {
        RiseWhile(b, [&] { return EitherProbe(b, kProbeRise, floorAt); });
        landed = true;
    }
    // A boulder rolls down through stairs; everything else lands on them.
    if (b.action != boulderFRAME_ID && lowEnough() && EitherProbe(b, kProbeRise, stairAt) && b.velV > 0) {
        RiseWhile(b, [&] { return EitherProbe(b, kProbeRise, stairAt); });
        landed = true;
    }
    if (b.velV > 0) {
        if (SpriteGH* lift = LiftUnder(b)) {
            RiseWhile(b, [&] {
                return EitherProbe(b, kProbeRise,
                                   [&](SInt16 x, SInt16 y) { return mac::PtInRect(Point{y, x}, &lift->rect); });
            });
            if (lift->action == logfloatFRAME_ID) {
                DoSplash(splashFRAME_ID, SInt16(CentreX(lift->rect) + 2), SInt16(lift->rect.bottom + 8), 0,
                         kLogSplashFrame, 1, kLogSplashScale);
                lift->velV = kLogDip;
            }
            landed = true;
        }
    }
    return landed;
}

// The bounce of a landing: loud landings are heard, the rebound is capped
// for the heavier bounces and a slow one ends in a roll along the ground.
void Rebound(SpriteGH& b)
{
    if (b.velV > kLoudLanding) PlayKindSound(b, 255, kWallNote);
    b.velV = SInt32(-float(b.velV) * b.floatFactor);
    if (b.floatFactor <= kCappedBounce && b.velV < kMaxRebound) b.velV = kMaxRebound;
    if (b.velV > kDeadRebound) b.velV = 0;
    b.posV = SInt32(CentreY(b.rect)) * 256;
}

// A stamp 3599 in the cell under the centre or the one above it (the same
// cell in the top row) lets the object through walls.
bool PassesWalls(const SpriteGH& b)
{
    const SInt32 cell = mainLEVEL.GetPieceNumber(CentreX(b.rect), CentreY(b.rect));
    const SInt32 above = cell >= mainLEVEL.sizeX ? cell - mainLEVEL.sizeX : cell;
    return mainLEVEL.GetPiece(8, cell) == kPassWallsStamp || mainLEVEL.GetPiece(8, above) == kPassWallsStamp;
}

// Sideways, one pixel at a time while `more` holds, at most as far as it
// takes to cross the room.
template <typename More>
void PushWhile(SpriteGH& b, SInt16 dh, More more)
{
    WalkInRoom(mainLEVEL, [&] {
        if (!more()) return false;
        OffsetSprite(b, dh, 0);
        return true;
    });
}

// The wall tests of one sub-step; true when the object met a wall (it is
// pushed out of it and turned).
bool HitWall(SpriteGH& b)
{
    const bool passes = PassesWalls(b);
    b.CheckInBounds();
    const Rect& room = RoomBounds(mainLEVEL);
    const SInt16 cy = CentreY(b.rect);
    if (cy >= room.bottom || passes) return false;
    const Rect& r = b.rect;
    const SInt16 leftProbe = SInt16(r.left + kWallProbeLeft), rightProbe = SInt16(r.right - kWallProbeRight);
    const SInt16 boundsY = SInt16(r.bottom - kBoundsRise);
    if (b.facing == -1 && b.velH < 0) {
        if (!((IsWall(leftProbe, cy) && !IsWall(rightProbe, cy)) || BoundsPixel(r.left, boundsY))) return false;
        PushWhile(b, 1, [&] { return IsWall(SInt16(r.left + kWallProbeLeft), cy) || r.left <= room.left; });
        BoulderHitWall(SInt16(r.left + kWallProbeLeft), 1);
        return true;
    }
    if (b.facing == 1 && b.velH > 0) {
        if (!((IsWall(rightProbe, cy) && !IsWall(leftProbe, cy)) || BoundsPixel(r.right, boundsY))) return false;
        PushWhile(b, -1, [&] { return IsWall(SInt16(r.right - kWallProbeRight), cy) || r.right > room.right; });
        BoulderHitWall(SInt16(r.right - kWallProbeRight), 1);
        return true;
    }
    return false;
}

// Takes at most one sub-step's worth from `rest`.
SInt32 TakeStep(SInt32& rest)
{
    const SInt32 step = std::clamp(rest, -kSubStep, kSubStep);
    rest -= step;
    return step;
}

// One tick of a rolling object: its move is made in sub-steps of at most
// 8 px on each axis, with the landing, water and wall tests after each.
void Roll(SpriteGH& b)
{
    SInt32 dx = b.velH, dy = b.velV;
    b.frameIndex = SInt8((b.frameIndex + 1) % kRollFrames);
    b.velV = SInt32(float(b.velV) + b.gravity);
    while (dx != 0 || dy != 0) {
        b.posV += TakeStep(dy);
        b.posH += TakeStep(dx);
        if (const Frame* frame = b.CurrentFrame())
            CenterRectToFrame(&b.rect, SInt16(b.posH >> 8), SInt16(b.posV >> 8), frame);
        if (Landed(b)) {
            // What is left of the sideways move is not made.
            Rebound(b);
            break;
        }
        if (CheckWaterSplash_Self(b, 0, kSinkScale, nullptr, 1)) break;
        if (HitWall(b)) dx = 0;
    }
    b.flipH = b.facing == -1 ? 1 : 0;
    if (!InLevelBounds(b)) b.on = 0;
    CalculateMoveDelta(b);
}

}  // namespace

UInt8 FreeBoulder()
{
    return FindFreeSlot(_BOULD, bouldNum) ? 1 : 0;
}

SpriteGH* NewBoulder(SInt16 h, SInt16 v)
{
    if (!FindFreeSlot(_BOULD, bouldNum)) return nullptr;
    SpriteGH& b = _BOULD[UInt32(bouldNum)];
    b.Reset();
    StartAction(b, boulderFRAME_ID);
    CenterRectToFrame(&b.rect, h, v, b.CurrentFrame());
    b.posH = SInt32(CentreX(b.rect)) * 256;
    b.posV = SInt32(CentreY(b.rect)) * 256;
    b.velH = b.velV = 0;
    b.fallTop = 0;
    b.Activate();
    return &b;
}

void MoveBoulders()
{
    for (bouldNum = SInt8(_BOULD.Size() - 1); bouldNum >= 0; --bouldNum) {
        SpriteGH& b = _BOULD[UInt32(bouldNum)];
        // A smashed barrel and a splash are played out by the extras; an
        // object without a sideways speed is carried.
        if (!b.on || b.action == barrsplatFRAME_ID || b.action == splashFRAME_ID || b.velH == 0) continue;
        Roll(b);
    }
}

void BoulderHitWall(SInt16 x, UInt8 atWall)
{
    if (bouldNum < 0 || UInt32(bouldNum) >= _BOULD.Size()) return;
    SpriteGH& b = _BOULD[UInt32(bouldNum)];
    b.posH = SInt32(CentreX(b.rect)) * 256;
    if (atWall) {
        const SInt32 cell = mainLEVEL.GetPieceNumber(x, CentreY(b.rect));
        const UInt16 piece = mainLEVEL.GetPiece(4, cell);
        if (IsBarrierPiece(piece)) DoBarrier(cell, piece, 0, 1);
        if (b.mode == 1) b.fallTop = CentreY(b.rect);
    }
    PlayKindSound(b, 256, atWall ? kWallNote : kBlowNote);
    b.velH = -b.velH;
    b.facing = SInt8(-b.facing);
}

SInt8 CheckBeltRoll(SpriteBaseGH& sprite, UInt8 move)
{
    const SInt8 dir = CheckBelts(CentreX(sprite.rect), sprite.rect.bottom);
    if (move && dir) OffsetSprite_GH(sprite, SInt16(dir * kBeltCarry), 0);
    return dir;
}

void CheckWaterClipping(SpriteGH* sprite)
{
    if (!sprite) return;
    SpriteGH& s = *sprite;
    const SInt16 cx = CentreX(s.rect);
    if (!IsWater(cx, SInt16(s.rect.bottom - 4))) return;
    s.clipRect = viewRECT;
    s.clipRect.bottom = SInt16(s.rect.bottom - 4);
    // Up to the surface; a column of water up to the room's top ends there.
    const SInt16 top = RoomBounds(mainLEVEL).top;
    WalkInRoom(mainLEVEL, [&] {
        if (s.clipRect.bottom <= top || !IsWater(cx, s.clipRect.bottom)) return false;
        --s.clipRect.bottom;
        return true;
    });
}
