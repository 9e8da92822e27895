// The engine preferences: one property-list file, APPL.prefsName + ".plist",
// in the per-user preferences folder. The engine owns the display keys
// ("Monitor Mode", "Full Screen", "Graphics Mode"), the audio quality record
// ("Audio Prefs") and a dormant "Online Prefs" dictionary; the game keeps its
// own keys at the root through the NewCustomPrefs, LoadCustomPrefs and
// SaveCustomPrefs hooks.
//
// Every writer loads the file's current tree first and changes only its own
// keys, so keys written by others survive. Each save replaces the file whole
// through the file layer (temporary file, then rename), so a failed save, which
// is reported, leaves the old file whole. A damaged file is read as far as it
// goes: a missing key or a key of the wrong kind keeps the value the program
// holds, a number outside its range is brought into it (volumes 0..256, sample
// size 8 or 16, a rate of 22050 or 44100 Hz, 2, 4, 6 or 8 voices, monitor
// mode 0..2); nothing about it is fatal.
#pragma once

#include "engine/core/Files.h"
#include "engine/sound/AudioPrefs.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class PlistTag;
struct SndCommand2;
struct DAZAVavu;
namespace mac {
struct EventRecord;
struct ControlRecord;
using ControlRef = ControlRecord*;
}  // namespace mac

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

// The audio quality record (AudioPrefs, audioPREFS) is the mixers' own
// (engine/sound/AudioPrefs); these preferences load and save it.

// Monitor modes: change without asking, ask, never change.
constexpr SInt8 kMonitorSwitch = 0;
constexpr SInt8 kMonitorAsk = 1;
constexpr SInt8 kMonitorNever = 2;

// A preferences file larger than this is taken as damaged and not read.
constexpr SInt64 kMaxPrefsFileSize = 1 << 20;

extern MainPrefs mainPREFS;
extern SInt8 monitorMODE;
extern UInt8 prefsNEW;      // the preferences file was created during this run
extern UInt8 prefsWARNING;  // the locked-volume warning was shown
extern FileClass prefsFILE;  // the preferences file, open on its data fork while usable
extern FileClass prefsFOLD;  // the preferences folder
extern UInt8 _prefsLoaded;
extern UInt8 _audioPrefsLoaded;

// Once per run: opens (or creates) the file and reads the engine's keys, the
// audio record and, through LoadCustomPrefs, the game's keys. A second call
// reads nothing. When the file cannot be opened (a locked or read-only place)
// the defaults of a new file are used in memory and nothing is saved.
void LoadPrefs();
// Writes the engine's keys, the online dictionary, the audio record, then the
// SaveCustomPrefs hook. Nothing while the file is not open; nothing either
// when the file cannot be read back (so keys of others are never dropped). A
// failed write is reported once (not fatal) and leaves the file as it was.
void SavePrefs();
// The defaults of a new file, the NewCustomPrefs hook, then SavePrefs.
void NewPrefs();
// Finds the preferences folder into `folder`; fatal when there is none.
void FindPrefsFolder(FileClass* folder);
// Finds, or creates, and opens the file. A locked or write-protected place
// leaves it closed; any other failure is fatal.
void OpenPrefsFile();
// Warns once per run when the file lies on a locked volume.
void CheckPrefsLockedVolume();

// The dormant online settings: the "Online Prefs" dictionary holds nothing.
void LoadOnlinePrefs(PlistTag& root);
void SaveOnlinePrefs();
void NewOnlinePrefs();

// Around a music-mixer change: stop every playing music object, noting which
// played (audioVars.musicWasPlaying); play those again, looping.
void StopActiveMusic();
void StartActiveMusic();

// Loads the preferences file's tree into root. False when the file is not
// open or could not be read; a file that holds no property list gives true and
// an empty tree. *whole (when given) tells whether the file was read whole:
// within its size limit, a property list, not cut short, and holding no key
// nobody knows (a key name damaged on the disk). Such keys are left out of
// root, so that no save writes them back.
bool LoadPrefsTree(PlistTag& root, bool* whole = nullptr);

// Writes root over the preferences file, unless the file already holds that
// very text as this program last read or wrote it: then nothing is written
// nor flushed to the disk. The write's result, which the caller reports.
OSErr WritePrefsTree(PlistTag& root);

// For tests: closes the file and goes back to the state before LoadPrefs.
void ResetPrefsForTesting();

// --- The preferences dialogs ---------------------------------------------------
// Windows "Main Prefs" and "Audio Settings" of the engine nib, run modally.

// The preferences dialog: full screen, graphics mode, and buttons to the
// input devices, the audio settings and (when the application record offers
// them) the online, game and keyboard settings. The argument is not used.
// OK stores and saves the two values (the monitor mode stays as it was);
// "Quit", or a download link followed without a game window, ends the
// program. The command that ended it, or 0 when the window cannot be run.
UInt32 MainPrefsDialog(SInt16 pane);
// The audio settings, as a sheet on `parent` when given: sound and music on
// or off with their volumes (slider and percentage field), the number of
// voices, and the test sound. OK saves; Cancel goes back to the values of the
// opening, also those changed live. The command that ended it (0 when the
// window cannot be run).
UInt32 AudioPrefsDialog(mac::WindowRef parent);
// The dormant online settings: no caller; nothing is shown; 'not!'.
UInt32 OnlinePrefsDialog(mac::WindowRef parent);

// The dialogs' windows with their controls set up and their handlers
// installed (hidden, not run): for the dialogs and for tests. Null when the
// nib window is missing; dispose with DisposePrefsWindow.
mac::WindowRef NewMainPrefsWindow();
mac::WindowRef NewAudioPrefsWindow();
void DisposePrefsWindow(mac::WindowRef window);

// Volumes as the dialog shows them: volume x 100 / 256, and back to the
// smallest volume that shows as that percentage.
SInt16 VolumeToPercent(SInt16 volume);
SInt16 PercentToVolume(SInt16 percent);

// The audio settings' test sound, loaded while the dialog is open.
extern SndCommand2 testSnd;
// The test song of an older audio dialog; nothing loads it in this game.
extern DAZAVavu testSong;

// Pieces of the older audio dialog, kept without a caller.
// Rebuilds both mixers, compacts the instruments, reloads the test sound and
// the test song's instruments (from the engine's resource file) and plays the
// test song looping.
void ReloadAudioTests();
// Unchecks the control of the current preset (controls[preset - 1]) and sets
// the preset to none.
void DeselectPreset(mac::ControlRef* controls);
// The older dialog's key filter: Return or Enter flash and choose the OK
// button ('ok  ', item 1), Escape or Command-period the Cancel button
// ('not!', item 2), each flashed for 8 ticks. True when it chose one.
Boolean AudioPrefsFilter(mac::WindowRef dialog, mac::EventRecord* event, SInt16* itemHit);

// The preferences window grows this much for each optional button.
constexpr SInt16 kPrefsButtonWidth = 64;
