// The hero's step machine: which step each action runs, the step delay and
// the timers of the timed steps, the frame sequences of the short steps and
// of the animations the prince shares (running, jumping and landing, the
// dizziness and the shake-off, the turn to the viewer), and the prince's
// landing acting on the prince.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/RoomFixture.h"

namespace {

// Every frame of the array gets the size w x h.
void SizeAll(SInt16 id, SInt16 w, SInt16 h)
{
    Frame* f = frameLIST[id];
    for (SInt8 i = 0; i < f->ArraySize(); ++i) f[i].setFrame(0, 0, w, h);
}

// A living hero in an empty room, standing at (100..130, bottom 236) facing
// right. The frames the steps show are 30 x 60, so that a refit keeps the
// rect and every move shows as it is; the ducks are 30 x 36. No sound is
// loaded: every sound call must pass quietly.
class HeroStepsTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{176, 100, 236, 130};

    void SetUp() override
    {
        SetupFrames();
        for (SInt16 id : {standFRAME_ID,      runFRAME_ID,       weaprunFRAME_ID,  runjumpFRAME_ID,  landFRAME_ID,
                          jumpFRAME_ID,       midairFRAME_ID,    fallFRAME_ID,     dizzyFRAME_ID,    shakeFRAME_ID,
                          getupFRAME_ID,      dustoffFRAME_ID,   swingFRAME_ID,    slideFRAME_ID,    pullchainFRAME_ID,
                          pullswitchFRAME_ID, turnforwFRAME_ID,  turnbackFRAME_ID, hangbarFRAME_ID,  legshangFRAME_ID,
                          legsdangleFRAME_ID, downclimbFRAME_ID, endclimbFRAME_ID, teleportFRAME_ID, weaphitFRAME_ID,
                          hitheadFRAME_ID,    weapstandFRAME_ID, armstillFRAME_ID, fallbackFRAME_ID, fallforwFRAME_ID,
                          stanceFRAME_ID,     armaimFRAME_ID})
            SizeAll(id, 30, 60);
        SizeAll(duckFRAME_ID, 30, 36);
        SizeAll(weapduckFRAME_ID, 30, 36);
        SizeAll(crawlFRAME_ID, 40, 30);
        HERO.Reset();
        HERO.UnlinkWeapon();
        HERO.on = 1;
        HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.lookup = nullptr;
        HERO.conditionFlags[kCondStarsFrame] = 0;
        Start(standFRAME_ID, 0);
        heroINPUT = InputData{};
        heroFILE.info.shieldSoundOn = 0;
        heroFILE.info.longJump = 0;
        gamePLAY = 0;
    }
    void TearDown() override
    {
        HERO.UnlinkWeapon();
        gamePLAY = 0;
    }

    // Action `action` at `frame` from the home rect, played forward, the
    // timer clear; an action without frames of its own keeps the standing
    // frames.
    static void Start(SInt16 action, SInt8 frame, SInt8 animDir = 1)
    {
        HERO.rect = kHome;
        SetHeroAction(standFRAME_ID, 0, 0, -1);
        SetHeroAction(action, frame, 0, -1);
        HERO.action = action;
        HERO.animDir = animDir;
        HERO.timer = 0;
    }
    static UInt8& Cond(UInt8 i) { return HERO.conditionFlags[i]; }
    static UInt8& Act(UInt8 i) { return HERO.actionFlags[i]; }

    RoomFixture room{20, 14};
};

// A weapon of kind `kind` in the hero's hand for the life of the object.
struct HeldWeapon {
    explicit HeldWeapon(SInt16 kind)
    {
        w.SetFrame(frameLIST[kind]);
        w.action = kind;
        w.frameIndex = 2;  // as standing
        HERO.LinkWeapon(&w);
    }
    ~HeldWeapon() { HERO.UnlinkWeapon(); }
    Weapon w;
};

// ---- Dispatch, step delay, off and stone

