// The fighting creatures coming near the view and their generators.
// Still to come: these bodies only keep their calls.
#include "game/rooms/Activators.h"

void ActivateMutant(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateMutant", cell, stamp, r);
}
void ActivateMutantParachute(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateMutantParachute", cell, stamp, r);
}
void ActivateEye(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateEye", cell, stamp, r);
}
void ActivateBroom(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateBroom", cell, stamp, r);
}
void ActivateBucket(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateBucket", cell, stamp, r);
}
void ActivateWarthog(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateWarthog", cell, stamp, r);
}
void ActivateFireJet(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateFireJet", cell, stamp, r);
}
