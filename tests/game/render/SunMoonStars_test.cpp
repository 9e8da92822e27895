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
#include "tests/game/render/GoldenRoom.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/game/render/TiledRoomFixture.h"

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

using tiledroom::kKey;
using tiledroom::Pixel;

// The backdrops in front of the sky objects, in the tiled room (its column 3,
// x 96 to 128, is see-through, so the backdrop and the sky objects show
// there only) during a game: the frame before is the sky, kSky.
class BackdropTest : public tiledroom::TiledRoomTest {
protected:
    static constexpr UInt16 kSky = 0x001F, kPeak = 0x03E0, kBody = 0x4100, kSun = 0x7FE0, kStar = 0x7C1F,
                            kTree = 0x0200;
    void SetUp() override
    {
        TiledRoomTest::SetUp();
        saved = {buildPMAP, backStripPMAP, skyTempPMAP, skyStuffPMAP, forePMAP};
        savedView = viewRECT;
        savedPlay = gamePLAY;
        savedPref = PREFS.skyObjects;
        savedMulti = mainLEVEL.sky.multi;
        savedCycle = mainLEVEL.sky.dayCycle;
        savedKind = levelEXTRA.backStripKind;
        savedStripRect = levelEXTRA.backStripRect;
        savedLoc = mountainsLOC;
        savedMain = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        buildPMAP = dest;
        viewRECT = Rect{0, 0, 96, 128};
        gamePLAY = PREFS.skyObjects = mainLEVEL.sky.multi = mainLEVEL.sky.dayCycle = 1;
        mainLEVEL.sky.horizon = 440;
        skyTempPMAP = tiledroom::MakePixMap(16, 640, 480);
        // The sky sheet: the sun's picture (16 x 16) and star kind 0's.
        skyStuffPMAP = tiledroom::MakePixMap(16, 640, 480);
        tiledroom::Fill(skyStuffPMAP, kKey);
        rendertest::Fill(skyStuffPMAP, Rect{0, 0, 16, 16}, kSun);
        rendertest::Fill(skyStuffPMAP, starPICT[0], kStar);
        sun.frame[0].frameRect = Rect{0, 0, 16, 16};
        sun.frame[0].SetArraySize(1);
        sun.frame[0].SetFrameCount(1);
        for (SpriteGH& b : SUNMOON) b.on = 0;
        for (UInt32 i = 0; i < _STAR.Size(); ++i) _STAR[i].on = 0;
        TREE.on = 0;
    }
    void TearDown() override
    {
        for (SpriteGH& b : SUNMOON) {
            b.on = 0;
            b.frame = nullptr;
        }
        _STAR[3].on = _STAR[4].on = 0;
        TREE.on = 0;
        TREE.frame = nullptr;
        DestroyPixMap(&backStripPMAP);
        DestroyPixMap(&skyTempPMAP);
        DestroyPixMap(&skyStuffPMAP);
        DestroyPixMap(&forePMAP);
        buildPMAP = saved[0];
        backStripPMAP = saved[1];
        skyTempPMAP = saved[2];
        skyStuffPMAP = saved[3];
        forePMAP = saved[4];
        viewRECT = savedView;
        gamePLAY = savedPlay;
        PREFS.skyObjects = savedPref;
        mainLEVEL.sky.multi = savedMulti;
        mainLEVEL.sky.dayCycle = savedCycle;
        levelEXTRA.backStripKind = savedKind;
        levelEXTRA.backStripRect = savedStripRect;
        mountainsLOC = savedLoc;
        mainRECT = savedMain;
        TiledRoomTest::TearDown();
    }
    // The sun with its picture at `r` of the frame.
    void ShowSun(const Rect& r)
    {
        SpriteGH& s = SUNMOON[0];
        s.on = 1;
        s.frame = sun.frame;
        s.frameIndex = 0;
        s.rect = r;
    }
    // Star kind 0 at `r` of the frame, opaque.
    static void ShowStar(SpriteGH& star, const Rect& r)
    {
        star.on = 1;
        star.kind = 0;
        star.rect = r;
        star.tint.Reset();
    }

    std::vector<mac::PixMapHandle> saved;
    Rect savedView{}, savedStripRect{}, savedMain{};
    UInt8 savedPlay = 0, savedPref = 0, savedMulti = 0, savedCycle = 0, savedKind = 0;
    SInt16 savedLoc = 0;
    struct {
        Frame frame[1];
    } sun;
};

