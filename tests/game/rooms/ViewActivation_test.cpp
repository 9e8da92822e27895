// View activation: the per-tick scan of the cells near the view, its random
// draws, the rock henchmen of a reset and the write-back of far sprites.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Traps.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/ViewActivation.h"
#include "game/shell/Camera.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/RoomFixture.h"

namespace {

constexpr SInt16 kColumns = 60, kRows = 40;  // 1920 x 1280 px

SInt32 Cell(SInt16 column, SInt16 row)
{
    return SInt32(row) * kColumns + column;
}

// The next n values SubRandom gives from `seed`.
std::vector<SInt32> Draws(UInt32 seed, int n)
{
    std::vector<SInt32> out;
    for (int i = 0; i < n; ++i) out.push_back(SubRandom_Seed(&seed));
    return out;
}
// mainSEED after n draws from `seed`.
UInt32 After(UInt32 seed, int n)
{
    for (int i = 0; i < n; ++i) SubRandom_Seed(&seed);
    return seed;
}
// The first seed whose next n draws satisfy `ok` (a bounded search: the
// wanted patterns come about once in a few thousand seeds).
UInt32 SeedWhere(int n, const std::function<bool(const std::vector<SInt32>&)>& ok)
{
    for (UInt32 seed = 1; seed < 2000000; ++seed)
        if (ok(Draws(seed, n))) return seed;
    ADD_FAILURE() << "no seed found";
    return 1;
}

// A 60 x 40 cell room whose 640 x 480 view stands at (640, 320): view rect
// (320, 640, 800, 1280), action rect (256, 576, 864, 1344), so columns 18 to
// 41 and rows 8 to 26 are scanned; column 41 lies in the band right of the
// view. Every recorder and the state the scan reads start empty.
class ViewScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainLEVEL.destRect = Rect{0, 0, 480, 640};
        mainLEVEL.SetActionHV(64, 64);
        View(640, 320);
        ClearActivatorCalls();
        ClearEffectCalls();
        ClearSpawnCalls();
        ClearMechanicsCalls();
        LevelExtra& extra = levelEXTRA;
        extra.snakeTimer = extra.creatureTimer = 0;
        extra.hasWater = extra.hasTangledRoots = 0;
        std::memset(extra.flyerKind, 0, sizeof extra.flyerKind);
        extra.flyerZone = Rect{0, 0, 1280, 1920};
        grubDelay = 0;
        christmasMODE = 0;
        savedSkill = heroFILE.skill;
        heroFILE.skill = 0;
        heroFILE.gotSword = heroFILE.gotCrossbow = 0;
        gameTIME.Set(12, 0, 0);
        scrollDIR = Point{0, 0};
        PestsOff();
        ItemsOn(0);
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        HERO.rect = HERO.realRect = Rect{-1000, -1000, -990, -990};  // outside flyerZone
        savedSeed = mainSEED;
    }
    void TearDown() override
    {
        mainSEED = savedSeed;
        heroFILE.skill = savedSkill;
        heroFILE.gotSword = heroFILE.gotCrossbow = 0;
        levelEXTRA.hasWater = levelEXTRA.hasTangledRoots = 0;
        std::memset(levelEXTRA.flyerKind, 0, sizeof levelEXTRA.flyerKind);
        levelEXTRA.snakeTimer = levelEXTRA.creatureTimer = 0;
        grubDelay = 0;
        christmasMODE = 0;
        scrollDIR = Point{0, 0};
        PestsOff();
        ItemsOn(0);
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        HERO.Reset();
        ClearActivatorCalls();
        ClearEffectCalls();
        ClearSpawnCalls();
        ClearMechanicsCalls();
    }
    static void PestsOff()
    {
        for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 0;
    }
    // Every item slot taken or every one free. With none free an item stamp
    // stays in its cell and is handed over on every scan that reaches it.
    static void ItemsOn(UInt8 on)
    {
        for (UInt32 i = 0; i < _ITEM.Size(); ++i) _ITEM[i].on = on;
    }
    static void View(SInt16 x, SInt16 y) { mainLEVEL.SetXY(x, y); }
    static void Stamp(SInt16 column, SInt16 row, UInt16 stamp) { mainLEVEL.SetPiece(8, Cell(column, row), stamp); }
    // The names of the activators called so far, in order.
    static std::vector<std::string> Called()
    {
        std::vector<std::string> names;
        for (const ActivatorCall& c : activatorCALLS) names.push_back(c.name);
        return names;
    }
    static std::vector<const EffectCall*> Effects(const char* name)
    {
        std::vector<const EffectCall*> out;
        for (const EffectCall& e : effectCALLS)
            if (std::strcmp(e.name, name) == 0) out.push_back(&e);
        return out;
    }

    RoomFixture room{kColumns, kRows};
    SInt8 savedSkill = 0;
    UInt32 savedSeed = 0;
};

