// The bosses.
// Still to come: these bodies do nothing yet.
#include "game/bosses/Bosses.h"

#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

void DoBucket(SInt32) {}

std::vector<BossCall> bossCALLS;

void PlaceAldous(SInt16 h, SInt16 v)
{
    bossCALLS.push_back({"PlaceAldous", h, v});
}
void ResetBigBird(SpriteGH*)
{
    bossCALLS.push_back({"ResetBigBird", 0, 0});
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

void MoveAldous() {}
void MoveBanshee() {}
void MoveSkullJaw() {}
void MoveDragon() {}
void MoveBigBird() {}
UInt8 MoveBigBirdOffScreen()
{
    return 0;
}
void WizardChant() {}
void WitchChant() {}
void AnimateWizard() {}
void AnimateWitch() {}
void MoveSpells() {}
void AnimateSpells() {}
