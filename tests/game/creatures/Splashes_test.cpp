// Splashes and bursts of leaves: where they stand, how large, which sound at
// which volume, how they run out; the darkening of burning sprites and the
// fade-away (a burnt guard's is in Guards_test.cpp).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Splashes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/Memory.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/EffectRoom.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

// The effect room with the view on its top-left corner, the screen 640 x
// 480, voices of the test's own and the splash sounds loaded. Splash frame n
// is (16 + 8n) x (8 + 4n), leaves frame n (12 + 4n) x 20, every other 32 x 32.
class Splashes : public EffectRoom, public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(32, 32);
        for (int n = 0; n < 8; ++n) Size(splashFRAME[n], SInt16(16 + 8 * n), SInt16(8 + 4 * n));
        for (int n = 0; n < 5; ++n) Size(hayFRAME[n], SInt16(12 + 4 * n), 20);
        APPL.level = &mainLEVEL;
        mainLEVEL.SetXY(0, 0);
        savedMain = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        for (int i = 0; i < kMaxSoundChans; ++i) {
            savedVoices[i] = sndCHAN[i];
            sndCHAN[i] = &voices[size_t(i)];
        }
        savedAudio = audioPREFS;
        audioPREFS.soundOn = 1;
        audioPREFS.numChans = kMaxSoundChans;
        for (SndCommand2* s : Sounds()) s->sampleHandle = mac::NewHandleClear(64);
        savedTables = {swampTABLE, slimeTABLE[0]};
        swampTABLE = &standIns[0];
        slimeTABLE[0] = &standIns[1];
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_SPEC);
    }
    void TearDown() override
    {
        Hush();
        for (SndCommand2* s : Sounds()) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        for (int i = 0; i < kMaxSoundChans; ++i) sndCHAN[i] = savedVoices[i];
        ForgetVoices(std::data(voices), std::size(voices));
        audioPREFS = savedAudio;
        mainRECT = savedMain;
        swampTABLE = savedTables[0];
        slimeTABLE[0] = savedTables[1];
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_SPEC);
    }

    static void Size(Frame& f, SInt16 w, SInt16 h)
    {
        f.setFrame(0, 0, w, h);
        f.setHotRect(0, 0, 0, w, h);
    }
    static std::array<SndCommand2*, 5> Sounds()
    {
        return {&splashSND[0], &splashSND[1], &bloopSND, &leavesSND, &splashSND[2]};
    }
    void Hush()
    {
        for (MixerChannel& v : voices) v.Stop();
        reference.Stop();
    }
    // The one voice that sounds, or null when none or several do.
    const MixerChannel* Sounding() const
    {
        const MixerChannel* found = nullptr;
        for (const MixerChannel& v : voices) {
            if (!v.CurrentSound()) continue;
            if (found) return nullptr;
            found = &v;
        }
        return found;
    }
    // Whether exactly one voice sounds, `sound` as the room would play it at
    // `volume` from the 16 x 16 rect centred on (h, v).
    bool Heard(SndCommand2& sound, SInt16 volume, SInt16 h, SInt16 v)
    {
        const MixerChannel* voice = Sounding();
        if (!voice || voice->CurrentSound() != &sound) return false;
        const Rect at{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
        PlayLevelSound_GH3(&sound, &reference, &at, volume, 60, 0, 0);
        return voice->leftVolume == reference.leftVolume && voice->rightVolume == reference.rightVolume;
    }
    static bool Stands(const SpriteClass& s, SInt16 w, SInt16 h, SInt16 x, SInt16 bottom)
    {
        return s.rect == Rect{SInt16(bottom - h), SInt16(x - w / 2), bottom, SInt16(x - w / 2 + w)};
    }

    std::array<MixerChannel, kMaxSoundChans> voices;
    MixerChannel reference;
    MixerChannel* savedVoices[kMaxSoundChans]{};
    AudioPrefs savedAudio{};
    Rect savedMain{};
    std::array<Ptr, 2> savedTables{};
    std::array<char, 2> standIns{};
    herotest::SavedApplRoom savedAppl;
};

// Near the screen's middle, so that every volume tells apart on the voice.
constexpr SInt16 kH = 320, kV = 240;

