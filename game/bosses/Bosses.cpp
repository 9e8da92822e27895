// The bosses.
// Still to come: these bodies do nothing yet.
#include "game/bosses/Bosses.h"

#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

UInt8 mvLoaded = 0;

void DisposeMorvask() {}
void LoadMorvask() {}
void LoadMVThrone() {}
void DisposeMVThrone() {}
void DoBucket(SInt32) {}
void DrawMorvask_Sitting() {}
void DrawMorvask_Back() {}
void DrawMorvask() {}
void DrawMugs() {}
void DrawMVHealth() {}

std::vector<BossCall> bossCALLS;

void PlaceMorvask(SInt32 cell)
{
    bossCALLS.push_back({"PlaceMorvask", cell, 0});
}
void PlaceMorvaskArmor()
{
    bossCALLS.push_back({"PlaceMorvaskArmor", 0, 0});
}
void PlaceAldous(SInt16 h, SInt16 v)
{
    bossCALLS.push_back({"PlaceAldous", h, v});
}
void ResetGargoyle(SpriteGH*)
{
    bossCALLS.push_back({"ResetGargoyle", 0, 0});
}
void ResetBigBird(SpriteGH*)
{
    bossCALLS.push_back({"ResetBigBird", 0, 0});
}

UInt8 MV_CheckRangeV()
{
    return 0;
}
void MV_Defend() {}
void MV_FaceHero() {}
void MV_Health(SInt8, SInt8) {}
void BounceMug(UInt8) {}
void BounceKnife(UInt8) {}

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

std::vector<BounceCleaverCall> bounceCleaverCALLS;

void BounceCleaver(Weapon* weapon, const Rect* rect, UInt8 sound)
{
    if (bounceCleaverCALLS.size() < 64) bounceCleaverCALLS.push_back({weapon, rect ? *rect : Rect{}, sound});
}

void DropKnife(Weapon*) {}

void MoveMorvask() {}
void MoveAldous() {}
void MoveGargoyle() {}
void MoveBanshee() {}
void MoveSkullJaw() {}
void MoveDragon() {}
void MoveBigBird() {}
UInt8 MoveBigBirdOffScreen()
{
    return 0;
}
void MoveMorvaskArmor() {}
void AnimateMorvask() {}
void WizardChant() {}
void WitchChant() {}
void AnimateWizard() {}
void AnimateWitch() {}
void StickKnife() {}
void AnimateKnife() {}
void MoveMugs() {}
void MoveSpells() {}
void AnimateSpells() {}
