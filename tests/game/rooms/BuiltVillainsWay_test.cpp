// The villain's way, played from the built data: "Great Hall" lets the
// villain's guards out of its guard door and shows the sword only to a hero
// who has beaten the villain; "Grand Stairway" holds the torches on their
// posts and, at its gallery's far end, the boss eye guarding the body armour;
// the hero climbs from its way in to the gallery and goes through the door
// there into "Morvask's Throne Room"; the throne room's item dispenser stands
// ready for the fight and the villain sits on his throne there, and the
// prince's ship bobs in "The End".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "game/bosses/Villain.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {
namespace villainsway {

#if defined(GH3_DATA_FOLDER)

constexpr int kRight = mac::scan::D, kUp = mac::scan::W, kDown = mac::scan::S, kAction = mac::scan::Q;
// The ground floor's and the stairway gallery's surfaces.
constexpr SInt16 kFloor = 13 * 32, kGallery = 9 * 32 + 4;
// The stairway's door to the throne room: columns 17 and 18 of the gallery.
constexpr SInt16 kStairDoorX = 17 * 32 + 32;

std::string Where()
{
    std::string name(reinterpret_cast<const char*>(levelNAME) + 1, levelNAME[0]);
    return "\"" + name + "\" hero x " + std::to_string(CentreX(HERO.rect)) + " feet " +
           std::to_string(HERO.rect.bottom) + " action " + std::to_string(HERO.action);
}

bool InRoom(const char* name)
{
    return std::string(reinterpret_cast<const char*>(levelNAME) + 1, levelNAME[0]) == name;
}

bool OnStairs()
{
    return HERO.action == downstairFRAME_ID || HERO.action == upstairFRAME_ID;
}

template <typename Pool, typename Test>
int Count(Pool& pool, Test test)
{
    int n = 0;
    for (UInt32 i = 0; i < pool.Size(); ++i)
        if (pool[i].on && test(pool[i])) ++n;
    return n;
}

int LooseSwords()
{
    return Count(_WEAP, [](const Weapon& w) { return w.action == swordFRAME_ID && !w.MasterSprite(); });
}

class VillainsWay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(GH3_DATA_FOLDER) + "/GH3 Levels"))
            GH3_MISSING() << "no built data at " << GH3_DATA_FOLDER;
        // The villain's and the prince's sheets are made by the throne room
        // and the ending's rooms: put back when the test ends.
        savedVillain = morvaskPMAP;
        savedPrince = aldousPMAP;
        morvaskPMAP = nullptr;
        ASSERT_TRUE(game.Boot(GH3_DATA_FOLDER));
    }
    void TearDown() override
    {
        heroFILE.gotSword = heroFILE.gotCrossbow = 0;
        storyMODE = letterboxOn = 0;
        mvStartStory = mvEndStory = 0;
        inputsLOCK = 0;
        game.Shutdown();
        if (morvaskPMAP) DestroyPixMap(&morvaskPMAP);
        morvaskPMAP = savedVillain;
        aldousPMAP = savedPrince;
    }

    void Enter(const char* room)
    {
        game.EnterRoom(room);
        ASSERT_TRUE(InRoom(room)) << Where();
        ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    }
    template <typename Done>
    bool Play(std::initializer_list<int> keys, int limit, Done done)
    {
        return game.PlayUntil(keys, limit, done);
    }

    BuiltGame game;
    mac::PixMapHandle savedVillain = nullptr, savedPrince = nullptr;
};

