// The big bird, the banshee and the skull jaw play their encounters to the
// end from scripted keys and clicks in the creature fights' walled room
// (tests/game/creatures/CreatureFightRoom.h), each recorded as a demo and
// replayed by a fresh process of this test program with no input: every
// tick's state hash and the final random seed must be the same in both.
//
// - The big bird: a pool over the ground; the bird calls, swoops in from the
//   right over the pool, and the hero's rocks bring it down: one splash, and
//   it is put back off screen once below the view.
// - The banshee: at 5:29 it keeps silent; at 5:30 it screeches in the same
//   tick, swoops in, grabs the hero and carries him out of the view: the
//   game is over, in "Ante Room ll".
// - The skull jaw: the room is "Ante Room ll" with nine orbs on their
//   pedestals; the hero sets the tenth down, and the jaw wakes, shakes 33
//   ticks, sinks and writes the opened mouth's pieces at rest.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bosses/Bosses.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroItems.h"
#include "game/rooms/BossPlacement.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/creatures/CreatureFightRoom.h"
#include "tests/game/hero/RoomsToEnter.h"

namespace {

using namespace creaturefight;

const ReplayPlan kBirdPlan{"GH3_BIG_BIRD_REPLAY_FOLDER",
                           "FlyingBossesReplayTest.DISABLED_ReplaysTheRecordedBigBirdWhenAsked",
                           "big-bird-hashes.txt",
                           "big-bird-replay-output.txt",
                           "Big bird"_p,
                           "Scripted bird"_p,
                           0x3C6EF372u,
                           0xA54FF53Au};
const ReplayPlan kBansheePlan{"GH3_BANSHEE_REPLAY_FOLDER",
                              "FlyingBossesReplayTest.DISABLED_ReplaysTheRecordedBansheeWhenAsked",
                              "banshee-hashes.txt",
                              "banshee-replay-output.txt",
                              "Banshee"_p,
                              "Scripted banshee"_p,
                              0x1F83D9ABu,
                              0x5BE0CD19u};
const ReplayPlan kJawPlan{"GH3_SKULL_JAW_REPLAY_FOLDER",
                          "FlyingBossesReplayTest.DISABLED_ReplaysTheRecordedSkullJawWhenAsked",
                          "skull-jaw-hashes.txt",
                          "skull-jaw-replay-output.txt",
                          "Skull jaw"_p,
                          "Scripted jaw"_p,
                          0x6A09E667u,
                          0xBB67AE85u};

// The pool: layer 6 water over the ground, columns 12 to 21, rows 8 and 9.
constexpr SInt16 kFlyingWaterMask = 6, kPoolFirst = 12, kPoolLast = 21;
// The jaw's room: nine orbs on their pedestals along row 3, the empty
// pedestal under the hero's way at column 10 of the ground's row 9.
constexpr SInt16 kPedestalColumn = 10;

enum FlyingEncounter { kBird = 1, kBanshee, kJaw };

std::vector<Scene> WithTicks(std::vector<Scene> scenes)
{
    for (Scene& s : scenes)
        for (const Hold& h : s.plan) s.ticks += h.ticks;
    return scenes;
}

// The hero at column 4 throws rocks up to the right, into the bird's way
// in over the pool (the pointer moves by the mouse's motion from (320,
// 240) of the screen, the room's top-left corner in view).
std::vector<Scene> BirdHunt()
{
    const Mouse aim{280, -60, false}, fire{280, -60, true};
    std::vector<Hold> plan = {{0, 52, aim}};
    for (int i = 0; i < 10; ++i) {
        plan.push_back({0, 2, fire});
        plan.push_back({0, 6, aim});
    }
    plan.push_back({0, 60, aim});
    return WithTicks({Scene{4 * 32, kGround, 1, plan, 0, kBird}});
}

// Scene 1 at 5:29: he walks about, no banshee; scene 2 at 5:30: it comes
// and takes him.
std::vector<Scene> BansheeWatch()
{
    std::vector<Hold> walk;
    for (int i = 0; i < 3; ++i) {
        walk.push_back({kLeft, 6});
        walk.push_back({0, 6});
        walk.push_back({kRight, 6});
        walk.push_back({0, 6});
    }
    std::vector<Hold> wait = walk;
    wait.push_back({0, 110});
    return WithTicks(
        {Scene{12 * 32, kGround, 1, walk, 0, kBanshee}, Scene{12 * 32, kGround, 1, wait, 0, kBanshee + 10}});
}

// He walks to the empty pedestal, sets the last orb down and waits.
std::vector<Scene> LastOrb()
{
    std::vector<Hold> plan = {{kRight, 4}, {0, 6}, {kAction, 2}, {0, 170}};
    return WithTicks({Scene{9 * 32, kGround, 1, plan, 0, kJaw}});
}

// What an encounter came to.
struct FlyingSeen {
    // The bird.
    int calls = 0;            // ticks on which it entered
    bool hit = false;         // it fell
    int splashes = 0;         // splashes made as it landed
    bool overWater = false;   // it landed in the pool
    bool resetBelow = false;  // put back off screen, below the view
    // The banshee.
    int silentTicks = 0;          // ticks at 5:29 it waited held
    bool screechedAt530 = false;  // its first screech came on the first tick at 5:30
    bool grabbed = false;
    bool anteRoom = false;  // the hero came to in "Ante Room ll", lying down

