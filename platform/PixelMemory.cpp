#include "platform/PixelMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/Memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GH3_PIXELS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GH3_PIXELS_ASAN 1
#endif
#ifdef GH3_PIXELS_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace mac {
namespace {

constexpr std::size_t kLargeBlock = 256 * 1024;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Address space taken at a time; only what is written is ever backed.
constexpr std::size_t kRegion = std::size_t(64) << 20;
// Every block is followed by this many bytes that nothing may touch (the
// address sanitizer reports a write that runs past a pixmap's end).
constexpr std::size_t kRedZone = 64;
constexpr std::size_t kGrain = 64;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

struct Arena {
    std::mutex lock;
    std::map<char*, std::size_t> freeRanges;         // start → length, by address
    std::unordered_map<char*, std::size_t> inUse;    // block → length with its red zone

    // Adds a region of huge-page memory of at least `need` bytes to the free ranges.
    bool Grow(std::size_t need)
    {
        const std::size_t size = RoundUp(need > kRegion ? need : kRegion, kHugePage);
        void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        if (raw == MAP_FAILED) return false;
        char* start = static_cast<char*>(raw);
        char* aligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
        if (aligned > start) munmap(start, std::size_t(aligned - start));
        char* end = aligned + size;
        const std::size_t tail = std::size_t(start + size + kHugePage - end);
        if (tail) munmap(end, tail);
        madvise(aligned, size, MADV_HUGEPAGE);  // a hint: without it the memory works the same
        POISON(aligned, size);
        Release(aligned, size);
        return true;
    }

    // Returns [start, start + length) to the free ranges, joined with its neighbours.
    void Release(char* start, std::size_t length)
    {
        auto next = freeRanges.lower_bound(start);
        if (next != freeRanges.begin()) {
            auto prev = std::prev(next);
            if (prev->first + prev->second == start) {
                start = prev->first;
                length += prev->second;
                freeRanges.erase(prev);
            }
        }
        if (next != freeRanges.end() && start + length == next->first) {
            length += next->second;
            freeRanges.erase(next);
        }
        freeRanges[start] = length;
    }

    char* Take(std::size_t length)
    {
        for (auto it = freeRanges.begin(); it != freeRanges.end(); ++it) {
            if (it->second < length) continue;
            char* start = it->first;
            const std::size_t rest = it->second - length;
            freeRanges.erase(it);
            if (rest) freeRanges[start + length] = rest;
            inUse[start] = length;
            return start;
        }
        return nullptr;
    }
};

Arena& TheArena()
{
    static Arena* arena = new Arena;  // lives to the end, as the pixmaps in it may
    return *arena;
}

}  // namespace

Ptr NewPixelBlock(Size bytes, bool clear)
{
    if (bytes < 0) return nullptr;
    if (std::size_t(bytes) < kLargeBlock) return clear ? NewPtrClear(bytes) : NewPtr(bytes);
    Arena& a = TheArena();
    const std::size_t length = RoundUp(std::size_t(bytes) + kRedZone, kGrain);
    char* block = nullptr;
    {
        std::lock_guard<std::mutex> guard(a.lock);
        block = a.Take(length);
        if (!block && a.Grow(length)) block = a.Take(length);
    }
    if (!block) return nullptr;
    UNPOISON(block, std::size_t(bytes));
    // Memory given back by an earlier block holds its pixels still.
    if (clear) std::memset(block, 0, std::size_t(bytes));
    return block;
}

void DisposePixelBlock(Ptr block)
{
    if (!block) return;
    Arena& a = TheArena();
    {
        std::lock_guard<std::mutex> guard(a.lock);
        auto it = a.inUse.find(block);
        if (it != a.inUse.end()) {
            const std::size_t length = it->second;
            a.inUse.erase(it);
            POISON(block, length);
            a.Release(block, length);
            return;
        }
    }
    DisposePtr(block);
}

}  // namespace mac
