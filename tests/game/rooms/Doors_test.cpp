// Doors, locks and moon gates: what their starters write into the room at
// once, what the door animation writes when each comes to rest and on which
// tick, and the sounds heard on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/gfx/Frames.h"
#include "engine/rooms/Levels.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/rooms/Doors.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/Memory.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/platform/FileTestSupport.h"

namespace {

constexpr SInt16 kDoorColumns = 20, kDoorRows = 14;

SInt32 DoorCell(SInt32 column, SInt32 row)
{
    return row * kDoorColumns + column;
}

// Mask tiles: exit class from 8 px into the cell, exit class all over.
constexpr SInt16 kExitFromEight = 1, kExitAll = 2;
constexpr UInt8 kExitClass = 8;

// The sounds a door can make, each a short block a voice can take.
SndCommand2* const kDoorSounds[] = {&doorSND[0],  &doorSND[1],    &handleSND,    &gateSND[0],
                                    &gateSND[1], &dbridgeSND[0], &dbridgeSND[1]};

// A 20 x 14 room with the frames and voices the doors use: every door frame
// 40 x 96 (so a shutting door's rect finds its lock-side cell, as the
// pictures' sizes do in the game), the bolt's and the others' 16 x 16; two
// voices that keep what was started on them until Heard() takes it.
class DoorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLevel = APPL.level;
        APPL.level = &mainLEVEL;
        for (SInt8 layer = 0; layer < 9; ++layer)
            for (SInt32 c = 0; c < kDoorColumns * kDoorRows; ++c) Put(layer, c, 0);
        SetupFrames();
        Size(doorFRAME, 40, 96);
        Size(squaredoorFRAME, 16, 16);
        Size(boltFRAME, 16, 16);
        Size(moongateFRAME, 16, 16);
        Size(drawbridgeFRAME, 16, 16);
        room.PaintMask(kExitFromEight, [](int x, int) { return UInt8(x >= 8 ? kExitClass : 0); });
        room.FillMask(kExitAll, kExitClass);
        for (SpriteGH* s : {&DOOR, &BOLT, &BARRIER}) {
            s->Reset();
            s->SetOn(0);
        }
        savedInfo = heroFILE.info;
        heroFILE.info = HeroInfo{};
        savedExtra.rightLock = levelEXTRA.rightLock;
        savedExtra.startSwitch = levelEXTRA.startSwitch;
        levelEXTRA.startSwitch.ManualInit(8);
        savedHero = {HERO.action, HERO.nextAction, HERO.prevAction, HERO.stepCount, HERO.animDir, HERO.actionCode};

