// The big bird: its calls, its flight, its fall and its return off screen.
#include "game/bosses/BigBird.h"

#include <cstdlib>

#include "engine/core/Geometry.h"
#include "engine/gfx/Sprites.h"
#include "game/bosses/Bosses.h"
#include "game/bosses/Swoopers.h"
#include "game/creatures/Splashes.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

static_assert(bigbirdFRAME_ID == 119 && bbirddeadFRAME_ID == 120 && splashFRAME_ID == 238 && hayFRAME_ID == 315);

namespace {

constexpr SInt16 kOffScreen = -2;
constexpr UInt16 kCalls = 3;           // before it enters
constexpr UInt16 kCallGap = 20;        // counted ticks between the calls
constexpr SInt32 kCruiseSpeed = 16;    // px a tick
constexpr SInt16 kBesideView = 320;    // its centre this far beyond the view's centre, and half its width
constexpr SInt16 kHighestFlyOff = 64;  // its bottom stays this far above the room's bottom as it flies off
constexpr SInt32 kMaxFall = 24;
constexpr UInt8 kWater = 6, kSwamp = 40;  // layer 6 mask classes

// The switch action 0 of the room was carried out.
bool SwitchZeroDone()
{
    return levelEXTRA.switchReady.Size() > 0 && levelEXTRA.switchReady[0] == 0;
}

// After its third call it waits just outside the view on the side it comes
// from, its centre 32 px below the view's top.
void Enter(Boss& b)
{
    StartAction(b, bigbirdFRAME_ID);
    FitRectToFrame(&b.rect, b.CurrentFrame(), 0, 0);
    b.Activate();
    const Rect& view = mainLEVEL.viewRect;
    const SInt16 halfWidth = SInt16((b.rect.right - b.rect.left) / 2);
    CentreSpriteOn(b, SInt16(CentreX(view) - b.facing * (halfWidth + kBesideView)), SInt16(view.top + 32));
    b.flipH = b.facing == -1 ? 1 : 0;
    b.animDir = 1;
    b.speed = kCruiseSpeed;
    b.posH = SInt32(CentreX(b.rect)) * 256;
    b.posV = SInt32(CentreY(b.rect)) * 256;
    b.alive = 1;
    b.marked = 1;
    b.mode = 0;
    b.lookup = nullptr;
    b.burning = 0;
    b.ResetClip();
}

// Homing in on where the hero will be two ticks later; his shield makes it
// bounce off.
void Attack(Boss& b)
{
    SInt16 vh = SInt16(HERO.velH), vv = SInt16(HERO.velV);
    if (const SpriteClass* ride = HERO.platform) {
        vh = SInt16(vh + SInt16(ride->velH));
        vv = SInt16(vv + SInt16(ride->velV));
    }
    const SInt16 heading = AngleFromCoords(CentreX(b.rect), CentreY(b.rect), SInt16(CentreX(HERO.rect) + 2 * vh),
                                           SInt16(CentreY(HERO.rect) + 2 * vv));
    b.angle = heading;
    // A hero falling or jumping fast draws a faster swoop.
    const SInt32 speed = b.speed + std::abs(SInt32(vv)) / 5;
    b.posH += speed * Cos360(heading) + b.velH * 256 / 4;
    b.posV += speed * Sin360(heading) + b.velV * 256 / 4;
    CentreSpriteOn(b, SInt16(b.posH >> 8), SInt16((b.posV >> 8) - 4));
    CalculateMoveDelta(b);
    if (HeroUsingShield() && RectsOverlap(b.rect, HERO.rect)) {
        // Its second frame of two, however often it bounces or strikes.
        b.frameIndex = 1;
        FitRectToFrame(&b.rect, b.CurrentFrame(), 0, 0);
        b.marked = 0;
    }
}

void Fly(Boss& b)
{
    if (b.marked && (HERO.alive || HeroUsingShield())) {
        Attack(b);
    } else {
        // On and down past a dead hero; on and up once it struck or bounced.
        const SInt32 half = b.speed / 2;
        OffsetSprite_GH(b, SInt16(b.facing * b.speed), SInt16(b.marked ? half : -half));
        const SInt16 lowest = SInt16(mainLEVEL.bounds.bottom - kHighestFlyOff);
        if (b.rect.bottom > lowest) OffsetSprite_GH(b, 0, SInt16(lowest - b.rect.bottom));
    }
    if (!RectsOverlap(b.rect, mainLEVEL.actionRect)) {
        ResetBigBird(&b);
        b.facing = SideAwayFromHero();
    }
}

UInt8 WaterUnder(const Boss& b)
{
    const UInt8 m = mainLEVEL.GetMaskPixel8(CentreX(b.rect), b.rect.bottom, 6, 0);
    return m == kWater || m == kSwamp ? m : 0;
}

// Down into water or swamp: it rises onto the surface (a column of water
// with no surface within the room's reach leaves it where it went in),
// splashes once and sinks out of sight below the surface line.
void Land(Boss& b, UInt8 water)
{
    const SInt32 cell = mainLEVEL.GetPieceNumber(CentreX(b.rect), b.rect.bottom);
    const Rect cellRect = mainLEVEL.GetPieceRect(cell);
    SInt16 raised = 0;
    const bool surfaced = WalkInRoom(mainLEVEL, [&] {
        if (!WaterUnder(b)) return false;
        OffsetSprite_GH(b, 0, -1);
        ++raised;
        return true;
    });
    if (!surfaced) OffsetSprite_GH(b, 0, raised);
    DoSmallSplash(splashFRAME_ID, CentreX(b.rect), SInt16(b.rect.bottom + 8));
    if (water == kSwamp && specNum >= 0) _SPEC[UInt32(specNum)].lookup = swampTABLE;
    b.clipRect = mainLEVEL.viewRect;
    b.clipRect.bottom = SInt16(cellRect.top + 4);
    b.mode = 1;
}

void Fall(Boss& b)
{
    if (fireTABLE && b.lookup == fireTABLE && !b.mode) ShedFire(b.rect, b.spriteColor.alpha);
    if (b.velV < kMaxFall) b.velV += 4;
    OffsetSprite_GH(b, 0, SInt16(b.velV));
    if (!b.mode)
        if (const UInt8 water = WaterUnder(b)) Land(b, water);
    if (!b.mode && TreesPixel(CentreX(b.rect), b.rect.bottom)) {
        DoSmallSplash(hayFRAME_ID, CentreX(b.rect), b.rect.bottom);
        b.mode = 1;  // it falls on through the trees
    }
    if (b.rect.top > mainLEVEL.viewRect.bottom) ResetBigBird(&b);
}

}  // namespace

