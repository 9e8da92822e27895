// A small room of tiles for drawing tests: mainLEVEL is 4 x 3 cells of 32
// pixels with its cache built, shown at (0, 0) of a 128 x 96 destination
// `dest` filled with kGround. Layer 2 holds opaque tiles in columns 0 and 1
// (mask class 50, scenery) and column 2 (mask class 140, a floor); column 3
// is empty, so the backdrop shows there. maskTABLE and maskLAYERS are set as
// start-up sets them, and a scratch resource file gives the alpha pixmaps
// their grey ramp.
//
//   TiledRoomTest: FillDest(kGround); DrawSprite(...); Pixel(dest, x, y)
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "tests/engine/ResourceFileFixture.h"
#include "tests/engine/OnePieceSetRoom.h"

namespace tiledroom {

constexpr UInt16 kKey = 0x7FFF;
constexpr UInt16 kGround = 0x3DEF;  // the destination before drawing
constexpr SInt16 kCell = 32;
constexpr SInt16 kColumns = 4, kRows = 3;
constexpr UInt8 kSceneryClass = 50, kFloorClass = 140;

inline UInt16& Pixel(mac::PixMapHandle pm, SInt32 x, SInt32 y)
{
    return reinterpret_cast<UInt16*>((*pm)->baseAddr + y * ((*pm)->rowBytes & 0x7FFF))[x];
}

inline mac::PixMapHandle MakePixMap(SInt16 depth, SInt16 w, SInt16 h)
{
    mac::PixMapHandle pm = nullptr;
    const Rect r{0, 0, h, w};
    CreatePixMap(depth, &pm, &r, 1, 0, 1);
    return pm;
}

inline void Fill(mac::PixMapHandle pm, UInt16 value)
{
    const Rect& b = (*pm)->bounds;
    for (SInt32 y = 0; y < b.bottom - b.top; ++y)
        for (SInt32 x = 0; x < b.right - b.left; ++x) Pixel(pm, x, y) = value;
}

class TiledRoomTest : public enginefiletest::ResourceFileTest {
public:
    static constexpr UInt16 kBase = 0x0101;

    void SetUp() override
    {
        ResourceFileTest::SetUp();
        savedHome = homeFILE;
        homeFILE = file;
        AddRaw(mac::FourCC("clut"), 129, "", enginefiletest::AlphaGreyRamp());
        savedDepth = APPL.gameDepth;
        APPL.gameDepth = 16;
        savedLevel = APPL.level;
        APPL.level = &room;
        std::memcpy(savedMaskTable, maskTABLE, sizeof maskTABLE);
        savedMaskLayers = maskLAYERS;
        for (UInt16& entry : maskTABLE) entry = kKey;
        for (int i : {1, 2, 32, 140, 141, 142, 255}) maskTABLE[i] = 0;
        maskLAYERS = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 6);

        // Two opaque pieces: 0 of mask tile 0, 1 of mask tile 1.
        set = new PieceSet;
        set->name[0] = 5;
        std::memcpy(set->name + 1, "tiles", 5);
        set->pieceW = set->pieceH = kCell;
        set->basePiece = kBase;
        set->piecesH = 2;
        set->piecesV = 1;
        set->SetPieceRects();
        set->propTable.ManualInit(2);
        set->maskTable.ManualInit(2);
        for (UInt32 i = 0; i < 2; ++i) {
            set->propTable[i] = 1;
            set->maskTable[i] = SInt16(i);
        }
        sheet = MakePixMap(16, 2 * kCell, kCell);
        for (SInt32 y = 0; y < kCell; ++y)
            for (SInt32 x = 0; x < 2 * kCell; ++x) Pixel(sheet, x, y) = x < kCell ? 0x4210 : 0x2108;
        set->pixmap = sheet;
        set->baseAddr = (*sheet)->baseAddr;
        set->rowBytes = (*sheet)->rowBytes & 0x7FFF;

        UseOnePieceSet(room, set, kCell, kColumns, kRows);

        masks = MakePixMap(8, kMaskPictureWidth, kMaskPictureHeight);
        for (SInt32 y = 0; y < kCell; ++y)
            for (SInt32 x = 0; x < 2 * kCell; ++x)
                (*masks)->baseAddr[y * ((*masks)->rowBytes & 0x7FFF) + x] =
                    char(x < kCell ? kSceneryClass : kFloorClass);
        room.SetInfoPmap(0, masks);
        for (SInt16 row = 0; row < kRows; ++row)
            for (SInt16 col = 0; col < 3; ++col)
                room.SetPiece(2, row * kColumns + col, UInt16(kBase + (col == 2 ? 1 : 0)));

        dest = MakePixMap(16, kColumns * kCell, kRows * kCell);
        back = MakePixMap(16, kColumns * kCell, kRows * kCell);
        const Rect view{0, 0, kRows * kCell, kColumns * kCell};
        room.SetDestRect(&view);
        room.SetDestPmap(dest);
        room.SetBackPmap(back);
        room.SetXY(0, 0);
        room.PrepareTempPmap(1);
        Fill(dest, kGround);
    }

    void TearDown() override
    {
        room.Dispose();
        room.SetInfoPmap(0, nullptr);
        room.SetDestPmap(nullptr);
        room.SetBackPmap(nullptr);
        DestroyPixMap(&masks);
        DestroyPixMap(&sheet);
        DestroyPixMap(&dest);
        DestroyPixMap(&back);
        std::memcpy(maskTABLE, savedMaskTable, sizeof maskTABLE);
        maskLAYERS = savedMaskLayers;
        APPL.level = savedLevel;
        APPL.gameDepth = savedDepth;
        homeFILE = savedHome;
        ResourceFileTest::TearDown();
    }

    // The room's cached picture under destination pixel (x, y) is opaque.
    bool OnTile(SInt32 x, SInt32 y) const { return x < 3 * kCell && y < kRows * kCell; }

    Level& room = mainLEVEL;
    PieceSet* set = nullptr;
    mac::PixMapHandle sheet = nullptr, masks = nullptr, dest = nullptr, back = nullptr;
    FileClass savedHome;
    Level* savedLevel = nullptr;
    UInt8 savedDepth = 0;
    UInt16 savedMaskTable[256]{};
    UInt32 savedMaskLayers = 0;
};

}  // namespace tiledroom
