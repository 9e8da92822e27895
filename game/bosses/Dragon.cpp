// The dragon in its lair and the bucket of water that puts it to sleep.
//
// The dragon (a boss slot in dragonFRAME, asleep in dragsleepFRAME) keeps:
//   state            animDir: 1 coming out, -1 going back or asleep
//   asleep flag      mode: 1 from the water's hit until it starts back home
//   bouncing flag    bounced: 1 from the hit until it lies still
//   rest             timer (logic ticks); while it runs only the real rect
//                    is kept up
//   sleep            timer2 (logic ticks left)
//   speeds           velH moving 1 a tick toward targetSpeed; velV
//   home             homeRect, its rect as placed; auxRect spans the same
//                    columns and bounds its way out and back
//   breath voice     channel
// The water column (a special in pourwaterFRAME) keeps its falling flag in
// `marked`, its linger counter in `counter` (the segments the drawing shows),
// the ticks before it may splash on a floor in `timer2` and the drawing's
// full flag in `held`.
#include "game/bosses/Dragon.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Splashes.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr SInt16 kAwake = dragonFRAME_ID, kAsleep = dragsleepFRAME_ID;
static_assert(kAwake == 57 && kAsleep == 58 && bucketFRAME_ID == 54 && bulkwaterFRAME_ID == 55 &&
              pourwaterFRAME_ID == 56);

// The dragon's jaws: the breathing frame and how long it shows (animation
// ticks); they open within this distance of the end of the way out.
constexpr SInt8 kBreathFrame = 2;
constexpr SInt16 kBreathDelay = 15;
constexpr SInt16 kJawsReach = 16;
// Its speeds out (from 12 down to 2) and back (from 2 up to 12).
constexpr SInt32 kOutSpeed = 12, kOutTarget = 2, kBackSpeed = 2, kBackTarget = 12;
// Mask classes above this push the dragon's front back out of a wall.
constexpr SInt16 kWallAbove = kRopeStopperClass;
// Its stirring before it wakes (second timer values) and the landing speed
// that is heard.
constexpr UInt16 kStirDown1 = 20, kStirUp = 12, kStirDown2 = 8;
constexpr SInt32 kLoudLanding = 3;
constexpr SInt8 kLastSleepFrame = 1;

// The bucket's pieces while it is tipped, and its place beside its cell.
constexpr UInt16 kTippedLeft = 2700, kTippedRight = 2701;
constexpr SInt8 kPieceLayer = 7;
constexpr SInt16 kBucketDH = 16, kBucketDV = -4;

// The water column: it grows by a segment a tick while falling; floors and
// the dragon are looked for this far above its bottom.
constexpr SInt16 kSegment = 16;
constexpr SInt16 kFloorProbe1 = 1, kFloorProbe2 = 9, kSplashAbove = 8, kDragonProbe = 32, kDragonInset = 16;
constexpr SInt16 kSinkProbe = 3;
constexpr SInt8 kSplashKind = 3;

Boss& Current()
{
    return _BOSS[UInt32(bossNum)];
}

int SkillIndex()
{
    const int skill = heroFILE.SkillLevel();
    return skill < 0 ? 0 : skill > 3 ? 3 : skill;
}

// The rest at home before it comes out again, by skill: one draw.
UInt16 RestTicks()
{
    static constexpr float kBase[4] = {1.0f, 0.7f, 0.45f, 0.35f};
    static constexpr float kSpread[4] = {1.5f, 1.0f, 0.5f, 0.7f};
    const int k = SkillIndex();
    const UInt32 spread = UInt32(GameSecs(kSpread[k]));
    return UInt16(GameSecs(kBase[k]) + SInt32(UInt32(SubRandom()) % spread));
}

// The sleep a falling column gives, by skill.
UInt16 SleepTicks()
{
    static constexpr float kSleep[4] = {10.0f, 8.6f, 8.3f, 8.3f};
    return UInt16(GameSecs(kSleep[SkillIndex()]));
}