// A stamp is handed over by the tick's scan once its cell enters the band
// between view and action rect, never while it lies in view; a stamp the
// camera jumps straight into view waits for the reset's scan.
TEST_F(ViewScan, BandCellsActEachTickViewCellsOnlyAtAReset)
{
    ItemsOn(1);
    Stamp(41, 15, 1);  // in the band right of the view
    Stamp(30, 15, 2);  // in view
    ActivateViewSprites(0);
    ASSERT_EQ(activatorCALLS.size(), 1u);
    EXPECT_EQ(activatorCALLS[0].cell, Cell(41, 15));
    EXPECT_EQ(activatorCALLS[0].stamp, 1);
    EXPECT_EQ(activatorCALLS[0].r, mainLEVEL.GetPieceRect(Cell(41, 15)));

    ClearActivatorCalls();
    ActivateViewSprites(1);
    EXPECT_EQ(Called(), (std::vector<std::string>{"ActivateItem", "ActivateItem"}));
    EXPECT_EQ(activatorCALLS[0].cell, Cell(30, 15));  // each row from the left
    EXPECT_EQ(activatorCALLS[1].cell, Cell(41, 15));
}

TEST_F(ViewScan, AStampEnteringTheBandActsThatTick)
{
    // The action rect's right edge is 1344 (column 42 starts there); the
    // camera moves 32 px right each tick, so column 44 enters on the third.
    ItemsOn(1);
    Stamp(44, 15, 3);
    for (int tick = 1; tick <= 4; ++tick) {
        View(SInt16(640 + 32 * tick), 320);
        ActivateViewSprites(0);
        EXPECT_EQ(activatorCALLS.size(), tick >= 3 ? 1u : 0u) << "tick " << tick;
        ClearActivatorCalls();
    }
}

TEST_F(ViewScan, AStampJumpingIntoViewWaitsForTheReset)
{
    Stamp(50, 15, 4);  // far right of the action rect
    ActivateViewSprites(0);
    EXPECT_TRUE(activatorCALLS.empty());
    View(1280, 320);  // the view now spans columns 40 to 59
    for (int tick = 0; tick < 3; ++tick) ActivateViewSprites(0);
    EXPECT_TRUE(activatorCALLS.empty());
    ActivateViewSprites(1);
    ASSERT_EQ(activatorCALLS.size(), 1u);
    EXPECT_EQ(activatorCALLS[0].cell, Cell(50, 15));
}

