// Mixer set-up and output channels, effect voices, and playing effects.
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/Alerts.h"
#include "engine/core/Appl.h"
#include "engine/sound/AudioPrefs.h"
#include "platform/Memory.h"

namespace {
template <typename T>
AtomicItemListTemplate<T>& ImmortalList()
{
    static auto* list = new AtomicItemListTemplate<T>();
    return *list;
}
}  // namespace

// ---------------------------------------------------------------------------
// The audio quality record

AudioPrefs audioPREFS{};

void AudioPrefs::Init()
{
    if (sampSize == 8) mixerMode = stereo ? 1 : 0;
    else if (sampSize == 16) mixerMode = stereo ? 3 : 2;
    initialized = 1;
}

void AudioPrefs::CheckSupport()
{
    SInt16 channels = 0;
    SInt16 size = 0;
    UInt32 rate = 0;
    GetSoundQuality(&channels, &size, &rate);
    hwStereo = channels == 2 ? 1 : 0;
    hw16Bit = size == 16 ? 1 : 0;
    hwRate = rate == kRate44100 ? kRate44100 : kRate22050;
    if (!hw16Bit) sampSize = 8;
    if (hwRate == kRate22050 && sampRate > kRate22050) sampRate = kRate22050;
    if (!hwStereo) stereo = 0;
}


AtomicItemListTemplate<MixerChannel*>& s_channelLIST = ImmortalList<MixerChannel*>();

MixerChannel* sndCHAN[kMaxSoundChans] = {};
UInt8 chanRSRV[kMaxSoundChans] = {};
SInt8 _nextChan = 0;
MixerChannel musicCHAN[kMusicVoices];

mac::SndChannelPtr soundMixerCHAN = nullptr;
mac::SndChannelPtr musicMixerCHAN = nullptr;
mac::SndDoubleBufferHeader s_mixerHEAD{};
mac::SndDoubleBufferHeader m_mixerHEAD{};
mac::SndDoubleBuffer* s_doubleBUFF[2] = {};
mac::SndDoubleBuffer* m_doubleBUFF[2] = {};
void* s_largeDATA = nullptr;
void* m_largeDATA = nullptr;
void* s_tempDATA = nullptr;
void* m_tempDATA = nullptr;
SInt32 s_bufferSize = 0;
SInt32 m_bufferSize = 0;
UInt16 s_errorSize = 0;
UInt16 m_errorSize = 0;
UInt8 s_mixerInited = 0;
UInt8 m_mixerInited = 0;
SInt8 speedRatio = 1;
AudioVars audioVars;

