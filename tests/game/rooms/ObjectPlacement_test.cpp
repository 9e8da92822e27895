// The placement pass of a room reset: the order of its scans, what each
// marker places or sets, the per-room state every pass starts from, the
// offset stamps, the pieces written with their joins, the parked flying
// machine and the vultures backing out of view.
#include "game/rooms/ObjectPlacement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/TextUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "game/bosses/Bosses.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/MechanismPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/Memory.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

// A 20 x 15 cell room (640 x 480) seen through a 320 x 240 view at its
// top-left corner; every frame 32 x 32 unless a test sizes its own.
class Placement : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(32, 32);
        APPL.level = &mainLEVEL;
        savedView = mainLEVEL.viewRect;
        mainLEVEL.viewRect = Rect{0, 0, 240, 320};
        savedSkill = heroFILE.skill;
        Clear();
    }
    void TearDown() override
    {
        Clear();
        heroFILE.skill = savedSkill;
        mainLEVEL.viewRect = savedView;
        laserTIMER = LaserTimer{};
    }
    static void Clear()
    {
        herotest::AllOff(_BOSS);
        herotest::AllOff(_BOSSPOW);
        herotest::AllOff(_LIFT);
        herotest::AllOff(_PEST);
        herotest::AllOff(_ITEM);
        herotest::AllOff(_TRAP);
        herotest::AllOff(_LASER);
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_CLOUD);
        for (UInt32 i = 0; i < _ROPE.Size(); ++i) _ROPE[i].active = 0;
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        for (FreeSprite* f : {&CHAND, &swingBLADE, &CATAPULT, &cataBOWL}) f->Reset();
        FPLACE.on = 0;
        MORVASK.Reset();
        inputsLOCK = 0;  // the villain's placement locks the input
        inMAZE = 0;
        levelEXTRA.fallRoom[0] = 0;
        warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};
        heroFILE.heroData.DeleteChildren();
        levelNAME[0] = 0;
        mainLEVEL.builtIn = 0;
    }
    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }
    static void Put(char layer, SInt16 column, SInt16 row, UInt16 piece)
    {
        mainLEVEL.SetPiece(layer, Cell(column, row), piece);
    }
    static void Stamp(SInt16 column, SInt16 row, UInt16 stamp) { Put(8, column, row, stamp); }
    static Rect CellRect(SInt16 column, SInt16 row) { return mainLEVEL.GetPieceRect(Cell(column, row)); }

    herotest::SavedApplRoom savedAppl;
    RoomFixture room{20, 15};
    SInt8 savedSkill = 0;
    Rect savedView{};
};

// ---------------------------------------------------------------------------
// Offset stamps

