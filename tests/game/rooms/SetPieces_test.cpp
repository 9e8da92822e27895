// The set pieces' placers: each one's slot, action, rect and fitting from its
// marker, what the hero already owns, what a full pool leaves, the timings
// by skill and tags, and the switch-action stamps beside an object.
#include "game/rooms/SetPieces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/PLISTs.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/PieceSets.h"
#include "game/creatures/Traps.h"
#include "game/render/GameView.h"
#include "game/shell/FrameList.h"
#include "tests/game/rooms/PlacementRoom.h"

namespace {

using namespace placementtest;

class SetPieces : public PlacementRoom {
protected:
    void SetUp() override
    {
        PlacementRoom::SetUp();
        MakeBossPixmaps();
        SizeFrame(wallclockFRAME_ID, 0, 20, 24);
        SizeFrame(trophyFRAME_ID, 0, 16, 20);
        SizeFrame(armorFRAME_ID, 2, 18, 14);
        SizeFrame(spikesFRAME_ID, 0, 32, 16);
        SizeFrame(witchstirFRAME_ID, 0, 60, 70);
        SizeFrame(wizreadFRAME_ID, 1, 50, 60);
    }
    void TearDown() override
    {
        levelEXTRA.piecesTag = nullptr;
        heroFILE.armor[2] = 0;
        PlacementRoom::TearDown();
    }
    // A "Timing" group of the cell's piece tags with Beginner values.
    void Timing(SInt32 cell, std::initializer_list<std::pair<const char*, const char*>> values)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%d", int(cell));
        PlistTag* skill =
            tags.NewDictionary("Pieces")->NewDictionary(name)->NewDictionary("Timing")->NewDictionary("Beginner");
        for (const auto& [key, value] : values) skill->NewTag("real", key, value);
        levelEXTRA.piecesTag = tags.FindDictionary("Pieces", 0);
    }
    static Boss& Slot(int i) { return _BOSS[UInt32(i)]; }

    PlistTag tags;
};

// Stamps 1802-1810 give actions 1-9 from the cell above (dir -1) or below
// (dir 1); a cell of the top row reads the row below; outside the room there
// is nothing.
TEST_F(SetPieces, SwitchActionStampsGiveTheirActionFromTheNeighbourCell)
{
    for (UInt16 stamp = 1801; stamp <= 1811; ++stamp) {
        mainLEVEL.SetPiece(8, placementtest::Cell(4, 2), stamp);
        mainLEVEL.SetPiece(8, placementtest::Cell(7, 5), stamp);
        const SInt8 action = stamp >= 1802 && stamp <= 1810 ? SInt8(stamp - 1801) : 0;
        EXPECT_EQ(CheckSwitchActionStamp(placementtest::Cell(4, 3), -1), action) << stamp;
        EXPECT_EQ(CheckSwitchActionStamp(placementtest::Cell(7, 4), 1), action) << stamp;
        EXPECT_EQ(CheckSwitchActionStamp(placementtest::Cell(4, 2), -1), 0) << stamp;  // its own cell does not count
    }
    const struct {
        const char* what;
        SInt32 stampCell, cell;
        SInt8 dir, action;
    } cases[] = {
        {"top row reads below", placementtest::Cell(3, 1), placementtest::Cell(3, 0), -1, 3},
        {"top row, above", placementtest::Cell(3, 1), placementtest::Cell(3, 0), 1, 3},
        {"last row has nothing below", placementtest::Cell(3, 8), placementtest::Cell(3, 9), 1, 0},
        {"last row reads above", placementtest::Cell(3, 8), placementtest::Cell(3, 9), -1, 3},
        {"no stamp", -1, placementtest::Cell(3, 5), -1, 0},
        {"beside, not above", placementtest::Cell(4, 4), placementtest::Cell(3, 5), -1, 0},
    };
    for (const auto& c : cases) {
        herotest::ClearRoomPieces();
        if (c.stampCell >= 0) mainLEVEL.SetPiece(8, c.stampCell, 1804);
        EXPECT_EQ(CheckSwitchActionStamp(c.cell, c.dir), c.action) << c.what;
    }
}