namespace {

const unsigned char* const kDisposeMessage = "DisposePtr():  Couldn't dispose the pointer!  File:  HV_SoundAndMusic"_p;

constexpr SInt16 kSampledSynth = 5;
constexpr SInt32 kRingSegments = 16;

void FreeBlock(void*& block)
{
    if (!block) return;
    mac::DisposePtr(static_cast<Ptr>(block));
    if (mac::MemError() != mac::noErr) ErrorDialog(kDisposeMessage, ""_p, 0, 1);
    block = nullptr;
}

// Effect voices in use: "Num Channels", at most the 8 entries of sndCHAN.
int NumVoices() { return std::min<int>(audioPREFS.numChans, kMaxSoundChans); }

// Where a loaded sound's samples lie, read from its header with every length
// checked against the block: a header that claims more samples than the
// block holds is cut to what is there.
struct SampleLayout {
    const UInt8* start = nullptr;
    const UInt8* end = nullptr;
    const UInt8* loopStart = nullptr;
    const UInt8* loopEnd = nullptr;
    UInt32 rate = 0;  // 16.16
    UInt8 sampleSize = 0;
    UInt8 stereo = 0;
};

SampleLayout Layout(Handle h)
{
    SampleLayout out;
    if (!h || !*h) return out;
    const auto* base = reinterpret_cast<const UInt8*>(*h);
    const SInt64 size = mac::GetHandleSize(h);
    out.start = out.end = out.loopStart = out.loopEnd = base;
    if (size < SInt64(sizeof(mac::SoundHeader))) return out;

    mac::SoundHeader hdr{};
    std::memcpy(&hdr, base, sizeof hdr);
    out.rate = hdr.sampleRate;
    UInt64 frames = 0;
    UInt32 frameBytes = 1;
    if (hdr.encode == mac::stdSH) {
        out.start = base + sizeof(mac::SoundHeader);
        out.sampleSize = 8;
        frames = std::min<UInt64>(hdr.length & ~UInt32(1), UInt64(size) - sizeof(mac::SoundHeader));
    } else if (hdr.encode == mac::extSH && size >= SInt64(sizeof(mac::ExtSoundHeader))) {
        mac::ExtSoundHeader ext{};
        std::memcpy(&ext, base, sizeof ext);
        out.start = base + sizeof(mac::ExtSoundHeader);
        out.sampleSize = UInt8(ext.sampleSize);
        out.stereo = ext.numChannels == 2 ? 1 : 0;
        if ((ext.sampleSize == 8 || ext.sampleSize == 16) && (ext.numChannels == 1 || ext.numChannels == 2)) {
            frameBytes = ext.numChannels * ext.sampleSize / 8;
            frames = std::min<UInt64>(ext.numFrames, (UInt64(size) - sizeof(mac::ExtSoundHeader)) / frameBytes);
        }
    } else {
        // Another encoding never reaches a voice (the loader refuses it):
        // nothing to play.
        out.start = base + sizeof(mac::SoundHeader);
    }
    out.end = out.start + frames * frameBytes;
    if (hdr.loopStart != 0) {
        out.loopStart = out.start + std::min<UInt64>(hdr.loopStart, frames) * frameBytes;
        out.loopEnd = out.start + std::min<UInt64>(hdr.loopEnd, frames) * frameBytes;
    } else {
        out.loopStart = out.loopEnd = out.end;
    }
    return out;
}

// The step at which the effect mixer plays `snd` at `note`: the sound's rate
// scaled by the note's factor, on halved operands as the pitch table expects.
// False while the effect mixer has no output rate.
bool NoteStep(SndCommand2* snd, UInt8 note, SInt32* step)
{
    const UInt32 outRate = s_mixerHEAD.dbhSampleRate;
    const UInt32 whole = outRate >> 16;
    if (whole == 0 || s_errorSize == 0) return false;
    const UInt32 soundRate = Layout(snd->sampleHandle).rate / (outRate / whole);
    const SInt64 pitch = GetNotePitch(note) >> 1;
    const SInt64 rate = SInt32(soundRate) >> 1;
    *step = SInt32(pitch * rate / SInt32(s_errorSize) * 4);
    return true;
}

// The output format the preferences ask for. Only 44.1, 22.05 and 11.025 kHz
// fit the buffer geometry (1024 / speedRatio frames a buffer); any other rate,
// one above 44.1 kHz included, runs the mixers at 44.1 kHz.
struct Geometry {
    UInt32 rate;  // 16.16
    UInt16 whole;
    SInt8 ratio;
    SInt32 slots;
    bool stereo;
    bool sixteen;
};

Geometry PrefsGeometry()
{
    Geometry g{};
    g.rate = audioPREFS.sampRate;
    g.whole = UInt16(g.rate >> 16);
    if (g.whole != 44100 && g.whole != 22050 && g.whole != 11025) {
        g.rate = kRate44100;
        g.whole = 44100;
    }
    g.ratio = SInt8(44100 / g.whole);
    g.stereo = (audioPREFS.mixerMode & 1) != 0;
    g.sixteen = (audioPREFS.mixerMode & 2) != 0;
    g.slots = 2048 / g.ratio;
    if (!g.stereo) g.slots /= 2;
    return g;
}

// One mixer's globals.
struct Mixer {
    mac::SndChannelPtr& chan;
    mac::SndDoubleBufferHeader& head;
    mac::SndDoubleBuffer** buffers;
    void*& ring;
    void*& current;
    SInt32& bufferSize;
    UInt16& errorSize;
    UInt8& inited;
    const mac::SndDoubleBackProcPtr* fills;  // by mixer format
    const unsigned char* where;
    const unsigned char* bufferWhere;
};

Mixer SoundMixer()
{
    static constexpr mac::SndDoubleBackProcPtr kFills[4] = {SoundMixer8_Mono, SoundMixer8_Stereo, SoundMixer16_Mono,
                                                            SoundMixer16_Stereo};
    return {soundMixerCHAN, s_mixerHEAD,   s_doubleBUFF, s_largeDATA,          s_tempDATA,
            s_bufferSize,   s_errorSize,   s_mixerInited, kFills, "InitSoundMixer()"_p, "InitSoundBuffer()"_p};
}

Mixer MusicMixer()
{
    static constexpr mac::SndDoubleBackProcPtr kFills[4] = {MusicMixer8_Mono, MusicMixer8_Stereo, MusicMixer16_Mono,
                                                            MusicMixer16_Stereo};
    return {musicMixerCHAN, m_mixerHEAD,   m_doubleBUFF, m_largeDATA,          m_tempDATA,
            m_bufferSize,   m_errorSize,   m_mixerInited, kFills, "InitMusicMixer()"_p, "InitMusicBuffer()"_p};
}

// Opens the channel, allocates the ring and both buffers, mixes both buffers
// and starts double-buffered playback.
void BuildMixer(const Mixer& m, std::atomic<UInt8>* finished)
{
    SndNewChannelOrig(&m.chan, kSampledSynth, 0, nullptr);  // a failure leaves the mixer silent

    audioPREFS.Init();
    const Geometry g = PrefsGeometry();
    m.head.dbhNumChannels = g.stereo ? 2 : 1;
    m.head.dbhSampleSize = g.sixteen ? 16 : 8;
    m.head.dbhCompressionID = 0;
    m.head.dbhPacketSize = 0;
    m.head.dbhSampleRate = g.rate;
    m.head.dbhDoubleBack = m.fills[audioPREFS.mixerMode & 3];

    speedRatio = g.ratio;
    m.bufferSize = g.slots;
    m.ring = mac::NewPtrClear(mac::Size(g.slots) * (g.sixteen ? 4 : 2) * kRingSegments);
    if (!m.ring) ErrorDialog(kMemoryErrorMessage, m.where, 0, 1);
    m.current = m.ring;
    // The output rate is needed by the first fills below.
    m.errorSize = g.whole;

    for (int i = 0; i < 2; ++i) {
        auto* buffer = reinterpret_cast<mac::SndDoubleBuffer*>(mac::NewPtrClear(2 * mac::Size(g.slots) + 20));
        if (!buffer) ErrorDialog(kMemoryErrorMessage, m.bufferWhere, 0, 1);
        if (buffer) {
            buffer->dbNumFrames = 0;
            buffer->dbFlags = 0;
            buffer->dbUserInfo[0] = 0;  // no application context to switch to here
        }
        m.buffers[i] = buffer;
        m.head.dbhBufferPtr[i] = buffer;
        if (buffer) m.head.dbhDoubleBack(m.chan, buffer);
    }

    if (m.chan) mac::CarbonSndPlayDoubleBuffer(m.chan, &m.head, finished);
}

// Stops the channel's callbacks first, then frees what they used.
void TearDownMixer(const Mixer& m)
{
    if (m.chan) SndDisposeChannelOrig(m.chan, 1);
    m.chan = nullptr;
    FreeBlock(m.ring);
    m.current = nullptr;
    for (int i = 0; i < 2; ++i) {
        void* block = m.buffers[i];
        FreeBlock(block);
        m.buffers[i] = nullptr;
        m.head.dbhBufferPtr[i] = nullptr;
    }
    m.inited = 0;
    // The rate goes with the mixer: the notes' pitch takes the music mixer's
    // rate while that mixer runs, else the effects mixer's, and a music mixer
    // torn down (music switched off) must not lend its old rate to effects
    // mixed at another one.
    m.errorSize = 0;
    errorSize = 0;
    RestoreOutputRate();
}

OSErr SendQuiet(mac::SndChannelPtr chan)
{
    if (!chan) return mac::noErr;
    mac::SndCommand quiet{mac::quietCmd, 0, 0};
    return mac::MySndDoImmediate(chan, &quiet);
}

}  // namespace

