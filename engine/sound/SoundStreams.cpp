// Stream channels, the music timer and music objects.
//
// A stream channel decodes a CompressedSound on the main thread into a ring of
// buffers and queues them, one bufferCmd each, to a Sound Manager channel of
// its own; the 30 ms event-loop timer keeps every channel's queue full. The
// game's music objects are globals constructed before main, so the lists here
// are made on first use and never destroyed.
#include <cmath>
#include <cstring>

#include "engine/core/Alerts.h"
#include "engine/core/Appl.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "engine/core/TextUtils.h"
#include "platform/Controls.h"
#include "platform/Memory.h"

namespace {

AtomicItemListTemplate<CompressedSoundChannel*>& ChannelList()
{
    static auto* list = new AtomicItemListTemplate<CompressedSoundChannel*>();
    return *list;
}

AtomicItemListTemplate<Music*>& MusicList()
{
    static auto* list = new AtomicItemListTemplate<Music*>();
    return *list;
}

const unsigned char* const kDisposeMessage = "DisposePtr():  Couldn't dispose the pointer!  File:  HV_Sound&Music"_p;

// The longest stream the channel's frame counter describes, in seconds.
constexpr double kDurationFrames = 196608000.0;
constexpr double kDurationRate = 44100.0;
constexpr float kNoDuration = 2147483648.0f;

constexpr SInt16 kBaseNote = 60;
constexpr SInt16 kSampleBits = 16;
constexpr SInt16 kScratchBytes = 100;

void SendImmediate(mac::SndChannelPtr chan, UInt16 cmd, SInt16 param1 = 0, std::intptr_t param2 = 0)
{
    mac::SndCommand c{cmd, param1, param2};
    mac::SndDoImmediate(chan, &c);
}

// What the channel is sent for a volume of `level` (0..256), scaled by the
// music volume preference: the same value in both halves.
std::intptr_t BothHalves(SInt32 level)
{
    const UInt32 v = UInt32(level) & 0xFFFF;
    return std::intptr_t((v << 16) | v);
}

void MusicProcess(mac::EventLoopTimerRef, void*) { ProcessCompressedSoundChannels(); }

}  // namespace

AtomicItemListTemplate<CompressedSoundChannel*>& compressedSoundChannels = ChannelList();
AtomicItemListTemplate<Music*>& musicLIST = MusicList();

mac::EventLoopTimerRecord* MusicProcessRef = nullptr;

// ===== Stream channels ================================================================

CompressedSoundChannel::CompressedSoundChannel()
{
    chan = nullptr;
    buffers = nullptr;
    Dispose();
}

CompressedSoundChannel::~CompressedSoundChannel() { Dispose(); }

UInt8 CompressedSoundChannel::Init()
{
    Handle scratch = mac::NewHandleClear(kScratchBytes);
    Dispose();
    // A channel that cannot be set up whole stays without sound; every
    // operation then returns early.
    auto fail = [&]() -> UInt8 {
        Dispose();
        if (scratch) mac::DisposeHandle(scratch);
        return 1;
    };
    if (!scratch) return fail();
    if (mac::SndNewChannel(&chan, mac::sampledSynth, 0, nullptr) != mac::noErr || !chan) {
        chan = nullptr;
        return fail();
    }
    mac::SndSetQueueLength(chan, kStreamQueueLength);

    // The layout of one buffer: a sound resource's header of L bytes whose
    // sound header lies at O, then the samples. The header the channel plays
    // is a native extended header at O, rewritten before each queueing.
    SInt16 length = 0;
    SInt32 offset = 0;
    if (mac::SetupSndHeader(scratch, 2, mac::UnsignedFixed(44100) << 16, kSampleBits, mac::FourCC("NONE"),
                            kBaseNote, kStreamBufferBytes, &length) != mac::noErr ||
        mac::GetSoundHeaderOffset(scratch, &offset) != mac::noErr ||
        length - offset != SInt32(sizeof(mac::ExtSoundHeader)))
        return fail();
    const SInt32 stride = length + kStreamBufferBytes;
    buffers = reinterpret_cast<UInt8*>(mac::NewPtrClear(mac::Size(stride) * kStreamBuffers));
    if (!buffers) return fail();
    headerSize = length - offset;
    for (int i = 0; i < kStreamBuffers; ++i) {
        UInt8* at = buffers + std::size_t(i) * std::size_t(stride) + std::size_t(offset);
        mac::ExtSoundHeader h{};
        h.numChannels = 2;
        h.sampleRate = mac::UnsignedFixed(44100) << 16;
        h.encode = mac::extSH;
        h.baseFrequency = kBaseNote;
        h.numFrames = kStreamBufferBytes / 2 / (kSampleBits / 8);
        h.sampleSize = kSampleBits;
        std::memcpy(at, &h, sizeof h);
        commands[i] = mac::SndCommand{mac::bufferCmd, 0, reinterpret_cast<std::intptr_t>(at)};
    }
    bufferIndex = 0;
    bufferFilled = 0;

    // The clock is switched on, then fetched into `clock` (param2 points at it).
    mac::SndCommand on{mac::clockComponentCmd, 1, 0};
    mac::SndCommand get{mac::getClockComponentCmd, 0, reinterpret_cast<std::intptr_t>(&clock)};
    if (mac::SndDoImmediate(chan, &on) != mac::noErr || mac::SndDoImmediate(chan, &get) != mac::noErr || !clock)
        return fail();

    InitMusicProcess();
    if (!ChannelList().FindItem(this)) ChannelList().AddFirstItem(this);
    mac::DisposeHandle(scratch);
    return 1;
}

