#include "platform/Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace mac {
namespace {

// Each block is preceded by a header of 32 bytes, which keeps the caller's
// bytes aligned to 16 as malloc's are.
constexpr UInt32 kPtrMagic = 0x50747221;     // "Ptr!"
constexpr UInt32 kHandleMagic = 0x48646c21;  // "Hdl!"
constexpr UInt32 kDeadMagic = 0xDEADB10C;

struct BlockHeader {
    UInt32 magic;
    UInt32 reserved;
    UInt64 size;      // bytes in use
    UInt64 capacity;  // bytes allocated after the header
    Ptr* master;      // the master pointer of a handle's block, else null
};
static_assert(sizeof(BlockHeader) == 32);

// A handle is the address of this record's first field.
struct MasterRecord {
    Ptr block;
    UInt32 magic;
    SInt8 state;
};

thread_local OSErr lastError = noErr;
std::atomic<long> liveBlocks{0};

BlockHeader* HeaderOf(const void* p)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(p)) - sizeof(BlockHeader));
}

Ptr AllocBlock(Size byteCount, bool clear, UInt32 magic)
{
    if (byteCount < 0) {
        lastError = memFullErr;
        return nullptr;
    }
    std::size_t total = sizeof(BlockHeader) + std::size_t(byteCount);
    void* raw = clear ? std::calloc(1, total) : std::malloc(total);
    if (!raw) {
        lastError = memFullErr;
        return nullptr;
    }
    BlockHeader* h = static_cast<BlockHeader*>(raw);
    h->magic = magic;
    h->reserved = 0;
    h->size = UInt64(byteCount);
    h->capacity = UInt64(byteCount);
    h->master = nullptr;
    lastError = noErr;
    return reinterpret_cast<Ptr>(h + 1);
}

MasterRecord* RecordOf(Handle h)
{
    if (!h) return nullptr;
    MasterRecord* r = reinterpret_cast<MasterRecord*>(h);
    return r->magic == kHandleMagic ? r : nullptr;
}

Handle AllocHandle(Size byteCount, bool clear)
{
    MasterRecord* r = static_cast<MasterRecord*>(std::calloc(1, sizeof(MasterRecord)));
    if (!r) {
        lastError = memFullErr;
        return nullptr;
    }
    Ptr block = AllocBlock(byteCount, clear, kHandleMagic);
    if (!block) {
        std::free(r);
        return nullptr;
    }
    r->block = block;
    r->magic = kHandleMagic;
    HeaderOf(block)->master = &r->block;
    liveBlocks++;
    return &r->block;
}

}  // namespace

OSErr MemError() { return lastError; }

Ptr NewPtr(Size byteCount)
{
    Ptr p = AllocBlock(byteCount, false, kPtrMagic);
    if (p) liveBlocks++;
    return p;
}

Ptr NewPtrClear(Size byteCount)
{
    Ptr p = AllocBlock(byteCount, true, kPtrMagic);
    if (p) liveBlocks++;
    return p;
}

void DisposePtr(Ptr p)
{
    if (!p) {
        lastError = noErr;
        return;
    }
    BlockHeader* h = HeaderOf(p);
    if (h->magic != kPtrMagic) {
        lastError = memWZErr;
        return;
    }
    h->magic = kDeadMagic;
    std::free(h);
    liveBlocks--;
    lastError = noErr;
}

Size GetPtrSize(Ptr p)
{
    if (!p || HeaderOf(p)->magic != kPtrMagic) {
        lastError = memWZErr;
        return 0;
    }
    lastError = noErr;
    return Size(HeaderOf(p)->size);
}

void SetPtrSize(Ptr p, Size newSize)
{
    if (!p || HeaderOf(p)->magic != kPtrMagic || newSize < 0) {
        lastError = p ? memWZErr : nilHandleErr;
        return;
    }
    BlockHeader* h = HeaderOf(p);
    if (UInt64(newSize) > h->capacity) {
        lastError = memFullErr;
        return;
    }
    if (UInt64(newSize) > h->size) std::memset(p + h->size, 0, std::size_t(UInt64(newSize) - h->size));
    h->size = UInt64(newSize);
    lastError = noErr;
}