// The mountains (kind 2) at the view's top: the ridge's first 40 rows drawn
// keyed, so the sky shows through its key colour (left of x 112) and the
// peak (from x 112) covers it; the body below at half strength. The sun and
// the stars show in the sky above the ridge and stay hidden behind peak and
// body.
TEST_F(BackdropTest, MountainsCoverTheSunAndStarsAndTheRidgeIsKeyed)
{
    backStripPMAP = tiledroom::MakePixMap(16, 128, 136);
    tiledroom::Fill(backStripPMAP, kBody);
    rendertest::Fill(backStripPMAP, Rect{0, 0, 40, 112}, kKey);
    rendertest::Fill(backStripPMAP, Rect{0, 112, 40, 128}, kPeak);
    levelEXTRA.backStripKind = 2;
    levelEXTRA.backStripRect = Rect{0, 0, 136, 128};
    mountainsLOC = 0;
    ShowSun(Rect{52, 100, 68, 116});        // in the body
    ShowStar(_STAR[3], Rect{8, 98, 20, 110});  // above the ridge's key colour
    ShowStar(_STAR[4], Rect{8, 114, 20, 126}); // in front of the peak
    tiledroom::Fill(dest, kSky);
    DrawSunMoon();
    const UInt16 peak = goldenroom::Mix(kSky, kPeak, 1, 2), body = goldenroom::Mix(kSky, kBody, 1, 2);
    const struct {
        const char* what;
        int x, y;
        UInt16 shown;
    } cases[] = {
        {"sky through the ridge's key colour", 100, 30, kSky},
        {"star above the ridge", 104, 14, kStar},
        {"star in front of the peak", 120, 14, peak},
        {"peak", 120, 30, peak},
        {"sun in the body", 108, 60, body},
        {"body", 100, 80, body},
        {"a tile: no backdrop on it", 40, 60, kSky},
    };
    for (const auto& c : cases) EXPECT_EQ(Pixel(dest, c.x, c.y), c.shown) << c.what;

    // Without the mountains the sun and the star show.
    levelEXTRA.backStripKind = 0;
    tiledroom::Fill(dest, kSky);
    DrawSunMoon();
    EXPECT_EQ(Pixel(dest, 108, 60), kSun);
    EXPECT_EQ(Pixel(dest, 120, 14), kStar);
}

// The giant tree (kind 3) stands in front of the sun; as its tint's alpha
// grows the ground saved where it stands covers it, wholly at 32.
TEST_F(BackdropTest, GiantTreeStandsInFrontOfTheSunAndFadesByItsAlpha)
{
    // A 32 x 48 tree: its trunk x 8 to 24 of its picture, opaque in its
    // alpha map, key colour and see-through beside.
    forePMAP = goldenroom::NewPixMap(64, 64, true);
    ASSERT_TRUE(forePMAP);
    tiledroom::Fill(forePMAP, kKey);
    rendertest::Fill(forePMAP, Rect{0, 8, 48, 24}, kTree);
    const mac::PixMap& alpha = **GetPixMapAlpha(forePMAP);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            alpha.baseAddr[y * (alpha.rowBytes & 0x3FFF) + x] = char(y < 48 && x >= 8 && x < 24 ? 32 : 0);
    Frame tree[1];
    tree[0].frameRect = Rect{0, 0, 48, 32};
    tree[0].SetArraySize(1);
    tree[0].SetFrameCount(1);
    levelEXTRA.backStripKind = 3;
    TREE.on = 1;
    TREE.frame = tree;
    TREE.frameIndex = 0;
    TREE.rect = Rect{0, 0, 48, 32};
    TREE.posH = 96 + 16 - 320;  // its left edge at x 96
    TREE.counter = 0;
    ShowSun(Rect{20, 112, 36, 128});  // half behind the trunk (x 104 to 120)
    for (UInt16 alpha : {0, 16, 32}) {
        SCOPED_TRACE(alpha);
        TREE.tint.Reset();
        TREE.tint.alpha = alpha;
        tiledroom::Fill(dest, kSky);
        DrawSunMoon();
        const UInt16 cover = alpha == 0 ? kTree : goldenroom::Mix(kTree, kSky, alpha, 32);
        EXPECT_EQ(Pixel(dest, 116, 28), cover) << "trunk over the sun";
        EXPECT_EQ(Pixel(dest, 110, 44), cover) << "trunk";
        EXPECT_EQ(Pixel(dest, 124, 28), kSun) << "sun beside the trunk";
        EXPECT_EQ(Pixel(dest, 100, 44), kSky) << "beside the trunk";
    }
    TREE.frame = nullptr;
}

}  // namespace