// The rect takes the shown frame's size keeping the dragon's back edge (the
// left facing right, the right facing left) and its top.
void FitKeepingBack(Boss& d)
{
    FitRectToFrame(&d.rect, d.CurrentFrame(), d.facing > 0 ? 1 : -1, 1);
}

bool FacingRight(const Boss& d)
{
    return d.facing > 0;
}

// The horizontal speed one nearer to the target.
void TowardTarget(Boss& d)
{
    if (d.velH < d.targetSpeed)
        ++d.velH;
    else if (d.velH > d.targetSpeed)
        --d.velH;
}

// A 1-px walk of the dragon by (dh, dv) while `more` holds, bounded by the
// room's size; a walk that finds no end puts the dragon back.
template <typename More>
void WalkDragon(Boss& d, SInt16 dh, SInt16 dv, More more)
{
    const Rect start = d.rect;
    const bool ended = WalkInRoom(mainLEVEL, [&] {
        if (!more()) return false;
        OffsetSprite_GH(d, dh, dv);
        return true;
    });
    if (!ended) OffsetSprite_GH(d, SInt16(start.left - d.rect.left), SInt16(start.top - d.rect.top));
}

// State 1: out of the lair by one body length, the jaws opening near the
// end of the way (the animation tick breathes the fire).
void ComeOut(Boss& d)
{
    const Rect& way = d.auxRect;
    const bool right = FacingRight(d);
    const bool atHome = right ? d.rect.right == way.right : d.rect.left == way.left;
    if (levelEXTRA.bucketPouring && atHome) return;

    const bool nearEnd = right ? d.rect.left > way.right - kJawsReach : d.rect.right < way.left + kJawsReach;
    if (nearEnd && d.frameIndex < kBreathFrame && d.action == kAwake) {
        ++d.frameIndex;
        FitKeepingBack(d);
        if (d.frameIndex == kBreathFrame) {
            d.channel = NextChan();
            PlayLevelSound_GH3(&dragonSND, d.channel, &d.rect, 255, 60, -1, -1);
            d.stepCount = kBreathDelay;
        }
    }

    const bool out = right ? d.rect.left >= way.right : d.rect.right <= way.left;
    if (out) return;
    OffsetSprite_GH(d, SInt16(d.velH), 0);
    // Its front is pushed back out of any wall it reached.
    const SInt16 back = right ? -1 : 1;
    WalkDragon(d, back, 0, [&] {
        const SInt16 front = right ? d.rect.right : d.rect.left;
        return WallPixel(mainLEVEL, front, CentreY(d.rect)) > kWallAbove;
    });
    TowardTarget(d);
    // Never past the end of its way.
    if (right && d.rect.left > way.right) OffsetSprite_GH(d, SInt16(way.right - d.rect.left), 0);
    if (!right && d.rect.right < way.left) OffsetSprite_GH(d, SInt16(way.left - d.rect.right), 0);
}

// The rest at home, then out again.
void Rest(Boss& d)
{
    d.timer = RestTicks();
    d.animDir = 1;
    d.velH = kOutSpeed * d.facing;
    d.targetSpeed = SInt8(kOutTarget * d.facing);
}

// State -1, awake: back into the lair, resting once a move has brought it
// home.
void GoBack(Boss& d)
{
    const Rect& way = d.auxRect;
    const bool right = FacingRight(d);
    const bool home = right ? d.rect.right <= way.right : d.rect.left >= way.left;
    if (home) return;
    OffsetSprite_GH(d, SInt16(d.velH), 0);
    TowardTarget(d);
    if (right && d.rect.right < way.right) OffsetSprite_GH(d, SInt16(way.right - d.rect.right), 0);
    if (!right && d.rect.left > way.left) OffsetSprite_GH(d, SInt16(way.left - d.rect.left), 0);
    if (right ? d.rect.right == way.right : d.rect.left == way.left) Rest(d);
}

