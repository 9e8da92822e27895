// Demo files: the demos folder, the demo in use, its information record and
// the copy of the hero's profile saved with it, recording and playback.
#pragma once

#include "engine/core/Files.h"
#include "engine/core/Version.h"
#include "platform/MacTypes.h"

constexpr OSType kDemoFileType = mac::FourCC("DEMO");
constexpr UInt32 kDemoInfoResType = mac::FourCC("demx");
constexpr SInt16 kDemoInfoID = 128;

// The demo in use.
struct DemoInfo {
    Str31 demoName;   // the demo's file name, set by the demo chooser
    Str63 levelName;  // the room the recording started in
    SInt8 hour, minute, second;
    NumVersion version;
    Str31 heroName;   // the recorded hero's name, as the demo gives it
    // "Enhanced FPS" and "Sprite Shadows" as they were when the recording
    // started, each 0 or 1; a playback uses one only when its present flag
    // is set (a demo without it plays with the player's own value).
    UInt8 enhancedFPS, spriteShadows;
    UInt8 hasEnhancedFPS, hasSpriteShadows;
};
extern DemoInfo demoINFO;

// Finds or creates "GH3 Demos" (per user) as demoFOLD.
void OpenDemoFolder();
// Asks for a name (into name, a Str255) that no item of "GH3 Demos" has, and
// creates and opens a new demo file in file under a hidden name
// (CreateNewFileOpen), to take the name once written whole (NameNewFile); 1
// when created, 0 when the player cancelled (the recorder is stopped then) or
// when the file could not be made or opened (reported; nothing is left on
// disk).
UInt8 NewDemoFile(FileClass* file, unsigned char* name);
// Opens the demo of that name (case-sensitive) as demoFILE; 1 when opened.
// A demo that is there but will not open is refused: the alert "The demo
// file "^0" could not be opened." names it, no demo is in use and `refused`
// (when given) is set; it is cleared otherwise.
UInt8 OpenDemoFile(const unsigned char* name, UInt8* refused = nullptr);
// Reads 'demx' 128 of the current resource file into demoINFO (missing keys
// leave the fields as they were, except that the two preferences read as
// absent; a number other than 0 reads as on); 0 or the read's error. The
// argument has no effect.
OSErr LoadDemoInfo(const unsigned char* name);
// The same into another record.
OSErr LoadDemoInfo(DemoInfo* info);
// Writes 'demx' 128 (with the player's "Enhanced FPS" and "Sprite Shadows"
// from when the recording started, DemoStartPrefs) and the copies of the
// hero's "Hero Data" and "Hero Prefs" into the current resource file, in one
// save; 0 or its error (a hero resource that cannot be read is reported and
// skipped). The argument has no effect.
OSErr SaveDemoInfo(unsigned char* name);
// At the game screen's opening while a demo plays or records: loads the
// demo's hero and puts its preferences in force (ApplyDemoPrefs), or
// records the clock.
void SetupDemo();
// Whether the demo's room is in the built-in levels file or in a custom one
// (which is then opened as levelsFILE); 1 or 0 (with its alert).
UInt8 DemoLevelPresent();
// Plays the open demo file demoFILE; 1 when it played. Without an open demo
// file, 0 and nothing is said. A demo that cannot be read, one written by
// version "1.0" and one whose room is missing are refused, each with its
// alert: 0, `refused` (when given) set, the hero in use unchanged (and
// demoINFO too, but for a missing room); `refused` is cleared otherwise.
UInt8 PlayDemo(UInt8* refused = nullptr);
// The save-demo hook: asks for a demo file and saves the recording, its
// information and the hero's copies into it in one save (the file on disk
// holds all of them or none); 1 when saved, 0 when cancelled or when a write
// failed (reported, and the demo file removed).
UInt8 SaveDemo();
// The demos shipped with the game ("Classic Demo", in the data folder beside
// "GH3 Levels") copied into the player's "GH3 Demos" at start-up: when no
// file of that name is there, and over a copy the game made itself when the
// shipped file differs. The checksum and size of each copy it makes are kept
// in "Shipped Demos" of the per-user preferences folder; a file of that name
// whose forks do not match them (the player's own, or a copy he changed) is
// never touched. A copy that fails is reported and the game goes on. First a
// demo file that holds nothing is removed (RemoveUnfinishedFiles), and said.
void CopyShippedDemos();
// The name of the record of the copies, in the preferences folder.
extern const unsigned char* const kShippedDemosRecordName;
