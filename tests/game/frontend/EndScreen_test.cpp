// The end water and the end screen: the edge picture put into the ocean's
// pads once each time the flag is set, each band rippling within the pads
// by its own wave, the end screen's opening (loops stopped, sky, ocean and
// scene), its input before and after the credits begin, its end closing it
// back to the screen below, and the picture it shows, read back before the
// swap from the built data.
#include "game/frontend/EndScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/OpenGL.h"
#include "engine/app/Screens.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/gfx/PixMaps.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/render/SunMoonStars.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/GL.h"
#include "platform/Menus.h"
#include "platform/Reporter.h"
#include "tests/Strict.h"
#include "tests/engine/GameWindowFixture.h"
#include "tests/engine/ShownFrame.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/platform/FileTestSupport.h"

#ifdef GH3_DATA_FOLDER
#include "tests/game/BuiltData.h"
#endif

namespace {

using rendertest::PixelAt;
using rendertest::Rgb15;

constexpr UInt16 kEndSkyFill = Rgb15(4, 4, 12);
constexpr UInt16 kEndPadMark = Rgb15(31, 0, 31);
constexpr Rect kEndFrameRect{0, 0, 480, 640};

// The ocean's pixmap column c holds the value c + 1 (the edge picture
// likewise for the columns it stands for), so that a drawn pixel tells the
// column it was read from; no value is the key colour.
UInt16 OceanColumn(int c)
{
    return UInt16(c + 1);
}

void CodeTheOcean()
{
    const SInt16 pad = oceanRipplePad, wide = viewWaterRECT.right;
    for (int y = kOceanTop; y < kOceanBottom; ++y)
        for (int x = pad; x < wide - pad; ++x) rendertest::Row(endWATER.ocean, y)[x] = OceanColumn(x);
    for (int y = 0; y < kOceanBottom - kOceanTop; ++y)
        for (int x = 0; x < pad; ++x) {
            rendertest::Row(endWATER.edges, y)[x] = OceanColumn(x);
            rendertest::Row(endWATER.edges, y)[pad + x] = OceanColumn(wide - pad + x);
        }
}

// How many pad pixels of the ocean hold what the edge picture gives them,
// and how many hold `mark`.
struct PadCount {
    int coded = 0, marked = 0;
};
PadCount CountPads(UInt16 mark)
{
    PadCount n;
    const SInt16 pad = oceanRipplePad, wide = viewWaterRECT.right;
    for (int y = kOceanTop; y < kOceanBottom; ++y)
        for (int x : {0, pad - 1, wide - pad, wide - 1}) {
            const UInt16 p = PixelAt(endWATER.ocean, x, y);
            n.coded += p == OceanColumn(x);
            n.marked += p == mark;
        }
    return n;
}
constexpr int kEndPadSamples = 4 * (kOceanBottom - kOceanTop);

void MarkPads(UInt16 mark)
{
    const SInt16 pad = oceanRipplePad, wide = viewWaterRECT.right;
    for (int y = kOceanTop; y < kOceanBottom; ++y)
        for (int x = 0; x < pad; ++x) {
            rendertest::Row(endWATER.ocean, y)[x] = mark;
            rendertest::Row(endWATER.ocean, y)[wide - pad + x] = mark;
        }
}

// The shift of frame row y against the ocean (the view's column 0 shows the
// ocean's column pad + shift), or a value above 999 when the row is not one
// straight copy of the ocean's columns.
int RowShift(mac::PixMapHandle frame, int y, int left = 0)
{
    const int first = PixelAt(frame, left, y);
    const int shift = first - 1 - oceanRipplePad;
    for (int x = 0; x < 640; x += 37)
        if (PixelAt(frame, left + x, y) != OceanColumn(oceanRipplePad + shift + x)) return 1000;
    return shift;
}

// The end water over pixmaps of its own: the frame, the scratch pixmap the
// drawing in play goes through, and the ocean's two made by its set-up.
class EndWaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAppl = APPL;
        savedWater = viewWaterRECT;
        savedView = viewRECT;
        savedMain = mainRECT;
        APPL.gameDepth = 16;
        APPL.level = &mainLEVEL;
        viewWaterRECT = Rect{0, 0, 440, SInt16(640 + 2 * oceanRipplePad)};
        viewRECT = Rect{0, 0, 440, 640};
        mainRECT = kEndFrameRect;
        pixmaps.Make(&buildPMAP, kEndFrameRect, kEndSkyFill);
        pixmaps.Make(&skyTempPMAP, kEndFrameRect, kEndSkyFill);
        SetupEndWater();
        ASSERT_TRUE(endWATER.ocean && endWATER.edges);
        CodeTheOcean();
    }
    void TearDown() override
    {
        DestroyPixMap(&endWATER.ocean);
        DestroyPixMap(&endWATER.edges);
        InitEndWaterBands();
        waterEdgesFIX = 0;
        gamePLAY = 0;
        viewWaterRECT = savedWater;
        viewRECT = savedView;
        mainRECT = savedMain;
        APPL = savedAppl;
    }

    rendertest::SwappedPixMaps pixmaps;
    ApplInfo savedAppl;
    Rect savedWater{}, savedView{}, savedMain{};
};

