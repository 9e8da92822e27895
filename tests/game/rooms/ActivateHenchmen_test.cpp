// The castle staff made from their markers: the whip, shovel and rock
// henchmen with their sheets, tags and colours, the guards standing or
// coming out of guard doors, and the slaves' record.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/PLISTs.h"
#include "game/creatures/Creatures.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/ViewActivation.h"
#include "game/shell/FrameList.h"
#include "tests/game/rooms/PlacementRoom.h"

namespace {

using namespace placementtest;

// Distinct stand-ins for the colour tables, compared by address only.
char tableBytes[5];

// The placement room (30 x 10 cells, floor in row 6) with a 640 x 480 view
// at its origin: columns 20 and 21 lie in the band right of the view. The
// henchmen's sheets are in the graphics file, both boss pixmaps are free,
// and the colour tables are stand-ins.
class StaffActivation : public PlacementRoom {
protected:
    void SetUp() override
    {
        PlacementRoom::SetUp();
        AddPicture(140, "Rock Henchman", 16, 0x1111);
        AddPicture(141, "Shovel Henchman", 16, 0x2222);
        AddPicture(142, "Brewery Henchman", 16, 0x3333);
        MakeBossPixmaps();
        mainLEVEL.destRect = Rect{0, 0, 480, 640};
        mainLEVEL.SetActionHV(64, 64);
        mainLEVEL.SetXY(0, 0);
        levelEXTRA.hasWater = levelEXTRA.hasTangledRoots = 0;
        for (UInt8& kind : levelEXTRA.flyerKind) kind = 0;
        herotest::AllOff(_HENCH);
        herotest::AllOff(_WEAP);
        herotest::AllOff(_GUARD);
        for (int i = 0; i < 4; ++i) {
            savedHench[i] = henchTABLE[i];
            henchTABLE[i] = &tableBytes[i];
        }
        savedGuardTable = mvguardTABLE;
        mvguardTABLE = &tableBytes[4];
        savedViewRect = viewRECT;
        viewRECT = Rect{0, 0, 440, 640};
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i) henchTABLE[i] = savedHench[i];
        mvguardTABLE = savedGuardTable;
        viewRECT = savedViewRect;
        levelEXTRA.piecesTag = nullptr;
        herotest::AllOff(_HENCH);
        herotest::AllOff(_WEAP);
        herotest::AllOff(_GUARD);
        PlacementRoom::TearDown();
    }
    static void Stamp(SInt16 column, SInt16 row, UInt16 stamp)
    {
        mainLEVEL.SetPiece(8, placementtest::Cell(column, row), stamp);
    }
    static UInt16 StampAt(SInt16 column, SInt16 row) { return mainLEVEL.GetPiece(8, placementtest::Cell(column, row)); }
    static void FreeSheets()
    {
        for (mac::PixMapHandle pm : bossPMAP) SetPixMapInUse(pm, 0);
    }
    // The cell's tag group `group`, with a dictionary for `skill` holding
    // the integer `key` (none when key is null).
    void Tag(SInt32 cell, const char* group, const char* skill, const char* key, const char* value)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%d", int(cell));
        PlistTag* dict = tags.NewDictionary("Pieces")->NewDictionary(name)->NewDictionary(group);
        if (skill) dict = dict->NewDictionary(skill);
        if (key) dict->NewTag("integer", key, value);
        levelEXTRA.piecesTag = tags.FindDictionary("Pieces", 0);
    }
    void Option(SInt32 cell, const char* key)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%d", int(cell));
        tags.NewDictionary("Pieces")->NewDictionary(name)->NewDictionary("Henchman")->NewBoolean(key, 1);
        levelEXTRA.piecesTag = tags.FindDictionary("Pieces", 0);
    }
    static int HenchmenOn()
    {
        int n = 0;
        for (UInt32 i = 0; i < _HENCH.Size(); ++i) n += _HENCH[i].on ? 1 : 0;
        return n;
    }

    PlistTag tags;
    Ptr savedHench[4]{};
    Ptr savedGuardTable = nullptr;
    Rect savedViewRect{};
};

