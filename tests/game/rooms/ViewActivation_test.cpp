// View activation: the per-tick scan of the cells near the view, its random
// draws, the rock henchmen of a reset and the write-back of far sprites.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PixMaps.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Traps.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/ViewActivation.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/BuiltData.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/creatures/SparkBursts.h"
#include "tests/game/rooms/ActivatorRoom.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

constexpr SInt16 kViewColumns = 60, kViewRows = 40;  // 1920 x 1280 px

SInt32 ViewCell(SInt16 column, SInt16 row)
{
    return SInt32(row) * kViewColumns + column;
}

using drawtest::After;
using drawtest::Draws;
using drawtest::SeedWhere;

// What took a cell's stamp: the pool of the object made from it, its action
// (a generator's: what it makes), its kind and its slot.
struct Taken {
    std::string pool;
    SInt16 action;
    SInt32 kind;
    UInt32 slot;
};
template <typename T>
void TakenFrom(const char* name, Array<T>& pool, SInt32 cell, std::vector<Taken>* out)
{
    for (UInt32 i = pool.Size(); i-- > 0;)
        if (pool[i].on && pool[i].markerCell == cell) out->push_back({name, pool[i].action, pool[i].kind, i});
}

// A 60 x 40 cell room whose 640 x 480 view stands at (640, 320): view rect
// (320, 640, 800, 1280), action rect (256, 576, 864, 1344), so columns 18 to
// 41 and rows 8 to 26 are scanned; column 41 lies in the band right of the
// view. Every frame 32 x 32, every pool the activators fill empty, the
// henchmen's sheets in the built graphics file with two free boss pixmaps to
// load them into; every recorder and the state the scan reads start empty.
class ViewScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        APPL.level = &mainLEVEL;
        SizeEveryFrame(32, 32);
        mainLEVEL.destRect = Rect{0, 0, 480, 640};
        mainLEVEL.SetActionHV(64, 64);
        View(640, 320);
        activatortest::AllPoolsOff();
        savedGraphics = grafxFILE;
        ASSERT_TRUE(OpenBuiltFile(grafxFILE, std::string(GH3_DATA_FOLDER) + "/GH3 Graphics"));
        for (int i = 0; i < 2; ++i) {
            savedBoss[i] = bossPMAP[i];
            bossPMAP[i] = nullptr;
            const Rect r{0, 0, 240, 320};
            mac::PixMapHandle alpha = nullptr;
            ASSERT_EQ(CreatePixMap(16, &bossPMAP[i], &r, 1, 0, 1), 0);
            ASSERT_EQ(CreatePixMap(8, &alpha, &r, 1, 0, 1), 0);
            FindPixMapInfo(bossPMAP[i])->alphaPixMap = alpha;
        }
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
        HERO.Reset();
        activatortest::AllPoolsOff();
        herotest::AllOff(_FLY);
        for (int i = 0; i < 2; ++i) {
            DestroyPixMap(&bossPMAP[i]);
            bossPMAP[i] = savedBoss[i];
        }
        if (grafxFILE.open) CloseFile(&grafxFILE);
        grafxFILE = savedGraphics;
    }
    static void PestsOff()
    {
        for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 0;
    }
    template <typename T>
    static int CountOn(Array<T>& pool)
    {
        int n = 0;
        for (UInt32 i = 0; i < pool.Size(); ++i) n += pool[i].on ? 1 : 0;
        return n;
    }
    // What took the stamp of the cell, highest slot first.
    static std::vector<Taken> TakenAt(SInt32 cell)
    {
        std::vector<Taken> out;
        TakenFrom("items", _ITEM, cell, &out);
        TakenFrom("pests", _PEST, cell, &out);
        TakenFrom("crows", _CROW, cell, &out);
        TakenFrom("mutants", _MUTANT, cell, &out);
        TakenFrom("eyes", _EYE, cell, &out);
        TakenFrom("brooms", _BROOM, cell, &out);
        TakenFrom("enemies", _ENEMY, cell, &out);
        TakenFrom("bosses", _BOSS, cell, &out);
        TakenFrom("henchmen", _HENCH, cell, &out);
        TakenFrom("guards", _GUARD, cell, &out);
        TakenFrom("stalactites", _STALAC, cell, &out);
        TakenFrom("torches", _TORCH, cell, &out);
        TakenFrom("weapons", _WEAP, cell, &out);
        TakenFrom("lifts", _LIFT, cell, &out);
        for (UInt32 i = _GENER.Size(); i-- > 0;)
            if (_GENER[i].enabled && _GENER[i].stampCell == cell)
                out.push_back({"generators", _GENER[i].spawnType, 0, i});
        return out;
    }
    // The pool of the one object made from the cell's stamp ("" for none,
    // "several" for more than one).
    static std::string PoolAt(SInt32 cell)
    {
        const auto taken = TakenAt(cell);
        return taken.empty() ? "" : taken.size() > 1 ? "several" : taken[0].pool;
    }
    static void View(SInt16 x, SInt16 y) { mainLEVEL.SetXY(x, y); }
    static void Stamp(SInt16 column, SInt16 row, UInt16 stamp) { mainLEVEL.SetPiece(8, ViewCell(column, row), stamp); }
    static UInt16 StampAt(SInt16 column, SInt16 row) { return mainLEVEL.GetPiece(8, ViewCell(column, row)); }
    static SInt16 CentreH(const Rect& r) { return SInt16(r.left + (r.right - r.left) / 2); }
    // The effects of `action` made in _EXTRA, oldest (highest slot) first.
    static std::vector<const SpriteGH*> Extras(SInt16 action)
    {
        std::vector<const SpriteGH*> out;
        for (UInt32 i = _EXTRA.Size(); i-- > 0;)
            if (_EXTRA[i].on && _EXTRA[i].action == action) out.push_back(&_EXTRA[i]);
        return out;
    }

    herotest::SavedApplRoom savedAppl;
    RoomFixture room{kViewColumns, kViewRows};
    SInt8 savedSkill = 0;
    UInt32 savedSeed = 0;
    FileClass savedGraphics;
    mac::PixMapHandle savedBoss[2]{};
};

