// Doors, locks, switches and the other uses of the room's mechanisms: the
// action key's choice of what to use and where the hero stands, then the
// steps that do the work (the reach that opens a door or lock or pays at the
// slot, the key, the empty pocket and the give-up, the telescope, the
// catapult's wheel), and the crawl into a hole, the walk through a door and
// the ducked turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/rooms/Levels.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/game/hero/RoomsToEnter.h"

namespace {

using namespace herotest;

std::string Name(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p) + 1, p[0]);
}

// A mechanism the hero started while playing: the sprite that came on (the
// door, the lock's bolt or a slot machine) with its action and cell, what
// the hero showed and the last sound asked for when it came.
struct Seen {
    SInt16 mechanism;
    SInt32 cell;
    SInt16 action;
    SInt8 frame;
    SndCommand2* sound;
};

// A standing hero with empty hands at (100..130, bottom 236), facing right,
// in an empty built-in room of 20 x 14 cells; every frame 30 x 60.
class HeroDoorsTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{176, 100, 236, 130};

    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        APPL.level = &mainLEVEL;
        mainLEVEL.builtIn = 1;
        ClearRoomPieces();
        for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 0;
        for (SpriteGH* s : {&DOOR, &BOLT, &SWITCH, &WATER}) s->on = 0;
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
        heroFILE.powers[0] = 0;
        levelEXTRA.bucketPouring = levelEXTRA.noMarkers = 0;
        gameTIME.Set(12, 0, 0);
        morvaskDEFEAT = 0;
        inMAZE = 0;
        secretDelay = 0;
        CATAPULT.shape.angle = 335.0f;
        heroUseSOUND = nullptr;
        inputsLOCK = 0;
    }
    void TearDown() override
    {
        heroINPUT = InputData{};
        helpSYST = HelpSystem{};
        for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 0;
        inMAZE = 0;
    }

    static void Stand(Rect at = kHome) { StandHeroAt(at); }
    static void Put(char layer, SInt16 column, SInt16 row, UInt16 piece)
    {
        mainLEVEL.SetPiece(layer, Cell(column, row), piece);
    }
    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }
    static void Key(bool held)
    {
        heroINPUT.action = held ? 1 : 0;
        HeroActions_();
    }
    // The step machine run until the hero stands again (at most `ticks`):
    // the actions he showed, each once as it came, and the mechanisms that
    // started.
    std::vector<SInt16> PlayToStanding(int ticks = 200)
    {
        std::vector<SInt16> actions{SInt16(HERO.action)};
        for (int i = 0; i < ticks; ++i) {
            std::vector<SpriteGH*> mechanisms{&DOOR, &BOLT};
            for (UInt32 k = 0; k < _EXTRA.Size(); ++k) mechanisms.push_back(&_EXTRA[k]);
            std::vector<UInt8> wasOn;
            for (const SpriteGH* m : mechanisms) wasOn.push_back(m->on);
            AnimateHero();
            for (size_t k = 0; k < mechanisms.size(); ++k)
                if (mechanisms[k]->on && !wasOn[k])
                    seen.push_back({SInt16(mechanisms[k]->action), mechanisms[k]->cell, HERO.action, HERO.frameIndex,
                                    heroUseSOUND});
            if (HERO.action != actions.back()) actions.push_back(HERO.action);
            if (HERO.action == reachpocketFRAME_ID && HERO.frameIndex >= 3) emptyPocket = true;
            if (HERO.action == standFRAME_ID) break;
        }
        return actions;
    }
    // The dispatcher's step `steps` times.
    static void Steps(int steps)
    {
        for (int i = 0; i < steps; ++i) AnimateHero_();
    }

    std::vector<Seen> seen;
    bool emptyPocket = false;  // the pocket's empty frames were shown
    RoomFixture room{20, 14};
    SavedApplRoom savedAppl;
};

using Actions = std::vector<SInt16>;

// ---- Doors and locks, start to end

