// Explosions and breakables: a blast opens bomb walls and keeps them open
// across the room's rebuild, breaks secret walls, uncovers secret covers
// (also huge ones, and never outside the room), breaks tombstones, boards
// and crosses, and leaves smoke and sparks.
#include "game/creatures/Breakables.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <map>
#include <utility>

#include "game/creatures/Explosions.h"
#include "game/rooms/RoomBuild.h"
#include "tests/game/rooms/BlastRoom.h"
#include "tests/game/DebrisMade.h"

namespace {

using namespace blasttest;
using Pieces = std::map<std::pair<int, int>, UInt16>;

// Every non-empty cell of a layer, by (column, row).
Pieces Layer(SInt8 layer)
{
    Pieces out;
    for (SInt32 n = 0; n < mainLEVEL.NumPieces(); ++n)
        if (UInt16 p = mainLEVEL.GetPiece(char(layer), n)) out[{int(n % mainLEVEL.sizeX), int(n / mainLEVEL.sizeX)}] = p;
    return out;
}
void Put(const Pieces& pieces, SInt8 layer)
{
    for (const auto& [at, piece] : pieces) Set(layer, SInt16(at.first), SInt16(at.second), piece);
}
bool SameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
// The cells whose bomb-wall mark is set.
std::vector<SInt32> Marked()
{
    std::vector<SInt32> out;
    for (UInt32 i = 0; i < levelEXTRA.bombWall.Size(); ++i)
        if (levelEXTRA.bombWall[i]) out.push_back(SInt32(i));
    return out;
}

class Breakables : public BlastRoom {};

// The arm running right from a bomb two cells away meets a one-piece bomb
// wall (a class-4 cap over it leaves its top out) at its third generation:
// 1669 with 8 bricks and 2 clouds over the left half of the cell, and the
// mark at the wall's marker three rows up, which the room's rebuild reads
// to build the wall open.
TEST_F(Breakables, AnArmOpensAOnePieceBombWallAndTheRebuildKeepsItOpen)
{
    Fill(6, 0, blasttest::kColumns - 1, kSolid);
    room->Put(2, 5, 4, kBlastStop);
    Set(8, 5, 3, 274);
    MaskPiece(1408, kSolid);
    BuildLevelObjects(mainLEVEL, levelEXTRA);
    ASSERT_EQ(Layer(4), (Pieces{{{5, 5}, 1408}}));
    ASSERT_EQ(At(8, 5, 3), 274);

    DoExplosion(&Bomb(112, 176), 1, 0, 1, nullptr);
    SpreadAndMove(6);

    EXPECT_EQ(Layer(4), (Pieces{{{5, 5}, 1669}}));
    EXPECT_EQ(debristest::Pieces().size(), 8u);
    EXPECT_EQ(debristest::Pieces(brickFRAME_ID).size(), 8u);
    EXPECT_TRUE(debristest::AllFrom(debristest::Pieces(), Rect{160, 160, 192, 176}));
    EXPECT_EQ(CountOn(_SPEC, smokecloudFRAME_ID), 2);
    EXPECT_EQ(Marked(), std::vector<SInt32>{blasttest::Cell(5, 3)});
    // The line ends at the wall: arms at 18 and 36 pixels stay, none beyond.
    EXPECT_EQ(CountOn(_EXPL), 2);
    for (UInt32 i = 0; i < _EXPL.Size(); ++i) {
        if (_EXPL[i].on) {
            EXPECT_LT(CentreX(_EXPL[i].rect), 160);
        }
    }

    // The room rebuilt from its markers: open while the mark lasts.
    Set(4, 5, 5, 0);
    BuildLevelObjects(mainLEVEL, levelEXTRA);
    EXPECT_EQ(Layer(4), (Pieces{{{5, 5}, 1669}}));
    levelEXTRA.bombWall[UInt32(blasttest::Cell(5, 3))] = 0;
    Set(4, 5, 5, 0);
    BuildLevelObjects(mainLEVEL, levelEXTRA);
    EXPECT_EQ(Layer(4), (Pieces{{{5, 5}, 1408}}));
}

// Each breakable wall blasted at its bottom cell (5, 6), a bomb-wall marker
// at (5, 2): its broken pieces, the debris over its half of the cell, the
// mark (plain walls only), the profile's record (secret walls only). A
// one-piece wall leaves what stands above it alone.
TEST_F(Breakables, EachWallBreaksIntoItsPiecesWithItsDebris)
{
    constexpr UInt16 kOther = 77;
    const struct {
        const char* what;
        Pieces before, after;
        SInt16 frames, bricks;
        Rect debris;
        bool marked, secret;
    } cases[] = {
        {"bomb wall", {{{5, 5}, 1152}, {{5, 6}, 1408}}, {{{5, 5}, 1413}, {{5, 6}, 1669}}, brickFRAME_ID, 16,
         {160, 160, 224, 176}, true, false},
        {"wide bomb wall",
         {{{5, 5}, 1153}, {{6, 5}, 1154}, {{5, 6}, 1409}, {{6, 6}, 1410}},
         {{{5, 5}, 1414}, {{5, 6}, 1670}},
         brickFRAME_ID, 16, {160, 176, 224, 192}, true, false},
        {"one-piece wide bomb wall under other pieces",
         {{{5, 5}, kOther}, {{6, 5}, kOther}, {{5, 6}, 1409}, {{6, 6}, 1410}},
         {{{5, 5}, kOther}, {{6, 5}, kOther}, {{5, 6}, 1670}},
         brickFRAME_ID, 8, {192, 176, 224, 192}, true, false},
        {"tall bomb wall",
         {{{5, 4}, 1664}, {{5, 5}, 1920}, {{5, 6}, 2176}},
         {{{5, 4}, 1415}, {{5, 5}, 1669}, {{5, 6}, 1671}},
         brickFRAME_ID, 16, {144, 160, 208, 176}, true, false},
        {"tall wide bomb wall",
         {{{5, 4}, 1665}, {{5, 5}, 1921}, {{5, 6}, 2177}, {{6, 4}, 1666}, {{6, 5}, 1410}, {{6, 6}, 2178}},
         {{{5, 4}, 1416}, {{5, 5}, 1670}, {{5, 6}, 1672}},
         brickFRAME_ID, 16, {144, 176, 208, 192}, true, false},
        {"secret wall", {{{5, 5}, 896}, {{5, 6}, 896}}, {}, brickFRAME_ID, 16, {160, 160, 224, 176}, false, true},
        {"one-piece secret wall under another piece",
         {{{5, 5}, kOther}, {{5, 6}, 897}},
         {{{5, 5}, kOther}},
         brickFRAME_ID, 8, {192, 176, 224, 192}, false, true},
        {"boarded secret opening", {{{5, 6}, 8237}}, {}, woodFRAME_ID, 8, {192, 160, 224, 192}, false, false},
        {"no breakable wall", {{{5, 6}, kOther}}, {{{5, 6}, kOther}}, 0, 0, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(blasttest::kColumns, blasttest::kRows);
        heroFILE.heroData.DeleteChildren();
        Set(8, 5, 2, 274);
        Put(c.before, 4);

        BlastWall(blasttest::Cell(5, 6));

        EXPECT_EQ(Layer(4), c.after);
        if (c.bricks) {
            const auto pieces = debristest::Pieces();
            EXPECT_EQ(pieces.size(), size_t(c.bricks));
            EXPECT_EQ(debristest::Pieces(c.frames).size(), size_t(c.bricks));
            EXPECT_TRUE(debristest::AllFrom(pieces, c.debris));
        } else {
            EXPECT_TRUE(debristest::Pieces().empty());
        }
        EXPECT_EQ(Marked(), c.marked ? std::vector<SInt32>{blasttest::Cell(5, 2)} : std::vector<SInt32>{});
        EXPECT_EQ(bool(heroFILE.CheckWall(levelNAME, blasttest::Cell(5, 6))), c.secret);
    }
}

// What a blast uncovers: a plain wall the cover at its marker (saved in the
// profile), a secret wall the cover at its own cell; a plain wall with no
// marker above it marks nothing and uncovers nothing, not even the cover
// at the top of its column.
TEST_F(Breakables, ABlastUncoversTheCoverAtItsMarkerOrItsOwnCell)
{
    const struct {
        const char* what;
        UInt16 wall;
        bool marker;
        SInt32 cleared;  // the cell whose cover goes, -1 none
    } cases[] = {
        {"bomb wall with its marker", 1408, true, blasttest::Cell(5, 2)},
        {"bomb wall with no marker", 1408, false, -1},
        {"secret wall", 896, false, blasttest::Cell(5, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(blasttest::kColumns, blasttest::kRows);
        heroFILE.heroData.DeleteChildren();
        if (c.marker) Set(8, 5, 2, 274);
        for (SInt16 row : {0, 2, 6}) Set(5, 5, row, 99);
        Set(4, 5, 6, c.wall);

        BlastWall(blasttest::Cell(5, 6));

        for (SInt16 row : {0, 2, 6}) {
            const bool gone = blasttest::Cell(5, row) == c.cleared;
            EXPECT_EQ(At(5, 5, row), gone ? 0 : 99) << "row " << row;
            EXPECT_EQ(bool(heroFILE.CheckSecret(levelNAME, blasttest::Cell(5, row))), gone) << "row " << row;
        }
        if (!c.marker) {
            EXPECT_TRUE(Marked().empty());
        }
        EXPECT_EQ(Played(secretSND), c.wall == 896);
    }
}

// The bomb lesson of the training ends with a blasted wall: the signal at
// the marker, the next stage, and the aiming and weapon gates closed.
TEST_F(Breakables, ABlastedWallEndsTheBombLesson)
{
    helpSYST.active = 1;
    helpSYST.stage = 21;
    trainMARK.spriteColor.alpha = 32;
    Set(4, 5, 6, 1408);
    BlastWall(blasttest::Cell(5, 6));
    EXPECT_EQ(helpSYST.stage, 22);
    EXPECT_EQ(helpSYST.canAim, 0);
    EXPECT_EQ(helpSYST.canWeapon, 0);
    EXPECT_EQ(trainMARK.spriteColor.alpha, 31);
    helpSYST = HelpSystem{};
}

// The flood clears every 4-connected cover cell and grows the rect to them;
// cover elsewhere stays. A cell outside the room is no cover, a column past
// the row's end does not reach into the next row, and the flood does not
// wrap from one row's end to the next row's start or back.
TEST_F(Breakables, RevealSecretClearsConnectedCoverInsideTheRoomOnly)
{
    for (auto [c, r] : {std::pair{2, 2}, {3, 2}, {3, 3}, {5, 5}, {0, 1}}) Set(5, SInt16(c), SInt16(r), 99);
    Rect grown{70, 70, 80, 80};
    EXPECT_EQ(RevealSecret(2, 2, &grown), 1);
    EXPECT_TRUE(SameRect(grown, Rect{64, 64, 128, 128}));
    EXPECT_EQ(Layer(5), (Pieces{{{5, 5}, 99}, {{0, 1}, 99}}));
    EXPECT_EQ(RevealSecret(2, 2, nullptr), 0);

    for (auto [c, r] : {std::pair{-1, 1},
                        {blasttest::kColumns, 0},
                        {0, blasttest::kRows},
                        {0, -1},
                        {blasttest::kColumns, blasttest::kRows}})
        EXPECT_EQ(RevealSecret(SInt16(c), SInt16(r), nullptr), 0) << c << ", " << r;
    EXPECT_EQ(Layer(5), (Pieces{{{5, 5}, 99}, {{0, 1}, 99}}));

    // A row's last cell and the next row's first lie apart, from either.
    constexpr int kLast = blasttest::kColumns - 1;
    Set(5, kLast, 3, 99);
    Set(5, 0, 4, 99);
    EXPECT_EQ(RevealSecret(kLast, 3, nullptr), 1);
    EXPECT_EQ(Layer(5), (Pieces{{{5, 5}, 99}, {{0, 1}, 99}, {{0, 4}, 99}}));
    Set(5, kLast, 3, 99);
    EXPECT_EQ(RevealSecret(0, 4, nullptr), 1);
    EXPECT_EQ(Layer(5), (Pieces{{{5, 5}, 99}, {{0, 1}, 99}, {{kLast, 3}, 99}}));
}

// A secret cover filling a room of 200 x 160 cells is cleared in one call
// on a thread with a 256 KB stack.
TEST_F(Breakables, RevealSecretClearsAHugeCoverOnASmallStack)
{
    Fresh(200, 160);
    for (SInt32 n = 0; n < mainLEVEL.NumPieces(); ++n) mainLEVEL.SetPiece(5, n, 99);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    static UInt8 result;
    result = 0;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void*) -> void* {
                      result = RevealSecret(100, 80, nullptr);
                      return nullptr;
                  },
                  nullptr),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Layer(5).empty());
}

// A bomb on either piece of a tombstone breaks it from its bottom cell: a
// sinking tombstone platform over the broken base, trembling longer at
// lower skills; with a full lift pool the tombstone stays whole.
TEST_F(Breakables, ABombBreaksATombstoneIntoASinkingPlatform)
{
    const struct {
        const char* what;
        SInt16 bombRow;
        SInt8 skill;
        bool poolFull;
        float seconds;
    } cases[] = {
        {"bomb on the top, Novice", 4, 0, false, 2.5f},
        {"bomb on the base, Advanced", 5, 3, false, 1.0f},
        {"lift pool full", 4, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(blasttest::kColumns, blasttest::kRows);
        heroFILE.skill = c.skill;
        if (c.poolFull)
            for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = 1;
        Set(3, 4, 4, 4832);
        Set(3, 4, 5, 5088);

        BombPassages(&Bomb(144, SInt16(c.bombRow * 32 + 16)));

        if (c.poolFull) {
            EXPECT_EQ(At(3, 4, 4), 4832);
            EXPECT_EQ(At(3, 4, 5), 5088);
            continue;
        }
        EXPECT_EQ(At(3, 4, 4), 0);
        EXPECT_EQ(At(3, 4, 5), 5344);
        const SpriteGH& stone = _LIFT[_LIFT.Size() - 1];
        ASSERT_TRUE(stone.on);
        EXPECT_EQ(stone.action, tombstoneFRAME_ID);
        EXPECT_EQ(stone.solid, 1);
        EXPECT_EQ(stone.timer, GameSecs(c.seconds));
        EXPECT_EQ(CentreX(stone.rect), 128 + 13);
        EXPECT_EQ(stone.clipRect.bottom, stone.rect.bottom - 4);
        EXPECT_EQ(stone.clipRect.left, stone.rect.left - 8);
        EXPECT_EQ(HERO.platform, nullptr);
    }

    // Landed on by the hero, it carries him.
    Fresh(blasttest::kColumns, blasttest::kRows);
    Set(3, 4, 4, 4832);
    Set(3, 4, 5, 5088);
    BreakTombstone(blasttest::Cell(4, 5), 1);
    EXPECT_EQ(HERO.platform, &_LIFT[_LIFT.Size() - 1]);
}

// A bomb on the right board piece breaks the opening from its left column:
// two rows of broken boards, wood debris over the four cells, and the
// profile's flag, saved at the next save room.
TEST_F(Breakables, ABombBreaksTheBoardsAndTheProfileKeepsThem)
{
    Set(3, 6, 5, 1868);
    BombPassages(&Bomb(208, 176));
    EXPECT_EQ(Layer(3), (Pieces{{{5, 4}, 1099},
                                {{6, 4}, 1100},
                                {{7, 4}, 1101},
                                {{5, 5}, 1355},
                                {{6, 5}, 1356},
                                {{7, 5}, 1357}}));
    const Rect cells[4] = {{160, 160, 192, 192}, {160, 192, 192, 224}, {128, 160, 160, 192}, {128, 192, 160, 224}};
    const auto boards = debristest::Pieces();
    ASSERT_EQ(boards.size(), 16u);
    EXPECT_EQ(debristest::Pieces(woodFRAME_ID).size(), 16u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(debristest::AllFrom({boards.begin() + 4 * i, boards.begin() + 4 * i + 4}, cells[i])) << i;
    EXPECT_EQ(heroFILE.shieldRoomOpen, 1);
    EXPECT_EQ(gameSAVE, 1);
}

// Three crosses: bombs on a top and on a base break them; only the last
// plays the secret sound.
TEST_F(Breakables, OnlyTheLastCrossPlaysTheSecret)
{
    for (SInt16 c : {2, 6, 10}) {
        Set(3, c, 4, 4833);
        Set(3, c, 5, 5089);
    }
    EXPECT_EQ(CheckAllCrosses(), 0);
    const SInt16 bombRows[3] = {4, 5, 4};
    const SInt16 columns[3] = {2, 6, 10};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        BombPassages(&Bomb(SInt16(columns[i] * 32 + 16), SInt16(bombRows[i] * 32 + 16)));
        EXPECT_EQ(At(3, columns[i], 4), 0);
        EXPECT_EQ(At(3, columns[i], 5), 5345);
        EXPECT_EQ(CheckAllCrosses(), i == 2 ? 1 : 0);
        EXPECT_EQ(Played(secretSND), i == 2);
    }
}

// The smoke clouds: each at (left + r2 mod width, top + r1 mod height),
// drifting up and sideways by two more draws, darkened on request; a rect
// of no width puts every cloud on its left edge and draws one number fewer
// a cloud. A full effects pool leaves clouds out; the 50 sparks still fly.
TEST_F(Breakables, SmokeCloudsDrawTheirPlacesAndSparksFollow)
{
    const Rect r{100, 50, 140, 90};
    UInt32 seed = mainSEED;
    SmokeAndSparks(&r, 3, 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const UInt32 down = UInt32(SubRandom_Seed(&seed)), across = UInt32(SubRandom_Seed(&seed));
        const SInt32 s1 = SubRandom_Seed(&seed), s2 = SubRandom_Seed(&seed);
        const SpriteGH& cloud = _SPEC[_SPEC.Size() - 1 - UInt32(i)];
        ASSERT_TRUE(cloud.on);
        EXPECT_EQ(cloud.action, smokecloudFRAME_ID);
        EXPECT_EQ(CentreX(cloud.rect), 50 + SInt32(across % 40));
        EXPECT_EQ(CentreY(cloud.rect), 100 + SInt32(down % 40));
        EXPECT_EQ(cloud.velH, (s2 & 1) ? (s1 & 1) : -(s1 & 1));
        EXPECT_EQ(cloud.velV, -1);
        EXPECT_EQ(cloud.spriteColor.alpha, 20);
        EXPECT_EQ(cloud.spriteColor.red, 16);
    }
    // Then the sparks' five draws each: angle, speed byte, gravity's
    // discarded number, fade, speed.
    for (int i = 0; i < 5 * 50; ++i) SubRandom_Seed(&seed);
    EXPECT_EQ(mainSEED, seed);
    EXPECT_EQ(sparktest::Bursts(), (std::vector<sparktest::Burst>{{70, 120, 50}}));

    PoolsOff();
    const Rect line{100, 50, 140, 50};
    seed = mainSEED;
    SmokeAndSparks(&line, 2, 0);
    for (int i = 0; i < 6 + 5 * 50; ++i) SubRandom_Seed(&seed);
    EXPECT_EQ(mainSEED, seed);
    EXPECT_EQ(CentreX(_SPEC[_SPEC.Size() - 1].rect), 50);
    EXPECT_EQ(CentreX(_SPEC[_SPEC.Size() - 2].rect), 50);
    EXPECT_EQ(_SPEC[_SPEC.Size() - 1].spriteColor.red, 32);

    PoolsOff();
    for (UInt32 i = 1; i < _SPEC.Size(); ++i) _SPEC[i].on = 1;
    SmokeAndSparks(&r, 4, 0);
    EXPECT_EQ(CountOn(_SPEC), int(_SPEC.Size()));
    EXPECT_EQ(sparktest::Counts(), std::vector<int>{50});
}

}  // namespace
