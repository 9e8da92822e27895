// The developer utilities: the save question (through the reporter and in a
// real window), the rate timer and the presentation benchmark drawing into
// the build pixmap, and the screen-saver query.
#include "game/shell/DevTools.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/DialogUtils.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "engine/app/GameWindow.h"
#include "engine/app/NibDialogs.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PixMaps.h"
#include "game/shell/DataFiles.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Memory.h"
#include "platform/OSUtils.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/platform/ActionScript.h"

#include "tests/engine/GameWindowFixture.h"
#include "tests/engine/ResourceFileFixture.h"

namespace {

using filetest::Text;

constexpr UInt16 kFill = 0x1234;  // neither white nor black
constexpr Rect kSquare{0, 0, 64, 64};

UInt16& Pixel(mac::PixMapHandle pm, SInt16 h, SInt16 v)
{
    return reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + v * mac::GetPixRowBytes(pm))[h];
}

void FillPixMap(mac::PixMapHandle pm, const Rect& r)
{
    for (SInt16 v = r.top; v < r.bottom; ++v)
        for (SInt16 h = r.left; h < r.right; ++h) Pixel(pm, h, v) = kFill;
}

// Pixels of the rect by colour: white (erased), the fill, anything else.
struct Census {
    int white = 0, fill = 0, other = 0;
};
Census Count(mac::PixMapHandle pm, const Rect& r)
{
    Census c;
    for (SInt16 v = r.top; v < r.bottom; ++v)
        for (SInt16 h = r.left; h < r.right; ++h) {
            const UInt16 p = Pixel(pm, h, v) & 0x7FFF;
            if (p == 0x7FFF)
                ++c.white;
            else if (p == kFill)
                ++c.fill;
            else
                ++c.other;
        }
    return c;
}

using actionscript::RunNextAction;
using actionscript::script;
using filetest::SourceNibFolder;


// A scratch resource file as the home file, holding the alpha pixmaps' grey
// ramp ('clut' 129), for as long as it lives.
class HomeFileWithRamp {
public:
    HomeFileWithRamp()
    {
        saved = homeFILE;
        const SInt32 dirID = filetest::DirIDOf(folder.path());
        ok = CreateFile(&file, filetest::P("Home"), mac::FourCC("GH3a"), mac::FourCC("GH3d"), 0, dirID, 0) ==
                 mac::noErr &&
             OpenFile(&file, 0, 1, 0) == mac::noErr;
        if (!ok) return;
        const std::vector<UInt8> ramp = enginefiletest::AlphaGreyRamp();
        Handle h = nullptr;
        ok = mac::PtrToHand(ramp.data(), &h, mac::Size(ramp.size())) == mac::noErr;
        if (!ok) return;
        mac::AddResource(h, mac::FourCC("clut"), 129, filetest::P(""));
        mac::WriteResource(h);
        mac::ReleaseResource(h);
        homeFILE = file;
    }
    ~HomeFileWithRamp()
    {
        homeFILE = saved;
        CloseFile(&file);
    }
    bool ok = false;

private:
    filetest::TempFolder folder;
    FileClass file;
    FileClass saved;
};

OSErr UnknownSelector(OSType, SInt32*) { return mac::gestaltUndefSelectorErr; }
OSErr BrokenGestalt(OSType, SInt32*) { return -50; }
void KeepRunning(int) {}

class DevToolsTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        mac::ResetControlsForTesting();
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        dlogPARAMS.Reset();
        savedBuild = buildPMAP;
        savedHero = heroPMAP;
        savedBack = backPMAP;
        buildPMAP = heroPMAP = backPMAP = nullptr;
        ASSERT_EQ(CreatePixMap(16, &buildPMAP, &mainRECT, 1, 0, 1), 0);
        FillPixMap(buildPMAP, mainRECT);
        savedFader = glFADER;
        savedSync = VBLSyncEnabled();
        applQUIT = 0;
        script.clear();
    }
    void TearDown() override
    {
        RemoveUITimer();
        mac::RemoveEventLoopTimer(scriptTimer);
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        mac::SetNibFolder("");
        EnableAllEvents();
        if (savedSync)
            EnableVBLSync();
        else
            DisableVBLSync();
        glFADER = savedFader;
        DestroyPixMap(&buildPMAP);
        DestroyPixMap(&heroPMAP);
        DestroyPixMap(&backPMAP);
        buildPMAP = savedBuild;
        heroPMAP = savedHero;
        backPMAP = savedBack;
        gestaltPROC = mac::Gestalt;
        mac::DeleteGestaltValue(mac::FourCC("SAVR"));
        applQUIT = 0;
        mac::ReporterSetEcho(true);
        GameWindowTest::TearDown();
    }

    mac::PixMapHandle savedBuild = nullptr, savedHero = nullptr, savedBack = nullptr;
    GLFader savedFader{};
    bool savedSync = true;
    mac::EventLoopTimerRef scriptTimer = nullptr;
};

