// The dragon and the bucket: its way out of the lair and back with the rest
// by skill, the busy bucket keeping it in, the water column's hit and the
// sleep by skill, the bounce, stirring and waking, the bucket's trap and
// sheet, the water column's life, the drawing of a bucket with no dragon,
// and the pixel walks that end within the room's bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/bosses/Dragon.h"
#include "game/creatures/PouringWater.h"
#include "game/render/Drawers.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/HeroFile.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/BossAnimationRoom.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using bossanim::BossAnimationRoom;
using bossanim::kFloor;
using bossanim::kSolid;

constexpr SInt16 kDragonWaterMask = 6;  // mask tile 6: the water class
constexpr SInt16 kGroundRow = 10;  // the floor's top at y 320
constexpr SInt16 kDragonGroundTop = 320;
constexpr SInt16 kDragonFrameW = 64, kDragonFrameH = 40, kSleepH = 32;

class DragonTest : public BossAnimationRoom {
protected:
    void SetUp() override
    {
        BossAnimationRoom::SetUp();
        Size(dragonFRAME, kDragonFrameW, kDragonFrameH);
        Size(dragsleepFRAME, kDragonFrameW, kSleepH);
        Size(bucketFRAME, 32, 32);
        Size(bulkwaterFRAME, 16, 16);
        Size(pourwaterFRAME, 16, 32);
        Size(splashFRAME, 16, 16);
        room.FillMask(kDragonWaterMask, UInt8(kWaterClass));
        for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, kGroundRow, kFloor);
        herotest::AllOff(_TRAP);
        herotest::AllOff(_SPEC);
        WATER.Reset();
        WATER.on = 0;
        savedBusy = levelEXTRA.bucketPouring;
        savedSkill = heroFILE.skill;
        levelEXTRA.bucketPouring = 0;
        heroFILE.skill = 0;
    }
    void TearDown() override
    {
        herotest::AllOff(_TRAP);
        herotest::AllOff(_SPEC);
        WATER.Reset();
        WATER.on = 0;
        levelEXTRA.bucketPouring = savedBusy;
        heroFILE.skill = savedSkill;
        BossAnimationRoom::TearDown();
    }

    // A dragon as the room's placement leaves it: home at `home`, its way
    // the same columns, resting 25 ticks before it comes out.
    static Boss& Dragon(UInt32 slot, SInt8 facing, const Rect& home)
    {
        Boss& d = _BOSS[slot];
        d.Reset();
        StartAction(d, dragonFRAME_ID);
        d.facing = facing;
        d.flipH = facing < 0 ? 1 : 0;
        d.rect = d.homeRect = home;
        d.auxRect = Rect{SInt16(home.top - 56), home.left, SInt16(home.bottom + 8), home.right};
        d.Activate();
        d.velH = 12 * facing;
        d.targetSpeed = SInt8(2 * facing);
        d.timer2 = 5;
        d.timer = 25;
        d.animDir = 1;
        d.alive = 1;
        return d;
    }
    // How far the dragon is out of its lair.
    static SInt16 Out(const Boss& d)
    {
        return d.facing > 0 ? SInt16(d.rect.left - d.homeRect.left) : SInt16(d.homeRect.right - d.rect.right);
    }
    // The dragon `out` px out of its lair.
    static void MoveOut(Boss& d, SInt16 out) { OffsetSprite(d, SInt16(out * d.facing), 0); }
    static void Tick(UInt32 slot)
    {
        bossNum = SInt8(slot);
        MoveDragon();
    }
    // A falling water column whose centre is (h, bottom - 32) for a hit
    // test, its floor splash allowed.
    static SpriteGH& Column(UInt32 slot, SInt16 h, SInt16 bottom)
    {
        SpriteGH& c = _SPEC[slot];
        c.Reset();
        StartAction(c, pourwaterFRAME_ID);
        c.frameIndex = 3;
        c.rect = Rect{SInt16(bottom - 48), SInt16(h - 8), bottom, SInt16(h + 8)};
        c.Activate();
        c.counter = 6;
        c.marked = 1;
        return c;
    }
    static int Splashes()
    {
        int n = 0;
        for (UInt32 i = 0; i < _SPEC.Size(); ++i) n += _SPEC[i].on && _SPEC[i].action == splashFRAME_ID;
        return n;
    }

    UInt8 savedBusy = 0;
    char savedSkill = 0;
};