// The activation table: a creature stamp's row decides the skill it needs.
TEST_F(ViewScan, StampsReachTheirActivatorsAtTheirSkills)
{
    struct Case {
        UInt16 stamp;
        SInt8 skill;
        const char* activator;  // null: left alone
        SInt16 args[3];
    } cases[] = {
        {256, 0, "ActivateBat", {}},
        {512, 1, nullptr, {}},
        {512, 2, "ActivateBat", {}},
        {768, 2, nullptr, {}},
        {768, 3, "ActivateBat", {}},
        {257, 0, "ActivateRat", {2}},
        {265, 0, "ActivateRat", {2}},
        {522, 2, "ActivateSnake", {}},
        {774, 3, "ActivateGrub", {}},
        {263, 3, nullptr, {}},
        {264, 3, nullptr, {}},
        {267, 0, "ActivateMutant", {}},
        {268, 0, "ActivateGuard", {0}},
        {1030, 0, "ActivateGuard", {1}},
        {1286, 1, nullptr, {}},
        {1542, 3, "ActivateGuard", {1}},
        {1026, 0, "ActivateStalactite", {}},
        {1285, 2, "ActivateEye", {}},
        {1294, 0, "ActivateEye", {}},
        {1024, 3, nullptr, {}},
        {1032, 3, nullptr, {}},
        {1287, 0, "ActivateShovHench", {}},
        {1296, 0, "ActivateBottle", {}},
        {1547, 0, "ActivateCrow", {}},
        {272, 0, "ActivatePlantPod", {}},
        {8, 0, "ActivateItem", {}},
        {9, 0, nullptr, {}},
        {13, 0, "ActivateMace", {}},
        {14, 0, "ActivateTorch", {1, -1, 1}},
        {15, 0, "ActivateTorch", {1, -1, 0}},
        {16, 0, "ActivateTorch", {0, -1, 0}},
        {1031, 0, "ActivateWhipHench", {}},
        {1033, 0, "ActivateWarthog", {}},
        {1034, 0, "ActivateMutantParachute", {}},
        {1035, 0, nullptr, {}},
        {3586, 0, "ActivateRowBoat", {}},
        {8608, 0, nullptr, {}},
        {8609, 0, nullptr, {}},
        {9796, 0, "ActivateFireJet", {}},
        {1548, 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        ClearActivatorCalls();
        heroFILE.skill = c.skill;
        Stamp(41, 15, c.stamp);
        ActivateViewSprites(0);
        if (!c.activator) {
            EXPECT_TRUE(activatorCALLS.empty()) << c.stamp << " at skill " << int(c.skill);
            continue;
        }
        ASSERT_EQ(activatorCALLS.size(), 1u) << c.stamp << " at skill " << int(c.skill);
        const ActivatorCall& call = activatorCALLS[0];
        EXPECT_STREQ(call.name, c.activator) << c.stamp;
        EXPECT_EQ(call.stamp, c.stamp);
        EXPECT_EQ(call.cell, Cell(41, 15));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(call.args[i], c.args[i]) << c.stamp << " argument " << i;
    }
    // The sword and the crossbow wait for the hero's special flags.
    heroFILE.gotSword = heroFILE.gotCrossbow = 1;
    ClearActivatorCalls();
    Stamp(41, 15, 8608);
    Stamp(41, 16, 8609);
    ActivateViewSprites(0);
    EXPECT_EQ(Called(), (std::vector<std::string>{"ActivateMace", "ActivateCrossbow"}));
}

// Stamps the scan takes itself: the item dispenser takes the highest free
// generator and its stamp; a camera pin and a placed armour piece take
// theirs; with every generator in use the dispenser stamp stays.
TEST_F(ViewScan, DispenserAndCameraPinTakeTheirStamps)
{
    _GENER[15].enabled = 1;
    Stamp(41, 15, 13360);
    Stamp(41, 16, 3597);
    ActivateViewSprites(0);
    const Generator& g = _GENER[14];
    EXPECT_EQ(g.enabled, 1);
    EXPECT_EQ(g.spawnType, 18);
    EXPECT_EQ(g.cellRect, mainLEVEL.GetPieceRect(Cell(41, 15)));
    EXPECT_EQ(g.pointH, 1312 + 16 + 8);
    EXPECT_EQ(g.pointV, 480 + 16);
    EXPECT_EQ(g.stampCell, Cell(41, 15));
    EXPECT_EQ(g.stamp, 13360);
    EXPECT_EQ(generNum, 14);
    EXPECT_EQ(mainLEVEL.GetPiece(8, Cell(41, 15)), 0);
    EXPECT_EQ(cameraPIN.on, 1);
    EXPECT_EQ(cameraPIN.kind, 2);
    EXPECT_EQ(cameraPIN.markerCell, Cell(41, 16));
    EXPECT_EQ(mainLEVEL.GetPiece(8, Cell(41, 16)), 0);
    cameraPIN.on = 0;

    for (UInt32 i = 0; i < _ITEM.Size(); ++i) _ITEM[i].on = 0;
    Stamp(41, 18, 8611);
    ActivateViewSprites(0);
    ASSERT_GE(itemNum, 0);
    EXPECT_EQ(_ITEM[UInt32(itemNum)].on, 1);
    EXPECT_EQ(_ITEM[UInt32(itemNum)].markerCell, Cell(41, 18));
    EXPECT_EQ(_ITEM[UInt32(itemNum)].markerPiece, 8611);
    EXPECT_EQ(mainLEVEL.GetPiece(8, Cell(41, 18)), 0);
    for (UInt32 i = 0; i < _ITEM.Size(); ++i) _ITEM[i].on = 0;

    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 1;
    Stamp(41, 17, 13360);
    ActivateViewSprites(0);
    EXPECT_EQ(mainLEVEL.GetPiece(8, Cell(41, 17)), 13360);
}

// Candles, Christmas candles, orb shines, slaves and moths, at a reset's
// scan; in view a tick's scan leaves them alone.
TEST_F(ViewScan, LayerFourLightsAndMoths)
{
    const SInt32 candle = Cell(30, 12), xmas = Cell(31, 12), orb = Cell(32, 12), slaves = Cell(33, 12);
    mainLEVEL.SetPiece(4, candle, 1052);
    mainLEVEL.SetPiece(4, xmas, 8830);
    mainLEVEL.SetPiece(4, orb, 7841);
    mainLEVEL.SetPiece(4, slaves, 4040);
    Stamp(34, 12, 1038);
    ActivateViewSprites(0);
    EXPECT_TRUE(effectCALLS.empty());
    EXPECT_TRUE(activatorCALLS.empty());

    ActivateViewSprites(1);
    auto lights = Effects("CandleLight");
    ASSERT_EQ(lights.size(), 1u);  // no Christmas
    EXPECT_EQ(lights[0]->cell, candle);
    EXPECT_EQ(lights[0]->value, 1052);
    EXPECT_EQ(lights[0]->h, 960 + 16);
    EXPECT_EQ(lights[0]->v, 384 + 16);
    EXPECT_EQ(lights[0]->arg, 0);
    EXPECT_EQ(Called(), (std::vector<std::string>{"ActivateOrbShine", "ActivateSlaves"}));
    EXPECT_EQ(activatorCALLS[0].stamp, 7841);
    EXPECT_EQ(activatorCALLS[1].cell, slaves);
    auto moths = Effects("ActivateMoths");
    ASSERT_EQ(moths.size(), 1u);
    EXPECT_EQ(moths[0]->cell, Cell(34, 12));
    EXPECT_EQ(moths[0]->h, 34 * 32 + 16);
    EXPECT_EQ(moths[0]->v, 12 * 32 + 16 - 8);

    // The Christmas candle lights only in the built-in "Great Hall".
    christmasMODE = 1;
    const UInt8 builtIn = mainLEVEL.builtIn;
    mainLEVEL.builtIn = 1;
    std::memcpy(levelNAME, "Great Hall"_p, 11);
    ClearEffectCalls();
    ActivateViewSprites(1);
    lights = Effects("CandleLight");
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[1]->cell, xmas);
    EXPECT_EQ(lights[1]->value, 8830);
    EXPECT_EQ(lights[1]->h, 31 * 32 + 32 + 1);
    EXPECT_EQ(lights[1]->v, 12 * 32 + 32 - 4);
    mainLEVEL.builtIn = builtIn;
    levelNAME[0] = 0;
}

