// The switch sprite tick by tick: the pull chains, the electric wall switch
// and the pressure plate fire their switch at the right frame and put their
// pieces back; the custom-levels chain and the shock of a switch that works
// nothing.
#include "game/rooms/PullSwitches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hero/HeroShared.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/FrameList.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/creatures/SparkBursts.h"
#include "tests/game/rooms/SwitchRoom.h"

namespace {

constexpr UInt16 kWeight = 4048;

class PullSwitches : public switchtest::SwitchRoom {
protected:
    // A weight marked for action 1 far from the switches: its drop shows
    // that the switch fired.
    void MarkWeight()
    {
        Put(8, kWeightCell, 1803);
        Put(7, kWeightCell, kWeight);
    }
    bool Fired() const { return !WeightsDropped().empty(); }
    // Ticks of AnimateSwitches: the frame shown after each (-1 once the
    // sprite is off) and the tick (from 1) on which the switch fired.
    struct Run {
        std::vector<int> frames;
        int firedAt = 0;
    };
    Run Animate(int ticks)
    {
        Run run;
        for (int t = 1; t <= ticks; ++t) {
            AnimateSwitches();
            run.frames.push_back(SWITCH.on ? SWITCH.frameIndex : -1);
            if (!run.firedAt && Fired()) run.firedAt = t;
        }
        return run;
    }

    static constexpr SInt32 kWeightCell = 2 * switchtest::kColumns + 15;
};

// A one-column chain shows frames 0, 1, 2 after a pause of two ticks, fires
// the switch above it on frame 2, rests three ticks, comes back 2, 1, 0 and
// puts its pieces back; a second pull meanwhile is ignored.
TEST_F(PullSwitches, AChainFiresOnItsLowestFrameAndHangsAgain)
{
    const SInt32 chain = switchtest::Cell(6, 6), above = switchtest::Cell(6, 5), other = switchtest::Cell(10, 6);
    Put(4, chain, 794);
    Put(4, above, 538);
    Put(8, above, 1803);
    Put(4, other, 794);
    MarkWeight();

    DoPullChain(chain);
    EXPECT_EQ(Get(4, chain), 0);
    EXPECT_EQ(Get(4, above), 0);
    ASSERT_TRUE(SWITCH.on);
    EXPECT_EQ(SWITCH.action, chainFRAME_ID);
    DoPullChain(other);
    EXPECT_EQ(SWITCH.cell, chain) << "busy: the second chain is ignored";
    EXPECT_EQ(Get(4, other), 794);

    const Run run = Animate(12);
    EXPECT_EQ(run.frames, (std::vector<int>{0, 0, 1, 2, 2, 2, 2, 2, 1, 0, -1, -1}));
    EXPECT_EQ(run.firedAt, 5);
    EXPECT_TRUE(Playing(chainSND));
    EXPECT_EQ(Get(4, chain), 794);
    EXPECT_EQ(Get(4, above), 538);
}

// A two-column chain fires the marker one column right of the cell above it
// when the cell above has none, and writes both columns back.
TEST_F(PullSwitches, ATwoColumnChainFiresItsRightMarkerAndWritesBothColumns)
{
    const SInt32 chain = switchtest::Cell(6, 6), above = switchtest::Cell(6, 5);
    Put(4, chain, 795);
    Put(4, chain + 1, 796);
    Put(4, above, 539);
    Put(4, above + 1, 540);
    Put(8, above + 1, 1803);
    MarkWeight();

    DoPullChain(chain);
    for (SInt32 c : {chain, chain + 1, above, above + 1}) EXPECT_EQ(Get(4, c), 0) << c;
    EXPECT_EQ(Animate(12).firedAt, 5);
    EXPECT_EQ(Get(4, above), 539);
    EXPECT_EQ(Get(4, above + 1), 540);
    EXPECT_EQ(Get(4, chain), 795);
    EXPECT_EQ(Get(4, chain + 1), 796);
}

// In a room of more than 32,767 cells a chain in the lower rows still fires
// the switch above it (the cell numbers are not cut to 16 bits).
TEST_F(PullSwitches, AChainLowInABigRoomStillFires)
{
    RoomFixture big(256, 130);
    const SInt32 chain = 129 * 256 + 5, above = chain - 256;
    ASSERT_GT(above, 32767);
    mainLEVEL.SetPiece(4, chain, 794);
    mainLEVEL.SetPiece(8, above, 1803);
    mainLEVEL.SetPiece(8, 7, 1803);
    mainLEVEL.SetPiece(7, 7, kWeight);

    DoPullChain(chain);
    EXPECT_EQ(Animate(12).firedAt, 5);
    EXPECT_EQ(WeightsDropped(), std::vector<SInt32>{7});
}

// The electric switch shows its pulled piece, waits two ticks, plays
// "Switches/Switch" on frame 2, fires on frame 4 and returns to 0 before its
// piece comes back.
TEST_F(PullSwitches, AnElectricSwitchFiresAtFrameFourAndComesBack)
{
    const SInt32 cell = switchtest::Cell(8, 6);
    Put(4, cell, 1557);
    Put(8, cell, 1803);
    MarkWeight();
    HERO.facing = 1;

    DoPullSwitch(cell);
    EXPECT_EQ(Get(4, cell), 1557 - 256);
    ASSERT_TRUE(SWITCH.on);
    EXPECT_EQ(SWITCH.action, eswitchFRAME_ID);

    std::vector<int> frames;
    int soundAt = 0, firedAt = 0;
    for (int t = 1; t <= 13; ++t) {
        AnimateSwitches();
        frames.push_back(SWITCH.on ? SWITCH.frameIndex : -1);
        if (!soundAt && Playing(switchSND)) soundAt = t;
        if (!firedAt && Fired()) firedAt = t;
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 2, 3, 4, 4, 3, 2, 1, 0, -1, -1}));
    EXPECT_EQ(soundAt, 4) << "on reaching frame 2";
    EXPECT_EQ(firedAt, 7);
    EXPECT_EQ(Get(4, cell), 1557);
    EXPECT_EQ(HERO.actionCode, 0);
}

