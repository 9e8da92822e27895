// The pests coming out of their stamps: books and their trigger areas,
// bottle shelves, mosquitoes, plant pods, crows, spiders, and rats, snakes
// and grubs with their holes and generators.
#include <gtest/gtest.h>

#include <cstring>

#include "game/rooms/Activators.h"
#include "game/shell/FrameList.h"
#include "tests/game/rooms/ActivatorRoom.h"

namespace {

using namespace activatortest;

class Pests : public ActivatorRoom {};

// The first seed whose next draws make a book of frame `frame`, mirrored or
// not (the second draw is made only for frame 1).
UInt32 BookSeed(int frame, bool flip)
{
    for (UInt32 seed = 1; seed < 1000; ++seed) {
        UInt32 s = seed;
        const UInt32 a = UInt32(SubRandom_Seed(&s)), b = UInt32(SubRandom_Seed(&s));
        if (int(a & 1) == frame && (frame == 0 || ((b & 1) == 0) == flip)) return seed;
    }
    ADD_FAILURE() << "no seed";
    return 1;
}

// A book sits on its shelf 8 px above its cell's centre, 2 px lower when
// leaning (frame 1); its trigger area is 64 px wider each side and reaches
// in steps of 8 down to the floor under its middle.
TEST_F(Pests, BooksSitOnTheirShelfWithATriggerAreaDownToTheFloor)
{
    struct Case {
        int frame;
        bool flip;
        int draws;
    } cases[] = {{0, false, 1}, {1, true, 2}, {1, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame * 2 + c.flip);
        AllPoolsOff();
        FloorRow(12);  // surface 384
        Stamp(5, 10, 271);
        const UInt32 seed = BookSeed(c.frame, c.flip);
        mainSEED = seed;
        ActivateBook(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 271);
        ASSERT_EQ(pestNum, 35);
        const SpriteGH& book = _PEST[35];
        const SInt16 drop = c.frame == 1 ? 2 : 0;
        EXPECT_TRUE(book.on);
        EXPECT_EQ(book.action, bookFRAME_ID);
        EXPECT_EQ(book.frameIndex, c.frame);
        EXPECT_EQ(book.flipH, c.flip ? 1 : 0);
        EXPECT_EQ(book.kind, 7);
        EXPECT_EQ(book.alive, 1);
        EXPECT_EQ(book.rect, (Rect{SInt16(312 + drop), 160, SInt16(344 + drop), 192}));
        EXPECT_EQ(book.auxRect, (Rect{SInt16(312 + drop), 96, SInt16(384 + drop), 256}));
        EXPECT_EQ(book.markerCell, activatortest::Cell(5, 10));
        EXPECT_EQ(book.markerPiece, 271);
        EXPECT_EQ(StampAt(5, 10), 0);
        UInt32 after = seed;
        for (int i = 0; i < c.draws; ++i) SubRandom_Seed(&after);
        EXPECT_EQ(mainSEED, after);
    }
}

// Where no floor lies under a book its trigger area ends at the room's
// bottom; a rat in a column solid up to the room's top makes nothing.
TEST_F(Pests, BoundlessWalksEndAtTheRoomsEdges)
{
    Stamp(5, 10, 271);
    ActivateBook(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 271);
    ASSERT_TRUE(_PEST[35].on);
    EXPECT_EQ(_PEST[35].auxRect.bottom, activatortest::kRows * 32);

    for (SInt16 row = 0; row <= 10; ++row) Floor(7, row);
    for (UInt16 stamp : {UInt16(257), UInt16(265)}) {  // a rat, a rat hole
        Stamp(7, 10, stamp);
        ActivateRat(activatortest::CellRect(7, 10), activatortest::Cell(7, 10), stamp, 2);
        EXPECT_EQ(StampAt(7, 10), stamp);
    }
    EXPECT_FALSE(_PEST[34].on) << "only the book";
    EXPECT_TRUE(Generators().empty());
}

TEST_F(Pests, BottleShelvesReleaseBySkill)
{
    struct Case {
        SInt8 skill;
        SInt16 minDelay, maxDelay;
        UInt16 chance;
    } cases[] = {{0, 75, 105, 350}, {1, 45, 60, 300}, {2, 37, 52, 250}, {3, 30, 45, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.skill));
        AllPoolsOff();
        heroFILE.skill = c.skill;
        Stamp(5, 10, 1296);
        ActivateBottle(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 1296);
        ASSERT_EQ(Generators().size(), 1u);
        const Generator& g = _GENER[15];
        EXPECT_EQ(g.spawnType, 139);
        EXPECT_EQ(g.minDelay, c.minDelay);
        EXPECT_EQ(g.maxDelay, c.maxDelay);
        EXPECT_EQ(g.chance, c.chance);
        EXPECT_EQ(g.countdown, 0);
        EXPECT_EQ(g.maxCount, 0);
        EXPECT_EQ(g.pointH, 176);
        EXPECT_EQ(g.pointV, 336);
        EXPECT_EQ(g.cellRect, activatortest::CellRect(5, 10));  // no floor under it
        EXPECT_EQ(g.stampCell, activatortest::Cell(5, 10));
        EXPECT_EQ(g.stamp, 1296);
        EXPECT_EQ(StampAt(5, 10), 0);
    }
    // Over a floor the shelf's area rests on it; with no generator free the
    // stamp waits.
    AllPoolsOff();
    FloorRow(12);
    ActivateBottle(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 1296);
    EXPECT_EQ(_GENER[15].cellRect, (Rect{352, 160, 384, 192}));
    FillGenerators();
    Stamp(6, 10, 1296);
    ActivateBottle(activatortest::CellRect(6, 10), activatortest::Cell(6, 10), 1296);
    EXPECT_EQ(StampAt(6, 10), 1296);
}

