#include "engine/SoundAndMusic.h"

#include "engine/Prefs.h"
#include "platform/Memory.h"

AtomicItemListTemplate<MixerChannel*> s_channelLIST;
AtomicItemListTemplate<Music*> musicLIST;
AudioVars audioVars;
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

void InitSoundChans() {}

void DisposeSoundChans() {}

OSErr GetSoundQuality(SInt16* channels, SInt16* sampleSize, UInt32* sampleRate)
{
    // The one output device is opened as 16-bit stereo at 44100 Hz.
    if (channels) *channels = 2;
    if (sampleSize) *sampleSize = 16;
    if (sampleRate) *sampleRate = kRate44100;
    return 0;
}

MixerChannel* NextChan() { return nullptr; }

void PlaySound_Stereo(SndCommand2*, MixerChannel*, Rect*, SInt16, UInt8, SInt16, SInt16) {}

void LoadSound(SndCommand2*, UInt32, mac::ConstStr255Param, UInt8, char) {}

void DisposeSound(SndCommand2* sound)
{
    if (!sound || !sound->samples) return;
    mac::DisposeHandle(sound->samples);
    sound->samples = nullptr;
}

void SetSoundMixerVolume(SInt16) {}

void SetMusicMixerVolume(SInt16) {}

void UpdateMusicVolume() {}

void PlayMusic(Music* music, bool loop)
{
    if (!music) return;
    music->playing = 1;
    music->looping = loop ? 1 : 0;
}

void StopMusic(Music* music)
{
    if (music) music->playing = 0;
}

void PlaySong(DAZAVavu*, UInt8) {}

void StopSong(DAZAVavu*, UInt8) {}
