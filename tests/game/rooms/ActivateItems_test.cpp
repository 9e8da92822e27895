// Items, item generators and notes, bats and stalactites coming out of their
// stamps, and the thinning of overlapping stalactites.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/TextUtils.h"
#include "game/rooms/Activators.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "tests/game/rooms/ActivatorRoom.h"

namespace {

using namespace activatortest;

constexpr UInt16 kRight8 = (11 << 8) | 17;  // offset stamp: 8 px right
constexpr UInt16 kNote = 8;

class Items : public ActivatorRoom {
protected:
    void SetUp() override
    {
        ActivatorRoom::SetUp();
        herotest::AllOff(_ITEM);
        herotest::AllOff(_STALAC);
        levelNAME[0] = 0;
        mainLEVEL.builtIn = 0;
        heroFILE.ResetSecrets();
    }
    void TearDown() override
    {
        herotest::AllOff(_ITEM);
        herotest::AllOff(_STALAC);
        heroFILE.ResetSecrets();
        levelNAME[0] = 0;
        mainLEVEL.builtIn = savedBuiltIn;
        purpleTABLE = savedPurple;
        ActivatorRoom::TearDown();
    }

    PlistTag* Piece(SInt32 cell) { return pieces.NewDictionary(std::to_string(cell).c_str()); }
    // A "Timing" group, with "Delay" (seconds) for the first skill when given.
    void Timing(SInt32 cell, const char* delay)
    {
        PlistTag* group = Piece(cell)->NewDictionary("Timing");
        if (delay) group->NewDictionary("Beginner")->NewTag("integer", "Delay", delay);
    }
    void Note(SInt32 cell, const char* text) { Piece(cell)->NewTag("string", "Note", text); }

    static std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

