// The game clock's step, the sky band and fade it selects, and the ordered
// dissolve that repaints the sky.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PixMaps.h"
#include "game/render/GameClock.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

namespace {

// The clock advances by 4 seconds on every call, carrying into minutes,
// hours and the day counter.
TEST(GameClock, StepCarriesIntoMinuteHourAndDay)
{
    struct Case {
        Time from, to;
        SInt32 days;
    };
    const Case cases[] = {
        {{23, 59, 56}, {0, 0, 0}, 1},
        {{10, 58, 58}, {10, 59, 2}, 0},
        {{10, 59, 58}, {11, 0, 2}, 0},
        {{12, 30, 0}, {12, 30, 4}, 0},
    };
    timeINFO.running = 1;
    for (const Case& c : cases) {
        gameTIME = c.from;
        heroFILE.day = 7;
        DayNightProcess();
        EXPECT_EQ(gameTIME, c.to) << int(c.from.hour) << ":" << int(c.from.minute) << ":" << int(c.from.second);
        EXPECT_EQ(heroFILE.day, 7 + c.days);
    }
    // Every call steps, however little real time passed between them.
    gameTIME.Set(8, 0, 0);
    for (int i = 0; i < 3; ++i) DayNightProcess();
    EXPECT_EQ(gameTIME, (Time{8, 0, 12}));
    // Before start-up the clock stands still.
    timeINFO.running = 0;
    DayNightProcess();
    EXPECT_EQ(gameTIME, (Time{8, 0, 12}));
    timeINFO.running = 1;
}

// The band the hour selects (the last matching row wins) and the fade
// through it.
TEST(GameClock, BandAndFadeByTime)
{
    struct Case {
        Time t;
        SInt8 prev, next, start, end;
        UInt8 fade;
    };
    const Case cases[] = {
        {{0, 0, 0}, 2, 2, 0, 5, 0},       {{5, 59, 56}, 2, 3, 5, 6, 255},    {{6, 0, 0}, 3, 0, 6, 7, 0},
        {{12, 0, 0}, 0, 0, 7, 16, 142},   {{16, 0, 0}, 0, 1, 16, 18, 0},     {{17, 0, 0}, 0, 1, 16, 18, 128},
        {{18, 30, 0}, 1, 2, 18, 19, 128}, {{23, 59, 56}, 2, 2, 19, 24, 255},
    };
    for (const Case& c : cases) {
        gameTIME = c.t;
        CalcSkyColors();
        UpdateSkyColors(0);
        SCOPED_TRACE(int(c.t.hour) * 10000 + int(c.t.minute) * 100 + int(c.t.second));
        EXPECT_EQ(prevSkyNum, c.prev);
        EXPECT_EQ(nextSkyNum, c.next);
        EXPECT_EQ(prevSkyTIME.hour, c.start);
        EXPECT_EQ(nextSkyTIME.hour, c.end);
        EXPECT_EQ(spanSkyTIME.hour, c.end - c.start);
        EXPECT_EQ(skyFade, c.fade);
    }
}

// The ambient sounds draw from the game's sequence in a fixed order: one
// draw per chance, two more (the volumes) for each hit; nothing in a
// labyrinth, without the room's marker or outside night and dawn.
TEST(GameClock, AmbientSoundDraws)
{
    struct Case {
        SInt8 hour, minute;
        UInt8 ambient, laby;
        int chances;  // 3 at night (crickets, owl), 1 at dawn (rooster)
    };
    const Case cases[] = {
        {22, 0, 1, 0, 3}, {3, 0, 1, 0, 3},  {5, 31, 1, 0, 1}, {6, 29, 1, 0, 1}, {5, 30, 1, 0, 0},
        {6, 30, 1, 0, 0}, {12, 0, 1, 0, 0}, {22, 0, 0, 0, 0}, {22, 0, 1, 1, 0},
    };
    const UInt8 savedAmbient = levelEXTRA.ambientOn, savedLaby = inLABY, savedMulti = mainLEVEL.sky.multi;
    mainLEVEL.sky.multi = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.hour) * 100 + c.minute);
        levelEXTRA.ambientOn = c.ambient;
        inLABY = c.laby;
        gameTIME.Set(c.hour, c.minute, 0);
        // Several calls, so that some chances hit.
        int hits = 0;
        for (UInt32 start = 1; start < 3000; start += 7) {
            roosterDelay = 0;
            mainSEED = start;
            UInt32 seed = start;
            const UInt32 odds[3] = {100, 100, 200};
            const UInt32* o = c.chances == 1 ? &odds[2] : odds;
            bool crowed = false;
            for (int i = 0; i < c.chances; ++i)
                if (UInt32(SubRandom_Seed(&seed)) % o[i] == 0) {
                    SubRandom_Seed(&seed);
                    SubRandom_Seed(&seed);
                    crowed = c.chances == 1;
                    ++hits;
                }
            PlayAmbientSounds();
            ASSERT_EQ(mainSEED, seed) << "seed " << start;
            EXPECT_EQ(roosterDelay, crowed ? 30 : 0);
        }
        EXPECT_EQ(hits > 0, c.chances > 0);
    }
    // While the rooster waits nothing is drawn.
    gameTIME.Set(5, 40, 0);
    levelEXTRA.ambientOn = 1;
    inLABY = 0;
    roosterDelay = 5;
    const UInt32 before = mainSEED;
    PlayAmbientSounds();
    EXPECT_EQ(mainSEED, before);
    EXPECT_EQ(roosterDelay, 4);
    levelEXTRA.ambientOn = savedAmbient;
    inLABY = savedLaby;
    mainLEVEL.sky.multi = savedMulti;
}

