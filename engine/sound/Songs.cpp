// The four-track song format, its loader and the sequencer.
//
// A song is one 'song' resource (settings and instrument names) and four
// 'trac' resources (the notes of each track, named after the song with the
// track's digit appended). The sequencer runs inside the music mixer's fill
// procedure: BufferPlayer advances the song by one buffer, starting, holding
// and releasing notes on the track's four voices of musicCHAN.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/Alerts.h"
#include "engine/core/Clocks.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/core/ResourceData.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "engine/core/TextUtils.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

DAZAVavu* activeSong = nullptr;
SInt32 driverTIME = 0;
std::atomic<UInt8> musicCallBackFinishing{0};
UInt8 tempPART[2] = {};
UInt8* tempINFO = nullptr;
SInt32 errorSize = 0;

namespace {

constexpr UInt32 kSongType = mac::FourCC("song");
constexpr UInt32 kTrackType = mac::FourCC("trac");
constexpr UInt32 kSoundType = mac::FourCC("snd ");
constexpr UInt16 kNoLoop = 65535;
constexpr SInt8 kMaxTempo = 113;
// Track positions are signed 16-bit: more events could never be reached.
constexpr SInt32 kMaxTrackEvents = 32767;
// Without a mixed buffer for this long a fade is taken as unable to finish.
constexpr auto kFadeStallLimit = std::chrono::milliseconds(250);

// Buffers the sequencer has advanced; StopSong watches it while it waits for
// a fade, to tell a running stream from one nothing plays.
std::atomic<UInt32> buffersPlayed{0};

// Held by the sequencer for each buffer it advances (on the device's thread)
// and by the main thread while it changes what the sequencer reads or writes
// as the song plays: the fade, the song's volume, the tracks' looping.
// Never destroyed: the device's thread may mix until the process ends.
CriticalRegion& sequencerRegion = *new CriticalRegion;

bool Fading(const DAZAVavu* song)
{
    RegionLock hold(sequencerRegion);
    return song->fading != 0;
}

MixerChannel& Voice(int track, int voice) { return musicCHAN[track * 4 + voice]; }

// A track's step through its voices, wrapping after the last of its count.
SInt8 NextVoice(SInt8 voice, UInt8 count) { return voice >= count - 1 ? 0 : SInt8(voice + 1); }

void ReleaseVoice(MixerChannel& voice, UInt8 speed)
{
    voice.sustainLoop = 0;
    voice.fadeStep = speed;
}

// Splits an event's first byte into its duration (ticks) and level (0 when
// it keeps the amplitude). A duration of 0 would never come round again: it
// counts as 1.
void DecodeDuration(UInt8 byte, SInt32* duration, SInt32* level)
{
    SInt32 d = byte;
    SInt32 l = 0;
    while (d > 48) {
        d -= 47;
        ++l;
    }
    *duration = d == 0 ? 1 : d;
    *level = l;
}

SInt32 TickLength(SInt8 tempo)
{
    UInt32 sampRate;
    {
        RegionLock hold(MixerSettingsRegion());
        sampRate = audioPREFS.sampRate;
    }
    const double rate = double(sampRate >> 16);
    const SInt32 units = SInt32((113 - tempo) * 64 * rate / 44100.0);
    return std::max<SInt32>(units, 0);
}

// The song's fade, one buffer further.
void AdvanceFade(DAZAVavu* song)
{
    if (!song->fading) return;
    const SInt8 step = song->fadeStep;
    const SInt16 target = song->fadeTarget;
    SInt16 left = SInt16(song->volumeLeft + step);
    SInt16 right = SInt16(song->volumeRight + step);
    bool done;
    if (step > 0)
        done = left >= target && target <= right;
    else if (step < 0)
        done = left <= target && target >= right;
    else
        done = true;  // a fade without a step goes straight to its target
    if (done) {
        left = right = target;
        song->fading = 0;
    }
    SetSongVolume(song, left, right, 0);
}

void EndFadeNow(DAZAVavu* song)
{
    RegionLock hold(sequencerRegion);
    song->fading = 0;
    SetSongVolume(song, song->fadeTarget, song->fadeTarget, 1);
}

// Whether the music stream can still mix buffers: on manual output nothing
// plays it unless the caller renders, and a stopped stream mixes nothing.
bool MusicStreamRuns()
{
    return !mac::SoundOutputManual() && musicMixerCHAN && mac::SndDoubleBufferRunning(musicMixerCHAN);
}

void WaitForFade()
{
    DAZAVavu* song = activeSong;
    UInt32 seen = buffersPlayed.load();
    auto lastProgress = std::chrono::steady_clock::now();
    // The callback clears the flag when the fade reaches its target.
    while (Fading(song)) {
        if (!MusicStreamRuns()) {
            EndFadeNow(song);
            break;
        }
        SystemIdle();
        const UInt32 now = buffersPlayed.load();
        if (now != seen) {
            seen = now;
            lastProgress = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastProgress > kFadeStallLimit) {
            EndFadeNow(song);
            break;
        }
    }
}

void TrackName(Str255 out, const unsigned char* song, int track)
{
    const UInt8 len = std::min<UInt8>(song[0], 254);
    std::memcpy(out + 1, song + 1, len);
    out[len + 1] = UInt8('0' + track);
    out[0] = UInt8(len + 1);
}

void FreeEvents(SongTrack& track)
{
    if (track.events) mac::DisposePtr(reinterpret_cast<Ptr>(track.events));
    track.events = nullptr;
    track.eventCount = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The song record

SongTrack::SongTrack() {}
SongTrack::~SongTrack() { FreeEvents(*this); }

DAZAVavu::DAZAVavu() {}

DAZAVavu::~DAZAVavu()
{
    // The sequencer must never be left reading a song that is gone.
    if (activeSong == this) {
        if (m_mixerInited)
            StopSong(this, 1);
        else
            activeSong = nullptr;
    }
    if (pitchList) mac::DisposePtr(reinterpret_cast<Ptr>(pitchList));
}

void DAZAVavu::TrackVolume(char track, SInt16 left, SInt16 right)
{
    if (track < 0 || track > 3) return;
    SongTrack& t = tracks[int(track)];
    t.volumeLeft = left;
    t.volumeRight = right;
    t.mixLeft = SInt16(left * volumeLeft / 256);
    t.mixRight = SInt16(volumeRight * right / 256);
}

void DAZAVavu::BounceStereo(char track0, char track1, char track2, char track3)
{
    tracks[0].bounce = UInt8(track0);
    tracks[1].bounce = UInt8(track1);
    tracks[2].bounce = UInt8(track2);
    tracks[3].bounce = UInt8(track3);
}

// ---------------------------------------------------------------------------
// Loading

OSErr ReadSongInfo(DAZAVavu* song, const UInt8* bytes, mac::Size size)
{
    if (!song || !bytes || size < kSongResourceSize) return mac::paramErr;
    for (int t = 0; t < 4; ++t) std::memcpy(song->instrumentName[t], bytes + 256 * t, 256);
    for (int t = 0; t < 4; ++t) {
        // Each track plays on its own four voices: a count outside 1..4
        // would step onto another track's voices or past the last one.
        song->voiceCount[t] = std::clamp<UInt8>(bytes[1024 + t], 1, 4);
        song->transpose[t] = SInt8(bytes[1028 + t]);
        song->releaseSpeed[t] = bytes[1032 + t];
        song->loopStart[t] = mac::ReadBE16(bytes + 1036 + 2 * t);
        song->loopEnd[t] = mac::ReadBE16(bytes + 1044 + 2 * t);
        song->trackEnabled[t] = bytes[1056 + t];
    }
    // A tempo above 113 would make the tick length negative.
    song->tempo = std::min<SInt8>(SInt8(bytes[1052]), kMaxTempo);
    song->songTranspose = SInt8(bytes[1053]);
    song->unused = bytes[1054];
    return mac::noErr;
}

void LoadSongInfo(DAZAVavu* song)
{
    const bool allFiles = dataPARAMS.allFiles;
    SwitchFile(GetCurFile());
    Handle h = allFiles ? mac::GetNamedResource(kSongType, song->name) : mac::Get1NamedResource(kSongType, song->name);
    if (!h) {
        ReportResError("LoadSongInfo()"_p);
        return;
    }
    mac::HNoPurge(h);
    mac::MoveHHi(h);
    mac::HLock(h);
    const OSErr err = ReadSongInfo(song, reinterpret_cast<const UInt8*>(*h), mac::GetHandleSize(h));
    mac::HUnlock(h);
    mac::ReleaseResource(h);
    if (err != mac::noErr) ErrorDialog("The song's settings are too short to be read."_p, "LoadSongInfo()"_p, 0, 1);
}

void LoadInstruments(DAZAVavu* song)
{
    for (int t = 0; t < 4; ++t) {
        SongTrack& track = song->tracks[t];
        if (EqualStr(song->instrumentName[t], "( none )"_p, 0, 0)) {
            track.hasInstrument = 0;
            track.instrumentReady = 0;
            track.instrumentFound = 0;
            continue;
        }
        LoadSound(&track.sound, kSoundType, song->instrumentName[t], 1, 1);
        // Held by the song for as long as it is loaded: never unlocked.
        track.sound.useCount = 1;
        if (Handle old = track.sound.sampleHandle) {
            const mac::Size bytes = mac::GetHandleSize(old);
            if (Handle fresh = mac::NewHandle(bytes)) {
                mac::BlockMoveData(*old, *fresh, bytes);
                mac::DisposeHandle(old);
                track.sound.sampleHandle = fresh;
                track.sound.param2 = 0;
            }
        }
        track.sound.TempLock();
        track.hasInstrument = 1;
        track.instrumentReady = 1;
        track.instrumentFound = 1;
    }
}

OSErr LoadTrackData(void* eventsField, mac::StringPtr name)
{
    auto* field = static_cast<UInt16**>(eventsField);
    Handle h = mac::Get1NamedResource(kTrackType, name);
    if (!h) {
        const OSErr err = mac::ResError();
        ReportResError("LoadTrackData()"_p);
        return err ? err : kUnknownResError;
    }
    mac::LoadResource(h);
    const SInt32 onDisk = std::max<SInt32>(mac::GetResourceSizeOnDisk(h), 0);
    const SInt32 held = std::max<SInt32>(SInt32(mac::GetHandleSize(h)), 0);
    const SInt32 size = std::min(onDisk, held);
    if (*field) mac::DisposePtr(reinterpret_cast<Ptr>(*field));
    *field = nullptr;
    Ptr block = mac::NewPtrClear(std::max<SInt32>(size, 1));
    if (!block) {
        mac::ReleaseResource(h);
        ErrorDialog(kMemoryErrorMessage, "LoadTrackData()"_p, 0, 1);
        return mac::memFullErr;
    }
    std::memcpy(block, *h, size_t(size));
    mac::SetPtrSize(block, size);
    mac::ReleaseResource(h);
    *field = reinterpret_cast<UInt16*>(block);
    return mac::noErr;
}

OSErr LoadTracks(DAZAVavu* song)
{
    OSErr result = mac::noErr;
    SwitchFile(GetCurFile());
    for (int t = 0; t < 4; ++t) {
        SongTrack& track = song->tracks[t];
        Str255 name;
        TrackName(name, song->name, t);
        FreeEvents(track);
        Handle h = mac::Get1NamedResource(kTrackType, name);
        result = mac::ResError();
        if (!h) {
            if (result != mac::resNotFound && result != mac::noErr) ReportResError("LoadTracks()"_p);
            continue;
        }
        mac::ReleaseResource(h);
        if (LoadTrackData(&track.events, name) != mac::noErr || !track.events) continue;
        const SInt32 count = SInt32(mac::GetPtrSize(reinterpret_cast<Ptr>(track.events)) / 2);
        track.eventCount = UInt16(std::min(count, kMaxTrackEvents));
    }
    return result;
}

void NewPitchList(DAZAVavu* song, char count)
{
    if (song->pitchList) mac::DisposePtr(reinterpret_cast<Ptr>(song->pitchList));
    song->pitchList = nullptr;
    song->pitchCount = 0;
    const SInt8 n = SInt8(count);
    if (n > 0) {
        song->pitchList = reinterpret_cast<SInt16*>(mac::NewPtrClear(mac::Size(n) * 2));
        if (!song->pitchList) {
            ErrorDialog(kMemoryErrorMessage, "NewPitchList()"_p, 0, 1);
            return;
        }
        song->pitchCount = n;
    }
    for (int t = 0; t < 4; ++t) {
        song->pitchIndex[t] = 0;
        song->pitchEntry[t] = song->pitchList;
    }
}

void LoadSong(DAZAVavu* song, mac::ConstStr255Param name)
{
    DisposeSong(song);
    song->loaded = 0;
    std::memcpy(song->name, name, size_t(name[0]) + 1);
    SwitchFile(GetCurFile());
    LoadSongInfo(song);
    LoadInstruments(song);
    LoadTracks(song);
    NewPitchList(song, 0);
    song->volumeLeft = song->volumeRight = 256;
    song->fading = 0;
    for (int t = 0; t < 4; ++t) {
        song->TrackVolume(char(t), 256, 256);
        song->tracks[t].bounce = 0;
    }
    song->loaded = 1;
}

void DisposeSong(DAZAVavu* song)
{
    if (!song || !song->loaded) return;
    StopSong(song, 1);
    for (int t = 0; t < 4; ++t) {
        SongTrack& track = song->tracks[t];
        // No song plays this one now; its voices let go of the instrument
        // before it goes (the mixer may not have run to stop them).
        for (int v = 0; v < 4; ++v)
            if (Voice(t, v).CurrentSound() == &track.sound) Voice(t, v).Stop();
        track.sound.useCount = 0;
        FreeEvents(track);
        DisposeSound(&track.sound);
        track.sound.param2 = 0;
        track.hasInstrument = track.instrumentReady = track.instrumentFound = 0;
    }
    UnlockSoundMemory();
    NewPitchList(song, 0);
    song->loaded = 0;
}

// ---------------------------------------------------------------------------
// Pitch

namespace {
// Equal-tempered ratios of the notes 48..71 to note 60, as stored values.
constexpr double kNoteRatio[24] = {
    0.5,    0.5297, 0.5612, 0.5946, 0.63,   0.6674, 0.7071, 0.7491, 0.7937, 0.8409, 0.8909, 0.9439,
    1.0,    1.0595, 1.1224, 1.1892, 1.2599, 1.3348, 1.4142, 1.4983, 1.5874, 1.6818, 1.7818, 1.8877,
};
}  // namespace

SInt32 GetNotePitch(SInt16 note)
{
    if (errorSize == 0) errorSize = m_errorSize ? m_errorSize : s_errorSize;
    if (errorSize == 0) return 0;
    // Fold into 48..71 by octaves; the octave factor is a signed byte, so
    // notes are exact within six octaves of the band.
    SInt32 n = note;
    SInt8 factor = 1;
    while (n > 71) {
        n -= 12;
        factor = static_cast<SInt8>(factor * 2);
    }
    while (n < 48) {
        n += 12;
        factor = static_cast<SInt8>(factor * 2);
    }
    // Far outside the band the byte wraps to 0: no pitch rather than a
    // division by zero.
    if (factor == 0) return 0;
    const double base = static_cast<double>(errorSize) * kNoteRatio[n - 48];
    const double pitch = n < 60 ? base / factor : base * factor;
    return static_cast<SInt32>(pitch);
}

// ---------------------------------------------------------------------------
// Playing

void PlaySong(DAZAVavu* song, UInt8 loop)
{
    if (!song) {
        ErrorDialog("Tried to play a \"nil\" song!"_p, ""_p, 0, 1);
        return;
    }
    if (!m_mixerInited || !audioPREFS.musicOn || !song->loaded) return;

    StopSong(nullptr, 1);
    song->loopFlag = loop;
    song->playing = 0;
    for (int t = 0; t < 4; ++t) {
        SongTrack& track = song->tracks[t];
        if (track.hasInstrument) {
            if (!track.instrumentFound) {
                ErrorDialog("Instrument not found."_p, ""_p, 0, 1);
                return;
            }
            for (int v = 0; v < 4; ++v) Voice(t, v).Setup(&track.sound, SInt32(m_mixerHEAD.dbhSampleRate), 256, 256, 60);
        }
        if (song->pitchCount > 0) {
            song->pitchIndex[t] = 0;
            song->pitchEntry[t] = song->pitchList;
        }
        const UInt16 loopEnd = song->loopEnd[t];
        track.position = (song->jumped && loopEnd != kNoLoop) ? SInt16(loopEnd + 1) : 0;
        track.voice = 0;
        track.lastVoice = SInt8(song->voiceCount[t] - 1);
        track.looping = (loop && track.position <= SInt16(loopEnd) && song->loopStart[t] != kNoLoop) ? 1 : 0;
        track.amplitude = 256;
        track.ticksLeft = 0;
        if (song->trackEnabled[t] && track.eventCount && track.hasInstrument) {
            track.trackPlaying = 1;
            track.finished = 0;
            song->playing = 1;
        } else {
            track.trackPlaying = 0;
            track.finished = 1;
        }
    }
    if (!song->playing) {
        ErrorDialog("Song couldn't play."_p, ""_p, 0, 1);
        return;
    }

    for (mac::SndDoubleBuffer* buffer : m_doubleBUFF) {
        if (!buffer) continue;
        buffer->dbNumFrames = 0;
        buffer->dbFlags = 0;
    }
    driverTIME = 0;
    activeSong = song;
    if (m_mixerHEAD.dbhDoubleBack)
        for (mac::SndDoubleBuffer* buffer : m_doubleBUFF)
            if (buffer) m_mixerHEAD.dbhDoubleBack(musicMixerCHAN, buffer);
    if (musicMixerCHAN) mac::CarbonSndPlayDoubleBuffer(musicMixerCHAN, &m_mixerHEAD, &musicCallBackFinishing);
}

void StopSong(DAZAVavu*, UInt8 immediate)
{
    if (!m_mixerInited || !activeSong) return;
    if (!immediate) WaitForFade();

    // Flag both buffers as the last: the stream ends after the one playing,
    // and the kit's clean-up clears the flag this waits on. A stream that no
    // longer runs has nothing to clean up.
    musicCallBackFinishing = 1;
    for (mac::SndDoubleBuffer* buffer : m_doubleBUFF)
        if (buffer) std::atomic_ref<SInt32>(buffer->dbFlags).fetch_or(mac::dbLastBuffer);
    if (musicMixerCHAN && mac::SndDoubleBufferRunning(musicMixerCHAN)) {
        const mac::SndCommand quiet{mac::quietCmd, 0, 0};
        mac::MySndDoImmediate(musicMixerCHAN, &quiet);
        while (musicCallBackFinishing.load() != 0) std::this_thread::yield();
    } else {
        musicCallBackFinishing = 0;
    }

    for (MixerChannel& voice : musicCHAN) voice.Stop();
    DAZAVavu* song = activeSong;
    for (SongTrack& track : song->tracks) {
        track.trackPlaying = 0;
        track.finished = 1;
    }
    song->playing = 0;
    song->fading = 0;
    song->jumped = 0;
    activeSong = nullptr;
    if (m_largeDATA) {
        const size_t slot = m_mixerHEAD.dbhSampleSize == 16 ? 4 : 2;
        std::memset(m_largeDATA, 0, 16 * size_t(std::max<SInt32>(m_bufferSize, 0)) * slot);
    }
}

void JumpLoop(DAZAVavu* song)
{
    if (!song || song->jumped) return;
    const UInt16 loopEnd = song->loopEnd[0];
    if (loopEnd == kNoLoop || loopEnd + 1 == song->tracks[0].eventCount) return;
    // Stopping the song clears its mark: stop it first, so that the song
    // playing now also goes on after its loops.
    if (song == activeSong) StopSong(song, 1);
    song->jumped = 1;
    PlaySong(song, 0);
}

void StopLoop(DAZAVavu* song)
{
    if (!song || !song->loopFlag) return;
    RegionLock hold(sequencerRegion);
    for (SongTrack& track : song->tracks) track.looping = 0;
    song->loopFlag = 0;
}

void FadeSong(DAZAVavu* song, UInt8 speed, SInt16 target)
{
    if (!song || !activeSong) return;
    RegionLock hold(sequencerRegion);
    // The step is a signed byte: a faster speed would turn the fade round.
    const SInt8 step = SInt8(std::min<UInt8>(speed, 127));
    const SInt16 larger = std::max(activeSong->volumeLeft, activeSong->volumeRight);
    if (larger == target) return;
    song->fadeStep = larger > target ? SInt8(-step) : step;
    song->fadeTarget = target;
    song->fading = 1;
}

void SetSongVolume(DAZAVavu* song, SInt16 left, SInt16 right, UInt8 endFade)
{
    if (!song || !song->loaded) return;
    RegionLock hold(sequencerRegion);
    left = std::max<SInt16>(left, 0);
    right = std::max<SInt16>(right, 0);
    song->volumeLeft = left;
    song->volumeRight = right;
    for (int t = 0; t < 4; ++t) {
        SongTrack& track = song->tracks[t];
        track.mixLeft = SInt16((track.volumeLeft * left) >> 8);
        track.mixRight = SInt16((track.volumeRight * right) >> 8);
        for (int v = 0; v < 4; ++v)
            SetChanVolume(&Voice(t, v), SInt16((track.voiceLeft[v] * left) >> 8),
                          SInt16((track.voiceRight[v] * right) >> 8));
    }
    if (endFade) song->fading = 0;
}

// ---------------------------------------------------------------------------
// The sequencer (on the sound callback's thread)

void BufferPlayer(SInt32 count)
{
    DAZAVavu* song = activeSong;
    if (!song) return;
    RegionLock hold(sequencerRegion);
    buffersPlayed.fetch_add(1, std::memory_order_relaxed);
    if (song->fading) AdvanceFade(song);

    SInt32 units = count;
    while (units > 0) {
        if (driverTIME != 0) {
            const SInt32 skip = std::min(driverTIME, units);
            driverTIME -= skip;
            units -= skip;
            continue;
        }
        --units;
        for (int t = 0; t < 4; ++t) {
            SongTrack& track = song->tracks[t];
            if (track.trackPlaying) {
                if (track.ticksLeft == 0) ProcessNote(char(t), 0);
                --track.ticksLeft;
            } else if (!track.finished) {
                bool idle = true;
                for (int v = 0; v < 4; ++v) idle = idle && !Voice(t, v).CurrentSound();
                if (idle) track.finished = 1;
            }
        }
        driverTIME = TickLength(song->tempo);
    }

    bool allFinished = true;
    for (const SongTrack& track : song->tracks) allFinished = allFinished && track.finished;
    if (allFinished) song->playing = 0;
}

void ProcessNote(char t, SInt32 frame)
{
    DAZAVavu* song = activeSong;
    if (!song || t < 0 || t > 3) return;
    SongTrack& track = song->tracks[int(t)];
    const UInt8 voices = song->voiceCount[int(t)];
    const UInt8 release = song->releaseSpeed[int(t)];

    const auto stopTrack = [&] {
        for (int v = 0; v < voices; ++v) ReleaseVoice(Voice(t, v), release);
        track.trackPlaying = 0;
    };
    const auto outside = [&](SInt32 pos) { return pos < 0 || pos >= track.eventCount || !track.events; };

    const SInt32 loopEnd = SInt16(song->loopEnd[int(t)]);
    if (outside(track.position) || (track.looping && track.position == loopEnd + 1)) {
        track.position = SInt16(song->loopStart[int(t)]);
        if (!track.looping) {
            stopTrack();
            return;
        }
        AdvancePitchList(song, t);
        // A loop start past the events has nothing to go back to.
        if (outside(track.position)) {
            stopTrack();
            return;
        }
    }

    UInt8* scratch = tempINFO ? tempINFO : tempPART;
    std::memcpy(scratch, &track.events[track.position], 2);
    SInt32 duration, level;
    DecodeDuration(scratch[0], &duration, &level);
    const UInt8 noteByte = scratch[1];
    if (level > 0) track.amplitude = UInt16(level * 64);

    MixerChannel& voice = Voice(t, track.voice);
    mac::SndCommand note{};
    if (noteByte >= 2) {
        note.cmd = mac::noteCmd;
        voice.amplitude = SInt16(track.amplitude);
        voice.fadeStep = 0;
        voice.sustainLoop = 1;
    } else if (noteByte == 1) {
        note.cmd = mac::restCmd;
        voice.fadeStep = 0;
        voice.sustainLoop = 1;
    } else {
        note.cmd = mac::restCmd;
        ReleaseVoice(voice, release);
    }
    track.ticksLeft = duration;
    const SInt32 shift = (song->pitchCount > 0 && song->pitchEntry[int(t)]) ? *song->pitchEntry[int(t)]
                                                                             : song->songTranspose;
    note.param2 = noteByte + 2 + song->transpose[int(t)] + shift;
    if (noteByte >= 2) PlayMusicNote(&note, t, frame);
    ++track.position;

    if (noteByte != 1) {
        if (track.lastVoice != track.voice) Voice(t, track.lastVoice).fadeStep = release;
        track.lastVoice = track.voice;
        track.voice = NextVoice(track.voice, voices);
    }
}

void PlayMusicNote(mac::SndCommand* note, char t, SInt32)
{
    DAZAVavu* song = activeSong;
    if (!song || !note || t < 0 || t > 3) return;
    SongTrack& track = song->tracks[int(t)];
    const int v = track.voice;
    MixerChannel& voice = Voice(t, v);

    voice.leftVolume = track.mixLeft;
    voice.rightVolume = track.mixRight;
    track.voiceLeft[v] = track.volumeLeft;
    track.voiceRight[v] = track.volumeRight;
    if (track.bounce) {
        std::swap(track.volumeLeft, track.volumeRight);
        std::swap(track.mixLeft, track.mixRight);
    }
    voice.fadeStep = 0;
    voice.amplitude = SInt16(track.amplitude);

    // (pitch / 2) x (rate / 2) passes 32 bits for high notes.
    const SInt64 pitch = GetNotePitch(SInt16(note->param2));
    const SInt64 rate = m_errorSize;
    voice.step = rate ? SInt32((pitch / 2) * SInt64(voice.soundRate / 2) / rate * 4) : 0;
    voice.phase = 0;
    voice.samplePos = voice.sampleStart;
    voice.leftValue = voice.rightValue = 0;
    voice.leftSlope = voice.rightSlope = 0;

    voice.Start(&track.sound);
    AtomicAdd16(1, &track.sound.useCount);
    std::atomic_ref<UInt16> uses(track.sound.useCount);
    UInt16 seen = uses.load();
    while (seen > 100 && !uses.compare_exchange_weak(seen, 100)) {
    }
}

void AdvancePitchList(DAZAVavu* song, char t)
{
    if (!song || song->pitchCount <= 0 || !song->pitchList || t < 0 || t > 3) return;
    UInt8& index = song->pitchIndex[int(t)];
    index = index >= song->pitchCount - 1 ? 0 : UInt8(index + 1);
    song->pitchEntry[int(t)] = song->pitchList + index;
}

void CompactSongs()
{
    // Voices must not go on reading samples that are about to move.
    if (activeSong) StopSong(nullptr, 1);
    UnlockSoundMemory();
    using Link = AtomicItemListTemplate<SndCommand2*>::Link;
    for (Link* l = soundLIST.First(); l; l = soundLIST.Next(l)) {
        SndCommand2* sound = l->item;
        if (!sound || !sound->instrument || !sound->sampleHandle) continue;
        Handle old = sound->sampleHandle;
        const mac::Size bytes = mac::GetHandleSize(old);
        Handle fresh = mac::NewHandle(bytes);
        if (!fresh) {
            ErrorDialog("Oops, there was a problem while trying to compact sounds."_p, "CompactSongs()"_p, 0, 1);
            return;
        }
        mac::BlockMoveData(*old, *fresh, bytes);
        sound->param2 = 0;
        sound->sampleHandle = fresh;
        mac::DisposeHandle(old);
        sound->TempLock();
    }
}