TEST_F(SetPieces, AWallClockStandsOnTheFloorBelowItsStamp)
{
    EXPECT_EQ(PlaceClock(placementtest::Cell(5, 3)), 1);
    ASSERT_EQ(extraNum, 31);
    const SpriteGH& clock = _EXTRA[31];
    EXPECT_TRUE(clock.on);
    EXPECT_EQ(clock.action, wallclockFRAME_ID);
    EXPECT_EQ(clock.rect, (Rect{168, 166, 192, 186}));  // centred on the cell, on the floor of row 6
    EXPECT_EQ(clock.homeIndex, placementtest::Cell(5, 3));
    EXPECT_EQ(clock.moveDeltaV, 0);
    EXPECT_EQ(clock.moveDeltaH, 0);
}

// Elsewhere a trophy drops to the floor; in the laboratory it stays on its
// shelf, lit, and a demo's hero has none.
TEST_F(SetPieces, ATrophyDropsToTheFloorExceptInTheLaboratory)
{
    EXPECT_EQ(PlaceTrophy(placementtest::Cell(5, 3), 2), 1);
    ASSERT_EQ(itemNum, 31);
    EXPECT_EQ(_ITEM[31].action, trophyFRAME_ID);
    EXPECT_EQ(_ITEM[31].rect, (Rect{172, 168, 192, 184}));
    EXPECT_EQ(_ITEM[31].counter, 2);
    EXPECT_EQ(_ITEM[31].homeIndex, placementtest::Cell(5, 3));
    EXPECT_TRUE(_ITEM[31].on);

    mainLEVEL.builtIn = 1;
    CopyString("Laboratory"_p, levelNAME);
    herotest::AllOff(_ITEM);
    EXPECT_EQ(PlaceTrophy(placementtest::Cell(5, 3), 0), 1);
    EXPECT_EQ(_ITEM[31].rect, (Rect{108, 168, 128, 184}));  // on its stamp cell's bottom
    EXPECT_EQ(_ITEM[31].held, 1);
    EXPECT_EQ(_ITEM[31].glow, 32);

    herotest::AllOff(_ITEM);
    heroFILE.noSave = 1;
    EXPECT_EQ(PlaceTrophy(placementtest::Cell(5, 3), 0), 0);
    EXPECT_FALSE(_ITEM[31].on);
}

// The treasure piece leaves layer 4 whether the hero found it before (no
// item) or not (an item in its place, showing the piece's own picture).
TEST_F(SetPieces, TheTreasurePieceBecomesAnItemUnlessFound)
{
    SizeFrame(treasureFRAME_ID, 0, 32, 32);
    treasureFRAME[0].setFrame(64, 32, 96, 64);
    mac::PixMapHandle sheet = nullptr, saved = specPMAP;
    const Rect sheetRect{0, 0, 32, 64};
    const Rect specRect{0, 0, 96, 128};
    ASSERT_EQ(CreatePixMap(16, &sheet, &sheetRect, 1, 0, 1), 0);
    ASSERT_EQ(CreatePixMap(16, &specPMAP, &specRect, 1, 0, 1), 0);
    // A set of two pieces, 3920 and 3921, the second painted 0x0421.
    PieceSet set;
    set.basePiece = 3920;
    set.piecesH = 2;
    set.piecesV = 1;
    set.pieceW = set.pieceH = 32;
    set.SetPieceRects();
    set.pixmap = sheet;
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(sheet) + y * mac::GetPixRowBytes(sheet))[x] = 0x0421;
    PieceSet* savedSet = mainLEVEL.pset[0];
    mainLEVEL.pset[0] = &set;
    mainLEVEL.psetTable[3921] = 0;

    // A room name of its own for each run: the profile keeps the treasures
    // found, and this test finds this one.
    static int run = 0;
    const std::string name = "Treasury Test " + std::to_string(++run);
    levelNAME[0] = UInt8(name.size());
    std::memcpy(levelNAME + 1, name.data(), name.size());
    mainLEVEL.SetPiece(4, placementtest::Cell(5, 5), 3921);
    EXPECT_EQ(PlaceTreasure(placementtest::Cell(5, 5)), 1);
    EXPECT_EQ(mainLEVEL.GetPiece(4, placementtest::Cell(5, 5)), 0);
    ASSERT_EQ(itemNum, 31);
    const ItemGH& item = _ITEM[31];
    EXPECT_EQ(item.action, treasureFRAME_ID);
    EXPECT_EQ(item.rect, placementtest::CellRect(5, 5));
    EXPECT_EQ(item.kind, 255);
    EXPECT_EQ(item.homeIndex, placementtest::Cell(5, 5));
    EXPECT_TRUE(item.on);
    const UInt16* special =
        reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(specPMAP) + 40 * mac::GetPixRowBytes(specPMAP));
    EXPECT_EQ(special[70], 0x0421);  // inside the treasure frame's rect

    // Found before: the piece goes and nothing is placed.
    herotest::AllOff(_ITEM);
    heroFILE.SaveTreasure(levelNAME);
    mainLEVEL.SetPiece(4, placementtest::Cell(5, 5), 3921);
    EXPECT_EQ(PlaceTreasure(placementtest::Cell(5, 5)), 0);
    EXPECT_EQ(mainLEVEL.GetPiece(4, placementtest::Cell(5, 5)), 0);
    EXPECT_FALSE(_ITEM[31].on);

    mainLEVEL.pset[0] = savedSet;
    mainLEVEL.psetTable[3921] = char(kNoPieceSet);
    DestroyPixMap(&specPMAP);
    specPMAP = saved;
    DestroyPixMap(&sheet);
}

