#include "engine/app/Displays.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/Gamma.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/Prefs.h"
#include "platform/Events.h"
#include "platform/Time.h"
#include "platform/Windows.h"

Array<Display> mainDISPLAY;
UInt8 directDisplayLoaded = 0;
GammaTable** curResGAMMA = nullptr;

namespace {

constexpr SInt32 kMaxDisplays = 256;
constexpr UInt64 kTimerPeriodNs = 16000000;  // the timer variant's 16 ms

// A length-prefixed copy of printf-style text, cut at `max` characters.
template <typename... Args>
void FormatP(unsigned char* out, std::size_t max, const char* format, Args... args)
{
    char buffer[256];
    int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n < 0) n = 0;
    std::size_t len = std::min<std::size_t>(std::size_t(n), max);
    out[0] = UInt8(len);
    std::memcpy(out + 1, buffer, len);
}

double NowSeconds() { return double(mac::CurrentClock().Nanoseconds()) * 1e-9; }

bool SameSizeAndRate(const Resolution& a, const Resolution& b)
{
    return a.width == b.width && a.height == b.height && a.refresh == b.refresh;
}

// The beam-locked task: once per frame, pulled towards the moment the beam is
// at line 0 by three tenths of the measured phase error.
void MPTaskProcedure(Display* display)
{
    mac::DisplayModeInfo info{};
    Resolution mode{};
    SInt32 result = 3;
    if (mac::DisplayCurrentMode(display->display, &info) == mac::kCGErrorSuccess)
        result = ExtractModeDictionaryInfo(info, &mode);
    if (result == 0 && (mode.refresh == 0 || mode.height == 0)) result = 3;  // nothing to lock onto
    display->vblState.store(result);
    if (result != 0) return;  // the error stays in vblState for the installer

    const double H = double(mode.height);
    const double T = 65536.0 / double(mode.refresh);  // seconds a frame
    const double L = double(mode.refresh) * H / 65536.0;  // lines a second
    const double gain = 0.3;

    double now = NowSeconds();
    double b = double(mac::DisplayBeamPosition(display->display));
    if (b > H) b = 0.0;
    double wake = now + (H - b) / L;

    while (display->vblState.load() == kVBLRunning) {
        mac::SleepUntilNanoseconds(UInt64(wake * 1e9));
        b = double(mac::DisplayBeamPosition(display->display));
        now = NowSeconds();
        double lateness = now - wake;
        double correction = 0.0;
        if (std::fabs(lateness) < 0.1 * T) correction = gain * (b > H / 2 ? b - H : b) / L;
        wake = wake + T - correction;
        if (Display::VBLProc proc = display->vblProc.load()) proc();
    }
    display->vblState.store(kVBLRunning);  // the acknowledgement
}

