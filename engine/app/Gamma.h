// Whole-screen fades in the display's transfer (gamma) table, and colour-table
// fades for 8-bit screens.
//
// The display table is written only while the game owns the full screen; in
// a window the engine only keeps track of the table it would have set
// (currentGAMMA). The start-up table is read once and put back by
// DisposeFading. Fades step once a tick and end exactly on their target.
//
// A null device means the main screen device in every call.
#pragma once

#include "platform/ColorTables.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

constexpr SInt32 kGammaEntries = 256;

// Output levels 0.0 .. 1.0 for each input level, channel by channel.
struct GammaTable {
    float red[kGammaEntries];
    float green[kGammaEntries];
    float blue[kGammaEntries];
};
static_assert(sizeof(GammaTable) == 3072);
using GammaHandle = GammaTable**;

extern GammaHandle currentGAMMA;  // what the display shows, as far as the engine knows
extern GammaHandle fadeGAMMA;     // the working table of a fade
extern GammaHandle tempGAMMA;     // the target of a fade
extern GammaHandle origGAMMA;     // the display's table at start-up
extern UInt8 gammaFadingINITED;

// The table last read from or written to the display services, and the number
// of valid entries per channel.
extern float curGamma[3][kGammaEntries];
extern UInt32 curGammaCount;

extern mac::CTabHandle currentCLUT;
extern mac::CTabHandle fadeCLUT;
extern mac::CTabHandle tempCLUT;
extern mac::CTabHandle origCLUT;
extern UInt8 clutFadingINITED;

void InitFading();
void DisposeFading();

// Fades the display to target (null: origGAMMA) in `steps` ticks: steps - 1
// intermediate tables one tick apart, then the target itself; 0 steps writes
// nothing. currentGAMMA becomes the target.
void FadeGammaTable(GammaHandle target, SInt16 steps, mac::GDHandle device);
// The same towards flat channels of the colour (component / 65535).
void FadeGammaColor(const mac::RGBColor* colour, SInt16 steps, mac::GDHandle device);
void SetGammaTable(GammaHandle table, mac::GDHandle device);
void SetGammaColor(const mac::RGBColor* colour, mac::GDHandle device);
// (spare) One step of a fade: from + (to - from) x step / steps.
void FadeGammaTable_Step(GammaHandle from, GammaHandle to, SInt16 step, SInt16 steps, mac::GDHandle device);

// A new table holding a copy of origGAMMA; noErr or memFullErr.
OSErr NewGTable(GammaHandle* out);
void DisposeGTable(GammaHandle* table);
// 3072 bytes; a null source means origGAMMA; nothing when both are the same.
void CopyGTable(GammaHandle source, GammaHandle destination);
GammaHandle GetOrigGTable();
// Copies currentGAMMA out.
void GetGammaTable(GammaHandle out, mac::GDHandle device);
// Entry i = i x k / 255 + offset per channel, k = (component / 65535) x b x c,
// offset = b x (1 - c) / 2; brightness and contrast clamped to 0..1; a null
// tint is white.
void BuildGTable(GammaHandle table, const mac::RGBColor* tint, float brightness, float contrast);

// Read and write the display's table; 0 on success.
OSErr GetDeviceGammaTable(GammaHandle table, mac::GDHandle device);
OSErr SetDeviceGammaTable(GammaHandle table, mac::GDHandle device);

// Colour-table fades (8-bit screens; a direct-colour device only keeps
// currentCLUT).
void FadeScreenTable(mac::CTabHandle target, SInt16 steps, mac::GDHandle device);
void FadeScreenColor(const mac::RGBColor* colour, SInt16 steps, mac::GDHandle device);
void SetScreenTable(mac::CTabHandle table, mac::GDHandle device);
void SetScreenColor(const mac::RGBColor* colour, mac::GDHandle device);
// (spare) Does nothing.
void FadeScreenTable_Step(mac::CTabHandle from, mac::CTabHandle to, SInt16 step, SInt16 steps, mac::GDHandle device);
// Copies currentCLUT out.
void GetScreenTable(mac::CTabHandle out, mac::GDHandle device);
// The screen's start-up colour table: origCLUT for a direct-colour main
// device, else the main device's own table.
mac::CTabHandle GetOrigCTable();

// Resamples n values to m: linear interpolation between neighbours, the ends
// kept. n < 1 gives m zeros; nothing when src and dst are the same array.
void InterpolateFloats(const float* src, float* dst, SInt32 n, SInt32 m);
