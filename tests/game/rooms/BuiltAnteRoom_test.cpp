// The first room as the built data holds it, with what the hero brings back
// to it: its ten orb pedestals stand empty, on the floor and on the gallery
// the ladder climbs to; the orbs lie one to a room about the castle; the
// tenth orb set down opens the skull's jaw (and the room entered again
// shows it open), whose mouth leads through "Skull Passage" on to "Ante
// Room lll"; two fireballs light the cold hearth at its left end,
// which burns until its back gives way, and stays open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/InputHooks.h"
#include "platform/Events.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {

#if defined(GH3_DATA_FOLDER)

// Its own names: the room tests are compiled as one batch.
namespace built_ante_room {

using filetest::Text;

constexpr int kKeyAction = mac::scan::Q, kKeyLeft = mac::scan::A, kKeyRight = mac::scan::D, kKeyUp = mac::scan::W;
constexpr SInt16 kFloor = 416, kGallery = 192;  // where the hero's feet stand
// The ledge over the fire under the skull and the floor of its opened mouth
// (feet), the ladder's column up to the ledge and the mouth's left column.
constexpr SInt16 kLedge = 352, kMouth = 324, kLedgeLadder = 13, kMouthColumn = 9;
constexpr UInt16 kEmptyPedestal = 8352, kFullPedestal = 8096, kOrbTop = 7840;

// A room's name as the game's calls take it.
struct Name {
    explicit Name(const char* text) { CToPStr(text, name); }
    Str255 name;
};

UInt16 Piece(char layer, SInt32 column, SInt32 row)
{
    return mainLEVEL.GetPiece(layer, row * mainLEVEL.sizeX + column);
}

SInt16 Count(char layer, UInt16 piece)
{
    SInt16 n = 0;
    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c)
        if (mainLEVEL.GetPiece(layer, c) == piece) ++n;
    return n;
}

const Boss* Jaw()
{
    for (UInt32 i = 0; i < _BOSS.Size(); ++i)
        if (_BOSS[i].on && _BOSS[i].action == skulljawFRAME_ID) return &_BOSS[i];
    return nullptr;
}

// Where the orbs lie: one to a room (an orb set down anywhere empties every
// pedestal of the room it came from), a cell each.
struct OrbRoom {
    const char* room;
    SInt16 column, row;
};

constexpr OrbRoom kOrbRooms[] = {
    {"Long Hall", 18, 12}, {"Generator Room", 15, 12}, {"Lucky Hall", 17, 12}, {"Dragon's Lair", 18, 8},
    {"Giant Tree", 17, 6}, {"Trouble 3", 18, 24},      {"Kitchen", 4, 8},      {"Brewery", 22, 8},
    {"Foundry", 23, 12},   {"Cave Dungeon", 2, 24},    {"Airborne", 23, 8},    {"Fireball 2", 2, 2},
};

class BuiltAnteRoom : public BuiltRoomTest<int> {
protected:
    const char* Room() const override { return "Ante Room ll"; }

    // Nine orbs already home (as the hero file records them), the tenth
    // taken from the end of the hall's passage and set down on the floor
    // pedestal by the way out, played until the jaw has come to rest open
    // and the hero, held facing out while it opened, is free again. `shut`:
    // where the jaw hung before.
    void SetTheTenthOrbDown(Rect* shut)
    {
        for (char n = 0; n < 9; ++n) heroFILE.SetQuestOrbLocation("GH3 Levels"_p, Name(kOrbRooms[n + 1].room).name, n);
        GoToLevel("Long Hall"_p, 0, 0);
        ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
        ASSERT_TRUE(PutHeroAt(game, 18 * 32 + 16, kFloor));
        TapKey(game, kKeyAction);
        ASSERT_TRUE(game.PlayUntil({}, 300, [] { return heroFILE.powers[3] && BuiltGame::HeroStandsStill(); }))
            << "the orb was not taken";

        GoToLevel("Ante Room ll"_p, 0, 0);
        ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
        EXPECT_EQ(Count(4, kFullPedestal), 9) << "the nine orbs home do not show";
        ASSERT_NE(Jaw(), nullptr);
        *shut = Jaw()->rect;
        ASSERT_TRUE(PutHeroAt(game, 18 * 32 + 16, kFloor));
        TapKey(game, kKeyAction);
        ASSERT_TRUE(game.PlayUntil({}, 300, [] { return !heroFILE.powers[3] && BuiltGame::HeroStandsStill(); }))
            << "the orb was not put down";
        ASSERT_TRUE(game.PlayUntil({}, 600, [] { return Count(3, 17893) == 1; })) << "the jaw did not open";
        EXPECT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    }

