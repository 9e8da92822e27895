// The creature framework and combat: the two per-tick dispatchers over the
// creature pools, the removal of a creature with its generator's
// bookkeeping, and the bare spawners that stand in for creatures still to
// come.
#include "game/creatures/Creatures.h"

#include "game/bosses/Bosses.h"
#include "game/creatures/Boulders.h"
#include "game/creatures/Brooms.h"
#include "game/creatures/Buckets.h"
#include "game/creatures/Crows.h"
#include "game/creatures/Eyes.h"
#include "game/creatures/Guards.h"
#include "game/creatures/Henchmen.h"
#include "game/creatures/Mutants.h"
#include "game/creatures/Traps.h"
#include "game/creatures/Vultures.h"
#include "game/render/SunMoonStars.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/SpritesGH.h"

namespace {

// A vulture's kind among the pests.
constexpr UInt8 kVultureKind = 5;

bool IsStone(const SpriteClass& s)
{
    return stoneTABLE && s.lookup == stoneTABLE;
}

// An inline step of the animation tick: `animate` for each slot of the pool
// from the top down that is on (and not stone, unless `stoneToo`), with the
// pool's index global on the slot.
template <typename Index>
void AnimateSlots(Array<SpriteGH>& pool, Index& index, const char* name, void (*animate)(), bool stoneToo)
{
    for (index = Index(SInt32(pool.Size()) - 1); index >= 0; --index) {
        const SpriteGH& s = pool[UInt32(index)];
        if (s.on && (stoneToo || !IsStone(s))) TraceStep(name, animate);
    }
}

}  // namespace

void AnimateEnemies()
{
    STEP(AnimateGuards());
    STEP(AnimateHenchmen());
    STEP(AnimatePests());
    STEP(AnimateMutants());
    STEP(AnimateCrows());
    AnimateSlots(_EYE, eyeNum, "AnimateEye()", AnimateEye, false);
    STEP(AnimateExtras());
    STEP(AnimateVultures());
    STEP(AnimateTraps());
    AnimateSlots(_ENEMY, enemyNum, "AnimateBucket()", AnimateBucket, true);
    AnimateSlots(_BROOM, broomNum, "AnimateBroom()", AnimateBroom, false);
}
void MoveEnemies()
{
    STEP(MoveBosses());
    STEP(MoveCrows());
    STEP(MoveGuards());
    STEP(MovePests());
    STEP(MoveHenchmen());
    STEP(MoveBoulders());
    STEP(MoveBuckets());
    STEP(MoveBrooms());
    STEP(MoveMutants());
    STEP(MoveExtras());
    STEP(MoveSpecials());
    STEP(MoveEyes());
}

void EnemyOff(SpriteClass* sprite, SInt8)
{
    if (!sprite) return;
    const bool stone = IsStone(*sprite);
    const UInt8 killed = !sprite->alive || stone ? 1 : 0;
    // ResetGenerator reads the sprite's generator and action: it runs before
    // the sprite lets go of them.
    if (sprite->generator >= 0 && UInt32(sprite->generator) < _GENER.Size()) {
        Generator& g = _GENER[UInt32(sprite->generator)];
        g.count = SInt8(g.count - 1);
        ResetGenerator(sprite, killed);
    }
    sprite->generator = -1;
    sprite->on = 0;
    // Outside hedge mazes and space levels a vulture never leaves: it waits
    // to fly in again, where it was, with the frames it had.
    if (sprite->type == kPestType && sprite->kind == kVultureKind && !inMAZE && !spaceLevel && !stone) {
        sprite->on = 1;
        sprite->action = -1;
        sprite->lookup = nullptr;
        SetVultureDelay(sprite);
    }
}
void EnemyKill(SpriteClass* sprite, SInt8 flag)
{
    if (!sprite) return;
    sprite->alive = 0;
    EnemyOff(sprite, flag);
}