// The timer variant: the procedure every 16 ms.
void TimerTask(Display* display)
{
    UInt64 next = mac::CurrentClock().Nanoseconds() + kTimerPeriodNs;
    while (!display->vblTimerStop.load()) {
        mac::SleepUntilNanoseconds(next);
        if (display->vblTimerStop.load()) break;
        if (Display::VBLProc proc = display->vblProc.load()) proc();
        next += kTimerPeriodNs;
        UInt64 now = mac::CurrentClock().Nanoseconds();
        if (next < now) next = now + kTimerPeriodNs;  // far behind: no burst of catch-up calls
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Modes

UInt32 NextGreaterDepth(UInt32 mask, UInt32 depth)
{
    if (depth < 1) return 0;
    for (UInt32 d = 1; d <= 256; d <<= 1)
        if (d >= depth && (mask & d)) return d;
    return 0;
}

SInt32 ExtractModeDictionaryInfo(const mac::DisplayModeInfo& info, Resolution* r)
{
    std::memset(r, 0, sizeof *r);
    r->mode = UInt32(info.mode);
    r->width = UInt32(info.width);
    r->height = UInt32(info.height);
    r->depth = UInt32(info.bitsPerPixel);
    if (std::isnan(info.refreshRate)) return 3;
    double refresh = double(info.refreshRate) * 65536.0;
    r->refresh = refresh <= 0.0 ? 0u : (refresh >= 4294967295.0 ? 4294967295u : UInt32(refresh));
    if (info.ioFlags & mac::kDisplayModeStretchedFlag) r->flags |= kResolutionStretched;
    if (info.ioFlags & mac::kDisplayModeSimulscanFlag) r->flags |= kResolutionPanning;
    if (info.ioFlags & mac::kDisplayModeInterlacedFlag) r->flags |= kResolutionInterlaced;
    if (info.ioFlags & mac::kDisplayModeSafeFlag) r->safe = 1;
    if (r->refresh)
        FormatP(r->name, 31, "%i x %i, %1.1f Hz", int(info.width), int(info.height), double(r->refresh) / 65536.0);
    else
        FormatP(r->name, 31, "%i x %i", int(info.width), int(info.height));
    return 0;
}

SInt32 Display::FindMode(SInt32* index, SInt32 depth, SInt32 width, SInt32 height, UInt32 refresh, SInt32)
{
    const UInt32 n = modes.Size();
    const UInt32 wantDepth = UInt32(depth);
    const UInt32 wantW = UInt32(width);
    const UInt32 wantH = UInt32(height);
    auto qualifies = [&](const Resolution& m) {
        return NextGreaterDepth(m.depth, wantDepth) >= wantDepth && m.width >= wantW && m.height >= wantH &&
               m.refresh >= refresh;
    };

    SInt32 found = -1;
    // The nearest depth.
    SInt64 best = 256;
    for (UInt32 i = 0; i < n; ++i) {
        if (!qualifies(modes[i])) continue;
        SInt64 g = NextGreaterDepth(modes[i].depth, wantDepth);
        if (std::llabs(g - depth) <= std::llabs(best - depth)) {
            best = g;
            found = SInt32(i);
        }
    }
    // The smallest covering size at that depth.
    SInt64 bestW = 16777215, bestH = 16777215;
    for (UInt32 i = 0; i < n; ++i) {
        const Resolution& m = modes[i];
        if (!(m.depth & UInt32(best)) || !qualifies(m)) continue;
        if (SInt64(m.width) - width <= std::llabs(bestW - width) &&
            SInt64(m.height) - height <= std::llabs(bestH - height)) {
            bestW = m.width;
            bestH = m.height;
            found = SInt32(i);
        }
    }
    // The lowest rate at that size.
    UInt32 bestR = 4294967295u;
    for (UInt32 i = 0; i < n; ++i) {
        const Resolution& m = modes[i];
        if (!(m.depth & UInt32(best)) || m.width != bestW || m.height != bestH || m.refresh < refresh) continue;
        if (m.refresh - refresh <= bestR - refresh) {
            bestR = m.refresh;
            found = SInt32(i);
        }
    }
    if (index) *index = found;
    return found < 0 ? 0 : SInt32(best);
}

SInt32 Display::GetMode(SInt32* index, UInt8* gray)
{
    if (gray) *gray = 0;
    if (index) *index = -1;
    mac::DisplayModeInfo info{};
    Resolution current{};
    if (mac::DisplayCurrentMode(display, &info) != mac::kCGErrorSuccess) return 0;
    if (ExtractModeDictionaryInfo(info, &current) != 0) return 0;
    for (UInt32 i = 0; i < modes.Size(); ++i) {
        if (SameSizeAndRate(modes[i], current)) {
            if (index) *index = SInt32(i);
            return SInt32(current.depth);
        }
    }
    return 0;
}

UInt8 Display::SwitchMode(const mac::DisplayModeInfo* mode)
{
    if (!mode) return 0;
    PushPort();
    if (mac::WindowRef front = mac::FrontWindow()) mac::SetGWorld(mac::GetWindowPort(front), nullptr);
    bool captured = false;
    if (IsFrontProcess() && !mac::DisplayIsCaptured(display))
        captured = mac::DisplayCapture(display) == mac::kCGErrorSuccess;
    mac::CGError err = mac::DisplaySwitchToMode(display, *mode);
    if (captured) mac::DisplayRelease(display);
    PopPort();
    if (err != mac::kCGErrorSuccess) return 0;
    switched = 1;
    return 1;
}

UInt8 Display::SetMode(SInt32 depthFlags, SInt32 index)
{
    if (index == -1 && GetMode(&index, nullptr) == 0) return 0;
    mac::DisplayModeInfo info{};
    if (mac::DisplayCurrentMode(display, &info) != mac::kCGErrorSuccess) return 0;
    if (index < 0 || UInt32(index) >= modes.Size()) return 0;
    const Resolution& want = modes[UInt32(index)];
    for (const mac::DisplayModeInfo& m : modeList) {
        Resolution r{};
        if (ExtractModeDictionaryInfo(m, &r) != 0) continue;
        if (SameSizeAndRate(r, want) && r.depth == UInt32(depthFlags & 0xFF)) return SwitchMode(&m);
    }
    return 0;
}

UInt8 Display::ResetMode() { return SwitchMode(&startMode); }

Rect Display::Bounds()
{
    mac::DisplayRect b = mac::DisplayBounds(display);
    return Rect{SInt16(b.y), SInt16(b.x), SInt16(b.y + b.height), SInt16(b.x + b.width)};
}

// ---------------------------------------------------------------------------
// The display list

SInt32 InitDisplayAPI()
{
    if (directDisplayLoaded) return 0;
    UInt32 count = 0;
    if (mac::GetActiveDisplayList(0, nullptr, &count) != mac::kCGErrorSuccess || count == 0) return 2;
    directDisplayLoaded = 1;
    return 0;
}

void DisposeDisplayAPI() { directDisplayLoaded = 0; }

SInt32 InitDisplays(Array<Display>& displays)
{
    if (displays.Size() != 0) return 0;
    if (SInt32 err = InitDisplayAPI()) return err;
    mac::CGDirectDisplayID ids[kMaxDisplays];
    UInt32 count = 0;
    if (mac::GetActiveDisplayList(kMaxDisplays, ids, &count) != mac::kCGErrorSuccess) return 2;
    displays.ManualInit(count);
    for (UInt32 i = 0; i < count; ++i) {
        Display& d = displays[i];
        d.display = ids[i];
        Rect bounds = d.Bounds();
        d.device = nullptr;
        for (UInt32 k = 0; mac::GDHandle device = mac::GetScreenDevice(k); ++k) {
            if ((*device)->gdRect == bounds) {
                d.device = device;
                break;
            }
        }
        if (mac::DisplayCurrentMode(d.display, &d.startMode) != mac::kCGErrorSuccess) return 0;
        if (mac::DisplayAvailableModes(d.display, &d.modeList) != mac::kCGErrorSuccess || d.modeList.empty())
            return 5;

        // Distinct sizes and rates, their depths ORed, in order of first
        // appearance.
        d.modes.ManualInit(UInt32(d.modeList.size()));
        UInt32 distinct = 0;
        for (const mac::DisplayModeInfo& info : d.modeList) {
            Resolution r{};
            if (ExtractModeDictionaryInfo(info, &r) != 0) continue;
            UInt32 k = 0;
            while (k < distinct && !SameSizeAndRate(d.modes[k], r)) ++k;
            if (k < distinct)
                d.modes[k].depth |= r.depth;
            else
                d.modes[distinct++] = r;
        }
        d.modes.Resize(distinct, 0);
    }
    return 0;
}

void DisposeDisplays(Array<Display>& displays) { displays.Dispose(); }

UInt8 ResetDisplays(Array<Display>& displays)
{
    UInt8 all = 1;
    for (UInt32 i = displays.Size(); i-- > 0;)
        if (!displays[i].ResetMode()) all = 0;
    return all;
}

mac::CGDirectDisplayID DeviceToDisplay(mac::GDHandle device)
{
    if (!device) return 0;  // not the display that has no device
    for (UInt32 i = mainDISPLAY.Size(); i-- > 0;)
        if (mainDISPLAY[i].device == device) return mainDISPLAY[i].display;
    return 0;
}

mac::GDHandle DisplayToDevice(mac::CGDirectDisplayID display)
{
    for (UInt32 i = mainDISPLAY.Size(); i-- > 0;)
        if (mainDISPLAY[i].display == display) return mainDISPLAY[i].device;
    return nullptr;
}

void CaptureDisplay()
{
    if (mac::CGDirectDisplayID id = DeviceToDisplay(mainDEVICE)) mac::DisplayCapture(id);
}

void ReleaseDisplay()
{
    if (mac::CGDirectDisplayID id = DeviceToDisplay(mainDEVICE)) mac::DisplayRelease(id);
}

void SuspendDisplay() { FullScreenMode(false); }
void ResumeDisplay() { FullScreenMode(mainPREFS.FullScreen() != 0); }

double AbsoluteToSeconds(mac::UnsignedWide t)
{
    UInt64 ns = (UInt64(t.hi) << 32) | t.lo;
    return double(ns) * 1e-9;
}

mac::UnsignedWide SecondsToAbsolute(double seconds)
{
    double ns = seconds * 1e9;
    UInt64 v = ns <= 0.0 ? 0 : (ns >= 18446744073709551615.0 ? ~UInt64(0) : UInt64(ns));
    return mac::UnsignedWide{UInt32(v >> 32), UInt32(v)};
}

// ---------------------------------------------------------------------------
// The VBL task

void Display::InstallVBLTask(VBLProc proc)
{
    if (vblInstalled) return;
    vblInstalled = 1;
    vblProc.store(proc);
    vblTaskID = nullptr;
    vblState.store(kVBLRunning);

    mac::DisplayModeInfo info{};
    Resolution current{};
    UInt32 rate = 0;
    if (mac::DisplayCurrentMode(display, &info) == mac::kCGErrorSuccess &&
        ExtractModeDictionaryInfo(info, &current) == 0)
        rate = current.refresh >> 16;

    if (rate != 0) {
        vblState.store(kVBLStarting);
        try {
            vblTaskID = new std::thread(MPTaskProcedure, this);
        } catch (const std::system_error& e) {
            vblState.store(kVBLRunning);
            ErrorDialog("Unable to initialize vbl tasks"_p, short(e.code().value()), 0, 1);
            return;
        }
        // The task reports how its start went before the check below.
        while (vblState.load() == kVBLStarting) std::this_thread::yield();
    } else {
        vblTimerStop.store(false);
        try {
            vblTimerTask = new std::thread(TimerTask, this);
        } catch (const std::system_error& e) {
            ErrorDialog("Unable to initialize vbl tasks"_p, short(e.code().value()), 0, 1);
            return;
        }
    }
    if (SInt32 state = vblState.load(); state != kVBLRunning)
        ErrorDialog("A problem occurred during a vbl task"_p, short(state), 0, 1);
}

void Display::RemoveVBLTask()
{
    if (!vblInstalled) return;
    if (vblTaskID) {
        SInt32 running = kVBLRunning;
        if (vblState.compare_exchange_strong(running, kVBLStop))
            while (vblState.load() == kVBLStop) std::this_thread::yield();
        vblTaskID->join();
        delete vblTaskID;
        vblTaskID = nullptr;
    }
    if (vblTimerTask) {
        vblTimerStop.store(true);
        vblTimerTask->join();
        delete vblTimerTask;
        vblTimerTask = nullptr;
    }
    vblProc.store(nullptr);
    vblInstalled = 0;
}

Display::~Display() { RemoveVBLTask(); }

// ---------------------------------------------------------------------------
// Dialogs

void DepthDescription(SInt16 depth, unsigned char* text)
{
    if (depth > 8)
        FormatP(text, 255, "%d bit color", int(depth));
    else
        FormatP(text, 255, "%ld colors/grays", depth >= 0 ? 1L << depth : 0L);
}

void DisplayErrorDialog(SInt16 width, SInt16 height, SInt16 depth)
{
    mac::SysBeep(30);
    Str255 w, h, d;
    FormatP(w, 255, "%d", int(width));
    FormatP(h, 255, "%d", int(height));
    DepthDescription(depth, d);
    ParamText_(APPL.name, w, h, d);
    mac::ShowCursor();
    AlertDialog("Sorry, ^0 requires a monitor at least ^1x^2 capable of displaying ^3."_p, ""_p, "OK"_p);
    mac::HideCursor();
    // The program could not run: it ends as after a fatal error, with a
    // failure status, not as a normal quit.
    errorShutdown = 1;
    Shutdown(false);
}

UInt8 DisplayAskDialog(SInt16 width, SInt16 height)
{
    Str255 w, h;
    FormatP(w, 255, "%d", int(width));
    FormatP(h, 255, "%d", int(height));
    ParamText_(APPL.name, w, h, nullptr);
    switch (monitorMODE) {
    case 0:
        return 1;
    case 1:
        return ConfirmDialog(
                   "^0 will look better displayed at a resolution of ^1x^2.  Is it OK to change?"_p, 0) ==
               kDialogOK;
    default:
        return 0;
    }
}

UInt8 DisplayConfirmDialog(Display* display)
{
    if (!display) return 0;
    SInt32 index = -1;
    if (display->GetMode(&index, nullptr) == 0 || index < 0) return 0;
    if (display->modes[UInt32(index)].safe) return 1;
    SetGammaTable(curResGAMMA, nullptr);
    return ConfirmDialog("The settings for your monitor have been changed.  Click OK to confirm that the monitor is "
                         "displayed correctly.  Click Cancel or wait 10 seconds to revert to the previous settings."_p,
                         0) == kDialogOK;
}