    // From the floor up the ladder right of the hearth onto the ledge.
    void ClimbToTheLedge()
    {
        ASSERT_TRUE(PutHeroAt(game, kLedgeLadder * 32 + 16, kFloor));
        ASSERT_TRUE(
            game.PlayUntil({kKeyUp}, 400, [] { return HERO.action == turnbackFRAME_ID && HERO.rect.bottom == kLedge; }))
            << "the ladder leaves him at " << CentreX(HERO.rect) << ", " << HERO.rect.bottom;
        game.HoldKeys({});
        ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
        ASSERT_EQ(HERO.rect.bottom, kLedge);
    }

    // The keys held until he turns into a door, and let go (up held on would
    // take him back through the door he comes out of); played until he has
    // come out in the next room and stands.
    bool TakeTheDoor(std::initializer_list<int> keys)
    {
        const SInt16 from = levelNUM;
        if (!game.PlayUntil(keys, 200, [] { return HERO.action == enterdoorFRAME_ID; })) return false;
        game.HoldKeys({});
        return game.PlayUntil({}, 300, [from] { return levelNUM != from; }) &&
               game.PlayUntil({}, 120, BuiltGame::HeroStandsStill);
    }
};

// Ten empty pedestals: eight along the gallery (row 5), two on the floor;
// the jaw hangs shut over the hearth.
TEST_P(BuiltAnteRoom, TenEmptyPedestalsWaitAndTheJawIsShut)
{
    EXPECT_EQ(Count(4, kEmptyPedestal), 10);
    EXPECT_EQ(Count(4, kFullPedestal), 0);
    for (SInt16 c = 1; c <= 15; c = SInt16(c + 2)) EXPECT_EQ(Piece(4, c, 5), kEmptyPedestal) << "gallery column " << c;
    EXPECT_EQ(Piece(4, 14, 12), kEmptyPedestal);
    EXPECT_EQ(Piece(4, 18, 12), kEmptyPedestal);
    const Boss* jaw = Jaw();
    ASSERT_NE(jaw, nullptr) << "no skull jaw in the room";
    EXPECT_EQ(jaw->rect.top, jaw->auxRect.top) << "the jaw is not shut";
    EXPECT_EQ(Count(3, 17893), 0);
}

// From the start the floor is walked right past the hearth and the ledge
// ladder's foot to the handbook's stand (column 16): nothing over the floor
// stops a hero's head.
TEST_P(BuiltAnteRoom, TheFloorIsWalkedFromTheStartToTheHandbookStand)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    EXPECT_TRUE(game.PlayUntil({kKeyRight}, 400, [] { return CentreX(HERO.rect) >= 16 * 32; }))
        << "the walk stops at " << CentreX(HERO.rect);
    EXPECT_EQ(HERO.rect.bottom, kFloor);
}

// The ladder at column 17 takes the hero from the floor up onto the
// gallery, and from there he walks to its far end.
TEST_P(BuiltAnteRoom, TheLadderClimbsToTheGallery)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_TRUE(PutHeroAt(game, 17 * 32 + 16, kFloor));
    ASSERT_TRUE(
        game.PlayUntil({kKeyUp}, 400, [] { return HERO.rect.bottom <= kGallery + 4 && HERO.action != climbFRAME_ID; }))
        << "the hero stands at " << CentreX(HERO.rect) << ", " << HERO.rect.bottom << " in action " << HERO.action;
    game.HoldKeys({});
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    EXPECT_EQ(HERO.rect.bottom, kGallery);
    EXPECT_TRUE(game.PlayUntil({kKeyLeft}, 400, [] { return CentreX(HERO.rect) < 64; }))
        << "the gallery ends at " << CentreX(HERO.rect);
    EXPECT_EQ(HERO.rect.bottom, kGallery);
}