// A stamp is handed over by the tick's scan once its cell enters the band
// between view and action rect, never while it lies in view; a stamp the
// camera jumps straight into view waits for the reset's scan.
TEST_F(ViewScan, BandCellsActEachTickViewCellsOnlyAtAReset)
{
    Stamp(41, 15, 1);  // in the band right of the view
    Stamp(30, 15, 2);  // in view
    ActivateViewSprites(0);
    const auto band = TakenAt(ViewCell(41, 15));
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0].pool, "items");
    const ItemGH& item = _ITEM[band[0].slot];
    EXPECT_EQ(item.markerPiece, 1);
    const Rect cell = mainLEVEL.GetPieceRect(ViewCell(41, 15));
    EXPECT_EQ(CentreH(item.rect), cell.left + 16);  // made on its own cell
    EXPECT_EQ(StampAt(41, 15), 0);
    EXPECT_EQ(PoolAt(ViewCell(30, 15)), "");
    EXPECT_EQ(StampAt(30, 15), 2);

    // The reset's scan takes each row from the left: the item in view is
    // made first, in the higher slot.
    Stamp(41, 15, 1);
    activatortest::AllPoolsOff();
    ActivateViewSprites(1);
    const auto inView = TakenAt(ViewCell(30, 15)), again = TakenAt(ViewCell(41, 15));
    ASSERT_EQ(inView.size(), 1u);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(inView[0].pool, "items");
    EXPECT_EQ(again[0].pool, "items");
    EXPECT_GT(inView[0].slot, again[0].slot);
}

TEST_F(ViewScan, AStampEnteringTheBandActsThatTick)
{
    // The action rect's right edge is 1344 (column 42 starts there); the
    // camera moves 32 px right each tick, so column 44 enters on the third.
    Stamp(44, 15, 3);
    for (int tick = 1; tick <= 4; ++tick) {
        View(SInt16(640 + 32 * tick), 320);
        ActivateViewSprites(0);
        EXPECT_EQ(PoolAt(ViewCell(44, 15)), tick >= 3 ? "items" : "") << "tick " << tick;
    }
}