    // The jaw.
    int triggerTick = -1, shakingTicks = 0, restTick = -1;
    bool piecesAtRest = false;
};

class FlyingBossesReplayTest : public CreatureFightFixture {
protected:
    void SetUp() override
    {
        CreatureFightFixture::SetUp();
        savedTime = gameTIME;
        savedPowers = heroFILE.powers[3];
        savedLevelNum = levelNUM;
        std::memcpy(savedLevelName, levelNAME, sizeof savedLevelName);
        savedBuiltIn = mainLEVEL.builtIn;
        savedExtra = {levelEXTRA.heroCarried, levelEXTRA.bigBirdPlaced};
        savedBird = {levelEXTRA.bigBirdTimer, levelEXTRA.bigBirdPeriod};
        savedZone = levelEXTRA.flyerZone;
        savedSwitch = levelEXTRA.switchReady[0];
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
    }
    void TearDown() override
    {
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        ORB.Reset();
        ORB.on = 0;
        levelEXTRA.switchReady[0] = savedSwitch;
        levelEXTRA.flyerZone = savedZone;
        levelEXTRA.bigBirdTimer = savedBird[0];
        levelEXTRA.bigBirdPeriod = savedBird[1];
        levelEXTRA.heroCarried = savedExtra[0];
        levelEXTRA.bigBirdPlaced = savedExtra[1];
        mainLEVEL.builtIn = savedBuiltIn;
        std::memcpy(levelNAME, savedLevelName, sizeof levelNAME);
        levelNUM = savedLevelNum;
        heroFILE.powers[3] = savedPowers;
        heroFILE.ResetOrbs();
        gameTIME = savedTime;
        gameOVER = 0;
        CreatureFightFixture::TearDown();
    }

    void Furnish() override
    {
        room.FillMask(kFlyingWaterMask, 6);
        for (SInt16 c = kPoolFirst; c <= kPoolLast; ++c)
            for (SInt16 r = 8; r <= 9; ++r) room.Put(6, c, r, kFlyingWaterMask);
    }

    // Each scene: the pools fresh, nobody carried, noon, the room's trigger
    // area the whole room; then the encounter's own set-up.
    void BeginScene(const Scene& scene)
    {
        if (scene.tag == kBanshee + 10) {
            gameTIME.Set(5, 30, 0);
            return;  // the same banshee goes on
        }
        FreshPools();
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        levelEXTRA.heroCarried = 0;
        levelEXTRA.flyerZone = mainLEVEL.bounds;
        levelEXTRA.switchReady[0] = 1;
        heroFILE.info.rocks = 99;
        gameTIME.Set(12, 0, 0);
        gameOVER = 0;
        switch (scene.tag) {
        case kBird:
            levelEXTRA.bigBirdPlaced = 0;
            PlaceBigBird(mainLEVEL.GetPieceRect(Cell(26, 9)));
            levelEXTRA.bigBirdTimer = 10;
            break;
        case kBanshee:
            gameTIME.Set(5, 29, 0);
            PlaceBanshee();
            break;
        case kJaw: SetUpLastOrb(); break;
        default: break;
        }
    }

