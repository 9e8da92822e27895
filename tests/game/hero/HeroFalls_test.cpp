// The hero's falls step by step: gravity, the hard landing after a long fall
// (to his feet, into death, into the hay and out), being knocked over and
// getting up, the roll, and the tube ride into a custom levels file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Crypt.h"
#include "engine/core/Files.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/TestRun.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/RoomsToEnter.h"
#include "tests/platform/FileTestSupport.h"

namespace {

// A 10 x 10 room whose row 7 is floor from y = 236 down: the living hero
// stands on it at (100..130, bottom 236), facing right. No sound is loaded.
class HeroFallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        for (int i = 0; i < 4; ++i) {
            fallFRAME[i].setFrame(0, 0, 30, 56);
            fallforwFRAME[i].setFrame(0, 0, 50, 30);
            fallbackFRAME[i].setFrame(0, 0, 48, 30);
        }
        for (int i = 0; i < 2; ++i) {
            deadFRAME[i].setFrame(0, 0, 50, 20);
            dturnforwFRAME[i].setFrame(0, 0, 30, 50);
            flyingFRAME[i].setFrame(0, 0, 40, 40);
        }
        for (int i = 0; i < 3; ++i) getupFRAME[i].setFrame(0, 0, 40, 50);
        rollFRAME[0].setFrame(0, 0, 32, 32);
        standFRAME[0].setFrame(0, 0, 30, 60);
        room.PaintMask(1, [](int, int y) { return UInt8(y >= 12 ? 200 : 0); });
        for (SInt16 c = 0; c < 10; ++c) room.Put(3, c, 7, 1);
        mainLEVEL.viewRect = Rect{0, 0, 320, 320};
        HERO.Reset();
        HERO.on = 1;
        HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.animDir = 1;
        SetHeroAction(standFRAME_ID, 0, 0, -1);
        HERO.rect = Rect{176, 100, 236, 130};
        heroFILE.info.currentLives = 3;
    }
    void NoFloor() { room.FillMask(1, 0); }

    UInt8& DeathTimer() { return HERO.conditionFlags[kCondDeathTimer]; }

    RoomFixture room{10, 10};
};

// A fall of the given height ends on the floor; the fall steps then play
// the hard landing: frame 1 until the first step, frame 2 for three, frame
// 1 for one, frame 3 raised by 4 and then by 10, and the last step puts him
// back on the ground dizzy, or dead after a fall of more than 87 pixels.
TEST_F(HeroFallsTest, AHardLandingPlaysOneTwoOneThreeThenDizzyOrDead)
{
    const struct {
        SInt16 height;
        SInt8 lives;
        SInt8 health;
        SInt16 endAction;
        SInt16 endBottom;
        UInt8 deathTimer;
    } cases[] = {
        {36, 3, 85, dizzyFRAME_ID, 236, 0},
        {87, 3, 85, dizzyFRAME_ID, 236, 0},
        {88, 3, 0, deadFRAME_ID, 232, 30},
        {88, 0, 0, deadFRAME_ID, 232, 7},  // no lives left: a short countdown
    };
    const struct {
        SInt8 frame;
        SInt16 bottom;
    } steps[] = {{2, 236}, {2, 236}, {2, 236}, {1, 236}, {3, 232}, {3, 226}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " px, lives " << int(c.lives));
        SetUp();
        heroFILE.info.currentLives = c.lives;
        SetHeroAction(fallFRAME_ID, 0, 0, -1);
        HERO.fallTop = SInt16(236 - c.height);
        HeroLand(6);
        ASSERT_EQ(HERO.action, fallFRAME_ID);
        ASSERT_EQ(HERO.frameIndex, 1);
        for (const auto& s : steps) {
            HeroSteps_Fall();
            EXPECT_EQ(HERO.action, fallFRAME_ID);
            EXPECT_EQ(HERO.frameIndex, s.frame);
            EXPECT_EQ(HERO.rect.bottom, s.bottom);
        }
        EXPECT_EQ(DeathTimer(), 0);  // the countdown waits for the dead frame
        HeroSteps_Fall();
        EXPECT_EQ(HERO.rect.bottom, c.endBottom);
        EXPECT_EQ(HERO.health, c.health);
        EXPECT_EQ(DeathTimer(), c.deathTimer);
        EXPECT_EQ(HERO.action, c.endAction);
        EXPECT_EQ(HERO.alive, c.endAction == dizzyFRAME_ID ? 1 : 0);
    }
}

