#include "platform/Displays.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/Time.h"
#include "platform/Windows.h"

namespace mac {
namespace {

// What the rest of this file knows of one display.
struct DisplayState {
    DisplayRect bounds{};
    DisplayModeInfo current{};
    bool currentReadable = true;
    std::vector<DisplayModeInfo> modes;
    bool captured = false;
    std::vector<float> transfer[3];  // the software transfer table
};

std::mutex displayLock;  // the presenter may ask from its own thread
std::vector<DisplayState> displays;
bool fakeDisplays = false;
bool sdlRead = false;  // displays holds SDL's list

std::vector<float> IdentityTable(UInt32 n)
{
    std::vector<float> t(n);
    for (UInt32 i = 0; i < n; ++i) t[i] = n > 1 ? float(i) / float(n - 1) : 0.0f;
    return t;
}

void ResetTransfer(DisplayState& d, UInt32 n)
{
    for (auto& channel : d.transfer) channel = IdentityTable(n);
}

SInt32 BitsOfFormat(Uint32 format)
{
    SInt32 bits = SDL_BITSPERPIXEL(format);
    if (bits > 16) return 32;
    return bits > 8 ? 16 : (bits > 0 ? 8 : 32);
}

void FollowMainDevice()
{
    if (displays.empty()) return;
    const DisplayRect& b = displays[0].bounds;
    (*GetMainDevice())->gdRect =
        Rect{SInt16(b.y), SInt16(b.x), SInt16(b.y + b.height), SInt16(b.x + b.width)};
}

// Reads SDL's displays once (unless fakes replace them).
void ReadSDLDisplays()
{
    if (fakeDisplays || sdlRead) return;
    if (!EnsureVideo()) return;
    int count = SDL_GetNumVideoDisplays();
    if (count <= 0) return;
    displays.clear();
    SInt32 modeNumber = 1;
    for (int i = 0; i < count; ++i) {
        DisplayState d;
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0) d.bounds = DisplayRect{double(r.x), double(r.y), double(r.w), double(r.h)};
        SDL_DisplayMode desk{};
        d.currentReadable = SDL_GetDesktopDisplayMode(i, &desk) == 0;
        int n = SDL_GetNumDisplayModes(i);
        // Each size and rate once, at 16 and at 32 bits. Some drivers (the
        // offscreen one) list a mode of no size: it is left out, and the
        // desktop's own mode, which the game always runs in, is listed first.
        std::vector<SDL_DisplayMode> sizes;
        if (d.currentReadable && desk.w > 0 && desk.h > 0) sizes.push_back(desk);
        for (int k = 0; k < n; ++k) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(i, k, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
            bool seen = std::any_of(sizes.begin(), sizes.end(), [&](const SDL_DisplayMode& s) {
                return s.w == m.w && s.h == m.h && s.refresh_rate == m.refresh_rate;
            });
            if (!seen) sizes.push_back(m);
        }
        for (const SDL_DisplayMode& m : sizes)
            for (SInt32 bits : {16, 32})
                d.modes.push_back(DisplayModeInfo{modeNumber++, m.w, m.h, bits,
                                                  kDisplayModeValidFlag | kDisplayModeSafeFlag,
                                                  float(m.refresh_rate)});
        if (d.currentReadable) {
            d.current = DisplayModeInfo{0, desk.w, desk.h, BitsOfFormat(desk.format),
                                        kDisplayModeValidFlag | kDisplayModeSafeFlag, float(desk.refresh_rate)};
            for (const DisplayModeInfo& m : d.modes)
                if (m.width == d.current.width && m.height == d.current.height &&
                    m.refreshRate == d.current.refreshRate && m.bitsPerPixel == d.current.bitsPerPixel)
                    d.current.mode = m.mode;
        }
        ResetTransfer(d, 256);
        displays.push_back(std::move(d));
    }
    sdlRead = true;
    FollowMainDevice();
}

DisplayState* Find(CGDirectDisplayID id)
{
    ReadSDLDisplays();
    if (id == 0 || id > displays.size()) return nullptr;
    return &displays[id - 1];
}

}  // namespace

CGError GetActiveDisplayList(UInt32 max, CGDirectDisplayID* ids, UInt32* count)
{
    std::lock_guard<std::mutex> lock(displayLock);
    ReadSDLDisplays();
    if (displays.empty()) {
        if (count) *count = 0;
        return kCGErrorFailure;
    }
    UInt32 n = UInt32(displays.size());
    if (ids) {
        n = std::min(n, max);
        for (UInt32 i = 0; i < n; ++i) ids[i] = i + 1;
    }
    if (count) *count = n;
    return kCGErrorSuccess;
}

DisplayRect DisplayBounds(CGDirectDisplayID id)
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(id);
    return d ? d->bounds : DisplayRect{};
}

Rect DisplayBoundsRect(CGDirectDisplayID id)
{
    DisplayRect b = DisplayBounds(id);
    return Rect{SInt16(b.y), SInt16(b.x), SInt16(b.y + b.height), SInt16(b.x + b.width)};
}