// Every orb room holds its orb on a pedestal: twelve, two more than the
// pedestals here, for the library's two homes.
TEST_P(BuiltAnteRoom, TheOrbsLieOneToARoom)
{
    for (const OrbRoom& o : kOrbRooms) {
        GoToLevel(Name(o.room).name, 0, 0);
        ASSERT_EQ(Text(levelNAME), o.room);
        EXPECT_EQ(Piece(4, o.column, o.row), kFullPedestal) << o.room;
        EXPECT_EQ(Piece(4, o.column, SInt16(o.row - 1)), kOrbTop) << o.room;
        EXPECT_EQ(Count(4, kFullPedestal) + Count(4, 8097), 1) << o.room << " holds more than one orb";
    }
}

// The tenth orb set down: the jaw shakes, sinks and comes to rest open
// over the mouth's pieces; entered again, the room shows it open at once.
TEST_P(BuiltAnteRoom, TheTenthOrbOpensTheJaw)
{
    Rect shut{};
    ASSERT_NO_FATAL_FAILURE(SetTheTenthOrbDown(&shut));
    EXPECT_EQ(heroFILE.QuestOrbCount(-1), 10);
    Str255 file, room;
    heroFILE.GetQuestOrbLocation(file, room, 9);
    EXPECT_EQ(Text(room), "Long Hall");
    EXPECT_EQ(Count(4, kFullPedestal), 10);
    EXPECT_EQ(Count(3, 17893), 1);
    EXPECT_EQ(Count(3, 17894), 1);
    const Rect open = Jaw()->rect;
    EXPECT_EQ(open.top - shut.top, 74);

    GoToLevel("Ante Room ll"_p, 0, 0);
    ASSERT_NE(Jaw(), nullptr);
    EXPECT_EQ(Jaw()->rect.top, open.top) << "the jaw is not placed open";
    EXPECT_EQ(Count(3, 17893), 1);
}

// The ladder right of the hearth climbs to a ledge over the fire, under the
// skull. Shut, the jaw leaves nothing to climb into: walking the ledge with
// up held does nothing. Opened, its mouth lies one row over the ledge: with
// up held he climbs into it as he passes, stands in the lower jaw and goes
// on through the door at the back of the mouth into "Skull Passage". Its
// near door takes him back into the mouth, from which he steps down onto
// the ledge; its far door, past the treasure he takes, leads on to "Ante Room lll",
// the save room before the villain's hall, with no way back.
TEST_P(BuiltAnteRoom, TheOpenedMouthLeadsThroughTheSkullPassage)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_NO_FATAL_FAILURE(ClimbToTheLedge());
    bool climbed = false;
    ASSERT_TRUE(game.PlayUntil({kKeyLeft, kKeyUp}, 200, [&] {
        climbed |= HERO.action == endclimbFRAME_ID || HERO.action == enterdoorFRAME_ID;
        return CentreX(HERO.rect) <= kMouthColumn * 32 + 16;
    }));
    game.HoldKeys({});
    EXPECT_FALSE(climbed) << "he climbed into the shut skull";
    EXPECT_EQ(levelNUM, 129);

    Rect shut{};
    ASSERT_NO_FATAL_FAILURE(SetTheTenthOrbDown(&shut));
    ASSERT_NO_FATAL_FAILURE(ClimbToTheLedge());
    SInt16 stood = 0;
    ASSERT_TRUE(game.PlayUntil({kKeyLeft, kKeyUp}, 200,
                               [&] {
                                   if (HERO.action == turnbackFRAME_ID && HERO.rect.bottom < kLedge)
                                       stood = HERO.rect.bottom;
                                   return HERO.action == enterdoorFRAME_ID;
                               }))
        << "he did not climb into the mouth: " << CentreX(HERO.rect) << ", " << HERO.rect.bottom;
    EXPECT_EQ(stood, kMouth) << "he did not stand in the mouth";
    ASSERT_TRUE(TakeTheDoor({}));
    ASSERT_EQ(Text(levelNAME), "Skull Passage");
    EXPECT_LT(CentreX(HERO.rect), 3 * 32) << "not at the near door";
    EXPECT_EQ(HERO.rect.bottom, kFloor);

    // Back into the mouth, and down onto the ledge.
    ASSERT_TRUE(TakeTheDoor({kKeyUp}));
    ASSERT_EQ(Text(levelNAME), "Ante Room ll");
    EXPECT_EQ(HERO.rect.bottom, kMouth);
    EXPECT_GE(CentreX(HERO.rect), kMouthColumn * 32);
    EXPECT_LT(CentreX(HERO.rect), kMouthColumn * 32 + 64);
    game.PlayUntil({kKeyRight}, 30, [] { return HERO.rect.bottom > kMouth; });
    game.HoldKeys({});
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    EXPECT_EQ(HERO.rect.bottom, kLedge) << "he did not step down onto the ledge";

    // Through again, along the passage and out at its far door.
    ASSERT_TRUE(TakeTheDoor({kKeyLeft, kKeyUp}));
    ASSERT_EQ(Text(levelNAME), "Skull Passage");
    ASSERT_TRUE(game.PlayUntil({kKeyRight}, 300, [] { return CentreX(HERO.rect) >= 10 * 32; }));
    game.HoldKeys({});
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    TapKey(game, kKeyAction);
    EXPECT_TRUE(game.PlayUntil({}, 120, [] { return heroFILE.CheckTreasure("Skull Passage"_p) != 0; }))
        << "the treasure at " << CentreX(HERO.rect) << " was not taken";
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_TRUE(game.PlayUntil({kKeyRight}, 300, [] { return CentreX(HERO.rect) >= 17 * 32 + 24; }));
    game.HoldKeys({});
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_TRUE(TakeTheDoor({kKeyUp}));
    EXPECT_EQ(Text(levelNAME), "Ante Room lll");
    EXPECT_EQ(levelNUM, 172);
    EXPECT_EQ(HERO.rect.bottom, kFloor);
}

