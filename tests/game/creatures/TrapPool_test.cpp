// The trap pool's two ticks: the order of their steps, the trap door's wait
// and close, the spikes' cycle, the tipping bucket and its water, the carried
// orb's pulses, the pounders' squash, and putting the traps back.
#include "game/creatures/Traps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/PLISTs.h"
#include "engine/core/ProgramUtils.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/MechanismPlacement.h"
#include "game/rooms/SetPieces.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

constexpr SInt16 kTrapColumns = 20, kTrapRows = 12;
// A floor (mask 1) fills row kTrapFloorRow.
constexpr SInt16 kTrapFloorMask = 1, kTrapFloorRow = 8;

// Each step reported, with the trap slot it ran on ("@slot") when trapNum
// names one.
std::vector<std::string> trapSteps;

void TrapRecord(const char* step)
{
    std::string s = step;
    if (trapNum >= 0) s += "@" + std::to_string(trapNum);
    trapSteps.push_back(s);
}

SInt32 TrapCell(SInt16 column, SInt16 row)
{
    return SInt32(row) * kTrapColumns + column;
}
Rect TrapCellRect(SInt16 column, SInt16 row)
{
    return Rect{SInt16(row * 32), SInt16(column * 32), SInt16(row * 32 + 32), SInt16(column * 32 + 32)};
}

// A room of 20 x 12 cells with a floor across row 8, the application's room;
// every frame 16 x 16 but the spikes' and the bucket's, whose frames grow
// with their index; the trap pool, the orb, the water and the effects off;
// the hero alive far away; voices of the test's own; every step traced.
class TrapPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        APPL.level = &mainLEVEL;
        SizeEveryFrame(16, 16);
        // Frame i: 16 + 4i wide (centred on one column for any i) and 4 +
        // 2i high.
        for (SInt16 i = 0; i < 8; ++i) spikesFRAME[i].setFrame(0, 0, SInt16(16 + 4 * i), SInt16(4 + 2 * i));
        for (SInt16 i = 0; i < 7; ++i) bucketFRAME[i].setFrame(0, 0, SInt16(20 + 4 * i), SInt16(30 - 2 * i));
        room.FillMask(kTrapFloorMask, 200);
        for (SInt16 c = 0; c < kTrapColumns; ++c) room.Put(3, c, kTrapFloorRow, kTrapFloorMask);
        savedSkill = heroFILE.skill;
        savedSeed = mainSEED;
        savedBusy = levelEXTRA.bucketPouring;
        mainSEED = 4242;
        Clear();
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.rect = HERO.realRect = Rect{-500, -500, -440, -470};
        trapSteps.clear();
        gameStepTRACE = TrapRecord;
    }
    void TearDown() override
    {
        gameStepTRACE = nullptr;
        Clear();
        levelEXTRA.piecesTag = nullptr;
        levelEXTRA.bucketPouring = savedBusy;
        heroFILE.skill = savedSkill;
        mainSEED = savedSeed;
        SizeEveryFrame(16, 16);
    }
    static void Clear()
    {
        for (auto* pool : {&_TRAP, &_SPEC}) {
            for (UInt32 i = 0; i < pool->Size(); ++i) {
                (*pool)[i].Reset();
                (*pool)[i].on = 0;
            }
        }
        ORB.Reset();
        ORB.on = 0;
        WATER.Reset();
        WATER.on = 0;
    }
    // Trap slot `slot` on, showing `action`, its 16 x 16 rect at (left, top).
    static SpriteGH& Trap(UInt32 slot, SInt16 action, SInt16 left = 100, SInt16 top = 100)
    {
        SpriteGH& s = _TRAP[slot];
        s.Reset();
        StartAction(s, action);
        s.rect = Rect{top, left, SInt16(top + 16), SInt16(left + 16)};
        s.Activate();
        return s;
    }
    // The ticks of MoveTraps, one call each.
    static void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) MoveTraps();
    }

    RoomFixture room{kTrapColumns, kTrapRows};
    herotest::SavedApplRoom savedAppl;
    TestVoices sounds{{&slideSND[0], &bucketSND[0], &bucketSND[1], &orbSND[0]}};
    SInt8 savedSkill = 0;
    UInt32 savedSeed = 0;
    UInt8 savedBusy = 0;
};

