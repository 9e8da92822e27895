#include "engine/app/Gamma.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/gfx/ColorTables.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Displays.h"
#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/core/Version.h"
#include "platform/Displays.h"
#include "platform/Memory.h"
#include "platform/Windows.h"

GammaHandle currentGAMMA = nullptr;
GammaHandle fadeGAMMA = nullptr;
GammaHandle tempGAMMA = nullptr;
GammaHandle origGAMMA = nullptr;
UInt8 gammaFadingINITED = 0;
float curGamma[3][kGammaEntries];
UInt32 curGammaCount = 0;

mac::CTabHandle currentCLUT = nullptr;
mac::CTabHandle fadeCLUT = nullptr;
mac::CTabHandle tempCLUT = nullptr;
mac::CTabHandle origCLUT = nullptr;
UInt8 clutFadingINITED = 0;

namespace {

constexpr SInt32 kGammaFloats = 3 * kGammaEntries;

float* Floats(GammaHandle t) { return (*t)->red; }  // the 768 entries in a row

mac::GDHandle DeviceOrMain(mac::GDHandle device)
{
    if (device) return device;
    return mainDEVICE ? mainDEVICE : mac::GetMainDevice();
}

GammaHandle NewLockedGamma()
{
    auto t = reinterpret_cast<GammaHandle>(mac::NewHandleClear(sizeof(GammaTable)));
    if (t) {
        mac::HNoPurge(reinterpret_cast<Handle>(t));
        mac::HLock(reinterpret_cast<Handle>(t));
    }
    return t;
}

mac::CTabHandle NewLockedCTable()
{
    mac::CTabHandle t = nullptr;
    NewCTable(&t);
    if (t) {
        mac::HNoPurge(reinterpret_cast<Handle>(t));
        mac::HLock(reinterpret_cast<Handle>(t));
    }
    return t;
}

void DisposeCLUT(mac::CTabHandle* t)
{
    if (*t) mac::DisposeCTable(*t);
    *t = nullptr;
}

SInt32 EntryCount(mac::CTabHandle t) { return t ? SInt32((*t)->ctSize) + 1 : 0; }

// Presents a colour-table step: the window shows currentCLUT on its next
// frame.
void ShowScreenTable(mac::CTabHandle table)
{
    CopyCTable(table, currentCLUT);
    if (APPL.gameWindow) FlushToScreen();
}

}  // namespace

// ---------------------------------------------------------------------------
// Start and end

void InitFading()
{
    if (!clutFadingINITED) {
        currentCLUT = NewLockedCTable();
        fadeCLUT = NewLockedCTable();
        tempCLUT = NewLockedCTable();
        origCLUT = NewLockedCTable();
        if (currentCLUT && fadeCLUT && tempCLUT && origCLUT) {
            mac::CTabHandle orig = GetOrigCTable();
            if (orig && orig != origCLUT) CopyCTable(orig, origCLUT);
            CopyCTable(origCLUT, currentCLUT);
            clutFadingINITED = 1;
        }
    }

    if (InitDisplays(mainDISPLAY) != 0) {
        AlertDialog("Unable to initialize the monitor.  Gamma fading will not be available."_p, ""_p, "OK"_p);
        return;
    }
    // The main device must be one of the displays' screen devices.
    mac::GDHandle device = DeviceOrMain(nullptr);
    mac::CGDirectDisplayID display = DeviceToDisplay(device);
    if (!display) {
        AlertDialog("Unable to set the gamma of the monitor.  Gamma fading will not be available."_p, ""_p, "OK"_p);
        return;
    }
    if (gammaFadingINITED) return;

    currentGAMMA = NewLockedGamma();
    fadeGAMMA = NewLockedGamma();
    tempGAMMA = NewLockedGamma();
    origGAMMA = NewLockedGamma();
    if (!currentGAMMA || !fadeGAMMA || !tempGAMMA || !origGAMMA) {
        ErrorDialog(kMemoryErrorMessage, "InitFading()"_p, 0, 1);
        return;
    }
    gammaFadingINITED = 1;

    // The display's table as it is now (read in every mode: the start-up
    // table is what every fade goes back to).
    UInt32 count = 0;
    if (mac::GetDisplayTransferByTable(display, kGammaEntries, curGamma[0], curGamma[1], curGamma[2], &count) !=
            mac::kCGErrorSuccess ||
        count < 1) {
        AlertDialog("Could not get the monitor's gamma table."_p, ""_p, "OK"_p);
        DisposeFading();
        return;
    }
    curGammaCount = std::min<UInt32>(count, kGammaEntries);

    OSErr err = GetDeviceGammaTable(currentGAMMA, device);
    if (err != mac::noErr) {
        Str255 code;
        code[0] = UInt8(std::snprintf(reinterpret_cast<char*>(code + 1), 254, "%d", int(err)));
        AlertDialog("Could not get the monitor's gamma table."_p, code, "OK"_p);
        DisposeFading();
        return;
    }
    CopyGTable(currentGAMMA, fadeGAMMA);
    CopyGTable(currentGAMMA, tempGAMMA);
    CopyGTable(currentGAMMA, origGAMMA);
}

