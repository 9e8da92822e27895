// Sparks. Still to come: none are made yet; each DoSparks call is kept in
// effectCALLS ("DoSparks" with its point and count).
#include "game/creatures/Sparks.h"

#include "game/creatures/Traps.h"

void DoSparks(SInt16 count, SInt16, SInt16, const RGBAColor*, SInt16 h, SInt16 v, UInt8, SInt16, SInt16, UInt8)
{
    RecordEffect("DoSparks", -1, 0, h, v, count);
}
void MoveSparks() {}
