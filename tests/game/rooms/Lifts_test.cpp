// Moving platforms made from their markers: their settings from the skill
// and the "Platform" tags, their place, the floor test, riding them, the
// reset's placement, crushed platforms, sliding platforms, and rooms that
// are wall from edge to edge.
#include "game/rooms/Lifts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/PLISTs.h"
#include "engine/core/TextBuffer.h"
#include "engine/rooms/Levels.h"
#include "game/creatures/LooseWeapons.h"
#include "game/rooms/LevelExtraData.h"
#include "game/rooms/ObjectPlacement.h"
#include "platform/Memory.h"
#include "tests/game/rooms/LiftRoom.h"
#include "tests/game/rooms/PlacementRoom.h"

namespace {

using lifttest::kWall;

class Lifts : public lifttest::LiftRoom {
protected:
    // A lift from stamp `stamp` at the cell, placed as the reset passes it:
    // at the cell's centre column and top.
    static SpriteGH* Make(SInt16 column, SInt16 row, SInt16 stamp)
    {
        const Rect r = lifttest::CellRect(column, row);
        NewLift(lifttest::Cell(column, row), SInt16(r.left + 16), r.top, stamp);
        return liftNum >= 0 ? &_LIFT[UInt32(liftNum)] : nullptr;
    }
    // The room's extra text written from `root` and read back, as room
    // entry reads it.
    static void Enter(PlistTag& root)
    {
        TextBuffer text;
        root.SaveBuffer(&text);
        if (mainLEVEL.extraData) mac::DisposeHandle(mainLEVEL.extraData);
        mainLEVEL.extraData = mac::NewHandleClear(text.DataSize());
        std::memcpy(*mainLEVEL.extraData, text.Start(), std::size_t(text.DataSize()));
        GH3_LoadLevelExtra(&mainLEVEL, &levelEXTRA);
    }
    // The cell's group `group` in a new extra text, filled by `fill`.
    static void Tag(SInt32 cell, const char* group, const std::function<void(PlistTag*)>& fill)
    {
        PlistTag root;
        char name[16];
        std::snprintf(name, sizeof name, "%d", int(cell));
        fill(root.NewDictionary("Pieces")->NewDictionary(name)->NewDictionary(group));
        Enter(root);
    }
};

// Without tags a platform is large, never breaks and moves 2 to 5 pixels a
// tick from Novice to Advanced, sideways or up and down by its stamp.
TEST_F(Lifts, UntaggedPlatformsMoveFasterWithTheSkill)
{
    for (SInt8 skill = 0; skill < 4; ++skill) {
        heroFILE.skill = skill;
        const SInt32 speed = 2 + skill;
        const struct {
            SInt16 stamp, action;
            SInt32 velH, velV;
        } cases[] = {
            {2305, platformFRAME_ID, speed, 0}, {2304, platformFRAME_ID, -speed, 0},
            {2307, skeletonFRAME_ID, speed, 0}, {2560, platformFRAME_ID, 0, -speed},
            {2565, treeliftFRAME_ID, 0, speed},
        };
        for (const auto& c : cases) {
            herotest::AllOff(_LIFT);
            const SpriteGH* lift = Make(5, 5, c.stamp);
            ASSERT_NE(lift, nullptr) << c.stamp;
            EXPECT_EQ(lift->action, c.action) << c.stamp;
            EXPECT_EQ(lift->velH, c.velH) << c.stamp << " skill " << int(skill);
            EXPECT_EQ(lift->velV, c.velV) << c.stamp << " skill " << int(skill);
            EXPECT_EQ(lift->facing, c.velH > 0 ? 1 : c.velH < 0 ? -1 : 0);
            EXPECT_EQ(lift->vDirection, c.velV > 0 ? 1 : c.velV < 0 ? -1 : 0);
            EXPECT_EQ(lift->solid, 1);
            EXPECT_EQ(lift->health, -1);
            EXPECT_EQ(liftNum, 15);
        }
    }
    // The large platform's frame, its width about the given centre, its top
    // at the cell's top.
    const SpriteGH* lift = Make(5, 5, 2305);
    EXPECT_EQ(lift->frameIndex, 1);
    EXPECT_EQ(lift->rect, (Rect{160, 144, 176, 208}));
    EXPECT_EQ(lift->realRect, lift->rect);
}

// The tags replace what they state and only that: a missing key or a value
// the game does not know keeps the untagged setting; "Inactive" makes no
// lift; another skill's dictionary is not read.
TEST_F(Lifts, PlatformTagsReplaceOnlyTheSettingsTheyStateWell)
{
    heroFILE.skill = 2;  // "Intermediate": untagged speed 4
    using Keys = std::vector<std::pair<const char*, const char*>>;
    auto strings = [](Keys keys) {
        return [keys](PlistTag* platform) {
            PlistTag* skill = platform->NewDictionary("Intermediate");
            for (const auto& [key, value] : keys) skill->NewTag("string", key, value);
        };
    };
    const struct {
        const char* name;
        std::function<void(PlistTag*)> fill;
        bool made;
        SInt32 velH;
        SInt8 frame, health;
    } cases[] = {
        {"speed only", strings(Keys{{"Speed", "Slow"}}), true, 2, 1, -1},
        {"small, two hits", strings(Keys{{"Type", "Small"}, {"Break", "2 Hits"}}), true, 4, 0, 2},
        {"unknown values", strings(Keys{{"Type", "Huge"}, {"Speed", "Warp"}, {"Break", "Often"}}), true, 4, 1, -1},
        {"fast, one hit", strings(Keys{{"Speed", "Fast"}, {"Break", "1 Hit"}}), true, 4, 1, 1},
        {"inactive", strings(Keys{{"Type", "Inactive"}, {"Speed", "Fast"}}), false, 0, 0, 0},
        {"another skill's",
         [](PlistTag* platform) { platform->NewDictionary("Advanced")->NewTag("string", "Type", "Inactive"); }, true, 4,
         1, -1},
    };
    for (const auto& c : cases) {
        herotest::AllOff(_LIFT);
        Tag(lifttest::Cell(5, 5), "Platform", c.fill);
        const SpriteGH* lift = Make(5, 5, 2305);
        ASSERT_EQ(lift != nullptr, c.made) << c.name;
        if (!lift) {
            EXPECT_EQ(UInt8(liftNum), 255) << c.name;
            for (UInt32 i = 0; i < _LIFT.Size(); ++i) EXPECT_EQ(_LIFT[i].on, 0) << c.name;
            continue;
        }
        EXPECT_EQ(lift->velH, c.velH) << c.name;
        EXPECT_EQ(lift->frameIndex, c.frame) << c.name;
        EXPECT_EQ(lift->kind, UInt8(c.frame)) << c.name;
        EXPECT_EQ(lift->health, c.health) << c.name;
    }
}

// A full pool, or a stamp that is no lift, makes nothing.
TEST_F(Lifts, AFullPoolOrAnotherStampMakesNothing)
{
    EXPECT_EQ(Make(5, 5, 2310), nullptr);
    EXPECT_EQ(liftNum, -1);
    for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = 1, _LIFT[i].action = 0;
    EXPECT_EQ(Make(5, 5, 2305), nullptr);
    EXPECT_EQ(liftNum, -1);
    for (UInt32 i = 0; i < _LIFT.Size(); ++i) EXPECT_EQ(_LIFT[i].action, 0);
}

// An offset stamp moves the platform; a switch-action stamp beside it holds
// it, unmoving and carrying nothing, until that action.
TEST_F(Lifts, OffsetAndSwitchStampsBesideTheMarker)
{
    heroFILE.skill = 1;
    mainLEVEL.SetPiece(8, lifttest::Cell(5, 4), 2577);  // above: 4 px right
    mainLEVEL.SetPiece(8, lifttest::Cell(5, 6), 1804);  // below: switch action 3
    SpriteGH* lift = Make(5, 5, 2305);
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->rect, (Rect{160, 148, 176, 212}));
    EXPECT_EQ(lift->held, 1);
    EXPECT_EQ(lift->switchNumber, 3);
    Ride(*lift);
    const Rect rider = HERO.rect;
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(lift->rect, (Rect{160, 148, 176, 212}));
    EXPECT_EQ(HERO.rect, rider);
}

