// Drives the recorder's saved-form reader with arbitrary bytes. A record is
// either refused, leaving no stream and the recorder idle, or taken: then its
// bit count fits the bytes before the 8-byte trailer, a playback answers
// exactly that many bits (in 1-, 8-, 16- and 32-bit questions chosen by the
// bytes themselves) and then stops, and writing the record back and reading
// that again gives the same stream. A broken check traps.
#include <cstdint>
#include <cstring>

#include "engine/app/Demo.h"
#include "engine/core/ProgramUtils.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

UInt32 BE32(const uint8_t* p) { return UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3]; }

// The stream's bits, one question at a time, compared with a direct read.
void PlayThrough(const uint8_t* data)
{
    Demo& d = mainDEMO;
    d.Play();
    Check(d.GetState() == Demo::kPlaying && d.position == 0 && mainSEED == d.seed);
    static const int widths[4] = {1, 8, 16, 32};
    UInt32 pick = 0;
    while (d.GetState() == Demo::kPlaying) {
        const int w = widths[data[(pick++) % 4] & 3];
        const UInt32 at = d.position;
        const bool fits = UInt64(at) + UInt32(w) <= d.length;
        UInt32 got = 0;
        switch (w) {
        case 1: got = DemoBit(0); break;
        case 8: got = UInt8(DemoChar(0)); break;
        case 16: got = UInt16(DemoShort(0)); break;
        default: got = UInt32(DemoLong(0)); break;
        }
        if (fits) {
            Check(d.position == at + UInt32(w));
            Check(got == ReadBits(data, SInt32(at), UInt32(w)));
        } else {
            Check(d.GetState() == Demo::kStopped && d.position == at && got == 0);
        }
    }
    Check(d.length - d.position < 32);
    d.Reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    static bool quiet = [] {
        mac::ReporterSetEcho(false);
        return true;
    }();
    (void)quiet;
    Demo& d = mainDEMO;

    const OSErr err = d.ReadRecord(data, SInt32(size));
    Check(d.GetState() == Demo::kIdle);
    const bool fitting = size >= 8 && UInt64(BE32(data + size - 8)) <= UInt64(size - 8) * 8;
    if (!fitting) {
        Check(err == kDemoDamagedErr && d.buffer == nullptr);
        return 0;
    }
    Check(err == 0 && d.buffer != nullptr);
    Check(d.length == BE32(data + size - 8) && d.seed == BE32(data + size - 4));

    PlayThrough(data);

    // Written back: the stream's bytes with the bits past its end cleared,
    // then the same trailer; read again, the same stream.
    Ptr record = d.MakeRecord();
    Check(record != nullptr);
    const UInt32 bytes = (d.length + 7) / 8;
    Check(mac::GetPtrSize(record) == SInt32(bytes + 8));
    for (UInt32 n = 0; n < d.length; ++n) Check(TestBit(record, SInt32(n)) == TestBit(data, SInt32(n)));
    for (UInt32 n = d.length; n < bytes * 8; ++n) Check(!TestBit(record, SInt32(n)));
    const UInt32 length = d.length, seed = d.seed;
    Check(d.ReadRecord(record, mac::GetPtrSize(record)) == 0);
    Check(d.length == length && d.seed == seed);
    Check(std::memcmp(d.buffer, record, bytes) == 0);
    mac::DisposePtr(record);
    d.ReadRecord(nullptr, 0);
    return 0;
}
