// The engine's logo screen, played headlessly on the built data's pictures and
// sounds with the clock driven by hand.
#include "engine/app/LogoScreen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/AppleEvents.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace {

namespace fs = std::filesystem;

// The application's resource file the data builder wrote: the "game" folder
// of the build tree that holds this test program.
fs::path BuiltResourceFile()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    for (fs::path dir = self.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::exists(dir / "game" / "Gloamhold 3.rsrc")) return dir / "game" / "Gloamhold 3.rsrc";
    return {};
}

std::vector<LogoPass> passes;
// Pass after which a key goes down (0: never).
int keyAfterPass = 0;

void Record(const LogoPass& p)
{
    passes.push_back(p);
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
        if (file.empty()) GTEST_SKIP() << "the game's data has not been built (target gh3_data)";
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
        mac::ReporterReset();
        keyAfterPass = 0;
        logoPassTRACE = Record;
        savedPrefs = audioPREFS;
        audioPREFS.sampRate = 22050u << 16;
        audioPREFS.sampSize = 16;
        audioPREFS.stereo = 1;
        audioPREFS.numChans = 4;
        audioPREFS.initialized = 1;
        audioPREFS.smoothFilter = 1;
        InitSoundChans();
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
        EXPECT_EQ(audioPREFS.smoothFilter, 1);  // put back
        DisposeSoundChans();
        audioPREFS = savedPrefs;
        for (mac::PixMapHandle* p : {&back, &hero, &fore, &build}) DestroyPixMap(p);
        buildPMAP = savedBuild;
        APPL = savedAppl;
        mainRECT = savedMain;
        CloseFile(&appFile);
        curFile = savedCur;
        mac::UseResFile(savedRes);
        mac::ResetEventsForTesting();
        mac::SetClock(nullptr);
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
    ApplInfo savedAppl;
    AudioPrefs savedPrefs{};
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

}  // namespace