        savedAudio = audioPREFS;
        audioPREFS.soundOn = 1;
        audioPREFS.numChans = 2;
        savedMain = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        for (int i = 0; i < 2; ++i) {
            savedVoices[i] = sndCHAN[i];
            sndCHAN[i] = &voices[i];
        }
        for (SndCommand2* s : kDoorSounds) {
            savedSamples.push_back(s->sampleHandle);
            s->sampleHandle = mac::NewHandleClear(64);
        }
    }

    void TearDown() override
    {
        for (MixerChannel& v : voices) v.Stop();
        for (int i = 0; i < 2; ++i) sndCHAN[i] = savedVoices[i];
        ForgetVoices(std::data(voices), std::size(voices));
        for (size_t i = 0; i < std::size(kDoorSounds); ++i) {
            mac::DisposeHandle(kDoorSounds[i]->sampleHandle);
            kDoorSounds[i]->sampleHandle = savedSamples[i];
            kDoorSounds[i]->param2 = 0;
        }
        savedSamples.clear();
        audioPREFS = savedAudio;
        mainRECT = savedMain;
        for (SpriteGH* s : {&DOOR, &BOLT, &BARRIER}) {
            s->Reset();
            s->SetOn(0);
        }
        heroFILE.info = savedInfo;
        levelEXTRA.rightLock = savedExtra.rightLock;
        levelEXTRA.startSwitch = savedExtra.startSwitch;
        HERO.action = savedHero[0];
        HERO.nextAction = savedHero[1];
        HERO.prevAction = savedHero[2];
        HERO.stepCount = savedHero[3];
        HERO.animDir = SInt8(savedHero[4]);
        HERO.actionCode = UInt16(savedHero[5]);
        APPL.level = savedLevel;
    }

    template <size_t N>
    static void Size(Frame (&frames)[N], SInt16 w, SInt16 h)
    {
        for (Frame& f : frames) f.setFrame(0, 0, w, h);
    }

    static UInt16 Piece(SInt8 layer, SInt32 cell) { return mainLEVEL.GetPiece(char(layer), cell); }
    static void Put(SInt8 layer, SInt32 cell, UInt16 piece) { mainLEVEL.SetPiece(char(layer), cell, piece); }

    // The sounds started since the last call; the voices are free again.
    std::vector<SndCommand2*> Heard()
    {
        std::vector<SndCommand2*> heard;
        for (MixerChannel& v : voices) {
            if (v.CurrentSound()) heard.push_back(v.CurrentSound());
            v.Stop();
        }
        return heard;
    }

    // A door's layers 3, 4 and 8 as they are.
    static std::array<std::vector<UInt16>, 3> Layers()
    {
        std::array<std::vector<UInt16>, 3> out;
        const SInt8 layers[] = {3, 4, 8};
        for (int i = 0; i < 3; ++i)
            for (SInt32 c = 0; c < kDoorColumns * kDoorRows; ++c) out[size_t(i)].push_back(Piece(layers[i], c));
        return out;
    }

    // A closed two-wide door whose top-left cell is d, with the exit opening
    // behind it (from 8 px into d) in layer 1.
    static void ClosedTwoWideDoor(SInt32 d)
    {
        const UInt16 closed[3][2] = {{3142, 3143}, {3398, 3399}, {3654, 3655}};
        for (SInt32 row = 0; row < 3; ++row)
            for (SInt32 column = 0; column < 2; ++column) {
                Put(3, d + row * kDoorColumns + column, closed[row][column]);
                Put(1, d + row * kDoorColumns + column, UInt16((column == 0 ? kExitFromEight : kExitAll) + 1));
            }
        mainLEVEL.maskTable[kExitFromEight + 1] = kExitFromEight;
        mainLEVEL.maskTable[kExitAll + 1] = kExitAll;
    }

    // The rails of a locked two-wide door at d, as the room build lays them;
    // `upperEnd` and `lowerEnd` stand at d + 2 in rows 1 and 2.
    static void Rails(SInt32 d, UInt16 upperEnd, UInt16 lowerEnd)
    {
        Put(4, d + kDoorColumns - 1, 2952);
        Put(4, d + kDoorColumns, 2953);
        Put(4, d + kDoorColumns + 1, 2954);
        Put(4, d + kDoorColumns + 2, upperEnd);
        Put(4, d + 2 * kDoorColumns, 3209);
        Put(4, d + 2 * kDoorColumns + 1, 3210);
        Put(4, d + 2 * kDoorColumns + 2, lowerEnd);
    }

    RoomFixture room{kDoorColumns, kDoorRows};
    MixerChannel voices[2];

private:
    Level* savedLevel = nullptr;
    HeroInfo savedInfo{};
    struct {
        SInt8 rightLock = 0;
        Array<UInt8> startSwitch;
    } savedExtra;
    std::array<SInt32, 6> savedHero{};
    AudioPrefs savedAudio{};
    Rect savedMain{};
    MixerChannel* savedVoices[2]{};
    std::vector<Handle> savedSamples;
};

// The door of the lock tests: top-left cell (5, 4), its lock-side cell
// (6, 5) holding the handle 3399 and, over it, the rail 2954.
constexpr SInt32 kDoor = 4 * kDoorColumns + 5;
constexpr SInt32 kLock = kDoor + kDoorColumns + 1;