TEST_F(HeroDoorsTest, AtAHandleHeTurnsInAndTheDoorOpensOnTheReachsSecondFrame)
{
    // The probe 40 px above his feet falls in cell (3, 6), centre x 112.
    const struct {
        UInt16 piece;
        SInt16 door;
    } cases[] = {{3399, doorFRAME_ID}, {11096, squaredoorFRAME_ID}};
    for (const auto& c : cases) {
        SetUp();
        seen.clear();
        Put(3, 3, 6, c.piece);
        Key(true);
        ASSERT_EQ(HERO.action, turnbackFRAME_ID) << c.piece;
        EXPECT_EQ(HERO.nextAction, opendoorFRAME_ID);
        EXPECT_EQ(HERO.cell, Cell(3, 6));
        EXPECT_EQ(HERO.doorPiece, c.piece);
        EXPECT_EQ(heroFILE.info.lockMode, 0);
        EXPECT_EQ(heroINPUT.actionLatch, 1);
        EXPECT_EQ(CentreX(HERO.rect), 112) << "centred on the handle";

        EXPECT_EQ(PlayToStanding(), (Actions{turnbackFRAME_ID, opendoorFRAME_ID, turnbackFRAME_ID, standFRAME_ID}));
        ASSERT_EQ(seen.size(), 1u) << c.piece;
        EXPECT_EQ(seen[0].mechanism, c.door);
        EXPECT_EQ(seen[0].cell, Cell(3, 6));
        EXPECT_EQ(seen[0].action, opendoorFRAME_ID);
        EXPECT_EQ(seen[0].frame, 1);
        EXPECT_EQ(seen[0].sound, &handleSND) << "the handle sounded as the turn ended";
    }
}

// The lock piece 2954 in layer 4 is probed 12 px behind his centre: with his
// centre at 124 it lies in cell (3, 6), and the door's window is around 124.
TEST_F(HeroDoorsTest, ALockWantsAKeyFromThePocketOrHeGivesUp)
{
    const struct {
        SInt8 keys;
        Actions actions;
    } cases[] = {
        {0,
         {turnbackFRAME_ID, reachpocketFRAME_ID, turnbackFRAME_ID, -1, turnforwFRAME_ID, giveupFRAME_ID,
          turnforwFRAME_ID, standFRAME_ID}},
        {1, {turnbackFRAME_ID, reachpocketFRAME_ID, usekeyFRAME_ID, opendoorFRAME_ID, turnbackFRAME_ID, standFRAME_ID}},
    };
    for (const auto& c : cases) {
        SetUp();
        seen.clear();
        emptyPocket = false;
        heroFILE.info.keys = c.keys;
        Stand(Rect{176, 109, 236, 139});
        Put(4, 3, 6, 2954);
        Key(true);
        ASSERT_EQ(HERO.action, turnbackFRAME_ID) << int(c.keys);
        EXPECT_EQ(HERO.nextAction, reachpocketFRAME_ID);
        EXPECT_EQ(heroFILE.info.lockMode, 1);

        EXPECT_EQ(PlayToStanding(), c.actions) << int(c.keys);
        EXPECT_EQ(emptyPocket, c.keys == 0);
        EXPECT_EQ(heroFILE.info.keys, 0);
        if (c.keys == 0) {
            EXPECT_TRUE(seen.empty()) << "no lock opened";
        } else {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen.back().mechanism, boltFRAME_ID) << "the bolt slides back";
            EXPECT_EQ(seen.back().cell, Cell(3, 6));
            EXPECT_EQ(seen.back().action, opendoorFRAME_ID);
            EXPECT_EQ(seen.back().sound, &keySND);
        }
    }
}

