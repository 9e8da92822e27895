// The dragon put to sleep by the bucket replays exactly. In the creature
// fights' walled room (tests/game/creatures/CreatureFightRoom.h), its ledge
// made a low board cut short at column 22, a bucket hangs on its rope at
// the board's end over the way of a dragon that slides out of its lair
// (facing left) along the ground. The hero, on the board, works the rope as
// the dragon comes out: the bucket tips, its water pours down past the
// board onto the dragon, which falls asleep; he steps down and runs past
// the lair before it wakes, goes home and comes out again. Played on
// Novice and on Intermediate (150 and 124 ticks of sleep), recorded as a
// demo from scripted keys; a fresh process of this test program plays the
// demo with no input: every tick's state hash (with the dragon's, the
// bucket's and the column's own fields) and the final random seed must be
// the same in both.
#include <gtest/gtest.h>

#include <vector>

#include "game/bosses/Bosses.h"
#include "game/creatures/Traps.h"
#include "game/render/GameFrame.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/creatures/CreatureFightRoom.h"

namespace {

using namespace creaturefight;

const ReplayPlan kBucketPlan{"GH3_DRAGON_BUCKET_REPLAY_FOLDER",
                             "DragonReplayTest.DISABLED_ReplaysTheRecordedBucketWhenAsked",
                             "dragon-bucket-hashes.txt",
                             "dragon-bucket-replay-output.txt",
                             "Dragon bucket"_p,
                             "Scripted bucket"_p,
                             0x1F83D9ABu,
                             0x5BE0CD19u};

// The ledge: a board 2 px thick at the bottom of row 8 (its top at y 286),
// columns 17 to 22, low enough for the hero to step down from unhurt. The
// bucket's rope hangs beside him in its end cell, the bucket's right half in
// the cell beyond.
constexpr SInt16 kLedgeRow = 8, kLedgeFrom = 17, kLedgeTo = 22;
constexpr SInt16 kBoardMask = 23, kBoardY = 30;
constexpr SInt16 kLedgeTop = kLedgeRow * 32 + kBoardY;
constexpr SInt32 kRopeCell = Cell(kLedgeTo, kLedgeRow);
constexpr UInt16 kRope = 2956, kRopeRight = 2957, kTippedLeft = 2700, kTippedRight = 2701;
// The dragon's lair: its home rect, from which it slides one body length
// left along the ground, low enough to pass under the board and reach the
// legs of a hero on the ground. A column poured from the bucket reaches it
// in its second tick, when it may not yet splash on the ground.
constexpr Rect kHome{296, 768, 320, 832};
constexpr SInt16 kDragonW = 64, kDragonH = 24;

// The skill of each scene and the sleep it gives.
constexpr char kSkills[] = {0, 2};
constexpr int kSleep[] = {150, 124};

// He waits on the board's end for the dragon to come out, works the rope,
// waits for the water, then runs right off the board and past the lair, and
// stands there while the dragon sleeps, wakes and goes on as before.
std::vector<Scene> Encounter()
{
    const std::vector<Hold> plan = {{0, 28}, {kAction, 2}, {0, 20}, {kRight, 36}, {0, 224}};
    std::vector<Scene> scenes;
    for (int i = 0; i < 2; ++i) {
        Scene s{716, kLedgeTop, -1, plan, 0, i};
        for (const Hold& h : s.plan) s.ticks += h.ticks;
        scenes.push_back(s);
    }
    return scenes;
}

// What one scene came to.
struct Seen {
    bool pulled = false;       // the hero worked the rope: the bucket tipped
    int hitTick = -1;          // the tick the column put the dragon to sleep
    int sleepTicks = 0;        // the ticks its second timer counted down
    bool passed = false;       // the hero was past the lair while it slept
    bool wokeAndWent = false;  // it woke and was back home, awake
    bool heroAlive = true;     // never dead
};

class DragonReplayTest : public CreatureFightFixture {
protected:
    void SetUp() override
    {
        CreatureFightFixture::SetUp();
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        FreshPool(_TORCH);
        savedBusy = levelEXTRA.bucketPouring;
        // The dragon's, the bucket's and the water's frames (the fixture puts
        // every frame back).
        for (Frame& f : dragonFRAME) SizeFrame(f, kDragonW, kDragonH);
        for (Frame& f : dragsleepFRAME) SizeFrame(f, kDragonW, kDragonH);
        for (Frame& f : bucketFRAME) SizeFrame(f, 32, 32);
        for (Frame& f : bulkwaterFRAME) SizeFrame(f, 16, 16);
        for (Frame& f : pourwaterFRAME) SizeFrame(f, 16, 32);
    }
    void TearDown() override
    {
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        WATER.Reset();
        WATER.on = 0;
        levelEXTRA.bucketPouring = savedBusy;
        CreatureFightFixture::TearDown();
    }

    static void SizeFrame(Frame& f, SInt16 w, SInt16 h)
    {
        f.setFrame(0, 0, w, h);
        f.setHotRect(0, 0, 0, w, h);
    }

