// The bosses.
#pragma once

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

// The prince, standing afresh, centred on a room point (the hero's centre
// moved sideways, in the ending's rooms), facing the hero, his input
// released.
void PlaceAldous(SInt16 h, SInt16 v);

// The prince's logic tick: first the ending script (EndGameProcess), then
// his input (aldousINPUT) through the hero's shared routines: a run left or
// right or the stop, a jump when asked, a rope catch while he flies; he
// moves by his horizontal speed (his jumps' rise and fall are in their
// frames).
void MoveAldous();
