// The fixtures made from their markers: torches and their brackets, the orb
// shine that guards its pedestal, weapons lying or hung on racks, and the
// row boat cut at its water line.
#include <gtest/gtest.h>

#include "game/creatures/Creatures.h"
#include "game/creatures/Traps.h"
#include "game/rooms/Activators.h"
#include "game/rooms/ViewActivation.h"
#include "game/shell/FrameList.h"
#include "tests/game/rooms/PlacementRoom.h"

namespace {

using namespace placementtest;

SInt16 MidH(const Rect& r)
{
    return SInt16(r.left + (r.right - r.left) / 2);
}
SInt16 MidV(const Rect& r)
{
    return SInt16(r.top + (r.bottom - r.top) / 2);
}

// The placement room (30 x 10 cells, floor in row 6) with a 640 x 480 view
// at its origin, every fixture pool off and nothing recorded.
class FixtureActivation : public PlacementRoom {
protected:
    void SetUp() override
    {
        PlacementRoom::SetUp();
        mainLEVEL.destRect = Rect{0, 0, 480, 640};
        mainLEVEL.SetActionHV(64, 64);
        mainLEVEL.SetXY(0, 0);
        herotest::AllOff(_TORCH);
        herotest::AllOff(_SPEC);
        herotest::AllOff(_WEAP);
        orbShineNow = 0;
        // What else the scan reads.
        levelEXTRA.hasWater = levelEXTRA.hasTangledRoots = 0;
        for (UInt8& kind : levelEXTRA.flyerKind) kind = 0;
    }
    void TearDown() override
    {
        orbShineNow = 0;
        herotest::AllOff(_TORCH);
        herotest::AllOff(_SPEC);
        herotest::AllOff(_WEAP);
        PlacementRoom::TearDown();
    }
    static void Stamp(SInt16 column, SInt16 row, UInt16 stamp)
    {
        mainLEVEL.SetPiece(8, placementtest::Cell(column, row), stamp);
    }
    static UInt16 StampAt(SInt16 column, SInt16 row) { return mainLEVEL.GetPiece(8, placementtest::Cell(column, row)); }
    template <typename T>
    static int CountOn(Array<T>& pool)
    {
        int n = 0;
        for (UInt32 i = 0; i < pool.Size(); ++i) n += pool[i].on ? 1 : 0;
        return n;
    }
};

// Each torch takes the highest free slot and starts on its slot number
// modulo 3; a ninth finds no slot and keeps its marker until one is free.
TEST_F(FixtureActivation, TorchesStartOutOfStepAndWaitForAFreeSlot)
{
    for (SInt16 i = 0; i < 9; ++i) {
        Stamp(i, 2, 16);
        ActivateTorch(placementtest::CellRect(i, 2), placementtest::Cell(i, 2), 16, 0, -1, 0);
    }
    const SInt8 frames[] = {1, 0, 2, 1, 0, 2, 1, 0};  // slots 7 down to 0
    for (SInt16 i = 0; i < 8; ++i) {
        const SpriteGH& torch = _TORCH[UInt32(7 - i)];
        SCOPED_TRACE(i);
        EXPECT_TRUE(torch.on);
        EXPECT_EQ(torch.frameIndex, frames[i]);
        EXPECT_EQ(torch.markerCell, placementtest::Cell(i, 2));
        EXPECT_EQ(torch.markerPiece, 16);
        EXPECT_EQ(StampAt(i, 2), 0);
    }
    EXPECT_EQ(StampAt(8, 2), 16);
    EXPECT_EQ(torchNum, -1);

    _TORCH[3].on = 0;
    ActivateTorch(placementtest::CellRect(8, 2), placementtest::Cell(8, 2), 16, 0, -1, 0);
    EXPECT_EQ(torchNum, 3);
    EXPECT_EQ(_TORCH[3].markerCell, placementtest::Cell(8, 2));
    EXPECT_EQ(StampAt(8, 2), 0);
}

// Where a torch hangs, by its flame, half flag, bracket and offset stamps:
// the sprite's centre measured from its cell's centre. A bracket adds its
// own move to the drop of 1 the scan passes.
TEST_F(FixtureActivation, TorchesHangFromTheirBrackets)
{
    for (SInt16 f = 0; f < 4; ++f) {
        SizeFrame(torchFRAME_ID, f, 12, 30);
        SizeFrame(flameFRAME_ID, f, 20, 40);
    }
    constexpr UInt16 kRight8 = (11 << 8) | 17;  // offset stamp: 8 px right
    const struct {
        const char* what;
        UInt16 stamp;
        UInt8 flame, half;
        UInt16 bracket;  // layer 2 of the cell, 0 none
        UInt16 offset;   // layer 8 of the cell above, 0 none
        SInt16 action, dh, dv, width, height;
    } cases[] = {
        {"plain torch", 16, 0, 0, 0, 0, torchFRAME_ID, 0, -1, 12, 30},
        {"bracket 3102", 16, 0, 0, 3102, 0, torchFRAME_ID, 4, -23, 12, 30},
        {"bracket 3103", 16, 0, 0, 3103, 0, torchFRAME_ID, -4, -23, 12, 30},
        {"bracket 3104", 16, 0, 0, 3104, 0, torchFRAME_ID, 20, -23, 12, 30},
        {"bracket 3107", 16, 0, 0, 3107, 0, torchFRAME_ID, -20, -23, 12, 30},
        {"other layer-2 piece", 16, 0, 0, 3105, 0, torchFRAME_ID, 0, -1, 12, 30},
        {"full flame", 15, 1, 0, 0, 0, flameFRAME_ID, 0, -1, 20, 40},
        {"half flame", 14, 1, 1, 3104, 0, flameFRAME_ID, 20, -23, 10, 20},
        {"offset stamp above", 16, 0, 0, 0, kRight8, torchFRAME_ID, 8, -1, 12, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        herotest::AllOff(_TORCH);
        mainLEVEL.SetPiece(2, placementtest::Cell(6, 3), c.bracket);
        Stamp(6, 2, c.offset);
        Stamp(6, 3, c.stamp);
        ActivateTorch(placementtest::CellRect(6, 3), placementtest::Cell(6, 3), c.stamp, c.flame, -1, c.half);
        const SpriteGH& torch = _TORCH[7];
        ASSERT_TRUE(torch.on);
        EXPECT_EQ(torch.action, c.action);
        EXPECT_EQ(torch.alive, 1);
        EXPECT_EQ(torch.scale, c.half ? 32768 : 65536);
        EXPECT_EQ(MidH(torch.rect) - MidH(placementtest::CellRect(6, 3)), c.dh);
        EXPECT_EQ(MidV(torch.rect) - MidV(placementtest::CellRect(6, 3)), c.dv);
        EXPECT_EQ(torch.rect.right - torch.rect.left, c.width);
        EXPECT_EQ(torch.rect.bottom - torch.rect.top, c.height);
        EXPECT_EQ(StampAt(6, 3), 0);
    }
}

// The pedestal stays in layer 4, so the scan hands it over again: while its
// shine is on no second one is made; another pedestal gets its own.
TEST_F(FixtureActivation, ARescannedPedestalMakesNoSecondShine)
{
    mainLEVEL.SetPiece(4, placementtest::Cell(5, 2), 7840);
    ActivateViewSprites(1);
    ActivateViewSprites(1);
    EXPECT_EQ(CountOn(_SPEC), 1);
    EXPECT_EQ(mainLEVEL.GetPiece(4, placementtest::Cell(5, 2)), 7840);

    mainLEVEL.SetPiece(4, placementtest::Cell(12, 2), 7841);
    ActivateViewSprites(1);
    EXPECT_EQ(CountOn(_SPEC), 2);
}

TEST_F(FixtureActivation, TheShineSitsBelowItsPedestalAndWaitsForItsOrb)
{
    SizeFrame(orbshineFRAME_ID, 0, 40, 50);
    const struct {
        UInt16 piece;
        UInt8 orbJustPlaced;
        SInt16 dh;
        SInt8 mode;
    } cases[] = {{7840, 0, -5, -1}, {7840, 1, -5, 1}, {7841, 0, 11, -1}, {7841, 1, 11, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece << " orb " << int(c.orbJustPlaced));
        herotest::AllOff(_SPEC);
        orbShineNow = c.orbJustPlaced;
        mainLEVEL.SetPiece(4, placementtest::Cell(5, 2), c.piece);
        ActivateOrbShine(placementtest::CellRect(5, 2), placementtest::Cell(5, 2), c.piece);
        const SpriteGH& shine = _SPEC[31];
        ASSERT_TRUE(shine.on);
        EXPECT_EQ(shine.action, orbshineFRAME_ID);
        EXPECT_EQ(shine.rect,
                  (Rect{SInt16(80 + 22 - 25), SInt16(176 + c.dh - 20), SInt16(80 + 22 + 25), SInt16(176 + c.dh + 20)}));
        EXPECT_EQ(shine.animDir, c.mode);
        EXPECT_EQ(shine.glow, 0);
        EXPECT_EQ(shine.markerCell, -1);  // the pedestal is no marker
        EXPECT_EQ(shine.moveDeltaH, 0);
    }
}

// Weapons start on the last frame of their array, sized in their cell. On a
// rack they hang 8 px up (and 8 px aside on the side racks), else they drop
// to the floor and lie.
TEST_F(FixtureActivation, WeaponsHangOnRacksOrLieOnTheFloor)
{
    SizeFrame(maceFRAME_ID, 16, 24, 10);
    SizeFrame(swordFRAME_ID, 16, 30, 8);
    SizeFrame(crossbowFRAME_ID, 4, 20, 12);
    const Rect cell = placementtest::CellRect(4, 3);  // (96, 128, 128, 160); the floor is at 192
    const struct {
        UInt16 stamp;
        UInt16 rack;  // layer 4
        SInt16 action, frame, width, height;
        SInt16 dh;      // from the centred rect
        SInt16 bottom;  // -1: 8 px above the centred rect's
        UInt16 hook;
        UInt8 lying, held;
    } cases[] = {
        {11, 0, maceFRAME_ID, 16, 24, 10, 0, 192, 0, 1, 0},
        {12, 0, shovelFRAME_ID, 16, 32, 32, 0, 192, 0, 1, 0},
        {13, 1306, hammerFRAME_ID, 16, 32, 32, 8, -1, 1564, 0, 0},
        {8608, 1307, swordFRAME_ID, 16, 30, 8, -8, -1, 1564, 0, 0},
        {11, 1562, maceFRAME_ID, 16, 24, 10, 0, -1, 1564, 0, 0},
        {8609, 1564, crossbowFRAME_ID, 4, 20, 12, 0, -1, 1564, 0, 1},
        {8609, 0, crossbowFRAME_ID, 4, 20, 12, 0, 192, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamp << " on " << c.rack);
        herotest::AllOff(_WEAP);
        mainLEVEL.SetPiece(4, placementtest::Cell(4, 3), c.rack);
        Stamp(4, 3, c.stamp);
        if (c.stamp == 8609)
            ActivateCrossbow(cell, placementtest::Cell(4, 3), c.stamp);
        else
            ActivateMace(cell, placementtest::Cell(4, 3), c.stamp);
        const Weapon& w = _WEAP[9];
        ASSERT_TRUE(w.on);
        EXPECT_EQ(w.action, c.action);
        EXPECT_EQ(w.frameIndex, c.frame);
        EXPECT_EQ(w.rect.right - w.rect.left, c.width);
        EXPECT_EQ(w.rect.bottom - w.rect.top, c.height);
        EXPECT_EQ(MidH(w.rect), 144 + c.dh);
        EXPECT_EQ(w.rect.bottom, c.bottom >= 0 ? c.bottom : 112 + (c.height - c.height / 2) - 8);
        EXPECT_EQ(w.hookPiece, c.hook);
        EXPECT_EQ(w.onFloor, c.lying);
        EXPECT_EQ(w.held, c.held);
        EXPECT_EQ(w.markerCell, placementtest::Cell(4, 3));
        EXPECT_EQ(w.markerPiece, c.stamp);
        EXPECT_EQ(StampAt(4, 3), 0);
    }
}

// A weapon lying on a conveyor belt is put to rest in its lying frame (9),
// still on the floor, and is not carried yet; one on a rack is never asked
// about the belt and keeps the last frame of its array.
TEST_F(FixtureActivation, AWeaponOnABeltIsPutToRest)
{
    SizeFrame(maceFRAME_ID, 16, 24, 10);
    SizeFrame(maceFRAME_ID, 9, 20, 6);
    // A belt carrying left in the floor cell under the mace.
    constexpr UInt16 kBeltLeft = 2424;
    mainLEVEL.maskTable[kBeltLeft] = 0;
    mainLEVEL.SetPiece(6, placementtest::Cell(4, kFloorRow), kBeltLeft);
    ActivateMace(placementtest::CellRect(4, 3), placementtest::Cell(4, 3), 11);
    const Weapon& lying = _WEAP[9];
    EXPECT_EQ(lying.frameIndex, 9);
    EXPECT_EQ(lying.rect.right - lying.rect.left, 20);
    EXPECT_EQ(lying.onFloor, 1);
    EXPECT_EQ(lying.rect.bottom, 192);
    EXPECT_EQ(MidH(lying.rect), 144);

    mainLEVEL.SetPiece(4, placementtest::Cell(7, 3), 1564);
    ActivateMace(placementtest::CellRect(7, 3), placementtest::Cell(7, 3), 11);
    EXPECT_EQ(_WEAP[8].frameIndex, 16);
}

// A full pool makes nothing and leaves the marker, for every fixture.
TEST_F(FixtureActivation, AFullPoolKeepsTheMarker)
{
    for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 1;
    for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = 1;
    for (UInt32 i = 0; i < _TORCH.Size(); ++i) _TORCH[i].on = 1;
    Stamp(3, 3, 11);
    Stamp(4, 3, 8609);
    Stamp(5, 3, 3586);
    Stamp(6, 3, 16);
    ActivateMace(placementtest::CellRect(3, 3), placementtest::Cell(3, 3), 11);
    ActivateCrossbow(placementtest::CellRect(4, 3), placementtest::Cell(4, 3), 8609);
    ActivateRowBoat(placementtest::CellRect(5, 3), placementtest::Cell(5, 3), 3586);
    ActivateTorch(placementtest::CellRect(6, 3), placementtest::Cell(6, 3), 16, 0, -1, 0);
    EXPECT_EQ(StampAt(3, 3), 11);
    EXPECT_EQ(StampAt(4, 3), 8609);
    EXPECT_EQ(StampAt(5, 3), 3586);
    EXPECT_EQ(StampAt(6, 3), 16);
    herotest::AllOff(_LIFT);
}

// The boat sits 12 px right of and 4 px below its cell's frame-sized rect,
// and its clip is the room's pixels cut 4 px below the cell: in a room wider
// than the view, with the view scrolled away from the origin, the whole hull
// above the water line stays drawable.
TEST_F(FixtureActivation, TheRowBoatIsCutAtItsWaterLine)
{
    SizeFrame(boatFRAME_ID, 0, 64, 20);
    mainLEVEL.SetXY(320, 0);
    Stamp(22, 4, 3586);
    ActivateRowBoat(placementtest::CellRect(22, 4), placementtest::Cell(22, 4), 3586);
    const SpriteGH& boat = _LIFT[15];
    ASSERT_TRUE(boat.on);
    EXPECT_EQ(boat.action, boatFRAME_ID);
    EXPECT_EQ(boat.rect,
              (Rect{SInt16(128 + 6 + 4), SInt16(704 - 16 + 12), SInt16(128 + 26 + 4), SInt16(704 + 48 + 12)}));
    EXPECT_EQ(boat.clipRect, (Rect{0, 0, 164, 960}));
    EXPECT_EQ(boat.timer2, 1);
    EXPECT_EQ(boat.targetDV, 1);
    EXPECT_EQ(boat.velV, 1);
    EXPECT_EQ(boat.solid, 1);
    EXPECT_EQ(boat.markerCell, placementtest::Cell(22, 4));
    EXPECT_EQ(boat.markerPiece, 3586);
    EXPECT_EQ(StampAt(22, 4), 0);
    herotest::AllOff(_LIFT);
}

}  // namespace
