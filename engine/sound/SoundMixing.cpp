// The mixers' fill procedures and their echo stage.
//
// All eight fill procedures are one template, Fill<music, output bits, output
// channels>. For each voice the pass picks, once per buffer, an inner loop
// specialised by the source's sample size and channel count and by whether it
// interpolates, so the per-frame work holds no format test.
//
// The accumulator ring holds 16 segments of one buffer's slots. A slot is one
// channel of one output frame: 32-bit for 16-bit output; 16-bit for 8-bit
// output, where every sum, filter and shift wraps at 16 bits. The segments
// behind the current one keep the final sums of the last buffers, which the
// echo taps and the smoothing filter read back.
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/core/Alerts.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/core/TextUtils.h"

EchoInfo s_echoINFO{};
EchoInfo m_echoINFO{};
std::atomic<UInt8> soundECHO{0};
std::atomic<UInt8> musicECHO{0};

// Never destroyed: the device's thread may mix until the process ends.
CriticalRegion& MixerSettingsRegion()
{
    static CriticalRegion& region = *new CriticalRegion;
    return region;
}

namespace {

constexpr SInt32 kRingSegments = 16;

template <int OutBits>
using SlotOf = std::conditional_t<OutBits == 16, SInt32, SInt16>;

// Adds to a slot, wrapping at the slot's width.
template <typename Slot>
inline void AddTo(Slot& slot, SInt64 value)
{
    slot = Slot(SInt64(slot) + value);
}

// (a + b) >> 1 in the slot's arithmetic.
template <typename Slot>
inline Slot Half(Slot a, Slot b)
{
    if constexpr (std::is_same_v<Slot, SInt16>)
        return SInt16(SInt16(a + b) >> 1);
    else
        return Slot((SInt64(a) + b) >> 1);
}

// (power x slot) >> 8 in the slot's arithmetic.
template <typename Slot>
inline SInt64 Scaled(SInt32 power, Slot slot)
{
    if constexpr (std::is_same_v<Slot, SInt16>)
        return SInt16(power * slot) >> 8;
    else
        return (SInt64(power) * slot) >> 8;
}

// Sample `channel` (0 left or mono, 1 right) of the frame at p.
template <int SrcBits>
inline SInt32 ReadSample(const UInt8* p, int channel)
{
    if constexpr (SrcBits == 8) {
        return SInt8(p[channel]);
    } else {
        SInt16 s;
        std::memcpy(&s, p + 2 * channel, sizeof s);
        return s;
    }
}

// What a source sample adds to a slot at a gain.
template <int OutBits, int SrcBits>
inline SInt32 Contribution(SInt32 s, SInt32 gain)
{
    if constexpr (OutBits == 16) {
        if constexpr (SrcBits == 8)
            return s * gain;
        else
            return (s * gain) >> 8;
    } else {
        return SInt16(s * gain) >> 8;
    }
}

// Which source formats an output format mixes: 16-bit sources need 16-bit
// output, stereo sources stereo output.
template <int OutBits, int OutCh, int SrcBits, int SrcCh>
constexpr bool kMixes = (OutBits == 16 || SrcBits == 8) && (OutCh == 2 || SrcCh == 1);

// A voice's playing state, copied out for one buffer and stored back after.
struct Cursor {
    const UInt8* pos;
    SInt32 phase;
    SInt16 valueL, valueR, slopeL, slopeR;
    // Read once per buffer.
    const UInt8* start;
    const UInt8* end;
    const UInt8* loopStart;
    const UInt8* loopEnd;
    SInt32 step;
    bool loopJump;  // sustain loop on and no fade
    bool repeat;
};

// Mixes frames into `out` until `frames` are done or the voice ends; true when
// it ended (the caller stops it).
template <typename Slot, int OutBits, int OutCh, int SrcBits, int SrcCh, bool Interp>
bool MixLoop(Cursor& c, Slot* out, SInt32 frames, SInt32 gainL, SInt32 gainR, SInt32 rate)
{
    constexpr int kFrameBytes = SrcCh * SrcBits / 8;
    for (SInt32 f = 0; f < frames; ++f, out += OutCh) {
        SInt32 l, r;
        if constexpr (Interp) {
            l = c.valueL;
            r = SrcCh == 2 ? c.valueR : l;
        } else {
            l = ReadSample<SrcBits>(c.pos, 0);
            r = SrcCh == 2 ? ReadSample<SrcBits>(c.pos, 1) : l;
        }
        AddTo(out[0], Contribution<OutBits, SrcBits>(l, gainL));
        if constexpr (OutCh == 2) AddTo(out[1], Contribution<OutBits, SrcBits>(r, gainR));

        c.phase += c.step;
        if constexpr (Interp) {
            if (c.phase >= rate) {
                c.phase -= rate;
                SInt32 remaining = rate - c.phase;
                c.valueL = SInt16(ReadSample<SrcBits>(c.pos, 0));
                if constexpr (SrcCh == 2) c.valueR = SInt16(ReadSample<SrcBits>(c.pos, 1));
                c.pos += kFrameBytes;
                SInt16 n = SInt16(c.step > 0 ? remaining / c.step + 1 : 1);
                if (n == 0) n = 1;
                // Past the last frame the slope aims at the first frame of a
                // repeating sound, else it holds the last frame.
                const UInt8* next = c.pos < c.end ? c.pos : (c.repeat ? c.start : c.pos - kFrameBytes);
                c.slopeL = SInt16((ReadSample<SrcBits>(next, 0) - c.valueL) / n);
                if constexpr (SrcCh == 2) c.slopeR = SInt16((ReadSample<SrcBits>(next, 1) - c.valueR) / n);
                if (c.loopJump && c.pos >= c.loopEnd) c.pos = c.loopStart;
            } else {
                c.valueL = SInt16(c.valueL + c.slopeL);
                if constexpr (SrcCh == 2) c.valueR = SInt16(c.valueR + c.slopeR);
            }
        } else {
            while (c.phase >= rate) {
                c.pos += kFrameBytes;
                c.phase -= rate;
                if (c.loopJump && c.pos >= c.loopEnd) c.pos = c.loopStart;
            }
        }
        if (c.pos >= c.end) {
            if (!c.repeat) return true;
            c.pos = c.start;
        }
    }
    return false;
}

enum class MixResult { kNotMixed, kMixed, kEnded };

// One source format: mixes (unless the output format leaves it out) and sets
// the tails from the frame the voice stands on.
template <typename Slot, int OutBits, int OutCh, int SrcBits, int SrcCh>
MixResult MixFormat(MixerChannel* v, Cursor& c, Slot* seg, SInt32 frames, SInt32 gainL, SInt32 gainR, SInt32 rate,
                    bool interpolate)
{
    if constexpr (!kMixes<OutBits, OutCh, SrcBits, SrcCh>) {
        return MixResult::kNotMixed;
    } else {
        const bool ended =
            interpolate ? MixLoop<Slot, OutBits, OutCh, SrcBits, SrcCh, true>(c, seg, frames, gainL, gainR, rate)
                        : MixLoop<Slot, OutBits, OutCh, SrcBits, SrcCh, false>(c, seg, frames, gainL, gainR, rate);
        if (!ended && c.pos < c.end) {
            SInt32 l = ReadSample<SrcBits>(c.pos, 0);
            SInt32 r = SrcCh == 2 ? ReadSample<SrcBits>(c.pos, 1) : l;
            v->leftTail = Contribution<OutBits, SrcBits>(l, gainL);
            if constexpr (OutCh == 2) v->rightTail = Contribution<OutBits, SrcBits>(r, gainR);
        }
        return ended ? MixResult::kEnded : MixResult::kMixed;
    }
}

struct Switches {
    bool interpolate;
    bool fakeStereo;
};

// One voice's share of the buffer being mixed.
template <bool Music, int OutBits, int OutCh>
void VoicePass(MixerChannel* v, SlotOf<OutBits>* seg, SInt32 frames, SInt32 rate, Switches sw)
{
    using Slot = SlotOf<OutBits>;
    std::lock_guard<std::mutex> hold(v->lock);
    if constexpr (!Music) {
        if (v->paused) return;
    }
    SndCommand2* snd = v->CurrentSound();
    if (snd && !snd->sampleHandle) {
        v->Stop();
        snd = nullptr;
    }

    SInt32 gainL, gainR;
    if constexpr (OutCh == 2) {
        gainL = SInt16((v->leftVolume * v->amplitude) >> 8);
        gainR = SInt16((v->rightVolume * v->amplitude) >> 8);
        if (!v->stereo && sw.fakeStereo) gainR = SInt16(-gainR);
    } else {
        gainL = gainR = SInt16((((v->leftVolume + v->rightVolume) / 2) * v->amplitude) >> 8);
    }

    // Click filter: a voice stopped or taken over since the last buffer fades
    // its last value out instead of stepping to 0.
    bool tails = OutCh == 2 ? (v->leftTail != 0 && v->rightTail != 0) : v->leftTail != 0;
    if (tails && (v->restarted || !snd)) {
        SInt32 len = std::min(rate * 16 / 44100, frames);
        for (SInt32 k = 0; k < len; ++k) {
            AddTo(seg[k * OutCh], SInt64(len - k) * v->leftTail / len);
            if constexpr (OutCh == 2) AddTo(seg[k * 2 + 1], SInt64(len - k) * v->rightTail / len);
        }
    }
    v->leftTail = 0;
    v->rightTail = 0;
    if (!snd) {
        v->restarted = 0;
        return;
    }

    Cursor c{v->samplePos, v->phase, v->leftValue, v->rightValue, v->leftSlope, v->rightSlope,
             v->sampleStart, v->sampleEnd, v->loopStart, v->loopEnd, v->step,
             v->sustainLoop != 0 && v->fadeStep == 0, v->repeatAll != 0};
    // A position that lies outside the samples (left over from an earlier
    // sound) starts the sound afresh rather than reading outside it.
    if (c.pos < c.start || c.pos > c.end) c.pos = c.start;

    if (v->fadeStep) {
        if (v->amplitude == 0) {
            v->Stop();
            c.pos = c.end;
        } else {
            v->amplitude = SInt16(std::max(0, v->amplitude - v->fadeStep));
        }
    }

    if (c.pos < c.end) {
        const bool interp = sw.interpolate && c.step < rate;
        MixResult result = MixResult::kNotMixed;
        const bool stereo = v->stereo != 0;
        if (v->sampleSize == 8)
            result = stereo ? MixFormat<Slot, OutBits, OutCh, 8, 2>(v, c, seg, frames, gainL, gainR, rate, interp)
                            : MixFormat<Slot, OutBits, OutCh, 8, 1>(v, c, seg, frames, gainL, gainR, rate, interp);
        else if (v->sampleSize == 16)
            result = stereo ? MixFormat<Slot, OutBits, OutCh, 16, 2>(v, c, seg, frames, gainL, gainR, rate, interp)
                            : MixFormat<Slot, OutBits, OutCh, 16, 1>(v, c, seg, frames, gainL, gainR, rate, interp);
        if (result == MixResult::kEnded) v->Stop();
    }

    // Stored back unless the main thread has meanwhile handed the voice a
    // new sound, whose fresh state must not be overwritten.
    SndCommand2* now = v->CurrentSound();
    if (now == snd || now == nullptr) {
        v->samplePos = c.pos;
        v->phase = c.phase;
        v->leftValue = c.valueL;
        v->rightValue = c.valueR;
        v->leftSlope = c.slopeL;
        v->rightSlope = c.slopeR;
    }
    v->restarted = 0;
}

// Slots from the current segment back to a tap: mono rings hold one slot per
// frame, stereo rings two, so both reach the same frame.
SInt32 TapDistance(SInt32 tapDelay, bool stereo)
{
    SInt32 ratio = speedRatio > 0 ? speedRatio : 1;
    return stereo ? tapDelay / ratio : (tapDelay / ratio) / 2;
}

// Adds the two delayed, scaled copies of earlier sums to the current segment.
// The ring holds the echoes already added, so each tap feeds back and decays.
template <typename Slot>
void EchoStage(Slot* ring, SInt32 ringLen, SInt32 segStart, SInt32 slots, const EchoInfo& e, bool stereo)
{
    SInt32 d1 = TapDistance(e.tapDelay1, stereo);
    SInt32 d2 = TapDistance(e.tapDelay2, stereo);
    SInt32 p1 = e.tapPower1;
    SInt32 p2 = e.tapPower2;
    // A tap outside the ring has been reported as fatal already; it is never read.
    bool tap1 = p1 != 0 && d1 >= 0 && d1 < ringLen;
    bool tap2 = p2 != 0 && d2 >= 0 && d2 < ringLen;
    SInt32 r1 = segStart - d1;
    if (r1 < 0) r1 += ringLen;
    SInt32 r2 = segStart - d2;
    if (r2 < 0) r2 += ringLen;
    Slot* seg = ring + segStart;
    for (SInt32 i = 0; i < slots; ++i) {
        if (tap1) AddTo(seg[i], Scaled(p1, ring[r1]));
        if (tap2) AddTo(seg[i], Scaled(p2, ring[r2]));
        if (++r1 == ringLen) r1 = 0;
        if (++r2 == ringLen) r2 = 0;
    }
}

// One-pole low-pass across buffers: each slot is averaged with the previous
// slot of its channel, which already holds its smoothed value.
template <typename Slot, int OutCh>
void Smooth(Slot* ring, SInt32 ringLen, SInt32 segStart, SInt32 slots)
{
    Slot* seg = ring + segStart;
    for (int ch = 0; ch < OutCh && ch < slots; ++ch) {
        SInt32 before = segStart - OutCh + ch;
        if (before < 0) before += ringLen;
        seg[ch] = Half(seg[ch], ring[before]);
    }
    for (SInt32 k = OutCh; k < slots; ++k) seg[k] = Half(seg[k], seg[k - OutCh]);
}

// Master volume, clipping and the output format.
template <int OutBits>
void Output(const SlotOf<OutBits>* seg, SInt32 slots, SInt32 volume, mac::SndDoubleBuffer* buffer)
{
    if constexpr (OutBits == 16) {
        auto* out = reinterpret_cast<SInt16*>(buffer->dbSoundData);
        for (SInt32 i = 0; i < slots; ++i) {
            SInt64 v = (SInt64(seg[i]) * volume) >> 8;
            out[i] = SInt16(std::clamp<SInt64>(v, -32768, 32767));
        }
    } else {
        auto* out = reinterpret_cast<UInt8*>(buffer->dbSoundData);
        for (SInt32 i = 0; i < slots; ++i) {
            SInt32 v = (SInt32(seg[i]) * volume) >> 8;
            out[i] = UInt8(std::clamp<SInt32>(v, -128, 127) + 128);
        }
    }
}

struct MixerState {
    void** ring;
    void** current;
    SInt32 slots;
    SInt32 rate;
    EchoInfo echo;
    bool echoOn;
    SInt32 volume;
    Switches sw;
    bool smooth;
};

// The settings for one buffer, read together under the region that the main
// thread holds while it changes them.
template <bool Music>
MixerState State()
{
    RegionLock hold(MixerSettingsRegion());
    const Switches sw{audioPREFS.interpFilter != 0, audioPREFS.fakeStereo != 0};
    const bool smooth = audioPREFS.smoothFilter != 0;
    if constexpr (Music)
        return {&m_largeDATA, &m_tempDATA, m_bufferSize, m_errorSize, m_echoINFO,
                audioPREFS.musicEchos != 0 && musicECHO != 0, audioPREFS.musicVol, sw, smooth};
    else
        return {&s_largeDATA, &s_tempDATA, s_bufferSize, s_errorSize, s_echoINFO,
                audioPREFS.soundEchos != 0 && soundECHO != 0, audioPREFS.soundVol, sw, smooth};
}

// Mixes the next buffer: every voice, the echoes, the smoothing, the master
// volume; then moves the ring on by one segment and marks the buffer ready.
template <bool Music, int OutBits, int OutCh>
void Fill(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer)
{
    using Slot = SlotOf<OutBits>;
    if (!chan || !buffer) return;
    if constexpr (Music) {
        // Without a song the buffer stays unready and the stream pauses.
        if (!activeSong) return;
    }
    MixerState m = State<Music>();
    auto* ring = static_cast<Slot*>(*m.ring);
    auto* seg = static_cast<Slot*>(*m.current);
    if (!ring || !seg || m.slots <= 0 || m.rate <= 0) return;
    const SInt32 ringLen = kRingSegments * m.slots;
    const SInt32 segStart = SInt32(seg - ring);
    const SInt32 frames = m.slots / OutCh;
    const Switches sw = m.sw;

    std::fill(seg, seg + m.slots, Slot(0));
    if constexpr (Music) {
        BufferPlayer(OutCh == 2 ? m.slots : 2 * m.slots);
        for (MixerChannel& v : musicCHAN) VoicePass<true, OutBits, OutCh>(&v, seg, frames, m.rate, sw);
    } else {
        // The whole walk holds the list's region. SndDisposeChannel2 removes a
        // voice under the same region before it frees it, so no voice can be
        // freed while this pass is using it.
        RegionLock hold(s_channelLIST.Region());
        for (auto* link = s_channelLIST.First(); link; link = s_channelLIST.Next(link))
            if (link->item) VoicePass<false, OutBits, OutCh>(link->item, seg, frames, m.rate, sw);
    }

    const EchoInfo& e = m.echo;
    if (m.echoOn && (e.tapPower1 != 0 || e.tapPower2 != 0))
        EchoStage(ring, ringLen, segStart, m.slots, e, OutCh == 2);
    if (m.smooth) Smooth<Slot, OutCh>(ring, ringLen, segStart, m.slots);
    Output<OutBits>(seg, m.slots, m.volume, buffer);

    seg += m.slots;
    if (seg >= ring + ringLen) seg = ring;
    *m.current = seg;
    buffer->dbNumFrames = frames;
    // The main thread may mark the buffers as the last (StopSong) while the
    // mixer marks one ready: both change the flags atomically, and the ready
    // mark publishes the frames to the device's thread.
    std::atomic_ref<SInt32>(buffer->dbFlags).fetch_or(mac::dbBufferReady, std::memory_order_release);
}

// --- Echo parameters ---------------------------------------------------------------

void NumText(SInt32 n, Str255 out)
{
    out[0] = 0;
    AddNumToString(n, out);
}

template <bool Music>
void InitEchos()
{
    if (!(Music ? m_mixerInited : s_mixerInited)) return;
    EchoInfo& e = Music ? m_echoINFO : s_echoINFO;
    const mac::SndDoubleBufferHeader& head = Music ? m_mixerHEAD : s_mixerHEAD;
    const UInt32 rate = Music ? m_errorSize : s_errorSize;
    const SInt32 ringSlots = kRingSegments * (Music ? m_bufferSize : s_bufferSize);
    const bool stereo = head.dbhNumChannels == 2;
    const UInt32 r = rate ? std::max<UInt32>(44100u / rate, 1) : 1;
    const SInt32 d1 = SInt32(UInt32(e.delay1) / r);
    const SInt32 d2 = SInt32(UInt32(e.delay2) / r);
    const unsigned char* where = Music ? "InitMusicEchos()"_p : "InitSoundEchos()"_p;

    Str255 a, b;
    if constexpr (Music) {
        NumText(ringSlots - 1, a);
        ParamText_(a, nullptr, nullptr, nullptr);
    }
    const SInt32 distances[2] = {TapDistance(d1, stereo), TapDistance(d2, stereo)};
    for (int tap = 0; tap < 2; ++tap) {
        SInt32 d = distances[tap];
        if (d >= 0 && d < ringSlots) continue;
        if constexpr (Music) {
            ErrorDialog(tap == 0 ? "Music echo delay #1 is out of range ( 0 - ^0 )"_p
                                 : "Music echo delay #2 is out of range ( 0 - ^0 )"_p,
                        where, 0, 1);
        } else {
            NumText(d, a);
            NumText(ringSlots - 1, b);
            ParamText_(a, b, nullptr, nullptr);
            ErrorDialog(tap == 0 ? "Sound echo delay #1 is out of range ( ^0 of ^1 )"_p
                                 : "Sound echo delay #2 is out of range ( ^0 of ^1 )"_p,
                        where, 0, 1);
        }
    }
    const SInt16 powers[2] = {e.power1, e.power2};
    for (int tap = 0; tap < 2; ++tap) {
        if (UInt16(powers[tap]) <= 100) continue;
        if constexpr (Music) {
            ErrorDialog(tap == 0 ? "Music echo power #1 is out of range ( 0 - 100 )"_p
                                 : "Music echo power #2 is out of range ( 0 - 100 )"_p,
                        where, 0, 1);
        } else {
            NumText(powers[tap], a);
            ParamText_(a, nullptr, nullptr, nullptr);
            ErrorDialog(tap == 0 ? "Sound echo power #1 is out of range ( ^0 of 0 to 100 )"_p
                                 : "Sound echo power #2 is out of range ( ^0 of 0 to 100 )"_p,
                        where, 0, 1);
        }
    }
    RegionLock hold(MixerSettingsRegion());
    e.tapDelay1 = d1;
    e.tapDelay2 = d2;
    e.tapPower1 = SInt16((e.power1 * 256) / 100);
    e.tapPower2 = SInt16((e.power2 * 256) / 100);
}

}  // namespace

