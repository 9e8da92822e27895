// The flying machine's wreck: its tumble, its crash and its fire.
//
// Random draws: a burning wreck's spark chance every tick (and the spark's
// own draws when it sparks); the effects its fire, splash, leaves and blast
// make draw their own.
#include "game/creatures/ChopperWreck.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/rooms/Levels.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Bombs.h"
#include "game/creatures/Effects.h"
#include "game/creatures/Sparks.h"
#include "game/creatures/Splashes.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/FreeQuads.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/SpritesGH.h"

static_assert(choplandFRAME_ID == 43 && chopfallFRAME_ID == 46 && chopdieFRAME_ID == 48);
static_assert(chopcrashFRAME_ID == 53 && fallFRAME_ID == 164 && bombFRAME_ID == 244);
static_assert(splashFRAME_ID == 238 && hayFRAME_ID == 315);

namespace {

constexpr float kTurn = 30.0f;
constexpr SInt8 kFallGain = 4, kMostFall = 24;
constexpr SInt16 kFallStep = 8;
// The corners are probed this far above themselves.
constexpr SInt16 kCornerProbe = 8;
// The wreck sinks out of sight this far below the top of the swamp's cell.
constexpr SInt16 kSinkDepth = 4;
// The burst of leaves of a wreck in the trees: always on this row.
constexpr SInt16 kLeavesRow = 392;
constexpr UInt16 kLeavesTint = 16;
constexpr SInt16 kBlastSpread = 4;

FreeSprite& Wreck()
{
    return freeCHOP;
}
SInt8& Speed(UInt8 which)
{
    return reinterpret_cast<SInt8&>(Wreck().physFlags[which]);
}
UInt8& Splashed()
{
    return Wreck().physFlags[kWreckSettled];
}
bool Burning()
{
    return Wreck().active && Wreck().state[0] == chopcrashFRAME_ID;
}
SInt16 CentreH()
{
    return SInt16(Wreck().shape.centerH >> 8);
}
SInt16 CentreV()
{
    return SInt16(Wreck().shape.centerV >> 8);
}
bool FloorAt(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y) >= kFloorClass;
}
bool FloorUnderWreck()
{
    const Rect b = Wreck().GetBounds();
    return FloorAt(CentreX(b), b.bottom);
}

// The burning wreck settles onto the floor under its middle: up out of it,
// then down onto it. A wreck with no floor to settle on (a solid column to
// the room's top, or nothing under it) stays where it crashed.
void SettleOnFloor()
{
    FreeRect& shape = Wreck().shape;
    const SInt32 startV = shape.centerV;
    const auto walk = [&shape](SInt16 dv, bool whileFloor) {
        return WalkInRoom(mainLEVEL, [&] {
            if (FloorUnderWreck() != whileFloor) return false;
            OffsetFreeRect(shape, 0, dv);
            return true;
        });
    };
    if (!walk(-1, true) || !walk(1, false)) OffsetFreeRect(shape, 0, SInt16((startV - shape.centerV) >> 8));
}

// The hero aboard falls out dead at the wreck's foot, in the first fall
// frame, standing on its bottom.
void ThrowOutHero()
{
    Hero& h = HERO;
    const Rect b = Wreck().GetBounds();
    SetHeroActionUnsized(h, fallFRAME_ID, 0);
    OffsetSprite(h, SInt16(CentreX(b) - CentreX(h.rect)), SInt16(CentreY(b) - CentreY(h.rect)));
    OffsetSprite(h, 0, SInt16(b.bottom - h.rect.bottom));
    if (const Frame* frame = h.CurrentFrame()) FitRectToFrame(&h.rect, frame, 0, -1);
    h.on = 1;
    h.velH = h.velV = 0;
    h.animDir = 1;
    h.alive = 0;
    h.pixMap = heroPMAP;
    h.moveDeltaH = h.moveDeltaV = 0;
}

// A bomb's blast standing at the wreck's foot under its rotation centre;
// none when _BOMB is full.
void BlowUp()
{
    if (FreeBomb() < 0) return;
    SpriteGH& bomb = _BOMB[UInt32(bombNum)];
    bomb.Reset();
    StartAction(bomb, bombFRAME_ID);
    bomb.frameIndex = 0;
    bomb.Activate();
    const SInt16 h = CentreH(), v = CentreV();
    bomb.rect = Rect{v, h, v, h};
    if (const Frame* frame = bomb.CurrentFrame()) CenterRectToFrame(&bomb.rect, h, v, frame);
    mac::OffsetRect(&bomb.rect, 0, SInt16(Wreck().GetBounds().bottom - bomb.rect.bottom));
    bomb.SetDrawRect();
    bomb.channel = NextChan();
    ExplodeBomb(&bomb, kBlastSpread, nullptr);
}

void Burn()
{
    if (SubRandom() % 3 == 0) DoSparks(1, 10, 20, TempRGBA(31, 24, 12, 32), CentreH(), CentreV(), 0, -1, -1, 1);
    Rect b = Wreck().GetBounds();
    DoSmallFlames(&b, 1);
    DoFireSmoke(&b, 1);
}

