// Switch actions: a switch's marker finds the mechanisms it works, and the
// room's three-switch combination.
// Still to come: the calls are only recorded.
#include "game/rooms/SwitchActions.h"

#include "game/rooms/RoomMechanics.h"

UInt8 DoSwitchPiece(UInt16 cell, UInt8 force)
{
    mechanicsCALLS.push_back({"DoSwitchPiece", cell, force});
    return 0;
}

UInt8 DoSwitchAction(SInt8 action, SInt32 piece, UInt8)
{
    mechanicsCALLS.push_back({"DoSwitchAction", action, piece});
    return 0;
}
