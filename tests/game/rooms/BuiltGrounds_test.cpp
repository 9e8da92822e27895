// The castle's grounds as built: "Trouble 2", "Giant Tree" and "Courtyard",
// with the generated hedge maze between the tree and the courtyard. The
// rooms join where their exits say, the hero walks from each arrival to the
// way on, and what the rooms' markers place comes to life where it stands
// and does what the room is laid out for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/HedgeMaze.h"
#include "game/rooms/MazeVars.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/Events.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {
#if defined(GH3_DATA_FOLDER)
namespace grounds {

constexpr int kLeft = mac::scan::A, kRight = mac::scan::D, kUp = mac::scan::W, kDown = mac::scan::S,
              kJump = mac::scan::Space, kAction = mac::scan::Q;
// The ground floor's surface in every room of the grounds (floor row 13).
constexpr SInt16 kGround = 416;

std::string RoomName()
{
    return std::string(reinterpret_cast<const char*>(levelNAME + 1), levelNAME[0]);
}

std::string Where()
{
    return RoomName() + ": hero x " + std::to_string(CentreX(HERO.rect)) + " feet " +
           std::to_string(HERO.rect.bottom) + " action " + std::to_string(HERO.action) + " alive " +
           std::to_string(HERO.alive);
}

UInt16 Piece(SInt8 layer, SInt32 column, SInt32 row)
{
    return mainLEVEL.GetPiece(layer, row * mainLEVEL.sizeX + column);
}

template <typename Pool, typename Test>
int Count(Pool& pool, Test test)
{
    int n = 0;
    for (UInt32 i = 0; i < pool.Size(); ++i)
        if (test(pool[i])) ++n;
    return n;
}

// The hero stood on the ground floor with his centre at x.
void StandAtX(SInt16 x)
{
    OffsetSprite(HERO, SInt16(x - CentreX(HERO.rect)), SInt16(kGround - HERO.rect.bottom));
}
void StandAt(SInt32 column)
{
    StandAtX(SInt16(column * 32 + 16));
}

// The creatures that would kill or daze the hero on a walk made to test the
// way itself: their markers taken out of the room and the ones made put off.
void ClearCreatures(std::initializer_list<UInt16> stamps)
{
    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c)
        for (UInt16 s : stamps)
            if (mainLEVEL.GetPiece(8, c) == s) mainLEVEL.SetPiece(8, c, 0);
    for (UInt32 i = 0; i < _CROW.Size(); ++i) _CROW[i].on = 0;
    for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 0;
    for (UInt32 i = 0; i < _HENCH.Size(); ++i) _HENCH[i].on = 0;
    for (UInt32 i = 0; i < _BOULD.Size(); ++i) _BOULD[i].on = 0;
    for (UInt32 i = 0; i < _GENER.Size(); ++i)
        if (_GENER[i].spawnType == boulderFRAME_ID) _GENER[i].enabled = 0;
}

constexpr UInt16 kCrow = 259, kPlantPod = 272, kShovelHenchman = 1287, kBoulders = 1299;

class BuiltGroundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(GH3_DATA_FOLDER) + "/GH3 Levels"))
            GH3_MISSING() << "no built data at " << GH3_DATA_FOLDER;
        mainSEED = 0;
        ASSERT_TRUE(game.Boot(GH3_DATA_FOLDER));
    }
    void TearDown() override
    {
        ExitHedgeMaze();
        game.Shutdown();
    }

    void Enter(const char* room)
    {
        game.EnterRoom(room);
        ASSERT_EQ(RoomName(), room);
        Settle();
    }
    bool Settle() { return game.PlayUntil({}, 120, BuiltGame::HeroStandsStill); }
    bool Play(std::initializer_list<int> keys, int limit, const std::function<bool()>& done)
    {
        return game.PlayUntil(keys, limit, done);
    }
    void Frames(int n, std::initializer_list<int> keys = {})
    {
        game.PlayUntil(keys, n, [] { return false; });
    }

    BuiltGame game;
};

