// The flying machine's wreck: its tumble and ever faster fall, swamp water
// and clear water, trees, floors (and none while the hero has fallen out of
// the room), leaving the room; the crash that settles it on the floor,
// throws out the hero aboard and blows up; and the burning wreck.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/creatures/ChopperWreck.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/shell/GameRecords.h"
#include "tests/game/TestVoices.h"
#include "tests/game/rooms/BlastRoom.h"

namespace {

// More mask tiles: swamp water and trees.
constexpr SInt16 kSwamp = 5, kWreckTree = 6;
// The wreck's pictures are 40 x 20, turning about their middle; the hero's
// fall frames 20 x 40.
constexpr SInt16 kWreckW = 40, kWreckH = 20;

char slimeBytes[1];

class ChopperWreckTest : public blasttest::BlastRoom {
protected:
    void SetUp() override
    {
        BlastRoom::SetUp();
        savedSlime = slimeTABLE[0];
        slimeTABLE[0] = slimeBytes;
        Clean();
    }
    void TearDown() override
    {
        freeCHOP.Reset();
        CHOP = ChopInfo{};
        herotest::AllOff(_BOMB);
        herotest::AllOff(_BOSSPOW);
        slimeTABLE[0] = savedSlime;
        BlastRoom::TearDown();
    }
    // A fresh, empty room 448 px high (640 wide unless asked); no wreck, no
    // blast, no effects; the hero alive, flying the machine far from where
    // the wrecks fall.
    void Clean(SInt16 columns = 20)
    {
        Fresh(columns, 14);
        room->FillMask(kSwamp, 40);
        room->FillMask(kWreckTree, kTreeClass);
        for (Frame* array : {chopdieFRAME, choplostFRAME, chopcrashFRAME}) {
            array[0].setFrame(0, 0, kWreckW, kWreckH);
            array[0].SetAlignPoint(0, kWreckW / 2, kWreckH / 2);
        }
        for (Frame& f : fallFRAME) f.setFrame(0, 0, 20, 40);
        freeCHOP.Reset();
        CHOP = ChopInfo{};
        herotest::AllOff(_BOMB);
        herotest::AllOff(_BOSSPOW);
        HERO.Reset();
        std::fill(std::begin(HERO.conditionFlags), std::end(HERO.conditionFlags), 0);
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.rect = HERO.realRect = Rect{100, 40, 160, 70};
        SetHeroAction(chopflyFRAME_ID, 0, 0, -1);
    }
    // Layer-2 rows from .. to, all across, of mask `mask`.
    void Rows(SInt16 from, SInt16 to, SInt16 mask)
    {
        for (SInt16 r = from; r <= to; ++r)
            for (SInt16 c = 0; c < mainLEVEL.sizeX; ++c) room->Put(2, c, r, mask);
    }

