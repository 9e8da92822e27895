// The crows: the spawner, the logic tick (falling, the sideways move, the
// perched poses, take-off, hops, the tumble after a hit, the flight) and the
// animation tick.
#include "game/creatures/Crows.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Stone.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr SInt32 kHalfSplash = 32768;
// The head poses are held this many ticks.
constexpr UInt16 kPoseTicks = 10;

bool Chance(UInt32 n)
{
    return SubRandom() % n == 0;
}

bool Wears(const SpriteClass& s, Ptr table)
{
    return table && s.lookup == table;
}

// +1, or -1 when the next draw is odd.
SInt8 DrawFacing()
{
    return (SubRandom() & 1) ? SInt8(-1) : SInt8(1);
}

void Face(SpriteGH& crow, SInt8 facing)
{
    crow.facing = facing;
    crow.flipH = facing == -1 ? 1 : 0;
}

// A step of 1 from `value` toward `goal`.
SInt32 Toward(SInt32 value, SInt32 goal)
{
    return value < goal ? value + 1 : value > goal ? value - 1 : value;
}

// A new head pose, held kPoseTicks.
void Pose(SpriteGH& crow, SInt8 frame)
{
    AlignNextStep(&crow, 0, frame);
    crow.timer = kPoseTicks;
}

// ---------------------------------------------------------------------------
// Falling and the sideways move

void Splat(SpriteGH& crow)
{
    PlaySound_GH3(&splatSND, NextChan(), &crow.drawRect, 255, 60, -1, -1);
    StartAction(crow, crowsplatFRAME_ID);
    if (const Frame* f = crow.CurrentFrame()) SetRectToFrame2(&crow, f, 0, -1);
    crow.goalDv = 0;
    crow.velV = 0;
    crow.flipH = 0;
    crow.animDir = 1;
}

void Drop(SpriteGH& crow)
{
    movePARAMS.skipFloorRising = 1;
    if (!MoveSprite_V(&crow, 1)) return;
    if (crow.action == crowfallFRAME_ID) {
        Splat(crow);
    } else if (crow.action == crowflyFRAME_ID) {
        AlignNextAction(&crow, crowsitFRAME_ID, 2, 0, -1);
        crow.goalDh = crow.goalDv = 0;
        crow.velH = crow.velV = 0;
    }
}

void Sideways(SpriteGH& crow)
{
    if (MoveSprite_H(&crow, 1)) StopCrow(&crow);
    const Rect& room = RoomBounds(mainLEVEL);
    ContainRect(&crow.rect, &room);
    if ((crow.rect.left == room.left && crow.velH < 0) || (crow.rect.right == room.right && crow.velH > 0))
        StopCrow(&crow);
}

// ---------------------------------------------------------------------------
// Perched

void TurnHead(SpriteGH& crow)
{
    if (crow.timer != 0) {
        --crow.timer;
        return;
    }
    switch (crow.frameIndex) {
    case 1:
        if (Chance(10)) Pose(crow, 0);
        if (Chance(10)) Pose(crow, 2);
        return;
    case 0:
    case 2:
        if (Chance(10)) Pose(crow, 1);
        return;
    default: return;
    }
}

// 1 when it took off: at random, or dropping fast with no floor (a face crow
// of a marker never takes off that way).
bool TakeOff(SpriteGH& crow)
{
    if (!Chance(100) && !(!CheckFloors(crow, 0, 0, 1) && crow.velV > 5 && crow.held == 0)) return false;
    PlayLevelSound_GH3(&crowSND[0], NextChan(), &crow.rect, 255, 60, -1, -1);
    OffsetSprite_GH(crow, 0, -8);
    if (crow.facing == 0) crow.facing = DrawFacing();
    Face(crow, crow.facing);
    AlignNextAction(&crow, crowflyFRAME_ID, 1, 0, -1);
    // Away to the right at 7..10, or turning from the left to 5..8.
    crow.goalDh = SInt16(6 + crow.facing + (SubRandom() & 3));
    crow.velH = crow.facing;
    crow.goalDv = SInt16(-1 - (SubRandom() & 3));
    crow.held = 0;
    return true;
}

void FaceCrow(SpriteGH& crow)
{
    if (crow.frameIndex == 3)
        AlignNextStep(&crow, 0, 1);
    else if (crow.frameIndex == 1 && Chance(20))
        AlignNextStep(&crow, 0, 3);  // a blink
    if (Chance(50) && crow.held == 0) {
        Face(crow, DrawFacing());
        AlignNextAction(&crow, crowsitFRAME_ID, 2, 0, -1);
    }
}

void ProfileCrow(SpriteGH& crow)
{
    if (Chance(50) && crow.velH == 0 && crow.velV == 0) {
        Face(crow, 0);
        AlignNextAction(&crow, crowfaceFRAME_ID, 1, 0, -1);
    }
    if (crow.velV != 0) {
        if (CheckFloors(crow, 0, 0, 1)) {
            LiftOntoFloor(crow, 0);
            if (crow.goalDh > 0) {
                crow.velV = -4;
                --crow.goalDh;
            } else {
                crow.velH = crow.velV = 0;
            }
        } else {
            crow.velV += 3;
        }
    }
    if (Chance(50) && crow.facing != 0 && crow.goalDh <= 0) {
        crow.goalDh = SInt16(SubRandom() % 10 + 1);
        crow.velH = 4 * crow.facing;
        crow.velV = -4;
    }
}

