// The rope winch: its rope lowers until a floor (after at least 80 px), a
// 2312 marker or the room's bottom stops it, then lies in the room as rope
// pieces, and the winch is spent.
#include "game/rooms/RopeWinch.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/rooms/Lifts.h"
#include "tests/game/rooms/LiftRoom.h"

namespace {

// The winch at cell (5, 2) (x 160..191, y 64..95): its frame 24 x 16 and
// the rope's 8 x 40 put the rope's hidden end at y 79.
class RopeWinch : public lifttest::LiftRoom {
protected:
    void SetUp() override
    {
        LiftRoom::SetUp();
        for (Frame& f : ropewinchFRAME) SizeFrame(f, 24, 16);
        SizeFrame(dropropeFRAME[0], 8, 40);
        WINCH.Reset();
        WINCH.on = 0;
    }
    void TearDown() override
    {
        WINCH.Reset();
        WINCH.on = 0;
        LiftRoom::TearDown();
    }
    // Layer 4 of column 5 from row 2 down.
    static std::vector<UInt16> Column()
    {
        std::vector<UInt16> pieces;
        for (SInt16 row = 2; row < 15; ++row) pieces.push_back(mainLEVEL.GetPiece(4, lifttest::Cell(5, row)));
        return pieces;
    }
};

TEST_F(RopeWinch, TheRopeStopsAtAFloorAMarkerOrTheRoomsBottom)
{
    const struct {
        const char* name;
        std::function<void()> room;
        int ticks;
        SInt16 bottom;  // the rope's end
        SInt8 firstFrame;
        std::vector<UInt16> column;  // rows 2..14
    } cases[] = {
        {"a floor far below",
         [this] { WallRow(12, 0, 19); },
         14,
         359,
         0,
         {27, 276, 281, 276, 537, 1234, 276, 276, 532, 0, 0, 0, 0}},
        {"a marker in mid-air",
         [] { mainLEVEL.SetPiece(8, lifttest::Cell(5, 6), 2312); },
         6,
         199,
         1,
         {27, 276, 281, 532, 2325, 1234, 0, 0, 0, 0, 0, 0, 0}},
        {"nothing below", [] {}, 21, 499, 0, {27, 276, 281, 276, 537, 1234, 276, 276, 276, 276, 276, 276, 276}},
        {"a floor closer than four steps",
         [this] {
             for (SInt16 r = 4; r < 15; ++r) WallRow(r, 0, 19);
         },
         4,
         159,
         4,
         {27, 276, 532, 0, 2325, 1234, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        herotest::ClearRoomPieces();
        c.room();
        mainLEVEL.SetPiece(4, lifttest::Cell(5, 2), 28);
        mainLEVEL.SetPiece(4, lifttest::Cell(5, 4), 2069);
        mainLEVEL.SetPiece(4, lifttest::Cell(5, 6), 2325);
        mainLEVEL.SetPiece(4, lifttest::Cell(5, 7), 1234);
        WINCH.Reset();
        WINCH.on = 0;

        DropRopeWinch(lifttest::Cell(5, 2));
        ASSERT_EQ(WINCH.on, 1) << c.name;
        EXPECT_EQ(WINCH.action, ropewinchFRAME_ID);
        EXPECT_EQ(WINCH.frameIndex, c.firstFrame) << c.name;
        EXPECT_EQ(WINCH.rect, (Rect{69, 168, 85, 192}));
        EXPECT_EQ(WINCH.parts[0].on, 1);
        EXPECT_EQ(WINCH.parts[0].rect.bottom, 79) << c.name << ": hidden";
        EXPECT_EQ(mainLEVEL.GetPiece(4, lifttest::Cell(5, 2)), 26);
        EXPECT_EQ(WINCH.marked, 0);

        int ticks = 0;
        while (WINCH.on && ticks < 100) {
            MoveLifts();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << c.name;
        EXPECT_EQ(WINCH.parts[0].rect.bottom, c.bottom) << c.name;
        EXPECT_EQ(WINCH.marked, 1) << c.name;
        EXPECT_EQ(Column(), c.column) << c.name;
        EXPECT_EQ(mainLEVEL.GetPiece(4, lifttest::Cell(4, 3)), 0) << c.name << ": only its own column";
    }
}

// While it runs a second start is dropped; it winds a frame a tick, its
// rope 20 px down and 1 px left, and is spent at frame 7.
TEST_F(RopeWinch, ItWindsAFrameATickAndABusyWinchIgnoresAnotherStart)
{
    WallRow(12, 0, 19);
    DropRopeWinch(lifttest::Cell(5, 2));
    ASSERT_EQ(WINCH.frameIndex, 0);
    const Rect rope = WINCH.parts[0].rect;
    DropRopeWinch(lifttest::Cell(9, 2));
    EXPECT_EQ(WINCH.cell, lifttest::Cell(5, 2));
    EXPECT_EQ(mainLEVEL.GetPiece(4, lifttest::Cell(9, 2)), 0);
    for (int t = 1; t <= 7; ++t) {
        MoveLifts();
        EXPECT_EQ(WINCH.frameIndex, t);
        EXPECT_EQ(WINCH.parts[0].rect.left, rope.left - t);
        EXPECT_EQ(WINCH.parts[0].rect.bottom, rope.bottom + 20 * t);
        EXPECT_EQ(WINCH.marked, 0);
    }
    MoveLifts();
    EXPECT_EQ(WINCH.marked, 1);
    EXPECT_EQ(mainLEVEL.GetPiece(4, lifttest::Cell(5, 2)), 27);
    EXPECT_EQ(WINCH.parts[0].rect.left, rope.left - 8);
    EXPECT_EQ(WINCH.on, 1);
}

}  // namespace