TEST_F(ViewScan, AStampJumpingIntoViewWaitsForTheReset)
{
    Stamp(50, 15, 4);  // far right of the action rect
    ActivateViewSprites(0);
    EXPECT_EQ(PoolAt(ViewCell(50, 15)), "");
    View(1280, 320);  // the view now spans columns 40 to 59
    for (int tick = 0; tick < 3; ++tick) ActivateViewSprites(0);
    EXPECT_EQ(PoolAt(ViewCell(50, 15)), "");
    ActivateViewSprites(1);
    EXPECT_EQ(PoolAt(ViewCell(50, 15)), "items");
}

// The activation table: a creature stamp's row decides the skill it needs,
// and the stamp becomes the object it stands for (its pool, its action or a
// generator's creature, its kind: a pest's, a guard's villain colours, a
// henchman's) or is left alone.
TEST_F(ViewScan, StampsBecomeTheirObjectsAtTheirSkills)
{
    constexpr SInt16 any = -32768;
    constexpr SInt32 kHalfTorch = 0x8000;  // 0.5 in 16.16
    struct Case {
        UInt16 stamp;
        SInt8 skill;
        const char* pool;  // "": left alone
        SInt16 action;
        SInt32 kind;  // -1: any; a guard's: 1 in the villain's colours
    } cases[] = {
        {256, 0, "pests", bathangFRAME_ID, 1},
        {512, 1, "", any, -1},
        {512, 2, "pests", bathangFRAME_ID, 1},
        {768, 2, "", any, -1},
        {768, 3, "pests", bathangFRAME_ID, 1},
        {257, 0, "pests", any, 2},  // a rat
        {265, 0, "generators", ratwalkFRAME_ID, -1},
        {522, 2, "generators", snakeFRAME_ID, -1},
        {774, 3, "pests", any, 11},  // a grub
        {263, 3, "", any, -1},
        {264, 3, "", any, -1},
        {267, 0, "mutants", any, -1},
        {268, 0, "guards", any, 0},
        {1030, 0, "guards", any, 1},  // in the villain's colours
        {1286, 1, "", any, -1},
        {1542, 3, "guards", any, 1},
        {1026, 0, "stalactites", stalacFRAME_ID, -1},
        {1285, 2, "eyes", burneyeFRAME_ID, -1},
        {1294, 0, "eyes", burneyeFRAME_ID, -1},
        {1024, 3, "", any, -1},
        {1032, 3, "", any, -1},
        {1287, 0, "henchmen", s_henchrestFRAME_ID, 2},
        {1296, 0, "generators", bottleFRAME_ID, -1},
        {1547, 0, "crows", any, -1},
        {272, 0, "pests", plantpodFRAME_ID, -1},  // on its wall piece
        {1, 0, "items", any, -1},
        {7, 0, "items", any, -1},
        {9, 0, "", any, -1},
        {13, 0, "weapons", hammerFRAME_ID, -1},
        {14, 0, "torches", flameFRAME_ID, -1},
        {15, 0, "torches", flameFRAME_ID, -1},
        {16, 0, "torches", torchFRAME_ID, -1},
        {1031, 0, "henchmen", henchstandFRAME_ID, 0},
        {1033, 0, "bosses", hogrunFRAME_ID, -1},
        {1034, 0, "generators", mutchuteFRAME_ID, -1},
        {1035, 0, "", any, -1},
        {3586, 0, "lifts", boatFRAME_ID, -1},
        {8608, 0, "", any, -1},
        {8609, 0, "", any, -1},
        {9796, 0, "bosses", any, -1},
        {1548, 0, "", any, -1},
    };
    const SInt32 cell = ViewCell(41, 15);
    mainLEVEL.SetPiece(4, cell, 9519);  // the wall a plant pod grows from
    char villainsColours = 0;
    const Ptr savedVillains = mvguardTABLE;
    mvguardTABLE = &villainsColours;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamp << " at skill " << int(c.skill));
        activatortest::AllPoolsOff();
        heroFILE.skill = c.skill;
        Stamp(41, 15, c.stamp);
        ActivateViewSprites(0);
        const auto taken = TakenAt(cell);
        if (!*c.pool) {
            EXPECT_TRUE(taken.empty());
            EXPECT_EQ(StampAt(41, 15), c.stamp);
            continue;
        }
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].pool, c.pool);
        if (c.action != any) {
            EXPECT_EQ(taken[0].action, c.action);
        }
        if (c.kind != -1) {
            const bool guard = taken[0].pool == "guards";
            EXPECT_EQ(guard ? SInt32(_GUARD[taken[0].slot].lookup == mvguardTABLE) : taken[0].kind, c.kind);
        }
        EXPECT_EQ(StampAt(41, 15), 0);
        // The torches' half flag: 14 burns at half size, 15 at full.
        if (c.stamp == 14 || c.stamp == 15) {
            EXPECT_EQ(_TORCH[taken[0].slot].scale == kHalfTorch, c.stamp == 14);
        }
    }
    mainLEVEL.SetPiece(4, cell, 0);
    mvguardTABLE = savedVillains;

    // A note (8) is an item too, made while its cell has a text.
    PlistTag tags;
    tags.NewDictionary(std::to_string(cell).c_str())->NewTag("string", "Note", "Mind the step");
    levelEXTRA.piecesTag = &tags;
    activatortest::AllPoolsOff();
    Stamp(41, 15, 8);
    ActivateViewSprites(0);
    EXPECT_EQ(PoolAt(cell), "items");
    levelEXTRA.piecesTag = nullptr;

    // The sword and the crossbow wait for the hero's special flags.
    activatortest::AllPoolsOff();
    Stamp(41, 15, 8608);
    Stamp(41, 16, 8609);
    ActivateViewSprites(0);
    EXPECT_EQ(PoolAt(ViewCell(41, 15)), "");
    EXPECT_EQ(PoolAt(ViewCell(41, 16)), "");
    heroFILE.gotSword = heroFILE.gotCrossbow = 1;
    ActivateViewSprites(0);
    EXPECT_EQ(PoolAt(ViewCell(41, 15)), "weapons");
    EXPECT_EQ(PoolAt(ViewCell(41, 16)), "weapons");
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
    EXPECT_EQ(g.cellRect, mainLEVEL.GetPieceRect(ViewCell(41, 15)));
    EXPECT_EQ(g.pointH, 1312 + 16 + 8);
    EXPECT_EQ(g.pointV, 480 + 16);
    EXPECT_EQ(g.stampCell, ViewCell(41, 15));
    EXPECT_EQ(g.stamp, 13360);
    EXPECT_EQ(generNum, 14);
    EXPECT_EQ(mainLEVEL.GetPiece(8, ViewCell(41, 15)), 0);
    EXPECT_EQ(cameraPIN.on, 1);
    EXPECT_EQ(cameraPIN.kind, 2);
    EXPECT_EQ(cameraPIN.markerCell, ViewCell(41, 16));
    EXPECT_EQ(mainLEVEL.GetPiece(8, ViewCell(41, 16)), 0);
    cameraPIN.on = 0;

    for (UInt32 i = 0; i < _ITEM.Size(); ++i) _ITEM[i].on = 0;
    Stamp(41, 18, 8611);
    ActivateViewSprites(0);
    ASSERT_GE(itemNum, 0);
    EXPECT_EQ(_ITEM[UInt32(itemNum)].on, 1);
    EXPECT_EQ(_ITEM[UInt32(itemNum)].markerCell, ViewCell(41, 18));
    EXPECT_EQ(_ITEM[UInt32(itemNum)].markerPiece, 8611);
    EXPECT_EQ(mainLEVEL.GetPiece(8, ViewCell(41, 18)), 0);
    for (UInt32 i = 0; i < _ITEM.Size(); ++i) _ITEM[i].on = 0;

    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 1;
    Stamp(41, 17, 13360);
    ActivateViewSprites(0);
    EXPECT_EQ(mainLEVEL.GetPiece(8, ViewCell(41, 17)), 13360);
}