TEST_F(Splashes, DoSplashPicksItsSoundAndVolumeAndStandsScaledOnItsPoint)
{
    struct Case {
        const char* what;
        SInt16 frames, kind, frame;
        SInt32 scale;
        SndCommand2* sound;
        SInt16 volume;
        SInt8 shown;
        SInt16 w, h;  // the rect's size
        UInt16 alpha, delay;
    } cases[] = {
        {"negative frame: first sound", splashFRAME_ID, 0, -3, 65536, &splashSND[0], 256, 3, 40, 20, 24, 0},
        {"positive frame: second sound", splashFRAME_ID, 0, 3, 65536, &splashSND[1], 256, 3, 40, 20, 24, 0},
        {"just under half size bloops", splashFRAME_ID, 0, 0, 32767, &bloopSND, 127, 0, 7, 3, 24, 0},
        {"half size splashes", splashFRAME_ID, 0, 0, 32768, &splashSND[0], 128, 0, 8, 4, 24, 0},
        {"a third", splashFRAME_ID, 1, 2, 65536 / 3, &bloopSND, 85, 2, 10, 5, 24, 0},
        {"leaves crash at full volume", hayFRAME_ID, 0, 1, 16384, &leavesSND, 255, 1, 4, 5, 32, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        herotest::AllOff(_EXTRA);
        _EXTRA[31].on = 1;
        Hush();
        EXPECT_EQ(DoSplash(c.frames, kH, kV, c.kind, c.frame, 1, c.scale), 1);
        ASSERT_EQ(extraNum, 30) << "the highest free slot";
        const SpriteGH& s = _EXTRA[30];
        EXPECT_TRUE(s.on);
        EXPECT_EQ(s.action, c.frames);
        EXPECT_EQ(s.frameIndex, c.shown);
        EXPECT_EQ(s.scale, c.scale);
        EXPECT_TRUE(Stands(s, c.w, c.h, kH, kV))
            << s.rect.left << "," << s.rect.top << " " << s.rect.right << "," << s.rect.bottom;
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.lookup, c.kind == 1 && c.frames == splashFRAME_ID ? swampTABLE : nullptr);
        EXPECT_EQ(s.spriteColor.alpha, c.alpha);
        EXPECT_EQ(s.stepCount, c.delay);
        EXPECT_TRUE(Heard(*c.sound, c.volume, kH, kV));
    }
}

// The sound comes first, and sounds even when the pool is full; without
// `sound` there is none.
TEST_F(Splashes, AFullExtraPoolMakesNoSplashButTheSoundStillPlays)
{
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 1;
    EXPECT_EQ(DoSplash(splashFRAME_ID, kH, kV, 0, 0, 1, 65536), 0);
    EXPECT_EQ(extraNum, -1);
    EXPECT_TRUE(Heard(splashSND[0], 256, kH, kV));

    Hush();
    herotest::AllOff(_EXTRA);
    EXPECT_EQ(DoSplash(splashFRAME_ID, kH, kV, 0, 0, 0, 65536), 1);
    EXPECT_EQ(Sounding(), nullptr);
}

// The small splash and the small leaves burst go into _SPEC from frame 0 at
// full size; the leaves are dimmed in the slime colours. A full _SPEC makes
// nothing and plays nothing.
TEST_F(Splashes, DoSmallSplashMakesASmallSplashOrADimmedBurstInSpec)
{
    DoSmallSplash(splashFRAME_ID, kH, kV);
    ASSERT_EQ(specNum, 31);
    EXPECT_TRUE(Stands(_SPEC[31], 16, 8, kH, kV));
    EXPECT_EQ(_SPEC[31].scale, 65536);
    EXPECT_EQ(_SPEC[31].lookup, nullptr);
    EXPECT_EQ(Sounding() ? Sounding()->CurrentSound() : nullptr, &splashSND[0]);

    Hush();
    DoSmallSplash(hayFRAME_ID, kH, kV);
    ASSERT_EQ(specNum, 30);
    const SpriteGH& leaves = _SPEC[30];
    EXPECT_EQ(leaves.action, hayFRAME_ID);
    EXPECT_EQ(leaves.frameIndex, 0);
    EXPECT_TRUE(Stands(leaves, 12, 20, kH, kV));
    EXPECT_EQ(leaves.lookup, slimeTABLE[0]);
    EXPECT_EQ(leaves.spriteColor.red, 16);
    EXPECT_EQ(leaves.spriteColor.green, 16);
    EXPECT_EQ(leaves.spriteColor.blue, 16);
    EXPECT_EQ(Sounding() ? Sounding()->CurrentSound() : nullptr, &leavesSND);

    Hush();
    for (UInt32 i = 0; i < _SPEC.Size(); ++i) _SPEC[i].on = 1;
    DoSmallSplash(splashFRAME_ID, kH, kV);
    EXPECT_EQ(specNum, -1);
    EXPECT_EQ(Sounding(), nullptr);
}

