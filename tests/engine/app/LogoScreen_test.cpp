// The engine's logo screen, played headlessly on the built data's pictures and
// sounds with the clock driven by hand.
#include "engine/app/LogoScreen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/blit/SpriteBlit.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/AppleEvents.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "tests/Strict.h"

namespace {

namespace fs = std::filesystem;

// The application's resource file the data builder wrote, in the built
// data's folder (GH3_BUILT_DATA_FOLDER); "" when it has not been built.
fs::path BuiltResourceFile()
{
    const fs::path file = fs::path(GH3_BUILT_DATA_FOLDER) / "Gloamhold 3.rsrc";
    std::error_code ec;
    return fs::exists(file, ec) ? file : fs::path();
}

std::vector<LogoPass> passes;
// Pass after which a key goes down (0: never).
int keyAfterPass = 0;
// The build pixmap as it was presented after chosen passes.
struct Snapshot {
    int pass = 0;
    Rect leaf{}, leafReflection{};
    std::vector<UInt16> pixels;  // 640 x 480, top row first
};
std::vector<int> snapshotPasses;
std::vector<Snapshot> snapshots;

// The ripple calls the screen makes through the application record, and a
// stand-in for the game's copy: rows copied unshifted, the mode and mask
// obeyed (16-bit pixmaps, the key colour 0x7FFF). Its oscillator step only
// moves the phase, so that each call shows how many steps came before it.
struct RippleCall {
    size_t afterPass;  // passes completed when the call came
    mac::PixMapHandle src, dst, mask;
    Rect srcRect, dstRect, clip;
    ApplInfo::RippleWave wave;
    bool maskRect;
    SInt8 mode;
};
std::vector<RippleCall> rippleCalls;
int rippleSteps = 0;
// When set, the stand-in bends as a ripple does: each row of the source is
// taken from a column shifted by the wave's phase and the row.
bool rippleBends = false;

UInt16& PixelOf(mac::PixMapHandle pm, int h, int v)
{
    const mac::PixMap& p = **pm;
    auto* row = reinterpret_cast<UInt16*>(p.baseAddr + (v - p.bounds.top) * (p.rowBytes & 0x3FFF));
    return row[h - p.bounds.left];
}

void StandInRipple(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                   const Rect* dstRect, const Rect* clip, const ApplInfo::RippleWave* wave, const Rect* maskRect,
                   SInt8 mode)
{
    rippleCalls.push_back(
        RippleCall{passes.size(), src, dst, mask, *srcRect, *dstRect, *clip, *wave, maskRect != nullptr, mode});
    for (int v = std::max(dstRect->top, clip->top); v < std::min(dstRect->bottom, clip->bottom); ++v)
        for (int h = std::max(dstRect->left, clip->left); h < std::min(dstRect->right, clip->right); ++h) {
            const int shift = rippleBends ? (wave->phase + v) % 5 - 2 : 0;
            const int sh =
                std::clamp(srcRect->left + h - dstRect->left + shift, int(srcRect->left), int(srcRect->right) - 1);
            const UInt16 s = PixelOf(src, sh, srcRect->top + v - dstRect->top);
            if (mask && PixelOf(mask, h, v) != 0x7FFF) continue;
            if (mode == 1 && s == 0x7FFF) continue;
            PixelOf(dst, h, v) = s;
        }
}

void StandInStep(ApplInfo::RippleWave* wave)
{
    ++rippleSteps;
    ++wave->phase;
}

void Record(const LogoPass& p)
{
    passes.push_back(p);
    if (std::find(snapshotPasses.begin(), snapshotPasses.end(), p.pass) != snapshotPasses.end()) {
        Snapshot s{p.pass, p.leaf, p.leafReflection, std::vector<UInt16>(640 * 480)};
        const mac::PixMapHandle pm = buildPMAP;
        for (int v = 0; v < 480; ++v)
            std::memcpy(&s.pixels[size_t(v) * 640],
                        reinterpret_cast<const UInt8*>((**pm).baseAddr) + v * ((**pm).rowBytes & 0x3FFF), 640 * 2);
        snapshots.push_back(std::move(s));
    }
    if (p.pass == keyAfterPass) {
        mac::EventRecord e{};
        e.what = mac::keyDown;
        e.message = 0x2420;  // space
        mac::PostEventRecord(e);
    }
}

class LogoScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path file = BuiltResourceFile();
        if (file.empty()) GH3_MISSING() << "the game's data has not been built (target gh3_data)";
        ASSERT_EQ(mac::PathToFSSpec(file.c_str(), &appFile.spec), mac::noErr);
        savedRes = mac::CurResFile();
        savedCur = curFile;
        // Opened as the engine opens the application's file: current for
        // the resource calls and for the engine.
        ASSERT_EQ(OpenFile(&appFile, 0, 0, 0), mac::noErr);
        refNum = appFile.refNum;
        mac::SetClock(&clock);
        mac::ResetEventsForTesting();
        savedAppl = APPL;
        savedMain = mainRECT;
        savedBuild = buildPMAP;
        mainRECT = Rect{0, 0, 480, 640};
        APPL.gameWindow = 0;
        passes.clear();
        snapshotPasses.clear();
        snapshots.clear();
        mac::ReporterReset();
        keyAfterPass = 0;
        logoPassTRACE = Record;
        rippleCalls.clear();
        rippleSteps = 0;
        rippleBends = false;
        APPL.rippleBits = StandInRipple;
        APPL.advanceRipple = StandInStep;
        savedPrefs = audioPREFS;
        savedFader = glFADER;
        audioPREFS.sampRate = 22050u << 16;
        audioPREFS.sampSize = 16;
        audioPREFS.stereo = 1;
        audioPREFS.numChans = 4;
        audioPREFS.initialized = 1;
        audioPREFS.smoothFilter = 1;
        InitSoundChans();
        // The leaf's reflections are scaled through the scale table, which
        // the first scaled blit makes when start-up has not; one made here
        // goes again afterwards.
        ownScaleTable = !scaleTABLE;
        // The logo fades out to black and leaves it so (the program's next
        // screen fades in): put back after.
        savedBright = Brightness_GL();
    }
    void Make(SInt16 heroDepth)
    {
        const Rect r = mainRECT;
        ASSERT_EQ(CreatePixMap(16, &back, &r, 1, 0, 1), 0);
        ASSERT_EQ(CreatePixMap(heroDepth, &hero, &r, 1, 0, 1), 0);
        ASSERT_EQ(CreatePixMap(16, &fore, &r, 1, 0, 1), 0);
        ASSERT_EQ(CreatePixMap(16, &build, &r, 1, 0, 1), 0);
        APPL.backPMap = &back;
        APPL.heroPMap = &hero;
        APPL.forePMap = &fore;
        buildPMAP = build;
    }
    void TearDown() override
    {
        if (refNum < 0) return;
        logoPassTRACE = nullptr;
        if (ownScaleTable) DisposeScaleTable();
        EXPECT_EQ(audioPREFS.smoothFilter, 1);  // put back
        DisposeSoundChans();
        audioPREFS = savedPrefs;
        for (mac::PixMapHandle* p : {&back, &hero, &fore, &build}) DestroyPixMap(p);
        buildPMAP = savedBuild;
        APPL = savedAppl;
        mainRECT = savedMain;
        // The logo screen ends at the least brightness: a later test's frames
        // would show black.
        glFADER = savedFader;
        CloseFile(&appFile);
        curFile = savedCur;
        mac::UseResFile(savedRes);
        mac::ResetEventsForTesting();
        mac::SetClock(nullptr);
        MinBright_GL();
        Brighter_GL(UInt8(savedBright));
    }
    // The first pass (from 1) meeting the condition, or 0.
    template <class F>
    static int FirstPass(F f)
    {
        for (const LogoPass& p : passes)
            if (f(p)) return p.pass;
        return 0;
    }
    static UInt16 Pixel(mac::PixMapHandle pm, int h, int v)
    {
        const UInt8* row = reinterpret_cast<const UInt8*>((**pm).baseAddr) + v * ((**pm).rowBytes & 0x3FFF);
        return reinterpret_cast<const UInt16*>(row)[h];
    }

    FileClass appFile;
    FileClass* savedCur = nullptr;
    SInt16 refNum = -1, savedRes = 0;
    mac::ManualClock clock;
    bool ownScaleTable = false;
    SInt16 savedBright = 255;
    ApplInfo savedAppl;
    AudioPrefs savedPrefs{};
    GLFader savedFader{};
    Rect savedMain{};
    mac::PixMapHandle savedBuild = nullptr;
    mac::PixMapHandle back = nullptr, hero = nullptr, fore = nullptr, build = nullptr;
};

