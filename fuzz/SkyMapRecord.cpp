// Drives the sky-map record reader with arbitrary 'skym' bytes. A record is
// either refused, leaving the map's pictures as they were, or taken whole:
// every picture and alpha picture holds exactly the bytes its size states, and
// writing the map back gives the same record (trailing bytes aside). A broken
// check traps.
#include <cstdint>
#include <cstring>

#include "engine/rooms/SkyMap.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

SInt32 HandleSize(mac::PicHandle p) { return p ? mac::GetHandleSize(reinterpret_cast<Handle>(p)) : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    static bool quiet = (mac::ReporterSetEcho(false), true);
    (void)quiet;

    SkyMap map;
    if (map.ReadRecord(data, SInt32(size)) != 0) {
        for (int i = 0; i < SkyMap::kPictures; ++i) Check(!map.pict[i] && !map.alphaPict[i]);
        return 0;
    }
    for (int i = 0; i < SkyMap::kPictures; ++i) {
        Check(HandleSize(map.pict[i]) == SInt32(map.pictSize[i]));
        Check(HandleSize(map.alphaPict[i]) == SInt32(map.alphaSize[i]));
        Check(map.hasAlpha[i] == (map.alphaSize[i] != 0));
    }
    Check(map.dayCycle == map.multi);
    Ptr written = map.MakeRecord();
    Check(written != nullptr);
    const SInt32 n = mac::GetPtrSize(written);
    Check(n <= SInt32(size));
    // The stored day-cycle byte is not kept: the map's follows `multi`.
    Check(std::memcmp(written, data, 34) == 0);
    Check(std::memcmp(written + 35, data + 35, std::size_t(n - 35)) == 0);
    mac::DisposePtr(written);
    map.Dispose();
    return 0;
}