TEST_F(HeroDoorsTest, TheCoinSlotTakesExactlyFiveRocksOrHeGivesUp)
{
    // Slot piece 1759 in cell (3, 6), 24 px above his feet and 4 px behind
    // his centre, with its switch marker. He has a key: the slot takes none.
    for (SInt8 rocks : {4, 5, 9}) {
        SetUp();
        seen.clear();
        heroFILE.info.rocks = rocks;
        heroFILE.info.keys = 1;
        Put(4, 3, 6, 1759);
        Put(8, 3, 6, 1803);
        Key(true);
        ASSERT_EQ(HERO.action, turnbackFRAME_ID) << int(rocks);
        EXPECT_EQ(HERO.actionCode, 339);
        const Actions actions = PlayToStanding();
        const bool pays = rocks >= 5;
        EXPECT_EQ(std::find(actions.begin(), actions.end(), SInt16(giveupFRAME_ID)) != actions.end(), !pays)
            << int(rocks);
        EXPECT_EQ(std::find(actions.begin(), actions.end(), SInt16(usekeyFRAME_ID)), actions.end());
        EXPECT_EQ(heroFILE.info.rocks, pays ? rocks - 5 : rocks);
        EXPECT_EQ(heroFILE.info.keys, 1);
        if (pays) {
            // The slot's switch works as the reach ends: its reels spin.
            ASSERT_EQ(seen.size(), 1u) << int(rocks);
            EXPECT_EQ(seen[0].mechanism, slotsFRAME_ID);
            EXPECT_EQ(seen[0].cell, Cell(3, 6));
            EXPECT_EQ(seen[0].sound, &coinSND);
        } else {
            EXPECT_TRUE(seen.empty()) << int(rocks);
        }
    }
}

// ---- Which door, chain or switch the key takes

TEST_F(HeroDoorsTest, AHandleUnderALockAndADoorAlreadyOpeningAreRefused)
{
    // The handle with the lock over it is no plain door.
    Put(3, 3, 6, 3399);
    Put(4, 3, 6, 2954);
    Key(true);
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(heroINPUT.actionLatch, 0);

    // Only the lock's own row starts it, with the key fetch.
    Stand(Rect{176, 109, 236, 139});
    Key(true);
    EXPECT_EQ(HERO.nextAction, reachpocketFRAME_ID);

    for (SpriteGH* busy : {&DOOR, &BOLT}) {
        SetUp();
        Put(3, 3, 6, 3399);
        busy->on = 1;
        Key(true);
        EXPECT_EQ(HERO.action, standFRAME_ID);
        busy->on = 0;
    }
    // Training without the use gate opens nothing.
    helpSYST.canUse = 0;
    Key(true);
    EXPECT_EQ(HERO.action, standFRAME_ID);
}

// The floor of row 7 (his feet at 236) is a painted tile in layer 2; the
// hero's centre at 128 is on the edge of columns 3 and 4. A pull chain 794
// hangs in cell (4, 6), centre x 144, to his right.
TEST_F(HeroDoorsTest, APullChainIsTakenFromTheSideWithFloor)
{
    const struct {
        bool floorLeft;
        SInt8 facing;
        SInt16 centre;
    } cases[] = {{false, -1, 153}, {true, 1, 135}};
    for (const auto& c : cases) {
        SetUp();
        room.FillMask(3, 200);
        for (SInt16 col = c.floorLeft ? 0 : 4; col < 20; ++col) room.Put(2, col, 7, 3);
        Stand(Rect{176, 113, 236, 143});
        Put(4, 4, 6, 794);
        Key(true);
        ASSERT_EQ(HERO.action, turnbackFRAME_ID) << c.floorLeft;
        EXPECT_EQ(HERO.nextAction, pullchainFRAME_ID);
        EXPECT_EQ(HERO.facing, c.facing) << c.floorLeft;
        EXPECT_EQ(HERO.flipH, c.facing < 0 ? 1 : 0);
        EXPECT_EQ(CentreX(HERO.rect), c.centre) << c.floorLeft;
        EXPECT_EQ(HERO.cell, Cell(4, 6));
    }
}

