// Loose weapons: the ten weapon records of _WEAP that lie in the room, fall,
// or fly once thrown.
#include "game/creatures/LooseWeapons.h"

#include "game/shell/GameGlobals.h"

UInt8 IsWeapon(const SpriteClass* sprite)
{
    for (weapNum = SInt8(_WEAP.Size() - 1); weapNum >= 0; --weapNum)
        if (sprite && sprite == &_WEAP[UInt32(weapNum)]) return 1;
    return 0;
}