CGError DisplayAvailableModes(CGDirectDisplayID id, std::vector<DisplayModeInfo>* modes)
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(id);
    if (!d || !modes) return kCGErrorIllegalArgument;
    if (d->modes.empty()) return kCGErrorNoneAvailable;
    *modes = d->modes;
    return kCGErrorSuccess;
}

CGError DisplayCurrentMode(CGDirectDisplayID id, DisplayModeInfo* mode)
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(id);
    if (!d || !mode) return kCGErrorIllegalArgument;
    if (!d->currentReadable) return kCGErrorFailure;
    *mode = d->current;
    return kCGErrorSuccess;
}

CGError DisplaySwitchToMode(CGDirectDisplayID id, const DisplayModeInfo& mode)
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(id);
    if (!d) return kCGErrorIllegalArgument;
    const DisplayModeInfo& c = d->current;
    if (d->currentReadable && mode.width == c.width && mode.height == c.height &&
        mode.refreshRate == c.refreshRate && mode.bitsPerPixel == c.bitsPerPixel)
        return kCGErrorSuccess;
    return kCGErrorRangeCheck;
}

Boolean DisplayIsCaptured(CGDirectDisplayID id)
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(id);
    return d && d->captured;
}

CGError DisplayCapture(CGDirectDisplayID id)
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(id);
    if (!d) return kCGErrorIllegalArgument;
    d->captured = true;
    return kCGErrorSuccess;
}

CGError DisplayRelease(CGDirectDisplayID id)
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(id);
    if (!d) return kCGErrorIllegalArgument;
    d->captured = false;
    return kCGErrorSuccess;
}

UInt32 DisplayBeamPosition(CGDirectDisplayID id)
{
    DisplayModeInfo mode{};
    {
        std::lock_guard<std::mutex> lock(displayLock);
        DisplayState* d = Find(id);
        if (!d) return 0;
        mode = d->current;
    }
    double rate = mode.refreshRate > 0.0f ? double(mode.refreshRate) : 60.0;
    UInt32 height = mode.height > 0 ? UInt32(mode.height) : 480;
    UInt32 lines = height + std::max<UInt32>(1, height / 20);  // the picture and the vertical blank
    double period = 1e9 / rate;
    double phase = std::fmod(double(CurrentClock().Nanoseconds()), period) / period;
    return std::min(lines - 1, UInt32(phase * lines));
}

CGError GetDisplayTransferByTable(CGDirectDisplayID id, UInt32 capacity, float* red, float* green, float* blue,
                                  UInt32* count)
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(id);
    if (!d) return kCGErrorIllegalArgument;
    UInt32 n = UInt32(d->transfer[0].size());
    float* out[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c)
        if (out[c]) std::copy_n(d->transfer[c].begin(), std::min(n, capacity), out[c]);
    if (count) *count = n;
    return kCGErrorSuccess;
}

CGError SetDisplayTransferByTable(CGDirectDisplayID id, UInt32 n, const float* red, const float* green,
                                  const float* blue)
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(id);
    if (!d) return kCGErrorIllegalArgument;
    if (n < 2 || n > 1024 || !red || !green || !blue) return kCGErrorRangeCheck;
    const float* in[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) {
        d->transfer[c].assign(in[c], in[c] + n);
        for (float& v : d->transfer[c]) v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    }
    return kCGErrorSuccess;
}

Boolean SoftwareTransferIsIdentity()
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(1);
    if (!d) return true;
    for (const auto& channel : d->transfer) {
        UInt32 n = UInt32(channel.size());
        for (UInt32 i = 0; i < n; ++i)
            if (std::fabs(channel[i] - float(i) / float(n - 1)) > 0.5f / 255.0f) return false;
    }
    return true;
}

void SoftwareTransferLinear(float scale[3], float offset[3])
{
    std::lock_guard<std::mutex> lock(displayLock);
    DisplayState* d = Find(1);
    for (int c = 0; c < 3; ++c) {
        if (!d || d->transfer[c].size() < 2) {
            scale[c] = 1.0f;
            offset[c] = 0.0f;
            continue;
        }
        offset[c] = d->transfer[c].front();
        scale[c] = d->transfer[c].back() - d->transfer[c].front();
    }
}

GDHandle GetScreenDevice(UInt32 index)
{
    if (index != 0) return nullptr;
    {
        std::lock_guard<std::mutex> lock(displayLock);
        ReadSDLDisplays();
    }
    return GetMainDevice();
}

void SetFakeDisplaysForTesting(const std::vector<FakeDisplay>& fakes)
{
    std::lock_guard<std::mutex> lock(displayLock);
    displays.clear();
    sdlRead = false;
    fakeDisplays = !fakes.empty();
    for (const FakeDisplay& f : fakes) {
        DisplayState d;
        d.bounds = f.bounds;
        d.current = f.current;
        d.currentReadable = f.currentReadable;
        d.modes = f.modes;
        ResetTransfer(d, std::clamp<UInt32>(f.gammaEntries, 2, 1024));
        displays.push_back(std::move(d));
    }
    FollowMainDevice();
}

void ClearFakeDisplaysForTesting() { SetFakeDisplaysForTesting({}); }

}  // namespace mac