// Each button's answer comes back, the message is what the dialog shows, and
// the dialog brings the cursor and full brightness back first.
TEST_F(DevToolsTest, SaveDialogGivesEachAnswerAndShowsTheMessage)
{
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    MinBright_GL();
    while (mac::CursorIsVisible()) mac::HideCursor();
    for (UInt32 answer : {kDialogOK, kDialogCancel, kDialogDont}) {
        mac::ReporterScript(answer);
        EXPECT_EQ(SaveDialog("Save the changes to \"Crypt\"?"_p), answer);
        const mac::ReportRecord* r = mac::ReporterRecent(0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, mac::ReportKind::kConfirm);
        EXPECT_EQ(Text(r->message), "Save the changes to \"Crypt\"?");
    }
    // Unanswered, the default button (Save) ends it.
    EXPECT_EQ(SaveDialog("Save?"_p), kDialogOK);
    EXPECT_EQ(Brightness_GL(), 255);
    EXPECT_TRUE(mac::CursorIsVisible());
}

// In a real window: three buttons with their titles, "Don't Save" in the
// fourth place widened 24 px to the left, and a click on it answers 'dont'.
TEST_F(DevToolsTest, SaveDialogButtonsInAWindow)
{
    mac::SetNibFolder(SourceNibFolder().c_str());
    LoadHVEngineNib();
    mac::SetDialogDisplay(mac::DialogDisplay::kShown);
    mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), 0.05, 0.05, RunNextAction, nullptr, &scriptTimer);
    std::string titles[3];
    Rect dontBounds{}, windowBounds{};
    script.push_back([&] {
        mac::WindowRef window = mac::FrontWindow();
        mac::GetWindowBounds(window, mac::kWindowContentRgn, &windowBounds);
        const UInt32 commands[] = {kDialogOK, kDialogCancel, kDialogDont};
        for (int i = 0; i < 3; ++i) {
            mac::ControlRef c = GetControlByCommand(window, commands[i]);
            if (!c) continue;
            Str255 t;
            mac::GetControlTitle(c, t);
            titles[i] = Text(t);
        }
        mac::ControlRef dont = GetControlByCommand(window, kDialogDont);
        if (!dont) return;
        mac::GetControlBounds(dont, &dontBounds);
        const SInt16 h = SInt16(windowBounds.left + (dontBounds.left + dontBounds.right) / 2);
        const SInt16 v = SInt16(windowBounds.top + (dontBounds.top + dontBounds.bottom) / 2);
        mac::InjectMouseButton(1, true, h, v);
        mac::InjectMouseButton(1, false, h, v);
    });
    EXPECT_EQ(SaveDialog("Save?"_p), kDialogDont);
    EXPECT_EQ(titles[0], "Save");
    EXPECT_EQ(titles[1], "Cancel");
    EXPECT_EQ(titles[2], "Don't Save");
    EXPECT_EQ(windowBounds.right - windowBounds.left, 384);
    EXPECT_EQ(windowBounds.bottom - windowBounds.top, 104);
    Rect dialog{0, 0, 104, 384};
    Rect fourth = ButtonPosition_Dlog(&dialog, 3);
    EXPECT_EQ(dontBounds.right, fourth.right);
    EXPECT_EQ(dontBounds.left, fourth.left - 24);
}

// The timer erases the rate square and writes the rate into it, nothing
// outside; once removed it draws no more; Escape held asks the program to
// quit.
TEST_F(DevToolsTest, RateTimerDrawsIntoTheSquareUntilRemoved)
{
    InstallUITimer();
    InstallUITimer();  // replaces the first: one timer, not two
    clock.AdvanceMilliseconds(16);
    mac::RunEventLoopTimers();
    const Census drawn = Count(buildPMAP, kSquare);
    EXPECT_EQ(drawn.fill, 0);
    EXPECT_GT(drawn.white, 0);
    EXPECT_GT(drawn.other, 0);  // the rate's digits
    EXPECT_EQ(Count(buildPMAP, Rect{0, 64, 64, 128}).fill, 64 * 64);
    EXPECT_EQ(Count(buildPMAP, Rect{64, 0, 128, 64}).fill, 64 * 64);
    EXPECT_EQ(applQUIT, 0);

    mac::InjectKey(mac::scan::Escape, true);
    mac::PumpEvents();
    clock.AdvanceMilliseconds(16);
    mac::RunEventLoopTimers();
    EXPECT_EQ(applQUIT, 1);
    mac::InjectKey(mac::scan::Escape, false);
    mac::PumpEvents();

    RemoveUITimer();
    FillPixMap(buildPMAP, kSquare);
    clock.AdvanceMilliseconds(16);
    mac::RunEventLoopTimers();
    EXPECT_EQ(Count(buildPMAP, kSquare).fill, 64 * 64);
    RemoveUITimer();  // a second removal does nothing
}