// Chains in cells (3, 6) and (4, 6), each in reach of his centre at 128:
// the one he faces is taken.
TEST_F(HeroDoorsTest, AChainAheadIsTakenBeforeOneBehind)
{
    for (SInt8 facing : {-1, 1}) {
        SetUp();
        HERO.facing = facing;
        HERO.flipH = facing < 0 ? 1 : 0;
        Stand(Rect{176, 113, 236, 143});
        Put(4, 3, 6, 794);
        Put(4, 4, 6, 794);
        Key(true);
        ASSERT_EQ(HERO.action, turnbackFRAME_ID) << int(facing);
        EXPECT_EQ(HERO.cell, Cell(facing < 0 ? 3 : 4, 6)) << int(facing);
    }
}

TEST_F(HeroDoorsTest, TheSwitchSpriteStopsChainsAndSwitchesButNotTheWallChains)
{
    const struct {
        const char* what;
        char layer;
        SInt16 col, row;
        UInt16 piece;
        SInt16 next;
        bool underTraining;  // works with the use gate closed
        SInt16 left;         // the hero's left edge
    } cases[] = {
        // 40 px above his feet, 9 px ahead of his centre (115).
        {"pull chain", 4, 3, 6, 794, pullchainFRAME_ID, true, 100},
        // At his top (176), 11 px ahead of his centre (100): cell (3, 5),
        // pulled from 16 px left of its centre.
        {"wall switch", 4, 3, 5, 1557, pullswitchFRAME_ID, false, 85},
        // 56 px above his feet, 1 px behind his centre: cell (3, 5).
        {"wall chain", 2, 3, 5, 1817, reachFRAME_ID, true, 100},
    };
    for (const auto& c : cases) {
        for (bool switchOn : {false, true}) {
            for (bool training : {false, true}) {
                SetUp();
                Stand(Rect{176, c.left, 236, SInt16(c.left + 30)});
                Put(c.layer, c.col, c.row, c.piece);
                SWITCH.on = switchOn ? 1 : 0;
                helpSYST.canUse = training ? 0 : 1;
                Key(true);
                const bool starts = (!switchOn || c.next == reachFRAME_ID) && (!training || c.underTraining);
                EXPECT_EQ(HERO.action == turnbackFRAME_ID, starts) << c.what << switchOn << training;
                if (starts) {
                    EXPECT_EQ(HERO.nextAction, c.next) << c.what;
                }
            }
        }
    }
    SWITCH.on = 0;
}

TEST_F(HeroDoorsTest, TheCodedPiecesTurnHimLeftButTheHandbookStand)
{
    const struct {
        char layer;
        SInt16 col;
        UInt16 piece, code;
        SInt8 facing;
        SInt16 left;  // the hero's left edge
    } cases[] = {
        // Probes 24 px above his feet: 8 and 12 px ahead, or at his centre.
        {4, 3, 8138, 8, -1, 100},   {4, 4, 1461, 15, -1, 115}, {6, 3, 19456, 13, -1, 100},
        {4, 3, 20010, 14, -1, 100}, {6, 3, 8136, 11, 1, 100},
    };
    for (const auto& c : cases) {
        SetUp();
        Stand(Rect{176, c.left, 236, SInt16(c.left + 30)});
        Put(c.layer, c.col, 6, c.piece);
        Key(true);
        ASSERT_EQ(HERO.action, turnbackFRAME_ID) << c.piece;
        EXPECT_EQ(HERO.nextAction, opendoorFRAME_ID);
        EXPECT_EQ(HERO.actionCode, c.code);
        EXPECT_EQ(HERO.doorPiece, c.piece);
        EXPECT_EQ(HERO.facing, c.facing) << c.piece;
    }
}

