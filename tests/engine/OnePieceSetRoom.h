// A room drawn from one piece set, for tests: `room` becomes columns x rows
// cells of `piece` pixels in nine layers, with `set` (already filled) as its
// only piece set, its property and mask tables synced from it, and drawing
// from layer 4 over a see-through back.
#pragma once

#include <cstring>

#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"

inline void UseOnePieceSet(Level& room, PieceSet* set, SInt16 piece, SInt16 columns, SInt16 rows)
{
    room.pieceW = room.pieceH = piece;
    room.Init(columns, rows, 9, 1);
    room.psetName.ManualInit(1);
    std::memcpy(room.psetName[0], set->name, std::size_t(set->name[0]) + 1);
    room.pset[0] = set;
    psetLIST.AddItem(set);
    room.SyncPropTable(0);
    room.SyncMaskTable(0);
    room.RebuildPieceSetTable();
    room.propTable[0] = 0;
    room.maskTable[0] = 0;
    room.InitPsets();
    room.firstLayer = 4;
    room.transparentBack = 1;
}