void DisposeFading()
{
    DisposeCLUT(&currentCLUT);
    DisposeCLUT(&fadeCLUT);
    DisposeCLUT(&tempCLUT);
    DisposeCLUT(&origCLUT);
    clutFadingINITED = 0;

    if (gammaFadingINITED) {
        if (APPL.gameWindow) SetGammaTable(origGAMMA, nullptr);
        DisposeGTable(&currentGAMMA);
        DisposeGTable(&fadeGAMMA);
        DisposeGTable(&tempGAMMA);
        DisposeGTable(&origGAMMA);
        gammaFadingINITED = 0;
    }
}

// ---------------------------------------------------------------------------
// Gamma fades

void FadeGammaTable(GammaHandle target, SInt16 steps, mac::GDHandle device)
{
    if (!gammaFadingINITED) return;
    if (!target) target = origGAMMA;
    CopyGTable(target, tempGAMMA);
    GetDeviceGammaTable(fadeGAMMA, device);

    if (steps != 0) {
        // The display's table shows only on the frames the program presents
        // in full screen: in a window it is never written (SetDeviceGammaTable
        // keeps it for the engine alone), and before the program has a window
        // there is no frame to show it on (the start's fade to black comes
        // before the first). The steps between would show nothing then, so
        // the fade goes straight to its end rather than wait a tick a step.
        if (IsFullScreen() && mac::FrontWindow()) {
            float delta[kGammaFloats];
            const float* to = Floats(tempGAMMA);
            const float* from = Floats(fadeGAMMA);
            for (SInt32 i = 0; i < kGammaFloats; ++i) delta[i] = (to[i] - from[i]) / float(steps);
            for (SInt16 k = 1; k < steps; ++k) {
                StartTicks();
                float* f = Floats(fadeGAMMA);
                for (SInt32 i = 0; i < kGammaFloats; ++i) f[i] += delta[i];
                SetDeviceGammaTable(fadeGAMMA, device);
                WaitTicks(1);
            }
        }
        SetDeviceGammaTable(tempGAMMA, device);
    }
    CopyGTable(tempGAMMA, currentGAMMA);
}

void FadeGammaColor(const mac::RGBColor* colour, SInt16 steps, mac::GDHandle device)
{
    if (!gammaFadingINITED) return;
    const mac::RGBColor c = colour ? *colour : mac::RGBColor{0, 0, 0};
    const float r = float(c.red) / 65535.0f, g = float(c.green) / 65535.0f, b = float(c.blue) / 65535.0f;
    std::fill_n((*fadeGAMMA)->red, kGammaEntries, r);
    std::fill_n((*fadeGAMMA)->green, kGammaEntries, g);
    std::fill_n((*fadeGAMMA)->blue, kGammaEntries, b);
    FadeGammaTable(fadeGAMMA, steps, device);
}

void SetGammaTable(GammaHandle table, mac::GDHandle device) { FadeGammaTable(table, 1, device); }
void SetGammaColor(const mac::RGBColor* colour, mac::GDHandle device) { FadeGammaColor(colour, 1, device); }

