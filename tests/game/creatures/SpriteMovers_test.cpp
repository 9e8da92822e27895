// The shared movers: stepping against floors and walls, the one-shot
// skip-floor flag, grave dirt, the outer action rect, the pools' types and
// the item spawner.
#include <gtest/gtest.h>

#include "tests/game/creatures/MoverRoom.h"

namespace {

using movertest::MoverRoom;

class SpriteMovers : public MoverRoom {};

TEST_F(SpriteMovers, EveryMovablePoolHasItsTypeAndOthersKeepNone)
{
    for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].SetType(-1);
    for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].SetType(-1);
    AssignSpriteTypes();
    struct Pool {
        SInt16 type, first, last;
        SInt8 index;
    };
    const Pool pools[] = {{_ITEM[0].type, _ITEM[0].type, _ITEM[31].type, itemNum},
                          {_WEAP[0].type, _WEAP[0].type, _WEAP[9].type, weapNum},
                          {_PEST[0].type, _PEST[0].type, _PEST[35].type, pestNum},
                          {_CROW[0].type, _CROW[0].type, _CROW[15].type, crowNum},
                          {_ENEMY[0].type, _ENEMY[0].type, _ENEMY[15].type, enemyNum}};
    const SInt16 expected[] = {3, 4, 2, 6, 7};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pools[i].first, expected[i]) << i;
        EXPECT_EQ(pools[i].last, expected[i]) << i;
        EXPECT_EQ(pools[i].index, -1) << i;
    }
    EXPECT_EQ(_GUARD[0].type, -1);
    EXPECT_EQ(_SPEC[0].type, -1);
    EXPECT_EQ(HERO.type, -1);
}

// A 16 x 16 pest falling from (100, 32) over floor cells starting at
// `floorRow` (none: -1).
TEST_F(SpriteMovers, VerticalSpeedStepsOntoTheFloorAndLandsOnItsSurface)
{
    struct Case {
        SInt32 speed;
        SInt16 floorRow;
        UInt8 result;
        SInt16 bottom;
    } const cases[] = {
        {20, -1, 0, 68},   // 8, 8, 4 in the open
        {0, 2, 0, 48},     // no speed, nothing moves
        {20, 2, 1, 64},    // lands on row 2's top after 8, 8
        {64, 3, 1, 96},    // never passes a floor between two probes
        {-20, -1, 0, 28},  // rising
    };
    for (const Case& c : cases) {
        Fresh(blasttest::kColumns, blasttest::kRows);
        mainLEVEL.actionRect = mainLEVEL.bounds;
        if (c.floorRow >= 0) Row(c.floorRow, 0, 19, movertest::kFloor);
        SpriteGH& pest = Place(_PEST, 100, 32);
        pest.velV = c.speed;
        EXPECT_EQ(MoveSprite_V(&pest, 1), c.result) << c.speed;
        EXPECT_EQ(pest.rect.bottom, c.bottom) << c.speed;
        EXPECT_TRUE(pest.on);
        EXPECT_EQ(pest.velV, c.speed) << "the speed is the caller's";
    }
}

TEST_F(SpriteMovers, AMoveAlreadyMadeThisTickIsSteppedAgainThroughTheFloorTest)
{
    Row(2, 0, 19, movertest::kFloor);
    // Pushed 20 px down earlier this tick, past the floor's top at 64.
    SpriteGH& pest = Place(_PEST, 100, 32);
    OffsetSprite(pest, 0, 20);
    pest.velV = 4;
    EXPECT_EQ(MoveSprite_V(&pest, 1), 1);
    EXPECT_EQ(pest.rect.bottom, 64);
}

TEST_F(SpriteMovers, OnlyTheMovableTypesAreMoved)
{
    SpriteGH& guard = Place(_GUARD, 100, 32);
    guard.velV = 20;
    movePARAMS.skipFloorRising = 1;
    EXPECT_EQ(MoveSprite_V(&guard, 1), 0);
    EXPECT_EQ(guard.rect.top, 32);
    EXPECT_EQ(movePARAMS.skipFloorRising, 0) << "the flag is spent even on a refused sprite";
}

TEST_F(SpriteMovers, TheSkipFloorFlagLetsOneRiseThroughAFloor)
{
    Row(1, 0, 19, movertest::kFloor);  // y 32 .. 63
    SpriteGH& crow = Place(_CROW, 100, 56);
    crow.velV = -8;
    movePARAMS.skipFloorRising = 1;
    EXPECT_EQ(MoveSprite_V(&crow, 1), 0);
    EXPECT_EQ(crow.rect.bottom, 64);
    EXPECT_EQ(movePARAMS.skipFloorRising, 0);

    crow.oldRect = crow.rect;  // the next tick, without the flag
    EXPECT_EQ(MoveSprite_V(&crow, 1), 1);
    EXPECT_EQ(crow.rect.bottom, 32) << "lifted onto the floor's top";
}

