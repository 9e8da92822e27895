// Room entry and population: entering and restarting rooms, the object
// markers coming into view, the animated pieces and the warp exits.
// Still to come: these bodies do nothing yet.
#include "game/rooms/RoomEntry.h"

void GoToLevel(const unsigned char*, SInt16, UInt8) {}
void ResetLevel(UInt8, UInt8) {}
void ActivateViewSprites(UInt8) {}
void AutoSwitchActions() {}
void AnimateLevelPieces() {}
void CheckSpriteWarpExits() {}
UInt8 CheckOffsetStamp(SInt32, SInt8, Rect*) { return 0; }

Str255 levelNAME;
SInt16 levelNUM;

Str63 gotoLevelNAME;