void CompressedSoundChannel::Dispose()
{
    if (chan) {
        mac::SndDisposeChannel(chan, true);
        chan = nullptr;
    }
    clock = nullptr;
    if (buffers) {
        mac::DisposePtr(reinterpret_cast<Ptr>(buffers));
        buffers = nullptr;
        if (mac::MemError() != mac::noErr) ErrorDialog(kDisposeMessage, ""_p, 0, 1);
    }
    bufferIndex = 0;
    bufferFilled = 0;
    sound = nullptr;
    nextSound = nullptr;
    SetDuration(kNoDuration);
    state = 0;
    looping = 0;
    rampStart = 0.0;
    rampEnd = 0.0;
    volume = 256;
    rampFrom = 256;
    rampTo = 256;
    ChannelList().RemoveItem(this);
}

void CompressedSoundChannel::Play(CompressedSound* s, UInt8 restart)
{
    if (!chan) return;
    if (s && restart && state == 1) Stop();
    if (s) {
        if (!restart && sound)
            nextSound = s;
        else
            sound = s;
    }
    if (!sound || sound->Format() == 0) return;
    state = 1;
    SendImmediate(chan, mac::resumeCmd);
    Idle();
}

void CompressedSoundChannel::Stop()
{
    if (!chan || !sound) return;
    SendImmediate(chan, mac::flushCmd);
    SendImmediate(chan, mac::quietCmd);
    if (sound->Position() != 0) sound->Reset();  // one at its start stays there
    bufferFilled = 0;
    state = 0;
}

void CompressedSoundChannel::Pause()
{
    if (!chan || !sound || state != 1) return;
    SendImmediate(chan, mac::pauseCmd);
    state = 2;
}

void CompressedSoundChannel::UnPause()
{
    if (state == 2) Play(nullptr, 1);
}

void CompressedSoundChannel::SetVolume(SInt16 v, float seconds)
{
    if (seconds != 0.0f) {
        const double start = GetTime();
        const double end = start + double(seconds);
        // A ramp with no length to run (a negative time, or one too short to
        // show on the clock) would never advance: it ends at once instead.
        if (end - start > 0.0) {
            rampTo = v;
            rampFrom = volume;
            rampStart = start;
            rampEnd = end;
            return;
        }
    }
    volume = v;
    if (chan) SendImmediate(chan, mac::volumeCmd, 0, BothHalves(SInt32(v) * audioPREFS.musicVol / 256));
    rampFrom = 0;
    rampTo = 0;
    rampStart = 0.0;
    rampEnd = 0.0;
}

double CompressedSoundChannel::GetTime()
{
    if (!clock) return 0.0;
    mac::TimeRecord t{};
    if (mac::ClockGetTime(clock, &t) != mac::noErr) return 0.0;
    return double(t.value) / 1000000.0;
}

void CompressedSoundChannel::FX()
{
    if (!(rampEnd - rampStart > 0.0)) return;
    const float f = float((GetTime() - rampStart) / (rampEnd - rampStart));
    if (!(f < 1.0f)) {  // done, or not a number
        SetVolume(rampTo, 0);
        return;
    }
    const float w = float(rampFrom) + f * float(rampTo - rampFrom);
    volume = SInt16(w);
    if (chan) SendImmediate(chan, mac::volumeCmd, 0, BothHalves(SInt32(w * float(audioPREFS.musicVol) / 256.0f)));
}

