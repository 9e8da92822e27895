// The effect spawners: where each effect lands in its pool, the random
// draws it takes, the starting values it gets; full pools; the platform's
// shards; the candle's marker; the smoke clouds' mover; the gradient.
#include "game/creatures/Effects.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/EffectRoom.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

using drawtest::After;
using drawtest::Draws;
using drawtest::SeedWhere;

constexpr UInt32 kSeed = 90210;

// Every frame 11 x 7 (odd, so that the halves' rounding shows), but the
// wizard's fire, whose four frames grow: frame i is (10 + 2i) x (20 + 2i).
class Effects : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(11, 7);
        for (int i = 0; i < 4; ++i) fireFRAME[i].setFrame(0, 0, SInt16(10 + 2 * i), SInt16(20 + 2 * i));
        savedSeed = mainSEED;
        mainSEED = kSeed;
        PoolsOff();
    }
    void TearDown() override
    {
        PoolsOff();
        mainSEED = savedSeed;
    }
    static void PoolsOff()
    {
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_BOSSPOW);
        herotest::AllOff(_SPEC);
    }
    // Every slot of the pool on, showing action 5, but `free` of them from
    // slot 0 up.
    static void Fill(Array<SpriteGH>& pool, UInt32 free = 0)
    {
        for (UInt32 i = 0; i < pool.Size(); ++i) {
            pool[i].Reset();
            pool[i].action = 5;
            pool[i].on = i >= free;
        }
    }
    static int CountOn(Array<SpriteGH>& pool, SInt16 action)
    {
        int n = 0;
        for (UInt32 i = 0; i < pool.Size(); ++i) n += pool[i].on && pool[i].action == action;
        return n;
    }

    EffectRoom room;
    UInt32 savedSeed = 0;
};

Rect EffectAt(SInt16 left, SInt16 top, SInt16 w, SInt16 h)
{
    return Rect{top, left, SInt16(top + h), SInt16(left + w)};
}
// A colour's red, green, blue and alpha.
std::array<SInt32, 4> Rgba(const RGBAColor& c) { return {c.red, c.green, c.blue, c.alpha}; }
using Four = std::array<SInt32, 4>;

