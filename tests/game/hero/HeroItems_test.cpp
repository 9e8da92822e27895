// The action key and the pick-ups: one press starts one use, Command held
// (also in a replayed demo) stops the key, the uses with a weapon, the gate
// of the empty-handed uses, item pieces and sprites and the item table's
// limits, keys on hooks, the shield at night, the pick-up starters and the
// reach step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Keys.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/ScreenEffects.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameHooks.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

using namespace herotest;

// A standing hero with empty hands at (100..130, bottom 236), facing right,
// in an empty built-in room; every frame 30 x 60, so that a set action keeps
// the rect and each move shows as it is. No sound is loaded: the last sound
// asked for is what the player would hear.
class HeroItemsTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{176, 100, 236, 130};

    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        APPL.level = &mainLEVEL;
        mainLEVEL.builtIn = 1;
        levelNAME[0] = 0;
        levelNUM = 1;
        ClearRoomPieces();
        AllOff(_ITEM);
        AllOff(_WEAP);
        AllOff(_HENCH);
        AllOff(_TRAP);
        HERO.Reset();
        HERO.UnlinkWeapon();
        HERO.on = 1;
        HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.flipH = 0;
        Stand();
        heroINPUT = InputData{};
        helpSYST = HelpSystem{};
        heroFILE.info = HeroInfo{};
        heroFILE.powers[3] = 0;
        levelEXTRA.trapKeySide = 0;
        gameTIME.Set(12, 0, 0);
        heroUseSOUND = nullptr;
        mac::ResetEventsForTesting();
        FlushTaskKeys();
        inputsLOCK = 0;
    }
    void TearDown() override
    {
        HERO.UnlinkWeapon();
        AllOff(_ITEM);
        AllOff(_WEAP);
        AllOff(_TRAP);
        heroINPUT = InputData{};
        helpSYST = HelpSystem{};
        mac::ResetEventsForTesting();
        FlushTaskKeys();
    }

    static void Stand(Rect at = kHome) { StandHeroAt(at); }
    // The piece number `piece` itself (not a mask) into a cell.
    static void Put(char layer, SInt16 column, SInt16 row, UInt16 piece)
    {
        mainLEVEL.SetPiece(layer, SInt32(row) * mainLEVEL.sizeX + column, piece);
    }
    static UInt16 Piece(char layer, SInt16 column, SInt16 row)
    {
        return mainLEVEL.GetPiece(layer, SInt32(row) * mainLEVEL.sizeX + column);
    }
    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }
    // One tick of the action key with the control held or up.
    static void Key(bool held)
    {
        heroINPUT.action = held ? 1 : 0;
        HeroActions_();
    }
    static void Press(int scancode, bool down)
    {
        mac::InjectKey(scancode, down);
        mac::PumpEvents();
    }
    // The pick-up action run to its take frame and back up.
    static void PlayPickup()
    {
        for (int i = 0; i < 8 && (HERO.action == pickupFRAME_ID || HERO.action == duckpickupFRAME_ID); ++i)
            HeroSteps_Items();
    }
    static ItemGH& PlaceItem(UInt32 slot, SInt8 kind, Rect r = Rect{208, 104, 236, 126}, SInt16 action = 0)
    {
        ItemGH& item = _ITEM[slot];
        item.on = 1;
        item.rect = r;
        item.kind = UInt8(kind);
        item.action = action;
        item.cell = -1;
        return item;
    }

    RoomFixture room{20, 14};
    // What the tests change of the application record, as it was.
    SavedApplRoom savedAppl;
};

// The hero's own cell for the item pieces: column 3, row 7 (his centre 115,
// 8 pixels above his feet).
constexpr SInt16 kItemCol = 3, kItemRow = 7;

// ---- One press, one use

TEST_F(HeroItemsTest, OnePressStartsOneUseAndAOneTickReleaseRearmsTheKey)
{
    Put(4, kItemCol, kItemRow, 1);  // rocks
    heroFILE.info.rocks = 10;
    Key(true);
    ASSERT_EQ(HERO.action, pickupFRAME_ID);
    EXPECT_EQ(heroINPUT.actionLatch, 1);
    EXPECT_EQ(HERO.cell, Cell(kItemCol, kItemRow));

    // Standing again with the key still held: the press is used up.
    Stand();
    Key(true);
    EXPECT_EQ(HERO.action, standFRAME_ID);
    Key(false);
    EXPECT_EQ(heroINPUT.actionLatch, 0);
    Key(true);
    EXPECT_EQ(HERO.action, pickupFRAME_ID);
}

TEST_F(HeroItemsTest, APressThatFindsNothingStaysArmedUntilTheHeroWalksIntoPlace)
{
    Put(4, kItemCol + 2, kItemRow, 1);
    Key(true);
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(heroINPUT.actionLatch, 0);
    Stand(Rect{176, 164, 236, 194});  // now on the rocks' cell
    Key(true);
    EXPECT_EQ(HERO.action, pickupFRAME_ID);
}

TEST_F(HeroItemsTest, WithCommandHeldNothingChangesNotEvenTheLatch)
{
    Put(4, kItemCol, kItemRow, 1);
    Press(mac::scan::LGui, true);
    for (UInt8 latch : {0, 1}) {
        for (bool held : {true, false}) {
            Stand();
            heroINPUT.actionLatch = latch;
            Key(held);
            EXPECT_EQ(HERO.action, standFRAME_ID) << int(latch) << held;
            EXPECT_EQ(heroINPUT.actionLatch, latch) << int(latch) << held;
        }
    }
    Press(mac::scan::LGui, false);
    heroINPUT.actionLatch = 0;
    Key(true);
    EXPECT_EQ(HERO.action, pickupFRAME_ID);
}

