// The tables part of the data builder: lookup tables ('tabl'), colour tables
// ('clut'), maths tables ('math'), the busy cursor ('CURS') and the hand
// cursor ('crsr') from resources/tables/tables.txt, and the leaf sheet of the
// engine's logo screen ('PICT' "HV Leaves"; its other pictures come with the
// intros, BuildIntros.cpp). Every item is stored through the engine's
// resource data layer (SaveData) into the file named for it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "platform/Memory.h"
#include "platform/OSUtils.h"
#include "platform/Pictures.h"
#include "platform/QuickDraw.h"
#include "tools/builder/Builder.h"

namespace {

constexpr int kTableEntries = 32768;
constexpr UInt16 kKey = 0x7FFF;       // white: the blitters' transparent colour
constexpr UInt16 kNearWhite = 0x7FFE; // what a recolouring gives in its place
constexpr int kMathEntries = 360;

using Bytes = std::vector<UInt8>;

void Put16(Bytes& b, UInt16 v)
{
    b.push_back(UInt8(v >> 8));
    b.push_back(UInt8(v));
}

void Put32(Bytes& b, UInt32 v)
{
    Put16(b, UInt16(v >> 16));
    Put16(b, UInt16(v));
}

// Stores the bytes as a resource of the current file, by ID when `id` is
// given, else by name (under the lowest free ID).
bool Store(FileClass* file, UInt32 type, const std::string& name, const SInt16* id, const Bytes& bytes,
           const char* what)
{
    if (SwitchFile(file) != mac::noErr) {
        std::fprintf(stderr, "BuildTables: cannot make the file of %s current\n", what);
        return false;
    }
    Ptr block = mac::NewPtr(mac::Size(bytes.size()));
    if (!block) {
        std::fprintf(stderr, "BuildTables: out of memory for %s\n", what);
        return false;
    }
    std::memcpy(block, bytes.data(), bytes.size());
    Str255 macName = {0};
    macName[0] = UInt8(std::min<std::size_t>(name.size(), 255));
    std::memcpy(macName + 1, name.data(), macName[0]);
    OSErr err = id ? SaveData_ID(&block, type, *id, name.empty() ? nullptr : macName)
                   : SaveData_Name(&block, type, macName);
    mac::DisposePtr(block);
    if (err != mac::noErr) std::fprintf(stderr, "BuildTables: saving %s failed (error %d)\n", what, int(err));
    return err == mac::noErr;
}

// ---------------------------------------------------------------------------
// Lookup tables

struct Rgb {
    double r, g, b;  // 5-bit channels, 0-31
};

UInt16 Pack5(double r, double g, double b)
{
    auto channel = [](double c) { return UInt16(std::clamp(std::lround(c), 0L, 31L)); };
    return UInt16((channel(r) << 10) | (channel(g) << 5) | channel(b));
}

// Fills every entry but the two ends from the colour function; no colour
// other than white itself becomes the key colour.
template <typename F>
Bytes MakeTable(F&& recolour)
{
    Bytes b;
    b.reserve(kTableEntries * 2);
    for (int p = 0; p < kTableEntries; ++p) {
        UInt16 out = UInt16(p);
        if (p != 0 && p != kKey) {
            out = recolour(Rgb{double((p >> 10) & 31), double((p >> 5) & 31), double(p & 31)});
            if (out == kKey) out = kNearWhite;
        }
        Put16(b, out);
    }
    return b;
}

// ---------------------------------------------------------------------------
// Colour tables: seed, flags, entry count - 1, then (value, red, green, blue).

using Colour = std::array<UInt16, 3>;

UInt16 Widen5(int c) { return UInt16(c * 2114 + (c >> 4)); }

Colour CubeColour(int i)
{
    if (i < 216) return {UInt16((5 - i / 36) * 0x3333), UInt16((5 - i / 6 % 6) * 0x3333), UInt16((5 - i % 6) * 0x3333)};
    if (i < 255) {
        UInt16 v = UInt16(65535L * (255 - i) / 40);
        return {v, v, v};
    }
    return {0, 0, 0};
}

Colour HueColour(int i)
{
    if (i == 0) return {65535, 65535, 65535};
    if (i == 255) return {0, 0, 0};
    // Neighbouring indexes lie far apart on the wheel, and alternate in value,
    // so that adjacent mask numbers are told apart at a glance.
    const double hue = std::fmod(i * 0.381966, 1.0) * 6.0;
    const double value = (i & 1) ? 1.0 : 0.7;
    const int sector = int(hue);
    const double f = hue - sector;
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0: r = 1, g = f, b = 0; break;
    case 1: r = 1 - f, g = 1, b = 0; break;
    case 2: r = 0, g = 1, b = f; break;
    case 3: r = 0, g = 1 - f, b = 1; break;
    case 4: r = f, g = 0, b = 1; break;
    default: r = 1, g = 0, b = 1 - f; break;
    }
    auto c = [&](double x) { return UInt16(std::lround(x * value * 65535.0)); };
    return {c(r), c(g), c(b)};
}

