// The builder's plain drawing (Drawing.h).
#include "tools/builder/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/ResourceData.h"
#include "platform/Memory.h"
#include "platform/Pictures.h"

namespace {

constexpr UInt32 kPictType = mac::FourCC("PICT");

// Five rows of three bits, the left pixel the highest bit.
struct Glyph {
    char c;
    UInt8 rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'a', {2, 5, 7, 5, 5}}, {'b', {6, 5, 6, 5, 6}}, {'c', {3, 4, 4, 4, 3}}, {'d', {6, 5, 5, 5, 6}},
    {'e', {7, 4, 6, 4, 7}}, {'f', {7, 4, 6, 4, 4}}, {'g', {3, 4, 5, 5, 3}}, {'h', {5, 5, 7, 5, 5}},
    {'i', {7, 2, 2, 2, 7}}, {'j', {1, 1, 1, 5, 2}}, {'k', {5, 5, 6, 5, 5}}, {'l', {4, 4, 4, 4, 7}},
    {'m', {5, 7, 7, 5, 5}}, {'n', {6, 5, 5, 5, 5}}, {'o', {2, 5, 5, 5, 2}}, {'p', {6, 5, 6, 4, 4}},
    {'q', {2, 5, 5, 6, 3}}, {'r', {6, 5, 6, 5, 5}}, {'s', {3, 4, 2, 1, 6}}, {'t', {7, 2, 2, 2, 2}},
    {'u', {5, 5, 5, 5, 7}}, {'v', {5, 5, 5, 5, 2}}, {'w', {5, 5, 7, 7, 5}}, {'x', {5, 5, 2, 5, 5}},
    {'y', {5, 5, 2, 2, 2}}, {'z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 6, 5, 2}}, {'7', {7, 1, 2, 2, 2}}, {'8', {2, 5, 2, 5, 2}}, {'9', {2, 5, 3, 1, 6}},
    {'_', {0, 0, 0, 0, 7}}, {'#', {5, 7, 5, 7, 5}}, {'-', {0, 0, 7, 0, 0}}, {' ', {0, 0, 0, 0, 0}},
};
constexpr Glyph kUnknownGlyph{'?', {6, 1, 2, 0, 2}};

const Glyph& GlyphOf(char c)
{
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return g;
    return kUnknownGlyph;
}

}  // namespace

Canvas::Canvas(int width, int height, SInt16 depth) : width_(width), height_(height), depth_(depth)
{
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    if (mac::NewGWorld(&world_, depth, &bounds, nullptr, nullptr, 0) != mac::noErr) world_ = nullptr;
}

Canvas::~Canvas()
{
    if (world_) mac::DisposeGWorld(world_);
}

mac::PixMapHandle Canvas::PixMap() const
{
    return mac::GetGWorldPixMap(world_);
}

void Canvas::Set(int x, int y, UInt16 v)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    mac::PixMapHandle pm = PixMap();
    auto* row = reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm)) + std::size_t(y) * mac::GetPixRowBytes(pm);
    if (depth_ == 16)
        reinterpret_cast<UInt16*>(row)[x] = v;
    else
        row[x] = UInt8(v);
}

UInt16 Canvas::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kKeyColour;
    mac::PixMapHandle pm = PixMap();
    const auto* row =
        reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(pm)) + std::size_t(y) * mac::GetPixRowBytes(pm);
    return depth_ == 16 ? reinterpret_cast<const UInt16*>(row)[x] : row[x];
}

void Canvas::Fill(const Rect& r, UInt16 v)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) Set(x, y, v);
}

void DrawText(Canvas& c, const Rect& r, const std::string& text, int x, int* y)
{
    const int perLine = std::max(1, (r.right - r.left - 2) / kGlyphAdvance);
    for (std::size_t at = 0; at < text.size(); at += std::size_t(perLine), *y += kLineAdvance) {
        if (*y + 5 > r.bottom) return;
        const std::string line = text.substr(at, std::size_t(perLine));
        for (std::size_t k = 0; k < line.size(); ++k) {
            const Glyph& g = GlyphOf(line[k]);
            const int gx = x + int(k) * kGlyphAdvance;
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if ((g.rows[row] >> (2 - col)) & 1) {
                        if (gx + col < r.right - 1) c.Set(gx + col, *y + row, kInk);
                    }
        }
    }
}

