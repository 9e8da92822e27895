// Every door of every built room taken as a player takes it: the hero
// standing in the doorway presses the up key (a shut door opened first with
// the action key, a locked one with a key from his pocket) and must come
// out in the room the door's "Door<n>" names, standing in the doorway of a
// door of that room that leads back (for a one-way door, only the room),
// having walked in on the level (every built door is a room door). The
// doors are read from the built data: the layer-8 door stamps of every
// room of the built levels file as the game enters it (the labyrinths'
// doors too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/Events.h"
#include "platform/Reporter.h"
#include "tests/game/rooms/BuiltGame.h"
#include "tests/game/rooms/BuiltRooms.h"

namespace {

#if defined(GH3_DATA_FOLDER)
namespace builtdoors {

constexpr int kKeyUp = mac::scan::W, kKeyAction = mac::scan::Q;
// Ten rooms an orb comes from (one to a room).
constexpr const char* kOrbRooms[10] = {"Long Hall", "Generator Room", "Lucky Hall", "Dragon's Lair", "Giant Tree",
                                       "Trouble 3", "Kitchen",        "Brewery",    "Foundry",       "Cave Dungeon"};

std::string Where()
{
    return "in \"" + ThisRoom() + "\" hero x " + std::to_string(CentreX(HERO.rect)) + " feet " +
           std::to_string(HERO.rect.bottom) + " action " + std::to_string(HERO.action);
}

std::string Named(const BuiltDoor& d)
{
    return "\"" + d.room + "\" (" + std::to_string(d.roomId) + ") door " + std::to_string(d.n) + " in cell (" +
           std::to_string(d.column) + ", " + std::to_string(d.row) + ") to " + std::to_string(d.to);
}

class BuiltDoorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(GH3_DATA_FOLDER) + "/GH3 Levels"))
            GH3_MISSING() << "no built data at " << GH3_DATA_FOLDER;
        ASSERT_TRUE(game.Boot(GH3_DATA_FOLDER));
        game.EnterRoom("Ante Room ll");
        // The door at the back of the skull's mouth in "Ante Room ll" is
        // reached only once the mouth is open: the ten orbs are home.
        for (char n = 0; n < 10; ++n) {
            Str255 room{};
            CToPStr(kOrbRooms[int(n)], room);
            heroFILE.SetQuestOrbLocation("GH3 Levels"_p, room, n);
        }
    }
    void TearDown() override { game.Shutdown(); }

    // The room entered as the game enters it by name, and played until the
    // hero has come to rest there.
    bool Enter(const std::string& name)
    {
        EndTheStory();
        Str255 p{};
        CToPStr(name.c_str(), p);
        if (!GoToLevel(p, 0, 0)) return false;
        // A room with no start of its own (entered only through its exits)
        // leaves him nowhere: he is stood up, for the doorway to take him.
        if (HERO.action == noactionFRAME_ID) HeroStand();
        game.PlayUntil({}, 120, BuiltGame::HeroStandsStill);
        // A story begins in the room's first frames.
        game.PlayUntil({}, 10, [] { return storyMODE != 0; });
        EndTheStory();
        return ThisRoom() == name;
    }

    // A story the room tells on entry (the villain's) ended with a click, as
    // a player ends it: a room left while it is told moves the hero a skill
    // up.
    void EndTheStory()
    {
        if (!storyMODE) return;
        mac::InjectMouseButton(1, true, 320, 240);
        mac::PumpEvents();
        game.PlayUntil({}, 60, [] { return !storyMODE; });
        mac::InjectMouseButton(1, false, 320, 240);
        mac::PumpEvents();
        game.PlayUntil({}, 60, BuiltGame::HeroStandsStill);
    }

    // The hero put in the doorway (the opening's two columns right of and
    // above the stamp's cell), on the first floor under the stamp, at rest.
    bool StandInTheDoorway(const BuiltDoor& d)
    {
        const SInt16 x = SInt16(d.column * 32 + 32);
        SInt16 feet = SInt16(d.row * 32 + 16);
        while (feet < d.row * 32 + 96 && WallPixel(mainLEVEL, x, feet) < 140) ++feet;
        OffsetSprite(HERO, SInt16(x - CentreX(HERO.rect)), SInt16(feet - HERO.rect.bottom));
        return game.PlayUntil({}, 90, [] { return BuiltGame::HeroStandsStill() && !DOOR.on; });
    }

    // Up held until he turns to the door (and let go, as a player taps it:
    // held on, it would take him back through the door he comes out of),
    // then played until the room changes. When up does nothing the door
    // is shut: a key in the pocket (for a lock) and the action key open
    // it, and up is tried again.
    bool GoThrough(const BuiltDoor& d)
    {
        if (TakeTheDoor()) return true;
        if (!game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) return false;
        heroFILE.info.keys = 1;
        game.PlayUntil({kKeyAction}, 2, [] { return false; });
        if (!game.PlayUntil({}, 240, [] { return BuiltGame::HeroStandsStill() && !DOOR.on; })) return false;
        return StandInTheDoorway(d) && TakeTheDoor();
    }

    // How far his feet rise on the walk in is kept in `risen`.
    bool TakeTheDoor()
    {
        const SInt16 from = levelNUM;
        if (!game.PlayUntil({kKeyUp}, 30, [] { return HERO.action == turnbackFRAME_ID; })) return false;
        const SInt16 feet = HERO.rect.bottom;
        risen = 0;
        return game.PlayUntil({}, 300, [this, from, feet] {
            if (levelNUM != from) return true;
            risen = std::max(risen, feet - HERO.rect.bottom);
            return false;
        });
    }

    BuiltGame game;
    int risen = 0;
};