TEST_F(HeroDoorsTest, TheBucketWaitsForTheWaterAndTheShieldStandsForTheStorm)
{
    // The bucket 2956 in layer 7, 24 px above his feet and 18 px behind his
    // centre (130).
    Stand(Rect{176, 115, 236, 145});
    Put(7, 3, 6, 2956);
    WATER.on = 1;
    Key(true);
    EXPECT_EQ(HERO.action, standFRAME_ID);
    WATER.on = 0;
    Key(true);
    ASSERT_EQ(HERO.action, turnforwFRAME_ID);
    EXPECT_EQ(HERO.nextAction, liftFRAME_ID);
    EXPECT_EQ(CentreX(HERO.rect), 130);
    EXPECT_EQ(levelEXTRA.bucketPouring, 1);
    // He turns to the viewer, tips it and holds it 12 steps, then turns back.
    EXPECT_EQ(PlayToStanding(), (Actions{turnforwFRAME_ID, liftFRAME_ID, turnforwFRAME_ID, standFRAME_ID}));
    SetHeroAction(liftFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    Steps(13);
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.timer, 0);
    AnimateHero_();
    EXPECT_EQ(HERO.frameIndex, 0);

    // Holding the shield beside an empty stand 24 px left or right: a
    // struck shield goes back on the right stand only.
    const struct {
        SInt16 col;
        UInt16 piece;
        bool struck, putBack;
        SInt8 facing;
    } stands[] = {{2, 8358, false, true, -1}, {2, 8358, true, false, 0}, {4, 8359, true, true, 1}};
    for (const auto& s : stands) {
        SetUp();
        Put(4, s.col, 6, s.piece);
        SetHeroAction(shieldstandFRAME_ID, 0, 0, -1);
        Cond(kCondShieldStruck) = s.struck ? 1 : 0;
        Key(true);
        EXPECT_EQ(HERO.action == shieldgetFRAME_ID, s.putBack) << s.piece << s.struck;
        if (!s.putBack) continue;
        EXPECT_EQ(HERO.frameIndex, 3);
        EXPECT_EQ(HERO.animDir, -1);
        EXPECT_EQ(HERO.facing, s.facing);
        EXPECT_EQ(heroINPUT.actionLatch, 1);
    }
    Cond(kCondShieldStruck) = 0;
}

TEST_F(HeroDoorsTest, ACogwheelAboveHisFeetIsTurnedFromTheSideHeStandsOn)
{
    // The wheel's bottom level with his feet is not used; one above them is,
    // and he stands 12 px from its centre on his side.
    for (SInt16 bottom : {236, 230}) {
        SetUp();
        HERO.realRect = HERO.rect;
        SpriteGH& wheel = _EXTRA[4];
        wheel.on = 1;
        wheel.action = cogwheelFRAME_ID;
        wheel.rect = Rect{SInt16(bottom - 32), 110, bottom, 142};  // centre x 126
        Key(true);
        EXPECT_EQ(HERO.action == turnbackFRAME_ID, bottom < 236) << bottom;
        if (bottom == 236) continue;
        EXPECT_EQ(HERO.actionCode, 331);
        EXPECT_EQ(HERO.counter, 4);
        EXPECT_EQ(CentreX(HERO.rect), 126 - 12);
    }
}

// The raised pose is 50 px wide and grows forward from his back (left 100):
// centre 125, unless no floor holds him there.
TEST_F(HeroDoorsTest, TheShieldPowerRisesFromStandingAndOverAGapWhereHisFeetWere)
{
    room.FillMask(3, 200);
    for (bool floor : {true, false}) {
        SetUp();
        for (Frame& f : shieldturnFRAME) {
            f.setFrame(0, 0, 50, 60);
            f.setHotRect(0, 0, 0, 50, 60);
        }
        for (SInt16 col = 0; col < 20; ++col) room.Put(2, col, 7, floor ? 3 : -1);
        heroFILE.powers[0] = 1;
        levelEXTRA.noMarkers = 1;
        Key(true);
        EXPECT_EQ(HERO.action, standFRAME_ID) << "not while the room keeps its markers off";
        levelEXTRA.noMarkers = 0;
        Key(true);
        ASSERT_EQ(HERO.action, shieldturnFRAME_ID) << floor;
        EXPECT_EQ(HERO.alive, 0);
        EXPECT_EQ(heroFILE.info.shieldSoundOn, 1);
        EXPECT_EQ(heroINPUT.actionLatch, 1);
        EXPECT_EQ(CentreX(HERO.rect), floor ? 125 : 115) << floor;
    }
    heroFILE.info.shieldSoundOn = 0;
}

