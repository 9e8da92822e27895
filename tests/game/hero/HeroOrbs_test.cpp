// The orbs: the lift from a pedestal (paused while the orb pulses, ending in
// the put-away at a quarter of its size), setting the carried orb down (the
// hero file's records, the great gate at five quest orbs, the ten orbs of
// "Ante Room ll" turning the shines into glows), the pedestal numbers, where
// a carried orb is recorded to come from, and the trophy that ends the custom
// levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "engine/rooms/RoomView.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/game/hero/RoomsToEnter.h"

namespace {

using filetest::Text;

using namespace herotest;

bool OrbSameName(const unsigned char* a, const unsigned char* b)
{
    return std::memcmp(a, b, std::size_t(a[0]) + 1) == 0;
}

// A living hero at (100..130, bottom 236) facing right in an empty built-in
// room, every frame 30 x 60; the hero file holds no orbs and the carried orb
// came from "Dungeon".
class HeroOrbsTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{176, 100, 236, 130};
    // The pedestal under the hero: column 3, row 7.
    static constexpr SInt16 kCol = 3, kRow = 7;

    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        APPL.level = &mainLEVEL;
        mainLEVEL.builtIn = 1;
        SetRoom(1, "Hall"_p);
        ClearRoomPieces();
        AllOff(_SPEC);
        AllOff(_BOSS);
        AllOff(_ITEM);
        HERO.Reset();
        // Empty hands and fresh hero bytes, whatever earlier tests left.
        HERO.UnlinkWeapon();
        std::fill(std::begin(HERO.conditionFlags), std::end(HERO.conditionFlags), 0);
        std::fill(std::begin(HERO.actionFlags), std::end(HERO.actionFlags), 0);
        heroFILE.info = HeroInfo{};
        heroFILE.weapon = kWeaponNone;
        heroINPUT = InputData{};
        upKey = downKey = duckKey = 0;
        HERO.on = 1;
        HERO.alive = 1;
        HERO.facing = 1;
        HERO.rect = kHome;
        ORB.Reset();
        heroFILE.skill = 0;
        heroFILE.noSave = 0;
        heroFILE.ResetOrbs();
        heroFILE.SetInventoryOrbLocation("GH3 Levels"_p, "Dungeon"_p);
        heroUseSOUND = nullptr;
        gameSAVE = 0;
        gameQUIT = 0;
        orbShineNow = 0;
    }
    void TearDown() override
    {
        AllOff(_SPEC);
        AllOff(_BOSS);
        AllOff(_ITEM);
        ORB.Reset();
        heroFILE.ResetOrbs();
        heroFILE.noSave = 0;
        gameQUIT = 0;
        testRunMODE = savedTestRun;
        mainDEMO.state = Demo::kIdle;
        APPL.saveDemo = savedSaveDemo;
    }

    static void SetRoom(SInt16 number, const unsigned char* name)
    {
        levelNUM = number;
        std::memcpy(levelNAME, name, std::size_t(name[0]) + 1);
    }
    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }
    static void Put(SInt16 column, SInt16 row, UInt16 piece) { mainLEVEL.SetPiece(4, Cell(column, row), piece); }
    static UInt16 Piece(SInt16 column, SInt16 row) { return mainLEVEL.GetPiece(4, Cell(column, row)); }

    // The placing from its start: the orb out of the pocket at a quarter of
    // its size, in the hands of the hero at frame 14 played backward.
    static void StartPlacing()
    {
        HERO.rect = kHome;
        SetHeroAction(orbgetFRAME_ID, 14, 0, -1);
        HERO.animDir = -1;
        HERO.cell = Cell(kCol, kRow);
        HERO.timer = 0;
        HERO.actionCode = 0;
        StartAction(ORB, orbFRAME_ID);
        ORB.rect = kHome;
        ORB.carryH = CentreX(HERO.rect) - 11;
        ORB.carryV = CentreY(HERO.rect) - 24;
        ORB.drawScale = 16384;
        ORB.on = 1;
        HERO.heldSprite = &ORB;
    }
    // Passes of the orb step while the hero stays in action 188 and frame
    // `frame` is not reached (-1: any); the orb's pulses end at once. The
    // passes taken.
    static int RunOrb(SInt8 untilFrame = -1, int limit = 80)
    {
        int passes = 0;
        while (HERO.action == orbgetFRAME_ID && HERO.frameIndex != untilFrame && passes < limit) {
            ORB.pulseCount = 0;
            HeroSteps_Orb();
            ++passes;
        }
        return passes;
    }

    RoomFixture room{20, 14};
    UInt8 savedTestRun = testRunMODE;
    ApplInfo::SaveDemoProc savedSaveDemo = APPL.saveDemo;
    SavedApplRoom savedAppl;
};