Bytes MakeClut(const std::vector<Colour>& colours)
{
    Bytes b;
    Put32(b, 0);
    Put16(b, 0);
    Put16(b, UInt16(colours.size() - 1));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        Put16(b, UInt16(i));
        for (UInt16 c : colours[i]) Put16(b, c);
    }
    return b;
}

// ---------------------------------------------------------------------------
// The busy cursor: 16 x 16 bits of picture, 16 x 16 of mask, the hot spot.

Bytes MakeBusyCursor(int step)
{
    UInt16 data[16] = {}, mask[16] = {};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double dx = x - 7.5, dy = y - 7.5;
            const double r2 = dx * dx + dy * dy;
            if (r2 > 7.6 * 7.6) continue;
            const UInt16 bit = UInt16(0x8000 >> x);
            mask[y] |= bit;
            const int quarter = (dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2);
            const int turned = (quarter == 0 ? 0 : quarter == 1 ? 1 : quarter == 3 ? 2 : 3);  // clockwise order
            if (r2 > 6.4 * 6.4 || (turned + step) % 2 == 0) data[y] |= bit;  // outline and dark quarters
        }
    Bytes b;
    for (UInt16 row : data) Put16(b, row);
    for (UInt16 row : mask) Put16(b, row);
    Put16(b, 7);  // hot spot: v, h
    Put16(b, 7);
    return b;
}

// ---------------------------------------------------------------------------
// The hand cursor, a colour cursor ('crsr'): the header (type, the offsets of
// the pixmap record and of the pixels, the expanded-image fields, the one-bit
// image and mask, the hot spot, two reserved fields), the pixmap record, the
// 16 x 16 pixels at 8 bits, and a four-colour table.

// The pointing hand, the finger tip at the top: '.' see-through, 'o' the
// outline, 'w' the skin, 's' its shadow.
constexpr const char* kHandRows[16] = {
    ".....oo.........",
    "....owwo........",
    "....owwo........",
    "....owwo........",
    "....owwooo......",
    "....owwowwooo...",
    ".oo.owwowwowwo..",
    "owwoowwwwwwwwso.",
    "owwwowwwwwwwwso.",
    ".owwwwwwwwwwwso.",
    "..owwwwwwwwwwso.",
    "..owwwwwwwwwwso.",
    "...owwwwwwwwso..",
    "....owwwwwwso...",
    "....owwwwwwso...",
    "....ooooooooo...",
};
constexpr SInt16 kHandHotV = 0, kHandHotH = 5;  // the finger tip