// Command comes through the recorder: a demo recorded with it held replays
// held though the player's keys are up.
TEST_F(HeroItemsTest, ADemoRecordedWithCommandHeldReplaysTheKeyAsStopped)
{
    const SInt32 savedSize = APPL.demoBufferSize;
    const UInt32 savedSeed = mainSEED;
    if (APPL.demoBufferSize < 64) APPL.demoBufferSize = 64;
    Put(4, kItemCol, kItemRow, 1);
    mainDEMO.Reset();
    mainDEMO.Record();
    Press(mac::scan::LGui, true);
    Key(true);
    Press(mac::scan::LGui, false);
    mainDEMO.Stop();
    mainDEMO.Reset();
    EXPECT_EQ(HERO.action, standFRAME_ID);

    mainDEMO.Play();
    Key(true);
    EXPECT_EQ(HERO.action, standFRAME_ID) << "the recorded Command";
    EXPECT_EQ(heroINPUT.actionLatch, 0);
    mainDEMO.Stop();
    mainDEMO.Reset();
    Key(true);
    EXPECT_EQ(HERO.action, pickupFRAME_ID) << "live again, Command up";
    APPL.demoBufferSize = savedSize;
    mainSEED = savedSeed;
}

// ---- The uses with a weapon, and the gate of the rest

TEST_F(HeroItemsTest, TheBlockTakesEveryWeaponButTheCrossbowAndFromStandingOnlyTheSword)
{
    const struct {
        SInt16 kind, action;
        bool blocks;
    } cases[] = {
        {kWeaponSword, standFRAME_ID, true},         {kWeaponMace, standFRAME_ID, false},
        {kWeaponMace, weapstandFRAME_ID, true},      {kWeaponMace, weaprunFRAME_ID, true},
        {kWeaponCrossbow, weapstandFRAME_ID, false}, {kWeaponCrossbow, weaprunFRAME_ID, false},
    };
    for (const auto& c : cases) {
        SetUp();
        Weapon w;
        w.SetFrame(frameLIST[c.kind]);
        w.action = c.kind;
        HERO.LinkWeapon(&w);
        SetHeroAction(c.action, 0, 0, -1);
        Key(true);
        EXPECT_EQ(HERO.action == weapblockFRAME_ID, c.blocks) << c.kind << " " << c.action;
        // A press with a weapon that finds no use leaves the key armed.
        EXPECT_EQ(heroINPUT.actionLatch, c.blocks ? 1 : 0) << c.kind << " " << c.action;
        HERO.UnlinkWeapon();
    }
}

TEST_F(HeroItemsTest, ARackHoldingAnotherWeaponTakesNoSecondAndTheBlockIsTriedNext)
{
    // Rack piece 1562 on the hero's cell; a mace in his hand.
    for (bool taken : {false, true}) {
        SetUp();
        Put(4, kItemCol, kItemRow, 1562);
        Weapon mace;
        mace.SetFrame(frameLIST[kWeaponMace]);
        mace.action = kWeaponMace;
        HERO.LinkWeapon(&mace);
        SetHeroAction(weapstandFRAME_ID, 0, 0, -1);
        _WEAP[4].on = taken ? 1 : 0;
        _WEAP[4].rect = Rect{230, 100, 250, 110};
        Key(true);
        if (taken) {
            EXPECT_EQ(HERO.action, weapblockFRAME_ID);
        } else {
            EXPECT_EQ(HERO.action, getweapFRAME_ID);
            EXPECT_EQ(HERO.frameIndex, 2);
            EXPECT_EQ(HERO.animDir, -1);
            EXPECT_EQ(HERO.nextAction, getweapFRAME_ID);
            EXPECT_EQ(HERO.cell, Cell(kItemCol, kItemRow));
            EXPECT_EQ(CentreX(HERO.rect), 112 - 1);  // the cell's centre, one pixel back
        }
        HERO.UnlinkWeapon();
    }
}

TEST_F(HeroItemsTest, TheDuckedWeaponPoseUsesThePressEvenWhenTrainingForbidsTheDrop)
{
    for (UInt8 allowed : {0, 1}) {
        SetUp();
        Weapon mace;
        mace.SetFrame(frameLIST[kWeaponMace]);
        mace.action = kWeaponMace;
        HERO.LinkWeapon(&mace);
        SetHeroAction(weapduckFRAME_ID, 1, 0, -1);
        helpSYST.canDropWeapon = allowed;
        Key(true);
        EXPECT_EQ(heroINPUT.actionLatch, 1) << int(allowed);
        EXPECT_EQ(HERO.HasWeapon(0) == nullptr, allowed == 1) << int(allowed);
        EXPECT_EQ(heroUseSOUND, allowed ? &weapdropSND[1] : nullptr) << int(allowed);
        HERO.UnlinkWeapon();
    }
}

TEST_F(HeroItemsTest, OnlyAnEmptyHandedHeroStandingRunningDuckingCrawlingOrWithTheShieldGetsTheOtherUses)
{
    const struct {
        SInt16 action;
        bool weapon, picks;
    } cases[] = {
        {standFRAME_ID, false, true},     {runFRAME_ID, false, true},         {duckFRAME_ID, false, true},
        {crawlFRAME_ID, false, true},     {shieldstandFRAME_ID, false, true}, {jumpFRAME_ID, false, false},
        {turnbackFRAME_ID, false, false}, {standFRAME_ID, true, false},
    };
    for (const auto& c : cases) {
        SetUp();
        Weapon knife;
        knife.SetFrame(frameLIST[knifeFRAME_ID]);
        knife.action = knifeFRAME_ID;
        if (c.weapon) HERO.LinkWeapon(&knife);
        Put(4, kItemCol, kItemRow, 1);
        SetHeroAction(c.action, 0, 0, -1);
        Key(true);
        const bool picked = HERO.action == pickupFRAME_ID || HERO.action == duckpickupFRAME_ID;
        EXPECT_EQ(picked, c.picks) << c.action << " " << c.weapon;
        if (!c.picks) {
            EXPECT_EQ(heroINPUT.actionLatch, 0) << c.action;
        }
        HERO.UnlinkWeapon();
    }
}

