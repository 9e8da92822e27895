// Touches in a built room land where the pictures meet: the hero standing on
// the stair room's ground floor, beyond the pool, a rat walking into him from
// either side bites him on the tick its drawn pixels meet his, not while a
// strip of floor still shows between them (the rects the game touches are the
// bodies drawn, hot rect 0 of the built frames).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "game/creatures/Pests.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/rooms/BuiltGame.h"

namespace builttouch {

#if defined(GH3_DATA_FOLDER)

constexpr SInt16 kGroundFloor = 416;  // the ground floor's top beyond the pool
constexpr SInt16 kHeroX = 586;
constexpr SInt16 kRatStart = 36;  // how far from him the rat sets off

// What a sprite shows, in room pixels: the pixels of its frame that are not
// the key colour, mirrored with it (the empty rect when nothing shows).
Rect Drawn(const SpriteClass& s)
{
    const Frame* f = s.CurrentFrame();
    if (!f || !f->pixMap) return Rect{};
    const Rect& r = f->frameRect;
    const auto* base = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(f->pixMap));
    const SInt32 rowBytes = mac::GetPixRowBytes(f->pixMap);
    int left = r.right, right = r.left, top = r.bottom, bottom = r.top;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (reinterpret_cast<const UInt16*>(base + y * rowBytes)[x] == 0x7FFF) continue;
            left = std::min(left, x), right = std::max(right, x + 1);
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
        }
    if (right <= left) return Rect{};
    // Into the sprite's rect, mirrored about its middle when it faces left.
    int l = s.rect.left + left - r.left, rr = s.rect.left + right - r.left;
    if (s.flipH) {
        const int mirroredLeft = s.rect.left + s.rect.right - rr;
        rr = s.rect.left + s.rect.right - l;
        l = mirroredLeft;
    }
    return Rect{SInt16(s.rect.top + top - r.top), SInt16(l), SInt16(s.rect.top + bottom - r.top), SInt16(rr)};
}

// The floor between two drawings side by side: how many columns lie between
// them (0 when they meet, below 0 when they overlap).
int Gap(const Rect& a, const Rect& b)
{
    return std::max(a.left, b.left) - std::min(a.right, b.right);
}

class BuiltTouchTest : public BuiltRoomTest<SInt8> {
protected:
    const char* Room() const override { return "Stone Stair"; }
};

TEST_P(BuiltTouchTest, ARatBitesTheHeroWhenItsPixelsMeetHis)
{
    const SInt8 from = GetParam();  // -1: the rat comes from his left
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_TRUE(PutHeroAt(game, kHeroX, kGroundFloor));
    ASSERT_EQ(HERO.hitDelay, 0);

    ASSERT_EQ(NewRat(SInt16(kHeroX + from * kRatStart), kGroundFloor, -1, 1, kPestRat), 1);
    SpriteGH& rat = _PEST[UInt32(pestNum)];
    rat.facing = SInt8(-from);
    rat.flipH = rat.facing == -1 ? 1 : 0;
    rat.velH = SInt32(2 * rat.facing);
    ASSERT_GT(Gap(Drawn(rat), Drawn(HERO)), 8) << "the rat sets off clear of him";

    int before = Gap(Drawn(rat), Drawn(HERO));
    bool bitten = false;
    for (int tick = 0; tick < 120 && !bitten; ++tick) {
        game.Frame(&gameSCREEN);
        ASSERT_TRUE(rat.on && rat.alive);
        const int gap = Gap(Drawn(rat), Drawn(HERO));
        bitten = HERO.hitDelay != 0;
        if (bitten) {
            // Bitten on the tick its pixels reach his (the rat steps 2 px a
            // tick): not while floor still shows between them, nor a tick
            // after they overlapped.
            EXPECT_LT(gap, 0) << "bitten with " << gap << " px of floor between them";
            EXPECT_GE(before, 0) << "they overlapped a tick before the bite";
        }
        before = gap;
    }
    EXPECT_TRUE(bitten) << "the rat walked past";
}

INSTANTIATE_TEST_SUITE_P(BothSides, BuiltTouchTest, ::testing::Values(SInt8(-1), SInt8(1)),
                         [](const ::testing::TestParamInfo<SInt8>& p) {
                             return p.param < 0 ? "FromHisLeft" : "FromHisRight";
                         });

#endif

}  // namespace builttouch