void MoveBigBird()
{
    Boss* boss = FlierToMove();
    if (!boss) return;
    Boss& b = *boss;
    if (b.action == bigbirdFRAME_ID)
        Fly(b);
    else if (b.action == bbirddeadFRAME_ID)
        Fall(b);
}

UInt8 MoveBigBirdOffScreen()
{
    Boss* boss = BossAtIndex();
    if (!boss) return 0;
    Boss& b = *boss;
    UInt16& countdown = levelEXTRA.bigBirdTimer;
    if (countdown != 0) {
        if (RectsOverlap(HERO.realRect, levelEXTRA.flyerZone)) --countdown;
        return 0;
    }
    // Once a space room's switch action 0 was carried out the bird holds the
    // boss tick here, every tick, until the room is reset.
    if (spaceLevel && SwitchZeroDone()) return 1;
    // Three calls, 750, 500 and 250 px beyond the edge it will come from.
    ScreechOffScreen(&bigbirdSND, b.facing, b.timer);
    countdown = kCallGap;
    b.timer = UInt16(b.timer - 1);
    if (b.timer == 0) Enter(b);
    return 0;
}

void ResetBigBird(SpriteGH* bird)
{
    if (!bird) return;
    bird->action = kOffScreen;
    bird->timer = kCalls;
    bird->mode = 0;
    bird->velH = bird->velV = 0;
    levelEXTRA.bigBirdTimer = levelEXTRA.bigBirdPeriod;
}
