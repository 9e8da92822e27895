// 16-bit pixmaps for the game view's drawing tests: the pixmap globals a
// test draws with are swapped for fresh ones (filled with one colour) and
// put back afterwards, and pixels are read and saved as PNG files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/PixMaps.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

namespace rendertest {

constexpr UInt16 Rgb15(int r, int g, int b)
{
    return UInt16((r << 10) | (g << 5) | b);
}

// The pixel a QuickDraw colour becomes at 16 bits.
constexpr UInt16 Pixel15(const mac::RGBColor& c)
{
    return UInt16(((c.red >> 11) << 10) | ((c.green >> 11) << 5) | (c.blue >> 11));
}

inline UInt16* Row(mac::PixMapHandle pm, int y)
{
    const mac::PixMap& p = **pm;
    return reinterpret_cast<UInt16*>(p.baseAddr + (y - p.bounds.top) * (p.rowBytes & 0x3FFF));
}

inline UInt16 PixelAt(mac::PixMapHandle pm, int x, int y)
{
    return Row(pm, y)[x - (*pm)->bounds.left];
}

inline void Fill(mac::PixMapHandle pm, UInt16 colour)
{
    const Rect& b = (*pm)->bounds;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) Row(pm, y)[x - b.left] = colour;
}

inline void Fill(mac::PixMapHandle pm, const Rect& r, UInt16 colour)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) Row(pm, y)[x - (*pm)->bounds.left] = colour;
}

// Every pixel of a pixmap's alpha map set to `value` (nothing without one).
inline void FillAlpha(mac::PixMapHandle pm, UInt8 value)
{
    mac::PixMapHandle alpha = GetPixMapAlpha(pm);
    if (!alpha) return;
    const mac::PixMap& a = **alpha;
    for (int y = 0; y < a.bounds.bottom - a.bounds.top; ++y)
        for (int x = 0; x < a.bounds.right - a.bounds.left; ++x)
            a.baseAddr[y * (a.rowBytes & 0x3FFF) + x] = char(value);
}

// Replaces pixmap globals with fresh 16-bit ones for the test's life.
class SwappedPixMaps {
public:
    ~SwappedPixMaps()
    {
        for (auto& [global, saved] : swapped_) {
            DestroyPixMap(global);
            *global = saved;
        }
    }
    mac::PixMapHandle Make(mac::PixMapHandle* global, const Rect& bounds, UInt16 colour)
    {
        swapped_.emplace_back(global, *global);
        *global = nullptr;
        EXPECT_EQ(CreatePixMap(16, global, &bounds, 1, 0, 1), 0);
        Fill(*global, colour);
        return *global;
    }
    // The same with an 8-bit alpha map (clear), destroyed with the pixmap.
    mac::PixMapHandle MakeWithAlpha(mac::PixMapHandle* global, const Rect& bounds, UInt16 colour)
    {
        Make(global, bounds, colour);
        mac::PixMapHandle alpha = nullptr;
        EXPECT_EQ(CreatePixMap(8, &alpha, &bounds, 1, 0, 1), 0);
        PixMapInfo* info = *global ? FindPixMapInfo(*global) : nullptr;
        EXPECT_TRUE(info);
        if (info) info->alphaPixMap = alpha;
        return *global;
    }

private:
    std::vector<std::pair<mac::PixMapHandle*, mac::PixMapHandle>> swapped_;
};

// Writes the rect of a 16-bit pixmap as "<name>.ppm" into the folder named
// by GH3_TEST_PICTURES, for a person to look at; nothing without it.
inline void SavePicture(mac::PixMapHandle pm, const Rect& r, const std::string& name)
{
    const char* dir = std::getenv("GH3_TEST_PICTURES");
    if (!dir) return;
    FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 %d %d 255\n", r.right - r.left, r.bottom - r.top);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const UInt16 p = PixelAt(pm, x, y);
            const unsigned char rgb[3] = {UInt8(((p >> 10) & 31) << 3), UInt8(((p >> 5) & 31) << 3),
                                          UInt8((p & 31) << 3)};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

}  // namespace rendertest
