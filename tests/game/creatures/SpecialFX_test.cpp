// The special effects' animation tick: smoke and dust, flames, the orb's
// glow and twinkle, the burning face, the fading glows, the delay, and the
// status bar's power and armour glows.
#include "game/creatures/SpecialFX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

Rect FxAt(SInt16 left, SInt16 top, SInt16 w, SInt16 h)
{
    return Rect{top, left, SInt16(top + h), SInt16(left + w)};
}
SInt16 FxCentreH(const Rect& r)
{
    return SInt16(r.left + (r.right - r.left) / 2);
}
SInt16 CentreV(const Rect& r) { return SInt16(r.top + (r.bottom - r.top) / 2); }

// Frame i of every array is (10 + 2i) x (20 + 2i), so that a resize shows
// which edge or centre it kept.
class SpecialFX : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(10, 20);
#define GH3_GROW_FRAMES(name, count) \
    for (int i = 0; i < count; ++i) name[i].setFrame(0, 0, SInt16(10 + 2 * i), SInt16(20 + 2 * i));
        GH3_FRAME_ARRAYS(GH3_GROW_FRAMES)
#undef GH3_GROW_FRAMES
        herotest::AllOff(_SPEC);
        savedSeed = mainSEED;
        savedPow = statPOW;
        for (int i = 0; i < 4; ++i) savedArmour[i] = statARMOR[i];
        statPOW.on = 0;
        for (SpriteGH& a : statARMOR) a.on = 0;
    }
    void TearDown() override
    {
        herotest::AllOff(_SPEC);
        mainSEED = savedSeed;
        statPOW = savedPow;
        for (int i = 0; i < 4; ++i) statARMOR[i] = savedArmour[i];
    }
    // An effect of `action` at frame 0 in slot `slot`, its rect the frame's
    // centred on (200, 100), on.
    static SpriteGH& Effect(SInt16 action, UInt32 slot = 20)
    {
        SpriteGH& s = _SPEC[slot];
        s.Reset();
        StartAction(s, action);
        s.rect = FxAt(195, 90, 10, 20);
        s.Activate();
        return s;
    }
    // Ticks until the sprite goes off (the tick it went off on), at most n;
    // 0 when it is still on.
    static int TicksToOff(const SpriteGH& s, int n)
    {
        for (int tick = 1; tick <= n; ++tick) {
            AnimateSpecials();
            if (!s.on) return tick;
        }
        return 0;
    }

    UInt32 savedSeed = 0;
    SpriteGH savedPow, savedArmour[4];
};

// Smoke steps a frame every timer + 1 ticks up to frame 7 and goes on the
// next step: a cloud about its centre, a puff standing on its bottom and
// rising 4 px a frame from frame 3. A dust puff steps every third tick,
// standing, fading 2 a frame, and goes after frame 3.
TEST_F(SpecialFX, SmokeAndDustStepTheirFramesAndGo)
{
    const struct {
        const char* name;
        SInt16 action;
        UInt16 timer;
        int lastFrame, offTick;
    } cases[] = {
        {"cloud", smokecloudFRAME_ID, 1, 7, 15},
        {"cloud, no wait", smokecloudFRAME_ID, 0, 7, 8},
        {"puff", smokepuffFRAME_ID, 2, 7, 22},
        {"dust", puffFRAME_ID, 5, 3, 10},  // dust keeps its own delay of 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteGH& s = Effect(c.action);
        s.timer = c.timer;
        s.spriteColor.alpha = 16;
        std::vector<int> stepTicks;
        int off = 0;
        SInt8 frame = 0;
        for (int tick = 1; tick <= 40 && !off; ++tick) {
            AnimateSpecials();
            if (!s.on) {
                off = tick;
                break;
            }
            if (s.frameIndex == frame) continue;
            frame = s.frameIndex;
            stepTicks.push_back(tick);
            const SInt16 w = SInt16(10 + 2 * frame), h = SInt16(20 + 2 * frame);
            if (c.action == smokecloudFRAME_ID) {
                EXPECT_EQ(s.rect, FxAt(SInt16(200 - w / 2), SInt16(100 - h / 2), w, h)) << int(frame);
            } else {
                const SInt16 rise = c.action == smokepuffFRAME_ID ? SInt16(4 * std::max(0, frame - 2)) : 0;
                EXPECT_EQ(FxCentreH(s.rect), 200) << int(frame);
                EXPECT_EQ(s.rect.bottom, 110 - rise) << int(frame);
                EXPECT_EQ(s.rect.bottom - s.rect.top, h);
            }
            if (c.action == puffFRAME_ID) {
                EXPECT_EQ(s.spriteColor.alpha, 16 - 2 * frame);
            }
        }
        EXPECT_EQ(frame, c.lastFrame);
        EXPECT_EQ(off, c.offTick);
    }
}