void Perched(SpriteGH& crow)
{
    TurnHead(crow);
    if (TakeOff(crow)) return;
    if (crow.action == crowfaceFRAME_ID) FaceCrow(crow);
    if (crow.action == crowsitFRAME_ID) ProfileCrow(crow);
}

// ---------------------------------------------------------------------------
// Tumbling and flying

void Tumble(SpriteGH& crow)
{
    crow.velV = crow.velV < crow.goalDv ? crow.velV + 4 : crow.goalDv;
    crow.flipH = crow.flipH ? 0 : 1;
    if (CheckWaterSplash_Self(crow, 0, kHalfSplash, nullptr, 1)) return;
    if (!RectsOverlap(crow.rect, mainLEVEL.liveRect)) EnemyKill(&crow, -1);
}

// A new wanted speed of 1 in 100: base + 0..3, negative when the next draw is
// even.
void NewGoal(SInt16& goal, SInt16 base)
{
    if (!Chance(100)) return;
    goal = SInt16(base + (SubRandom() & 3));
    if ((SubRandom() & 1) == 0) goal = SInt16(-goal);
}

void Fly(SpriteGH& crow)
{
    const Rect& room = RoomBounds(mainLEVEL);
    if (crow.rect.top == room.top || crow.rect.bottom == room.bottom - 24) {
        crow.velV = 0;
        crow.goalDv = SInt16(-crow.goalDv);
    }
    NewGoal(crow.goalDh, 9);
    NewGoal(crow.goalDv, 1);
    Face(crow, crow.velH > 0 ? SInt8(1) : SInt8(-1));
    AlignNextStep(&crow, 0, crow.frameIndex == 0 ? SInt8(1) : SInt8(0));  // a wing beat
    crow.velH = Toward(crow.velH, crow.goalDh);
    crow.velV = Toward(crow.velV, crow.goalDv);
}

void MoveCrow(SpriteGH& crow)
{
    if (Wears(crow, stoneTABLE)) {
        MoveEnemy_Stoned(&crow, kHalfSplash);
        return;
    }
    if (crow.action != crowsplatFRAME_ID && crow.action != splashFRAME_ID) {
        Drop(crow);
        if (crow.action != crowfallFRAME_ID) Sideways(crow);
    }
    switch (crow.action) {
    case crowfaceFRAME_ID:
    case crowsitFRAME_ID: Perched(crow); break;
    case crowfallFRAME_ID: Tumble(crow); break;
    case crowflyFRAME_ID: Fly(crow); break;
    case splashFRAME_ID: AnimateSprite_Splash(&crow); break;
    default: break;
    }
    SetSpriteReal(&crow, 0);
    if (!crow.on || RectsOverlap(crow.rect, mainLEVEL.liveRect)) return;
    crow.on = 0;
    if (crow.markerCell >= 0 && crow.markerCell < mainLEVEL.NumPieces())
        SetPiece_Safe(kStampLayer, crow.markerCell, 0, 0, crow.markerPiece, 0);
    EnemyOff(&crow, -1);
}

void AnimateCrow(SpriteGH& crow)
{
    if (crow.stepCount != 0) {
        --crow.stepCount;
        return;
    }
    switch (crow.action) {
    case crowsplatFRAME_ID:
        if (crow.frameIndex < 2)
            AlignNextStep(&crow, 0, -1);
        else
            EnemyKill(&crow, -1);
        return;
    case splashFRAME_ID: AnimateSprite_Splash(&crow); return;
    default:
        if (Wears(crow, fireTABLE)) AnimateSprite_Fire(&crow, 0);
        return;
    }
}

}  // namespace

UInt8 NewCrow(SInt16 h, SInt16 v, SInt8, SInt16 kind, UInt8 perched)
{
    if (!FindFreeSlot(_CROW, crowNum)) return 0;
    SpriteGH& crow = _CROW[UInt32(crowNum)];
    crow.Reset();
    crow.velH = crow.velV = 0;
    crow.wasHit = 0;
    crow.alive = 1;
    crow.animDir = 1;
    if (kind == crowfaceFRAME_ID) {
        StartAction(crow, crowfaceFRAME_ID);
        crow.frameIndex = SInt8(SubRandom() % 3);
    } else if (perched) {
        StartAction(crow, crowsitFRAME_ID);
        crow.frameIndex = SInt8(SubRandom() % 3);
        Face(crow, DrawFacing());
    } else {
        StartAction(crow, crowflyFRAME_ID);
        crow.frameIndex = 1;
    }
    if (const Frame* f = crow.CurrentFrame()) CenterRectToFrame(&crow.rect, h, v, f);
    if (perched) AdjustSpriteToFloor(crow, 0, kFloorClass, 0);
    crow.Activate();
    return 1;
}

void StopCrow(SpriteGH* crow)
{
    if (!crow) return;
    crow->velH = 0;
    if (crow->action == crowflyFRAME_ID) {
        crow->goalDh = SInt16(-crow->goalDh);
        Face(*crow, SInt8(-crow->facing));
    } else {
        crow->goalDh = 0;
    }
}

void MoveCrows()
{
    for (crowNum = SInt8(_CROW.Size() - 1); crowNum >= 0; --crowNum) {
        SpriteGH& crow = _CROW[UInt32(crowNum)];
        if (crow.on) MoveCrow(crow);
    }
    crowNum = -1;
}

void AnimateCrows()
{
    for (crowNum = SInt8(_CROW.Size() - 1); crowNum >= 0; --crowNum) {
        SpriteGH& crow = _CROW[UInt32(crowNum)];
        if (crow.on && !Wears(crow, stoneTABLE)) AnimateCrow(crow);
    }
    crowNum = -1;
}
