// 'snd ' resources: finding the sound header inside one, building a format-1
// resource around a sampled-sound header, and a checked, parsed view of the
// header for the sound loader.
//
// Layout, all big-endian:
//   format 1: format (2) = 1, modifier count (2), modifiers of 6 bytes
//             (modifier number 2, init 4), command count (2), commands.
//   format 2: format (2) = 2, reference count (2), command count (2), commands.
//   command:  cmd (2), param1 (2), param2 (4). A soundCmd or bufferCmd with the
//             data-offset flag (0x8050, 0x8051) holds in param2 the offset of
//             the sound header from the start of the resource.
//   standard header (22 bytes, 8-bit mono): samplePtr 0, length 4, sampleRate 8
//             (16.16), loopStart 12, loopEnd 16, encode 20 (0x00),
//             baseFrequency 21; samples at 22.
//   extended header (64 bytes): samplePtr 0, numChannels 4, sampleRate 8,
//             loopStart 12, loopEnd 16, encode 20 (0xFF), baseFrequency 21,
//             numFrames 22, AIFFSampleRate 26 (80-bit), markerChunk 36,
//             instrumentChunks 40, AESRecording 44, sampleSize 48, reserved
//             50..63; samples at 64.
// Samples always follow the header inside the resource (samplePtr is 0 in a
// stored resource and is not followed).
#pragma once

#include "platform/MacTypes.h"

namespace mac {

using UnsignedFixed = UInt32;  // 16.16 without sign: rates up to 65535 Hz
// A handle holding an 'snd ' resource image.
using SndListHandle = Handle;

// Sound Manager result: the resource is damaged or of a kind not handled here.
constexpr OSErr badFormat = -206;

constexpr UInt16 soundCmd = 80;
constexpr UInt16 bufferCmd = 81;
constexpr UInt16 dataOffsetFlag = 0x8000;
constexpr UInt16 sampledSynth = 5;
constexpr SInt32 initMono = 0x0080;
constexpr SInt32 initStereo = 0x00C0;

constexpr UInt8 stdSH = 0x00;  // standard header
constexpr UInt8 extSH = 0xFF;  // extended header
constexpr UInt8 cmpSH = 0xFE;  // compressed header (refused)

constexpr SInt32 kStandardSoundHeaderSize = 22;
constexpr SInt32 kExtendedSoundHeaderSize = 64;
// Offset of the header in a resource built by SetupSndHeader.
constexpr SInt32 kSetupSndHeaderOffset = 20;

// The offset of the sound header inside the resource, from the first soundCmd
// or bufferCmd carrying the data-offset flag. badFormat for a resource of
// another format, a list running past the end of the handle, no such command,
// or an offset that leaves no room for a standard header (an empty handle is
// badFormat too); nilHandleErr for a nil handle. *offset is written only on success.
OSErr GetSoundHeaderOffset(SndListHandle sndHandle, SInt32* offset);

// Fills the start of sndHandle (which is not resized) with a format-1 resource:
// one sampledSynth modifier, one bufferCmd pointing at the header, and a
// standard header for 8-bit mono or an extended one otherwise, describing
// numBytes bytes of samples to be placed after it. compressionType must be
// 'NONE' (else badFormat). *headerLen receives the bytes written (42 or 84).
// paramErr when the handle is too small for the header, or for channels
// outside 1..2 or a sample size other than 8 or 16.
OSErr SetupSndHeader(SndListHandle sndHandle, SInt16 numChannels, UnsignedFixed sampleRate, SInt16 sampleSize,
                     OSType compressionType, SInt16 baseNote, UInt32 numBytes, SInt16* headerLen);

// What a sound header says, with every length checked against the resource.
struct SoundHeaderInfo {
    SInt32 headerOffset = 0;  // from the start of the resource
    UInt8 encode = 0;         // stdSH or extSH; also set when refused
    SInt32 headerSize = 0;    // 22 or 64
    SInt32 numChannels = 0;
    UnsignedFixed sampleRate = 0;  // 16.16
    SInt32 sampleSize = 0;         // bits
    UInt32 numFrames = 0;
    UInt8 baseNote = 0;  // baseFrequency
    UInt32 loopStart = 0;
    UInt32 loopEnd = 0;
    SInt32 samplesOffset = 0;  // headerOffset + headerSize
    SInt32 sampleBytes = 0;    // present in full from samplesOffset on
};

// Parses the resource image bytes[0..size). noErr with *out filled; badFormat
// for a damaged resource (lists, header or samples running past the end, an
// extended header with no channels or a sample size other than 8, 16, 24 or
// 32) and for a compressed or unknown header (out->encode then tells which);
// paramErr for null arguments. Never reads outside the bytes.
OSErr ReadSoundHeader(const UInt8* bytes, Size size, SoundHeaderInfo* out);

// The header offset, as GetSoundHeaderOffset, on plain bytes.
OSErr FindSoundHeaderOffset(const UInt8* bytes, Size size, SInt32* offset);

}  // namespace mac
