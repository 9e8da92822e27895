// What lies under the hero's feet in a graveyard: a tombstone he lands on
// breaks, and grave dirt holds him inside the grave's ends and, when asked,
// swallows him.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "game/creatures/Breakables.h"
#include "game/creatures/Creatures.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

// A room of 10 x 8 cells; the hero, every frame 30 x 60, stands with his
// feet at 192 (row 5 under them: the cell 16 px above his bottom is in row
// 5) and his centre in column 3 (x 96..127), inside it.
class HeroGravesTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{132, 97, 192, 127};  // centre x 112, column 3

    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        APPL.level = &mainLEVEL;
        pieceROW = mainLEVEL.sizeX;  // as the room entry sets it
        HERO.Reset();
        std::fill(std::begin(HERO.conditionFlags), std::end(HERO.conditionFlags), 0);
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.rect = kHome;
        SetHeroAction(standFRAME_ID, 0, 0, -1);
        HERO.clipRect = Rect{0, 0, 0, 0};
        heroFILE.info.currentLives = 3;
        HERO.platform = nullptr;
        herotest::AllOff(_LIFT);
    }
    void TearDown() override
    {
        HERO.platform = nullptr;
        herotest::AllOff(_LIFT);
        std::fill(std::begin(HERO.conditionFlags), std::end(HERO.conditionFlags), 0);
        pieceROW = savedRow;
    }

    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }

    RoomFixture room{10, 8};
    herotest::SavedApplRoom savedAppl;
    const SInt16 savedRow = pieceROW;
};

// The tombstone's top piece is under his feet, its base in the cell below:
// it breaks loose as a sinking platform he rides, its base left broken.
TEST_F(HeroGravesTest, ATombstoneUnderHisFeetBreaksFromTheCellBelow)
{
    EXPECT_EQ(CheckTombstone(), 0);
    EXPECT_EQ(HERO.platform, nullptr);

    mainLEVEL.SetPiece(3, Cell(3, 5), 4832);
    mainLEVEL.SetPiece(3, Cell(3, 6), 5088);
    EXPECT_EQ(CheckTombstone(), 1);
    const auto* stone = dynamic_cast<const SpriteGH*>(HERO.platform);
    ASSERT_NE(stone, nullptr) << "he rides the stone";
    EXPECT_EQ(stone->action, tombstoneFRAME_ID);
    EXPECT_EQ(mainLEVEL.GetPieceNumber(CentreX(stone->rect), CentreY(stone->rect)), Cell(3, 6));
    EXPECT_EQ(mainLEVEL.GetPiece(3, Cell(3, 5)), 0);
    EXPECT_EQ(mainLEVEL.GetPiece(3, Cell(3, 6)), 5344) << "the broken base";

    // Off the room's side nothing is read.
    herotest::AllOff(_LIFT);
    HERO.platform = nullptr;
    mainLEVEL.SetPiece(3, Cell(3, 5), 4832);
    OffsetRect(&HERO.rect, -400, 0);
    EXPECT_EQ(CheckTombstone(), 0);
    EXPECT_EQ(HERO.platform, nullptr);
    EXPECT_EQ(mainLEVEL.GetPiece(3, Cell(3, 5)), 4832);
}

// Grave dirt holds him: drawn only down to 4 px above the cell's bottom,
// and pushed back inside the grave's end he overhangs.
TEST_F(HeroGravesTest, GraveDirtClipsHimAndKeepsHimInsideTheGravesEnds)
{
    const struct {
        UInt16 piece;
        SInt16 shift;  // his rect moved by this much first
        SInt16 action;
        UInt8 over;
        Rect rect;  // where he ends up
    } cases[] = {
        {5088, 0, standFRAME_ID, 1, kHome},
        {5088, 10, standFRAME_ID, 1, {132, 98, 192, 128}},   // over the right end: back to 128
        {5087, -10, runFRAME_ID, 1, {132, 96, 192, 126}},    // the left end: to 96
        {5087, 10, standFRAME_ID, 1, {132, 107, 192, 137}},  // inside the left end: left as he is
        {5345, 0, chopflyFRAME_ID, 1, kHome},
        {5088, 0, jumpFRAME_ID, 0, kHome},   // not while jumping
        {4832, 0, standFRAME_ID, 0, kHome},  // a tombstone is no dirt
    };
    for (const auto& c : cases) {
        SetUp();
        mainLEVEL.SetPiece(3, Cell(3, 5), c.piece);
        OffsetRect(&HERO.rect, c.shift, 0);
        HERO.action = c.action;
        EXPECT_EQ(HeroCheckGraveDirt(0), c.over) << c.piece << " " << c.shift;
        EXPECT_EQ(HERO.rect, c.rect) << c.piece << " " << c.shift;
        EXPECT_EQ(HERO.clipRect.bottom, c.over ? 192 - 4 : 0) << c.piece;
        EXPECT_EQ(HERO.alive, 1) << "only a sinking test kills";
    }
}

TEST_F(HeroGravesTest, SinkingIntoGraveDirtKillsHimOnce)
{
    mainLEVEL.SetPiece(3, Cell(3, 5), 5089);
    EXPECT_EQ(HeroCheckGraveDirt(1), 1);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(Cond(kCondDrowned), 1);
    EXPECT_EQ(HERO.ropeIndex, UInt8(-1));
    EXPECT_NE(Cond(kCondDeathTimer), 0) << "the death countdown runs";

    // He has sunk: the dirt is not tested again.
    SetHeroAction(standFRAME_ID, 0, 0, -1);
    EXPECT_EQ(HeroCheckGraveDirt(1), 0);
}

}  // namespace
