// A gargoyle hunt replays exactly. In the creature fights' walled room
// (tests/game/creatures/CreatureFightRoom.h), with a pit dug through the
// ground at its left end, the room places a gargoyle that screeches its way
// in from the right while the hero walks about; it grabs him, carries him
// left over the pit, turns at the view's edge and drops him into it. Then a
// second gargoyle comes from the left at a hero with the fireball power, who
// throws at it: it burns, falls onto the ground, burns out and waits again. The hunt is
// recorded as a demo from scripted keys and clicks; a fresh process of this
// test program plays the demo with no input: every tick's state hash (with
// the gargoyles' own flags and the carried flag) and the final random seed
// must be the same in both.
#include <gtest/gtest.h>

#include <vector>

#include "game/bosses/Gargoyle.h"
#include "game/rooms/BossPlacement.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/creatures/CreatureFightRoom.h"

namespace {

using namespace creaturefight;

const ReplayPlan kHuntPlan{"GH3_GARGOYLE_HUNT_REPLAY_FOLDER",
                           "GargoyleReplayTest.DISABLED_ReplaysTheRecordedGargoyleHuntWhenAsked",
                           "gargoyle-hunt-hashes.txt",
                           "gargoyle-hunt-replay-output.txt",
                           "Gargoyle hunt"_p,
                           "Scripted hunt"_p,
                           0x510E527Fu,
                           0x9B05688Cu};

// The aim level ahead to the left and its click (the window's coordinates
// are half the game's).
constexpr Mouse kLevelLeft{20, -10, false}, kThrowLeft{20, -10, true};

// The pit: columns 1 to 7 of the ground's two rows.
constexpr SInt16 kPitFirst = 1, kPitLast = 7;

std::vector<Scene> Hunt()
{
    // Scene 1: he walks about until the gargoyle has him.
    std::vector<Hold> walk;
    for (int i = 0; i < 6; ++i) {
        walk.push_back({kLeft, 6});
        walk.push_back({0, 8});
        walk.push_back({kRight, 6});
        walk.push_back({0, 8});
    }
    walk.push_back({0, 60});
    // Scene 2: he faces left, and throws a fireball at the gargoyle coming
    // from there.
    std::vector<Hold> shoot = {
        {0, 88, kLevelLeft}, {0, 2, kThrowLeft}, {0, 20, kLevelLeft}, {0, 2, kThrowLeft}, {0, 180, kLevelLeft}};
    std::vector<Scene> scenes = {Scene{12 * 32, kGround, -1, walk, 0, 1}, Scene{20 * 32, kGround, -1, shoot, 0, 2}};
    for (Scene& s : scenes)
        for (const Hold& h : s.plan) s.ticks += h.ticks;
    return scenes;
}

// What the hunt came to.
struct HuntSeen {
    bool grabbed = false;     // a gargoyle carried the hero
    bool turned = false;      // it turned back with him over the pit
    bool dropped = false;     // and let him fall
    bool burnt = false;       // a gargoyle burned
    bool landed = false;      // and came down on the ground
    bool waitsAgain = false;  // and went back to waiting
};

class GargoyleReplayTest : public CreatureFightFixture {
protected:
    void SetUp() override
    {
        CreatureFightFixture::SetUp();
        for (int i = 0; i < 4; ++i) savedPowers[i] = heroFILE.powers[i];
        std::memcpy(savedFallRoom, levelEXTRA.fallRoom, sizeof savedFallRoom);
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i) heroFILE.powers[i] = savedPowers[i];
        std::memcpy(levelEXTRA.fallRoom, savedFallRoom, sizeof savedFallRoom);
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        CreatureFightFixture::TearDown();
    }

    void Furnish() override
    {
        for (SInt16 c = kPitFirst; c <= kPitLast; ++c) {
            room.Put(3, c, 10, -1);
            room.Put(3, c, 11, -1);
        }
    }

    // Each scene: the pools fresh, nobody carried, no fall destination, and
    // a gargoyle placed as the room places it, due soon.
    static void BeginScene(int scene)
    {
        FreshPools();
        FreshPool(_BOSS);
        FreshPool(_BOSSPOW);
        levelEXTRA.heroCarried = 0;
        levelEXTRA.fallRoom[0] = 0;
        heroFILE.powers[1] = scene == 2 ? 1 : 0;
        heroFILE.info.rocks = 99;
        PlaceGargoyle();
        _BOSS[UInt32(bossNum)].timer2 = 20;
    }

    // The gargoyles' own state that the tick hash leaves out.
    static UInt64 GargoyleState()
    {
        replay::StateHash s;
        s.Add(levelEXTRA.heroCarried);
        for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
            const Boss& b = _BOSS[i];
            s.Add(b.on);
            if (!b.on) continue;
            replay::AddCreature(s, b);
            s.All(b.zoneFlag, b.period, replay::LinkId(b.heldSprite), replay::LinkId(b.platform));
        }
        return s.Value();
    }

    std::vector<UInt64> PlayHunt(bool live, HuntSeen* seen)
    {
        int scene = 0;
        std::vector<UInt64> extra;
        SInt16 lastAction = -1;
        auto observe = [&] {
            extra.push_back(GargoyleState());
            if (!seen) return;
            for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
                const Boss& g = _BOSS[i];
                if (!g.on) continue;
                seen->grabbed |= g.held && g.heldSprite == &HERO;
                seen->turned |= g.held && g.mode;
                seen->dropped |= g.mode && !g.held && HERO.action == fallFRAME_ID;
                seen->burnt |= g.action == gargflameFRAME_ID;
                seen->landed |= g.action == gargflameFRAME_ID && !g.marked && g.rect.bottom == kGround + 1;
                seen->waitsAgain |= lastAction == gargflameFRAME_ID && g.action == -1;
                lastAction = g.action;
            }
        };
        std::vector<UInt64> hashes = Run(
            Hunt(), live, [&] { BeginScene(++scene); }, observe);
        for (size_t i = 0; i < hashes.size() && i < extra.size(); ++i) {
            replay::StateHash s;
            s.All(hashes[i], extra[i]);
            hashes[i] = s.Value();
        }
        return hashes;
    }

    UInt8 savedPowers[4]{};
    Str255 savedFallRoom{};
};

TEST_F(GargoyleReplayTest, RecordedGargoyleHuntReplaysTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    HuntSeen seen;
    RecordAndReplayInChild(
        kHuntPlan, [&] { return PlayHunt(true, &seen); },
        [&] {
            EXPECT_TRUE(seen.grabbed) << "no gargoyle grabbed the hero";
            EXPECT_TRUE(seen.turned) << "none turned back over the pit";
            EXPECT_TRUE(seen.dropped) << "none dropped him";
            EXPECT_TRUE(seen.burnt) << "the fireball burned none";
            EXPECT_TRUE(seen.landed) << "the burning one never came down on the ground";
            EXPECT_TRUE(seen.waitsAgain) << "the burnt one did not wait again";
        });
}

// The replaying half, run in a process of its own by the test above.
TEST_F(GargoyleReplayTest, DISABLED_ReplaysTheRecordedGargoyleHuntWhenAsked)
{
    const char* folder = ReplayFolder(kHuntPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedGargoyleHuntReplaysTickForTickInAFreshProcess";
    ReplayRecorded(kHuntPlan, folder, [&] { return PlayHunt(false, nullptr); });
}

}  // namespace
