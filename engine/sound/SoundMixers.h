// The mixers' side of sound and music, for the unit's own files and its tests:
// the mixers' buffers and settings, the fill procedures and the echo stage, the
// music voices, the sample converters, the sequencer's working parts and the
// stream channels' list. What the rest of the program uses is in
// SoundAndMusic.h, which this header includes.
#pragma once

#include <atomic>

#include "engine/core/AtomicLists.h"
#include "engine/core/Files.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/MacTypes.h"
#include "platform/Sound.h"

namespace mac {
struct MovieRecord;
using Movie = MovieRecord*;
}  // namespace mac

// ===== Sounds ==========================================================================

// Every loaded sound, in load order. Never destroyed, so sounds that are
// globals can leave it at exit in any order.
extern AtomicItemListTemplate<SndCommand2*>& soundLIST;

OSErr LoadSoundData(SndCommand2* sound, Handle sndResource, mac::ConstStr255Param name, UInt8 instrument,
                    char rateDivisor);

// Converters: a new handle holding the converted header and samples (the
// input is not changed). Named source_target: 8/16 bits, m(ono)/s(tereo).
Handle ConvertSound_8m_8m(Handle snd);
Handle ConvertSound_8s_8m(Handle snd);
Handle ConvertSound_16m_8m(Handle snd);
Handle ConvertSound_16s_8m(Handle snd);
Handle ConvertSound_8s_8s(Handle snd);
Handle ConvertSound_16s_8s(Handle snd);
Handle ConvertSound_16m_16m(Handle snd);
Handle ConvertSound_16s_16m(Handle snd);
Handle ConvertSound_16s_16s(Handle snd);

// Header queries on an 'snd ' resource handle.
SInt32 GetSoundDataOffset(Handle* snd);
Ptr GetSoundSamples(Handle* snd);
UInt32 GetSoundNumSamplesInBytes(Handle* snd);
UInt32 GetSampleRate(Handle* snd);
void NewSoundCommand(mac::SndCommand* command, SInt32 size, SInt32 allocate);
void SaveSoundResource(SndCommand2* sound, mac::StringPtr name, FileClass* dest);

// ===== Voices ==========================================================================

constexpr int kMusicVoices = 16;
extern SInt8 _nextChan;
extern MixerChannel musicCHAN[kMusicVoices];  // track x 4 + voice

// ===== Mixers ==========================================================================

struct EchoInfo {
    SInt32 delay1;
    SInt32 delay2;
    SInt16 power1;
    SInt16 power2;
    SInt32 tapDelay1;
    SInt32 tapDelay2;
    SInt16 tapPower1;
    SInt16 tapPower2;
};

// The effect mixer (s_) and the music mixer (m_).
extern mac::SndChannelPtr soundMixerCHAN;
extern mac::SndChannelPtr musicMixerCHAN;
extern mac::SndDoubleBufferHeader s_mixerHEAD;
extern mac::SndDoubleBufferHeader m_mixerHEAD;
extern mac::SndDoubleBuffer* s_doubleBUFF[2];
extern mac::SndDoubleBuffer* m_doubleBUFF[2];
extern void* s_largeDATA;  // the accumulator ring: 16 segments of one buffer's slots
extern void* m_largeDATA;
extern void* s_tempDATA;  // the segment the next fill mixes into
extern void* m_tempDATA;
extern SInt32 s_bufferSize;  // slots per buffer
extern SInt32 m_bufferSize;
extern UInt16 s_errorSize;  // the output rate in whole hertz
extern UInt16 m_errorSize;
extern EchoInfo s_echoINFO;
extern EchoInfo m_echoINFO;
extern SInt8 speedRatio;  // 44100 / the output rate: 1, 2 or 4
extern std::atomic<UInt8> musicECHO;

void SetSoundMixerVolume(SInt16 volume);
void SetMusicMixerVolume(SInt16 volume);

void UnlockSoundMemory();
void RealignSoundMemory();

void SetOutputRate();
void RestoreOutputRate();
// The output's channel count, sample size and 16.16 rate (2, 16, 44100 Hz).
OSErr GetSoundQuality(SInt16* channels, SInt16* sampleSize, UInt32* sampleRate);
SInt32 SoundManagerVersion();
OSErr SndNewChannelOrig(mac::SndChannelPtr* chan, SInt16 synth, SInt32 init, mac::SndCallBackProcPtr callback);
OSErr SndDisposeChannelOrig(mac::SndChannelPtr& chan, UInt8 quietNow);

// The fill procedures.
void SoundMixer16_Stereo(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer);
void SoundMixer16_Mono(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer);
void SoundMixer8_Stereo(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer);
void SoundMixer8_Mono(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer);
void MusicMixer16_Stereo(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer);
void MusicMixer16_Mono(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer);
void MusicMixer8_Stereo(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer);
void MusicMixer8_Mono(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer);

// Echoes.
void SoundEchoParams(SInt32 delay1, char power1, SInt32 delay2, char power2);
void MusicEchoParams(SInt32 delay1, char power1, SInt32 delay2, char power2);
void InitSoundEchos();
void InitMusicEchos();

// ===== Songs ===========================================================================

constexpr SInt32 kSongResourceSize = 1060;

extern DAZAVavu* activeSong;
extern SInt32 driverTIME;
extern std::atomic<UInt8> musicCallBackFinishing;
extern UInt8 tempPART[2];
extern UInt8* tempINFO;
extern SInt32 errorSize;

void LoadSongInfo(DAZAVavu* song);
OSErr LoadTracks(DAZAVavu* song);
OSErr LoadTrackData(void* eventsField, mac::StringPtr name);
void NewPitchList(DAZAVavu* song, char count);
// Fills the song's settings from the 1060 bytes of a 'song' resource (the
// reader behind LoadSongInfo). paramErr when fewer bytes are given.
OSErr ReadSongInfo(DAZAVavu* song, const UInt8* bytes, mac::Size size);
SInt32 GetNotePitch(SInt16 note);
void BufferPlayer(SInt32 count);
void ProcessNote(char track, SInt32 frame);
void PlayMusicNote(mac::SndCommand* note, char track, SInt32 frame);
void AdvancePitchList(DAZAVavu* song, char track);

// ===== Streams =========================================================================

OSErr BuildSoundHandle(Handle* out, SInt16 channels, mac::Fixed rate, SInt16 sampleSize, SInt16 baseNote,
                       const void* data, UInt32 bytes);
OSErr LoadMovieFile(mac::Movie* movie, const char* name);
OSErr LoadFileData(FileClass* file, Handle* out);

constexpr int kStreamQueueLength = 22;

// The initialised stream channels, newest first. Never destroyed.
extern AtomicItemListTemplate<CompressedSoundChannel*>& compressedSoundChannels;

void ProcessCompressedSoundChannels();
