// Loading sounds and converting them to the mixers' format.
//
// 'snd ' resources (as stored, and as BuildSoundHandle makes them from sound
// files) are big-endian, 16-bit samples included; every number in one is
// read through mac::ReadSoundHeader, which checks it against the resource's
// size. A loaded sound holds a native SoundHeader (8-bit mono) or
// ExtSoundHeader followed by signed samples in host order.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/core/ResourceData.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "engine/core/TextUtils.h"
#include "platform/Endian.h"
#include "platform/Events.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

namespace {

// The list lives as long as the process: global sounds leave it at exit in
// any order.
AtomicItemListTemplate<SndCommand2*>& SoundList()
{
    static auto* list = new AtomicItemListTemplate<SndCommand2*>();
    return *list;
}

// A length-prefixed text built piece by piece, cut at 255 characters.
struct PText {
    Str255 s{};
    PText& Add(const unsigned char* p)
    {
        if (p) AddBytes(p + 1, p[0]);
        return *this;
    }
    PText& Add(const char* c)
    {
        if (c) AddBytes(reinterpret_cast<const unsigned char*>(c), std::strlen(c));
        return *this;
    }
    PText& Add(SInt64 n)
    {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
        return Add(buf);
    }
    void AddBytes(const unsigned char* p, std::size_t n)
    {
        n = std::min<std::size_t>(n, 255 - s[0]);
        std::memcpy(s + 1 + s[0], p, n);
        s[0] = UInt8(s[0] + n);
    }
};

void Fatal(const char* message, const unsigned char* where)
{
    PText m;
    ErrorDialog(m.Add(message).s, where ? where : ""_p, 0, 1);
}

void MemoryFatal(const unsigned char* where) { ErrorDialog(kMemoryErrorMessage, where, 0, 1); }

// Reports a header ReadSoundHeader refused. `info.headerSize` tells what was
// found: -1 (as the caller sets it) no header at all, 0 a header of a kind
// not handled, else a header whose data runs past the resource.
void ReportBadHeader(const mac::SoundHeaderInfo& info, const unsigned char* name)
{
    if (info.headerSize == 0 && info.encode == mac::cmpSH)
        Fatal("Compressed sound header format unsupported.", name);
    else if (info.headerSize == 0)
        Fatal("Unknown sound header format!", name);
    else
        Fatal("The sound resource is damaged!", name);
}

// Parses the resource in `snd`; false (after the report) when it is damaged or
// of a kind the engine does not play (compressed, more than two channels).
bool ReadHeader(Handle snd, mac::SoundHeaderInfo* info, const unsigned char* name)
{
    info->headerSize = -1;
    const OSErr err = mac::ReadSoundHeader(reinterpret_cast<const UInt8*>(*snd), mac::GetHandleSize(snd), info);
    if (err != mac::noErr) {
        ReportBadHeader(*info, name);
        return false;
    }
    if (info->numChannels > 2) {
        Fatal("Unknown sound header format!", name);
        return false;
    }
    return true;
}

// A signed source sample of frame p, channel c, as stored in a resource.
template <int Bits>
SInt32 SourceSample(const UInt8* samples, UInt64 index)
{
    if constexpr (Bits == 8)
        return SInt32(samples[index]) - 128;
    else
        return SInt16(mac::ReadBE16(samples + 2 * index));
}

void CutLoop(UInt32* loopStart, UInt32* loopEnd, UInt32 length)
{
    *loopStart = std::min(*loopStart, length);
    *loopEnd = std::min(*loopEnd, length);
    *loopStart = std::min(*loopStart, *loopEnd);
}

// Converts a resource of SrcBits-bit, SrcCh-channel samples to a new block of
// DstBits-bit, DstCh-channel signed host-order samples at min(mixer rate,
// source rate), behind a standard header (8-bit mono) or an extended one.
//
// Rates are resampled with a box filter on sub-steps: each output frame
// averages the source frames its span of k sub-steps covers (k = 4 when the
// rates are about equal, 2 when the source is about twice as fast, else 1).
template <int SrcBits, int SrcCh, int DstBits, int DstCh>
Handle ConvertSound(Handle snd, const char* member)
{
    static_assert(SrcBits >= DstBits && (SrcCh == DstCh || DstCh == 1));
    if (!snd || !*snd) {
        Fatal("Resource handle is \"nil.\"", "ConvertSound()"_p);
        return nullptr;
    }
    const SInt8 state = mac::HGetState(snd);
    mac::HLock(snd);
    mac::HNoPurge(snd);
    struct Restore {
        Handle h;
        SInt8 state;
        ~Restore() { mac::HSetState(h, state); }
    } restore{snd, state};

    mac::SoundHeaderInfo info;
    PText memberName;
    memberName.Add(member).Add("()");
    if (!ReadHeader(snd, &info, memberName.s)) return nullptr;
    if (info.sampleSize != SrcBits || info.numChannels != SrcCh) {
        Fatal("Unknown sound header format!", memberName.s);
        return nullptr;
    }

    const UInt32 target = std::min(audioPREFS.sampRate, info.sampleRate);
    UInt64 s = info.sampleRate >> 16;
    UInt64 d = target >> 16;
    if (s == 0 || d == 0) s = d = 1;  // a rate below 1 Hz: kept as it is
    const UInt64 frames = UInt64(info.sampleBytes) / (SrcCh * (SrcBits / 8));
    const UInt64 outFrames = frames * d / s;
    constexpr SInt32 kHeaderSize =
        DstBits == 8 && DstCh == 1 ? mac::kStandardSoundHeaderSize : mac::kExtendedSoundHeaderSize;
    constexpr int kFrameBytes = DstCh * (DstBits / 8);
    const UInt64 total = kHeaderSize + outFrames * kFrameBytes;
    Handle out = total <= UInt64(std::numeric_limits<mac::Size>::max()) ? mac::NewHandleClear(mac::Size(total)) : nullptr;
    if (!out) {
        MemoryFatal(memberName.s);
        return nullptr;
    }
    mac::HNoPurge(out);
    mac::MoveHHi(out);
    mac::HLock(out);

    const UInt8* src = reinterpret_cast<const UInt8*>(*snd) + info.samplesOffset;
    UInt8* dst = reinterpret_cast<UInt8*>(*out) + kHeaderSize;
    const UInt64 ratio = s / d;
    const UInt64 k = ratio == 1 ? 4 : ratio == 2 ? 2 : 1;
    constexpr int kShift = SrcBits - DstBits + (SrcCh - DstCh);
    UInt64 acc = 0;
    UInt64 sub = 0;
    UInt64 p = 0;
    for (UInt64 o = 0; o < outFrames; ++o) {
        acc += s * k;
        SInt64 sum[DstCh] = {};
        SInt64 n = 0;
        while (acc >= d) {
            acc -= d;
            if (p < frames) {
                if constexpr (SrcCh == DstCh) {
                    for (int c = 0; c < DstCh; ++c)
                        sum[c] += SourceSample<SrcBits>(src, p * SrcCh + c) >> kShift;
                } else {
                    sum[0] += (SourceSample<SrcBits>(src, p * 2) + SourceSample<SrcBits>(src, p * 2 + 1)) >> kShift;
                }
            }
            ++n;
            if (++sub >= k) {
                sub -= k;
                ++p;
            }
        }
        for (int c = 0; c < DstCh; ++c) {
            const SInt64 v = sum[c] / n;  // toward zero
            if constexpr (DstBits == 8) {
                dst[o * DstCh + c] = UInt8(SInt8(v));
            } else {
                const SInt16 w = SInt16(v);
                std::memcpy(dst + 2 * (o * DstCh + c), &w, 2);
            }
        }
    }

    UInt32 loopStart = UInt32(UInt64(info.loopStart) * d / s);
    UInt32 loopEnd = UInt32(UInt64(info.loopEnd) * d / s);
    CutLoop(&loopStart, &loopEnd, UInt32(outFrames));
    if constexpr (kHeaderSize == mac::kStandardSoundHeaderSize) {
        mac::SoundHeader h{};
        h.length = UInt32(outFrames);
        h.sampleRate = target;
        h.loopStart = loopStart;
        h.loopEnd = loopEnd;
        h.encode = mac::stdSH;
        std::memcpy(*out, &h, sizeof h);
    } else {
        mac::ExtSoundHeader h{};
        h.numChannels = DstCh;
        h.sampleRate = target;
        h.loopStart = loopStart;
        h.loopEnd = loopEnd;
        h.encode = mac::extSH;
        h.numFrames = UInt32(outFrames);
        h.sampleSize = DstBits;
        std::memcpy(*out, &h, sizeof h);
    }
    return out;
}

// The resource's header and samples in a block of their own, as they are:
// the header becomes the native record, 16-bit samples host order.
Handle KeepSound(Handle snd, const mac::SoundHeaderInfo& info)
{
    const UInt64 total = UInt64(mac::kExtendedSoundHeaderSize) + UInt64(info.sampleBytes);
    Handle out = total <= UInt64(std::numeric_limits<mac::Size>::max()) ? mac::NewHandleClear(mac::Size(total)) : nullptr;
    if (!out) {
        MemoryFatal("LoadSound()"_p);
        return nullptr;
    }
    mac::HLock(out);
    mac::ExtSoundHeader h{};
    h.numChannels = UInt32(info.numChannels);
    h.sampleRate = info.sampleRate;
    h.loopStart = info.loopStart;
    h.loopEnd = info.loopEnd;
    CutLoop(&h.loopStart, &h.loopEnd, info.numFrames);
    h.encode = mac::extSH;
    h.baseFrequency = info.baseNote;
    h.numFrames = info.numFrames;
    h.sampleSize = UInt16(info.sampleSize);
    std::memcpy(*out, &h, sizeof h);

    const UInt8* src = reinterpret_cast<const UInt8*>(*snd) + info.samplesOffset;
    UInt8* dst = reinterpret_cast<UInt8*>(*out) + mac::kExtendedSoundHeaderSize;
    if (info.sampleSize == 16) {
        for (SInt32 i = 0; i + 1 < info.sampleBytes; i += 2) {
            const UInt16 w = mac::ReadBE16(src + i);
            std::memcpy(dst + i, &w, 2);
        }
    } else {
        std::memcpy(dst, src, std::size_t(info.sampleBytes));
    }
    return out;
}

// Reads the format of a loaded sound's block: false when the block is too
// small for its header or the header is of another kind.
bool LoadedFormat(Handle block, UInt32* rate, SInt32* bits, SInt32* channels)
{
    const mac::Size size = mac::GetHandleSize(block);
    if (size < mac::kStandardSoundHeaderSize) return false;
    const UInt8 encode = UInt8((*block)[20]);
    if (encode == mac::stdSH) {
        mac::SoundHeader h;
        std::memcpy(&h, *block, sizeof h);
        *rate = h.sampleRate;
        *bits = 8;
        *channels = 1;
        return true;
    }
    if (encode == mac::extSH && size >= mac::kExtendedSoundHeaderSize) {
        mac::ExtSoundHeader h;
        std::memcpy(&h, *block, sizeof h);
        *rate = h.sampleRate;
        *bits = h.sampleSize & 0xFF;
        *channels = SInt32(h.numChannels);
        return true;
    }
    return false;
}

// Makes `block` (a loaded sound's header and samples) the sound's samples,
// with its name, file and rate divisor.
UInt8 InstallSoundBlock(SndCommand2* sound, Handle block, mac::ConstStr255Param name, UInt8 instrument,
                        char rateDivisor);

// Whether the mixers play samples of this format as they are (no rate,
// size or channel conversion).
bool KeptAsItIs(UInt32 rate, SInt32 bits, SInt32 channels)
{
    return rate <= audioPREFS.sampRate && bits <= SInt32(audioPREFS.sampSize) &&
           !(channels == 2 && !audioPREFS.stereo) && bits != 8;
}

// The loaded block of a decoded sound file of 16-bit samples that the
// mixers play as they are: the extended header, then the samples decoded
// straight into place, in host order. What the decoder does not deliver is
// silence. Null when there is no memory for it.
Handle DecodeIntoBlock(CompressedSound& source, SInt16 channels, SInt32 length)
{
    const UInt32 frameBytes = UInt32(channels) * 2;
    const UInt32 frames = UInt32(std::max<SInt32>(length, 0)) / frameBytes;
    const SInt32 bytes = SInt32(frames * frameBytes);
    if (bytes > std::numeric_limits<mac::Size>::max() - mac::kExtendedSoundHeaderSize) return nullptr;
    Handle block = mac::NewHandle(mac::kExtendedSoundHeaderSize + bytes);
    if (!block) return nullptr;

    mac::ExtSoundHeader h{};
    h.numChannels = UInt32(channels);
    h.sampleRate = source.Rate();
    h.encode = mac::extSH;
    h.baseFrequency = 60;
    h.numFrames = frames;
    h.sampleSize = 16;
    std::memcpy(*block, &h, sizeof h);

    UInt8* dst = reinterpret_cast<UInt8*>(*block) + mac::kExtendedSoundHeaderSize;
    const SInt32 chunk = source.GetBufferSize();
    std::unique_ptr<UInt8[]> scratch;  // for the last piece, under one decoder read
    SInt32 position = 0;
    while (chunk > 0 && position < bytes) {
        const SInt32 room = bytes - position;
        SInt32 got = 0;
        if (room >= chunk) {
            got = source.GetNextBuffer(dst + position, chunk);
        } else {
            if (!scratch) scratch.reset(new (std::nothrow) UInt8[std::size_t(chunk)]);
            if (!scratch) break;
            got = source.GetNextBuffer(scratch.get(), chunk);
        }
        if (got < 1) break;
        const SInt32 n = std::min(got, room) & ~1;
        if (room < chunk) std::memcpy(dst + position, scratch.get(), std::size_t(n));
        position += n;
        if (n < got) break;
    }
    std::memset(dst + position, 0, std::size_t(bytes - position));
    return block;
}

}  // namespace

