// Stone bodies: the turn to stone, the shaking, the fall under gravity, the
// break or bounce where they land, the slide; and the small fire blast.
#include <gtest/gtest.h>

#include <vector>

#include "game/bosses/Bosses.h"
#include "tests/game/creatures/MoverRoom.h"
#include "tests/game/DebrisMade.h"

namespace {

using movertest::MoverRoom;

class Stone : public MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        savedStone = stoneTABLE;
        stoneTABLE = stone;
        savedBird[0] = levelEXTRA.bigBirdTimer;
        savedBird[1] = levelEXTRA.bigBirdPeriod;
    }
    void TearDown() override
    {
        stoneTABLE = savedStone;
        levelEXTRA.bigBirdTimer = savedBird[0];
        levelEXTRA.bigBirdPeriod = savedBird[1];
        MoverRoom::TearDown();
    }
    // A 16 x 16 stone guard at rest, its top-left at (left, top), no longer
    // shaking.
    SpriteGH& Statue(SInt16 left, SInt16 top, SInt16 action = 0)
    {
        SpriteGH& s = Place(_GUARD, left, top);
        s.action = action;
        HitEnemy_Stone(&s, 0, nullptr);
        s.wobble = 0;
        for (auto& v : voices) v.Stop();
        return s;
    }
    // Logic ticks of one body, each beginning a new tick (old rect = rect).
    static std::vector<SInt16> Ticks(SpriteGH& s, int n, SInt32 scale = 65536)
    {
        std::vector<SInt16> tops;
        for (int i = 0; i < n; ++i) {
            s.oldRect = s.rect;
            MoveEnemy_Stoned(&s, scale);
            tops.push_back(s.rect.top);
        }
        return tops;
    }

    char stone[1]{};
    Ptr savedStone = nullptr;
    UInt16 savedBird[2]{};
};

TEST_F(Stone, AHitTurnsABodyToStoneOnce)
{
    SpriteGH& s = Place(_GUARD, 100, 100);
    s.velH = 3;
    EXPECT_EQ(HitEnemy_Stone(&s, 0, nullptr), 1);
    EXPECT_EQ(s.lookup, stoneTABLE);
    EXPECT_EQ(s.altLookup, stoneTABLE);
    EXPECT_EQ(s.alive, 0);
    EXPECT_EQ(s.wobble, 10);
    EXPECT_EQ(s.velH, 3) << "the speeds are left as they were";
    EXPECT_NE(VoiceOf(freezeSND), nullptr);

    for (auto& v : voices) v.Stop();
    s.wobble = 4;
    EXPECT_EQ(HitEnemy_Stone(&s, 0, nullptr), 0);
    EXPECT_EQ(VoiceOf(freezeSND), nullptr);
    EXPECT_EQ(s.wobble, 4);
}

TEST_F(Stone, AFreshStatueShakesTenTicksAndEndsWhereItBegan)
{
    Row(4, 0, 19, movertest::kFloor);  // top at 128
    SpriteGH& s = Place(_GUARD, 100, 112);
    HitEnemy_Stone(&s, 0, nullptr);
    std::vector<SInt16> lefts;
    for (int i = 0; i < 11; ++i) {
        s.oldRect = s.rect;
        MoveEnemy_Stoned(&s, 65536);
        lefts.push_back(s.rect.left);
    }
    EXPECT_EQ(lefts, (std::vector<SInt16>{101, 100, 101, 100, 101, 100, 101, 100, 101, 100, 100}));
    EXPECT_EQ(s.rect.top, 112);
    EXPECT_TRUE(s.on);
}

TEST_F(Stone, AStatueFallsFasterEachTickUpToFortyEightInStepsOfEight)
{
    SpriteGH& s = Statue(100, 0);
    std::vector<SInt16> falls;
    SInt16 top = s.rect.top;
    for (SInt16 t : Ticks(s, 14)) {
        falls.push_back(SInt16(t - top));
        top = t;
    }
    EXPECT_EQ(falls, (std::vector<SInt16>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 48, 48}));
    EXPECT_EQ(s.moveDeltaV, s.rect.top) << "every step counts in the move deltas";
}

// A floor band 4 px deep that steps of 16 would pass (a foot stands on
// what lies up to 4 px above it).
TEST_F(Stone, AFallingStatueNeverStepsOverAFloor)
{
    constexpr SInt16 kBand = 5;
    room->PaintMask(kBand, [](int, int y) { return UInt8(y >= 8 && y < 12 ? 140 : 0); });
    Row(10, 0, 19, kBand);  // floor y 328 .. 331
    SpriteGH& s = Statue(100, 0);
    s.velV = 44;  // 48 a tick from here on: bottom 64, 112 ... 304, then 328
    Ticks(s, 7);
    EXPECT_EQ(s.rect.bottom, 328);
}