TEST_F(HeroStepsTest, EachActionRunsItsOwnStep)
{
    const struct {
        SInt16 action;
        SInt8 frame, animDir;
        SInt16 next;
        SInt16 expAction;
        SInt8 expFrame;
    } cases[] = {
        {runFRAME_ID, 2, 1, 0, runFRAME_ID, 3},
        {weaprunFRAME_ID, 7, 1, 0, weaprunFRAME_ID, 0},
        {jumpFRAME_ID, 0, 1, 0, jumpFRAME_ID, 1},
        {runjumpFRAME_ID, 0, 1, 0, runjumpFRAME_ID, 1},
        {landFRAME_ID, 0, 1, jumpFRAME_ID, jumpFRAME_ID, 0},  // the crouch hands over
        {midairFRAME_ID, 0, 1, 0, midairFRAME_ID, 1},
        {dizzyFRAME_ID, 6, 1, 0, dizzyFRAME_ID, 7},
        {shakeFRAME_ID, 0, 1, 0, turnforwFRAME_ID, 1},  // no shake-off left: he turns
        {getupFRAME_ID, 0, 1, 0, getupFRAME_ID, 1},
        {duckFRAME_ID, 0, 1, 0, duckFRAME_ID, 1},
        {weapduckFRAME_ID, 0, 1, 0, weapduckFRAME_ID, 1},
        {pullchainFRAME_ID, 0, 1, 0, pullchainFRAME_ID, 1},
        {pullswitchFRAME_ID, 0, 1, 0, pullswitchFRAME_ID, 1},
        {downclimbFRAME_ID, 1, 1, 0, endclimbFRAME_ID, 0},
        {teleportFRAME_ID, 5, -1, 0, teleportFRAME_ID, 4},
        {-1, 0, 1, giveupFRAME_ID, turnforwFRAME_ID, 0},  // the give-up starts with a turn
        {-1, 0, 1, 0, -1, 0},
        {weaphitFRAME_ID, 0, 1, 0, standFRAME_ID, 0},    // the dying family's step
        {hitheadFRAME_ID, 0, 1, 0, hitheadFRAME_ID, 1},  // the wall family's step
        {stanceFRAME_ID, 3, 1, 0, stanceFRAME_ID, 2},    // the main screen's stance
        // No step: the frame stays.
        {armaimFRAME_ID, 0, 1, 0, armaimFRAME_ID, 0},
        {weapstandFRAME_ID, 0, 1, 0, weapstandFRAME_ID, 0},
        {300, 0, 1, 0, 300, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        Start(c.action, c.frame, c.animDir);
        HERO.nextAction = c.next;
        AnimateHero();
        EXPECT_EQ(HERO.action, c.expAction) << c.action;
        EXPECT_EQ(HERO.frameIndex, c.expFrame) << c.action;
    }
}

TEST_F(HeroStepsTest, TheStepWaitsOutTheDelayWhileTheStarsTurnEveryTick)
{
    Start(runFRAME_ID, 0);
    HERO.stepCount = 3;
    Cond(kCondDizzyStars) = 1;
    const SInt8 frames[] = {0, 0, 0, 1, 2};
    const UInt8 stars[] = {1, 2, 0, 1, 2}, flips[] = {0, 0, 1, 1, 1};
    for (int t = 0; t < 5; ++t) {
        AnimateHero();
        EXPECT_EQ(HERO.frameIndex, frames[t]) << t;
        EXPECT_EQ(Cond(kCondStarsFrame), stars[t]) << t;
        EXPECT_EQ(Cond(kCondStarsFlip), flips[t]) << t;
    }
}

TEST_F(HeroStepsTest, OffOrStoneHeRunsNothingButTheShieldSoundStillStops)
{
    static char stone[4];
    Ptr savedStone = stoneTABLE;
    const struct {
        UInt8 on;
        bool stoneLook, stoneTableSet;
        SInt16 action;
        UInt8 expShield;
        SInt8 expFrame;
    } cases[] = {
        {0, false, true, runFRAME_ID, 0, 0},
        {1, true, true, runFRAME_ID, 0, 0},
        {1, true, true, shielduseFRAME_ID, 1, 0},
        {0, false, true, shieldturnFRAME_ID, 1, 0},
        // No stone table loaded: a hero drawn without a table is not stone.
        {1, false, false, runFRAME_ID, 0, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        stoneTABLE = c.stoneTableSet ? stone : nullptr;
        Start(c.action, 0);
        HERO.on = c.on;
        HERO.lookup = c.stoneLook ? stoneTABLE : nullptr;
        heroFILE.info.shieldSoundOn = 1;
        Cond(kCondDizzyStars) = 1;
        AnimateHero();
        EXPECT_EQ(heroFILE.info.shieldSoundOn, c.expShield) << c.action;
        EXPECT_EQ(HERO.frameIndex, c.expFrame) << c.action;
        EXPECT_EQ(Cond(kCondStarsFrame), c.expFrame) << "the stars turn only when he steps";
    }
    stoneTABLE = savedStone;
}

// ---- The short steps

TEST_F(HeroStepsTest, TheStandStepTurnsHimToTheViewerForEachReasonInTurn)
{
    // Back after sinking and the last orb placed: turned twice in one tick.
    Start(standFRAME_ID, 0);
    Cond(kCondDrowned) = 1;
    HERO.actionCode = 7;
    AnimateHero();
    EXPECT_EQ(HERO.action, turnforwFRAME_ID);
    EXPECT_EQ(HERO.prevAction, turnforwFRAME_ID);
    EXPECT_EQ(HERO.timer, 15);
    EXPECT_EQ(HERO.counter, 65535);
    EXPECT_EQ(HERO.nextAction, shakeFRAME_ID);
    EXPECT_EQ(Act(kActShakeCount), 3);

    // The armour pose: out of play and no head.
    SetUp();
    HERO.actionCode = 12;
    HERO.velH = 5;
    AnimateHero();
    EXPECT_EQ(HERO.action, turnforwFRAME_ID);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(Cond(kCondScriptedScene), 1);
    EXPECT_EQ(SInt8(HERO.subFrame), -1);
    EXPECT_EQ(HERO.velH, 0);

    // Standing with the morning star is the weapon's step, not this one.
    SetUp();
    Start(kStandWithMaceAction, 0);
    Cond(kCondDrowned) = 1;
    AnimateHero();
    EXPECT_EQ(HERO.action, kStandWithMaceAction);
}

TEST_F(HeroStepsTest, TheTeeterShowsTwoFramesFiveTicksEachThenHeFallsWithoutHisWeapon)
{
    HeldWeapon sword(swordFRAME_ID);
    Start(midairFRAME_ID, 0);
    HERO.velH = 20;
    std::vector<int> frames;
    while (HERO.action == midairFRAME_ID && frames.size() < 30) {
        AnimateHero();
        frames.push_back(HERO.frameIndex);
    }
    const std::vector<int> expected = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 0};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.weapon, nullptr);
    EXPECT_EQ(sword.w.master, nullptr);

    // Played backward he falls at his next untimed step, whatever the frame.
    SetUp();
    Start(midairFRAME_ID, 2, -1);
    HERO.velH = -3;
    AnimateHero();
    EXPECT_EQ(HERO.action, fallFRAME_ID);
}