// A platform placed in a wall is pushed out sideways until both of its
// edges are clear.
TEST_F(Lifts, APlatformPlacedInAWallIsPushedClear)
{
    WallColumn(4, 0, 14);               // x 128..159
    WallColumn(7, 0, 14);               // x 224..255: 64 px of room between them
    SpriteGH* lift = Make(5, 5, 2305);  // 144..208 at first
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->rect.left, 160);
    EXPECT_EQ(lift->rect.right, 224);
}

// A room of wall from edge to edge (its outside reads as its edge): the push
// out of the wall ends at the room's edges, and the lifts' ticks end.
TEST_F(Lifts, InARoomOfWallThePushEndsAtTheRoomsEdges)
{
    for (SInt16 r = 0; r < 15; ++r) WallRow(r, 0, 19);
    SpriteGH* lift = Make(5, 5, 2305);
    ASSERT_NE(lift, nullptr);
    EXPECT_GE(lift->rect.left, 0);
    EXPECT_LE(lift->rect.right, 640);
    EXPECT_EQ(lift->rect.right - lift->rect.left, 64);
    SpriteGH* down = Make(10, 10, 2561);
    ASSERT_NE(down, nullptr);
    // Each pull out of the wall ends once the lift has left the room.
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_FALSE(RectsOverlap(lift->rect, mainLEVEL.bounds));
    EXPECT_FALSE(RectsOverlap(down->rect, mainLEVEL.bounds));
}

