// Sound and music: two software mixers (effects and the four-track song
// format), loaded sounds, the song sequencer, and streamed music.
//
// The unit lies in several files:
//   SoundAndMusic.cpp   mixer set-up, output channels, voices, playing effects
//   SoundMixing.cpp     the eight fill procedures and the echo stage
//   Sounds.cpp          loading and converting sounds
//   Songs.cpp           the song format, its loader and the sequencer
//   CompressedSound.cpp decodable sound files (Ogg Vorbis, AIFF, movies)
//   SoundStreams.cpp    stream channels, the music timer and music objects
//
// This header is what the rest of the program uses; the mixers' state, the
// fill procedures, the echo stage and the sequencer's working parts are in
// SoundMixers.h, for the unit's own files and its tests.
//
// Threads: the fill procedures, the echo stage and the sequencer run on the
// sound device's callback thread; everything else on the main thread. A voice
// is handed to a mixer by setting its sound last and withdrawn by clearing it
// first; the mixers allocate nothing.
#pragma once

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/core/AtomicLists.h"
#include "engine/core/Files.h"
#include "engine/core/Templates.h"
#include "engine/sound/AudioPrefs.h"
#include "platform/MacTypes.h"
#include "platform/Sound.h"

struct vorbis_info;
struct OggVorbis_File;

namespace mac {
struct EventLoopTimerRecord;
struct MovieSound;
}  // namespace mac

// ===== Sounds ==========================================================================

// A loaded sound: a sound header followed by its samples, in the mixers'
// format (signed 8-bit, or signed 16-bit in host order; mono or stereo).
struct SndCommand2 : mac::SndCommand {
    SndCommand2();
    // Silences the effect voices still playing the sound, then DisposeSound.
    ~SndCommand2();
    SndCommand2(const SndCommand2&) = delete;
    SndCommand2& operator=(const SndCommand2&) = delete;

    // Locks the samples and stores the header's address in param2; returns
    // it. Fatal for an unloaded sound ("A sound was not loaded for TempLock()!").
    Ptr TempLock();

    UInt16 useCount = 0;           // voices playing it; only AtomicAdd16 changes it
    Handle sampleHandle = nullptr; // header and samples; nil = not loaded
    Str255 name{};                 // resource name, or the path under the sounds folder
    FileClass file;                // the resource file current at load
    UInt8 instrument = 0;          // loaded as a song instrument
    SInt8 rateDivisor = 1;
};

void LoadSound(SndCommand2* sound, UInt32 type, mac::ConstStr255Param name, UInt8 instrument, char rateDivisor);
OSErr LoadSoundFile(SndCommand2* sound, const char* path, char rateDivisor);
// Whether the sound file `path` is there, inside `folder` (null: the sounds
// folder): one that is there but does not load is damaged, not missing.
bool SoundFileThere(const char* path, const char* folder);
// Tells the player, once a run, that sound files are damaged (`count` of
// them, `first` among them) and that the game plays on without them; later
// calls say nothing.
void ReportDamagedSounds(const char* first, int count);
void ResetDamagedSoundsForTesting();
UInt8 CheckSound(SndCommand2* sound);
void DisposeSound(SndCommand2* sound);

// ===== Voices ==========================================================================

// One voice of a mixer. Zero-filled when made: idle, nothing looped or paused.
struct MixerChannel {
    MixerChannel();

    void Setup(SndCommand2* snd, SInt32 rate, SInt16 left, SInt16 right, UInt8 note);
    void Start(SndCommand2* snd);
    // Clears the sound and drops its in-use count, once, whichever thread
    // gets there first.
    void Stop();
    void Realign(SndCommand2* snd);
    void Reset();
    SndCommand2* CurrentSound() const { return sound.load(std::memory_order_acquire); }

    std::atomic<SndCommand2*> sound{nullptr};  // nil = idle
    // Held by the mixer for the voice's share of a buffer, and by the main
    // thread while it sets the voice up or changes its volume, amplitude or
    // pause: the mixer then never reads a half-made setting, nor stores a
    // pass's position over a sound the main thread has just started.
    std::mutex lock;
    const UInt8* samplePos = nullptr;
    const UInt8* sampleStart = nullptr;
    const UInt8* sampleEnd = nullptr;
    const UInt8* loopStart = nullptr;
    const UInt8* loopEnd = nullptr;
    UInt8 repeatAll = 0;
    UInt8 stereo = 0;
    UInt8 sustainLoop = 0;
    UInt8 restarted = 0;
    UInt8 paused = 0;
    UInt8 sampleSize = 0;
    SInt32 step = 0;
    SInt32 phase = 0;
    SInt16 leftVolume = 0;
    SInt16 rightVolume = 0;
    SInt16 amplitude = 0;
    UInt32 soundRate = 0;
    UInt8 fadeStep = 0;
    SInt32 leftTail = 0;
    SInt32 rightTail = 0;
    SInt16 leftValue = 0;
    SInt16 rightValue = 0;
    SInt16 leftSlope = 0;
    SInt16 rightSlope = 0;
};

constexpr int kMaxSoundChans = 8;

