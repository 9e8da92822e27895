// The bosses.
#include "game/bosses/Bosses.h"

#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

std::vector<BossCall> bossCALLS;

void PlaceAldous(SInt16 h, SInt16 v)
{
    bossCALLS.push_back({"PlaceAldous", h, v});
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