TEST_F(Placement, OffsetStampsStackAboveAMarkerAndATopRowMarkerTakesOne)
{
    const Rect r{100, 200, 132, 232};
    Rect moved = r;
    // Nothing beside the marker: 0, the rect unchanged.
    EXPECT_EQ(CheckOffsetStamp(Cell(3, 5), -1, &moved), 0);
    EXPECT_EQ(moved, r);

    // 32 up with 8 up stacked above it, then a gap and one that no longer
    // counts: 40 up.
    Stamp(3, 4, 3346);
    Stamp(3, 3, 2834);
    Stamp(3, 1, 2835);
    EXPECT_EQ(CheckOffsetStamp(Cell(3, 5), -1, &moved), 1);
    EXPECT_EQ(moved, (Rect{60, 200, 92, 232}));

    // Each stamp's distance and direction: 4 left, 8 down, 16 right, 32 up.
    const struct {
        UInt16 stamp;
        SInt16 dh, dv;
    } shifts[] = {{2576, -4, 0}, {2835, 0, 8}, {3089, 16, 0}, {3346, 0, -32}, {2580, 0, 0}, {3348, 0, 0}};
    for (const auto& s : shifts) {
        Stamp(8, 8, s.stamp);
        moved = r;
        EXPECT_EQ(CheckOffsetStamp(Cell(8, 9), -1, &moved), s.dh || s.dv ? 1 : 0) << s.stamp;
        EXPECT_EQ(moved,
                  (Rect{SInt16(r.top + s.dv), SInt16(r.left + s.dh), SInt16(r.bottom + s.dv), SInt16(r.right + s.dh)}))
            << s.stamp;
    }

    // A marker in the top row reads the row below and takes that one stamp
    // only, even with a stamp in its own cell and more stacked below.
    Stamp(10, 1, 2577);  // 4 right
    Stamp(10, 2, 2577);
    moved = r;
    EXPECT_EQ(CheckOffsetStamp(Cell(10, 0), -1, &moved), 1);
    EXPECT_EQ(moved.left, r.left + 4);
    Stamp(10, 0, 2833);  // 8 right in the marker's own cell
    moved = r;
    EXPECT_EQ(CheckOffsetStamp(Cell(10, 0), -1, &moved), 1);
    EXPECT_EQ(moved.left, r.left + 4);

    // A stack reaching the top row ends there (it does not turn back down).
    Stamp(12, 1, 2577);
    Stamp(12, 0, 2577);
    moved = r;
    EXPECT_EQ(CheckOffsetStamp(Cell(12, 2), -1, &moved), 1);
    EXPECT_EQ(moved.left, r.left + 8);

    // Direction 1 reads below; a neighbour outside the room holds nothing.
    Stamp(15, 6, 2579);
    moved = r;
    EXPECT_EQ(CheckOffsetStamp(Cell(15, 5), 1, &moved), 1);
    EXPECT_EQ(moved.top, r.top + 4);
    Stamp(15, 14, 2579);
    moved = r;
    EXPECT_EQ(CheckOffsetStamp(Cell(15, 14), 1, &moved), 0);
    EXPECT_EQ(CheckOffsetStamp(-5, -1, &moved), 0);
    EXPECT_EQ(CheckOffsetStamp(Cell(19, 14) + 1, -1, &moved), 0);
    EXPECT_EQ(moved, r);
}

// ---------------------------------------------------------------------------
// ApplyPiece and ResetObjects

TEST_F(Placement, ApplyPieceKeepsTheWallJoinsOfDoorPieces)
{
    const struct {
        UInt16 old, piece, stored;
    } cases[] = {
        {276, 2955, 2440},  {2440, 2442, 2440}, {2696, 3211, 2696}, {276, 2698, 2696}, {532, 2955, 2439},
        {2439, 2442, 2439}, {532, 3211, 3211},  {2439, 2698, 2698}, {0, 2955, 2955},   {276, 100, 100},
    };
    for (const auto& c : cases) {
        Put(4, 6, 6, c.old);
        ApplyPiece(4, Cell(6, 6), c.piece);
        EXPECT_EQ(mainLEVEL.GetPiece(4, Cell(6, 6)), c.stored) << c.old << " " << c.piece;
    }
    // Outside the room nothing is written.
    ApplyPiece(4, mainLEVEL.NumPieces(), 2955);
    ApplyPiece(4, -1, 2955);
    EXPECT_EQ(mainLEVEL.GetPiece(4, mainLEVEL.NumPieces()), 65535);
}

TEST_F(Placement, ResetObjectsPutsTheParkedFlyingMachineBack)
{
    Stamp(4, 6, 3589);
    Stamp(9, 0, 3589);  // in the top row: no cell above
    ResetObjects();
    EXPECT_EQ(mainLEVEL.GetPiece(4, Cell(4, 5)), 2709);
    EXPECT_EQ(mainLEVEL.GetPiece(4, Cell(4, 6)), 2965);
    EXPECT_EQ(mainLEVEL.GetPiece(4, Cell(9, 0)), 2965);
    EXPECT_EQ(mainLEVEL.GetPiece(4, Cell(9, 14)), 0);  // nothing wrapped round
    EXPECT_EQ(mainLEVEL.GetPiece(4, Cell(5, 6)), 0);
}

// ---------------------------------------------------------------------------
// PlaceObjects: the order of the scans and what each marker calls

