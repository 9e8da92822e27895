#include "engine/SoundAndMusic.h"

#include "engine/Prefs.h"

AtomicItemListTemplate<MixerChannel*> s_channelLIST;
UInt8 s_mixerInited = 0;
UInt8 m_mixerInited = 0;
UInt8 musicTimerOn = 0;

void InitSoundMixer()
{
    if (audioPREFS.soundOn) s_mixerInited = 1;
}

void InitMusicMixer()
{
    if (audioPREFS.musicOn) m_mixerInited = 1;
}

void InstallMusicProcess() { musicTimerOn = 1; }

void DisposeSoundMixer() { s_mixerInited = 0; }

void DisposeMusicMixer() { m_mixerInited = 0; }

void DisposeMusicProcess() { musicTimerOn = 0; }
