// The library and battlements as the built data holds them: the five rooms
// join as the map says and choose their music, and the hero walked out of
// each way arrives at the way back; the library's books, note and keyboard;
// its gallery chain slides the secret passage open onto the key ring; an
// orb taken from its ledge in "Fireball 2" goes onto a home in the library;
// the battlement's wave of parachuting mutants holds the exits shut and its
// end raises the gate of the orb's alcove; the shield is taken from its
// stand and at night the lightning charges it; the jump puzzle is laid from its start to the floor for every seed
// and skill tried and its chain shows it; the locked door takes a key and
// leads into the save room, whose moon gate opens at midnight.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/rooms/Levels.h"
#include "game/creatures/Mutants.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/Events.h"
#include "platform/Reporter.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {

#if defined(GH3_DATA_FOLDER)

// Its own names: the room tests are compiled as one batch.
namespace built_library {

using filetest::Text;

constexpr int kKeyAction = mac::scan::Q, kKeyLeft = mac::scan::A, kKeyRight = mac::scan::D, kKeyUp = mac::scan::W;

UInt16 Piece(char layer, SInt32 column, SInt32 row)
{
    return mainLEVEL.GetPiece(layer, row * mainLEVEL.sizeX + column);
}

// ---- How the rooms join, and their music

struct Join {
    const char* room;
    SInt16 id, left, right, door0;
    const char* music;  // the track file
};

void PrintTo(const Join& j, std::ostream* os)
{
    *os << j.room;
}

class BuiltLibraryJoins : public BuiltRoomTest<Join> {
protected:
    const char* Room() const override { return GetParam().room; }
};

TEST_P(BuiltLibraryJoins, TheRoomLeadsWhereTheMapSaysWithItsMusic)
{
    const Join& j = GetParam();
    EXPECT_EQ(levelNUM, j.id);
    EXPECT_EQ(levelEXTRA.sideExit[0], j.left);
    EXPECT_EQ(levelEXTRA.sideExit[1], j.right);
    EXPECT_EQ(levelEXTRA.doorExit[0], j.door0);
    EXPECT_EQ(Text(mainMUSIC.name), j.music);
}

INSTANTIATE_TEST_SUITE_P(Rooms, BuiltLibraryJoins,
                         ::testing::Values(Join{"Library", 145, 179, 146, 0, "Library.ogg"},
                                           Join{"Airborne", 146, 145, 144, 0, "Frantic.ogg"},
                                           Join{"Shield 2", 144, 146, 167, 0, "Tower.ogg"},
                                           Join{"Fireball 2", 167, 144, 0, 172, "Spooky.ogg"},
                                           Join{"Ante Room lll", 172, 0, 149, 167, "Ante Room.ogg"}));

// ---- Walking out through a side exit or a door

struct Walk {
    const char* room;
    SInt16 x;                            // put there on the ground floor
    int key;                             // held to go out
    SInt16 to, arriveLeft, arriveRight;  // where the hero's centre arrives
};

void PrintTo(const Walk& w, std::ostream* os)
{
    *os << w.room << " to " << w.to;
}

class BuiltLibraryWalks : public BuiltRoomTest<Walk> {
protected:
    const char* Room() const override { return GetParam().room; }
};

TEST_P(BuiltLibraryWalks, TheHeroArrivesAtTheWayBack)
{
    const Walk& w = GetParam();
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_TRUE(PutHeroAt(game, w.x, 416));
    ASSERT_TRUE(game.PlayUntil({w.key}, 300, [&] { return levelNUM == w.to; })) << "still in " << levelNUM;
    game.HoldKeys({});
    EXPECT_GE(CentreX(HERO.rect), w.arriveLeft);
    EXPECT_LE(CentreX(HERO.rect), w.arriveRight);
}

INSTANTIATE_TEST_SUITE_P(Ways, BuiltLibraryWalks,
                         ::testing::Values(Walk{"Library", 17 * 32, kKeyRight, 146, 0, 96},
                                           Walk{"Shield 2", 3 * 32, kKeyLeft, 146, 23 * 32, 26 * 32},
                                           Walk{"Shield 2", 17 * 32, kKeyRight, 167, 0, 96},
                                           Walk{"Fireball 2", 2 * 32, kKeyLeft, 144, 17 * 32, 20 * 32},
                                           Walk{"Ante Room lll", 10 * 32 + 32, kKeyUp, 167, 19 * 32, 23 * 32}));

// ---- The library

class BuiltLibraryRoom : public BuiltRoomTest<int> {
protected:
    const char* Room() const override { return "Library"; }
};

constexpr SInt16 kGallery = 292;  // the landing's surface, 4 px into row 9

// Its books wait on their shelves over the stairs; its two homes stand
// empty; a note with its text lies on the floor; the keyboard plays.
TEST_P(BuiltLibraryRoom, BooksWaitOverTheStairsAndTheHomesStandEmpty)
{
    int books = 0;
    for (UInt32 i = 0; i < _PEST.Size(); ++i)
        if (_PEST[i].on && _PEST[i].action == bookFRAME_ID) ++books;
    EXPECT_EQ(books, 2);
    EXPECT_EQ(Piece(4, 13, 12), 8352);
    EXPECT_EQ(Piece(4, 15, 12), 8352);
    bool note = false;
    for (UInt32 i = 0; i < _ITEM.Size(); ++i)
        note = note || (_ITEM[i].on && _ITEM[i].message[0] != 0 && CentreX(_ITEM[i].rect) / 32 == 11);
    EXPECT_TRUE(note) << "no note with a text in column 11";
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_TRUE(PutHeroAt(game, 17 * 32 + 16 - 8, 416));
    TapKey(game, kKeyAction);
    EXPECT_TRUE(game.PlayUntil({}, 60, [] { return HERO.actionCode == kCodeKeyboard; }))
        << "the keyboard is not played";
}

// On the gallery, the chain slides the passage aside; through it, the key
// ring gives its keys.
TEST_P(BuiltLibraryRoom, TheGalleryChainOpensThePassageToTheKeyRing)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_EQ(Piece(3, 14, 7), 2632) << "the passage is not shut";
    ASSERT_TRUE(PutHeroAt(game, 390, kGallery));
    TapKey(game, kKeyAction);
    ASSERT_TRUE(game.PlayUntil({}, 120, [] { return Piece(3, 14, 7) == 136; })) << "the chain opened nothing";
    ASSERT_TRUE(game.PlayUntil({}, 120, [] { return !DOOR.on && BuiltGame::HeroStandsStill(); }));
    const SInt8 keys = heroFILE.info.keys;
    ASSERT_TRUE(game.PlayUntil({kKeyRight}, 120, [] { return CentreX(HERO.rect) >= 540; }))
        << "the hero did not get through the passage: he stands at " << CentreX(HERO.rect);
    // Under the ring, facing it.
    ASSERT_TRUE(PutHeroAt(game, 539, kGallery));
    TapKey(game, kKeyAction);
    EXPECT_TRUE(game.PlayUntil({}, 120, [&] { return heroFILE.info.keys > keys; }))
        << "no keys from the ring: the hero stands at " << CentreX(HERO.rect) << ", " << HERO.rect.bottom
        << " in action " << HERO.action;
    EXPECT_NE(Piece(4, 16, 7), 1560) << "the ring still hangs there";
}

