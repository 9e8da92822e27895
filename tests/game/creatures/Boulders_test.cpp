// Taking a rolling object from its pool: the highest free slot, placed and
// still, and nothing once all eight are in use.
#include "game/creatures/Boulders.h"

#include <gtest/gtest.h>

#include "tests/game/creatures/HenchWorkersRoom.h"

namespace {

using henchtest::HenchWorkersRoom;

using BouldersTest = HenchWorkersRoom;

TEST_F(BouldersTest, ANewBoulderTakesTheHighestFreeSlotCentredOnItsPointAndStill)
{
    _BOULD[7].on = 1;
    _BOULD[5].on = 1;
    SpriteGH& old = _BOULD[6];
    old.action = barrelFRAME_ID;
    old.velH = 900;
    old.velV = -300;
    old.fallTop = 77;
    old.floatFactor = 0.5f;

    EXPECT_EQ(FreeBoulder(), 1);
    EXPECT_EQ(bouldNum, 6);
    SpriteGH* b = NewBoulder(100, 200);
    ASSERT_EQ(b, &old);
    EXPECT_EQ(bouldNum, 6);
    EXPECT_TRUE(b->on);
    EXPECT_EQ(b->action, boulderFRAME_ID);
    EXPECT_EQ(b->frameIndex, 0);
    // A 32 x 48 frame centred on (100, 200).
    EXPECT_EQ(b->rect, (Rect{176, 84, 224, 116}));
    EXPECT_EQ(b->posH, 100 * 256);
    EXPECT_EQ(b->posV, 200 * 256);
    EXPECT_EQ(b->velH, 0);
    EXPECT_EQ(b->velV, 0);
    EXPECT_EQ(b->fallTop, 0);
    EXPECT_EQ(b->floatFactor, 0.0f);
}

TEST_F(BouldersTest, AFullPoolGivesNoBoulderAndChangesNoSlot)
{
    for (UInt32 i = 0; i < _BOULD.Size(); ++i) {
        _BOULD[i].on = 1;
        _BOULD[i].action = drumFRAME_ID;
    }
    EXPECT_EQ(FreeBoulder(), 0);
    EXPECT_EQ(NewBoulder(100, 200), nullptr);
    EXPECT_EQ(bouldNum, -1);
    for (UInt32 i = 0; i < _BOULD.Size(); ++i) EXPECT_EQ(_BOULD[i].action, drumFRAME_ID) << i;

    _BOULD[2].on = 0;
    EXPECT_EQ(FreeBoulder(), 1);
    EXPECT_EQ(bouldNum, 2);
    EXPECT_EQ(NewBoulder(10, 10), &_BOULD[2]);
}

}  // namespace
