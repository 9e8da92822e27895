// The ending plays by itself, the same every time. At the top skill the
// villain, fighting at health 5 in "Morvask's Throne Room" (the creature
// fights' walled room, tests/game/creatures/CreatureFightRoom.h, with the
// ground at y 320), takes one sword blow: his armour bursts, the prince
// stands up dizzy where he stood and the defeat flag is set. With no further
// input the ending script starts story mode, leads the hero and the prince
// into "The End 2" and then "The End" (small built-in rooms of a scratch
// levels file, tests/game/hero/RoomsToEnter.h, whose ground the test lays as
// in the throne room), and the armour's chase ends the game there with the
// picture faded out; the game screen then opens the end screen. A fresh
// process of this test program plays the recorded demo (which holds no
// input) and must see every tick's state hash and the final seed the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/app/OpenGL.h"
#include "engine/app/Screens.h"
#include "engine/gfx/PixMaps.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/HitEnemies.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/Reporter.h"
#include "tests/game/bosses/LastBlow.h"
#include "tests/game/bosses/MorvaskRoom.h"
#include "tests/game/creatures/CreatureFightRoom.h"
#include "tests/game/hero/RoomsToEnter.h"

namespace {

using namespace creaturefight;

const ReplayPlan kEndingPlan{"GH3_ENDING_REPLAY_FOLDER",
                             "EndingReplayTest.DISABLED_ReplaysTheRecordedEndingWhenAsked",
                             "ending-hashes.txt",
                             "ending-replay-output.txt",
                             "Ending"_p,
                             "Scripted ending"_p,
                             0x3C6EF372u,
                             0xA54FF53Au};

// The longest the ending may take: 83 s in "The End" and the fade, after
// the throne room and the sea wall.
constexpr int kEndingMaxTicks = 2400;

// What the ending came to.
struct EndingSeen {
    bool defeated = false;     // the blow set the defeat flag
    bool princeDizzy = false;  // the prince stood up dizzy
    int storyAt = -1;          // story mode began
    int seaWallAt = -1;        // "The End 2" entered
    int lastRoomAt = -1;       // "The End" entered
    SInt16 seaWallGap = 0;     // the prince's centre less the hero's there
    SInt16 lastRoomGap = 0;
    UInt32 timeAtLastRoom = 99;  // endGameTIME in the tick "The End" was entered
    bool timeCounted = true;     // endGameTIME rose by one every tick otherwise
    int leftPartAt = -1;         // perrinEndSTAGE became 1
    SInt16 heroXAtLeftPart = 0;
    UInt32 leftPartTime = 0;
    bool stared = false;          // the hero stared at the viewer (action code 5)
    bool shrugged = false;        // the hero's give-up
    bool princeFollowed = false;  // the prince stood beside the hero again
    int swarm = 0;                // armour pieces at once in "The End"
    bool dark = false;            // the picture faded out
    int overAt = -1;              // gameOVER
};

class EndingReplayTest : public CreatureFightFixture {
protected:
    void SetUp() override
    {
        CreatureFightFixture::SetUp();
        saved.villainSheet = morvaskPMAP;
        saved.princeSheet = aldousPMAP;
        // The villain's sheet, which the end rooms' entries keep (the game
        // makes it with an alpha map from the application's resources).
        const Rect sheet{0, 0, 480, 640};
        morvaskPMAP = nullptr;
        EXPECT_EQ(CreatePixMap(16, &morvaskPMAP, &sheet, 1, 0, 1), 0);
        saved.builtIn = mainLEVEL.builtIn;
        saved.dest = mainLEVEL.destRect;
        saved.defeated = heroFILE.villainDefeated;
        saved.sword = heroFILE.gotSword;
        saved.noSave = heroFILE.noSave;
        saved.skill = heroFILE.skill;
        heroFILE.noSave = 1;
        heroFILE.gotSword = heroFILE.villainDefeated = 0;
    }