AtomicItemListTemplate<SndCommand2*>& soundLIST = SoundList();

SndCommand2::SndCommand2() : mac::SndCommand{} {}

SndCommand2::~SndCommand2()
{
    if (useCount != 0) {
        // Gather first, quiet after: quieting may wait for the mixer, which
        // takes the list's region itself.
        std::vector<MixerChannel*> playing;
        {
            RegionLock hold(s_channelLIST.Region());
            for (auto* l = s_channelLIST.First(); l; l = s_channelLIST.Next(l))
                if (l->item && l->item->CurrentSound() == this) playing.push_back(l->item);
        }
        for (MixerChannel* voice : playing) QuietChannel(voice);
    }
    DisposeSound(this);
}

Ptr SndCommand2::TempLock()
{
    if (!sampleHandle) {
        ErrorDialog("A sound was not loaded for TempLock()!"_p, name, 0, 1);
        return nullptr;
    }
    mac::HLock(sampleHandle);
    param2 = reinterpret_cast<std::intptr_t>(*sampleHandle);
    return *sampleHandle;
}

void LoadSound(SndCommand2* sound, UInt32 type, mac::ConstStr255Param name, UInt8 instrument, char rateDivisor)
{
    const UInt8 report = dataPARAMS.reportErrors;
    dataPARAMS.Reset();
    SwitchFile(GetCurFile());

    if (!audioPREFS.initialized) {
        Fatal("The audio quality preferences have not been initialized!", "LoadSound()"_p);
        return;
    }
    if (!sound) {
        Fatal("Can't refer to a nil sound!", nullptr);
        return;
    }
    if (sound->sampleHandle) DisposeSound(sound);

    Handle res = mac::Get1NamedResource(type, name);
    if (!res) {
        // Make room and try once more.
        UnlockSoundMemory();
        res = mac::Get1NamedResource(type, name);
    }
    if (!res) {
        if (mac::ResError() == mac::resNotFound) {
            PText what;
            const char code[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
            what.Add(code).Add("    \"").Add(name).Add("\"");
            if (!report) {
                AlertDialog("The sound could not be loaded:"_p, what.s, "OK"_p);
                return;
            }
            ReportResError(what.s);
            return;
        }
        MemoryFatal("LoadSound()"_p);
        return;
    }
    mac::HLock(res);
    LoadSoundData(sound, res, name, instrument, rateDivisor);
    mac::ReleaseResource(res);
}

OSErr LoadSoundFile(SndCommand2* sound, const char* path, char rateDivisor)
{
    CompressedSound source;
    if (!source.Load(path, nullptr)) return mac::fnfErr;

    const SInt32 length = source.Length();
    const SInt16 channels = source.Channels();
    Str255 name;
    const std::size_t len = std::min<std::size_t>(std::strlen(path), 255);
    name[0] = UInt8(len);
    std::memcpy(name + 1, path, len);

    // What the mixers play as it is decodes straight into the sound's block.
    if (sound && (channels == 1 || channels == 2) && KeptAsItIs(source.Rate(), 16, channels)) {
        Handle block = DecodeIntoBlock(source, channels, length);
        if (!block) return mac::memFullErr;
        InstallSoundBlock(sound, block, name, 0, rateDivisor);
        return mac::noErr;
    }

    // Anything else is converted as a 'snd ' resource of the same samples.
    Handle image = nullptr;
    const OSErr err = BuildSoundHandle(&image, channels, mac::Fixed(source.Rate()), 16, 60, nullptr, UInt32(length));
    if (err == mac::noErr) {
        mac::HLock(image);
        // The image takes big-endian samples; the decoder gives host order.
        // Decoding through a scratch buffer also lets the last piece of the
        // sound in when less room is left than one decoder read needs.
        UInt8* dst = reinterpret_cast<UInt8*>(*image) + (mac::GetHandleSize(image) - length);
        std::vector<UInt8> scratch(std::size_t(source.GetBufferSize()));
        SInt32 position = 0;
        while (position < length) {
            const SInt32 got = source.GetNextBuffer(scratch.data(), int(scratch.size()));
            if (got < 1) break;
            const SInt32 n = std::min(got, length - position) & ~1;
            for (SInt32 i = 0; i < n; i += 2) {
                UInt16 w;
                std::memcpy(&w, scratch.data() + i, 2);
                mac::WriteBE16(dst + position + i, w);
            }
            position += n;
            if (n < got) break;
        }
        mac::HUnlock(image);
        LoadSoundData(sound, image, name, 0, rateDivisor);
        mac::DisposeHandle(image);
    }
    source.Dispose();
    return err;
}

namespace {
bool damagedSoundsTold = false;
}  // namespace

void ReportDamagedSounds(const char* first, int count)
{
    if (damagedSoundsTold || count < 1) return;
    damagedSoundsTold = true;
    Str255 name, number;
    CToPStr(first ? first : "", name);
    CToPStr(std::to_string(count).c_str(), number);
    ParamText_(name, number, nullptr, nullptr);
    if (count == 1)
        AlertDialog("The sound file \"^0\" is damaged: the game plays on without it."_p, "LoadSounds()"_p, "OK"_p);
    else
        AlertDialog("^1 sound files are damaged, \"^0\" among them: the game plays on without them."_p,
                    "LoadSounds()"_p, "OK"_p);
}

void ResetDamagedSoundsForTesting() { damagedSoundsTold = false; }

OSErr LoadSoundData(SndCommand2* sound, Handle sndResource, mac::ConstStr255Param name, UInt8 instrument,
                    char rateDivisor)
{
    if (!sound) {
        Fatal("Can't play a nil sound!", nullptr);
        return 0;
    }
    if (!sndResource || !*sndResource) {
        Fatal("Resource handle is \"nil.\"", "LoadSound()"_p);
        return 0;
    }
    const SInt8 state = mac::HGetState(sndResource);
    mac::HLock(sndResource);
    mac::SoundHeaderInfo info;
    Handle block = nullptr;
    if (ReadHeader(sndResource, &info, name)) {
        const SInt32 bits = info.sampleSize;
        const bool stereo = info.numChannels == 2;
        const bool mixer8 = audioPREFS.sampSize <= 8;
        const bool mixerStereo = audioPREFS.stereo != 0;
        const bool keep = KeptAsItIs(info.sampleRate, bits, info.numChannels);
        if (keep || (bits != 8 && bits != 16)) {
            // Kept as it is (sizes other than 8 and 16 are not converted;
            // CheckSound refuses those the mixers cannot play).
            block = KeepSound(sndResource, info);
        } else if (bits == 8) {
            block = !stereo ? ConvertSound_8m_8m(sndResource)
                    : mixerStereo ? ConvertSound_8s_8s(sndResource)
                                  : ConvertSound_8s_8m(sndResource);
        } else if (!stereo) {
            block = mixer8 ? ConvertSound_16m_8m(sndResource) : ConvertSound_16m_16m(sndResource);
        } else if (mixer8) {
            block = mixerStereo ? ConvertSound_16s_8s(sndResource) : ConvertSound_16s_8m(sndResource);
        } else {
            block = mixerStereo ? ConvertSound_16s_16s(sndResource) : ConvertSound_16s_16m(sndResource);
        }
    }
    mac::HSetState(sndResource, state);
    if (!block) return 0;
    return InstallSoundBlock(sound, block, name, instrument, rateDivisor);
}

namespace {

UInt8 InstallSoundBlock(SndCommand2* sound, Handle block, mac::ConstStr255Param name, UInt8 instrument,
                        char rateDivisor)
{
    // Loading over a loaded sound replaces it (no second list entry, no lost block).
    if (sound->sampleHandle) DisposeSound(sound);
    sound->cmd = instrument ? mac::soundCmd : mac::bufferCmd;
    sound->param1 = 0;
    if (FileClass* cur = GetCurFile()) sound->file = *cur;
    sound->instrument = instrument;
    sound->rateDivisor = rateDivisor;
    if (name)
        std::memcpy(sound->name, name, std::size_t(name[0]) + 1);
    else
        sound->name[0] = 0;

    // The rate field sits at the same place in both headers.
    const UInt32 divisor = rateDivisor >= 1 ? UInt32(rateDivisor) : 1;
    UInt32 rate;
    std::memcpy(&rate, *block + 8, 4);
    rate /= divisor;
    std::memcpy(*block + 8, &rate, 4);

    sound->sampleHandle = block;
    SoundList().AddLastItem(sound);
    sound->param2 = 0;
    mac::HUnlock(block);
    return CheckSound(sound);
}

}  // namespace

UInt8 CheckSound(SndCommand2* sound)
{
    if (!sound) {
        Fatal("Can't play a nil sound!", nullptr);
        return 0;
    }
    if (!sound->sampleHandle || !*sound->sampleHandle) {
        ErrorDialog("A sound was not loaded!"_p, sound->name, 0, 1);
        return 0;
    }
    UInt32 rate = 0;
    SInt32 bits = 0;
    SInt32 channels = 0;
    if (!LoadedFormat(sound->sampleHandle, &rate, &bits, &channels)) {
        ErrorDialog("Unknown sound header format!"_p, sound->name, 0, 1);
        return 0;
    }
    const bool stereo = channels > 1;
    if (rate <= audioPREFS.sampRate && bits <= SInt32(audioPREFS.sampSize) && !(stereo && !audioPREFS.stereo)) return 1;

    PText text;
    text.Add(SInt64(rate >> 16)).Add(" khz, ").Add(SInt64(bits)).Add(" bits, ").Add(stereo ? "stereo" : "mono");
    ParamText_(sound->name, nullptr, nullptr, nullptr);
    ErrorDialog("Can't play the sound \"^0\" under the current sound/music mixer settings."_p, text.s, 0, 1);
    return 0;
}

void DisposeSound(SndCommand2* sound)
{
    if (!sound || !sound->sampleHandle) return;
    // An effect voice may still be playing the samples on the device's
    // thread. The mixer walks the voices under the list's region, so with the
    // region held no pass is under way: the voices that play the sound stop
    // here, and none reads the samples after they go.
    {
        RegionLock hold(s_channelLIST.Region());
        for (auto* l = s_channelLIST.First(); l; l = s_channelLIST.Next(l))
            if (l->item && l->item->CurrentSound() == sound) l->item->Stop();
    }
    SoundList().RemoveItem(sound);
    sound->param2 = 0;
    Handle block = sound->sampleHandle;
    sound->sampleHandle = nullptr;
    mac::DisposeHandle(block);
}

Handle ConvertSound_8m_8m(Handle snd) { return ConvertSound<8, 1, 8, 1>(snd, "ConvertSound_8m_8m"); }
Handle ConvertSound_8s_8m(Handle snd) { return ConvertSound<8, 2, 8, 1>(snd, "ConvertSound_8s_8m"); }
Handle ConvertSound_16m_8m(Handle snd) { return ConvertSound<16, 1, 8, 1>(snd, "ConvertSound_16m_8m"); }
Handle ConvertSound_16s_8m(Handle snd) { return ConvertSound<16, 2, 8, 1>(snd, "ConvertSound_16s_8m"); }
Handle ConvertSound_8s_8s(Handle snd) { return ConvertSound<8, 2, 8, 2>(snd, "ConvertSound_8s_8s"); }
Handle ConvertSound_16s_8s(Handle snd) { return ConvertSound<16, 2, 8, 2>(snd, "ConvertSound_16s_8s"); }
Handle ConvertSound_16m_16m(Handle snd) { return ConvertSound<16, 1, 16, 1>(snd, "ConvertSound_16m_16m"); }
Handle ConvertSound_16s_16m(Handle snd) { return ConvertSound<16, 2, 16, 1>(snd, "ConvertSound_16s_16m"); }
Handle ConvertSound_16s_16s(Handle snd) { return ConvertSound<16, 2, 16, 2>(snd, "ConvertSound_16s_16s"); }

// The offset of the sound header in the resource; -1 when there is none.
SInt32 GetSoundDataOffset(Handle* snd)
{
    SInt32 offset = 0;
    if (!snd || mac::GetSoundHeaderOffset(*snd, &offset) != mac::noErr) return -1;
    return offset;
}

Ptr GetSoundSamples(Handle* snd)
{
    if (!snd || !*snd || !**snd) return nullptr;
    mac::SoundHeaderInfo info;
    info.headerSize = -1;
    if (mac::ReadSoundHeader(reinterpret_cast<const UInt8*>(**snd), mac::GetHandleSize(*snd), &info) != mac::noErr) {
        if (info.headerSize == 0) ReportBadHeader(info, ""_p);
        return nullptr;  // damaged: no samples to point at
    }
    return **snd + info.samplesOffset;
}

UInt32 GetSoundNumSamplesInBytes(Handle* snd)
{
    if (!snd || !*snd || !**snd) return 0;
    const UInt8* bytes = reinterpret_cast<const UInt8*>(**snd);
    const mac::Size size = mac::GetHandleSize(*snd);
    SInt32 offset = 0;
    if (mac::FindSoundHeaderOffset(bytes, size, &offset) != mac::noErr) return 0;
    const UInt8* h = bytes + offset;  // room for a standard header is checked
    const UInt8 encode = h[20];
    if (encode == mac::stdSH) return mac::ReadBE32(h + 4);
    if (encode == mac::extSH) {
        if (size - offset < mac::kExtendedSoundHeaderSize) return 0;
        const UInt64 n = UInt64(mac::ReadBE32(h + 22)) * mac::ReadBE32(h + 4) * (mac::ReadBE16(h + 48) / 8);
        return n > std::numeric_limits<UInt32>::max() ? 0 : UInt32(n);
    }
    if (encode == mac::cmpSH)
        Fatal("Compressed sound header format unsupported.", nullptr);
    else
        Fatal("Unknown sound header format!", nullptr);
    return 0;
}

// The rate of a format-1 resource with one modifier: its header follows the
// command list. 0 for anything else or a resource too short for it.
UInt32 GetSampleRate(Handle* snd)
{
    if (!snd || !*snd || !**snd) return 0;
    const UInt8* b = reinterpret_cast<const UInt8*>(**snd);
    const UInt64 size = UInt64(mac::GetHandleSize(*snd));
    if (size < 12 || mac::ReadBE16(b) != 1 || mac::ReadBE16(b + 2) != 1) return 0;
    const UInt64 header = 12 + 8 * UInt64(mac::ReadBE16(b + 10));
    if (header + 12 > size) return 0;
    return mac::ReadBE32(b + header + 8);
}

void NewSoundCommand(mac::SndCommand* command, SInt32 size, SInt32 allocate)
{
    if (!command || !allocate) return;
    if (command->param2) {
        mac::SysBeep(1);
        return;
    }
    Ptr block = mac::NewPtrClear(size);
    if (!block) {
        MemoryFatal("NewSoundCommand()"_p);
        return;
    }
    command->cmd = mac::bufferCmd;
    command->param1 = 0;
    command->param2 = reinterpret_cast<std::intptr_t>(block);
}

void SaveSoundResource(SndCommand2* sound, mac::StringPtr, FileClass* dest)
{
    if (!sound || !SoundList().FindItem(sound)) return;
    PushFile();
    // A copy of the record: when the file is open already it is only made
    // current, and left open; closing a copy would close it under its owner.
    FileClass source = sound->file;
    const bool wasOpen = source.open != 0;
    const OSErr openErr = wasOpen ? SwitchFile(&source) : OpenFile(&source, 0, 1, 0);
    if (openErr == mac::noErr) {
        Ptr data = nullptr;
        if (LoadData_Name(&data, mac::FourCC("snd "), sound->name) == mac::noErr) {
            if (!dest || !dest->open) {
                DisposeData(&data);
                if (!wasOpen) CloseFile(&source);
                PopFile();
                Fatal("The file is not open!", nullptr);
                return;
            }
            SwitchFile(dest);
            SaveData_Name(&data, mac::FourCC("snd "), sound->name);
        }
        DisposeData(&data);
        if (!wasOpen) CloseFile(&source);
    }
    PopFile();
}