Bytes MakeHandCursor()
{
    constexpr UInt32 kMapAt = 96, kPixelsAt = kMapAt + 50, kRowBytes = 16, kTableAt = kPixelsAt + 16 * kRowBytes;
    const Colour colours[4] = {{65535, 65535, 65535}, {0, 0, 0}, {65535, 56540, 44461}, {52428, 38550, 26214}};
    UInt16 image[16] = {}, mask[16] = {};
    Bytes pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = kHandRows[y][x];
            const UInt16 bit = UInt16(0x8000 >> x);
            if (c != '.') mask[y] |= bit;
            if (c == 'o' || c == 's') image[y] |= bit;  // on a one-bit screen: a black outline round white
            pixels.push_back(c == 'o' ? 1 : c == 'w' ? 2 : c == 's' ? 3 : 0);
        }
    Bytes b;
    Put16(b, 0x8001);     // a colour cursor
    Put32(b, kMapAt);
    Put32(b, kPixelsAt);
    Put32(b, 0);          // the expanded image, its depth and handle: the toolbox's own
    Put16(b, 0);
    Put32(b, 0);
    for (UInt16 row : image) Put16(b, row);
    for (UInt16 row : mask) Put16(b, row);
    Put16(b, UInt16(kHandHotV));
    Put16(b, UInt16(kHandHotH));
    Put32(b, 0);          // the expanded table and its seed
    Put32(b, 0);
    // The pixmap record.
    Put32(b, 0);                 // base address
    Put16(b, UInt16(0x8000 | kRowBytes));
    for (UInt16 v : {0, 0, 16, 16}) Put16(b, v);  // bounds
    Put16(b, 0);                 // version
    Put16(b, 0);                 // packing: none
    Put32(b, 0);
    Put32(b, 0x00480000);        // 72 dpi across and down
    Put32(b, 0x00480000);
    Put16(b, 0);                 // indexed pixels
    Put16(b, 8);                 // pixel size
    Put16(b, 1);                 // one component of 8 bits
    Put16(b, 8);
    Put32(b, 0);                 // next plane
    Put32(b, kTableAt);
    Put32(b, 0);                 // reserved
    b.insert(b.end(), pixels.begin(), pixels.end());
    const Bytes table = MakeClut(std::vector<Colour>(std::begin(colours), std::end(colours)));
    b.insert(b.end(), table.begin(), table.end());
    return b;
}

// ---------------------------------------------------------------------------
// Pictures: 16-bit images drawn in memory and stored as 'PICT' resources.

struct Image {
    int width, height;
    std::vector<UInt16> pixels;
    Image(int w, int h, UInt16 fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    void Set(int x, int y, UInt16 c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[std::size_t(y) * width + x] = c;
    }
    void Fill(int left, int top, int right, int bottom, UInt16 c)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) Set(x, y, c);
    }
    // A filled ellipse in the box, turned by `angle` radians about its centre.
    void Ellipse(double cx, double cy, double rx, double ry, double angle, UInt16 c)
    {
        const double s = std::sin(angle), co = std::cos(angle);
        const int reach = int(std::ceil(std::max(rx, ry)));
        for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
            for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                const double u = (dx * co + dy * s) / rx, v = (-dx * s + dy * co) / ry;
                if (u * u + v * v <= 1.0) Set(x, y, c);
            }
    }
};

Bytes PictureBytes(const Image& image)
{
    Bytes out;
    const Rect bounds{0, 0, SInt16(image.height), SInt16(image.width)};
    mac::GWorldPtr world = nullptr;
    if (mac::NewGWorld(&world, 16, &bounds, nullptr, nullptr, 0) != mac::noErr || !world) return out;
    mac::PixMapHandle pm = mac::GetGWorldPixMap(world);
    const SInt32 rowBytes = mac::GetPixRowBytes(pm);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(mac::GetPixBaseAddr(pm) + y * rowBytes, &image.pixels[std::size_t(y) * image.width],
                    std::size_t(image.width) * 2);
    mac::PicHandle pic = mac::PictureFromPixMap(pm, &bounds);
    if (pic) {
        const mac::Size size = mac::GetHandleSize(reinterpret_cast<Handle>(pic));
        const UInt8* p = reinterpret_cast<const UInt8*>(*pic);
        out.assign(p, p + size);
        mac::KillPicture(pic);
    }
    mac::DisposeGWorld(world);
    return out;
}

constexpr UInt16 Rgb5(int r, int g, int b) { return UInt16((r << 10) | (g << 5) | b); }

// The leaf sheet: eight leaves, each turned a little further, in 32 x 32
// cells on a white (transparent) ground.
Image DrawLeaves()
{
    Image im(256, 32, kKey);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * 3.14159265358979 / 8.0;
        im.Ellipse(32 * i + 16, 16, 13, 6, angle, Rgb5(26, 14, 3));
        im.Ellipse(32 * i + 16, 16, 13, 1.2, angle, Rgb5(14, 6, 1));  // the vein
    }
    return im;
}