// The slots of a pool in use, in the order they were taken (a pool fills
// from its last slot down), each as what `f` says of it.
template <typename T, typename F>
auto TakenInOrder(Array<T>& pool, F f)
{
    std::vector<decltype(f(pool[0]))> out;
    for (SInt32 i = SInt32(pool.Size()) - 1; i >= 0; --i)
        if (SlotInUse(pool[UInt32(i)])) out.push_back(f(pool[UInt32(i)]));
    return out;
}

// What the markers placed, pool by pool, shows the pass's order: lasers
// from the first cell up (each laser's two beams at the emitter it found),
// the throne before the chandelier (which then finds the swinging slot
// taken), then everything else from the last cell down.
TEST_F(Placement, LasersGoFirstCellUpThenTheThroneThenEverythingFromTheLastCellDown)
{
    Stamp(4, 1, 3591);
    Put(7, 6, 1, 140);  // its emitter, to the right
    Stamp(2, 9, 3592);
    Put(7, 0, 9, 908);  // its emitter, to the left
    Stamp(0, 0, 13359);
    Stamp(1, 2, 13358);
    // One cell with a marker in three layers: layer 3, then 6, then 8.
    Put(3, 5, 5, 1320);
    Put(6, 5, 5, 2445);
    Stamp(5, 5, 3332);
    Stamp(6, 6, 3333);
    Stamp(7, 7, 1298);
    Stamp(8, 8, 3584);
    Stamp(9, 9, 3585);
    Stamp(10, 10, 3587);
    Stamp(11, 11, 3588);
    Stamp(12, 12, 3328);
    Stamp(13, 12, 3331);
    Stamp(14, 13, 10051);
    Stamp(15, 13, 10052);
    Stamp(16, 13, 3586);  // no marker of this pass

    PlaceObjects();
    auto column = [](const Rect& r) { return SInt32(CentreX(r) / 32); };
    std::vector<SInt32> beams;
    for (UInt32 i = 0; i < _LASER.Size(); ++i)
        if (_LASER[i].on) beams.push_back(_LASER[i].homeIndex);
    EXPECT_EQ(beams, (std::vector<SInt32>{Cell(6, 1), Cell(6, 1), Cell(0, 9), Cell(0, 9)}));
    EXPECT_EQ(CHAND.state[0], 31) << "the throne, not the chandelier";
    // The traps: the pounders right to left, the flag, the gears, and the
    // trap door hung on its marker cell's right edge.
    using Trap = std::pair<SInt32, SInt32>;
    EXPECT_EQ(TakenInOrder(_TRAP, [&](const SpriteGH& t) { return Trap{t.action, column(t.rect)}; }),
              (std::vector<Trap>{{pounderFRAME_ID, 15},
                                 {pounderFRAME_ID, 14},
                                 {flagFRAME_ID, 8},
                                 {gearsFRAME_ID, 6},
                                 {trapdoorFRAME_ID, 6}}));
    EXPECT_EQ(TakenInOrder(_ROPE, [](const FreeSprite& r) { return SInt32(r.motion[0] / 32); }),
              (std::vector<SInt32>{13, 12}));
    EXPECT_EQ(TakenInOrder(_EXTRA, [&](const SpriteGH& e) { return Trap{e.action, column(e.rect)}; }),
              (std::vector<Trap>{{cogwheelFRAME_ID, 11}}));
    EXPECT_EQ(swingBLADE.active, 1);
    EXPECT_EQ(TakenInOrder(_CLOUD, [&](const SpriteGH& c) { return column(c.rect); }), (std::vector<SInt32>{9}));
    EXPECT_EQ(TakenInOrder(_GENER, [](const Generator& g) { return g.pointH; }),
              (std::vector<SInt16>{CentreX(CellRect(7, 7))}));
    EXPECT_EQ(CATAPULT.active, 1);
    EXPECT_EQ(TakenInOrder(_LIFT, [](const SpriteGH& l) { return SInt32(l.action); }),
              (std::vector<SInt32>{chainliftFRAME_ID, chainliftFRAME_ID}));
}

