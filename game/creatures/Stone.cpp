// Petrification and the small fire blast.
#include "game/creatures/Stone.h"

#include "game/creatures/Creatures.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {
std::vector<const SpriteGH*> hitEnemyStoneCalls;
}  // namespace

UInt8 HitEnemy_Stone(SpriteGH* sprite, UInt8, Rect*)
{
    hitEnemyStoneCalls.push_back(sprite);
    if (!sprite || (stoneTABLE && sprite->lookup == stoneTABLE)) return 0;
    PlayLevelSound_GH3(&freezeSND, NextChan(), &sprite->rect, 255, 60, 0, 0);
    // Without the colour tables loaded the body only stops living.
    if (stoneTABLE) sprite->lookup = sprite->altLookup = stoneTABLE;
    sprite->alive = 0;
    return 1;
}
const std::vector<const SpriteGH*>& HitEnemyStoneCalls()
{
    return hitEnemyStoneCalls;
}
void ClearHitEnemyStoneCalls()
{
    hitEnemyStoneCalls.clear();
}

namespace {
std::vector<MoveStonedCall> moveStonedCalls;
}  // namespace

void MoveEnemy_Stoned(SpriteGH* sprite, SInt32 scale)
{
    if (moveStonedCalls.size() < kMaxSpawnCalls) moveStonedCalls.push_back({sprite, scale});
}
const std::vector<MoveStonedCall>& MoveEnemyStonedCalls()
{
    return moveStonedCalls;
}
void ClearMoveEnemyStonedCalls()
{
    moveStonedCalls.clear();
}

void DoSmallFireBlast(SInt16, SInt16, MixerChannel*) {}
