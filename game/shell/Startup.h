// Program start-up and shut-down, the quit request and the loop sounds.
#pragma once

#include "engine/SoundAndMusic.h"
#include "platform/MacTypes.h"
#include "platform/Nibs.h"

// Set once by QuitApplication; the screens react to it.
extern UInt8 applQUIT;
// The pending or running test run of the level editor and its room.
extern UInt8 testRunMODE;
extern Str63 testRunLevelNAME;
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

// Loads the controller helper and its six functions: 0, or -1 when it is not
// there (the game then runs on the keyboard and mouse). A helper without one
// of its functions is fatal.
SInt16 InitPadwright();

// The engine's video-fade hooks around display changes and at shut-down.
void VideoFadeOut();
void VideoFadeIn();
// The display's start-up gamma at once.
void RestoreGamma();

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
