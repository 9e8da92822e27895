#include "platform/SoundResources.h"

#include "platform/Endian.h"
#include "platform/Memory.h"

namespace mac {

namespace {

constexpr SInt32 kModifierSize = 6;
constexpr SInt32 kCommandSize = 8;

// The 16.16 rate as an 80-bit extended number (sign and exponent 16 bits,
// explicit-integer-bit mantissa 64 bits); exact for every 16.16 value.
void WriteExtended80(UInt8* p, UnsignedFixed rate)
{
    for (int i = 0; i < 10; ++i) p[i] = 0;
    if (rate == 0) return;
    int top = 31;
    while (!(rate & (UInt32(1) << top))) --top;
    UInt64 mantissa = UInt64(rate) << (63 - top);
    WriteBE16(p, UInt16(16383 + top - 16));
    WriteBE32(p + 2, UInt32(mantissa >> 32));
    WriteBE32(p + 6, UInt32(mantissa));
}

}  // namespace

OSErr FindSoundHeaderOffset(const UInt8* bytes, Size size, SInt32* offset)
{
    if (!offset || (!bytes && size > 0)) return paramErr;
    if (!bytes || size <= 0) return badFormat;
    ByteReader r(bytes, std::size_t(size));
    UInt16 format = r.U16();
    if (format == 1) {
        UInt16 modifiers = r.U16();
        if (!r.Skip(std::size_t(modifiers) * kModifierSize)) return badFormat;
    } else if (format == 2) {
        r.U16();  // reference count
    } else {
        return badFormat;
    }
    UInt16 commands = r.U16();
    if (!r.ok() || std::size_t(commands) * kCommandSize > r.remaining()) return badFormat;
    for (UInt16 i = 0; i < commands; ++i) {
        UInt16 cmd = r.U16();
        r.U16();  // param1
        UInt32 param2 = r.U32();
        if (cmd != (dataOffsetFlag | soundCmd) && cmd != (dataOffsetFlag | bufferCmd)) continue;
        if (UInt64(param2) + kStandardSoundHeaderSize > UInt64(size)) return badFormat;
        *offset = SInt32(param2);
        return noErr;
    }
    return badFormat;
}

OSErr GetSoundHeaderOffset(SndListHandle sndHandle, SInt32* offset)
{
    if (!sndHandle || !*sndHandle) return nilHandleErr;
    if (!offset) return paramErr;
    return FindSoundHeaderOffset(reinterpret_cast<const UInt8*>(*sndHandle), GetHandleSize(sndHandle), offset);
}

OSErr SetupSndHeader(SndListHandle sndHandle, SInt16 numChannels, UnsignedFixed sampleRate, SInt16 sampleSize,
                     OSType compressionType, SInt16 baseNote, UInt32 numBytes, SInt16* headerLen)
{
    if (!sndHandle || !*sndHandle) return nilHandleErr;
    if (compressionType != FourCC("NONE")) return badFormat;
    if (numChannels < 1 || numChannels > 2 || (sampleSize != 8 && sampleSize != 16)) return paramErr;
    const bool standard = numChannels == 1 && sampleSize == 8;
    const SInt32 length = kSetupSndHeaderOffset + (standard ? kStandardSoundHeaderSize : kExtendedSoundHeaderSize);
    if (GetHandleSize(sndHandle) < length) return paramErr;

    UInt8* p = reinterpret_cast<UInt8*>(*sndHandle);
    for (SInt32 i = 0; i < length; ++i) p[i] = 0;
    WriteBE16(p + 0, 1);  // format 1
    WriteBE16(p + 2, 1);  // one modifier
    WriteBE16(p + 4, sampledSynth);
    WriteBE32(p + 6, UInt32(numChannels == 2 ? initStereo : initMono));
    WriteBE16(p + 10, 1);  // one command
    WriteBE16(p + 12, dataOffsetFlag | bufferCmd);
    WriteBE16(p + 14, 0);
    WriteBE32(p + 16, UInt32(kSetupSndHeaderOffset));

    UInt8* h = p + kSetupSndHeaderOffset;
    // samplePtr 0: the samples follow the header.
    WriteBE32(h + 8, sampleRate);
    // loopStart and loopEnd 0: no loop.
    h[21] = UInt8(baseNote);
    if (standard) {
        WriteBE32(h + 4, numBytes);
        h[20] = stdSH;
    } else {
        const UInt32 frameBytes = UInt32(numChannels) * UInt32(sampleSize / 8);
        WriteBE32(h + 4, UInt32(numChannels));
        h[20] = extSH;
        WriteBE32(h + 22, numBytes / frameBytes);
        WriteExtended80(h + 26, sampleRate);
        WriteBE16(h + 48, UInt16(sampleSize));
    }
    if (headerLen) *headerLen = SInt16(length);
    return noErr;
}

OSErr ReadSoundHeader(const UInt8* bytes, Size size, SoundHeaderInfo* out)
{
    if (!out) return paramErr;
    SInt32 offset = 0;
    if (OSErr err = FindSoundHeaderOffset(bytes, size, &offset)) return err;
    SoundHeaderInfo info;
    info.headerOffset = offset;

    ByteReader r(bytes, std::size_t(size));
    r.Seek(std::size_t(offset));
    r.U32();  // samplePtr: not followed
    UInt32 lengthOrChannels = r.U32();
    info.sampleRate = r.U32();
    info.loopStart = r.U32();
    info.loopEnd = r.U32();
    info.encode = r.U8();
    info.baseNote = r.U8();
    if (!r.ok()) return badFormat;  // FindSoundHeaderOffset leaves room, but stay safe

    UInt64 sampleBytes = 0;
    if (info.encode == stdSH) {
        info.headerSize = kStandardSoundHeaderSize;
        info.numChannels = 1;
        info.sampleSize = 8;
        info.numFrames = lengthOrChannels;
        sampleBytes = lengthOrChannels;
    } else if (info.encode == extSH) {
        info.headerSize = kExtendedSoundHeaderSize;
        info.numFrames = r.U32();
        r.Skip(48 - 26);  // AIFFSampleRate, markerChunk, instrumentChunks, AESRecording
        UInt16 bits = r.U16();
        r.Skip(kExtendedSoundHeaderSize - 50);  // reserved words
        if (!r.ok()) {
            *out = info;
            return badFormat;
        }
        if (lengthOrChannels == 0 || lengthOrChannels > 0xFFFF || bits == 0 || bits > 32 || bits % 8 != 0) {
            *out = info;
            return badFormat;
        }
        info.numChannels = SInt32(lengthOrChannels);
        info.sampleSize = bits;
        sampleBytes = UInt64(info.numFrames) * UInt64(lengthOrChannels) * (bits / 8);
    } else {
        *out = info;  // compressed or unknown: the caller reports which
        return badFormat;
    }

    info.samplesOffset = offset + info.headerSize;
    if (UInt64(info.samplesOffset) > UInt64(size) || sampleBytes > UInt64(size) - UInt64(info.samplesOffset)) {
        *out = info;
        return badFormat;
    }
    info.sampleBytes = SInt32(sampleBytes);
    *out = info;
    return noErr;
}

}  // namespace mac
