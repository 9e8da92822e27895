// The spiders: hanging from the ceiling, running from rocks, dropping on
// the hero, the thread's descent and climb, the fall and fade after a hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/game/creatures/SmallsRoom.h"

namespace {

using namespace smallstest;
using drawtest::After;
using drawtest::SeedWhere;

class Spiders : public SmallsRoom {
protected:
    void SetUp() override
    {
        SmallsRoom::SetUp();
        Row(1, 0, 19, smallstest::kSolid);  // the ceiling: solid down to y 63
        HeroAt(600, 0);         // far off and above: nothing to drop on
    }
    static void HeroAt(SInt16 x, SInt16 top)
    {
        HERO.rect = HERO.realRect = Rect{top, SInt16(x - 12), SInt16(top + 48), SInt16(x + 12)};
    }
    // A spider made under the ceiling at x, facing `facing` (its one draw
    // picked), with mainSEED then at `seed`.
    static SpriteGH& Spider(SInt16 x, SInt8 facing, UInt32 seed)
    {
        mainSEED = SeedWhere(1, [facing](const auto& d) { return ((d[0] & 1) == 0) == (facing == -1); });
        EXPECT_EQ(NewSpider(x, 80, -1), 1);
        mainSEED = seed;
        return _PEST[UInt32(pestNum)];
    }
    static void Move(SpriteGH& spider)
    {
        Tick([&] {
            pestNum = SInt8(&spider - &_PEST[0]);
            MoveSpider();
        });
    }
};

// Made under a ceiling it hangs with its top on the ceiling's lowest row,
// facing by its draw; a full pool makes nothing.
TEST_F(Spiders, NewSpiderHangsUnderTheCeilingFacingByItsDraw)
{
    for (SInt8 facing : {SInt8(-1), SInt8(1)}) {
        Off();
        SpriteGH& s = Spider(100, facing, 1);
        EXPECT_EQ(pestNum, 35);
        EXPECT_EQ(s.action, spiderFRAME_ID);
        EXPECT_EQ(s.kind, kPestSpider);
        EXPECT_TRUE(s.alive);
        EXPECT_EQ(s.facing, facing);
        EXPECT_EQ(s.flipH, facing == -1 ? 1 : 0);
        EXPECT_EQ(s.rect, (Rect{63, 92, 75, 108}));
        EXPECT_EQ(s.realRect, s.rect);
    }
    for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 1;
    EXPECT_EQ(NewSpider(100, 80, -1), 0);
    EXPECT_EQ(pestNum, -1);
}

// With the hero wholly below it the spider drops at 1 in 10 while it
// overlaps the area over him; touching him it drops at once, without the
// draw; with him level with it, nothing (and no third draw).
TEST_F(Spiders, DropDecision)
{
    struct Case {
        const char* name;
        SInt16 heroX, heroTop;
        bool chanceHolds;
        bool drops;
        int draws;
    } cases[] = {
        {"below, chance", 100, 200, true, true, 3},   {"below, no chance", 100, 200, false, false, 3},
        {"beside, out of reach", 220, 200, true, false, 2}, {"level", 140, 40, true, false, 2},
        {"touching", 100, 30, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Off();
        const UInt32 seed = SeedWhere(3, [&c](const auto& d) {
            return !OneIn(d[0], 100) && !OneIn(d[1], 100) && OneIn(d[2], 10) == c.chanceHolds;
        });
        SpriteGH& s = Spider(100, 1, seed);
        HeroAt(c.heroX, c.heroTop);
        Move(s);
        EXPECT_EQ(s.action, c.drops ? spiderdropFRAME_ID : spiderFRAME_ID);
        EXPECT_EQ(mainSEED, After(seed, c.draws));
        if (!c.drops) continue;
        EXPECT_EQ(s.anchorH, 100);
        EXPECT_EQ(s.anchorV, 63);
        EXPECT_EQ(s.vDirection, 1);
        EXPECT_FLOAT_EQ(s.floatSpeed, 1.0f);
    }
}

// On its thread the spider lowers 1, 3, 5 ... 15, then 16 px a tick, swinging
// right first, until its bottom reaches the view's bottom over a shaft; it
// climbs back up to 8 px a tick and hangs under its ceiling again, resting.
TEST_F(Spiders, DropDescendsToTheViewsBottomAndClimbsBack)
{
    mainLEVEL.viewRect = Rect{0, 0, 240, 640};
    const UInt32 seed =
        SeedWhere(3, [](const auto& d) { return !OneIn(d[0], 100) && !OneIn(d[1], 100) && OneIn(d[2], 10); });
    SpriteGH& s = Spider(100, 1, seed);
    HeroAt(100, 300);
    Move(s);
    ASSERT_EQ(s.action, spiderdropFRAME_ID);
    const Rect hung = s.rect;

    std::vector<SInt16> drops;
    std::vector<SInt32> swing;
    while (s.vDirection == 1 && drops.size() < 40) {
        const SInt16 top = s.rect.top;
        Move(s);
        drops.push_back(SInt16(s.rect.top - top));
        swing.push_back(s.velH);
    }
    const std::vector<SInt16> expected{1, 3, 5, 7, 9, 11, 13, 15, 16, 16, 16, 16, 16, 16, 16};
    EXPECT_EQ(drops, expected);
    EXPECT_GE(s.rect.bottom, 240);
    EXPECT_LT(s.rect.bottom - drops.back(), 240);
    EXPECT_EQ(swing[0], 1);  // +1.0 pulled back by 0.5 a tick, truncated
    EXPECT_EQ(s.platform, nullptr);

    int ticks = 0;
    SInt16 fastest = 0;
    while (s.action == spiderdropFRAME_ID && ticks < 60) {
        const SInt16 top = s.rect.top;
        Move(s);
        if (s.action == spiderdropFRAME_ID) fastest = std::min(fastest, SInt16(s.rect.top - top));
        ++ticks;
    }
    EXPECT_EQ(s.action, spiderFRAME_ID);
    EXPECT_EQ(fastest, -8);
    EXPECT_EQ(s.rect.top, hung.top);
    EXPECT_EQ(s.timer3, 30);
    EXPECT_EQ(s.velV, 0);
    EXPECT_EQ(s.velH, 0);
}

// A rock in flight within 96 px makes a standing spider run away from it: 8
// px a tick on that tick and the 15 after, then 6, 4, 2 and still. A rock
// that has splashed does not.
TEST_F(Spiders, RunsFromARockInFlight)
{
    struct Case {
        SInt16 rockX;
        SInt16 rockAction;
        SInt8 away;
    } cases[] = {{40, 0, 1}, {160, 0, -1}, {40, splashFRAME_ID, 0}, {40, splatFRAME_ID, 0}, {300, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rockX * 1000 + c.rockAction);
        Off();
        // No squeak and no run of its own on any standing tick.
        const UInt32 seed = SeedWhere(40, [](const auto& d) {
            for (SInt32 n : d)
                if (OneIn(n, 100)) return false;
            return true;
        });
        SpriteGH& s = Spider(320, 1, seed);
        SpriteGH& rock = _ROCK[3];
        rock.Reset();
        rock.rect = Rect{100, SInt16(c.rockX + 220), 108, SInt16(c.rockX + 228)};
        rock.action = c.rockAction;
        rock.on = 1;
        std::vector<SInt16> steps;
        for (int t = 0; t < 20; ++t) {
            const SInt16 x = CentreX(s.rect);
            Move(s);
            steps.push_back(SInt16(CentreX(s.rect) - x));
            if (t == 0) rock.on = 0;
        }
        std::vector<SInt16> expected(20, 0);
        if (c.away != 0) {
            for (int t = 0; t < 16; ++t) expected[t] = SInt16(8 * c.away);
            expected[16] = SInt16(6 * c.away);
            expected[17] = SInt16(4 * c.away);
            expected[18] = SInt16(2 * c.away);
        }
        EXPECT_EQ(steps, expected);
        EXPECT_EQ(s.facing, c.away != 0 ? c.away : 1);
        EXPECT_EQ(rockNum, -1);
    }
}

// Struck, it falls 2 px a tick faster from 8, lies dead where it lands,
// fades one step a tick from 32 and is gone on the tick after.
TEST_F(Spiders, StruckSpiderFallsLiesDeadAndFades)
{
    Row(8, 0, 19, smallstest::kFloor);  // floor surface 256
    SpriteGH& s = Spider(100, 1, 1);
    StartAction(s, spiderfallFRAME_ID);
    s.velV = 8;
    s.alive = 0;
    int ticks = 0;
    while (s.action == spiderfallFRAME_ID && ticks < 30) {
        Move(s);
        ++ticks;
    }
    EXPECT_EQ(s.action, spiderdeadFRAME_ID);
    EXPECT_EQ(s.rect.bottom, 256);
    EXPECT_EQ(s.velV, 0);
    for (int t = 0; t < 32; ++t) Move(s);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.spriteColor.alpha, 0);
    Move(s);
    EXPECT_FALSE(s.on);
}

}  // namespace