    // "Ante Room ll", built in, nine orbs placed and the tenth carried; the
    // jaw hanging closed where the room places it.
    void SetUpLastOrb()
    {
        std::memcpy(levelNAME,
                    "\x0C"
                    "Ante Room ll",
                    13);
        levelNUM = 129;
        mainLEVEL.builtIn = 1;
        for (SInt16 c = 1; c <= 9; ++c) mainLEVEL.SetPiece(4, Cell(SInt16(2 * c), 3), 8096);
        mainLEVEL.SetPiece(4, Cell(kPedestalColumn, 9), 8352);
        heroFILE.ResetOrbs();
        heroFILE.powers[3] = 1;
        heroFILE.SetInventoryOrbLocation("GH3 Levels"_p, "Dungeon"_p);
        if (!FindFreeSlot(_BOSS, bossNum)) return;
        Boss& jaw = _BOSS[UInt32(bossNum)];
        jaw.Reset();
        StartAction(jaw, skulljawFRAME_ID);
        CenterRectToFrame(&jaw.rect, 320, 264, jaw.CurrentFrame());
        jaw.Activate();
        jaw.auxRect = jaw.rect;
        jaw.vDirection = 1;
    }

    std::vector<UInt64> Play(const std::vector<Scene>& scenes, bool live, FlyingSeen* seen)
    {
        size_t scene = 0;
        int tick = 0;
        SInt16 lastBird = -2;
        UInt16 lastTimer = 4, lastShake = 0;
        auto observe = [&] {
            ++tick;
            // The trap mover pulses the orb the hero sets down (the fight's
            // tick leaves it out): run last in the tick, in both processes.
            if (scenes[0].tag == kJaw) MoveTraps();
            if (!seen) return;
            for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
                const Boss& b = _BOSS[i];
                if (b.action == bigbirdFRAME_ID || b.action == bbirddeadFRAME_ID || (b.action == -2 && b.on)) {
                    if (lastBird == -2 && b.action == bigbirdFRAME_ID) ++seen->calls;
                    seen->hit |= b.action == bbirddeadFRAME_ID;
                    if (lastBird == bbirddeadFRAME_ID && b.action == -2)
                        seen->resetBelow = b.rect.top > mainLEVEL.viewRect.bottom;
                    if (b.action == bbirddeadFRAME_ID && b.mode && !seen->overWater) {
                        seen->overWater = CentreX(b.rect) >= kPoolFirst * 32 && CentreX(b.rect) < (kPoolLast + 1) * 32;
                        for (UInt32 s = 0; s < _SPEC.Size(); ++s)
                            seen->splashes += _SPEC[s].on && _SPEC[s].action == splashFRAME_ID ? 1 : 0;
                    }
                    lastBird = b.action;
                }
                if (b.action == bansheeFRAME_ID && b.on) {
                    if (gameTIME.minute == 29 && b.timer == 4 && b.timer2 == 0xFFFF) ++seen->silentTicks;
                    if (lastTimer == 4 && b.timer == 3) seen->screechedAt530 = gameTIME.minute == 30;
                    lastTimer = b.timer;
                    seen->grabbed |= b.held && b.heldSprite == &HERO;
                }
                if (b.action == skulljawFRAME_ID && b.on) {
                    if (b.timer != 0 && seen->triggerTick < 0) seen->triggerTick = tick;
                    // A tick it shook in place: its shaking count ran on.
                    if (b.timer2 > 0 || lastShake == 1) ++seen->shakingTicks;
                    lastShake = b.timer2;
                    if (seen->triggerTick >= 0 && b.velV == 0 && b.timer == 0 && b.timer2 == 0 && seen->restTick < 0 &&
                        b.rect.top > b.auxRect.top) {
                        seen->restTick = tick;
                        const SInt32 cell = mainLEVEL.GetPieceNumber(SInt16(b.rect.left + 16), SInt16(b.rect.top + 16));
                        seen->piecesAtRest =
                            mainLEVEL.GetPiece(3, cell) == 17893 && mainLEVEL.GetPiece(3, cell + 1) == 17894;
                    }
                }
            }
            if (!seen->anteRoom && std::memcmp(levelNAME,
                                               "\x0C"
                                               "Ante Room ll",
                                               13) == 0)
                seen->anteRoom = HERO.action == fallforwFRAME_ID && HERO.actionCode == kCodeDustOff;
        };
        // A room entered on the way makes the levels file the current one:
        // the demo's file is put back for its saving.
        PushFile();
        std::vector<UInt64> hashes = Run(
            scenes, live, [&] { BeginScene(scenes[scene++]); }, observe);
        PopFile();
        return hashes;
    }

