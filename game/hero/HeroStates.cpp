// Hero states and animation: the hero's step machine and his death.
// Still to come: these bodies do nothing yet.
#include "game/hero/HeroStates.h"

#include "game/shell/GameGlobals.h"

void AnimateHero() {}
void AnimateHero_() {}
void AnimateHeroParts() {}

void HeroDizzy(Hero&) {}
void HeroShake(Hero&) {}
void AnimateHero_Run(Hero&) {}
void AnimateHero_Jump(Hero&) {}
void AnimateHero_Dizzy(Hero&) {}
void AnimateHero_Shake(Hero&) {}
void AnimateHero_TurnForw(Hero&) {}

void SetHeroAction(SInt16, SInt8, SInt8, SInt8) {}
void SetHeroActionAt(SInt16, SInt8, SInt16, SInt16) {}
void HeroStand() {}
void HeroDuck() {}
Boolean IsHero(const Hero* hero)
{
    return hero == &HERO;
}

void HeroKill(SInt8) {}
SInt32 HeroStun(SInt8, SInt8)
{
    return 0;
}
void HeroShock(UInt8) {}
void HeroDeath() {}
void HeroStone() {}
void HeroSquash() {}
void HeroPoison(UInt8) {}
void HeroTrip() {}
void HeroBounce(SInt8, const Rect*) {}
void HeroFall(UInt8, SInt8) {}
void ShakeScreen(SInt8, SInt8, SInt8, SInt8, UInt8) {}
void HeroSteps_Death() {}

void HeroHoldWeapon(SInt16) {}
void HeroHoldMStar() {}
void HeroAlignWeapon() {}
void HeroReverseWeaponSwing() {}
void HeroSteps_Weapon() {}

void HeroSteps_Shield() {}

void HeroSteps_Items() {}
void GetItem(SInt8) {}
SInt8 KeysLimit()
{
    return 9;
}
void CheckHeroStats() {}
void RefillHeroStats() {}
void HeroUseKey() {}

void PlaceOrb() {}
void StoreOrb() {}
void DoOrbGlow() {}
Boolean CheckAllOrbs()
{
    return 0;
}
Boolean CheckForOrb()
{
    return 0;
}

void HeroGetFireball() {}
void HeroGetStoneball() {}
void HeroGetArmor() {}
void HeroTeleport() {}

void HeroSteps_Turn() {}
void HeroStareUp() {}
void HeroGiveUp() {}

void HeroSteps_Fall() {}

void HeroSteps_Climb() {}
void CheckExitUpDown() {}

void AnimateHero_RopeClimb(Hero&) {}
UInt8 RopeCheckUp(SInt16)
{
    return 0;
}
UInt8 RopeCheckDown(SInt16)
{
    return 0;
}
UInt8 RopeCheckSide(SInt16)
{
    return 0;
}
UInt8 RopeCheckSwap(SInt16)
{
    return 0;
}
UInt8 HeroFindRope(SInt16, Rect*)
{
    return 0;
}
UInt8 CheckEndOfRope(UInt8)
{
    return 0;
}
UInt8 CheckGreasedRope(UInt8)
{
    return 0;
}
UInt8 HeroAdjustRope()
{
    return 0;
}
void HeroRopeDefault() {}
void AdjustRopeStoppers() {}
UInt8 RopeWinchTouchFloor()
{
    return 0;
}

void HeroSteps_Chopper() {}
void AlignChopperParts_Fly(Hero&) {}
void HeroFall_Chopper() {}
void ChopperNoGas() {}
void HeroBreakChopper() {}
UInt8 CheckChopperHazard()
{
    return 0;
}
void ChopperTumble(SInt16, SInt16, SInt16) {}

void HeroStopWall(SInt16, UInt8) {}
void HeroBumpWall() {}
void HeroHitWall(UInt16) {}
UInt8 HeroHitHead(UInt8, SInt8)
{
    return 0;
}
void CheckHeadBump() {}
void HeroSteps_Walls() {}

void HeroUpStairs2(SInt8, SInt16) {}
void HeroDownStairs2(SInt8, SInt16) {}
void HeroRollStairs() {}
void HeroEnterDoor(SInt16, SInt32) {}

void HeroLand(SInt8) {}
UInt8 CheckTombstone()
{
    return 0;
}
UInt8 HeroCheckGraveDirt(UInt8)
{
    return 0;
}
void HeroDustOff() {}
