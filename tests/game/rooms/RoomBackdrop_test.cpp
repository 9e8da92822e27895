// The room backdrop's background procedures against a per-pixel model of the
// tiled, drifting, parallax-shifted sky.
#include "game/rooms/RoomBackdrop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/RoomEntry.h"
#include "platform/QuickDraw.h"

namespace {

constexpr UInt16 kKey = 0x7FFF;
constexpr UInt16 kUntouched = 0x1234;

struct Backdrop : ::testing::Test {
    void SetUp() override
    {
        Make(&back, 640, 480);
        Make(&temp, 64, 64);
        Make(&dest, 704, 512);
        std::mt19937 rng(7);
        for (SInt16 y = 0; y < 480; ++y)
            for (SInt16 x = 0; x < 640; ++x) Px(back, x, y) = UInt16(rng() % kKey);
        // The cell picture: a quarter of it see-through.
        for (SInt16 y = 0; y < 64; ++y)
            for (SInt16 x = 0; x < 64; ++x) Px(temp, x, y) = rng() % 4 == 0 ? kKey : UInt16(rng() % kKey);
        level.pieceW = level.pieceH = 32;
        level.SetBackPmap(back);
        level.SetDestPmap(dest);
        level.tempBase = mac::GetPixBaseAddr(temp);
        level.tempRow = UInt16(mac::GetPixRowBytes(temp));
        level.destRect = Rect{16, 32, 456, 672};
        level.sky.wrapW = 640;
        level.sky.wrapH = 480;
        level.sky.scrollH = level.sky.scrollV = 0.0;
        level.sky.driftOffH = level.sky.driftOffV = 0;
        horzScrollON = vertScrollON = 1;
    }
    void TearDown() override
    {
        for (mac::PixMapHandle* p : {&back, &temp, &dest}) DestroyPixMap(p);
    }
    static void Make(mac::PixMapHandle* pm, SInt16 w, SInt16 h)
    {
        const Rect r{0, 0, h, w};
        ASSERT_EQ(CreatePixMap(16, pm, &r, 1, 0, 0), 0);
    }
    static UInt16& Px(mac::PixMapHandle pm, SInt32 x, SInt32 y)
    {
        return reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + y * mac::GetPixRowBytes(pm))[x];
    }
    void ClearDest()
    {
        for (SInt16 y = 0; y < 512; ++y)
            for (SInt16 x = 0; x < 704; ++x) Px(dest, x, y) = kUntouched;
    }
    static SInt32 FloorMod(SInt64 a, SInt32 b) { return SInt32(((a % b) + b) % b); }

