// The hero's attacks against the creatures.
// Still to come: the walk hits nothing yet.
#include "game/creatures/HitEnemies.h"

namespace {
std::vector<HitEnemiesCall> hitEnemiesCalls;
}  // namespace

UInt8 HitEnemies(SpriteBaseGH* attacker, Rect* rect, SInt8 hitKind, UInt8 all)
{
    hitEnemiesCalls.push_back({attacker, rect ? *rect : Rect{}, hitKind, all});
    return 0;
}
const std::vector<HitEnemiesCall>& HitEnemiesCalls()
{
    return hitEnemiesCalls;
}
void ClearHitEnemiesCalls()
{
    hitEnemiesCalls.clear();
}
void HitMorvask_Weapon() {}
void SmashBucket(SpriteGH*) {}
