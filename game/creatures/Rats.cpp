// The rats, and the steps the walking pests share.
#include "game/creatures/Rats.h"

#include "engine/core/ProgramUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Pests.h"
#include "game/creatures/SpriteMovers.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

namespace {

constexpr SInt32 kRopeSlideSpeed = 10;  // just on a rope
constexpr SInt32 kRopeEndSpeed = 4;     // near the rope's end
constexpr SInt32 kRopeDropSpeed = 8;    // letting go at the end
constexpr UInt16 kRopeGripTicks = 4;    // a fresh grip ignores the rope's end
constexpr UInt16 kRopePauseTicks = 4;   // after a rope was passed up
constexpr SInt16 kDeathRatTurnDistance = 96;

SInt8 RopeCounter(const SpriteGH& pest)
{
    return SInt8(pest.ropeIndex);
}

// The running frames 0..3, one on.
void NextRunFrame(SpriteGH& pest)
{
    pest.frameIndex = pest.frameIndex >= 3 ? 0 : SInt8(pest.frameIndex + 1);
}

// A rat takes the rope just right of column x: it hangs on frame 0 centred
// 5 px right of x, moved 6 px against its facing, sliding at 10 px a tick.
void GrabRope(SpriteGH& rat, SInt16 x)
{
    const SInt16 centreY = CentreY(rat.rect);
    StartAction(rat, ratfallFRAME_ID);
    if (const Frame* f = rat.CurrentFrame())
        CenterRectToFrame(&rat.rect, SInt16(x + 5 - 6 * rat.facing), centreY, f);
    rat.velV = kRopeSlideSpeed;
}

void RatRuns(SpriteGH& rat)
{
    WalkerLookAhead(rat);
    if (!CheckFloors(rat, SInt8(6 * rat.facing), 4, 1)) {
        WalkerAction(rat, ratfallFRAME_ID, 1, false);
        WalkerStepsOff(rat);
        return;
    }
    OffsetSprite_GH(rat, SInt16(rat.velH), SInt16(rat.velV));
    CheckPestExit(&rat);
    NextRunFrame(rat);
    if (SubRandom() % 200 == 0) PlayLevelSound_GH3(&ratSND[0], NextChan(), &rat.rect, 255, 60, -1, -1);

    if (TakesRopeBelow(rat)) {
        const SInt16 d = rat.facing;
        SInt16 x = CentreX(rat.rect);
        if (WallClassAt(SInt16(x + 12 * d), rat.rect.bottom) == 0) x = SInt16(x + 8 * d);
        GrabRope(rat, RopeColumnLeft(x, SInt16(rat.rect.bottom + 24), WallClassAt));
        rat.timer2 = kRopeGripTicks;
    }
    // A rope right at the feet ahead (the rect as it now stands).
    const SInt16 ahead = SInt16(CentreX(rat.rect) + 8 * rat.facing);
    if (RopePixel(ahead, rat.rect.bottom) == kRopeClass && (SubRandom() & 1) == 0)
        GrabRope(rat, RopeColumnLeft(ahead, rat.rect.bottom, RopePixel));
    rat.realRect = rat.rect;
}

void RatOnRope(SpriteGH& rat)
{
    const SInt16 x = SInt16(CentreX(rat.rect) + 4 * rat.facing);
    if (rat.timer2 == 0) {
        if (RopePixel(x, SInt16(rat.rect.bottom + 8)) != kRopeClass) rat.velV = kRopeEndSpeed;
        if (RopePixel(x, SInt16(rat.rect.bottom - 4)) != kRopeClass) {
            OffsetSprite_GH(rat, SInt16(-2 * rat.facing), 0);
            rat.frameIndex = 1;
            rat.velV = kRopeDropSpeed;
            rat.ropeIndex = 0;
        }
    } else {
        --rat.timer2;
    }
    OffsetSprite_GH(rat, 0, SInt16(rat.velV));
    rat.realRect = rat.rect;
}

void RatFalls(SpriteGH& rat)
{
    if (WalkerFalls(rat)) {
        WalkerAction(rat, ratwalkFRAME_ID, SInt8(SubRandom() & 3), true);
        rat.velV = 0;
    }
    rat.realRect = rat.rect;
}

}  // namespace

UInt16 StampAt(SInt16 x, SInt16 y)
{
    return mainLEVEL.GetPiece(8, mainLEVEL.GetPieceNumber(x, y));
}

SInt16 WallClassAt(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y);
}