void FadeGammaTable_Step(GammaHandle from, GammaHandle to, SInt16 step, SInt16 steps, mac::GDHandle device)
{
    if (!gammaFadingINITED) return;
    if (!from) from = origGAMMA;
    if (!to) to = origGAMMA;
    if (steps != 0) {
        const float* a = Floats(from);
        const float* b = Floats(to);
        float* f = Floats(fadeGAMMA);
        for (SInt32 i = 0; i < kGammaFloats; ++i) f[i] = a[i] + (b[i] - a[i]) * float(step) / float(steps);
        SetDeviceGammaTable(fadeGAMMA, device);
    }
    CopyGTable(fadeGAMMA, currentGAMMA);
}

// ---------------------------------------------------------------------------
// Gamma tables

OSErr NewGTable(GammaHandle* out)
{
    if (!out) return mac::paramErr;
    *out = reinterpret_cast<GammaHandle>(mac::NewHandleClear(sizeof(GammaTable)));
    if (!*out) return mac::memFullErr;
    if (origGAMMA) CopyGTable(origGAMMA, *out);
    return mac::noErr;
}

void DisposeGTable(GammaHandle* table)
{
    if (table && *table) mac::DisposeHandle(reinterpret_cast<Handle>(*table));
    if (table) *table = nullptr;
}

void CopyGTable(GammaHandle source, GammaHandle destination)
{
    if (!source) source = origGAMMA;
    if (!source || !destination || source == destination) return;
    std::memmove(*destination, *source, sizeof(GammaTable));
}

GammaHandle GetOrigGTable() { return origGAMMA; }

void GetGammaTable(GammaHandle out, mac::GDHandle)
{
    if (!gammaFadingINITED) return;
    CopyGTable(currentGAMMA, out);
}

void BuildGTable(GammaHandle table, const mac::RGBColor* tint, float brightness, float contrast)
{
    if (!table) return;
    const mac::RGBColor c = tint ? *tint : mac::RGBColor{65535, 65535, 65535};
    const float b = std::clamp(brightness, 0.0f, 1.0f);
    const float k = std::clamp(contrast, 0.0f, 1.0f);
    const float offset = b * (1.0f - k) / 2.0f;
    const UInt16 components[3] = {c.red, c.green, c.blue};
    float* channels[3] = {(*table)->red, (*table)->green, (*table)->blue};
    for (int ch = 0; ch < 3; ++ch) {
        const float slope = (float(components[ch]) / 65535.0f) * b * k;
        for (SInt32 i = 0; i < kGammaEntries; ++i) channels[ch][i] = float(i) * slope / 255.0f + offset;
    }
}

// ---------------------------------------------------------------------------
// The display's table

OSErr GetDeviceGammaTable(GammaHandle table, mac::GDHandle)
{
    if (!gammaFadingINITED) return -1;
    if (!table) return mac::paramErr;
    float* channels[3] = {(*table)->red, (*table)->green, (*table)->blue};
    for (int ch = 0; ch < 3; ++ch) {
        if (curGammaCount == UInt32(kGammaEntries))
            std::copy_n(curGamma[ch], kGammaEntries, channels[ch]);
        else
            InterpolateFloats(curGamma[ch], channels[ch], SInt32(curGammaCount), kGammaEntries);
    }
    return mac::noErr;
}

OSErr SetDeviceGammaTable(GammaHandle table, mac::GDHandle device)
{
    if (!gammaFadingINITED) return -1;
    if (!table) return mac::paramErr;
    std::copy_n((*table)->red, kGammaEntries, curGamma[0]);
    std::copy_n((*table)->green, kGammaEntries, curGamma[1]);
    std::copy_n((*table)->blue, kGammaEntries, curGamma[2]);
    curGammaCount = kGammaEntries;
    if (IsFullScreen())
        return OSErr(mac::SetDisplayTransferByTable(DeviceToDisplay(DeviceOrMain(device)), kGammaEntries,
                                                    (*table)->red, (*table)->green, (*table)->blue));
    CopyGTable(table, currentGAMMA);
    return mac::noErr;
}

// ---------------------------------------------------------------------------
// Colour-table fades. No device of this build shows indexed colour, so the
// tables are only kept (and, in a window, presented through currentCLUT);
// nothing is ever written to a device.