void CompressedSoundChannel::Idle()
{
    if (!chan) return;
    FX();
    while (state == 1 && sound && sound->Format() != 0) {
        FX();
        if (!bufferFilled) {
            UInt8* header = reinterpret_cast<UInt8*>(commands[bufferIndex].param2);
            UInt8* samples = header + headerSize;
            auto decode = [&]() -> bool {
                const SInt32 got = sound->GetNextBuffer(samples, kStreamBufferBytes);
                const SInt16 channels = sound->Channels();
                if (got <= 0 || channels <= 0) return false;
                mac::ExtSoundHeader h;
                std::memcpy(&h, header, sizeof h);
                h.numChannels = UInt32(channels);
                h.sampleRate = sound->Rate();
                h.numFrames = UInt32(got) / UInt32(channels) / UInt32(kSampleBits / 8);
                std::memcpy(header, &h, sizeof h);
                bufferFilled = 1;
                return true;
            };
            if (!decode()) {
                // The end of the stream, or an error: go on with the stream
                // queued to follow, else from the start of this one (a
                // stream that never left its start has nothing to rewind).
                if (nextSound) {
                    sound = nextSound;
                    nextSound = nullptr;
                    sound->Reset();
                } else if (sound->Position() != 0) {
                    sound->Reset();
                }
                if (!looping) {
                    state = 0;
                    return;
                }
                if (sound->Format() == 0) continue;
                // A stream that yields nothing from its very start (empty or
                // broken) would loop here for ever: it stops instead.
                if (!decode()) {
                    state = 0;
                    return;
                }
            }
        }
        if (mac::SndDoCommand(chan, &commands[bufferIndex], true) != mac::noErr) return;  // retried next time
        bufferFilled = 0;
        bufferIndex = (bufferIndex + 1) % kStreamBuffers;
    }
}

void CompressedSoundChannel::SetDuration(float seconds)
{
    SInt32 channels = 2;
    if (sound) channels = sound->Channels();
    if (channels <= 0) {
        duration = seconds;
        return;
    }
    const float bound = float(std::floor(std::floor(kDurationFrames / double(channels)) / kDurationRate));
    duration = seconds < bound ? seconds : bound;
}

// ===== The music timer ================================================================

void ProcessCompressedSoundChannels()
{
    using Link = AtomicItemListTemplate<CompressedSoundChannel*>::Link;
    AtomicItemListTemplate<CompressedSoundChannel*>& list = ChannelList();
    for (Link* l = list.First(); l; l = list.Next(l))
        if (l->item) l->item->Idle();
}

void InitMusicProcess()
{
    if (MusicProcessRef) return;
    mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), 0, 0.03, mac::NewEventLoopTimerUPP(MusicProcess), nullptr,
                               &MusicProcessRef);
}

void DisposeMusicProcess()
{
    if (!MusicProcessRef) return;
    mac::RemoveEventLoopTimer(MusicProcessRef);
    MusicProcessRef = nullptr;
}

// ===== Music objects ==================================================================

Music::Music()
{
    name[0] = 0;
    loop = 1;
    active = 0;
    channel.Init();
    MusicList().AddLastItem(this);
}

Music::~Music()
{
    channel.Dispose();
    MusicList().RemoveItem(this);
}

void Music::MinVolume() { channel.SetVolume(0, 0); }
void Music::MaxVolume() { channel.SetVolume(256, 0); }
void Music::SetVolume(SInt16 v) { channel.SetVolume(v, 0); }
SInt16 Music::Volume() const { return channel.GetVolume(); }
void Music::FadeIn(float seconds) { channel.SetVolume(256, seconds); }
void Music::FadeOut(float seconds) { channel.SetVolume(0, seconds); }
bool Music::Playing() const { return channel.Playing(); }

SInt32 LoadMusicFile(Music* music, const char* fileName)
{
    if (!music) return -1;
    music->channel.Stop();
    if (!fileName || !music->Load(fileName, musicFoldURL)) {
        // Whatever failed, the old stream is gone: the music plays nothing.
        music->CompressedSound::Dispose();
        if (fileName && SoundFileThere(fileName, musicFoldURL)) ReportDamagedSounds(fileName, 1);
        return -1;
    }
    CToPStr(fileName, music->name);
    music->loop = 1;
    music->active = 0;
    music->MaxVolume();
    return 0;
}

void PlayMusic(Music* music, UInt8)
{
    if (!music) return;
    if (music->loop) music->active = 1;
    if (!audioPREFS.musicOn) return;
    music->channel.Loop(music->loop);
    music->channel.Play(music, 1);
}

void StopMusic(Music* music)
{
    if (music) music->channel.Stop();
}

void PauseMusic(Music* music)
{
    if (music) music->channel.Pause();
}

void UnPauseMusic(Music* music)
{
    if (!music || !audioPREFS.musicOn) return;
    // A music that plays already goes on; starting it again would restart it.
    if (music->channel.Playing()) return;
    if (music->channel.Paused())
        music->channel.UnPause();
    else if (music->active)
        PlayMusic(music, 1);
}

void SetMusicVolume(Music* music, SInt16 volume)
{
    if (music) music->SetVolume(volume);
}

void DisposeMusic(Music* music)
{
    if (!music) return;
    music->channel.Stop();
    music->active = 0;
    music->CompressedSound::Dispose();
    music->name[0] = 0;
}

void UpdateMusicVolume()
{
    using Link = AtomicItemListTemplate<Music*>::Link;
    AtomicItemListTemplate<Music*>& list = MusicList();
    for (Link* l = list.First(); l; l = list.Next(l))
        if (l->item) l->item->SetVolume(l->item->Volume());
}