// ---- Item pieces and the item table

TEST_F(HeroItemsTest, ItemPiecesAreOneToSevenReadSigned)
{
    for (UInt16 piece : {UInt16(0), UInt16(1), UInt16(7), UInt16(8), UInt16(32769)}) {
        SetUp();
        Put(4, kItemCol, kItemRow, piece);
        Key(true);
        EXPECT_EQ(HERO.action == pickupFRAME_ID, piece >= 1 && piece <= 7) << piece;
    }
}

TEST_F(HeroItemsTest, RocksFromAPieceUpToTheLimitOrAGroan)
{
    const struct {
        SInt8 before, after;
        bool taken;
    } cases[] = {{79, 89, true}, {80, 80, false}, {0, 10, true}};
    for (const auto& c : cases) {
        SetUp();
        Put(4, kItemCol, kItemRow, 1);
        heroFILE.info.rocks = c.before;
        Key(true);
        PlayPickup();
        EXPECT_EQ(heroFILE.info.rocks, c.after) << int(c.before);
        EXPECT_EQ(Piece(4, kItemCol, kItemRow), c.taken ? 0 : 1) << int(c.before);
        EXPECT_EQ(heroUseSOUND, c.taken ? &yeahSND : &groanSND) << int(c.before);
        EXPECT_EQ(HERO.action, standFRAME_ID) << "back up, " << int(c.before);
        EXPECT_EQ(HERO.rect.left, kHome.left) << "and back where he bent down";
    }
}

// Items taken from sprites (the pick-up finds the slot in actionCount).
TEST_F(HeroItemsTest, EachItemKindHasItsLimit)
{
    SInt8 HeroInfo::*const rocks = &HeroInfo::rocks;
    const struct {
        SInt8 kind;
        SInt8 HeroInfo::*counter;
        SInt8 before, after;
        bool taken;
        SndCommand2* sound;
    } cases[] = {
        {1, rocks, 80, 80, false, &groanSND},
        {2, &HeroInfo::elixirs, 98, 99, true, &yeahSND},
        {2, &HeroInfo::elixirs, 99, 99, false, &groanSND},
        {3, &HeroInfo::warps, 2, 3, true, &yeahSND},
        {3, &HeroInfo::warps, 3, 3, false, &groanSND},
        {5, &HeroInfo::bombs, 49, 50, true, &yeahSND},
        {5, &HeroInfo::bombs, 50, 50, false, &groanSND},
        {7, &HeroInfo::gas, 95, 99, true, &yeahSND},
        {7, &HeroInfo::gas, 99, 99, false, &groanSND},
        {9, &HeroInfo::keys, 8, 9, true, &yeahSND},
        {9, &HeroInfo::keys, 9, 9, false, &groanSND},
        {0, rocks, 5, 5, false, &groanSND},  // not an item
        {4, rocks, 5, 5, true, &yuckSND},    // poison: used up
    };
    for (const auto& c : cases) {
        SetUp();
        heroFILE.info.*c.counter = c.before;
        ItemGH& item = PlaceItem(6, c.kind);
        Key(true);
        ASSERT_EQ(HERO.action, pickupFRAME_ID) << int(c.kind);
        EXPECT_EQ(HERO.counter, 6);
        EXPECT_EQ(HERO.cell, -1);
        PlayPickup();
        const int row = int(&c - cases);
        EXPECT_EQ(heroFILE.info.*c.counter, c.after) << row;
        EXPECT_EQ(item.on, c.taken ? 0 : 1) << row;
        EXPECT_EQ(heroUseSOUND, c.sound) << row;
    }
}

// A note read and a treasure taken are kept under the item's home index, the
// cell its marker stood in, where the activators put it: a read note stays
// hidden there, a taken treasure's piece goes.
TEST_F(HeroItemsTest, ANoteAndATreasureAreKeptUnderTheirHomeCell)
{
    static int run = 0;
    const std::string name = "Reading Room " + std::to_string(++run);
    levelNAME[0] = UInt8(name.size());
    std::memcpy(levelNAME + 1, name.data(), name.size());
    const SInt32 noteCell = 3 * 20 + 4, treasureCell = 5 * 20 + 7;

    ItemGH& note = PlaceItem(6, 8);
    note.homeIndex = noteCell;
    CopyString("Read me"_p, note.message);
    Key(true);
    PlayPickup();
    EXPECT_FALSE(note.on);
    EXPECT_TRUE(heroFILE.CheckHint(levelNAME, noteCell));

    SetUp();
    mainLEVEL.SetPiece(4, treasureCell, 3921);
    ItemGH& treasure = PlaceItem(6, -1, Rect{208, 104, 236, 126}, treasureFRAME_ID);
    treasure.homeIndex = treasureCell;
    Key(true);
    PlayPickup();
    EXPECT_EQ(mainLEVEL.GetPiece(4, treasureCell), 0);
}

TEST_F(HeroItemsTest, HealthIsRefusedAtFullHealth)
{
    for (SInt8 health : {SInt8(60), SInt8(100)}) {
        SetUp();
        HERO.health = health;
        ItemGH& item = PlaceItem(0, 6);
        Key(true);
        PlayPickup();
        EXPECT_EQ(HERO.health, 100);
        EXPECT_EQ(item.on, health < 100 ? 0 : 1);
    }
}

TEST_F(HeroItemsTest, TheHigherSlotIsTakenAndADuckedHeroReachesForward)
{
    PlaceItem(3, 1);
    PlaceItem(9, 2);
    Key(true);
    EXPECT_EQ(HERO.counter, 9);

    // Ducked and facing left he reaches 4 pixels further left: an item
    // ending just short of his left reach point comes into reach.
    const Rect leftOfHim{208, 95, 236, 106};  // his reach points: 109 and 121, ducked 105 and 117
    for (bool ducked : {false, true}) {
        SetUp();
        HERO.facing = -1;
        if (ducked) SetHeroAction(duckFRAME_ID, 0, 0, -1);
        PlaceItem(2, 1, leftOfHim);
        Key(true);
        EXPECT_EQ(HERO.action == duckpickupFRAME_ID, ducked) << ducked;
    }
}

