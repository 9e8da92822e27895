// The hero's hand weapons: the swing and where it strikes, a blocked swing
// turned back, the weapon key storing and taking out, the pocket and the
// wall hook, and the placement of the carried weapon on the body.
#include <gtest/gtest.h>

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "game/creatures/Creatures.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/creatures/HitTargets.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

using namespace herotest;

// A standing hero with empty hands at (100..130, bottom 236), facing right,
// in an empty built-in room; every frame 30 x 60. The animation tick and the
// logic tick's weapon pass are run as the game runs them.
class HeroWeaponsTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{176, 100, 236, 130};

    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        APPL.level = &mainLEVEL;
        mainLEVEL.builtIn = 1;
        AllOff(_WEAP);
        AllOff(_ROCK);
        ORB.on = 0;
        HERO.Reset();
        // The status bar's animation of an earlier power or weapon change has
        // run out: a new change is taken.
        statPOW.on = 0;
        HERO.UnlinkWeapon();
        HERO.heldSprite = nullptr;
        HERO.on = 1;
        HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.flipH = 0;
        HERO.rect = kHome;
        HeroStand();
        heroINPUT = InputData{};
        helpSYST = HelpSystem{};
        heroFILE.info = HeroInfo{};
        heroFILE.weapon = kWeaponNone;
        heroFILE.powers[3] = 0;
        morvaskDEFEAT = 0;
        heroUseSOUND = nullptr;
        mac::ResetEventsForTesting();
        inputsLOCK = 0;
        // This tick's controls, whatever earlier tests left held (the up
        // control would swap weapons at the press of fire).
        upKey = downKey = duckKey = 0;
    }
    void TearDown() override
    {
        HERO.UnlinkWeapon();
        AllOff(_WEAP);
        morvaskDEFEAT = 0;  // one test beats the villain
        AllOff(_ROCK);
        ORB.on = 0;
        heroINPUT = InputData{};
        statPOW.Reset();
        heroFILE.weapon = kWeaponNone;
    }

    // The weapon of `kind` from slot `slot` in the hand, and standing with it.
    static Weapon& Give(SInt16 kind, SInt8 slot = 9)
    {
        weapNum = slot;
        if (kind == kWeaponMorningStar)
            HeroHoldMStar();
        else
            HeroHoldWeapon(kind);
        HeroStand();
        return _WEAP[UInt32(slot)];
    }
    // One frame of the game: the animation tick, then the logic tick's
    // weapon pass.
    static void Tick()
    {
        AnimateHero();
        MoveWeapons();
    }
    // One press of fire (held for a tick, then let go).
    static void Fire()
    {
        heroINPUT.shoot = 1;
        HeroAimMouse();
        heroINPUT.shoot = 0;
        HeroAimMouse();
    }
    static void BusyEveryWeaponSlot()
    {
        for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 1;
    }
    // Ticks until the hero stands again (at most `limit`); false if he does not.
    static bool TickUntilStanding(int limit = 40)
    {
        for (int i = 0; i < limit; ++i) {
            Tick();
            if (IsAction(HERO.action, {standFRAME_ID, weapstandFRAME_ID, kStandWithMaceAction})) return true;
        }
        return false;
    }

    RoomFixture room{20, 14};
    SavedApplRoom savedAppl;
};

// ---- The swing

