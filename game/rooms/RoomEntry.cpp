// Room entry and population: entering and restarting rooms, the object
// markers coming into view, the animated pieces and the warp exits.
// Still to come: these bodies do nothing yet.
#include "game/rooms/RoomEntry.h"

#include <cstring>

GoToLevelCall lastGoToLevel{};

void GoToLevel(const unsigned char* name, SInt16 id, UInt8 fromCustom)
{
    std::memset(lastGoToLevel.name, 0, sizeof lastGoToLevel.name);
    if (name) std::memcpy(lastGoToLevel.name, name, size_t(name[0]) + 1);
    lastGoToLevel.id = id;
    lastGoToLevel.fromCustom = fromCustom;
    lastGoToLevel.count++;
}
void ResetLevel(UInt8, UInt8) {}
void ActivateViewSprites(UInt8) {}
void AutoSwitchActions() {}
void AnimateLevelPieces() {}
void CheckSpriteWarpExits() {}
UInt8 CheckOffsetStamp(SInt32, SInt8, Rect*) { return 0; }

Str255 levelNAME;
SInt16 levelNUM;

Str63 gotoLevelNAME;
