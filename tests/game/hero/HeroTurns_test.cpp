// The turns into and out of the screen: the queued action's start at the end
// of a turn in (doors and locks, ladders, switches, the lift of an orb), the
// way back out to standing, the give-up or the pose facing the viewer, and
// the hand-over of a turn toward the viewer.
#include <gtest/gtest.h>

#include "engine/core/Appl.h"
#include "engine/rooms/RoomView.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"

namespace {

// A living hero at (100..130, bottom 236) facing right, every frame 30 x 60;
// the turn given is at `frame`, played in `animDir`.
class HeroTurnsTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{176, 100, 236, 130};

    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        APPL.level = &mainLEVEL;
        HERO.Reset();
        HERO.UnlinkWeapon();
        HERO.on = 1;
        HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        heroFILE.info = HeroInfo{};
        heroUseSOUND = nullptr;
        for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 0;
        for (UInt32 i = 0; i < _SPEC.Size(); ++i) _SPEC[i].on = 0;
        ORB.on = 0;
    }
    void TearDown() override
    {
        HERO.UnlinkWeapon();
        ORB.on = 0;
        for (UInt32 i = 0; i < _SPEC.Size(); ++i) _SPEC[i].on = 0;
        APPL.level = savedLevel;
        APPL.frameList = savedList;
        APPL.frameCount = savedCount;
    }

    static void Turn(SInt16 turn, SInt8 frame, SInt8 animDir, SInt16 next, UInt16 code = 0)
    {
        HERO.rect = kHome;
        SetHeroAction(turn, frame, 0, -1);
        HERO.animDir = animDir;
        HERO.nextAction = next;
        HERO.actionCode = code;
        HERO.timer = 0;
    }
    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }

    RoomFixture room{20, 14};
    Level* savedLevel = APPL.level;
    Frame** savedList = APPL.frameList;
    SInt16* savedCount = APPL.frameCount;
};

TEST_F(HeroTurnsTest, ALockWithoutAKeyGroansAndWithOneUsesItUp)
{
    const struct {
        UInt8 lock;
        SInt8 keys, keysAfter;
        UInt16 code;
        SndCommand2* sound;
    } cases[] = {
        {0, 0, 0, 0, &handleSND},
        {1, 0, 0, 0, &groanSND},
        {1, 1, 0, 3, &keySND},
        {1, 4, 3, 3, &keySND},
    };
    for (const auto& c : cases) {
        SetUp();
        heroFILE.info.lockMode = c.lock;
        heroFILE.info.keys = c.keys;
        Turn(turnbackFRAME_ID, 1, 1, opendoorFRAME_ID);
        HeroSteps_Turn();
        const int row = int(&c - cases);
        EXPECT_EQ(HERO.action, opendoorFRAME_ID) << row;
        EXPECT_EQ(heroFILE.info.keys, c.keysAfter) << row;
        EXPECT_EQ(HERO.actionCode, c.code) << row;
        EXPECT_EQ(heroUseSOUND, c.sound) << row;
    }
}