Handle NewHandle(Size byteCount) { return AllocHandle(byteCount, false); }
Handle NewHandleClear(Size byteCount) { return AllocHandle(byteCount, true); }

void DisposeHandle(Handle h)
{
    MasterRecord* r = RecordOf(h);
    if (!r) {
        lastError = h ? memWZErr : nilHandleErr;
        return;
    }
    BlockHeader* b = HeaderOf(r->block);
    b->magic = kDeadMagic;
    std::free(b);
    r->magic = kDeadMagic;
    r->block = nullptr;
    std::free(r);
    liveBlocks--;
    lastError = noErr;
}

Size GetHandleSize(Handle h)
{
    MasterRecord* r = RecordOf(h);
    if (!r) {
        lastError = h ? memWZErr : nilHandleErr;
        return 0;
    }
    lastError = noErr;
    return Size(HeaderOf(r->block)->size);
}

void SetHandleSize(Handle h, Size newSize)
{
    MasterRecord* r = RecordOf(h);
    if (!r || newSize < 0) {
        lastError = !h ? nilHandleErr : (r ? memFullErr : memWZErr);
        return;
    }
    BlockHeader* b = HeaderOf(r->block);
    if (UInt64(newSize) <= b->capacity) {
        if (UInt64(newSize) > b->size) std::memset(r->block + b->size, 0, std::size_t(UInt64(newSize) - b->size));
        b->size = UInt64(newSize);
        lastError = noErr;
        return;
    }
    // Growing past the block moves it; a locked block's address is held by
    // its owner, so it stays where it is and the call fails.
    if (r->state & kHandleLockedBit) {
        lastError = memFullErr;
        return;
    }
    void* raw = std::realloc(b, sizeof(BlockHeader) + std::size_t(newSize));
    if (!raw) {
        lastError = memFullErr;
        return;
    }
    b = static_cast<BlockHeader*>(raw);
    r->block = reinterpret_cast<Ptr>(b + 1);
    std::memset(r->block + b->size, 0, std::size_t(UInt64(newSize) - b->size));
    b->size = b->capacity = UInt64(newSize);
    lastError = noErr;
}

Handle RecoverHandle(Ptr p)
{
    if (!p || HeaderOf(p)->magic != kHandleMagic) {
        lastError = memWZErr;
        return nullptr;
    }
    lastError = noErr;
    return HeaderOf(p)->master;
}

SInt8 HGetState(Handle h)
{
    MasterRecord* r = RecordOf(h);
    lastError = r ? noErr : nilHandleErr;
    return r ? r->state : 0;
}

void HSetState(Handle h, SInt8 flags)
{
    MasterRecord* r = RecordOf(h);
    lastError = r ? noErr : nilHandleErr;
    if (r) r->state = flags;
}

void HLock(Handle h) { HSetState(h, SInt8(HGetState(h) | kHandleLockedBit)); }
void HUnlock(Handle h) { HSetState(h, SInt8(HGetState(h) & ~kHandleLockedBit)); }
void HNoPurge(Handle h) { HSetState(h, SInt8(HGetState(h) & ~kHandlePurgeableBit)); }
void HPurge(Handle h) { HSetState(h, SInt8(HGetState(h) | kHandlePurgeableBit)); }

void MoveHHi(Handle h) { lastError = RecordOf(h) ? noErr : nilHandleErr; }

OSErr PtrAndHand(const void* p, Handle h, Size size)
{
    Size old = GetHandleSize(h);
    if (MemError() != noErr) return MemError();
    if (size < 0) return lastError = paramErr;
    SetHandleSize(h, old + size);
    if (MemError() != noErr) return MemError();
    if (size) std::memcpy(*h + old, p, std::size_t(size));
    return noErr;
}

OSErr PtrToHand(const void* src, Handle* dst, Size size)
{
    *dst = NewHandle(size);
    if (!*dst) return MemError();
    if (size) std::memcpy(**dst, src, std::size_t(size));
    return noErr;
}

void BlockMove(const void* src, void* dst, Size count)
{
    if (count > 0) std::memmove(dst, src, std::size_t(count));
}

void BlockMoveData(const void* src, void* dst, Size count) { BlockMove(src, dst, count); }

long LiveBlockCount() { return liveBlocks.load(); }

}  // namespace mac