TEST_F(Placement, LiftsPlatformsFoundSecretsAndTheVillainGoToTheirOwners)
{
    const struct {
        SInt16 column;
        UInt16 stamp;
        SInt16 action;  // what takes a lift slot; 0 none
        SInt16 shift;   // a sliding platform's shift from its cell
    } lifts[] = {
        {0, 2304, platformFRAME_ID, 0},
        {1, 2309, treeliftFRAME_ID, 0},
        {2, 2560, platformFRAME_ID, 0},
        {3, 2565, treeliftFRAME_ID, 0},
        {4, 2826, slideplatFRAME_ID, 0},
        {5, 2827, slideplatFRAME_ID, -2},
        {6, 2828, slideplatFRAME_ID, 2},
        {7, 2829, slideplatFRAME_ID, 0},
        {8, 2830, slideplatFRAME_ID, -2},
        {9, 2831, slideplatFRAME_ID, 2},
        {10, 2310, 0, 0},
    };
    for (const auto& l : lifts) Stamp(l.column, 3, l.stamp);
    // Secret covers in layer 5: the hero found the ones at (2, 8) and (6, 8)
    // but (6, 8) has no cover any more; (4, 8) is not found yet.
    CToPStr("Crypt", levelNAME);
    Put(5, 2, 8, 700);
    Put(5, 4, 8, 700);
    heroFILE.SaveSecret(levelNAME, Cell(2, 8));
    heroFILE.SaveSecret(levelNAME, Cell(6, 8));
    Put(6, 12, 9, 12080);
    Put(6, 3, 9, 12080);

    PlaceObjects();
    EXPECT_EQ(mainLEVEL.GetPiece(5, Cell(2, 8)), 0) << "the found secret is open";
    EXPECT_EQ(mainLEVEL.GetPiece(5, Cell(4, 8)), 700);
    // The throne tops of the villain's cells (below row 3, so placed first),
    // each centred on its cell's right edge; then row 3 from the right, each
    // lift on its marker cell.
    using Lift = std::pair<SInt32, SInt32>;  // action, left edge
    std::vector<Lift> expected{{mvthroneTopFRAME_ID, CellRect(12, 9).right - 16},
                               {mvthroneTopFRAME_ID, CellRect(3, 9).right - 16}};
    for (auto l = std::rbegin(lifts); l != std::rend(lifts); ++l)
        if (l->action) expected.push_back(Lift{l->action, CellRect(l->column, 3).left + l->shift});
    EXPECT_EQ(TakenInOrder(_LIFT, [](const SpriteGH& l) { return Lift{l.action, l.rect.left}; }), expected);
    // The one villain sits on the throne placed last.
    EXPECT_TRUE(MORVASK.on);
    EXPECT_EQ(MORVASK.cell, Cell(3, 9));
    EXPECT_EQ(MORVASK.action, mvsitFRAME_ID);
}

TEST_F(Placement, TheHarderSkillsAddVulturesAndSpikes)
{
    const UInt16 stamps[] = {263, 264, 519, 520, 775, 776, 1024, 1280, 1536};
    for (SInt16 i = 0; i < SInt16(std::size(stamps)); ++i) Stamp(SInt16(2 * i), 12, stamps[i]);
    const struct {
        SInt8 skill;
        UInt8 vultures, spikes;
    } cases[] = {{kSkillNovice, 2, 1}, {kSkillBeginner, 2, 1}, {kSkillIntermediate, 4, 2}, {kSkillAdvanced, 6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.skill));
        Clear();
        heroFILE.skill = c.skill;
        PlaceObjects();
        EXPECT_EQ(vultCount, c.vultures);
        UInt8 spikes = 0;
        for (UInt32 i = 0; i < _TRAP.Size(); ++i) spikes = UInt8(spikes + _TRAP[i].on);
        EXPECT_EQ(spikes, c.spikes);
    }
}

TEST_F(Placement, ATrophyCountsTheTrophyPiecesInItsCellAndAfterIt)
{
    for (SInt16 n : {1, 5, 9}) Put(2, n, n, 17869);
    Stamp(12, 12, 10);
    Stamp(5, 5, 10);
    Stamp(0, 0, 10);
    PlaceObjects();
    auto number = [](SInt32 cell) {
        for (UInt32 i = 0; i < _ITEM.Size(); ++i)
            if (_ITEM[i].on && _ITEM[i].homeIndex == cell) return SInt16(_ITEM[i].counter);
        ADD_FAILURE() << "no trophy at " << cell;
        return SInt16(-100);
    };
    EXPECT_EQ(number(Cell(12, 12)), -1);
    EXPECT_EQ(number(Cell(5, 5)), 1);
    EXPECT_EQ(number(Cell(0, 0)), 2);
}