TEST_F(HeroStepsTest, TheTimedStepsSlowHimEvenWhileTheTimerHolds)
{
    Start(slideFRAME_ID, 0);
    HERO.velH = 3;
    HERO.velV = 4;
    HERO.timer = 1;
    const SInt32 velH[] = {2, 1, 0, 0, 0, 0, 0, 0};
    const SInt32 velV[] = {4, 12, 20, 28, 36, 44, 48, 48};
    for (int t = 0; t < 8; ++t) {
        AnimateHero();
        EXPECT_EQ(HERO.velH, velH[t]) << t;
        EXPECT_EQ(HERO.velV, velV[t]) << t;
    }
}

TEST_F(HeroStepsTest, GettingUpEndsByHisStateAndHoldsEachFrameThreeTicks)
{
    const struct {
        UInt16 code;
        UInt8 poison;
        SInt16 expAction;
    } cases[] = {
        {0, 0, standFRAME_ID},   {200, 0, dustoffFRAME_ID}, {4, 0, dizzyFRAME_ID},
        {166, 0, dizzyFRAME_ID}, {0, 1, dizzyFRAME_ID},     {0, 2, standFRAME_ID},
    };
    for (const auto& c : cases) {
        SetUp();
        Start(getupFRAME_ID, 2);
        HERO.actionCode = c.code;
        Cond(kCondPoisonKind) = c.poison;
        Act(kActStunned) = 1;
        AnimateHero();
        EXPECT_EQ(HERO.action, c.expAction) << c.code << " " << int(c.poison);
        EXPECT_EQ(Act(kActStunned), 0);
        EXPECT_EQ(HERO.timer, 2);
        if (c.code == 200) {
            EXPECT_EQ(HERO.nextAction, shakeFRAME_ID);
            EXPECT_EQ(HERO.actionCode, 200);
        }
    }
    SetUp();
    Start(getupFRAME_ID, 0);
    std::vector<int> frames;
    for (int t = 0; t < 7; ++t) {
        AnimateHero();
        frames.push_back(HERO.frameIndex);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 2, 2, 0}));
    EXPECT_EQ(HERO.action, standFRAME_ID);
}

TEST_F(HeroStepsTest, TheDuckHoldsWhileHeldAndRisesOnlyWhereHeFits)
{
    room.FillMask(3, 255);
    enum Weap { kNone, kSword, kMace };
    const struct {
        SInt16 action;
        SInt8 frame, animDir;
        Weap weapon;
        UInt8 held;
        UInt16 code;
        bool ceiling;
        SInt16 expAction;
        SInt8 expFrame, expDir;
    } cases[] = {
        {duckFRAME_ID, 0, 1, kNone, 1, 0, false, duckFRAME_ID, 1, 1},  // going down
        {duckFRAME_ID, 1, 1, kNone, 1, 0, false, duckFRAME_ID, 2, 1},
        {duckFRAME_ID, 2, 1, kNone, 1, 0, false, duckFRAME_ID, 2, 1},           // held down
        {duckFRAME_ID, 2, 1, kNone, 0, 0, false, duckFRAME_ID, 1, -1},          // released: up
        {duckFRAME_ID, 2, 1, kNone, 0, 0, true, duckFRAME_ID, 2, 1},            // no room to rise
        {duckFRAME_ID, 2, 1, kNone, 0, 330, false, duckFRAME_ID, 2, 1},         // on the catapult
        {weapduckFRAME_ID, 1, 1, kSword, 0, 0, true, weapduckFRAME_ID, 0, -1},  // rises anyway
        {weapduckFRAME_ID, 1, 1, kSword, 1, 0, false, weapduckFRAME_ID, 1, 1},
        // The morning star is dropped at his feet: he stays down this tick.
        {weapduckFRAME_ID, 1, 1, kMace, 1, 0, false, duckFRAME_ID, 2, 1},
        {duckFRAME_ID, 1, -1, kNone, 0, 0, false, duckFRAME_ID, 0, -1},
        {duckFRAME_ID, 0, -1, kNone, 0, 0, false, standFRAME_ID, 0, -1},  // up
    };
    for (const auto& c : cases) {
        SetUp();
        room.Put(3, 3, 5, c.ceiling ? 3 : -1);  // over his head
        HeldWeapon w(c.weapon == kSword ? swordFRAME_ID : mstarFRAME_ID);
        if (c.weapon == kNone) HERO.UnlinkWeapon();
        Start(c.action, c.frame, c.animDir);
        heroINPUT.duck = c.held;
        HERO.actionCode = c.code;
        Cond(kCondBombPlaced) = 1;
        AnimateHero();
        const int row = int(&c - cases);
        EXPECT_EQ(HERO.action, c.expAction) << row;
        EXPECT_EQ(HERO.frameIndex, c.expFrame) << row;
        EXPECT_EQ(HERO.animDir, c.expDir) << row;
        EXPECT_EQ(Cond(kCondBombPlaced), c.animDir < 0 ? 0 : 1) << row;
    }
}

