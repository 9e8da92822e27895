// The mechanisms' placers: the slot each takes (and what a full pool
// leaves), where the object lands from its marker and offset stamps, and the
// state its mover starts from; the free sprites placed only while off, with
// their shapes turned about the right point.
#include "game/rooms/MechanismPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/creatures/Traps.h"
#include "game/render/GameView.h"
#include "game/rooms/PieceTags.h"
#include "game/shell/FrameList.h"
#include "tests/game/rooms/PlacementRoom.h"

namespace {

using namespace placementtest;

constexpr UInt16 kFourUp = 2578;  // offset stamp: the marker's object 4 px higher

class MechanismPlacement : public PlacementRoom {
protected:
    void SetUp() override
    {
        PlacementRoom::SetUp();
        AddPicture(140, "Morvask's Throne", 16, 0x4321);
        for (auto* pool : {&_CLOUD, &_LASER}) herotest::AllOff(*pool);
        for (UInt32 i = 0; i < _ROPE.Size(); ++i) _ROPE[i].active = 0;
        for (FreeSprite* f : {&swingBLADE, &CATAPULT, &cataBOWL, &CHAND}) f->active = 0;
        laserTIMER = LaserTimer{};
        savedTime = gameTIME;
        savedCatapult = catapultFRAME[0];
        savedBowl = catabowlFRAME[0];
    }
    void TearDown() override
    {
        catapultFRAME[0] = savedCatapult;
        catabowlFRAME[0] = savedBowl;
        gameTIME = savedTime;
        laserTIMER = LaserTimer{};
        PlacementRoom::TearDown();
    }
    static void Set(char layer, SInt16 column, SInt16 row, UInt16 piece)
    {
        mainLEVEL.SetPiece(layer, placementtest::Cell(column, row), piece);
    }
    // The free sprite's rotation centre in whole pixels.
    static Point Centre(const FreeSprite& f)
    {
        return Point{SInt16(f.shape.centerV >> 8), SInt16(f.shape.centerH >> 8)};
    }