// ---------------------------------------------------------------------------
// PlaceObjects: the per-room state

TEST_F(Placement, MarkersSetTheRoomsFlagsZonesAndLimitsAndEachPassStartsAfresh)
{
    Put(7, 4, 2, 4238);  // tower clock
    Stamp(2, 8, 1800);   // left warp: the last cell's shapes it
    Stamp(5, 3, 1800);   // and the other only reaches higher
    Stamp(17, 4, 1801);  // right warp
    Stamp(0, 1, 1035);   // flyer kinds 1 and 3
    Stamp(1, 1, 1037);
    Stamp(6, 7, 2566);   // flyer zone's left
    Stamp(15, 2, 2567);  // and right
    Stamp(7, 1, 1551);   // night ambience
    Stamp(3, 5, 2821);   // vultures' left limit,
    Stamp(3, 4, 3344);   // 32 px further left
    Stamp(10, 5, 2822);  // right limit
    Stamp(12, 9, 2823);  // bottom limit,
    Stamp(12, 8, 2835);  // 8 px lower
    Stamp(9, 12, 2574);  // a fall lands in "Kitchen"
    laserTIMER.on = 1;
    laserTIMER.current = 3;
    laserTIMER.count = 4;
    levelEXTRA.flyerKind[1] = 1;
    levelEXTRA.smallEcho = 1;
    clockON = 0;
    vultCount = 5;

    PlaceObjects();
    EXPECT_EQ(clockON, 1);
    EXPECT_EQ(clockRECT, (Rect{52, 132, 108, 188}));
    EXPECT_EQ(warpRectLEFT, (Rect{96, -288, 288, 64}));
    EXPECT_EQ(warpRectRIGHT, (Rect{128, 576, 160, 928}));
    EXPECT_EQ(levelEXTRA.flyerKind[0], 1);
    EXPECT_EQ(levelEXTRA.flyerKind[1], 0);
    EXPECT_EQ(levelEXTRA.flyerKind[2], 1);
    EXPECT_EQ(levelEXTRA.flyerZone, (Rect{0, 192, 480, 512}));
    EXPECT_EQ(levelEXTRA.ambientOn, 1);
    EXPECT_EQ(levelEXTRA.smallEcho, 0);
    EXPECT_EQ(vultMaxLeft, 64);
    EXPECT_EQ(vultMaxRight, 352);
    EXPECT_EQ(vultMaxBottom, 328);
    EXPECT_EQ(vultCount, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(levelEXTRA.fallRoom + 1), levelEXTRA.fallRoom[0]), "Kitchen");
    EXPECT_EQ(laserTIMER.on, 0);
    EXPECT_EQ(laserTIMER.current, 0);
    EXPECT_EQ(laserTIMER.count, 0);

    // A pass over the room without its markers starts from the defaults,
    // but for the fall room, which only entering a room empties.
    for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
        mainLEVEL.SetPiece(7, cell, 0);
        mainLEVEL.SetPiece(8, cell, 0);
    }
    PlaceObjects();
    EXPECT_EQ(clockON, 0);
    EXPECT_EQ(warpRectLEFT, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(warpRectRIGHT, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(levelEXTRA.flyerKind[0] + levelEXTRA.flyerKind[2], 0);
    EXPECT_EQ(levelEXTRA.flyerZone, mainLEVEL.bounds);
    EXPECT_EQ(levelEXTRA.ambientOn, 0);
    EXPECT_EQ(vultMaxLeft, 0);
    EXPECT_EQ(vultMaxRight, 640);
    EXPECT_EQ(vultMaxBottom, 480);
    EXPECT_EQ(levelEXTRA.fallRoom[0], 7);
}

TEST_F(Placement, TheLargeEchoWinsOverTheSmallOne)
{
    const EchoInfo savedEcho = s_echoINFO;
    const UInt8 savedFlag = soundECHO;
    const struct {
        bool big, small;
        UInt8 on;
        SInt32 delay1, delay2;
        SInt16 power1;
    } cases[] = {
        {true, true, 1, 17000, 11000, 25},
        {false, true, 1, 11000, 5000, 20},
        {true, false, 1, 17000, 11000, 25},
        {false, false, 0, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.big * 2 + c.small);
        Stamp(0, 0, c.big ? 1552 : 0);
        Stamp(1, 0, c.small ? 1554 : 0);
        s_echoINFO.delay1 = s_echoINFO.delay2 = -1;
        s_echoINFO.power1 = -1;
        soundECHO = 7;
        PlaceObjects();
        EXPECT_EQ(soundECHO, c.on);
        EXPECT_EQ(s_echoINFO.delay1, c.delay1);
        EXPECT_EQ(s_echoINFO.delay2, c.delay2);
        EXPECT_EQ(s_echoINFO.power1, c.power1);
        if (c.on) {
            EXPECT_EQ(s_echoINFO.power2, 15);
        }
    }
    s_echoINFO = savedEcho;
    soundECHO = savedFlag;
}

TEST_F(Placement, ARoomWithoutALoopStampStopsThePreviousRoomsLoopAndOneWithTheClockKeepsIt)
{
    // The clock loop as the previous reset left it loaded.
    CToPStr("Loops/Clock.aiff", backgroundSND.name);
    Handle loop = mac::NewHandle(16);
    backgroundSND.sampleHandle = loop;
    Stamp(3, 3, 1553);
    PlaceObjects();
    EXPECT_EQ(backgroundSND.sampleHandle, loop) << "kept, not loaded again";
    Stamp(3, 3, 0);
    PlaceObjects();
    EXPECT_EQ(backgroundSND.sampleHandle, nullptr);
}

// ---------------------------------------------------------------------------
// PlaceObjects: the objects it makes itself

TEST_F(Placement, TheSkullJawHangsInTheFireplaceRoomAndOpensWithAllOrbsInAnteRoomLl)
{
    skulljawFRAME[0].setFrame(0, 0, 100, 60);
    // Ten orbs on their pedestals.
    for (SInt16 c = 0; c < 10; ++c) Put(4, c, 14, c % 2 ? 8096 : 8097);
    const struct {
        const char* name;
        UInt8 builtIn;
        SInt16 top;
        UInt16 pieces;  // the first of the two layer-3 pieces written
    } cases[] = {
        {"Fireplace", 1, 234, 0},
        {"Ante Room ll", 1, 308, 17893},
        {"Ante Room ll", 0, 234, 0},  // a custom room of that name
        {"Ante Room LL", 1, 234, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.builtIn ? " built in" : " custom"));
        herotest::AllOff(_BOSS);
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) mainLEVEL.SetPiece(3, cell, 0);
        CToPStr(c.name, levelNAME);
        mainLEVEL.builtIn = c.builtIn;
        FPLACE.on = 1;
        PlaceObjects();
        const Boss& jaw = _BOSS[2];
        ASSERT_EQ(jaw.on, 1);
        EXPECT_EQ(jaw.action, skulljawFRAME_ID);
        EXPECT_EQ(jaw.rect, (Rect{c.top, 270, SInt16(c.top + 60), 370}));
        EXPECT_EQ(jaw.auxRect, (Rect{234, 270, 294, 370}));
        EXPECT_EQ(jaw.vDirection, 1);
        // The cell under (286, 324) is (8, 10).
        EXPECT_EQ(mainLEVEL.GetPiece(3, Cell(8, 10)), c.pieces);
        EXPECT_EQ(mainLEVEL.GetPiece(3, Cell(9, 10)), c.pieces ? c.pieces + 1 : 0);
    }
    // Not the fireplace room, or no free boss slot: no jaw.
    herotest::AllOff(_BOSS);
    FPLACE.on = 0;
    PlaceObjects();
    EXPECT_EQ(_BOSS[2].on, 0);
    FPLACE.on = 1;
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) _BOSS[i].on = 1, _BOSS[i].action = 0;
    PlaceObjects();
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) EXPECT_EQ(_BOSS[i].action, 0);
}