TEST_F(SetPieces, ArmourShowsItsPieceUnlessOwnedAndSitsOnTheThrone)
{
    mainLEVEL.SetPiece(8, placementtest::Cell(5, 3), 8612);
    EXPECT_EQ(PlaceArmor(placementtest::Cell(5, 3), 2), 1);
    ASSERT_EQ(itemNum, 31);
    const ItemGH& armour = _ITEM[31];
    EXPECT_EQ(armour.action, armorFRAME_ID);
    EXPECT_EQ(armour.frameIndex, 2);
    EXPECT_EQ(armour.rect, (Rect{178, 167, 192, 185}));  // centred on the cell, dropped to the floor
    EXPECT_EQ(armour.kind, 255);
    EXPECT_EQ(SInt8(armour.extraFlags[0]), -1);
    EXPECT_EQ(armour.homeIndex, placementtest::Cell(5, 3));
    EXPECT_TRUE(armour.on);

    // On the villain's throne: 8 px below its middle, held there, lit.
    herotest::AllOff(_ITEM);
    CHAND.active = 1;
    CHAND.state[0] = 31;
    CHAND.shape.fixH[0] = 300 << 8, CHAND.shape.fixV[0] = 40 << 8;
    CHAND.shape.fixH[2] = 400 << 8, CHAND.shape.fixV[2] = 120 << 8;
    EXPECT_EQ(PlaceArmor(placementtest::Cell(5, 3), 2), 1);
    EXPECT_EQ(armour.rect, (Rect{81, 341, 95, 359}));
    EXPECT_EQ(armour.held, 1);
    EXPECT_EQ(armour.glow, 32);
    CHAND.state[0] = 0;

    // Owned: the stamp is cleared for good.
    herotest::AllOff(_ITEM);
    heroFILE.armor[2] = 1;
    EXPECT_EQ(PlaceArmor(placementtest::Cell(5, 3), 2), 0);
    EXPECT_EQ(mainLEVEL.GetPiece(8, placementtest::Cell(5, 3)), 0);
    EXPECT_FALSE(_ITEM[31].on);
}

TEST_F(SetPieces, TheWitchStirsWithHerZoneToHerRight)
{
    bossRECT = Rect{0, 0, 240, 320};
    PlaceWitch(placementtest::CellRect(5, 5), placementtest::Cell(5, 5));
    ASSERT_EQ(bossNum, 2);
    const Boss& witch = Slot(2);
    EXPECT_TRUE(witch.on);
    EXPECT_EQ(witch.action, witchstirFRAME_ID);
    EXPECT_EQ(witch.pixMap, bossPMAP[0]);
    EXPECT_EQ(witch.rect, (Rect{122, 146, 192, 206}));
    EXPECT_EQ(witch.kind, 13);
    EXPECT_EQ(witch.zoneRect, (Rect{128, 256, 192, 288}));
    EXPECT_EQ(bossRECT, (Rect{0, 0, 240, 320}));  // her bounds are her own
}

