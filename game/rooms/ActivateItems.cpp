// The items, bats and stalactites coming near the view.
// Still to come: these bodies only keep their calls.
#include "game/rooms/Activators.h"

void ActivateItem(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateItem", cell, stamp, r);
}
UInt8 ActivateBat(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateBat", cell, stamp, r);
    return 0;
}
void ActivateStalactite(SInt32 cell, Rect r, UInt16 stamp)
{
    RecordActivatorCall("ActivateStalactite", cell, stamp, r);
}