TEST_F(Placement, TheRockLiftAndThePrincesShipTakeTheirPoolsHighestFreeSlot)
{
    rockliftFRAME[0].setFrame(0, 0, 48, 20);
    shipsideFRAME[0].setFrame(0, 0, 50, 30);
    Stamp(7, 9, 3590);
    Stamp(7, 8, 2578);  // 4 px up
    Stamp(9, 6, 19125);
    _BOSSPOW[99].on = 1;
    _LIFT[15].on = 0;

    PlaceObjects();
    // The lift: the frame's width about the cell's centre, its height up
    // from the cell's bottom, then moved by the offset stamp; standing on
    // it is off until its switch fires.
    const SpriteGH& lift = _LIFT[15];
    ASSERT_EQ(lift.on, 1);
    EXPECT_EQ(lift.action, rockliftFRAME_ID);
    EXPECT_EQ(lift.rect, (Rect{296, 216, 316, 264}));
    EXPECT_EQ(lift.clipRect, lift.rect);
    EXPECT_EQ(lift.solid, 0);
    EXPECT_EQ(lift.held, 0);  // no switch-action stamp beside it

    // The ship: bottom-right on the cell's, 8 px up, bobbing about its
    // centre in 24.8.
    const SpriteGH& ship = _BOSSPOW[98];
    ASSERT_EQ(ship.on, 1);
    EXPECT_EQ(ship.action, shipsideFRAME_ID);
    EXPECT_EQ(ship.rect, (Rect{186, 270, 216, 320}));
    EXPECT_EQ(ship.timer2, 1);
    EXPECT_EQ(ship.speed, 128);
    EXPECT_EQ(ship.velV, 16);
    EXPECT_EQ(ship.posH, 295 * 256);
    EXPECT_EQ(ship.posV, 201 * 256);
    EXPECT_EQ(ship.pixMap, aldousPMAP);

    // With a switch-action stamp beside it (here below: nothing above) the
    // lift starts sunk by its own height, held until that action fires.
    Stamp(7, 8, 0);
    Stamp(7, 10, 1803);
    herotest::AllOff(_LIFT);
    herotest::AllOff(_BOSSPOW);
    PlaceObjects();
    EXPECT_EQ(lift.rect, (Rect{320, 216, 340, 264}));
    EXPECT_EQ(lift.clipRect, (Rect{300, 216, 320, 264}));
    EXPECT_EQ(lift.held, 1);
    EXPECT_EQ(lift.switchNumber, 2);
    EXPECT_EQ(lift.solid, 0);

    // Full pools: nothing more is made.
    for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = 1, _LIFT[i].action = 0;
    for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) _BOSSPOW[i].on = 1, _BOSSPOW[i].action = 0;
    PlaceObjects();
    for (UInt32 i = 0; i < _LIFT.Size(); ++i) EXPECT_EQ(_LIFT[i].action, 0);
    for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) EXPECT_EQ(_BOSSPOW[i].action, 0);
}