const Rect kHomeRight{200, 100, 240, 164};
const Rect kHomeLeft{200, 400, 240, 464};

// Out of the lair 12 px a tick slowing to 2, one body length, the jaws
// opening within 16 px of the end with the breath's sound and 15 animation
// ticks of fire; after the breath (as the animation tick leaves it) 4 ticks
// of rest, then back 2 px a tick speeding up, and the rest at home. Only
// the part out of the lair is dangerous: nothing at home.
TEST_F(DragonTest, ComesOutOneBodyLengthBreathesAndGoesBackToRest)
{
    TestVoices sounds({&dragonSND});
    for (SInt8 facing : {1, -1}) {
        SCOPED_TRACE(facing > 0 ? "facing right" : "facing left");
        Boss& d = Dragon(1, facing, facing > 0 ? kHomeRight : kHomeLeft);
        for (int t = 0; t < 25; ++t) {
            Tick(1);
            ASSERT_EQ(Out(d), 0);
            EXPECT_TRUE(mac::EmptyRect(&d.realRect));
        }
        const std::vector<SInt16> outs = {12, 23, 33, 42, 50, 57, 63, 64, 64, 64};
        const std::vector<SInt8> frames = {0, 0, 0, 0, 0, 1, 2, 2, 2, 2};
        for (size_t t = 0; t < outs.size(); ++t) {
            Tick(1);
            EXPECT_EQ(Out(d), outs[t]) << t;
            EXPECT_EQ(d.frameIndex, frames[t]) << t;
            EXPECT_EQ(d.realRect.right - d.realRect.left, outs[t]) << "the part out of the lair";
            EXPECT_EQ(facing > 0 ? d.realRect.left : d.realRect.right, facing > 0 ? d.homeRect.right : d.homeRect.left);
            if (t == 6) {
                EXPECT_EQ(d.stepCount, 15);
                EXPECT_TRUE(d.channel && d.channel->CurrentSound() == &dragonSND);
            }
        }
        // The animation tick ends the breath.
        d.animDir = -1;
        d.velH = -2 * facing;
        d.targetSpeed = SInt8(-12 * facing);
        d.timer = 4;
        const std::vector<SInt16> back = {64, 64, 64, 64, 62, 59, 55, 50, 44, 37, 29, 20, 10, 0};
        for (size_t t = 0; t < back.size(); ++t) {
            Tick(1);
            EXPECT_EQ(Out(d), back[t]) << t;
        }
        EXPECT_EQ(d.animDir, 1);
        EXPECT_EQ(d.velH, 12 * facing);
        EXPECT_EQ(d.targetSpeed, 2 * facing);
        EXPECT_TRUE(d.timer >= 15 && d.timer <= 36) << d.timer;
        EXPECT_TRUE(mac::EmptyRect(&d.realRect));
        sounds.Hush();
    }
}

// The rest at home by skill: one random draw each time, its range the
// skill's, both ends reached.
TEST_F(DragonTest, RestAtHomeBySkillTakesOneDrawInTheSkillsRange)
{
    const struct {
        char skill;
        UInt16 low, high;
    } cases[] = {{0, 15, 36}, {1, 10, 24}, {2, 6, 12}, {3, 5, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.skill));
        heroFILE.skill = c.skill;
        UInt16 low = USHRT_MAX, high = 0;
        for (UInt32 seed = 1; seed <= 400; ++seed) {
            Boss& d = Dragon(0, 1, kHomeRight);
            MoveOut(d, 2);
            d.animDir = -1;
            d.timer = 0;
            d.velH = -2;
            d.targetSpeed = -12;
            mainSEED = seed * 2654435761u;
            SubRandom();
            const UInt32 afterOneDraw = mainSEED;
            mainSEED = seed * 2654435761u;
            Tick(0);
            ASSERT_EQ(d.animDir, 1);
            ASSERT_EQ(mainSEED, afterOneDraw);
            low = std::min(low, d.timer);
            high = std::max(high, d.timer);
        }
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
}