// The wizard reads at his desk, 33 px up and 20 px left of his stamp; his
// zones reach left of him only from a cell before 262.
TEST_F(SetPieces, TheWizardReadsAtHisDeskByTheHearth)
{
    PlaceWizard(placementtest::CellRect(5, 5), placementtest::Cell(5, 5));
    const SInt32 cell = placementtest::Cell(5, 5);
    EXPECT_EQ(mainLEVEL.GetPiece(4, cell - 1), 8615);
    EXPECT_EQ(mainLEVEL.GetPiece(4, cell), 8616);
    EXPECT_EQ(mainLEVEL.GetPiece(4, cell + 1), 8617);
    const Boss& wizard = Slot(2);
    EXPECT_TRUE(wizard.on);
    EXPECT_EQ(wizard.action, wizreadFRAME_ID);
    EXPECT_EQ(wizard.frameIndex, 1);
    EXPECT_EQ(wizard.pixMap, bossPMAP[0]);
    EXPECT_EQ(wizard.rect, (Rect{113, 131, 173, 181}));
    EXPECT_EQ(wizard.kind, 12);
    EXPECT_EQ(wizard.animDir, 1);
    EXPECT_EQ(wizard.homeIndex, cell);
    EXPECT_EQ(wizard.zoneRect, (Rect{127, 50, 223, 82}));
    EXPECT_EQ(wizard.auxRect, (Rect{127, 82, 191, 114}));  // the near zone
    // His hearth's fire burns 24 px right of his stamp's centre, 4 px down.
    ASSERT_GE(extraNum, 0);
    const SpriteGH& fire = _EXTRA[UInt32(extraNum)];
    EXPECT_TRUE(fire.on);
    EXPECT_EQ(fire.action, fireFRAME_ID);
    EXPECT_EQ(fire.rect, (Rect{131, 184, 163, 216}));

    // From cell 262 on the zones stay empty.
    herotest::AllOff(_BOSS);
    for (SInt16 c = 0; c < 30; ++c) room.Put(3, c, 9, 1);
    PlaceWizard(placementtest::CellRect(22, 8), placementtest::Cell(22, 8));
    EXPECT_TRUE(Slot(2).on);
    EXPECT_EQ(Slot(2).homeIndex, 262);
    EXPECT_EQ(Slot(2).zoneRect, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(Slot(2).auxRect, (Rect{0, 0, 0, 0}));
}

// Without a boss pixmap the witch and the wizard stay off; the wizard's desk
// is written all the same.
TEST_F(SetPieces, WitchAndWizardWithoutAPixmapStayOff)
{
    for (mac::PixMapHandle pm : bossPMAP) SetPixMapInUse(pm, 1);
    PlaceWitch(placementtest::CellRect(5, 5), placementtest::Cell(5, 5));
    EXPECT_FALSE(Slot(2).on);
    PlaceWizard(placementtest::CellRect(9, 5), placementtest::Cell(9, 5));
    EXPECT_FALSE(Slot(2).on);
    EXPECT_EQ(mainLEVEL.GetPiece(4, placementtest::Cell(9, 5)), 8616);
}

// A spike trap first waits 1 to 3 s, stays up half a second and down for a
// time by skill; the "Timing" tags override each.
TEST_F(SetPieces, SpikesTakeTheirTimesBySkillOrFromTheirTags)
{
    const struct {
        SInt8 skill;
        SInt16 low, high;  // ticks down, [low, high)
    } cases[] = {{0, 75, 105}, {1, 60, 90}, {2, 60, 75}, {3, 45, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.skill));
        herotest::AllOff(_TRAP);
        heroFILE.skill = c.skill;
        const std::vector<UInt32> d = placementtest::NextDraws(2);
        PlaceSpikes(placementtest::CellRect(5, 5), placementtest::Cell(5, 5));
        ASSERT_EQ(trapNum, 31);
        const SpriteGH& spikes = _TRAP[31];
        EXPECT_TRUE(spikes.on);
        EXPECT_EQ(spikes.action, spikesFRAME_ID);
        EXPECT_EQ(spikes.rect, (Rect{176, 160, 192, 192}));
        EXPECT_EQ(spikes.stepCount, SInt16(15 + d[0] % 30));
        EXPECT_EQ(spikes.timer, 7);
        EXPECT_EQ(spikes.period, UInt16(c.low + d[1] % UInt32(c.high - c.low)));
        EXPECT_EQ(spikes.homeIndex, placementtest::Cell(5, 5));
        EXPECT_EQ(spikes.animDir, 1);
    }

    herotest::AllOff(_TRAP);
    heroFILE.skill = 0;
    Timing(placementtest::Cell(5, 5), {{"Delay", "1.0"}, {"Delay2", "2.0"}, {"Delay3", "3.0"}});
    PlaceSpikes(placementtest::CellRect(5, 5), placementtest::Cell(5, 5));
    EXPECT_EQ(_TRAP[31].stepCount, 15);
    EXPECT_EQ(_TRAP[31].timer, 30);
    EXPECT_EQ(_TRAP[31].period, 45);
}