TEST_F(Pests, MosquitoesSetOffAwayFromTheHero)
{
    struct Case {
        SInt16 heroLeft;
        SInt8 facing;
    } cases[] = {{0, -1}, {400, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroLeft);
        AllPoolsOff();
        HERO.rect = Rect{300, c.heroLeft, 340, SInt16(c.heroLeft + 20)};
        Stamp(5, 10, 260);
        ActivateMosquito(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 260);
        const SpriteGH& m = _PEST[35];
        ASSERT_TRUE(m.on);
        EXPECT_EQ(m.rect, activatortest::CellRect(5, 10));
        EXPECT_EQ(m.facing, c.facing);
        EXPECT_EQ(m.flipH, c.facing == -1 ? 1 : 0);
        EXPECT_EQ(m.velH, c.facing);
        EXPECT_EQ(m.kind, 3);
        EXPECT_EQ(m.held, 1);
        EXPECT_EQ(m.momentum.h, 176);
        EXPECT_EQ(m.momentum.v, 336);
        EXPECT_EQ(m.momentumTarget.h, 176);
        EXPECT_EQ(m.momentumTarget.v, 336);
        EXPECT_EQ(m.markerPiece, 260);
        EXPECT_EQ(StampAt(5, 10), 0);
    }
}

TEST_F(Pests, PlantPodsGrowFromTheirWallPiece)
{
    struct Case {
        UInt16 wall;
        SInt16 dh, dv;
        SInt8 facing;
    } cases[] = {{9519, 10, -3, 1}, {10032, -10, -3, -1}, {10287, -10, -11, -1}, {9776, 10, -11, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        AllPoolsOff();
        mainLEVEL.SetPiece(4, activatortest::Cell(5, 10), c.wall);
        Stamp(5, 10, 272);
        ActivatePlantPod(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 272);
        const SpriteGH& pod = _PEST[35];
        ASSERT_TRUE(pod.on);
        EXPECT_EQ(CentreH(pod.rect), 176 + c.dh);
        EXPECT_EQ(CentreV(pod.rect), 336 + c.dv);
        EXPECT_EQ(pod.facing, c.facing);
        EXPECT_EQ(pod.flipH, c.facing == -1 ? 1 : 0);
        EXPECT_EQ(pod.kind, 8);
        EXPECT_EQ(StampAt(5, 10), 0);
    }
    // On any other wall piece the stamp is left alone.
    AllPoolsOff();
    mainLEVEL.SetPiece(4, activatortest::Cell(5, 10), 9521);
    Stamp(5, 10, 272);
    ActivatePlantPod(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 272);
    EXPECT_EQ(CountOn(_PEST), 0);
    EXPECT_EQ(StampAt(5, 10), 272);
}

// A crow perches when a floor lies at most 31 px under its cell, standing on
// it in profile; otherwise it flies. The crow face never perches and is held.
TEST_F(Pests, CrowsPerchOnAFloorCloseUnder)
{
    struct Case {
        UInt16 stamp;
        SInt16 floorRow, floorTop;
        SInt16 action;
    } cases[] = {{259, 11, 31, crowsitFRAME_ID}, {259, 12, 0, crowflyFRAME_ID}, {1547, 11, 0, crowfaceFRAME_ID}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp * 100 + c.floorRow);
        herotest::ClearRoomPieces();
        AllPoolsOff();
        Floor(5, c.floorRow, c.floorTop);
        Stamp(5, 10, c.stamp);
        ActivateCrow(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), c.stamp);
        ASSERT_EQ(CountOn(_CROW), 1);
        const SpriteGH& crow = _CROW[UInt32(crowNum)];
        EXPECT_EQ(crow.action, c.action);
        EXPECT_EQ(CentreH(crow.rect), 176);
        if (c.action == crowsitFRAME_ID)
            EXPECT_EQ(crow.rect.bottom, c.floorRow * 32 + c.floorTop);
        else
            EXPECT_EQ(CentreV(crow.rect), 341);
        EXPECT_EQ(crow.held, c.stamp == 1547 ? 1 : 0);
        EXPECT_EQ(crow.markerCell, activatortest::Cell(5, 10));
        EXPECT_EQ(crow.markerPiece, c.stamp);
        EXPECT_EQ(StampAt(5, 10), 0);
    }
}

