// The bosses.
#pragma once

#include <vector>

#include "game/bosses/ArmorChase.h"
#include "game/bosses/BossAnimation.h"
#include "game/bosses/BossPool.h"
#include "game/bosses/BossProjectiles.h"
#include "game/bosses/Gargoyle.h"
#include "game/bosses/MorvaskAnimation.h"
#include "game/bosses/MorvaskMoves.h"
#include "game/bosses/Mugs.h"
#include "game/bosses/Villain.h"
#include "platform/MacTypes.h"

// 1 while the hero is in one of the shield actions (taking, holding, raising
// or using the shield): the bosses and the hero's own tests count him as in
// play then, though he is not alive while he holds the power up.
UInt8 HeroUsingShield();
// The bucket at the cell tips: its piece is cleared and it pours water.
void DoBucket(SInt32 cell);

// What a room's placement and the kinds still to come ask of the bosses.
// Until they are built each call is kept in bossCALLS ("PlaceAldous" with
// its point, "ResetBigBird").
// The prince at a room point.
void PlaceAldous(SInt16 h, SInt16 v);
// A big bird that left the view is put back off screen.
class SpriteGH;
void ResetBigBird(SpriteGH* bird);
struct BossCall {
    const char* name;
    SInt32 a, b;
};
extern std::vector<BossCall> bossCALLS;

// The bosses' logic ticks that MoveBosses runs, each on the slot at bossNum
// (the prince's on its own).
// Still to come: they do nothing yet.
void MoveAldous();  // the prince's logic tick
void MoveBanshee();  // the banshee
void MoveSkullJaw();  // the skull jaw
void MoveDragon();  // the dragon, awake or asleep
void MoveBigBird();  // the big bird flying or falling
UInt8 MoveBigBirdOffScreen();  // the big bird off screen: 1 ends MoveBosses for the tick
// The wizard / witch of slot bossNum starts his chant (still to come: nothing yet).
void WizardChant();
void WitchChant();
// One animation step of the wizard / witch of slot bossNum (still to come: nothing yet).
void AnimateWizard();
void AnimateWitch();
// One logic tick of the spell sprite SPELL (still to come: does nothing yet).
void MoveSpells();
// One animation tick of the spell sprite and the dragon's water (still to
// come: does nothing yet).
void AnimateSpells();
