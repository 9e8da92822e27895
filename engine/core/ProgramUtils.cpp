#include "engine/core/ProgramUtils.h"

#include <cstring>

#include "engine/core/Alerts.h"
#include "engine/core/Geometry.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/PackBits.h"

UInt32 mainSEED = 0;

namespace {

// One step in 32-bit unsigned arithmetic: the product's low 32 bits, then the
// remainder of that unsigned value, so the state never goes negative.
inline UInt32 Step(UInt32 seed) { return UInt32(seed * 331691u) % 199604759u + 65089u; }

}  // namespace

SInt32 SubRandom()
{
    mainSEED = Step(mainSEED);
    return SInt32(mainSEED);
}

SInt32 SubRandom_Seed(UInt32* seed)
{
    *seed = Step(*seed);
    return SInt32(*seed);
}

SInt32 RandomRange(SInt32 low, SInt32 high)
{
    if (low == high) return low;
    // The difference is taken as unsigned: with high below low it is huge and
    // the whole generator value is added.
    UInt32 span = UInt32(high) - UInt32(low);
    return SInt32(UInt32(low) + UInt32(SubRandom()) % span);
}

int RandomBit(unsigned mask)
{
    if (!mask) return -1;
    unsigned k = UInt32(SubRandom()) % unsigned(CountBits(mask));
    for (int bit = 0; bit < 32; ++bit) {
        if (!(mask & (1u << bit))) continue;
        if (k-- == 0) return bit;
    }
    return -1;
}

unsigned RandomBits(unsigned mask, int keep)
{
    // A negative count keeps nothing, like 0 (and never asks for a bit of an
    // empty mask).
    if (keep <= 0 || !mask) return 0;
    while (CountBits(mask) > keep) mask &= ~(1u << RandomBit(mask));
    return mask;
}

int DistributeNum(unsigned mask, int total, int* out, int n)
{
    if (n < 0) return 0;
    int bits = CountBits(mask);
    int share = bits ? total / bits : 0;
    unsigned extra = bits ? RandomBits(mask, total - bits * share) : 0;
    for (int i = 0; i < n; ++i) {
        unsigned bit = 1u << (i % 32);
        out[i] = (mask & bit) ? share + ((extra & bit) ? 1 : 0) : 0;
    }
    return n;
}

// --- Compressed blocks ---------------------------------------------------------

namespace {

const unsigned char* const kDisposeMessage = "DisposePtr():  Couldn't dispose the pointer!  File:  HV_ProgramUtils"_p;

constexpr SInt32 kHeaderSize = 4;
constexpr SInt32 kScratchSize = mac::PackBitsMaxSize(kCompressChunk);  // one chunk, worst case

void DisposeOrDie(Ptr p)
{
    mac::DisposePtr(p);
    if (mac::MemError() != mac::noErr) ErrorDialog(kDisposeMessage, ""_p, 0, 1);
}

}  // namespace

Handle CompressData(const void* data, SInt32 size)
{
    if (size == 0 && data) size = mac::GetPtrSize(static_cast<Ptr>(const_cast<void*>(data)));
    if (size < 0 || (size > 0 && !data)) return nullptr;

    Handle block = mac::NewHandle(kHeaderSize);
    if (!block) return nullptr;
    mac::WriteBE32(*block, UInt32(size));
    Ptr scratch = mac::NewPtr(kScratchSize);
    if (!scratch) {
        mac::DisposeHandle(block);
        return nullptr;
    }

    const char* next = static_cast<const char*>(data);
    for (SInt32 done = 0; done < size;) {
        SInt16 chunk = SInt16(size - done < kCompressChunk ? size - done : kCompressChunk);
        Ptr src = const_cast<Ptr>(next);
        Ptr dst = scratch;
        mac::PackBits(&src, &dst, chunk);
        if (mac::PtrAndHand(scratch, block, mac::Size(dst - scratch)) != mac::noErr) {
            mac::DisposeHandle(block);
            block = nullptr;
            break;
        }
        next += chunk;
        done += chunk;
    }
    DisposeOrDie(scratch);
    return block;
}