TEST_F(HeroStepsTest, TheDuckingSwordFollowsTheFrames)
{
    HeldWeapon sword(swordFRAME_ID);
    Start(weapduckFRAME_ID, 0);
    heroINPUT.duck = 1;
    AnimateHero();
    EXPECT_EQ(sword.w.frameIndex, 3);
    heroINPUT.duck = 0;
    AnimateHero();
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(sword.w.frameIndex, 2);
}

TEST_F(HeroStepsTest, TheSwingFrameFollowsTheRopeAngle)
{
    const struct {
        SInt8 facing;
        float angle, prev;
        SInt8 frame, exp;
    } cases[] = {
        {1, 90, 90, 0, 1},     // straight down, moving with him
        {1, 80, 85, 0, 2},     // ahead and swinging on
        {1, 50, 55, 0, 3},     // far ahead
        {1, 100, 95, 3, 1},    // behind, swinging back slowly
        {1, 100, 90, 3, 0},    // behind, fast
        {1, 60, 50, 3, 4},     // coming back against him
        {1, 30, 20, 3, 3},     // too far out to turn
        {-1, 130, 125, 0, 3},  // mirrored: far ahead to the left
        {-1, 80, 85, 3, 1},    // mirrored: behind
        {0, 50, 55, 2, 2},     // facing neither way
    };
    HERO.ropeIndex = 0;
    for (const auto& c : cases) {
        Start(swingFRAME_ID, c.frame);
        HERO.ropeIndex = 0;
        HERO.facing = c.facing;
        _ROPE[0].angle = c.angle;
        _ROPE[0].prevAngle = c.prev;
        AnimateHero();
        EXPECT_EQ(HERO.frameIndex, c.exp) << int(c.facing) << " " << c.angle << " " << c.prev;
    }
    _ROPE[0].Reset();
}

TEST_F(HeroStepsTest, ChainAndSwitchPlayForwardAndBackThenTurnBackToStanding)
{
    // The chain: up to frame 2, a hold of three ticks, back down.
    Start(pullchainFRAME_ID, 0);
    HERO.actionCode = 5;
    std::vector<int> frames;
    while (HERO.action == pullchainFRAME_ID && frames.size() < 20) {
        AnimateHero();
        frames.push_back(HERO.frameIndex);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 2, 2, 2, 2, 1, 0, 1}));
    EXPECT_EQ(HERO.action, turnbackFRAME_ID);
    EXPECT_EQ(HERO.nextAction, standFRAME_ID);
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(HERO.actionCode, 0);

    // The switch: he leans into the lever and steps back, by his facing.
    for (SInt8 f : {SInt8(1), SInt8(-1)}) {
        SetUp();
        Start(pullswitchFRAME_ID, 0);
        HERO.facing = f;
        std::vector<std::pair<int, int>> steps;  // frame, centre x - 115
        while (HERO.action == pullswitchFRAME_ID && steps.size() < 20) {
            AnimateHero();
            steps.emplace_back(HERO.frameIndex, (CentreX(HERO.rect) - 115) * f);
        }
        const std::vector<std::pair<int, int>> expected = {{1, 10}, {2, 12}, {3, 12}, {4, 5}, {4, 5}, {3, 12}, {1, 12}};
        EXPECT_EQ(steps, expected) << int(f);
        EXPECT_EQ(HERO.action, turnbackFRAME_ID);
        EXPECT_EQ(HERO.nextAction, standFRAME_ID);
    }
}

TEST_F(HeroStepsTest, OnTheBarTheLegsHangThenDangleTwoTicksAFrame)
{
    Start(hangbarFRAME_ID, 0);
    SpritePart& legs = HERO.parts[3];
    legs.SetFrame(frameLIST[legshangFRAME_ID]);
    legs.action = legshangFRAME_ID;
    legs.frameIndex = 0;
    legs.on = 1;
    std::vector<std::pair<int, int>> seen;
    for (int t = 0; t < 12; ++t) {
        AnimateHero();
        seen.emplace_back(legs.action, legs.frameIndex);
    }
    const int H = legshangFRAME_ID, D = legsdangleFRAME_ID;
    const std::vector<std::pair<int, int>> expected = {{H, 1}, {D, 0}, {D, 0}, {D, 1}, {D, 1}, {D, 0},
                                                       {D, 0}, {D, 1}, {D, 1}, {D, 2}, {D, 2}, {D, 2}};
    EXPECT_EQ(seen, expected);

    // Moving along the bar: the climb sound every eleventh step.
    HERO.hMoving = 1;
    HERO.stepCount = 0;
    Act(kActClimbSoundTimer) = 0;
    const UInt8 timers[] = {10, 9, 8};
    for (UInt8 t : timers) {
        AnimateHero();
        EXPECT_EQ(Act(kActClimbSoundTimer), t);
    }
}