    Time savedTime{};
    Frame savedCatapult, savedBowl;
};

// The chain lifts come in pairs about the marker: the left one high and
// rising, the right one low and sinking. Each takes its own slot, so with
// three free slots the second marker gets its left lift only.
TEST_F(MechanismPlacement, TwoChainMarkersWithThreeFreeLiftSlotsGetTwoLiftsAndOne)
{
    SizeFrame(chainliftFRAME_ID, 0, 20, 40);
    for (UInt32 i = 0; i < 13; ++i) _LIFT[i].on = 1, _LIFT[i].action = 0;
    Set(8, 5, 2, kFourUp);
    PlaceChains(placementtest::Cell(5, 3),
                placementtest::CellRect(5, 3));  // q: (160, 92) - (192, 124), centre (176, 108)
    PlaceChains(placementtest::Cell(12, 3), placementtest::CellRect(12, 3));

    const struct {
        UInt32 slot;
        SInt8 dir;
        Rect rect, home;
    } lifts[] = {
        {15, -1, {64, 148, 104, 168}, {88, 140, 136, 176}},  // centred on (158, 108), then 24 up
        {14, 1, {120, 184, 160, 204}, {88, 176, 136, 212}},  // on (194, 108), then 72 - 40 down
        {13, -1, {68, 372, 108, 392}, {92, 364, 140, 400}},  // the second marker: no offset
    };
    for (const auto& l : lifts) {
        SCOPED_TRACE(l.slot);
        const SpriteGH& lift = _LIFT[l.slot];
        EXPECT_EQ(lift.on, 1);
        EXPECT_EQ(lift.action, chainliftFRAME_ID);
        EXPECT_EQ(lift.vDirection, l.dir);
        EXPECT_EQ(lift.rect, l.rect);
        EXPECT_EQ(lift.homeRect, l.home);
        EXPECT_EQ(lift.targetDV, 4 * l.dir);
        EXPECT_EQ(lift.velV, -4 * l.dir);
        EXPECT_EQ(lift.velH, 0);
        EXPECT_EQ(lift.timer, 40);
        EXPECT_EQ(lift.timer2, 40);
    }
    for (UInt32 i = 0; i < 13; ++i) EXPECT_EQ(_LIFT[i].action, 0) << i;
}

// Each laser marker finds its emitter along the cells (on over the row's
// end) and places two beams in the lowest free slots; only beams placed
// count in the laser timer.
TEST_F(MechanismPlacement, LaserBeamsFillTheLowestSlotsAndASeventhIsNeitherPlacedNorCounted)
{
    Set(7, 6, 1, 908);
    Set(7, 15, 2, 912);
    Set(7, 1, 4, 140);
    const struct {
        SInt32 cell;
        UInt16 stamp;
        SInt32 emitter;
        UInt16 piece;
        SInt8 facing;
    } markers[] = {
        {placementtest::Cell(2, 1), 3591, placementtest::Cell(6, 1), 908, -1},
        {placementtest::Cell(20, 2), 3592, placementtest::Cell(15, 2), 912, 1},
        {placementtest::Cell(27, 3), 3591, placementtest::Cell(1, 4), 140, -1},  // the search runs on into the next row
    };
    for (const auto& m : markers) PlaceLaser(m.cell, m.stamp);
    EXPECT_EQ(laserTIMER.count, 6);
    for (UInt32 slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        const auto& m = markers[slot / 2];
        const SpriteGH& beam = _LASER[slot];
        EXPECT_EQ(beam.on, 1);
        EXPECT_EQ(beam.action, -1);
        EXPECT_EQ(beam.homeIndex, m.emitter);
        EXPECT_EQ(beam.counter, slot % 2);  // the lane
        EXPECT_EQ(beam.period, m.piece);    // the emitter piece
        EXPECT_EQ(beam.facing, m.facing);
    }

    // A seventh beam finds no slot; with one slot free the emitter gets its
    // first beam only.
    PlaceLaser(placementtest::Cell(2, 1), 3591);
    EXPECT_EQ(laserTIMER.count, 6);
    _LASER[3].on = 0;
    _LASER[3].homeIndex = 0;
    PlaceLaser(placementtest::Cell(2, 1), 3591);
    EXPECT_EQ(laserTIMER.count, 7);
    EXPECT_EQ(_LASER[3].homeIndex, placementtest::Cell(6, 1));
    EXPECT_EQ(_LASER[3].counter, 0);

    // No emitter on the rest of the room: nothing.
    herotest::AllOff(_LASER);
    PlaceLaser(placementtest::Cell(5, 9), 3591);
    PlaceLaser(placementtest::Cell(0, 1), 3592);
    EXPECT_EQ(laserTIMER.count, 7);
    for (UInt32 slot = 0; slot < 6; ++slot) EXPECT_EQ(_LASER[slot].on, 0) << slot;
}

// From 5:00 to 18:14 a cloud waits above the room, transparent; otherwise it
// starts at the room's top, seen. Its direction is drawn first, then its
// delay before lightning (Advanced: 22 to 29 ticks).
TEST_F(MechanismPlacement, ACloudPlacedAt1814StartsHiddenAndAt1815Visible)
{
    SizeFrame(lightCloudFRAME_ID, 0, 64, 24);
    heroFILE.skill = 3;
    const struct {
        SInt8 hour, minute;
        bool day;
    } times[] = {{18, 14, true}, {18, 15, false}, {5, 0, true}, {4, 59, false}, {17, 59, true}, {23, 0, false}};
    for (const auto& t : times) {
        SCOPED_TRACE(testing::Message() << int(t.hour) << ":" << int(t.minute));
        herotest::AllOff(_CLOUD);
        gameTIME.Set(t.hour, t.minute, 0);
        const auto draws = placementtest::NextDraws(2);
        PlaceCloud(placementtest::CellRect(5, 3));
        ASSERT_EQ(cloudNum, 1);
        const SpriteGH& cloud = _CLOUD[1];
        EXPECT_EQ(cloud.on, 1);
        EXPECT_EQ(cloud.action, lightCloudFRAME_ID);
        // 64 wide about the cell's centre, raised to the room's top.
        EXPECT_EQ(cloud.rect, t.day ? (Rect{-24, 144, 0, 208}) : (Rect{0, 144, 24, 208}));
        EXPECT_EQ(cloud.spriteColor.alpha, t.day ? 0 : 32);
        EXPECT_EQ(cloud.facing, (draws[0] & 1) ? -1 : 1);
        EXPECT_EQ(cloud.velH, 4 * cloud.facing);  // slot 1: 4 px a tick
        EXPECT_EQ(cloud.timer, 22 + draws[1] % 8);
    }
    // The second cloud takes slot 0 at 3 px a tick; a third finds none.
    PlaceCloud(placementtest::CellRect(9, 7));
    EXPECT_EQ(cloudNum, 0);
    EXPECT_EQ(_CLOUD[0].velH, 3 * _CLOUD[0].facing);
    PlaceCloud(placementtest::CellRect(12, 7));
    EXPECT_EQ(cloudNum, -1);
}

// The catapult is turned to 334 degrees about its align point 0, at half
// size; the bowl turns with it about its own align point 1, set on the
// arm's turned align point 1.
TEST_F(MechanismPlacement, TheBowlSitsOnTheCatapultsTurnedAlignPoint1)
{
    Frame& arm = catapultFRAME[0];
    arm.setFrame(10, 20, 110, 60);  // 100 x 40 at (10, 20) of the sheet
    arm.SetAlignPoint(0, 30, 50);
    arm.SetAlignPoint(1, 100, 25);
    Frame& bowl = catabowlFRAME[0];
    bowl.setFrame(200, 0, 224, 16);
    bowl.SetAlignPoint(0, 200, 0);
    bowl.SetAlignPoint(1, 212, 14);
    Set(8, 5, 2, kFourUp);
    PlaceCatapult(placementtest::CellRect(5, 3), placementtest::Cell(5, 3));  // q: (160, 92) - (192, 124)

    const FreeRect& a = CATAPULT.shape;
    EXPECT_EQ(CATAPULT.active, 1);
    EXPECT_EQ(CATAPULT.shown, 1);
    EXPECT_EQ(a.scale, 0x8000);
    EXPECT_EQ(a.angle, 334.0f);
    EXPECT_EQ(Centre(CATAPULT), (Point{104, 176}));  // (q.left + 16, q.top + 12)
    // The shape: the frame's size with align point 0 on the centre.
    EXPECT_EQ(a.GetBounds(), (Rect{74, 156, 114, 256}));
    // Align point 1 lies (70, -25) from point 0: at half size, turned 334
    // degrees, about (+26, -27).
    const double t = 334.0 * M_PI / 180.0, dx = 35.0, dy = -12.5;
    const double h = 176 + dx * std::cos(t) - dy * std::sin(t), v = 104 + dx * std::sin(t) + dy * std::cos(t);
    EXPECT_LE(std::abs(a.alignPt[1].h - h), 1.5);
    EXPECT_LE(std::abs(a.alignPt[1].v - v), 1.5);
    // Its corners turned too: the top-left one, (-20, -30) half-size from
    // the centre.
    EXPECT_LE(std::abs(a.corner[0].h - (176 - 10 * std::cos(t) + 15 * std::sin(t))), 1.5);
    EXPECT_LE(std::abs(a.corner[0].v - (104 - 10 * std::sin(t) - 15 * std::cos(t))), 1.5);

    const FreeRect& b = cataBOWL.shape;
    EXPECT_EQ(Centre(cataBOWL), a.alignPt[1]);
    EXPECT_EQ(b.rotIndex, 1);
    EXPECT_EQ(b.rotPoint, (Point{14, 212}));
    EXPECT_EQ(b.angle, 334.0f);
    EXPECT_EQ(b.scale, 0x8000);
    EXPECT_EQ(cataBOWL.active, 0);  // the bowl's own flag is left alone
    // The bowl's bottom-right corner, (12, 2) from its point 1, turned.
    const Point c = a.alignPt[1];
    EXPECT_LE(std::abs(b.corner[2].h - (c.h + 6 * std::cos(t) - 1 * std::sin(t))), 1.5);
    EXPECT_LE(std::abs(b.corner[2].v - (c.v + 6 * std::sin(t) + 1 * std::cos(t))), 1.5);

    // A catapult already on keeps its place, and so does its bowl.
    PlaceCatapult(placementtest::CellRect(20, 3), placementtest::Cell(20, 3));
    EXPECT_EQ(Centre(CATAPULT), (Point{104, 176}));
    EXPECT_EQ(Centre(cataBOWL), c);
}

// The throne's scan runs first and takes the chandelier's record; a
// chandelier marker after it places nothing.
TEST_F(MechanismPlacement, TheThroneTakesTheChandeliersRecordAndAChandelierNeedsItOff)
{
    MakeBossPixmaps();
    PlaceThrone(placementtest::CellRect(6, 4), placementtest::Cell(6, 4));
    PlaceChandelier(placementtest::CellRect(10, 2), placementtest::Cell(10, 2));
    EXPECT_EQ(CHAND.active, 1);
    EXPECT_EQ(CHAND.state[0], 31);
    EXPECT_EQ(CHAND.Angle(), 90.0f);
    EXPECT_EQ(CHAND.shape.scale, 0x10000);
    EXPECT_EQ(Centre(CHAND), (Point{156, 208}));  // (q.left + 16, q.bottom - 4)
    EXPECT_EQ(CHAND.shape.texBase, mac::GetPixBaseAddr(bossPMAP[0]));
    // Cut one cell below the marker; the clip is in force.
    EXPECT_EQ(CHAND.clipRect, (Rect{0, 0, 192, 960}));
    EXPECT_EQ(CHAND.clip, &CHAND.drawClip);

    // With both boss pixmaps taken the throne has no picture: it keeps no
    // texture from before.
    CHAND.active = 0;
    SetPixMapInUse(bossPMAP[1], 1);
    PlaceThrone(placementtest::CellRect(6, 4), placementtest::Cell(6, 4));
    EXPECT_EQ(CHAND.active, 1);
    EXPECT_EQ(CHAND.shape.texBase, nullptr);

    // The chandelier: made afresh, hung 20 px above the marker, clip kept
    // but not in force.
    CHAND.active = 0;
    CHAND.angularSpeed = 3.0f;
    Set(8, 10, 1, kFourUp);
    PlaceChandelier(placementtest::CellRect(10, 2), placementtest::Cell(10, 2));
    EXPECT_EQ(CHAND.active, 1);
    EXPECT_EQ(CHAND.state[0], 1);
    EXPECT_EQ(CHAND.angularSpeed, 0.0f);
    EXPECT_EQ(CHAND.Angle(), 93.0f);
    EXPECT_EQ(CHAND.shape.scale, 0x8000);
    EXPECT_EQ(Centre(CHAND), (Point{40, 336}));
    EXPECT_EQ(CHAND.clipRect, viewRECT);
    EXPECT_EQ(CHAND.clip, nullptr);
}

// A rope's stamp gives its starting swing; its anchor is the (shifted)
// marker cell's centre. Two ropes at most; the blade only while off.
TEST_F(MechanismPlacement, RopesStartSwingingByTheirStampAndTheBladeHangsAboveItsMarker)
{
    const struct {
        UInt16 stamp;
        SInt8 swing;
        float angle;
    } ropes[] = {{3328, 1, 135.0f}, {3330, 1, 145.0f}, {3329, -1, 45.0f}, {3331, -1, 35.0f}};
    for (const auto& r : ropes) {
        SCOPED_TRACE(r.stamp);
        _ROPE[1].active = 0;
        _ROPE[0].active = 1;
        PlaceSwingRope(placementtest::CellRect(7, 3), placementtest::Cell(7, 3), r.stamp);
        ASSERT_EQ(ropeNum, 1);
        const FreeSprite& rope = _ROPE[1];
        EXPECT_EQ(rope.active + rope.shown, 2);
        EXPECT_EQ(SInt8(rope.physFlags[4]), r.swing);
        EXPECT_EQ(rope.Angle(), r.angle);
        EXPECT_EQ(rope.state[0], ropeFRAME_ID);
        EXPECT_EQ(rope.shape.scale, 0x8000);
        EXPECT_EQ(Centre(rope), (Point{104, 240}));  // (q.left + 16, q.top + 8)
        EXPECT_EQ(rope.motion[0], 240);
        EXPECT_EQ(rope.motion[1], 112);
    }
    _ROPE[1].active = 1;
    PlaceSwingRope(placementtest::CellRect(9, 3), placementtest::Cell(9, 3), 3328);
    EXPECT_EQ(ropeNum, -1);

    Set(8, 4, 4, kFourUp);
    PlaceSwingBlade(placementtest::CellRect(4, 5), placementtest::Cell(4, 5));
    EXPECT_EQ(swingBLADE.active + swingBLADE.shown, 2);
    EXPECT_EQ(swingBLADE.Angle(), 128.0f);
    EXPECT_EQ(swingBLADE.shape.scale, 0x8000);
    EXPECT_EQ(Centre(swingBLADE), (Point{136, 144}));  // (q.left + 16, q.top - 20)
    PlaceSwingBlade(placementtest::CellRect(20, 5), placementtest::Cell(20, 5));
    EXPECT_EQ(Centre(swingBLADE), (Point{136, 144}));
}

// Gears hang from the first floor above them, or from the room's top.
TEST_F(MechanismPlacement, GearsHangFromTheFloorAboveThem)
{
    const struct {
        SInt16 row;
        Rect rect;
    } cases[] = {
        {8, {224, 128, 256, 160}},  // under the floor of row 6: its bottom is at 224
        {4, {0, 128, 32, 160}},     // open above: up to the room's top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        herotest::AllOff(_TRAP);
        PlaceGears(placementtest::Cell(4, c.row), placementtest::CellRect(4, c.row));
        ASSERT_EQ(trapNum, 31);
        const SpriteGH& gears = _TRAP[31];
        EXPECT_EQ(gears.on, 1);
        EXPECT_EQ(gears.action, gearsFRAME_ID);
        EXPECT_EQ(gears.rect, c.rect);
        EXPECT_EQ(gears.realRect, (Rect{c.rect.top, 130, c.rect.bottom, 158}));
    }
}

TEST_F(MechanismPlacement, ATrapDoorWaitsThirtyToFiftyNineTicksOnItsCellsRightEdge)
{
    const UInt32 draw = placementtest::NextDraws(1)[0];
    PlaceTrapDoor(placementtest::CellRect(5, 3), placementtest::Cell(5, 3));
    const SpriteGH& door = _TRAP[31];
    EXPECT_EQ(door.on, 1);
    EXPECT_EQ(door.action, trapdoorFRAME_ID);
    EXPECT_EQ(door.rect, (Rect{84, 176, 116, 208}));  // centred on (192, 100)
    EXPECT_EQ(door.timer, draw % 30 + 30);
    EXPECT_EQ(door.glow, 24);
    EXPECT_EQ(door.homeIndex, placementtest::Cell(5, 3));
}

// Flags wave out of step by the extras' index; a flag on pole piece 5007 or
// 5010 moves left to it.
TEST_F(MechanismPlacement, FlagsStartByTheExtrasIndexAndMoveToTheirPole)
{
    const struct {
        SInt8 extra;
        UInt16 pole;
        SInt8 frame;
        SInt16 left;
    } cases[] = {{4, 0, 0, 160}, {3, 0, 5, 160}, {-1, 5007, 5, 137}, {2, 5010, 0, 151}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pole);
        herotest::AllOff(_TRAP);
        extraNum = c.extra;
        Set(3, 5, 3, c.pole);
        Set(8, 5, 2, kFourUp);  // not read by a flag
        PlaceFlag(placementtest::CellRect(5, 3), placementtest::Cell(5, 3));
        const SpriteGH& flag = _TRAP[31];
        EXPECT_EQ(flag.on, 1);
        EXPECT_EQ(flag.action, flagFRAME_ID);
        EXPECT_EQ(flag.frameIndex, c.frame);
        EXPECT_EQ(flag.rect, (Rect{97, c.left, 129, SInt16(c.left + 32)}));
    }
}