// A boulder generator rolls its boulders toward the room's middle, from just
// outside the room when its stamp touches a side.
TEST_F(SetPieces, ABoulderGeneratorRollsTowardTheMiddle)
{
    const struct {
        SInt16 column;
        SInt16 h;
        SInt8 roll;
    } cases[] = {{0, -16, 1}, {29, 976, -1}, {10, 336, 1}, {20, 656, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        PlaceBoulderGenerator(placementtest::Cell(c.column, 3), placementtest::CellRect(c.column, 3));
        ASSERT_EQ(generNum, 15);
        const Generator& g = _GENER[15];
        EXPECT_EQ(g.enabled, 1);
        EXPECT_EQ(g.pointH, c.h);
        EXPECT_EQ(g.pointV, 112);
        EXPECT_EQ(g.facing, c.roll);
        EXPECT_EQ(g.spawnType, boulderFRAME_ID);
        EXPECT_EQ(g.countdown, 0);
        EXPECT_EQ(g.stampCell, -1);
    }
    const SInt16 intervals[4][2] = {{30, 60}, {15, 45}, {15, 37}, {7, 30}};
    for (SInt8 skill = 0; skill < 4; ++skill) {
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        heroFILE.skill = skill;
        PlaceBoulderGenerator(placementtest::Cell(10, 3), placementtest::CellRect(10, 3));
        EXPECT_EQ(_GENER[15].minDelay, intervals[skill][0]) << int(skill);
        EXPECT_EQ(_GENER[15].maxDelay, intervals[skill][1]) << int(skill);
    }
    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
    heroFILE.skill = 0;
    Timing(placementtest::Cell(10, 3), {{"Delay", "0.5"}, {"Delay2", "5.0"}});
    PlaceBoulderGenerator(placementtest::Cell(10, 3), placementtest::CellRect(10, 3));
    EXPECT_EQ(_GENER[15].minDelay, 7);
    EXPECT_EQ(_GENER[15].maxDelay, 75);
}

TEST_F(SetPieces, FullPoolsPlaceNothing)
{
    for (auto* pool : {&_EXTRA, &_TRAP})
        for (UInt32 i = 0; i < pool->Size(); ++i) (*pool)[i].on = 1;
    for (UInt32 i = 0; i < _ITEM.Size(); ++i) _ITEM[i].on = 1;
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) _BOSS[i].on = 1;
    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 1;
    const UInt32 seed = mainSEED;

    EXPECT_EQ(PlaceClock(placementtest::Cell(5, 3)), 0);
    EXPECT_EQ(PlaceTrophy(placementtest::Cell(5, 3), 0), 0);
    mainLEVEL.SetPiece(8, placementtest::Cell(6, 3), 8610);
    EXPECT_EQ(PlaceArmor(placementtest::Cell(6, 3), 0), 0);
    EXPECT_EQ(mainLEVEL.GetPiece(8, placementtest::Cell(6, 3)), 8610);  // the stamp stays
    CopyString("Treasury Test 2"_p, levelNAME);
    mainLEVEL.SetPiece(4, placementtest::Cell(7, 3), 3925);
    EXPECT_EQ(PlaceTreasure(placementtest::Cell(7, 3)), 0);
    EXPECT_EQ(mainLEVEL.GetPiece(4, placementtest::Cell(7, 3)), 0);  // gone until the room is read again
    PlaceWitch(placementtest::CellRect(5, 5), placementtest::Cell(5, 5));
    PlaceWizard(placementtest::CellRect(9, 5), placementtest::Cell(9, 5));
    EXPECT_EQ(mainLEVEL.GetPiece(4, placementtest::Cell(9, 5)), 0);  // no wizard, no desk
    PlaceSpikes(placementtest::CellRect(5, 5), placementtest::Cell(5, 5));
    PlaceBoulderGenerator(placementtest::Cell(5, 3), placementtest::CellRect(5, 3));

    EXPECT_EQ(extraNum, -1);
    EXPECT_EQ(itemNum, -1);
    EXPECT_EQ(bossNum, -1);
    EXPECT_EQ(trapNum, -1);
    EXPECT_EQ(generNum, -1);
    EXPECT_EQ(mainSEED, seed);
    for (mac::PixMapHandle pm : bossPMAP) EXPECT_EQ(GetPixMapInUse(pm), 0);
}

}  // namespace