TEST_F(HeroStepsTest, TheLedgeDescentHandsOverAtEitherEnd)
{
    Start(downclimbFRAME_ID, 0, -1);
    AnimateHero();
    EXPECT_EQ(HERO.action, crawlFRAME_ID);
    EXPECT_EQ(HERO.animDir, 1);
    // The crawl centred on the old centre (115, 206), then 2 back and 7 up.
    EXPECT_EQ(HERO.rect, (Rect{184, 93, 214, 133}));

    SetUp();
    Start(downclimbFRAME_ID, 1, 1);
    HERO.facing = -1;
    AnimateHero();
    EXPECT_EQ(HERO.action, endclimbFRAME_ID);
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(HERO.rect, (Rect{186, 101, 246, 131}));
}

TEST_F(HeroStepsTest, TheTeleportArrivalWaitsFourStepsAtFrameZero)
{
    Start(teleportFRAME_ID, 2, -1);
    HERO.alive = 0;
    HERO.flipH = 1;
    for (int t = 1; t <= 6; ++t) {
        AnimateHero();
        EXPECT_EQ(HERO.action, teleportFRAME_ID) << t;
    }
    EXPECT_EQ(HERO.frameIndex, 0);
    AnimateHero();
    EXPECT_EQ(HERO.action, turnforwFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.nextAction, standFRAME_ID);
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(HERO.flipH, 0);

    // Leaving: the timer holds a frame; past frame 10 he is gone and the
    // death countdown runs, the last frame kept.
    const struct {
        SInt8 frame;
        UInt16 timer;
        SInt8 expFrame;
        UInt16 expTimer;
        UInt8 expOn;
    } cases[] = {{4, 2, 4, 1, 1}, {4, 0, 5, 0, 1}, {11, 0, 11, 0, 0}};
    for (const auto& c : cases) {
        SetUp();
        Start(teleportFRAME_ID, c.frame, 1);
        HERO.timer = c.timer;
        AnimateHero();
        EXPECT_EQ(HERO.frameIndex, c.expFrame) << int(c.frame);
        EXPECT_EQ(HERO.timer, c.expTimer) << int(c.frame);
        EXPECT_EQ(HERO.on, c.expOn) << int(c.frame);
        EXPECT_EQ(Cond(kCondDeathTimer), c.expOn ? 0 : 30) << int(c.frame);
    }
}

// ---- Dizziness and the shake-off

TEST_F(HeroStepsTest, DizzinessDropsTheWeaponAndKillsAHeroWithNoHealth)
{
    for (SInt8 health : {SInt8(0), SInt8(40)}) {
        SetUp();
        HeldWeapon sword(swordFRAME_ID);
        HERO.health = health;
        HeroDizzy(HERO);
        EXPECT_EQ(HERO.weapon, nullptr) << int(health);
        if (health == 0) {
            EXPECT_EQ(HERO.alive, 0);
            EXPECT_EQ(HERO.action, fallbackFRAME_ID);  // thrown against his facing
            continue;
        }
        EXPECT_EQ(HERO.action, dizzyFRAME_ID);
        EXPECT_EQ(HERO.frameIndex, 6);
        EXPECT_EQ(HERO.rect, (Rect{176, 92, 236, 122}));
        EXPECT_EQ(HERO.wallOffset, 115);
        EXPECT_EQ(Act(kActDizzyRounds), 2);
        EXPECT_EQ(Cond(kCondDizzyStars), 1);
        EXPECT_EQ(HERO.counter, 3);
    }
}

TEST_F(HeroStepsTest, ThreeDizzyRoundsThenThreeShakeOffsThenHeTurnsToTheViewer)
{
    Cond(kCondPoisonKind) = 1;
    HeroDizzy(HERO);
    const SInt16 left = HERO.rect.left;
    struct State {
        int action, frame, facing, dx;
        bool operator==(const State&) const = default;
    };
    std::vector<State> seen;
    int ticks = 0;
    while (HERO.action != turnforwFRAME_ID && ticks++ < 200) {
        AnimateHero();
        const State s{HERO.action, HERO.frameIndex, HERO.facing, HERO.rect.left - left};
        if (seen.empty() || !(seen.back() == s)) seen.push_back(s);
    }
    const int Z = dizzyFRAME_ID, S = shakeFRAME_ID;
    std::vector<State> expected;
    const auto add = [&](std::initializer_list<State> part) { expected.insert(expected.end(), part); };
    // The first round, from frame 6; the second facing left, the third right.
    add({{Z, 6, 1, 0}, {Z, 7, 1, 4}, {S, 0, 1, 4}});
    add({{Z, 0, -1, 4}, {Z, 1, -1, 0}, {Z, 2, -1, 6}, {Z, 3, -1, 18}, {Z, 4, -1, 16}});
    add({{Z, 5, -1, 6}, {Z, 6, -1, 8}, {Z, 7, -1, 4}, {S, 0, -1, 4}});
    add({{Z, 0, 1, 4}, {Z, 1, 1, 8}, {Z, 2, 1, 2}, {Z, 3, 1, -10}, {Z, 4, 1, -8}});
    add({{Z, 5, 1, 2}, {Z, 6, 1, 0}, {Z, 7, 1, 4}, {S, 0, 1, 4}});
    // Three shake-offs, then the turn.
    for (int i = 0; i < 3; ++i) add({{S, 1, 1, 4}, {S, 0, 1, 4}, {S, 2, 1, 4}, {S, 0, 1, 4}});
    add({{turnforwFRAME_ID, 1, 1, 4}});
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].action, expected[i].action) << i;
        EXPECT_EQ(seen[i].frame, expected[i].frame) << i;
        EXPECT_EQ(seen[i].facing, expected[i].facing) << i;
        EXPECT_EQ(seen[i].dx, expected[i].dx) << i;
    }
    EXPECT_EQ(HERO.nextAction, standFRAME_ID);
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(Cond(kCondDizzyStars), 0);
    EXPECT_EQ(HERO.counter, 0) << "all three dizzy sounds played";
    EXPECT_EQ(Cond(kCondPoisonKind), 0);
}