extern MixerChannel* sndCHAN[kMaxSoundChans];
extern UInt8 chanRSRV[kMaxSoundChans];  // set by the game: kept out of NextChan's round robin
// The effect voices the effect mixer plays (sndCHAN's and the clients' own).
extern AtomicItemListTemplate<MixerChannel*>& s_channelLIST;

MixerChannel* NextChan();
MixerChannel* FreeChan();
void SetChanVolume(MixerChannel* voice, SInt16 left, SInt16 right);
void SetChanAmplitude(MixerChannel* voice, SInt16 amplitude);
void PauseChannel(MixerChannel* voice, UInt8 paused);
void QuietChannel(MixerChannel* voice);

// ===== Mixers ==========================================================================

// Set while the effect mixer (s_) and the music mixer (m_) are running.
extern UInt8 s_mixerInited;
extern UInt8 m_mixerInited;
// Set by the game while the room echoes; read by the effect mixer on every
// buffer, so a store from any thread is seen whole.
extern std::atomic<UInt8> soundECHO;

// Held by the mixers while they read their settings for a buffer (the
// volumes, echoes and filters of audioPREFS and the echo taps), and by the
// main thread while it changes those settings as sound may play.
CriticalRegion& MixerSettingsRegion();

void InitSoundMixer();
void InitMusicMixer();
void DisposeSoundMixer();
void DisposeMusicMixer();

OSErr SndNewChannel2(MixerChannel** voice, SInt16 synth, SInt32 init, void* callback);
void InitSoundChans();
OSErr SndDisposeChannel2(MixerChannel* voice, UInt8 quietNow);
void DisposeSoundChans();
void QuietAllChans();

// ===== Playing effects =================================================================

void PlaySound(SndCommand2* snd, MixerChannel* voice, UInt8 note);
void PlaySoundRate(SndCommand2* snd, MixerChannel* voice, char rate);
void PlaySound_Mix(SndCommand2* snd, MixerChannel* voice, UInt8 note);
void PlaySound_StereoLR(SndCommand2* snd, SInt16 left, SInt16 right, MixerChannel* voice);
void PlaySound_Stereo(SndCommand2* snd, MixerChannel* voice, Rect* where, SInt16 volume, UInt8 note, SInt16 unused1,
                      SInt16 unused2);
void PlayLocationSound(SndCommand2* snd, MixerChannel* voice, SInt16 h, SInt16 v, SInt16 volume, UInt8 note);

// ===== Songs ===========================================================================

struct SongTrack {
    SongTrack();
    ~SongTrack();

    UInt16* events = nullptr;
    SInt16 position = 0;
    UInt16 eventCount = 0;
    UInt16 amplitude = 256;
    SndCommand2 sound;
    SInt8 voice = 0;
    SInt8 lastVoice = 0;
    UInt8 hasInstrument = 0;
    UInt8 looping = 0;
    UInt8 trackPlaying = 0;
    UInt8 finished = 0;
    SInt32 ticksLeft = 0;
    SInt16 volumeLeft = 256;
    SInt16 volumeRight = 256;
    SInt16 mixLeft = 256;
    SInt16 mixRight = 256;
    UInt8 bounce = 0;
    SInt16 voiceLeft[4]{};
    SInt16 voiceRight[4]{};
    UInt16 instrumentReady = 0;
    UInt8 instrumentFound = 0;
};

// A four-track song.
struct DAZAVavu {
    DAZAVavu();
    ~DAZAVavu();
    DAZAVavu(const DAZAVavu&) = delete;
    DAZAVavu& operator=(const DAZAVavu&) = delete;

    void TrackVolume(char track, SInt16 left, SInt16 right);
    void BounceStereo(char track0, char track1, char track2, char track3);

    Str255 name{};
    UInt8 loopFlag = 0;
    UInt8 jumped = 0;
    UInt8 playing = 0;
    UInt8 loaded = 0;
    SInt16 volumeLeft = 256;
    SInt16 volumeRight = 256;
    SInt8 pitchCount = 0;
    UInt8 pitchIndex[4]{};
    SInt16* pitchList = nullptr;
    SInt16* pitchEntry[4]{};
    Str255 instrumentName[4]{};
    UInt8 voiceCount[4]{};
    SInt8 transpose[4]{};
    UInt8 releaseSpeed[4]{};
    UInt16 loopStart[4]{};
    UInt16 loopEnd[4]{};
    SInt8 tempo = 0;
    SInt8 songTranspose = 0;
    UInt8 unused = 0;
    UInt8 trackEnabled[4]{};
    SongTrack tracks[4];
    UInt8 fading = 0;
    SInt8 fadeStep = 0;
    SInt16 fadeTarget = 0;
};

void LoadSong(DAZAVavu* song, mac::ConstStr255Param name);
void LoadInstruments(DAZAVavu* song);
void DisposeSong(DAZAVavu* song);

void PlaySong(DAZAVavu* song, UInt8 loop);
void StopSong(DAZAVavu* song, UInt8 immediate);
void JumpLoop(DAZAVavu* song);
void StopLoop(DAZAVavu* song);
void FadeSong(DAZAVavu* song, UInt8 speed, SInt16 target);
void SetSongVolume(DAZAVavu* song, SInt16 left, SInt16 right, UInt8 endFade);

