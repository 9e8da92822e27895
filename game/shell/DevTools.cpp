// Developer utilities that nothing in the game calls.
#include "game/shell/DevTools.h"

#include <cstdio>

#include "engine/app/DialogUtils.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/Keys.h"
#include "engine/app/NibDialogs.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "engine/core/TextUtils.h"
#include "game/shell/DataFiles.h"
#include "game/shell/Startup.h"
#include "platform/Fonts.h"
#include "platform/OSUtils.h"
#include "platform/QuickDraw.h"
#include "platform/Reporter.h"
#include "platform/Time.h"

OSErr (*gestaltPROC)(OSType selector, SInt32* response) = mac::Gestalt;

namespace {

constexpr SInt16 kSpaceKey = KeyNumberFromCode(49);
constexpr SInt16 kEscapeKey = KeyNumberFromCode(53);

// The rate square in the build pixmap's top-left corner.
constexpr Rect kRateRect{0, 0, 64, 64};

// The smoothed presentation rate of a run of passes.
struct RateMeter {
    double rate = 0.0;      // avg = 0.9 x avg + 100 / milliseconds between passes
    double lastRun = 0.0;   // milliseconds, clock time of the previous pass
    double flushTime = 0.0; // milliseconds the last presentation took
};

mac::EventLoopTimerRef uiTIMER = nullptr;
RateMeter uiMETER;

double NowMilliseconds() { return double(mac::UpTime()) / 1.0e6; }

// Waits, giving the event pump its time, until Space is let go.
void WaitForSpaceRelease()
{
    while (KeyDown(kSpaceKey)) {
        SystemIdle();
        mac::Delay(1, nullptr);
    }
}

// One pass: the rate square erased, the smoothed rate written into it, the
// frame presented and the presentation timed. Two passes within the same
// clock reading leave the rate as it was (no time, no rate to add).
void RatePass(RateMeter& meter)
{
    const double now = NowMilliseconds();
    const double since = now - meter.lastRun;
    meter.lastRun = now;
    if (since > 0.0) meter.rate = 0.9 * meter.rate + 100.0 / since;

    if (buildPMAP) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", meter.rate);
        PushPort();
        SetPort_PixMap(buildPMAP, nullptr);
        mac::EraseRect(&kRateRect);
        PushTextParams();
        mac::TextFont(monacoFONT);
        mac::TextSize(9);
        mac::MoveTo(4, 16);
        mac::DrawString(PStr(text));
        PopTextParams();
        PopPort();
    }

    const double before = NowMilliseconds();
    FlushToScreen();
    meter.flushTime = NowMilliseconds() - before;
}

}  // namespace

UInt32 SaveDialog(const unsigned char* message)
{
    if (!mac::CursorIsVisible()) mac::ShowCursor();
    cursorVIS = 1;
    NormBright_GL();

    Rect rect = DlogPosition(384, 104, 0);
    mac::WindowRef window = NewStandardDialog(&rect, ""_p, false);
    if (!window) {
        dlogPARAMS.Reset();
        return mac::Report(mac::ReportKind::kConfirm, message, nullptr, kDialogOK);
    }
    mac::SetWindowReportKind(window, mac::ReportKind::kConfirm);

    Rect save = ButtonPosition_Dlog(&rect, 0);
    SetDefaultControl(NewDialogControl(window, &save, kControlPushButtonProc, "Save"_p, 0, 0, 1), true);
    Rect cancel = ButtonPosition_Dlog(&rect, 1);
    SetCancelControl(NewDialogControl(window, &cancel, kControlPushButtonProc, "Cancel"_p, 0, 0, 1), true);
    // The third button takes the fourth place, widened to the left for its
    // longer title.
    Rect dont = ButtonPosition_Dlog(&rect, 3);
    dont.left = SInt16(dont.left - 24);
    mac::SetControlCommandID(NewDialogControl(window, &dont, kControlPushButtonProc, "Don't Save"_p, 0, 0, 1),
                             kDialogDont);

    Rect icon = IconPosition();
    mac::ControlRef iconControl = NewDialogControl(window, &icon, kControlIconProc, ""_p, 0, 0, 0);
    mac::ControlButtonContentInfo info{mac::kControlContentCIconRes, kCautionIcon, nullptr};
    mac::SetControlData(iconControl, 0, mac::kControlContentTag, sizeof info, &info);
    Rect text = TextPosition(&rect);
    NewDialogControl(window, &text, kControlStaticTextProc, message ? message : ""_p, 0, 0, 0);

    const UInt32 command = RunStandardDialog(window, nullptr, false);
    mac::DisposeWindow(window);
    return command;
}

void Menu_Preferences() {}

void InstallUITimer()
{
    RemoveUITimer();
    uiMETER = RateMeter{};
    uiMETER.lastRun = NowMilliseconds();
    const mac::EventTimerInterval kMicrosecond = 1.0e-6;
    if (mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), 0.0, kMicrosecond, sUITimerHandler, nullptr,
                                   &uiTIMER) != mac::noErr)
        uiTIMER = nullptr;
}

void RemoveUITimer()
{
    if (!uiTIMER) return;
    mac::RemoveEventLoopTimer(uiTIMER);
    uiTIMER = nullptr;
}

void sUITimerHandler(mac::EventLoopTimerRef, void*)
{
    RatePass(uiMETER);
    if (KeyDown(kSpaceKey)) {
        std::printf("%.2f ms\n", uiMETER.flushTime);
        std::fflush(stdout);
        WaitForSpaceRelease();
    }
    if (KeyDown(kEscapeKey)) QuitApplication();
}

void OpenGLTest()
{
    DisableVBLSync();
    // The two pixmaps are made anew; any earlier ones are given back first.
    const Rect frame{0, 0, 480, 640};
    DestroyPixMap(&heroPMAP);
    DestroyPixMap(&backPMAP);
    CreatePixMap2(16, &heroPMAP, &frame, 1, 0, 1);
    CreatePixMap2(16, &backPMAP, &frame, 1, 0, 1);
    NormBright_GL();
    DisableAllEvents();

    RateMeter meter;
    meter.lastRun = NowMilliseconds();
    for (;;) {
        SystemIdle();
        RatePass(meter);
        if (KeyDown(kSpaceKey)) {
            std::printf("%.2f\n", meter.rate);
            std::fflush(stdout);
            WaitForSpaceRelease();
        }
        if (KeyDown(kEscapeKey)) break;
    }
}

UInt8 SaverOn()
{
    SInt32 response = 0;
    const OSErr err = gestaltPROC ? gestaltPROC(mac::FourCC("SAVR"), &response) : mac::gestaltUndefSelectorErr;
    // A system that does not know the selector has no screen saver to ask.
    if (err == mac::gestaltUndefSelectorErr) return 0;
    if (err != mac::noErr) {
        ErrorDialog("Error returned by Gestalt Manager."_p, short(err), 0, 1);
        return 0;
    }
    return UInt8((response >> 1) & 1);
}