    void Furnish() override
    {
        for (SInt16 c = kLedgeFirst; c <= kLedgeLast; ++c) room.Put(3, c, 5, -1);
        room.PaintMask(kBoardMask, [](int, int y) { return UInt8(y >= kBoardY ? kFloorMask : 0); });
        for (SInt16 c = kLedgeFrom; c <= kLedgeTo; ++c) room.Put(3, c, kLedgeRow, kBoardMask);
        // The rope's and the bucket's pieces have no collision shape.
        for (UInt16 piece : {kRope, kRopeRight, kTippedLeft, kTippedRight}) mainLEVEL.maskTable[piece] = kEmptyMask;
    }

    // Each scene: the pools fresh, the bucket hanging, the water off, the
    // scene's skill, and the dragon at home as the room's placement leaves it.
    static void BeginScene(int scene)
    {
        FreshPools();
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        WATER.Reset();
        WATER.on = 0;
        levelEXTRA.bucketPouring = 0;
        heroFILE.skill = kSkills[scene];
        mainLEVEL.SetPiece(7, kRopeCell, kRope);
        mainLEVEL.SetPiece(7, kRopeCell + 1, kRopeRight);

        bossNum = 2;
        Boss& d = _BOSS[2];
        d.Reset();
        StartAction(d, dragonFRAME_ID);
        d.facing = -1;
        d.flipH = 1;
        d.rect = d.homeRect = kHome;
        d.auxRect = Rect{SInt16(kGround - 32 - 64), kHome.left, kGround, kHome.right};
        d.Activate();
        d.velH = -12;
        d.targetSpeed = -2;
        d.timer2 = 5;
        d.timer = 25;
        d.animDir = 1;
        d.alive = 1;
    }

    // One tick of the fights' game, then the trap pool (the bucket) and the
    // state the unshown frame writes (the water column's full flag among it).
    static void DragonTick()
    {
        FightTick();
        MoveTraps();
        GameViewState();
    }

    std::vector<UInt64> Play(bool live, std::vector<Seen>* seen)
    {
        std::vector<UInt64> hashes;
        int scene = 0;
        for (const Scene& sc : Encounter()) {
            PlaceHero(sc.left, sc.bottom, sc.facing);
            BeginScene(scene);
            Seen s;
            int tick = 0;
            for (const Hold& hold : sc.plan)
                for (int t = 0; t < hold.ticks; ++t, ++tick) {
                    if (live) pad.Hold(hold.keys);
                    DragonTick();
                    hashes.push_back(replay::TickHash());
                    const Boss& d = _BOSS[2];
                    for (UInt32 i = 0; i < _TRAP.Size(); ++i)
                        s.pulled |= _TRAP[i].on && _TRAP[i].action == bucketFRAME_ID;
                    if (d.action == dragsleepFRAME_ID && s.hitTick < 0) s.hitTick = tick;
                    // The ticks of sleep counted: from the hit's tick to the
                    // one whose count reached 0, both of them counting.
                    if (s.hitTick >= 0 && s.sleepTicks == 0 && d.timer2 == 0) s.sleepTicks = tick - s.hitTick + 1;
                    if (d.mode && HERO.rect.left >= kHome.right) s.passed = true;
                    if (s.hitTick >= 0 && !d.mode && d.alive && d.rect.right == kHome.right) s.wokeAndWent = true;
                    s.heroAlive = s.heroAlive && HERO.action != deadFRAME_ID;
                }
            if (seen) seen->push_back(s);
            ++scene;
        }
        if (live) pad.ReleaseAll();
        return hashes;
    }

    UInt8 savedBusy = 0;
};

TEST_F(DragonReplayTest, RecordedBucketPutsTheDragonToSleepAndReplaysInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    std::vector<Seen> seen;
    const SInt8 livesBefore = heroFILE.info.currentLives;
    RecordAndReplayInChild(
        kBucketPlan, [&] { return Play(true, &seen); },
        [&] {
            ASSERT_EQ(seen.size(), 2u);
            for (size_t i = 0; i < seen.size(); ++i) {
                SCOPED_TRACE("skill " + std::to_string(int(kSkills[i])));
                EXPECT_TRUE(seen[i].pulled) << "the hero did not work the rope";
                EXPECT_GE(seen[i].hitTick, 0) << "the water never reached the dragon";
                EXPECT_EQ(seen[i].sleepTicks, kSleep[i]);
                EXPECT_TRUE(seen[i].passed) << "he was not past the lair while it slept";
                EXPECT_TRUE(seen[i].wokeAndWent) << "it did not wake and go home";
                EXPECT_TRUE(seen[i].heroAlive);
            }
            EXPECT_EQ(heroFILE.info.currentLives, livesBefore);
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(DragonReplayTest, DISABLED_ReplaysTheRecordedBucketWhenAsked)
{
    const char* folder = ReplayFolder(kBucketPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedBucketPutsTheDragonToSleepAndReplaysInAFreshProcess";
    ReplayRecorded(kBucketPlan, folder, [&] { return Play(false, nullptr); });
}

}  // namespace