// ---------------------------------------------------------------------------
// PlaceObjects: the vultures back out of view

class VultureBackOff : public Placement {
protected:
    SpriteGH& Vulture(UInt32 slot, const Rect& r, SInt32 dh, SInt32 dv)
    {
        SpriteGH& v = _PEST[slot];
        v.Reset();
        v.on = v.alive = 1;
        v.kind = 5;
        v.rect = r;
        v.velH = dh;
        v.velV = dv;
        return v;
    }
};

TEST_F(VultureBackOff, EveryVultureMovesEachPassUntilNoneIsInView)
{
    // In view at (100, 100): three passes of 40 take it out past the
    // top-left corner. The one outside moves three times too; its speed is
    // taken as 16 bits. A pest of another kind stays.
    SpriteGH& seen = Vulture(10, Rect{100, 100, 120, 120}, 40, 40);
    SpriteGH& away = Vulture(3, Rect{100, 400, 120, 420}, 65536 - 40, 0);
    SpriteGH& rat = Vulture(20, Rect{100, 100, 120, 120}, 40, 40);
    rat.kind = 4;
    PlaceObjects();
    EXPECT_EQ(seen.rect, (Rect{-20, -20, 0, 0}));
    EXPECT_EQ(away.rect, (Rect{100, 520, 120, 540}));
    EXPECT_EQ(rat.rect, (Rect{100, 100, 120, 120}));
    EXPECT_EQ(seen.alive, 0);
    EXPECT_EQ(away.alive, 0);
    EXPECT_EQ(rat.alive, 1);

    // In the hedge maze they stay where they were placed.
    inMAZE = 1;
    Vulture(10, Rect{100, 100, 120, 120}, 40, 40);
    PlaceObjects();
    EXPECT_EQ(seen.rect, (Rect{100, 100, 120, 120}));
    EXPECT_EQ(seen.alive, 1);
}