// DoSplash2 leaves specNum alone, is unscaled (scale 0) and swamp-coloured
// for kind 1; it grows through the same sizes as a small splash at 1.0 and
// goes on the call after frame 7, through EnemyOff (its generator counts it).
TEST_F(Splashes, ASplashRunsToFrameSevenStandingOnItsPointThenGoes)
{
    specNum = 12;
    DoSplash2(kH, kV, 1);
    EXPECT_EQ(specNum, 12);
    SpriteGH& unscaled = _SPEC[31];
    EXPECT_EQ(unscaled.scale, 0);
    EXPECT_EQ(unscaled.kind, 1);
    EXPECT_EQ(unscaled.lookup, swampTABLE);
    EXPECT_EQ(unscaled.frameIndex, 0);
    DoSmallSplash(splashFRAME_ID, kH, kV);
    SpriteGH& full = _SPEC[30];
    full.generator = 2;
    _GENER[2].count = 1;
    for (SInt8 f = 1; f <= 7; ++f) {
        AnimateSprite_Splash(&unscaled);
        AnimateSprite_Splash(&full);
        EXPECT_EQ(unscaled.frameIndex, f);
        EXPECT_TRUE(Stands(unscaled, SInt16(16 + 8 * f), SInt16(8 + 4 * f), kH, kV)) << int(f);
        EXPECT_EQ(full.rect, unscaled.rect) << int(f);
    }
    EXPECT_TRUE(full.on);
    AnimateSprite_Splash(&full);
    EXPECT_FALSE(full.on);
    EXPECT_EQ(full.generator, -1);
    EXPECT_EQ(_GENER[2].count, 0);
    _GENER[2].count = 0;

    // A scaled one keeps its scale on every frame.
    ASSERT_EQ(DoSplash(splashFRAME_ID, kH, kV, 0, 5, 0, 32768), 1);
    SpriteGH& half = _EXTRA[31];
    AnimateSprite_Splash(&half);
    EXPECT_TRUE(Stands(half, 32, 16, kH, kV));
    AnimateSprite_Splash(&half);
    AnimateSprite_Splash(&half);
    EXPECT_FALSE(half.on);
}

// A burst of leaves starts with delay 1 and full alpha, waits 1 on every
// frame up to 4, and is switched off on the call after (no EnemyOff: its
// generator is kept).
TEST_F(Splashes, ABurstOfLeavesRunsToFrameFourThenIsSwitchedOff)
{
    ASSERT_EQ(DoSplash(hayFRAME_ID, kH, kV, 0, 0, 0, 65536), 1);
    SpriteGH& leaves = _EXTRA[31];
    leaves.generator = 3;
    for (SInt8 f = 1; f <= 4; ++f) {
        leaves.stepCount = 0;
        AnimateSprite_Leaves(&leaves);
        EXPECT_EQ(leaves.frameIndex, f);
        EXPECT_EQ(leaves.stepCount, 1);
        EXPECT_TRUE(Stands(leaves, SInt16(12 + 4 * f), 20, kH, kV)) << int(f);
    }
    AnimateSprite_Leaves(&leaves);
    EXPECT_FALSE(leaves.on);
    EXPECT_EQ(leaves.generator, 3);
}

TEST_F(Splashes, FireDarkensEachColourByFourDownToThree)
{
    struct Case {
        UInt16 before[3], after[3];
        UInt8 changed;
    } cases[] = {
        {{6, 32, 3}, {3, 28, 3}, 1},
        {{3, 3, 3}, {3, 3, 3}, 0},
        {{8, 7, 0}, {4, 3, 3}, 1},
    };
    for (const Case& c : cases) {
        SpriteGH s;
        s.spriteColor.red = c.before[0];
        s.spriteColor.green = c.before[1];
        s.spriteColor.blue = c.before[2];
        s.spriteColor.alpha = 17;
        EXPECT_EQ(AnimateSprite_Fire(&s, 0), c.changed) << c.before[0];
        EXPECT_EQ(s.spriteColor.red, c.after[0]);
        EXPECT_EQ(s.spriteColor.green, c.after[1]);
        EXPECT_EQ(s.spriteColor.blue, c.after[2]);
        EXPECT_EQ(s.spriteColor.alpha, 17);
    }

    // A fully lit sprite reaches 4 after 7 calls, 3 on the 8th; the 9th
    // changes nothing.
    SpriteGH lit;
    std::vector<UInt16> reds;
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(AnimateSprite_Fire(&lit, 0), 1) << n;
        reds.push_back(lit.spriteColor.red);
    }
    EXPECT_EQ(reds, (std::vector<UInt16>{28, 24, 20, 16, 12, 8, 4, 3}));
    EXPECT_EQ(AnimateSprite_Fire(&lit, 0), 0);
}

// Only a sprite with the fade-away flag fades: 28, 24 ... 4, then EnemyOff on
// the 8th step.
TEST_F(Splashes, TheFadeAwayTakesEightStepsAndNeedsItsFlag)
{
    SpriteGH& s = _SPEC[4];
    s.Reset();
    s.Activate();
    for (int n = 0; n < 3; ++n) AnimateSprite_FadeAway(&s);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.spriteColor.alpha, 32);

    s.blastFlag = 1;
    s.generator = 1;
    _GENER[1].count = 1;
    std::vector<UInt16> alphas;
    for (int n = 0; n < 7; ++n) {
        AnimateSprite_FadeAway(&s);
        alphas.push_back(s.spriteColor.alpha);
    }
    EXPECT_EQ(alphas, (std::vector<UInt16>{28, 24, 20, 16, 12, 8, 4}));
    EXPECT_TRUE(s.on);
    AnimateSprite_FadeAway(&s);
    EXPECT_FALSE(s.on);
    EXPECT_EQ(_GENER[1].count, 0);
    _GENER[1].count = 0;
}

}  // namespace
