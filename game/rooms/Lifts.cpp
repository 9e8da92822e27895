// Lifts: the moving platforms made from their markers, the lifts' per-tick
// motion with their riders, their animation, and the sliding platforms.
#include "game/rooms/Lifts.h"

#include <algorithm>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/LooseWeapons.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/SetPieces.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

static_assert(splashFRAME_ID == 238 && stalcrushFRAME_ID == 241 && platformFRAME_ID == 242 && skeletonFRAME_ID == 243 &&
              chainliftFRAME_ID == 249 && slideplatFRAME_ID == 260);
static_assert(logfloatFRAME_ID == 270 && logfallFRAME_ID == 271 && treeliftFRAME_ID == 273 &&
              tombstoneFRAME_ID == 276 && rockliftFRAME_ID == 280 && boatFRAME_ID == 314);
static_assert(fireballFRAME_ID == 307 && stoneballFRAME_ID == 308 && stoneFRAME_ID == 333);

namespace {

// A platform's "Type" of "Inactive": no lift at all.
constexpr UInt8 kInactiveType = 255;
// Hits of a platform that never breaks.
constexpr UInt8 kNeverBreaks = 255;
// A sliding platform's frames: 0 in, 6 out.
constexpr SInt8 kSlideOut = 6;
// The pieces a run-once sliding platform leaves at its cell and the next.
constexpr UInt16 kSlideInPieces[2] = {2839, 2840};
constexpr UInt16 kSlideOutPieces[2] = {2841, 2842};

constexpr SInt32 kHalf = 32768, kThreeQuarters = 49152;  // 16.16 scales

// The kind and start direction of a moving platform's marker stamp.
struct LiftStamp {
    UInt16 stamp;
    SInt16 action;
    SInt8 dirH, dirV;
};
constexpr LiftStamp kLiftStamps[] = {
    {2304, platformFRAME_ID, -1, 0}, {2305, platformFRAME_ID, 1, 0},  {2306, skeletonFRAME_ID, -1, 0},
    {2307, skeletonFRAME_ID, 1, 0},  {2308, treeliftFRAME_ID, -1, 0}, {2309, treeliftFRAME_ID, 1, 0},
    {2560, platformFRAME_ID, 0, -1}, {2561, platformFRAME_ID, 0, 1},  {2562, skeletonFRAME_ID, 0, -1},
    {2563, skeletonFRAME_ID, 0, 1},  {2564, treeliftFRAME_ID, 0, -1}, {2565, treeliftFRAME_ID, 0, 1},
};

const LiftStamp* LiftStampOf(SInt16 stamp)
{
    for (const LiftStamp& k : kLiftStamps)
        if (k.stamp == UInt16(stamp)) return &k;
    return nullptr;
}

// Moves a speed one step toward its target.
SInt32 StepToward(SInt32 speed, SInt32 target)
{
    return speed < target ? speed + 1 : speed > target ? speed - 1 : speed;
}

// The low 16 bits of a speed: what a tick moves.
SInt16 Move(SInt32 speed)
{
    return SInt16(speed);
}

// Pushes a new platform sideways until the wall class at `edge` is no floor,
// one pixel at a time, never past the room's edge on that side.
template <typename Edge>
void PushOutOfWall(SpriteGH& lift, SInt16 dh, SInt16 v, Edge edge)
{
    const Rect& room = RoomBounds(mainLEVEL);
    WalkSpriteInRoom(mainLEVEL, lift, dh, 0, [&] {
        const bool inside = dh > 0 ? lift.rect.right < room.right : lift.rect.left > room.left;
        return inside && WallPixel(mainLEVEL, edge(lift.rect), v) > kRopeStopperClass;
    });
}

// The stopper a lift tagged "Stop" leaves at its start: the marker's cell,
// extended a cell the way the lift sets off, trimmed as the room's are.
void AddStartStopper(SInt32 cell, SInt8 dirH)
{
    auto* stopper = new Stopper;
    stopper->leftStop = stopper->rightStop = mainLEVEL.GetPieceRect(cell);
    if (dirH == 1) mac::OffsetRect(&stopper->leftStop, -32, 0);
    if (dirH == -1) mac::OffsetRect(&stopper->rightStop, 32, 0);
    if (!mac::EmptyRect(&stopper->leftStop)) stopper->leftStop.left = SInt16(stopper->leftStop.left + 16);
    if (!mac::EmptyRect(&stopper->rightStop)) stopper->rightStop.right = SInt16(stopper->rightStop.right - 16);
    stopLIST.AddItem(stopper);
}

void MoveRockLift(SpriteGH& lift)
{
    if (lift.rect.top <= lift.clipRect.top) {
        lift.velV = 0;
        return;
    }
    lift.velV = -1;
    const UInt32 width = UInt32(SInt32(lift.rect.right) - lift.rect.left);
    const UInt32 draw = UInt32(SubRandom());
    const SInt16 h = SInt16(lift.rect.left + (width ? SInt32(draw % width) : 0));
    DoSplash(splashFRAME_ID, h, SInt16(lift.clipRect.bottom + 8), 1, 0, 0, kHalf);
}

void MoveBoat(SpriteGH& lift)
{
    if (lift.timer3 != 0) {
        --lift.timer3;
    } else {
        lift.velV = StepToward(lift.velV, lift.targetDV);
        lift.timer3 = 0;
        if (lift.velV == lift.targetDV) {
            lift.velV = -lift.velV;
            lift.targetDV = SInt8(-lift.targetDV);
            lift.timer3 = 2;
        }
        OffsetSprite_GH(lift, 0, Move(lift.velV));
        AdjustLiftSprites(&lift, 0, Move(lift.velV));
    }
    OffsetSprite_GH(lift, Move(lift.velH), 0);
    AdjustLiftSprites(&lift, Move(lift.velH), 0);
    if (UInt32(SubRandom()) % 20 == 0) PlaySound_GH3(&logSND, FreeChan(), &lift.drawRect, 255, 60, -1, -1);
}

void MoveTombstone(SpriteGH& lift)
{
    --lift.timer;
    lift.velH = (lift.timer & 1) == 0 ? 1 : -1;
    if (lift.timer == 0) {
        PlayLevelSound_GH3(&crumbleSND, NextChan(), &lift.rect, 64, 60, -1, -1);
        Rect broken = lift.rect;
        broken.bottom = lift.clipRect.bottom;
        DoShatter(&broken, stoneFRAME_ID, 8, 0, 0, 0);
        ++lift.velV;
    }
    if (SInt16(lift.timer) < 8 && lift.velV < 4) ++lift.velV;
    if (lift.rect.top > lift.clipRect.bottom) lift.on = 0;
}

void MoveChainLift(SpriteGH& lift)
{
    lift.velV = StepToward(lift.velV, lift.targetDV);
    if (lift.timer != 0) {
        --lift.timer;
    } else {
        lift.timer = lift.timer2;
        lift.targetDV = SInt8(-lift.targetDV);
    }
}

// A lift that cannot be stood on sinks into water: up to the surface with a
// splash, switched off, and the crushed stalactites lying on it with it.
void SinkInWater(SpriteGH& lift)
{
    if (!CheckWaterSplash_Self(lift, 5, kThreeQuarters, nullptr, 1)) return;
    for (SpriteClass* s = firstSPRITE; s; s = s->links.next)
        if (s->action == stalcrushFRAME_ID && s->platform == &lift) s->on = 0;
}

void MoveLift(SpriteGH& lift)
{
    switch (lift.action) {
    case logfloatFRAME_ID:
    case logfallFRAME_ID: MoveLog(lift); break;
    case rockliftFRAME_ID:
        if (!lift.held) MoveRockLift(lift);
        break;
    case boatFRAME_ID: MoveBoat(lift); break;
    case tombstoneFRAME_ID: MoveTombstone(lift); break;
    case chainliftFRAME_ID: MoveChainLift(lift); break;
    default: break;
    }
    if (!lift.held && lift.action != boatFRAME_ID) {
        const SInt16 dh = Move(lift.velH), dv = Move(lift.velV);
        OffsetSprite_GH(lift, dh, dv);
        AdjustLiftSprites(&lift, dh, dv);
        if (!lift.solid && !IsAction(lift.action, {splashFRAME_ID, rockliftFRAME_ID, boatFRAME_ID, logfallFRAME_ID}))
            SinkInWater(lift);
        if (lift.action == logfallFRAME_ID) PlungeLog(lift);
        if (lift.action == platformFRAME_ID && !lift.solid && lift.velV < 8) lift.velV += 2;
    }
    SetSpriteReal(&lift, 1);
}

// One frame of a sliding platform: its left, right and top stay, its height
// is the new frame's.
void SlideStep(SpriteGH& lift, SInt8 frame)
{
    lift.frameIndex = frame;
    if (const Frame* f = lift.CurrentFrame())
        lift.rect.bottom = SInt16(lift.rect.top + (f->frameRect.bottom - f->frameRect.top));
}

// A run-once platform stops as room pieces and frees its slot.
void SlideToPieces(SpriteGH& lift, const UInt16 (&pieces)[2])
{
    lift.on = 0;
    SetUpdatePiece(4, lift.cell, pieces[0]);
    SetUpdatePiece(4, lift.cell + 1, pieces[1]);
}

void AnimateSlidingPlatform(SpriteGH& lift)
{
    const bool runsOnce = lift.kind == 0;
    if (lift.animDir == -1) {
        if (lift.frameIndex > 0) {
            SlideStep(lift, SInt8(lift.frameIndex - 1));
        } else if (runsOnce) {
            SlideToPieces(lift, kSlideInPieces);
        } else if (!lift.held) {
            lift.stepCount = SInt16(lift.timer);
            lift.animDir = 1;
        }
    } else if (lift.animDir == 1) {
        if (lift.frameIndex < kSlideOut) {
            SlideStep(lift, SInt8(lift.frameIndex + 1));
        } else if (runsOnce) {
            SlideToPieces(lift, kSlideOutPieces);
        } else if (lift.held) {
            lift.animDir = 0;
        } else {
            lift.stepCount = SInt16(lift.timer2);
            lift.animDir = -1;
        }
    }
    lift.solid = lift.frameIndex == kSlideOut ? 1 : 0;
}

void AnimateLift(SpriteGH& lift)
{
    if (lift.stepCount != 0) {
        --lift.stepCount;
        return;
    }
    switch (lift.action) {
    case splashFRAME_ID: AnimateSprite_Splash(&lift); break;
    case platformFRAME_ID:
        if (!lift.solid) {
            lift.spriteColor.alpha = UInt16(lift.spriteColor.alpha - 4);
            if (SInt16(lift.spriteColor.alpha) <= 0) lift.on = 0;
        }
        break;
    case slideplatFRAME_ID: AnimateSlidingPlatform(lift); break;
    case logfallFRAME_ID: AnimateLog(lift); break;
    default: break;
    }
}

// The current skill's untagged platform speed: Novice 2 to Advanced 5.
UInt8 UntaggedSpeed()
{
    return UInt8(2 + std::clamp<int>(heroFILE.SkillLevel(), 0, 3));
}

}  // namespace