// Within the real rect's columns a point up to 7 px below its bottom stands
// on the lift, 8 px below does not; a lift that is not solid or not on is
// never found.
TEST_F(Lifts, CheckLiftsReachesSevenPixelsBelowTheBottom)
{
    SpriteGH& lift = _LIFT[9];
    lift.on = lift.solid = 1;
    lift.realRect = Rect{100, 200, 116, 264};
    const struct {
        SInt16 h, v;
        UInt8 on, solid, found;
    } cases[] = {
        {200, 100, 1, 1, 1}, {263, 115, 1, 1, 1}, {230, 123, 1, 1, 1}, {230, 124, 1, 1, 0}, {264, 110, 1, 1, 0},
        {199, 110, 1, 1, 0}, {230, 99, 1, 1, 0},  {230, 110, 1, 0, 0}, {230, 110, 0, 1, 0},
    };
    for (const auto& c : cases) {
        lift.on = c.on;
        lift.solid = c.solid;
        EXPECT_EQ(CheckLifts(c.h, c.v), c.found) << c.h << ", " << c.v;
        EXPECT_EQ(liftNum, c.found ? 9 : -1) << c.h << ", " << c.v;
    }
}

// What rides a lift moves by its move: the hero, and a carried weapon with
// its bearer; a loose weapon riding it carries nothing further. The hero's
// dizzy floor column moves sideways with him.
TEST_F(Lifts, RidersMoveByTheLiftsDelta)
{
    heroFILE.skill = 1;
    SpriteGH* lift = Make(5, 5, 2305);
    ASSERT_NE(lift, nullptr);
    Ride(*lift);
    HERO.conditionFlags[kCondDizzyStars] = 1;
    HERO.wallOffset = 170;
    Weapon& sword = _WEAP[2];
    const Rect swordAt{100, 150, 110, 170};
    sword.rect = swordAt;
    HERO.weapon = &sword;
    const Rect hero = HERO.rect;

    AdjustLiftSprites(lift, 3, -2);
    Rect moved = hero;
    mac::OffsetRect(&moved, 3, -2);
    EXPECT_EQ(HERO.rect, moved);
    Rect swordMoved = swordAt;
    mac::OffsetRect(&swordMoved, 3, -2);
    EXPECT_EQ(sword.rect, swordMoved);
    EXPECT_EQ(HERO.wallOffset, 173);
    EXPECT_EQ(HERO.moveDeltaH, 3);
    EXPECT_EQ(HERO.moveDeltaV, -2);
    HERO.weapon = nullptr;
    HERO.conditionFlags[kCondDizzyStars] = 0;

    EXPECT_EQ(IsWeapon(&sword), 1);
    EXPECT_EQ(weapNum, 2);
    EXPECT_EQ(IsWeapon(&HERO), 0);
    EXPECT_EQ(weapNum, -1);
    EXPECT_EQ(IsWeapon(nullptr), 0);
}

