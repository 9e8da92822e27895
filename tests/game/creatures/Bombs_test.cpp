// The hero's bombs: where a bomb is laid, its fuse, its blast's arms, and
// what the blast does to the hero beside it.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/creatures/Bombs.h"
#include "game/hero/HeroStates.h"
#include "tests/game/creatures/HitTargets.h"
#include "tests/game/creatures/MoverRoom.h"
#include "tests/game/creatures/SparkBursts.h"

namespace {

class BombTest : public movertest::MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        BombsOff();
        sparktest::AllOff();
        for (SndCommand2* s : {&fuzeSND, &whistleSND, &bombSND}) s->sampleHandle = mac::NewHandleClear(64);
        // The hero stands on the floor at y 320, his feet 30 px wide.
        HERO.rect = HERO.realRect = Rect{260, 100, 320, 130};
        HERO.action = standFRAME_ID;
        HERO.bombPending = 0;
    }
    void TearDown() override
    {
        BombsOff();
        for (SndCommand2* s : {&fuzeSND, &whistleSND, &bombSND}) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        MoverRoom::TearDown();
    }
    // Off, and holding none of the test's voices.
    static void BombsOff()
    {
        for (UInt32 i = 0; i < _BOMB.Size(); ++i) {
            _BOMB[i].on = 0;
            _BOMB[i].channel = nullptr;
        }
    }
    static int Sparks() { return sparktest::CountOn(); }
};

