#include "platform/SoundResources.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Endian.h"
#include "platform/Memory.h"

namespace {

using Bytes = std::vector<UInt8>;

constexpr mac::UnsignedFixed kRate22k = 22050u << 16;
constexpr mac::UnsignedFixed kRate44k = 44100u << 16;

struct OwnedHandle {
    Handle h;
    explicit OwnedHandle(mac::Size n) : h(mac::NewHandleClear(n)) {}
    ~OwnedHandle() { mac::DisposeHandle(h); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
};

// A resource as the loaders build one: SetupSndHeader, then the samples.
Bytes Build(SInt16 channels, mac::UnsignedFixed rate, SInt16 bits, UInt32 sampleBytes)
{
    OwnedHandle h(100 + mac::Size(sampleBytes));
    SInt16 len = 0;
    EXPECT_EQ(mac::SetupSndHeader(h.h, channels, rate, bits, mac::FourCC("NONE"), 60, sampleBytes, &len), mac::noErr);
    Bytes out(reinterpret_cast<UInt8*>(*h.h), reinterpret_cast<UInt8*>(*h.h) + len);
    for (UInt32 i = 0; i < sampleBytes; ++i) out.push_back(UInt8(i * 7));
    return out;
}

OSErr ReadHeader(const Bytes& b, mac::SoundHeaderInfo* info)
{
    // A copy of exactly the bytes, so the address sanitizer sees any overread.
    std::vector<UInt8> exact(b);
    return mac::ReadSoundHeader(exact.data(), mac::Size(exact.size()), info);
}

TEST(SoundResources, EightBitMonoRoundTripsThroughAStandardHeader)
{
    Bytes b = Build(1, kRate22k, 8, 100);
    ASSERT_EQ(b.size(), 42u + 100u);
    // Format 1, one sampledSynth modifier (initMono), one bufferCmd pointing at 20.
    const Bytes preamble = {0, 1, 0, 1, 0, 5, 0, 0, 0, 0x80, 0, 1, 0x80, 0x51, 0, 0, 0, 0, 0, 20};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 20), preamble);

    mac::SoundHeaderInfo info;
    ASSERT_EQ(ReadHeader(b, &info), mac::noErr);
    EXPECT_EQ(info.headerOffset, 20);
    EXPECT_EQ(info.encode, mac::stdSH);
    EXPECT_EQ(info.headerSize, 22);
    EXPECT_EQ(info.numChannels, 1);
    EXPECT_EQ(info.sampleSize, 8);
    EXPECT_EQ(info.sampleRate, kRate22k);
    EXPECT_EQ(info.numFrames, 100u);
    EXPECT_EQ(info.baseNote, 60);
    EXPECT_EQ(info.samplesOffset, 42);
    EXPECT_EQ(info.sampleBytes, 100);
    EXPECT_EQ(b[info.samplesOffset + 1], 7);
}

TEST(SoundResources, SixteenBitStereoRoundTripsThroughAnExtendedHeader)
{
    Bytes b = Build(2, kRate44k, 16, 400);
    ASSERT_EQ(b.size(), 84u + 400u);
    EXPECT_EQ(mac::ReadBE32(&b[6]), UInt32(mac::initStereo));
    const UInt8* h = &b[20];
    EXPECT_EQ(mac::ReadBE32(h + 4), 2u);      // numChannels
    EXPECT_EQ(mac::ReadBE32(h + 22), 100u);   // numFrames
    EXPECT_EQ(mac::ReadBE16(h + 48), 16u);    // sampleSize
    // 44100 as an 80-bit extended number.
    const Bytes aiffRate = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(h + 26, h + 36), aiffRate);

    mac::SoundHeaderInfo info;
    ASSERT_EQ(ReadHeader(b, &info), mac::noErr);
    EXPECT_EQ(info.encode, mac::extSH);
    EXPECT_EQ(info.headerSize, 64);
    EXPECT_EQ(info.numChannels, 2);
    EXPECT_EQ(info.sampleSize, 16);
    EXPECT_EQ(info.sampleRate, kRate44k);
    EXPECT_EQ(info.numFrames, 100u);
    EXPECT_EQ(info.samplesOffset, 84);
    EXPECT_EQ(info.sampleBytes, 400);
}

TEST(SoundResources, OtherShapesUseTheExtendedHeader)
{
    struct Case {
        SInt16 channels, bits;
        UInt32 bytes, frames;
    };
    for (Case c : {Case{1, 16, 200, 100}, Case{2, 8, 200, 100}}) {
        mac::SoundHeaderInfo info;
        ASSERT_EQ(ReadHeader(Build(c.channels, kRate22k, c.bits, c.bytes), &info), mac::noErr);
        EXPECT_EQ(info.encode, mac::extSH);
        EXPECT_EQ(info.numFrames, c.frames);
        EXPECT_EQ(info.sampleBytes, SInt32(c.bytes));
    }
}