// A body landing at speed 48 on a floor, by its action.
TEST_F(Stone, WhereAStatueLandsItBouncesOrBreaks)
{
    struct Case {
        SInt16 action;
        SInt32 velV;    // after
        UInt8 on;       // after
        SInt16 pieces;  // shattered, 0 none
        SInt16 backTo;  // put back by its boss code: the gargoyle waiting (-1), the bird off screen (-2)
    } const cases[] = {
        {standFRAME_ID, -12, 1, 0, 0},   {crowflyFRAME_ID, 48, 0, 8, 0},    {vultdiveFRAME_ID, 48, 0, 8, 0},
        {burneyeFRAME_ID, 48, 0, 16, 0}, {gargflapFRAME_ID, 48, 1, 32, -1}, {bigbirdFRAME_ID, 0, 1, 32, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Fresh(blasttest::kColumns, blasttest::kRows);
        mainLEVEL.actionRect = mainLEVEL.bounds;
        Row(6, 0, 19, movertest::kFloor);  // top at 192
        levelEXTRA.bigBirdPeriod = 450;
        levelEXTRA.bigBirdTimer = 0;
        SpriteGH& s = Statue(100, 150, c.action);
        s.velV = 48;
        Ticks(s, 1);
        EXPECT_EQ(s.rect.bottom, 192);
        EXPECT_EQ(s.velV, c.velV);
        EXPECT_EQ(s.on, c.on);
        if (c.pieces) {
            EXPECT_EQ(debristest::Pieces(stoneFRAME_ID).size(), size_t(c.pieces));
            EXPECT_NE(VoiceOf(crumbleSND), nullptr);
        } else {
            EXPECT_TRUE(debristest::Pieces().empty());
        }
        if (c.backTo == -1) {
            EXPECT_EQ(s.action, -1);
            EXPECT_EQ(s.lookup, nullptr);
            EXPECT_EQ(s.timer, 4);
        }
        if (c.backTo == -2) {
            // Three calls to come, the room's countdown started again.
            EXPECT_EQ(s.action, -2);
            EXPECT_EQ(s.timer, 3);
            EXPECT_EQ(levelEXTRA.bigBirdTimer, 450);
        }
    }
}

TEST_F(Stone, ABouncingStatueComesToRestOnAQuarterOfItsSpeed)
{
    Row(6, 0, 19, movertest::kFloor);
    SpriteGH& s = Statue(100, 144);
    s.velV = 48;
    Ticks(s, 1);
    EXPECT_EQ(s.velV, -12);
    // Up 12, 8, 4, then down 0, 4, 8, 12 onto the floor: -3 / 4 rests.
    EXPECT_EQ(Ticks(s, 7), (std::vector<SInt16>{164, 156, 152, 152, 156, 164, 176}));
    EXPECT_EQ(s.velV, -3);
    Ticks(s, 5);  // up 3, down 1, 5 (bounce -1), up 1, down 3 (bounce 0)
    EXPECT_EQ(s.velV, 0);
    EXPECT_EQ(s.rect.bottom, 192);
}

TEST_F(Stone, ASlideSlowsToThreeQuartersEachTick)
{
    Row(6, 0, 19, movertest::kFloor);
    SpriteGH& s = Statue(100, 176);
    s.velH = 10;
    std::vector<SInt32> speeds;
    std::vector<SInt16> lefts;
    for (int i = 0; i < 6; ++i) {
        Ticks(s, 1);
        speeds.push_back(s.velH);
        lefts.push_back(s.rect.left);
    }
    EXPECT_EQ(speeds, (std::vector<SInt32>{7, 5, 3, 2, 1, 0}));
    EXPECT_EQ(lefts, (std::vector<SInt16>{110, 117, 122, 125, 127, 128}));
    s.velH = -10;
    Ticks(s, 1);
    EXPECT_EQ(s.velH, -7);
}

TEST_F(Stone, AStoneHeroBreaksAfterAFallOfMoreThanEightySevenPixels)
{
    Row(6, 0, 19, movertest::kFloor);  // top at 192
    for (SInt16 fall : {87, 88}) {
        SCOPED_TRACE(fall);
        HERO.Reset();
        HERO.rect = HERO.oldRect = Rect{170, 100, 186, 116};
        HERO.on = 1;
        HERO.lookup = stoneTABLE;
        HERO.fallTop = SInt16(192 - fall);
        HERO.velV = 8;
        Ticks(HERO, 1);
        EXPECT_EQ(HERO.rect.bottom, 192);
        EXPECT_EQ(HERO.on, fall == 87 ? 1 : 0);
        EXPECT_EQ(debristest::Pieces(stoneFRAME_ID).empty(), fall == 87);
    }
    HERO.Reset();
}

TEST_F(Stone, AStoneHeroOnAStairStaysPut)
{
    HERO.Reset();
    HERO.rect = Rect{100, 100, 116, 116};
    HERO.on = 1;
    HERO.lookup = stoneTABLE;
    HERO.action = upstairFRAME_ID;
    HERO.velV = 20;
    Ticks(HERO, 2);
    EXPECT_EQ(HERO.rect.top, 100);
    HERO.Reset();
}

TEST_F(Stone, AStatueIntoWaterSplashes)
{
    Row(6, 0, 19, movertest::kWater);
    SpriteGH& s = Statue(100, 170);
    s.velV = 16;
    Ticks(s, 1);
    EXPECT_FALSE(s.on);
}

TEST_F(Stone, AStatueLeavingTheOuterActionRectLeavesPlay)
{
    Generator& g = _GENER[0];
    g.count = 1;
    // Below the room (384 high) the outer action rect ends at 416.
    SpriteGH& s = Statue(100, 396);
    s.generator = 0;
    s.velV = 16;
    s.velH = 8;
    Ticks(s, 1);
    EXPECT_FALSE(s.on);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(s.rect.left, 100) << "no slide once it is off";
    EXPECT_EQ(s.velH, 6) << "the friction still applies";

    // Sideways too; a gargoyle is put back to waiting instead.
    SpriteGH& garg = Statue(650, 100, gargflapFRAME_ID);
    garg.velV = 0;
    Row(4, 0, 19, movertest::kFloor);
    garg.velH = 30;
    Ticks(garg, 1);
    EXPECT_TRUE(garg.on);
    EXPECT_EQ(garg.action, -1);
    EXPECT_EQ(garg.lookup, nullptr);
}

// Mask reads outside the room take its edge pixels (see the movers' test).
TEST_F(Stone, AStatueInSolidReachingTheRoomsTopOrSideFinishesItsTick)
{
    Column(3, 0, 11, movertest::kSolid);
    Column(19, 0, 11, movertest::kSolid);
    struct Case {
        SInt16 left, top, bottom;
    } const cases[] = {{100, 200, 0}, {650, 200, 223}};
    for (const Case& c : cases) {
        SpriteGH& s = Statue(c.left, c.top);
        s.velV = 8;
        Ticks(s, 1);
        EXPECT_EQ(s.rect.bottom, c.bottom) << c.left;
    }
}

TEST_F(Stone, TheSmallFireBlastPutsSmokeAndAFlashOnThePoint)
{
    DoSmallFireBlast(200, 100, nullptr);
    EXPECT_NE(VoiceOf(flameSND), nullptr);
    const SpriteGH& smoke = _SPEC[31];
    const SpriteGH& flash = _SPEC[30];
    ASSERT_TRUE(smoke.on);
    ASSERT_TRUE(flash.on);
    EXPECT_EQ(smoke.action, smokecloudFRAME_ID);
    EXPECT_EQ(flash.action, bombfireFRAME_ID);
    EXPECT_EQ(smoke.frameIndex, 0);
    EXPECT_EQ(flash.frameIndex, 4);
    EXPECT_EQ(smoke.animDir, 1);
    EXPECT_EQ(flash.animDir, -1);
    for (const SpriteGH* s : {&smoke, &flash}) {
        EXPECT_EQ(s->rect, (Rect{92, 192, 108, 208}));
        EXPECT_EQ(s->velV, -1);
        EXPECT_EQ(s->velH, 0);
        EXPECT_EQ(s->glow, 24);
    }
    EXPECT_EQ(smoke.timer, 1);
    EXPECT_EQ(smoke.stepCount, 1);
    EXPECT_EQ(flash.timer, 0);
    EXPECT_EQ(flash.stepCount, 0);
    EXPECT_EQ(smoke.spriteColor.red, 16);
    EXPECT_EQ(smoke.spriteColor.alpha, 8);
    EXPECT_EQ(flash.spriteColor.red, 32);
    EXPECT_EQ(flash.glowColor, 0x7311);
}

TEST_F(Stone, AFullEffectsPoolStillPlaysTheFlame)
{
    for (UInt32 i = 0; i < _SPEC.Size(); ++i) _SPEC[i].on = 1;
    _SPEC[5].on = 0;
    DoSmallFireBlast(200, 100, nullptr);
    EXPECT_NE(VoiceOf(flameSND), nullptr);
    EXPECT_EQ(_SPEC[5].action, smokecloudFRAME_ID) << "the one free slot takes the smoke";
}

}  // namespace