    // A tumbling wreck of `kind` made as the hero's code makes it, centred
    // on (h, v), the hero flying the machine (landed: it hops off the
    // ground at -4), and its speeds as given.
    static void Tumbling(SInt16 kind, SInt16 h, SInt16 v, bool landed = false)
    {
        SetHeroAction(landed ? choplandFRAME_ID : chopflyFRAME_ID, 0, 0, -1);
        ChopperTumble(h, v, kind);
    }
    static SInt8 SpeedV() { return SInt8(freeCHOP.physFlags[kWreckSpeedV]); }
    static SInt16 CentreV() { return SInt16(freeCHOP.shape.centerV >> 8); }
    // Logic ticks of the wreck until it is off or burning (at most 200).
    static int TicksUntilItEnds()
    {
        int t = 0;
        for (; t < 200 && freeCHOP.active && freeCHOP.state[0] != chopcrashFRAME_ID; ++t) MoveChopperWreck();
        return t;
    }
    Ptr savedSlime{};
};

TEST_F(ChopperWreckTest, TheWreckTurnsThirtyDegreesATickAndFallsFourFasterUpToTwentyFour)
{
    const struct {
        bool landed;
        std::vector<SInt16> falls;
    } cases[] = {
        {true, {0, 4, 8, 12, 16, 20, 24, 24}},  // started at -4: it stays put for a tick
        {false, {4, 8, 12, 16, 20, 24, 24, 24}},
    };
    for (const auto& c : cases) {
        Clean();
        Tumbling(choplostFRAME_ID, 320, 40, c.landed);
        ASSERT_EQ(SpeedV(), c.landed ? -4 : 0);
        std::vector<SInt16> falls;
        std::vector<float> angles;
        for (size_t t = 0; t < c.falls.size(); ++t) {
            const SInt16 before = CentreV();
            MoveChopperWreck();
            falls.push_back(SInt16(CentreV() - before));
            angles.push_back(freeCHOP.angle);
        }
        EXPECT_EQ(falls, c.falls) << "landed " << c.landed;
        EXPECT_EQ(angles, (std::vector<float>{330, 300, 270, 240, 210, 180, 150, 120}));
        EXPECT_EQ(freeCHOP.prevAngle, 150.0f);
        EXPECT_EQ(freeCHOP.shape.angle, 120.0f) << "the shape turned with it";
        EXPECT_EQ(freeCHOP.active, 1);
        EXPECT_EQ(freeCHOP.physFlags[kWreckSettled], 0);
    }
}

TEST_F(ChopperWreckTest, SwampWaterSinksTheWreckOnceAndKillsAHeroStillAlive)
{
    TestVoices voices({&splashSND[0], &splashSND[1], &bloopSND});
    for (const UInt8 alive : {UInt8(1), UInt8(0)}) {
        // A room wider than the screen, the wreck beyond the screen's width.
        Clean(30);
        Rows(10, 13, kSwamp);
        herotest::AllOff(_EXTRA);
        Tumbling(choplostFRAME_ID, 800, 200);
        HERO.alive = alive;
        HERO.health = 100;
        int ticks = 0;
        while (ticks < 100 && !freeCHOP.physFlags[kWreckSettled]) {
            MoveChopperWreck();
            ++ticks;
        }
        ASSERT_EQ(freeCHOP.physFlags[kWreckSettled], 1);
        EXPECT_EQ(HERO.alive, 0);
        EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer] != 0, alive == 1) << "only a living hero is killed by it";
        // One swamp splash on the surface, full size, with its sound.
        ASSERT_EQ(blasttest::CountOn(_EXTRA, splashFRAME_ID), 1);
        const SpriteGH& splash = _EXTRA[UInt32(extraNum)];
        EXPECT_EQ(splash.kind, 1);
        EXPECT_GE(splash.rect.bottom, 320);
        EXPECT_LT(splash.rect.bottom, 328);
        EXPECT_EQ(CentreX(splash.rect), freeCHOP.shape.centerH >> 8);
        EXPECT_TRUE(voices.Playing(splashSND[0]));
        // Clipped from now on 4 px under the surface's cell top, the whole
        // room across.
        EXPECT_EQ(freeCHOP.clipRect, (Rect{0, 0, 324, 960}));
        EXPECT_EQ(freeCHOP.clip, &freeCHOP.drawClip);

        // It sinks on through the swamp until it has left the room.
        HERO.conditionFlags[kCondDeathTimer] = 0;
        TicksUntilItEnds();
        EXPECT_EQ(freeCHOP.active, 0);
        EXPECT_EQ(blasttest::CountOn(_EXTRA, splashFRAME_ID), 1) << "one splash a wreck";
        EXPECT_NE(HERO.conditionFlags[kCondDeathTimer], 0) << "leaving the room kills";
    }
}

TEST_F(ChopperWreckTest, ClearWaterNeitherStopsNorClipsTheWreck)
{
    Rows(10, 13, blasttest::kWater);
    Tumbling(choplostFRAME_ID, 320, 200);
    const Rect clip = freeCHOP.clipRect;
    TicksUntilItEnds();
    EXPECT_EQ(freeCHOP.active, 0) << "it fell out of the room";
    EXPECT_EQ(freeCHOP.physFlags[kWreckSettled], 0);
    EXPECT_EQ(blasttest::CountOn(_EXTRA), 0);
    EXPECT_EQ(freeCHOP.clipRect, clip);
    EXPECT_EQ(HERO.alive, 0);
}