TEST(SoundResources, SetupSndHeaderMeasuresInASmallBlockAndRefusesWhatItCannotBuild)
{
    OwnedHandle big(100);
    SInt16 len = 0;
    EXPECT_EQ(mac::SetupSndHeader(big.h, 2, kRate44k, 16, mac::FourCC("NONE"), 60, 0, &len), mac::noErr);
    EXPECT_EQ(len, 84);
    EXPECT_EQ(mac::GetHandleSize(big.h), 100);  // not resized

    OwnedHandle small(83);
    EXPECT_EQ(mac::SetupSndHeader(small.h, 2, kRate44k, 16, mac::FourCC("NONE"), 60, 0, &len), mac::paramErr);
    EXPECT_EQ(mac::SetupSndHeader(big.h, 1, kRate22k, 8, mac::FourCC("MAC3"), 60, 0, &len), mac::badFormat);
    EXPECT_EQ(mac::SetupSndHeader(big.h, 3, kRate22k, 16, mac::FourCC("NONE"), 60, 0, &len), mac::paramErr);
    EXPECT_EQ(mac::SetupSndHeader(big.h, 1, kRate22k, 12, mac::FourCC("NONE"), 60, 0, &len), mac::paramErr);
    EXPECT_EQ(mac::SetupSndHeader(nullptr, 1, kRate22k, 8, mac::FourCC("NONE"), 60, 0, &len), mac::nilHandleErr);
}

TEST(SoundResources, GetSoundHeaderOffsetReadsFormatTwoAndSkipsCommandsWithoutAnOffset)
{
    // Format 2: reference count, two commands; the first is a plain bufferCmd
    // whose param2 is an address, not an offset.
    Bytes b = {0, 2, 0, 0, 0, 2, 0, 0x51, 0, 0, 0, 0, 0, 4, 0x80, 0x50, 0, 0, 0, 0, 0, 22};
    Bytes header(22, 0);
    header[7] = 4;  // length 4
    b.insert(b.end(), header.begin(), header.end());
    b.insert(b.end(), {1, 2, 3, 4});

    OwnedHandle h(mac::Size(b.size()));
    for (std::size_t i = 0; i < b.size(); ++i) (*h.h)[i] = char(b[i]);
    SInt32 offset = -1;
    EXPECT_EQ(mac::GetSoundHeaderOffset(h.h, &offset), mac::noErr);
    EXPECT_EQ(offset, 22);

    mac::SoundHeaderInfo info;
    ASSERT_EQ(ReadHeader(b, &info), mac::noErr);
    EXPECT_EQ(info.samplesOffset, 44);
    EXPECT_EQ(info.sampleBytes, 4);

    EXPECT_EQ(mac::GetSoundHeaderOffset(nullptr, &offset), mac::nilHandleErr);
}

TEST(SoundResources, EveryTruncationOfAValidResourceIsRefused)
{
    for (Bytes whole : {Build(1, kRate22k, 8, 16), Build(2, kRate44k, 16, 16)}) {
        for (std::size_t n = 0; n < whole.size(); ++n) {
            Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
            mac::SoundHeaderInfo info;
            EXPECT_EQ(ReadHeader(cut, &info), mac::badFormat) << "cut at " << n << " of " << whole.size();
        }
    }
}

TEST(SoundResources, DamagedResourcesGiveAnErrorNotARead)
{
    const Bytes mono = Build(1, kRate22k, 8, 16);
    const Bytes stereo = Build(2, kRate44k, 16, 16);
    struct Case {
        const char* what;
        const Bytes& base;
        std::size_t at;
        Bytes patch;
        UInt8 encode;  // expected out->encode, or 0 when not reached
    };
    const Case cases[] = {
        {"format 0", mono, 0, {0, 0}, 0},
        {"format 3", mono, 0, {0, 3}, 0},
        {"huge modifier count", mono, 2, {0xFF, 0xFF}, 0},
        {"huge command count", mono, 10, {0xFF, 0xFF}, 0},
        {"no data command", mono, 12, {0x00, 0x51}, 0},
        {"header offset past the end", mono, 16, {0xFF, 0xFF, 0xFF, 0xF0}, 0},
        {"header offset just short of room", mono, 16, {0, 0, 0, UInt8(mono.size() - 21)}, 0},
        {"standard length past the end", mono, 24, {0, 0, 0, 17}, 0},
        {"standard length huge", mono, 24, {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"extended frames past the end", stereo, 42, {0, 0, 0, 5}, 0},
        {"extended frames wrap 32 bits", stereo, 42, {0x40, 0, 0, 0}, 0},
        {"extended no channels", stereo, 24, {0, 0, 0, 0}, 0},
        {"extended channels huge", stereo, 24, {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"extended sample size 12", stereo, 68, {0, 12}, 0},
        {"extended sample size 0", stereo, 68, {0, 0}, 0},
        {"compressed header", stereo, 40, {0xFE}, mac::cmpSH},
        {"unknown header", mono, 40, {0x01}, 0x01},
    };
    for (const Case& c : cases) {
        Bytes b = c.base;
        for (std::size_t i = 0; i < c.patch.size(); ++i) b[c.at + i] = c.patch[i];
        mac::SoundHeaderInfo info;
        EXPECT_EQ(ReadHeader(b, &info), mac::badFormat) << c.what;
        if (c.encode) {
            EXPECT_EQ(info.encode, c.encode) << c.what;
        }
    }
    mac::SoundHeaderInfo info;
    EXPECT_EQ(mac::ReadSoundHeader(nullptr, 0, &info), mac::badFormat);
    EXPECT_EQ(mac::ReadSoundHeader(mono.data(), mac::Size(mono.size()), nullptr), mac::paramErr);
}

}  // namespace