// The orb of "Fireball 2"'s ledge, taken and carried in, goes onto the first
// home: the hero file records where the library's extra orb 0 came from.
TEST_P(BuiltLibraryRoom, AnOrbFromTheLedgeGoesOntoAHome)
{
    GoToLevel("Fireball 2"_p, 0, 0);
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_EQ(Piece(4, 2, 2), 8096);
    ASSERT_EQ(Piece(4, 2, 1), 7840);
    ASSERT_TRUE(PutHeroAt(game, 80, 96));
    TapKey(game, kKeyAction);
    ASSERT_TRUE(game.PlayUntil({}, 300, [] { return heroFILE.powers[3] && BuiltGame::HeroStandsStill(); }))
        << "the orb was not taken";
    EXPECT_EQ(Piece(4, 2, 2), 8352);
    GoToLevel("Library"_p, 0, 0);
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_TRUE(PutHeroAt(game, 13 * 32 + 16, 416));
    TapKey(game, kKeyAction);
    ASSERT_TRUE(game.PlayUntil({}, 300, [] { return !heroFILE.powers[3] && BuiltGame::HeroStandsStill(); }))
        << "the orb was not put down";
    Str255 file, room;
    heroFILE.GetExtraOrbLocation(file, room, 0);
    EXPECT_EQ(Text(room), "Fireball 2");
    EXPECT_EQ(Piece(4, 13, 12), 8096);
    EXPECT_EQ(Piece(4, 15, 12), 8352);
}