bool OnFloor(const Boss& d)
{
    const SInt16 h = CentreX(d.rect);
    return WallPixel(mainLEVEL, h, SInt16(d.rect.bottom - 8)) != 0 ||
           WallPixel(mainLEVEL, h, SInt16(d.rect.bottom - 16)) != 0;
}

// The sleeper's frame one up or down, never past its frames.
void StepSleepFrame(Boss& d, SInt8 step)
{
    const SInt8 frame = SInt8(d.frameIndex + step);
    if (frame < 0 || frame > kLastSleepFrame) return;
    d.frameIndex = frame;
    FitKeepingBack(d);
}

// The drop and the bounces after the water's hit. The room's bottom edge
// stops a fall as a floor does.
void Bounce(Boss& d)
{
    ++d.velV;
    OffsetSprite_GH(d, SInt16(d.velH), SInt16(d.velV));
    const SInt16 roomBottom = RoomBounds(mainLEVEL).bottom;
    const bool atRoomBottom = d.rect.bottom >= roomBottom;
    if (atRoomBottom) OffsetSprite_GH(d, 0, SInt16(roomBottom - d.rect.bottom));
    if (!atRoomBottom && !OnFloor(d)) return;
    d.frameIndex = kLastSleepFrame;
    FitKeepingBack(d);
    WalkDragon(d, 0, -1, [&] { return OnFloor(d); });
    if (d.velV > kLoudLanding) PlaySound_GH3(&hlandSND, NextChan(), &d.rect, 255, 60, -1, -1);
    d.velV = -d.velV / 2;
    if (d.velV == 0) d.bounced = 0;
}

// Awake again: it rises to the lair's height and starts back home.
void Wake(Boss& d)
{
    if (d.velV < -1) {
        d.alive = 1;
        StartAction(d, kAwake);
        FitKeepingBack(d);
    }
    if (d.velV > -2) --d.velV;
    OffsetSprite_GH(d, SInt16(d.velH), SInt16(d.velV));
    if (d.rect.top >= d.homeRect.top) return;
    OffsetSprite_GH(d, 0, SInt16(d.homeRect.top - d.rect.top));
    d.velH = -kBackSpeed * d.facing;
    d.targetSpeed = SInt8(-kBackTarget * d.facing);
    d.mode = 0;
}

// State -1, asleep: it drops, bounces to rest, stirs and wakes.
void Sleep(Boss& d)
{
    if (d.bounced)
        Bounce(d);
    else if (WallPixel(mainLEVEL, CentreX(d.rect), SInt16(d.rect.bottom - 7)) != 0)
        OffsetSprite_GH(d, 0, -1);
    if (d.timer2 != 0) {
        --d.timer2;
        if (d.timer2 == kStirDown1 || d.timer2 == kStirDown2) StepSleepFrame(d, -1);
        if (d.timer2 == kStirUp) StepSleepFrame(d, 1);
    }
    if (d.timer2 == 0) Wake(d);
}

// Only the part out of the lair is dangerous: the rect from the lair's
// front edge on (empty at home).
void SetRealRect(Boss& d)
{
    d.realRect = d.rect;
    if (FacingRight(d))
        d.realRect.left = d.homeRect.right;
    else
        d.realRect.right = d.homeRect.left;
}

// The highest boss slot holding a dragon, awake or asleep; null for none.
const Boss* RoomDragon()
{
    for (SInt32 i = SInt32(_BOSS.Size()) - 1; i >= 0; --i) {
        const Boss& b = _BOSS[UInt32(i)];
        if (b.on && (b.action == kAwake || b.action == kAsleep)) return &b;
    }
    return nullptr;
}

// The column's hit on an awake dragon: a falling column puts it to sleep
// where it is; a lingering one presses it down a pixel.
void HitDragon(SpriteGH& column, Boss& d)
{
    const SInt16 h = CentreX(column.rect);
    if (column.marked) {
        column.marked = 0;
        DoSplash2(h, SInt16(column.rect.bottom - kSplashAbove), kSplashKind);
        StartAction(d, kAsleep);
        FitKeepingBack(d);
        d.timer2 = SleepTicks();
        d.animDir = -1;
        d.velH = d.velV = 0;
        d.bounced = 1;
        d.alive = 0;
        d.mode = 1;
        return;
    }
    if (!d.bounced && WallPixel(mainLEVEL, CentreX(d.rect), SInt16(d.rect.bottom - kSinkProbe)) == 0)
        OffsetSprite_GH(d, 0, 1);
}