// ---------------------------------------------------------------------------
// The source file

struct Line {
    int number;
    std::vector<std::string> words;  // the words before the quoted name
    std::string name;                // the quoted name in Mac Roman, or empty
};

bool ReadSource(const std::string& path, std::vector<Line>* lines)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "BuildTables: cannot read %s\n", path.c_str());
        return false;
    }
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (auto hash = text.find('#'); hash != std::string::npos && text.find('"') > hash) text.erase(hash);
        Line line{number, {}, {}};
        std::string head = text;
        if (auto open = text.find('"'); open != std::string::npos) {
            auto close = text.find('"', open + 1);
            if (close == std::string::npos) {
                std::fprintf(stderr, "%s:%d: unterminated name\n", path.c_str(), number);
                return false;
            }
            if (!mac::UTF8ToMacRoman(text.data() + open + 1, close - open - 1, &line.name) || line.name.empty() ||
                line.name.size() > 255) {
                std::fprintf(stderr, "%s:%d: a name must be 1-255 Mac Roman characters\n", path.c_str(), number);
                return false;
            }
            head = text.substr(0, open);
        }
        std::istringstream words(head);
        for (std::string w; words >> w;) line.words.push_back(w);
        if (!line.words.empty()) lines->push_back(line);
    }
    return true;
}

bool Numbers(const Line& line, std::size_t first, std::size_t count, std::vector<double>* out)
{
    if (line.words.size() != first + count) return false;
    out->clear();
    for (std::size_t i = first; i < line.words.size(); ++i) {
        try {
            std::size_t used = 0;
            out->push_back(std::stod(line.words[i], &used));
            if (used != line.words[i].size() || !std::isfinite(out->back())) return false;
        } catch (...) {
            return false;
        }
    }
    return true;
}

bool BuildLookupTable(BuildContext& ctx, const Line& line)
{
    const auto& w = line.words;
    if (w.size() < 3 || line.name.empty()) return false;
    FileClass* file = w[1] == "app" ? &ctx.appFile : w[1] == "graphics" ? &ctx.graphicsFile : nullptr;
    if (!file) return false;
    std::vector<double> n;
    Bytes table;
    if (w[2] == "shade" && Numbers(line, 3, 1, &n) && n[0] >= 0 && n[0] <= 32) {
        const UInt16 shade = UInt16(0x8000 | int(n[0]));
        table = MakeTable([&](Rgb) { return shade; });
    } else if (w[2] == "tint" && Numbers(line, 3, 4, &n)) {
        table = MakeTable([&](Rgb c) {
            const double light = (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) * n[3];
            return Pack5(light * n[0], light * n[1], light * n[2]);
        });
    } else if (w[2] == "matrix" && Numbers(line, 3, 9, &n)) {
        table = MakeTable([&](Rgb c) {
            return Pack5(n[0] * c.r + n[1] * c.g + n[2] * c.b, n[3] * c.r + n[4] * c.g + n[5] * c.b,
                         n[6] * c.r + n[7] * c.g + n[8] * c.b);
        });
    } else {
        return false;
    }
    return Store(file, mac::FourCC("tabl"), line.name, nullptr, table, line.name.c_str());
}

bool BuildColourTable(BuildContext& ctx, const Line& line)
{
    const auto& w = line.words;
    std::vector<double> n;
    if (w.size() < 3) return false;
    int id = 0;
    try {
        id = std::stoi(w[1]);
    } catch (...) {
        return false;
    }
    if (id < -32768 || id > 32767) return false;
    std::vector<Colour> colours(256);
    if (w[2] == "cube" && Numbers(line, 3, 0, &n)) {
        for (int i = 0; i < 256; ++i) colours[i] = CubeColour(i);
    } else if (w[2] == "ramp" && Numbers(line, 3, 0, &n)) {
        for (int i = 0; i < 256; ++i) colours[i] = {UInt16(i * 0x101), UInt16(i * 0x101), UInt16(i * 0x101)};
    } else if (w[2] == "shadow" && Numbers(line, 3, 2, &n) && n[0] >= 0 && n[0] <= 31 && n[1] >= 0 && n[1] <= 31) {
        for (int i = 0; i < 256; ++i)
            colours[i] = i < 31 ? Colour{Widen5(int(n[0])), Widen5(i), Widen5(int(n[1]))} : CubeColour(i);
    } else if (w[2] == "hues" && Numbers(line, 3, 0, &n)) {
        for (int i = 0; i < 256; ++i) colours[i] = HueColour(i);
    } else {
        return false;
    }
    const SInt16 id16 = SInt16(id);
    return Store(&ctx.appFile, mac::FourCC("clut"), "", &id16, MakeClut(colours), ("'clut' " + w[1]).c_str());
}