// Once the flag is set (a room reset sets it before its first picture, the
// end screen when it opens), the next drawing puts the edge picture into the
// ocean's pads and clears it; the drawings after it leave the pads as they
// find them. A drawing without its edges leaves the flag for the next one.
// In play (through the room's cells) and outside a game alike.
TEST_F(EndWaterTest, TheEdgePictureGoesIntoThePadsOnceEachTimeTheFlagIsSet)
{
    RoomFixture room(20, 14);
    for (UInt8 play : {1, 0}) {
        SCOPED_TRACE(play ? "in play" : "outside a game");
        gamePLAY = play;
        MarkPads(kEndPadMark);
        waterEdgesFIX = 1;
        DrawEndWater(0);
        EXPECT_EQ(waterEdgesFIX, 1) << "a drawing without edges";
        EXPECT_EQ(CountPads(kEndPadMark).marked, kEndPadSamples);

        DrawEndWater(1);
        EXPECT_EQ(waterEdgesFIX, 0);
        EXPECT_EQ(CountPads(kEndPadMark).coded, kEndPadSamples) << "the edge picture in the pads";

        MarkPads(kEndPadMark);
        for (int i = 0; i < 3; ++i) DrawEndWater(1);
        EXPECT_EQ(CountPads(kEndPadMark).marked, kEndPadSamples) << "copied once only";
    }
}

// Every row of the ocean is the ocean's picture shifted sideways, never by
// more than the pads allow, through a full swing of the widest wave; the
// nearer a band, the further it swings (targets 1 to 6). One tick moves the
// wave up one row. The sky above the horizon row is left as it was.
TEST_F(EndWaterTest, EachBandRipplesWithinThePadsAndNearerBandsSwingFurther)
{
    waterEdgesFIX = 1;
    DrawEndWater(1);
    int widest[kOceanBands] = {};
    std::vector<int> before;
    for (int tick = 0; tick < 4 * 6 * 3; ++tick) {
        std::vector<int> shifts;
        for (int y = kOceanTop; y < kOceanBottom; ++y) {
            const int s = RowShift(buildPMAP, y);
            ASSERT_LE(std::abs(s), oceanRipplePad) << "row " << y << " at tick " << tick;
            shifts.push_back(s);
            int& w = widest[(y - kOceanTop) / kOceanBandHeight];
            w = std::max(w, std::abs(s));
        }
        if (!before.empty())
            for (int band = 0; band < kOceanBands; ++band)
                for (int k = 0; k + 1 < kOceanBandHeight; ++k) {
                    const int row = band * kOceanBandHeight + k;
                    ASSERT_EQ(shifts[size_t(row)], before[size_t(row + 1)]) << "band " << band << " row " << k;
                }
        before = shifts;
        AnimateEndWater();
        DrawEndWater(1);
    }
    for (int band = 1; band < kOceanBands; ++band) EXPECT_GT(widest[band], widest[band - 1]) << "band " << band;
    EXPECT_GE(widest[kOceanBands - 1], 17);
    int sky = 0;
    for (int y = 0; y < kOceanTop; y += 7)
        for (int x = 0; x < 640; x += 13) sky += PixelAt(buildPMAP, x, y) == kEndSkyFill;
    EXPECT_EQ(sky, ((kOceanTop + 6) / 7) * ((640 + 12) / 13));
}

// ---- The end screen ---------------------------------------------------------