TEST_F(VillainsWay, TheGreatHallsGuardDoorLetsTheVillainsGuardsOutAndItsSwordWaitsForTheVillainsDefeat)
{
    Enter("Great Hall");
    EXPECT_EQ(mainLEVEL.sizeX, 32);
    EXPECT_EQ(HERO.rect.bottom, kFloor) << Where();
    // The guard on the floor wears the villain's colours; the door in the
    // floor's right part is a generator of the villain's guards.
    EXPECT_EQ(Count(_GUARD, [](const SpriteGH& g) { return g.lookup == mvguardTABLE; }), 1);
    int doors = 0;
    for (UInt32 i = 0; i < _GENER.Size(); ++i) {
        const Generator& g = _GENER[i];
        if (!g.enabled || g.spawnType != guardwalkFRAME_ID) continue;
        ++doors;
        EXPECT_EQ(g.doorTable, mvguardTABLE);
        EXPECT_EQ(g.pointH / 32, 21);
        EXPECT_GE(g.maxCount, 1);
    }
    EXPECT_EQ(doors, 1);
    // The door lets a guard out within a few seconds.
    EXPECT_TRUE(Play({}, 600, [] { return Count(_GUARD, [](const SpriteGH&) { return true; }) >= 2; }))
        << "no guard came out of the door";
    // The candelabra's pieces, which light at Christmas.
    for (SInt16 column : {4, 11, 19, 26}) EXPECT_EQ(mainLEVEL.GetPiece(4, 9 * 32 + column), 8830) << column;
    EXPECT_EQ(LooseSwords(), 0) << "the sword shows before the villain is beaten";

    // Once he has beaten the villain the sword lies on its altar; once a
    // guard has dropped a crossbow, another lies on the altar at the right.
    heroFILE.gotSword = heroFILE.gotCrossbow = 1;
    GoToLevel("Great Hall"_p, 0, 0);
    ASSERT_TRUE(Play({}, 120, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_EQ(LooseSwords(), 1);
    OffsetSprite(HERO, SInt16(18 * 32 - CentreX(HERO.rect)), 0);
    EXPECT_TRUE(Play({}, 120, [] {
        return Count(_WEAP, [](const Weapon& w) { return w.action == crossbowFRAME_ID && !w.MasterSprite(); }) == 1;
    })) << "no crossbow";
}

TEST_F(VillainsWay, TheGrandStairwaysBossEyeGuardsTheArmourAtTheGallerysFarEnd)
{
    Enter("Grand Stairway");
    EXPECT_EQ(mainLEVEL.sizeX, 40);
    EXPECT_EQ(HERO.rect.bottom, kGallery) << "the start is not on the gallery: " << Where();
    // By the door, the far end is out of view: the eye waits there.
    EXPECT_EQ(Count(_EYE, [](const SpriteGH&) { return true; }), 0) << "the eye comes out at the door";
    // Walked along the gallery, the eye comes out and the armour shows.
    ASSERT_TRUE(Play({kRight}, 200, [] { return Count(_EYE, [](const SpriteGH& e) { return e.kind == 2; }) == 1; }))
        << "no boss eye: " << Where();
    EXPECT_EQ(Count(_ITEM, [](const ItemGH& i) { return i.action == armorFRAME_ID && i.frameIndex == 1; }), 1)
        << "no body armour";
    // The torch posts: the room build puts a torch over each.
    for (SInt16 column : {4, 22, 30}) {
        bool post = false;
        for (SInt16 row = 5; row <= 9; ++row) post |= mainLEVEL.GetPiece(4, row * 40 + column) == 19430;
        EXPECT_TRUE(post) << column;
    }
    EXPECT_GE(Count(_TORCH, [](const SpriteGH&) { return true; }), 2) << "the posts' torches do not burn";
}

// The old throne at the gallery's far end holds the armour; the chain under
// the gallery knocks one of its five supports away at each pull, and with the
// fifth the throne topples and crumbles and the armour drops from it.
TEST_F(VillainsWay, TheOldThronesChainKnocksItsSupportsAwayUntilItTopplesAndDropsTheArmour)
{
    Enter("Grand Stairway");
    ASSERT_TRUE(CHAND.active) << "no throne";
    EXPECT_EQ(CHAND.state[0], 31);
    // At the chain, under the gallery: the eye comes out there; its volleys
    // are held off (the chain is what this test is about).
    OffsetSprite(HERO, SInt16(31 * 32 + 16 - CentreX(HERO.rect)), SInt16(kFloor - HERO.rect.bottom));
    ASSERT_TRUE(Play({}, 60, BuiltGame::HeroStandsStill)) << Where();
    auto armour = [] {
        for (UInt32 i = 0; i < _ITEM.Size(); ++i)
            if (_ITEM[i].on && _ITEM[i].action == armorFRAME_ID) return &_ITEM[i];
        return static_cast<ItemGH*>(nullptr);
    };
    ASSERT_TRUE(Play({}, 120, [&] { return armour() != nullptr; })) << "no armour: " << Where();
    EXPECT_EQ(armour()->held, 1) << "the armour does not sit on the throne";
    for (UInt32 i = 0; i < _EYE.Size(); ++i)
        if (_EYE[i].on && _EYE[i].kind == 2) _EYE[i].timer2 = 30000;
    for (UInt32 i = 0; i < _FIRE.Size(); ++i)
        if (_FIRE[i].on && _FIRE[i].lookup == bossEyeTABLE[0]) _FIRE[i].on = 0;
    auto knocked = [] {
        int n = 0;
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) n += mainLEVEL.GetPiece(3, cell) == 13619;
        return n;
    };
    for (int pull = 1; pull <= 5; ++pull) {
        ASSERT_TRUE(Play({}, 240, [] { return BuiltGame::HeroStandsStill() && !SWITCH.on; })) << pull << Where();
        ASSERT_TRUE(Play({kAction}, 20, [] { return HERO.action == pullchainFRAME_ID; })) << pull << Where();
        ASSERT_TRUE(Play({}, 240, [&] { return knocked() == pull || (pull == 5 && CHAND.state[0] != 31); }))
            << "pull " << pull << " knocked " << knocked();
    }
    EXPECT_TRUE(Play({}, 900, [&] { return armour() && armour()->held == 0; })) << "the armour stays up";
    EXPECT_TRUE(Play({}, 900, [] { return !CHAND.active; })) << "the throne never fell";
}

TEST_F(VillainsWay, TheGrandStairwayClimbsFromItsWayInToTheThroneRoomsDoor)
{
    Enter("Grand Stairway");
    // From the way in on the ground floor up the stairs, along the gallery
    // to the door.
    OffsetSprite(HERO, SInt16(2 * 32 - CentreX(HERO.rect)), SInt16(kFloor - HERO.rect.bottom));
    ASSERT_TRUE(Play({}, 60, BuiltGame::HeroStandsStill)) << Where();
    ASSERT_TRUE(Play({kUp, kRight}, 240, OnStairs)) << "the stairs never started: " << Where();
    ASSERT_TRUE(Play({kUp}, 600, [] { return !OnStairs(); })) << Where();
    ASSERT_TRUE(Play({}, 60, BuiltGame::HeroStandsStill)) << Where();
    ASSERT_EQ(HERO.rect.bottom, kGallery) << "not on the gallery: " << Where();
    ASSERT_TRUE(Play({kRight}, 400, [] { return CentreX(HERO.rect) >= kStairDoorX - 4; })) << Where();
    ASSERT_TRUE(Play({}, 60, BuiltGame::HeroStandsStill)) << Where();
    // Up until he turns to the door, then let go: held on, it would take him
    // back through the throne room's door.
    ASSERT_TRUE(Play({kUp}, 30, [] { return HERO.action == turnbackFRAME_ID; })) << Where();
    ASSERT_TRUE(Play({}, 300, [] { return InRoom("Morvask's Throne Room"); })) << Where();
    ASSERT_TRUE(Play({}, 240, BuiltGame::HeroStandsStill)) << Where();
    // He comes out of the throne room's door, between its chains.
    EXPECT_LE(CentreX(HERO.rect), 3 * 32) << Where();
    // The item dispenser waits for the fight in a generator of its own.
    int dispensers = 0;
    for (UInt32 i = 0; i < _GENER.Size(); ++i)
        if (_GENER[i].enabled && _GENER[i].stamp == 13360) ++dispensers;
    EXPECT_EQ(dispensers, 1);
}

// The game view drawn into the game's picture, its pixels row by row.
std::vector<UInt16> DrawnView()
{
    DrawGameView();
    std::vector<UInt16> pixels;
    const Rect& r = (*buildPMAP)->bounds;
    for (SInt16 y = r.top; y < r.bottom; ++y) {
        const auto* row = reinterpret_cast<const UInt16*>(mac::GetPixBaseAddr(buildPMAP) +
                                                          SInt32(y - r.top) * mac::GetPixRowBytes(buildPMAP));
        pixels.insert(pixels.end(), row, row + (r.right - r.left));
    }
    return pixels;
}

// Seated in his throne room, the villain sits on his throne: it stands on
// the floor under its canopy, its seat and its step under him, where the
// bare wall showed.
TEST_F(VillainsWay, TheVillainSitsOnHisThroneUnderItsCanopy)
{
    Enter("Morvask's Throne Room");
    // A key ends the opening story once told, and its bars go.
    for (int tries = 0; tries < 40 && (storyMODE || letterboxOn); ++tries) {
        Play({}, 30, [] { return false; });
        Play({kDown}, 2, [] { return false; });
    }
    ASSERT_TRUE(Play({}, 120, [] { return !storyMODE && !letterboxOn; })) << "the opening story goes on";
    ASSERT_TRUE(MORVASK.on && !MORVASK.marked) << "the villain is not seated";
    ASSERT_NE(mvthronePMAP, nullptr) << "the throne's sheet is not loaded";
    const std::vector<UInt16> seated = DrawnView();
    mac::PixMapHandle sheet = mvthronePMAP;
    mvthronePMAP = nullptr;
    const std::vector<UInt16> bare = DrawnView();
    mvthronePMAP = sheet;
    const Rect& room = mainLEVEL.viewRect;
    const SInt16 width = SInt16((*buildPMAP)->bounds.right - (*buildPMAP)->bounds.left);
    // The pixels of a room rect that the throne changes.
    auto changed = [&](SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) {
        int n = 0;
        for (SInt16 y = top; y < bottom; ++y)
            for (SInt16 x = left; x < right; ++x) {
                const SInt32 at = SInt32(y - room.top + viewRECT.top) * width + (x - room.left + viewRECT.left);
                n += seated[std::size_t(at)] != bare[std::size_t(at)];
            }
        return n;
    };
    const Rect& mv = MORVASK.rect;
    // His seat, under his thighs (17 px over the floor), and the step under
    // the throne and his feet.
    EXPECT_GT(changed(SInt16(mv.left + 18), SInt16(mv.bottom - 17), SInt16(mv.left + 30), SInt16(mv.bottom - 13)), 30)
        << "nothing under his seat";
    EXPECT_GT(changed(SInt16(mv.left + 4), SInt16(mv.bottom - 6), SInt16(mv.left + 28), mv.bottom), 72)
        << "nothing under the throne";
}

TEST_F(VillainsWay, ThePrincesShipBobsOnTheSeaInTheEnd)
{
    Enter("The End");
    const int ships = Count(_BOSSPOW, [](const SpriteGH& s) { return s.action == shipsideFRAME_ID; });
    EXPECT_EQ(ships, 1);
}

#endif

}  // namespace villainsway
}  // namespace