TEST_F(BuiltDoorsTest, EveryDoorTakesTheHeroWithTheUpKeyToTheDoorBackInTheRoomItNames)
{
    // The table: every door stamp of every built room.
    const std::vector<BuiltRoomName> rooms = BuiltRoomNames();
    ASSERT_GT(rooms.size(), 10u);
    const char skill = heroFILE.SkillLevel();
    std::set<SInt16> built;
    std::vector<BuiltDoor> doors;
    for (const BuiltRoomName& r : rooms) {
        built.insert(r.id);
        // The hedge maze's doorways are hedge pieces, not door stamps, and
        // lead between its own rows (tests/game/rooms/HedgeMaze_test.cpp).
        if (r.name == "Hedge Maze") continue;
        ASSERT_TRUE(Enter(r.name)) << r.name << " cannot be entered: " << Where();
        for (const BuiltDoor& d : DoorsOfThisRoom()) doors.push_back(d);
    }
    ASSERT_GE(doors.size(), 10u) << "the built rooms' doors were not found";

    // The rooms that have a door back to each room.
    std::set<std::pair<SInt16, SInt16>> doorBack;
    for (const BuiltDoor& d : doors) doorBack.insert({d.roomId, d.to});

    int taken = 0;
    std::string leftOut;
    for (const BuiltDoor& d : doors) {
        SCOPED_TRACE(Named(d));
        EXPECT_NE(d.to, 0) << "a door stamp whose \"Door" << d.n << "\" names no room";
        // A joint that a part of the castle not built yet completes: its
        // room, or the hedge maze's door, which leads into a generated row.
        if (d.to == 0 || !built.count(d.to) || d.to == kHedgeMazeID) {
            leftOut += "\n  " + Named(d);
            continue;
        }
        // A door with no way back (the castle plan's one-way doors) puts
        // the hero at the room's start.
        const bool oneWay = !doorBack.count({d.to, d.roomId});
        ASSERT_TRUE(Enter(d.room)) << Where();
        // A labyrinth is laid anew on every entry: its door is looked for
        // again in this one.
        BuiltDoor here = d;
        for (const BuiltDoor& b : DoorsOfThisRoom())
            if (b.n == d.n) here = b;
        ASSERT_TRUE(StandInTheDoorway(here)) << "he does not come to rest in the doorway: " << Where();
        EXPECT_TRUE(GoThrough(here)) << "up in the doorway does not take him through: " << Where();
        if (levelNUM == d.roomId) continue;
        EXPECT_EQ(levelNUM, d.to) << Where();
        // A room door's opening (exit class 8) is walked through on the
        // level; class 7 would take him up as on a stair.
        EXPECT_LE(risen, 2) << "he walked in rising " << risen << " px, as up a stair";
        EXPECT_EQ(heroFILE.SkillLevel(), skill) << "the door changed the hero's skill";
        ++taken;
        if (oneWay) continue;
        // Where the room entry put him: in a doorway of a door of this
        // room that leads back.
        bool atDoorBack = false;
        std::string back;
        for (const BuiltDoor& b : DoorsOfThisRoom()) {
            if (b.to != d.roomId) continue;
            back += " " + Named(b);
            const SInt16 x = CentreX(HERO.rect), feet = HERO.rect.bottom;
            atDoorBack |= x >= b.column * 32 && x < b.column * 32 + 64 && feet > b.row * 32 && feet <= b.row * 32 + 96;
        }
        EXPECT_TRUE(atDoorBack) << "not in the doorway of" << back << ": " << Where();
    }
    EXPECT_GE(taken, 10);
    // Back where the game starts: the rooms walked through (the villain's,
    // the ending's, the labyrinths) let go of what they loaded, as they do
    // when the hero leaves them.
    EXPECT_TRUE(Enter("Ante Room ll")) << Where();
    if (!leftOut.empty()) std::printf("Doors left out, their rooms not built or generated:%s\n", leftOut.c_str());
}

}  // namespace builtdoors
#endif

}  // namespace