// ---- The reach's other uses

TEST_F(HeroDoorsTest, TheTelescopeShowsTheSkyOnlyFromQuarterPastSixInTheEveningToFive)
{
    const struct {
        SInt8 hour, minute;
        bool looks;
    } times[] = {{18, 14, false}, {18, 15, true}, {4, 59, true}, {5, 0, false}, {23, 0, true}};
    for (const auto& t : times) {
        SetUp();
        gameTIME.Set(t.hour, t.minute, 0);
        SetHeroAction(opendoorFRAME_ID, 0, 0, -1);
        HERO.actionCode = 14;
        AnimateHero_();
        EXPECT_EQ(HERO.stepCount, t.looks ? 0 : GameSecs(1.0f)) << int(t.hour) << ":" << int(t.minute);
        EXPECT_EQ(HERO.actionCode, 202);
        EXPECT_EQ(HERO.animDir, -1);
    }
}

// The wheel's centre x is 126; the hero's centre 115 (left of it, turning
// it left) or 145 (right, turning it right).
TEST_F(HeroDoorsTest, TheCatapultWheelGroansAtTheArmsLimits)
{
    const struct {
        SInt16 left;
        float angle;
        bool turns;
        SInt8 dir;
    } cases[] = {
        {100, 315.0f, false, 0}, {100, 355.0f, true, -1}, {130, 355.0f, false, 0},
        {130, 315.0f, true, 1},  {100, 315.5f, true, -1},
    };
    for (const auto& c : cases) {
        SetUp();
        SpriteGH& wheel = _EXTRA[4];
        wheel.on = 1;
        wheel.rect = Rect{170, 110, 202, 142};
        wheel.animDir = 0;
        Stand(Rect{176, c.left, 236, SInt16(c.left + 30)});
        SetHeroAction(opendoorFRAME_ID, 0, 0, -1);
        HERO.actionCode = 331;
        HERO.counter = 4;
        CATAPULT.shape.angle = c.angle;
        AnimateHero_();
        EXPECT_EQ(HERO.frameIndex, 1);
        EXPECT_EQ(wheel.animDir, c.dir) << c.left << " " << c.angle;
        EXPECT_EQ(heroUseSOUND, c.turns ? &cogwheelSND : &groanSND);
        EXPECT_EQ(HERO.stepCount, c.turns ? 0 : 8);
    }
    // Back from the reach, the held control turns it again; released, he
    // turns back out.
    AnimateHero_();
    ASSERT_EQ(HERO.animDir, -1);
    heroINPUT.action = 1;
    AnimateHero_();
    EXPECT_EQ(HERO.animDir, 1);
    EXPECT_EQ(HERO.action, opendoorFRAME_ID);
    heroINPUT.action = 0;
    HERO.animDir = -1;
    AnimateHero_();
    EXPECT_EQ(HERO.action, turnbackFRAME_ID);
    EXPECT_EQ(HERO.nextAction, standFRAME_ID);
}

// ---- Crawl holes and doors into other rooms