// An electric switch without a marker makes the hero give up; in room 163
// it also crackles on the hero's voice and sparks at three places.
TEST_F(PullSwitches, AnUnmarkedElectricSwitchShocks)
{
    const SInt16 savedNum = levelNUM;
    const UInt8 savedBuiltIn = mainLEVEL.builtIn;
    for (bool sparkRoom : {false, true}) {
        SCOPED_TRACE(sparkRoom);
        mainLEVEL.builtIn = 1;
        levelNUM = sparkRoom ? 163 : 162;
        const SInt32 cell = switchtest::Cell(8, 6);
        Put(4, cell, 1557);
        HERO.actionCode = 0;
        sparktest::AllOff();
        DoPullSwitch(cell);
        Animate(7);

        EXPECT_EQ(HERO.actionCode, kCodeGiveUp);
        std::vector<std::pair<SInt16, SInt16>> sparks;
        for (const sparktest::Burst& b : sparktest::Bursts()) sparks.emplace_back(b.h, b.v);
        EXPECT_EQ(sounds->heroVoice.CurrentSound() == &electricSND, sparkRoom);
        if (sparkRoom) {
            ASSERT_EQ(sparks.size(), 3u);
            EXPECT_EQ(sparks[1], std::make_pair(SInt16(10 * 32 + 16 + 4), SInt16(6 * 32 + 16))) << "cell 130";
            EXPECT_EQ(sparks[2], std::make_pair(SInt16(17 * 32), SInt16(7 * 32))) << "cell 136's corner";
        } else {
            EXPECT_TRUE(sparks.empty());
        }
        Animate(8);
        EXPECT_FALSE(SWITCH.on);
        Hush();
    }
    levelNUM = savedNum;
    mainLEVEL.builtIn = savedBuiltIn;
}

// The plate stays down while the hero stands on it on foot, and comes up
// with "Switches/Plate Up" once he has left it or flies the machine.
TEST_F(PullSwitches, APlateComesUpWhenTheHeroLeavesOrFlies)
{
    const SInt32 cell = switchtest::Cell(5, 8);  // x 160..191, y 256..287
    const struct {
        Rect hero;
        SInt16 action;
        bool up;
    } cases[] = {
        {{240, 170, 288, 190}, standFRAME_ID, false},
        {{240, 170, 288, 190}, chopflyFRAME_ID, true},
        {{240, 192, 288, 220}, standFRAME_ID, true},
        {{200, 170, 285, 190}, standFRAME_ID, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hero.left << " " << c.action);
        Put(4, cell, 2585);
        SWITCH.rect = Rect{284, 160, 288, 192};
        SWITCH.action = -1;
        SWITCH.cell = cell;
        SWITCH.on = 1;
        HERO.realRect = c.hero;
        HERO.action = c.action;

        AnimateSwitches();
        EXPECT_EQ(!SWITCH.on, c.up);
        EXPECT_EQ(Get(4, cell), c.up ? 2584 : 2585);
        EXPECT_EQ(Playing(plateSND[1]), c.up);
        Hush();
    }
}

// The custom-levels chain opens the chooser of the slot its sign shows (here
// answered by the reporter, Cancel), does nothing while a demo plays, and
// only says why while one is recorded.
TEST_F(PullSwitches, TheCustomLevelsChainKeepsOutOfDemos)
{
    const SInt32 chain = switchtest::Cell(6, 6), above = switchtest::Cell(6, 5);
    Put(3, above, 15823);
    Put(3, above - 3 * switchtest::kColumns - 1, 15564);  // slot 2
    const struct {
        SInt16 demo;
        const char* told;  // the one report, or none
    } cases[] = {
        {Demo::kIdle, "Custom Levels File 3"},
        {Demo::kPlaying, nullptr},
        {Demo::kRecording, "These switches are not used during demo recording."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.demo);
        Put(4, chain, 794);
        mainDEMO.state = c.demo;
        mac::ReporterReset();
        DoPullChain(chain);
        Animate(12);
        ASSERT_EQ(mac::ReporterCount(), c.told ? 1 : 0);
        if (c.told) {
            const unsigned char* m = mac::ReporterRecent(0)->message;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + 1), m[0]), c.told);
        }
    }
}

}  // namespace