bool BuildMathTable(BuildContext& ctx, const Line& line)
{
    const auto& w = line.words;
    std::vector<double> n;
    if (w.size() != 3 || line.name.empty() || (w[1] != "cos" && w[1] != "sin") || !Numbers(line, 2, 1, &n))
        return false;
    const bool cosine = w[1] == "cos";
    Bytes table;
    for (int d = 0; d < kMathEntries; ++d) {
        const double radians = d * 3.14159265358979323846 / 180.0;
        Put32(table, UInt32(SInt32(std::lround((cosine ? std::cos(radians) : std::sin(radians)) * n[0]))));
    }
    return Store(&ctx.appFile, mac::FourCC("math"), line.name, nullptr, table, line.name.c_str());
}

bool BuildCursors(BuildContext& ctx, const Line& line)
{
    std::vector<double> n;
    if (!Numbers(line, 1, 2, &n) || n[1] < 1 || n[1] > 16 || n[0] < -32768 || n[0] + n[1] > 32768) return false;
    for (int step = 0; step < int(n[1]); ++step) {
        const SInt16 id = SInt16(int(n[0]) + step);
        if (!Store(&ctx.appFile, mac::FourCC("CURS"), "", &id, MakeBusyCursor(step), "a busy cursor")) return false;
    }
    return true;
}

bool BuildColourCursor(BuildContext& ctx, const Line& line)
{
    const auto& w = line.words;
    if (w.size() != 3 || w[2] != "hand" || !line.name.empty()) return false;
    int id = 0;
    try {
        std::size_t used = 0;
        id = std::stoi(w[1], &used);
        if (used != w[1].size()) return false;
    } catch (...) {
        return false;
    }
    if (id < -32768 || id > 32767) return false;
    const SInt16 id16 = SInt16(id);
    return Store(&ctx.appFile, mac::FourCC("crsr"), "", &id16, MakeHandCursor(), ("'crsr' " + w[1]).c_str());
}

bool BuildLogoPictures(BuildContext& ctx)
{
    struct Item {
        const char* name;
        Image image;
    };
    const Item items[] = {{"HV Leaves", DrawLeaves()}};
    for (const Item& item : items) {
        Bytes pict = PictureBytes(item.image);
        if (pict.empty()) {
            std::fprintf(stderr, "BuildTables: cannot make the picture \"%s\"\n", item.name);
            return false;
        }
        if (!Store(&ctx.appFile, mac::FourCC("PICT"), item.name, nullptr, pict, item.name)) return false;
    }
    return true;
}

}  // namespace

bool BuildTables(BuildContext& ctx)
{
    const std::string path = ctx.resources + "/tables/tables.txt";
    std::vector<Line> lines;
    if (!ReadSource(path, &lines)) return false;
    for (const Line& line : lines) {
        const std::string& kind = line.words[0];
        bool ok = false;
        if (kind == "tabl")
            ok = BuildLookupTable(ctx, line);
        else if (kind == "clut")
            ok = BuildColourTable(ctx, line);
        else if (kind == "math")
            ok = BuildMathTable(ctx, line);
        else if (kind == "curs")
            ok = BuildCursors(ctx, line);
        else if (kind == "crsr")
            ok = BuildColourCursor(ctx, line);
        if (!ok) {
            std::fprintf(stderr, "%s:%d: not a valid item (or it could not be stored)\n", path.c_str(), line.number);
            return false;
        }
    }
    return BuildLogoPictures(ctx);
}