// Squashed, he shows the last frame where he lies and dies without a second
// death: no bounce, and a countdown that ran out is not started again.
TEST_F(HeroFallsTest, ASquashedHeroEndsInTheDeadFrameWithoutBouncing)
{
    HeroSquash();
    const SInt16 bottom = HERO.rect.bottom;
    DeathTimer() = 0;
    HeroSteps_Fall();
    EXPECT_EQ(HERO.action, deadFRAME_ID);
    EXPECT_EQ(HERO.rect.bottom, bottom);
    EXPECT_EQ(DeathTimer(), 0);
}

// Any fall into the hay: he sinks in, waits a second, rustles once and
// climbs out facing the viewer, drawn in the whole room again.
TEST_F(HeroFallsTest, FromTheHayHeWaitsRustlesOnceAndClimbsOut)
{
    SetHeroAction(fallFRAME_ID, 0, 0, -1);
    HERO.fallTop = -200;
    HERO.conditionFlags[kCondInHay] = 1;
    HERO.clipRect = Rect{0, 0, 0, 0};
    HeroLand(6);
    HeroSteps_Fall();
    EXPECT_EQ(HERO.stepCount, 15);  // the wait
    EXPECT_EQ(HERO.counter, 1);
    for (int i = 0; i < 3; ++i) HeroSteps_Fall();
    EXPECT_EQ(HERO.frameIndex, 1);
    HeroSteps_Fall();  // the rustle
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.counter, 0);
    EXPECT_EQ(HERO.stepCount, 15);
    HeroSteps_Fall();
    EXPECT_EQ(HERO.action, dturnforwFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.stepCount, 2);
    EXPECT_EQ(HERO.clipRect, mainLEVEL.viewRect);
    EXPECT_EQ(HERO.health, 100);
    EXPECT_EQ(HERO.alive, 1);
}

// Falling gathers speed up to 48 until his top passes the room's bottom edge
// (y 320); sunk under a surface he only slows; thrown, he gathers it slower.
TEST_F(HeroFallsTest, FallingSpeedGrowsToFortyEightAndStopsBelowTheRoom)
{
    const struct {
        SInt16 action;
        SInt16 top;
        UInt8 sank;
        SInt16 clipBottom;
        SInt32 dv, want;
    } cases[] = {
        {fallFRAME_ID, 100, 0, 0, 12, 24},   {fallFRAME_ID, 100, 0, 0, 40, 48},   {fallFRAME_ID, 320, 0, 0, 24, 36},
        {fallFRAME_ID, 321, 0, 0, 24, 24},   {fallFRAME_ID, 100, 1, 99, 13, 3},   {fallFRAME_ID, 100, 1, 99, 2, 1},
        {fallFRAME_ID, 100, 1, 100, 13, 13},  // not yet wholly under
        {flyingFRAME_ID, 100, 0, 0, 10, 13}, {flyingFRAME_ID, 100, 0, 0, 47, 48}, {flyingFRAME_ID, 321, 0, 0, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " top " << c.top << " dv " << c.dv);
        SetUp();
        SetHeroAction(c.action, 0, 0, -1);
        OffsetSprite(HERO, 0, SInt16(c.top - HERO.rect.top));
        HERO.conditionFlags[kCondDrowned] = c.sank;
        HERO.clipRect = Rect{0, 0, c.clipBottom, 320};
        HERO.velV = c.dv;
        HERO.timer = 3;
        HeroSteps_Fall();
        EXPECT_EQ(HERO.velV, c.want);
        if (c.action == fallFRAME_ID) {
            EXPECT_EQ(HERO.timer, 0);
        } else {
            EXPECT_EQ(HERO.frameIndex, 1);
        }
    }
}