void NewLift(SInt32 cell, SInt16 centreX, SInt16 top, SInt16 stamp)
{
    liftNum = -1;
    // Untagged settings first: the tags replace only what they state.
    UInt8 type = 1, speed = UntaggedSpeed(), hits = kNeverBreaks, stop = 0;
    if (CheckPlatformTags(cell, &type, &speed, &hits, &stop) && type == kInactiveType) return;
    const LiftStamp* kind = LiftStampOf(stamp);
    if (!kind) return;

    const Rect cellRect = mainLEVEL.GetPieceRect(cell);
    Rect shifted = cellRect;
    if (CheckOffsetStamp(cell, -1, &shifted)) {
        centreX = SInt16(centreX + CentreX(shifted) - CentreX(cellRect));
        top = SInt16(top + CentreY(shifted) - CentreY(cellRect));
    }
    SInt8 action = CheckSwitchActionStamp(cell, -1);
    if (action == 0) action = CheckSwitchActionStamp(cell, 1);

    if (!FindFreeSlot(_LIFT, liftNum)) return;
    SpriteGH& lift = _LIFT[UInt32(liftNum)];
    lift.Reset();
    StartAction(lift, kind->action);
    lift.frameIndex = kind->action == platformFRAME_ID ? SInt8(type) : 0;
    lift.solid = 1;
    const Frame* f = lift.CurrentFrame();
    const SInt16 w = f ? SInt16(f->frameRect.right - f->frameRect.left) : 0;
    const SInt16 h = f ? SInt16(f->frameRect.bottom - f->frameRect.top) : 0;
    lift.rect.left = SInt16(centreX - w / 2);
    lift.rect.right = SInt16(lift.rect.left + w);
    lift.rect.top = top;
    lift.rect.bottom = SInt16(top + h);

    const SInt16 v = CentreY(lift.rect);
    PushOutOfWall(lift, 1, v, [](const Rect& r) { return r.left; });
    PushOutOfWall(lift, -1, v, [](const Rect& r) { return SInt16(r.right - 1); });

    lift.Activate();
    lift.timer3 = 0;
    lift.facing = kind->dirH;
    lift.vDirection = kind->dirV;
    if (kind->action == skeletonFRAME_ID && kind->dirH == -1) lift.flipH = 1;
    lift.velH = SInt32(kind->dirH) * speed;
    lift.velV = SInt32(kind->dirV) * speed;
    lift.health = SInt8(hits);
    lift.kind = type;
    if (stop) AddStartStopper(cell, kind->dirH);
    if (action != 0) {
        lift.held = 1;
        lift.switchNumber = UInt16(action);
    }
    SetSpriteReal(&lift, 0);
}