// ---- Setting the orb down

TEST_F(HeroOrbsTest, TheGreatGateSoundsWheneverAPlacingLeavesFiveQuestOrbs)
{
    const struct {
        SInt16 room;
        const unsigned char* name;
        SInt16 questBefore;
        bool gate;
    } cases[] = {
        {129, "Orb Room"_p, 4, true},   // the fifth quest orb
        {129, "Orb Room"_p, 5, false},  // the sixth
        {40, "Library"_p, 5, true},     // an extra orb with five quest orbs recorded
        {40, "Library"_p, 4, false},
    };
    for (const auto& c : cases) {
        SetUp();
        SetRoom(c.room, c.name);
        for (SInt16 n = 1; n <= c.questBefore; ++n) heroFILE.SetQuestOrbLocation("GH3 Levels"_p, "Hall"_p, char(n));
        Put(kCol, kRow, 8352);
        StartPlacing();
        RunOrb(0);
        ASSERT_EQ(HERO.action, orbgetFRAME_ID);
        EXPECT_EQ(heroUseSOUND, &orbSND[1]) << "set down";
        heroUseSOUND = nullptr;
        RunOrb();
        const int row = int(&c - cases);
        EXPECT_EQ(heroUseSOUND, c.gate ? &bigGateSND : nullptr) << row;

        // Recorded as orb 0 of its kind, the inventory empty.
        Str255 file{}, name{};
        if (c.room == 129) {
            EXPECT_EQ(heroFILE.QuestOrbCount(0), c.questBefore + 1) << row;
            heroFILE.GetQuestOrbLocation(file, name, 0);
        } else {
            EXPECT_EQ(heroFILE.ExtraOrbCount(0), 1) << row;
            heroFILE.GetExtraOrbLocation(file, name, 0);
        }
        EXPECT_TRUE(OrbSameName(name, "Dungeon"_p)) << row;
        EXPECT_TRUE(OrbSameName(file, "GH3 Levels"_p)) << row;
        heroFILE.GetInventoryOrbLocation(file, name);
        EXPECT_EQ(name[0], 0) << row;
        EXPECT_EQ(gameSAVE, 1) << row;

        // The pedestal holds it, it shines at once, and the hero turns back
        // out with empty hands.
        EXPECT_EQ(Piece(kCol, kRow), 8096) << row;
        EXPECT_EQ(Piece(kCol, kRow - 1), 7840) << row;
        EXPECT_EQ(orbShineNow, 1) << row;
        EXPECT_EQ(ORB.on, 0) << row;
        EXPECT_EQ(HERO.heldSprite, nullptr) << row;
        EXPECT_EQ(HERO.action, turnbackFRAME_ID) << row;
        EXPECT_EQ(HERO.frameIndex, 1) << row;
        EXPECT_EQ(HERO.animDir, -1) << row;
        EXPECT_EQ(HERO.nextAction, standFRAME_ID) << row;
        EXPECT_EQ(HERO.alive, 1) << row;
    }
}

