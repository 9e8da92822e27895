// The boss pool's logic tick. The villain and the prince go first, then the
// three boss slots from the top down by their action, then the cursed armour
// and the projectile pass. The tentacle, the witch's fading spell, the hog and
// the fire jets are moved here; every other kind by its own mover. Each step
// is reported to gameStepTRACE. The random draws are made in the order
// written here: recorded demos replay only when they are.
#include "game/bosses/BossPool.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Effects.h"
#include "game/creatures/Splashes.h"
#include "game/creatures/Stone.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"

static_assert(gargflapFRAME_ID == 104 && gargflameFRAME_ID == 114 && bansheeFRAME_ID == 134);
static_assert(skulljawFRAME_ID == 295 && dragonFRAME_ID == 57 && dragsleepFRAME_ID == 58);
static_assert(bigbirdFRAME_ID == 119 && bbirddeadFRAME_ID == 120 && tentacleFRAME_ID == 346);
static_assert(witchcastFRAME_ID == 350 && hogrunFRAME_ID == 124 && orbshineFRAME_ID == 304);
static_assert(splashFRAME_ID == 238 && wizzapFRAME_ID == 356 && kCodeVanish == wizzapFRAME_ID);

namespace {

constexpr SInt16 kWaitingGargoyle = -1;
constexpr SInt16 kBigBirdOffScreen = -2;
constexpr SInt16 kFireJet = -3;

// The tentacle's phases (its hold byte).
constexpr UInt8 kSubmerged = 0, kRising = 1, kSinking = 2;
constexpr SInt16 kSwampSplash = 1;  // the splash's swamp colouring
constexpr SInt32 kFullSize = 65536, kHalfSize = 32768;

int SkillIndex()
{
    const int skill = heroFILE.SkillLevel();
    return skill >= 0 && skill < 4 ? skill : 0;
}

SInt16 CentreOf(SInt16 low, SInt16 high)
{
    return SInt16(low + SInt16(high - low) / 2);
}

// A random offset in [0, span): one draw, none for an empty span.
SInt16 RandomIn(SInt32 span)
{
    return span > 0 ? SInt16(UInt32(SubRandom()) % UInt32(span)) : 0;
}

// The boss's parts that are on follow its rect from `before` to where it is.
void MovePartsWith(Boss& boss, const Rect& before)
{
    const SInt16 dh = SInt16(boss.rect.left - before.left), dv = SInt16(boss.rect.top - before.top);
    if (dh == 0 && dv == 0) return;
    for (UInt32 i = 0; i < boss.parts.Size(); ++i)
        if (boss.parts[i].on) mac::OffsetRect(&boss.parts[i].rect, dh, dv);
}

// The tentacle's rect on the frame shown with its top on `top`, centred on
// its old centre column.
void TopToFrame(Boss& t, SInt16 top)
{
    const Rect before = t.rect;
    const SInt16 h = SInt16(t.rect.bottom - t.rect.top);
    t.rect.top = top;
    t.rect.bottom = SInt16(top + h);
    FitRectToFrame(&t.rect, t.CurrentFrame(), 0, 1);
    MovePartsWith(t, before);
}

// A tentacle lurks in its swamp: it comes up, sinks back drifting towards the
// hero and comes up again somewhere else along its travel rect (auxRect:
// top the risen top, bottom the submerged top).
void MoveTentacle()
{
    Boss& t = _BOSS[UInt32(bossNum)];
    const Rect& travel = t.auxRect;
    switch (t.held) {
    case kSubmerged:
        if (t.timer) {
            --t.timer;
            break;
        }
        STEP(DoSplash(splashFRAME_ID, CentreOf(t.rect.left, t.rect.right), travel.bottom, kSwampSplash, 0, 1,
                      kFullSize));
        OffsetSprite_GH(t, 0, -32);
        t.held = kRising;
        t.timer = UInt16(GameSecs(1.0f));
        break;
    case kRising:
        if (t.timer) {
            --t.timer;
            break;
        }
        if (t.rect.top > travel.top) {
            if (t.velV > -8) --t.velV;
            OffsetSprite_GH(t, SInt16(t.velH), SInt16(t.velV));
        }
        if (t.rect.top < travel.top) {
            TopToFrame(t, travel.top);
            t.velV = 0;
            t.held = kSinking;
            const SInt32 speed = SkillIndex() + 1;
            t.velH = CentreOf(HERO.rect.left, HERO.rect.right) < CentreOf(t.rect.left, t.rect.right) ? -speed : speed;
        }
        break;
    case kSinking: {
        if (t.timer) {
            --t.timer;
            break;
        }
        if (t.rect.top < travel.bottom) {
            if (t.velV < 8) ++t.velV;
            OffsetSprite_GH(t, SInt16(t.velH), SInt16(t.velV));
        }
        if (t.rect.top <= travel.bottom) break;
        TopToFrame(t, travel.bottom);
        t.velH = t.velV = 0;
        // Up again somewhere else along its way.
        const SInt16 h = SInt16(travel.left + RandomIn(SInt32(travel.right) - travel.left));
        const Rect before = t.rect;
        CenterRectToFrame(&t.rect, h, CentreOf(t.rect.top, t.rect.bottom), t.CurrentFrame());
        MovePartsWith(t, before);
        static const SInt32 kWait[4][2] = {{4, 5}, {3, 4}, {2, 3}, {1, 2}};  // whole seconds, [low, high)
        const auto& wait = kWait[SkillIndex()];
        t.timer = UInt16(GameSecs(float(RandomRange(wait[0], wait[1]))));
        if (t.alive)
            t.held = kSubmerged;
        else
            t.on = 0;  // a killed tentacle ends with its dive
        break;
    }
    default: break;
    }

    // Bubbles while it waves: at frame 3, and at frame 0 out of the swamp.
    if (t.frameIndex == 3 || (t.held != kSubmerged && t.frameIndex == 0)) {
        const SInt16 r = RandomIn(SInt32(t.realRect.right) - t.realRect.left + 16);
        STEP(DoSplash(splashFRAME_ID, SInt16(t.realRect.left + r), SInt16(travel.bottom - 8), kSwampSplash, 0, 0,
                      kHalfSize));
    }
}

// A sparkle of the fading spell on a random point of the hero, in _SPEC.
void SpellSparkle()
{
    if (!FindFreeSlot(_SPEC, specNum)) return;
    SpriteGH& s = _SPEC[UInt32(specNum)];
    s.Reset();
    StartAction(s, orbshineFRAME_ID);
    const Rect& hero = HERO.rect;
    const SInt16 v = SInt16(hero.top + RandomIn(SInt32(hero.bottom) - hero.top));
    const SInt16 h = SInt16(hero.left + RandomIn(SInt32(hero.right) - hero.left));
    CenterRectToFrame(&s.rect, h, v, s.CurrentFrame());
    s.Activate();
    s.scale = kHalfSize;
    s.velH = s.velV = 0;
    s.glow = 0;
    s.animDir = 1;
    s.kind = 1;
    s.spriteColor.red = 24;
    s.spriteColor.green = 12;
    s.spriteColor.blue = 32;
}

// The witch's fading spell, while she holds frame 3 of her cast and no spell
// sprite: the hero fades out in sparkles, and at alpha 0 he vanishes (his
// death countdown then takes him to the Ante Room, not out of a life).
void MoveFadingSpell()
{
    const Boss& witch = _BOSS[UInt32(bossNum)];
    if (witch.frameIndex != 3 || witch.heldSprite) return;
    Hero& hero = HERO;
    if (hero.spriteColor.alpha == 0) {
        hero.actionCode = kCodeVanish;
        hero.conditionFlags[kCondDeathTimer] = 30;
        hero.on = 0;
        return;
    }
    if (hero.timer2)
        --hero.timer2;
    else
        --hero.spriteColor.alpha;
    if (hero.spriteColor.alpha >= 8) SpellSparkle();
}

// Whether the hog must turn: a wall or a step up 24 px ahead, or no floor.
bool HogMustTurn(Boss& hog)
{
    const SInt8 ahead = SInt8(24 * hog.facing);
    return CheckFloors(hog, ahead, -4, 0) || !CheckFloors(hog, ahead, 4, 0);
}

// A hog runs along its floor and turns at walls and edges; one run out of the
// outer action rect leaves its marker to bring it back.
void MoveHog()
{
    Boss& hog = _BOSS[UInt32(bossNum)];
    if (stoneTABLE && hog.lookup == stoneTABLE) {
        MoveEnemy_Stoned(&hog, kFullSize);
        return;
    }
    if (hog.frameIndex == 0 && RectsOverlap(hog.rect, mainLEVEL.viewRect))
        PlayLevelSound_GH3(&warthogSND[0], NextChan(), &hog.rect, 255, 60, -1, -1);
    hog.frameIndex = SInt8(hog.frameIndex == 7 ? 0 : hog.frameIndex + 1);
    OffsetSprite_GH(hog, SInt16(hog.facing * hog.velH), 0);
    if (HogMustTurn(hog)) {
        // Back off a pixel at a time until the way ahead is clear. A walk
        // that finds no clear place (no floor anywhere behind it) turns where
        // it ended.
        const SInt16 back = SInt16(-hog.facing);
        WalkInRoom(mainLEVEL, [&] {
            if (!HogMustTurn(hog)) return false;
            OffsetSprite_GH(hog, back, 0);
            return true;
        });
        hog.facing = SInt8(-hog.facing);
        hog.CalcFlipH();
    }
    if (!RectsOverlap(hog.rect, mainLEVEL.liveRect)) {
        if (hog.alive && hog.markerCell >= 0 && hog.markerCell < mainLEVEL.NumPieces())
            mainLEVEL.SetPiece(kStampLayer, hog.markerCell, hog.markerPiece);
        hog.on = 0;
    }
}

// A fire jet bursts for 6 ticks each period, 4 flames a tick; only an upward
// one hisses.
void MoveFireJet()
{
    Boss& jet = _BOSS[UInt32(bossNum)];
    if (jet.timer) --jet.timer;
    if (SInt16(jet.timer) <= 5) {
        if (jet.timer == 5 && jet.vDirection == -1)
            PlayLevelSound_GH3(&firejetSND, NextChan(), &jet.rect, 64, 60, -1, -1);
        const SInt16 h = CentreOf(jet.rect.left, jet.rect.right);
        const SInt16 v = jet.vDirection == -1 ? SInt16(jet.rect.bottom - 8) : SInt16(jet.rect.top + 8);
        for (int i = 0; i < 4; ++i) STEP(DoDragonFire(h, v, jet.vDirection, 1));
    }
    if (jet.timer == 0) jet.timer = jet.period;
}

// One boss slot by its action; false when the tick's boss moves end here.
bool MoveBossSlot(const Boss& boss)
{
    switch (boss.action) {
    case kWaitingGargoyle:
    case gargflapFRAME_ID:
    case gargflameFRAME_ID: STEP(MoveGargoyle()); break;
    case bansheeFRAME_ID: STEP(MoveBanshee()); break;
    case skulljawFRAME_ID: STEP(MoveSkullJaw()); break;
    case dragonFRAME_ID:
    case dragsleepFRAME_ID: STEP(MoveDragon()); break;
    case bigbirdFRAME_ID:
    case bbirddeadFRAME_ID: STEP(MoveBigBird()); break;
    case kBigBirdOffScreen: {
        UInt8 ends = 0;
        STEP(ends = MoveBigBirdOffScreen());
        return ends == 0;
    }
    case tentacleFRAME_ID: STEP(MoveTentacle()); break;
    case witchcastFRAME_ID: STEP(MoveFadingSpell()); break;
    case hogrunFRAME_ID: STEP(MoveHog()); break;
    case kFireJet: STEP(MoveFireJet()); break;
    default: break;  // the wizard, the witch's other actions, a splash
    }
    return true;
}

}  // namespace

void MoveBosses()
{
    STEP(MoveMorvask());
    STEP(MoveAldous());
    for (bossNum = SInt8(_BOSS.Size() - 1); bossNum >= 0; --bossNum) {
        const Boss& boss = _BOSS[UInt32(bossNum)];
        if (!boss.on) continue;
        if (!MoveBossSlot(boss)) return;
    }
    STEP(MoveMorvaskArmor());
    STEP(MoveBossProjectiles());
}