TEST_F(HeroStepsTest, OnlyTheFirstCompletedShakeOffCuresTheLastingPoison)
{
    for (UInt8 kind : {UInt8(1), UInt8(2)}) {
        SetUp();
        HeroShake(HERO);
        Cond(kCondPoisonKind) = kind;
        for (int t = 0; t < 20 && Act(kActShakeCount) > 2; ++t) AnimateHero();
        EXPECT_EQ(Cond(kCondPoisonKind), kind == 1 ? 0 : 2);
        Cond(kCondPoisonKind) = 1;
        for (int t = 0; t < 20 && Act(kActShakeCount) > 1; ++t) AnimateHero();
        EXPECT_EQ(Cond(kCondPoisonKind), 1) << int(kind);
    }
}

TEST_F(HeroStepsTest, ThreeCastingWizardsHoldTheShakeUnlessInTheArmourPose)
{
    const struct {
        int offSlot;  // -1: all three cast
        UInt16 code;
        bool ends;
        SInt8 bossNumAfter;
    } cases[] = {{-1, 0, false, -1}, {-1, 12, true, -1}, {1, 0, true, 1}, {2, 0, true, 2}};
    for (const auto& c : cases) {
        SetUp();
        for (int i = 0; i < 3; ++i) {
            _BOSS[i].on = i != c.offSlot;
            _BOSS[i].action = wizcastFRAME_ID;
        }
        HeroShake(HERO);
        Act(kActShakeCount) = 0;
        HERO.actionCode = c.code;
        HERO.alive = 0;
        AnimateHero();
        EXPECT_EQ(HERO.action, c.ends ? turnforwFRAME_ID : shakeFRAME_ID) << c.offSlot << " " << c.code;
        EXPECT_EQ(bossNum, c.bossNumAfter);
        EXPECT_EQ(HERO.alive, c.code == 12 ? 1 : 0);
    }
    for (int i = 0; i < 3; ++i) _BOSS[i].on = 0;
}

TEST_F(HeroStepsTest, TheVanishFadesByTwelveAndEndsOff)
{
    HeroShake(HERO);
    HERO.actionCode = 356;
    HERO.timer = 5;  // not consulted
    HERO.spriteColor.alpha = 32;
    const UInt16 alpha[] = {20, 8};
    for (UInt16 a : alpha) {
        AnimateHero();
        EXPECT_EQ(HERO.spriteColor.alpha, a);
        EXPECT_EQ(HERO.on, 1);
    }
    AnimateHero();
    EXPECT_EQ(HERO.on, 0);
    EXPECT_EQ(HERO.timer, 5);
}

// ---- Running and jumping

TEST_F(HeroStepsTest, TheRunPicksTheFootstepByTheFloorAndBobs)
{
    const struct {
        UInt8 floor;
        UInt8 play;
        UInt8 expSound;
    } cases[] = {{140, 1, 0}, {255, 1, 0}, {141, 1, 3}, {142, 1, 2}, {254, 1, 2}, {143, 1, 4}, {1, 1, 4}, {141, 0, 4}};
    for (const auto& c : cases) {
        SetUp();
        room.FillMask(4, c.floor);
        room.Put(3, 3, 7, 4);  // the cell under his feet
        gamePLAY = c.play;
        Start(runFRAME_ID, 1);
        Act(kActStepSound) = 4;
        AnimateHero();
        EXPECT_EQ(Act(kActStepSound), c.expSound) << int(c.floor) << " " << int(c.play);
    }
    // The frames cycle, even frames 2 forward and odd ones 2 back.
    const struct {
        SInt8 facing, frame, next;
        SInt16 dx;
    } bobs[] = {{1, 7, 0, 2}, {1, 0, 1, -2}, {-1, 3, 4, -2}, {-1, 4, 5, 2}};
    for (const auto& b : bobs) {
        SetUp();
        gamePLAY = 1;  // off the game the run carries him off the main screen
        Start(weaprunFRAME_ID, b.frame);
        HERO.facing = b.facing;
        AnimateHero();
        EXPECT_EQ(HERO.frameIndex, b.next);
        EXPECT_EQ(HERO.rect.left, 100 + b.dx) << int(b.facing) << " " << int(b.frame);
    }
}