INSTANTIATE_TEST_SUITE_P(Built, BuiltLibraryRoom, ::testing::Values(0));

// ---- The battlement

class BuiltAirborneRoom : public BuiltRoomTest<int> {
protected:
    const char* Room() const override { return "Airborne"; }
};

// Flags fly on the towers. The wave drops mutants on parachutes and holds
// the exits; the end of the last one raises the gate of the orb's alcove
// and frees the exits.
TEST_P(BuiltAirborneRoom, TheWaveHoldsTheExitsAndItsEndRaisesTheAlcoveGate)
{
    EXPECT_EQ(levelEXTRA.noMarkers, 1);
    EXPECT_GT(levelEXTRA.parachuteCount, 0);
    int flags = 0;
    for (UInt32 i = 0; i < _TRAP.Size(); ++i) flags += _TRAP[i].on && _TRAP[i].action == flagFRAME_ID;
    EXPECT_EQ(flags, 3) << "the towers' flags";
    ASSERT_EQ(Piece(3, 20, 6), 3150) << "the alcove's gate is not down";
    ASSERT_TRUE(game.PlayUntil({}, 600, [] {
        for (UInt32 i = 0; i < _MUTANT.Size(); ++i)
            if (_MUTANT[i].on && _MUTANT[i].action == mutchuteFRAME_ID) return true;
        return false;
    })) << "no mutant came down on a parachute";
    // The way back to the library is held while the wave runs.
    ASSERT_TRUE(PutHeroAt(game, 48, 416));
    game.PlayUntil({kKeyLeft}, 45, [] { return levelNUM != 146; });
    game.HoldKeys({});
    ASSERT_EQ(levelNUM, 146) << "the hero left during the wave";
    // The wave's last mutant explodes: the others gone, the quota spent.
    levelEXTRA.parachuteCount = 0;
    SInt16 last = -1;
    for (UInt32 i = 0; i < _MUTANT.Size(); ++i)
        if (_MUTANT[i].on) {
            if (last >= 0)
                _MUTANT[i].on = 0;
            else
                last = SInt16(i);
        }
    ASSERT_GE(last, 0);
    _MUTANT[UInt32(last)].action = 257;
    mutantNum = last;
    UpdateGenerator_MutantParachute();
    EXPECT_EQ(levelEXTRA.noMarkers, 0);
    EXPECT_TRUE(game.PlayUntil({}, 300, [] { return Piece(3, 20, 6) != 3150 && !DOOR.on; })) << "the gate stayed down";
    EXPECT_EQ(Piece(4, 23, 8), 8096) << "the orb's pedestal";
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_TRUE(PutHeroAt(game, 48, 416));
    EXPECT_TRUE(game.PlayUntil({kKeyLeft}, 300, [] { return levelNUM == 145; })) << "the way back stayed shut";
    game.HoldKeys({});
}

INSTANTIATE_TEST_SUITE_P(Built, BuiltAirborneRoom, ::testing::Values(0));

// ---- The shield's tower

class BuiltShieldRoom : public BuiltRoomTest<int> {
protected:
    const char* Room() const override { return "Shield 2"; }
};

// The storm clouds and the birds are the room's; the hero takes the shield
// from its stand and stands holding it.
TEST_P(BuiltShieldRoom, TheHeroTakesTheShieldFromItsStand)
{
    EXPECT_EQ(levelEXTRA.flyerKind[1], 1) << "no birds";
    ASSERT_EQ(Piece(4, 9, 12), 8360);
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_TRUE(PutHeroAt(game, 9 * 32 + 16 + 16, 416));
    TapKey(game, kKeyAction);
    EXPECT_TRUE(game.PlayUntil({}, 120, [] { return HERO.action == shieldstandFRAME_ID; })) << "no shield in hand";
    EXPECT_EQ(Piece(4, 9, 12), 8358);
    EXPECT_EQ(Piece(4, 9, 11), 8102);
}

