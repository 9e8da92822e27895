// What the tests of the room's placers share: a room of 30 x 10 cells whose
// row 6 is solid floor, every frame 32 x 32 but for the ones a test gives a
// size of its own, every pool the placers use off, the skill and the random
// seed put back after the test, and a scratch graphics file holding small
// pictures of the bosses' sheets beside the two boss pixmaps.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "game/bosses/Bosses.h"
#include "game/frontend/FrontEnd.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/Resources.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/platform/FileTestSupport.h"

namespace placementtest {

// A cell's room rect and its centre.
inline Rect CellRect(SInt16 column, SInt16 row)
{
    return Rect{SInt16(row * 32), SInt16(column * 32), SInt16(row * 32 + 32), SInt16(column * 32 + 32)};
}
inline SInt32 Cell(SInt16 column, SInt16 row)
{
    return SInt32(row) * 30 + column;
}

// The n draws SubRandom makes next from the current seed, without making them.
inline std::vector<UInt32> NextDraws(int n)
{
    UInt32 seed = mainSEED;
    std::vector<UInt32> draws;
    for (int i = 0; i < n; ++i) draws.push_back(UInt32(SubRandom_Seed(&seed)));
    return draws;
}

class PlacementRoom : public ::testing::Test {
protected:
    static constexpr SInt16 kFloorRow = 6;

    void SetUp() override
    {
        APPL.level = &mainLEVEL;
        SizeEveryFrame(32, 32);
        room.FillMask(1, 255);
        for (SInt16 c = 0; c < 30; ++c) room.Put(3, c, kFloorRow, 1);
        mainLEVEL.SetXY(0, 0);
        PoolsOff();
        OpenGraphics();
    }
    void TearDown() override
    {
        // What the placers made (a wizard's hearth fire, a generator) does
        // not live on into the next test.
        PoolsOff();
        for (mac::PixMapHandle& pm : bossPMAP) DestroyPixMap(&pm);
        if (grafxFILE.open) CloseFile(&grafxFILE);
        grafxFILE = savedGraphics;
        heroFILE.skill = savedSkill;
        heroFILE.noSave = savedNoSave;
        mainSEED = savedSeed;
        helpSYST.active = 0;
        helpSYST.stage = 0;
        inMAZE = spaceLevel = 0;
        levelEXTRA.bigBirdPlaced = 0;
        levelNAME[0] = 0;
        mainLEVEL.builtIn = 0;
    }

    // Every pool the placers fill off, the chandelier gone, no vultures.
    static void PoolsOff()
    {
        herotest::AllOff(_BOSS);
        herotest::AllOff(_PEST);
        herotest::AllOff(_ITEM);
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_TRAP);
        herotest::AllOff(_LIFT);
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        CHAND.active = 0;
        vultCount = 0;
    }

    // Frame f of the array `id` gets the size w x h.
    static void SizeFrame(SInt16 id, SInt16 f, SInt16 w, SInt16 h)
    {
        Frame& frame = frameLIST[id][f];
        frame.setFrame(0, 0, w, h);
        frame.setHotRect(0, 0, 0, w, h);
    }

    // A boss pixmap of 320 x 240 with its alpha pixmap.
    static mac::PixMapHandle MakeBossPixmap()
    {
        mac::PixMapHandle pm = nullptr, alpha = nullptr;
        const Rect r{0, 0, 240, 320};
        if (CreatePixMap(16, &pm, &r, 1, 0, 1) != 0 || CreatePixMap(8, &alpha, &r, 1, 0, 1) != 0) return pm;
        FindPixMapInfo(pm)->alphaPixMap = alpha;
        return pm;
    }
    void MakeBossPixmaps()
    {
        for (mac::PixMapHandle& pm : bossPMAP) pm = MakeBossPixmap();
    }

    // The scratch graphics file, open and current, with a picture of a few
    // pixels for each sheet the placers load.
    void OpenGraphics()
    {
        savedGraphics = grafxFILE;
        grafxFILE.Init();
        ASSERT_EQ(CreateFile(&grafxFILE, filetest::P("Graphics"), mac::FourCC("GH3a"), mac::FourCC("GH3d"), 0,
                             filetest::DirIDOf(folder.path()), 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&grafxFILE, 0, 1, 0), mac::noErr);
        SInt16 id = 128;
        for (const char* name : {"Dragon", "Tentacle", "Tentacle (alpha)", "Witch", "Wizard"}) {
            const bool alpha = std::string(name).find("alpha") != std::string::npos;
            AddPicture(id++, name, alpha ? 8 : 16, alpha ? 0x80 : 0x1234);
        }
    }
    // A 6 x 4 picture of one colour.
    static void AddPicture(SInt16 id, const char* name, SInt16 depth, UInt16 colour)
    {
        mac::PixMapHandle pm = nullptr;
        const Rect r{0, 0, 4, 6};
        ASSERT_EQ(CreatePixMap(depth, &pm, &r, 1, 0, 0), 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                UInt8* row = reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm)) + y * mac::GetPixRowBytes(pm);
                if (depth == 16)
                    reinterpret_cast<UInt16*>(row)[x] = colour;
                else
                    row[x] = UInt8(colour);
            }
        mac::PicHandle picture = MakePicture(pm, &r);
        DestroyPixMap(&pm);
        ASSERT_NE(picture, nullptr);
        mac::AddResource(reinterpret_cast<Handle>(picture), mac::FourCC("PICT"), id, filetest::P(name));
        ASSERT_EQ(mac::ResError(), mac::noErr);
        mac::WriteResource(reinterpret_cast<Handle>(picture));
    }

    herotest::SavedApplRoom savedAppl;
    RoomFixture room{30, 10};
    filetest::TempFolder folder;
    FileClass savedGraphics;
    SInt8 savedSkill = heroFILE.skill;
    UInt8 savedNoSave = heroFILE.noSave;
    UInt32 savedSeed = mainSEED;
};

}  // namespace placementtest
