// The audio quality record the mixers read, kept in the engine preferences
// (engine/app/Prefs loads, saves and reverts it).
#pragma once

#include "platform/MacTypes.h"

// The audio quality record the mixers read. The first fourteen fields are
// stored in the "Audio Prefs" dictionary; the rest describe the output device
// and the mixer mode derived from them.
struct AudioPrefs {
    UInt8 soundOn;       // "Sound On"
    UInt8 musicOn;       // "Music On"
    SInt16 soundVol;     // "Sound Volume", 0..256
    SInt16 musicVol;     // "Music Volume", 0..256
    UInt8 sampSize;      // "Sample Size", 8 or 16
    UInt32 sampRate;     // "Sample Rate", 16.16 fixed point, stored as a signed decimal
    UInt8 stereo;        // "Stereo"
    SInt8 preset;        // "Preset", 0 = none
    UInt8 numChans;      // "Num Channels", effect voices: 2, 4, 6 or 8
    UInt8 interpFilter;  // "Interpolation"
    UInt8 smoothFilter;  // "Smoothing"
    UInt8 soundEchos;    // "Sound Echos"
    UInt8 musicEchos;    // "Music Echos"
    UInt8 fakeStereo;    // "Fake Stereo"
    UInt8 hwStereo;      // the output has two channels
    UInt8 hw16Bit;       // the output takes 16-bit samples
    UInt32 hwRate;       // 44100 Hz when the output runs at 44100 Hz, else 22050 Hz
    UInt8 mixerMode;     // 0 8-bit mono, 1 8-bit stereo, 2 16-bit mono, 3 16-bit stereo
    UInt8 initialized;   // Init has run; sounds may be loaded

    // The defaults of a new file; saved when the file is open; then CheckSupport.
    void New();
    // Once: the stored keys (when the file is open and holds them), then
    // CheckSupport, Init and Backup. Later calls read nothing.
    void Load();
    // Writes the fourteen keys into "Audio Prefs" (file open only), then Backup.
    void Save();
    // Keeps a copy of the fourteen stored fields for Revert.
    void Backup();
    // The fourteen fields from the copy, then CheckSupport and Init.
    void Revert();
    // The mixer mode from the sample size and stereo; sets `initialized`.
    void Init();
    // Reads the output's abilities and lowers the settings to fit them.
    void CheckSupport();
};

constexpr UInt32 kRate44100 = 0xAC440000u;
constexpr UInt32 kRate22050 = 0x56220000u;

extern AudioPrefs audioPREFS;
