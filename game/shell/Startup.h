// Program start-up and shut-down, the quit request and the loop sounds.
#pragma once

#include "engine/sound/SoundAndMusic.h"
#include "platform/MacTypes.h"
#include "platform/Menus.h"
#include "platform/Nibs.h"
#include "platform/QuickDraw.h"

struct DemoInfo;

// Set once by QuitApplication; the screens react to it.
extern UInt8 applQUIT;
// The pending or running test run of the level editor and its room.
extern UInt8 testRunMODE;
extern Str63 testRunLevelNAME;
// A built-in room the game opens in with the selected hero, once, instead of
// the main screen's choice (--start-room); empty for none.
extern Str63 startRoomNAME;
// What the main screen does once the title hero has reached the castle door
// (1, start the game) or the training start (2).
extern UInt8 mainScreenMode;

// The game's nib "Main" (the About window and the front end's dialogs).
extern mac::IBNibRef mainNIB;

// Asks the program to quit (sets applQUIT unless it is set).
void QuitApplication();

// Plays a loop sound on a voice, placed at x and the middle height of the
// upper half of the screen; nothing for a sound that is not loaded.
void StartLoopSound(SndCommand2* sound, MixerChannel* voice, SInt16 x);
// Silences a loop voice and ends its looping.
void StopLoopChannel(MixerChannel* voice);

// The main screen's hero reaches the open castle door (he runs in, and the
// game starts: mainScreenMode 1) or the training start (he runs off to the
// left, and training starts: mainScreenMode 2).
void EnterCastle();
void EnterTraining();

// Loads the controller helper and its six functions: 0, or -1 when it is not
// there (the game then runs on the keyboard and mouse). A helper without one
// of its functions is fatal.
SInt16 InitPadwright();

// The engine's video-fade hooks around display changes and at shut-down.
// Both first make grayClut; an 8-bit screen fades through it by its colour
// table, any other by its gamma. VideoFadeIn does nothing without a start-up
// colour table.
void VideoFadeOut();
void VideoFadeIn();
// The screen's start-up colour table turned grey at half brightness.
extern mac::CTabHandle grayClut;
// The display's start-up gamma at once.
void RestoreGamma();

// The engine's hook after the build pixmap was made again: the room and the
// main screen's hero list draw into the new one.
void RealignBuildPixMap();

// The game's menus: "File" (129: "New Hero…" Command-N, "Hero Prefs…"
// Command-I, "Delete Hero…" Command-Delete), "Edit" (130) and the window
// menu (131). UpdateLocalMenus has nothing to update.
void InitLocalMenus();
void UpdateLocalMenus();
// The "Edit" menu: "Undo" (Command-Z, disabled), a line, "Cut", "Copy",
// "Paste", "Clear".
void InitEditMenu();
// Adds an item (in the menu notation: "/c" a keyboard equivalent, "(" off)
// after the last one; its number.
SInt16 AppendMenuItem(mac::MenuRef menu, const unsigned char* text);

// The demo-preferences hooks, for "Enhanced FPS" and "Sprite Shadows".
// SaveDemoPrefs (a recording or playback starts) keeps the player's two
// values; ApplyDemoPrefs (the game screen opens on a playback) puts in force
// each value the demo stores, the player's for one it lacks; RestoreDemoPrefs
// (the demo stops) puts the player's back once: a second call, or one after
// a recording, changes nothing. A change of "Enhanced FPS" restarts the frame
// driver's pacing on a frame that runs the logic.
void SaveDemoPrefs();
void ApplyDemoPrefs(const DemoInfo& info);
void RestoreDemoPrefs();
// The player's two values when the last recording or playback started (what
// a recording's information record stores); the current ones before any.
void DemoStartPrefs(UInt8* enhancedFPS, UInt8* spriteShadows);
// The preferences-saving hook: the game's preferences saved with the
// player's own two values, also while a playback's are in force.
void SavePlayerPrefs();

// What every room needs before the first screen opens: the room object's
// layers and assembly set, the henchmen's own lookup tables (kept in
// `henchTables` for their owner to release), ten pool pixmaps, and the sky's
// four pixmaps with their alpha pixmaps.
void PrepareRoomObject(Ptr henchTables[2]);
// Releases what PrepareRoomObject and the rooms made, and the resources:
// each part once (a second call finds nothing left).
void ReleaseRoomObject(Ptr henchTables[2]);

// The application record as the game fills it: names, creator, depths, the
// demo buffer, the room and pixmaps, and the game's hooks.
void FillApplicationRecord();

// Each step of the start-up and shut-down is named here as it begins, when
// set (a trace for the program's tests and for diagnosing a stuck start).
extern void (*startupTRACE)(const char* step);
inline void StartupStep(const char* step)
{
    if (startupTRACE) startupTRACE(step);
}
