// Bottles: made by their shelf's generator, rocking, sliding off, falling
// through the shelf and breaking on the first floor below; falling out of a
// room with nothing under them.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/creatures/SmallsRoom.h"
#include "tests/game/DebrisMade.h"

namespace {

using namespace smallstest;

class Bottles : public SmallsRoom {
protected:
    void SetUp() override
    {
        SmallsRoom::SetUp();
        for (int i = 0; i < 4; ++i) smallstest::SizeFrame(bottleslideFRAME, i, 16, 16);
        for (int i = 0; i < 4; ++i) smallstest::SizeFrame(bottleFRAME, i, 12, 12);
    }
    // Generator 15, a bottle shelf whose rect is cell (5, 4).
    static Generator& Shelf()
    {
        Generator& g = _GENER[15];
        g.Reset();
        g.enabled = 1;
        g.spawnType = bottleFRAME_ID;
        g.cellRect = smallstest::CellRect(5, 4);
        return g;
    }
    // One animation tick, then one logic tick, of the pest pool.
    static void Frame()
    {
        SetSpriteOldRects();
        AnimatePests();
        MovePests();
    }
};

// Made on its shelf it slides (kind 9) with the slide sound, counted by its
// generator; with no generator, or a full pool, nothing is made.
TEST_F(Bottles, NewBottleNeedsItsShelf)
{
    Generator& g = Shelf();
    ASSERT_EQ(NewBottle(176, 144, 15), 1);
    const SpriteGH& b = _PEST[UInt32(pestNum)];
    EXPECT_EQ(b.action, bottleslideFRAME_ID);
    EXPECT_EQ(b.kind, kPestBottle);
    EXPECT_EQ(b.rect, (Rect{136, 168, 152, 184}));
    EXPECT_EQ(b.auxRect, smallstest::CellRect(5, 4));
    EXPECT_EQ(b.timer, 15);
    EXPECT_EQ(b.generator, 15);
    EXPECT_EQ(g.count, 1);
    EXPECT_TRUE(Played(bottleSND[0]));

    Off();
    EXPECT_EQ(NewBottle(176, 144, -1), 0);
    EXPECT_EQ(pestNum, -1);
    Shelf();
    for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 1;
    EXPECT_EQ(NewBottle(176, 144, 15), 0);
    EXPECT_EQ(pestNum, -1);
}

// A new bottle rocks on animation ticks 1 to 15 (left first), shows slide
// frames 1, 2 and 3 from ticks 16, 18 and 20, falls from tick 22 straight
// through its shelf's floor and breaks on the first floor below it: the
// break sound, eight glass pieces from where it touched, its slot free.
TEST_F(Bottles, RocksSlidesFallsThroughItsShelfAndBreaksBelow)
{
    Row(4, 0, 19, smallstest::kFloor);  // the shelf: its whole cell is floor
    Row(9, 0, 19, smallstest::kFloor);  // the floor below: surface 288
    Shelf();
    ASSERT_EQ(NewBottle(176, 144, 15), 1);
    SpriteGH& b = _PEST[UInt32(pestNum)];
    std::vector<SInt16> rocks;
    std::vector<int> frames, actions;
    int broke = 0;
    Rect last{};
    for (int t = 1; t <= 60 && b.on; ++t) {
        const SInt16 left = b.rect.left;
        last = b.rect;
        Frame();
        if (t <= 16) rocks.push_back(SInt16(b.rect.left - left));
        frames.push_back(b.frameIndex);
        actions.push_back(b.action);
        if (!b.on) broke = t;
    }
    const std::vector<SInt16> rocking{-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 0};
    EXPECT_EQ(rocks, rocking);
    for (int t : {16, 17}) EXPECT_EQ(frames[t - 1], 1) << t;
    for (int t : {18, 19}) EXPECT_EQ(frames[t - 1], 2) << t;
    for (int t : {20, 21}) EXPECT_EQ(frames[t - 1], 3) << t;
    EXPECT_EQ(actions[20], bottleslideFRAME_ID);
    EXPECT_EQ(actions[21], bottleFRAME_ID);
    ASSERT_GT(broke, 22);
    EXPECT_FALSE(b.on);
    EXPECT_TRUE(Played(bottleSND[1]));
    const auto glass = debristest::Pieces();
    ASSERT_EQ(glass.size(), 8u);
    EXPECT_EQ(debristest::Pieces(glassFRAME_ID).size(), 8u);
    EXPECT_EQ(b.rect.bottom, 288);
    EXPECT_TRUE(debristest::AllFrom(glass, b.rect));
    EXPECT_GT(last.top, 160);  // it had passed its shelf
}

// Over a column with no floor and no water it falls out of the room and is
// switched off once its top passes the room's bottom, without glass.
TEST_F(Bottles, FallingOutOfTheRoomEndsIt)
{
    Row(4, 4, 6, smallstest::kFloor);
    Shelf();
    ASSERT_EQ(NewBottle(176, 144, 15), 1);
    SpriteGH& b = _PEST[UInt32(pestNum)];
    SInt16 lastTop = 0;
    int t = 0;
    for (; t < 200 && b.on; ++t) {
        lastTop = b.rect.top;
        Frame();
    }
    EXPECT_FALSE(b.on);
    EXPECT_LT(t, 60);
    EXPECT_LT(lastTop, 12 * 32);
    EXPECT_GE(b.rect.top, 12 * 32);
    EXPECT_TRUE(debristest::Pieces().empty());
}

}  // namespace