// Small 16-bit and 8-bit pixmaps filled with a reproducible pattern.
class BlendTest : public ::testing::Test {
protected:
    static constexpr SInt16 kW = 12, kH = 9;
    void SetUp() override
    {
        for (mac::PixMapHandle* p : {&a, &b, &d}) ASSERT_EQ(CreatePixMap(16, p, &r, 1, 0, 1), 0);
        for (mac::PixMapHandle* p : {&a8, &b8, &d8}) ASSERT_EQ(CreatePixMap(8, p, &r, 1, 0, 1), 0);
        UInt32 seed = 99;
        for (SInt32 y = 0; y < kH; ++y)
            for (SInt32 x = 0; x < kW; ++x) {
                *Px(a, x, y) = UInt16(SubRandom_Seed(&seed) & 0x7FFF);
                *Px(b, x, y) = UInt16(SubRandom_Seed(&seed) & 0x7FFF);
                *Px(d, x, y) = 0x1234;
                *Px8(a8, x, y) = UInt8(SubRandom_Seed(&seed));
                *Px8(b8, x, y) = UInt8(SubRandom_Seed(&seed));
            }
    }
    void TearDown() override
    {
        for (mac::PixMapHandle* p : {&a, &b, &d, &a8, &b8, &d8}) DestroyPixMap(p);
    }
    static UInt16* Px(mac::PixMapHandle p, SInt32 x, SInt32 y)
    {
        return reinterpret_cast<UInt16*>((*p)->baseAddr + y * ((*p)->rowBytes & 0x3FFF)) + x;
    }
    static UInt8* Px8(mac::PixMapHandle p, SInt32 x, SInt32 y)
    {
        return reinterpret_cast<UInt8*>((*p)->baseAddr + y * ((*p)->rowBytes & 0x3FFF)) + x;
    }
    std::vector<UInt16> Pixels(mac::PixMapHandle p) const
    {
        std::vector<UInt16> out;
        for (SInt32 y = 0; y < kH; ++y)
            for (SInt32 x = 0; x < kW; ++x) out.push_back(*Px(p, x, y));
        return out;
    }
    void Blend(SInt32 fade, UInt8 full) { BlendSprite(a, b, d, &r, &r, &r, &r, fade, full); }

    const Rect r{0, 0, kH, kW};
    mac::PixMapHandle a{}, b{}, d{}, a8{}, b8{}, d8{};
};

