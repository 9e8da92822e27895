// The rats.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Rats.h"

namespace {
UInt32 moveDeathRatsCalls = 0;
}  // namespace

void MoveRats() {}
void MoveDeathRats()
{
    ++moveDeathRatsCalls;
}
UInt32 MoveDeathRatsCalls()
{
    return moveDeathRatsCalls;
}
void ClearMoveDeathRatsCalls()
{
    moveDeathRatsCalls = 0;
}