void WalkerLookAhead(SpriteGH& pest)
{
    const auto floorAhead = [&pest] { return CheckFloors(pest, SInt8(12 * pest.facing), 4, 1) != 0; };
    if (SubRandom() % 3 == 0 && !floorAhead() &&
        StampAt(SInt16(CentreX(pest.rect) - 8 * pest.facing), SInt16(pest.rect.bottom + 8)) == kDropOffLedgeStamp)
        pest.leaving = 1;
    if (CheckFloors(pest, SInt8(12 * pest.facing), -4, 1)) {
        pest.crawlFlag = CheckBombWalls(&pest);
        if (!pest.crawlFlag) PestReverse();
    }
    if (pest.leaving) return;
    const SInt16 middle = CentreY(pest.rect);
    if (!floorAhead() || (pest.facing < 0 && BoundsPixel(pest.rect.left, middle)) ||
        (pest.facing > 0 && BoundsPixel(pest.rect.right, middle)) ||
        (RopeCounter(pest) == 0 && SubRandom() % 100 == 0))
        PestReverse();
}

bool TakesRopeBelow(SpriteGH& pest)
{
    if (pest.timer != 0) {
        --pest.timer;
        return false;
    }
    const SInt16 d = pest.facing, x = CentreX(pest.rect), bottom = pest.rect.bottom;
    if (StampAt(x, SInt16(bottom + 8)) == kNoRopeDescentStamp) return false;
    const SInt16 below = SInt16(bottom + 24);
    const bool found = RopePixel(x, below) == kRopeClass ||
                       (RopePixel(SInt16(x + 8 * d), below) == kRopeClass && WallClassAt(SInt16(x + 12 * d), bottom) == 0);
    if (!found) return false;
    const SInt8 counter = RopeCounter(pest);
    if (counter == 1) return true;
    if (counter > 1) {
        pest.ropeIndex = UInt8(counter - 1);
    } else if ((SubRandom() & 1) == 0) {
        return true;
    }
    pest.timer = kRopePauseTicks;
    return false;
}

SInt16 RopeColumnLeft(SInt16 x, SInt16 y, SInt16 (*probe)(SInt16 x, SInt16 y))
{
    // The probes read the room's edge pixel beyond its edge, so a rope in
    // the first column would otherwise be followed forever.
    const SInt16 left = RoomBounds(mainLEVEL).left;
    WalkInRoom(mainLEVEL, [&] {
        if (x < left || probe(x, y) != kRopeClass) return false;
        --x;
        return true;
    });
    return x;
}

bool WalkerFalls(SpriteGH& pest)
{
    if (pest.velV < 20) pest.velV += 4;
    if (pest.crawlCounter != 0) {
        OffsetSprite_GH(pest, 0, SInt16(pest.velV));
        --pest.crawlCounter;
        return false;
    }
    return MoveSprite_V(&pest, 1) != 0;
}

void WalkerAction(SpriteGH& pest, SInt16 action, SInt8 frame, bool keepBottom)
{
    StartAction(pest, action);
    pest.frameIndex = frame;
    if (const Frame* f = pest.CurrentFrame()) SetRectToFrame2(&pest, f, 0, keepBottom ? -1 : 0);
}

void WalkerStepsOff(SpriteGH& pest)
{
    OffsetSprite_GH(pest, SInt16(4 * pest.facing), 2);
    pest.crawlCounter = 1;
    pest.leaving = 0;
}

void MoveRats()
{
    if (pestNum < 0 || UInt32(pestNum) >= _PEST.Size()) return;
    SpriteGH& rat = _PEST[UInt32(pestNum)];
    if (rat.action == ratwalkFRAME_ID)
        RatRuns(rat);
    else if (rat.action == ratfallFRAME_ID && rat.frameIndex == 0)
        RatOnRope(rat);
    else if (rat.action == ratfallFRAME_ID)
        RatFalls(rat);
}

void MoveDeathRats()
{
    const SInt16 heroCentre = CentreX(HERO.rect);
    for (pestNum = SInt8(_PEST.Size() - 1); pestNum >= 0; --pestNum) {
        SpriteGH& rat = _PEST[UInt32(pestNum)];
        if (!rat.on || rat.action != ratwalkFRAME_ID) continue;
        const SInt16 centre = CentreX(rat.rect);
        if (SubRandom() % 100 == 0 || (centre < heroCentre - kDeathRatTurnDistance && rat.facing < 0) ||
            (centre > heroCentre + kDeathRatTurnDistance && rat.facing > 0)) {
            rat.facing = SInt8(-rat.facing);
            rat.flipH ^= 1;
            rat.velH = -rat.velH;
        }
        OffsetSprite_GH(rat, SInt16(rat.velH), SInt16(rat.velV));
        rat.SetDrawRect();
        NextRunFrame(rat);
    }
}