// Candles, Christmas candles, orb shines, slaves and moths, at a reset's
// scan; in view a tick's scan leaves them alone.
TEST_F(ViewScan, LayerFourLightsAndMoths)
{
    const SInt32 candle = ViewCell(30, 12), xmas = ViewCell(31, 12), orb = ViewCell(32, 12), slaves = ViewCell(33, 12);
    mainLEVEL.SetPiece(4, candle, 1052);
    mainLEVEL.SetPiece(4, xmas, 8830);
    mainLEVEL.SetPiece(4, orb, 7841);
    mainLEVEL.SetPiece(4, slaves, 4040);
    Stamp(34, 12, 1038);
    ActivateViewSprites(0);
    EXPECT_EQ(CountOn(_FLY), 0);
    EXPECT_EQ(CountOn(_EXTRA), 0);
    EXPECT_EQ(CountOn(_SPEC), 0);
    EXPECT_EQ(SLAVES.present, 0);

    // A candle's lasting glow, centred on its cell, keeps the cell's marker.
    const auto centred = [](const SpriteGH* glow, SInt16 h, SInt16 v) {
        return CentreH(glow->rect) == h && activatortest::CentreV(glow->rect) == v;
    };
    ActivateViewSprites(1);
    auto lights = Extras(glowFRAME_ID);
    ASSERT_EQ(lights.size(), 1u);  // no Christmas
    EXPECT_EQ(lights[0]->markerCell, candle);
    EXPECT_EQ(lights[0]->markerPiece, 1052);
    EXPECT_TRUE(centred(lights[0], 960 + 16, 384 + 16));
    EXPECT_EQ(lights[0]->counter, 0);
    // The orb's shine over its pedestal, the slaves hanging from theirs.
    ASSERT_EQ(CountOn(_SPEC), 1);
    const SpriteGH* shine = nullptr;
    for (UInt32 i = 0; i < _SPEC.Size(); ++i)
        if (_SPEC[i].on) shine = &_SPEC[i];
    EXPECT_EQ(shine->action, orbshineFRAME_ID);
    const Rect pedestal = mainLEVEL.GetPieceRect(orb);
    EXPECT_LE(std::abs(CentreH(shine->rect) - CentreH(pedestal)), 16);  // over its pedestal
    EXPECT_EQ(SLAVES.present, 1);
    const Rect post = mainLEVEL.GetPieceRect(slaves);
    EXPECT_EQ(SLAVES.heads[0].left, post.right - 12);
    EXPECT_EQ(SLAVES.heads[0].top, post.bottom - 6);
    // The moths' generator on the marker's centre, 8 px up, holding the
    // marker while its pair lives.
    ASSERT_EQ(CountOn(_FLY), 2);
    const Generator& moths = _GENER[UInt32(_FLY[15].generator)];
    EXPECT_TRUE(moths.enabled);
    EXPECT_EQ(moths.stampCell, ViewCell(34, 12));
    EXPECT_EQ(moths.pointH, 34 * 32 + 16);
    EXPECT_EQ(moths.pointV, 12 * 32 + 16 - 8);
    EXPECT_EQ(StampAt(34, 12), 0);

    // The Christmas candle lights only in the built-in "Great Hall".
    christmasMODE = 1;
    const UInt8 builtIn = mainLEVEL.builtIn;
    mainLEVEL.builtIn = 1;
    std::memcpy(levelNAME, "Great Hall"_p, 11);
    herotest::AllOff(_EXTRA);
    ActivateViewSprites(1);
    lights = Extras(glowFRAME_ID);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[1]->markerCell, xmas);
    EXPECT_EQ(lights[1]->markerPiece, 8830);
    EXPECT_TRUE(centred(lights[1], 31 * 32 + 32 + 1, 12 * 32 + 32 - 4));
    mainLEVEL.builtIn = builtIn;
    levelNAME[0] = 0;
}

