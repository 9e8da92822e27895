// The end water in a room: its stamp sets up the ocean for the room's
// backdrop, and every room reset's first picture puts the ocean's edges in
// place, once.
#include <gtest/gtest.h>

#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "game/frontend/EndScreen.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/game/rooms/PlacementRoom.h"

namespace {

using namespace placementtest;

constexpr UInt16 kResetOceanPaint = 0x1234, kResetEdgePaint = 0x0F0F, kResetPadMark = 0x7C1F;
constexpr UInt16 kEndWaterStampPiece = 19124;

class EndWaterReset : public PlacementRoom {
protected:
    void SetUp() override
    {
        PlacementRoom::SetUp();
        if (HasFatalFailure()) return;
        AddPicture(150, "Ocean", 16, kResetOceanPaint);
        AddPicture(151, "Ocean Edges", 16, kResetEdgePaint);
        savedWater = viewWaterRECT;
        viewWaterRECT = Rect{0, 0, 440, SInt16(640 + 2 * oceanRipplePad)};
        savedDepth = APPL.gameDepth;
        APPL.gameDepth = 16;
        const Rect frame{0, 0, 480, 640};
        pixmaps.Make(&buildPMAP, frame, 0);
        pixmaps.Make(&skyTempPMAP, frame, 0);
        savedPrefs = PREFS;
        PREFS.skyObjects = 1;
        gamePLAY = 1;
        HERO.Reset();
        heroSTART.Reset();
        heroSTART.rect = Rect{144, 400, 192, 424};
        heroSTART.on = 1;
        mainLEVEL.SetPiece(8, placementtest::Cell(12, 3), kEndWaterStampPiece);
    }
    void TearDown() override
    {
        DestroyPixMap(&endWATER.ocean);
        DestroyPixMap(&endWATER.edges);
        InitEndWaterBands();
        waterEdgesFIX = 0;
        levelEXTRA.backStripKind = 0;
        levelEXTRA.backStripLoaded = 0;
        gamePLAY = 0;
        PREFS = savedPrefs;
        APPL.gameDepth = savedDepth;
        viewWaterRECT = savedWater;
        HERO.Reset();
        heroSTART.Reset();
        PlacementRoom::TearDown();
    }

    static UInt16 LeftPad() { return rendertest::PixelAt(endWATER.ocean, 0, kOceanTop); }

    rendertest::SwappedPixMaps pixmaps;
    Rect savedWater{};
    SInt16 savedDepth = 0;
    Preferences savedPrefs;
};

// The stamp makes the room's backdrop the end water, with the "Ocean"
// picture between the pads and the six bands set; the reset's own first
// picture fills the pads from "Ocean Edges" and clears the flag, and the
// frames after it leave the pads alone until the next reset.
TEST_F(EndWaterReset, TheStampSetsUpTheOceanAndEachResetsFirstPictureFillsThePadsOnce)
{
    ResetLevel(0, 1);
    EXPECT_EQ(levelEXTRA.backStripKind, 4);
    ASSERT_NE(endWATER.ocean, nullptr);
    EXPECT_EQ(rendertest::PixelAt(endWATER.ocean, oceanRipplePad, kOceanTop), kResetOceanPaint);
    for (int i = 0; i < kOceanBands; ++i) {
        EXPECT_EQ(endWATER.band[i].target, i + 1);
        EXPECT_EQ(endWATER.band[i].scale, 256);
    }
    EXPECT_EQ(LeftPad(), kResetEdgePaint) << "filled by the reset's first picture";
    EXPECT_EQ(waterEdgesFIX, 0);

    rendertest::Row(endWATER.ocean, kOceanTop)[0] = kResetPadMark;
    DrawGameView();
    DrawGameView();
    EXPECT_EQ(LeftPad(), kResetPadMark) << "the frames after it";

    ResetLevel(0, 0);
    EXPECT_EQ(LeftPad(), kResetEdgePaint) << "the next reset's first picture";
    EXPECT_EQ(waterEdgesFIX, 0);
}

}  // namespace