// The record the slaves' mover works from, with the countdown and the swing
// flag left as they were.
TEST_F(StaffActivation, SlavesHangInARowBesideTheirPiece)
{
    SLAVES.countdown = 7;
    SLAVES.swing = 1;
    SLAVES.state = 1;
    SLAVES.pose = 3;
    SLAVES.poseDir = 1;
    mainLEVEL.SetPiece(4, placementtest::Cell(3, 2), 4040);
    ActivateSlaves(Rect{64, 96, 96, 128}, placementtest::Cell(3, 2), 4040);
    const SInt16 lefts[] = {116, 156, 196};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SLAVES.heads[i], (Rect{90, lefts[i], 106, SInt16(lefts[i] + 8)})) << i;
    EXPECT_EQ(SLAVES.trigger, (Rect{56, 8, 156, 312}));
    EXPECT_EQ(SLAVES.present, 1);
    EXPECT_EQ(SLAVES.state, 0);
    EXPECT_EQ(SLAVES.pose, 0);
    EXPECT_EQ(SLAVES.poseDir, -1);
    EXPECT_EQ(SLAVES.countdown, 7);
    EXPECT_EQ(SLAVES.swing, 1);
    EXPECT_EQ(mainLEVEL.GetPiece(4, placementtest::Cell(3, 2)), 4040);
}

// A guard marker on the room's edge or with generator tags for this skill
// becomes a guard door; elsewhere it is one standing guard; tags that give
// this skill no "Count" make nothing and keep the marker.
TEST_F(StaffActivation, GuardMarkersBecomeDoorsGuardsOrNothing)
{
    enum Made { kNothing, kDoor, kGuard };
    const struct {
        const char* what;
        SInt16 column;
        const char* skill;  // the tags' skill dictionary, null: no tags
        const char* count;  // its "Count", null: none
        UInt8 villain;
        Made made;
        SInt8 quota;
    } cases[] = {
        {"left edge", 0, nullptr, nullptr, 0, kDoor, 1},
        {"right edge, villain's colours", 29, nullptr, nullptr, 1, kDoor, 1},
        {"inside", 10, nullptr, nullptr, 0, kGuard, 0},
        {"inside, villain's colours", 10, nullptr, nullptr, 1, kGuard, 0},
        {"Count 3", 10, "Beginner", "3", 0, kDoor, 3},
        {"tagged without Count", 10, "Beginner", nullptr, 0, kNothing, 0},
        {"tagged for another skill only", 10, "Advanced", "3", 0, kGuard, 0},
        {"on the edge, tagged without Count", 0, "Beginner", nullptr, 0, kNothing, 0},
    };
    heroFILE.skill = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tags.DeleteChildren();
        levelEXTRA.piecesTag = nullptr;
        if (c.skill) Tag(placementtest::Cell(c.column, 4), "Generator", c.skill, c.count ? "Count" : nullptr, c.count);
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        herotest::AllOff(_GUARD);
        const UInt16 stamp = c.villain ? 1030 : 268;
        Stamp(c.column, 4, stamp);
        const UInt32 seed = mainSEED;
        ActivateGuard(placementtest::CellRect(c.column, 4), placementtest::Cell(c.column, 4), stamp, c.villain);

        const Generator& door = _GENER[15];
        EXPECT_EQ(door.enabled, c.made == kDoor ? 1 : 0);
        int guards = 0;
        for (UInt32 i = 0; i < _GUARD.Size(); ++i) guards += _GUARD[i].on ? 1 : 0;
        EXPECT_EQ(guards, c.made == kGuard ? 1 : 0);
        EXPECT_EQ(StampAt(c.column, 4), c.made == kNothing ? stamp : 0);
        if (c.made == kDoor) {
            EXPECT_EQ(door.spawnType, 78);
            EXPECT_EQ(door.maxCount, c.quota);
            EXPECT_EQ(door.pointH, c.column * 32 + 16);
            EXPECT_EQ(door.pointV, 4 * 32 + 16);
            EXPECT_EQ(door.doorTable, c.villain ? mvguardTABLE : nullptr);
            UInt32 expected = seed;
            EXPECT_EQ(door.countdown, 15 + UInt32(SubRandom_Seed(&expected)) % 30);
            EXPECT_EQ(door.stampCell, placementtest::Cell(c.column, 4));
            EXPECT_EQ(door.stamp, stamp);
        }
        if (c.made == kGuard) {
            // Centred on the marker, dropped onto the floor of row 6.
            const SpriteGH& guard = _GUARD[7];
            EXPECT_EQ(guard.rect, (Rect{160, 320, 192, 352}));
            EXPECT_EQ(guard.action, guardwalkFRAME_ID);
            EXPECT_EQ(guard.generator, -1);
            EXPECT_EQ(guard.lookup, c.villain ? mvguardTABLE : nullptr);
            EXPECT_EQ(guard.markerCell, placementtest::Cell(c.column, 4));
            EXPECT_EQ(guard.markerPiece, stamp);
        }
    }
}

