#include "engine/Prefs.h"

#include "engine/Appl.h"

MainPrefs mainPREFS{0, 0};
AudioPrefs audioPREFS{};
SInt8 monitorMODE = 0;
UInt8 prefsNEW = 0;

namespace {
UInt8 prefsLoaded = 0;
}

SInt8 MainPrefs::MonitorMode() const { return monitorMODE; }

void AudioPrefs::New()
{
    soundOn = 1;
    musicOn = 1;
    soundVol = 192;
    musicVol = 192;
    sampSize = 16;
    sampRate = kRate44100;
    stereo = 1;
    preset = 4;
    numChans = 8;
    interpFilter = 1;
    smoothFilter = 0;
    soundEchos = 1;
    musicEchos = 1;
    fakeStereo = 0;
}

void AudioPrefs::Init()
{
    // The output is taken as 16-bit stereo at 44100 Hz.
    hwStereo = 1;
    hw16Bit = 1;
    hwRate = kRate44100;
    mixerMode = UInt8((hw16Bit && sampSize == 16 ? 2 : 0) + (hwStereo && stereo ? 1 : 0));
    initialized = 1;
}

void NewPrefs()
{
    monitorMODE = kMonitorAsk;
    mainPREFS.SetFullScreen(1);
    mainPREFS.SetGraphicsMode(0);
    audioPREFS.New();
    prefsNEW = 1;
    APPL.NewCustomPrefs();
}

void LoadPrefs()
{
    if (prefsLoaded) return;
    prefsLoaded = 1;
    NewPrefs();
    audioPREFS.Init();
    APPL.LoadCustomPrefs();
}

void SavePrefs() { APPL.SaveCustomPrefs(); }

void ResetPrefsForTesting()
{
    prefsLoaded = 0;
    prefsNEW = 0;
    monitorMODE = 0;
    mainPREFS = MainPrefs{0, 0};
    audioPREFS = AudioPrefs{};
}