// ===== Voices =============================================================================

MixerChannel::MixerChannel() {}

void MixerChannel::Setup(SndCommand2* snd, SInt32 rate, SInt16 left, SInt16 right, UInt8 note)
{
    if (!snd) return;
    if (!snd->sampleHandle) {
        ErrorDialog("Tried to play a sound that wasn't loaded!"_p, "MixerChannel::Setup()"_p, 0, 1);
        return;
    }
    std::lock_guard<std::mutex> hold(lock);
    Stop();
    restarted = 1;
    mac::HLock(snd->sampleHandle);
    AtomicAdd16(1, &snd->useCount);
    snd->param2 = reinterpret_cast<std::intptr_t>(*snd->sampleHandle);

    const SampleLayout layout = Layout(snd->sampleHandle);
    sampleStart = layout.start;
    sampleEnd = layout.end;
    loopStart = layout.loopStart;
    loopEnd = layout.loopEnd;
    samplePos = sampleStart;
    leftVolume = left;
    rightVolume = right;
    amplitude = 256;
    phase = 0;
    fadeStep = 0;
    sustainLoop = 0;
    if (rate != 0) {
        const UInt32 outRate = UInt32(rate);
        const UInt32 whole = outRate >> 16;
        if (whole != 0) {
            soundRate = layout.rate / (outRate / whole);
            step = note == 60 ? SInt32(soundRate) : GetNotePitch(note);
        }
    }
    sampleSize = layout.sampleSize;
    stereo = layout.stereo;
    Reset();
}