void FadeScreenTable(mac::CTabHandle target, SInt16 steps, mac::GDHandle device)
{
    if (!clutFadingINITED || !target) return;
    short depth = 0;
    GetMonitorMode(DeviceOrMain(device), &depth, nullptr);
    if (depth == 0 || depth > 8) {  // a device without a pixmap is the true-colour screen
        CopyCTable(target, currentCLUT);
        return;
    }
    CopyCTable(target, tempCLUT);
    CopyCTable(currentCLUT, fadeCLUT);
    if (steps != 0 && steps != 1) {
        const SInt32 n = std::min(EntryCount(tempCLUT), EntryCount(fadeCLUT));
        struct Delta {
            SInt32 r, g, b;
        };
        Delta* delta = new Delta[std::size_t(n)];
        for (SInt32 i = 0; i < n; ++i) {
            const mac::RGBColor& to = (*tempCLUT)->ctTable[i].rgb;
            const mac::RGBColor& from = (*fadeCLUT)->ctTable[i].rgb;
            delta[i] = Delta{(SInt32(to.red) - from.red) / steps, (SInt32(to.green) - from.green) / steps,
                             (SInt32(to.blue) - from.blue) / steps};
        }
        for (SInt16 k = 1; k < steps; ++k) {
            StartTicks();
            for (SInt32 i = 0; i < n; ++i) {
                mac::RGBColor& c = (*fadeCLUT)->ctTable[i].rgb;
                c.red = UInt16(c.red + delta[i].r);
                c.green = UInt16(c.green + delta[i].g);
                c.blue = UInt16(c.blue + delta[i].b);
            }
            ShowScreenTable(fadeCLUT);
            WaitTicks(1);
        }
        delete[] delta;
    }
    if (steps != 0) ShowScreenTable(tempCLUT);
    CopyCTable(tempCLUT, currentCLUT);
}

void FadeScreenColor(const mac::RGBColor* colour, SInt16 steps, mac::GDHandle device)
{
    if (!clutFadingINITED || !fadeCLUT) {
        ErrorDialog("FadeScreenColor():  fadeCLUT is nil."_p, ""_p, 0, 1);
        return;
    }
    if (EntryCount(fadeCLUT) != 256) {
        ErrorDialog("FadeScreenColor():  fadeCLUT.ctSize is invalid."_p, short(EntryCount(fadeCLUT)), 0, 1);
        return;
    }
    const mac::RGBColor c = colour ? *colour : mac::RGBColor{0, 0, 0};
    for (SInt32 i = 0; i < 256; ++i) (*fadeCLUT)->ctTable[i].rgb = c;
    FadeScreenTable(fadeCLUT, steps, device);
}

void SetScreenTable(mac::CTabHandle table, mac::GDHandle device) { FadeScreenTable(table, 1, device); }
void SetScreenColor(const mac::RGBColor* colour, mac::GDHandle device) { FadeScreenColor(colour, 1, device); }

void FadeScreenTable_Step(mac::CTabHandle, mac::CTabHandle, SInt16, SInt16, mac::GDHandle) {}

void GetScreenTable(mac::CTabHandle out, mac::GDHandle)
{
    if (clutFadingINITED && out) CopyCTable(currentCLUT, out);
}

mac::CTabHandle GetOrigCTable()
{
    mac::GDHandle device = DeviceOrMain(nullptr);
    short depth = 0;
    GetMonitorMode(device, &depth, nullptr);
    if (depth == 0 || depth > 8) return origCLUT;
    mac::PixMapHandle pm = (*device)->gdPMap;
    return (pm && (*pm)->pmTable) ? (*pm)->pmTable : origCLUT;
}

// ---------------------------------------------------------------------------

void InterpolateFloats(const float* src, float* dst, SInt32 n, SInt32 m)
{
    if (src == dst || !dst || m < 1) return;
    if (n < 1 || !src) {
        std::fill_n(dst, m, 0.0f);
        return;
    }
    if (n == m) {
        std::copy_n(src, n, dst);
        return;
    }
    if (m == 1) {
        dst[0] = src[0];
        return;
    }
    const double s = double(n - 1) / double(m - 1);
    for (SInt32 i = 0; i < m; ++i) {
        const double x = double(i) * s;
        SInt32 lo = std::min<SInt32>(SInt32(std::floor(x)), n - 1);
        SInt32 hi = std::min<SInt32>(SInt32(std::ceil(x)), n - 1);
        dst[i] = src[lo] + (src[hi] - src[lo]) * float(x - std::floor(x));
    }
}
