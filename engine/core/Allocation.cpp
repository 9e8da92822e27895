// The program's allocation operators: every new and delete goes through the
// Memory Manager, so blocks start cleared (the engine relies on it); a
// failure ends the program with the memory message, and releasing something
// that is not a live block is reported as a fatal error. The engine library
// is linked whole into every program so that these replace the standard ones.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/core/Alerts.h"
#include "platform/Memory.h"

namespace {

const unsigned char* const kDisposeMessage = "DisposePtr():  Couldn't dispose the pointer!  File:  HV_Engine"_p;

void* Allocate(std::size_t size, const unsigned char* where)
{
    Ptr p = nullptr;
    if (size <= 0x7FFFFFFF) p = mac::NewPtrClear(mac::Size(size));
    if (!p) {
        ErrorDialog(kMemoryErrorMessage, where, 1, 1);
        // Only reached while the program is already shutting down: a null
        // block would crash the caller, so leave now instead.
        std::fputs("operator new: out of memory during shut-down\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    return p;
}

void Release(void* p)
{
    if (!p) return;
    mac::DisposePtr(static_cast<Ptr>(p));
    if (mac::MemError() != mac::noErr) ErrorDialog(kDisposeMessage, ""_p, 0, 1);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size, "operator new"_p); }
void* operator new[](std::size_t size)
{
    return Allocate(size, "operator new[]"_p);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new[](size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
