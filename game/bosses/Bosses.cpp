// The bosses.
#include "game/bosses/Bosses.h"

#include "game/frontend/Ending.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

void PlaceAldous(SInt16 h, SInt16 v)
{
    constexpr SInt8 kPrinceHealth = 100;
    Hero& prince = ALDOUS;
    prince.Reset();
    aldousINPUT = InputData{};
    SetHeroActionAt(prince, standFRAME_ID, 0, h, v);
    prince.facing = CentreX(HERO.rect) < h ? -1 : 1;
    prince.flipH = prince.facing < 0 ? 1 : 0;
    AldousStand();
    prince.Activate();
    prince.frontFlag = 1;
    prince.health = kPrinceHealth;
}

UInt8 HeroUsingShield()
{
    switch (HERO.action) {
    case shieldstandFRAME_ID:
    case shieldgetFRAME_ID:
    case shieldholdFRAME_ID:
    case shieldturnFRAME_ID:
    case shielduseFRAME_ID:
        return 1;
    default:
        return 0;
    }
}
static_assert(shieldstandFRAME_ID == 214 && shieldgetFRAME_ID == 215 && shieldholdFRAME_ID == 216 &&
              shieldturnFRAME_ID == 229 && shielduseFRAME_ID == 234);

void MoveAldous()
{
    EndGameProcess();
    Hero& prince = ALDOUS;
    if (!prince.on) return;
    if (aldousINPUT.left)
        HeroLeft(prince);
    else if (aldousINPUT.right)
        HeroRight(prince);
    else
        HeroStop(prince);
    if (aldousINPUT.jump) HeroJump(prince);
    if (prince.action == jumpFRAME_ID || prince.action == runjumpFRAME_ID) HeroCheckRopes(prince);
    if (prince.velH) OffsetSprite_GH(prince, SInt16(prince.velH), 0);
}