TEST_F(HeroOrbsTest, TheTenthOrbOfTheAnteRoomTurnsEveryShineIntoAGlowAndFreezesTheHero)
{
    const struct {
        const unsigned char* room;
        UInt16 pedestal;  // the empty one he fills
        bool allOrbs;
    } cases[] = {
        {"Ante Room ll"_p, 8352, true},
        {"Ante Room ll"_p, 8353, true},
        {"Ante Room"_p, 8352, false},  // ten orbs, but another room
    };
    for (const auto& c : cases) {
        SetUp();
        SetRoom(7, c.room);
        for (SInt16 column = 0; column < 9; ++column) Put(column, 2, 8096);
        Put(kCol, kRow, c.pedestal);
        if (c.pedestal == 8353) Put(kCol + 1, kRow, 8354);
        // Two shines on, one off, one other effect.
        const Rect shineAt{40, 300, 100, 330};
        for (UInt32 slot : {31u, 4u, 7u}) {
            SpriteGH& s = _SPEC[slot];
            StartAction(s, orbshineFRAME_ID);
            s.rect = shineAt;
            s.on = slot != 7;
            s.fadeLevel = 20;
        }
        StartAction(_SPEC[9], splashFRAME_ID);
        _SPEC[9].on = 1;
        for (UInt32 slot : {0u, 1u}) {
            StartAction(_BOSS[slot], slot ? skulljawFRAME_ID : wizcastFRAME_ID);
            _BOSS[slot].on = 1;
            _BOSS[slot].timer = 0;
        }

        StartPlacing();
        RunOrb();
        const int row = int(&c - cases);
        if (c.pedestal == 8353) {
            // An empty pedestal other than 8352 becomes the two-cell one.
            EXPECT_EQ(Piece(kCol, kRow), 8097) << row;
            EXPECT_EQ(Piece(kCol + 1, kRow), 8098) << row;
            EXPECT_EQ(Piece(kCol, kRow - 1), 7841) << row;
            EXPECT_EQ(Piece(kCol + 1, kRow - 1), 7842) << row;
        }
        EXPECT_EQ(CheckAllOrbs(), c.allOrbs) << row;
        for (UInt32 slot : {31u, 4u}) {
            const SpriteGH& s = _SPEC[slot];
            EXPECT_EQ(s.action, c.allOrbs ? glowFRAME_ID : orbshineFRAME_ID) << row << " slot " << slot;
            if (!c.allOrbs) continue;
            EXPECT_EQ(s.rect.left, shineAt.left + 5) << row;
            EXPECT_EQ(s.rect.top, shineAt.top - 3) << row;
            EXPECT_EQ(s.fadeLevel, 0) << row;
            EXPECT_EQ(s.floating, 1) << row;
            EXPECT_EQ(s.animDir, 1) << row;
        }
        EXPECT_EQ(_SPEC[7].action, orbshineFRAME_ID) << "an off shine stays as it is";
        EXPECT_EQ(_SPEC[9].action, splashFRAME_ID);
        EXPECT_EQ(_BOSS[1].timer, c.allOrbs ? 10 : 0) << row;
        EXPECT_EQ(_BOSS[0].timer, 0) << row;

        // The turn back out ends facing the viewer, out of play.
        EXPECT_EQ(HERO.nextAction, c.allOrbs ? turnforwFRAME_ID : standFRAME_ID) << row;
        EXPECT_EQ(HERO.actionCode, c.allOrbs ? kCodeLastOrb : 0) << row;
        for (int i = 0; i < 3; ++i) HeroSteps_Turn();
        if (c.allOrbs) {
            EXPECT_EQ(HERO.action, turnforwFRAME_ID) << row;
            EXPECT_EQ(HERO.alive, 0) << row;
            EXPECT_EQ(Cond(kCondScriptedScene), 1) << row;
        } else {
            EXPECT_EQ(HERO.action, standFRAME_ID) << row;
        }
    }
}