TEST_F(SpriteMovers, ASpriteLeavingTheOuterActionRectIsSwitchedOffAndMovesOn)
{
    // The action rect is the room (0 .. 384 high); the outer one ends at 416.
    Generator& g = _GENER[0];
    g.count = 1;
    SpriteGH& pest = Place(_PEST, 100, 400);
    pest.generator = 0;
    pest.velV = 20;
    EXPECT_EQ(MoveSprite_V(&pest, 1), 0);
    EXPECT_FALSE(pest.on);
    EXPECT_EQ(pest.rect.top, 420);
    EXPECT_EQ(g.count, 0) << "removed as a creature";

    SpriteGH& other = Place(_PEST, 100, 400);
    other.velV = 20;
    EXPECT_EQ(MoveSprite_V(&other, 0), 0);
    EXPECT_TRUE(other.on) << "no bounds test asked for";

    Weapon& w = Place(_WEAP, 700, 100);
    w.velH = 20;
    EXPECT_EQ(MoveSprite_H(&w, 1), 0);
    EXPECT_FALSE(w.on);
    EXPECT_EQ(w.rect.left, 720);
}

// Mask reads outside the room take its edge pixels: a column solid to the
// top reads solid above the room, and the edge column beside it. The lift
// out of the floor ends at the room's top; beside the room, at once.
TEST_F(SpriteMovers, AnItemInSolidReachingTheRoomsTopOrSideFinishesItsTick)
{
    Column(5, 0, 11, movertest::kSolid);
    Column(19, 0, 11, movertest::kSolid);
    struct Case {
        SInt16 left, top, bottom;
    } const cases[] = {{164, 200, 0}, {650, 200, 223}};
    for (const Case& c : cases) {
        ItemGH& item = Place(_ITEM, c.left, c.top);
        item.velV = 8;
        EXPECT_EQ(MoveSprite_V(&item, 1), 1) << c.left;
        EXPECT_EQ(item.rect.bottom, c.bottom) << c.left;
    }
}

// A 16-wide pest at `left` facing `facing` with horizontal speed 20; solid
// cells in column 4 (x 128 .. 159).
TEST_F(SpriteMovers, HorizontalSpeedStopsAtAWallOnTheSideItFaces)
{
    Column(4, 0, 11, movertest::kSolid);
    struct Case {
        SInt16 left;
        SInt8 facing;
        UInt8 result;
        SInt16 endLeft;
    } const cases[] = {
        {40, 1, 0, 60},     // 8, 8, 4 in the open
        {104, 1, 1, 111},   // the wall after the first step: pushed out, the rest dropped
        {96, 1, 1, 111},    // after the second
        {104, -1, 0, 124},  // facing away from it: not seen
    };
    for (const Case& c : cases) {
        SpriteGH& pest = Place(_PEST, c.left, 200);
        pest.facing = c.facing;
        pest.velH = 20;
        EXPECT_EQ(MoveSprite_H(&pest, 1), c.result) << c.left << " " << int(c.facing);
        EXPECT_EQ(pest.rect.left, c.endLeft) << c.left << " " << int(c.facing);
        EXPECT_EQ(pest.velH, 20);
    }
}

TEST_F(SpriteMovers, ASpriteSqueezedOnBothSidesIsNotPushed)
{
    // Cell (3, 6): wall in its 4 leftmost and 4 rightmost columns; cell (4, 6)
    // solid. A 32-wide pest over cell 3 finds walls at both ends (16 px from
    // its centre) and, 8 px closer, none.
    constexpr SInt16 kGap = 5;
    room->PaintMask(kGap, [](int x, int) { return UInt8(x < 4 || x >= 28 ? 255 : 0); });
    room->Put(2, 3, 6, kGap);
    room->Put(2, 4, 6, movertest::kSolid);
    SpriteGH& pest = Place(_PEST, 96, 196, 32, 16);
    pest.velH = 1;
    EXPECT_EQ(MoveSprite_H(&pest, 1), 0);
    EXPECT_EQ(pest.rect.left, 97);
}

