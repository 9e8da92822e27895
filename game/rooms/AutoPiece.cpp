// Generated pieces onto their sets' layers.
#include "game/rooms/AutoPiece.h"

#include "engine/core/Alerts.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"

namespace {

// Whether this build has already reported a piece it could not place.
bool reported = false;

void ReportUnplaced(UInt16 piece)
{
    if (reported) return;
    reported = true;
    Str255 number{};
    AddNumToString(piece, number);
    ParamText_(number, mainLEVEL.name, nullptr, nullptr);
    AlertDialog("The piece ^0 has no layer in the room \"^1\": it is left out."_p, nullptr, "OK"_p);
}

}  // namespace

void BeginAutoPieceBuild() { reported = false; }

void SetAutoPiece(SInt16 x, SInt16 y, UInt16 piece)
{
    Level& level = mainLEVEL;
    const SInt32 cell = SInt32(x) + SInt32(pieceROW) * y;
    if (cell < 0 || cell >= level.numPieces) return;
    const UInt8 slot = piece < level.psetTable.Size() ? UInt8(level.psetTable[piece]) : kNoPieceSet;
    const PieceSet* set = slot < level.pset.Size() ? level.pset[slot] : nullptr;
    if (!set || !set->Covers(piece)) {
        ReportUnplaced(piece);
        return;
    }
    const UInt16 local = set->LocalPiece(piece);
    const SInt32 layer = local < set->layerTable.Size() ? SInt32(UInt8(set->layerTable[local])) : -1;
    if (layer < 0 || layer >= SInt32(level.piece.Size())) {
        ReportUnplaced(piece);
        return;
    }
    level.SetPiece(char(layer), cell, piece);
}