TEST_F(HeroOrbsTest, TheOrbTakesTheNumberOfTheLastNumberedPedestalUnderTheHeroOrZero)
{
    SetRoom(129, "Orb Room"_p);
    Put(0, 2, 8097);  // 0
    Put(1, 2, 8098);
    Put(3, 6, 8099);  // not numbered, under the hero
    Put(3, 7, 8352);  // 1, under the hero
    Put(4, 7, 8353);  // 2, under the hero
    Put(6, 7, 8096);  // 3
    const struct {
        Rect at;
        char number;
    } cases[] = {
        {kHome, 2}, {Rect{176, 196, 236, 226}, 3}, {Rect{40, 500, 100, 530}, 0},  // over none
    };
    for (const auto& c : cases) {
        heroFILE.ResetOrbs();
        heroFILE.SetInventoryOrbLocation("GH3 Levels"_p, "Dungeon"_p);
        HERO.rect = c.at;
        PlaceOrb();
        EXPECT_EQ(heroFILE.QuestOrbCount(0), 1) << int(c.number);
        Str255 file{}, name{};
        heroFILE.GetQuestOrbLocation(file, name, c.number);
        EXPECT_TRUE(OrbSameName(name, "Dungeon"_p)) << int(c.number);
    }
}

TEST_F(HeroOrbsTest, ACarriedOrbIsRecordedFromItsRoomAndItsLevelsFile)
{
    SetRoom(12, "Crypt"_p);
    const unsigned char* const custom = "My Levels"_p;
    std::memcpy(levelsFILE.spec.name, custom, std::size_t(custom[0]) + 1);
    for (UInt8 builtIn : {1, 0}) {
        mainLEVEL.builtIn = builtIn;
        StoreOrb();
        Str255 file{}, name{};
        heroFILE.GetInventoryOrbLocation(file, name);
        EXPECT_TRUE(OrbSameName(file, builtIn ? "GH3 Levels"_p : custom)) << int(builtIn);
        EXPECT_TRUE(OrbSameName(name, "Crypt"_p)) << int(builtIn);
    }
    levelsFILE.spec.name[0] = 0;
}

// ---- The lift

TEST_F(HeroOrbsTest, TheLiftHoldsTheOrbUpWhileItPulsesThenPutsItAwayAtAQuarterSize)
{
    Put(kCol, kRow, 8096);
    Put(kCol, kRow - 1, 7840);
    SetHeroAction(turnbackFRAME_ID, 1, 0, -1);
    HERO.animDir = 1;
    HERO.nextAction = orbgetFRAME_ID;
    HERO.cell = Cell(kCol, kRow);
    HeroSteps_Turn();
    ASSERT_EQ(HERO.action, orbgetFRAME_ID);
    ASSERT_EQ(HERO.heldSprite, &ORB);
    EXPECT_EQ(Piece(kCol, kRow), 8352);

    // Up to the top of the lift: the orb pulses three times and glows.
    RunOrb(8);
    ASSERT_EQ(HERO.frameIndex, 8);
    EXPECT_EQ(ORB.pulseCount, 3);
    EXPECT_EQ(ORB.frontFlag, 1);
    const SpriteGH& glow = _SPEC[_SPEC.Size() - 1];
    EXPECT_EQ(glow.on, 1);
    EXPECT_EQ(glow.action, glowFRAME_ID);
    EXPECT_EQ(glow.counter, 3);
    EXPECT_EQ(CentreX(glow.rect), CentreX(ORB.rect));
    EXPECT_EQ(CentreY(glow.rect), CentreY(ORB.rect));
    for (int i = 0; i < 6; ++i) HeroSteps_Orb();
    EXPECT_EQ(HERO.frameIndex, 8) << "held up while the orb pulses";

    RunOrb();
    EXPECT_EQ(HERO.action, putawayFRAME_ID);
    EXPECT_EQ(HERO.animDir, 1);
    EXPECT_EQ(ORB.drawScale, 16384);
    EXPECT_EQ(ORB.rect.right - ORB.rect.left, 30 / 4);
    EXPECT_EQ(ORB.rect.bottom - ORB.rect.top, 60 / 4);
    EXPECT_EQ(ORB.carryH, CentreX(HERO.rect) - 10);
    EXPECT_EQ(ORB.carryV, CentreY(HERO.rect) + 3);
}