TEST_F(VultureBackOff, AVultureStandingStillInViewEndsTheBackOffAfter64Passes)
{
    const SpriteGH& still = Vulture(0, Rect{50, 50, 70, 70}, 0, 0);
    const SpriteGH& moving = Vulture(1, Rect{300, 600, 320, 620}, -1, 0);
    PlaceObjects();
    EXPECT_EQ(still.rect, (Rect{50, 50, 70, 70}));
    EXPECT_EQ(moving.rect.left, 600 + 64);
}

// ---------------------------------------------------------------------------
// Rooms of more than 32,767 cells

TEST(PlacementCells, EveryScanReachesCellsPast32767)
{
    herotest::SavedApplRoom saved;
    RoomFixture room(250, 160);  // 40,000 cells, 8,000 x 5,120 px
    APPL.level = &mainLEVEL;
    herotest::AllOff(_LASER);
    herotest::AllOff(_TRAP);
    herotest::AllOff(_LIFT);
    CHAND.Reset();
    const SInt32 last = mainLEVEL.NumPieces() - 1;
    mainLEVEL.SetPiece(8, 33000, 3591);
    mainLEVEL.SetPiece(7, 33001, 140);  // the laser's emitter
    mainLEVEL.SetPiece(8, 38000, 13359);
    mainLEVEL.SetPiece(8, 35000, 3332);
    mainLEVEL.SetPiece(8, last, 3589);
    mainLEVEL.SetPiece(8, 39000, 3333);
    mainLEVEL.SetPiece(8, 39000 - 250, 3347);  // 32 px down for the gears' marker

    PlaceObjects();
    EXPECT_EQ(_LASER[0].on, 1);
    EXPECT_EQ(_LASER[0].homeIndex, 33001);
    EXPECT_EQ(CHAND.active, 1);  // the throne
    EXPECT_EQ(CHAND.state[0], 31);
    // The gears under their marker, the chain lifts either side of theirs.
    const Rect gearsCell = mainLEVEL.GetPieceRect(39000), chainsCell = mainLEVEL.GetPieceRect(35000);
    const UInt32 top = _TRAP.Size() - 1;
    EXPECT_EQ(_TRAP[top].action, gearsFRAME_ID);
    EXPECT_EQ(CentreX(_TRAP[top].rect), CentreX(gearsCell));
    std::vector<SInt32> lifts;
    for (UInt32 i = 0; i < _LIFT.Size(); ++i)
        if (_LIFT[i].on) lifts.push_back(CentreX(_LIFT[i].homeRect) - CentreX(chainsCell));
    EXPECT_EQ(lifts.size(), 2u);
    for (SInt32 offset : lifts) EXPECT_EQ(std::abs(offset), 18);
    EXPECT_EQ(mainLEVEL.GetPiece(4, last), 2965);
    EXPECT_EQ(mainLEVEL.GetPiece(4, last - 250), 2709);
    Rect r = mainLEVEL.GetPieceRect(39000);
    const SInt16 cellTop = r.top;
    EXPECT_EQ(CheckOffsetStamp(39000, -1, &r), 1);
    EXPECT_EQ(r.top, cellTop + 32);
    herotest::AllOff(_LASER);
    herotest::AllOff(_TRAP);
    herotest::AllOff(_LIFT);
    CHAND.Reset();
    laserTIMER = LaserTimer{};
}

}  // namespace