// Each way out of the grounds' rooms: where its data sends the hero, and the
// marker the arrival looks for, on the ground floor's standing row.
struct Joint {
    const char* room;
    const char* exit;
    SInt16 to;
    SInt32 column;
    UInt16 marker;
};

const Joint kJoints[] = {
    {"Trouble 2", "Left", 148, 0, 2048},    {"Trouble 2", "Right", 175, 39, 2049},
    {"Giant Tree", "Left", 139, 0, 2048},   {"Giant Tree", "Door3", 174, 25, 1795},
    {"Courtyard", "Door0", 174, 5, 1792},   {"Courtyard", "Right", 177, 29, 2049},
};

TEST_F(BuiltGroundsTest, EveryWayOutLeadsWhereTheCastleJoinsItsRooms)
{
    for (const Joint& j : kJoints) {
        SCOPED_TRACE(std::string(j.room) + " " + j.exit);
        Enter(j.room);
        const std::string exit = j.exit;
        SInt16 to = 0;
        if (exit == "Left") to = levelEXTRA.sideExit[0];
        if (exit == "Right") to = levelEXTRA.sideExit[1];
        if (exit.rfind("Door", 0) == 0) to = levelEXTRA.doorExit[UInt32(exit[4] - '0')];
        EXPECT_EQ(to, j.to);
        EXPECT_EQ(Piece(8, j.column, 12), j.marker);
        EXPECT_GE(WallPixel(mainLEVEL, SInt16(j.column * 32 + 16), SInt16(kGround + 2)), 140)
            << "no floor under the way out";
    }
}

// The way on foot: into "Trouble 2" from the keep's side, over the pond, out
// at its far end into "Giant Tree", along the lawn to the hedge's gateway,
// through the maze's far end into the "Courtyard" and along its walk to the
// kitchen's side. The creatures are taken out: they have tests of their own.
TEST_F(BuiltGroundsTest, TheHeroWalksFromTheKeepsDoorThroughTheMazeToTheKitchensSide)
{
    Enter("Trouble 2");
    ClearCreatures({kCrow, kBoulders});
    StandAt(1);
    ASSERT_TRUE(Settle()) << Where();
    // Running, he jumps the pond the boulders sink in.
    ASSERT_TRUE(Play({kRight}, 60, [] { return CentreX(HERO.rect) >= 8 * 32; })) << Where();
    ASSERT_TRUE(Play({kRight, kJump}, 60, [] { return CentreX(HERO.rect) >= 13 * 32 && HERO.rect.bottom == kGround; }))
        << Where();
    ASSERT_TRUE(Play({kRight}, 400, [] { return RoomName() == "Giant Tree"; })) << Where();
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_LT(CentreX(HERO.rect), 64) << "not at the tree room's left side: " << Where();

    ASSERT_TRUE(Settle()) << Where();
    ClearCreatures({kCrow, kPlantPod});
    ASSERT_TRUE(Play({kRight}, 300, [] { return CentreX(HERO.rect) >= 25 * 32 + 20; })) << Where();
    ASSERT_TRUE(Settle()) << Where();
    StandAtX(25 * 32 + 32);
    ASSERT_TRUE(Play({kUp}, 200, [] { return inMAZE != 0; })) << "the gateway let him not in: " << Where();
    EXPECT_EQ(levelNUM, 174);
    EXPECT_EQ(mazeSLICE, 0) << "entered from the far side";
    EXPECT_EQ(mazeROOM, maze.entryColumn);
    Frames(2);

    // The maze's last row, and its way out down to the courtyard.
    mazeSLICE = SInt16(maze.down - 1);
    GoToLevel(""_p, -1, 0);
    ASSERT_TRUE(Settle()) << Where();
    SInt32 door = -1;
    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c)
        if (mainLEVEL.GetPiece(7, c) == 5313) door = c;
    ASSERT_GE(door, 0) << "the last row has no way out";
    ClearCreatures({});
    // The doorway's piece lies in the left one of its two columns.
    StandAtX(SInt16((door % mainLEVEL.sizeX) * 32 + 32));
    ASSERT_TRUE(Play({kDown}, 200, [] { return RoomName() == "Courtyard"; })) << Where();
    EXPECT_EQ(inMAZE, 0);
    EXPECT_GE(CentreX(HERO.rect), 5 * 32) << "not in the hedge's gateway: " << Where();
    EXPECT_LE(CentreX(HERO.rect), 7 * 32) << "not in the hedge's gateway: " << Where();
    ASSERT_TRUE(Settle()) << Where();
    EXPECT_EQ(RoomName(), "Courtyard");
    EXPECT_EQ(HERO.rect.bottom, kGround);

    ClearCreatures({kShovelHenchman});
    ASSERT_TRUE(Play({kRight}, 300, [] { return CentreX(HERO.rect) >= 28 * 32; })) << Where();
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(HERO.rect.bottom, kGround);
}