// The mixer reads a voice's sound settings only once it sees the sound, so
// what the caller sets between Setup and Start is published by this store.
void MixerChannel::Start(SndCommand2* snd) { sound.store(snd, std::memory_order_release); }

// The main thread (taking a voice over or quieting it) and the mixer (at the
// end of the samples) may stop the same voice at once: only the thread whose
// exchange takes the sound drops its in-use count.
void MixerChannel::Stop()
{
    SndCommand2* old = sound.exchange(nullptr, std::memory_order_acq_rel);
    if (old) AtomicAdd16(-1, &old->useCount);
}

void MixerChannel::Realign(SndCommand2* snd)
{
    if (!snd) return;
    const SampleLayout layout = Layout(snd->sampleHandle);
    std::lock_guard<std::mutex> hold(lock);
    sampleStart = layout.start;
    sampleEnd = layout.end;
    loopStart = layout.loopStart;
    loopEnd = layout.loopEnd;
}

void MixerChannel::Reset()
{
    leftValue = 0;
    rightValue = 0;
    leftSlope = 0;
    rightSlope = 0;
}

MixerChannel* NextChan()
{
    const int n = NumVoices();
    if (n < 1) return nullptr;
    for (int i = n - 1; i >= 0; --i)
        if (sndCHAN[i] && !sndCHAN[i]->CurrentSound()) return sndCHAN[i];

    // Every voice is busy: take one over in turn, skipping the reserved ones.
    // A turn left beyond the voices (after "Num Channels" shrank) starts again
    // at voice 0, so the search always comes round to where it began.
    if (_nextChan < 0 || _nextChan >= n) _nextChan = SInt8(n - 1);
    const SInt8 first = _nextChan;
    auto advance = [n] { _nextChan = SInt8(_nextChan + 1 >= n ? 0 : _nextChan + 1); };
    advance();
    while (chanRSRV[_nextChan]) {
        if (_nextChan == first) return nullptr;
        advance();
    }
    return sndCHAN[_nextChan];
}

MixerChannel* FreeChan()
{
    for (int i = NumVoices() - 1; i >= 0; --i)
        if (sndCHAN[i] && !sndCHAN[i]->CurrentSound()) return sndCHAN[i];
    return nullptr;
}

void SetChanVolume(MixerChannel* voice, SInt16 left, SInt16 right)
{
    if (!voice) return;
    std::lock_guard<std::mutex> hold(voice->lock);
    voice->leftVolume = left;
    voice->rightVolume = right;
}

void SetChanAmplitude(MixerChannel* voice, SInt16 amplitude)
{
    if (!voice) return;
    std::lock_guard<std::mutex> hold(voice->lock);
    voice->amplitude = std::clamp<SInt16>(amplitude, 0, 256);
}

void PauseChannel(MixerChannel* voice, UInt8 paused)
{
    if (!voice) return;
    std::lock_guard<std::mutex> hold(voice->lock);
    voice->paused = paused;
}

void QuietChannel(MixerChannel* voice)
{
    if (voice) voice->Stop();
}

// ===== Mixers =============================================================================

void InitSoundMixer()
{
    SetOutputRate();
    DisposeSoundMixer();
    if (!audioPREFS.soundOn || s_mixerInited) return;
    InitSoundChans();
    const Mixer m = SoundMixer();
    BuildMixer(m, nullptr);
    s_mixerInited = 1;
    InitSoundEchos();
}

void InitMusicMixer()
{
    SetOutputRate();
    DisposeMusicMixer();
    if (!audioPREFS.musicOn || m_mixerInited) return;
    const Mixer m = MusicMixer();
    BuildMixer(m, &musicCallBackFinishing);
    tempINFO = tempPART;
    m_mixerInited = 1;
    InitMusicEchos();
}

