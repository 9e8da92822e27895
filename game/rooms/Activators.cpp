// The record of activator calls, and the items, bats and stalactites.
// Still to come: the item, bat and stalactite bodies only keep their calls.
#include "game/rooms/Activators.h"

std::vector<ActivatorCall> activatorCALLS;

void RecordActivatorCall(const char* name, SInt32 cell, UInt16 stamp, const Rect& r, SInt16 a, SInt16 b, SInt16 c)
{
    if (activatorCALLS.size() >= kMaxActivatorCalls) return;
    activatorCALLS.push_back({name, cell, stamp, r, {a, b, c}});
}

void ClearActivatorCalls()
{
    activatorCALLS.clear();
}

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