// The gateways lead both ways: the courtyard's back into the maze at its far
// side, the maze's entrance (the way up in its first row) back to the tree.
TEST_F(BuiltGroundsTest, TheGatewaysLeadBackIntoTheMazeAndOutToTheTree)
{
    Enter("Courtyard");
    StandAtX(6 * 32);
    ASSERT_TRUE(Settle()) << Where();
    ASSERT_TRUE(Play({kUp}, 200, [] { return inMAZE != 0; })) << Where();
    EXPECT_EQ(mazeSLICE, maze.down - 1) << "not entered from the far side";
    EXPECT_EQ(mazeROOM, maze.exitColumn);
    Frames(2);

    mazeSLICE = 0;
    mazeROOM = maze.entryColumn;
    GoToLevel(""_p, -1, 0);
    ASSERT_TRUE(Settle()) << Where();
    ClearCreatures({});
    StandAtX(SInt16(maze.entryColumn * 608 + 10 * 32));
    ASSERT_TRUE(Play({kUp}, 200, [] { return RoomName() == "Giant Tree"; })) << Where();
    EXPECT_EQ(inMAZE, 0);
    EXPECT_GE(CentreX(HERO.rect), 25 * 32) << "not in the tree room's gateway: " << Where();
    EXPECT_LE(CentreX(HERO.rect), 27 * 32) << "not in the tree room's gateway: " << Where();
}

// The hero stands near the things of a room so that they come into view; a
// check then finds them made.
struct Thing {
    const char* room;
    const char* what;
    SInt32 column;
    std::function<bool()> made;
};

