// Shatter debris. Still to come: DoShatter makes none yet and keeps its
// calls.
#include "game/creatures/Debris.h"

#include "game/creatures/Traps.h"

std::vector<ShatterCall> shatterCALLS;

void DoShatter(const Rect* r, SInt16 frames, SInt16 count, UInt8 allSmall, UInt8 darkened, UInt8 scattered)
{
    if (shatterCALLS.size() < kMaxEffectCalls)
        shatterCALLS.push_back({r ? *r : Rect{}, frames, count, allSmall, darkened, scattered});
}
void MoveBricks() {}