// A key in the right lock: the bolt slides back over eight ticks, the door
// opens over the next eight, and the door's place takes the keyed pieces
// with the lock left open beside it; the bolt is off at the end. A key in
// any other lock only sends the hero back to standing.
TEST_F(DoorsTest, TheRightKeyUnlocksAndOpensTheDoorAWrongOneOnlyStandsTheHero)
{
    const struct {
        UInt16 choice;  // the marker up and left of the lock (0 none)
        SInt8 rightLock;
        bool opens;
    } cases[] = {{0, 2, true}, {2058 + 1, 1, true}, {2058 + 4, 4, true}, {2058 + 2, 1, false}, {2058, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        TearDown();
        SetUp();
        ClosedTwoWideDoor(kDoor);
        Rails(kDoor, 2955, 3211);
        Put(8, kLock, 2886);
        Put(8, kLock - kDoorColumns - 1, c.choice);
        levelEXTRA.rightLock = c.rightLock;
        heroFILE.info.lockMode = 1;
        HERO.nextAction = HERO.prevAction = HERO.stepCount = 0;
        HERO.animDir = 1;
        HERO.actionCode = 0;
        const auto before = Layers();

        OpenLock(kLock);

        if (!c.opens) {
            EXPECT_EQ(HERO.nextAction, standFRAME_ID);
            EXPECT_EQ(HERO.prevAction, reachpocketFRAME_ID);
            EXPECT_EQ(HERO.animDir, -1);
            EXPECT_EQ(HERO.stepCount, 0);
            EXPECT_EQ(HERO.actionCode, 202);
            for (int t = 0; t < 20; ++t) AnimateDoor();
            EXPECT_FALSE(BOLT.on);
            EXPECT_FALSE(DOOR.on);
            EXPECT_TRUE(Layers() == before) << "a refused key changes no piece";
            EXPECT_TRUE(Heard().empty());
            continue;
        }
        EXPECT_EQ(HERO.nextAction, 0);
        // The rails left of the lock go, the open lock takes the lock's cells.
        EXPECT_EQ(Piece(4, kLock - 2), 0);
        EXPECT_EQ(Piece(4, kLock - 1), 0);
        EXPECT_EQ(Piece(4, kLock + kDoorColumns - 1), 0);
        EXPECT_EQ(Piece(4, kLock), 2441);
        EXPECT_EQ(Piece(4, kLock + 1), 2442);
        EXPECT_EQ(Piece(4, kLock + kDoorColumns), 2697);
        EXPECT_EQ(Piece(4, kLock + kDoorColumns + 1), 2698);
        EXPECT_EQ(Piece(8, kLock), 0);
        ASSERT_TRUE(BOLT.on);

        for (int t = 1; t <= 8; ++t) {
            AnimateDoor();
            EXPECT_EQ(BOLT.frameIndex, 8 - t) << t;
            EXPECT_FALSE(DOOR.on) << t;
        }
        Heard();
        for (int t = 9; t <= 16; ++t) {
            AnimateDoor();
            EXPECT_EQ(bool(DOOR.on), t < 16) << t;
            if (t == 9) {
                EXPECT_EQ(Heard(), std::vector<SndCommand2*>{&doorSND[0]});
                EXPECT_EQ(Piece(3, kLock), 0) << "the door leaves its cells as it starts";
            }
        }
        EXPECT_FALSE(BOLT.on);
        const struct {
            SInt32 column, row;
            UInt16 piece;
        } keyed[] = {{-2, -2, 2949}, {-2, -1, 3205}, {-2, 0, 3461}, {-1, -2, 2950},
                     {-1, -1, 3206}, {-1, 0, 3462},  {-1, 1, 3718}};
        for (const auto& k : keyed) EXPECT_EQ(Piece(4, kLock + k.row * kDoorColumns + k.column), k.piece);
        for (SInt32 row = -1; row <= 1; ++row) {
            EXPECT_EQ(Piece(3, kLock + row * kDoorColumns - 1), 0) << "no open door is laid over the keyed one";
            EXPECT_EQ(Piece(3, kLock + row * kDoorColumns), 0);
        }
        EXPECT_EQ(Piece(4, kLock + 1), 2442) << "the open lock stays";
    }
}

// The door the hero comes in by shuts behind him in eight ticks and locks
// itself nine ticks later, the handle heard once, on the bolt's frame 7; the
// rails come back, merged with the wall end they stand on.
TEST_F(DoorsTest, ADoorClosedWithItsLockShutsThenLocks)
{
    ClosedTwoWideDoor(kDoor);
    Put(4, kDoor + kDoorColumns + 2, 276);  // a wall end right of the lock

    CloseDoor(kDoor, 2886);

    for (SInt32 row = 0; row < 3; ++row) {
        EXPECT_EQ(Piece(3, kDoor + row * kDoorColumns), 0);
        EXPECT_EQ(Piece(3, kDoor + row * kDoorColumns + 1), 0);
    }
    // The lock waits open, found from the exit opening.
    EXPECT_EQ(Piece(4, kLock), 2441);
    EXPECT_EQ(Piece(4, kLock + 1), 2440) << "2442 over 276";
    EXPECT_EQ(Piece(4, kLock + kDoorColumns), 2697);
    EXPECT_EQ(Piece(4, kLock + kDoorColumns + 1), 2698);
    ASSERT_TRUE(BOLT.on);
    EXPECT_EQ(BOLT.frameIndex, 0);
    EXPECT_EQ(BOLT.cell, kDoor);

    std::vector<int> closeHeard, handleHeard;
    for (int t = 1; t <= 17; ++t) {
        AnimateDoor();
        for (SndCommand2* s : Heard()) {
            if (s == &doorSND[1]) closeHeard.push_back(t);
            if (s == &handleSND) handleHeard.push_back(t);
        }
        EXPECT_EQ(bool(DOOR.on), t < 8) << t;
        EXPECT_EQ(Piece(3, kDoor), t < 8 ? 0 : 3142) << t;
        EXPECT_EQ(bool(BOLT.on), t < 17) << t;
        EXPECT_EQ(BOLT.frameIndex, std::clamp(t - 8, 0, 8)) << t;
    }
    EXPECT_EQ(closeHeard, std::vector<int>{6});
    EXPECT_EQ(handleHeard, std::vector<int>{15});
    const UInt16 closed[3][2] = {{3142, 3143}, {3398, 3399}, {3654, 3655}};
    for (SInt32 row = 0; row < 3; ++row)
        for (SInt32 column = 0; column < 2; ++column)
            EXPECT_EQ(Piece(3, kDoor + row * kDoorColumns + column), closed[row][column]);
    const UInt16 rails[2][4] = {{2952, 2953, 2954, 2440}, {0, 3209, 3210, 3211}};
    for (SInt32 row = 0; row < 2; ++row)
        for (SInt32 column = 0; column < 4; ++column)
            EXPECT_EQ(Piece(4, kDoor + (row + 1) * kDoorColumns + column - 1), rails[row][column]) << row << column;
}

// A locked door the hero comes through loses its rails at once (the wall
// ends they were merged with come back); the three-wide door's rails go
// too. Switch-action markers under a closing door wait for the next reset.
TEST_F(DoorsTest, ClosingALockedDoorTakesOffItsRailsAndArmsTheSwitchesUnderIt)
{
    const struct {
        UInt16 upper, lower, upperAfter, lowerAfter;
    } cases[] = {{2439, 3211, 532, 0}, {2440, 2696, 276, 276}, {2955, 2696, 0, 276}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper);
        TearDown();
        SetUp();
        ClosedTwoWideDoor(kDoor);
        Rails(kDoor, c.upper, c.lower);
        Put(8, kDoor + 2 * kDoorColumns + 1, 1802 + 5);
        CloseDoor(kDoor, 0);
        EXPECT_FALSE(BOLT.on);
        for (SInt32 column = -1; column <= 1; ++column) EXPECT_EQ(Piece(4, kDoor + kDoorColumns + column), 0);
        for (SInt32 column = 0; column <= 1; ++column) EXPECT_EQ(Piece(4, kDoor + 2 * kDoorColumns + column), 0);
        EXPECT_EQ(Piece(4, kDoor + kDoorColumns + 2), c.upperAfter);
        EXPECT_EQ(Piece(4, kDoor + 2 * kDoorColumns + 2), c.lowerAfter);
        for (UInt32 n = 0; n < 8; ++n) EXPECT_EQ(levelEXTRA.startSwitch[n], n == 5 ? 1 : 0) << n;
    }

    TearDown();
    SetUp();
    const SInt32 d = DoorCell(10, 4);
    for (SInt32 row = 0; row < 3; ++row)
        for (SInt32 column = 0; column < 3; ++column)
            Put(3, d + row * kDoorColumns + column, UInt16(3145 + 256 * row + column));
    for (SInt32 row = 1; row <= 2; ++row)
        for (SInt32 column = 0; column < 3; ++column)
            Put(4, d + row * kDoorColumns + column, UInt16(3465 + 256 * (row - 1) + column));
    CloseDoor(d, 0);
    for (SInt32 row = 0; row < 3; ++row)
        for (SInt32 column = 0; column < 3; ++column) {
            EXPECT_EQ(Piece(3, d + row * kDoorColumns + column), 0);
            EXPECT_EQ(Piece(4, d + row * kDoorColumns + column), 0);
        }
    EXPECT_TRUE(DOOR.on);
    EXPECT_EQ(DOOR.variant, 1) << "a three-wide door";
}