// ===== Streams =========================================================================

// A decodable sound file: Ogg Vorbis (format 2) or any other file the
// platform's movie-sound decoder reads, AIFF first of all (format 1).
class CompressedSound {
public:
    CompressedSound();
    ~CompressedSound();
    CompressedSound(const CompressedSound&) = delete;
    CompressedSound& operator=(const CompressedSound&) = delete;

    // Opens `path` inside `folder` (a folder path; null: the sounds folder). 1 or 0.
    UInt8 Load(const char* path, const char* folder);
    SInt32 GetNextBuffer(void* out, int size);
    SInt16 Channels() const;
    UInt32 Rate() const;  // 16.16
    SInt16 Format() const { return format; }
    SInt32 GetBufferSize() const;
    SInt32 Position();
    SInt32 Length();
    void Reset();
    void Dispose();

protected:
    void TakeMovie();  // format 1 from the opened movie sound

    SInt16 format = 0;  // 0 none, 1 movie sound, 2 Ogg Vorbis
    // Format 1.
    mac::MovieSound* movie = nullptr;
    SInt16 movieChannels = 0;
    SInt16 movieSampleSize = 0;
    UInt32 movieRate = 0;
    SInt32 inputSamplesPerRead = 0;
    // Format 2.
    std::FILE* file = nullptr;
    OggVorbis_File* vorbis = nullptr;  // allocated by Load
    vorbis_info* info = nullptr;
};

constexpr int kStreamBuffers = 24;
constexpr int kStreamBufferBytes = 16384;

// Plays one CompressedSound on a Sound Manager channel of its own.
class CompressedSoundChannel {
public:
    CompressedSoundChannel();
    ~CompressedSoundChannel();
    CompressedSoundChannel(const CompressedSoundChannel&) = delete;
    CompressedSoundChannel& operator=(const CompressedSoundChannel&) = delete;

    UInt8 Init();
    void Dispose();
    void Play(CompressedSound* sound, UInt8 restart);
    void Stop();
    void Pause();
    void UnPause();
    void Loop(UInt8 on) { looping = on; }
    void SetVolume(SInt16 volume, float seconds);
    SInt16 GetVolume() const { return volume; }
    double GetTime();
    void Idle();
    void FX();
    bool Playing() const { return state == 1; }
    bool Paused() const { return state == 2; }
    bool Stopped() const { return state == 0; }
    SInt32 State() const { return state; }
    bool Looping() const { return looping != 0; }
    CompressedSound* Sound() const { return sound; }
    float GetDuration() const { return duration; }
    void SetDuration(float seconds);

    mac::SndChannelPtr chan = nullptr;
    mac::SndCommand commands[kStreamBuffers]{};
    UInt32 bufferIndex = 0;
    UInt8 bufferFilled = 0;
    UInt8* buffers = nullptr;
    SInt32 headerSize = 0;
    float duration = 0;
    SInt32 state = 0;
    UInt8 looping = 0;
    mac::ComponentInstance clock = nullptr;
    SInt16 volume = 256;
    SInt16 rampFrom = 256;
    SInt16 rampTo = 256;
    double rampStart = 0;
    double rampEnd = 0;
    CompressedSound* sound = nullptr;
    CompressedSound* nextSound = nullptr;
};

// The 30 ms music timer; nil while not installed.
extern mac::EventLoopTimerRecord* MusicProcessRef;

void InitMusicProcess();
void DisposeMusicProcess();

// One streamed music track.
class Music : public CompressedSound {
public:
    Music();
    ~Music();

    void MinVolume();
    void MaxVolume();
    void SetVolume(SInt16 volume);
    SInt16 Volume() const;
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    bool Playing() const;
    bool IsActive() const { return active != 0; }

    CompressedSoundChannel channel;
    UInt8 loop = 1;
    Str255 name{};
    UInt8 active = 0;
};

// Every music object, in construction order. Never destroyed.
extern AtomicItemListTemplate<Music*>& musicLIST;

// Opens the music file `fileName` in the music folder: 0, or -1 with the
// music playing nothing; a file that is there but does not load is reported
// as damaged (ReportDamagedSounds).
SInt32 LoadMusicFile(Music* music, const char* fileName);
void PlayMusic(Music* music, UInt8 ignored);
void StopMusic(Music* music);
void PauseMusic(Music* music);
void UnPauseMusic(Music* music);
void SetMusicVolume(Music* music, SInt16 volume);
void DisposeMusic(Music* music);
void UpdateMusicVolume();

// ===== The audio settings dialog's working record ========================================

struct AudioVars {
    AudioVars();
    ~AudioVars();
    void* controls[9]{};
    Array<UInt8> musicWasPlaying;
};
extern AudioVars audioVars;

// Unlocks the sounds loaded as instruments and moves each one's samples into
// a fresh block, locked again. A song playing is stopped first, so no voice
// reads samples that move. Fatal when a block cannot be made ("Oops, there was
// a problem while trying to compact sounds.").
void CompactSongs();