TEST_F(ChopperWreckTest, TreesBurstOnceAndTheWreckFallsOnThroughThemToLandAndBurn)
{
    TestVoices voices({&leavesSND});
    Rows(5, 8, kWreckTree);           // y 160 to 287
    Rows(11, 11, blasttest::kFloor);  // its top at 352
    Tumbling(chopdieFRAME_ID, 320, 100);
    TicksUntilItEnds();
    ASSERT_EQ(blasttest::CountOn(_EXTRA, hayFRAME_ID), 1) << "one burst of leaves for all the trees";
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i) {
        const SpriteGH& leaves = _EXTRA[i];
        if (!leaves.on || leaves.action != hayFRAME_ID) continue;
        EXPECT_EQ(leaves.rect.bottom, 392) << "on its fixed row";
        EXPECT_EQ(leaves.lookup, slimeTABLE[0]);
        EXPECT_EQ(leaves.spriteColor.red, 16);
        EXPECT_EQ(leaves.spriteColor.green, 16);
        EXPECT_EQ(leaves.spriteColor.blue, 16);
    }
    EXPECT_TRUE(voices.Playing(leavesSND));
    // It landed and burns, standing on the floor.
    ASSERT_EQ(freeCHOP.active, 1);
    EXPECT_EQ(freeCHOP.state[0], chopcrashFRAME_ID);
    EXPECT_EQ(freeCHOP.GetBounds().bottom, 352);
}

TEST_F(ChopperWreckTest, WhileTheHeroHasFallenOutOfTheRoomTheWreckFallsThroughFloors)
{
    for (const UInt8 sank : {UInt8(0), UInt8(1)}) {
        Clean();
        Rows(11, 11, blasttest::kFloor);
        Tumbling(choplostFRAME_ID, 320, 100);
        HERO.conditionFlags[kCondDrowned] = sank;
        TicksUntilItEnds();
        EXPECT_EQ(freeCHOP.active, sank ? 0 : 1) << int(sank);
        EXPECT_EQ(freeCHOP.state[0], sank ? choplostFRAME_ID : chopcrashFRAME_ID) << int(sank);
    }
}

TEST_F(ChopperWreckTest, ACrashSettlesTheWreckOnTheFloorThrowsOutTheHeroAboardAndBlowsUp)
{
    Rows(11, 13, blasttest::kFloor);  // solid from 352 down
    const struct {
        SInt16 heroAction;
        SInt16 wreck;  // the wreck before the crash; -1 none
        SInt16 v;      // where it crashes
        bool aboard;
        const char* what;
    } cases[] = {
        {chopfallFRAME_ID, -1, 300, true, "falling with the machine, over the floor"},
        {choplandFRAME_ID, -1, 360, true, "landed, crashing inside the floor"},
        {chopdieFRAME_ID, chopdieFRAME_ID, 300, true, "a wreck with the hero in it"},
        {standFRAME_ID, choplostFRAME_ID, 300, false, "a lost machine: the hero is elsewhere"},
    };
    for (const auto& c : cases) {
        Clean();
        Rows(11, 13, blasttest::kFloor);
        herotest::AllOff(_BOMB);
        if (c.wreck >= 0) ChopperTumble(320, 100, c.wreck);
        SetHeroAction(c.heroAction, 0, 0, -1);
        HERO.on = HERO.alive = 1;
        HERO.velH = 5;
        HERO.velV = 9;
        HERO.moveDeltaH = 3;
        CHOP.drift = 2;
        CHOP.driftTarget = 3;
        const Rect heroBefore = HERO.rect;
        CrashChopper(320, c.v);

        const Rect b = freeCHOP.GetBounds();
        EXPECT_EQ(freeCHOP.active, 1) << c.what;
        EXPECT_EQ(freeCHOP.state[0], chopcrashFRAME_ID) << c.what;
        EXPECT_EQ(b.bottom, 352) << c.what << ": settled on the floor";
        EXPECT_EQ(CentreX(b), 320) << c.what;
        EXPECT_EQ(freeCHOP.physFlags[kWreckSpeedH] | freeCHOP.physFlags[kWreckSpeedV], 0) << c.what;
        EXPECT_EQ(CHOP.drift | CHOP.driftTarget, 0) << c.what;
        // The blast at its foot.
        EXPECT_EQ(blasttest::CountOn(_BOMB, bombexplFRAME_ID), 1) << c.what;
        if (c.aboard) {
            EXPECT_EQ(HERO.action, fallFRAME_ID) << c.what;
            EXPECT_EQ(HERO.frameIndex, 0);
            EXPECT_EQ(HERO.rect, (Rect{312, 310, 352, 330})) << c.what << ": on the wreck's bottom, sized to his frame";
            EXPECT_EQ(HERO.alive, 0);
            EXPECT_EQ(HERO.on, 1);
            EXPECT_EQ(HERO.velH | HERO.velV | HERO.moveDeltaH, 0);
            EXPECT_EQ(HERO.animDir, 1);
        } else {
            EXPECT_EQ(HERO.action, standFRAME_ID) << c.what;
            EXPECT_EQ(HERO.rect, heroBefore) << c.what;
            EXPECT_EQ(HERO.velV, 9);
        }
    }
}