TEST_F(ViewScan, MoonGatesFollowTheClock)
{
    mainLEVEL.SetPiece(3, Cell(30, 12), 5852);  // closed
    mainLEVEL.SetPiece(3, Cell(41, 12), 5856);  // open, in the band
    struct {
        SInt8 hour, minute;
        const char* call;  // what the scan asks, or null
        SInt32 cell;
    } cases[] = {
        {0, 0, "OpenMoonGate", Cell(30, 12)},   {0, 14, "OpenMoonGate", Cell(30, 12)},
        {0, 15, "CloseMoonGate", Cell(41, 12)}, {23, 59, "CloseMoonGate", Cell(41, 12)},
        {1, 5, "CloseMoonGate", Cell(41, 12)},
    };
    for (const auto& c : cases) {
        ClearMechanicsCalls();
        gameTIME.Set(c.hour, c.minute, 0);
        ActivateViewSprites(0);
        ASSERT_EQ(mechanicsCALLS.size(), 1u) << int(c.hour) << ":" << int(c.minute);
        EXPECT_STREQ(mechanicsCALLS[0].name, c.call);
        EXPECT_EQ(mechanicsCALLS[0].cell, c.cell);
    }
}

// A drip falls from a dripping water piece in view: its row drawn first,
// then its column.
TEST_F(ViewScan, WaterDripsDrawRowThenColumn)
{
    levelEXTRA.hasWater = 1;
    room.FillMask(3, 6);
    mainLEVEL.maskTable[15940] = 3;
    mainLEVEL.SetPiece(6, Cell(30, 12), 15940);
    mainLEVEL.SetPiece(6, Cell(41, 12), 15940);  // out of view: no drip
    const UInt32 seed = 4711;
    mainSEED = seed;
    ActivateViewSprites(0);
    const auto d = Draws(seed, 2);
    const auto sparks = Effects("DoSparks");
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->v, 384 + 4 + (d[0] & 3));
    EXPECT_EQ(sparks[0]->h, 960 + (d[1] & 31));
    EXPECT_EQ(sparks[0]->arg, 1);
    EXPECT_EQ(mainSEED, After(seed, 2));

    // A piece whose wall class there is not 6 drips nothing and draws nothing.
    room.FillMask(3, 200);
    ClearEffectCalls();
    mainSEED = seed;
    ActivateViewSprites(0);
    EXPECT_TRUE(effectCALLS.empty());
    EXPECT_EQ(mainSEED, seed);
}

