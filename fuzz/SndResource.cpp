// Drives the 'snd ' resource reader with arbitrary bytes. When the reader
// accepts a resource, the header it names and every sample byte it counts lie
// inside the bytes, and its fields agree with the raw header; the handle form
// of the offset lookup agrees with the byte form. A broken check traps.
#include <cstdint>

#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/SoundResources.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    const mac::Size n = mac::Size(size);

    SInt32 offset = -1;
    OSErr found = mac::FindSoundHeaderOffset(data, n, &offset);
    if (size > 0) {
        Handle h = nullptr;
        Check(mac::PtrToHand(data, &h, n) == mac::noErr);
        SInt32 handleOffset = -1;
        Check(mac::GetSoundHeaderOffset(h, &handleOffset) == found);
        if (found == mac::noErr) Check(handleOffset == offset);
        mac::DisposeHandle(h);
    }
    if (found == mac::noErr) Check(offset >= 0 && offset + mac::kStandardSoundHeaderSize <= n);

    mac::SoundHeaderInfo info;
    OSErr err = mac::ReadSoundHeader(data, n, &info);
    if (found != mac::noErr) {
        Check(err == found);
        return 0;
    }
    if (err != mac::noErr) return 0;

    Check(info.headerOffset == offset);
    const uint8_t* hdr = data + offset;
    Check(info.encode == hdr[20]);
    Check(info.sampleRate == mac::ReadBE32(hdr + 8));
    Check(info.samplesOffset == offset + info.headerSize);
    Check(info.sampleBytes >= 0 && int64_t(info.samplesOffset) + info.sampleBytes <= int64_t(size));
    if (info.encode == mac::stdSH) {
        Check(info.headerSize == mac::kStandardSoundHeaderSize);
        Check(UInt32(info.sampleBytes) == mac::ReadBE32(hdr + 4));
    } else {
        Check(info.encode == mac::extSH && info.headerSize == mac::kExtendedSoundHeaderSize);
        uint64_t bytes = uint64_t(mac::ReadBE32(hdr + 22)) * mac::ReadBE32(hdr + 4) * (mac::ReadBE16(hdr + 48) / 8);
        Check(uint64_t(info.sampleBytes) == bytes);
    }
    // Touch every counted sample byte: the address sanitizer catches a lie.
    volatile uint8_t sum = 0;
    for (SInt32 i = 0; i < info.sampleBytes; ++i) sum = uint8_t(sum + data[info.samplesOffset + i]);
    (void)sum;
    return 0;
}