TEST_F(SpriteMovers, GraveDirtSwallowsAFallingSpriteAsMud)
{
    char table[1]{};
    const Ptr savedDirt = dirtTABLE;
    dirtTABLE = table;
    struct Case {
        bool weapon;
        SInt16 volume;
    } const cases[] = {{false, 85}, {true, 128}};
    for (const Case& c : cases) {
        for (auto& v : voices) v.Stop();
        movertest::Set(3, 5, 3, 5087);  // cell y 96 .. 127: dirt from bottom 120 on
        MaskPiece(5087, 0);
        SpriteBaseGH& s = c.weapon ? static_cast<SpriteBaseGH&>(Place(_WEAP, 164, 88))
                                   : static_cast<SpriteBaseGH&>(Place(_PEST, 164, 88));
        s.velV = 20;  // bottom 104: 112, then 120
        const Rect drawn = s.drawRect;  // the splash redraws it
        EXPECT_EQ(MoveSprite_V(&s, 1), 0);
        EXPECT_EQ(s.lookup, dirtTABLE);
        EXPECT_EQ(s.action, splashFRAME_ID);
        MixerChannel* voice = VoiceOf(mudSND);
        ASSERT_NE(voice, nullptr);
        MixerChannel reference;
        PlaySound_GH3(&mudSND, &reference, &drawn, c.volume, 60, 0, 0);
        EXPECT_EQ(voice->leftVolume, reference.leftVolume) << c.volume;
        EXPECT_EQ(voice->rightVolume, reference.rightVolume) << c.volume;
        reference.Stop();
    }
    dirtTABLE = savedDirt;
}

TEST_F(SpriteMovers, OnlyDirtPiecesWithinTheCellsLowestEightPixelsSwallow)
{
    struct Case {
        UInt16 piece;
        SInt16 bottom;
        UInt8 sinks;
    } const cases[] = {{5087, 119, 0}, {5087, 120, 1}, {5088, 127, 1}, {5344, 127, 1}, {5089, 127, 1},
                       {5345, 127, 1}, {5090, 127, 0}, {5086, 127, 0}};
    for (const Case& c : cases) {
        movertest::Set(3, 5, 3, c.piece);
        SpriteGH& pest = Place(_PEST, 164, SInt16(c.bottom - 16));
        EXPECT_EQ(CheckGraveDirt_Self(&pest, 0, 21845), c.sinks) << c.piece << " at " << c.bottom;
    }
}

TEST_F(SpriteMovers, NewItemMakesAnItemInTheHighestFreeSlot)
{
    EXPECT_EQ(NewItem(7, 100, 50, 0), 1);
    EXPECT_EQ(itemNum, 31);
    const ItemGH& item = _ITEM[31];
    EXPECT_TRUE(item.on);
    EXPECT_EQ(item.kind, 7);
    EXPECT_EQ(item.rect, (Rect{42, 92, 58, 108}));
}

TEST_F(SpriteMovers, NewItemWithFitStandsOnTheFloorBelow)
{
    Row(5, 0, 19, movertest::kFloor);  // top at 160
    EXPECT_EQ(NewItem(7, 100, 50, 1), 1);
    EXPECT_EQ(_ITEM[31].rect, (Rect{144, 92, 160, 108}));
}

// An item made beside the view is drawn whole once the view scrolls over it:
// its clip is the room, not the view it was made in.
TEST_F(SpriteMovers, AnItemMadeBesideTheViewIsDrawnWholeAfterAScroll)
{
    Fresh(40, 12);  // 1280 x 384, the view 640 wide
    mainLEVEL.SetXY(0, 0);
    ASSERT_EQ(NewItem(7, 900, 200, 0), 1);
    ItemGH& item = _ITEM[UInt32(itemNum)];
    mainLEVEL.SetXY(640, 0);
    SetSpriteDrawRects();
    EXPECT_EQ(item.drawRect, (Rect{192, 252, 208, 268}));
    Rect shown;
    mac::SectRect(&item.drawRect, &item.drawClipRect, &shown);
    EXPECT_EQ(shown, item.drawRect);
}

TEST_F(SpriteMovers, NewItemInAFullPoolMakesNothing)
{
    for (UInt32 i = 0; i < _ITEM.Size(); ++i) {
        _ITEM[i].on = 1;
        _ITEM[i].kind = 1;
    }
    EXPECT_EQ(NewItem(7, 100, 50, 1), 0);
    EXPECT_EQ(itemNum, -1);
    for (UInt32 i = 0; i < _ITEM.Size(); ++i) EXPECT_EQ(_ITEM[i].kind, 1);
}

}  // namespace