// At night the clouds come down dark over the tower; the hero holding the
// shield raises it as one drifts over him (its bolt must find the shield
// raised, or it shocks him), and the lightning gives him the shield power.
TEST_P(BuiltShieldRoom, AtNightTheLightningGivesTheShieldPower)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    heroFILE.powers[0] = 0;
    ASSERT_TRUE(PutHeroAt(game, 9 * 32 + 16 + 16, 416));
    TapKey(game, kKeyAction);
    ASSERT_TRUE(game.PlayUntil({}, 120, [] { return HERO.action == shieldstandFRAME_ID; }));
    // A cloud's bolt takes the raised shield while the cloud's centre lies
    // within 14 px right of the hero's left edge and 26 px left of his right.
    auto cloudComing = [] {
        const SInt16 target = SInt16(CentreX(HERO.rect) - 6);
        for (UInt32 i = 0; i < _CLOUD.Size(); ++i) {
            const SpriteGH& cloud = _CLOUD[i];
            if (!cloud.on || cloud.rect.top != viewRECT.top || cloud.spriteColor.alpha != 32 || cloud.velH == 0)
                continue;
            const SInt32 ahead = (target - CentreX(cloud.rect)) * (cloud.velH > 0 ? 1 : -1);
            if (ahead >= 0 && ahead <= 8 * std::abs(cloud.velH)) return true;
        }
        return false;
    };
    bool given = false;
    for (int frame = 0; frame < 3000 && !given; ++frame) {
        gameTIME.Set(23, 0, 0);
        const bool raise = HERO.action == shieldstandFRAME_ID && cloudComing();
        game.HoldKeys(raise ? std::initializer_list<int>{kKeyAction} : std::initializer_list<int>{});
        game.Frame(&gameSCREEN);
        given = heroFILE.powers[0] != 0;
    }
    game.HoldKeys({});
    EXPECT_TRUE(given) << "no lightning struck the raised shield";
}

INSTANTIATE_TEST_SUITE_P(Built, BuiltShieldRoom, ::testing::Values(0));

// ---- The jump puzzle, the medusa eye and the locked door

class BuiltFireballRoom : public BuiltRoomTest<int> {
protected:
    const char* Room() const override { return "Fireball 2"; }
};

// A platform is laid on the start's block, one beside the floor, and every
// other within a jump (two cells and a row) of another; the chain shows them.
TEST_P(BuiltFireballRoom, TheJumpPuzzleLeadsFromItsStartToTheFloorAndTheChainShowsIt)
{
    EXPECT_EQ(Piece(3, 4, 3), 2600) << "no platform at the start";
    int platforms = 0, onFloorRow = 0;
    for (SInt32 r = 3; r <= 12; ++r)
        for (SInt32 c = 4; c <= 16; c += 2)
            if (Piece(3, c, r) == 2600) {
                ++platforms;
                if (r == 12) ++onFloorRow;
                EXPECT_EQ(Piece(3, c + 1, r), 2601);
                bool near = r == 3 && c == 4;
                for (SInt32 dr : {-1, 1})
                    for (SInt32 dc : {-2, 2}) near = near || Piece(3, c + dc, r + dr) == 2600;
                for (SInt32 dc : {-4, 4}) near = near || Piece(3, c + dc, r) == 2600;
                EXPECT_TRUE(near) << "the platform at (" << c << ", " << r << ") is out of reach";
            }
    EXPECT_GE(platforms, 5);
    EXPECT_EQ(onFloorRow, 1) << "the path does not come down beside the floor once";
    EXPECT_EQ(mac::ReporterCount(), 0) << "the room build reported a fault";
    // The medusa eye under the ceiling is awake.
    bool medusa = false;
    for (UInt32 i = 0; i < _EYE.Size(); ++i) medusa = medusa || (_EYE[i].on && _EYE[i].action == medusaFRAME_ID);
    EXPECT_TRUE(medusa);
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_TRUE(PutHeroAt(game, 18 * 32 + 6, 416));
    TapKey(game, kKeyAction);
    EXPECT_TRUE(game.PlayUntil({}, 120, [] { return Piece(3, 4, 3) == 2856; })) << "the chain showed nothing";
}

