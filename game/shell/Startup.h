// Program start-up and shut-down, the quit request and the loop sounds.
#pragma once

#include "engine/SoundAndMusic.h"
#include "platform/MacTypes.h"

// Set once by QuitApplication; the screens react to it.
extern UInt8 applQUIT;
// The pending or running test run of the level editor and its room.
extern UInt8 testRunMODE;
extern Str63 testRunLevelNAME;

// Asks the program to quit (sets applQUIT).
void QuitApplication();
// Stops the loop sound of a loop channel.
void StopLoopChannel(MixerChannel* voice);

#include "platform/Nibs.h"

// The game's nib "Main" (the About window and the front end's dialogs).
extern mac::IBNibRef mainNIB;