void SoundMixer16_Stereo(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer) { Fill<false, 16, 2>(chan, buffer); }
void SoundMixer16_Mono(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer) { Fill<false, 16, 1>(chan, buffer); }
void SoundMixer8_Stereo(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer) { Fill<false, 8, 2>(chan, buffer); }
void SoundMixer8_Mono(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer) { Fill<false, 8, 1>(chan, buffer); }
void MusicMixer16_Stereo(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer) { Fill<true, 16, 2>(chan, buffer); }
void MusicMixer16_Mono(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer) { Fill<true, 16, 1>(chan, buffer); }
void MusicMixer8_Stereo(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer) { Fill<true, 8, 2>(chan, buffer); }
void MusicMixer8_Mono(mac::SndChannelPtr chan, mac::SndDoubleBuffer* buffer) { Fill<true, 8, 1>(chan, buffer); }

namespace {
// The requested taps, the powers widened to 16 bits with their sign. The
// mixer copies the whole record for each buffer, under the settings' region.
void StoreEchoParams(EchoInfo& info, SInt32 delay1, char power1, SInt32 delay2, char power2)
{
    RegionLock hold(MixerSettingsRegion());
    info.delay1 = delay1;
    info.delay2 = delay2;
    info.power1 = SInt16(SInt8(power1));
    info.power2 = SInt16(SInt8(power2));
}
}  // namespace

void SoundEchoParams(SInt32 delay1, char power1, SInt32 delay2, char power2)
{
    StoreEchoParams(s_echoINFO, delay1, power1, delay2, power2);
    InitSoundEchos();
}

void MusicEchoParams(SInt32 delay1, char power1, SInt32 delay2, char power2)
{
    StoreEchoParams(m_echoINFO, delay1, power1, delay2, power2);
    InitMusicEchos();
}

void InitSoundEchos() { InitEchos<false>(); }
void InitMusicEchos() { InitEchos<true>(); }