// A crushed platform (not solid) falls with gravity 2 up to 8 px a tick and
// fades out by 4 each animation tick; one that falls into water splashes
// and goes off.
TEST_F(Lifts, ACrushedPlatformFallsAndFades)
{
    SpriteGH* lift = Make(5, 2, 2305);
    ASSERT_NE(lift, nullptr);
    lift->solid = 0;
    lift->velH = lift->velV = 0;
    std::vector<SInt16> tops;
    for (int i = 0; i < 6; ++i) {
        MoveLifts();
        tops.push_back(lift->rect.top);
    }
    EXPECT_EQ(tops, (std::vector<SInt16>{64, 66, 70, 76, 84, 92}));
    for (int i = 0; i < 7; ++i) AnimateLifts();
    EXPECT_EQ(lift->spriteColor.alpha, 4);
    EXPECT_EQ(lift->on, 1);
    AnimateLifts();
    EXPECT_EQ(lift->on, 0);

    // Into water: raised to its surface, off, with a splash.
    for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, 10, lifttest::kWater);
    herotest::AllOff(_LIFT);
    lift = Make(5, 8, 2305);
    lift->solid = 0;
    lift->velH = 0;
    lift->velV = 8;
    for (int i = 0; i < 8 && lift->on; ++i) MoveLifts();
    EXPECT_EQ(lift->on, 0);
}

// A lift tagged "Stop" leaves a stopper at its start: its cell, reaching a
// cell back the way it does not go, trimmed as the room's stoppers are.
TEST_F(Lifts, AStopTaggedLiftLeavesAStopperAtItsStart)
{
    Tag(lifttest::Cell(5, 5), "Platform",
        [](PlistTag* platform) { platform->NewDictionary("Beginner")->NewBoolean("Stop", 1); });
    ASSERT_NE(Make(5, 5, 2305), nullptr);
    ASSERT_EQ(stopLIST.Count(), 1);
    const Stopper* s = stopLIST.FirstItem();
    EXPECT_EQ(s->leftStop, (Rect{160, 144, 192, 160}));
    EXPECT_EQ(s->rightStop, (Rect{160, 160, 192, 176}));
}

// The boat bobs a pixel every third tick, up and down in turn, and drifts
// every tick, carrying its riders; a tombstone jiggles, sinks from timer 7,
// at 4 px a tick from timer 4, breaks at 0 and then sinks at 5 px a tick.
TEST_F(Lifts, TheBoatBobsAndATombstoneSinks)
{
    SpriteGH& boat = _LIFT[3];
    StartAction(boat, boatFRAME_ID);
    boat.rect = Rect{200, 100, 232, 164};
    boat.Activate();
    boat.solid = 1;
    boat.velV = boat.targetDV = 1;
    boat.velH = 2;
    Ride(boat);
    std::vector<SInt16> tops;
    for (int t = 0; t < 7; ++t) {
        MoveLifts();
        tops.push_back(boat.rect.top);
        EXPECT_EQ(boat.rect.left, 100 + 2 * (t + 1));
        EXPECT_EQ(HERO.rect.bottom, boat.rect.top) << "carried";
    }
    EXPECT_EQ(tops, (std::vector<SInt16>{199, 199, 199, 200, 200, 200, 199}));

    boat.on = 0;
    SpriteGH& stone = _LIFT[4];
    StartAction(stone, tombstoneFRAME_ID);
    stone.rect = Rect{300, 200, 332, 232};
    stone.clipRect = stone.rect;
    stone.Activate();
    stone.solid = 1;
    stone.timer = 20;
    std::vector<SInt32> speeds;
    for (int t = 0; t < 22; ++t) {
        MoveLifts();
        speeds.push_back(stone.velV);
    }
    // Timer 19 down to -2 (65534).
    EXPECT_EQ(speeds, (std::vector<SInt32>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4, 5, 5, 5}));
    EXPECT_EQ(stone.rect.top, 300 + 1 + 2 + 3 + 4 * 4 + 5 * 3);
}

// A chain lift's speed steps 1 a tick toward its target, and the target
// turns each time the first timer runs out, reloaded from the second: the
// chain rises and sinks in turns of that many ticks, for ever.
TEST_F(Lifts, AChainLiftTurnsEveryReloadOfItsTimer)
{
    SpriteGH& chain = _LIFT[15];
    StartAction(chain, chainliftFRAME_ID);
    chain.rect = Rect{200, 100, 232, 132};
    chain.Activate();
    chain.timer = chain.timer2 = 10;
    chain.targetDV = -4;
    chain.velV = 4;
    std::vector<int> turns;
    SInt8 target = chain.targetDV;
    for (int t = 0; t < 44; ++t) {
        MoveLifts();
        if (chain.targetDV != target) turns.push_back(t);
        target = chain.targetDV;
    }
    EXPECT_EQ(turns, (std::vector<int>{10, 21, 32, 43})) << "the chain stopped turning in step";
}

