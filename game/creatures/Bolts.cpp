// Crossbow bolts: flying level at velH (pixels a tick, its low 16 bits),
// sagging one pixel a tick faster every 11 ticks up to 8, sticking in wood
// and solid walls, breaking barriers; the hero's also stick in target
// switches, go once out of the view's reach and hit creatures. A stuck bolt
// (arrowstickFRAME) quivers, rests and goes. The guards' bolts (_ARROW) fly
// the same way without the hero's extras.
//
//   bolt field   role
//   facing       +1 flying right, -1 left
//   velV         sag, 0 .. 8 pixels a tick
//   timer        flying: ticks to the next sag step; stuck: ticks left
//   mode         1 once turned back (by a barrier, or a guard of the
//                villain): hitting a creature does not use it up
#include "game/creatures/Bolts.h"

#include <algorithm>

#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Rocks.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Gates.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

namespace {

constexpr SInt16 kWalkStep = 8;       // the flight is tested every 8 pixels
constexpr SInt16 kPieceProbeUp = 14;  // target pieces are read this far above the centre
constexpr SInt16 kWallProbeDown = 2;  // the wall probes: this far below the top
constexpr SInt16 kProbeReach = 12;    // the probes: this far ahead of and behind the centre
constexpr SInt16 kBarrierReach = 24;  // a barrier is looked for this far ahead
constexpr SInt16 kViewMargin = 32;
constexpr UInt16 kStuckTicks = 20;
constexpr UInt16 kQuiverAbove = 10;  // a stuck bolt quivers while its timer is above this
constexpr UInt16 kSagTicks = 10;
constexpr SInt32 kMaxSag = 8;
constexpr SInt8 kBoltHit = 6;
constexpr UInt8 kTurnedBack = 1;

// What a flight heeds besides walls and barriers.
struct Flight {
    bool targets;    // target switches hold it
    bool viewCut;    // it goes once out of the view's reach
    bool creatures;  // it is tested against the creatures
};

bool Stops(SInt16 x, SInt16 y)
{
    return StopsProjectile(UInt8(WallPixel(mainLEVEL, x, y)));
}

// How far short of a target switch's far edge a bolt sticks; -1 for a piece
// that is none.
SInt16 TargetInset(SInt32 piece)
{
    if (piece == 3365 || piece == 3366) return 0;
    if (piece == 2852 || piece == 2855) return 16;
    return -1;
}

SInt16 FrontProbe(const SpriteGH& bolt)
{
    return SInt16(CentreX(bolt.rect) + bolt.facing * kProbeReach - (bolt.facing > 0 ? 1 : 0));
}
SInt16 BackProbe(const SpriteGH& bolt)
{
    return SInt16(CentreX(bolt.rect) - bolt.facing * kProbeReach);
}

// The target switch at `cell` is worked and the bolt sticks in it, its tip
// `inset` px short of the piece's far edge.
void StickInTarget(SpriteGH& bolt, SInt32 cell, SInt16 inset)
{
    DoSwitchPiece(UInt16(cell), 0);
    ArrowHitWall(&bolt);
    const Rect piece = mainLEVEL.GetPieceRect(cell);
    const SInt16 front = bolt.facing < 0 ? SInt16(piece.left + inset) : SInt16(piece.right - inset);
    bolt.rect.left = bolt.rect.right = front;
    const SInt8 keep = bolt.facing < 0 ? 1 : bolt.facing > 0 ? -1 : 0;
    if (const Frame* frame = bolt.CurrentFrame()) FitRectToFrame(&bolt.rect, frame, keep, 0);
}

// The flight's horizontal move in steps of at most 8 pixels. True when the
// bolt met a wall (it stands where the wall was found).
bool Walk(SpriteGH& bolt, bool targets)
{
    SInt16 left = SInt16(bolt.velH & 0xFFFF);
    while (left != 0) {
        const SInt16 step = std::clamp<SInt16>(left, -kWalkStep, kWalkStep);
        OffsetSprite_GH(bolt, step, 0);
        left = SInt16(left - step);

        if (targets) {
            SInt32 cell = -1;
            const SInt32 piece =
                ProjectilePieceAt(CentreX(bolt.rect), SInt16(CentreY(bolt.rect) - kPieceProbeUp), cell);
            const SInt16 inset = TargetInset(piece);
            if (inset >= 0) {
                StickInTarget(bolt, cell, inset);
                return false;
            }
        }
        // Only a front probe that enters the wall stops it: a bolt that
        // started inside a wall flies out of it.
        const SInt16 y = SInt16(bolt.rect.top + kWallProbeDown);
        if (Stops(FrontProbe(bolt), y) && !Stops(BackProbe(bolt), y)) return true;
    }
    return false;
}

// At a wall: back out of it, then break a barrier ahead and turn back, or
// stick.
void MeetWall(SpriteGH& bolt)
{
    const SInt16 y = SInt16(bolt.rect.top + kWallProbeDown);
    WalkInRoom(mainLEVEL, [&] {
        if (!Stops(FrontProbe(bolt), y)) return false;
        OffsetSprite_GH(bolt, SInt16(-bolt.facing), 0);
        return true;
    });
    SInt32 cell = -1;
    const SInt32 piece =
        ProjectilePieceAt(SInt16(CentreX(bolt.rect) + bolt.facing * kBarrierReach), bolt.rect.top, cell);
    if (IsBarrierPiece(piece)) {
        DoBarrier(cell, UInt16(piece), 0, 1);
        bolt.velH = -bolt.velH;
        bolt.facing = SInt8(-bolt.facing);
        bolt.flipH = bolt.flipH ? 0 : 1;
        bolt.mode = kTurnedBack;
    } else {
        ArrowHitWall(&bolt);
    }
}

void Fly(SpriteGH& bolt, const Flight& flight)
{
    if (Walk(bolt, flight.targets)) MeetWall(bolt);
    OffsetSprite_GH(bolt, 0, SInt16(bolt.velV));

    Rect near = mainLEVEL.viewRect;
    mac::InsetRect(&near, -kViewMargin, -kViewMargin);
    if (!InLevelBounds(bolt) || (flight.viewCut && !RectsOverlap(bolt.rect, near))) bolt.on = 0;

    if (flight.creatures && HitEnemies(&bolt, &bolt.rect, kBoltHit, 0) && bolt.mode != kTurnedBack) bolt.on = 0;

    if (bolt.timer == 0) {
        if (bolt.velV < kMaxSag) ++bolt.velV;
        bolt.timer = kSagTicks;
    } else {
        --bolt.timer;
    }
}

void Quiver(SpriteGH& bolt)
{
    if (bolt.timer == 0) {
        bolt.on = 0;
        return;
    }
    --bolt.timer;
    if (bolt.timer > kQuiverAbove)
        AlignNextAction(&bolt, arrowstickFRAME_ID, SInt8(bolt.frameIndex == 1 ? 2 : 1), 0, -1);
    else if (bolt.frameIndex != 0)
        AlignNextAction(&bolt, arrowstickFRAME_ID, 0, 0, -1);
}

void Move(SpriteGH* bolt, const Flight& flight)
{
    if (!bolt) return;
    if (bolt->action == arrowstickFRAME_ID)
        Quiver(*bolt);
    else
        Fly(*bolt, flight);
}

}  // namespace

void MoveSprite_Arrow(SpriteGH* bolt, UInt8 hitsCreatures)
{
    Move(bolt, Flight{true, true, hitsCreatures != 0});
}

void MoveGuardBolt(SpriteGH* bolt)
{
    Move(bolt, Flight{false, false, false});
}

void ArrowHitWall(SpriteGH* bolt)
{
    if (!bolt) return;
    PlayLevelSound_GH3(&vibrateSND, NextChan(), &bolt->rect, 255, 60, -1, -1);
    AlignNextAction(bolt, arrowstickFRAME_ID, 0, 0, -1);
    bolt->timer = kStuckTicks;
    bolt->velH = bolt->velV = 0;
}
