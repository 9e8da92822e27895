// The sun and the moon on their arcs, the star field and the stars' fading.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PixMaps.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/render/GameClock.h"
#include "game/render/SunMoonStars.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

namespace {

class SkyObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ambient = levelEXTRA.ambientOn;
        levelEXTRA.ambientOn = 0;  // no sound draws
        mainLEVEL.sky.horizon = 440;
        for (SpriteGH& s : SUNMOON) s.on = 0;
        for (UInt32 i = 0; i < _STAR.Size(); ++i) _STAR[i].on = 0;
        timeINFO.starsShown = 0;
    }
    void TearDown() override { levelEXTRA.ambientOn = ambient; }
    static Point Centre(const SpriteGH& s) { return Point{SInt16(s.anchorV >> 16), SInt16(s.anchorH >> 16)}; }
    void At(SInt8 h, SInt8 m)
    {
        gameTIME.Set(h, m, 0);
        MoveSunMoon();
    }
    UInt8 ambient{};
};

// Where the arcs put the bodies, and when each goes off.
TEST_F(SkyObjectsTest, SunAndMoonFollowTheirArcs)
{
    struct Case {
        SInt8 hour, minute;
        int body;
        SInt16 h, v;
    };
    const Case cases[] = {
        {12, 0, 0, 320, 56},  // the sun's noon, highest
        {4, 0, 0, 101, 558},  // rising below the lower left
        {0, 0, 1, 320, 136},  // the moon's midnight, 80 rows lower
    };
    for (const Case& c : cases) {
        for (SpriteGH& s : SUNMOON) s.on = 0;
        At(c.hour, c.minute);
        const SpriteGH& s = SUNMOON[c.body];
        SCOPED_TRACE(int(c.hour) * 100 + c.minute);
        ASSERT_TRUE(s.on);
        EXPECT_EQ(s.action, c.body ? moonFRAME_ID : sunFRAME_ID);
        EXPECT_LE(std::abs(Centre(s).h - c.h), 1);
        EXPECT_LE(std::abs(Centre(s).v - c.v), 1);
    }
    EXPECT_EQ(sunFRAME_ID, 296);
    EXPECT_EQ(cloudFRAME_ID, 298);

    // The sun does not rise at 20:00 but one already up sets at the lower
    // right and sinks on until 21:00; the moon goes at 09:00 and does not
    // rise again before 16:00.
    for (SpriteGH& s : SUNMOON) s.on = 0;
    At(20, 0);
    EXPECT_FALSE(SUNMOON[0].on);
    At(19, 59);
    At(20, 0);
    EXPECT_LE(std::abs(Centre(SUNMOON[0]).h - 538), 1);
    EXPECT_LE(std::abs(Centre(SUNMOON[0]).v - 558), 1);
    At(20, 30);
    EXPECT_TRUE(SUNMOON[0].on);
    EXPECT_GT(Centre(SUNMOON[0]).v, 558);
    At(21, 0);
    EXPECT_FALSE(SUNMOON[0].on);
    At(8, 59);
    EXPECT_TRUE(SUNMOON[1].on);
    At(9, 0);
    EXPECT_FALSE(SUNMOON[1].on);
    At(15, 59);
    EXPECT_FALSE(SUNMOON[1].on);
    // The previous place is kept for the step between frames.
    At(16, 0);
    const SInt32 before = SUNMOON[1].anchorH;
    At(16, 30);
    EXPECT_EQ(SUNMOON[1].prevAnchorH, before);
    EXPECT_NE(SUNMOON[1].anchorH, before);
}

// A rising body scatters the clouds with three draws each, frame first,
// then the row, then the column.
TEST_F(SkyObjectsTest, RisingScattersTheClouds)
{
    mainSEED = 1234;
    UInt32 seed = mainSEED;
    gameTIME.Set(10, 0, 0);  // the sun rises, the moon stays down
    ResetSunMoon(0);
    for (UInt32 c = 0; c < skyCLOUD.Size(); ++c) {
        const SpriteGH& cloud = skyCLOUD[c];
        const SInt32 frame = SubRandom_Seed(&seed) % 3;
        const SInt32 v = SubRandom_Seed(&seed) % 192 + 64;
        const SInt32 h = SubRandom_Seed(&seed) % 640;
        ASSERT_TRUE(cloud.on);
        EXPECT_EQ(cloud.frameIndex, frame);
        EXPECT_EQ(cloud.action, cloudFRAME_ID);
        const SInt32 row = cloud.rect.top + (cloud.rect.bottom - cloud.rect.top) / 2;
        EXPECT_EQ(row, v);
        EXPECT_EQ(cloud.rect.left + (cloud.rect.right - cloud.rect.left) / 2, h);
        EXPECT_EQ(cloud.tint.alpha, (192 - v) / 32 + 8);
    }
    EXPECT_EQ(mainSEED, seed);
}