// Knocked over on the floor he falls through his frames, lies 15 steps (5
// when stunned) and gets up; the slide dies down on the way.
TEST_F(HeroFallsTest, KnockedOverHeLiesThenGetsUp)
{
    const struct {
        SInt16 action;
        UInt8 stunned;
        UInt16 code, codeAfter;
        int steps;
    } cases[] = {
        {fallforwFRAME_ID, 0, 7, 0, 19},
        {fallbackFRAME_ID, 1, 0, 0, 9},
        {fallforwFRAME_ID, 0, 4, 4, 19},  // a trip keeps its code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " stunned " << int(c.stunned));
        SetUp();
        SetHeroAction(c.action, 0, 0, -1);
        HERO.actionFlags[kActStunned] = c.stunned;
        HERO.actionCode = c.code;
        HERO.velH = 11;
        int n = 0;
        while (HERO.action == c.action && n < 40) {
            HeroSteps_Fall();
            ++n;
            if (n == 3) {
                EXPECT_EQ(HERO.frameIndex, 3);
                EXPECT_EQ(HERO.velH, 5);  // 2 less a step
            }
        }
        EXPECT_EQ(n, c.steps);
        EXPECT_EQ(HERO.action, getupFRAME_ID);
        EXPECT_EQ(HERO.stepCount, 2);
        EXPECT_EQ(HERO.actionCode, c.codeAfter);
        EXPECT_EQ(HERO.velH, 0);
        EXPECT_EQ(HERO.rect.bottom, 236);
    }
}

// With the floor gone he falls, from the lying frame at once, from frame 2
// once his second countdown is out (16 px lower, falling at 8).
TEST_F(HeroFallsTest, KnockedOverOffTheFloorHeFalls)
{
    NoFloor();
    const struct {
        SInt8 frame;
        UInt16 timer2;
        SInt16 action;
        SInt32 dv;
        SInt16 bottom;
    } cases[] = {
        {3, 0, fallFRAME_ID, 12, 236},
        {2, 0, fallFRAME_ID, 8, 252},
        {2, 2, fallforwFRAME_ID, 0, 236},  // still counting
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << int(c.frame) << " timer2 " << c.timer2);
        SetUp();
        NoFloor();
        SetHeroAction(fallforwFRAME_ID, c.frame, 0, -1);
        HERO.timer2 = c.timer2;
        HeroSteps_Fall();
        EXPECT_EQ(HERO.action, c.action);
        EXPECT_EQ(HERO.velV, c.dv);
        EXPECT_EQ(HERO.rect.bottom, c.bottom);
    }
}

// A dead hero lying on the floor starts his death countdown; knocked into
// the hay he goes on at once with the hard landing's first step.
TEST_F(HeroFallsTest, KnockedOverDeadOrIntoTheHay)
{
    SetHeroAction(fallforwFRAME_ID, 3, 0, -1);
    HERO.alive = 0;
    HeroSteps_Fall();
    EXPECT_EQ(DeathTimer(), 30);
    EXPECT_EQ(HERO.action, fallforwFRAME_ID);

    SetUp();
    SetHeroAction(fallbackFRAME_ID, 3, 0, -1);
    HERO.conditionFlags[kCondInHay] = 1;
    HERO.clipRect = Rect{0, 0, 320, 320};
    HeroSteps_Fall();
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 2);
    EXPECT_EQ(HERO.clipRect, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(HERO.counter, 1);
    EXPECT_EQ(HERO.stepCount, 0);  // after a knock-over the hay does not wait
}