// The end screen over pixmaps of its own and no data (the frames all of one
// size), with the room's two loops and the hero's loop playing as the game
// screen leaves them for the ending.
class EndScreenTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        SizeEveryFrame(20, 32);
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        APPL.gameDepth = 16;
        savedWater = viewWaterRECT;
        savedView = viewRECT;
        viewWaterRECT = Rect{0, 0, 440, SInt16(640 + 2 * oceanRipplePad)};
        viewRECT = Rect{0, 0, 440, 640};
        for (mac::PixMapHandle* p : {&buildPMAP, &skyTempPMAP, &fxStuffPMAP, &heroPMAP})
            pixmaps.Make(p, kEndFrameRect, kEndSkyFill);
        for (mac::PixMapHandle* p : {&scenePMAP, &forePMAP}) pixmaps.MakeWithAlpha(p, kEndFrameRect, kEndSkyFill);
        savedAldous = aldousPMAP;
        aldousPMAP = nullptr;
        savedPrefs = PREFS;
        savedTimeInfo = timeINFO;
        savedTime = gameTIME;
        InitDayNight();
        for (int i = 0; i < 2; ++i) {
            savedLoops[i] = loopCHAN[i];
            savedLoopSounds[i] = loopSND[i];
            loopCHAN[i] = &loops[i];
        }
        savedHeroLoop = heroLoopCHAN;
        heroLoopCHAN = &loops[2];
        for (MixerChannel& v : loops) {
            loopSound.useCount = SInt16(loopSound.useCount + 1);
            v.Start(&loopSound);
            v.repeatAll = 1;
        }
        loopSND[0] = loopSND[1] = &loopSound;
        morvaskDEFEAT = 1;
        onlyUpdate = 0;
        savedBright = Brightness_GL();
        theEVENT = mac::EventRecord{};
        heroINPUT = {};
    }
    void TearDown() override
    {
        gameStepTRACE = nullptr;
        theEVENT = mac::EventRecord{};
        heroINPUT = {};
        endSCREEN.Close();
        ResetScreensForTesting();
        mac::ResetMenusForTesting();
        for (MixerChannel& v : loops) v.Stop();
        for (int i = 0; i < 2; ++i) {
            loopCHAN[i] = savedLoops[i];
            loopSND[i] = savedLoopSounds[i];
        }
        heroLoopCHAN = savedHeroLoop;
        // The screen's fades leave the fader where they end.
        while (Brightness_GL() < savedBright) Brighter_GL(UInt8(std::min(255, savedBright - Brightness_GL())));
        while (Brightness_GL() > savedBright) Darker_GL(UInt8(std::min(255, Brightness_GL() - savedBright)));
        morvaskDEFEAT = 0;
        applQUIT = 0;
        onlyUpdate = savedOnlyUpdate;
        DestroyPixMap(&endWATER.ocean);
        DestroyPixMap(&endWATER.edges);
        InitEndWaterBands();
        waterEdgesFIX = 0;
        HERO.Reset();
        mainLEVEL.Dispose();
        aldousPMAP = savedAldous;
        PREFS = savedPrefs;
        timeINFO = savedTimeInfo;
        gameTIME = savedTime;
        viewWaterRECT = savedWater;
        viewRECT = savedView;
        mac::ReporterSetEcho(true);
        GameWindowTest::TearDown();
    }

    // Logic ticks until the end screen's time reaches `seconds`.
    static void TickTo(double seconds)
    {
        while (endSCREEN.Seconds() < seconds) AnimationLoop_End();
    }
    // One pass of the running screen with the given event.
    static void Pass(UInt16 what, UInt32 message = 0x3100)
    {
        theEVENT = mac::EventRecord{what, message, 0, Point{0, 0}, 0};
        endSCREEN.Main();
        theEVENT = mac::EventRecord{};
    }

    SavedFrames savedFrames;
    rendertest::SwappedPixMaps pixmaps;
    UInt8 savedOnlyUpdate = onlyUpdate;
    int savedBright = 255;
    Rect savedWater{}, savedView{};
    mac::PixMapHandle savedAldous = nullptr;
    Preferences savedPrefs;
    decltype(timeINFO) savedTimeInfo{};
    Time savedTime{};
    SndCommand2 loopSound;
    MixerChannel loops[3];
    MixerChannel* savedLoops[2]{};
    MixerChannel* savedHeroLoop = nullptr;
    SndCommand2* savedLoopSounds[2]{};
};

