// Hero states and animation: the hero's step machine and his death.
#include "game/hero/HeroStates.h"

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/hero/HeroShared.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

void AnimateHeroParts()
{
    AnimateThrowArm();
    if (Cond(HERO, kCondFlyingMachine)) AnimateChopperParts();
}

bool SetHeroActionUnsized(Hero& hero, SInt16 action, SInt8 frame)
{
    const SInt16 shown = action == kStandWithMaceAction ? SInt16(standFRAME_ID) : action;
    if (shown < 0 || shown >= kFrameListSize || !frameLIST[shown]) return false;
    Frame* first = frameLIST[shown];
    if (frame < 0 || frame >= first->ArraySize()) return false;
    hero.prevAction = hero.action;
    hero.SetFrame(first);
    hero.action = action;
    hero.frameIndex = frame;
    hero.stepCount = 0;
    hero.DisableParts();
    return true;
}

void SetHeroAction(Hero& hero, SInt16 action, SInt8 frame, SInt8 hAnchor, SInt8 vAnchor)
{
    // The frame's own size, whatever the quarter turn.
    if (SetHeroActionUnsized(hero, action, frame)) FitRectToFrame(&hero.rect, hero.CurrentFrame(), hAnchor, vAnchor);
}

void SetHeroAction(SInt16 action, SInt8 frame, SInt8 hAnchor, SInt8 vAnchor)
{
    SetHeroAction(HERO, action, frame, hAnchor, vAnchor);
}

void SetHeroActionAt(Hero& hero, SInt16 action, SInt8 frame, SInt16 x, SInt16 y)
{
    if (SetHeroActionUnsized(hero, action, frame)) CenterRectToFrame(&hero.rect, x, y, hero.CurrentFrame());
}

void SetHeroActionAt(SInt16 action, SInt8 frame, SInt16 x, SInt16 y)
{
    SetHeroActionAt(HERO, action, frame, x, y);
}

void HeroDuck()
{
    // The last of the duck's three frames, feet and centre kept, one pixel
    // forward.
    SetHeroAction(duckFRAME_ID, 2, 0, -1);
    HERO.actionFlags[kActRunCount] = 0;
    OffsetSprite(HERO, HERO.facing, 0);
}
Boolean IsHero(const Hero* hero)
{
    return hero == &HERO;
}
