// The mutants: walking, climbing, throwing, parachuting in and exploding.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Mutants.h"

#include "game/creatures/BareSpawn.h"

void MoveMutants() {}
void AnimateMutants() {}
UInt8 NewMutant(SInt16 h, SInt16 v, SInt8 generator, SInt16 type, UInt8 onFloor)
{
    if (!NewBare(_MUTANT, mutantNum, {"NewMutant", 0, h, v, generator, onFloor, 0, type})) return 0;
    if (generator >= 0 && UInt32(generator) < _GENER.Size()) {
        SpriteGH& m = _MUTANT[UInt32(mutantNum)];
        m.genPointH = _GENER[UInt32(generator)].pointH;
        m.genPointV = _GENER[UInt32(generator)].pointV;
    }
    return 1;
}

UInt32 updateParachuteCALLS = 0;
void UpdateGenerator_MutantParachute()
{
    ++updateParachuteCALLS;
}
