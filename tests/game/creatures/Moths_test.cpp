// Moths: a marker's pair made about its point, their flutter in the logic
// tick (wings, glow, steering, the ceiling), and their end with their
// generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/PLISTs.h"
#include "game/creatures/Generators.h"
#include "game/creatures/Moths.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/HazardRoom.h"

namespace {

constexpr SInt16 kPointH = 300, kPointV = 200;

class Moths : public hazardtest::HazardRoom {
protected:
    void SetUp() override
    {
        HazardRoom::SetUp();
        levelEXTRA.piecesTag = &pieces;
        savedLive = mainLEVEL.liveRect;
        mainLEVEL.liveRect = mainLEVEL.bounds;
    }
    void TearDown() override
    {
        levelEXTRA.piecesTag = nullptr;
        mainLEVEL.liveRect = savedLive;
        HazardRoom::TearDown();
    }
    // The cell's "Flies" tags with "Use Light".
    void UseLight(SInt32 cell)
    {
        pieces.NewDictionary(std::to_string(cell).c_str())->NewDictionary("Flies")->NewBoolean("Use Light", 1);
    }
    // A pair about (kPointH, kPointV) from the marker at `cell`.
    static void Pair(SInt32 cell = blasttest::Cell(9, 6))
    {
        blasttest::Set(8, SInt16(cell % blasttest::kColumns), SInt16(cell / blasttest::kColumns), 1038);
        ActivateMoths(cell, 1038, kPointH, kPointV);
    }

    PlistTag pieces;
    Rect savedLive{};
};

// The first free generator becomes the anchor and takes the marker out of
// layer 8; two moths from the top of _FLY, in opposite phase, each centred
// by two draws (row first, then column) within -7..+8 px of the point.
// With "Use Light" they glow.
TEST_F(Moths, AMarkerMakesAGeneratorAndAPairAboutItsPoint)
{
    for (bool light : {false, true}) {
        SCOPED_TRACE(light);
        Off();
        const SInt32 cell = blasttest::Cell(9, 6);
        if (light) UseLight(cell);
        const UInt32 seed = mainSEED;
        const auto d = drawtest::Draws(seed, 4);
        Pair(cell);
        EXPECT_EQ(mainSEED, drawtest::After(seed, 4));
        const Generator& g = _GENER[15];
        EXPECT_TRUE(g.enabled);
        EXPECT_EQ(g.spawnType, mothFRAME_ID);
        EXPECT_EQ(g.pointH, kPointH);
        EXPECT_EQ(g.pointV, kPointV);
        EXPECT_EQ(g.stampCell, cell);
        EXPECT_EQ(g.stamp, 1038);
        EXPECT_EQ(blasttest::At(8, 9, 6), 0);
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            const SpriteGH& moth = _FLY[UInt32(15 - k)];
            ASSERT_TRUE(moth.on);
            EXPECT_EQ(moth.action, mothFRAME_ID);
            EXPECT_EQ(moth.frameIndex, k == 0 ? 1 : 0);
            EXPECT_EQ(moth.glow, k == 0 ? 40 : 32);
            EXPECT_EQ(moth.animDir, 1);
            EXPECT_EQ(moth.generator, 15);
            EXPECT_EQ(moth.mode, light ? 1 : 0);
            const SInt16 h = SInt16(kPointH + (d[2 * k + 1] & 15) - 7), v = SInt16(kPointV + (d[2 * k] & 15) - 7);
            EXPECT_EQ(moth.rect, (Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)}));
            EXPECT_EQ(moth.posH, h * 256);
            EXPECT_EQ(moth.posV, v * 256);
        }
        EXPECT_EQ(blasttest::CountOn(_FLY), 2);
    }
}

// No free generator: nothing, no draw, the marker stays. One free moth
// slot: one moth, and the generator takes the marker all the same.
TEST_F(Moths, AFullPoolMakesFewerMothsOrNone)
{
    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 1;
    const UInt32 seed = mainSEED;
    Pair();
    EXPECT_EQ(mainSEED, seed);
    EXPECT_EQ(blasttest::CountOn(_FLY), 0);
    EXPECT_EQ(blasttest::At(8, 9, 6), 1038);

    for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
    for (UInt32 i = 1; i < _FLY.Size(); ++i) _FLY[i].on = 1;
    Pair();
    EXPECT_TRUE(_FLY[0].on);
    EXPECT_EQ(_FLY[0].frameIndex, 1) << "the first of the pair";
    EXPECT_TRUE(_GENER[15].enabled);
    EXPECT_EQ(blasttest::At(8, 9, 6), 0);
}