// While the hero works the bucket a dragon at home stays in; one already
// out goes on.
TEST_F(DragonTest, ABusyBucketKeepsADragonAtHomeInButNotOneOut)
{
    levelEXTRA.bucketPouring = 1;
    for (SInt16 out : {0, 20}) {
        Boss& d = Dragon(1, -1, kHomeLeft);
        d.timer = 0;
        MoveOut(d, out);
        for (int t = 0; t < 10; ++t) Tick(1);
        EXPECT_EQ(Out(d), out == 0 ? 0 : kDragonFrameW) << out;
    }
}

// The water column's hit: a falling column puts an awake dragon to sleep
// for the skill's time (a splash where it hits); a landed one only presses
// it down a pixel where nothing is under it; a sleeping dragon is not hit
// again. In its first two ticks a column cannot splash on a floor but can
// hit the dragon.
TEST_F(DragonTest, OnlyAFallingColumnPutsAnAwakeDragonToSleep)
{
    const SInt16 h = 100 + kDragonFrameW / 2;  // under the middle of the dragon out of kHomeRight
    const struct {
        const char* name;
        SInt16 dragonAction;
        UInt8 falling;
        UInt16 noSplash;
        bool floorUnder;     // the dragon's bottom - 3 in a floor
        bool floorAtColumn;  // the column's bottom in a floor
        bool sleeps, columnFalls;
        SInt16 sinks;
    } cases[] = {
        {"falling column", dragonFRAME_ID, 1, 0, false, false, true, false, 0},
        {"first ticks over a floor", dragonFRAME_ID, 1, 2, false, true, true, false, 0},
        {"landed column, nothing under", dragonFRAME_ID, 0, 0, false, false, false, false, 1},
        {"landed column, floor under", dragonFRAME_ID, 0, 0, true, false, false, false, 0},
        {"already asleep", dragsleepFRAME_ID, 1, 2, false, true, false, true, 0},
    };
    for (const auto& c : cases)
        for (char skill : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", skill " + std::to_string(skill));
            heroFILE.skill = skill;
            herotest::AllOff(_SPEC);
            Boss& d = Dragon(2, 1, kHomeRight);
            MoveOut(d, kDragonFrameW);
            OffsetSprite(d, 0, c.floorUnder ? SInt16(kDragonGroundTop + 4 - d.rect.bottom) : 0);
            // Row 7 (224..256) of the column's cell holds the column's bottom.
            room.Put(3, SInt16((h + kDragonFrameW) / 32), 7, c.floorAtColumn ? kFloor : -1);
            if (c.dragonAction == dragsleepFRAME_ID) {
                StartAction(d, dragsleepFRAME_ID);
                d.timer2 = 77;
                d.mode = 1;
                d.alive = 0;
            }
            // The column's bottom inside the ground when the dragon stands on it.
            SpriteGH& col = Column(31, SInt16(h + kDragonFrameW), SInt16(d.rect.top + 40));
            col.marked = c.falling;
            col.timer2 = c.noSplash;
            if (c.falling) col.rect.bottom = SInt16(col.rect.bottom - 16);  // it grows 16 on the tick
            const Rect before = d.rect;
            AnimateWaterColumns();
            EXPECT_EQ(d.action == dragsleepFRAME_ID && d.timer2 != 77, c.sleeps);
            EXPECT_EQ(col.marked, c.columnFalls ? 1 : 0);
            if (c.sleeps) {
                static constexpr UInt16 kSleep[4] = {150, 129, 124, 124};
                EXPECT_EQ(d.timer2, kSleep[int(skill)]);
                EXPECT_EQ(d.animDir, -1);
                EXPECT_EQ(d.mode, 1);
                EXPECT_EQ(d.bounced, 1);
                EXPECT_EQ(d.alive, 0);
                EXPECT_EQ(d.velH, 0);
                EXPECT_EQ(d.velV, 0);
                EXPECT_EQ(Splashes(), 1);
            }
            if (!c.sleeps) {
                EXPECT_EQ(d.rect.top - before.top, c.sinks);
            }
        }
}