// A trip with a roll queued: forwards the roll turns 0, 1, 2, 3, 0 ...;
// backwards he turns round and rolls 2, 1, 0, 3, 2 ...; on the ground he is
// knocked over again, facing as before the roll.
TEST_F(HeroFallsTest, TheRollTurnsItsQuartersAndEndsKnockedOver)
{
    const struct {
        SInt16 action;
        UInt16 turns[5];
    } cases[] = {
        {fallforwFRAME_ID, {0, 1, 2, 3, 0}},
        {fallbackFRAME_ID, {2, 1, 0, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        SetUp();
        NoFloor();
        SetHeroAction(c.action, 1, 0, -1);
        HERO.nextAction = rollFRAME_ID;
        HERO.rect = Rect{40, 100, 70, 150};
        HeroSteps_Fall();
        ASSERT_EQ(HERO.action, rollFRAME_ID);
        EXPECT_EQ(HERO.quarterTurns, c.turns[0]);
        const SInt8 rollFacing = HERO.facing;
        EXPECT_EQ(rollFacing, c.action == fallforwFRAME_ID ? 1 : -1);
        for (int i = 1; i < 5; ++i) {
            HeroSteps_Fall();
            EXPECT_EQ(HERO.quarterTurns, c.turns[i]) << i;
        }
        // Floor under him now: the next step ends the roll.
        room.PaintMask(1, [](int, int y) { return UInt8(y >= 12 ? 200 : 0); });
        HERO.rect = Rect{200, 150, 232, 182};
        HeroSteps_Fall();
        EXPECT_EQ(HERO.action, c.action);
        EXPECT_EQ(HERO.facing, 1);
        EXPECT_EQ(HERO.actionCode, 4);
        EXPECT_EQ(HERO.nextAction, 0);
        EXPECT_EQ(HERO.rect.bottom, 236);  // lifted out of the floor
    }
}

// ---- The tube into a custom levels file

using Bytes = std::vector<UInt8>;

// A custom levels folder of its own; the hero profile names "My Levels" in
// slot 1 and is never written.
class TubeTest : public HeroFallsTest {
protected:
    void SetUp() override
    {
        HeroFallsTest::SetUp();
        savedAppl = APPL;
        APPL.gameDepth = 16;
        savedFold = levelsFOLD;
        savedFile = levelsFILE;
        savedPlay = gamePLAY;
        gamePLAY = 0;
        mac::ReporterSetEcho(false);
        heroFILE.New(kSkillNovice);
        heroFILE.noSave = 1;
        std::memcpy(heroFILE.customLevelsName[1], "\x09My Levels", 10);
        Fresh();
    }
    // Before each ride: the hero and the room change record as new, no
    // levels file open, nothing reported.
    void Fresh()
    {
        HeroFallsTest::SetUp();
        heroFILE.info.customLevelsSlot = 1;
        CloseFile(&levelsFILE);
        levelsFILE.Init();
        mac::ReporterReset();
    }
    void TearDown() override
    {
        CloseFile(&levelsFILE);
        levelsFOLD = savedFold;
        levelsFILE = savedFile;
        gamePLAY = savedPlay;
        mac::ReporterSetEcho(true);
        APPL = savedAppl;
    }
    void UseFolder(const filetest::TempFolder& folder)
    {
        levelsFOLD.Init();
        ASSERT_EQ(mac::PathToFSSpec(folder.path().c_str(), &levelsFOLD.spec), mac::noErr);
        levelsFOLD.GetInfo();
    }
    // A custom levels file holding the "Options" record `plain` (stored
    // scrambled) and the room "Tower" under its empty key, or neither when
    // the record is empty.
    static void MakeLevels(const filetest::TempFolder& folder, const std::string& name, Bytes plain)
    {
        FileClass f;
        ASSERT_EQ(CreateFile(&f, filetest::P(name), kCustomLevelsCreator, kCustomLevelsType, 0,
                             filetest::DirIDOf(folder.path()), 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
        if (!plain.empty()) {
            CryptData(reinterpret_cast<char*>(plain.data()), SInt32(plain.size()), OptionsCryptKey());
            Handle h = nullptr;
            ASSERT_EQ(mac::PtrToHand(plain.data(), &h, mac::Size(plain.size())), mac::noErr);
            mac::AddResource(h, mac::FourCC("data"), 128, "Options"_p);
            mac::WriteResource(h);
            mac::ReleaseResource(h);
            ASSERT_EQ(AddCodeRoom(200, "Tower", 20, 14, ""_p), 0);
        }
        ASSERT_EQ(CloseFile(&f), mac::noErr);
    }
    // An options record of `size` bytes whose first room is "Tower" (its
    // length byte `roomLength`) where it fits.
    static Bytes Record(std::size_t size, UInt8 roomLength = 5)
    {
        Bytes b(size, 0);
        const char room[] = "Tower";
        if (size > 33) b[33] = roomLength;
        for (std::size_t i = 0; i < 5 && 34 + i < size; ++i) b[34 + i] = UInt8(room[i]);
        return b;
    }
    // Puts the hero into the tube as the up key does.
    static void EnterTube()
    {
        SetHeroAction(fallFRAME_ID, 0, 0, -1);
        HERO.actionCode = 9;
        HERO.alive = 0;
        HERO.velV = -32;
        HERO.timer = 15;
    }

    ApplInfo savedAppl;
    FileClass savedFold, savedFile;
    UInt8 savedPlay = 0;
};

// The ride pops at its first step, stops rising at its fifth and changes the
// room at its fifteenth: into the first room of the chosen file, the profile
// saved first; anything else takes him to the built-in laboratory.
TEST_F(TubeTest, TheRideEntersTheChosenFilesFirstRoomOrTheLaboratory)
{
    const struct {
        const char* what;
        std::vector<std::pair<std::string, Bytes>> files;  // an empty record: none
        const char* unreadable;                            // a folder of that name: no file information
        const char* room;
        UInt8 custom;
    } cases[] = {
        {"a match", {{"My Levels", Record(65)}, {"Other", Record(65)}}, nullptr, "Tower", 1},
        {"a 40-byte record", {{"My Levels", Record(40)}}, nullptr, "Laboratory", 0},
        {"a first room of length 200", {{"My Levels", Record(65, 200)}}, nullptr, "Laboratory", 0},
        {"no record", {{"My Levels", Bytes{}}}, nullptr, "Laboratory", 0},
        {"an unreadable item passed over", {{"My Levels", Record(65)}}, "Aaa", "Tower", 1},
        {"only an unreadable item", {{"Other", Record(65)}}, "My Levels", "Laboratory", 0},
        {"no match", {{"my levels", Record(65)}}, nullptr, "Laboratory", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        RoomsToEnter rooms({{140, "Laboratory"}});
        const std::string before = filetest::Text(levelNAME);
        filetest::TempFolder folder;
        for (const auto& [name, record] : c.files) MakeLevels(folder, name, record);
        if (c.unreadable) {
            ASSERT_EQ(::mkdir((folder / c.unreadable).c_str(), 0755), 0);
        }
        UseFolder(folder);
        heroFILE.time.Set(1, 2, 3);
        gameTIME.Set(4, 5, 6);

        EnterTube();
        for (int step = 1; step <= 14; ++step) {
            HeroSteps_Fall();
            EXPECT_EQ(HERO.velV, step < 5 ? -32 : 0) << step;
        }
        EXPECT_EQ(filetest::Text(levelNAME), before);
        HeroSteps_Fall();
        EXPECT_EQ(filetest::Text(levelNAME), c.room);
        EXPECT_EQ(mainLEVEL.builtIn, c.custom ? 0 : 1);
        mainLEVEL.SetPiece(3, 0, 4321);  // gone if the room were entered again
        HeroSteps_Fall();                // the ride is over
        EXPECT_EQ(mainLEVEL.GetPiece(3, 0), 4321);
        EXPECT_EQ(heroFILE.time == gameTIME, c.custom == 1);  // the profile saved
        EXPECT_EQ(levelsFILE.open, c.custom);
        // The only report: a room made in code has no start.
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_NE(filetest::Text(mac::ReporterRecent(0)->message).find("has no start"), std::string::npos);
    }
}

}  // namespace