TEST_F(HeroItemsTest, ATrophyIsLiftedExceptInTheLaboratoryWhileArmourIsLiftedEverywhere)
{
    const struct {
        SInt16 kind;
        const unsigned char* room;
        bool lifts;
    } cases[] = {
        {trophyFRAME_ID, "Hall"_p, true},
        {trophyFRAME_ID, "Laboratory"_p, false},
        {armorFRAME_ID, "Laboratory"_p, true},
    };
    for (const auto& c : cases) {
        SetUp();
        std::memcpy(levelNAME, c.room, size_t(c.room[0]) + 1);
        ItemGH& item = PlaceItem(5, -1, Rect{200, 104, 236, 124}, c.kind);
        Key(true);
        EXPECT_EQ(HERO.action == turnbackFRAME_ID, c.lifts) << c.room + 1;
        EXPECT_EQ(heroINPUT.actionLatch, 0) << "the lift leaves the latch to the next tick's gate";
        if (c.lifts) {
            EXPECT_EQ(HERO.nextAction, orbgetFRAME_ID);
            EXPECT_EQ(HERO.actionCode, c.kind);
            EXPECT_EQ(HERO.counter, 5);
            EXPECT_EQ(item.floating, 1);
            EXPECT_EQ(HERO.alive, 0);
            EXPECT_EQ(CentreX(HERO.rect), 114 + 2);
        } else {
            EXPECT_EQ(HERO.action, standFRAME_ID);
        }
    }
}

// ---- Keys on hooks

TEST_F(HeroItemsTest, TheHookReachQueuesWithActionCodeOneOnlyForKeysAndKeyRings)
{
    // The hero at 80..110 (centre 95): his top probes at 84 (column 2) and
    // 106 (column 3), row 5; the morning star's at 107 (column 3).
    const struct {
        SInt16 column;
        UInt16 piece;
        bool reaches;
        SInt8 facing;
        UInt16 code;
        SInt16 x;  // his centre after the placement
    } cases[] = {
        {2, 1304, true, -1, 1, 91 - 2}, {2, 1560, true, -1, 1, 91 - 2}, {3, 1305, true, 1, 1, 101 + 2},
        {3, 1561, true, 1, 1, 101 + 2}, {3, 5832, true, 1, 0, 100 + 2},  // the morning star on the wall: no key code
        {3, 1304, false, 1, 0, 95},                                      // a left-side key on the right: no reach
    };
    for (const auto& c : cases) {
        SetUp();
        Stand(Rect{176, 80, 236, 110});
        Put(4, c.column, 5, c.piece);
        Key(true);
        const int row = int(&c - cases);
        EXPECT_EQ(HERO.action, c.reaches ? turnbackFRAME_ID : standFRAME_ID) << row;
        EXPECT_EQ(HERO.actionCode, c.code) << row;
        EXPECT_EQ(CentreX(HERO.rect), c.x) << row;
        if (!c.reaches) continue;
        EXPECT_EQ(HERO.nextAction, reachFRAME_ID) << row;
        EXPECT_EQ(HERO.facing, c.facing) << row;
        EXPECT_EQ(HERO.flipH, c.facing < 0 ? 1 : 0) << row;
        EXPECT_EQ(HERO.cell, Cell(c.column, 5)) << row;
    }
}

TEST_F(HeroItemsTest, TheReachTakesKeysUpToTheLimit)
{
    const struct {
        UInt16 piece;
        SInt8 before, after;
        UInt16 hookAfter;
        SndCommand2* sound;
    } cases[] = {
        {1304, 8, 9, 1916, &keySND}, {1305, 0, 1, 1917, &keySND}, {1304, 9, 9, 1304, &groanSND},
        {1560, 7, 9, 1916, &keySND}, {1561, 2, 7, 1917, &keySND}, {1560, 9, 9, 1560, &groanSND},
    };
    for (const auto& c : cases) {
        SetUp();
        Put(4, 5, 4, c.piece);
        heroFILE.info.keys = c.before;
        SetHeroAction(reachFRAME_ID, 1, 0, -1);
        HERO.cell = Cell(5, 4);
        HERO.actionCode = 1;
        HeroSteps_Items();
        const int row = int(&c - cases);
        EXPECT_EQ(heroFILE.info.keys, c.after) << row;
        EXPECT_EQ(Piece(4, 5, 4), c.hookAfter) << row;
        EXPECT_EQ(heroUseSOUND, c.sound) << row;
        EXPECT_EQ(HERO.animDir, -1) << row;
    }
}

