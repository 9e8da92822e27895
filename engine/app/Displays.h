// The engine's picture of the machine's displays: each display's graphics
// device, the distinct video modes it offers and its mode at start-up;
// choosing a mode for the game's size and depth; mode switching (the display
// services never really switch here); and the VBL task, a procedure run once
// per screen refresh on a thread of its own, kept in step with the display's
// (simulated) beam, or every 16 ms when the display reports no refresh rate.
//
// Only the Mac OS X behaviour exists: the program refuses older systems.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Templates.h"
#include "platform/Displays.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct GammaTable;

// One video mode.
struct Resolution {
    UInt32 mode;     // the mode's number in the display services
    UInt32 refresh;  // 16.16 hertz; 0 when the display reports none
    UInt32 width;
    UInt32 height;
    UInt32 depth;  // in a display's list: the OR of every depth offered (a mask)
    UInt16 flags;  // 1 stretched, 2 needs panning, 4 interlaced
    UInt8 safe;
    Str31 name;  // "%i x %i, %1.1f Hz" or "%i x %i"
};

// Mode flags of Resolution::flags.
constexpr UInt16 kResolutionStretched = 1;
constexpr UInt16 kResolutionPanning = 2;
constexpr UInt16 kResolutionInterlaced = 4;

// VBL handshake values (vblState): 0 running, -1 asked to stop, 1 starting
// (the task has not read its mode yet); any other value is the task's start
// error.
constexpr SInt32 kVBLRunning = 0;
constexpr SInt32 kVBLStop = -1;
constexpr SInt32 kVBLStarting = 1;

// One physical display. Holds threads and atomics: never copied (the display
// array is only sized from empty or emptied).
struct Display {
    using VBLProc = void (*)();

    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    // Chooses a mode at least width x height x refresh offering a depth of at
    // least `depth`: the nearest depth, then the smallest covering size, then
    // the lowest rate (later modes win ties). Returns the depth to use, 0
    // when none qualifies; *index (when given) receives the mode's index or
    // -1. The last argument is not used.
    SInt32 FindMode(SInt32* index, SInt32 depth, SInt32 width, SInt32 height, UInt32 refresh, SInt32 unused = 0);
    // The current depth and the index of the current mode in `modes`; 0 when
    // the current mode cannot be read or is not listed. *gray receives 0.
    SInt32 GetMode(SInt32* index, UInt8* gray);
    // 1 (and `switched` set) when the display services switched to the mode.
    UInt8 SwitchMode(const mac::DisplayModeInfo* mode);
    // (spare) Switches to listed mode `index` (-1: the current one) at the
    // depth in the low 8 bits of depthFlags; 1 on success.
    UInt8 SetMode(SInt32 depthFlags, SInt32 index);
    // (spare) Back to the start-up mode.
    UInt8 ResetMode();
    // The display's rectangle in global coordinates.
    Rect Bounds();

    // Starts and stops the VBL task; nothing when already in the wanted state.
    // RemoveVBLTask returns only once the task has stopped.
    void InstallVBLTask(VBLProc proc);
    void RemoveVBLTask();

    mac::CGDirectDisplayID display = 0;
    mac::GDHandle device = nullptr;
    Array<Resolution> modes;
    UInt8 switched = 0;
    std::vector<mac::DisplayModeInfo> modeList;
    mac::DisplayModeInfo startMode{};
    UInt8 vblInstalled = 0;
    std::thread* vblTimerTask = nullptr;     // the 16 ms timer variant
    std::atomic<bool> vblTimerStop{false};   // asks the timer to stop
    std::atomic<SInt32> vblState{0};         // handshake with the beam-locked task
    std::thread* vblTaskID = nullptr;        // the beam-locked task, nil when none
    std::atomic<VBLProc> vblProc{nullptr};
};

extern Array<Display> mainDISPLAY;
extern UInt8 directDisplayLoaded;
// The gamma table of the current resolution; nothing sets it (null means the
// start-up gamma).
extern GammaTable** curResGAMMA;

// Loads the display services once: 0, or 2 when they are unavailable.
SInt32 InitDisplayAPI();
// (spare)
void DisposeDisplayAPI();
// Builds the display list into an empty array (0 at once otherwise): 0, 2 a
// service failed, 5 a display offers no modes. A display whose current mode
// cannot be read ends the build early with 0.
SInt32 InitDisplays(Array<Display>& displays);
// (spare)
void DisposeDisplays(Array<Display>& displays);
// (spare) Resets every display, last to first; 1 when all succeeded.
UInt8 ResetDisplays(Array<Display>& displays);

// The display of a device (searching mainDISPLAY from the last), 0 if none;
// and the reverse, null if none.
mac::CGDirectDisplayID DeviceToDisplay(mac::GDHandle device);  // 0 for a null device
mac::GDHandle DisplayToDevice(mac::CGDirectDisplayID display);

// (spare) Capture or release the main device's display.
void CaptureDisplay();
void ReleaseDisplay();
// Leave and re-enter full screen on suspend and resume.
void SuspendDisplay();
void ResumeDisplay();

// The smallest power of two from 1 to 256 that is at least depth and set in
// mask; 0 when none (or for depth 0).
UInt32 NextGreaterDepth(UInt32 mask, UInt32 depth);

double AbsoluteToSeconds(mac::UnsignedWide t);
mac::UnsignedWide SecondsToAbsolute(double seconds);

// "Sorry, ^0 requires a monitor at least ^1x^2 capable of displaying ^3." and
// an orderly shut-down (Shutdown(false)); returns only when a test replaced
// the end of the process.
void DisplayErrorDialog(SInt16 width, SInt16 height, SInt16 depth);
// (spare) Whether the display may be switched to width x height, by the
// "Monitor Mode" preference (0 yes, 1 ask, 2 no).
UInt8 DisplayAskDialog(SInt16 width, SInt16 height);
// Whether the user keeps a new mode: yes for a safe mode, else asked with a
// 10-second time-out that answers no.
UInt8 DisplayConfirmDialog(Display* display);
// The text ^3 of DisplayErrorDialog: "16 bit color", "256 colors/grays".
void DepthDescription(SInt16 depth, unsigned char* text);

// Reads a mode description into a record: 0, or 3 when a number is damaged.
SInt32 ExtractModeDictionaryInfo(const mac::DisplayModeInfo& info, Resolution* resolution);