UInt8 CheckLifts(SInt16 h, SInt16 v)
{
    auto inside = [](const Rect& r, SInt16 x, SInt32 y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    for (liftNum = 15; liftNum >= 0; --liftNum) {
        const SpriteGH& lift = _LIFT[UInt32(liftNum)];
        if (!lift.on || !lift.solid) continue;
        if (inside(lift.realRect, h, v) || inside(lift.realRect, h, SInt32(v) - 8)) return 1;
    }
    return 0;
}

void MoveLifts()
{
    for (liftNum = SInt8(_LIFT.Size() - 1); liftNum >= 0; --liftNum) {
        SpriteGH& lift = _LIFT[UInt32(liftNum)];
        if (lift.on) MoveLift(lift);
    }
    LowerWinchRope();
}

void AnimateLifts()
{
    for (liftNum = SInt8(_LIFT.Size() - 1); liftNum >= 0; --liftNum) {
        SpriteGH& lift = _LIFT[UInt32(liftNum)];
        if (lift.on) AnimateLift(lift);
    }
}

void AdjustLiftSprites(SpriteGH* lift, SInt16 dh, SInt16 dv)
{
    for (curSPRITE = firstSPRITE; curSPRITE; curSPRITE = curSPRITE->links.next) {
        SpriteClass* rider = curSPRITE;
        if (!lift || rider->platform != lift) continue;
        auto* game = dynamic_cast<SpriteBaseGH*>(rider);
        if (game)
            OffsetSprite_GH(*game, dh, dv);
        else
            OffsetSprite(*rider, dh, dv);
        if (rider == &HERO) {
            if (HERO.conditionFlags[kCondDizzyStars] || HERO.action == shakeFRAME_ID)
                HERO.wallOffset = SInt16(HERO.wallOffset + dh);
            if (HERO.heldSprite && IsAction(HERO.heldSprite->action, {fireballFRAME_ID, stoneballFRAME_ID}))
                HeroAlignRock();
        }
        if (IsWeapon(rider)) continue;
        if (auto* carrier = dynamic_cast<SpriteGH*>(rider))
            if (Weapon* w = carrier->HasWeapon(0)) OffsetSprite_GH(*w, dh, dv);
    }
}

void SlidePlatform(SInt32 cell, Rect r, SInt8 cycle, UInt8 extended, SInt16 shift)
{
    if (!FindFreeSlot(_LIFT, liftNum)) return;
    SpriteGH& lift = _LIFT[UInt32(liftNum)];
    lift.Reset();
    StartAction(lift, slideplatFRAME_ID);
    if (extended) {
        lift.frameIndex = kSlideOut;
        lift.solid = 1;
        lift.animDir = -1;
    } else {
        lift.frameIndex = 0;
        lift.animDir = 1;
    }
    lift.rect = r;
    FitRectToFrame(&lift.rect, lift.CurrentFrame(), 0, 1);
    CheckOffsetStamp(cell, -1, &lift.rect);
    mac::OffsetRect(&lift.rect, shift, 0);
    lift.Activate();
    lift.velH = lift.velV = 0;
    lift.cell = cell;
    lift.stepCount = 0;

    const double skill = double(heroFILE.SkillLevel());
    SInt16 delay = 0;
    SInt16 outPause = GameSecs(float(2.0 - 0.3 * (skill - 1)));
    SInt16 inPause = GameSecs(float(4.0 - 0.6 * (skill - 1)));
    UInt8 option = 0;
    CheckTiming3Tags(cell, &delay, &outPause, &inPause, &option);
    lift.stepCount = delay;
    lift.timer2 = UInt16(outPause);
    lift.timer = UInt16(inPause);
    if (option) {
        if (shift < 0)
            lift.rect.left = SInt16(lift.rect.left + 16);
        else if (shift > 0)
            lift.rect.right = SInt16(lift.rect.right - 16);
        else
            mac::InsetRect(&lift.rect, 8, 0);
    }
    SetSpriteReal(&lift, 0);
    lift.kind = UInt8(cycle);
}