TEST_F(LogoScreenTest, WithoutInputItPlaysItsBudgetThenFadesOut)
{
    Make(16);
    const UInt64 start = clock.Nanoseconds();
    HVLogoScreen();
    EXPECT_EQ(mac::ReporterCount(), 0);
    // The budget runs out at the end of pass 176; the fader, full by then,
    // reaches black after 32 more passes and the loop ends on the next.
    EXPECT_EQ(FirstPass([](const LogoPass& p) { return p.fade < 0; }), 176);
    EXPECT_EQ(FirstPass([](const LogoPass& p) { return p.bright == 255; }), 32);
    EXPECT_EQ(FirstPass([](const LogoPass& p) { return p.pass > 176 && p.bright == 0; }), 208);
    ASSERT_EQ(passes.size(), 209u);
    EXPECT_EQ(FirstPass([](const LogoPass& p) { return p.volume[0] <= 0 && p.volume[1] <= 0; }), 176 + 26);
    // Paced at 2 ticks a pass.
    EXPECT_GE(clock.Nanoseconds() - start, UInt64(208 * 2) * 1000000000ull / 60);

    // The leaf lands once, chimes once and stops; the title fades in fully.
    const int landing = FirstPass([](const LogoPass& p) { return p.landed; });
    ASSERT_GT(landing, 0);
    EXPECT_EQ(passes.back().chimes, 1);
    EXPECT_EQ(passes.back().titleLevel, 24);
    const Rect rest = passes[size_t(landing)].leaf;
    EXPECT_EQ(std::memcmp(&passes.back().leaf, &rest, sizeof rest), 0);

    // The background holds the logo and the half-size text line; the build
    // pixmap is left black.
    int lit = 0, text = 0;
    for (int v = 144; v < 224; v += 4)
        for (int h = 176; h < 464; h += 4) lit += Pixel(back, h, v) != 0;
    for (int v = 80; v < 112; ++v)
        for (int h = 240; h < 400; h += 2) text += Pixel(back, h, v) != 0;
    EXPECT_GT(lit, 100);
    EXPECT_GT(text, 0);
    EXPECT_EQ(Pixel(build, 320, 180), 0);
    EXPECT_EQ(Brightness_GL(), 0);
}