// A lit bomb lies 15 px beside the hero in his facing, centred 8 px above
// his feet; from the flying machine it falls from 16 px higher (whistling
// while he leans out), and from the machine on the ground it drops silently
// 4 px up under him.
TEST_F(BombTest, ABombIsLaidBesideTheHeroOrDroppedFromTheFlyingMachine)
{
    const struct {
        SInt16 step;
        SInt8 facing;
        SInt16 action, centreX, centreY;
        const SndCommand2* sound;
    } cases[] = {
        {standFRAME_ID, 1, bombFRAME_ID, 115 + 15, 312, &fuzeSND},
        {placebombFRAME_ID, -1, bombFRAME_ID, 115 - 15, 312, &fuzeSND},
        {chopflyFRAME_ID, 1, bombfallFRAME_ID, 115 + 15, 312 - 16, &fuzeSND},
        {chopleanFRAME_ID, -1, bombfallFRAME_ID, 115 - 15, 312 - 16, &whistleSND},
        {choplandFRAME_ID, 1, bombfallFRAME_ID, 115, 312 - 4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        herotest::AllOff(_BOMB);
        for (auto& v : voices) v.Stop();
        HERO.action = c.step;
        HERO.facing = c.facing;
        HERO.velH = 3;
        PlaceBomb();
        const SpriteGH& bomb = _BOMB[0];
        ASSERT_TRUE(bomb.on);
        EXPECT_EQ(bomb.action, c.action);
        EXPECT_EQ(CentreX(bomb.rect), c.centreX);
        EXPECT_EQ(CentreY(bomb.rect), c.centreY);
        EXPECT_EQ(bomb.facing, c.facing);
        EXPECT_EQ(bomb.velH, 3) << "it keeps the hero's speed";
        for (const SndCommand2* s : {&fuzeSND, &whistleSND})
            EXPECT_EQ(VoiceOf(*s) != nullptr, s == c.sound);
    }
}

// The hero's laying step puts the bomb down at its last frame, once: the
// bomb he paid for when he started the step.
TEST_F(BombTest, TheLayingStepLaysTheBombItsStartPaidFor)
{
    StartAction(HERO, placebombFRAME_ID);
    HERO.frameIndex = 5;
    HERO.animDir = 1;
    HERO.facing = 1;
    heroFILE.info.bombs = 2;
    HeroSteps_Items();
    EXPECT_EQ(_BOMB[0].on, 1);
    EXPECT_EQ(_BOMB[0].action, bombFRAME_ID);
    EXPECT_EQ(heroFILE.info.bombs, 2);
    EXPECT_EQ(HERO.action, placebombFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 0);
    EXPECT_EQ(HERO.animDir, -1);
}

TEST_F(BombTest, NoSlotLaysNoBomb)
{
    for (UInt8 slot : {UInt8(255), UInt8(4)}) {
        HERO.bombPending = slot;
        PlaceBomb();
        EXPECT_EQ(blasttest::CountOn(_BOMB), 0);
    }
}

// The fuse: a new frame every 4 animation ticks, a spark every fourth tick,
// and the blast on tick 24. A falling bomb sparks every tick.
TEST_F(BombTest, ALitBombSparksEveryFourthTickAndExplodesOnTick24)
{
    HERO.facing = 1;
    PlaceBomb();
    const SpriteGH& bomb = _BOMB[0];
    for (int tick = 1; tick <= 23; ++tick) {
        AnimateBombs();
        ASSERT_EQ(bomb.action, bombFRAME_ID) << tick;
        EXPECT_EQ(bomb.frameIndex, tick / 4) << tick;
    }
    EXPECT_EQ(Sparks(), 5);
    AnimateBombs();
    EXPECT_EQ(bomb.action, bombexplFRAME_ID);
    EXPECT_TRUE(VoiceOf(bombSND));

    herotest::AllOff(_BOMB);
    sparktest::AllOff();
    HERO.action = chopflyFRAME_ID;
    PlaceBomb();
    for (int tick = 0; tick < 6; ++tick) AnimateBombs();
    EXPECT_EQ(Sparks(), 6);
    EXPECT_EQ(bomb.action, bombfallFRAME_ID);
}

// The blast starts arms left, up and right, none down; as they spread they
// reach 18, 36 ... 90 px from the bomb. Every creature it touches takes an
// explosion hit, and the mutants' index survives the call.
TEST_F(BombTest, TheBlastSpreadsLeftRightAndUpToNinetyPixels)
{
    SpriteGH& bomb = Bomb(320, 200);
    bomb.channel = NextChan();
    mutantNum = 3;
    // A crow and a rat on the bomb: a blast reaches both and burns the crow.
    hittest::Targets targets;
    const SpriteGH& crow = hittest::Targets::Crow(bomb.rect);
    const SpriteGH& rat = hittest::Targets::Rat(bomb.rect);
    ExplodeBomb(&bomb, 4, nullptr);
    EXPECT_EQ(bomb.action, bombexplFRAME_ID);
    EXPECT_EQ(bomb.alive, 0);
    EXPECT_EQ(mutantNum, 3);
    EXPECT_TRUE(hittest::Targets::Struck(crow));
    EXPECT_TRUE(hittest::Targets::Burnt(crow));
    EXPECT_FALSE(rat.on);
    EXPECT_EQ(blasttest::CountOn(_EXPL), 3);

    SpreadAndMove(6);
    std::set<std::pair<int, int>> reached, expected;
    for (UInt32 i = 0; i < _EXPL.Size(); ++i)
        if (_EXPL[i].on) reached.insert({CentreX(_EXPL[i].rect) - 320, CentreY(_EXPL[i].rect) - 200});
    for (int k = 1; k <= 5; ++k) {
        expected.insert({-18 * k, 0});
        expected.insert({18 * k, 0});
        expected.insert({0, -18 * k});
    }
    EXPECT_EQ(reached, expected);
}

// A hero inside the blast is killed and knocked away from it; ducking (or
// crawling, laying a bomb, bumping his head) he is also thrown at 20 px per
// tick. Caught in the treetops he is not touched.
TEST_F(BombTest, TheBlastThrowsALowHeroAndSparesOneInTheTreetops)
{
    constexpr SInt16 kFoliage = 5;
    room->FillMask(kFoliage, 11);
    const struct {
        const char* name;
        SInt16 step;
        bool inTrees;
        UInt8 alive;
        SInt32 speed;
    } cases[] = {
        {"ducking", duckFRAME_ID, false, 0, 20},
        {"crawling", crawlFRAME_ID, false, 0, 20},
        {"standing", standFRAME_ID, false, 0, -1},
        {"in the treetops", duckFRAME_ID, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        herotest::AllOff(_EXPL);
        room->Put(2, 4, 9, c.inTrees ? kFoliage : -1);
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = -1;
        HERO.action = c.step;
        HERO.rect = HERO.realRect = Rect{280, 140, 310, 160};  // feet at (150, 310)
        SpriteGH& bomb = Bomb(136, 300);                         // on his left
        ExplodeBomb(&bomb, 4, nullptr);
        EXPECT_EQ(HERO.alive, c.alive);
        if (c.speed >= 0) {
            EXPECT_EQ(HERO.velH, c.speed);
        }
        if (c.speed < 0) {
            EXPECT_NE(HERO.velH, 20);
        }
    }
}

// After the blast the bomb shows frames 1, 2, 1, 0 and is gone.
TEST_F(BombTest, TheExplodingBombRunsItsFramesOutAndBack)
{
    SpriteGH& bomb = Bomb(320, 200);
    ExplodeBomb(&bomb, 4, nullptr);
    for (SInt8 frame : {1, 2, 1, 0}) {
        AnimateBombExploding(&bomb);
        EXPECT_EQ(bomb.frameIndex, frame);
        EXPECT_EQ(bomb.rect.bottom, 208) << "the bottom is kept";
    }
    EXPECT_TRUE(bomb.on);
    AnimateBombExploding(&bomb);
    EXPECT_FALSE(bomb.on);
}

}  // namespace
