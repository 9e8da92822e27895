// Drives the 'crsr' reader with arbitrary bytes. A cursor is made only when
// the header is whole, the pixmap record, every pixel row and the colour table
// lie inside the bytes, and the depth and bounds are supported; it then holds
// the bytes' one-bit image, mask and hot spot, and its picture can be made. A
// broken check traps.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ColorCursors.h"
#include "platform/Endian.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    mac::CCrsrHandle cursor = mac::CCursorFromBytes(data, mac::Size(size));
    if (size < 96) Check(cursor == nullptr);
    if (!cursor) return 0;

    const mac::CCrsr& c = **cursor;
    Check(mac::ReadBE16(data) == 0x8001);
    const uint64_t mapAt = mac::ReadBE32(data + 2), dataAt = mac::ReadBE32(data + 6);
    Check(mapAt + 50 <= size);
    const uint8_t* map = data + mapAt;
    const uint64_t rowBytes = mac::ReadBE16(map + 4) & 0x3FFF;
    const uint64_t tableAt = mac::ReadBE32(map + 42);
    Check(c.width >= 1 && c.width <= 64 && c.height >= 1 && c.height <= 64);
    Check(c.pixelSize == 1 || c.pixelSize == 2 || c.pixelSize == 4 || c.pixelSize == 8);
    Check(c.pixelSize == SInt16(mac::ReadBE16(map + 32)));
    Check(rowBytes * 8 >= uint64_t(c.width) * uint64_t(c.pixelSize));
    Check(dataAt + rowBytes * uint64_t(c.height) <= size);
    Check(c.colorCount >= 1 && c.colorCount <= 256 && tableAt + 8 + 8 * uint64_t(c.colorCount) <= size);
    Check(std::memcmp(c.crsr1Data, data + 20, 32) == 0);
    Check(std::memcmp(c.crsrMask, data + 52, 32) == 0);
    Check(c.crsrHotSpot.v == SInt16(mac::ReadBE16(data + 84)) && c.crsrHotSpot.h == SInt16(mac::ReadBE16(data + 86)));
    for (int v = 0; v < c.height; ++v)
        for (int h = 0; h < c.width; ++h) Check(c.pixels[v][h] < (1 << c.pixelSize));

    std::vector<UInt8> rgba(std::size_t(c.width) * std::size_t(c.height) * 4);
    mac::CCursorRGBA(c, rgba.data());
    for (std::size_t i = 3; i < rgba.size(); i += 4) Check(rgba[i] == 0 || rgba[i] == 255);
    mac::DisposeCCursor(cursor);
    return 0;
}