    void TearDown() override
    {
        lastblow::ResetEnding();
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        ALDOUS.Reset();
        ALDOUS.on = 0;
        aldousINPUT = InputData{};
        Brighter_GL(255);
        // The end rooms' entries gave the prince the fore pixmap.
        DestroyPixMap(&morvaskPMAP);
        morvaskPMAP = saved.villainSheet;
        aldousPMAP = saved.princeSheet;
        heroFILE.villainDefeated = saved.defeated;
        heroFILE.gotSword = saved.sword;
        heroFILE.noSave = saved.noSave;
        heroFILE.skill = saved.skill;
        CreatureFightFixture::TearDown();
        mainLEVEL.builtIn = saved.builtIn;
        mainLEVEL.destRect = saved.dest;
    }

    // The villain fighting at health 5 before the hero, who holds the sword
    // at the top skill; then the blow.
    void StrikeTheLastBlow()
    {
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        ALDOUS.Reset();
        ALDOUS.on = 0;
        lastblow::ResetEnding();
        Brighter_GL(255);
        heroFILE.skill = 3;
        std::memcpy(levelNAME, "\x15Morvask's Throne Room", 22);
        levelNUM = 133;  // the room entered (RoomsToEnter puts the number back)
        mainLEVEL.builtIn = 1;
        mainLEVEL.destRect = Rect{0, 0, 440, 640};
        throne::ShapeVillainFrames(96);
        PlaceHero(lastblow::kHeroLeft, kGround, 1);
        ArmHero(swordFRAME_ID);
        lastblow::FightingAtHealth5();
        HitMorvask_Weapon();
    }

    // The ending from the blow to the game's end; the state hash after each
    // tick.
    std::vector<UInt64> Play(EndingSeen* seen)
    {
        std::vector<UInt64> hashes;
        PushFile();
        StrikeTheLastBlow();
        if (seen) {
            seen->defeated = morvaskDEFEAT == 1 && !MORVASK.on;
            seen->princeDizzy = ALDOUS.on && ALDOUS.action == dizzyFRAME_ID;
        }
        Str255 roomBefore;
        for (int tick = 0; tick < kEndingMaxTicks && !gameOVER; ++tick) {
            std::memcpy(roomBefore, levelNAME, sizeof roomBefore);
            const UInt32 timeBefore = endGameTIME;
            const UInt8 storyBefore = storyMODE, stageBefore = perrinEndSTAGE;
            ThroneTick();
            const bool entered = std::memcmp(roomBefore, levelNAME, levelNAME[0] + 1) != 0;
            if (entered) lastblow::LayGround(room);
            hashes.push_back(replay::TickHash());
            if (!seen) continue;
            EndingSeen& s = *seen;
            if (storyMODE && !storyBefore && s.storyAt < 0) s.storyAt = tick;
            const SInt16 gap = SInt16(CentreX(ALDOUS.rect) - CentreX(HERO.rect));
            if (entered && lastblow::InRoom("The End 2")) {
                s.seaWallAt = tick;
                s.seaWallGap = gap;
            }
            if (entered && lastblow::InRoom("The End")) {
                s.lastRoomAt = tick;
                s.lastRoomGap = gap;
                s.timeAtLastRoom = endGameTIME;
            } else if (s.storyAt >= 0 && tick > s.storyAt && !gameOVER) {
                s.timeCounted = s.timeCounted && endGameTIME == timeBefore + 1;
            }
            if (perrinEndSTAGE == 1 && stageBefore == 0) {
                s.leftPartAt = tick;
                s.heroXAtLeftPart = CentreX(HERO.rect);
                s.leftPartTime = endGameTIME;
            }
            s.stared |= HERO.actionCode == 5 && HERO.action == turnforwFRAME_ID;
            s.shrugged |= HERO.nextAction == giveupFRAME_ID || HERO.action == giveupFRAME_ID;
            s.princeFollowed |= aldousEndSTAGE == kAldousAtHisSide && gap > 0 && gap <= 48;
            if (lastblow::InRoom("The End")) {
                int pieces = 0;
                for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i)
                    pieces += _BOSSPOW[i].on && _BOSSPOW[i].action == mvarmorFRAME_ID ? 1 : 0;
                s.swarm = std::max(s.swarm, pieces);
            }
            if (gameOVER) {
                s.overAt = tick;
                s.dark = Brightness_GL() == 0;
            }
        }
        PopFile();
        return hashes;
    }