// The star field comes from its own seed: the same every time, no two stars
// overlapping, and the game's sequence untouched.
TEST_F(SkyObjectsTest, StarFieldIsFixedAndLeavesTheSeed)
{
    mainSEED = 777;
    InitSunMoon();
    EXPECT_EQ(mainSEED, 777u);
    Rect first[50];
    for (UInt32 i = 0; i < 50; ++i) first[i] = _STAR[i].rect;
    for (UInt32 i = 0; i < 50; ++i) _STAR[i].rect = Rect{};
    mainSEED = 31;
    InitSunMoon();
    // Star 49 is placed first, from seed 5.
    UInt32 seed = 5;
    const SInt16 left = SInt16(SubRandom_Seed(&seed) % 640 - 6);
    const SInt16 top = SInt16(SubRandom_Seed(&seed) % 240 - 6);
    EXPECT_EQ(_STAR[49].rect.left, left);
    EXPECT_EQ(_STAR[49].rect.top, top);
    for (UInt32 i = 0; i < 50; ++i) {
        const Rect& r = _STAR[i].rect;
        EXPECT_EQ(r, first[i]) << i;
        EXPECT_EQ(r.right - r.left, 12);
        EXPECT_EQ(r.bottom - r.top, 12);
        EXPECT_EQ(_STAR[i].kind, i < 4 ? 2 : i < 10 ? 1 : 0);
        for (UInt32 j = i + 1; j < 50; ++j) {
            const Rect& o = _STAR[j].rect;
            const bool apart = r.right <= o.left || o.right <= r.left || r.bottom <= o.top || o.bottom <= r.top;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

// At 18:10 every star that is off switches on from alpha 0 with two draws,
// taken from star 49 down to 0; a star still on is left alone and draws
// nothing. At 05:00 they all turn to fade out.
TEST_F(SkyObjectsTest, StarsSwitchOnAtDuskAndFadeAtDawn)
{
    At(18, 9);  // the sun is up, the moon risen: no more rising draws
    EXPECT_EQ(timeINFO.starsShown, 0);
    _STAR[10].on = 1;
    _STAR[10].tint.alpha = 20;
    mainSEED = 4321;
    UInt32 seed = mainSEED;
    At(18, 10);
    EXPECT_EQ(timeINFO.starsShown, 1);
    for (SInt32 i = 49; i >= 0; --i) {
        const SpriteGH& star = _STAR[UInt32(i)];
        ASSERT_TRUE(star.on);
        if (i == 10) {
            EXPECT_EQ(star.tint.alpha, 20);
            continue;
        }
        const SInt32 frame = SubRandom_Seed(&seed) % 3;
        const SInt8 dir = (SubRandom_Seed(&seed) & 1) ? -1 : 1;
        EXPECT_EQ(star.frameIndex, frame) << i;
        EXPECT_EQ(star.animDir, dir) << i;
        EXPECT_EQ(star.tint.alpha, 0);
        EXPECT_EQ(SInt8(star.starFlags[kStarFadeDir]), 1);
    }
    EXPECT_EQ(mainSEED, seed);  // 49 stars, two draws each
    At(18, 11);
    EXPECT_EQ(mainSEED, seed);  // once only

    At(5, 0);
    EXPECT_EQ(timeINFO.starsShown, 0);
    for (UInt32 i = 0; i < 50; ++i) {
        EXPECT_TRUE(_STAR[i].on);
        EXPECT_EQ(SInt8(_STAR[i].starFlags[kStarFadeDir]), -1);
    }
}

// A star's alpha moves one step every ninth animation tick, held to 0..32.
TEST_F(SkyObjectsTest, StarsFadeOneStepEveryNineTicks)
{
    SpriteGH& star = _STAR[0];
    star.on = 1;
    star.tint.alpha = 31;
    star.starFlags[kStarFadeDir] = 1;
    star.starFlags[kStarFadeDelay] = 0;
    AnimateStars();
    EXPECT_EQ(star.tint.alpha, 32);
    for (int i = 0; i < 8; ++i) AnimateStars();
    EXPECT_EQ(star.tint.alpha, 32);
    star.starFlags[kStarFadeDir] = UInt8(-1);
    for (int i = 0; i < 9 * 3; ++i) AnimateStars();
    EXPECT_EQ(star.tint.alpha, 29);
    star.tint.alpha = 0;
    for (int i = 0; i < 18; ++i) AnimateStars();
    EXPECT_EQ(star.tint.alpha, 0);
}

// Room entry sets the stars at once by the time of day.
TEST_F(SkyObjectsTest, ShowHideStarsByTimeOfDay)
{
    struct Case {
        SInt8 hour, minute;
        bool night;
    };
    for (const Case& c : {Case{18, 10, true}, Case{4, 59, true}, Case{5, 0, false}, Case{18, 9, false}}) {
        gameTIME.Set(c.hour, c.minute, 0);
        ShowHideStars();
        EXPECT_EQ(timeINFO.starsShown, c.night ? 1 : 0);
        EXPECT_EQ(_STAR[7].on, c.night ? 1 : 0);
        EXPECT_EQ(_STAR[7].tint.alpha, c.night ? 32 : 0);
    }
}

// Outside a game the stars go straight onto the frame, moved with the
// horizon; with "Sky Objects" off nothing is drawn.
TEST_F(SkyObjectsTest, StarsDrawnOntoTheFrame)
{
    const Rect screen{0, 0, 480, 640};
    mac::PixMapHandle savedBuild = buildPMAP, savedSheet = skyStuffPMAP;
    const UInt8 savedPlay = gamePLAY, savedPref = PREFS.skyObjects, savedMulti = mainLEVEL.sky.multi;
    buildPMAP = skyStuffPMAP = nullptr;
    ASSERT_EQ(CreatePixMap(16, &buildPMAP, &screen, 1, 0, 1), 0);
    ASSERT_EQ(CreatePixMap(16, &skyStuffPMAP, &screen, 1, 0, 1), 0);
    auto px = [](mac::PixMapHandle p, int x, int y) -> UInt16& {
        return reinterpret_cast<UInt16*>((*p)->baseAddr + y * ((*p)->rowBytes & 0x3FFF))[x];
    };
    auto fill = [&](UInt16 frame) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) px(buildPMAP, x, y) = frame;
    };
    // Star kind 1's picture: blue.
    for (int y = 12; y < 24; ++y)
        for (int x = 256; x < 268; ++x) px(skyStuffPMAP, x, y) = 0x001F;
    gamePLAY = 0;
    mainLEVEL.sky.multi = 1;
    SpriteGH& star = _STAR[5];
    star.on = 1;
    star.kind = 1;
    star.rect = Rect{100, 200, 112, 212};
    star.tint.Reset();

    struct Case {
        UInt8 pref;
        SInt16 horizon;
        int row;  // where the star's top row lands; -1 none
    };
    for (const Case& c : {Case{1, 440, 100}, Case{1, 426, 86}, Case{0, 440, -1}}) {
        PREFS.skyObjects = c.pref;
        mainLEVEL.sky.horizon = c.horizon;
        fill(0x7C00);
        DrawSunMoon();
        SCOPED_TRACE(c.horizon);
        if (c.row < 0) {
            EXPECT_EQ(px(buildPMAP, 205, 105), 0x7C00);
            continue;
        }
        EXPECT_EQ(px(buildPMAP, 200, c.row), 0x001F);
        EXPECT_EQ(px(buildPMAP, 211, c.row + 11), 0x001F);
        EXPECT_EQ(px(buildPMAP, 199, c.row), 0x7C00);
        EXPECT_EQ(px(buildPMAP, 200, c.row + 12), 0x7C00);
    }

    star.on = 0;
    gamePLAY = savedPlay;
    PREFS.skyObjects = savedPref;
    mainLEVEL.sky.multi = savedMulti;
    DestroyPixMap(&buildPMAP);
    DestroyPixMap(&skyStuffPMAP);
    buildPMAP = savedBuild;
    skyStuffPMAP = savedSheet;
}

}  // namespace
