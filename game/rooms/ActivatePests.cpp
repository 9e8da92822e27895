// The small creatures coming near the view and the holes that release them.
// Still to come: these bodies only keep their calls.
#include "game/rooms/Activators.h"

void ActivateBook(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateBook", cell, stamp, r);
}
void ActivateBottle(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateBottle", cell, stamp, r);
}
void ActivateMosquito(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateMosquito", cell, stamp, r);
}
void ActivatePlantPod(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivatePlantPod", cell, stamp, r);
}
void ActivateCrow(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateCrow", cell, stamp, r);
}
void ActivateSpider(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateSpider", cell, stamp, r);
}
void ActivateRat(Rect r, SInt32 cell, UInt16 stamp, SInt8 kind)
{
    RecordActivatorCall("ActivateRat", cell, stamp, r, kind);
}
void ActivateSnake(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateSnake", cell, stamp, r);
}
void ActivateGrub(Rect r, SInt32 cell, UInt16 stamp)
{
    RecordActivatorCall("ActivateGrub", cell, stamp, r);
}
