// The fixtures coming near the view: torches, the orb pedestal's shine,
// weapons lying or on racks, the crossbow and the row boat.
// Still to come: these bodies only keep their calls.
#include "game/rooms/Activators.h"

void ActivateTorch(Rect r, SInt32 cell, UInt16 stamp, UInt8 flame, SInt8 drop, UInt8 half)
{
    RecordActivatorCall("ActivateTorch", cell, stamp, r, flame, drop, half);
}
void ActivateOrbShine(Rect r, SInt32 cell, UInt16 piece)
{
    RecordActivatorCall("ActivateOrbShine", cell, piece, r);
}
void ActivateMace(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateMace", cell, stamp, r);
}
void ActivateCrossbow(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateCrossbow", cell, stamp, r);
}
void ActivateRowBoat(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateRowBoat", cell, stamp, r);
}