// A hook on the room's trap side under its hanger gives no key: it drops a
// weight 52 px above the hook's centre (176, 144), 12 px toward the hook's
// inside. With the trap pool full there is neither key nor weight.
TEST_F(HeroItemsTest, ATrappedHookSoundsAndEmptiesButGivesNoKey)
{
    const struct {
        UInt16 piece, weight;
        UInt8 side;
        SInt8 keysAfter;
        SInt16 weightH;  // 0: no weight
    } cases[] = {
        {1304, 4303, 0, 3, 188}, {1304, 4303, 1, 4, 0}, {1305, 4305, 1, 3, 164},
        {1561, 4305, 1, 3, 164}, {1561, 4303, 1, 8, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        Put(4, 5, 4, c.piece);
        Put(7, 5, 3, c.weight);
        levelEXTRA.trapKeySide = c.side;
        heroFILE.info.keys = 3;
        SetHeroAction(reachFRAME_ID, 1, 0, -1);
        HERO.cell = Cell(5, 4);
        HeroSteps_Items();
        const int row = int(&c - cases);
        EXPECT_EQ(heroFILE.info.keys, c.keysAfter) << row;
        EXPECT_EQ(heroUseSOUND, &keySND) << row;
        EXPECT_EQ(Piece(4, 5, 4), c.piece == 1304 ? 1916 : 1917) << row;
        const SpriteGH& weight = _TRAP[31];
        EXPECT_EQ(weight.on && weight.action == weightFRAME_ID, c.weightH != 0) << row;
        if (c.weightH) {
            EXPECT_EQ(CentreX(weight.rect), c.weightH) << row;
            EXPECT_EQ(CentreY(weight.rect), 92) << row;
        }
    }

    SetUp();
    for (UInt32 i = 0; i < _TRAP.Size(); ++i) _TRAP[i].on = 1, _TRAP[i].action = 7;
    Put(4, 5, 4, 1304);
    Put(7, 5, 3, 4303);
    heroFILE.info.keys = 3;
    SetHeroAction(reachFRAME_ID, 1, 0, -1);
    HERO.cell = Cell(5, 4);
    HeroSteps_Items();
    EXPECT_EQ(heroFILE.info.keys, 3);
    EXPECT_EQ(Piece(4, 5, 4), 1916);
    for (UInt32 i = 0; i < _TRAP.Size(); ++i) EXPECT_EQ(_TRAP[i].action, 7) << i;
}

TEST_F(HeroItemsTest, TheReachPlaysOutAndBackIntoTheTurnOut)
{
    SetHeroAction(reachFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    HERO.cell = -1;
    HERO.actionCode = 1;
    HeroSteps_Items();
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.rect.left, kHome.left - 2);
    HeroSteps_Items();  // nothing on the hook: he comes back
    EXPECT_EQ(HERO.animDir, -1);
    HeroSteps_Items();
    EXPECT_EQ(HERO.frameIndex, 0);
    EXPECT_EQ(HERO.rect.left, kHome.left);
    HeroSteps_Items();
    EXPECT_EQ(HERO.action, turnbackFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.nextAction, standFRAME_ID);
    EXPECT_EQ(HERO.actionCode, 0);
    EXPECT_EQ(HERO.rect.left, kHome.left + 2);
}

// ---- Orb pedestals, the flying machine, the morning star on the wall

TEST_F(HeroItemsTest, OrbPedestalsWindowsAndTheCarriedOrb)
{
    // Pedestal pieces in column 3 (96..128, centre 112) of his row.
    const struct {
        UInt16 piece;
        SInt16 left;
        UInt8 carried;
        bool turns;
        SInt16 x;
    } cases[] = {
        {8096, 85, 0, true, 114},  // his own cell's edges widened by 12
        {8096, 84, 0, false, 0},   {8096, 110, 0, false, 0},  {9120, 100, 0, true, 114},
        {8099, 109, 0, true, 114}, {8097, 110, 0, true, 130},  // 16 pixels to his left: a window of 24 around 128
        {8097, 100, 0, false, 0},  {8096, 100, 1, false, 0},   // an orb carried: ordinary rooms' pedestals do nothing
    };
    for (const auto& c : cases) {
        SetUp();
        Stand(Rect{176, c.left, 236, SInt16(c.left + 30)});
        Put(4, kItemCol, kItemRow, c.piece);
        heroFILE.powers[3] = c.carried;
        HERO.actionCode = 9;
        Key(true);
        const int row = int(&c - cases);
        ASSERT_EQ(HERO.action, c.turns ? turnbackFRAME_ID : standFRAME_ID) << row;
        if (!c.turns) continue;
        EXPECT_EQ(HERO.nextAction, orbgetFRAME_ID) << row;
        EXPECT_EQ(HERO.actionCode, 0) << row;
        EXPECT_EQ(HERO.cell, Cell(kItemCol, kItemRow)) << row;
        EXPECT_EQ(CentreX(HERO.rect), c.x) << row;
        EXPECT_EQ(heroINPUT.actionLatch, 1) << row;
    }
    heroFILE.powers[3] = 0;
}

TEST_F(HeroItemsTest, TheFlyingMachinesPadTurnsTheHeroBeforeHeBoards)
{
    const struct {
        char layer;
        UInt16 piece;
        SInt8 facing;
    } cases[] = {{4, 2960, -1}, {4, 2965, 1}, {3, 5518, -1}, {3, 5523, 1}};
    for (const auto& c : cases) {
        SetUp();
        Put(c.layer, kItemCol, 6, c.piece);
        Key(true);
        EXPECT_EQ(HERO.action, turnbackFRAME_ID) << c.piece;
        EXPECT_EQ(HERO.nextAction, chopgetFRAME_ID) << c.piece;
        EXPECT_EQ(HERO.facing, c.facing) << c.piece;
        EXPECT_EQ(CentreX(HERO.rect), 112 + 3 * c.facing) << c.piece;
        EXPECT_EQ(HERO.doorPiece, c.piece) << c.piece;
    }
}

TEST_F(HeroItemsTest, AHenchmanOnTheHerosFloorLineShiftsTheMorningStarReach)
{
    for (bool henchman : {false, true}) {
        SetUp();
        Put(4, kItemCol, 5, 5832);
        _HENCH[0].on = henchman ? 1 : 0;
        _HENCH[0].rect = Rect{196, 40, 236, 70};
        Key(true);
        EXPECT_EQ(HERO.action, turnbackFRAME_ID) << henchman;
        EXPECT_EQ(HERO.nextAction, reachFRAME_ID) << henchman;
        EXPECT_EQ(CentreX(HERO.rect), henchman ? 120 : 102) << henchman;
        EXPECT_EQ(HERO.facing, henchman ? -1 : 1) << henchman;
        _HENCH[0].on = 0;
    }
}

// ---- The ducked pick-ups

TEST_F(HeroItemsTest, TheDuckedPickUpsTakeTheItemAtTheirSecondFrameAndEndLow)
{
    for (SInt16 action : {duckpickupFRAME_ID, placebombFRAME_ID}) {
        SetUp();
        heroFILE.info.bombs = 2;
        PlaceItem(4, 5);
        SetHeroAction(action, 0, 0, -1);
        HERO.animDir = 1;
        HERO.counter = 4;
        HERO.cell = -1;
        HERO.actionCode = 174;  // the bomb pose as a pick-up
        HeroSteps_Items();
        EXPECT_EQ(HERO.frameIndex, 1) << action;
        EXPECT_EQ(HERO.animDir, -1) << action;
        EXPECT_EQ(HERO.stepCount, 1) << action;
        EXPECT_EQ(heroFILE.info.bombs, 3) << action;
        HeroSteps_Items();
        EXPECT_EQ(HERO.frameIndex, 0) << action;
        HeroSteps_Items();
        EXPECT_EQ(HERO.action, duckFRAME_ID) << action;
        EXPECT_EQ(HERO.frameIndex, 2) << action;
        EXPECT_EQ(HERO.conditionFlags[kCondCrawlBlocked], 1) << action;
    }
}

// ---- The shield at night

TEST_F(HeroItemsTest, TheShieldIsRaisedFromQuarterPastSixInTheEveningToFiveInTheMorning)
{
    const struct {
        SInt8 hour, minute;
        UInt8 struck;
        bool raised;
    } cases[] = {
        {18, 14, 0, false}, {18, 15, 0, true}, {4, 59, 0, true},  {5, 0, 0, false},
        {23, 0, 0, true},   {12, 0, 0, false}, {22, 0, 1, false},
    };
    for (const auto& c : cases) {
        SetUp();
        gameTIME.Set(c.hour, c.minute, 0);
        HERO.conditionFlags[kCondShieldStruck] = c.struck;
        SetHeroAction(shieldstandFRAME_ID, 0, 0, -1);
        Key(true);
        EXPECT_EQ(HERO.action == shieldholdFRAME_ID, c.raised) << int(c.hour) << ":" << int(c.minute);
        if (c.raised) {
            EXPECT_EQ(SInt8(HERO.conditionFlags[kCondShieldTicks]), 24);
            EXPECT_EQ(HERO.rect.left, kHome.left - 2);
        }
    }
}

// ---- The pick-up starters

TEST_F(HeroItemsTest, CrouchedPickUpsStayInPlaceAndStandingOnesStepForward)
{
    const struct {
        SInt16 from, to;
        SInt16 dx;
    } cases[] = {{standFRAME_ID, pickupFRAME_ID, 2},
                 {duckFRAME_ID, duckpickupFRAME_ID, 0},
                 {crawlFRAME_ID, duckpickupFRAME_ID, 0}};
    for (const auto& c : cases) {
        SetUp();
        SetHeroAction(c.from, 0, 0, -1);
        HERO.velH = 5;
        HeroPickup();
        EXPECT_EQ(HERO.action, c.to);
        EXPECT_EQ(HERO.rect.left, kHome.left + c.dx);
        EXPECT_EQ(HERO.velH, 0);
        EXPECT_EQ(HERO.cell, -1);
        EXPECT_EQ(heroINPUT.actionLatch, 1);
    }
}

// The stage rises within the call, so that the pick-up sees stage 26 and
// closes the controls at once.
TEST_F(HeroItemsTest, APickUpInTheTrainingMovesTheLessonOnAtOnce)
{
    const struct {
        UInt8 stage, after;
        bool closes;
    } cases[] = {{7, 8, false}, {11, 12, false}, {20, 21, false}, {25, 26, true}, {8, 8, false}};
    for (const auto& c : cases) {
        SetUp();
        helpSYST.active = 1;
        helpSYST.stage = c.stage;
        helpSYST.subCount = 2;
        trainMARK.spriteColor.Reset();
        HeroPickup();
        EXPECT_EQ(helpSYST.stage, c.after) << int(c.stage);
        EXPECT_EQ(helpSYST.canRun == 0, c.closes) << int(c.stage);
        EXPECT_EQ(helpSYST.canAim == 0, c.closes) << int(c.stage);
        if (c.after != c.stage) {
            EXPECT_EQ(helpSYST.subCount, 0) << int(c.stage);
            EXPECT_EQ(helpSYST.delay, GameSecs(1.0f)) << "what the new stage shows waits";
            EXPECT_EQ(trainMARK.spriteColor.alpha, 31) << int(c.stage);
        }
    }
}

TEST_F(HeroItemsTest, TheDuckedDropSoundsByTheWeaponAndDoesNothingWithEmptyHands)
{
    HERO.facing = 1;
    SetHeroAction(weapduckFRAME_ID, 1, 0, -1);
    HeroDuckDropWeapon();
    EXPECT_EQ(HERO.action, weapduckFRAME_ID);
    EXPECT_EQ(heroUseSOUND, nullptr);

    for (SInt16 kind : {kWeaponCrossbow, kWeaponHammer}) {
        SetUp();
        Weapon w;
        w.SetFrame(frameLIST[kind]);
        w.action = kind;
        w.rect = Rect{150, 90, 170, 110};
        HERO.LinkWeapon(&w);
        heroFILE.info.weaponState = 1;
        SetHeroAction(weapduckFRAME_ID, 1, 0, -1);
        HeroDuckDropWeapon();
        EXPECT_EQ(heroUseSOUND, kind == kWeaponCrossbow ? &woodClunkSND[1] : &weapdropSND[1]);
        EXPECT_EQ(HERO.HasWeapon(0), nullptr);
        EXPECT_EQ(heroFILE.info.weaponState, 0);
        EXPECT_EQ(HERO.action, duckFRAME_ID);
        EXPECT_EQ(HERO.frameIndex, 1);
        EXPECT_EQ(w.rect.bottom, HERO.rect.bottom - 16);
        EXPECT_EQ(w.velV, -1);
    }
}

// ---- Loose weapons

TEST_F(HeroItemsTest, ALooseWhipOrKnifeIsNeverTakenAndAMorningStarAlwaysFromTheFloor)
{
    const struct {
        SInt16 kind;
        UInt8 floating;
        SInt16 action;
    } cases[] = {
        {whipFRAME_ID, 0, standFRAME_ID},   {knifeFRAME_ID, 0, standFRAME_ID},       {kWeaponMace, 0, pickupFRAME_ID},
        {kWeaponMace, 1, turnbackFRAME_ID}, {kWeaponMorningStar, 1, pickupFRAME_ID},
    };
    for (const auto& c : cases) {
        SetUp();
        SetHeroReal();
        Weapon& w = _WEAP[7];
        w.Reset();
        w.on = 1;
        w.action = c.kind;
        w.SetFrame(frameLIST[c.kind]);
        w.floating = c.floating;
        w.rect = Rect{220, 105, 236, 125};
        Key(true);
        const int row = int(&c - cases);
        EXPECT_EQ(HERO.action, c.action) << row;
        EXPECT_EQ(HERO.HasWeapon(0) == &w, c.action != standFRAME_ID) << row;
        if (c.action == turnbackFRAME_ID) {
            EXPECT_EQ(HERO.nextAction, getweapFRAME_ID) << row;
        }
        HERO.UnlinkWeapon();
        w.master = nullptr;
        w.on = 0;
    }
}

}  // namespace

