// The creature framework and combat.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Creatures.h"

#include "game/hero/HeroStates.h"

namespace {
std::vector<HitEnemiesCall> hitEnemiesCalls;
}

void AnimateEnemies() {}
void AnimateRocks() {}
void CheckGenerators() {}
void MoveWeapons()
{
    // The loose weapons' pass is still to come; the carried one follows the
    // hero last, and a swing strikes there.
    HeroAlignWeapon();
}
void MoveRocks() {}
void MoveEnemies() {}
void HeroCheckHits() {}
void CheckPestStomp(SpriteGH&, UInt8) {}
void DisableEyes() {}
void EnableEyes() {}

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
void PlaceBomb() {}