void DrawLabel(Canvas& c, const std::string& text, int x, int y, int scale, UInt16 colour)
{
    for (std::size_t k = 0; k < text.size(); ++k) {
        const Glyph& g = GlyphOf(text[k]);
        const int gx = x + int(k) * kGlyphAdvance * scale;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if ((g.rows[row] >> (2 - col)) & 1)
                    c.Fill(Rect{SInt16(y + row * scale), SInt16(gx + col * scale), SInt16(y + (row + 1) * scale),
                                SInt16(gx + (col + 1) * scale)},
                           colour);
    }
}

int LabelWidth(const std::string& text, int scale)
{
    return text.empty() ? 0 : (int(text.size()) * kGlyphAdvance - 1) * scale;
}

void FrameBox(Canvas& c, const Rect& r, int thickness, UInt16 colour)
{
    for (int k = 0; k < thickness; ++k) {
        for (int x = r.left + k; x < r.right - k; ++x) {
            c.Set(x, r.top + k, colour);
            c.Set(x, r.bottom - 1 - k, colour);
        }
        for (int y = r.top + k; y < r.bottom - k; ++y) {
            c.Set(r.left + k, y, colour);
            c.Set(r.right - 1 - k, y, colour);
        }
    }
}

void FillRounded(Canvas& c, const Rect& r, int radius, UInt16 colour)
{
    for (int y = r.top; y < r.bottom; ++y) {
        // How far the row is cut at each end: nothing in the middle rows.
        const int fromEdge = std::min(y - r.top, r.bottom - 1 - y);
        const int cut = fromEdge >= radius ? 0 : radius - fromEdge;
        for (int x = r.left + cut; x < r.right - cut; ++x) c.Set(x, y, colour);
    }
}

bool SavePicture(Canvas& c, const std::string& name)
{
    const Rect bounds{0, 0, SInt16(c.Height()), SInt16(c.Width())};
    mac::PicHandle pic = mac::PictureFromPixMap(c.PixMap(), &bounds);
    if (!pic) {
        std::fprintf(stderr, "gh3_databuilder: cannot make the picture \"%s\" (error %d)\n", name.c_str(),
                     int(mac::PictError()));
        return false;
    }
    const mac::Size size = mac::GetHandleSize(reinterpret_cast<Handle>(pic));
    Ptr p = mac::NewPtr(size);
    if (p) std::memcpy(p, *reinterpret_cast<Handle>(pic), std::size_t(size));
    mac::KillPicture(pic);
    Str255 macName;
    macName[0] = UInt8(std::min<std::size_t>(name.size(), 255));
    std::memcpy(macName + 1, name.data(), macName[0]);
    const OSErr err = p ? SaveData_Name(&p, kPictType, macName) : OSErr(mac::memFullErr);
    DisposeData(&p);
    if (err != mac::noErr)
        std::fprintf(stderr, "gh3_databuilder: cannot save \"%s\" (error %d)\n", name.c_str(), int(err));
    return err == mac::noErr;
}

Rect DrawnBounds(const std::vector<UInt16>& pixels, int width, int height)
{
    int top = height, left = width, bottom = 0, right = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (pixels[std::size_t(y * width + x)] == kKeyColour) continue;
            top = std::min(top, y);
            left = std::min(left, x);
            bottom = std::max(bottom, y + 1);
            right = std::max(right, x + 1);
        }
    if (bottom == 0) return Rect{0, 0, 0, 0};
    return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

UInt16 Hsv15(double h, double s, double v)
{
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    const int i = int(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
    }
    auto c = [](double x) { return std::clamp(int(std::lround(x * 31.0)), 0, 31); };
    return Rgb15(c(r), c(g), c(b));
}