// At midnight the closed gate starts opening, else the open one starts
// closing: the gate sprite takes over from the gate's pieces.
TEST_F(ViewScan, MoonGatesFollowTheClock)
{
    const SInt32 closed = ViewCell(30, 12), open = ViewCell(41, 12);
    struct {
        SInt8 hour, minute;
        SInt32 cell;    // the gate that starts
        SInt8 animDir;  // 1 opening, -1 closing
    } cases[] = {
        {0, 0, closed, 1}, {0, 14, closed, 1}, {0, 15, open, -1}, {23, 59, open, -1}, {1, 5, open, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // Each case from both gates at rest (a started gate clears its pieces).
        DOOR.SetOn(0);
        mainLEVEL.SetPiece(3, closed, 5852);
        mainLEVEL.SetPiece(3, open, 5856);
        gameTIME.Set(c.hour, c.minute, 0);
        ActivateViewSprites(0);
        ASSERT_TRUE(DOOR.on);
        EXPECT_EQ(DOOR.action, moongateFRAME_ID);
        EXPECT_EQ(DOOR.cell, c.cell);
        EXPECT_EQ(DOOR.animDir, c.animDir);
        EXPECT_EQ(mainLEVEL.GetPiece(3, c.cell), 0);
        EXPECT_EQ(mainLEVEL.GetPiece(3, c.cell == closed ? open : closed), c.cell == closed ? 5856 : 5852)
            << "the other gate stays as it is";
    }
    DOOR.SetOn(0);
}

// A drip falls from a dripping water piece in view: its row drawn first,
// then its column.
TEST_F(ViewScan, WaterDripsDrawRowThenColumn)
{
    levelEXTRA.hasWater = 1;
    room.FillMask(3, 6);
    mainLEVEL.maskTable[15940] = 3;
    mainLEVEL.SetPiece(6, ViewCell(30, 12), 15940);
    mainLEVEL.SetPiece(6, ViewCell(41, 12), 15940);  // out of view: no drip
    const UInt32 seed = 4711;
    mainSEED = seed;
    sparktest::AllOff();
    ActivateViewSprites(0);
    // The drip: one white spark at rest, its life 16 less the fade, which
    // draws its angle, its gravity's discarded number and its fade.
    const auto d = Draws(seed, 5);
    const std::vector<sparktest::Burst> drip{{SInt16(960 + (d[1] & 31)), SInt16(384 + 4 + (d[0] & 3)), 1}};
    EXPECT_EQ(sparktest::Bursts(), drip);
    const Spark& spark = _SPARK[1023];
    EXPECT_EQ(int(spark.color.alpha), 16 - int(d[4] & 15));
    EXPECT_EQ(spark.velV, 0);
    EXPECT_EQ(spark.gravity, 1);
    EXPECT_EQ(mainSEED, After(seed, 5));

    // A piece whose wall class there is not 6 drips nothing and draws nothing.
    room.FillMask(3, 200);
    sparktest::AllOff();
    mainSEED = seed;
    ActivateViewSprites(0);
    EXPECT_EQ(sparktest::CountOn(), 0);
    EXPECT_EQ(mainSEED, seed);
}

// Tangled roots: two leaf chances and, for 1548, a grub chance per tick;
// in every leaf the direction is drawn first, then the row, then the column.
TEST_F(ViewScan, TangledRootsDrawInOrder)
{
    levelEXTRA.hasTangledRoots = 1;
    const Rect top = mainLEVEL.GetPieceRect(ViewCell(30, 10));  // the view's top row
    Stamp(30, 10, 1548);

    // A leaf from the top row, falling from just above the view.
    // The leaf itself draws its drift speed after the column.
    UInt32 seed = SeedWhere(6, [](const auto& d) { return d[0] % 1000 == 0 && d[5] % 1100 != 0; });
    mainSEED = seed;
    ActivateViewSprites(0);
    auto d = Draws(seed, 6);
    auto leaves = Extras(leafFRAME_ID);
    ASSERT_EQ(leaves.size(), 1u);
    const SInt8 facing = SInt8(1 - 2 * (d[1] & 1));
    EXPECT_EQ(leaves[0]->facing, facing);
    EXPECT_EQ(leaves[0]->velH, facing * SInt32(d[3] % 4));
    EXPECT_EQ(CentreH(leaves[0]->rect), top.left + (d[2] & 31));
    EXPECT_EQ(activatortest::CentreV(leaves[0]->rect), 320 - 8);
    EXPECT_EQ(mainSEED, After(seed, 6));  // then the second leaf and the grub chances

    // A grub at skill 1: chance 1 in 1000, then no grub chance for 4 s.
    heroFILE.skill = 1;
    seed = SeedWhere(3, [](const auto& d) { return d[0] % 1000 && d[1] % 1000 && d[2] % 1000 == 0; });
    mainSEED = seed;
    ActivateViewSprites(0);
    ASSERT_EQ(pestNum, 35);
    const SpriteGH& grub = _PEST[35];
    EXPECT_TRUE(grub.on);
    EXPECT_EQ(grub.kind, 11);
    EXPECT_EQ(grub.action, grubfallFRAME_ID) << "it drops in";
    EXPECT_EQ(CentreH(grub.rect), top.left + 16);
    EXPECT_EQ(activatortest::CentreV(grub.rect), 320 - 32);
    EXPECT_EQ(grub.generator, -1);
    EXPECT_EQ(grubDelay, GameSecs(4));
    mainSEED = seed;
    ActivateViewSprites(0);
    EXPECT_EQ(grubDelay, GameSecs(4) - 1);
    EXPECT_EQ(mainSEED, After(seed, 2));
    EXPECT_FALSE(_PEST[34].on) << "no second grub";

    // Roots out of view (1549): the second chance drops a leaf anywhere in
    // the cell.
    Stamp(30, 10, 0);
    Stamp(41, 12, 1549);
    const Rect band = mainLEVEL.GetPieceRect(ViewCell(41, 12));
    seed = SeedWhere(2, [](const auto& d) { return d[0] % 1000 && d[1] % 1000 == 0; });
    herotest::AllOff(_EXTRA);
    mainSEED = seed;
    ActivateViewSprites(0);
    d = Draws(seed, 6);
    leaves = Extras(leafFRAME_ID);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0]->facing, 1 - 2 * (d[2] & 1));
    EXPECT_EQ(activatortest::CentreV(leaves[0]->rect), band.top + (d[3] & 31));
    EXPECT_EQ(CentreH(leaves[0]->rect), band.left + (d[4] & 31));
    EXPECT_EQ(mainSEED, After(seed, 6));

    // A reset's scan: one chance of 1 in 40, for roots in view only.
    Stamp(41, 12, 0);
    Stamp(30, 11, 1549);
    const Rect inView = mainLEVEL.GetPieceRect(ViewCell(30, 11));
    seed = SeedWhere(1, [](const auto& d) { return d[0] % 40 == 0; });
    herotest::AllOff(_EXTRA);
    mainSEED = seed;
    ActivateViewSprites(1);
    d = Draws(seed, 5);
    leaves = Extras(leafFRAME_ID);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(activatortest::CentreV(leaves[0]->rect), inView.top + (d[2] & 31));
    EXPECT_EQ(CentreH(leaves[0]->rect), inView.left + (d[3] & 31));
    EXPECT_EQ(mainSEED, After(seed, 5));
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
        PestsOff();
        levelEXTRA.snakeTimer = 0;
        Stamp(30, c.row, c.stamp);
        scrollDIR.v = c.scrollV;
        mainSEED = seed;
        ActivateViewSprites(0);
        Stamp(30, c.row, 0);
        // The chance, then the made pest's facing and frame.
        EXPECT_EQ(mainSEED, After(seed, c.kind ? 3 : 1)) << c.stamp << " row " << c.row;
        const SpriteGH& pest = _PEST[35];
        if (!c.kind) {
            EXPECT_FALSE(pest.on) << c.stamp << " row " << c.row << " moving " << c.scrollV;
            continue;
        }
        ASSERT_TRUE(pest.on) << c.stamp << " row " << c.row << " moving " << c.scrollV;
        EXPECT_EQ(pest.kind, c.kind);
        EXPECT_EQ(pest.generator, -1);
        // Standing on the point, no floor under it.
        EXPECT_EQ(CentreH(pest.rect), 30 * 32 + 16);
        EXPECT_EQ(pest.rect.bottom, c.row * 32 + 16);
        EXPECT_EQ(levelEXTRA.snakeTimer, GameSecs(2));
    }
    // While snakeTimer runs nothing is drawn.
    levelEXTRA.snakeTimer = 5;
    Stamp(30, 9, 1545);
    mainSEED = seed;
    ActivateViewSprites(0);
    EXPECT_EQ(mainSEED, seed);
    EXPECT_FALSE(_PEST[35].on);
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
    // The mosquitoes and birds on, in the order they were made (from the
    // top slot down): kind, centre and action.
    struct Flyer {
        UInt8 kind;
        SInt16 h, v, action;
    };
    static std::vector<Flyer> Flyers()
    {
        std::vector<Flyer> out;
        for (SInt32 i = SInt32(_PEST.Size()) - 1; i >= 0; --i) {
            const SpriteGH& p = _PEST[UInt32(i)];
            if (p.on && (p.kind == 3 || p.kind == 6)) out.push_back({p.kind, CentreH(p.rect), SInt16(p.rect.top + (p.rect.bottom - p.rect.top) / 2), p.action});
        }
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
        PestsOff();
        levelEXTRA.creatureTimer = 0;
        heroFILE.skill = c.skill;
        mainSEED = seed;
        ActivateViewSprites(0);
        EXPECT_EQ(Flyers().size(), c.flyers) << "skill " << int(c.skill) << c.a << c.b << c.c << c.d;
        // Each mosquito draws its frame.
        EXPECT_EQ(mainSEED, After(seed, 6 + int(c.flyers)));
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
        PestsOff();
        levelEXTRA.creatureTimer = 0;
        mainSEED = seed;
        ActivateViewSprites(0);
        const auto flyers = Flyers();
        ASSERT_FALSE(flyers.empty());
        EXPECT_EQ(flyers[0].kind, c.birds ? 6 : 3);
        EXPECT_EQ(flyers[0].h < 640, !c.fromRight);
        // Each mosquito draws its frame, each bird its frame and delay.
        EXPECT_EQ(mainSEED, After(seed, 8 + int(flyers.size()) * (c.birds ? 2 : 1)));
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
        PestsOff();
        levelEXTRA.creatureTimer = 0;
        gameTIME.Set(hour, 59, 0);
        mainSEED = seed;
        ActivateViewSprites(0);
        const auto flyers = Flyers();
        EXPECT_EQ(flyers.empty(), hour < 7 || hour > 16) << int(hour);
        for (const Flyer& f : flyers) EXPECT_EQ(f.action, whitebirdFRAME_ID);
    }

    // A full pest pool: no flyer (none draws its frame), but the timer is set.
    for (UInt32 i = 0; i < _PEST.Size(); ++i) {
        _PEST[i].on = 1;
        _PEST[i].kind = 0;
    }
    gameTIME.Set(12, 0, 0);
    levelEXTRA.creatureTimer = 0;
    mainSEED = seed;
    ActivateViewSprites(0);
    EXPECT_TRUE(Flyers().empty());
    EXPECT_EQ(mainSEED, After(seed, 6));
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
    // The two boss pixmaps take the first two, the last cell's first (in
    // the higher slot); the others keep their stamps.
    const auto last = TakenAt(ViewCell(59, 39)), next = TakenAt(ViewCell(5, 20));
    ASSERT_EQ(last.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(last[0].pool, "henchmen");
    EXPECT_EQ(next[0].pool, "henchmen");
    EXPECT_GT(last[0].slot, next[0].slot);
    EXPECT_EQ(_HENCH[last[0].slot].markerPiece, 1288);
    EXPECT_EQ(_HENCH[next[0].slot].markerPiece, 1543);
    EXPECT_EQ(CountOn(_HENCH), 2);
    EXPECT_EQ(StampAt(7, 7), 1544);
    EXPECT_EQ(StampAt(2, 0), 1032);
    EXPECT_EQ(StampAt(8, 8), 1031);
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
    mutant.markerCell = ViewCell(41, 15);
    mutant.markerPiece = 523;
    heroFILE.skill = 2;
    CheckSpriteBounds(&mutant);
    EXPECT_EQ(mutant.on, 0);
    ActivateViewSprites(0);
    const auto made = TakenAt(ViewCell(41, 15));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].pool, "mutants");
    EXPECT_EQ(_MUTANT[made[0].slot].markerPiece, 523);
    EXPECT_EQ(StampAt(41, 15), 0);
}

}  // namespace