// One animation tick of the water column in _SPEC slot specNum.
void PourColumn(SpriteGH& column)
{
    if (column.marked) {
        column.rect.bottom = SInt16(column.rect.bottom + kSegment);
        // A column with no floor under it stops at the room's bottom.
        const SInt16 roomBottom = RoomBounds(mainLEVEL).bottom;
        if (column.rect.bottom >= roomBottom) {
            column.rect.bottom = roomBottom;
            column.marked = 0;
        }
    } else if (column.counter == 0 || --column.counter == 0) {
        column.on = 0;
    }

    const SInt16 h = CentreX(column.rect);
    const SInt16 bottom = column.rect.bottom;
    if ((WallPixel(mainLEVEL, h, SInt16(bottom - kFloorProbe1)) >= kFloorClass ||
         WallPixel(mainLEVEL, h, SInt16(bottom - kFloorProbe2)) >= kFloorClass) &&
        column.timer2 == 0 && column.marked) {
        column.marked = 0;
        DoSplash2(h, SInt16(bottom - kSplashAbove), kSplashKind);
    }

    for (SInt32 i = SInt32(_BOSS.Size()) - 1; i >= 0; --i) {
        Boss& d = _BOSS[UInt32(i)];
        if (!d.on || d.action != kAwake) continue;
        Rect body = d.rect;
        body.left = SInt16(body.left + kDragonInset);
        body.right = SInt16(body.right - kDragonInset);
        const Point at{SInt16(column.rect.bottom - kDragonProbe), h};
        if (mac::PtInRect(at, &body)) HitDragon(column, d);
    }

    if (column.timer2 != 0) --column.timer2;
    if (column.held && WATER.on && WATER.action == bulkwaterFRAME_ID) WATER.on = 0;
    if (column.rect.top > mainLEVEL.viewRect.bottom) column.on = 0;
}

}  // namespace

void DoBucket(SInt32 cell)
{
    if (!FindFreeSlot(_TRAP, trapNum)) return;
    SpriteGH& bucket = _TRAP[UInt32(trapNum)];
    bucket.Reset();
    SetUpdatePiece(kPieceLayer, cell, kTippedLeft);
    SetUpdatePiece(kPieceLayer, cell + 1, kTippedRight);
    StartAction(bucket, bucketFRAME_ID);
    const Rect piece = mainLEVEL.GetPieceRect(cell);
    CenterRectToFrame(&bucket.rect, SInt16(CentreX(piece) + kBucketDH), SInt16(CentreY(piece) + kBucketDV),
                      bucket.CurrentFrame());
    bucket.Activate();
    bucket.animDir = 1;
    bucket.timer = 0;
    bucket.homeIndex = cell;
    bucket.flipH = 0;
    // Its pictures are on the dragon's sheet; with no dragon it has none.
    const Boss* dragon = RoomDragon();
    bucket.pixMap = dragon ? dragon->pixMap : nullptr;
}

void MoveDragon()
{
    Boss& d = Current();
    if (d.timer != 0) {
        --d.timer;
    } else if (d.animDir == 1) {
        ComeOut(d);
    } else if (d.animDir == -1) {
        if (d.mode)
            Sleep(d);
        else
            GoBack(d);
    }
    SetRealRect(d);
}

void AnimateWaterColumns()
{
    for (specNum = SInt8(SInt32(_SPEC.Size()) - 1); specNum >= 0; --specNum) {
        SpriteGH& column = _SPEC[UInt32(specNum)];
        if (column.on && column.action == pourwaterFRAME_ID) PourColumn(column);
    }
}
