// The henchmen, guards and slaves coming near the view.
// Still to come: these bodies only keep their calls.
#include "game/rooms/Activators.h"

void ActivateWhipHench(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateWhipHench", cell, stamp, r);
}
void ActivateShovHench(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateShovHench", cell, stamp, r);
}
void ActivateRockHench(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateRockHench", cell, stamp, r);
}
void ActivateGuard(Rect r, SInt32 cell, UInt16 stamp, UInt8 villain)
{
    RecordActivatorCall("ActivateGuard", cell, stamp, r, villain);
}
void ActivateSlaves(Rect r, SInt32 cell, UInt16 piece)
{
    RecordActivatorCall("ActivateSlaves", cell, piece, r);
}