// A crawl hole in layer 2 over cells (5, 10) and (6, 10) above the floor of
// row 11; its door stamp 1794 (door 2, to room 9) in cell (5, 11). The hero
// is ducked in front of it. He crawls in and comes out in room 9 of the
// levels file of the room he left, alive again.
TEST_F(HeroDoorsTest, ACrawlHoleLeadsToItsRoomOfTheSameLevelsFile)
{
    for (UInt8 builtIn : {0, 1}) {
        SCOPED_TRACE(int(builtIn));
        SetUp();
        RoomsToEnter rooms({{9, "Nine"}}, {{9, "Custom Nine"}});
        // A room of its own each time: entering room 9 replaced the last.
        RoomFixture hole{20, 14};
        std::memcpy(levelNAME, "\x05Three", 6);
        mainLEVEL.builtIn = builtIn;
        helpSYST.canExit = 1;
        hole.FillMask(1, 200);
        for (SInt16 c = 0; c < 20; ++c) hole.Put(3, c, 11, 1);
        hole.PaintMask(40, [](int, int y) { return UInt8(y >= 4 ? 8 : 0); });
        heroFILE.showExitMarker = 0;
        hole.Put(2, 5, 10, 40);
        hole.Put(2, 6, 10, 40);
        Put(8, 5, 11, 1794);
        levelEXTRA.doorExit[2] = 9;
        SetHeroAction(duckFRAME_ID, 2, 0, -1);
        HERO.rect = Rect{292, 175, 352, 205};
        CheckSideExit();
        ASSERT_EQ(HERO.action, dturnbackFRAME_ID);
        EXPECT_EQ(HERO.counter, 9);  // the room he asks for
        EXPECT_EQ(heroFILE.info.exitCode, 1794);
        EXPECT_EQ(HERO.alive, 0);

        int ticks = 0;
        while (Name(levelNAME) == "Three" && ticks < 200) {
            AnimateHero();
            ++ticks;
        }
        EXPECT_EQ(Name(levelNAME), builtIn ? "Nine" : "Custom Nine");
        EXPECT_EQ(levelNUM, 9);
        EXPECT_EQ(mainLEVEL.builtIn, builtIn);
        EXPECT_EQ(HERO.alive, 1);
        EXPECT_NE(HERO.action, crawlenterFRAME_ID);
    }
    levelEXTRA.doorExit[2] = 0;
}

TEST_F(HeroDoorsTest, TheCrawlInFadesByTwoFromTwelveAndLowersItsSound)
{
    const struct {
        UInt8 level;
        int steps;
    } cases[] = {{12, 7}, {32, 8}, {2, 2}};
    for (const auto& c : cases) {
        SetUp();
        RoomsToEnter rooms({{5, "Five"}});
        std::memcpy(levelNAME, "\x05Three", 6);
        SetHeroAction(crawlenterFRAME_ID, 0, 0, -1);
        HERO.animDir = 1;
        HERO.fadeLevel = c.level;
        HERO.stepVolume = 255;
        HERO.counter = 5;
        int steps = 0;
        while (Name(levelNAME) == "Three" && steps < 20) {
            AnimateHero_();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << int(c.level);
        EXPECT_EQ(Name(levelNAME), "Five");
    }
    // Frames 0, 1, 2, 1, 0, 1: the crawl sounds on each frame 1, 64 softer
    // each time.
    SetUp();
    SetHeroAction(crawlenterFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    HERO.fadeLevel = 12;
    HERO.stepVolume = 255;
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        AnimateHero_();
        frames.push_back(HERO.frameIndex);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 1, 0, 1}));
    EXPECT_EQ(HERO.stepVolume, 255 - 2 * 64);
}

TEST_F(HeroDoorsTest, ADoorWalkFadesOutToItsRoomSoonerInTheHedgeMaze)
{
    // A plain door: the fade started at 31 with the turn in. It drops to 16,
    // then by one a step to 0, and the room changes on the step after; in
    // the maze as soon as it is below 16. The room left (3) is known from
    // the step it goes on.
    for (UInt8 maze : {0, 1}) {
        SCOPED_TRACE(int(maze));
        SetUp();
        RoomsToEnter rooms({}, {{12, "Twelve"}});
        std::memcpy(levelNAME, "\x05Three", 6);
        levelNUM = 3;
        inMAZE = maze;
        mainLEVEL.builtIn = 0;
        heroFILE.info.exitToLevel = 12;
        SetHeroAction(enterdoorFRAME_ID, 0, 0, -1);
        HERO.animDir = 1;
        HERO.fadeLevel = 31;
        Cond(kCondDrawBehind) = 1;
        int steps = 0;
        while (heroFILE.info.exitFromLevel == 0 && steps < 40) {
            AnimateHero_();
            ++steps;
        }
        EXPECT_EQ(steps, maze ? 3 : 18);
        EXPECT_EQ(heroFILE.info.exitFromLevel, 3);
        EXPECT_EQ(mac::ReporterCount(), 0);
        EXPECT_EQ(Cond(kCondDrawBehind), 0);
        if (!maze) {
            // Room 12 of the custom file he walked out of.
            EXPECT_EQ(Name(levelNAME), "Twelve");
            EXPECT_EQ(levelNUM, 12);
            EXPECT_EQ(mainLEVEL.builtIn, 0);
        }
    }
}