// A spider is made 5 px under its cell's middle and hangs from the ceiling
// above it, its top on the ceiling's lowest row; a spawner that finds its pool full leaves the stamp in place.
TEST_F(Pests, SpidersHangFromTheirCellAndWaitForAFreeSlot)
{
    Floor(5, 7);  // the ceiling: row 7, down to y 255
    Stamp(5, 10, 261);
    ActivateSpider(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 261);
    ASSERT_EQ(pestNum, 35);
    const SpriteGH& spider = _PEST[35];
    EXPECT_TRUE(spider.on);
    EXPECT_EQ(spider.kind, 10);
    EXPECT_EQ(spider.action, spiderFRAME_ID);
    EXPECT_EQ(spider.rect, (Rect{255, 160, 287, 192}));
    EXPECT_EQ(spider.markerCell, activatortest::Cell(5, 10));
    EXPECT_EQ(spider.markerPiece, 261);
    EXPECT_EQ(StampAt(5, 10), 0);

    Fill(_PEST);
    Stamp(6, 10, 261);
    ActivateSpider(activatortest::CellRect(6, 10), activatortest::Cell(6, 10), 261);
    EXPECT_EQ(StampAt(6, 10), 261);
    Stamp(7, 10, 271);
    ActivateBook(activatortest::CellRect(7, 10), activatortest::Cell(7, 10), 271);
    EXPECT_EQ(StampAt(7, 10), 271);
}

// A rat whose floor lies 31 px under its cell starts on it; at 32 it does
// not, and stands where its stamp put it (5 px under the cell's middle). A
// stamp reaching into a floor is lifted out of it first.
TEST_F(Pests, RatsStartOnAFloorWithin31Pixels)
{
    struct Case {
        SInt16 floorRow, floorTop;
        SInt16 bottom;
    } cases[] = {
        {11, 31, 383},  // surface 383: 31 px under the cell
        {12, 0, 341},   // surface 384: 32 px
        {10, 20, 340},  // surface 340, inside the cell: lifted 12 px
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floorRow * 100 + c.floorTop);
        herotest::ClearRoomPieces();
        AllPoolsOff();
        Floor(5, c.floorRow, c.floorTop);
        Stamp(5, 10, 257);
        ActivateRat(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 257, 2);
        ASSERT_EQ(pestNum, 35);
        const SpriteGH& rat = _PEST[35];
        EXPECT_TRUE(rat.on);
        EXPECT_EQ(rat.kind, 2);
        EXPECT_EQ(rat.action, ratwalkFRAME_ID);
        EXPECT_EQ(rat.generator, -1);
        EXPECT_EQ(CentreH(rat.rect), 176);
        EXPECT_EQ(rat.rect.bottom, c.bottom);
        EXPECT_EQ(rat.markerCell, activatortest::Cell(5, 10));
        EXPECT_EQ(StampAt(5, 10), 0);
    }
}