TEST_F(ChopperWreckTest, ACrashWithNoFloorToSettleOnOrNoFreeBombStaysWhereItIs)
{
    // Nothing under it: it stays centred where it crashed.
    CrashChopper(320, 200);
    EXPECT_EQ(freeCHOP.GetBounds(), (Rect{190, 300, 210, 340}));
    EXPECT_EQ(blasttest::CountOn(_BOMB, bombexplFRAME_ID), 1);
    // A column solid up to the room's top: the same.
    Clean();
    Rows(0, 13, blasttest::kSolid);
    CrashChopper(320, 200);
    EXPECT_EQ(freeCHOP.GetBounds(), (Rect{190, 300, 210, 340}));
    // Every bomb slot taken: no blast.
    Clean();
    for (UInt32 i = 0; i < _BOMB.Size(); ++i) {
        _BOMB[i].Reset();
        _BOMB[i].on = 1;
    }
    CrashChopper(320, 200);
    EXPECT_EQ(freeCHOP.state[0], chopcrashFRAME_ID);
    EXPECT_EQ(blasttest::CountOn(_BOMB, bombexplFRAME_ID), 0);
}

TEST_F(ChopperWreckTest, ABurningWreckIsLeftAloneByAnotherCrashAndFlamesAndSmokesEveryTick)
{
    Rows(11, 11, blasttest::kFloor);
    SetHeroAction(chopfallFRAME_ID, 0, 0, -1);
    CrashChopper(320, 300);
    const Rect b = freeCHOP.GetBounds();
    const Rect hero = HERO.rect;
    SetHeroAction(chopfallFRAME_ID, 0, 0, -1);
    HERO.rect = hero;
    herotest::AllOff(_BOMB);
    CrashChopper(100, 100);
    EXPECT_EQ(freeCHOP.GetBounds(), b);
    EXPECT_EQ(HERO.action, chopfallFRAME_ID) << "nobody is thrown out";
    EXPECT_EQ(blasttest::CountOn(_BOMB), 0) << "no second blast";

    herotest::AllOff(_EXTRA);
    herotest::AllOff(_BOSSPOW);
    for (int t = 1; t <= 3; ++t) {
        MoveChopperWreck();
        EXPECT_EQ(blasttest::CountOn(_BOSSPOW, smallfireFRAME_ID), t);
        EXPECT_EQ(blasttest::CountOn(_EXTRA, puffFRAME_ID), t);
    }
    EXPECT_EQ(freeCHOP.GetBounds(), b) << "it does not move";
}

}  // namespace
