// The villain's mugs and knives, and the bounces of the cook's knives: the
// throw by aim sector, the flight and its bounces off walls and the room's
// edges, the fall of a bounced mug, a knife that sticks, fades or is knocked
// away, and the cleaver's bounce and drop.
#include <algorithm>
#include <vector>

#include "game/bosses/BossProjectiles.h"
#include "game/creatures/HitEnemies.h"
#include "game/creatures/LooseWeapons.h"
#include "game/hero/HeroShared.h"
#include "tests/game/TestVoices.h"
#include "tests/game/bosses/ThroneRoom.h"
#include "tests/game/creatures/SparkBursts.h"

namespace throne {

namespace {

// The villain on his throne: 48 x 64, his middle at row 384.
constexpr Rect kVillain{352, 296, 416, 344};
constexpr SInt16 kThrowRow = 384 - 12;

class Mugs : public ThroneRoom {
protected:
    void SetUp() override
    {
        ThroneRoom::SetUp();
        MORVASK.rect = kVillain;
        MORVASK.on = 1;
        sparktest::AllOff();
        herotest::AllOff(_WEAP);
        herotest::AllOff(_HENCH);
    }
    void TearDown() override
    {
        sparktest::AllOff();
        herotest::AllOff(_WEAP);
        herotest::AllOff(_HENCH);
        henchNum = weapNum = -1;
        mugNum = bossPowNum = -1;
        ThroneRoom::TearDown();
    }

    // A mug of slot `slot` centred on (h, v), flying at (dh, dv) toward
    // `facing`, unbounced.
    static SpriteGH& Mug(UInt32 slot, SInt16 h, SInt16 v, SInt32 dh, SInt32 dv, SInt8 facing)
    {
        SpriteGH& m = _MUG[slot];
        m.Reset();
        StartAction(m, mugFRAME_ID);
        CenterRectToFrame(&m.rect, h, v, m.CurrentFrame());
        m.velH = dh;
        m.velV = dv;
        m.facing = facing;
        m.Activate();
        return m;
    }
    // A villain's knife in _BOSSPOW `slot` (left in bossPowNum) centred on
    // (h, v), flying at dh.
    static SpriteGH& Knife(SInt16 h, SInt16 v, SInt32 dh, UInt32 slot = 40)
    {
        SpriteGH& k = _BOSSPOW[slot];
        k.Reset();
        StartAction(k, mvknifeFRAME_ID);
        CenterRectToFrame(&k.rect, h, v, k.CurrentFrame());
        k.realRect = k.rect;
        k.velH = dh;
        k.facing = SInt8(dh > 0 ? 1 : dh < 0 ? -1 : 0);
        k.Activate();
        bossPowNum = SInt8(slot);
        return k;
    }
    // A cook's knife of _WEAP slot 9, 16 x 16, its top-left at (left, top).
    static Weapon& CookKnife(SInt16 left, SInt16 top)
    {
        Weapon& w = _WEAP[9];
        w.Reset();
        w.SetType(4);
        StartAction(w, knifeFRAME_ID);
        w.rect = w.oldRect = Rect{top, left, SInt16(top + 16), SInt16(left + 16)};
        w.Activate();
        return w;
    }
    // A wall of `mask` (layer 3) down column `column`.
    void Wall(SInt16 column, SInt16 mask)
    {
        for (SInt16 r = 0; r < 15; ++r) room.Put(3, column, r, mask);
    }
    // The colour of the highest spark that is on.
    static const RGBAColor& SparkColour()
    {
        for (SInt32 i = SInt32(_SPARK.Size()) - 1; i >= 0; --i)
            if (_SPARK[UInt32(i)].on) return _SPARK[UInt32(i)].color;
        return _SPARK[0].color;
    }
    static SInt16 Width(const Rect& r) { return SInt16(r.right - r.left); }
    static SInt16 Height(const Rect& r) { return SInt16(r.bottom - r.top); }

