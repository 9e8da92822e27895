// The engine preferences: the display keys and the audio quality record. This
// build keeps them in memory only: LoadPrefs gives the defaults of a new
// preferences file; no file is read or written yet.
#pragma once

#include "platform/MacTypes.h"

struct MainPrefs {
    UInt8 fullScreen;    // run full screen
    UInt8 graphicsMode;  // 0 draw into the back buffer, 1 upload tiles from memory

    UInt8 FullScreen() const { return fullScreen; }
    void SetFullScreen(UInt8 on) { fullScreen = on ? 1 : 0; }
    UInt8 GraphicsMode() const { return graphicsMode; }
    void SetGraphicsMode(UInt8 mode) { graphicsMode = mode ? 1 : 0; }
    // How a display-mode change is agreed (monitorMODE).
    SInt8 MonitorMode() const;
};

// The audio quality record the mixers read.
struct AudioPrefs {
    UInt8 soundOn;
    UInt8 musicOn;
    SInt16 soundVol;  // 0..256
    SInt16 musicVol;  // 0..256
    UInt8 sampSize;   // 8 or 16
    UInt32 sampRate;  // 16.16 fixed point
    UInt8 stereo;
    SInt8 preset;     // 0 = none
    UInt8 numChans;   // 2, 4, 6 or 8
    UInt8 interpFilter;
    UInt8 smoothFilter;
    UInt8 soundEchos;
    UInt8 musicEchos;
    UInt8 fakeStereo;
    UInt8 hwStereo;
    UInt8 hw16Bit;
    UInt32 hwRate;
    UInt8 mixerMode;  // 0 8-bit mono, 1 8-bit stereo, 2 16-bit mono, 3 16-bit stereo
    UInt8 initialized;

    // The defaults of a new preferences file.
    void New();
    // Derives the device abilities and the mixer mode; sets `initialized`.
    void Init();
};

constexpr UInt32 kRate44100 = 0xAC440000u;
constexpr UInt32 kRate22050 = 0x56220000u;

// Monitor modes: change without asking, ask, never change.
constexpr SInt8 kMonitorSwitch = 0;
constexpr SInt8 kMonitorAsk = 1;
constexpr SInt8 kMonitorNever = 2;

extern MainPrefs mainPREFS;
extern AudioPrefs audioPREFS;
extern SInt8 monitorMODE;
extern UInt8 prefsNEW;  // the preferences were created during this run

// Once per run: the defaults of a new file (no file yet), then the
// LoadCustomPrefs hook. Later calls do nothing.
void LoadPrefs();
// Nothing to write yet: only the SaveCustomPrefs hook.
void SavePrefs();
// Defaults: monitor mode "ask", full screen on, graphics mode 0, the audio
// defaults; then the NewCustomPrefs hook.
void NewPrefs();

// For tests: back to the state before LoadPrefs.
void ResetPrefsForTesting();