// Guards a door let out at its point before are counted as its own; a full
// guard pool or generator pool keeps the marker.
TEST_F(StaffActivation, AGuardDoorTakesOverItsGuardsAndFullPoolsKeepTheMarker)
{
    SpriteGH& mine = _GUARD[5];
    SpriteGH& other = _GUARD[2];
    mine.Reset();
    mine.on = 1;
    mine.genPointH = 16;
    mine.genPointV = 144;
    other.Reset();
    other.on = 1;
    other.genPointH = 16;
    other.genPointV = 176;
    ActivateGuard(placementtest::CellRect(0, 4), placementtest::Cell(0, 4), 268, 0);
    EXPECT_EQ(_GENER[15].count, 1);
    EXPECT_EQ(mine.generator, 15);
    EXPECT_EQ(other.generator, -1);

    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 1;
    Stamp(29, 4, 268);
    ActivateGuard(placementtest::CellRect(29, 4), placementtest::Cell(29, 4), 268, 0);
    EXPECT_EQ(StampAt(29, 4), 268);

    for (UInt32 i = 0; i < _GUARD.Size(); ++i) _GUARD[i].on = 1;
    Stamp(10, 4, 268);
    ActivateGuard(placementtest::CellRect(10, 4), placementtest::Cell(10, 4), 268, 0);
    EXPECT_EQ(StampAt(10, 4), 268);
    EXPECT_EQ(guardNum, -1);
}

// Held in the band for five ticks, a whip henchman's marker makes one
// henchman: he takes his marker out like every other object.
TEST_F(StaffActivation, AWhipHenchmanMarkerHeldInTheBandMakesOne)
{
    Stamp(20, 3, 1031);  // (96, 640, 128, 672)
    for (int tick = 0; tick < 5; ++tick) ActivateViewSprites(0);
    ASSERT_EQ(HenchmenOn(), 1);
    const Henchman& h = _HENCH[1];
    EXPECT_EQ(StampAt(20, 3), 0);
    EXPECT_EQ(h.markerCell, placementtest::Cell(20, 3));
    EXPECT_EQ(h.markerPiece, 1031);
    EXPECT_EQ(h.homeIndex, placementtest::Cell(20, 3));
    EXPECT_EQ(h.action, henchstandFRAME_ID);
    EXPECT_EQ(h.extraRect, (Rect{84, 642, 116, 674}));  // centred 2 right, 12 up, before the drop
    EXPECT_EQ(h.rect, (Rect{160, 642, 192, 674}));      // standing on the floor
    EXPECT_EQ(h.anchorH, 658);
    EXPECT_NE(h.pixMap, nullptr);
    EXPECT_EQ(h.marked, 1);
    EXPECT_EQ(h.timer3, 2);
    EXPECT_EQ(h.facing, 1);
    EXPECT_EQ(h.animDir, 1);
    EXPECT_EQ(h.stepCount, 2);
    EXPECT_EQ(h.alive, 1);
    EXPECT_EQ(h.health, 100);
    EXPECT_EQ(h.lookup, nullptr);
    ASSERT_NE(h.weapon, nullptr);
    const Weapon& whip = *h.weapon;
    EXPECT_EQ(&whip, &_WEAP[9]);
    EXPECT_TRUE(whip.on);
    EXPECT_EQ(whip.action, whipFRAME_ID);
    EXPECT_EQ(whip.flipH, 1);
    EXPECT_EQ(whip.drawPass, 1);
    EXPECT_EQ(whip.master, &h);
}

TEST_F(StaffActivation, AWhipHenchmanWithoutAFreeWeaponSlotHasNoWhip)
{
    for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 1;
    ActivateWhipHench(placementtest::CellRect(20, 3), placementtest::Cell(20, 3), 1031);
    EXPECT_TRUE(_HENCH[1].on);
    EXPECT_EQ(_HENCH[1].weapon, nullptr);
}