// A log generator sends its logs toward the room's middle unless the water
// under its spawn point flows the other way.
TEST_F(MechanismPlacement, ALogGeneratorFlowsTowardTheMiddleUnlessACurrentSaysOtherwise)
{
    const struct {
        SInt16 column;
        UInt16 water;
        SInt8 facing;
    } cases[] = {{3, 0, 1}, {25, 0, -1}, {25, 15420, 1}, {25, 15439, 1}, {3, 15680, -1}, {3, 15440, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.water);
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        Set(6, c.column, 4, c.water);
        Set(8, c.column, 4, kFourUp);  // the spawn point moves up into the cell above
        PlaceLogGenerator(placementtest::Cell(c.column, 5), placementtest::CellRect(c.column, 5));
        ASSERT_EQ(generNum, 15);
        const Generator& g = _GENER[15];
        EXPECT_EQ(g.enabled, 1);
        EXPECT_EQ(g.spawnType, logfloatFRAME_ID);
        EXPECT_EQ(g.pointH, c.column * 32 + 16);
        EXPECT_EQ(g.pointV, 156);
        EXPECT_EQ(g.facing, c.facing);
        Set(6, c.column, 4, 0);
    }
}

// A pounder moves between 64 px above and 96 px below its cell and starts
// from a standstill, falling; the second kind starts as far on as the
// first kind gets in 12, 11, 10 or 7 iterations by skill.
TEST_F(MechanismPlacement, PoundersHangAboveTheirCellAndTheSecondKindRunsAhead)
{
    SizeFrame(pounderFRAME_ID, 0, 32, 48);
    const int lead[4] = {12, 11, 10, 7};
    for (SInt8 skill = 0; skill < 4; ++skill) {
        SCOPED_TRACE(int(skill));
        heroFILE.skill = skill;
        herotest::AllOff(_TRAP);
        PlacePounder(placementtest::Cell(5, 5), placementtest::CellRect(5, 5), 10051);
        ASSERT_EQ(trapNum, 31);
        SpriteGH& first = _TRAP[31];
        EXPECT_EQ(first.on, 1);
        EXPECT_EQ(first.action, pounderFRAME_ID);
        EXPECT_EQ(first.homeRect, (Rect{96, 160, 288, 192}));
        EXPECT_EQ(first.rect, (Rect{112, 160, 160, 192}));  // centred 56 px above the home rect's centre
        EXPECT_EQ(first.vDirection, 1);
        EXPECT_EQ(first.velV, 0);
        EXPECT_EQ(first.timer, 0);

        PlacePounder(placementtest::Cell(5, 5), placementtest::CellRect(5, 5), 10052);
        ASSERT_EQ(trapNum, 30);
        const SpriteGH& second = _TRAP[30];
        EXPECT_NE(second.rect, first.rect);
        trapNum = 31;
        MovePounder(SInt16(lead[skill]));
        EXPECT_EQ(second.rect, first.rect);
        EXPECT_EQ(second.velV, first.velV);
        EXPECT_EQ(second.vDirection, first.vDirection);
        EXPECT_EQ(second.timer, first.timer);
    }
}