// A pass at the same clock reading as the one before adds no rate (there is
// no time to divide by): the square shows the same number again.
TEST_F(DevToolsTest, RateTimerWithoutElapsedTimeKeepsItsRate)
{
    InstallUITimer();
    clock.AdvanceMilliseconds(10);
    mac::RunEventLoopTimers();  // 0.9 x 0 + 100 / 10: "10.00"
    auto square = [&] {
        std::vector<UInt16> pixels;
        for (SInt16 v = 0; v < 64; ++v)
            for (SInt16 h = 0; h < 64; ++h) pixels.push_back(Pixel(buildPMAP, h, v));
        return pixels;
    };
    const std::vector<UInt16> first = square();
    EXPECT_GT(Count(buildPMAP, kSquare).other, 0);
    sUITimerHandler(nullptr, nullptr);
    EXPECT_EQ(square(), first);
    clock.AdvanceMilliseconds(10);
    sUITimerHandler(nullptr, nullptr);  // 0.9 x 10 + 10: "19.00"
    EXPECT_NE(square(), first);
}

// Escape held ends the benchmark after its pass; it leaves the two new
// pixmaps, full brightness, play mode and the vertical-blank sync off.
TEST_F(DevToolsTest, PresentationBenchmarkEndsOnEscape)
{
    HomeFileWithRamp home;
    ASSERT_TRUE(home.ok);
    EnableVBLSync();
    EnableAllEvents();
    MinBright_GL();
    mac::InjectKey(mac::scan::Escape, true);
    OpenGLTest();
    mac::InjectKey(mac::scan::Escape, false);
    mac::PumpEvents();

    EXPECT_FALSE(VBLSyncEnabled());
    EXPECT_FALSE(AllEventsEnabled());
    EXPECT_EQ(Brightness_GL(), 255);
    for (mac::PixMapHandle pm : {heroPMAP, backPMAP}) {
        ASSERT_NE(pm, nullptr);
        EXPECT_EQ((*pm)->pixelSize, 16);
        EXPECT_EQ((*pm)->bounds.right - (*pm)->bounds.left, 640);
        EXPECT_EQ((*pm)->bounds.bottom - (*pm)->bounds.top, 480);
        EXPECT_NE(GetPixMapAlpha(pm), nullptr);
    }
    const Census drawn = Count(buildPMAP, kSquare);
    EXPECT_EQ(drawn.fill, 0);
    EXPECT_GT(drawn.other, 0);
}

TEST_F(DevToolsTest, ScreenSaverBit)
{
    struct Case {
        SInt32 value;
        UInt8 on;
    } const cases[] = {{2, 1}, {0, 0}, {1, 0}, {3, 1}, {-1, 1}};
    for (const Case& c : cases) {
        mac::SetGestaltValue(mac::FourCC("SAVR"), c.value);
        EXPECT_EQ(SaverOn(), c.on) << c.value;
    }
    mac::DeleteGestaltValue(mac::FourCC("SAVR"));
    EXPECT_EQ(SaverOn(), 0);  // the platform's own answer: no saver running

    // A system that does not know the selector has no saver, and says so
    // without a report.
    gestaltPROC = UnknownSelector;
    EXPECT_EQ(SaverOn(), 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// Any other Gestalt failure is the fatal report (the program's end is
// caught, so it goes on).
TEST(DevTools, ScreenSaverQueryFailureIsFatal)
{
    mac::ReporterReset();
    mac::ReporterSetEcho(false);
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    gestaltPROC = BrokenGestalt;
    SetShutdownExitForTesting(KeepRunning);
    EXPECT_EQ(SaverOn(), 0);
    SetShutdownExitForTesting(nullptr);
    errorShutdown = 0;
    ResetStartupForTesting();
    gestaltPROC = mac::Gestalt;
    mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
    mac::ReporterSetEcho(true);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, mac::ReportKind::kError);
    EXPECT_EQ(Text(r->message), "Error:  Error returned by Gestalt Manager.");
    EXPECT_EQ(Text(r->detail), "-50");
}

}  // namespace
