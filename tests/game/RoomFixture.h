// A room of the game for tests: mainLEVEL made a grid of 32 x 32 cells in
// nine layers, with an 8-bit mask picture (20 x 15 tiles, one per mask
// number) whose tiles the test paints. The piece numbered mask + 1 has mask
// `mask`, so a cell is given a collision shape by its mask number alone.
//
//   RoomFixture room(20, 14);
//   room.FillMask(3, 255);                       // tile 3: solid
//   room.PaintMask(4, [](int x, int y) { ... }); // tile 4: a shape
//   room.Put(3, 5, 10, 3);                       // layer 3, cell (5, 10): solid
//
// It needs no test framework, so that fuzz targets build rooms with it too.
#pragma once

#include <functional>
#include <stdexcept>

#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "game/shell/GameGlobals.h"

class RoomFixture {
public:
    static constexpr SInt16 kCell = 32;
    static constexpr SInt16 kMaskColumns = kMaskPictureWidth / kCell;

    RoomFixture(SInt16 columns, SInt16 rows, SInt16 layers = 9)
    {
        mainLEVEL.pieceW = mainLEVEL.pieceH = kCell;
        mainLEVEL.Init(columns, rows, layers, 0);
        mainLEVEL.InitPsets();
        Rect r{0, 0, kMaskPictureHeight, kMaskPictureWidth};
        if (CreatePixMap(8, &masks, &r, 1, 0, 1) != 0) throw std::runtime_error("no memory for the mask picture");
        // Every tile empty (mask value 0): the pixmap's erasing gives the
        // index of white in whatever colour table is current, which is 0 only
        // in the standard one.
        for (SInt16 mask = 0; mask < kMaskColumns * (kMaskPictureHeight / kCell); ++mask) FillMask(mask, 0);
        mainLEVEL.SetInfoPmap(0, masks);
    }
    ~RoomFixture()
    {
        mainLEVEL.Dispose();
        mainLEVEL.SetInfoPmap(0, nullptr);
        DestroyPixMap(&masks);
    }
    RoomFixture(const RoomFixture&) = delete;
    RoomFixture& operator=(const RoomFixture&) = delete;

    // Every pixel of mask tile `mask` (x, y from 0 to 31) gets value(x, y).
    void PaintMask(SInt16 mask, const std::function<UInt8(int x, int y)>& value)
    {
        const SInt32 left = (mask % kMaskColumns) * kCell, top = (mask / kMaskColumns) * kCell;
        const SInt32 rowBytes = (*masks)->rowBytes & 0x7FFF;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                reinterpret_cast<UInt8*>((*masks)->baseAddr)[(top + y) * rowBytes + left + x] = value(x, y);
    }
    void FillMask(SInt16 mask, UInt8 value)
    {
        PaintMask(mask, [value](int, int) { return value; });
    }
    // Cell (column, row) of `layer` takes the piece of mask `mask`; a mask of
    // -1 empties the cell.
    void Put(SInt16 layer, SInt16 column, SInt16 row, SInt16 mask)
    {
        const UInt16 piece = UInt16(mask + 1);
        if (mask >= 0) mainLEVEL.maskTable[piece] = mask;
        mainLEVEL.SetPiece(char(layer), SInt32(row) * mainLEVEL.sizeX + column, piece);
    }

    mac::PixMapHandle masks = nullptr;
};