TEST_F(MechanismPlacement, ACogwheelStandsStillOnItsCell)
{
    _EXTRA[31].on = 1;
    _EXTRA[30].animDir = 1;
    PlaceCogwheel(placementtest::CellRect(8, 2), placementtest::Cell(8, 2));
    ASSERT_EQ(extraNum, 30);
    EXPECT_EQ(_EXTRA[30].on, 1);
    EXPECT_EQ(_EXTRA[30].action, cogwheelFRAME_ID);
    EXPECT_EQ(_EXTRA[30].rect, placementtest::CellRect(8, 2));
    EXPECT_EQ(_EXTRA[30].animDir, 0);
}

// Full pools place nothing and leave every slot as it was.
TEST_F(MechanismPlacement, FullPoolsPlaceNothing)
{
    for (auto* pool : {&_TRAP, &_EXTRA, &_LIFT, &_CLOUD})
        for (UInt32 i = 0; i < pool->Size(); ++i) (*pool)[i].on = 1, (*pool)[i].action = 7;
    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 1, _GENER[i].spawnType = 7;
    PlaceTrapDoor(placementtest::CellRect(1, 1), placementtest::Cell(1, 1));
    PlaceChains(placementtest::Cell(1, 1), placementtest::CellRect(1, 1));
    PlaceGears(placementtest::Cell(1, 1), placementtest::CellRect(1, 1));
    PlaceLogGenerator(placementtest::Cell(1, 1), placementtest::CellRect(1, 1));
    PlaceCloud(placementtest::CellRect(1, 1));
    PlaceCogwheel(placementtest::CellRect(1, 1), placementtest::Cell(1, 1));
    PlaceFlag(placementtest::CellRect(1, 1), placementtest::Cell(1, 1));
    PlacePounder(placementtest::Cell(1, 1), placementtest::CellRect(1, 1), 10052);
    for (auto* pool : {&_TRAP, &_EXTRA, &_LIFT, &_CLOUD})
        for (UInt32 i = 0; i < pool->Size(); ++i) EXPECT_EQ((*pool)[i].action, 7);
    for (UInt32 i = 0; i < _GENER.Size(); ++i) EXPECT_EQ(_GENER[i].spawnType, 7);
}

}  // namespace