TEST_F(HeroDoorsTest, AStairDoorWalksInPlaceUntilItFindsTheThreshold)
{
    // Up a stair (code 162), at level 32: no threshold, no fade. No room
    // to enter: leaving would be reported as a missing room.
    RoomsToEnter rooms({});
    std::memcpy(levelNAME, "\x05Three", 6);
    SetHeroAction(enterdoorFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    HERO.fadeLevel = 32;
    HERO.actionCode = kCodeUpStairs;
    HERO.startDV = 0;
    Steps(12);
    EXPECT_EQ(HERO.fadeLevel, 32);
    EXPECT_EQ(Name(levelNAME), "Three");
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_EQ(HERO.actionCode, kCodeUpStairs);

    // The threshold 9338 under his back (16 px behind his centre, 2 px above
    // his feet): he stands 23 px above its cell's bottom and the fade starts.
    const SInt16 cx = CentreX(HERO.rect);
    const SInt32 cell = mainLEVEL.GetPieceNumber(SInt16(cx - 16), SInt16(HERO.rect.bottom - 2));
    mainLEVEL.SetPiece(3, cell, 9338);
    while (HERO.actionCode == kCodeUpStairs && Name(levelNAME) == "Three") AnimateHero_();
    EXPECT_EQ(CentreY(HERO.rect), mainLEVEL.GetPieceRect(cell).bottom - 23);
    EXPECT_EQ(HERO.actionCode, 0);
    EXPECT_EQ(HERO.fadeLevel, 16);
}

// ---- Ducked turns, standing up, dusting off

TEST_F(HeroDoorsTest, ADuckedTurnFacesTheOtherWayOrInHayStandsHimUp)
{
    SetHeroAction(dturnforwFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    Steps(2);
    EXPECT_EQ(HERO.facing, -1);
    EXPECT_EQ(HERO.flipH, 1);
    Steps(2);
    EXPECT_EQ(HERO.action, duckFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 2);

    SetUp();
    SetHeroAction(dturnforwFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    Cond(kCondInHay) = 1;
    AnimateHero_();
    EXPECT_EQ(HERO.action, standupFRAME_ID);
    EXPECT_EQ(HERO.facing, 1);
    // Up, then two pats of dust, then the turn back to standing.
    Steps(2);
    EXPECT_EQ(HERO.action, dustoffFRAME_ID);
    EXPECT_EQ(Cond(kCondInHay), 0);
    int puffs = 0;
    for (int i = 0; i < 30 && HERO.action == dustoffFRAME_ID; ++i) {
        heroUseSOUND = nullptr;
        AnimateHero_();
        if (heroUseSOUND == &dustSND) ++puffs;
    }
    EXPECT_EQ(puffs, 2);
    EXPECT_EQ(HERO.action, turnforwFRAME_ID);
    EXPECT_EQ(HERO.nextAction, standFRAME_ID);
}

TEST_F(HeroDoorsTest, ActionsOutsideTheDispatchDoNothing)
{
    for (SInt16 action : {SInt16(182), SInt16(weapstandFRAME_ID)}) {
        SetHeroAction(action, 0, 0, -1);
        const Rect before = HERO.rect;
        AnimateHero_();
        EXPECT_EQ(HERO.action, action);
        EXPECT_EQ(HERO.frameIndex, 0);
        EXPECT_EQ(HERO.rect, before);
    }
}

}  // namespace
