// The sound and music mixers. This build is silent: the mixers record whether
// they run and play nothing; the voice list exists for the engine's checks.
#pragma once

#include "engine/AtomicLists.h"
#include "platform/MacTypes.h"

// A loaded sound effect.
struct SndCommand2 {
    UInt16 inUse;    // non-zero while voices play it
    Handle samples;  // sample data
    Str255 name;
};

// A sound-effect voice; `sound` is what it plays, null when idle.
struct MixerChannel {
    SndCommand2* sound;
};

// The sound-effect voices.
extern AtomicItemListTemplate<MixerChannel*> s_channelLIST;
extern UInt8 s_mixerInited;
extern UInt8 m_mixerInited;
extern UInt8 musicTimerOn;

// Start the mixers from the audio preferences (when sound or music is on)
// and the music timer; each stop is safe when nothing runs.
void InitSoundMixer();
void InitMusicMixer();
void InstallMusicProcess();
void DisposeSoundMixer();
void DisposeMusicMixer();
void DisposeMusicProcess();
