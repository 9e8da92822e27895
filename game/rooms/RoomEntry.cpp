// Room entry and population: entering and restarting rooms, the object
// markers coming into view, the animated pieces and the warp exits.
// Still to come: these bodies do nothing yet.
#include "game/rooms/RoomEntry.h"

#include <cstring>

#include "engine/rooms/Levels.h"
#include "game/shell/GameGlobals.h"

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
UInt8 CheckOffsetStamp(SInt32, SInt8, Rect*)
{
    return 0;
}

void SetPiece_Safe(SInt8 layer, SInt32 cell, SInt16 dx, SInt16 dy, UInt16 piece, UInt8 redraw)
{
    const SInt32 row = mainLEVEL.sizeX;
    const SInt32 cells = mainLEVEL.NumPieces();
    if (row <= 0 || cell < 0 || cell >= cells) return;
    const SInt32 column = cell % row + dx;
    if (column < 0 || column >= row) return;
    const SInt32 target = cell + dx + row * SInt32(dy);
    if (target < 0 || target >= cells) return;
    mainLEVEL.SetPiece(char(layer), target, piece);
    if (redraw) mainLEVEL.UpdatePiece(SInt16(target % row), SInt16(target / row), 0);
}

Str255 levelNAME;
SInt16 levelNUM;

Str63 gotoLevelNAME;
