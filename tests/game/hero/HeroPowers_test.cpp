// The power rings and the teleport: each ring's place, direction, colours,
// sheet and sound; the teleport's turn to the viewer first (the weapon
// dropped), then the warp when the turn ends, and what any other action
// still does (the maze left, a custom room's hero file restored).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Appl.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"

namespace {

// A living hero at (100..130, top 176, bottom 236) facing right in a
// built-in room; every frame 30 x 60.
class HeroPowersTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{176, 100, 236, 130};

    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        APPL.level = &mainLEVEL;
        mainLEVEL.builtIn = 1;
        HERO.Reset();
        HERO.UnlinkWeapon();
        HERO.on = 1;
        HERO.alive = 1;
        HERO.facing = 1;
        Start(standFRAME_ID);
        SPELL.Reset();
        for (UInt32 i = 0; i < _BOSS.Size(); ++i) _BOSS[i].on = 0;
        helpSYST = HelpSystem{};
        heroFILE.info = HeroInfo{};
        inMAZE = inLABY = mazeSliceCHANGE = 0;
        heroUseSOUND = nullptr;
    }
    void TearDown() override
    {
        HERO.UnlinkWeapon();
        SPELL.Reset();
        for (UInt32 i = 0; i < _BOSS.Size(); ++i) _BOSS[i].on = 0;
        helpSYST = HelpSystem{};
        inMAZE = inLABY = mazeSliceCHANGE = 0;
        enemyPMAP = savedEnemies;
        mainLEVEL.builtIn = 1;
        APPL.level = savedLevel;
        APPL.frameList = savedList;
        APPL.frameCount = savedCount;
    }

    static void Start(SInt16 action)
    {
        HERO.rect = kHome;
        SetHeroAction(action, 0, 0, -1);
        HERO.animDir = 1;
    }

    RoomFixture room{20, 14};
    mac::PixMapHandle savedEnemies = enemyPMAP;
    Level* savedLevel = APPL.level;
    Frame** savedList = APPL.frameList;
    SInt16* savedCount = APPL.frameCount;
};

TEST_F(HeroPowersTest, EachRingStartsOnTheHeroWithItsColoursDirectionAndSheet)
{
    // A stand-in for the creature sheet: only compared, never drawn.
    mac::PixMap* sheet = nullptr;
    enemyPMAP = &sheet;
    const struct {
        void (*get)();
        bool wizardCasting;
        SInt8 frame;
        SInt16 centreY;
        Ptr lookup;
        SInt32 velV;
        SndCommand2* sound;
        bool creatureSheet;
    } cases[] = {
        {HeroGetFireball, false, 0, kHome.top, fireTABLE, 5, &fballgetSND, false},
        {HeroGetFireball, true, 0, kHome.top, fireTABLE, 5, &fballgetSND, true},
        {HeroGetStoneball, false, 1, kHome.bottom - 4, shieldTABLE, -5, &fballgetSND, true},
        {HeroGetArmor, false, 1, kHome.bottom - 4, purpleTABLE, -5, nullptr, true},
    };
    for (const auto& c : cases) {
        SetUp();
        enemyPMAP = &sheet;
        SPELL.timer = 9;
        if (c.wizardCasting) {
            StartAction(_BOSS[1], wizcastFRAME_ID);
            _BOSS[1].on = 1;
        }
        c.get();
        const int row = int(&c - cases);
        EXPECT_EQ(SPELL.on, 1) << row;
        EXPECT_EQ(SPELL.action, fbringFRAME_ID) << row;
        EXPECT_EQ(SPELL.frameIndex, c.frame) << row;
        EXPECT_EQ(CentreX(SPELL.rect), CentreX(kHome)) << row;
        EXPECT_EQ(CentreY(SPELL.rect), c.centreY) << row;
        EXPECT_EQ(SPELL.lookup, c.lookup) << row;
        EXPECT_EQ(SPELL.velH, 0) << row;
        EXPECT_EQ(SPELL.velV, c.velV) << row;
        EXPECT_EQ(SPELL.animDir, 1) << row;
        EXPECT_EQ(SPELL.timer, 1) << row;
        EXPECT_EQ(SPELL.pixMap == enemyPMAP, c.creatureSheet) << row;
        EXPECT_EQ(heroUseSOUND, c.sound) << row;
        // Untouchable while the ring sweeps.
        EXPECT_EQ(HERO.alive, 0) << row;
        EXPECT_EQ(HERO.subFrame, 0) << row;
    }
}

TEST_F(HeroPowersTest, TeleportingWhileStandingDropsTheWeaponTurnsFirstAndWarpsWhenTheTurnEnds)
{
    Weapon w;
    w.SetFrame(frameLIST[kWeaponSword]);
    w.action = kWeaponSword;
    HERO.LinkWeapon(&w);
    heroFILE.info.weaponState = 1;
    helpSYST.StartTraining();

    HeroTeleport();
    EXPECT_EQ(HERO.HasWeapon(0), nullptr);
    EXPECT_EQ(w.falling, 1);
    EXPECT_EQ(heroFILE.info.weaponState, 0);
    EXPECT_EQ(HERO.action, turnforwFRAME_ID);
    EXPECT_EQ(HERO.nextAction, teleportFRAME_ID);
    EXPECT_EQ(heroUseSOUND, nullptr) << "the first call only turns him";
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(helpSYST.active, 1) << "training goes on while he turns";

    // The turn's end calls it again.
    for (int i = 0; i < 3 && HERO.action == turnforwFRAME_ID; ++i) HeroSteps_Turn();
    EXPECT_EQ(HERO.action, teleportFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 0);
    EXPECT_EQ(HERO.animDir, 1);
    EXPECT_EQ(heroUseSOUND, &teleportSND[0]);
    EXPECT_EQ(HERO.alive, 0);
    // The training ends, every control allowed again.
    EXPECT_EQ(helpSYST.active, 0);
    EXPECT_EQ(OpenTrainingGates(helpSYST), kTrainingGates);
}