void DisposeSoundMixer()
{
    if (!s_mixerInited) return;
    QuietAllChans();
    DisposeSoundChans();
    if (SendQuiet(soundMixerCHAN) != mac::noErr)
        ErrorDialog("Couldn't stop the sound mixer channel!"_p, "DisposeSoundMixer()"_p, 0, 1);
    TearDownMixer(SoundMixer());
}

void DisposeMusicMixer()
{
    if (!m_mixerInited) return;
    if (activeSong && activeSong->playing) StopSong(activeSong, 1);
    // Unlocked sounds may move; there is no heap to purge or compact here.
    UnlockSoundMemory();
    SendQuiet(musicMixerCHAN);
    TearDownMixer(MusicMixer());
}

// The mixers read the volumes from the preferences on every buffer.
void SetSoundMixerVolume(SInt16) {}
void SetMusicMixerVolume(SInt16) {}

OSErr SndNewChannel2(MixerChannel** voice, SInt16, SInt32, void*)
{
    if (!voice) return mac::paramErr;
    Ptr block = mac::NewPtrClear(sizeof(MixerChannel));
    if (!block) {
        ErrorDialog(kMemoryErrorMessage, "SndNewChannel2()"_p, 0, 1);
        return mac::memFullErr;
    }
    auto* v = new (block) MixerChannel();
    if (!s_channelLIST.AddLastItem(v)) {
        v->~MixerChannel();
        mac::DisposePtr(block);
        ErrorDialog(kMemoryErrorMessage, "SndNewChannel2()"_p, 0, 1);
        return mac::memFullErr;
    }
    *voice = v;
    return mac::noErr;
}

void InitSoundChans()
{
    for (int i = 0; i < NumVoices(); ++i)
        if (!sndCHAN[i]) SndNewChannel2(&sndCHAN[i], kSampledSynth, 0, nullptr);
}

OSErr SndDisposeChannel2(MixerChannel* voice, UInt8)
{
    if (!voice) return 1;
    QuietChannel(voice);
    // The removal waits for a fill procedure that is walking the list, so the
    // voice is no longer in use when it is freed.
    s_channelLIST.RemoveItem(voice);
    voice->~MixerChannel();
    mac::DisposePtr(reinterpret_cast<Ptr>(voice));
    if (mac::MemError() != mac::noErr) ErrorDialog(kDisposeMessage, ""_p, 0, 1);
    return 0;
}

void DisposeSoundChans()
{
    for (MixerChannel*& voice : sndCHAN) {
        if (voice) SndDisposeChannel2(voice, 1);
        voice = nullptr;
    }
}

void QuietAllChans()
{
    if (!s_mixerInited) return;
    for (auto* link = s_channelLIST.First(); link; link = s_channelLIST.Next(link)) QuietChannel(link->item);
}

void UnlockSoundMemory()
{
    for (auto* link = soundLIST.First(); link; link = soundLIST.Next(link)) {
        SndCommand2* snd = link->item;
        if (!snd || !snd->sampleHandle || snd->useCount != 0) continue;
        snd->param2 = 0;
        mac::HUnlock(snd->sampleHandle);
    }
}

void RealignSoundMemory()
{
    for (auto* link = soundLIST.First(); link; link = soundLIST.Next(link)) {
        SndCommand2* snd = link->item;
        if (snd && snd->sampleHandle) snd->param2 = reinterpret_cast<std::intptr_t>(*snd->sampleHandle);
    }
}

// The output device is always opened at 44.1 kHz: there is no device rate to
// switch, nor to put back.
void SetOutputRate() {}
void RestoreOutputRate() {}

OSErr GetSoundQuality(SInt16* channels, SInt16* sampleSize, UInt32* sampleRate)
{
    mac::SndChannelPtr chan = nullptr;
    OSErr err = SndNewChannelOrig(&chan, kSampledSynth, 0x30, nullptr);
    if (err != mac::noErr) return err;
    SInt16 count = 0;
    SInt16 size = 0;
    UInt32 rate = 0;
    OSErr e1 = mac::SndGetInfo(chan, mac::FourCC("chan"), &count);
    OSErr e2 = mac::SndGetInfo(chan, mac::FourCC("ssiz"), &size);
    OSErr e3 = mac::SndGetInfo(chan, mac::FourCC("srat"), &rate);
    OSErr e4 = SndDisposeChannelOrig(chan, 1);
    if (channels) *channels = count;
    if (sampleSize) *sampleSize = size;
    if (sampleRate) *sampleRate = rate;
    for (OSErr e : {e1, e2, e3, e4})
        if (e != mac::noErr) return e;
    return mac::noErr;
}