const Thing kThings[] = {
    {"Trouble 2", "two flags on the keep's towers", 3,
     [] { return Count(_TRAP, [](SpriteGH& s) { return s.on && s.action == flagFRAME_ID; }) == 2; }},
    {"Trouble 2", "flocks of birds", 3, [] { return levelEXTRA.flyerKind[1] == 1; }},
    {"Trouble 2", "two crows on the lawn", 20, [] { return Count(_CROW, [](SpriteGH& s) { return s.on != 0; }) == 2; }},
    {"Trouble 2", "the catapult", 30, [] { return CATAPULT.active != 0; }},
    {"Trouble 2", "the catapult's cogwheel", 30,
     [] { return Count(_EXTRA, [](SpriteGH& s) { return s.on && s.action == cogwheelFRAME_ID; }) == 1; }},
    {"Trouble 2", "boulders rolling left", 30,
     [] {
         return Count(_GENER, [](Generator& g) {
                    return g.enabled && g.spawnType == boulderFRAME_ID && g.facing == -1;
                }) == 1;
     }},
    {"Giant Tree", "three plant pods on the trunk", 10,
     [] { return Count(_PEST, [](SpriteGH& s) { return s.on && s.action == plantpodFRAME_ID; }) == 3; }},
    {"Giant Tree", "a swinging rope", 10, [] { return _ROPE[0].active || _ROPE[1].active; }},
    {"Giant Tree", "crows on the branch and the lawn", 14,
     [] { return Count(_CROW, [](SpriteGH& s) { return s.on != 0; }) == 2; }},
    {"Giant Tree", "birds by day", 3, [] { return levelEXTRA.flyerKind[2] == 1; }},
    {"Giant Tree", "the maze's backdrop behind the tree", 3, [] { return levelEXTRA.backStripKind == 3; }},
    {"Courtyard", "the tentacle in the moat", 10,
     [] { return Count(_BOSS, [](Boss& b) { return b.on && b.action == tentacleFRAME_ID; }) == 1; }},
    {"Courtyard", "logs drifting left along the moat", 10,
     [] {
         return Count(_GENER, [](Generator& g) {
                    return g.enabled && g.spawnType == logfloatFRAME_ID && g.facing == -1;
                }) == 1;
     }},
    {"Courtyard", "the shovel henchman", 20, [] { return Count(_HENCH, [](Henchman& h) { return h.on != 0; }) == 1; }},
    {"Courtyard", "two flags on the wall's towers", 20,
     [] { return Count(_TRAP, [](SpriteGH& s) { return s.on && s.action == flagFRAME_ID; }) == 2; }},
    {"Courtyard", "the hog in its pen", 22,
     [] { return Count(_BOSS, [](Boss& b) { return b.on && b.action == hogrunFRAME_ID; }) == 1; }},
};

TEST_F(BuiltGroundsTest, TheGroundsThingsComeToLifeWhereTheyStand)
{
    std::string entered;  // not the room's name: a test before may have left it
    for (const Thing& t : kThings) {
        SCOPED_TRACE(std::string(t.room) + ": " + t.what);
        if (entered != t.room) Enter(t.room);
        entered = t.room;
        StandAt(t.column);
        EXPECT_TRUE(Play({}, 30, t.made)) << Where();
    }
}

