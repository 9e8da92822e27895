// Drives ExpandData with arbitrary bytes as a compressed block. It must never
// read outside the block, never allocate more than the limit it is given and
// never leak; whatever it accepts must compress and expand back to itself, and
// the input itself, compressed as data, must expand back to the input. A broken
// check traps.
#include <cstdint>
#include <cstring>

#include "engine/core/ProgramUtils.h"
#include "platform/Memory.h"

namespace {

constexpr SInt32 kMaxLength = 1 << 20;

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

// Compresses size bytes (size above 0: with 0 CompressData would take the size
// of a Ptr block) and checks that they expand back unchanged.
void CheckRoundTrip(const void* data, SInt32 size)
{
    Handle packed = CompressData(data, size);
    Check(packed != nullptr);
    Handle back = ExpandData(*packed, mac::GetHandleSize(packed), size);
    Check(back != nullptr && mac::GetHandleSize(back) == size);
    Check(std::memcmp(*back, data, std::size_t(size)) == 0);
    mac::DisposeHandle(back);
    mac::DisposeHandle(packed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x100000) return 0;
    long live = mac::LiveBlockCount();

    Handle expanded = ExpandData(data, SInt32(size), kMaxLength);
    if (expanded) {
        SInt32 length = mac::GetHandleSize(expanded);
        Check(size >= 4 && length >= 0 && length <= kMaxLength);
        Check(UInt32(length) == (UInt32(data[0]) << 24 | UInt32(data[1]) << 16 | UInt32(data[2]) << 8 | data[3]));
        if (length > 0) CheckRoundTrip(*expanded, length);
        mac::DisposeHandle(expanded);
    }
    if (size > 0) CheckRoundTrip(data, SInt32(size));

    Check(mac::LiveBlockCount() == live);
    return 0;
}
