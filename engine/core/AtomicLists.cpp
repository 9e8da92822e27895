#include "engine/core/AtomicLists.h"

#include <cstring>

std::atomic<unsigned char> gHasOT{1};

namespace {

template <typename V>
std::atomic_ref<V> Ref(void* p)
{
    return std::atomic_ref<V>(*static_cast<V*>(p));
}

// Bit n of a byte as a mask; 0 for numbers past the byte.
UInt8 BitMask(UInt32 n) { return n < 8 ? UInt8(1u << n) : UInt8(0); }

bool UseHardware() { return gHasOT.load(std::memory_order_relaxed) != 0; }

// The path without the system's atomics: read, compute, compare-and-store,
// retry while another thread got in between. Returns the old value.
template <typename V, typename Store, typename Compute>
V ReadModifyStore(void* p, Store store, Compute compute)
{
    for (;;) {
        V old = Ref<V>(p).load();
        if (store(old, compute(old), p)) return old;
    }
}

// Pending error record, shared by every thread.
std::mutex errorLock;
bool errorPending = false;
SInt32 errorCode = 0;
Str255 errorFile = {0};
SInt32 errorLine = 0;

}  // namespace

unsigned char IsOpenTransportAvailable()
{
    gHasOT = 1;
    return 1;
}

void UseOTAtomicity(unsigned char flag) { gHasOT = flag; }

// --- Compare-and-store

unsigned char MyAtomicStore(UInt32 oldValue, UInt32 newValue, void* p)
{
    return Ref<UInt32>(p).compare_exchange_strong(oldValue, newValue);
}

unsigned char MyAtomicStore2(SInt32 oldValue, SInt32 newValue, void* p)
{
    return Ref<SInt32>(p).compare_exchange_strong(oldValue, newValue);
}

unsigned char MyAtomicStorePtr(void* oldValue, void* newValue, void** p)
{
    return std::atomic_ref<void*>(*p).compare_exchange_strong(oldValue, newValue);
}

unsigned char MyAtomicStoreShort(UInt16 oldValue, UInt16 newValue, void* p)
{
    return Ref<UInt16>(p).compare_exchange_strong(oldValue, newValue);
}

unsigned char MyAtomicStoreChar(UInt8 oldValue, UInt8 newValue, void* p)
{
    return Ref<UInt8>(p).compare_exchange_strong(oldValue, newValue);
}

// --- Bits

unsigned char AtomicSetBit(void* byte, UInt32 n)
{
    UInt8 mask = BitMask(n);
    if (!mask) return 0;
    UInt8 old = UseHardware()
                    ? Ref<UInt8>(byte).fetch_or(mask)
                    : ReadModifyStore<UInt8>(byte, MyAtomicStoreChar, [mask](UInt8 v) { return UInt8(v | mask); });
    return (old & mask) != 0;
}

unsigned char AtomicClearBit(void* byte, UInt32 n)
{
    UInt8 mask = BitMask(n);
    if (!mask) return 0;
    UInt8 old = UseHardware()
                    ? Ref<UInt8>(byte).fetch_and(UInt8(~mask))
                    : ReadModifyStore<UInt8>(byte, MyAtomicStoreChar, [mask](UInt8 v) { return UInt8(v & ~mask); });
    return (old & mask) != 0;
}

unsigned char AtomicTestBit(void* byte, UInt32 n) { return (Ref<UInt8>(byte).load() & BitMask(n)) != 0; }

// --- Adds (unsigned arithmetic: the values wrap around)

SInt32 AtomicAdd32(SInt32 delta, void* p)
{
    UInt32 d = UInt32(delta);
    UInt32 old = UseHardware() ? Ref<UInt32>(p).fetch_add(d)
                               : UInt32(ReadModifyStore<SInt32>(p, MyAtomicStore2, [d](SInt32 v) {
                                     return SInt32(UInt32(v) + d);
                                 }));
    return SInt32(old + d);
}

SInt32 AtomicAdd16(SInt32 delta, void* p)
{
    UInt16 d = UInt16(delta);
    UInt16 old = UseHardware()
                     ? Ref<UInt16>(p).fetch_add(d)
                     : ReadModifyStore<UInt16>(p, MyAtomicStoreShort, [d](UInt16 v) { return UInt16(v + d); });
    return SInt16(UInt16(old + d));
}

SInt32 AtomicAdd8(SInt32 delta, void* p)
{
    UInt8 d = UInt8(delta);
    UInt8 old = UseHardware() ? Ref<UInt8>(p).fetch_add(d)
                              : ReadModifyStore<UInt8>(p, MyAtomicStoreChar, [d](UInt8 v) { return UInt8(v + d); });
    return SInt8(UInt8(old + d));
}

// --- Compare and swap. Both paths come down to one compare-and-store.

unsigned char AtomicCompareAndSwap32(UInt32 oldValue, UInt32 newValue, void* p)
{
    return MyAtomicStore(oldValue, newValue, p);
}

unsigned char AtomicCompareAndSwap16(UInt32 oldValue, UInt32 newValue, void* p)
{
    return MyAtomicStoreShort(UInt16(oldValue), UInt16(newValue), p);
}

unsigned char AtomicCompareAndSwap8(UInt32 oldValue, UInt32 newValue, void* p)
{
    return MyAtomicStoreChar(UInt8(oldValue), UInt8(newValue), p);
}

unsigned char AtomicCompareAndSwapPtr(void* oldValue, void* newValue, void** p)
{
    return MyAtomicStorePtr(oldValue, newValue, p);
}

// --- Lock byte

unsigned char AtomicAcquireLock(void* lock) { return AtomicSetBit(lock, 0) == 0; }

void AtomicClearLock(void* lock) { Ref<UInt8>(lock).store(0); }

// --- Pending error

void ReportAtomicError(SInt32 code, const unsigned char* file, SInt32 line)
{
    std::lock_guard<std::mutex> guard(errorLock);
    if (errorPending) return;
    errorPending = true;
    errorCode = code;
    errorFile[0] = 0;
    if (file) std::memcpy(errorFile, file, std::size_t(file[0]) + 1);
    errorLine = line;
}

unsigned char AtomicError(SInt32* code, unsigned char* file, SInt32* line)
{
    std::lock_guard<std::mutex> guard(errorLock);
    if (!errorPending) return 0;
    if (code) *code = errorCode;
    if (file) std::memcpy(file, errorFile, std::size_t(errorFile[0]) + 1);
    if (line) *line = errorLine;
    errorPending = false;
    errorCode = 0;
    errorFile[0] = 0;
    errorLine = 0;
    return 1;
}