Handle ExpandData(const void* block, SInt32 size, SInt32 maxLength)
{
    if (!block || size < kHeaderSize) return nullptr;
    const UInt8* src = static_cast<const UInt8*>(block);
    const UInt8* srcEnd = src + size;
    UInt32 length = mac::ReadBE32(src);
    src += kHeaderSize;
    if (maxLength < 0 || length > UInt32(maxLength)) return nullptr;
    // Every chunk takes at least two packed bytes, so a length the block cannot
    // hold is refused before anything is allocated for it.
    UInt32 chunks = (length + kCompressChunk - 1) / kCompressChunk;
    if (chunks > UInt32(size - kHeaderSize) / 2) return nullptr;

    Handle data = mac::NewHandleClear(mac::Size(length));
    if (!data) return nullptr;
    mac::HLock(data);
    UInt8* dst = reinterpret_cast<UInt8*>(*data);
    UInt8* dstEnd = dst + length;
    bool ok = true;
    while (ok && dst < dstEnd) {
        UInt8* chunkEnd = dstEnd - dst < kCompressChunk ? dstEnd : dst + kCompressChunk;
        ok = mac::UnpackBitsBounded(src, srcEnd, dst, chunkEnd);
    }
    mac::HUnlock(data);
    if (!ok) {
        mac::DisposeHandle(data);
        return nullptr;
    }
    return data;
}

void SwapShortBytes(void* block, SInt32 size)
{
    if (size == 0 && block) size = mac::GetPtrSize(static_cast<Ptr>(block));
    if (!block || size <= 2) return;
    size &= ~SInt32(1);
    UInt8* b = static_cast<UInt8*>(block);
    for (SInt32 lo = 1, hi = size - 2; lo < hi; lo += 2, hi -= 2) {
        UInt8 t = b[lo];
        b[lo] = b[hi];
        b[hi] = t;
    }
}

void PtrWrite_Long(char*& cursor, SInt32 value)
{
    mac::WriteBE32(cursor, UInt32(value));
    cursor += 4;
}

void* InsertData(void** ptrAddress, SInt32 offset, SInt32 count)
{
    Ptr old = static_cast<Ptr>(*ptrAddress);
    SInt32 size = old ? mac::GetPtrSize(old) : 0;
    if ((old && mac::MemError() != mac::noErr) || offset < 0 || offset > size || count < 0) {
        ErrorDialog("The offset or count is outside the block."_p, "InsertData()"_p, 0, 0);
        return nullptr;
    }
    SInt64 newSize = SInt64(size) + count;
    Ptr grown = newSize <= 0x7FFFFFFF ? mac::NewPtrClear(mac::Size(newSize)) : nullptr;
    if (!grown) {
        ErrorDialog(kMemoryErrorMessage, "InsertData()"_p, 0, 1);
        return nullptr;
    }
    if (offset) std::memcpy(grown, old, std::size_t(offset));
    if (size > offset) std::memcpy(grown + offset + count, old + offset, std::size_t(size - offset));
    DisposeOrDie(old);
    *ptrAddress = grown;
    return grown + offset;
}

// --- Bit arrays ----------------------------------------------------------------

namespace {

inline UInt8 BitMask(SInt32 n) { return UInt8(0x80u >> (n & 7)); }
inline SInt32 BitByte(SInt32 n) { return n >> 3; }

}  // namespace

Boolean TestBit(const void* bits, SInt32 n)
{
    return (static_cast<const UInt8*>(bits)[BitByte(n)] & BitMask(n)) ? 1 : 0;
}

void SetBit(void* bits, SInt32 n) { static_cast<UInt8*>(bits)[BitByte(n)] |= BitMask(n); }

void ClearBit(void* bits, SInt32 n) { static_cast<UInt8*>(bits)[BitByte(n)] &= UInt8(~BitMask(n)); }

UInt32 ReadBits(const void* bits, SInt32 first, UInt32 count)
{
    if (count > 32) count = 32;
    UInt32 value = 0;
    for (UInt32 i = 0; i < count; ++i)
        if (TestBit(bits, first + SInt32(i))) value |= 1u << i;
    return value;
}

void SetBits(void* bits, SInt32 first, UInt32 count, UInt32 value)
{
    if (count > 32) count = 32;
    for (UInt32 i = 0; i < count; ++i) {
        if (value & (1u << i))
            SetBit(bits, first + SInt32(i));
        else
            ClearBit(bits, first + SInt32(i));
    }
}