// The catapult throws the hero who lands in its bowl up and away to the left,
// into the haystack by the keep, where he lands unhurt.
TEST_F(BuiltGroundsTest, TheCatapultThrowsTheHeroIntoTheHaystack)
{
    Enter("Trouble 2");
    ClearCreatures({kCrow, kBoulders});
    StandAt(26);
    ASSERT_TRUE(Settle()) << Where();
    ASSERT_TRUE(Play({kRight, kJump}, 60, [] { return HERO.actionCode == 330; })) << "never in the bowl: " << Where();
    ASSERT_TRUE(Play({}, 60, [] { return HERO.action == flyingFRAME_ID; })) << "never thrown: " << Where();
    ASSERT_TRUE(Play({}, 60, [] { return HERO.conditionFlags[kCondInHay] != 0; })) << "missed the hay: " << Where();
    ASSERT_TRUE(Play({}, 150, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(HERO.rect.bottom, kGround);
    EXPECT_LT(CentreX(HERO.rect), 4 * 32) << Where();
}

// The boulders come over the garden wall, roll left along the lawn and sink
// in the pond, so that none reaches the keep's side where the hero arrives.
TEST_F(BuiltGroundsTest, TheBouldersSinkInThePondBeforeTheKeepsSide)
{
    Enter("Trouble 2");
    StandAt(3);
    int seen = 0;
    SInt16 leftmost = 32767;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        for (UInt32 b = 0; b < _BOULD.Size(); ++b)
            if (_BOULD[b].on && _BOULD[b].action == boulderFRAME_ID) {
                ++seen;
                leftmost = std::min(leftmost, _BOULD[b].rect.left);
            }
    }
    EXPECT_GT(seen, 0) << "no boulder came";
    EXPECT_GE(leftmost, 9 * 32) << "a boulder rolled past the pond";
    EXPECT_EQ(HERO.alive, 1) << Where();
}

// The chain under the tree's branch starts the winch at the branch's end,
// which lowers its rope down to the lawn. Jumping at it the hero takes hold,
// climbs to its top, and from there jumps off onto the branch, where the
// item lies.
TEST_F(BuiltGroundsTest, TheChainLowersTheWinchsRopeUpWhichTheHeroClimbsToTheBranch)
{
    Enter("Giant Tree");
    ClearCreatures({kCrow, kPlantPod});
    constexpr SInt32 kWinch = 19;
    EXPECT_EQ(Piece(4, kWinch, 5), 28) << "the winch at rest";
    StandAt(21);
    ASSERT_TRUE(Settle()) << Where();
    Frames(4, {kAction});
    ASSERT_TRUE(Play({}, 200, [] { return Piece(4, kWinch, 11) != 0; })) << "no rope came down";
    EXPECT_EQ(Piece(4, kWinch, 5), 27) << "the winch not spent";
    for (SInt32 row = 6; row < 11; ++row) EXPECT_EQ(Piece(4, kWinch, row), 276) << row;
    EXPECT_EQ(Piece(4, kWinch, 11), 532) << "the rope's end above the lawn";

    // Facing the rope two cells left of it, a standing jump.
    StandAt(17);
    Frames(1, {kRight});
    ASSERT_TRUE(Settle()) << Where();
    ASSERT_TRUE(Play({kJump}, 30, [] { return HERO.action == ropeclimbFRAME_ID; })) << "no hold: " << Where();
    Play({kUp}, 150, [] { return false; });
    const SInt16 top = HERO.rect.bottom;
    EXPECT_LT(top, 8 * 32) << "not up the rope: " << Where();
    ASSERT_TRUE(Play({kLeft}, 8, [] { return HERO.action != ropeclimbFRAME_ID; })) << Where();
    ASSERT_TRUE(Play({}, 60, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(HERO.rect.bottom, 7 * 32) << "not on the branch: " << Where();
    EXPECT_GE(CentreX(HERO.rect), 13 * 32) << Where();
}

// The tentacle rises out of the moat under the courtyard's walk but never
// through it: the hero on the walk above it is out of its reach.
TEST_F(BuiltGroundsTest, TheTentacleRisesOutOfTheMoatBelowTheWalk)
{
    Enter("Courtyard");
    StandAt(12);
    SInt16 highest = 32767;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        for (UInt32 b = 0; b < _BOSS.Size(); ++b)
            if (_BOSS[b].on && _BOSS[b].action == tentacleFRAME_ID) highest = std::min(highest, _BOSS[b].rect.top);
        if (i % 50 == 0) StandAt(12);
    }
    EXPECT_LT(highest, 17 * 32) << "it never rose";
    EXPECT_GE(highest, kGround) << "it rose through the walk";
    EXPECT_EQ(HERO.alive, 1) << Where();
}

// The hog runs to and fro in its pen under the courtyard's walk, turning at
// its walls, and never comes up to the walk where the hero goes.
TEST_F(BuiltGroundsTest, TheHogRunsToAndFroInItsPenUnderTheWalk)
{
    Enter("Courtyard");
    ClearCreatures({kShovelHenchman});
    StandAt(24);
    int turns = 0;
    SInt8 facing = 0;
    SInt16 left = 32767, right = -32768, top = 32767;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        for (UInt32 b = 0; b < _BOSS.Size(); ++b) {
            const Boss& hog = _BOSS[b];
            if (!hog.on || hog.action != hogrunFRAME_ID) continue;
            if (facing != 0 && hog.facing != facing) ++turns;
            facing = hog.facing;
            left = std::min(left, hog.rect.left);
            right = std::max(right, hog.rect.right);
            top = std::min(top, hog.rect.top);
        }
        if (i % 50 == 0) StandAt(24);
    }
    ASSERT_NE(facing, 0) << "no hog came";
    EXPECT_GE(turns, 2) << "it never ran to and fro";
    // It turns 24 px short of a wall, its rect reaching a little further.
    EXPECT_GE(left, 18 * 32 - 12) << "out of its pen";
    EXPECT_LE(right, 29 * 32 + 12) << "out of its pen";
    EXPECT_GE(top, kGround) << "up at the walk";
    EXPECT_EQ(HERO.alive, 1) << Where();
}

// The face crows, the row boat and the tangled roots come to life where
// their markers stand: a face crow from one of its three markers on "Trouble
// 2" (the room build thins them out at random, the most for a novice, so
// the room is entered again until one stays), the boat
// bobbing in the moat's opening by the gateway, the roots' markers reaching
// down from the tree's crown and dropping their leaves.
TEST_F(BuiltGroundsTest, TheFaceCrowTheBoatAndTheRootsComeToLife)
{
    struct Placed {
        const char* room;
        SInt32 column, row;
        std::function<bool(SInt32 cell)> alive;
    };
    const Placed kPlaced[] = {
        {"Trouble 2", 20, 10,
         [](SInt32) {
             return Count(_CROW, [](const SpriteGH& c) {
                        return c.on && c.markerPiece == 1547 &&
                               (c.markerCell == 10 * 40 + 20 || c.markerCell == 9 * 40 + 13 || c.markerCell == 9 * 40 + 26);
                    }) >= 1;
         }},
        {"Courtyard", 1, 13,
         [](SInt32 cell) {
             return Count(_LIFT, [&](const SpriteGH& b) {
                        return b.on && b.action == boatFRAME_ID && b.markerCell == cell && b.rect.bottom > 14 * 32;
                    }) == 1;
         }},
        {"Giant Tree", 16, 0,
         [](SInt32) {
             return levelEXTRA.hasTangledRoots && Piece(8, 16, 6) == 1548 && Piece(8, 5, 12) == 1549 &&
                    Count(_EXTRA, [](const SpriteGH& l) { return l.on && l.action == leafFRAME_ID; }) > 0;
         }},
    };
    for (const Placed& p : kPlaced) {
        SCOPED_TRACE(p.room);
        Enter(p.room);
        for (int tries = 0; tries < 10 && std::string(p.room) == "Trouble 2" && !p.alive(0); ++tries) Enter(p.room);
        StandAt(p.column < 4 ? 6 : p.column);
        const SInt32 cell = p.row * mainLEVEL.sizeX + p.column;
        EXPECT_TRUE(Play({}, 600, [&] { return p.alive(cell); })) << Where();
    }
}

// The row boat lies in the moat's one-cell opening in the walk left of the
// gateway, its deck a few pixels under the walk and its hull reaching over
// the walk's edge: the hero walks from the walk into it and stands there,
// unharmed, and jumps back out onto the walk.
TEST_F(BuiltGroundsTest, TheHeroStepsIntoTheRowBoatAndBackOntoTheWalk)
{
    Enter("Courtyard");
    StandAt(7);
    ASSERT_TRUE(Settle()) << Where();
    ASSERT_TRUE(Play({kLeft}, 120, [] { return CentreX(HERO.rect) < 2 * 32; })) << Where();
    ASSERT_TRUE(Play({}, 120, BuiltGame::HeroStandsStill)) << Where();
    Frames(60);
    EXPECT_TRUE(HERO.alive) << Where();
    EXPECT_LE(HERO.rect.bottom, kGround + 8) << "he sank into the moat: " << Where();
    ASSERT_TRUE(Play({kRight, kJump}, 120, [] { return CentreX(HERO.rect) > 5 * 32 && HERO.rect.bottom == kGround; })) << Where();
    EXPECT_TRUE(HERO.alive) << Where();
}

}  // namespace grounds
#endif
}  // namespace
