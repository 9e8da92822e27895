// Explosions and breakables: bomb walls, tombstones, boards, crosses and the
// secret covers that explosions uncover.
// Still to come: RevealSecret only records its call.
#include "game/creatures/Breakables.h"

#include "game/rooms/RoomMechanics.h"
#include "game/shell/GameGlobals.h"

UInt8 RevealSecret(SInt16 column, SInt16 row, Rect*)
{
    mechanicsCALLS.push_back({"RevealSecret", SInt32(row) * mainLEVEL.sizeX + column, 0});
    return 0;
}