// Tangled roots: two leaf chances and, for 1548, a grub chance per tick;
// in every leaf the direction is drawn first, then the row, then the column.
TEST_F(ViewScan, TangledRootsDrawInOrder)
{
    levelEXTRA.hasTangledRoots = 1;
    const Rect top = mainLEVEL.GetPieceRect(Cell(30, 10));  // the view's top row
    Stamp(30, 10, 1548);

    // A leaf from the top row, falling from just above the view.
    UInt32 seed = SeedWhere(5, [](const auto& d) { return d[0] % 1000 == 0 && d[4] % 1100 != 0; });
    mainSEED = seed;
    ActivateViewSprites(0);
    auto d = Draws(seed, 5);
    auto leaves = Effects("DoLeaf");
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0]->arg, 1 - 2 * (d[1] & 1));
    EXPECT_EQ(leaves[0]->h, top.left + (d[2] & 31));
    EXPECT_EQ(leaves[0]->v, 320 - 8);
    EXPECT_EQ(mainSEED, After(seed, 5));  // then the second leaf and the grub chances

    // A grub at skill 1: chance 1 in 1000, then no grub chance for 4 s.
    heroFILE.skill = 1;
    seed = SeedWhere(3, [](const auto& d) { return d[0] % 1000 && d[1] % 1000 && d[2] % 1000 == 0; });
    ClearEffectCalls();
    mainSEED = seed;
    ActivateViewSprites(0);
    ASSERT_EQ(spawnCALLS.size(), 1u);
    EXPECT_EQ(spawnCALLS[0].kind, 11);
    EXPECT_EQ(spawnCALLS[0].h, top.left + 16);
    EXPECT_EQ(spawnCALLS[0].v, 320 - 32);
    EXPECT_EQ(spawnCALLS[0].generator, -1);
    EXPECT_EQ(grubDelay, GameSecs(4));
    mainSEED = seed;
    ActivateViewSprites(0);
    EXPECT_EQ(grubDelay, GameSecs(4) - 1);
    EXPECT_EQ(mainSEED, After(seed, 2));
    EXPECT_EQ(spawnCALLS.size(), 1u);

    // Roots out of view (1549): the second chance drops a leaf anywhere in
    // the cell.
    Stamp(30, 10, 0);
    Stamp(41, 12, 1549);
    const Rect band = mainLEVEL.GetPieceRect(Cell(41, 12));
    seed = SeedWhere(2, [](const auto& d) { return d[0] % 1000 && d[1] % 1000 == 0; });
    ClearEffectCalls();
    mainSEED = seed;
    ActivateViewSprites(0);
    d = Draws(seed, 5);
    leaves = Effects("DoLeaf");
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0]->arg, 1 - 2 * (d[2] & 1));
    EXPECT_EQ(leaves[0]->v, band.top + (d[3] & 31));
    EXPECT_EQ(leaves[0]->h, band.left + (d[4] & 31));
    EXPECT_EQ(mainSEED, After(seed, 5));

    // A reset's scan: one chance of 1 in 40, for roots in view only.
    Stamp(41, 12, 0);
    Stamp(30, 11, 1549);
    const Rect inView = mainLEVEL.GetPieceRect(Cell(30, 11));
    seed = SeedWhere(1, [](const auto& d) { return d[0] % 40 == 0; });
    ClearEffectCalls();
    mainSEED = seed;
    ActivateViewSprites(1);
    d = Draws(seed, 4);
    leaves = Effects("DoLeaf");
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0]->v, inView.top + (d[2] & 31));
    EXPECT_EQ(leaves[0]->h, inView.left + (d[3] & 31));
    EXPECT_EQ(mainSEED, After(seed, 4));
}

