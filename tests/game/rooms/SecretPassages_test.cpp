// Secret passages: opening writes the open pieces at once and slides the
// block into the wall; closing behind the hero slides it back and writes the
// closed pieces only when it has arrived; the block's picture is the wall as
// the room drew it.
#include "game/rooms/SecretPassages.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/render/TiledRoomFixture.h"
#include "tests/game/rooms/MechanismRoom.h"

namespace {

using PieceList = std::vector<UInt16>;
using Sounds = std::vector<const SndCommand2*>;

// A passage of each shape: its layer, closed top row and open top row (the
// lower row 256 further), and whether it is two rows high.
struct Passage {
    const char* name;
    SInt8 layer;
    PieceList closed, open;
    bool twoRows;
};
const Passage kPassages[] = {
    {"single, front, two rows", 3, {2632}, {136}, true},
    {"double, back, two rows", 2, {2636, 2637}, {137, 138}, true},
    {"double, front, one row", 3, {2633, 2634}, {137, 138}, false},
    {"single, back, one row", 2, {2635}, {136}, false},
};
// What lies below a one-row passage: a wall piece it must not touch.
constexpr UInt16 kWallBelow = 77;

class SecretPassages : public mechtest::MechanismRoom {
protected:
    const SInt32 cell = Cell(6, 5);  // its rect: 192, 160 .. 224, 192