    std::optional<RoomsToEnter> rooms;
    struct {
        mac::PixMapHandle villainSheet = nullptr, princeSheet = nullptr;
        UInt8 builtIn = 0;
        Rect dest{};
        UInt8 defeated = 0, sword = 0, noSave = 0;
        SInt8 skill = 0;
    } saved;
};

TEST_F(EndingReplayTest, RecordedEndingReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    rooms.emplace(RoomsToEnter::Rooms{{180, "The End 2"}, {181, "The End"}});
    EndingSeen seen;
    RecordAndReplayInChild(
        kEndingPlan, [&] { return Play(&seen); },
        [&] {
            EXPECT_TRUE(seen.defeated) << "one blow at health 5 defeats him at the top skill";
            EXPECT_TRUE(seen.princeDizzy);
            EXPECT_EQ(seen.storyAt, 0) << "story mode starts in the first tick that sees the defeat";
            EXPECT_TRUE(seen.timeCounted) << "endGameTIME counts one a tick";
            ASSERT_GT(seen.seaWallAt, 0) << "never reached \"The End 2\"";
            EXPECT_EQ(seen.seaWallGap, 32) << "the prince stands 32 px right of the hero";
            ASSERT_GT(seen.lastRoomAt, seen.seaWallAt) << "never reached \"The End\"";
            EXPECT_EQ(seen.lastRoomGap, -32) << "the prince stands 32 px left of the hero";
            EXPECT_EQ(seen.timeAtLastRoom, 0u) << "endGameTIME starts again in \"The End\"";
            EXPECT_GT(seen.leftPartAt, seen.lastRoomAt);
            EXPECT_LE(seen.heroXAtLeftPart, kLeftPart);
            EXPECT_GE(seen.leftPartTime, kWalkLeftAt) << "the hero walks to the left part after 8 s";
            EXPECT_TRUE(seen.princeFollowed) << "the prince comes to stand at the hero's right";
            EXPECT_TRUE(seen.stared);
            EXPECT_TRUE(seen.shrugged);
            EXPECT_EQ(seen.swarm, 12) << "the armour's swarm at 38 s";
            EXPECT_TRUE(seen.dark) << "the game ends at black";
            EXPECT_GT(seen.overAt, seen.lastRoomAt + 83 * 15) << "the fade starts after 83 s";
            EXPECT_EQ(morvaskDEFEAT, 1);
            EXPECT_EQ(heroFILE.villainDefeated, 1) << "the profile holds \"MV Defeated\"";
            // The game screen then opens the end screen in its place.
            ResetScreensForTesting();
            Screen game;
            ASSERT_TRUE(screenSTACK.Push(&game));
            AnimationLoop();
            EXPECT_EQ(closeCurrentRemember, &endSCREEN);
            ResetScreensForTesting();
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(EndingReplayTest, DISABLED_ReplaysTheRecordedEndingWhenAsked)
{
    const char* folder = ReplayFolder(kEndingPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedEndingReplaysTickForTickInAFreshProcess";
    rooms.emplace(RoomsToEnter::Rooms{{180, "The End 2"}, {181, "The End"}});
    ReplayRecorded(kEndingPlan, folder, [&] { return Play(nullptr); });
}

// A room the ending cannot enter ("The End 2" missing from the levels file)
// is reported and ends the game at once, with the defeat flag still set, so
// that the end screen follows: the script stops and the hero stays in the
// throne room.
TEST_F(EndingReplayTest, ARoomTheEndingCannotEnterEndsTheGame)
{
    rooms.emplace(RoomsToEnter::Rooms{{181, "The End"}});
    StrikeTheLastBlow();
    mac::ReporterReset();
    int tick = 0;
    for (; tick < 600 && !gameOVER; ++tick) ThroneTick();
    EXPECT_EQ(gameOVER, 1);
    EXPECT_LT(tick, 600);
    EXPECT_EQ(morvaskDEFEAT, 1);
    EXPECT_EQ(endGameSTAGE, kEndStopped);
    EXPECT_GE(mac::ReporterCount(), 1) << "the missing room is not reported";
    EXPECT_TRUE(lastblow::InRoom("Morvask's Throne Room"));
    // Stopped, the script no longer counts nor moves anyone.
    const UInt32 time = endGameTIME;
    EndGameProcess();
    EXPECT_EQ(endGameTIME, time);
}

}  // namespace