// Rats and snakes drop in at the view's edge with a chance of 1 in 100 while
// snakeTimer is 0: rats above the view; snakes above it while the view is
// not moving down, below it only while it is.
TEST_F(ViewScan, RatsAndSnakesDropInAtTheEdge)
{
    View(640, 330);  // row 9 lies just above the view, row 26 just below
    const UInt32 seed = SeedWhere(1, [](const auto& d) { return d[0] % 100 == 0; });
    struct {
        UInt16 stamp;
        SInt16 row;
        SInt16 scrollV;
        UInt8 kind;  // 0: none
    } cases[] = {
        {1545, 9, 0, 2}, {1545, 9, 1, 2}, {1545, 26, 1, 0}, {1546, 9, -1, 4},
        {1546, 9, 0, 4}, {1546, 9, 1, 0}, {1546, 26, 1, 4}, {1546, 26, 0, 0},
    };
    for (const auto& c : cases) {
        ClearSpawnCalls();
        PestsOff();
        levelEXTRA.snakeTimer = 0;
        Stamp(30, c.row, c.stamp);
        scrollDIR.v = c.scrollV;
        mainSEED = seed;
        ActivateViewSprites(0);
        Stamp(30, c.row, 0);
        EXPECT_EQ(mainSEED, After(seed, 1)) << c.stamp << " row " << c.row;
        if (!c.kind) {
            EXPECT_TRUE(spawnCALLS.empty()) << c.stamp << " row " << c.row << " moving " << c.scrollV;
            continue;
        }
        ASSERT_EQ(spawnCALLS.size(), 1u) << c.stamp << " row " << c.row << " moving " << c.scrollV;
        EXPECT_EQ(spawnCALLS[0].kind, c.kind);
        EXPECT_EQ(spawnCALLS[0].h, 30 * 32 + 16);
        EXPECT_EQ(spawnCALLS[0].v, c.row * 32 + 16);
        EXPECT_EQ(levelEXTRA.snakeTimer, GameSecs(2));
    }
    // While snakeTimer runs nothing is drawn.
    ClearSpawnCalls();
    levelEXTRA.snakeTimer = 5;
    Stamp(30, 9, 1545);
    mainSEED = seed;
    ActivateViewSprites(0);
    EXPECT_EQ(mainSEED, seed);
    EXPECT_TRUE(spawnCALLS.empty());
    EXPECT_EQ(levelEXTRA.snakeTimer, 4);
}

// The flock step, with the hero in flyerZone. Draws: the chance, the kind
// (both mosquitoes and birds), the side (hero mid-view), the height and
// four size draws.
class Flocks : public ViewScan {
protected:
    void SetUp() override
    {
        ViewScan::SetUp();
        HeroAt(700);  // near the view's left edge: the flock comes from the right
    }
    static void HeroAt(SInt16 h) { HERO.rect = HERO.realRect = Rect{600, SInt16(h - 12), 648, SInt16(h + 12)}; }
    static std::vector<SpawnCall> Flyers()
    {
        std::vector<SpawnCall> out;
        for (const SpawnCall& s : spawnCALLS)
            if (std::strcmp(s.name, "NewMosquitoBird") == 0) out.push_back(s);
        return out;
    }
};