// Each tick the wings beat, the pair in opposite phase; the glow steps by
// one between 32 and 48 (the first moth from 40 rising, a cycle of 32
// ticks) and, with "Use Light", the colour follows it; without, it stays.
TEST_F(Moths, WingsBeatEveryTickAndALightMothPulses)
{
    UseLight(blasttest::Cell(9, 6));
    Pair();
    SpriteGH &first = _FLY[15], &second = _FLY[14];
    const SInt8 glows[6] = {41, 42, 43, 44, 45, 46};
    for (int tick = 0; tick < 6; ++tick) {
        Tick();
        EXPECT_EQ(first.frameIndex, tick % 2 == 0 ? 0 : 1) << tick;
        EXPECT_NE(first.frameIndex, second.frameIndex) << tick;
        EXPECT_EQ(first.glow, glows[tick]);
        EXPECT_EQ(first.spriteColor.red, UInt16(first.glow));
        EXPECT_EQ(first.spriteColor.blue, UInt16(first.glow));
    }
    SInt8 low = 48, high = 32;
    for (int tick = 0; tick < 64; ++tick) {
        Tick();
        low = std::min(low, first.glow);
        high = std::max(high, first.glow);
        ASSERT_EQ(second.spriteColor.green, UInt16(second.glow));
    }
    EXPECT_EQ(low, 32);
    EXPECT_EQ(high, 48);

    // Without the tag the colour stays unchanged while the glow runs on.
    Off();
    pieces.DeleteChildren();
    Pair();
    Tick(20);
    EXPECT_NE(_FLY[15].glow, 40);
    EXPECT_EQ(_FLY[15].spriteColor.red, 32);
}

// Far from its point a moth speeds toward it by half a pixel a tick each
// tick, up to 4 px a tick; it overshoots and swings back.
TEST_F(Moths, AMothSteersTowardItsPointAndOvershoots)
{
    Pair();
    _FLY[14].on = 0;
    SpriteGH& moth = _FLY[15];
    const SInt16 start = SInt16(kPointH - 150);
    mac::OffsetRect(&moth.rect, SInt16(start - CentreX(moth.rect)), 0);
    moth.posH = start * 256;
    moth.velH = 0;
    bool overshot = false, back = false;
    for (int tick = 0; tick < 200; ++tick) {
        const SInt16 h = CentreX(moth.rect);
        const SInt32 before = moth.velH;
        Tick();
        // The jittered target lies within -3..+4 of the point.
        if (h < kPointH - 3) {
            EXPECT_EQ(moth.velH, std::min(before + 128, 1024)) << tick;
        }
        if (h > kPointH + 4) {
            EXPECT_EQ(moth.velH, std::max(before - 128, -1024)) << tick;
        }
        ASSERT_LE(std::abs(moth.velH), 1024);
        ASSERT_LE(std::abs(moth.velV), 1024);
        if (CentreX(moth.rect) > kPointH + 8) overshot = true;
        if (overshot && moth.velH < 0) back = true;
    }
    EXPECT_TRUE(overshot);
    EXPECT_TRUE(back);
}

// A moth climbing into a ceiling is pushed out below it and falls back at
// two thirds of its climb, rounded toward zero: -100 becomes 66. In a solid
// that reaches the room's bottom the push ends within its bound and the
// moth is put back.
TEST_F(Moths, AMothBouncesDownOutOfACeiling)
{
    for (SInt16 row = 0; row <= 4; ++row) Row(row, 0, blasttest::kColumns - 1, blasttest::kSolid);  // to y = 160
    Pair();
    _FLY[14].on = 0;
    SpriteGH& moth = _FLY[15];
    // Its point far below: the steering adds 128 to -228.
    _GENER[15].pointV = 300;
    moth.rect = Rect{155, 292, 171, 308};
    moth.velV = -228;
    moth.velH = 0;
    Tick();
    EXPECT_EQ(moth.velV, 66);
    EXPECT_EQ(moth.rect.top, 160);
    EXPECT_EQ(moth.posV, (160 + 8) * 256 + 66);

    // A solid column from the room's top to its bottom under the moth.
    Column(9, 0, blasttest::kRows - 1, blasttest::kSolid);
    moth.rect = Rect{200, 292, 216, 308};
    moth.velV = -228;
    Tick();
    EXPECT_EQ(moth.rect.top, 200) << "put back, then moved by 66 / 256 of a pixel";
    EXPECT_EQ(moth.velV, 66);
}

// When its point leaves the active area the generator goes off: the marker
// goes back into layer 8 and its moths go, another generator's stay.
TEST_F(Moths, TheMothsGoWithTheirGenerator)
{
    Pair();
    ActivateMoths(-1, 1038, 500, 100);  // a second pair, no marker
    ASSERT_EQ(blasttest::CountOn(_FLY), 4);
    mainLEVEL.liveRect = Rect{0, 400, 384, 640};  // only the second point
    CheckGenerators();
    EXPECT_FALSE(_GENER[15].enabled);
    EXPECT_TRUE(_GENER[14].enabled);
    EXPECT_EQ(blasttest::At(8, 9, 6), 1038);
    EXPECT_FALSE(_FLY[15].on);
    EXPECT_FALSE(_FLY[14].on);
    EXPECT_TRUE(_FLY[13].on);
    EXPECT_TRUE(_FLY[12].on);
}

}  // namespace