TEST_F(HeroStepsTest, TheStandingJumpTakesOffFliesAndLands)
{
    const struct {
        UInt8 low;
        std::vector<int> frames;  // one a tick, 157 the landing crouch
        SInt16 dx, dy;            // moved by the take-off, the frames and the landing
    } cases[] = {
        {0, {1, 2, 3, 3, 4, 4, 5, landFRAME_ID}, -1, 2},
        {1, {2, 3, 4, 4, 5, landFRAME_ID}, -3, 4},
    };
    for (const auto& c : cases) {
        SetUp();
        Start(landFRAME_ID, 0);
        HERO.nextAction = jumpFRAME_ID;
        Act(kActLowJump) = c.low;
        HERO.platform = &_LIFT[0];
        AnimateHero();
        ASSERT_EQ(HERO.action, jumpFRAME_ID);
        EXPECT_EQ(HERO.platform, nullptr);
        std::vector<int> frames;
        while (HERO.action == jumpFRAME_ID && frames.size() < 20) {
            AnimateHero();
            frames.push_back(HERO.action == jumpFRAME_ID ? HERO.frameIndex : HERO.action);
        }
        EXPECT_EQ(frames, c.frames) << int(c.low);
        EXPECT_EQ(HERO.velH, 0);
        EXPECT_EQ(HERO.rect.left - 100, c.dx) << int(c.low);
        EXPECT_EQ(HERO.rect.top - 176, c.dy) << int(c.low);
        EXPECT_EQ(HERO.nextAction, standFRAME_ID);
        EXPECT_EQ(HERO.vDirection, 1);
        // The crouch holds two ticks, then he stands, landed for one tick.
        AnimateHero();
        AnimateHero();
        EXPECT_EQ(HERO.action, landFRAME_ID);
        AnimateHero();
        EXPECT_EQ(HERO.action, standFRAME_ID);
        EXPECT_EQ(Act(kActJustLanded), 1);
        AnimateHero();
        EXPECT_EQ(Act(kActJustLanded), 0);
    }
    // The take-off speeds.
    for (UInt8 low : {UInt8(0), UInt8(1)}) {
        SetUp();
        Start(landFRAME_ID, 0);
        HERO.facing = -1;
        HERO.nextAction = jumpFRAME_ID;
        Act(kActLowJump) = low;
        AnimateHero();
        EXPECT_EQ(HERO.velH, low ? -11 : -10);
        EXPECT_EQ(HERO.velV, low ? -8 : -12);
    }
}

TEST_F(HeroStepsTest, TheRunningJumpFliesShorterOverAGapItCanClear)
{
    const struct {
        SInt8 facing;
        UInt8 longJump;
        SInt32 velH;
    } cases[] = {{1, 0, 25}, {1, 1, 22}, {-1, 0, -25}, {-1, 1, -22}};
    for (const auto& c : cases) {
        SetUp();
        Start(runjumpFRAME_ID, 0);
        HERO.facing = c.facing;
        heroFILE.info.longJump = c.longJump;
        AnimateHero();
        EXPECT_EQ(HERO.velH, c.velH);
        EXPECT_EQ(HERO.velV, -8);
        std::vector<int> frames = {HERO.frameIndex};
        while (HERO.action == runjumpFRAME_ID && frames.size() < 20) {
            AnimateHero();
            frames.push_back(HERO.action == runjumpFRAME_ID ? HERO.frameIndex : HERO.action);
        }
        EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 3, 4, landFRAME_ID}));
        // (0, -2), (2, -6), (-2, 4), (0, 10), then the landing (10, 11).
        EXPECT_EQ(HERO.rect.left - 100, 10 * c.facing);
        EXPECT_EQ(HERO.rect.top - 176, 17);
        EXPECT_EQ(HERO.stepCount, 2);
    }
}

TEST_F(HeroStepsTest, ALandingOfThePoisonedHeroEndsDizzy)
{
    for (UInt8 poison : {UInt8(0), UInt8(1)}) {
        SetUp();
        Start(landFRAME_ID, 0);
        HERO.nextAction = standFRAME_ID;
        Cond(kCondPoisonKind) = poison;
        AnimateHero();
        EXPECT_EQ(HERO.action, poison ? dizzyFRAME_ID : standFRAME_ID);
        EXPECT_EQ(Act(kActJustLanded), poison ? 0 : 1);
    }
}

// ---- The prince

class PrinceStepsTest : public HeroStepsTest {
protected:
    void SetUp() override
    {
        HeroStepsTest::SetUp();
        Start(runFRAME_ID, 3);
        heroRect = HERO.rect;
        ALDOUS.Reset();
        ALDOUS.on = 1;
        ALDOUS.alive = 1;
        ALDOUS.facing = -1;
        ALDOUS.rect = Rect{100, 300, 160, 330};
    }
    // The player's hero is untouched.
    void ExpectHeroUntouched() const
    {
        EXPECT_EQ(HERO.action, runFRAME_ID);
        EXPECT_EQ(HERO.frameIndex, 3);
        EXPECT_EQ(HERO.rect, heroRect);
        EXPECT_EQ(HERO.alive, 1);
        EXPECT_EQ(HERO.actionFlags[kActJustLanded], 0);
    }
    Rect heroRect{};
};

