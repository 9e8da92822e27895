// The bosses.
#pragma once

#include <vector>

#include "game/bosses/ArmorChase.h"
#include "game/bosses/Banshee.h"
#include "game/bosses/BigBird.h"
#include "game/bosses/BossAnimation.h"
#include "game/bosses/BossPool.h"
#include "game/bosses/BossProjectiles.h"
#include "game/bosses/Dragon.h"
#include "game/bosses/Gargoyle.h"
#include "game/bosses/MorvaskAnimation.h"
#include "game/bosses/MorvaskMoves.h"
#include "game/bosses/Mugs.h"
#include "game/bosses/SkullJaw.h"
#include "game/bosses/Spells.h"
#include "game/bosses/Villain.h"
#include "game/bosses/Wizard.h"
#include "platform/MacTypes.h"

// 1 while the hero is in one of the shield actions (taking, holding, raising
// or using the shield): the bosses and the hero's own tests count him as in
// play then, though he is not alive while he holds the power up.
UInt8 HeroUsingShield();

// What a room's placement and the kinds still to come ask of the bosses.
// Until they are built each call is kept in bossCALLS ("PlaceAldous" with
// its point).
// The prince at a room point.
void PlaceAldous(SInt16 h, SInt16 v);
struct BossCall {
    const char* name;
    SInt32 a, b;
};
extern std::vector<BossCall> bossCALLS;

// The prince's logic tick (still to come: nothing yet).
void MoveAldous();
