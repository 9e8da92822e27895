// Loose weapons: the ten weapon records of _WEAP that lie in the room, fall,
// or fly once thrown.
#include "game/creatures/LooseWeapons.h"

#include "game/creatures/Creatures.h"
#include "game/hero/HeroStates.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {
std::vector<const Weapon*> weaponOnFloorCalls;
}  // namespace

UInt8 IsWeapon(const SpriteClass* sprite)
{
    for (weapNum = SInt8(_WEAP.Size() - 1); weapNum >= 0; --weapNum)
        if (sprite && sprite == &_WEAP[UInt32(weapNum)]) return 1;
    return 0;
}

void MoveWeapons()
{
    // The loose weapons' pass is still to come; the carried one follows the
    // hero last, and a swing strikes there.
    HeroAlignWeapon();
}
void DropWeapon(SpriteGH*, UInt8, SInt8, SInt8) {}
void WeaponFall(Weapon*) {}
void WeaponOnFloor(Weapon& weapon)
{
    if (weaponOnFloorCalls.size() < kMaxSpawnCalls) weaponOnFloorCalls.push_back(&weapon);
}
const std::vector<const Weapon*>& WeaponOnFloorCalls()
{
    return weaponOnFloorCalls;
}
void ClearWeaponOnFloorCalls()
{
    weaponOnFloorCalls.clear();
}
void ResetWeapon() {}
void DropStoredWeapon() {}