TEST_F(LogoScreenTest, AKeyStartsTheFadeOutAtOnce)
{
    Make(16);
    keyAfterPass = 40;  // at full brightness
    HVLogoScreen();
    EXPECT_EQ(FirstPass([](const LogoPass& p) { return p.fade < 0; }), 41);
    EXPECT_EQ(FirstPass([](const LogoPass& p) { return p.pass > 40 && p.bright == 0; }), 40 + 32);
    EXPECT_EQ(passes.size(), size_t(40 + 33));
    EXPECT_EQ(FirstPass([](const LogoPass& p) { return p.volume[0] <= 0; }), 40 + 26);
}

TEST_F(LogoScreenTest, AnEightBitHeroPixmapNeverShowsTheTitle)
{
    Make(8);
    HVLogoScreen();
    ASSERT_GT(FirstPass([](const LogoPass& p) { return p.landed; }), 0);
    EXPECT_EQ(passes.back().titleLevel, 0);
    EXPECT_EQ(passes.back().chimes, 1);
    EXPECT_NE(FirstPass([](const LogoPass& p) { return p.leafFrame != 0; }), 0);
}

// A picture of a 640 x 480 16-bit frame, for a person to look at.
void WritePPM(const std::string& path, const std::vector<UInt16>& pixels)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n640 480\n255\n";
    for (UInt16 p : pixels) {
        const unsigned char rgb[3] = {UInt8(((p >> 10) & 31) * 255 / 31), UInt8(((p >> 5) & 31) * 255 / 31),
                                      UInt8((p & 31) * 255 / 31)};
        out.write(reinterpret_cast<const char*>(rgb), 3);
    }
}

