// Drives the 'tabl' reader with arbitrary bytes. The reader must take exactly
// the whole big-endian entries the bytes hold (at most 32,768) and leave the
// rest of the table alone. A broken check traps.
#include <cstdint>
#include <vector>

#include "engine/gfx/ColorTables.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 17)) return 0;
    // Guard entries past the table's end catch a write beyond it.
    std::vector<UInt16> entries(kLookupEntries16 + 8, 0xA5A5);
    ReadLookupTable16(entries.data(), data, SInt32(size));
    const std::size_t count = std::min<std::size_t>(size / 2, kLookupEntries16);
    for (std::size_t i = 0; i < count; ++i) Check(entries[i] == UInt16((data[2 * i] << 8) | data[2 * i + 1]));
    for (std::size_t i = count; i < entries.size(); ++i) Check(entries[i] == 0xA5A5);
    return 0;
}