TEST_F(HeroPowersTest, InAnyOtherActionOnlyTheShakeTheTeleportAndTheStruckShieldWarp)
{
    const struct {
        SInt16 action;
        UInt8 struck;
        bool warps;
    } cases[] = {
        {duckFRAME_ID, 0, false}, {jumpFRAME_ID, 0, false},
        {duckFRAME_ID, 1, true},  // lightning on the raised shield
        {shakeFRAME_ID, 0, true}, {teleportFRAME_ID, 0, true},
    };
    for (const auto& c : cases) {
        for (UInt8 builtIn : {1, 0}) {
            SetUp();
            Start(c.action);
            HERO.velH = 7;
            Cond(kCondShieldStruck) = c.struck;
            inMAZE = inLABY = mazeSliceCHANGE = 1;
            mainLEVEL.builtIn = builtIn;
            // Progress made in the custom levels, which the saved file lacks.
            heroFILE.info.rocks = 5;
            helpSYST.active = 1;
            HeroTeleport();
            const int row = int(&c - cases);
            EXPECT_EQ(inMAZE + inLABY + mazeSliceCHANGE, 0) << row;
            EXPECT_EQ(heroFILE.info.rocks == 5, builtIn == 1) << row << " built-in " << int(builtIn);
            EXPECT_EQ(HERO.action, c.warps ? SInt16(teleportFRAME_ID) : c.action) << row;
            EXPECT_EQ(HERO.velH, c.warps ? 0 : 7) << row;
            EXPECT_EQ(HERO.rect.left, kHome.left) << row;
            EXPECT_EQ(heroUseSOUND, c.warps ? &teleportSND[0] : nullptr) << row;
            EXPECT_EQ(helpSYST.active, c.warps ? 0 : 1) << row << ": a warp ends the training";
        }
    }
    Cond(kCondShieldStruck) = 0;
}

// In the castle halls a held teleport control sounds the barrier once; only
// a release lets the next press sound it again.
TEST_F(HeroPowersTest, AHeldTeleportInTheGreatHallSoundsTheBarrierOncePerPress)
{
    const unsigned char* hall = "Great Hall"_p;
    std::memcpy(levelNAME, hall, std::size_t(hall[0]) + 1);
    heroFILE.info.warps = 3;
    teleportTrig = 0;
    std::vector<int> barrierTicks;
    for (int tick = 0; tick < 8; ++tick) {
        heroINPUT.teleport = tick == 5 ? 0 : 1;  // released for one tick
        heroUseSOUND = nullptr;
        HeroActions();
        if (heroUseSOUND == &barrierSND[0]) barrierTicks.push_back(tick);
    }
    EXPECT_EQ(barrierTicks, (std::vector<int>{0, 6}));
    EXPECT_EQ(heroFILE.info.warps, 3);
    EXPECT_EQ(HERO.action, standFRAME_ID);
    heroINPUT = InputData{};
    teleportTrig = 0;
    levelNAME[0] = 0;
}

TEST_F(HeroPowersTest, AHeldTeleportControlSpendsOneWarpAndCarriesTheHeroAwayButNotOutOfTheCastleHalls)
{
    const struct {
        const unsigned char* room;
        bool leaves;
    } cases[] = {{"Hall"_p, true}, {"Ante Room ll"_p, false}, {"Great Hall"_p, false}};
    for (const auto& c : cases) {
        SetUp();
        std::memcpy(levelNAME, c.room, std::size_t(c.room[0]) + 1);
        heroFILE.info.warps = 3;
        teleportTrig = 0;
        helpSYST.canTeleport = 1;
        helpSYST.canRun = 0;
        heroINPUT.teleport = 1;
        bool turned = false, warped = false;
        for (int tick = 0; tick < 60 && HERO.on; ++tick) {
            HeroActions();
            AnimateHero();
            turned = turned || HERO.action == turnforwFRAME_ID;
            warped = warped || HERO.action == teleportFRAME_ID;
        }
        heroINPUT = InputData{};
        teleportTrig = 0;
        const int row = int(&c - cases);
        EXPECT_EQ(heroFILE.info.warps, c.leaves ? 2 : 3) << row;
        EXPECT_EQ(helpSYST.canRun, c.leaves ? 1 : 0) << row << ": leaving allows every control";
        EXPECT_EQ(turned && warped, c.leaves) << row;
        // Gone: the death countdown takes him to his restart.
        EXPECT_EQ(HERO.on, c.leaves ? 0 : 1) << row;
        EXPECT_EQ(Cond(kCondDeathTimer), c.leaves ? 30 : 0) << row;
    }
    levelNAME[0] = 0;
}

}  // namespace