// The pool from slot 31 down, each kind to its own step (spikes, flags and
// gears have none on the logic tick, a slot that is off is passed over),
// then the lasers, the special effects, the orb's pulse and the slaves.
TEST_F(TrapPool, MoveTrapsRunsThePoolThenTheMachineryInOrder)
{
    Trap(31, trapdoorFRAME_ID).timer = 5;
    Trap(24, weightFRAME_ID);
    SpriteGH& pounder = Trap(20, pounderFRAME_ID);
    pounder.vDirection = 1;  // pausing at the top of its shaft
    pounder.timer = 3;
    Trap(15, bucketFRAME_ID).timer = 3;
    Trap(12, spikesFRAME_ID);
    Trap(9, flagFRAME_ID);
    Trap(6, gearsFRAME_ID);
    Trap(4, trapdoorFRAME_ID).on = 0;
    Trap(0, trapdoorFRAME_ID).timer = 5;

    MoveTraps();
    const std::vector<std::string> expected = {
        "MoveTrapDoor()@31", "MoveWeight()@24",  "MovePounder(1)@20", "TipBucket()@15", "MoveTrapDoor()@0",
        "MoveLasers()",      "AnimateSpecials()", "PulseOrb()",       "MoveSlaves()",
    };
    EXPECT_EQ(trapSteps, expected);
    EXPECT_EQ(trapNum, -1);
    // Each step acted on its own slot.
    EXPECT_EQ(_TRAP[31].timer, 4);
    EXPECT_EQ(_TRAP[20].timer, 2);
    EXPECT_EQ(_TRAP[15].timer, 2);
    EXPECT_EQ(_TRAP[0].timer, 4);
    EXPECT_EQ(_TRAP[4].timer, 0);
}

// Spikes run their own step; a flag loops through 10 frames and gears
// through 4, one a tick; nothing else animates.
TEST_F(TrapPool, AnimateTrapsRunsTheSpikesAndLoopsFlagsAndGears)
{
    Trap(30, spikesFRAME_ID).stepCount = 9;
    SpriteGH& flag = Trap(22, flagFRAME_ID);
    SpriteGH& gears = Trap(17, gearsFRAME_ID);
    SpriteGH& door = Trap(10, trapdoorFRAME_ID);
    Trap(4, spikesFRAME_ID).stepCount = 9;
    flag.frameIndex = 8;
    gears.frameIndex = 2;

    AnimateTraps();
    EXPECT_EQ(trapSteps, (std::vector<std::string>{"AnimateSpikes()@30", "AnimateSpikes()@4"}));
    EXPECT_EQ(trapNum, -1);
    EXPECT_EQ(_TRAP[30].stepCount, 8);
    EXPECT_EQ(_TRAP[4].stepCount, 8);
    EXPECT_EQ(flag.frameIndex, 9);
    EXPECT_EQ(gears.frameIndex, 3);
    AnimateTraps();
    EXPECT_EQ(flag.frameIndex, 0);
    EXPECT_EQ(gears.frameIndex, 0);
    AnimateTraps();
    EXPECT_EQ(flag.frameIndex, 1);
    EXPECT_EQ(gears.frameIndex, 1);
    EXPECT_EQ(door.frameIndex, 0);
    EXPECT_EQ(door.timer, 0);
}

