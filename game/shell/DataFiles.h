// Data files and resource loading: the game's pixmaps, sounds, voices and
// music.
#pragma once

#include "engine/SoundAndMusic.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// The copy of the frame kept under the quit box.
extern mac::PixMapHandle savePMAP;
// The loop voices (0 and 1) with the sounds they loop, the hero's voice and
// his loop voice.
extern MixerChannel* loopCHAN[2];
extern SndCommand2* loopSND[2];
extern MixerChannel* heroCHAN;
extern MixerChannel* heroLoopCHAN;
// The fireplace's secret.
extern SndCommand2 secretSND;
extern SndCommand2 fireplaceSND;
// The room's music and the second stream.
extern Music mainMUSIC;
extern Music altMUSIC;

// The lookup tables of the drowned hero's water colours and of the poisoned
// hero's colours.
extern Ptr waterTABLE;
extern Ptr poisonTABLE;
// Set to 0 around a room restart so that its music starts at once.
extern UInt8 musicFade;
