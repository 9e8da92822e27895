// The vultures: the fly-in to the perch, the fall and splat, the wait of a
// killed vulture and its return, the dive loop and the perched animation's
// draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Pests.h"
#include "game/creatures/Vultures.h"
#include "game/rooms/ObjectPlacement.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/FlierRoom.h"

namespace {

using drawtest::After;
using drawtest::SeedWhere;

// A ledge: floor class in the top 8 rows of its cell only.
constexpr SInt16 kVultureLedge = 5;
constexpr int kSlot = 35;

void VultureSizeFrame(Frame* array, int i, SInt16 w, SInt16 h)
{
    array[i].setFrame(0, 0, w, h);
    array[i].setHotRect(0, 0, 0, w, h);
}

class Vultures : public fliertest::FlierRoom {
protected:
    void SetUp() override
    {
        FlierRoom::SetUp();
        room->PaintMask(kVultureLedge, [](int, int y) { return y < 8 ? 140 : 0; });
        // The view: the room's top-left 320 x 240.
        mainLEVEL.viewRect = Rect{0, 0, 240, 320};
        vultMaxLeft = 0;
        vultMaxRight = 640;
        vultMaxBottom = 384;
        inMAZE = spaceLevel = 0;
        heroFILE.skill = 1;
        // Splat frames of different heights, so that a refit shows what it kept.
        for (int i = 0; i < 5; ++i) VultureSizeFrame(vultsplatFRAME, i, SInt16(20 + 2 * i), SInt16(10 + 2 * i));
        HeroAt(560, 360);
    }
    void TearDown() override
    {
        inMAZE = spaceLevel = 0;
        helpSYST.active = 0;
        HERO.conditionFlags[kCondUntouchable] = 0;
        FlierRoom::TearDown();
    }
    std::vector<SndCommand2*> Sounds() const override { return {&birdSND[0], &birdSND[1], &birdSND[2], &splatSND}; }
    bool Played(const SndCommand2& s) { return VoiceOf(s) != nullptr; }
    void Quiet()
    {
        for (auto& v : voices) v.Stop();
    }
    // The hero, 24 x 48, standing with his feet at `bottom`, centred on h.
    static void HeroAt(SInt16 h, SInt16 bottom, SInt16 height = 48)
    {
        HERO.rect = HERO.realRect = Rect{SInt16(bottom - height), SInt16(h - 12), bottom, SInt16(h + 12)};
    }

    // A vulture in pest slot `slot` showing frame `frame` of `action`,
    // centred on (h, v), its perch; facing right, as its marker.
    static SpriteGH& Vulture(SInt16 action, SInt8 frame, SInt16 h, SInt16 v, int slot = kSlot)
    {
        SpriteGH& s = Placed(_PEST, UInt32(slot), action, frame, h, v, 1);
        s.kind = kPestVulture;
        s.anchorH = h;
        s.anchorV = v;
        s.targetSpeed = 1;
        return s;
    }
    // A killed vulture waiting to fly in again to its perch at (h, v).
    static SpriteGH& Waiting(SInt16 h, SInt16 v, SInt8 markerFacing = 1)
    {
        SpriteGH& s = Vulture(vultsplatFRAME_ID, 4, h, v);
        s.targetSpeed = markerFacing;
        s.alive = 0;
        EnemyOff(&s, -1);
        return s;
    }
    // Logic ticks of the pest pool.
    static void Ticks(int n = 1) { FlierRoom::Ticks(_PEST, MovePests, n); }
    // Whole frames: the animation tick, then the logic tick.
    static void Frames(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            AnimateVultures();
            Ticks();
        }
    }
    static SInt16 Cx(const SpriteGH& s) { return CentreX(s.rect); }
    static SInt16 Cy(const SpriteGH& s) { return CentreY(s.rect); }
};

// ---------------------------------------------------------------------------
// The fly-in