// The sound layer is always there; its version is fixed.
SInt32 SoundManagerVersion() { return 0x03000000; }

OSErr SndNewChannelOrig(mac::SndChannelPtr* chan, SInt16 synth, SInt32 init, mac::SndCallBackProcPtr callback)
{
    return mac::SndNewChannel(chan, synth, init, callback);
}

OSErr SndDisposeChannelOrig(mac::SndChannelPtr& chan, UInt8 quietNow)
{
    OSErr err = mac::SndDisposeChannel(chan, quietNow);
    if (err == mac::noErr) chan = nullptr;
    return err;
}

// ===== Playing effects ====================================================================

void PlaySound(SndCommand2* snd, MixerChannel* voice, UInt8 note)
{
    if (!voice || !snd || !audioPREFS.soundOn || !snd->sampleHandle) return;
    snd->TempLock();
    if (!snd->param2) return;
    PlaySound_Mix(snd, voice, note);
}

void PlaySoundRate(SndCommand2* snd, MixerChannel* voice, char rate)
{
    PlaySound(snd, voice, UInt8(72 - 12 * rate));
}

void PlaySound_Mix(SndCommand2* snd, MixerChannel* voice, UInt8 note)
{
    if (!audioPREFS.soundOn || !voice || !snd) return;
    snd->TempLock();
    if (!snd->param2) return;
    SInt32 step = 0;
    const bool stepped = NoteStep(snd, note, &step);
    voice->Setup(snd, SInt32(s_mixerHEAD.dbhSampleRate), 256, 256, 60);
    if (note != 60 && stepped) voice->step = step;
    voice->Start(snd);
}

void PlaySound_StereoLR(SndCommand2* snd, SInt16 left, SInt16 right, MixerChannel* voice)
{
    // An unloaded sound plays nothing (Setup would end the program over it).
    if (!voice || !snd || !snd->sampleHandle) return;
    voice->Setup(snd, SInt32(s_mixerHEAD.dbhSampleRate), left, right, 60);
    voice->Start(snd);
}

void PlaySound_Stereo(SndCommand2* snd, MixerChannel* voice, Rect* where, SInt16 volume, UInt8 note, SInt16, SInt16)
{
    if (!where) return;
    const SInt16 h = SInt16(where->left + (where->right - where->left) / 2);
    const SInt16 v = SInt16(where->top + (where->bottom - where->top) / 2);
    PlayLocationSound(snd, voice, h, v, volume, note);
}

// Stereo placement from a point of the main rect: each side's weight falls by
// two thirds of a pixel per pixel away from its edge, and the volume by two
// thirds of a pixel per pixel away from the vertical middle, out of 1.5 x W.
void PlayLocationSound(SndCommand2* snd, MixerChannel* voice, SInt16 h, SInt16 v, SInt16 volume, UInt8 note)
{
    if (!audioPREFS.soundOn || !voice || !snd || !snd->sampleHandle) return;
    snd->TempLock();
    if (!snd->param2) return;

    const SInt32 W = mainRECT.right - mainRECT.left;
    const SInt32 H = mainRECT.bottom - mainRECT.top;
    if (W <= 0) return;
    const SInt32 evenW = W & ~1;
    const SInt32 L = std::max<SInt32>(0, W - std::abs(256 * h / 384));
    const SInt32 R = std::max<SInt32>(0, W - std::abs(256 * (h - evenW) / 384));
    const double span = 1.5 * W;
    const SInt32 f = SInt32(span - std::abs(256 * (v - H / 2) / 384));
    const SInt16 G = f < 0 ? SInt16(0) : SInt16(SInt32(volume * double(f) / span));
    const SInt16 left = SInt16(L * G / W);
    const SInt16 right = SInt16(R * G / W);
    if (left == 0 && right == 0) return;  // far off the screen: not played at all

    SInt32 step = 0;
    const bool stepped = NoteStep(snd, note, &step);
    voice->Setup(snd, SInt32(s_mixerHEAD.dbhSampleRate), left, right, 60);
    if (note != 60 && stepped) voice->step = step;
    voice->Start(snd);
}

AudioVars::AudioVars() : musicWasPlaying(0, reinterpret_cast<const unsigned char*>("\x09(unnamed)")) {}
AudioVars::~AudioVars() { musicWasPlaying.Dispose(); }