    UInt8 savedBuiltIn = mainLEVEL.builtIn;
    Ptr savedPurple = purpleTABLE;
};

// ---------------------------------------------------------------------------
// Items

// A plain item is made 8 px above the bottom of its cell, in the middle,
// moved by the offset stamps above, and asked to stand on the floor.
TEST_F(Items, APlainItemLiesAtTheBottomOfItsCell)
{
    struct Case {
        UInt16 offset;
        SInt16 h;
    } cases[] = {{0, 176}, {kRight8, 184}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        herotest::AllOff(_ITEM);
        Stamp(5, 9, c.offset);
        Stamp(5, 10, 3);
        ActivateItem(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 3);
        ASSERT_EQ(CountOn(_ITEM), 1);
        ASSERT_EQ(itemNum, 31);
        const ItemGH& item = _ITEM[31];
        EXPECT_EQ((item.rect.left + item.rect.right) / 2, c.h);
        EXPECT_TRUE(item.on);
        EXPECT_EQ(item.kind, 3);
        EXPECT_EQ(item.markerCell, activatortest::Cell(5, 10));
        EXPECT_EQ(item.markerPiece, 3);
        EXPECT_EQ(StampAt(5, 10), 0);
    }
    EXPECT_TRUE(Generators().empty());

    // With every item slot taken the stamp waits.
    Fill(_ITEM);
    Stamp(6, 10, 4);
    ActivateItem(activatortest::CellRect(6, 10), activatortest::Cell(6, 10), 4);
    EXPECT_EQ(StampAt(6, 10), 4);
}

// A "Timing" group turns an item stamp into a generator at the stamp's
// centre whose countdown and interval are "Delay" (65535 ticks without one);
// nothing is placed at the stamp itself.
TEST_F(Items, ATimedItemStampBecomesAGenerator)
{
    struct Case {
        SInt16 column;
        const char* delay;
        UInt16 ticks;
    } cases[] = {{5, "10", 150}, {9, nullptr, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        AllPoolsOff();
        Timing(activatortest::Cell(c.column, 10), c.delay);
        Stamp(c.column, 9, kRight8);
        Stamp(c.column, 10, 6);
        ActivateItem(activatortest::CellRect(c.column, 10), activatortest::Cell(c.column, 10), 6);
        ASSERT_EQ(Generators().size(), 1u);
        const Generator& g = _GENER[15];
        EXPECT_EQ(generNum, 15);
        EXPECT_EQ(g.pointH, CentreH(activatortest::CellRect(c.column, 10)) + 8);
        EXPECT_EQ(g.pointV, 336);
        EXPECT_EQ(g.spawnType, 6);
        EXPECT_EQ(g.countdown, c.ticks);
        EXPECT_EQ(UInt16(g.minDelay), c.ticks);
        EXPECT_EQ(UInt16(g.maxDelay), c.ticks);
        EXPECT_EQ(g.stampCell, activatortest::Cell(c.column, 10));
        EXPECT_EQ(g.stamp, 6);
        EXPECT_EQ(StampAt(c.column, 10), 0);
    }
    EXPECT_EQ(CountOn(_ITEM), 0);
}

TEST_F(Items, ATimedItemWithNoGeneratorFreeWaits)
{
    Timing(activatortest::Cell(5, 10), "10");
    FillGenerators();
    Stamp(5, 10, 6);
    ActivateItem(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 6);
    EXPECT_EQ(StampAt(5, 10), 6);
    EXPECT_EQ(CountOn(_ITEM), 0);
}

// A note shows only with a text and while no hint is stored for it under
// this room's name; a "Timing" group never makes it a generator. A note
// that stays away keeps its stamp.
TEST_F(Items, ANoteShowsUntilItsHintIsStored)
{
    CToPStr("Crypt", levelNAME);
    struct Case {
        SInt16 column;
        const char* text;
        const char* hintRoom;  // where a hint for its cell is stored
        bool timed;
        bool shown;
    } cases[] = {
        {2, "Mind the bats.", nullptr, false, true}, {4, "Mind the bats.", "Crypt", false, false},
        {6, "Mind the bats.", "Tower", false, true}, {8, nullptr, nullptr, false, false},
        {10, "Look up.", nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        AllPoolsOff();
        herotest::AllOff(_ITEM);
        const SInt32 cell = activatortest::Cell(c.column, 10);
        if (c.text) Note(cell, c.text);
        if (c.timed) Timing(cell, "10");
        if (c.hintRoom) {
            Str255 room, text;
            heroFILE.SaveHint(CToPStr(c.hintRoom, room), cell, CToPStr(c.text, text));
        }
        Stamp(c.column, 10, kNote);
        ActivateItem(activatortest::CellRect(c.column, 10), cell, kNote);
        EXPECT_TRUE(Generators().empty());
        if (!c.shown) {
            EXPECT_EQ(CountOn(_ITEM), 0);
            EXPECT_EQ(StampAt(c.column, 10), kNote);
            continue;
        }
        ASSERT_EQ(CountOn(_ITEM), 1);
        const ItemGH& note = _ITEM[31];
        EXPECT_TRUE(note.on);
        EXPECT_EQ(note.kind, kNote);
        EXPECT_EQ(note.homeIndex, cell);
        EXPECT_EQ(Text(note.message), c.text);
        EXPECT_EQ(note.markerCell, cell);
        EXPECT_EQ(note.markerPiece, kNote);
        EXPECT_EQ(StampAt(c.column, 10), 0);
    }
}

// ---------------------------------------------------------------------------
// Bats

// A bat hangs under the ceiling above its cell, also when its cell's centre
// lies in the rock; its first timer is "Delay" when the tags give one.
TEST_F(Items, ABatHangsUnderTheCeilingAboveItsCell)
{
    struct Case {
        SInt16 column, ceilingRow;
        const char* delay;
        SInt16 top;
        UInt16 timer;
    } cases[] = {{3, 9, nullptr, 319, 0}, {7, 8, nullptr, 287, 0}, {11, 8, "2", 287, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        AllPoolsOff();
        Floor(c.column, c.ceilingRow);
        if (c.delay) Timing(activatortest::Cell(c.column, 10), c.delay);
        Stamp(c.column, 10, 256);
        EXPECT_EQ(ActivateBat(activatortest::CellRect(c.column, 10), activatortest::Cell(c.column, 10), 256), 1);
        ASSERT_EQ(pestNum, 35);
        const SpriteGH& bat = _PEST[35];
        EXPECT_TRUE(bat.on);
        EXPECT_EQ(bat.action, bathangFRAME_ID);
        EXPECT_EQ(bat.frameIndex, 0);
        EXPECT_EQ(bat.rect, (Rect{c.top, SInt16(c.column * 32), SInt16(c.top + 32), SInt16(c.column * 32 + 32)}));
        EXPECT_EQ(bat.timer, c.timer);
        EXPECT_EQ(bat.alive, 1);
        EXPECT_EQ(bat.kind, 1);
        EXPECT_EQ(bat.wasHit, 0);
        EXPECT_EQ(bat.flipH, 0);
        EXPECT_EQ(bat.velH, 0);
        EXPECT_EQ(bat.velV, 0);
        EXPECT_EQ(bat.markerCell, activatortest::Cell(c.column, 10));
        EXPECT_EQ(bat.markerPiece, 256);
        EXPECT_EQ(StampAt(c.column, 10), 0);
    }
}

// The bat is placed from its own cell, not from the rect it is handed; in
// the first row its offset stamp lies below it, elsewhere above it.
TEST_F(Items, ABatTakesItsOffsetFromAboveOrInTheFirstRowBelow)
{
    struct Case {
        SInt16 row;
        SInt16 offsetRow;
        SInt16 left;
    } cases[] = {{0, 1, 168}, {10, 9, 168}, {10, 11, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.offsetRow);
        AllPoolsOff();
        herotest::ClearRoomPieces();
        if (c.row > 0) Floor(5, SInt16(c.row - 2));  // in the first row the room's top is the ceiling
        Stamp(5, c.offsetRow, kRight8);
        Stamp(5, c.row, 512);
        EXPECT_EQ(ActivateBat(activatortest::CellRect(15, 25), activatortest::Cell(5, c.row), 512), 1);
        const SpriteGH& bat = _PEST[35];
        ASSERT_TRUE(bat.on);
        EXPECT_EQ(bat.rect.left, c.left);
        EXPECT_EQ(bat.rect.top, c.row == 0 ? 0 : c.row * 32 - 33);
    }
}

TEST_F(Items, ABatWithNoPestFreeWaits)
{
    Fill(_PEST);
    Stamp(5, 10, 256);
    EXPECT_EQ(ActivateBat(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 256), 0);
    EXPECT_EQ(StampAt(5, 10), 256);
}

// ---------------------------------------------------------------------------
// Stalactites

// Each stamp's row gives the kind, its column the frame; the stalactite
// hangs under the ceiling, darker than the picture.
TEST_F(Items, AStalactiteTakesItsKindAndFrameFromItsStamp)
{
    frameLIST[stalacFRAME_ID][1].setFrame(0, 0, 16, 48);
    heroFILE.skill = 3;
    struct Case {
        UInt16 stamp;
        UInt8 kind;
        SInt8 frame;
    } cases[] = {{1025, 0, 0}, {1026, 0, 1}, {1281, 1, 0}, {1282, 1, 1}, {1537, 2, 0}, {1538, 2, 1}};
    SInt16 column = 1;
    SInt8 slot = 23;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        Floor(column, 8);
        Stamp(column, 10, c.stamp);
        ActivateStalactite(activatortest::Cell(column, 10), activatortest::CellRect(column, 10), c.stamp);
        ASSERT_EQ(stalacNum, slot);
        const SpriteGH& s = _STALAC[UInt32(slot)];
        EXPECT_TRUE(s.on);
        EXPECT_EQ(s.action, stalacFRAME_ID);
        EXPECT_EQ(s.frameIndex, c.frame);
        EXPECT_EQ(s.kind, c.kind);
        const SInt16 width = c.frame ? 16 : 32, height = c.frame ? 48 : 32;
        const SInt16 left = SInt16(column * 32 + 16 - width / 2);
        EXPECT_EQ(s.rect, (Rect{287, left, SInt16(287 + height), SInt16(left + width)}));
        EXPECT_EQ(s.spriteColor.red, 24);
        EXPECT_EQ(s.spriteColor.green, 24);
        EXPECT_EQ(s.spriteColor.blue, 24);
        EXPECT_EQ(s.spriteColor.alpha, 32);
        EXPECT_EQ(s.lookup, nullptr);
        EXPECT_EQ(s.alive, 1);
        EXPECT_EQ(s.velH, 0);
        EXPECT_EQ(s.velV, 0);
        EXPECT_EQ(s.markerCell, activatortest::Cell(column, 10));
        EXPECT_EQ(s.markerPiece, c.stamp);
        EXPECT_EQ(StampAt(column, 10), 0);
        column = SInt16(column + 3);
        --slot;
    }
}

// The time before it falls is drawn from 75 to 449 ticks (one draw, also
// when the tags then give the time); in the Witch's Cave it is purple.
TEST_F(Items, AStalactiteFallsAfterARandomTimeOrItsDelay)
{
    for (UInt32 seed : {1u, 777u, 4242u, 98765u}) {
        SCOPED_TRACE(seed);
        herotest::AllOff(_STALAC);
        mainSEED = seed;
        const UInt32 draw = activatortest::NextDraws(1)[0];
        ActivateStalactite(activatortest::Cell(5, 10), activatortest::CellRect(5, 10), 1025);
        EXPECT_EQ(_STALAC[23].timer, 75 + draw % 375);
    }
    UInt8 purple[4] = {};
    purpleTABLE = reinterpret_cast<Ptr>(purple);
    mainLEVEL.builtIn = 1;
    CToPStr("Witch's Cave", levelNAME);
    Timing(activatortest::Cell(9, 10), "2");
    herotest::AllOff(_STALAC);
    mainSEED = 1;
    UInt32 after = 1;
    SubRandom_Seed(&after);
    ActivateStalactite(activatortest::Cell(9, 10), activatortest::CellRect(9, 10), 1025);
    EXPECT_EQ(_STALAC[23].timer, 30);
    EXPECT_EQ(mainSEED, after);
    EXPECT_EQ(_STALAC[23].lookup, reinterpret_cast<Ptr>(purple));
}

// Overlapping stalactites: from the top slot down, each one still on
// switches off the others it overlaps unless their kind is the skill level.
// Slot 23 is the new one, far from the others; slot 10 overlaps nothing.
TEST_F(Items, OverlappingStalactitesKeepOnlyTheSkillsKind)
{
    struct Case {
        SInt8 skill;
        bool on20, on5, on3;
    } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}, {3, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.skill));
        herotest::AllOff(_STALAC);
        heroFILE.skill = c.skill;
        const Rect group{100, 100, 132, 132};
        const struct {
            UInt32 slot;
            UInt8 kind;
            Rect r;
        } placed[] = {
            {20, 0, group}, {5, 1, {110, 90, 140, 110}}, {3, 2, {120, 120, 150, 150}}, {10, 0, {100, 300, 132, 332}}};
        for (const auto& p : placed) {
            _STALAC[p.slot].on = 1;
            _STALAC[p.slot].kind = p.kind;
            _STALAC[p.slot].rect = p.r;
            _STALAC[p.slot].markerCell = activatortest::Cell(3, 3);
        }
        Stamp(15, 20, 1025);
        ActivateStalactite(activatortest::Cell(15, 20), activatortest::CellRect(15, 20), 1025);
        EXPECT_TRUE(_STALAC[23].on);
        EXPECT_TRUE(_STALAC[10].on);
        EXPECT_EQ(bool(_STALAC[20].on), c.on20);
        EXPECT_EQ(bool(_STALAC[5].on), c.on5);
        EXPECT_EQ(bool(_STALAC[3].on), c.on3);
        EXPECT_EQ(StampAt(3, 3), 0);  // no stamp written back
    }
}

// With every slot taken nothing is made and the stamp stays, but the
// stalactites there are still thinned.
TEST_F(Items, AFullStalactitePoolStillThins)
{
    heroFILE.skill = 1;
    for (UInt32 i = 0; i < _STALAC.Size(); ++i) {
        _STALAC[i].on = 1;
        _STALAC[i].kind = 0;
        _STALAC[i].rect = Rect{0, SInt16(i * 26), 20, SInt16(i * 26 + 20)};
    }
    _STALAC[0].rect = _STALAC[1].rect;
    Stamp(5, 10, 1281);
    const UInt32 seed = mainSEED;
    ActivateStalactite(activatortest::Cell(5, 10), activatortest::CellRect(5, 10), 1281);
    EXPECT_EQ(StampAt(5, 10), 1281);
    EXPECT_EQ(mainSEED, seed);
    EXPECT_FALSE(_STALAC[0].on);
    EXPECT_EQ(CountOn(_STALAC), 23);
}

}  // namespace