// A flame at frame 0 growing shows frames 1 to 4, then 3 to 0, dimming 2 a
// step, and goes on the next tick; one shrinking from 2 goes after 0.
TEST_F(SpecialFX, AFlameGrowsThenShrinksAndGoes)
{
    SpriteGH& flame = Effect(bombfireFRAME_ID);
    std::vector<int> frames, glows;
    while (flame.on && frames.size() < 20) {
        AnimateSpecials();
        frames.push_back(flame.frameIndex);
        glows.push_back(flame.glow);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(glows, (std::vector<int>{22, 20, 18, 16, 14, 12, 10, 8, 8}));
    EXPECT_FALSE(flame.on);
    EXPECT_EQ(FxCentreH(flame.rect), 200);
    EXPECT_EQ(CentreV(flame.rect), 100);

    // Grown with nowhere to turn (frame 4, still growing): it waits.
    SpriteGH& held = Effect(bombfireFRAME_ID);
    held.frameIndex = 4;
    held.animDir = 1;
    EXPECT_EQ(TicksToOff(held, 5), 0);
    EXPECT_EQ(held.glow, 24);
}

// The orb's glow pulses between 12 and 24 and goes at the last of its
// counter's peaks; with counter 0 it pulses on.
TEST_F(SpecialFX, TheOrbGlowPulsesForItsPeaks)
{
    SpriteGH& glow = Effect(glowFRAME_ID);
    glow.counter = 3;
    std::vector<int> peaks;
    SInt8 lowest = 24;
    for (int tick = 1; tick <= 60 && glow.on; ++tick) {
        const SInt8 dir = glow.animDir;
        AnimateSpecials();
        if (dir == 1 && glow.animDir == -1) peaks.push_back(tick);
        lowest = std::min(lowest, glow.glow);
    }
    EXPECT_EQ(peaks, (std::vector<int>{1, 25, 49}));
    EXPECT_FALSE(glow.on);
    EXPECT_EQ(lowest, 12);

    SpriteGH& lasting = Effect(glowFRAME_ID);
    lasting.glow = 0;
    EXPECT_EQ(TicksToOff(lasting, 100), 0);
    EXPECT_GE(lasting.glow, 12);
}

// A twinkle waits, dark, for its 1-in-20 chance, brightens 6 a tick to 32,
// dims to 0 and rests 15 ticks before waiting again; it is drawn at its
// scale about its centre. Sub-kinds 1 to 3 twinkle once.
TEST_F(SpecialFX, TheTwinkleWaitsForItsChanceThenFlaresOnce)
{
    using D = std::vector<SInt32>;
    const UInt32 seed =
        drawtest::SeedWhere(2, [](const D& d) { return UInt32(d[0]) % 20 != 0 && UInt32(d[1]) % 20 == 0; });
    for (UInt8 kind : {0, 2}) {
        SCOPED_TRACE(int(kind));
        SpriteGH& twinkle = Effect(orbshineFRAME_ID);
        twinkle.kind = kind;
        twinkle.glow = 0;
        twinkle.animDir = -1;
        twinkle.scale = 32768;
        mainSEED = seed;
        std::vector<int> glows;
        for (int tick = 1; tick <= 29 && twinkle.on; ++tick) {
            AnimateSpecials();
            glows.push_back(twinkle.glow);
        }
        const std::vector<int> flare = {0, 0, 6, 12, 18, 24, 30, 32, 26, 20, 14, 8, 2, 0};
        EXPECT_EQ(std::vector<int>(glows.begin(), glows.begin() + 14), flare);
        EXPECT_EQ(twinkle.rect, FxAt(198, 95, 5, 10)) << "half the frame, about its centre";
        if (kind == 0) {
            EXPECT_TRUE(twinkle.on);
            EXPECT_EQ(glows.size(), 29u);
            EXPECT_EQ(mainSEED, drawtest::After(seed, 2)) << "no draw while resting";
            AnimateSpecials();
            EXPECT_EQ(mainSEED, drawtest::After(seed, 3)) << "waiting again";
        } else {
            EXPECT_FALSE(twinkle.on);
            EXPECT_EQ(glows.size(), 14u);
        }
    }
}

// The burning face fades 4 a tick; any other effect of the pool dims 4 a
// tick and goes below 12; debris, candle pieces and poured water are left
// to their movers. A delay holds an effect for as many ticks.
TEST_F(SpecialFX, FacesAndGlowsFadeDebrisIsLeftAlone)
{
    SpriteGH& face = Effect(firefaceFRAME_ID, 31);
    SpriteGH& fire = Effect(fireFRAME_ID, 30);
    SpriteGH& held = Effect(fireFRAME_ID, 29);
    held.stepCount = 3;
    std::vector<SpriteGH*> left;
    UInt32 slot = 10;
    for (SInt16 action :
         {candleFRAME_ID, pourwaterFRAME_ID, brickFRAME_ID, stoneFRAME_ID, glassFRAME_ID, woodFRAME_ID})
        left.push_back(&Effect(action, slot++));
    std::vector<int> fireGlows, heldGlows;
    int faceOff = 0;
    for (int tick = 1; tick <= 8; ++tick) {
        AnimateSpecials();
        if (fire.on) fireGlows.push_back(fire.glow);
        if (held.on) heldGlows.push_back(held.glow);
        if (!face.on && !faceOff) faceOff = tick;
    }
    EXPECT_EQ(faceOff, 8) << "alpha 32 falls below 1 on the 8th tick";
    EXPECT_EQ(fireGlows, (std::vector<int>{20, 16, 12})) << "off on the 4th";
    EXPECT_EQ(heldGlows, (std::vector<int>{24, 24, 24, 20, 16, 12}));
    for (const SpriteGH* s : left) {
        EXPECT_TRUE(s->on) << s->action;
        EXPECT_EQ(s->glow, 24);
        EXPECT_EQ(s->frameIndex, 0);
    }
    EXPECT_EQ(specNum, -1);
}

// The status bar's glows: the power glow fades in or out 3 a tick and goes
// on its 11th tick; an armour glow fades out alike, or dims 1 a tick from
// 48 and goes on its 16th at 32.
TEST_F(SpecialFX, TheStatusBarGlowsFadeAndGo)
{
    const struct {
        const char* name;
        SpriteGH* glow;
        SInt8 dir, brightness;
        UInt16 alpha;
        int offTick;
    } cases[] = {
        {"power in", &statPOW, 1, 24, 0, 11},
        {"power out", &statPOW, -1, 24, 32, 11},
        {"armour in", &statARMOR[2], 1, 48, 32, 16},
        {"armour out", &statARMOR[3], -1, 48, 32, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteGH& g = *c.glow;
        g.Reset();
        g.on = 1;
        g.animDir = c.dir;
        g.glow = c.brightness;
        g.spriteColor.alpha = c.alpha;
        EXPECT_EQ(TicksToOff(g, 40), c.offTick);
        if (c.glow != &statPOW && c.dir == 1) {
            EXPECT_EQ(g.glow, 32);
        }
    }

    // A glow neither appearing nor disappearing stays as it is.
    statPOW.Reset();
    statPOW.on = 1;
    statPOW.animDir = 0;
    EXPECT_EQ(TicksToOff(statPOW, 5), 0);
    EXPECT_EQ(statPOW.spriteColor.alpha, 32);
}

}  // namespace