    Time savedTime{};
    UInt8 savedPowers = 0;
    SInt16 savedLevelNum = 0;
    Str255 savedLevelName{};
    UInt8 savedBuiltIn = 0;
    std::array<UInt8, 2> savedExtra{};
    std::array<UInt16, 2> savedBird{};
    Rect savedZone{};
    UInt8 savedSwitch = 1;
};

TEST_F(FlyingBossesReplayTest, RecordedBigBirdShotDownIntoWaterReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    FlyingSeen seen;
    RecordAndReplayInChild(
        kBirdPlan, [&] { return Play(BirdHunt(), true, &seen); },
        [&] {
            EXPECT_EQ(seen.calls, 1) << "the bird came once";
            EXPECT_TRUE(seen.hit) << "no rock brought it down";
            EXPECT_TRUE(seen.overWater) << "it did not come down in the pool";
            EXPECT_EQ(seen.splashes, 1);
            EXPECT_TRUE(seen.resetBelow) << "it was not put back below the view";
        });
}

TEST_F(FlyingBossesReplayTest, DISABLED_ReplaysTheRecordedBigBirdWhenAsked)
{
    const char* folder = ReplayFolder(kBirdPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedBigBirdShotDownIntoWaterReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kBirdPlan, folder, [&] { return Play(BirdHunt(), false, nullptr); });
}

TEST_F(FlyingBossesReplayTest, RecordedBansheeCarryReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    RoomsToEnter rooms({{130, "Ante Room ll"}});
    FlyingSeen seen;
    RecordAndReplayInChild(
        kBansheePlan, [&] { return Play(BansheeWatch(), true, &seen); },
        [&] {
            EXPECT_EQ(seen.silentTicks, 72) << "silent through 5:29";
            EXPECT_TRUE(seen.screechedAt530) << "its first screech came later than the first tick at 5:30";
            EXPECT_TRUE(seen.grabbed) << "it did not take the hero";
            EXPECT_TRUE(seen.anteRoom) << "the game did not end in the Ante Room";
        });
}

TEST_F(FlyingBossesReplayTest, DISABLED_ReplaysTheRecordedBansheeWhenAsked)
{
    const char* folder = ReplayFolder(kBansheePlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedBansheeCarryReplaysTickForTickInAFreshProcess";
    RoomsToEnter rooms({{130, "Ante Room ll"}});
    ReplayRecorded(kBansheePlan, folder, [&] { return Play(BansheeWatch(), false, nullptr); });
}

TEST_F(FlyingBossesReplayTest, RecordedSkullJawOpeningReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    FlyingSeen seen;
    RecordAndReplayInChild(
        kJawPlan, [&] { return Play(LastOrb(), true, &seen); },
        [&] {
            EXPECT_GE(seen.triggerTick, 0) << "the last orb did not wake the jaw";
            EXPECT_EQ(seen.shakingTicks, 33);
            EXPECT_GT(seen.restTick, seen.triggerTick);
            EXPECT_TRUE(seen.piecesAtRest) << "the opened mouth's pieces are not written";
        });
}

TEST_F(FlyingBossesReplayTest, DISABLED_ReplaysTheRecordedSkullJawWhenAsked)
{
    const char* folder = ReplayFolder(kJawPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedSkullJawOpeningReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kJawPlan, folder, [&] { return Play(LastOrb(), false, nullptr); });
}

}  // namespace