// A returning vulture starts just out of view on the 40:40 line through its
// perch, flies in harmless, brakes from 40 to 10 near the perch, settles at
// half that and perches there, alive.
TEST_F(Vultures, AVultureFliesInOnItsLineBrakesSettlesAndPerches)
{
    for (SInt8 markerFacing : {1, -1}) {
        SCOPED_TRACE(int(markerFacing));
        const SInt16 ax = markerFacing == 1 ? 200 : 120, ay = 160;
        SpriteGH& v = Waiting(ax, ay, markerFacing);
        v.timer2 = 1;
        Quiet();
        Ticks();
        ASSERT_EQ(v.action, vultdiveFRAME_ID);
        EXPECT_EQ(v.frameIndex, 0);
        EXPECT_EQ(v.velH, 40 * markerFacing);
        EXPECT_EQ(v.velV, 40);
        EXPECT_EQ(v.flipH, markerFacing == -1 ? 1 : 0);
        EXPECT_FALSE(v.alive);
        EXPECT_TRUE(Played(birdSND[0]));
        // Just out of sight, up and behind the perch: one step nearer it is in view.
        EXPECT_FALSE(RectsOverlap(v.rect, mainLEVEL.viewRect));
        Rect nearer = v.rect;
        mac::OffsetRect(&nearer, SInt16(40 * markerFacing), 40);
        EXPECT_TRUE(RectsOverlap(nearer, mainLEVEL.viewRect));
        EXPECT_EQ((Cx(v) - ax) * markerFacing, Cy(v) - ay);

        std::vector<SInt32> speeds;
        int ticks = 0;
        while (v.action == vultdiveFRAME_ID && ticks < 40) {
            EXPECT_FALSE(v.alive && v.frameIndex == 0) << "alive before it arrived";
            EXPECT_EQ((Cx(v) - ax) * markerFacing, Cy(v) - ay) << "off the line after " << ticks;
            if (speeds.empty() || speeds.back() != v.velV) speeds.push_back(v.velV);
            Frames();
            ++ticks;
        }
        ASSERT_EQ(v.action, vultflapFRAME_ID) << ticks;
        EXPECT_EQ(speeds, (std::vector<SInt32>{40, 10, 5}));
        EXPECT_EQ(Cx(v), ax);
        EXPECT_EQ(Cy(v), ay);
        EXPECT_TRUE(v.alive);
        EXPECT_EQ(v.velH, 0);
        EXPECT_EQ(v.velV, 0);
        EXPECT_EQ(v.flipH, 0);
        EXPECT_EQ(v.marked, 0);
        herotest::AllOff(_PEST);
    }
}