TEST_F(HeroTurnsTest, TheCodedDoorsGroanIntoTheGiveUpOrTurnBackFromTheHandbook)
{
    Turn(turnbackFRAME_ID, 1, 1, opendoorFRAME_ID, 15);
    HeroSteps_Turn();
    EXPECT_EQ(HERO.actionCode, 202);
    EXPECT_EQ(HERO.stepCount, 2);
    EXPECT_EQ(heroUseSOUND, &groanSND);

    Turn(turnbackFRAME_ID, 1, 1, opendoorFRAME_ID, 11);
    HeroSteps_Turn();
    EXPECT_EQ(HERO.action, turnbackFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(HERO.nextAction, standFRAME_ID);
}

TEST_F(HeroTurnsTest, TheTurnInShowsOneFrameThenStartsTheQueuedActionButALadderAtOnce)
{
    Turn(turnbackFRAME_ID, 0, 1, reachFRAME_ID);
    HeroSteps_Turn();
    EXPECT_EQ(HERO.action, turnbackFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.timer, 1);
    HeroSteps_Turn();
    EXPECT_EQ(HERO.action, reachFRAME_ID);
    EXPECT_EQ(HERO.rect.left, kHome.left - 2);

    // The ladder's rung phase picks the first frame and how far down he
    // starts; then he is lifted 8 pixels and stepped 2 pixels back.
    const struct {
        SInt32 piece;
        SInt8 frame;
        SInt16 dy;
    } ladders[] = {{3192, 0, 6}, {3196, 2, 6}, {3451, 1, 2}, {3711, 1, 2}, {5000, 0, 0}};
    for (const auto& l : ladders) {
        SetUp();
        Turn(turnbackFRAME_ID, 0, 1, climbFRAME_ID);
        HERO.cell = l.piece;
        HeroSteps_Turn();
        EXPECT_EQ(HERO.action, climbFRAME_ID) << l.piece;
        EXPECT_EQ(HERO.frameIndex, l.frame) << l.piece;
        EXPECT_EQ(HERO.rect.bottom, kHome.bottom + l.dy - 8) << l.piece;
        EXPECT_EQ(HERO.rect.left, kHome.left - 2) << l.piece;
    }
}

TEST_F(HeroTurnsTest, TheWallSwitchFacesTheHeroRightOnlyForItsRightHandPieces)
{
    for (UInt16 piece : {UInt16(1556), UInt16(1557), UInt16(1558), UInt16(1559)}) {
        SetUp();
        Turn(turnbackFRAME_ID, 1, 1, pullswitchFRAME_ID);
        HERO.counter = piece;
        HeroSteps_Turn();
        const SInt8 f = piece == 1556 || piece == 1558 ? 1 : -1;
        EXPECT_EQ(HERO.facing, f) << piece;
        EXPECT_EQ(HERO.flipH, f < 0 ? 1 : 0) << piece;
        EXPECT_EQ(HERO.rect.left, kHome.left - 8 * f) << piece;
    }
}

TEST_F(HeroTurnsTest, TheTurnBackOutEndsStandingTheGiveUpOrNotAtAll)
{
    const struct {
        UInt16 code;
        bool mace;
        SInt16 action, next;
        SInt16 left;
        UInt16 codeAfter;
    } cases[] = {
        {0, false, standFRAME_ID, 0, 98, 0},                      // two pixels back
        {1, true, kStandWithMaceAction, 0, 95, 0},                // five with the morning star
        {7, false, standFRAME_ID, 0, 98, 7},                      // the last orb's code stays
        {202, false, -1, giveupFRAME_ID, 98, 0},                  // the give-up
        {228, false, turnbackFRAME_ID, standFRAME_ID, 100, 228},  // never hands over
    };
    for (const auto& c : cases) {
        SetUp();
        Weapon mstar;
        mstar.SetFrame(frameLIST[kWeaponMorningStar]);
        mstar.action = kWeaponMorningStar;
        if (c.mace) HERO.LinkWeapon(&mstar);
        Turn(turnbackFRAME_ID, 0, -1, standFRAME_ID, c.code);
        HeroSteps_Turn();
        const int row = int(&c - cases);
        EXPECT_EQ(HERO.action, c.action) << row;
        EXPECT_EQ(HERO.rect.left, c.left) << row;
        EXPECT_EQ(HERO.actionCode, c.codeAfter) << row;
        EXPECT_EQ(HERO.timer, 1) << row;
        if (c.next) {
            EXPECT_EQ(HERO.nextAction, c.next) << row;
        }
        HERO.UnlinkWeapon();
    }
}

TEST_F(HeroTurnsTest, TheTurnTowardTheViewerHandsOverKeepingTheOrbMarkOrHoldsTheStare)
{
    // The orb put down: the put-away keeps the mark and steps back.
    Turn(turnforwFRAME_ID, 1, 1, putawayFRAME_ID);
    HERO.prevAction = orbgetFRAME_ID;
    HeroSteps_Turn();
    EXPECT_EQ(HERO.action, putawayFRAME_ID);
    EXPECT_EQ(HERO.prevAction, orbgetFRAME_ID);
    EXPECT_EQ(HERO.rect.left, kHome.left - 2);
    EXPECT_EQ(HERO.timer, 1);

    HERO.rect = kHome;
    HeroStareUp();
    EXPECT_EQ(HERO.alive, 0);
    for (int i = 0; i < 4; ++i) HeroSteps_Turn();
    EXPECT_EQ(HERO.action, turnforwFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.actionCode, 5);
}

TEST_F(HeroTurnsTest, TheOrbLiftEmptiesThePedestalAndPutsOutOnlyTheShinesOverTheHero)
{
    const SInt32 c = Cell(3, 7);
    mainLEVEL.SetPiece(4, c, 8096);
    mainLEVEL.SetPiece(4, c - mainLEVEL.sizeX, 8095);
    _SPEC[3].on = 1;
    _SPEC[3].action = orbshineFRAME_ID;
    _SPEC[3].rect = Rect{180, 110, 200, 120};
    _SPEC[4].on = 1;
    _SPEC[4].action = orbshineFRAME_ID;
    _SPEC[4].rect = Rect{20, 400, 40, 420};
    Turn(turnbackFRAME_ID, 1, 1, orbgetFRAME_ID);
    HERO.cell = c;
    HeroSteps_Turn();
    EXPECT_EQ(HERO.action, orbgetFRAME_ID);
    EXPECT_EQ(mainLEVEL.GetPiece(4, c), 8352);
    EXPECT_EQ(mainLEVEL.GetPiece(4, c - mainLEVEL.sizeX), 0);
    EXPECT_EQ(HERO.heldSprite, &ORB);
    EXPECT_EQ(ORB.on, 1);
    EXPECT_EQ(ORB.carryV, kHome.bottom - 32);
    EXPECT_EQ(_SPEC[3].on, 0);
    EXPECT_EQ(_SPEC[4].on, 1);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(HERO.conditionFlags[kCondUntouchable], 1);
}

TEST_F(HeroTurnsTest, TheShakeOffWithEveryExtraSlotBusyShowsNoSplashAndKeepsTheColours)
{
    for (bool busy : {false, true}) {
        SetUp();
        for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = busy ? 1 : 0;
        HERO.fadeAlpha = 0;
        Turn(turnforwFRAME_ID, 1, 1, shakeFRAME_ID);
        HeroSteps_Turn();
        EXPECT_EQ(HERO.action, shakeFRAME_ID) << busy;
        EXPECT_EQ(HERO.fadeAlpha, busy ? 0 : 32) << busy;
        if (!busy) {
            EXPECT_EQ(_EXTRA[31].action, splashFRAME_ID);
            EXPECT_EQ(CentreY(_EXTRA[31].rect), CentreY(kHome) - 12);
        }
    }
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 0;
}

}  // namespace