    TestVoices sounds{{&morvaskSND[6], &weapdropSND[0], &weapdropSND[1]}};
};

// ---------------------------------------------------------------------------
// The throw

// Each aim sector gives its mug one of five flights; every mug leaves from
// the room's middle column 12 px above the villain's middle, and he waits 2
// ticks after the throw.
TEST_F(Mugs, EachAimSectorThrowsTheMugItsWay)
{
    const struct {
        SInt8 sector;
        SInt32 dh, dv;
        SInt8 facing;
    } cases[] = {
        {0, 16, 0, 1},   {1, 16, 0, 1},     {2, 16, 0, 1},  {3, -16, 0, -1},
        {4, -16, 0, -1}, {5, -12, -12, -1}, {6, 0, -16, 0}, {7, 12, -12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.sector));
        PoolsOff();
        MORVASK.rect = kVillain;
        MORVASK.stepCount = 0;
        ThrowMug(c.sector);
        const SpriteGH& m = _MUG[3];
        ASSERT_TRUE(m.on) << "the top slot first";
        EXPECT_EQ(mugNum, 3);
        EXPECT_EQ(m.action, mugFRAME_ID);
        EXPECT_EQ(m.frameIndex, 0);
        EXPECT_EQ(m.velH, c.dh);
        EXPECT_EQ(m.velV, c.dv);
        EXPECT_EQ(m.facing, c.facing);
        EXPECT_EQ(m.bounced, 0);
        EXPECT_EQ(m.rect, (Rect{kThrowRow - 8, 312, kThrowRow + 8, 328}));
        EXPECT_EQ(MORVASK.stepCount, 2);
    }
}

// With all four mugs in the air he throws none, and still waits 2 ticks.
TEST_F(Mugs, AFullMugPoolMakesNoMugButTheVillainStillWaits)
{
    for (int i = 0; i < 4; ++i) ThrowMug(0);
    for (UInt32 i = 0; i < 4; ++i) EXPECT_TRUE(_MUG[i].on);
    EXPECT_EQ(mugNum, 0);
    std::vector<Rect> before;
    for (UInt32 i = 0; i < 4; ++i) before.push_back(_MUG[i].rect);
    MORVASK.stepCount = 0;
    ThrowMug(3);
    EXPECT_EQ(mugNum, -1);
    EXPECT_EQ(MORVASK.stepCount, 2);
    for (UInt32 i = 0; i < 4; ++i) {
        EXPECT_EQ(_MUG[i].velH, 16) << "no mug taken over";
        EXPECT_EQ(_MUG[i].rect, before[i]);
    }
}

// ---------------------------------------------------------------------------
// The flight

// Unbounced, a mug flies straight, without gravity, 16 px a tick in steps
// of 8. At the right-hand wall (x 608) its probe 8 px ahead meets the wall:
// it is set back until the probe is just short of it (left 592), the rest
// of the tick's move is dropped, and it bounces soft: amber sparks 6 px
// ahead of its centre, its sound, a quarter of its speed back.
TEST_F(Mugs, AMugFliesStraightAndBouncesOffAWallSetBackOutOfIt)
{
    SpriteGH& m = Mug(3, 320, 200, 16, 0, 1);
    for (int t = 0; t < 17; ++t) {
        MoveMugs();
        EXPECT_EQ(m.rect.left, 312 + 16 * (t + 1));
        EXPECT_EQ(m.rect.top, 192) << "no gravity before the bounce";
        EXPECT_EQ(m.realRect, (Rect{194, SInt16(m.rect.left + 2), 206, SInt16(m.rect.right - 2)}));
    }
    EXPECT_FALSE(sounds.Playing(morvaskSND[6]));
    MoveMugs();  // to 592 + 8, into the wall
    EXPECT_EQ(m.rect.left, 592);
    EXPECT_EQ(m.velH, -4);
    EXPECT_EQ(m.velV, 0);
    EXPECT_EQ(m.facing, -1);
    EXPECT_EQ(m.bounced, 1);
    EXPECT_EQ(m.timer, 10);
    EXPECT_TRUE(sounds.Playing(morvaskSND[6]));
    const std::vector<sparktest::Burst> bursts = sparktest::Bursts();
    ASSERT_EQ(bursts, (std::vector<sparktest::Burst>{{600 + 6, 200, 8}}));
    const RGBAColor& colour = SparkColour();
    EXPECT_EQ(colour.red, 31);
    EXPECT_EQ(colour.green, 24);
    EXPECT_EQ(colour.blue, 12);

    // Flying left it meets the left wall (x 0-31) the same way.
    SpriteGH& left = Mug(2, 100, 200, -16, 0, -1);
    for (int t = 0; t < 5 && !left.bounced; ++t) MoveMugs();
    EXPECT_EQ(left.rect.left, 32) << "its probe (centre - 8) just right of x 31";
    EXPECT_EQ(left.velH, 4);
    EXPECT_EQ(left.facing, 1);
}

// Which walls stop an unbounced mug, and what it does after one tick at 16
// px right from left 400 (probe ahead: its centre + 7; behind: centre - 9):
// wood and the solid classes stop it, a floor class does not; a wall it
// lies in, with wall behind as well, is flown through; a bounced mug passes
// through any wall.
TEST_F(Mugs, AnUnbouncedMugBouncesOffWoodAndSolidOnlyWithFreeSpaceBehind)
{
    room.FillMask(3, 138);
    room.FillMask(4, 252);
    const struct {
        const char* what;
        SInt16 column, column2, mask;
        UInt8 bounced;
        SInt16 leftAfter;
        bool bounces;
    } cases[] = {
        {"solid", 13, -1, kSolid, 0, 400, true},  // x 416: probe at 415 after the first step
        {"wood", 13, -1, 3, 0, 400, true},
        {"the lowest solid class", 13, -1, 4, 0, 400, true},
        {"a floor class", 13, -1, kFloor, 0, 416, false},
        {"inside a thick wall", 12, 13, kSolid, 0, 416, false},
        {"bounced already", 13, -1, kSolid, 1, 416, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (SInt16 col = 1; col < 19; ++col) Wall(col, -1);
        Wall(c.column, c.mask);
        if (c.column2 >= 0) Wall(c.column2, c.mask);
        SpriteGH& m = Mug(3, 408, 200, 16, 0, 1);
        m.bounced = c.bounced;
        m.timer = 5;
        MoveMugs();
        EXPECT_EQ(m.rect.left, c.leftAfter);
        EXPECT_EQ(m.facing, c.bounces ? -1 : 1);
        EXPECT_EQ(m.velH, c.bounces ? -4 : 16);
    }
}

// A room whose edge has no wall: the probe beyond the right edge (x 640)
// sets the mug back until it is inside, and the mug bounces off the edge.
TEST_F(Mugs, AMugBouncesOffTheRoomsSideWhereThereIsNoWall)
{
    Wall(19, -1);
    SpriteGH& m = Mug(3, 624, 200, 16, 0, 1);
    MoveMugs();
    EXPECT_EQ(m.rect.left, 624) << "the probe (right - 1) on x 639";
    EXPECT_EQ(m.bounced, 1);
    EXPECT_EQ(m.velH, -4);
    EXPECT_TRUE(m.on);
}

// A mug whose probe lies above or below the room cannot be brought back in
// by moving it sideways: it leaves the room and goes off at once. Above the
// view it would otherwise stay; below it is off already and still moves.
TEST_F(Mugs, AMugWhoseProbeLiesAboveOrBelowTheRoomGoesOff)
{
    const struct {
        const char* what;
        SInt16 v;
        SInt32 dh;
        SInt8 facing;
    } cases[] = {
        {"above, rising right", -40, 12, 1},
        {"above, rising left", -40, -12, -1},
        {"below", 520, 16, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteGH& m = Mug(3, 320, c.v, c.dh, -12, c.facing);
        MoveMugs();
        EXPECT_FALSE(m.on);
        EXPECT_EQ(m.bounced, 0);
        EXPECT_EQ(m.rect.left, 312 + (c.dh > 0 ? 8 : -8)) << "one step, then gone";
    }
}

// A mug thrown straight up meets no wall and no edge test: it rises out of
// the view and stays on above it, keeping its slot.
TEST_F(Mugs, AMugThrownStraightUpStaysOnAboveTheView)
{
    ThrowMug(6);
    SpriteGH& m = _MUG[3];
    for (int t = 0; t < 60; ++t) MoveMugs();
    EXPECT_TRUE(m.on);
    EXPECT_EQ(m.rect.top, kThrowRow - 8 - 60 * 16);
    EXPECT_EQ(m.velH, 0);
}

// Once bounced, a mug falls 1 px a tick faster up to 24 and slows by 1 px
// every 11 ticks; it passes through the floor (a floor class) and the
// walls, and goes off the first tick its rect lies below the view, having
// still moved that tick.
TEST_F(Mugs, ABouncedMugFallsSlowsAndGoesOffBelowTheView)
{
    SpriteGH& m = Mug(3, 100, 100, -4, 0, -1);
    m.bounced = 1;
    m.timer = 10;
    SInt16 left = 92, top = 92;
    SInt32 dh = -4, dv = 0;
    for (int t = 0; t < 40 && m.on; ++t) {
        const bool seen = RectsOverlap(m.rect, mainLEVEL.viewRect);
        MoveMugs();
        if (dv < 24) ++dv;
        if (t % 11 == 10) dh = dh < 0 ? dh + 1 : dh > 0 ? dh - 1 : 0;
        left = SInt16(left + dh);
        top = SInt16(top + dv);
        EXPECT_EQ(m.velH, dh) << t;
        EXPECT_EQ(m.velV, dv) << t;
        EXPECT_EQ(m.rect.left, left) << t;
        EXPECT_EQ(m.rect.top, top) << t;
        EXPECT_EQ(m.on != 0, seen) << t;
    }
    EXPECT_FALSE(m.on);
    EXPECT_LT(left, 32) << "it fell through the left wall's column";
    EXPECT_GE(top, 480 + 24);
}

// ---------------------------------------------------------------------------
// Bounces

// Hard (the hero's weapon) keeps three quarters of the speed and starts no
// slow-down; soft keeps a quarter and starts the 10-tick timer. Both halve
// toward zero, mark the mug bounced and turn it.
TEST_F(Mugs, HardAndSoftBouncesKeepThreeQuartersOrAQuarter)
{
    const struct {
        UInt8 hard;
        SInt32 dh, after;
        UInt16 timer;
    } cases[] = {
        {1, 16, -12, 0}, {1, 13, -9, 0},  {1, -13, 9, 0},  {1, 12, -9, 0},
        {0, 16, -4, 10}, {0, 13, -3, 10}, {0, -13, 3, 10}, {0, 3, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hard) << " " << c.dh);
        sparktest::AllOff();
        sounds.Hush();
        const SInt8 facing = c.dh > 0 ? 1 : -1;
        SpriteGH& m = Mug(1, 200, 150, c.dh, 0, facing);
        mugNum = 1;
        BounceMug(c.hard);
        EXPECT_EQ(m.velH, c.after);
        EXPECT_EQ(m.timer, c.timer);
        EXPECT_EQ(m.bounced, 1);
        EXPECT_EQ(m.facing, -facing);
        EXPECT_EQ(sparktest::Bursts(), (std::vector<sparktest::Burst>{{SInt16(200 + 6 * facing), 150, 8}}));
        EXPECT_TRUE(sounds.Playing(morvaskSND[6]));
    }
}

// The hero's swing bats an unbounced mug back hard; a bounced one it leaves
// alone.
TEST_F(Mugs, TheHerosSwingBatsAnUnbouncedMugBackHard)
{
    SpriteGH& m = Mug(2, 200, 150, -16, 0, -1);
    m.realRect = m.rect;
    SpriteGH& bounced = Mug(1, 200, 150, -4, 0, -1);
    bounced.realRect = bounced.rect;
    bounced.bounced = 1;
    Rect swing{140, 190, 160, 210};
    HitEnemies(nullptr, &swing, 5, 1);
    EXPECT_EQ(m.velH, 12);
    EXPECT_EQ(m.bounced, 1);
    EXPECT_EQ(bounced.velH, -4);
    EXPECT_EQ(bounced.facing, -1);
}

// ---------------------------------------------------------------------------
// Knives

// A knife whose point meets a wall sticks there: the stuck picture keeps
// the edge ahead, so the point stays just short of the wall whatever the
// picture's width, and its height is centred on the knife's row. White
// sparks at the point, the second drop sound, 1 s shown, then a fade of 32
// animation ticks.
TEST_F(Mugs, AStuckKnifesPointStaysWhereItMetTheWall)
{
    Wall(12, kSolid);  // x 384-415
    Wall(4, kSolid);   // x 128-159
    const struct {
        SInt16 h;
        SInt32 dh;
        SInt16 w;
        SInt16 pointLeft, pointRight;
    } cases[] = {
        {360, 20, 8, -1, 384},  {360, 20, 24, -1, 384},  {360, 20, 40, -1, 384},
        {180, -20, 8, 160, -1}, {180, -20, 24, 160, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dh << " width " << c.w);
        sparktest::AllOff();
        sounds.Hush();
        knifestickFRAME[0].setFrame(0, 0, c.w, 6);
        SpriteGH& k = Knife(c.h, 200, c.dh);
        MoveBossProjectiles();
        EXPECT_EQ(k.action, knifestickFRAME_ID);
        EXPECT_EQ(k.prevAction, mvknifeFRAME_ID);
        EXPECT_EQ(k.frameIndex, 0);
        EXPECT_EQ(k.stepCount, 15);
        EXPECT_EQ(Width(k.rect), c.w);
        EXPECT_EQ(k.rect.top, 200 - 3);
        EXPECT_EQ(Height(k.rect), 6);
        if (c.dh > 0)
            EXPECT_EQ(k.rect.right, c.pointRight);
        else
            EXPECT_EQ(k.rect.left, c.pointLeft);
        EXPECT_TRUE(sounds.Playing(weapdropSND[1]));
        const SInt16 point = c.dh > 0 ? SInt16(c.pointRight - 1) : c.pointLeft;
        const std::vector<sparktest::Burst> bursts = sparktest::Bursts();
        ASSERT_EQ(bursts, (std::vector<sparktest::Burst>{{point, 200, 8}}));
        EXPECT_EQ(SparkColour().green, 31);
        EXPECT_EQ(SparkColour().blue, 31);
    }

    SpriteGH& k = _BOSSPOW[40];
    int ticks = 0;
    while (k.on && ticks < 100) {
        AnimateBossProjectiles();
        ++ticks;
    }
    EXPECT_EQ(ticks, 15 + 32);
}

// Knocked away soft (the hero's swing, or his armour), a knife turns back
// at a quarter of its speed, harmless, and takes its first tumble step; hard
// it turns back at full speed still flying and dangerous, untumbled.
TEST_F(Mugs, AKnifeIsKnockedAwaySoftOrTurnedBackHard)
{
    const struct {
        UInt8 hard;
        SInt32 dh, after;
        UInt8 bounced;
        SInt8 frame;
    } cases[] = {{0, 20, -5, 1, 1}, {0, -13, 3, 1, 1}, {1, 20, -20, 0, 0}, {1, -13, 13, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hard) << " " << c.dh);
        sparktest::AllOff();
        sounds.Hush();
        SpriteGH& k = Knife(300, 200, c.dh);
        const SInt8 facing = k.facing;
        BounceKnife(c.hard);
        EXPECT_EQ(k.velH, c.after);
        EXPECT_EQ(k.bounced, c.bounced);
        EXPECT_EQ(k.facing, -facing);
        EXPECT_EQ(k.frameIndex, c.frame);
        EXPECT_EQ(k.timer, c.hard ? 0 : 10);
        EXPECT_TRUE(sounds.Playing(weapdropSND[0]));
        EXPECT_EQ(sparktest::Bursts(), (std::vector<sparktest::Burst>{{SInt16(300 + 6 * facing), 200, 8}}));
    }

    // The hero's swing knocks an unbounced knife away, not a bounced one.
    SpriteGH& spent = Knife(300, 200, 3, 41);
    spent.bounced = 1;
    SpriteGH& k = Knife(300, 200, 20);
    Rect swing{190, 290, 210, 310};
    HitEnemies(nullptr, &swing, 5, 1);
    EXPECT_EQ(k.velH, -5);
    EXPECT_EQ(k.bounced, 1);
    EXPECT_EQ(spent.velH, 3);
}

// A knocked-away knife tumbles: frame 0 to 1, then back to 0 with a quarter
// turn, the turns running 0, 1, 2, 3, 0. A flying knife, or one whose
// animation direction is not +1, does not tumble.
TEST_F(Mugs, AKnockedAwayKnifeTumblesAFlyingOneDoesNot)
{
    SpriteGH& k = Knife(300, 200, 20);
    AnimateKnife();
    EXPECT_EQ(k.frameIndex, 0);
    k.bounced = 1;
    const struct {
        SInt8 frame;
        UInt16 turns;
    } steps[] = {{1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {0, 0}};
    for (const auto& s : steps) {
        AnimateKnife();
        EXPECT_EQ(k.frameIndex, s.frame);
        EXPECT_EQ(k.quarterTurns, s.turns);
    }
    k.animDir = -1;
    AnimateKnife();
    EXPECT_EQ(k.frameIndex, 0);
}

// ---------------------------------------------------------------------------
// The cook's knives

// A cleaver bouncing off a rect is first pushed out of it against its
// motion; without a rect it stays. Then: sparks at its front, the drop sound
// when asked, a quarter of its speed back, a hop of 8, harmless, the
// slow-down timer, its facing turned.
TEST_F(Mugs, ACleaverIsPushedOutOfWhatItStruckAndTurnsBackSpent)
{
    const Rect barrier{100, 300, 164, 332};
    const struct {
        const char* what;
        SInt16 left;
        SInt32 dh;
        bool rect;
        UInt8 sound;
        SInt16 leftAfter;
        SInt32 after;
    } cases[] = {
        {"moving right into it", 290, 16, true, 0, 284, -4},
        {"moving left into it", 326, -13, true, 1, 332, 3},
        {"moving right, short of it", 280, 16, true, 1, 280, -4},
        {"no rect", 290, 16, false, 1, 290, -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sparktest::AllOff();
        sounds.Hush();
        Weapon& w = CookKnife(c.left, 120);
        w.marked = 1;
        w.velH = c.dh;
        w.facing = SInt8(c.dh > 0 ? 1 : -1);
        const SInt8 facing = w.facing;
        BounceCleaver(&w, c.rect ? &barrier : nullptr, c.sound);
        EXPECT_EQ(w.rect.left, c.leftAfter);
        EXPECT_EQ(w.velH, c.after);
        EXPECT_EQ(w.velV, -8);
        EXPECT_EQ(w.harmless, 1);
        EXPECT_EQ(w.timer, 10);
        EXPECT_EQ(w.facing, -facing);
        EXPECT_EQ(sounds.Playing(weapdropSND[0]), c.sound != 0);
        EXPECT_EQ(sparktest::Bursts(), (std::vector<sparktest::Burst>{{SInt16(c.leftAfter + 8 + 6 * facing), 128, 8}}));
    }
}

// The hero's swing sends back a knife the cook has thrown; one still in his
// hand, or spent, it leaves alone.
TEST_F(Mugs, TheHerosSwingSendsBackOnlyAThrownCookKnife)
{
    const struct {
        const char* what;
        UInt8 thrown, spent;
        bool bounces;
    } cases[] = {{"thrown", 1, 0, true}, {"in his hand", 0, 0, false}, {"spent", 1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Weapon& w = CookKnife(300, 120);
        w.marked = c.thrown;
        w.harmless = c.spent;
        w.velH = -16;
        w.facing = -1;
        Rect swing{120, 290, 140, 310};
        HitEnemies(nullptr, &swing, 5, 1);
        EXPECT_EQ(w.velH, c.bounces ? 4 : -16);
        EXPECT_EQ(w.facing, c.bounces ? 1 : -1);
    }
}

// The cook's knife falls from his hand: it hops away from the way he faces,
// spent, and falls through the floor and out of the view, slowing.
TEST_F(Mugs, TheCooksDroppedKnifeHopsAwayAndFallsOutOfTheView)
{
    for (SInt8 facing : {1, -1}) {
        SCOPED_TRACE(int(facing));
        Henchman& cook = _HENCH[1];
        cook.Reset();
        cook.kind = 4;
        cook.facing = facing;
        henchNum = 1;
        Weapon& w = CookKnife(300, 380);
        DropKnife(&w);
        EXPECT_EQ(w.velH, -4 * facing);
        EXPECT_EQ(w.velV, -4);
        EXPECT_EQ(w.marked, 1);
        EXPECT_EQ(w.harmless, 1);
        EXPECT_EQ(w.timer, 10);
        int ticks = 0;
        SInt16 lowest = w.rect.top;
        while (w.on && ticks < 100) {
            MoveWeapons();
            lowest = std::max(lowest, w.rect.top);
            ++ticks;
        }
        EXPECT_FALSE(w.on);
        EXPECT_GT(lowest, kFloorTop) << "through the floor";
        EXPECT_EQ(w.velH, -3 * facing) << "slowed once on the way";
    }
}

}  // namespace

}  // namespace throne