// A switch the orb works with nothing of its action in the room enters its
// action into the room's switch combination: one entry on every pass.
TEST_F(HeroOrbsTest, ASwitchStampOnThePedestalIsWorkedOnEveryPassOfTheLiftThePausedOnesToo)
{
    const SInt32 cell = Cell(kCol, kRow), above = Cell(kCol, kRow - 1);
    const struct {
        SInt32 stampAt;
        UInt16 stamp;
        UInt16 right;  // the layer-4 piece right of the pedestal
        bool worked;
    } cases[] = {
        {cell, 1802, 0, true},
        {above, 1809, 0, true},
        {cell, 1801, 0, false},
        {above, 1810, 0, false},
        {above + 1, 1805, 8354, true},  // the empty two-cell pedestals
        {cell + 1, 1805, 8357, true},
        {cell + 1, 1805, 8098, false},
    };
    for (const auto& c : cases) {
        SetUp();
        mainLEVEL.SetPiece(8, c.stampAt, c.stamp);
        Put(kCol + 1, kRow, c.right);
        SetHeroAction(orbgetFRAME_ID, 8, 0, -1);
        HERO.animDir = 1;
        HERO.cell = cell;
        HERO.heldSprite = &ORB;
        StartAction(ORB, orbFRAME_ID);
        ORB.on = 1;
        ORB.pulseCount = 3;
        levelEXTRA.switchProgress = levelEXTRA.comboDone = 0;
        std::vector<int> entries;  // the combination's progress after each pass
        for (int i = 0; i < 5; ++i) {
            HeroSteps_Orb();
            entries.push_back(levelEXTRA.switchProgress);
        }
        const int row = int(&c - cases);
        EXPECT_EQ(HERO.frameIndex, 8) << row;
        EXPECT_EQ(entries, (c.worked ? std::vector<int>{1, 2, 0, 1, 2} : std::vector<int>(5, 0))) << row;
        if (c.worked) {
            EXPECT_EQ(levelEXTRA.comboSwitch[0], c.stamp - kSwitchMarkerFirst) << row;
        }
    }
    levelEXTRA.switchProgress = 0;
}

// Ticks of the step machine until the hero stands again; the orb's pulses
// end at once.
int AnimateUntilStanding(int limit = 300)
{
    int ticks = 0;
    do {
        ORB.pulseCount = 0;
        AnimateHero();
    } while (HERO.action != standFRAME_ID && ++ticks < limit);
    return ticks;
}

TEST_F(HeroOrbsTest, AnOrbTakenInOneRoomAndSetDownInTheQuestRoomIsRecordedAsFromThatRoom)
{
    heroFILE.SetInventoryOrbLocation(""_p, ""_p);
    heroFILE.powers[3] = 0;
    SetRoom(12, "Crypt"_p);
    Put(kCol, kRow, 8096);
    Put(kCol, kRow - 1, 7840);
    SetHeroAction(turnbackFRAME_ID, 1, 0, -1);
    HERO.animDir = 1;
    HERO.nextAction = orbgetFRAME_ID;
    HERO.cell = Cell(kCol, kRow);
    ASSERT_LT(AnimateUntilStanding(), 300);
    EXPECT_EQ(ORB.on, 0);
    EXPECT_EQ(heroFILE.powers[3], 1);
    Str255 file{}, name{};
    heroFILE.GetInventoryOrbLocation(file, name);
    EXPECT_TRUE(OrbSameName(file, "GH3 Levels"_p));
    EXPECT_TRUE(OrbSameName(name, "Crypt"_p));

    // In the quest room, at an empty pedestal, the action key.
    SetRoom(129, "Orb Room"_p);
    for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) mainLEVEL.SetPiece(4, cell, 0);
    Put(kCol, kRow, 8352);
    HERO.rect = kHome;
    SetHeroAction(standFRAME_ID, 0, 0, -1);
    heroINPUT = InputData{};
    heroINPUT.action = 1;
    HeroActions_();
    heroINPUT = InputData{};
    ASSERT_EQ(HERO.action, turnforwFRAME_ID);
    ASSERT_LT(AnimateUntilStanding(), 300);
    EXPECT_EQ(heroFILE.powers[3], 0);
    EXPECT_EQ(ORB.on, 0);
    EXPECT_EQ(Piece(kCol, kRow), 8096);
    EXPECT_EQ(heroFILE.QuestOrbCount(0), 1);
    heroFILE.GetQuestOrbLocation(file, name, 0);
    EXPECT_TRUE(OrbSameName(file, "GH3 Levels"_p));
    EXPECT_TRUE(OrbSameName(name, "Crypt"_p));
    heroFILE.powers[3] = 0;
}