// A rock lift waits while held; released, it rises 1 px a tick to its
// placed top (its clip rect's), a swamp splash a tick at a column of its
// width 8 px under its clip rect, then rests.
TEST_F(Lifts, AReleasedRockLiftRisesWithSplashes)
{
    SpriteGH& rock = _LIFT[15];
    StartAction(rock, rockliftFRAME_ID);
    rock.rect = Rect{320, 200, 340, 248};
    rock.clipRect = Rect{300, 200, 320, 248};
    rock.Activate();
    rock.held = 1;
    for (int t = 0; t < 5; ++t) MoveLifts();
    EXPECT_EQ(rock.rect.top, 320);
    EXPECT_TRUE(Splashes().empty());

    rock.held = 0;
    for (int t = 0; t < 25; ++t) MoveLifts();
    EXPECT_EQ(rock.rect.top, 300);
    EXPECT_EQ(rock.velV, 0);
    const auto splashes = Splashes();
    ASSERT_EQ(splashes.size(), 20u);
    for (const lifttest::Splash& s : splashes) {
        EXPECT_EQ(s.v, 328);
        EXPECT_EQ(s.kind, 1);
        EXPECT_EQ(s.scale, 32768);
        EXPECT_GE(s.h, 200);
        EXPECT_LT(s.h, 248);
    }
}

// ---------------------------------------------------------------------------
// Sliding platforms

// A cycling platform slides out a frame a tick, solid only when fully out,
// waits its extended pause, slides in, waits its retracted pause: the
// pauses shorten with the skill.
TEST_F(Lifts, ASlidingPlatformCyclesWithPausesBySkill)
{
    for (int f = 0; f < 7; ++f) SizeFrame(slideplatFRAME[f], 40, SInt16(4 + 2 * f));
    const struct {
        SInt8 skill;
        int out, in;
    } cases[] = {{0, 34, 69}, {1, 30, 60}, {2, 25, 51}, {3, 21, 42}};
    for (const auto& c : cases) {
        heroFILE.skill = c.skill;
        herotest::AllOff(_LIFT);
        SlidePlatform(lifttest::Cell(5, 5), lifttest::CellRect(5, 5), 1, 0, 0);
        ASSERT_GE(liftNum, 0);
        SpriteGH& lift = _LIFT[UInt32(liftNum)];
        EXPECT_EQ(lift.rect, (Rect{160, 156, 164, 196}));
        // Frame and solid flag after each animation tick.
        std::vector<int> frames, solid;
        const int ticks = 6 + 1 + c.out + 6 + 1 + c.in + 2;
        for (int t = 0; t < ticks; ++t) {
            AnimateLifts();
            frames.push_back(lift.frameIndex);
            solid.push_back(lift.solid);
        }
        std::vector<int> expected = {1, 2, 3, 4, 5, 6, 6};
        expected.insert(expected.end(), std::size_t(c.out), 6);
        for (int f : {5, 4, 3, 2, 1, 0, 0}) expected.push_back(f);
        expected.insert(expected.end(), std::size_t(c.in), 0);
        expected.push_back(1);
        expected.push_back(2);
        EXPECT_EQ(frames, expected) << "skill " << int(c.skill);
        for (std::size_t t = 0; t < frames.size(); ++t) ASSERT_EQ(solid[t], frames[t] == 6 ? 1 : 0) << "tick " << t;
        EXPECT_EQ(lift.rect, (Rect{160, 156, 168, 196})) << "left, right and top kept";
        EXPECT_EQ(lift.on, 1);
    }
}

