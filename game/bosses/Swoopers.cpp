// What the gargoyle and the banshee share. The random draws are made in the
// order written here: recorded demos replay only when they are.
#include "game/bosses/Swoopers.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Effects.h"
#include "game/creatures/LooseWeapons.h"
#include "game/creatures/Stone.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

static_assert(herohangFRAME_ID == 187 && choplostFRAME_ID == 52);

namespace {

constexpr SInt32 kScreechSpacing = 250;  // px off the screen's edge per screech still to come
constexpr SInt16 kFlightSpeed = 14;      // px a tick
constexpr SInt16 kClawReach = 12;        // the claw point ahead of its centre
constexpr SInt16 kAboveHero = 56;        // its bottom above the hero's when it shows itself

}  // namespace

Boss* BossAtIndex()
{
    if (bossNum < 0 || UInt32(bossNum) >= _BOSS.Size()) return nullptr;
    return &_BOSS[UInt32(bossNum)];
}

Boss* FlierToMove()
{
    Boss* b = BossAtIndex();
    if (b && stoneTABLE && b->lookup == stoneTABLE) {
        MoveEnemy_Stoned(b, 65536);
        return nullptr;
    }
    return b;
}

SInt16 ClawPoint(const SpriteGH& b)
{
    return SInt16(CentreX(b.rect) + kClawReach * b.facing);
}

bool ClawPassedHero(const SpriteGH& b)
{
    const SInt16 claw = ClawPoint(b), hero = CentreX(HERO.rect);
    return (b.facing == 1 && claw > hero) || (b.facing == -1 && claw < hero);
}

SInt32 SwoopStep(SInt32 distance)
{
    constexpr SInt32 kMaxStep = 8;
    return distance > kMaxStep ? kMaxStep : distance < -kMaxStep ? -kMaxStep : distance;
}

void CentreSpriteOn(SpriteClass& s, SInt16 h, SInt16 v)
{
    const Frame* frame = s.CurrentFrame();
    if (!frame) return;
    Rect to{};
    CenterRectToFrame(&to, h, v, frame);
    OffsetSprite(s, SInt16(to.left - s.rect.left), SInt16(to.top - s.rect.top));
    s.rect = to;
}

SInt8 SideAwayFromHero()
{
    return SInt8(CentreX(mainLEVEL.viewRect) < CentreX(HERO.rect) ? 1 : -1);
}

void ScreechOffScreen(SndCommand2* sound, SInt8 facing, UInt16 toCome)
{
    const SInt32 off = SInt32(SInt16(toCome)) * kScreechSpacing;
    const SInt32 h = facing == 1 ? viewRECT.left - off : viewRECT.right + off;
    const SInt16 left = SInt16(h < -32768 ? -32768 : h > 32766 ? 32766 : h);
    const SInt16 top = SInt16(viewRECT.top + 32);
    const Rect at{top, left, SInt16(top + 1), SInt16(left + 1)};
    PlaySound_GH3(sound, NextChan(), &at, 255, 60, 0, 0);
}

void ShowOverHero(Boss& b, SInt16 action)
{
    StartAction(b, action);
    b.frameIndex = SInt8(SubRandom() & 3);
    const Frame* frame = b.CurrentFrame();
    FitRectToFrame(&b.rect, frame, 0, 0);
    CentreSpriteOn(b, CentreX(mainLEVEL.viewRect), CentreY(b.rect));
    const SInt16 height = SInt16(b.rect.bottom - b.rect.top);
    b.rect.bottom = SInt16(HERO.rect.bottom - kAboveHero);
    b.rect.top = SInt16(b.rect.bottom - height);
    FitRectToFrame(&b.rect, frame, 0, -1);
    b.velH = kFlightSpeed * b.facing;
    b.flipH = b.facing == -1 ? 1 : 0;
}

void ShedFire(Rect r, UInt16 alpha)
{
    r.left = SInt16(r.left + 8);
    r.right = SInt16(r.right - 8);
    if (alpha >= 32)
        DoSmallFlames(&r, 3);
    else if (alpha >= 16)
        DoSmallFlames(&r, 2);
    else if (alpha >= 8)
        DoSmallFlames(&r, 1);
    else
        DoFireSmoke(&r, 1);
}

void HangHero(Boss& b, bool machineLost)
{
    DropWeapon(&HERO, 1, 0, 0);
    if (machineLost) ChopperTumble(CentreX(HERO.rect), CentreY(HERO.rect), choplostFRAME_ID);
    SetHeroAction(herohangFRAME_ID, 0, 0, 0);
    HERO.animDir = 1;
    HERO.velH = HERO.velV = 0;
    HERO.conditionFlags[kCondDizzyStars] = 0;
    HERO.alive = 0;
    b.held = 1;
    b.marked = 0;
    b.heldSprite = &HERO;
    levelEXTRA.heroCarried = 1;
}