// A corner of the wreck in swamp water: a swamp splash on the surface, the
// wreck clipped under it from now on, and a hero still alive dies.
void SinkInSwamp(SInt16 x, SInt16 y)
{
    if (DoSplash(splashFRAME_ID, CentreH(), y, 1, 0, 1, 0x10000) && extraNum >= 0) {
        SpriteGH& splash = _EXTRA[UInt32(extraNum)];
        WalkSpriteInRoom(mainLEVEL, splash, 0, -1, [&splash] {
            return WallPixel(mainLEVEL, CentreX(splash.rect), SInt16(splash.rect.bottom - kCornerProbe)) ==
                   kSwampWaterClass;
        });
    }
    Splashed() = 1;
    // The whole room, in room pixels as every clip of the wreck is (the
    // screen's view rect would cut off a wreck beyond the screen's width),
    // cut off just under the surface.
    Rect clip = RoomBounds(mainLEVEL);
    clip.bottom = SInt16(mainLEVEL.GetPieceRect(mainLEVEL.GetPieceNumber(x, y)).top + kSinkDepth);
    Wreck().SetClip(&clip);
    if (HERO.alive) HeroDeath();
}

// A corner of the wreck in a tree: the crash of leaves, which it falls on
// through.
void CrashThroughTrees()
{
    PlaySound_GH3(&leavesSND, NextChan(), &HERO.drawRect, 255, 60, -1, -1);
    if (DoSplash(hayFRAME_ID, CentreH(), kLeavesRow, 0, 0, 1, 0x10000) && extraNum >= 0) {
        SpriteGH& leaves = _EXTRA[UInt32(extraNum)];
        leaves.lookup = slimeTABLE[0];
        leaves.spriteColor.red = leaves.spriteColor.green = leaves.spriteColor.blue = kLeavesTint;
    }
    Splashed() = 1;
}

// After a step of the fall: true while the fall goes on this tick. It ends
// with a crash on a floor, once the wreck has left the room (gone), and
// after the step that met swamp water or trees.
bool AfterFallStep()
{
    FreeSprite& w = Wreck();
    const Rect b = w.GetBounds();
    if (!HeroFellOutOfRoom() && FloorAt(CentreX(b), b.bottom)) {
        CrashChopper(CentreX(b), CentreY(b));
        return false;
    }
    bool more = true;
    for (int i = 0; i < 4 && !Splashed() && w.active; ++i) {
        const SInt16 x = SInt16(w.shape.corner[i].h), y = SInt16(w.shape.corner[i].v - kCornerProbe);
        if (WallPixel(mainLEVEL, x, y) != kSwampWaterClass) continue;
        SinkInSwamp(x, y);
        more = false;
    }
    for (int i = 0; i < 4 && !Splashed(); ++i) {
        if (!TreesPixel(SInt16(w.shape.corner[i].h), SInt16(w.shape.corner[i].v - kCornerProbe))) continue;
        CrashThroughTrees();
        more = false;
    }
    ClipFreeRect(w.shape, &mainLEVEL.bounds);
    if (w.shape.polyCount < 3) {
        w.active = 0;
        HeroDeath();
        return false;
    }
    return more;
}

void Tumble()
{
    FreeSprite& w = Wreck();
    const float a = std::fmod(w.angle + kTurn * Speed(kWreckSpinDir) + 360.0f, 360.0f);
    w.prevShape = w.shape;
    w.ChangeAngle(a);
    RotateFreeRect(w.shape, a);

    Speed(kWreckSpeedV) = SInt8(std::min<SInt16>(SInt16(Speed(kWreckSpeedV) + kFallGain), kMostFall));
    OffsetFreeSprite(&w, Speed(kWreckSpeedH), 0);
    for (SInt16 left = Speed(kWreckSpeedV); left != 0;) {
        const SInt16 step = std::clamp<SInt16>(left, SInt16(-kFallStep), kFallStep);
        left = SInt16(left - step);
        OffsetFreeSprite(&w, 0, step);
        if (!AfterFallStep()) break;
    }
}

}  // namespace

void CrashChopper(SInt16 h, SInt16 v)
{
    FreeSprite& w = Wreck();
    if (Burning()) return;
    const bool aboard = (w.active && w.state[0] == chopdieFRAME_ID) ||
                        (HERO.on && (HERO.action == chopfallFRAME_ID || HERO.action == choplandFRAME_ID));
    ChopperTumble(h, v, chopcrashFRAME_ID);
    Speed(kWreckSpeedH) = Speed(kWreckSpeedV) = 0;
    CHOP.drift = CHOP.driftTarget = 0;
    RotateFreeRect(w.shape, w.angle);
    SettleOnFloor();
    if (aboard) ThrowOutHero();
    BlowUp();
}

void MoveChopperWreck()
{
    if (!Wreck().active) return;
    if (Wreck().state[0] == chopcrashFRAME_ID)
        Burn();
    else
        Tumble();
}