// Each channel moves from a toward b by floor((b - a) x weight / 32), the
// weight of a pixel set by its phase: at fade 255 every phase but 7 is all b.
TEST_F(BlendTest, FullBlendWeighsEachChannelByPhase)
{
    // Phase of each pixel of the 4 x 4 cell.
    const int phase[4][4] = {{0, 4, 1, 5}, {7, 2, 6, 3}, {1, 5, 0, 4}, {6, 3, 7, 2}};
    for (SInt32 fade : {0, 100, 255}) {
        Blend(fade, 1);
        for (SInt32 y = 0; y < kH; ++y)
            for (SInt32 x = 0; x < kW; ++x) {
                const SInt32 level = fade - 8 + ((phase[y % 4][x % 4] - (fade - 8) % 8 + 16) % 8);
                const SInt32 w = (level + 8) / 8;
                const UInt16 pa = *Px(a, x, y), pb = *Px(b, x, y);
                UInt16 want = 0;
                for (int shift : {0, 5, 10}) {
                    const SInt32 ca = (pa >> shift) & 31, cb = (pb >> shift) & 31;
                    const SInt32 diff = (cb - ca) * w;
                    const SInt32 step = diff >= 0 ? diff / 32 : -((-diff + 31) / 32);
                    want = UInt16(want | ((ca + step) << shift));
                }
                ASSERT_EQ(*Px(d, x, y), want) << "fade " << fade << " at " << x << "," << y;
            }
    }
    // Fade 0 is a plain copy of a.
    Blend(0, 1);
    EXPECT_EQ(Pixels(d), Pixels(a));
}

// Painting eight consecutive fade values one phase at a time ends where a
// full blend at the last of them lands, whatever was there before (fade 0
// paints nothing, so the run starts at 1 or later).
TEST_F(BlendTest, EightIncrementalFadesEqualTheFullBlend)
{
    for (SInt32 last : {8, 40, 200, 255}) {
        for (SInt32 y = 0; y < kH; ++y)
            for (SInt32 x = 0; x < kW; ++x) *Px(d, x, y) = UInt16(0x7FFF - x - y);
        for (SInt32 f = last - 7; f <= last; ++f) Blend(f, 0);
        const std::vector<UInt16> stepped = Pixels(d);
        Blend(last, 1);
        EXPECT_EQ(stepped, Pixels(d)) << "up to fade " << last;
    }
}

// What draws nothing: fade 0 (or 257) without full, differing sizes, a clip
// outside the destination, a missing pixmap or the wrong depth.
TEST_F(BlendTest, RefusedCallsDrawNothing)
{
    const std::vector<UInt16> before = Pixels(d);
    Blend(0, 0);
    Blend(257, 0);
    const Rect smaller{0, 0, kH - 1, kW};
    BlendSprite(a, b, d, &smaller, &r, &r, &r, 100, 1);
    const Rect away{100, 100, 120, 120};
    BlendSprite(a, b, d, &r, &r, &r, &away, 100, 1);
    BlendSprite(a, nullptr, d, &r, &r, &r, &r, 100, 1);
    BlendSprite(a, b8, d, &r, &r, &r, &r, 100, 1);
    // A second source too small for the rect is never read past its end.
    const Rect wide{0, 0, kH, kW + 4};
    BlendSprite(a, b, d, &r, &wide, &r, &r, 100, 1);
    EXPECT_EQ(Pixels(d), before);
}

// The 8-bit blend follows the same phases: at fade 255 only phase 7 (x mod
// 4 = 0 on row 1) falls one step short of b.
TEST_F(BlendTest, EightBitBlendAtFullFade)
{
    BlendSprite_8(a8, b8, d8, &r, &r, &r, &r, 255, 1);
    for (SInt32 y = 0; y < kH; ++y)
        for (SInt32 x = 0; x < kW; ++x) {
            const SInt32 A = *Px8(a8, x, y), B = *Px8(b8, x, y);
            const bool phase7 = (y % 4 == 1 && x % 4 == 0) || (y % 4 == 3 && x % 4 == 2);
            const SInt32 diff = (B - A) * (phase7 ? 31 : 32);
            const SInt32 want = A + (diff >= 0 ? diff / 32 : -((-diff + 31) / 32));
            ASSERT_EQ(*Px8(d8, x, y), want) << x << "," << y;
        }
}