// A run-once platform stops as room pieces at its cell and the next and
// frees its slot: out 2841, 2842; in 2839, 2840.
TEST_F(Lifts, ARunOncePlatformEndsAsPieces)
{
    for (UInt8 extended : {0, 1}) {
        herotest::AllOff(_LIFT);
        room.Put(4, 5, 5, -1);
        room.Put(4, 6, 5, -1);
        SlidePlatform(lifttest::Cell(5, 5), lifttest::CellRect(5, 5), 0, extended, 0);
        ASSERT_GE(liftNum, 0);
        SpriteGH& lift = _LIFT[UInt32(liftNum)];
        EXPECT_EQ(lift.solid, extended);
        for (int t = 0; t < 7; ++t) {
            EXPECT_EQ(lift.on, 1) << int(extended) << " tick " << t;
            AnimateLifts();
        }
        EXPECT_EQ(lift.on, 0) << int(extended);
        EXPECT_EQ(mainLEVEL.GetPiece(4, lifttest::Cell(5, 5)), extended ? 2839 : 2841);
        EXPECT_EQ(mainLEVEL.GetPiece(4, lifttest::Cell(6, 5)), extended ? 2840 : 2842);
    }
    // A full pool makes none.
    for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = 1;
    SlidePlatform(lifttest::Cell(5, 5), lifttest::CellRect(5, 5), 0, 0, 0);
    EXPECT_EQ(liftNum, -1);
}

// The shift and the "Option" tag: narrowed by 16 on the shifted side, or by
// 8 on both sides unshifted; "Timing" sets the first wait and both pauses.
TEST_F(Lifts, SlidingPlatformShiftAndTimingTags)
{
    heroFILE.skill = 1;
    for (int f = 0; f < 7; ++f) SizeFrame(slideplatFRAME[f], 40, 8);
    const struct {
        SInt16 shift;
        UInt8 option;
        SInt16 left, right;
    } cases[] = {{0, 0, 156, 196}, {-2, 0, 154, 194}, {2, 0, 158, 198},
                 {0, 1, 164, 188}, {-2, 1, 170, 194}, {2, 1, 158, 182}};
    for (const auto& c : cases) {
        herotest::AllOff(_LIFT);
        Tag(lifttest::Cell(5, 5), "Timing", [&](PlistTag* timing) {
            if (c.option) timing->NewBoolean("Option", 1);
            PlistTag* beginner = timing->NewDictionary("Beginner");
            beginner->NewTag("real", "Delay", "1.0");
            beginner->NewTag("real", "Delay2", "2.0");
            beginner->NewTag("real", "Delay3", "3.0");
        });
        SlidePlatform(lifttest::Cell(5, 5), lifttest::CellRect(5, 5), 1, 0, c.shift);
        ASSERT_GE(liftNum, 0);
        const SpriteGH& lift = _LIFT[UInt32(liftNum)];
        EXPECT_EQ(lift.rect.left, c.left) << c.shift << " " << int(c.option);
        EXPECT_EQ(lift.rect.right, c.right) << c.shift << " " << int(c.option);
        EXPECT_EQ(lift.stepCount, 15);
        EXPECT_EQ(lift.timer2, 30);
        EXPECT_EQ(lift.timer, 45);
    }
}

// ---------------------------------------------------------------------------
// The reset's placement

class LiftPlacement : public placementtest::PlacementRoom {};

// A sideways platform is fitted to its marker cell's edge on the side it
// leaves from; an up-and-down one keeps its centre.
TEST_F(LiftPlacement, AResetFitsAPlacedLiftToItsMarkerCellsEdge)
{
    SizeFrame(platformFRAME_ID, 1, 64, 16);
    levelEXTRA.plist.DeleteChildren();
    levelEXTRA.piecesTag = nullptr;
    const struct {
        SInt16 column;
        UInt16 stamp;
        SInt16 left, right;
    } cases[] = {{3, 2305, 96, 160}, {10, 2304, 288, 352}, {16, 2561, 496, 560}};
    for (const auto& c : cases) mainLEVEL.SetPiece(8, placementtest::Cell(c.column, 2), c.stamp);
    PlaceObjects();
    for (const auto& c : cases) {
        const SpriteGH* found = nullptr;
        for (UInt32 i = 0; i < _LIFT.Size(); ++i)
            if (_LIFT[i].on && _LIFT[i].rect.left < placementtest::CellRect(c.column, 2).right &&
                _LIFT[i].rect.right > placementtest::CellRect(c.column, 2).left)
                found = &_LIFT[i];
        ASSERT_NE(found, nullptr) << c.stamp;
        EXPECT_EQ(found->rect, (Rect{64, c.left, 80, c.right})) << c.stamp;
        EXPECT_EQ(found->realRect, found->rect) << c.stamp;
    }
    ClearStoppers();
}

}  // namespace
