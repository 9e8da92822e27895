// Display services: the machine's displays, their bounds and video modes (over
// SDL's display and mode lists), capture and mode switching (recorded only:
// the video mode is never switched), a simulated beam position, and the
// display transfer (gamma) table, kept in software.
//
// The transfer table is never handed to the real display, so a crash cannot
// leave the desktop dark: the presenter asks whether it is the identity and,
// when it is not, applies it to each frame as out = offset + scale x in per
// channel (every table the engine builds is linear per channel).
//
// Displays are numbered from 1 in SDL's order (0 is never a display). Tests
// may replace the whole list with fake displays.
#pragma once

#include <vector>

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

namespace mac {

using CGDirectDisplayID = UInt32;
using CGError = SInt32;

constexpr CGError kCGErrorSuccess = 0;
constexpr CGError kCGErrorFailure = 1000;
constexpr CGError kCGErrorIllegalArgument = 1001;
constexpr CGError kCGErrorRangeCheck = 1007;
constexpr CGError kCGErrorNoneAvailable = 1011;

// Mode I/O flags, as the display services report them.
constexpr SInt32 kDisplayModeValidFlag = 1 << 0;
constexpr SInt32 kDisplayModeSafeFlag = 1 << 1;
constexpr SInt32 kDisplayModeInterlacedFlag = 1 << 6;
constexpr SInt32 kDisplayModeSimulscanFlag = 1 << 5;  // needs panning
constexpr SInt32 kDisplayModeStretchedFlag = 1 << 11;

// One mode description. refreshRate is in hertz, 0 when the display reports
// none (a NaN or negative rate is a damaged description).
struct DisplayModeInfo {
    SInt32 mode;
    SInt32 width;
    SInt32 height;
    SInt32 bitsPerPixel;
    SInt32 ioFlags;
    float refreshRate;
};

// A display's rectangle on the desktop, in floating point.
struct DisplayRect {
    double x;
    double y;
    double width;
    double height;
};

// The active displays, at most `max` identifiers (ids may be null to count).
CGError GetActiveDisplayList(UInt32 max, CGDirectDisplayID* ids, UInt32* count);
DisplayRect DisplayBounds(CGDirectDisplayID display);
// The same cut to integers (top = y, left = x, bottom = y + height ...).
Rect DisplayBoundsRect(CGDirectDisplayID display);
// Every mode of the display: each of SDL's sizes and rates at 16 and at 32
// bits per pixel (the engine renders at any depth). An unknown display:
// kCGErrorIllegalArgument; a display without modes: kCGErrorNoneAvailable.
CGError DisplayAvailableModes(CGDirectDisplayID display, std::vector<DisplayModeInfo>* modes);
CGError DisplayCurrentMode(CGDirectDisplayID display, DisplayModeInfo* mode);
// Never switches: succeeds only for the current mode (same size, rate and
// depth), kCGErrorRangeCheck otherwise.
CGError DisplaySwitchToMode(CGDirectDisplayID display, const DisplayModeInfo& mode);
Boolean DisplayIsCaptured(CGDirectDisplayID display);
CGError DisplayCapture(CGDirectDisplayID display);
CGError DisplayRelease(CGDirectDisplayID display);
// The line the beam would be drawing now, from the clock (platform/Time.h)
// and the current mode: lines 0 .. height - 1 are the picture, a few more
// the vertical blank. A display without a rate is taken as 60 Hz.
UInt32 DisplayBeamPosition(CGDirectDisplayID display);

// The transfer table of a display: n entries per channel (the values for
// evenly spaced inputs 0.0 .. 1.0). Get copies at most `capacity` entries of
// each channel and stores the table's size in *count; Set takes 2 to 1024
// entries per channel. The table starts as the identity of 256 entries.
CGError GetDisplayTransferByTable(CGDirectDisplayID display, UInt32 capacity, float* red, float* green, float* blue,
                                  UInt32* count);
CGError SetDisplayTransferByTable(CGDirectDisplayID display, UInt32 n, const float* red, const float* green,
                                  const float* blue);
// For the presenter: whether display 1's table is the identity, and the
// straight line (offset + scale x in) through its first and last entries.
Boolean SoftwareTransferIsIdentity();
void SoftwareTransferLinear(float scale[3], float offset[3]);

// The screen devices: the main device (platform/QuickDraw.h) belongs to the
// first display and its rectangle follows that display's bounds once the
// display list has been read. Null past the last device.
GDHandle GetScreenDevice(UInt32 index);

// Tests: replaces SDL's displays with these (ids 1..n in order). Each fake
// display's transfer table has gammaEntries entries per channel; an empty
// mode list makes DisplayAvailableModes fail; currentReadable false makes
// DisplayCurrentMode fail. An empty vector (or ClearFakeDisplaysForTesting)
// goes back to SDL. Capture and transfer state start fresh either way.
struct FakeDisplay {
    DisplayRect bounds;
    DisplayModeInfo current;
    std::vector<DisplayModeInfo> modes;
    UInt32 gammaEntries = 256;
    bool currentReadable = true;
};
void SetFakeDisplaysForTesting(const std::vector<FakeDisplay>& displays);
void ClearFakeDisplaysForTesting();

}  // namespace mac
