// A piece set and a room drawn from it alone, for tests and benchmarks.
#pragma once

#include <cstring>

#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"

// A new piece set named `name` (at most 31 characters) of across x down
// pieces of `piece` pixels, its first piece `base`, drawn from the 16-bit
// `sheet`: every piece opaque (property 1) and with its local number as its
// mask tile.
inline PieceSet* NewPieceSet(const char* name, SInt16 piece, UInt16 base, SInt16 across, SInt16 down,
                             mac::PixMapHandle sheet)
{
    auto* set = new PieceSet;
    set->name[0] = UInt8(std::strlen(name));
    std::memcpy(set->name + 1, name, set->name[0]);
    set->pieceW = set->pieceH = piece;
    set->basePiece = base;
    set->piecesH = across;
    set->piecesV = down;
    set->SetPieceRects();
    const UInt32 n = UInt32(set->numPieces);
    set->propTable.ManualInit(n);
    set->maskTable.ManualInit(n);
    for (UInt32 i = 0; i < n; ++i) {
        set->propTable[i] = 1;
        set->maskTable[i] = SInt16(i);
    }
    set->pixmap = sheet;
    set->baseAddr = (*sheet)->baseAddr;
    set->rowBytes = (*sheet)->rowBytes & 0x7FFF;
    return set;
}

// `room` becomes columns x rows cells of `piece` pixels in nine layers, with
// `set` (already filled) as its only piece set, its property and mask tables
// synced from it, and drawing from layer 4 over a see-through back.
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