// ---- The save rooms' refill

namespace {
namespace refilltest {
std::vector<UInt8> tones;
void Heard(const SndCommand2* sound, UInt8 note)
{
    if (sound == &toneSND) tones.push_back(note);
}
}  // namespace refilltest
}  // namespace

// Entering a save room with 2 of 5 lives (the room reset checks the stats)
// counts the stats timer down in the control tick: at once, a second after a
// teleport, or once the entry's dust-off is done; then the lives are counted
// up to 5 with rising tones. Any other room refills nothing and marks the
// game for saving.
TEST_F(HeroItemsTest, ASaveRoomRefillsTheLivesAfterItsCountdownAndNoOtherRoomDoes)
{
    const SInt8 savedMax = heroFILE.lives;
    const UInt8 savedNoSave = heroFILE.noSave, savedSave = gameSAVE;
    const SInt16 savedRoom = levelNUM;
    heroFILE.noSave = 1;  // the auto-save writes no file
    effectSoundTRACE = refilltest::Heard;
    const struct {
        SInt16 room;
        UInt16 code;
        int firstTone;  // the tick of the first tone; -1 none
    } cases[] = {{129, 0, 1}, {160, 255, 15}, {172, 200, 67}, {130, 0, -1}, {130, 200, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << ", code " << c.code);
        SetUp();
        levelNUM = c.room;
        heroFILE.lives = 5;
        heroFILE.info.currentLives = 2;
        statusBAR.Reset();
        gameSAVE = 0;
        HERO.actionCode = c.code;
        refilltest::tones.clear();
        CheckHeroStats();
        int first = -1;
        for (int tick = 0; tick < 100; ++tick) {
            RefillLives();  // the logic tick's order
            HeroActions();
            if (first < 0 && !refilltest::tones.empty()) first = tick;
        }
        EXPECT_EQ(first, c.firstTone);
        if (c.firstTone >= 0) {
            EXPECT_EQ(heroFILE.info.currentLives, 5);
            EXPECT_EQ(refilltest::tones, (std::vector<UInt8>{62, 63, 64}));
        } else {
            EXPECT_EQ(heroFILE.info.currentLives, 2);
            EXPECT_EQ(gameSAVE, 1);
        }
    }
    effectSoundTRACE = nullptr;
    statusBAR.Reset();
    heroFILE.lives = savedMax;
    heroFILE.noSave = savedNoSave;
    gameSAVE = savedSave;
    levelNUM = savedRoom;
}