bool Inside(const Rect& r, int h, int v)
{
    return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

// The water below the logo, in flight, just after the landing and once the
// frame is still: the leaf's reflection lies on the water without its key
// colour, and wherever nothing is drawn now the background shows, so no
// trace of an earlier pass stays behind.
TEST_F(LogoScreenTest, TheWaterKeepsOnlyWhatIsDrawnNow)
{
    Make(16);
    snapshotPasses = {40, 70, 90, 101, 150};
    HVLogoScreen();
    ASSERT_EQ(snapshots.size(), snapshotPasses.size());
    const int landing = FirstPass([](const LogoPass& p) { return p.landed; });
    ASSERT_GT(landing, 90);
    ASSERT_LT(landing, 101);
    // For a person to look at: the leaf in flight and the still frame.
    WritePPM(::testing::TempDir() + "gh3-logo-flight.ppm", snapshots[1].pixels);
    WritePPM(::testing::TempDir() + "gh3-logo-still.ppm", snapshots.back().pixels);

    const Rect reflection{210, 178, 246, 458}, title{250, 168, 282, 472};
    for (const Snapshot& s : snapshots) {
        int key = 0, stale = 0;
        for (int v = reflection.top; v < 480; ++v) {
            for (int h = 0; h < 640; ++h) {
                const UInt16 p = s.pixels[size_t(v) * 640 + size_t(h)];
                // White shows only in the logo's own reflection, its light
                // on the water.
                key += p == 0x7FFF && !Inside(reflection, h, v);
                const bool drawn = Inside(reflection, h, v) || Inside(title, h, v) || Inside(s.leaf, h, v) ||
                                   Inside(s.leafReflection, h, v);
                stale += !drawn && p != Pixel(back, h, v);
            }
        }
        EXPECT_EQ(key, 0) << "pass " << s.pass;
        EXPECT_EQ(stale, 0) << "pass " << s.pass;
        // In flight the leaf's reflection shows on the water (once landed the
        // leaf covers it).
        if (s.pass >= landing) continue;
        int dark = 0;
        for (int v = s.leafReflection.top; v < s.leafReflection.bottom; ++v)
            for (int h = s.leafReflection.left; h < s.leafReflection.right; ++h) {
                const UInt16 p = s.pixels[size_t(v) * 640 + size_t(h)];
                dark += p != 0 && p != Pixel(back, h, v) && !Inside(s.leaf, h, v);
            }
        EXPECT_GT(dark, 0) << "pass " << s.pass;
    }
}

// Both reflections are drawn by the game's ripple through the application
// record: the logo's from the fore pixmap through itself as the mask, once
// at set-up and then first in every pass; the leaf's current reflection frame
// from the hero pixmap with its key colour left out. The wave starts at
// target 2, scale 256 and steps after the logo's reflection of every third
// pass.
TEST_F(LogoScreenTest, TheReflectionsRippleThroughTheApplicationRecord)
{
    Make(16);
    keyAfterPass = 10;
    HVLogoScreen();
    const size_t n = passes.size();
    ASSERT_GT(n, 10u);
    ASSERT_EQ(rippleCalls.size(), 1 + 2 * n);
    EXPECT_EQ(rippleSteps, int(n / 3));
    const Rect reflection{210, 178, 246, 458};
    for (size_t i = 0; i < rippleCalls.size(); ++i) {
        const RippleCall& c = rippleCalls[i];
        const bool logo = i == 0 || i % 2 == 1;
        // Passes done when the call came: the set-up's and pass p's first
        // call after p - 1, pass p's second call also.
        const size_t pass = (i + 1) / 2;  // 0 for the set-up call
        EXPECT_EQ(c.afterPass, pass == 0 ? 0 : pass - 1) << i;
        EXPECT_EQ(c.dst, build) << i;
        EXPECT_FALSE(c.maskRect) << i;
        EXPECT_TRUE(mac::EqualRect(&c.clip, &mainRECT)) << i;
        EXPECT_EQ(c.wave.target, 2);
        EXPECT_EQ(c.wave.velocity, 0);
        EXPECT_EQ(c.wave.scale, 256);
        // The steps so far: those of the passes before, and this pass's own
        // when it is a third one (it comes between the two calls).
        EXPECT_EQ(c.wave.phase, SInt16(logo ? (pass == 0 ? 0 : (pass - 1) / 3) : pass / 3)) << i;
        if (logo) {
            EXPECT_EQ(c.src, fore) << i;
            EXPECT_EQ(c.mask, fore) << i;
            EXPECT_TRUE(mac::EqualRect(&c.srcRect, &reflection)) << i;
            EXPECT_TRUE(mac::EqualRect(&c.dstRect, &reflection)) << i;
            EXPECT_EQ(c.mode, 0) << i;
        } else {
            const LogoPass& p = passes[pass - 1];
            EXPECT_EQ(c.src, hero) << i;
            EXPECT_EQ(c.mask, nullptr) << i;
            EXPECT_TRUE(mac::EqualRect(&c.dstRect, &p.leafReflection)) << i;
            // The leaf's frame as the pass before left it.
            const SInt16 leafFrame = pass >= 2 ? passes[pass - 2].leafFrame : 0;
            const Rect frame{32, SInt16(32 * leafFrame), 48, SInt16(32 * leafFrame + 32)};
            EXPECT_TRUE(mac::EqualRect(&c.srcRect, &frame)) << i;
            EXPECT_EQ(c.mode, 1) << i;
        }
    }
}

// With a ripple that bends, the logo's reflection moves under the name as
// well as under the leaf: the built reflection holds the white pixels the
// ripple keys on. Two still frames (the leaf landed, the title in) differ in
// the water below the bars of the name, far from the leaf.
TEST_F(LogoScreenTest, TheWaterUnderTheNameRipples)
{
    Make(16);
    rippleBends = true;
    snapshotPasses = {150, 153, 156};  // a step of the wave apart
    HVLogoScreen();
    ASSERT_EQ(snapshots.size(), 3u);
    WritePPM(::testing::TempDir() + "gh3-logo-water.ppm", snapshots[0].pixels);
    const Rect reflection{210, 178, 246, 458};
    const Rect underName{reflection.top, 270, reflection.bottom, reflection.right};
    int changed = 0;
    for (size_t i = 1; i < snapshots.size(); ++i)
        for (int v = underName.top; v < underName.bottom; ++v)
            for (int h = underName.left; h < underName.right; ++h) {
                const Snapshot& s = snapshots[i];
                if (Inside(s.leaf, h, v) || Inside(s.leafReflection, h, v)) continue;
                const size_t at = size_t(v) * 640 + size_t(h);
                changed += s.pixels[at] != snapshots[i - 1].pixels[at];
            }
    EXPECT_GT(changed, 100);
}

}  // namespace