// Each door opens in eight ticks, the last writing its open pieces; a cell
// holding no handle at all still animates a two-wide door, whose open
// pieces go one column left of it.
TEST_F(DoorsTest, EachDoorOpensInEightTicksIntoItsOpenPieces)
{
    const SInt32 c = DoorCell(8, 6);
    const struct {
        const char* name;
        UInt16 handle;
        bool square;
        std::vector<std::array<SInt32, 3>> open;  // column, row, piece
        std::vector<std::array<SInt32, 2>> cleared;
    } cases[] = {
        {"two-wide", 3399, false, {{-1, -1, 3144}, {-1, 0, 3400}, {-1, 1, 3656}}, {{0, -1}, {0, 0}, {0, 1}}},
        {"no handle", 0, false, {{-1, -1, 3144}, {-1, 0, 3400}, {-1, 1, 3656}}, {}},
        {"three-wide",
         3403,
         false,
         {{-2, -1, 3148}, {-2, 0, 3404}, {-1, 0, 3405}, {-2, 1, 3660}, {-1, 1, 3661}},
         {{-1, -1}, {0, -1}, {0, 0}, {0, 1}}},
        {"square", 11096, true, {{-1, -1, 10841}, {-1, 0, 11097}, {-1, 1, 11353}}, {{0, 0}, {0, 1}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        for (SInt32 row = -1; row <= 1; ++row)
            for (SInt32 column = -2; column <= 0; ++column) Put(3, c + row * kDoorColumns + column, 9);
        Put(3, c, k.handle);
        if (k.square)
            OpenSquareDoor(c, 0);
        else
            OpenDoor(c, 0);
        EXPECT_EQ(Heard(), std::vector<SndCommand2*>{&doorSND[0]});
        for (const auto& x : k.cleared) EXPECT_EQ(Piece(3, c + x[1] * kDoorColumns + x[0]), 0);
        for (int t = 1; t <= 8; ++t) {
            AnimateDoor();
            EXPECT_EQ(bool(DOOR.on), t < 8) << t;
            EXPECT_EQ(DOOR.frameIndex, std::max(0, 7 - t)) << t;
        }
        for (const auto& o : k.open) EXPECT_EQ(Piece(3, c + o[1] * kDoorColumns + o[0]), o[2]) << o[0] << "," << o[1];
        EXPECT_TRUE(Heard().empty());
    }
}

// A moon gate takes twelve steps either way; it leaves its twelve cells
// empty while it moves (place 0 only clears) and lays the gate it became.
TEST_F(DoorsTest, MoonGatesOpenAndCloseInTwelveSteps)
{
    const SInt32 c = DoorCell(6, 3);
    const auto Area = [&](SInt32 column, SInt32 row) { return Piece(3, c + row * kDoorColumns + column); };
    const UInt16 kClosed[3][3] = {{5852, 5853, 5854}, {6108, 6109, 6110}, {6364, 6365, 6366}};
    const UInt16 kOpen[3][2] = {{5855, 5856}, {6111, 6112}, {6367, 6368}};

    for (SInt32 row = -1; row < 4; ++row)
        for (SInt32 column = -2; column <= 3; ++column) Put(3, c + row * kDoorColumns + column, 77);
    SetMoonGatePieces(c, 1, 0);
    for (SInt32 row = -1; row < 4; ++row)
        for (SInt32 column = -2; column <= 3; ++column) {
            const bool inArea = row >= 0 && row < 3 && column >= -1 && column <= 2;
            EXPECT_EQ(Area(column, row), inArea ? 0 : 77) << "only the twelve cells: " << column << "," << row;
        }

    SetMoonGatePieces(c, 0, 1);
    OpenMoonGate(c);
    EXPECT_EQ(Heard(), std::vector<SndCommand2*>{&gateSND[0]});
    EXPECT_EQ(Area(0, 0), 0);
    CloseMoonGate(c);  // busy: nothing
    for (int t = 1; t <= 12; ++t) {
        AnimateDoor();
        EXPECT_EQ(bool(DOOR.on), t < 12) << t;
    }
    for (SInt32 row = 0; row < 3; ++row) {
        EXPECT_EQ(Area(-1, row), kOpen[row][0]);
        EXPECT_EQ(Area(0, row), kOpen[row][1]);
        EXPECT_EQ(Area(1, row), 0);
    }
    EXPECT_TRUE(Heard().empty());

    CloseMoonGate(c);
    EXPECT_EQ(Area(-1, 0), 0);
    std::vector<int> closeHeard;
    for (int t = 1; t <= 12; ++t) {
        AnimateDoor();
        EXPECT_EQ(bool(DOOR.on), t < 12) << t;
        for (SndCommand2* s : Heard())
            if (s == &gateSND[1]) closeHeard.push_back(t);
    }
    EXPECT_EQ(closeHeard, std::vector<int>{9}) << "on reaching frame 2";
    for (SInt32 row = 0; row < 3; ++row) {
        EXPECT_EQ(Area(-1, row), 0);
        for (SInt32 column = 0; column < 3; ++column) EXPECT_EQ(Area(column, row), kClosed[row][column]);
    }
}

// The main screen's drawbridge creaks as it starts down, slams at frame 9
// and rests at frame 10.
TEST_F(DoorsTest, TheDrawbridgeCreaksThenSlams)
{
    DOOR.Reset();
    DOOR.action = drawbridgeFRAME_ID;
    DOOR.SetFrame(drawbridgeFRAME);
    DOOR.SetOn(1);
    std::vector<std::pair<int, SndCommand2*>> heard;
    for (int t = 1; t <= 14; ++t) {
        AnimateDoor();
        for (SndCommand2* s : Heard()) heard.emplace_back(t, s);
    }
    EXPECT_EQ(heard, (std::vector<std::pair<int, SndCommand2*>>{{1, &dbridgeSND[0]}, {10, &dbridgeSND[1]}}));
    EXPECT_EQ(DOOR.frameIndex, 10);
    EXPECT_TRUE(DOOR.on);
}

// Every call ends with the bosses' animation, once, whatever the door, bolt
// and barrier are doing (the bosses animate from here).
TEST_F(DoorsTest, EveryTickAnimatesTheBossesOnce)
{
    const struct {
        const char* name;
        void (*set)();
    } states[] = {
        {"nothing on", [] {}},
        {"a door waiting out its delay",
         [] {
             OpenDoor(DoorCell(5, 5), 0);
             DOOR.stepCount = 3;
         }},
        {"a door opening", [] { OpenDoor(DoorCell(5, 5), 0); }},
        {"a door shutting with its lock", [] { CloseDoor(DoorCell(5, 5), 1); }},
        {"a bolt unlocking", [] { OpenLock(DoorCell(5, 5)); }},
        {"a moon gate", [] { OpenMoonGate(DoorCell(5, 5)); }},
        {"a gate",
         [] {
             DOOR.action = gateFRAME_ID;
             DOOR.SetOn(1);
         }},
        {"a secret passage",
         [] {
             DOOR.action = secretdoorFRAME_ID;
             DOOR.SetOn(1);
         }},
        {"an unknown step",
         [] {
             DOOR.action = standFRAME_ID;
             DOOR.SetOn(1);
         }},
        {"a barrier", [] { BARRIER.SetOn(1); }},
    };
    // The bosses' animation reports its first step, the villain's, once a
    // tick; the door code reports none of its own.
    static std::vector<std::string> steps;
    gameStepTRACE = [](const char* step) { steps.emplace_back(step); };
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        TearDown();
        SetUp();
        s.set();
        for (int t = 0; t < 20; ++t) {
            steps.clear();
            AnimateDoor();
            EXPECT_EQ(std::count(steps.begin(), steps.end(), "AnimateMorvask()"), 1) << t;
            EXPECT_EQ(std::count(steps.begin(), steps.end(), "AnimateBossProjectiles()"), 1) << t;
        }
    }
    gameStepTRACE = nullptr;
}

// The door's frames as the data builder lays them out: eight, standing on
// the door's floor. A door shutting behind the hero lays its closed pieces
// in its own three rows, whatever its width; shut, it covers what an
// opening door starts from, and open, what a shutting one starts from.
TEST_F(DoorsTest, TheBuiltDoorFramesShutADoorIntoItsOwnCells)
{
    // The layout fills frame arrays every test shares: they are put back.
    const SavedFrames frames;
    const FileClass savedLayouts = layoutsFOLD;
    ASSERT_EQ(FindFile(&layoutsFOLD, filetest::P("Layouts"), kAnyType, kAnyType, 0,
                       filetest::DirIDOf(GH3_DATA_FOLDER), 2),
              mac::noErr);
    GetSubDirectory(&layoutsFOLD);
    const OSErr loaded = LoadLayout(filetest::P("Other Stuff"), nullptr);
    layoutsFOLD = savedLayouts;
    ASSERT_EQ(loaded, mac::noErr);
    ASSERT_EQ(doorFRAME[0].FrameCount(), 8);

    const struct {
        const char* name;
        SInt32 columns;
        UInt16 topLeft;
    } doors[] = {{"two-wide", 2, 3142}, {"three-wide", 3, 3145}};
    const SInt32 d = DoorCell(8, 5);
    for (const auto& door : doors) {
        SCOPED_TRACE(door.name);
        const auto Lay = [&] {
            for (SInt32 row = 0; row < 3; ++row)
                for (SInt32 column = 0; column < door.columns; ++column)
                    Put(3, d + row * kDoorColumns + column, UInt16(door.topLeft + 256 * row + column));
        };
        Lay();
        CloseDoor(d, 0);
        const Rect open = DOOR.rect;
        EXPECT_EQ(open.bottom, mainLEVEL.GetPieceRect(d + 2 * kDoorColumns).bottom) << "on the floor";
        for (int t = 0; t < 7; ++t) AnimateDoor();
        const Rect shut = DOOR.rect;
        AnimateDoor();
        ASSERT_FALSE(DOOR.on);
        for (SInt32 row = -1; row < 4; ++row)
            for (SInt32 column = -1; column <= door.columns; ++column) {
                const bool inDoor = row >= 0 && row < 3 && column >= 0 && column < door.columns;
                EXPECT_EQ(Piece(3, d + row * kDoorColumns + column),
                          inDoor ? UInt16(door.topLeft + 256 * row + column) : 0)
                    << column << "," << row;
            }

        Lay();
        OpenDoor(d + kDoorColumns + door.columns - 1, 0);
        EXPECT_EQ(DOOR.rect, shut);
        for (int t = 0; t < 7; ++t) AnimateDoor();
        EXPECT_EQ(DOOR.rect, open);
        AnimateDoor();
        ASSERT_FALSE(DOOR.on);
    }
}

// Without its frames registered a door still starts, shut, on the point its
// starter names: an empty rect there, whatever the sprite showed before.
TEST_F(DoorsTest, ADoorWithoutItsFramesStartsOnItsPoint)
{
    DOOR.SetFrame(boltFRAME);
    DOOR.rect = Rect{1, 2, 17, 18};
    Frame* const frames = frameLIST[doorFRAME_ID];
    frameLIST[doorFRAME_ID] = nullptr;
    OpenDoor(DoorCell(8, 6), 0);
    frameLIST[doorFRAME_ID] = frames;
    EXPECT_TRUE(DOOR.on);
    EXPECT_EQ(DOOR.action, doorFRAME_ID);
    EXPECT_EQ(DOOR.frameIndex, 7);
    const SInt16 h = 8 * 32 - 1, v = 6 * 32 + 20;
    EXPECT_EQ(DOOR.rect, (Rect{v, h, v, h}));
}

// A waiting door counts its delay down first and moves only after it.
TEST_F(DoorsTest, ADoorWaitsOutItsDelayBeforeMoving)
{
    OpenDoor(DoorCell(5, 5), 0);
    DOOR.stepCount = 2;
    AnimateDoor();
    AnimateDoor();
    EXPECT_EQ(DOOR.frameIndex, 7);
    EXPECT_EQ(DOOR.stepCount, 0);
    AnimateDoor();
    EXPECT_EQ(DOOR.frameIndex, 6);
}

}  // namespace