// The scene repainted from the room's four sky pictures: a full repaint
// blends them at the fade; the clock's steps repaint at most the last eight
// fade values; a new band paints nothing on its first step.
class SkyRepaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SkyMap& sky = mainLEVEL.sky;
        saved = sky;
        savedScene = scenePMAP;
        const Rect screen{0, 0, 480, 640};
        scenePMAP = nullptr;
        ASSERT_EQ(CreatePixMap(16, &scenePMAP, &screen, 1, 0, 1), 0);
        for (int i = 0; i < SkyMap::kPictures; ++i) {
            sky.skyPmap[i] = nullptr;
            ASSERT_EQ(CreatePixMap(16, &sky.skyPmap[i], &screen, 1, 0, 1), 0);
            const UInt16 colour = UInt16(i * 0x0C63);  // 0, 3, 6, 9 on every channel
            for (SInt32 y = 0; y < 480; ++y)
                for (SInt32 x = 0; x < 640; ++x) *Px(sky.skyPmap[i], x, y) = colour;
        }
        sky.multi = 1;
        sky.alphaSize[0] = 0;
        timeINFO.starsShown = 0;
    }
    void TearDown() override
    {
        SkyMap& sky = mainLEVEL.sky;
        for (mac::PixMapHandle& p : sky.skyPmap) DestroyPixMap(&p);
        DestroyPixMap(&scenePMAP);
        scenePMAP = savedScene;
        sky = saved;
    }
    static UInt16* Px(mac::PixMapHandle p, SInt32 x, SInt32 y)
    {
        return reinterpret_cast<UInt16*>((*p)->baseAddr + y * ((*p)->rowBytes & 0x3FFF)) + x;
    }
    // How many pixels of the top-left 8 x 4 block differ from colour.
    static int Unlike(UInt16 colour)
    {
        int n = 0;
        for (SInt32 y = 0; y < 4; ++y)
            for (SInt32 x = 0; x < 8; ++x) n += *Px(scenePMAP, x, y) != colour;
        return n;
    }
    SkyMap saved;
    mac::PixMapHandle savedScene{};
};

TEST_F(SkyRepaintTest, FullAndIncrementalRepaint)
{
    // 16:00 starts day to dusk: a full repaint shows the day picture.
    gameTIME.Set(16, 0, 0);
    CalcSkyColors();
    UpdateSkyColors(1);
    EXPECT_EQ(Unlike(0x0000), 0);
    // 17:00 is half way (fade 128): weight 16 of dusk's 3 gives 1 per channel.
    gameTIME.Set(17, 0, 0);
    CalcSkyColors();
    skyOldFade = 100;  // twenty behind: only the last eight values paint
    UpdateSkyColors(0);
    EXPECT_EQ(skyOldFade, 128);
    EXPECT_EQ(Unlike(0x0421), 0);
    // 18:00: dusk to night begins at fade 0; the scene keeps its picture.
    gameTIME.Set(18, 0, 0);
    CalcSkyColors();
    UpdateSkyColors(0);
    EXPECT_EQ(skyFade, 0);
    EXPECT_EQ(Unlike(0x0421), 0);
    // A full repaint at night sets the stars at once.
    gameTIME.Set(22, 0, 0);
    CalcSkyColors();
    UpdateSkyColors(1);
    EXPECT_EQ(Unlike(0x18C6), 0);
    EXPECT_EQ(timeINFO.starsShown, 1);
}

// A single-picture sky is copied whole and never changes with the hour.
TEST_F(SkyRepaintTest, SinglePictureSkyIgnoresTheHour)
{
    mainLEVEL.sky.multi = 0;
    gameTIME.Set(22, 0, 0);
    CalcSkyColors();
    UpdateSkyColors(1);
    EXPECT_EQ(Unlike(0x0000), 0);
    skyOldFade = 0;
    gameTIME.Set(22, 30, 0);
    CalcSkyColors();
    UpdateSkyColors(0);
    EXPECT_EQ(Unlike(0x0000), 0);
}

}  // namespace