// Braking halves the speed once per sub-step while the perch is within 64
// px, down to 10; a glider at 6 px a tick does not brake. In the hedge maze
// a returning vulture starts on its perch.
TEST_F(Vultures, BrakingHalvesEachSubStepDownTo10)
{
    struct Case {
        SInt32 speed;
        SInt16 offset;  // the perch's distance ahead on each axis
        SInt32 after[3];
    } cases[] = {{40, 60, {20, 10, 10}}, {40, 70, {40, 40, 40}}, {-6, 60, {-6, -6, -6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed * 100 + c.offset);
        SpriteGH& v = Vulture(vultdiveFRAME_ID, 0, 100, 100);
        v.anchorH = 100 + (c.speed > 0 ? c.offset : -c.offset);
        v.anchorV = 100 + c.offset;
        v.velH = c.speed;
        v.velV = c.speed > 0 ? c.speed : -c.speed;
        pestNum = kSlot;
        for (SInt32 expected : c.after) {
            SInt16 remH = 12, remV = 12;
            MoveVulturesDive(&remH, &remV);
            EXPECT_EQ(v.velH, expected);
            EXPECT_EQ(remH, 12);
        }
    }

    SpriteGH& v = Vulture(vultdiveFRAME_ID, 0, 200, 160);
    v.action = -1;
    v.timer2 = 1;
    inMAZE = 1;
    Ticks();
    EXPECT_EQ(v.action, vultdiveFRAME_ID);
    EXPECT_EQ(Cx(v), 200);
    EXPECT_EQ(Cy(v), 160);
}

// ---------------------------------------------------------------------------
// The fall, the splat and the wait

// A hit vulture falls 4, 8 ... 20 px a tick, tested every 8 px at most, so
// an 8 px ledge stops it; it splats standing on the ledge, shows five frames
// keeping its bottom and then waits to fly in again.
TEST_F(Vultures, AFallingVultureSplatsOnAThinLedgeAndWaits)
{
    Row(8, 0, 19, kVultureLedge);  // top 256, 8 px thick
    SpriteGH& v = Vulture(vultfallFRAME_ID, 0, 176, 20);
    v.alive = 0;
    v.velH = v.velV = 0;
    std::vector<SInt32> speeds;
    SInt16 lastTop = v.rect.top;
    for (int t = 0; t < 30 && v.action == vultfallFRAME_ID; ++t) {
        Ticks();
        if (v.action != vultfallFRAME_ID) break;
        speeds.push_back(v.velV);
        EXPECT_EQ(v.rect.top - lastTop, v.velV);
        lastTop = v.rect.top;
    }
    EXPECT_EQ(std::vector<SInt32>(speeds.begin(), speeds.begin() + 6), (std::vector<SInt32>{4, 8, 12, 16, 20, 20}));
    ASSERT_EQ(v.action, vultsplatFRAME_ID);
    EXPECT_EQ(v.rect.bottom, 257);  // its bottom row lies on the ledge's top row
    EXPECT_EQ(v.velV, 0);
    EXPECT_TRUE(Played(splatSND));
    for (int f = 1; f <= 4; ++f) {
        AnimateVultures();
        EXPECT_EQ(v.frameIndex, f);
        EXPECT_EQ(v.rect.bottom, 257);
        EXPECT_EQ(v.rect.right - v.rect.left, 20 + 2 * f);
    }
    AnimateVultures();
    EXPECT_TRUE(v.on);
    EXPECT_EQ(v.action, -1);
    EXPECT_EQ(v.timer2, 300);  // skill 1: 20 s
}

// A vulture that lands in a column of floor up to the room's top is lifted
// no further than the top: the lift out of the floor ends there.
TEST_F(Vultures, TheLiftOutOfAFloorStopsAtTheRoomsTop)
{
    Column(5, 0, 11, movertest::kFloor);
    SpriteGH& v = Vulture(vultfallFRAME_ID, 0, 176, 100);
    v.alive = 0;
    Ticks();
    ASSERT_EQ(v.action, vultsplatFRAME_ID);
    // Its 16 px body stopped with its top on the room's; the splat keeps the bottom.
    EXPECT_EQ(v.rect.bottom, 16);
}

// Water ends the fall at once with a splash: no splat, and the vulture
// waits.
TEST_F(Vultures, AVultureFallingIntoWaterWaitsAtOnce)
{
    Row(8, 0, 19, movertest::kWater);
    SpriteGH& v = Vulture(vultfallFRAME_ID, 0, 176, 200);
    v.alive = 0;
    Ticks(10);
    EXPECT_TRUE(v.on);
    EXPECT_EQ(v.action, -1);
    EXPECT_FALSE(Played(splatSND));
}

// The wait is 30, 20, 9 and 8 seconds by skill; it does not run during a
// training lesson. In the hedge maze, in the space room, and as stone, a
// killed vulture is gone for good.
TEST_F(Vultures, AKilledVultureReturnsAfterItsSkillsWait)
{
    const UInt16 waits[] = {450, 300, 135, 120};
    for (SInt8 skill = 0; skill < 4; ++skill) {
        SCOPED_TRACE(int(skill));
        heroFILE.skill = skill;
        SpriteGH& v = Waiting(200, 160);
        ASSERT_EQ(v.timer2, waits[skill]);
        Ticks(waits[skill] - 1);
        EXPECT_EQ(v.action, -1);
        Ticks();
        EXPECT_EQ(v.action, vultdiveFRAME_ID);
    }

    heroFILE.skill = 1;
    SpriteGH& v = Waiting(200, 160);
    helpSYST.active = 1;
    Ticks(1000);
    EXPECT_EQ(v.action, -1);
    EXPECT_EQ(v.timer2, 300);
    helpSYST.active = 0;
    Ticks(300);
    EXPECT_EQ(v.action, vultdiveFRAME_ID);

    for (UInt8* flag : {&inMAZE, &spaceLevel}) {
        *flag = 1;
        SpriteGH& gone = Waiting(200, 160);
        EXPECT_FALSE(gone.on);
        *flag = 0;
    }
    SpriteGH& s = Vulture(vultfallFRAME_ID, 0, 200, 160);
    s.lookup = stoneTABLE;
    EnemyOff(&s, -1);
    EXPECT_FALSE(s.on);
}

// ---------------------------------------------------------------------------
// The dive

// A dive goes straight down, pulls out at least 40 px below the perch even
// with the hero above it, passes him, loops (forward, up, back, down), climbs
// back above the perch, glides home and perches again.
TEST_F(Vultures, ADiveLoopsAndComesBackToThePerch)
{
    HeroAt(400, 120);  // standing higher than the perch
    SpriteGH& v = Vulture(vultflapFRAME_ID, 0, 320, 160);
    mainSEED = SeedWhere(1, [](const auto& d) { return d[0] % 200 == 0; });
    Quiet();
    AnimateVultures();
    ASSERT_EQ(v.action, vultdiveFRAME_ID);
    EXPECT_EQ(v.frameIndex, 2);
    EXPECT_EQ(v.fallTop, 200);
    EXPECT_TRUE(Played(birdSND[1]));

    // The headings of the straight flight, in the order flown.
    std::vector<int> headings;
    SInt16 lowest = 0;
    int frames = 0;
    while (v.action == vultdiveFRAME_ID && frames < 200) {
        Ticks();
        lowest = std::max(lowest, Cy(v));
        const int heading = v.frameIndex == 2 ? int(v.quarterTurns) : v.frameIndex == 0 ? 10 : -1;
        if (heading >= 0 && (headings.empty() || headings.back() != heading)) headings.push_back(heading);
        AnimateVultures();
        ++frames;
    }
    ASSERT_EQ(v.action, vultflapFRAME_ID) << frames;
    EXPECT_GE(lowest, 200);
    // down, forward, up, back, down (the loop), forward, up, back, the glide.
    EXPECT_EQ(headings, (std::vector<int>{0, 3, 2, 1, 0, 3, 2, 1, 10}));
    EXPECT_EQ(Cx(v), 320);
    EXPECT_EQ(Cy(v), 160);
    EXPECT_TRUE(v.alive);
}

// Where the dive levels out: 12 px above the hero's head, 44 px above the
// feet of a hero under 32 px, never less than 40 px below the perch.
TEST_F(Vultures, TheDiveLevelsOutAboveTheHero)
{
    struct Case {
        SInt16 heroBottom, heroHeight, pullOut;
    } cases[] = {{340, 48, 280}, {340, 20, 296}, {200, 48, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroBottom * 100 + c.heroHeight);
        HeroAt(400, c.heroBottom, c.heroHeight);
        SpriteGH& v = Vulture(vultflapFRAME_ID, 0, 320, 160);
        mainSEED = SeedWhere(1, [](const auto& d) { return d[0] % 200 == 0; });
        AnimateVultures();
        EXPECT_EQ(v.fallTop, c.pullOut);
    }
}

// The pull-out turns toward the hero, but away from a dive bound within 52
// px inside it or 16 px beyond; near the dives' floor it pulls out whatever
// its line says.
TEST_F(Vultures, ThePullOutTurnsTowardTheHeroAwayFromABound)
{
    struct Case {
        SInt16 cx, cy, heroX;
        SInt16 pullOut;
        SInt8 facing;  // 0: no pull-out
    } cases[] = {
        {300, 250, 400, 240, 1},  {300, 250, 200, 240, -1},  {588, 250, 700, 240, 1},  {589, 250, 700, 240, -1},
        {656, 250, 700, 240, -1}, {657, 250, 700, 240, 1},   {51, 250, 10, 240, 1},    {52, 250, 10, 240, -1},
        {300, 239, 400, 240, 0},  {300, 353, 400, 1000, 1},  {300, 352, 400, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " hero " << c.heroX);
        HeroAt(c.heroX, 340);
        SpriteGH& v = Vulture(vultdiveFRAME_ID, 2, c.cx, c.cy);
        v.velV = 12;
        v.fallTop = c.pullOut;
        pestNum = kSlot;
        SInt16 remH = 0, remV = 12;
        MoveVulturesDive(&remH, &remV);
        if (c.facing == 0) {
            EXPECT_EQ(v.frameIndex, 2);
            EXPECT_EQ(remV, 12);
            continue;
        }
        EXPECT_EQ(v.frameIndex, 3);
        EXPECT_EQ(v.facing, c.facing);
        EXPECT_EQ(v.flipH, c.facing == -1 ? 1 : 0);
        EXPECT_EQ(v.velH, 6 * c.facing);
        EXPECT_EQ(v.velV, 6);
        EXPECT_EQ(v.timer, 4);
        EXPECT_EQ(v.marked, 1);
        EXPECT_EQ(remV, 0);
        EXPECT_EQ(Cx(v), c.cx + 6 * c.facing);
    }
}

// A perched vulture draws one number an animation tick, two at skill 0 (1
// in 400 there); no dive starts in a lesson or while the hero takes an item,
// though the draws are made and it flaps on.
TEST_F(Vultures, PerchedDrawsAndWhenADiveMayStart)
{
    for (SInt8 skill = 0; skill < 4; ++skill) {
        heroFILE.skill = skill;
        SpriteGH& v = Vulture(vultflapFRAME_ID, 5, 200, 160);
        const UInt32 seed = SeedWhere(1, [](const auto& d) { return d[0] % 200 != 0; });
        mainSEED = seed;
        AnimateVultures();
        EXPECT_EQ(mainSEED, After(seed, skill == 0 ? 2 : 1)) << int(skill);
        EXPECT_EQ(v.action, vultflapFRAME_ID);
        EXPECT_EQ(v.frameIndex, 0);  // after frame 5 back to 0
    }

    heroFILE.skill = 0;
    struct Case {
        bool cancel, lesson, pickingUp, dives;
    } cases[] = {{false, false, false, true}, {true, false, false, false}, {false, true, false, false},
                 {false, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cancel << c.lesson << c.pickingUp);
        SpriteGH& v = Vulture(vultflapFRAME_ID, 2, 200, 160);
        helpSYST.active = c.lesson;
        HERO.conditionFlags[kCondUntouchable] = c.pickingUp;
        const UInt32 seed =
            SeedWhere(2, [&c](const auto& d) { return d[0] % 200 == 0 && (d[1] % 100 < 50) == c.cancel; });
        mainSEED = seed;
        AnimateVultures();
        EXPECT_EQ(mainSEED, After(seed, 2));
        EXPECT_EQ(v.action, c.dives ? vultdiveFRAME_ID : vultflapFRAME_ID);
        if (!c.dives) {
            EXPECT_EQ(v.frameIndex, 3);
        }
    }
}

// Only one dive cry is heard in an animation tick.
TEST_F(Vultures, OneDiveCryATick)
{
    SpriteGH& a = Vulture(vultflapFRAME_ID, 0, 200, 160);
    SpriteGH& b = Vulture(vultflapFRAME_ID, 0, 400, 100, 0);
    const UInt32 seed = SeedWhere(2, [](const auto& d) { return d[0] % 200 == 0 && d[1] % 200 == 0; });
    mainSEED = seed;
    Quiet();
    AnimateVultures();
    ASSERT_EQ(a.action, vultdiveFRAME_ID);
    ASSERT_EQ(b.action, vultdiveFRAME_ID);
    EXPECT_EQ(int(voices[0].CurrentSound() == &birdSND[1]) + int(voices[1].CurrentSound() == &birdSND[1]), 1);
}

}  // namespace