// ---- The status bar in play

namespace {

// Play's status bar between its backPMAP picture and a stale build pixmap,
// every icon 16 x 16; the effect voices are the test's own, so a sound asked
// for shows on them.
class HeroStatusBoxTest : public HeroItemsTest {
protected:
    static constexpr UInt16 kBack = rendertest::Rgb15(10, 12, 14);
    static constexpr UInt16 kStale = rendertest::Rgb15(31, 0, 31);

    void SetUp() override
    {
        SetupStatusBar();
        const Rect screen{0, 0, 480, 640};
        pixmaps.Make(&backPMAP, screen, kBack);
        pixmaps.Make(&buildPMAP, screen, kStale);
        drawPAINT = 1;
        shadowMode = 0;
        Fresh();
        for (int i = 0; i < 2; ++i) {
            savedVoices[i] = sndCHAN[i];
            sndCHAN[i] = &voices[i];
        }
        savedAudio = audioPREFS;
        audioPREFS.soundOn = 1;
        audioPREFS.numChans = 2;
        savedMain = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        // A stand-in for the bonus sound; a loaded one is put back after.
        savedBonus = bonusSND.sampleHandle;
        bonusSND.sampleHandle = mac::NewHandleClear(64);
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i) {
            voices[i].Stop();
            sndCHAN[i] = savedVoices[i];
        }
        ForgetVoices(std::data(voices), std::size(voices));
        audioPREFS = savedAudio;
        mainRECT = savedMain;
        mac::DisposeHandle(bonusSND.sampleHandle);
        bonusSND.sampleHandle = savedBonus;
        bonusSND.param2 = 0;
        statPOW.Reset();
        for (SpriteGH& icon : statARMOR) icon.Reset();
        for (int i = 0; i < 4; ++i) heroFILE.powers[i] = heroFILE.armor[i] = 0;
        heroFILE.weapon = 0;
        DestroyPixMap(&statusPMAP);
        HeroItemsTest::TearDown();
    }