// Without a pixmap for the sheet no henchman is made and the marker stays;
// the slot taken stays off.
TEST_F(StaffActivation, NoSheetNoHenchman)
{
    for (mac::PixMapHandle& pm : bossPMAP) DestroyPixMap(&pm);
    const UInt16 stamps[] = {1031, 1287, 1543};
    for (UInt16 stamp : stamps) {
        Stamp(8, 3, stamp);
        if (stamp == 1031) ActivateWhipHench(placementtest::CellRect(8, 3), placementtest::Cell(8, 3), stamp);
        if (stamp == 1287) ActivateShovHench(placementtest::CellRect(8, 3), placementtest::Cell(8, 3), stamp);
        if (stamp == 1543) ActivateRockHench(placementtest::CellRect(8, 3), placementtest::Cell(8, 3), stamp);
        EXPECT_EQ(HenchmenOn(), 0) << stamp;
        EXPECT_EQ(StampAt(8, 3), stamp) << stamp;
    }
}

// The rock henchmen by marker: sheet, colours and kind, their tags, and at
// least 20 px right of the view's left edge.
TEST_F(StaffActivation, RockHenchmenByMarker)
{
    const struct {
        UInt16 stamp;
        SInt16 column;
        int table;
        UInt8 kind;
        const char* option;  // a "Henchman" tag set, null none
        SInt16 left;         // after the push
    } cases[] = {
        {1543, 8, 0, 1, "Lob Boulders", 256},
        {1032, 8, 1, 3, "Pass Floors", 256},
        {1544, 0, 3, 3, nullptr, 20},
        {1288, 1, 2, 4, nullptr, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        tags.DeleteChildren();
        levelEXTRA.piecesTag = nullptr;
        if (c.option) Option(placementtest::Cell(c.column, 3), c.option);
        herotest::AllOff(_HENCH);
        FreeSheets();
        Stamp(c.column, 3, c.stamp);
        ActivateRockHench(placementtest::CellRect(c.column, 3), placementtest::Cell(c.column, 3), c.stamp);
        const Henchman& h = _HENCH[1];
        ASSERT_TRUE(h.on);
        EXPECT_NE(h.pixMap, nullptr);
        EXPECT_EQ(h.lookup, &tableBytes[c.table]);
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(h.health, 100);
        EXPECT_EQ(h.lobBoulders, c.option && c.option[0] == 'L' ? 1 : 0);
        EXPECT_EQ(h.passFloors, c.option && c.option[0] == 'P' ? 1 : 0);
        EXPECT_EQ(h.rect.left, c.left);
        EXPECT_EQ(h.rect.bottom, 192);
        EXPECT_EQ(h.anchorH, c.left + 16);
        EXPECT_EQ(h.extraRect, placementtest::CellRect(c.column, 3));
        EXPECT_EQ(h.timer, 2);
        EXPECT_EQ(h.marked, 1);
        EXPECT_EQ(h.alive, 1);
        EXPECT_EQ(h.homeIndex, placementtest::Cell(c.column, 3));
        EXPECT_EQ(h.markerCell, placementtest::Cell(c.column, 3));
        EXPECT_EQ(StampAt(c.column, 3), 0);
    }
}

// The shovel henchman rests until woken; training past stage 22 has none.
TEST_F(StaffActivation, TheShovelHenchmanRestsAndSkipsLateTraining)
{
    helpSYST.active = 1;
    helpSYST.stage = 23;
    Stamp(8, 3, 1287);
    ActivateShovHench(placementtest::CellRect(8, 3), placementtest::Cell(8, 3), 1287);
    EXPECT_EQ(HenchmenOn(), 0);
    EXPECT_EQ(StampAt(8, 3), 1287);

    helpSYST.stage = 22;
    ActivateShovHench(placementtest::CellRect(8, 3), placementtest::Cell(8, 3), 1287);
    const Henchman& h = _HENCH[1];
    ASSERT_TRUE(h.on);
    EXPECT_EQ(h.action, s_henchrestFRAME_ID);
    EXPECT_EQ(h.rect, (Rect{86, 256, 118, 288}));  // centred 10 up, not dropped
    EXPECT_EQ(h.anchorH, 272);
    EXPECT_EQ(h.alive, 0);
    EXPECT_EQ(h.kind, 2);
    EXPECT_EQ(h.stepCount, 30);
    EXPECT_EQ(h.extraRect, placementtest::CellRect(8, 3));
    EXPECT_EQ(h.lookup, &tableBytes[1]);
    EXPECT_EQ(h.markerCell, placementtest::Cell(8, 3));
    EXPECT_EQ(StampAt(8, 3), 0);
}

}  // namespace
