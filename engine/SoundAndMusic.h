// The sound and music mixers. This build is silent: the mixers record whether
// they run and play nothing; the voice list exists for the engine's checks,
// and the play, load and music calls are there for their callers with bodies
// that do nothing (or record what a caller may ask back).
#pragma once

#include "engine/AtomicLists.h"
#include "engine/Templates.h"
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

// A music stream object; `playing` is set by PlayMusic and cleared by StopMusic.
class Music {
public:
    bool Playing() const { return playing != 0; }

    UInt8 playing = 0;
    UInt8 looping = 0;
};

// A four-track song (the audio settings' test song).
struct DAZAVavu;

// The audio settings dialog's working record: which music objects played when
// the music was stopped for a mixer change, in musicLIST order.
struct AudioVars {
    Array<UInt8> musicWasPlaying;
};
extern AudioVars audioVars;

// The sound-effect voices.
extern AtomicItemListTemplate<MixerChannel*> s_channelLIST;
// The music objects, in the order they were made.
extern AtomicItemListTemplate<Music*> musicLIST;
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

// Build or release the effect voices ("Num Channels" of the audio settings).
void InitSoundChans();
void DisposeSoundChans();

// The sound output's channel count, sample size and rate (16.16): 2, 16 and
// 44100 Hz. 0.
OSErr GetSoundQuality(SInt16* channels, SInt16* sampleSize, UInt32* sampleRate);

// The voice to play an effect on, or null (none here).
MixerChannel* NextChan();
// Plays the sound on the voice, placed at the centre of `where`; the last two
// arguments are not used. Nothing plays for a null voice or sound.
void PlaySound_Stereo(SndCommand2* snd, MixerChannel* voice, Rect* where, SInt16 volume, UInt8 note, SInt16 unused1,
                      SInt16 unused2);

// Loads the named resource of `type` from the current resource file into the
// sound, releasing what it held. Nothing is loaded in this build.
void LoadSound(SndCommand2* sound, UInt32 type, mac::ConstStr255Param name, UInt8 instrument, char rateDivisor);
// Releases the sound's samples; a null or unloaded sound is ignored.
void DisposeSound(SndCommand2* sound);

// The mixers take their volumes from the preferences on every buffer.
void SetSoundMixerVolume(SInt16 volume);
void SetMusicMixerVolume(SInt16 volume);
// Re-applies every music object's volume.
void UpdateMusicVolume();

// Music objects and the song.
void PlayMusic(Music* music, bool loop);
void StopMusic(Music* music);
void PlaySong(DAZAVavu* song, UInt8 loop);
void StopSong(DAZAVavu* song, UInt8 immediate);