TEST_F(Flocks, SizeFollowsSkillAndFourDraws)
{
    levelEXTRA.flyerKind[0] = 1;  // mosquitoes only: no kind draw
    // Which of the four size draws hold (a: & 3 = 0, b, c: mod 3 = 0, d: & 3 = 0).
    struct {
        SInt8 skill;
        bool a, b, c, d;
        size_t flyers;
    } cases[] = {
        {0, false, false, false, false, 2}, {1, false, false, false, false, 3}, {3, true, false, false, false, 1},
        {3, true, true, false, false, 2},   {1, false, false, true, false, 3},  {2, false, false, true, false, 4},
        {2, false, false, false, true, 3},  {3, false, false, true, true, 5},   {3, true, true, false, true, 5},
    };
    for (const auto& c : cases) {
        const UInt32 seed = SeedWhere(6, [&c](const auto& d) {
            return d[0] % 30 == 0 && ((d[2] & 3) == 0) == c.a && (d[3] % 3 == 0) == c.b && (d[4] % 3 == 0) == c.c &&
                   ((d[5] & 3) == 0) == c.d;
        });
        ClearSpawnCalls();
        PestsOff();
        levelEXTRA.creatureTimer = 0;
        heroFILE.skill = c.skill;
        mainSEED = seed;
        ActivateViewSprites(0);
        EXPECT_EQ(Flyers().size(), c.flyers) << "skill " << int(c.skill) << c.a << c.b << c.c << c.d;
        EXPECT_EQ(mainSEED, After(seed, 6));
        static const float kSecs[] = {4.0f, 3.0f, 2.5f, 2.0f};
        EXPECT_EQ(levelEXTRA.creatureTimer, GameSecs(kSecs[c.skill]));
    }
}

TEST_F(Flocks, AWedgeWhosePointLeads)
{
    levelEXTRA.flyerKind[0] = 1;
    heroFILE.skill = 3;
    const UInt32 seed = SeedWhere(6, [](const auto& d) { return d[0] % 30 == 0 && (d[5] & 3) == 0; });
    mainSEED = seed;
    ActivateViewSprites(0);
    const SInt16 y = SInt16(320 + 24 + Draws(seed, 2)[1] % 288);
    const auto flyers = Flyers();
    ASSERT_EQ(flyers.size(), 5u);
    const SInt16 expected[5][2] = {{640 + 688, -16}, {640 + 672, 0}, {640 + 656, 16}, {640 + 672, 32}, {640 + 688, 48}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(flyers[i].kind, 3);
        EXPECT_EQ(flyers[i].h, expected[i][0]) << i;
        EXPECT_EQ(flyers[i].v, y + expected[i][1]) << i;
    }
}

TEST_F(Flocks, KindAndSideDrawsComeFirst)
{
    levelEXTRA.flyerKind[0] = levelEXTRA.flyerKind[1] = 1;
    HeroAt(960);  // mid-view: the side is drawn
    struct {
        bool birds, fromRight;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        const UInt32 seed = SeedWhere(
            3, [&c](const auto& d) { return d[0] % 30 == 0 && (d[1] & 1) == c.birds && (d[2] & 1) == c.fromRight; });
        ClearSpawnCalls();
        PestsOff();
        levelEXTRA.creatureTimer = 0;
        mainSEED = seed;
        ActivateViewSprites(0);
        const auto flyers = Flyers();
        ASSERT_FALSE(flyers.empty());
        EXPECT_EQ(flyers[0].kind, c.birds ? 6 : 3);
        EXPECT_EQ(flyers[0].h < 640, !c.fromRight);
        EXPECT_EQ(mainSEED, After(seed, 8));
    }
}

TEST_F(Flocks, TimerZoneHoursAndAFullPool)
{
    levelEXTRA.flyerKind[1] = 1;
    const UInt32 seed = SeedWhere(1, [](const auto& d) { return d[0] % 30 == 0 && d[0] % 50 == 0; });

    // A running timer counts down and draws nothing.
    levelEXTRA.creatureTimer = 3;
    mainSEED = seed;
    ActivateViewSprites(0);
    EXPECT_EQ(levelEXTRA.creatureTimer, 2);
    EXPECT_EQ(mainSEED, seed);

    // A hero outside flyerZone brings none.
    levelEXTRA.creatureTimer = 0;
    levelEXTRA.flyerZone = Rect{0, 0, 100, 100};
    ActivateViewSprites(0);
    EXPECT_EQ(mainSEED, seed);
    levelEXTRA.flyerZone = Rect{0, 0, 1280, 1920};

    // With the third kind flocks come only from 7:00 to 16:59.
    levelEXTRA.flyerKind[2] = 1;
    for (SInt8 hour : {6, 7, 16, 17}) {
        ClearSpawnCalls();
        PestsOff();
        levelEXTRA.creatureTimer = 0;
        gameTIME.Set(hour, 59, 0);
        mainSEED = seed;
        ActivateViewSprites(0);
        EXPECT_EQ(Flyers().empty(), hour < 7 || hour > 16) << int(hour);
    }

    // A full pest pool: no flyer, but the timer is set.
    for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 1;
    ClearSpawnCalls();
    gameTIME.Set(12, 0, 0);
    levelEXTRA.creatureTimer = 0;
    mainSEED = seed;
    ActivateViewSprites(0);
    EXPECT_FALSE(Flyers().empty());
    for (const SpawnCall& s : Flyers()) EXPECT_EQ(s.made, 0);
    EXPECT_EQ(levelEXTRA.creatureTimer, GameSecs(4.0f));
}