TEST_F(HeroOrbsTest, AnArmourPieceSoundsHalfwayUpAndIsHeldUpASecondAndAHalfWithoutAGlow)
{
    ItemGH& armour = _ITEM[0];
    StartAction(armour, armorFRAME_ID);
    armour.on = 1;
    SetHeroAction(orbgetFRAME_ID, 4, 0, -1);
    HERO.animDir = 1;
    HERO.actionCode = armorFRAME_ID;
    HERO.heldSprite = &armour;
    RunOrb(5);
    heroUseSOUND = nullptr;
    HERO.timer = 0;
    HeroSteps_Orb();
    EXPECT_EQ(HERO.frameIndex, 6);
    EXPECT_EQ(heroUseSOUND, &armorSND[0]);
    RunOrb(8);
    EXPECT_EQ(HERO.stepCount, 22);
    EXPECT_EQ(armour.pulseCount, 3);
    for (UInt32 i = 0; i < _SPEC.Size(); ++i) EXPECT_EQ(_SPEC[i].on, 0) << i;
    // Its pulses do not hold the lift.
    HeroSteps_Orb();
    HeroSteps_Orb();
    EXPECT_EQ(HERO.frameIndex, 9);
}

// ---- The trophy

int demoSaves = 0;
UInt8 CountDemoSave()
{
    ++demoSaves;
    return 1;
}

TEST_F(HeroOrbsTest, ATrophyIsRecordedOutsideTestRunsAndARecordedOrPlayedDemoQuits)
{
    const struct {
        UInt8 testRun;
        SInt16 demo;
        UInt8 noSave;
        UInt8 recorded;
        int saves;
        bool quits;
    } cases[] = {
        {0, Demo::kIdle, 0, 1, 0, false},
        {1, Demo::kIdle, 0, 0, 0, false},  // a test run from the level editor
        {0, Demo::kRecording, 1, 1, 1, true},
        {0, Demo::kPlaying, 1, 1, 0, true},
    };
    for (const auto& c : cases) {
        SetUp();
        RoomsToEnter rooms({{140, "Laboratory"}});
        APPL.saveDemo = CountDemoSave;
        demoSaves = 0;
        testRunMODE = c.testRun;
        mainDEMO.state = c.demo;
        heroFILE.noSave = c.noSave;
        heroFILE.info.customLevelsSlot = 2;
        ItemGH& trophy = _ITEM[0];
        StartAction(trophy, trophyFRAME_ID);
        trophy.on = 1;
        trophy.timer = 2;
        SetHeroAction(orbgetFRAME_ID, 8, 0, -1);
        HERO.animDir = 1;
        HERO.actionCode = trophyFRAME_ID;
        HERO.counter = 0;
        HERO.heldSprite = &trophy;

        // The trophy's wait at the top, then the win.
        HeroSteps_Orb();
        HeroSteps_Orb();
        const int row = int(&c - cases);
        EXPECT_EQ(Text(levelNAME), "Hall") << row;
        HeroSteps_Orb();
        EXPECT_EQ(heroFILE.trophies[int(heroFILE.SkillLevel())][2], c.recorded) << row;
        EXPECT_EQ(demoSaves, c.saves) << row;
        EXPECT_EQ(gameQUIT, c.quits ? 1 : 0) << row;
        // The laboratory of the built-in file entered, or the game left
        // in the room.
        EXPECT_EQ(Text(levelNAME), c.quits ? "Hall" : "Laboratory") << row;
        if (!c.quits) {
            EXPECT_EQ(levelNUM, 140) << row;
            EXPECT_EQ(mainLEVEL.builtIn, 1) << row;
            EXPECT_EQ(HERO.heldSprite, nullptr) << row;
        }
    }
}

}  // namespace