// Each spawner with the two top slots of its pool taken: it lands in the
// next one down and leaves the index there, takes exactly its draws, and
// starts with its values. The 11 x 7 frame centred on (100, 200) is
// (95, 197)-(106, 204); standing on it, (95, 193)-(106, 200).
TEST_F(Effects, EachSpawnerTakesTheHighestFreeSlotItsDrawsAndItsValues)
{
    using D = std::vector<SInt32>;
    const auto u = [](SInt32 r) { return UInt32(r); };
    // A burning rect 40 px wide, its bottom at 210.
    static Rect burning{170, 90, 210, 130};
    const UInt32 scaled = SeedWhere(1, [&](const D& d) { return u(d[0]) % 3 == 0; });
    const UInt32 full = SeedWhere(1, [&](const D& d) { return u(d[0]) % 3 != 0; });
    struct Row {
        const char* name;
        std::function<UInt8()> spawn;  // 1 when made (the spawners with no result answer 1)
        bool bossPool;
        int draws;
        UInt32 seed;
        std::function<void(const SpriteGH&, const D&)> check;
    };
    const Row rows[] = {
        {"dust left", [] { return DoDust(100, 203, -1); }, false, 0, kSeed,
         [](const SpriteGH& s, const D&) {
             EXPECT_EQ(s.action, puffFRAME_ID);
             EXPECT_EQ(s.rect, EffectAt(95, 197, 11, 7)) << "centred 3 px above the point";
             EXPECT_EQ(s.velH, -768);
             EXPECT_EQ(s.velV, 0);
             EXPECT_EQ(s.posH, 100 * 256);
             EXPECT_EQ(s.posV, 200 * 256);
             EXPECT_EQ(s.facing, -1);
             EXPECT_EQ(s.flipH, 1) << "mirrored";
             EXPECT_EQ(s.stepCount, 1);
             EXPECT_EQ(s.kind, 0);
             EXPECT_EQ(s.spriteColor.alpha, 16);
             EXPECT_EQ(s.animDir, 1);
         }},
        {"dust right", [] { return DoDust(100, 203, 1); }, false, 0, kSeed,
         [](const SpriteGH& s, const D&) {
             EXPECT_EQ(s.velH, 768);
             EXPECT_EQ(s.flipH, 0);
         }},
        {"leaf", [] { return DoLeaf(100, 200, -1); }, false, 1, kSeed,
         [&](const SpriteGH& s, const D& d) {
             EXPECT_EQ(s.action, leafFRAME_ID);
             EXPECT_EQ(s.rect, EffectAt(95, 197, 11, 7));
             EXPECT_EQ(s.velH, -SInt32(u(d[0]) % 4));
             EXPECT_EQ(s.velV, 2);
             EXPECT_EQ(s.facing, -1);
             EXPECT_EQ(s.targetSpeed, 4) << "sway speed";
             EXPECT_EQ(s.targetDV, 2) << "fall speed";
             EXPECT_EQ(s.flipH, 1);
         }},
        {"smoke puff", [] { return DoSmokePuff(100, 200); }, false, 0, kSeed,
         [](const SpriteGH& s, const D&) {
             EXPECT_EQ(s.action, smokepuffFRAME_ID);
             EXPECT_EQ(s.rect, EffectAt(95, 193, 11, 7)) << "standing";
             EXPECT_EQ(Rgba(s.spriteColor), (Four{16, 16, 16, 16}));
             EXPECT_EQ(s.stepCount, 0);
             EXPECT_EQ(s.velH | s.velV, 0);
         }},
        {"smoke cloud",
         [] {
             DoSmokeCloud(100, 200);
             return 1;
         },
         false, 1, kSeed,
         [&](const SpriteGH& s, const D& d) {
             EXPECT_EQ(s.action, smokecloudFRAME_ID);
             EXPECT_EQ(s.rect, EffectAt(95, 197, 11, 7));
             EXPECT_EQ(s.velV, -1 - SInt32(d[0] & 1));
             EXPECT_EQ(s.velH, 0);
             EXPECT_EQ(s.counter, 2);
             EXPECT_EQ(s.stepCount, 4);
             EXPECT_EQ(Rgba(s.spriteColor), (Four{12, 12, 12, 16}));
         }},
        {"flash",
         [] {
             DoFlash(100, 200);
             return 1;
         },
         false, 0, kSeed,
         [](const SpriteGH& s, const D&) {
             EXPECT_EQ(s.action, flashFRAME_ID);
             EXPECT_EQ(s.rect, EffectAt(95, 193, 11, 7));
         }},
        {"fire",
         [] {
             NewFire(100, 200);
             return 1;
         },
         false, 1, kSeed,
         [&](const SpriteGH& s, const D& d) {
             // Sized by the frame it shows.
             const SInt16 f = SInt16(d[0] & 3);
             EXPECT_EQ(s.action, fireFRAME_ID);
             EXPECT_EQ(s.frameIndex, f);
             EXPECT_EQ(s.rect, EffectAt(SInt16(95 - f), SInt16(190 - f), SInt16(10 + 2 * f), SInt16(20 + 2 * f)));
             EXPECT_EQ(s.stepCount, 1);
             EXPECT_EQ(s.frontFlag, 0);
         }},
        {"fire smoke",
         [] {
             DoFireSmoke(&burning, 1);
             return 1;
         },
         false, 5, kSeed,
         [&](const SpriteGH& s, const D& d) {
             const SInt16 h = SInt16(90 + u(d[0]) % 40);
             EXPECT_EQ(s.action, puffFRAME_ID);
             EXPECT_EQ(s.rect, EffectAt(SInt16(h - 5), 199, 11, 7)) << "8 px above the bottom";
             EXPECT_EQ(s.posH, h * 256);
             EXPECT_EQ(s.posV, 202 * 256);
             EXPECT_EQ(s.velH, SInt32(d[1] & 127) - 64);
             EXPECT_EQ(s.velV, -512 - SInt32(d[2] & 511));
             EXPECT_EQ(s.flipH, d[3] & 1);
             EXPECT_EQ(s.flipV, d[4] & 1);
             EXPECT_EQ(s.stepCount, 1);
             EXPECT_EQ(s.variant, 1);
             EXPECT_EQ(s.animDir, -1) << "it fades in";
             EXPECT_EQ(Rgba(s.spriteColor), (Four{16, 16, 16, 16}));
         }},
        {"small flame",
         [] {
             DoSmallFlames(&burning, 1);
             return 1;
         },
         true, 6, kSeed,
         [&](const SpriteGH& s, const D& d) {
             const SInt16 h = SInt16(90 + u(d[2]) % 40);
             EXPECT_EQ(s.action, smallfireFRAME_ID);
             EXPECT_EQ(s.velH, (SInt32(u(d[0]) % 5) - 2) * 256);
             EXPECT_EQ(s.velV, (-4 - SInt32(d[1] & 3)) * 256);
             EXPECT_EQ(s.posH, h * 256);
             EXPECT_EQ(s.posV, 202 * 256);
             EXPECT_EQ(s.rect, EffectAt(SInt16(h - 5), 199, 11, 7));
             EXPECT_EQ(s.scale, 100) << "percent";
             EXPECT_EQ(s.quarterTurns, 1);
             EXPECT_EQ(s.variant, 1);
             EXPECT_EQ(Rgba(s.spriteColor), (Four{UInt16(32 + (d[3] & 15)), UInt16(32 + (d[3] & 15)), 32, 32}));
             EXPECT_EQ(s.flipH, d[4] & 1);
             EXPECT_EQ(s.flipV, d[5] & 1);
         }},
        {"dragon fire sideways, scaled",
         [] {
             DoDragonFire(100, 200, -1, 0);
             return 1;
         },
         true, 7, scaled,
         [&](const SpriteGH& s, const D& d) {
             EXPECT_EQ(s.action, dragfireFRAME_ID);
             EXPECT_EQ(s.rect, EffectAt(95, 197, 11, 7));
             EXPECT_EQ(s.scale, 25 + SInt32(u(d[1]) % 76));
             EXPECT_EQ(s.velH, -(14 + SInt32(d[2] & 7)) * 256);
             EXPECT_EQ(s.velV, SInt32(d[3] & 2047) - 1024);
             EXPECT_EQ(s.posH, 100 * 256);
             EXPECT_EQ(s.posV, 200 * 256);
             EXPECT_EQ(s.quarterTurns, 0);
             EXPECT_EQ(Rgba(s.spriteColor), (Four{UInt16(32 + (d[4] & 15)), UInt16(32 + (d[4] & 15)), 32, 32}));
             EXPECT_EQ(s.flipH, d[5] & 1);
             EXPECT_EQ(s.flipV, d[6] & 1);
             EXPECT_EQ(s.variant, 0);
         }},
        {"dragon fire on neither axis",
         [] {
             DoDragonFire(100, 200, 1, 2);
             return 1;
         },
         true, 4, full,
         [&](const SpriteGH& s, const D& d) {
             EXPECT_EQ(s.scale, 100);
             EXPECT_EQ(s.velH | s.velV, 0) << "a motionless blob";
             EXPECT_EQ(s.spriteColor.red, 32 + (d[1] & 15));
             EXPECT_EQ(s.flipH, d[2] & 1);
             EXPECT_EQ(s.flipV, d[3] & 1);
         }},
        {"poison gas sideways",
         [] {
             DoPoisonGas(100, 200, 1, 0);
             return 1;
         },
         true, 8, full,
         [&](const SpriteGH& s, const D& d) {
             EXPECT_EQ(s.action, smokecloudFRAME_ID);
             EXPECT_EQ(s.scale, 100);
             EXPECT_EQ(s.velH, (4 + SInt32(d[1] & 7)) * 256);
             EXPECT_EQ(s.velV, SInt32(d[2] & 1023)) << "drifting down";
             EXPECT_EQ(Rgba(s.spriteColor), (Four{UInt16(32 + (d[3] & 7)), 0, UInt16(32 + (d[4] & 7)), UInt16(12 + (d[5] & 3))}));
             EXPECT_EQ(s.flipH, d[6] & 1);
             EXPECT_EQ(s.flipV, d[7] & 1);
         }},
        {"poison gas upward",
         [] {
             DoPoisonGas(100, 200, -1, 1);
             return 1;
         },
         true, 8, full,
         [&](const SpriteGH& s, const D& d) {
             EXPECT_EQ(s.velV, -(14 + SInt32(d[1] & 7)) * 256);
             EXPECT_EQ(s.velH, SInt32(d[2] & 2047) - 1024);
             EXPECT_EQ(s.quarterTurns, 1);
             EXPECT_EQ(s.spriteColor.alpha, 12 + (d[5] & 3));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PoolsOff();
        Array<SpriteGH>& pool = row.bossPool ? _BOSSPOW : _EXTRA;
        const UInt32 top = pool.Size() - 1;
        pool[top].on = pool[top - 1].on = 1;
        extraNum = bossPowNum = 7;
        mainSEED = row.seed;
        EXPECT_EQ(row.spawn(), 1);
        EXPECT_EQ(row.bossPool ? bossPowNum : extraNum, SInt8(top - 2));
        EXPECT_EQ(mainSEED, After(row.seed, row.draws)) << "draws taken";
        const SpriteGH& s = pool[top - 2];
        ASSERT_TRUE(s.on);
        EXPECT_EQ(s.oldRect, s.rect) << "activated";
        row.check(s, Draws(row.seed, row.draws));
    }
}

// A full pool: nothing is made, no slot changes, nothing is drawn, and the
// index is left at -1.
TEST_F(Effects, AFullPoolMakesNothingAndDrawsNothing)
{
    Rect burning{170, 90, 210, 130};
    SpriteGH platform;
    platform.rect = EffectAt(100, 100, 48, 16);
    Fill(_EXTRA);
    Fill(_BOSSPOW);
    EXPECT_EQ(DoDust(10, 10, 1), 0);
    EXPECT_EQ(extraNum, -1);
    EXPECT_EQ(DoLeaf(10, 10, 1), 0);
    EXPECT_EQ(DoSmokePuff(10, 10), 0);
    const std::function<void()> spawners[] = {
        [] { DoSmokeCloud(10, 10); },
        [] { DoFlash(10, 10); },
        [] { NewFire(10, 10); },
        [] { CandleLight(3, 1052, 10, 10, 0); },
        [&] { DoPlatformCrush(&platform); },
        [&] { DoFireSmoke(&burning, 3); },
    };
    for (const auto& spawn : spawners) {
        extraNum = 7;
        spawn();
        EXPECT_EQ(extraNum, -1);
    }
    const std::function<void()> bossSpawners[] = {
        [&] { DoSmallFlames(&burning, 3); },
        [] { DoDragonFire(10, 10, 1, 0); },
        [] { DoPoisonGas(10, 10, 1, 1); },
    };
    for (const auto& spawn : bossSpawners) {
        bossPowNum = 7;
        spawn();
        EXPECT_EQ(bossPowNum, -1);
    }
    EXPECT_EQ(mainSEED, kSeed);
    EXPECT_EQ(CountOn(_EXTRA, 5), 32);
    EXPECT_EQ(CountOn(_BOSSPOW, 5), 100);
}

// Each counted effect searches a slot of its own: with one free slot, three
// flames make one and take only its six draws; a rect with no width puts
// every flame and puff at its left edge without a column draw.
TEST_F(Effects, CountedEffectsSearchEachTheirOwnSlot)
{
    Rect burning{170, 90, 210, 130};
    Fill(_BOSSPOW, 1);
    DoSmallFlames(&burning, 3);
    EXPECT_EQ(mainSEED, After(kSeed, 6));
    EXPECT_EQ(CountOn(_BOSSPOW, smallfireFRAME_ID), 1);
    EXPECT_TRUE(_BOSSPOW[0].on);
    EXPECT_EQ(bossPowNum, -1) << "the last search found none";

    Rect thin{170, 90, 210, 90};
    PoolsOff();
    mainSEED = kSeed;
    DoSmallFlames(&thin, 2);
    EXPECT_EQ(mainSEED, After(kSeed, 2 * 5));
    DoFireSmoke(&thin, 3);
    EXPECT_EQ(mainSEED, After(kSeed, 2 * 5 + 3 * 4));
    for (Array<SpriteGH>* pool : {&_BOSSPOW, &_EXTRA})
        for (UInt32 i = 0; i < pool->Size(); ++i)
            if ((*pool)[i].on) {
                EXPECT_EQ((*pool)[i].posH, 90 * 256) << i;
            }
    EXPECT_EQ(CountOn(_BOSSPOW, smallfireFRAME_ID), 2);
    EXPECT_EQ(CountOn(_EXTRA, puffFRAME_ID), 3);

    // A count of 0 makes nothing.
    PoolsOff();
    mainSEED = kSeed;
    DoFireSmoke(&burning, 0);
    DoSmallFlames(&burning, 0);
    EXPECT_EQ(mainSEED, kSeed);
    EXPECT_EQ(CountOn(_EXTRA, puffFRAME_ID) + CountOn(_BOSSPOW, smallfireFRAME_ID), 0);
}

// A platform narrower than 48 px breaks into 3 shards 12 px apart, a wider
// one into 4 shards 13 px apart, along its middle row; each shard falls 1
// to 3 px a tick and may be mirrored. A shard with no slot is left out.
TEST_F(Effects, ACrushedPlatformBreaksIntoThreeOrFourShards)
{
    const struct {
        SInt16 width;
        UInt32 free;  // free _EXTRA slots, from slot 0
        std::vector<SInt16> offsets;  // shard centres from the platform's centre
    } cases[] = {
        {47, 32, {-10, 2, 14}},
        {48, 32, {-18, -5, 8, 21}},
        {48, 2, {-18, -5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px, " << c.free << " free");
        PoolsOff();
        Fill(_EXTRA, c.free);
        mainSEED = kSeed;
        SpriteGH platform;
        platform.rect = EffectAt(200, 100, c.width, 16);
        const SInt16 centre = SInt16(200 + c.width / 2);
        DoPlatformCrush(&platform);
        const int n = int(c.offsets.size());
        EXPECT_EQ(mainSEED, After(kSeed, 2 * n));
        const auto d = Draws(kSeed, 2 * n);
        for (int i = 0; i < n; ++i) {
            const SpriteGH& shard = _EXTRA[UInt32(c.free - 1 - UInt32(i))];
            ASSERT_TRUE(shard.on) << i;
            EXPECT_EQ(shard.action, platcrushFRAME_ID);
            EXPECT_EQ(shard.rect, EffectAt(SInt16(centre + c.offsets[size_t(i)] - 5), 105, 11, 7)) << i;
            EXPECT_EQ(shard.velH, 0);
            EXPECT_EQ(shard.velV, SInt32(UInt32(d[size_t(2 * i)]) % 3) + 1) << i;
            EXPECT_EQ(shard.flipH, d[size_t(2 * i + 1)] & 1) << i;
        }
        EXPECT_EQ(CountOn(_EXTRA, platcrushFRAME_ID), n);
    }
}

// A flash glow leaves the marker layer alone; a candle's takes the cell's
// marker and clears it, unless the cell lies outside the room.
TEST_F(Effects, ACandleTakesItsMarkerAFlashDoesNot)
{
    const SInt32 cells = mainLEVEL.NumPieces();
    const struct {
        const char* name;
        SInt32 cell;
        UInt8 flash;
        SInt8 glow;
        UInt16 counter, light;
        SInt32 markerCell;
        UInt16 markerPiece;
        bool cleared;
    } cases[] = {
        {"flash", 45, 1, 16, 1, UInt16(31 << 10 | 24 << 5 | 15), -1, 0xFFFF, false},
        {"candle", 45, 0, 10, 0, UInt16(31 << 10 | 23 << 5 | 9), 45, 1052, true},
        {"candle off the room", cells + 3, 0, 10, 0, UInt16(31 << 10 | 23 << 5 | 9), cells + 3, 1052, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PoolsOff();
        for (SInt32 cell = 0; cell < cells; ++cell) mainLEVEL.SetPiece(8, cell, 7);
        CandleLight(c.cell, 0x10000 + 1052, 100, 200, c.flash);
        ASSERT_EQ(extraNum, 31);
        const SpriteGH& glow = _EXTRA[31];
        EXPECT_TRUE(glow.on);
        EXPECT_EQ(glow.action, glowFRAME_ID);
        EXPECT_EQ(glow.rect, EffectAt(95, 197, 11, 7));
        EXPECT_EQ(glow.glow, c.glow);
        EXPECT_EQ(glow.counter, c.counter);
        EXPECT_EQ(glow.glowColor, c.light);
        EXPECT_EQ(glow.markerCell, c.markerCell);
        EXPECT_EQ(glow.markerPiece, c.markerPiece);
        int cleared = 0;
        for (SInt32 cell = 0; cell < cells; ++cell) cleared += mainLEVEL.GetPiece(8, cell) == 0;
        EXPECT_EQ(cleared, c.cleared ? 1 : 0);
        if (c.cleared) {
            EXPECT_EQ(mainLEVEL.GetPiece(8, c.cell), 0);
        }
    }
    EXPECT_EQ(mainSEED, kSeed);
}

// Only the smoke clouds of _SPEC move, by their speeds as whole pixels.
TEST_F(Effects, MoveSpecialsMovesOnlyTheSmokeClouds)
{
    const auto put = [](UInt32 slot, SInt16 action, UInt8 on) -> SpriteGH& {
        SpriteGH& s = _SPEC[slot];
        s.Reset();
        s.action = action;
        s.rect = EffectAt(100, 100, 10, 10);
        s.Activate();
        s.on = on;
        s.velH = 3;
        s.velV = -2;
        return s;
    };
    SpriteGH& cloud = put(31, smokecloudFRAME_ID, 1);
    SpriteGH& rising = put(0, smokecloudFRAME_ID, 1);
    rising.velH = 0x10000 - 1;  // the low 16 bits: -1
    const SpriteGH& idle = put(5, smokecloudFRAME_ID, 0);
    const SpriteGH& splash = put(6, splashFRAME_ID, 1);
    const SpriteGH& puff = put(7, smokepuffFRAME_ID, 1);
    MoveSpecials();
    EXPECT_EQ(cloud.rect, EffectAt(103, 98, 10, 10));
    EXPECT_EQ(cloud.moveDeltaH, 3);
    EXPECT_EQ(cloud.moveDeltaV, -2);
    EXPECT_EQ(rising.rect, EffectAt(99, 98, 10, 10));
    for (const SpriteGH* still : {&idle, &splash, &puff}) EXPECT_EQ(still->rect, EffectAt(100, 100, 10, 10));
    EXPECT_EQ(specNum, -1);
}

// The gradient paints the rect line by line from its top, each band
// blending from its stop's colour toward the next; nothing outside the rect.
TEST_F(Effects, AGradientPaintsItsBandsLineByLine)
{
    Rect bounds{0, 0, 20, 20};
    mac::PixMapHandle pm = nullptr;
    ASSERT_EQ(CreatePixMap(16, &pm, &bounds, 1, 0, 1), 0);
    const auto pixel = [pm](int h, int v) {
        const SInt32 rowBytes = (*pm)->rowBytes & 0x7FFF;
        return reinterpret_cast<const UInt16*>((*pm)->baseAddr + v * rowBytes)[h];
    };
    const UInt16 blank = pixel(0, 0);
    const auto five = [](SInt32 red, SInt32 green, SInt32 blue) {
        return UInt16((red >> 11) << 10 | (green >> 11) << 5 | (blue >> 11));
    };
    GradientRGB g;
    UInt8 positions[3] = {0, 50, 100};
    g.count = 3;
    g.positions = positions;
    g.colors.Init(3);
    g.colors[0] = mac::RGBColor{0, 0, 65535};
    g.colors[1] = mac::RGBColor{65535, 0, 0};
    g.colors[2] = mac::RGBColor{65535, 65535, 65535};
    Rect r{2, 3, 12, 13};  // 10 lines
    DrawGradientRGB(&g, pm, &r);
    // Band 1: lines 0..4 at t = 0, 20 .. 80 from blue to red; band 2 from
    // red to white.
    for (int line = 0; line < 10; ++line) {
        SCOPED_TRACE(line);
        const SInt32 t = (line % 5) * 20;
        const UInt16 want = line < 5 ? five(65535 * t / 100, 0, 65535 - 65535 * t / 100)
                                     : five(65535, 65535 * t / 100, 65535 * t / 100);
        EXPECT_EQ(pixel(3, 2 + line), want);
        EXPECT_EQ(pixel(12, 2 + line), want);
        EXPECT_EQ(pixel(2, 2 + line), blank);
        EXPECT_EQ(pixel(13, 2 + line), blank);
    }
    for (int h = 0; h < 20; ++h) EXPECT_EQ(pixel(h, 12), blank) << "below the rect";

    // Stops past 100 % still paint no line below the rect; a gradient with
    // no positions paints nothing.
    positions[2] = 200;
    Rect low{15, 3, 18, 13};
    DrawGradientRGB(&g, pm, &low);
    for (int h = 0; h < 20; ++h) EXPECT_EQ(pixel(h, 18), blank);
    g.positions = nullptr;
    Rect other{0, 0, 1, 20};
    DrawGradientRGB(&g, pm, &other);
    EXPECT_EQ(pixel(0, 0), blank);
    DestroyPixMap(&pm);
}

}  // namespace
