// Pounders: rise and crash down with their skill-scaled acceleration.
#include "game/creatures/Pounders.h"

UInt8 whichPounderSound = 0;

UInt32 movePounderCALLS = 0;
UInt8 MovePounder(SInt16)
{
    ++movePounderCALLS;
    return 0;
}