    // The hero and room afresh, the bar stale, no power, armour or stored
    // weapon, the voices quiet.
    void Fresh()
    {
        HeroItemsTest::SetUp();
        for (Frame& f : powerFRAME) f.setFrame(0, 0, 16, 16);
        for (Frame& f : armorFRAME) f.setFrame(0, 0, 16, 16);
        for (Frame& f : weaponFRAME) f.setFrame(0, 0, 16, 16);
        rendertest::Fill(buildPMAP, kStale);
        statPOW.Reset();
        for (SpriteGH& icon : statARMOR) icon.Reset();
        for (int i = 0; i < 4; ++i) heroFILE.powers[i] = heroFILE.armor[i] = 0;
        heroFILE.weapon = 0;
        for (MixerChannel& v : voices) v.Stop();
    }
    // An item sprite of `kind` taken.
    static void TakeItem(SInt8 kind, SInt16 action = 0)
    {
        ItemGH& it = PlaceItem(6, kind, Rect{208, 104, 236, 126}, action);
        it.homeIndex = 5 * 20 + 7;
        HERO.cell = -1;
        GetItem(6);
    }
    // Whether anything of the rect in the build pixmap changed.
    static bool Redrawn(const Rect& r)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (rendertest::PixelAt(buildPMAP, x, y) != kStale) return true;
        return false;
    }
    bool BonusPlayed() const { return voices[0].CurrentSound() == &bonusSND || voices[1].CurrentSound() == &bonusSND; }

    rendertest::SwappedPixMaps pixmaps;
    MixerChannel voices[2];
    MixerChannel* savedVoices[2]{};
    Handle savedBonus = nullptr;
    AudioPrefs savedAudio{};
    Rect savedMain{};
};

}  // namespace

// Each pick-up and use redraws its own box of the bar in the tick it
// happens (its counter at once, an icon with the frame's bar icons), and
// leaves the other counters and icons as they were; a treasure raises the
// score with the bonus sound.
TEST_F(HeroStatusBoxTest, EachPickUpAndUseRedrawsItsOwnBoxAndATreasureScores)
{
    using Act = void (*)();
    const struct {
        const char* name;
        Act act;
        const Rect& box;
        bool scores;
    } cases[] = {
        {"rocks", [] { TakeItem(1); }, statusBAR.rocksRect, false},
        {"key", [] { TakeItem(9); }, statusBAR.keysRect, false},
        {"bomb", [] { TakeItem(5); }, statusBAR.bombsRect, false},
        {"warp", [] { TakeItem(3); }, statusBAR.warpsRect, false},
        {"elixir", [] { TakeItem(2); }, statusBAR.elixirsRect, false},
        {"treasure", [] { TakeItem(-1, treasureFRAME_ID); }, statusBAR.scoreRect, true},
        {"a key used from the pocket",
         [] {
             heroFILE.info.keys = 2;
             SetHeroAction(reachpocketFRAME_ID, 0, 0, -1);
             HERO.animDir = -1;
             HERO.actionCode = 0;
             AnimateHero_();
         },
         statusBAR.keysRect, false},
        {"a bomb laid",
         [] {
             heroFILE.info.bombs = 3;
             HeroPlaceBomb();
         },
         statusBAR.bombsRect, false},
        {"a warp spent",
         [] {
             heroFILE.info.warps = 2;
             teleportTrig = 0;
             heroINPUT.teleport = 1;
             HeroActions();
             teleportTrig = 0;
         },
         statusBAR.warpsRect, false},
        {"the weapon stored",
         [] {
             Weapon& w = _WEAP[9];
             w.Reset();
             StartAction(w, maceFRAME_ID);
             w.Activate();
             HERO.LinkWeapon(&w);
             SetHeroAction(storeweapFRAME_ID, 0, 0, -1);
             HERO.animDir = 1;
             HeroSteps_Weapon();
         },
         statusBAR.weaponRect, false},
        {"the shield power",
         [] {
             SetHeroAction(shieldstandFRAME_ID, 0, 0, -1);
             HERO.conditionFlags[kCondShieldStruck] = 1;
             HeroSteps_Shield();
             HERO.conditionFlags[kCondShieldStruck] = 0;
         },
         statusBAR.powerRect[0], true},
        {"the helmet put away",
         [] {
             static SpriteGH helmet;
             helmet.Reset();
             StartAction(helmet, armorFRAME_ID);
             helmet.frameIndex = 0;
             HERO.heldSprite = &helmet;
             SetHeroAction(putawayFRAME_ID, 0, 0, -1);
             HERO.animDir = 1;
             HERO.timer = 0;
             HeroSteps_Weapon();
         },
         statusBAR.armorRect[0], true},
    };
    const Rect* others[] = {&statusBAR.rocksRect,  &statusBAR.elixirsRect,  &statusBAR.keysRect,
                            &statusBAR.warpsRect,  &statusBAR.gasRect,      &statusBAR.bombsRect,
                            &statusBAR.livesRect,  &statusBAR.weaponRect,   &statusBAR.powerRect[0],
                            &statusBAR.armorRect[0]};
    static int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const std::string room = "Counting House " + std::to_string(++run);
        levelNAME[0] = UInt8(room.size());
        std::memcpy(levelNAME + 1, room.data(), room.size());
        const UInt8 scoreBefore = heroFILE.info.score;
        c.act();
        DrawWeaponsB();  // the frame's bar icons
        EXPECT_TRUE(Redrawn(c.box));
        for (const Rect* other : others) {
            if (other == &c.box) continue;
            EXPECT_FALSE(Redrawn(*other)) << "box at " << other->left;
        }
        EXPECT_EQ(heroFILE.info.score > scoreBefore, c.scores);
        EXPECT_EQ(BonusPlayed(), std::string(c.name) == "treasure");
        HERO.UnlinkWeapon();
        HERO.heldSprite = nullptr;
        _WEAP[9].on = 0;
        heroINPUT = InputData{};
    }
}