// Placed on its cell, a trap door waits its 30 to 59 ticks unseen and
// silent; then it sounds once and shows shades 20, 16 and 12, its cells
// closing at 16 and only then, and it is gone on the fourth tick.
TEST_F(TrapPool, ATrapDoorWaitsThenDarkensAndClosesItsCellsOnce)
{
    const SInt32 cell = TrapCell(6, 4);
    mainLEVEL.SetPiece(3, cell, 1320);
    mainLEVEL.SetPiece(3, cell + 1, 7);
    PlaceTrapDoor(TrapCellRect(6, 4), cell);
    ASSERT_EQ(trapNum, 31);
    SpriteGH& door = _TRAP[31];
    ASSERT_TRUE(door.on);
    const UInt16 wait = door.timer;
    EXPECT_GE(wait, 30);
    EXPECT_LE(wait, 59);

    Ticks(wait);
    EXPECT_EQ(door.timer, 0);
    EXPECT_EQ(door.glow, 24);
    EXPECT_TRUE(door.on);
    EXPECT_EQ(mainLEVEL.GetPiece(3, cell), 1320);
    EXPECT_FALSE(sounds.Playing(slideSND[0]));

    std::vector<int> shades;
    std::vector<bool> closed;
    std::vector<bool> heard;
    for (int tick = 0; tick < 3; ++tick) {
        MoveTraps();
        shades.push_back(door.glow);
        closed.push_back(mainLEVEL.GetPiece(3, cell) == 1576 && mainLEVEL.GetPiece(3, cell + 1) == 1577);
        heard.push_back(sounds.Playing(slideSND[0]));
        sounds.Hush();
        // Undone at once: a second write would show on a later tick.
        mainLEVEL.SetPiece(3, cell, 1320);
        mainLEVEL.SetPiece(3, cell + 1, 7);
    }
    EXPECT_EQ(shades, (std::vector<int>{20, 16, 12}));
    EXPECT_EQ(closed, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(door.on);
    MoveTraps();
    EXPECT_FALSE(door.on);
    EXPECT_EQ(mainLEVEL.GetPiece(3, cell), 1320);
    EXPECT_FALSE(sounds.Playing(slideSND[0]));
}

// Spikes placed with a "Timing" group of a first wait of 0 and a time out of
// 1 s, the time sunk left to the skill (3 to 4 s at Advanced): they rise
// through 2, 4, 6, 7 from the first tick, stay out 15 ticks, sink through 5,
// 3, 1, 0, stay sunk for their time, and rise again; their rect takes each
// frame's size on the same column and the same bottom.
TEST_F(TrapPool, SpikesRiseStayOutSinkAndStaySunkByTheirTimes)
{
    heroFILE.skill = 3;
    const SInt32 cell = TrapCell(5, kTrapFloorRow - 1);
    PlistTag tags;
    char name[16];
    std::snprintf(name, sizeof name, "%d", int(cell));
    PlistTag* timing =
        tags.NewDictionary("Pieces")->NewDictionary(name)->NewDictionary("Timing")->NewDictionary("Beginner");
    timing->NewTag("real", "Delay", "0");
    timing->NewTag("real", "Delay2", "1.0");
    levelEXTRA.piecesTag = tags.FindDictionary("Pieces", 0);

    PlaceSpikes(TrapCellRect(5, kTrapFloorRow - 1), cell);
    ASSERT_EQ(trapNum, 31);
    SpriteGH& spikes = _TRAP[31];
    ASSERT_EQ(spikes.action, spikesFRAME_ID);
    const SInt16 sunk = SInt16(spikes.period);
    EXPECT_GE(sunk, 45);
    EXPECT_LT(sunk, 60);
    const SInt16 bottom = spikes.rect.bottom, centre = SInt16(spikes.rect.left + spikes.rect.right);

    std::vector<int> frames;
    for (int tick = 0; tick < 4 + 15 + 4 + sunk + 1; ++tick) {
        AnimateTraps();
        frames.push_back(spikes.frameIndex);
        const SInt16 f = spikes.frameIndex;
        ASSERT_EQ(spikes.rect.bottom, bottom) << tick;
        ASSERT_EQ(spikes.rect.left + spikes.rect.right, centre) << tick;
        ASSERT_EQ(spikes.rect.bottom - spikes.rect.top, 4 + 2 * f) << tick;
        ASSERT_EQ(spikes.rect.right - spikes.rect.left, 16 + 4 * f) << tick;
    }
    std::vector<int> expected = {2, 4, 6};
    expected.insert(expected.end(), 1 + 15, 7);
    expected.insert(expected.end(), {5, 3, 1});
    expected.insert(expected.end(), size_t(1 + sunk), 0);
    expected.push_back(2);
    EXPECT_EQ(frames, expected);
}

// A first wait holds the spikes sunk for that many ticks.
TEST_F(TrapPool, SpikesWaitTheirFirstDelay)
{
    SpriteGH& spikes = Trap(31, spikesFRAME_ID);
    spikes.animDir = 1;
    spikes.stepCount = 3;
    for (int tick = 0; tick < 3; ++tick) AnimateTraps();
    EXPECT_EQ(spikes.frameIndex, 0);
    AnimateTraps();
    EXPECT_EQ(spikes.frameIndex, 2);
}

// The bucket tips a frame a tick, keeping its centre, sounding only as it
// leaves the upright frame; at frame 2 it starts the water unless water
// already pours; it stays tipped while the water is on, then rights itself
// with its second sound, gives its cells back to the upright bucket and
// frees the room's bucket.
TEST_F(TrapPool, TheBucketTipsPoursWaitsAndRightsItself)
{
    for (const bool waterOn : {false, true}) {
        SCOPED_TRACE(waterOn ? "water already on" : "no water yet");
        Clear();
        sounds.Hush();
        const SInt32 cell = TrapCell(9, 3);
        mainLEVEL.SetPiece(7, cell, 1);
        mainLEVEL.SetPiece(7, cell + 1, 1);
        levelEXTRA.bucketPouring = 1;
        if (waterOn) {
            StartAction(WATER, bulkwaterFRAME_ID);
            WATER.rect = Rect{0, 0, 5, 5};
            WATER.Activate();
        }
        SpriteGH& bucket = Trap(10, bucketFRAME_ID, 300, 90);
        FitRectToFrame(&bucket.rect, bucket.CurrentFrame(), 0, 0);
        bucket.animDir = 1;
        bucket.homeIndex = cell;
        mac::PixMap* picture = nullptr;
        mac::PixMapHandle sheet = &picture;
        bucket.pixMap = sheet;
        const SInt16 middleH = SInt16(bucket.rect.left + bucket.rect.right);
        const SInt16 middleV = SInt16(bucket.rect.top + bucket.rect.bottom);

        for (SInt16 frame = 1; frame <= 6; ++frame) {
            MoveTraps();
            ASSERT_EQ(bucket.frameIndex, frame);
            EXPECT_EQ(bucket.rect.left + bucket.rect.right, middleH);
            EXPECT_EQ(bucket.rect.top + bucket.rect.bottom, middleV);
            EXPECT_EQ(sounds.Playing(bucketSND[0]), frame == 1) << frame;
            sounds.Hush();
            if (frame == 2 && !waterOn) {
                ASSERT_TRUE(WATER.on);
                EXPECT_EQ(WATER.action, bulkwaterFRAME_ID);
                EXPECT_EQ(WATER.frameIndex, 0);
                EXPECT_EQ(WATER.spriteColor.alpha, 16);
                EXPECT_EQ(WATER.pixMap, sheet);
                EXPECT_EQ(WATER.rect, (Rect{SInt16(bucket.rect.top + 3), SInt16(CentreX(bucket.rect) - 8),
                                            SInt16(bucket.rect.top + 19), SInt16(CentreX(bucket.rect) + 8)}));
            }
            if (waterOn) {
                EXPECT_EQ(WATER.rect, (Rect{0, 0, 5, 5})) << "no second water";
            }
        }
        EXPECT_EQ(bucket.animDir, -1);
        Ticks(5);
        EXPECT_EQ(bucket.frameIndex, 6) << "tipped while the water pours";
        EXPECT_FALSE(sounds.Playing(bucketSND[1]));

        WATER.on = 0;
        for (SInt16 frame = 5; frame >= 1; --frame) {
            MoveTraps();
            ASSERT_EQ(bucket.frameIndex, frame);
            EXPECT_EQ(sounds.Playing(bucketSND[1]), frame == 5) << frame;
            sounds.Hush();
            EXPECT_TRUE(bucket.on);
        }
        EXPECT_EQ(levelEXTRA.bucketPouring, 1);
        MoveTraps();
        EXPECT_FALSE(bucket.on);
        EXPECT_EQ(mainLEVEL.GetPiece(7, cell), 2956);
        EXPECT_EQ(mainLEVEL.GetPiece(7, cell + 1), 2957);
        EXPECT_EQ(levelEXTRA.bucketPouring, 0);
        EXPECT_FALSE(WATER.on);
    }
}

// Three pulses of 16 ticks each brighten the orb's glow to 32 and back to 0,
// each sounding once as it starts; with the count spent nothing happens.
TEST_F(TrapPool, TheOrbPulsesItsCountOfTimes)
{
    ORB.on = 1;
    ORB.pulseCount = 3;
    ORB.animDir = 1;
    ORB.fadeLevel = 0;
    const std::vector<int> pulse = {4, 8, 12, 16, 20, 24, 28, 32, 28, 24, 20, 16, 12, 8, 4, 0};
    std::vector<int> glows, expected;
    std::vector<int> heardAt;
    for (int tick = 0; tick < 3 * 16 + 5; ++tick) {
        MoveTraps();
        glows.push_back(SInt8(ORB.fadeLevel));
        if (sounds.Playing(orbSND[0])) heardAt.push_back(tick);
        sounds.Hush();
    }
    for (int n = 0; n < 3; ++n) expected.insert(expected.end(), pulse.begin(), pulse.end());
    expected.insert(expected.end(), 5, 0);
    EXPECT_EQ(glows, expected);
    EXPECT_EQ(heardAt, (std::vector<int>{0, 16, 32}));
    EXPECT_EQ(ORB.pulseCount, 0);

    // An orb that is off keeps its count.
    ORB.on = 0;
    ORB.pulseCount = 2;
    MoveTraps();
    EXPECT_EQ(ORB.fadeLevel, 0);
    EXPECT_EQ(ORB.pulseCount, 2);
    EXPECT_FALSE(sounds.Playing(orbSND[0]));
}

// A pounder on its way down squashes the hero when it meets the top 8 px of
// his real rect within its sides inset by 4 px; rising, still, beside him,
// lower on him or with the hero already dead it does nothing.
TEST_F(TrapPool, APounderComingDownSquashesTheHerosHead)
{
    const struct {
        const char* what;
        SInt32 speed;
        Rect hero;
        UInt8 alive;
        bool squashed;
    } cases[] = {
        {"coming down on his head", 3, {110, 95, 170, 125}, 1, true},
        {"its last inside pixel column", 3, {110, 115, 170, 145}, 1, true},
        {"rising", -3, {110, 95, 170, 125}, 1, false},
        {"standing still", 0, {110, 95, 170, 125}, 1, false},
        {"only its right inset edge over him", 3, {110, 116, 170, 146}, 1, false},
        {"only its left inset edge over him", 3, {110, 74, 170, 104}, 1, false},
        {"below his top 8 px", 3, {52, 95, 170, 125}, 1, false},
        {"the hero already dead", 3, {110, 95, 170, 125}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteGH& pounder = Trap(20, pounderFRAME_ID, 100, 100);
        pounder.rect = Rect{60, 100, 116, 120};  // its sides inset: 104 .. 116
        pounder.velV = c.speed;
        HERO.Reset();
        HERO.on = 1;
        HERO.alive = c.alive;
        HERO.health = 100;
        HERO.realRect = HERO.rect = c.hero;
        MoveTraps();
        EXPECT_EQ(HERO.actionCode == 2 && HERO.action == fallFRAME_ID, c.squashed);
        EXPECT_EQ(HERO.alive, c.alive && !c.squashed);
    }
}

// Putting the traps back: a trap door (variant 0) closes its cells with the
// pieces 248 and 249 and goes; a variant-1 trap goes; spikes stay. Layer 4's
// pieces 85 and 86 become 105 and 106, and a 111 becomes 131 with the next
// cell's piece 20 higher; a 111 in the last cell has no next cell to change.
TEST_F(TrapPool, ResetTrapsPutsTheTrapsAndTheirPiecesBack)
{
    SpriteGH& door = Trap(30, trapdoorFRAME_ID);
    door.homeIndex = TrapCell(3, 2);
    SpriteGH& other = Trap(25, weightFRAME_ID, 64, 64);
    other.kind = 1;
    SpriteGH& spikes = Trap(12, spikesFRAME_ID);
    const SInt32 last = kTrapColumns * kTrapRows - 1;
    mainLEVEL.SetPiece(4, TrapCell(1, 1), 85);
    mainLEVEL.SetPiece(4, TrapCell(2, 1), 86);
    mainLEVEL.SetPiece(4, TrapCell(5, 1), 111);
    mainLEVEL.SetPiece(4, TrapCell(6, 1), 112);
    mainLEVEL.SetPiece(4, last, 111);

    EXPECT_EQ(ResetTraps(), 0);
    EXPECT_FALSE(door.on);
    EXPECT_FALSE(other.on);
    EXPECT_TRUE(spikes.on);
    EXPECT_EQ(mainLEVEL.GetPiece(3, TrapCell(3, 2)), 248);
    EXPECT_EQ(mainLEVEL.GetPiece(3, TrapCell(4, 2)), 249);
    EXPECT_EQ(mainLEVEL.GetPiece(4, TrapCell(1, 1)), 105);
    EXPECT_EQ(mainLEVEL.GetPiece(4, TrapCell(2, 1)), 106);
    EXPECT_EQ(mainLEVEL.GetPiece(4, TrapCell(5, 1)), 131);
    EXPECT_EQ(mainLEVEL.GetPiece(4, TrapCell(6, 1)), 132);
    EXPECT_EQ(mainLEVEL.GetPiece(4, last), 131);
}

}  // namespace