TEST_F(PrinceStepsTest, ThePrincesLandingStandsOrReelsThePrince)
{
    for (UInt8 poison : {UInt8(0), UInt8(1)}) {
        SetUp();
        SetHeroAction(ALDOUS, landFRAME_ID, 0, 0, -1);
        ALDOUS.nextAction = standFRAME_ID;
        ALDOUS.conditionFlags[kCondPoisonKind] = poison;
        AnimateHero_Jump(ALDOUS);
        ExpectHeroUntouched();
        if (poison) {
            EXPECT_EQ(ALDOUS.action, dizzyFRAME_ID);
            EXPECT_EQ(ALDOUS.conditionFlags[kCondDizzyStars], 1);
        } else {
            // He stands his own way (AldousStand): the hero is not stood.
            EXPECT_EQ(ALDOUS.action, standFRAME_ID);
        }
    }
}

TEST_F(PrinceStepsTest, ThePrinceReelsWithoutHealthAndTurnsWithoutTouchingTheHero)
{
    // The prince has no health: he reels all the same, and nobody dies.
    HeroDizzy(ALDOUS);
    EXPECT_EQ(ALDOUS.action, dizzyFRAME_ID);
    ExpectHeroUntouched();

    // His shake-off ends with his own turn.
    HeroShake(ALDOUS);
    ALDOUS.actionFlags[kActShakeCount] = 0;
    ALDOUS.actionFlags[kActDizzyRounds] = 0;
    ALDOUS.timer = 0;
    AnimateHero_Shake(ALDOUS);
    EXPECT_EQ(ALDOUS.nextAction, standFRAME_ID);
    EXPECT_EQ(ALDOUS.animDir, -1);

    // The end of his turn does not make him the hero's restart.
    heroSTART.rect = Rect{};
    SetHeroAction(ALDOUS, turnforwFRAME_ID, 0, 0, -1);
    ALDOUS.animDir = -1;
    ALDOUS.nextAction = standFRAME_ID;
    ALDOUS.actionCode = 200;
    AnimateHero_TurnForw(ALDOUS);
    EXPECT_EQ(heroSTART.rect, Rect{});
    EXPECT_EQ(ALDOUS.actionCode, 0);
    ExpectHeroUntouched();
}

// ---- The end of the turn to the viewer

TEST_F(HeroStepsTest, TheTurnForwardHandsOverToTheQueuedAction)
{
    SizeAll(turnforwFRAME_ID, 40, 60);
    // Above frame 0 it steps back, his front kept.
    Start(turnforwFRAME_ID, 1, -1);
    HERO.rect = kHome;
    AnimateHero_TurnForw(HERO);
    EXPECT_EQ(HERO.frameIndex, 0);
    EXPECT_EQ(HERO.rect, (Rect{176, 90, 236, 130}));

    const struct {
        SInt16 next;
        UInt16 code;
        SInt16 expAction;
        UInt16 expCode;
        UInt8 expAlive;
        bool restart;
    } cases[] = {
        {standFRAME_ID, 7, standFRAME_ID, 0, 1, false},
        {standFRAME_ID, 200, standFRAME_ID, 0, 0, true},
        {standFRAME_ID, 255, standFRAME_ID, 0, 0, true},
        {kStandWithMaceAction, 255, standFRAME_ID, 0, 0, true},  // no star in hand: plain standing
        {pullchainFRAME_ID, 7, pullchainFRAME_ID, 7, 0, false},  // only the frames switch
        {pullchainFRAME_ID, 200, pullchainFRAME_ID, 200, 0, false},
    };
    for (const auto& c : cases) {
        SetUp();
        Start(turnforwFRAME_ID, 0, -1);
        HERO.nextAction = c.next;
        HERO.actionCode = c.code;
        HERO.alive = 0;
        HERO.aimTimer = 9;
        heroSTART.rect = Rect{};
        const Rect before = HERO.rect;
        AnimateHero_TurnForw(HERO);
        EXPECT_EQ(HERO.action, c.expAction) << c.next << " " << c.code;
        EXPECT_EQ(HERO.actionCode, c.expCode) << c.next << " " << c.code;
        EXPECT_EQ(HERO.alive, c.expAlive) << c.next << " " << c.code;
        EXPECT_EQ(heroSTART.rect, c.restart ? HERO.rect : Rect{}) << c.next << " " << c.code;
        EXPECT_EQ(HERO.prevAction, 0);
        EXPECT_EQ(HERO.aimTimer, 0);
        if (c.expAction == pullchainFRAME_ID) {
            EXPECT_EQ(HERO.rect, before);
        } else {
            // Stood on his feet, then two pixels back.
            EXPECT_EQ(HERO.rect, (Rect{176, 98, 236, 128}));
        }
    }
    // Played forward it does nothing.
    SetUp();
    Start(turnforwFRAME_ID, 0, 1);
    HERO.nextAction = standFRAME_ID;
    AnimateHero_TurnForw(HERO);
    EXPECT_EQ(HERO.action, turnforwFRAME_ID);
}

}  // namespace