TEST_F(ViewScan, LevelSpritesAreTheRockHenchmenLastCellFirst)
{
    Stamp(2, 0, 1032);
    Stamp(5, 20, 1543);
    Stamp(59, 39, 1288);
    Stamp(7, 7, 1544);
    Stamp(8, 8, 1031);  // a whip henchman waits for the view
    ActivateLevelSprites();
    ASSERT_EQ(Called(), (std::vector<std::string>(4, "ActivateRockHench")));
    const SInt32 cells[] = {Cell(59, 39), Cell(5, 20), Cell(7, 7), Cell(2, 0)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(activatorCALLS[i].cell, cells[i]);
        EXPECT_EQ(activatorCALLS[i].r, mainLEVEL.GetPieceRect(cells[i]));
    }
}

// A live sprite out of the activity rect goes back into its stamp, at cells
// past 32,767 too.
TEST(SpriteBounds, FarLiveSpritesGoBackIntoTheirStamps)
{
    RoomFixture room(200, 250);  // 50,000 cells
    mainLEVEL.destRect = Rect{0, 0, 480, 640};
    mainLEVEL.SetActionHV(64, 64);
    mainLEVEL.SetXY(0, 0);  // activity rect (-32, -32, 576, 736)
    const Rect far{700, 800, 732, 832}, near{540, 700, 572, 732}, touching{576, 736, 600, 760};
    struct {
        Rect rect;
        UInt8 alive;
        SInt32 cell;
        bool off;
        SInt32 written;  // the cell that gets the stamp, or -1
    } cases[] = {
        {far, 1, 40000, true, 40000},      {far, 1, 49999, true, 49999}, {near, 1, 40000, false, -1},
        {touching, 1, 40000, true, 40000}, {far, 0, 40000, false, -1},   {far, 1, -1, true, -1},
        {far, 1, 50000, true, -1},
    };
    for (const auto& c : cases) {
        for (SInt32 cell : {40000, 49999}) mainLEVEL.SetPiece(8, cell, 0);
        SpriteGH& mutant = _MUTANT[3];
        mutant.Reset();
        mutant.rect = c.rect;
        mutant.on = 1;
        mutant.alive = c.alive;
        mutant.markerCell = c.cell;
        mutant.markerPiece = 267;
        CheckSpriteBounds(&mutant);
        EXPECT_EQ(mutant.on, c.off ? 0 : 1) << c.cell;
        for (SInt32 cell : {40000, 49999})
            EXPECT_EQ(mainLEVEL.GetPiece(8, cell), cell == c.written ? 267 : 0) << c.cell;
    }
    _MUTANT[3].on = 0;
    CheckSpriteBounds(nullptr);
}

// The stamp written back is handed over again, at its own cell, once the
// cell is near the view again.
TEST_F(ViewScan, AWrittenBackMutantIsMadeAgainAtItsCell)
{
    SpriteGH& mutant = _MUTANT[2];
    mutant.Reset();
    mutant.rect = Rect{100, 100, 132, 132};  // far out of the activity rect
    mutant.on = mutant.alive = 1;
    mutant.markerCell = Cell(41, 15);
    mutant.markerPiece = 523;
    heroFILE.skill = 2;
    CheckSpriteBounds(&mutant);
    EXPECT_EQ(mutant.on, 0);
    ActivateViewSprites(0);
    ASSERT_EQ(activatorCALLS.size(), 1u);
    EXPECT_STREQ(activatorCALLS[0].name, "ActivateMutant");
    EXPECT_EQ(activatorCALLS[0].cell, Cell(41, 15));
    EXPECT_EQ(activatorCALLS[0].stamp, 523);
}

}  // namespace