    // The passage laid closed (or open), with the wall below a one-row one,
    // in a wall otherwise empty in both layers.
    void Lay(const Passage& p, bool open)
    {
        for (SInt8 layer : {2, 3})
            for (int row = 0; row < 2; ++row)
                for (SInt32 c = 0; c < 2; ++c) Set(layer, cell + row * kColumns + c, 0);
        const PieceList& top = open ? p.open : p.closed;
        for (size_t c = 0; c < top.size(); ++c) {
            Set(p.layer, cell + SInt32(c), top[c]);
            Set(p.layer, cell + kColumns + SInt32(c), p.twoRows ? UInt16(top[c] + 256) : kWallBelow);
        }
    }
    // The passage's cells as they stand: its top row, then the row below.
    PieceList Cells(const Passage& p) const
    {
        PieceList out;
        for (int row = 0; row < 2; ++row)
            for (size_t c = 0; c < p.closed.size(); ++c) out.push_back(At(p.layer, cell + row * kColumns + SInt32(c)));
        return out;
    }
    static PieceList Expected(const Passage& p, bool open)
    {
        PieceList out = open ? p.open : p.closed;
        const size_t n = out.size();
        for (size_t c = 0; c < n; ++c) out.push_back(p.twoRows ? UInt16(out[c] + 256) : kWallBelow);
        return out;
    }
    // Slides the block until it goes off, `before` checked before each tick
    // and every tick a move toward `dir`; the ticks it took, or -1.
    template <typename Check>
    static int Slide(int dir, Check before)
    {
        return RunUntilOff(DOOR, [&] {
            before();
            const SInt16 left = DOOR.rect.left;
            SlideSecret();
            EXPECT_EQ(dir < 0, DOOR.rect.left < left) << "always the same way";
            EXPECT_NE(DOOR.rect.left, left);
        });
    }
    // The block as placed: 32 x 64 from the cell's top, straddling the two
    // cells of a double passage.
    Rect BlockRect(const Passage& p) const
    {
        const SInt16 shift = p.closed.size() == 2 ? 16 : 0;
        return Rect{160, SInt16(192 + shift), 224, SInt16(224 + shift)};
    }
};

TEST_F(SecretPassages, APassageOpensAtOnceAndItsBlockSlidesIntoTheWall)
{
    for (const Passage& p : kPassages) {
        SCOPED_TRACE(p.name);
        DOOR.Reset();
        Lay(p, false);
        Hush();
        ASSERT_EQ(OpenSecret(cell, p.layer, 1), 1);
        EXPECT_EQ(Cells(p), Expected(p, true));
        EXPECT_EQ(At(SInt8(5 - p.layer), cell), 0) << "the other layer";
        EXPECT_EQ(DOOR.action, secretdoorFRAME_ID);
        const Rect start = BlockRect(p);
        EXPECT_EQ(DOOR.rect, start);
        EXPECT_EQ(DOOR.oldRect, start) << "switched on where it shows";
        // Shown only inside the passage: one row high or two.
        EXPECT_EQ(DOOR.clipRect, (Rect{SInt16(start.top + 2), SInt16(start.left + 2),
                                       SInt16(p.twoRows ? start.bottom - 1 : start.bottom - 33),
                                       SInt16(start.right - 1)}));
        EXPECT_EQ(Heard(), (Sounds{&slideSND[0]}));

        ASSERT_GT(Slide(-1, [] {}), 0);
        EXPECT_LE(DOOR.rect.right, DOOR.clipRect.left) << "wholly in the wall";
        EXPECT_EQ(Cells(p), Expected(p, true));
        EXPECT_EQ(Heard(), (Sounds{&slideSND[0]}));
    }
}

// Entering by a passage: it opens at once under the block, which slides in
// from 32 px left, sounding from its first tick, and only its arrival writes
// the closed pieces (a one-row passage its top row alone).
TEST_F(SecretPassages, ThePassageClosesBehindTheHero)
{
    for (const Passage& p : kPassages) {
        SCOPED_TRACE(p.name);
        DOOR.Reset();
        Lay(p, false);
        Hush();
        CloseSecret(cell, p.layer);
        ASSERT_TRUE(DOOR.on);
        EXPECT_EQ(Cells(p), Expected(p, true));
        Rect start = BlockRect(p);
        mac::OffsetRect(&start, -32, 0);
        EXPECT_EQ(DOOR.rect, start);
        EXPECT_TRUE(Heard().empty());
        SlideSecret();
        EXPECT_EQ(Heard(), (Sounds{&slideSND[0]})) << "one tick after the block is shown";
        ASSERT_GT(Slide(1, [&] { EXPECT_EQ(Cells(p), Expected(p, true)) << "open while it slides"; }), 0);
        EXPECT_GE(DOOR.rect.right, DOOR.clipRect.right) << "arrived";
        EXPECT_EQ(Cells(p), Expected(p, false));
        EXPECT_EQ(Heard(), (Sounds{&slideSND[0]})) << "no second sound";
    }
}

TEST_F(SecretPassages, ABusyDoorSpriteRefusesThePassage)
{
    const Passage& p = kPassages[0];
    Lay(p, false);
    DOOR.on = 1;
    DOOR.action = gateFRAME_ID;
    EXPECT_EQ(OpenSecret(cell, p.layer, 1), 0);
    CloseSecret(cell, p.layer);
    EXPECT_EQ(Cells(p), Expected(p, false));
    EXPECT_EQ(DOOR.action, gateFRAME_ID);
    EXPECT_TRUE(Heard().empty());
}

// A cell with no passage piece still shows and slides the block, changing
// no piece.
TEST_F(SecretPassages, ACellWithoutAPassageOnlySlidesTheBlock)
{
    Set(3, cell, 500);
    Set(3, cell + kColumns, 2888);
    ASSERT_EQ(OpenSecret(cell, 3, 1), 1);
    EXPECT_TRUE(DOOR.on);
    ASSERT_GT(RunUntilOff(DOOR, SlideSecret), 0);
    EXPECT_EQ(At(3, cell), 500);
    EXPECT_EQ(At(3, cell + kColumns), 2888);
}

// ---- The block's picture

// The tiled room's cached picture: columns 0 and 1 drawn 0x4210, column 2
// 0x2108. A double passage over columns 1 and 2 makes a block whose left
// half is the right half of column 1 and whose right half the left half of
// column 2; a one-row passage leaves the block's lower half as it was.
class SecretPassagePicture : public tiledroom::TiledRoomTest {
protected:
    void SetUp() override
    {
        TiledRoomTest::SetUp();
        SetupFrames();
        secretdoorFRAME[0].setFrame(8, 4, 8 + 32, 4 + 64);
        savedSpec = specPMAP;
        specPMAP = tiledroom::MakePixMap(16, 64, 80);
        tiledroom::Fill(specPMAP, kUntouched);
        DOOR.Reset();
    }
    void TearDown() override
    {
        DestroyPixMap(&specPMAP);
        specPMAP = savedSpec;
        DOOR.Reset();
        TiledRoomTest::TearDown();
    }
    static UInt16 Block(SInt32 x, SInt32 y) { return tiledroom::Pixel(specPMAP, 8 + x, 4 + y); }

    static constexpr UInt16 kUntouched = 0x7C00;
    mac::PixMapHandle savedSpec = nullptr;
};

TEST_F(SecretPassagePicture, TheBlockIsTheWallAsDrawn)
{
    room.SetPiece(3, 1, 2633);
    room.SetPiece(3, 2, 2634);
    ASSERT_EQ(OpenSecret(1, 3, 1), 1);
    for (SInt32 y : {0, 31})
        for (SInt32 x : {0, 15, 16, 31}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_EQ(Block(x, y), x < 16 ? 0x4210 : 0x2108);
            EXPECT_EQ(Block(x, y + 32), kUntouched) << "one row high";
        }
    EXPECT_EQ(tiledroom::Pixel(specPMAP, 7, 4), kUntouched) << "nothing beside the frame";
}

}  // namespace