// Plain rats, snakes and grubs are one creature each; holes and tagged
// stamps are generators on the floor under the cell.
TEST_F(Pests, RatsSnakesGrubsAndTheirGenerators)
{
    using Activate = void (*)(Rect, SInt32, UInt16);
    const Activate rat = [](Rect r, SInt32 cell, UInt16 stamp) { ActivateRat(r, cell, stamp, 2); };
    struct Case {
        const char* name;
        Activate activate;
        UInt16 stamp;
        int tagCount;     // -1 untagged; else the skill dictionary's "Count"
        UInt8 spawnKind;  // a creature of this kind, or 0
        SInt16 type;      // or a generator of this type, or 0
        SInt8 quota;
        SInt16 minDelay, maxDelay;
        UInt8 hole;
    } cases[] = {
        {"rat", rat, 257, -1, 2, 0, 0, 0, 0, 0},
        {"snake", ActivateSnake, 258, -1, 4, 0, 0, 0, 0, 0},
        {"grub", ActivateGrub, 262, -1, 11, 0, 0, 0, 0, 0},
        {"snake hole", ActivateSnake, 266, -1, 0, 96, 0, 75, 105, 1},
        {"rat hole of 4", rat, 265, 4, 0, 109, 4, 75, 105, 1},
        {"tagged grub", ActivateGrub, 262, 3, 0, 151, 3, 30, 45, 0},
        {"tagged rat of 0", rat, 257, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllPoolsOff();
        pieces.DeleteChildren();
        FloorRow(11);
        if (c.tagCount >= 0) GeneratorTags(activatortest::Cell(5, 10), true, c.tagCount);
        Stamp(5, 10, c.stamp);
        const UInt32 seed = mainSEED;
        c.activate(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), c.stamp);
        if (c.spawnKind) {
            ASSERT_TRUE(_PEST[35].on);
            EXPECT_EQ(_PEST[35].kind, c.spawnKind);
            EXPECT_EQ(_PEST[35].rect.bottom, 352) << "on the floor";
            EXPECT_FALSE(_PEST[34].on);
            EXPECT_TRUE(Generators().empty());
        } else {
            EXPECT_FALSE(_PEST[35].on);
        }
        if (!c.type) {
            EXPECT_TRUE(Generators().empty());
            EXPECT_EQ(StampAt(5, 10), c.spawnKind ? 0 : c.stamp);
            continue;
        }
        ASSERT_EQ(Generators().size(), 1u);
        const Generator& g = _GENER[15];
        EXPECT_EQ(g.spawnType, c.type);
        EXPECT_EQ(g.maxCount, c.quota);
        EXPECT_EQ(g.stream, c.hole);
        EXPECT_EQ(g.minDelay, c.minDelay);
        EXPECT_EQ(g.maxDelay, c.maxDelay);
        // On the floor: the middle of the box on the floor's surface.
        EXPECT_EQ(g.pointH, 176);
        EXPECT_EQ(g.pointV, 352);
        EXPECT_EQ(g.cellRect, activatortest::CellRect(5, 10));
        // A hole's first release comes within its shortest delay, a tagged
        // stamp's between its two delays.
        UInt32 s = seed;
        const UInt32 draw = UInt32(SubRandom_Seed(&s));
        const UInt32 low = c.hole ? 0 : UInt32(c.minDelay),
                     span = UInt32(c.hole ? c.minDelay : c.maxDelay - c.minDelay);
        EXPECT_EQ(g.countdown, low + draw % span);
        EXPECT_EQ(g.stampCell, activatortest::Cell(5, 10));
        EXPECT_EQ(g.stamp, c.stamp);
        EXPECT_EQ(StampAt(5, 10), 0);
    }
}

}  // namespace
