// The service wing of the built castle, played from the built data: the
// "Kitchen" (177), the "Brewery" (143) and the save room "Ante Room" (160),
// joined side by side along their ground floors. The hero walks each way
// through their side exits and arrives where the next room's exit marker
// stands; the henchmen stand by their piles and throw, the cook throws his
// knives, a brewery man takes up the mace at his feet, the sliding mutants
// come down in the brewery and walking ones in the kitchen, a jump clears
// the brewery's pit and a fall through it lands in the kitchen, both
// galleries are reached by their stairs, and the save room saves the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/rooms/Levels.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/Events.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {
namespace servicewing {

#if defined(GH3_DATA_FOLDER)

constexpr int kKeyLeft = mac::scan::A, kKeyRight = mac::scan::D, kKeyUp = mac::scan::W, kKeyJump = mac::scan::Space;
constexpr SInt16 kKitchen = 177, kBrewery = 143, kAnteRoom = 160;
constexpr SInt16 kGroundFloor = 416;  // the ground floor's surface (row 13)
constexpr SInt16 kGallery = 292;      // the galleries' surface (the landing pieces of row 9)

std::string Where()
{
    return "room " + std::to_string(levelNUM) + ", hero x " + std::to_string(CentreX(HERO.rect)) + " feet " +
           std::to_string(HERO.rect.bottom) + " action " + std::to_string(HERO.action);
}

std::string PString(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The hero put down standing at x on the floor whose surface is `feet`,
// his collision rect with him.
void PutHero(SInt16 x, SInt16 feet)
{
    const SInt16 dh = SInt16(x - CentreX(HERO.rect)), dv = SInt16(feet - HERO.rect.bottom);
    OffsetSprite(HERO, dh, dv);
    mac::OffsetRect(&HERO.realRect, dh, dv);
}

// The rooms' throwers, what they throw and hold, and the mutants with
// their generators switched off.
void SwitchOffCreatures()
{
    for (UInt32 i = 0; i < _HENCH.Size(); ++i) _HENCH[i].on = 0;
    for (UInt32 i = 0; i < _BOULD.Size(); ++i) _BOULD[i].on = 0;
    for (UInt32 i = 0; i < _MUTANT.Size(); ++i) _MUTANT[i].on = 0;
    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
    for (UInt32 i = 0; i < _WEAP.Size(); ++i) _WEAP[i].on = 0;
}

template <typename Pool, typename Test>
int CountOn(Pool& pool, Test test)
{
    int n = 0;
    for (UInt32 i = 0; i < pool.Size(); ++i)
        if (pool[i].on && test(pool[i])) ++n;
    return n;
}

std::string NameOf(const char* room)
{
    std::string name;
    for (const char* c = room; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

// ---------------------------------------------------------------------------
// The side exits: from a few pixels inside one room's edge, walking out, the
// hero comes into the next room standing on its ground floor by the exit
// marker of the side he came in by.

struct SideWalk {
    const char* room;
    int key;          // the way he walks
    SInt16 toRoom;    // where he must arrive
    bool arriveLeft;  // at the next room's left side (else its right)
};

const SideWalk kSideWalks[] = {
    {"Kitchen", kKeyRight, kBrewery, true},
    {"Brewery", kKeyLeft, kKitchen, false},
    {"Brewery", kKeyRight, kAnteRoom, true},
    {"Ante Room", kKeyLeft, kBrewery, false},
};

class BuiltServiceWingExitTest : public BuiltRoomTest<SideWalk> {
protected:
    const char* Room() const override { return GetParam().room; }
};

TEST_P(BuiltServiceWingExitTest, WalkingOutArrivesByTheNextRoomsExitMarker)
{
    const SideWalk& w = GetParam();
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    const SInt16 right = mainLEVEL.bounds.right;
    PutHero(w.key == kKeyRight ? SInt16(right - 48) : SInt16(48), kGroundFloor);
    ASSERT_TRUE(game.PlayUntil({w.key}, 300, [&] { return levelNUM == w.toRoom; })) << Where();
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_EQ(HERO.rect.bottom, kGroundFloor) << Where();
    const SInt16 x = CentreX(HERO.rect), width = mainLEVEL.bounds.right;
    // Within the two cells by the exit, where nothing dangerous stands.
    if (w.arriveLeft)
        EXPECT_LT(x, 96) << Where();
    else
        EXPECT_GT(x, width - 96) << Where();
}

INSTANTIATE_TEST_SUITE_P(Rooms, BuiltServiceWingExitTest, ::testing::ValuesIn(kSideWalks),
                         [](const ::testing::TestParamInfo<SideWalk>& info) {
                             return NameOf(info.param.room) + (info.param.key == kKeyRight ? "Right" : "Left");
                         });

// ---------------------------------------------------------------------------
// Each room as it is entered: its exits, its music, its creatures.

class BuiltServiceWingRoomTest : public BuiltRoomTest<const char*> {
protected:
    const char* Room() const override { return GetParam(); }
    // The henchman made from `stamp`, or null.
    static Henchman* HenchmanFrom(UInt16 stamp)
    {
        for (UInt32 i = 0; i < _HENCH.Size(); ++i)
            if (_HENCH[i].on && _HENCH[i].markerPiece == stamp) return &_HENCH[i];
        return nullptr;
    }
    // The room's one mutant generator of the type, with two mutants for a
    // novice or a beginner, three at skill 2, four at skill 3.
    static void ExpectMutantGenerator(SInt16 type)
    {
        int made = 0;
        for (UInt32 i = 0; i < _GENER.Size(); ++i)
            if (_GENER[i].enabled && _GENER[i].spawnType == type) {
                ++made;
                EXPECT_EQ(_GENER[i].maxCount, std::max(2, 1 + heroFILE.SkillLevel())) << "type " << type;
            }
        EXPECT_EQ(made, 1) << "type " << type;
    }
    static int Rolling(SInt16 action)
    {
        return CountOn(_BOULD, [&](const SpriteGH& o) { return o.action == action && o.velH != 0; });
    }
};

TEST_P(BuiltServiceWingRoomTest, ItsExitsMusicAndCreatures)
{
    const std::string room = GetParam();
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    const std::string music = PString(mainMUSIC.name);
    if (room == "Kitchen") {
        EXPECT_EQ(levelNUM, kKitchen);
        // J3: its left side leads to the courtyard.
        EXPECT_EQ(levelEXTRA.sideExit[0], 176);
        EXPECT_EQ(levelEXTRA.sideExit[1], kBrewery);
        EXPECT_EQ(music, "Castle.ogg");
        Henchman* cook = HenchmanFrom(1288);
        Henchman* brewer = HenchmanFrom(1032);
        ASSERT_NE(cook, nullptr);
        ASSERT_NE(brewer, nullptr);
        EXPECT_EQ(cook->kind, 4);
        EXPECT_EQ(cook->lookup, henchTABLE[2]);
        EXPECT_NEAR(cook->rect.bottom, kGallery, 1) << "the cook is not on his gallery";
        EXPECT_EQ(brewer->kind, 3);
        EXPECT_EQ(brewer->lookup, henchTABLE[1]);
        EXPECT_NEAR(brewer->rect.bottom, kGroundFloor, 1);
        // The mace lies at the brewery man's feet, on the floor.
        EXPECT_EQ(CountOn(_WEAP, [](const Weapon& w) { return w.action == maceFRAME_ID && !w.MasterSprite(); }), 1);
        // Knives fly from the gallery; barrels from the store.
        bool knife = false, barrel = false;
        game.PlayUntil({}, 400, [&] {
            knife = knife || CountOn(_WEAP, [](const Weapon& w) {
                                 return w.action == knifeFRAME_ID && w.marked && !w.MasterSprite();
                             }) > 0;
            barrel = barrel || Rolling(barrelFRAME_ID) > 0;
            return knife && barrel;
        });
        EXPECT_TRUE(knife) << "the cook threw no knife";
        EXPECT_TRUE(barrel) << "the brewery man threw no barrel";
        // Walking mutants come out under the stairs.
        ExpectMutantGenerator(mutwalkFRAME_ID);
        EXPECT_TRUE(game.PlayUntil({}, 200, [] { return CountOn(_MUTANT, [](const SpriteGH&) { return true; }) > 0; }))
            << "no walking mutant came";
        // The hero near him on the ground floor: he takes up the mace.
        PutHero(SInt16(CentreX(brewer->rect) - 150), kGroundFloor);
        EXPECT_TRUE(game.PlayUntil({}, 200, [&] { return brewer->weapon && brewer->weapon->action == maceFRAME_ID; }))
            << "the brewery man never took up the mace: action " << brewer->action;
    } else if (room == "Brewery") {
        EXPECT_EQ(levelNUM, kBrewery);
        EXPECT_EQ(levelEXTRA.sideExit[0], kKitchen);
        EXPECT_EQ(levelEXTRA.sideExit[1], kAnteRoom);
        EXPECT_EQ(PString(levelEXTRA.fallRoom), "Kitchen");
        EXPECT_EQ(music, "Underground.ogg");
        Henchman* rock = HenchmanFrom(1543);
        Henchman* brewer = HenchmanFrom(1544);
        ASSERT_NE(rock, nullptr);
        ASSERT_NE(brewer, nullptr);
        EXPECT_EQ(rock->kind, 1);
        EXPECT_EQ(rock->lookup, henchTABLE[0]);
        EXPECT_FALSE(rock->lobBoulders);
        EXPECT_NEAR(rock->rect.bottom, kGroundFloor, 1);
        EXPECT_EQ(brewer->kind, 3);
        EXPECT_EQ(brewer->lookup, henchTABLE[3]);
        EXPECT_TRUE(brewer->lobBoulders);
        EXPECT_NEAR(brewer->rect.bottom, kGallery, 1) << "the brewery man is not on his gallery";
        ExpectMutantGenerator(mutslideFRAME_ID);
        bool boulder = false, barrel = false, slider = false;
        game.PlayUntil({}, 400, [&] {
            boulder = boulder || Rolling(boulderFRAME_ID) > 0;
            barrel = barrel || Rolling(barrelFRAME_ID) > 0;
            slider = slider || CountOn(_MUTANT, [](const SpriteGH& m) { return m.action == mutslideFRAME_ID; }) > 0;
            return boulder && barrel && slider;
        });
        EXPECT_TRUE(boulder) << "the rock henchman threw no boulder";
        EXPECT_TRUE(barrel) << "the brewery man threw no barrel";
        EXPECT_TRUE(slider) << "no sliding mutant came";
    } else {
        EXPECT_EQ(levelNUM, kAnteRoom);
        EXPECT_EQ(levelEXTRA.sideExit[0], kBrewery);
        // J4: its right side leads to the generator room.
        EXPECT_EQ(levelEXTRA.sideExit[1], 163);
        EXPECT_EQ(music, "Ante Room.ogg");
        // A quiet room: nothing in it moves against the hero.
        EXPECT_EQ(CountOn(_HENCH, [](const Henchman&) { return true; }), 0);
        EXPECT_EQ(CountOn(_MUTANT, [](const SpriteGH&) { return true; }), 0);
        EXPECT_EQ(CountOn(_BOSS, [](const Boss&) { return true; }), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, BuiltServiceWingRoomTest, ::testing::Values("Kitchen", "Brewery", "Ante Room"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return NameOf(info.param); });

// ---------------------------------------------------------------------------
// The galleries: from the foot of the stairs, up to the gallery.

struct Gallery {
    const char* room;
    SInt16 footX;  // on the ground floor by the stairs' foot
    int toTop;     // the way up the stairs
    SInt16 topX;   // past this (in the way up) he stands on the gallery
};

const Gallery kGalleries[] = {
    {"Kitchen", 470, kKeyLeft, 250},
    {"Brewery", 300, kKeyRight, 500},
};

class BuiltServiceWingGalleryTest : public BuiltRoomTest<Gallery> {
protected:
    const char* Room() const override { return GetParam().room; }
};

bool OnStairs()
{
    return HERO.action == downstairFRAME_ID || HERO.action == upstairFRAME_ID;
}

TEST_P(BuiltServiceWingGalleryTest, TheStairsLeadUpToIt)
{
    const Gallery& g = GetParam();
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    // The stairs' own walk: the room's throwers and mutants, who would knock
    // him off them, are gone.
    SwitchOffCreatures();
    PutHero(g.footX, kGroundFloor);
    ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << Where();
    ASSERT_TRUE(game.PlayUntil({kKeyUp, g.toTop}, 120, OnStairs)) << "the walk up never started: " << Where();
    ASSERT_TRUE(game.PlayUntil({kKeyUp}, 600, [] { return !OnStairs(); })) << "the walk up never ended: " << Where();
    EXPECT_EQ(HERO.rect.bottom, kGallery) << Where();
    const SInt16 x = CentreX(HERO.rect);
    EXPECT_TRUE(g.toTop == kKeyLeft ? x < g.topX : x > g.topX) << Where();
    EXPECT_GE(WallPixel(mainLEVEL, x, kGallery), 140) << "not on the gallery: " << Where();
}

INSTANTIATE_TEST_SUITE_P(Rooms, BuiltServiceWingGalleryTest, ::testing::ValuesIn(kGalleries),
                         [](const ::testing::TestParamInfo<Gallery>& info) { return NameOf(info.param.room); });

// ---------------------------------------------------------------------------
// The brewery's pit and the save room.

class BuiltServiceWingWalkTest : public BuiltRoomTest<const char*> {
protected:
    const char* Room() const override { return GetParam(); }
};

TEST_P(BuiltServiceWingWalkTest, APitFallLandsInTheKitchenAndTheAnteRoomSaves)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    // Over the pit (columns 6 and 7) he falls out of the room's bottom. (A
    // hero who falls alive keeps his lives: only a hero no longer alive
    // loses one.)
    const SInt8 lives = heroFILE.info.currentLives;
    PutHero(7 * 32, kGroundFloor);
    ASSERT_TRUE(game.PlayUntil({}, 200, [] { return levelNUM == kKitchen; })) << "no fall to the kitchen: " << Where();
    ASSERT_TRUE(game.PlayUntil({}, 200, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_LE(heroFILE.info.currentLives, lives);
    // At the kitchen's start, by its left exit, under the gallery.
    EXPECT_LT(CentreX(HERO.rect), 4 * 32) << Where();
    EXPECT_EQ(HERO.rect.bottom, kGroundFloor) << Where();

    // Out of the kitchen's right side into the brewery, and out of its right
    // side into the save room, which saves the game.
    PutHero(SInt16(mainLEVEL.bounds.right - 48), kGroundFloor);
    ASSERT_TRUE(game.PlayUntil({kKeyRight}, 300, [] { return levelNUM == kBrewery; })) << Where();
    PutHero(SInt16(mainLEVEL.bounds.right - 48), kGroundFloor);
    ASSERT_TRUE(game.PlayUntil({kKeyRight}, 300, [] { return levelNUM == kAnteRoom; })) << Where();
    EXPECT_TRUE(IsLevel(kAnteRoom));
    ASSERT_TRUE(game.PlayUntil({}, 600, [&] { return gameSAVE == 0 && heroFILE.info.currentLives >= lives; }))
        << "the save room never saved: save " << int(gameSAVE) << " lives " << int(heroFILE.info.currentLives);
}

// Walking right from the brewery's start, a jump taken just before the pit
// clears it: he lands on the floor beyond, still in the brewery.
TEST_P(BuiltServiceWingWalkTest, AJumpClearsThePit)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    // The pit's own test: the throwers and mutants, who would knock him
    // down on his way, are gone.
    SwitchOffCreatures();
    ASSERT_TRUE(game.PlayUntil({kKeyRight}, 120, [] { return CentreX(HERO.rect) >= 5 * 32 + 8; })) << Where();
    ASSERT_TRUE(game.PlayUntil({kKeyRight, kKeyJump}, 30, [] { return HERO.rect.bottom < kGroundFloor - 8; }))
        << "he never jumped: " << Where();
    ASSERT_TRUE(game.PlayUntil({kKeyRight}, 120, [] {
        return HERO.rect.bottom == kGroundFloor || levelNUM != kBrewery;
    })) << Where();
    EXPECT_EQ(levelNUM, kBrewery) << "he fell through the pit";
    EXPECT_GE(CentreX(HERO.rect), 8 * 32) << "he landed short of the pit's far side: " << Where();
}

INSTANTIATE_TEST_SUITE_P(Rooms, BuiltServiceWingWalkTest, ::testing::Values("Brewery"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return NameOf(info.param); });

// ---------------------------------------------------------------------------
// The items lying on the galleries: each comes to life where its marker
// stands, on its gallery.

struct PlacedItem {
    const char* room;
    SInt32 column;
    UInt8 kind;  // the item's marker: 4 poison, 7 the flying machine's gas
};

const PlacedItem kPlacedItems[] = {
    {"Brewery", 21, 4},
    {"Kitchen", 2, 7},
};

class BuiltServiceWingItemTest : public BuiltRoomTest<PlacedItem> {
protected:
    const char* Room() const override { return GetParam().room; }
};

TEST_P(BuiltServiceWingItemTest, TheGallerysItemLiesOnIt)
{
    const PlacedItem& p = GetParam();
    ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_EQ(CountOn(_ITEM,
                      [&](const ItemGH& item) {
                          return item.kind == p.kind && CentreX(item.rect) / 32 == p.column &&
                                 item.rect.bottom <= kGallery && item.rect.bottom > kGallery - 32;
                      }),
              1);
}

INSTANTIATE_TEST_SUITE_P(Rooms, BuiltServiceWingItemTest, ::testing::ValuesIn(kPlacedItems),
                         [](const ::testing::TestParamInfo<PlacedItem>& info) { return NameOf(info.param.room); });

#endif

}  // namespace servicewing
}  // namespace
