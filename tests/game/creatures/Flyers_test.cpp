// Mosquitoes and birds: the spawner, a flock crossing the view, and the
// hover of a marker's mosquito.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Flyers.h"
#include "game/creatures/Pests.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/FlierRoom.h"

namespace {

using drawtest::After;
using drawtest::Draws;
using drawtest::SeedWhere;

class Flyers : public fliertest::FlierRoom {
protected:
    void SetUp() override
    {
        FlierRoom::SetUp();
        levelEXTRA.flyerKind[2] = 0;
        HeroAt(320);
    }
    void TearDown() override
    {
        levelEXTRA.flyerKind[2] = 0;
        FlierRoom::TearDown();
    }
    std::vector<SndCommand2*> Sounds() const override { return {&mosquitoSND}; }
    static void HeroAt(SInt16 h) { HERO.rect = HERO.realRect = Rect{300, SInt16(h - 12), 348, SInt16(h + 12)}; }
    static void Ticks(int n = 1) { FlierRoom::Ticks(_PEST, MovePests, n); }
    // A marker's mosquito hovering on (h, v), as room population places it.
    static SpriteGH& Hoverer(SInt16 h, SInt16 v)
    {
        EXPECT_EQ(NewMosquitoBird(kPestMosquito, h, v), 1);
        SpriteGH& m = _PEST[UInt32(pestNum)];
        m.held = 1;
        m.momentum.Reset();
        m.momentum.h = h;
        m.momentum.v = v;
        m.momentumTarget = Point{v, h};
        return m;
    }
};

// A mosquito draws its frame, a bird its frame and then its delay; birds
// are white in a white-bird room (4 px a tick), mosquitoes never; each faces
// and flies toward the hero's side. A full pool makes none.
TEST_F(Flyers, TheSpawnerMakesMosquitoesAndBirds)
{
    struct Case {
        UInt8 kind;
        bool whiteRoom;
        SInt16 h, action;
        SInt32 speed;
    } cases[] = {{3, false, 100, mosquitoFRAME_ID, 8},  {6, false, 100, killbirdFRAME_ID, 8},
                 {6, true, 500, whitebirdFRAME_ID, -4}, {3, true, 500, mosquitoFRAME_ID, -8},
                 {6, false, 320, killbirdFRAME_ID, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << c.whiteRoom << c.h);
        herotest::AllOff(_PEST);
        levelEXTRA.flyerKind[2] = c.whiteRoom;
        const UInt32 seed = 4321;
        mainSEED = seed;
        ASSERT_EQ(NewMosquitoBird(c.kind, c.h, 200), 1);
        ASSERT_EQ(pestNum, 35);
        const SpriteGH& f = _PEST[35];
        const auto d = Draws(seed, 2);
        const bool bird = c.kind != 3;
        EXPECT_EQ(mainSEED, After(seed, bird ? 2 : 1));
        EXPECT_EQ(f.action, c.action);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.frameIndex, d[0] & 1);
        EXPECT_EQ(f.stepCount, bird ? (d[1] & 1) : 0);
        EXPECT_EQ(f.velH, c.speed);
        EXPECT_EQ(f.velV, 0);
        EXPECT_EQ(f.facing, c.speed > 0 ? 1 : -1);
        EXPECT_EQ(f.flipH, c.speed > 0 ? 0 : 1);
        EXPECT_TRUE(f.alive);
        EXPECT_EQ(CentreX(f.rect), c.h);
        EXPECT_EQ(CentreY(f.rect), 200);
    }
    for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 1;
    EXPECT_EQ(NewMosquitoBird(6, 100, 100), 0);
    EXPECT_EQ(pestNum, -1);
}

// A flock made off the view's left edge crosses at 8 px a tick, straight,
// through walls, and is gone once past the activity rect on the right.
TEST_F(Flyers, AFlockCrossesTheViewAndGoes)
{
    Column(10, 0, 11, movertest::kSolid);
    for (SInt16 dy : {0, 16, 32}) ASSERT_EQ(NewMosquitoBird(6, -16, SInt16(150 + dy)), 1);
    int ticks = 0;
    while (blasttest::CountOn(_PEST) == 3 && ticks < 200) {
        Ticks();
        ++ticks;
        for (SInt32 i = 35; i >= 33; --i) {
            const SpriteGH& b = _PEST[UInt32(i)];
            if (!b.on) continue;
            EXPECT_EQ(CentreX(b.rect), -16 + 8 * ticks);
            EXPECT_EQ(CentreY(b.rect), 150 + 16 * (35 - i));
        }
    }
    // Gone when its left edge passed the activity rect's right (672).
    EXPECT_EQ(ticks, (672 + 8 + 16) / 8);
    EXPECT_EQ(blasttest::CountOn(_PEST), 0);
}

// A marker's mosquito hovers: its goal jitters by -2..2 each way while its
// point sits on it, and it always faces the hero, even as he walks past.
TEST_F(Flyers, AHoveringMosquitoJittersAndFacesTheHero)
{
    SpriteGH& m = Hoverer(300, 200);
    for (SInt16 heroX : {400, 300, 299, 100}) {
        SCOPED_TRACE(heroX);
        HeroAt(heroX);
        const UInt32 seed = SeedWhere(3, [](const auto& d) { return d[0] % 100 != 0; });
        const Point before = m.momentumTarget;
        const auto d = Draws(seed, 3);
        m.momentum.h = before.h;
        m.momentum.v = before.v;
        mainSEED = seed;
        Ticks();
        EXPECT_EQ(m.momentumTarget.h, before.h + 2 - d[1] % 5);
        EXPECT_EQ(m.momentumTarget.v, before.v + 2 - d[2] % 5);
        EXPECT_EQ(CentreX(m.rect), before.h);
        EXPECT_EQ(m.facing, CentreX(m.rect) <= heroX ? 1 : -1);
        EXPECT_EQ(m.flipH, m.facing == -1 ? 1 : 0);
    }
}

// Once in 100 its goal jumps 48..127 px each way with a whine; a jump past
// the hover area (the room without 32 px at the sides, 64 at the top, 96 at
// the bottom) is clamped onto its last row and column, and the point glides
// there and stops on it.
TEST_F(Flyers, AJumpedGoalIsClampedAndReached)
{
    SpriteGH& m = Hoverer(560, 250);
    // Both distances positive: out past the right and the bottom.
    const UInt32 seed = SeedWhere(5, [](const auto& d) { return d[0] % 100 == 0 && d[3] % 2 == 1 && d[4] % 2 == 1; });
    mainSEED = seed;
    Ticks();
    EXPECT_EQ(m.momentumTarget.h, 640 - 32 - 1);
    EXPECT_EQ(m.momentumTarget.v, 384 - 96 - 1);
    EXPECT_NE(VoiceOf(mosquitoSND), nullptr);
    const Point goal = m.momentumTarget;
    int ticks = 0;
    while (!m.momentum.Aligned(&m.momentumTarget) && ticks < 100) {
        Ticks();
        ++ticks;
    }
    EXPECT_LT(ticks, 100);
    EXPECT_EQ(m.momentumTarget.h, goal.h);
    EXPECT_EQ(m.momentumTarget.v, goal.v);
    EXPECT_EQ(CentreX(m.rect), goal.h);
    EXPECT_EQ(CentreY(m.rect), goal.v);
}

}  // namespace