// The cold hearth at the left end (its back, the solid pieces 7782 over 8038
// in column 1; the hood and logs before it): two fireballs thrown into it
// light it, it burns by itself until its back gives way (8809 over 9065,
// the logs gone), the hero file keeps it open, and the hero walks in.
TEST_P(BuiltAnteRoom, FireballsBurnTheHearthOpen)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_EQ(Piece(4, 1, 11), 7782);
    ASSERT_EQ(Piece(4, 1, 12), 8038);
    // Cold, its back stops him.
    game.PlayUntil({kKeyLeft}, 90, [] { return false; });
    game.HoldKeys({});
    EXPECT_GE(HERO.rect.left, 64) << "the hero walked into the cold hearth";
    heroFILE.powers[1] = 1;
    heroFILE.info.rocks = 9;
    ASSERT_TRUE(PutHeroAt(game, 5 * 32, kFloor));
    game.PlayUntil({kKeyLeft}, 2, [] { return false; });
    game.HoldKeys({});
    ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill));
    ASSERT_EQ(HERO.facing, -1);
    for (int ball = 0; ball < 2; ++ball) {
        const SInt8 heat = levelEXTRA.fireHeat;
        // Aimed level: the arm's height follows the mouse's.
        theMOUSE = Point{225, 0};
        mac::InjectMouseButton(1, true, 0, 225);
        game.PlayUntil({}, 6, [] { return false; });
        mac::InjectMouseButton(1, false, 0, 225);
        ASSERT_TRUE(game.PlayUntil({}, 60, [&] { return levelEXTRA.fireHeat > heat; }))
            << "fireball " << ball << " did not heat the hearth (heat " << int(levelEXTRA.fireHeat) << ")";
    }
    ASSERT_TRUE(game.PlayUntil({}, 300, [] { return Piece(4, 1, 12) == 9065; })) << "the hearth never opened";
    EXPECT_EQ(Piece(4, 1, 11), 8809);
    for (SInt16 c : {2, 3}) EXPECT_EQ(Piece(4, c, 12), 0) << c;
    EXPECT_EQ(Piece(4, 2, 11), 0);
    EXPECT_EQ(heroFILE.witchCaveOpen, 1);

    GoToLevel("Ante Room ll"_p, 0, 0);
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    EXPECT_EQ(Piece(4, 1, 12), 9065) << "the burnt hearth is shut again";
    EXPECT_TRUE(game.PlayUntil({kKeyLeft}, 200, [] { return CentreX(HERO.rect) < 64; }))
        << "the hero stops at " << CentreX(HERO.rect);
}

INSTANTIATE_TEST_SUITE_P(Built, BuiltAnteRoom, ::testing::Values(0));

}  // namespace built_ante_room

#endif

}  // namespace