    // Every pixel of the destination after one call, computed from the
    // sky's definition: the sky pixel at the view position plus the drift
    // plus the parallax term, wrapped with the wrap size held to the back
    // pixmap; the cell picture over it where that is not see-through.
    void ExpectModel(const Rect& cell, const Rect& d, SInt16 kind, bool clipped, SInt32 offH, SInt32 offV, double px,
                     double py, const char* what)
    {
        const SInt32 w = std::min<SInt32>(level.sky.wrapW, 640), h = std::min<SInt32>(level.sky.wrapH, 480);
        const auto good = [](double f) { return std::isfinite(f) && f >= 0 && f <= kMaxSkyParallax ? f : 0.0; };
        const SInt32 sx = SInt32(std::trunc(good(px) * level.levelX + (FloorMod(offH, w * 256) >> 8)));
        const SInt32 sy = SInt32(std::trunc(good(py) * level.levelY + (FloorMod(offV, h * 256) >> 8)));
        const Rect& v = level.destRect;
        SInt32 wrong = 0;
        for (SInt32 y = 0; y < 512; ++y)
            for (SInt32 x = 0; x < 704; ++x) {
                const bool inCell = x >= d.left && x < d.right && y >= d.top && y < d.bottom;
                const bool inView = x >= v.left && x < v.right && y >= v.top && y < v.bottom;
                UInt16 want = kUntouched;
                if (inCell && (inView || !clipped)) {
                    want = Px(back, FloorMod(SInt64(x) - v.left + sx, w), FloorMod(SInt64(y) - v.top + sy, h));
                    const UInt16 c = Px(temp, cell.left + x - d.left, cell.top + y - d.top);
                    if (kind != 0 && c != kKey) want = c;
                }
                if (Px(dest, x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << Px(dest, x, y) << ", not "
                                  << want;
            }
        EXPECT_EQ(wrong, 0) << what;
    }

    Level level;
    mac::PixMapHandle back = nullptr, temp = nullptr, dest = nullptr;
};

TEST_F(Backdrop, EveryPixelMatchesTheSkyModelForRandomDriftViewsAndKinds)
{
    std::mt19937 rng(28);
    const SInt16 kinds[] = {0, 2, 3, 4, 7, 8, 9};
    const double factors[] = {0.0, 0.25, 0.5, 1.0, 0.3};
    // Wrap sizes: the whole sky, smaller tiles, and sizes past the back
    // pixmap (held to it).
    const SInt16 wraps[][2] = {{640, 480}, {320, 200}, {100, 64}, {2000, 5000}, {33, 32}};
    for (int n = 0; n < 60; ++n) {
        const bool clipped = n % 2 == 0;
        const SInt16 kind = kinds[rng() % 7];
        level.sky.wrapW = wraps[n % 5][0];
        level.sky.wrapH = wraps[n % 5][1];
        const SInt32 offH = SInt32(UInt32(rng())), offV = SInt32(rng() % 400000) - 200000;
        const double px = factors[rng() % 5], py = factors[rng() % 5];
        level.sky.driftOffH = offH;
        level.sky.driftOffV = offV;
        level.sky.scrollH = px;
        level.sky.scrollV = py;
        level.levelX = SInt16(rng() % 4000);
        level.levelY = SInt16(rng() % 3000);
        // Clipped cells may straddle the view's edges; the others lie in it.
        const SInt16 left = clipped ? SInt16(level.destRect.left - 31 + SInt32(rng() % 670))
                                    : SInt16(level.destRect.left + SInt32(rng() % 609));
        const SInt16 top = clipped ? SInt16(level.destRect.top - 31 + SInt32(rng() % 470))
                                   : SInt16(level.destRect.top + SInt32(rng() % 409));
        const Rect d{top, left, SInt16(top + 32), SInt16(left + 32)};
        const SInt16 cx = SInt16(rng() % 33), cy = SInt16(rng() % 33);
        const Rect cell{cy, cx, SInt16(cy + 32), SInt16(cx + 32)};
        ClearDest();
        (clipped ? BackProc_Clip : BackProc_NoClip)(&level, &cell, &d, kind);
        const std::string what = "case " + std::to_string(n) + " kind " + std::to_string(kind) + " at (" +
                                 std::to_string(left) + ", " + std::to_string(top) + ")";
        ExpectModel(cell, d, kind, clipped, offH, offV, px, py, what.c_str());
        // The drift offsets are left normalised into the wrap.
        const SInt32 w = std::min<SInt32>(level.sky.wrapW, 640), h = std::min<SInt32>(level.sky.wrapH, 480);
        EXPECT_EQ(level.sky.driftOffH, FloorMod(offH, w * 256)) << what;
        EXPECT_EQ(level.sky.driftOffV, FloorMod(offV, h * 256)) << what;
        if (HasFailure()) break;
    }
}

TEST_F(Backdrop, BadParallaxFactorsCountAsNone)
{
    level.levelX = 1234;
    level.levelY = 777;
    level.sky.driftOffH = 5000;
    const Rect cell{0, 0, 32, 32}, d{48, 96, 80, 128};
    const double bad[] = {-0.5,
                          -1e300,
                          1e300,
                          kMaxSkyParallax * 2,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (double f : bad) {
        EXPECT_EQ(SkyParallax(f), 0.0) << f;
        level.sky.scrollH = level.sky.scrollV = f;
        ClearDest();
        BackProc_Clip(&level, &cell, &d, 0);
        ExpectModel(cell, d, 0, true, 5000, 0, 0.0, 0.0, "bad factor");
    }
    EXPECT_EQ(SkyParallax(0.5), 0.5);
    EXPECT_EQ(SkyParallax(kMaxSkyParallax), kMaxSkyParallax);
}

TEST_F(Backdrop, KindsWithoutABackgroundDrawNothingOffTheSkyEdge)
{
    // On the single path kinds 1, 5, 6 and above 9 leave the cell alone.
    const Rect cell{0, 0, 32, 32}, d{48, 96, 80, 128};
    for (SInt16 kind : {1, 5, 6, 10, 77}) {
        ClearDest();
        BackProc_NoClip(&level, &cell, &d, kind);
        EXPECT_EQ(Px(dest, 100, 50), kUntouched) << kind;
    }
}

TEST_F(Backdrop, AHorizontalParallaxOfZeroKeepsTheSkyStillAsTheViewScrolls)
{
    const Rect cell{0, 0, 32, 32}, d{48, 96, 80, 128};
    ClearDest();
    BackProc_Clip(&level, &cell, &d, 0);
    const UInt16 before = Px(dest, 100, 50);
    level.levelX = 500;
    ClearDest();
    BackProc_Clip(&level, &cell, &d, 0);
    EXPECT_EQ(Px(dest, 100, 50), before);
    level.sky.scrollH = 1.0;
    ClearDest();
    BackProc_Clip(&level, &cell, &d, 0);
    EXPECT_EQ(Px(dest, 100, 50), Px(back, 100 - 32 + 500, 50 - 16));
}

TEST_F(Backdrop, WithoutABackPixmapOnlyTheCellPictureIsDrawn)
{
    level.SetBackPmap(nullptr);
    const Rect cell{0, 0, 32, 32}, d{48, 96, 80, 128};
    ClearDest();
    BackProc_Clip(&level, &cell, &d, 3);
    for (SInt16 y = 0; y < 32; ++y)
        for (SInt16 x = 0; x < 32; ++x) {
            const UInt16 c = Px(temp, x, y);
            EXPECT_EQ(Px(dest, 96 + x, 48 + y), c == kKey ? kUntouched : c);
        }
    ClearDest();
    BackProc_Clip(&level, &cell, &d, 0);
    EXPECT_EQ(Px(dest, 100, 50), kUntouched);
}

}  // namespace