// Where the swing strikes is read from rats: one over the whole room finds
// the tick and the weapon's rect then; in a second swing, rats on the 4 px
// strips at each side of that rect are missed, rats just inside them are
// struck, both (every target is wanted), as the weapon strikes: a swing
// leaves a splat, the sword kills outright.
TEST_F(HeroWeaponsTest, ASwingStrikesOnceAtItsThirdFrameWithTheRectNarrowedAndTheWeaponsHitKind)
{
    using hittest::Targets;
    const struct {
        SInt16 kind;
        bool sword;
    } cases[] = {{kWeaponMace, false}, {kWeaponShovel, false}, {kWeaponHammer, false}, {kWeaponSword, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Targets targets;
        Rect struck{};
        int strikeTick = -1;
        for (int pass = 0; pass < 2; ++pass) {
            SetUp();
            Targets::Clear();
            Weapon& w = Give(c.kind);
            heroINPUT.shoot = 1;
            HeroAimMouse();
            heroINPUT.shoot = 0;
            ASSERT_EQ(HERO.action, weapswingFRAME_ID);
            EXPECT_EQ(heroFILE.info.attackFlag, 1);
            EXPECT_EQ(w.frameIndex, 3);
            EXPECT_EQ(w.flipH, 1) << "the swing starts with the weapon turned back";

            // Forward to frame 4, a tick of pause, and back to frame 0: the
            // only strike is at frame 2 going forward.
            std::vector<SInt8> struckAt;
            for (int i = 0; i < 12 && HERO.action == weapswingFRAME_ID; ++i) {
                if (pass == 0) {
                    Targets::Rat(mainLEVEL.bounds);
                } else if (i == strikeTick) {
                    const SInt16 t = struck.top, b = struck.bottom, l = struck.left, r = struck.right;
                    Targets::Rat(Rect{t, l, b, SInt16(l + 4)}, 0);
                    Targets::Rat(Rect{t, SInt16(l + 4), b, SInt16(l + 5)}, 1);
                    Targets::Rat(Rect{t, SInt16(r - 5), b, SInt16(r - 4)}, 2);
                    Targets::Rat(Rect{t, SInt16(r - 4), b, r}, 3);
                }
                Tick();
                if (pass == 0 && Targets::Struck(_PEST[0])) {
                    struckAt.push_back(HERO.frameIndex);
                    if (strikeTick < 0) {
                        strikeTick = i;
                        struck = w.rect;
                    }
                    EXPECT_EQ(heroUseSOUND, &swingSND);
                    EXPECT_EQ(w.drawPass, 0) << "the weapon goes behind the hero as it strikes";
                    EXPECT_EQ(w.frameIndex, 9);
                }
            }
            if (pass == 0) {
                EXPECT_EQ(struckAt, std::vector<SInt8>{2});
            } else {
                EXPECT_TRUE(Targets::Untouched(_PEST[0]));
                EXPECT_TRUE(Targets::Untouched(_PEST[3]));
                for (UInt32 i : {1u, 2u}) {
                    EXPECT_EQ(_PEST[i].on, c.sword ? 0 : 1) << i;
                    EXPECT_EQ(Targets::Splat(_PEST[i]), !c.sword) << i;
                }
            }
            EXPECT_EQ(HERO.action, c.kind == kWeaponSword ? standFRAME_ID : weapstandFRAME_ID);
            EXPECT_EQ(heroFILE.info.attackFlag, 0);
            EXPECT_EQ(HERO.HasWeapon(0), &w);
            if (strikeTick < 0) break;
        }
        Targets::Clear();
    }
}

TEST_F(HeroWeaponsTest, ASwingBlockedAtItsStrikePausesTwoTicksAndPlaysBackFromThere)
{
    Weapon& w = Give(kWeaponMace);
    Fire();
    while (HERO.frameIndex < 2) Tick();
    ASSERT_EQ(HERO.frameIndex, 2);
    HeroReverseWeaponSwing();
    EXPECT_EQ(w.drawPass, 1);
    EXPECT_EQ(HERO.animDir, -1);
    std::vector<SInt8> frames;
    for (int i = 0; i < 5; ++i) {
        Tick();
        frames.push_back(HERO.action == weapswingFRAME_ID ? HERO.frameIndex : SInt8(-1));
    }
    EXPECT_EQ(frames, (std::vector<SInt8>{2, 2, 1, 0, -1}));
    EXPECT_EQ(HERO.action, weapstandFRAME_ID);

    // The morning star has no swing to turn back.
    SetUp();
    Give(kWeaponMorningStar);
    HERO.animDir = 1;
    HeroReverseWeaponSwing();
    EXPECT_EQ(HERO.animDir, 1);
    EXPECT_EQ(HERO.stepCount, 0);
}

TEST_F(HeroWeaponsTest, AfterTheVillainsDefeatTheSwingEndsWithTheWeaponDroppedAndAStare)
{
    Weapon& w = Give(kWeaponSword);
    Fire();
    morvaskDEFEAT = 1;
    for (int i = 0; i < 12 && HERO.action == weapswingFRAME_ID; ++i) Tick();
    EXPECT_EQ(HERO.HasWeapon(0), nullptr);
    EXPECT_NE(w.falling, 0) << "falling, spinning";
    EXPECT_EQ(HERO.actionCode, kCodeStare);
}

// ---- Storing and the pocket

TEST_F(HeroWeaponsTest, TheWeaponKeyStoresTheWeaponAndTheNextPressTakesItOut)
{
    Weapon& mace = Give(kWeaponMace);
    auto pressWeaponKey = [] {
        heroINPUT.weapon = 1;
        HeroActions();
        heroINPUT.weapon = 0;
    };
    pressWeaponKey();
    ASSERT_EQ(HERO.action, turnforwFRAME_ID);
    ASSERT_TRUE(TickUntilStanding());
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(HERO.HasWeapon(0), nullptr);
    EXPECT_EQ(mace.on, 0);
    EXPECT_EQ(heroFILE.weapon, kWeaponMace);
    EXPECT_EQ(heroFILE.info.weaponState, 0);
    // The bar shows it stored, fading in; the key waits for that.
    EXPECT_EQ(statPOW.on, 1);
    EXPECT_EQ(statPOW.action, weaponFRAME_ID);
    EXPECT_EQ(statPOW.frameIndex, 1);
    pressWeaponKey();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    for (int i = 0; i < 20 && statPOW.on; ++i) AnimateStatusSprites();

    pressWeaponKey();
    ASSERT_EQ(HERO.action, turnforwFRAME_ID);
    EXPECT_EQ(heroFILE.info.weaponTakeOut, 1);
    ASSERT_TRUE(TickUntilStanding());
    Weapon* out = HERO.HasWeapon(0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->action, kWeaponMace);
    EXPECT_EQ(out->on, 1);
    EXPECT_EQ(heroFILE.weapon, kWeaponNone);
    EXPECT_EQ(heroFILE.info.weaponState, 1);
    EXPECT_EQ(heroFILE.info.weaponTakeOut, 0);
    EXPECT_EQ(HERO.action, weapstandFRAME_ID);
    EXPECT_EQ(statPOW.on, 1) << "the stored weapon fades out of the bar";
}

TEST_F(HeroWeaponsTest, WithEveryWeaponSlotBusyTheStoredWeaponStaysStored)
{
    heroFILE.weapon = kWeaponSword;
    ToggleWeapon();
    BusyEveryWeaponSlot();
    ASSERT_TRUE(TickUntilStanding());
    EXPECT_EQ(HERO.HasWeapon(0), nullptr);
    EXPECT_EQ(heroFILE.weapon, kWeaponSword);
    EXPECT_EQ(heroFILE.info.weaponTakeOut, 1);

    // A slot freed: the next press takes it out.
    _WEAP[4].on = 0;
    ToggleWeapon();
    ASSERT_TRUE(TickUntilStanding());
    EXPECT_EQ(HERO.HasWeapon(0), &_WEAP[4]);
    EXPECT_EQ(heroFILE.weapon, kWeaponNone);
}

TEST_F(HeroWeaponsTest, TheMorningStarComesOutOfThePocketOnlyIntoAFreeSlot)
{
    for (const bool slotFree : {false, true}) {
        SetUp();
        SetHeroAction(putawayFRAME_ID, 1, 0, -1);
        HERO.animDir = -1;
        heroFILE.info.weaponTakeOut = 1;
        BusyEveryWeaponSlot();
        if (slotFree) _WEAP[2].on = 0;
        HeroSteps_Weapon();
        EXPECT_EQ(HERO.frameIndex, 0);
        EXPECT_EQ(HERO.timer, 1);
        if (!slotFree) {
            EXPECT_EQ(HERO.HasWeapon(0), nullptr) << "refused: the star stays in the pocket";
            EXPECT_EQ(heroFILE.info.weaponTakeOut, 1);
            EXPECT_EQ(heroUseSOUND, nullptr);
        } else {
            ASSERT_EQ(HERO.HasWeapon(0), &_WEAP[2]);
            EXPECT_EQ(_WEAP[2].action, kWeaponMorningStar);
            EXPECT_EQ(_WEAP[2].frameIndex, 1);
            EXPECT_EQ(_WEAP[2].drawPass, 1);
            EXPECT_EQ(heroFILE.info.weaponTakeOut, 0);
            EXPECT_EQ(heroFILE.info.weaponState, 1);
            EXPECT_EQ(heroUseSOUND, &weaponSND[1]);
        }
        // Every second tick: the wait, then the turn out of the screen.
        HeroSteps_Weapon();
        EXPECT_EQ(HERO.action, putawayFRAME_ID);
        HeroSteps_Weapon();
        EXPECT_EQ(HERO.action, turnforwFRAME_ID);
        EXPECT_EQ(HERO.nextAction, slotFree ? kStandWithMaceAction : SInt16(standFRAME_ID));
    }
}

TEST_F(HeroWeaponsTest, ThePocketStoresTheHeldOrbAndBringsItBackAtAQuarterOfItsSize)
{
    ORB.Reset();
    StartAction(ORB, orbFRAME_ID);
    ORB.on = 1;
    HERO.heldSprite = &ORB;
    HERO.alive = 0;
    SetHeroAction(putawayFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    HeroSteps_Weapon();
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(heroFILE.powers[3], 1);
    EXPECT_EQ(ORB.on, 0);
    EXPECT_EQ(HERO.heldSprite, nullptr);
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(heroUseSOUND, &yeahSND);

    // Back out after the orb lift.
    SetHeroAction(putawayFRAME_ID, 1, 0, -1);
    HERO.prevAction = orbgetFRAME_ID;
    HERO.animDir = -1;
    HERO.timer = 0;
    HeroSteps_Weapon();
    EXPECT_EQ(HERO.heldSprite, &ORB);
    EXPECT_EQ(ORB.on, 1);
    EXPECT_EQ(ORB.action, orbFRAME_ID);
    EXPECT_EQ(ORB.drawScale, 0x4000);
    EXPECT_EQ(ORB.rect.right - ORB.rect.left, 30 / 4);
    EXPECT_EQ(ORB.rect.bottom - ORB.rect.top, 60 / 4);
    EXPECT_EQ(heroFILE.powers[3], 0);
    // The next step lifts it.
    HeroSteps_Weapon();
    HeroSteps_Weapon();
    EXPECT_EQ(HERO.action, orbgetFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 14);
    EXPECT_EQ(ORB.carryH, CentreX(HERO.rect) - 11);
}

TEST_F(HeroWeaponsTest, TheBlockHoldsWhileTheActionControlIsHeldThenStandsAgain)
{
    for (const SInt16 kind : {kWeaponMace, kWeaponSword}) {
        SetUp();
        Give(kind);
        SetHeroAction(weapblockFRAME_ID, 0, 0, -1);
        HERO.animDir = 1;
        heroINPUT.action = 1;
        for (int i = 0; i < 4; ++i) HeroSteps_Weapon();
        EXPECT_EQ(HERO.frameIndex, 1);
        EXPECT_EQ(HERO.animDir, 1) << "held";
        heroINPUT.action = 0;
        HeroSteps_Weapon();
        EXPECT_EQ(HERO.animDir, -1);
        HeroSteps_Weapon();
        EXPECT_EQ(HERO.frameIndex, 0);
        HeroSteps_Weapon();
        EXPECT_EQ(HERO.action, kind == kWeaponSword ? standFRAME_ID : weapstandFRAME_ID);
    }
}

// ---- The wall hook

TEST_F(HeroWeaponsTest, HangingAWeaponOnAHookPlacesItOnTheCellAndLetsGo)
{
    const struct {
        SInt16 kind;
        UInt16 hook;
        SInt32 cell;
        SInt16 shift;
        UInt16 hookPiece;
        SInt8 frame;
    } cases[] = {
        {kWeaponMace, 1306, 5 * 20 + 3, 8, 0, 16},
        {kWeaponSword, 1307, 5 * 20 + 3, -8, 0, 16},
        {kWeaponHammer, 1564, 5 * 20 + 3, 0, 1564, 16},
        {kWeaponCrossbow, 1306, 5 * 20 + 3, 8, 0, 4},
        {kWeaponMace, 1564, -1, 0, 0, 16},  // a cell outside the room
    };
    for (const auto& c : cases) {
        SetUp();
        Weapon& w = Give(c.kind);
        if (c.cell >= 0) mainLEVEL.SetPiece(4, c.cell, c.hook);
        w.quarterTurns = 1;
        w.flipV = 1;
        const Rect before = w.rect;
        SetHeroAction(getweapFRAME_ID, 0, 0, -1);
        HERO.animDir = -1;
        HERO.cell = c.cell;
        HeroSteps_Weapon();
        EXPECT_EQ(HERO.action, turnbackFRAME_ID);
        EXPECT_EQ(HERO.frameIndex, 1);
        EXPECT_EQ(HERO.nextAction, standFRAME_ID);
        EXPECT_EQ(HERO.HasWeapon(0), nullptr);
        EXPECT_EQ(w.master, nullptr);
        EXPECT_EQ(w.on, 1) << "it stays on the hook";
        EXPECT_EQ(heroFILE.info.weaponState, 0);
        EXPECT_EQ(w.frameIndex, c.frame);
        EXPECT_EQ(w.hookPiece, c.hookPiece);
        EXPECT_EQ(w.quarterTurns, 0);
        EXPECT_EQ(w.flipV, 0);
        EXPECT_EQ(heroUseSOUND, c.kind == kWeaponCrossbow ? &woodClunkSND[1] : &weaphangSND);
        if (c.kind == kWeaponCrossbow) {
            EXPECT_EQ(w.floating, 1);
        }
        if (c.cell >= 0) {
            const Rect cell = mainLEVEL.GetPieceRect(c.cell);
            EXPECT_EQ(CentreX(w.rect), CentreX(cell) + c.shift) << c.hook;
            EXPECT_EQ(CentreY(w.rect), CentreY(cell) - 8);
        } else {
            EXPECT_EQ(CentreX(w.rect), CentreX(before));
        }
    }
}

// ---- The morning star

TEST_F(HeroWeaponsTest, TheMorningStarWalksToAndFroAndItsSwingEndsInTheWalk)
{
    Weapon& star = Give(kWeaponMorningStar);
    ASSERT_EQ(HERO.action, kStandWithMaceAction);
    SetHeroAction(sidestepFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    HERO.hMoving = 1;
    std::vector<SInt8> frames;
    for (int i = 0; i < 6; ++i) {
        HERO.velH = 3;
        HeroSteps_Weapon();
        frames.push_back(HERO.frameIndex);
    }
    EXPECT_EQ(frames, (std::vector<SInt8>{1, 2, 1, 0, 1, 2}));

    // Fire during the walk swings it; the swing ends walking on.
    HERO.lastFacing = 1;
    heroINPUT.shoot = 1;
    HeroAimMouse();
    heroINPUT.shoot = 0;
    ASSERT_EQ(HERO.action, swingmstarFRAME_ID);
    EXPECT_EQ(star.striking, 1);
    EXPECT_EQ(star.realRect, (Rect{SInt16(HERO.rect.top - 16), SInt16(CentreX(HERO.rect) + 8),
                                   SInt16(HERO.rect.top + 16), SInt16(CentreX(HERO.rect) + 56)}));
    for (int i = 0; i < 4; ++i) HeroSteps_Weapon();
    EXPECT_EQ(HERO.action, sidestepFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 0);
    EXPECT_EQ(HERO.velH, 3);
    EXPECT_EQ(star.striking, 0);

    // Letting go of the walk turns him back to standing with it.
    HERO.hMoving = 0;
    HeroSteps_Weapon();
    EXPECT_EQ(HERO.action, turnbackFRAME_ID);
    EXPECT_EQ(HERO.nextAction, kStandWithMaceAction);
}

TEST_F(HeroWeaponsTest, FireDuringATurnBackSwingsAnyCarriedWeaponAsTheMorningStar)
{
    Weapon& mace = Give(kWeaponMace);
    SetHeroAction(turnbackFRAME_ID, 0, 0, -1);
    HERO.hMoving = 0;
    Fire();
    EXPECT_EQ(HERO.action, swingmstarFRAME_ID);
    EXPECT_EQ(HERO.velH, 4);
    EXPECT_EQ(mace.striking, 1);
    EXPECT_EQ(heroFILE.info.attackFlag, 1);
}

// ---- Placement

TEST_F(HeroWeaponsTest, TheCarriedWeaponTakesThePoseOfTheHerosActionAndFrame)
{
    const struct {
        SInt16 kind;
        SInt16 action;
        SInt8 frame;
        UInt16 flipH;
        SInt8 weaponFrame;
        UInt16 quarter;
        UInt8 front;
        UInt16 weaponFlip;
    } cases[] = {
        {kWeaponMace, weapstandFRAME_ID, 0, 0, 2, 0, 1, 0},
        {kWeaponMace, midairFRAME_ID, 0, 0, 9, 5, 1, 0},  // quarter turn left alone
        {kWeaponMace, weapblockFRAME_ID, 1, 0, 7, 0, 5, 1},
        {kWeaponMace, downstairFRAME_ID, 2, 1, 7, 1, 0, 1},
        {kWeaponMace, downstairFRAME_ID, 2, 0, 10, 0, 1, 0},
        {kWeaponMace, upstairFRAME_ID, 0, 1, 10, 0, 0, 0},  // mirrored against the hero
        {kWeaponMace, upstairFRAME_ID, 4, 0, 10, 0, 1, 1},
        {kWeaponSword, runFRAME_ID, 5, 1, 10, 1, 0, 1},
        {kWeaponSword, runFRAME_ID, 0, 0, 11, 1, 1, 0},
        {kWeaponSword, turnforwFRAME_ID, 1, 0, 10, 2, 5, 0},
        {kWeaponHammer, weaprunFRAME_ID, 5, 0, 14, 0, 1, 0},
        {kWeaponMorningStar, storeweapFRAME_ID, 0, 0, 1, 5, 5, 1},
        {kWeaponMorningStar, pickupFRAME_ID, 1, 0, 7, 5, 5, 0},
        {kWeaponCrossbow, midairFRAME_ID, 0, 0, 0, 1, 1, 0},
        {kWeaponCrossbow, getweapFRAME_ID, 2, 0, 1, 0, 0, 0},
        {kWeaponCrossbow, runFRAME_ID, 5, 1, 6, 5, 5, 1},   // no body table: only aligned
        {kWeaponMace, turnbackFRAME_ID, 0, 0, 6, 5, 5, 0},  // not listed: untouched
    };
    for (const auto& c : cases) {
        SetUp();
        Weapon& w = Give(c.kind);
        HERO.flipH = c.flipH;
        SetHeroAction(c.action, c.frame, 0, -1);
        w.frameIndex = 6;
        w.quarterTurns = 5;
        w.drawPass = 5;
        HeroAlignWeapon();
        const auto where = ::testing::Message() << c.kind << " in " << c.action << " frame " << int(c.frame);
        EXPECT_EQ(w.frameIndex, c.weaponFrame) << where;
        EXPECT_EQ(w.quarterTurns, c.quarter) << where;
        EXPECT_EQ(w.drawPass, c.front) << where;
        EXPECT_EQ(w.flipH, c.weaponFlip) << where;
    }
}

TEST_F(HeroWeaponsTest, TheCrossbowRunsThroughItsOwnFramesAndAPocketedWeaponStaysPut)
{
    Weapon& bow = Give(kWeaponCrossbow);
    std::vector<SInt8> frames;
    for (SInt8 f = 0; f < 8; ++f) {
        SetHeroAction(weaprunFRAME_ID, f, 0, -1);
        HeroAlignWeapon();
        frames.push_back(bow.frameIndex);
    }
    EXPECT_EQ(frames, (std::vector<SInt8>{1, 1, 2, 2, 3, 3, 2, 2}));

    heroFILE.info.weaponState = 0;
    bow.rect = Rect{1, 2, 3, 4};
    bow.frameIndex = 0;
    SetHeroAction(weaprunFRAME_ID, 4, 0, -1);
    HeroAlignWeapon();
    EXPECT_EQ(bow.rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(bow.frameIndex, 0);
}

TEST_F(HeroWeaponsTest, TakingAWeaponIntoTheHandLinksAndShowsIt)
{
    HERO.flipH = 1;
    HERO.facing = -1;
    weapNum = 3;
    _WEAP[3].striking = 1;
    HeroHoldWeapon(kWeaponShovel);
    Weapon& w = _WEAP[3];
    EXPECT_EQ(HERO.HasWeapon(0), &w);
    EXPECT_EQ(w.action, kWeaponShovel);
    EXPECT_EQ(w.frameIndex, 0);
    EXPECT_EQ(w.on, 1);
    EXPECT_EQ(w.striking, 0);
    EXPECT_EQ(w.flipH, 1);
    EXPECT_EQ(w.facing, -1);
    EXPECT_EQ(w.drawPass, 0);
    EXPECT_EQ(heroFILE.info.weaponState, 1);

    HERO.UnlinkWeapon();
    weapNum = 5;
    heroFILE.info.weaponTakeOut = 1;
    HeroHoldMStar();
    EXPECT_EQ(HERO.HasWeapon(kWeaponMorningStar), &_WEAP[5]);
    EXPECT_EQ(_WEAP[5].frameIndex, 1);
    EXPECT_EQ(_WEAP[5].drawPass, 1);
    EXPECT_EQ(heroFILE.info.weaponTakeOut, 0);
}

}  // namespace