// The water column on its own: it grows a segment a tick while it falls,
// splashes once on the first floor it meets (not within its first two
// ticks), lingers six ticks and goes; once drawn whole it ends the bucket's
// water; one below the view goes at once; one with nothing under it stops
// at the room's bottom.
TEST_F(DragonTest, AColumnFallsSplashesOnceLingersAndEndsTheWater)
{
    SpriteGH& col = Column(31, 300, 260);
    col.timer2 = 2;
    StartAction(WATER, bulkwaterFRAME_ID);
    WATER.Activate();
    std::vector<SInt16> bottoms;
    int ticks = 0;
    while (col.on && ticks < 40) {
        AnimateWaterColumns();
        bottoms.push_back(col.rect.bottom);
        ++ticks;
    }
    // It splashes at 324 (323 is in the floor), then lingers six ticks.
    EXPECT_EQ(bottoms, (std::vector<SInt16>{276, 292, 308, 324, 324, 324, 324, 324, 324, 324}));
    EXPECT_EQ(Splashes(), 1);
    EXPECT_TRUE(WATER.on) << "not drawn whole: the water goes on";

    SpriteGH& drawn = Column(30, 300, 100);
    drawn.held = 1;
    AnimateWaterColumns();
    EXPECT_FALSE(WATER.on);

    SpriteGH& below = Column(29, 300, 100);
    OffsetSprite(below, 0, SInt16(mainLEVEL.viewRect.bottom + 1 - below.rect.top));
    AnimateWaterColumns();
    EXPECT_FALSE(below.on);

    // No floor under column 5: the column stops at the room's bottom.
    for (SInt16 r = 0; r < 12; ++r) room.Put(3, 5, r, -1);
    SpriteGH& pit = Column(28, 5 * 32 + 16, 100);
    pit.timer2 = 0;
    for (int t = 0; t < 40 && pit.on; ++t) AnimateWaterColumns();
    EXPECT_FALSE(pit.on);
    EXPECT_EQ(pit.rect.bottom, RoomBounds(mainLEVEL).bottom);
}

// Put to sleep in the air it drops, lands on frame 1 (heard when it comes
// down faster than 3 px a tick), bounces to rest, stirs at 20, 12 and 8
// ticks before the end, wakes (alive again only as it rises 2 px a tick),
// rises to the lair's height and goes back home to rest. Asleep it hurts
// nobody.
TEST_F(DragonTest, ASleeperDropsBouncesStirsWakesAndGoesHome)
{
    TestVoices sounds({&hlandSND});
    Boss& d = Dragon(0, 1, kHomeRight);
    MoveOut(d, kDragonFrameW);
    d.timer = 0;
    SpriteGH& col = Column(31, SInt16(d.rect.left + 32), SInt16(d.rect.top + 40));
    col.rect.bottom = SInt16(col.rect.bottom - 16);
    AnimateWaterColumns();
    ASSERT_EQ(d.action, dragsleepFRAME_ID);

    bool heard = false;
    std::vector<std::pair<UInt16, SInt8>> stirs;
    SInt8 frame = d.frameIndex;
    int asleepTicks = 0;
    SInt16 lyingBottom = 0;
    for (int t = 0; t < 400 && d.animDir != 1; ++t) {
        Tick(0);
        heard |= sounds.Playing(hlandSND);
        if (d.action == dragsleepFRAME_ID) {
            ++asleepTicks;
            EXPECT_EQ(d.alive, 0);
            if (d.frameIndex != frame) stirs.push_back({d.timer2, d.frameIndex});
            frame = d.frameIndex;
            if (!d.bounced && d.timer2 == 30) lyingBottom = d.rect.bottom;
        }
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(lyingBottom, kDragonGroundTop + 6) << "at rest, its bottom - 7 just above the floor";
    // The first change is the landing's frame 1; then the stirring.
    ASSERT_GE(stirs.size(), 4u);
    const std::vector<std::pair<UInt16, SInt8>> stirring(stirs.end() - 3, stirs.end());
    EXPECT_EQ(stirring, (std::vector<std::pair<UInt16, SInt8>>{{20, 0}, {12, 1}, {8, 0}}));
    // Its 150 ticks of sleep (the last one its first rise), then a second
    // tick of rising before it is awake.
    EXPECT_EQ(asleepTicks, 150 + 1);
    EXPECT_EQ(d.action, dragonFRAME_ID);
    EXPECT_EQ(d.alive, 1);
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.rect.top, d.homeRect.top);
    EXPECT_EQ(Out(d), 0);
    EXPECT_TRUE(d.timer >= 15 && d.timer <= 36);
}