// Whatever the seed and the skill, the walk through the field comes down to
// the floor without a fault (a fault alerts and marks where it stopped).
TEST_P(BuiltFireballRoom, EverySeedAndSkillLaysAWholePath)
{
    for (SInt8 skill = 0; skill < kNumSkills; ++skill)
        for (UInt32 seed = 1; seed <= 60; ++seed) {
            heroFILE.skill = skill;
            mainSEED = seed * 7919u;
            mac::ReporterReset();
            GoToLevel("Fireball 2"_p, 0, 0);
            int low = 0;
            for (SInt32 c = 4; c <= 16; c += 2) low += Piece(3, c, 12) == 2600;
            ASSERT_EQ(mac::ReporterCount(), 0) << "skill " << int(skill) << " seed " << mainSEED;
            ASSERT_EQ(low, 1) << "skill " << int(skill) << " seed " << mainSEED;
        }
}

// The room build bars the door; with a key the hero unlocks it, opens it and
// goes through into the save room, arriving at its door.
TEST_P(BuiltFireballRoom, AKeyOpensTheLockedDoorIntoTheSaveRoom)
{
    ASSERT_EQ(Piece(4, 21, 11), 2954) << "the door is not barred";
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    heroFILE.info.keys = 1;
    ASSERT_TRUE(PutHeroAt(game, 21 * 32 + 28, 416));
    TapKey(game, kKeyAction);
    ASSERT_TRUE(game.PlayUntil({}, 300, [] { return Piece(4, 21, 11) != 2954 && !DOOR.on && !BOLT.on; }))
        << "the lock stayed shut";
    EXPECT_EQ(heroFILE.info.keys, 0);
    // In the doorway, the up key.
    ASSERT_TRUE(PutHeroAt(game, 21 * 32, 416));
    ASSERT_TRUE(game.PlayUntil({kKeyUp}, 300, [] { return levelNUM == 172; })) << "the door led nowhere";
    game.HoldKeys({});
    EXPECT_EQ(Text(levelNAME), "Ante Room lll");
    EXPECT_NEAR(CentreX(HERO.rect), 11 * 32, 32) << "the hero did not arrive at the save room's door";
}

INSTANTIATE_TEST_SUITE_P(Built, BuiltFireballRoom, ::testing::Values(0));

// ---- The save room

class BuiltSaveRoom : public BuiltRoomTest<int> {
protected:
    const char* Room() const override { return "Ante Room lll"; }
};

// Shut by day; at midnight the gate swings open onto the elixir's alcove.
TEST_P(BuiltSaveRoom, TheMoonGateOpensAtMidnight)
{
    gameTIME.Set(12, 0, 0);
    ASSERT_TRUE(game.PlayUntil({}, 120, [] { return Piece(3, 4, 10) == 5852 && !DOOR.on; }))
        << "the gate is open by day";
    gameTIME.Set(0, 5, 0);
    EXPECT_TRUE(game.PlayUntil({}, 120, [] { return Piece(3, 3, 10) == 5855 && !DOOR.on; })) << "the gate stayed shut";
    EXPECT_EQ(Piece(3, 5, 11), 0);
}

INSTANTIATE_TEST_SUITE_P(Built, BuiltSaveRoom, ::testing::Values(0));

// A spare crossbow lies on the save room's floor between the moon gate and
// the door (cell (7, 12)), shown only once the hero has won one from a
// shattered guard in the hall beyond. The parameter: whether he has.
class BuiltSpareCrossbow : public BuiltRoomTest<UInt8> {
protected:
    const char* Room() const override { return "Ante Room lll"; }
    void TearDown() override
    {
        heroFILE.gotCrossbow = 0;
        BuiltRoomTest<UInt8>::TearDown();
    }
};

TEST_P(BuiltSpareCrossbow, LiesInTheSaveRoomOnceTheHeroHasWonOne)
{
    heroFILE.gotCrossbow = GetParam();
    GoToLevel("Ante Room lll"_p, 0, 0);
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    int crossbows = 0;
    for (UInt32 i = 0; i < _WEAP.Size(); ++i)
        if (_WEAP[i].on && _WEAP[i].action == crossbowFRAME_ID) {
            ++crossbows;
            EXPECT_EQ(CentreX(_WEAP[i].rect) / 32, 7);
            EXPECT_EQ(_WEAP[i].onFloor, 1);
        }
    EXPECT_EQ(crossbows, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Built, BuiltSpareCrossbow, ::testing::Values(UInt8(0), UInt8(1)));

}  // namespace built_library

#endif

}  // namespace
