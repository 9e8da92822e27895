// The crows.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Crows.h"

#include "game/creatures/BareSpawn.h"

void MoveCrows() {}
void AnimateCrows() {}
UInt8 NewCrow(SInt16 h, SInt16 v, SInt8 generator, SInt16 action, UInt8 perched)
{
    return NewBare(_CROW, crowNum, {"NewCrow", 0, h, v, generator, perched, 0, action});
}