// A dragon that wakes exactly at home stays there: going back only ends,
// and the rest only starts, after a move.
TEST_F(DragonTest, ADragonWakingAtHomeStaysAtHome)
{
    Boss& d = Dragon(0, -1, kHomeLeft);
    StartAction(d, dragsleepFRAME_ID);
    FitRectToFrame(&d.rect, d.CurrentFrame(), -1, 1);
    d.animDir = -1;
    d.mode = 1;
    d.alive = 0;
    d.timer = 0;
    d.timer2 = 1;
    d.velH = 0;
    for (int t = 0; t < 100; ++t) Tick(0);
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.animDir, -1);
    EXPECT_EQ(d.rect.top, d.homeRect.top);
    EXPECT_EQ(Out(d), 0);
}

// The hero's pull tips the bucket: a trap in the highest free slot, its
// cells' pieces swapped for the tipped bucket's, placed by its cell, drawn
// from the sheet of the highest slot holding a dragon (awake or asleep),
// from none without one; a full trap pool makes nothing.
TEST_F(DragonTest, TheBucketIsATrapByItsCellDrawnFromTheDragonsSheet)
{
    mac::PixMapHandle sheetA = reinterpret_cast<mac::PixMapHandle>(0x1000);
    mac::PixMapHandle sheetB = reinterpret_cast<mac::PixMapHandle>(0x2000);
    const SInt32 cell = 3 * 20 + 6;  // column 6, row 3: (192, 96)
    const struct {
        const char* name;
        SInt16 low, high;  // the actions of slots 0 and 2 (0: off)
        bool full;
        mac::PixMapHandle sheet;
    } cases[] = {
        {"an awake dragon", 0, dragonFRAME_ID, false, sheetB},
        {"the higher of two", dragonFRAME_ID, dragsleepFRAME_ID, false, sheetB},
        {"a sleeping one", dragsleepFRAME_ID, 0, false, sheetA},
        {"no dragon", 0, 0, false, nullptr},
        {"a full trap pool", dragonFRAME_ID, 0, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        herotest::AllOff(_BOSS);
        herotest::AllOff(_TRAP);
        mainLEVEL.SetPiece(7, cell, 2956);
        mainLEVEL.SetPiece(7, cell + 1, 2957);
        for (auto [slot, action, sheet] : {std::tuple{0u, c.low, sheetA}, std::tuple{2u, c.high, sheetB}}) {
            if (!action) continue;
            Boss& b = Dragon(slot, 1, kHomeRight);
            StartAction(b, action);
            b.pixMap = sheet;
        }
        if (c.full)
            for (UInt32 i = 0; i < _TRAP.Size(); ++i) _TRAP[i].on = 1;
        _TRAP[31].on = 1;
        DoBucket(cell);
        if (c.full) {
            EXPECT_EQ(trapNum, -1);
            EXPECT_EQ(mainLEVEL.GetPiece(7, cell), 2956);
            continue;
        }
        ASSERT_EQ(trapNum, 30);
        const SpriteGH& b = _TRAP[30];
        EXPECT_TRUE(b.on);
        EXPECT_EQ(b.action, bucketFRAME_ID);
        EXPECT_EQ(b.frameIndex, 0);
        EXPECT_EQ(b.rect, (Rect{SInt16(96 + 16 - 4 - 16), SInt16(192 + 16 + 16 - 16), SInt16(96 + 16 - 4 + 16),
                                SInt16(192 + 16 + 16 + 16)}));
        EXPECT_EQ(b.animDir, 1);
        EXPECT_EQ(b.timer, 0);
        EXPECT_EQ(b.homeIndex, cell);
        EXPECT_EQ(b.pixMap, c.sheet);
        EXPECT_EQ(mainLEVEL.GetPiece(7, cell), 2700);
        EXPECT_EQ(mainLEVEL.GetPiece(7, cell + 1), 2701);
    }
    herotest::AllOff(_BOSS);
}

// A bucket tipped with no dragon in the room has no sheet, nor have its
// water and the column: none of them paints a pixel in either pass, though
// the column still ends the water once it is drawn whole and the bucket
// rights itself. With the dragon's sheet the same bucket paints.
TEST_F(DragonTest, ABucketWithoutADragonDrawsNothing)
{
    constexpr UInt16 kGround = rendertest::Rgb15(4, 8, 12), kSheet = rendertest::Rgb15(28, 4, 4);
    mac::PixMapHandle sheet = nullptr;
    rendertest::SwappedPixMaps pixmaps;  // puts the build pixmap back
    pixmaps.Make(&sheet, Rect{0, 0, 64, 64}, kSheet);
    const Rect savedView = viewRECT;
    const UInt8 savedPaint = drawPAINT, savedShadow = shadowMode;
    pixmaps.Make(&buildPMAP, Rect{0, 0, 384, 640}, kGround);
    viewRECT = Rect{0, 0, 384, 640};
    drawPAINT = 1;
    const SInt32 cell = 3 * 20 + 6;
    for (bool withDragon : {false, true}) {
        SCOPED_TRACE(withDragon ? "with a dragon" : "without a dragon");
        rendertest::Fill(buildPMAP, kGround);
        herotest::AllOff(_TRAP);
        herotest::AllOff(_SPEC);
        WATER.on = 0;
        levelEXTRA.bucketPouring = 1;
        if (withDragon) Dragon(0, 1, kHomeRight).pixMap = sheet;
        DoBucket(cell);
        int painted = 0;
        for (int t = 0; t < 40 && levelEXTRA.bucketPouring; ++t) {
            AnimateWater();
            AnimateWaterColumns();
            MoveTraps();
            for (SpriteClass* s = firstSPRITE; s; s = s->links.next)
                if (s->on) s->drawRect = s->rect;
            for (UInt8 pass : {1, 0}) {
                shadowMode = pass;
                DrawTraps(0);
                DrawTraps(1);
                DrawWater();
            }
            shadowMode = 0;
            for (int y = 0; y < 384; ++y)
                for (int x = 0; x < 640; ++x) painted += rendertest::PixelAt(buildPMAP, x, y) != kGround;
            rendertest::Fill(buildPMAP, kGround);
        }
        EXPECT_FALSE(WATER.on);
        EXPECT_EQ(levelEXTRA.bucketPouring, 0) << "the bucket rights itself";
        EXPECT_EQ(painted > 0, withDragon) << painted;
        herotest::AllOff(_BOSS);
    }
    drawPAINT = savedPaint;
    shadowMode = savedShadow;
    viewRECT = savedView;
}

// The pixel walks of the dragon (its front pushed out of a wall, its
// landing raised out of the floor) end within the room's bound where the
// wall, floor or water reaches the room's edges, the dragon left where the
// move before the walk put it.
TEST_F(DragonTest, PixelWalksEndWithinTheBoundInSolidAndWaterReachingTheEdges)
{
    const SInt32 budget = RoomWalkBudget(mainLEVEL);
    const struct {
        const char* name;
        SInt16 mask;
        bool row;  // a row across the room (the push) or a column down it (the landing)
    } cases[] = {
        {"solid row across the room", kSolid, true},
        {"solid column from top to bottom", kSolid, false},
        {"water column from top to bottom", kDragonWaterMask, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        herotest::ClearRoomPieces();
        Boss& d = Dragon(0, 1, kHomeRight);
        d.timer = 0;
        if (c.row) {
            for (SInt16 col = 0; col < 20; ++col) room.Put(3, col, 6, c.mask);  // y 192..224: the dragon's middle
        } else {
            MoveOut(d, kDragonFrameW);
            for (SInt16 r = 0; r < 12; ++r) room.Put(3, SInt16(CentreX(d.rect) / 32), r, c.mask);
            StartAction(d, dragsleepFRAME_ID);
            d.animDir = -1;
            d.mode = 1;
            d.bounced = 1;
            d.timer2 = 100;
            d.velV = 5;
        }
        const Rect before = d.rect;
        const UInt32 calls = wallPixelCALLS;
        Tick(0);
        EXPECT_LE(wallPixelCALLS - calls, UInt32(2 * budget + 8));
        if (c.row)
            EXPECT_EQ(d.rect.left - before.left, 12) << "moved, then put back from the walk";
        else
            EXPECT_EQ(d.rect.top - before.top, 6) << "dropped, then put back from the walk";
    }
}

}  // namespace