// Opened after a won game, it stops the room's loops and the hero's loop,
// sets the ocean's six bands afresh (targets 1 to 6, scale 256), and its
// first frame puts the ocean's edges in place; the hero stands on the
// beach. Its tick runs the game clock and moves every band one step.
TEST_F(EndScreenTest, OpeningStopsTheLoopsSetsTheOceanAndItsTickRunsClockAndWater)
{
    for (RippleInfo& band : endWATER.band) band = RippleInfo{7, 3, 99, 1};
    endSCREEN.Open();
    for (const MixerChannel& v : loops) {
        EXPECT_EQ(v.CurrentSound(), nullptr);
        EXPECT_EQ(v.repeatAll, 0);
    }
    EXPECT_EQ(loopSND[0], nullptr);
    EXPECT_EQ(loopSND[1], nullptr);
    EXPECT_EQ(loopSound.useCount, 0);
    EXPECT_EQ(waterEdgesFIX, 0) << "the first frame put the edges in place";
    for (int i = 0; i < kOceanBands; ++i) {
        const RippleInfo& b = endWATER.band[i];
        EXPECT_EQ(b.target, i + 1);
        EXPECT_EQ(b.scale, 256);
        EXPECT_EQ(b.velocity, 0);
        EXPECT_EQ(b.phase, 0);
    }
    EXPECT_TRUE(HERO.on);
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(gamePLAY, 0);

    const Time before = gameTIME;
    AnimationLoop_End();
    const SInt32 seconds = (gameTIME.minute - before.minute) * 60 + gameTIME.second - before.second;
    EXPECT_EQ(seconds, 4) << "the clock";
    for (const RippleInfo& b : endWATER.band) EXPECT_EQ(b.velocity, 1);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// Before the credits begin, a key, a click or a pad button does nothing (the
// closing words are read to their end); once they have begun, each closes
// the screen. Left alone, the screen closes once the credits are over.
TEST_F(EndScreenTest, InputClosesItOnlyOnceTheCreditsHaveBegunAndTheirEndClosesIt)
{
    struct Case {
        const char* what;
        UInt16 event;
        UInt8 pad;
    } const cases[] = {{"key", mac::keyDown, 0}, {"click", mac::mouseDown, 0}, {"pad", mac::nullEvent, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        endSCREEN.Open();
        SetScreenState(1);
        Pass(mac::nullEvent);
        TickTo(kCreditsStart - 1.0);
        heroINPUT.jump = c.pad;
        Pass(c.event);
        heroINPUT.jump = 0;
        Pass(mac::nullEvent);
        EXPECT_EQ(GetScreenState(), 1) << "the closing words";
        EXPECT_EQ(endSCREEN.shownCard, -1);

        TickTo(kCreditsStart);
        ASSERT_TRUE(endSCREEN.CreditsBegun());
        heroINPUT.jump = c.pad;
        Pass(c.event);
        heroINPUT.jump = 0;
        EXPECT_EQ(GetScreenState(), 2) << "closing";
        endSCREEN.Close();
        ResetScreensForTesting();
    }

    endSCREEN.Open();
    SetScreenState(1);
    int passes = 0;
    while (GetScreenState() == 1 && passes < 2000) {
        Pass(mac::nullEvent);
        ++passes;
    }
    EXPECT_EQ(GetScreenState(), 2);
    EXPECT_TRUE(endSCREEN.CreditsDone());
    EXPECT_EQ(endSCREEN.shownCard, kEndCreditCount);
}

// Once the credits have begun the ship sails off: drawn over the water, at
// each look higher up (nearer the horizon) and smaller than before, never
// over the beach; before the credits and after its voyage it is not there.
TEST_F(EndScreenTest, TheShipSailsOffTowardTheHorizonOnceTheCreditsHaveBegun)
{
    constexpr UInt16 kShipColour = Rgb15(31, 16, 0);
    // Every picture of the ship one 64 x 64 box of one colour.
    pixmaps.MakeWithAlpha(&otherPMAP, Rect{0, 0, 64, 64}, kShipColour);
    rendertest::FillAlpha(otherPMAP, 32);
    for (Frame* f : {endshipFRAME, shipropesFRAME, sailsFRAME, hullsplashFRAME}) f->setFrame(0, 0, 64, 64);
    struct Seen {
        int count = 0, top = 480, bottom = 0, left = 640, right = 0;
    };
    auto look = [] {
        GraphicsLoop_End();
        Seen s;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (PixelAt(buildPMAP, x, y) == kShipColour) {
                    ++s.count;
                    s.top = std::min(s.top, y);
                    s.bottom = std::max(s.bottom, y + 1);
                    s.left = std::min(s.left, x);
                    s.right = std::max(s.right, x + 1);
                }
        return s;
    };
    endSCREEN.Open();
    TickTo(kShipStart - 0.5);
    EXPECT_EQ(look().count, 0) << "before the credits";
    Seen before;
    for (const double t : {0.2, 3.0, 10.0, 25.0}) {
        SCOPED_TRACE(t);
        TickTo(kShipStart + t);
        const Seen s = look();
        ASSERT_GT(s.count, 0);
        EXPECT_EQ(s.count, (s.bottom - s.top) * (s.right - s.left)) << "one whole box";
        EXPECT_LE(s.bottom, kOceanBottom) << "on the water";
        EXPECT_GT(s.bottom, kOceanTop);
        if (before.count) {
            EXPECT_LT(s.bottom, before.bottom) << "out toward the horizon";
            EXPECT_LT(s.right - s.left, before.right - before.left) << "smaller";
        }
        before = s;
    }
    TickTo(kShipStart + kShipSeconds + 0.1);
    EXPECT_EQ(look().count, 0) << "the voyage over";
}

// The screen below the game's: the game screen's place is taken by the end
// screen, and when that closes, this one is current again.
class EndTestMainScreen : public Screen {
public:
    void Open() override { ++opens; }
    void Main() override;
    int opens = 0;
};
class EndTestGameScreen : public Screen {
public:
    void Main() override { OpenScreen(&endSCREEN, true); }
};
EndTestMainScreen endTestMain;
EndTestGameScreen endTestGame;
void EndTestMainScreen::Main()
{
    if (opens == 1)
        OpenScreen(&endTestGame, false);
    else
        CloseScreen();
}

// On the screen stack as the game runs it: the won game's screen gives way
// to the end screen; a key pressed once the credits have begun closes it,
// and the screen below (the main screen's place) opens again.
TEST_F(EndScreenTest, AKeyOnceTheCreditsHaveBegunReturnsToTheScreenBelow)
{
    static bool pressed;
    pressed = false;
    endTestMain.opens = 0;
    gameStepTRACE = [](const char* step) {
        if (pressed || std::string(step) != "MoveText" || !endSCREEN.CreditsBegun()) return;
        pressed = true;
        mac::InjectKey(mac::scan::Space, true);
        mac::InjectKey(mac::scan::Space, false);
    };
    OpenScreen(&endTestMain, false);
    gameStepTRACE = nullptr;
    EXPECT_TRUE(pressed);
    EXPECT_EQ(endTestMain.opens, 2) << "the screen below came back";
    EXPECT_LT(endSCREEN.Seconds(), kCreditsStart + kCardSeconds) << "closed by the key, not by the credits' end";
    EXPECT_EQ(loops[0].CurrentSound(), nullptr);
}

#ifdef GH3_DATA_FOLDER

// Writes a shown frame as "<path>.ppm" and, where ImageMagick is installed,
// "<path>.png".
void SaveShownFrame(const ShownFrame& frame, const std::string& path)
{
    FILE* f = std::fopen((path + ".ppm").c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 %d %d 255\n", frame.width, frame.height);
    for (SInt32 y = 0; y < frame.height; ++y)
        for (SInt32 x = 0; x < frame.width; ++x) {
            const RGB8 p = frame.At(x, y);
            const unsigned char rgb[3] = {UInt8(p.r), UInt8(p.g), UInt8(p.b)};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
    const std::string convert = "convert '" + path + ".ppm' '" + path + ".png' 2>/dev/null";
    if (std::system(convert.c_str()) == 0) std::remove((path + ".ppm").c_str());
}

// The end screen drawn from the built data: the pictures of the graphics
// file and the layouts' frames.
class EndScreenBuiltTest : public EndScreenTest {
protected:
    void SetUp() override
    {
        const std::string data = GH3_DATA_FOLDER;
        if (!std::filesystem::exists(data + "/GH3 Graphics")) GH3_MISSING() << "no built data at " << data;
        EndScreenTest::SetUp();
        if (HasFatalFailure()) return;
        savedGrafx = grafxFILE;
        ASSERT_TRUE(OpenBuiltFile(grafxFILE, data + "/GH3 Graphics"));
        opened = true;
        savedLayouts = layoutsFOLD;
        layoutsFOLD.Init();
        layoutsFOLD.spec = filetest::SpecIn(data, "Layouts");
        layoutsFOLD.GetInfo();
        APPL.frameList = frameLIST;
        APPL.frameCount = &curFrame;
        LoadLayouts();
        ASSERT_EQ(mac::ReporterCount(), 0);
        pixmaps.MakeWithAlpha(&skyStuffPMAP, kEndFrameRect, 0x7FFF);
        // The hero's sheet and the other stuff's with the ship, as the game
        // placed them when play began.
        pixmaps.MakeWithAlpha(&otherPMAP, Rect{0, 0, 600, 680}, 0x7FFF);
        PushFile();
        SwitchFile(&grafxFILE);
        PlaceSheet("Hero Animations"_p, heroPMAP, 0, 0);
        PlaceSheet("Other Stuff"_p, otherPMAP, 0, 0);
        PlaceSheet("Other Stuff (alpha)"_p, GetPixMapAlpha(otherPMAP), 0, 0);
        PopFile();
        SkyMap& sky = mainLEVEL.sky;
        for (int i = 0; i < SkyMap::kPictures; ++i) {
            pixmaps.MakeWithAlpha(&sky.skyPmap[i], kEndFrameRect, 0);
            sky.skyAlphaPmap[i] = GetPixMapAlpha(sky.skyPmap[i]);
        }
        PREFS.skyObjects = 1;
        // The credits' music from the built audio.
        std::memcpy(savedMusic, musicFoldURL, sizeof savedMusic);
        std::snprintf(musicFoldURL, sizeof musicFoldURL, "%s/GH3 Audio.gh3data/Music", data.c_str());
        InitDayNight();
        // Dusk: the sun low over the sea, the sky turning.
        gameTIME.Set(17, 40, 0);
        // The build pixmap presented through OpenGL, read back at every swap.
        ASSERT_EQ(mac::NewGWorld(&world, 16, &mainRECT, nullptr, nullptr, 0), mac::noErr);
        fixtureBuild = buildPMAP;
        savedWorld = buildWORLD;
        buildWORLD = world;
        buildPMAP = mac::GetGWorldPixMap(world);
        ASSERT_EQ(HV_BuildGLForWindow(mainWIND), 1);
        mac::SetGLSwapHookForTesting(CaptureFrame, &shown);
        LockGameWindow();
    }
    void TearDown() override
    {
        if (!opened) return;
        UnlockGameWindow();
        mac::SetGLSwapHookForTesting(nullptr, nullptr);
        HV_DisposeGLForWindow(mainWIND);
        if (world) {
            buildPMAP = fixtureBuild;
            buildWORLD = savedWorld;
            mac::DisposeGWorld(world);
        }
        for (SInt16 id = 0; id < curFrame; ++id)
            for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k) {
                frameLIST[id][k].pixMap = nullptr;
                frameLIST[id][k].alphaPixMap = nullptr;
            }
        SkyMap& sky = mainLEVEL.sky;
        for (int i = 0; i < SkyMap::kPictures; ++i) sky.skyAlphaPmap[i] = nullptr;
        CloseFile(&grafxFILE);
        grafxFILE = savedGrafx;
        endSCREEN.Close();
        std::memcpy(musicFoldURL, savedMusic, sizeof savedMusic);
        layoutsFOLD = savedLayouts;
        EndScreenTest::TearDown();
    }

    static std::string Artifacts()
    {
        std::string folder = GH3_DATA_FOLDER;
        folder = folder.substr(0, folder.rfind('/')) + "/test-artifacts";
        std::filesystem::create_directories(folder);
        return folder;
    }

    char savedMusic[kFolderPathMax]{};
    FileClass savedGrafx{};
    FileClass savedLayouts{};
    bool opened = false;
    mac::GWorldPtr world = nullptr, savedWorld = nullptr;
    mac::PixMapHandle fixtureBuild = nullptr;
    ShownFrame shown;
};

bool Sandy(const RGB8& p)
{
    return p.r > 150 && p.g > 120 && p.b < 140 && p.r > p.b + 40;
}
bool Watery(const RGB8& p)
{
    return p.b > p.r + 30 && p.b > 80;
}
// The ship's timber, rigging and sails are warm browns and creams, colours
// the ocean never takes.
bool ShipTimber(const RGB8& p)
{
    return p.r > p.b + 20 && p.r > 80;
}
bool Golden(const RGB8& p)
{
    return p.r > 200 && p.g > 150 && p.b < 120;
}

// The pictures the player sees once the closing words, then the second
// credits card, have glided to rest (still frames: the text stops, and the
// test takes the frame then): the closing words in gold; then the sky, the
// ocean, the beach with the prince and the hero on it, the card's gold
// title, the ship sailing off. Kept as test-artifacts/end-screen-words.png
// and end-screen.png.
TEST_F(EndScreenBuiltTest, ThePictureBeforeTheSwapShowsSkyOceanBeachPrinceHeroAndCredits)
{
    endSCREEN.Open();
    SetScreenState(1);
    // Runs the screen until `card` is on show and its eased point has come
    // to rest, then once more.
    auto showStill = [](SInt16 card) {
        int shownFor = 0;
        for (int passes = 0; passes < 1000; ++passes) {
            endSCREEN.Main();
            const MomentumPoint& p = endSCREEN.textPoint;
            shownFor = endSCREEN.shownCard == card ? shownFor + 1 : 0;
            if (shownFor > 1 && p.velH == 0 && p.velV == 0 && p.stateH == 0 && p.stateV == 0) break;
        }
        endSCREEN.Main();
    };
    auto count = [&](bool (*test)(const RGB8&), int top, int bottom, int left = 0, int right = 640) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += test(shown.At(x, y));
        return n;
    };

    showStill(-1);
    ASSERT_EQ(endSCREEN.shownCard, -1);
    ASSERT_GT(shown.swaps, 0);
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    SaveShownFrame(shown, Artifacts() + "/end-screen-words");
    EXPECT_GT(count(Golden, 56, 190), 4 * 300) << "the closing words";

    showStill(1);
    ASSERT_EQ(endSCREEN.shownCard, 1);
    SaveShownFrame(shown, Artifacts() + "/end-screen");
    EXPECT_GT(count(Watery, kOceanTop + 8, kOceanBottom), 600 * (kOceanBottom - kOceanTop - 8) * 3 / 4) << "the ocean";
    EXPECT_GT(count(Sandy, kOceanBottom + 12, 480, 0, 200), 180 * 20) << "the beach";
    EXPECT_GT(count(Golden, 80, 125), 200) << "the card's title";
    // The prince and the hero stand on the sand, each where no sand shows.
    const int princeSand = count(Sandy, 440, 466, 336, 360), heroSand = count(Sandy, 440, 466, 284, 300);
    EXPECT_LT(princeSand, 24 * 26 / 2) << "the prince";
    EXPECT_LT(heroSand, 16 * 26 / 2) << "the hero";
    int sky = 0;
    for (int x = 0; x < 640; x += 8) sky += shown.At(x, 200).b > 40;
    EXPECT_GT(sky, 60) << "the sky";
    // The ship on its way out, at its place and nowhere else.
    EndShipPlace ship;
    ASSERT_TRUE(EndShipAt(endSCREEN.Seconds(), &ship));
    const int half = 64 * ship.percent / 200;
    const int shipBox = (2 * half) * (2 * half);
    EXPECT_GT(count(ShipTimber, ship.v - 2 * half, ship.v, ship.h - half, ship.h + half), shipBox / 5) << "the ship";
    // Over the ocean, above the people on the beach (the prince's head
    // reaches up to row 418), warm colours are the ship's alone.
    constexpr int kAbovePeople = 410;
    EXPECT_EQ(count(ShipTimber, kOceanTop, kAbovePeople) -
                  count(ShipTimber, ship.v - 2 * half, std::min(int(ship.v), kAbovePeople), ship.h - half, ship.h + half),
              0)
        << "the ship where it should be";
}

#endif

}  // namespace
