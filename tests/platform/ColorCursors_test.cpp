#include "platform/ColorCursors.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "tests/platform/FileTestSupport.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/Resources.h"
#include "platform/Windows.h"

namespace {

using Bytes = std::vector<UInt8>;

constexpr std::size_t kMapAt = 96, kPixelsAt = 146;

struct Cursor {
    mac::CCrsrHandle h;
    explicit Cursor(mac::CCrsrHandle cursor) : h(cursor) {}
    ~Cursor() { mac::DisposeCCursor(h); }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    const mac::CCrsr* operator->() const { return *h; }
};

// The pixel value the test cursors hold at (v, h).
int Value(int v, int h, int depth) { return (v * 5 + h * 3) % (1 << depth); }

mac::RGBColor Colour(int i) { return {UInt16(0x0100 * i + 0x11), UInt16(0xFFFF - 0x0100 * i), UInt16(0x3000 + i)}; }

struct Shape {
    int depth = 8;
    int width = 16, height = 16;
    int rowBytes = 0;  // 0: the least that holds a row, rounded up to even
    int entries = 256;
    Point hotSpot{3, 5};
};

// A 'crsr' resource: header, pixmap record, pixels, colour table. The mask
// covers the left half of each row; the one-bit image has its top row set.
Bytes MakeCrsr(const Shape& s)
{
    const int rowBytes = s.rowBytes ? s.rowBytes : ((s.width * s.depth + 7) / 8 + 1) & ~1;
    const std::size_t tableAt = kPixelsAt + std::size_t(rowBytes) * std::size_t(s.height);
    Bytes b(tableAt + 8 + 8 * std::size_t(s.entries));
    mac::WriteBE16(&b[0], 0x8001);
    mac::WriteBE32(&b[2], kMapAt);
    mac::WriteBE32(&b[6], kPixelsAt);
    b[20] = b[21] = 0xFF;  // one-bit image: the top row
    for (int v = 0; v < 16; ++v) b[52 + 2 * v] = 0xFF;  // mask: columns 0-7
    mac::WriteBE16(&b[84], UInt16(s.hotSpot.v));
    mac::WriteBE16(&b[86], UInt16(s.hotSpot.h));
    UInt8* map = &b[kMapAt];
    mac::WriteBE16(map + 4, UInt16(0x8000 | rowBytes));
    mac::WriteBE16(map + 10, UInt16(s.height));
    mac::WriteBE16(map + 12, UInt16(s.width));
    mac::WriteBE16(map + 32, UInt16(s.depth));
    mac::WriteBE16(map + 34, 1);
    mac::WriteBE16(map + 36, UInt16(s.depth));
    mac::WriteBE32(map + 42, UInt32(tableAt));
    for (int v = 0; v < s.height; ++v)
        for (int h = 0; h < s.width; ++h) {
            const int bit = h * s.depth;
            b[kPixelsAt + std::size_t(v * rowBytes + bit / 8)] |=
                UInt8(Value(v, h, s.depth) << (8 - s.depth - bit % 8));
        }
    UInt8* table = &b[tableAt];
    mac::WriteBE16(table + 6, UInt16(s.entries - 1));
    for (int i = 0; i < s.entries; ++i) {
        mac::WriteBE16(table + 8 + 8 * i, UInt16(i));
        mac::WriteBE16(table + 10 + 8 * i, Colour(i).red);
        mac::WriteBE16(table + 12 + 8 * i, Colour(i).green);
        mac::WriteBE16(table + 14 + 8 * i, Colour(i).blue);
    }
    return b;
}

mac::CCrsrHandle Read(const Bytes& b) { return mac::CCursorFromBytes(b.data(), mac::Size(b.size())); }

TEST(ColorCursors, EveryIndexedDepthReadsBack)
{
    for (int depth : {1, 2, 4, 8}) {
        Shape s;
        s.depth = depth;
        s.entries = 1 << depth;
        Cursor c(Read(MakeCrsr(s)));
        ASSERT_NE(c.h, nullptr) << depth;
        EXPECT_EQ(c->width, 16);
        EXPECT_EQ(c->height, 16);
        EXPECT_EQ(c->pixelSize, depth);
        EXPECT_EQ(c->colorCount, 1 << depth);
        EXPECT_EQ(c->crsrHotSpot, (Point{3, 5}));
        EXPECT_EQ(c->crsrMask[2], 0xFF);
        EXPECT_EQ(c->crsrMask[3], 0x00);
        for (int v = 0; v < 16; ++v)
            for (int h = 0; h < 16; ++h) ASSERT_EQ(c->pixels[v][h], Value(v, h, depth)) << depth << " " << v << "," << h;
    }
}

// What is shown: mask 1 the colour, mask 0 with the one-bit image set black,
// the rest see-through; beyond the 16 x 16 mask every pixel is shown; a value
// past the table is black.
TEST(ColorCursors, ThePictureFollowsTheMaskAndTheOneBitImage)
{
    Shape s;
    s.width = 20;
    s.height = 18;
    s.rowBytes = 24;  // padded rows
    s.entries = 100;
    Cursor c(Read(MakeCrsr(s)));
    ASSERT_NE(c.h, nullptr);
    ASSERT_EQ(c->width, 20);
    ASSERT_EQ(c->height, 18);
    std::vector<UInt8> rgba(20 * 18 * 4, 0xAB);
    mac::CCursorRGBA(**c.h, rgba.data());
    auto pixel = [&](int v, int h) { return &rgba[std::size_t(v * 20 + h) * 4]; };
    auto expectColour = [&](int v, int h) {
        const int value = Value(v, h, 8);
        const mac::RGBColor want = value < 100 ? Colour(value) : mac::RGBColor{0, 0, 0};
        const UInt8* p = pixel(v, h);
        EXPECT_EQ(p[0], want.red >> 8) << v << "," << h;
        EXPECT_EQ(p[1], want.green >> 8) << v << "," << h;
        EXPECT_EQ(p[2], want.blue >> 8) << v << "," << h;
        EXPECT_EQ(p[3], 255) << v << "," << h;
    };
    expectColour(4, 2);    // inside the mask
    expectColour(0, 7);
    expectColour(17, 19);  // beyond the mask's square
    expectColour(3, 18);
    ASSERT_GE(Value(17, 19, 8), 100);  // a value past the table
    const UInt8* inverted = pixel(0, 12);  // mask 0, one-bit image 1
    EXPECT_EQ(inverted[0] | inverted[1] | inverted[2], 0);
    EXPECT_EQ(inverted[3], 255);
    for (const UInt8* clear : {pixel(1, 8), pixel(15, 15)}) EXPECT_EQ(clear[3], 0);
}

TEST(ColorCursors, DamagedResourcesGiveNull)
{
    const Bytes good = MakeCrsr(Shape{});
    const std::size_t tableAt = kPixelsAt + 16 * 16;
    ASSERT_NE(Cursor(Read(good)).h, nullptr);
    using Edit = std::function<void(Bytes&)>;
    auto set16 = [](std::size_t at, UInt16 v) { return Edit([=](Bytes& b) { mac::WriteBE16(&b[at], v); }); };
    auto set32 = [](std::size_t at, UInt32 v) { return Edit([=](Bytes& b) { mac::WriteBE32(&b[at], v); }); };
    auto cut = [](std::size_t n) { return Edit([=](Bytes& b) { b.resize(n); }); };
    struct Case {
        const char* what;
        Edit edit;
    } cases[] = {
        {"no bytes", cut(0)},
        {"truncated header", cut(95)},
        {"header only", cut(96)},
        {"not a colour cursor", set16(0, 0x8000)},
        {"pixmap offset past the end", set32(2, UInt32(good.size()))},
        {"pixmap running past the end", set32(2, UInt32(good.size() - 49))},
        {"pixmap offset wrapping round", set32(2, 0xFFFFFFF0)},
        {"pixel offset past the end", set32(6, UInt32(good.size()))},
        {"pixels running past the end", set32(6, UInt32(good.size() - 200))},
        {"pixel offset wrapping round", set32(6, 0xFFFFFF00)},
        {"pixels cut short", cut(kPixelsAt + 100)},
        {"rowBytes too small", set16(kMapAt + 4, 0x8000 | 15)},
        {"rowBytes zero", set16(kMapAt + 4, 0x8000)},
        {"depth 3", set16(kMapAt + 32, 3)},
        {"depth 16", set16(kMapAt + 32, 16)},
        {"depth 0", set16(kMapAt + 32, 0)},
        {"bounds too wide", set16(kMapAt + 12, 65)},
        {"bounds too tall", set16(kMapAt + 10, 65)},
        {"bounds empty", set16(kMapAt + 12, 0)},
        {"bounds upside down", set16(kMapAt + 6, 20)},
        {"bounds spanning the whole range", Edit([](Bytes& b) {
             mac::WriteBE16(&b[kMapAt + 8], 0x8000);
             mac::WriteBE16(&b[kMapAt + 12], 0x7FFF);
         })},
        {"colour table past the end", set32(kMapAt + 42, UInt32(good.size()))},
        {"colour table offset wrapping round", set32(kMapAt + 42, 0xFFFFFFFF)},
        {"colour table cut short", cut(good.size() - 1)},
        {"colour table header cut short", cut(tableAt + 6)},
        {"colour table of no entries", set16(tableAt + 6, 0xFFFF)},
        {"colour table of 257 entries", set16(tableAt + 6, 256)},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.edit(b);
        b.shrink_to_fit();  // the sanitizer sees any read past the end
        mac::CCrsrHandle h = Read(b);
        EXPECT_EQ(h, nullptr) << c.what;
        mac::DisposeCCursor(h);
    }
    EXPECT_EQ(mac::CCursorFromBytes(nullptr, 500), nullptr);
    EXPECT_EQ(mac::CCursorFromBytes(good.data(), -1), nullptr);

    // The largest cursor and bounds away from the origin are fine.
    Shape big;
    big.width = big.height = 64;
    big.depth = 4;
    big.entries = 16;
    Bytes b = MakeCrsr(big);
    mac::WriteBE16(&b[kMapAt + 6], UInt16(-10));  // top -10, bottom 54: 64 rows
    mac::WriteBE16(&b[kMapAt + 10], 54);
    Cursor c(Read(b));
    ASSERT_NE(c.h, nullptr);
    EXPECT_EQ(c->height, 64);
    EXPECT_EQ(c->pixels[63][63], Value(63, 63, 4));
}

class CrsrResources : public filetest::ScratchResFile {
protected:
    void Add(SInt16 id, const Bytes& bytes) { ScratchResFile::Add(mac::FourCC("crsr"), id, bytes); }
};

// Cursors come from the resource chain, a new record each time; SDL shows
// them under the headless driver, or refuses them, without harm.
TEST_F(CrsrResources, CursorsComeFromTheChainAndAreShown)
{
    Add(300, MakeCrsr(Shape{}));
    Bytes damaged = MakeCrsr(Shape{});
    damaged.resize(200);
    Add(301, damaged);
    Cursor a(mac::GetCCursor(300)), b(mac::GetCCursor(300));
    ASSERT_NE(a.h, nullptr);
    ASSERT_NE(b.h, nullptr);
    EXPECT_NE(a.h, b.h);
    EXPECT_EQ(a->pixels[9][4], Value(9, 4, 8));
    EXPECT_EQ(mac::GetCCursor(301), nullptr);
    EXPECT_EQ(mac::GetCCursor(302), nullptr);

    mac::SetCCursor(a.h);  // before SDL's video runs: nothing
    EXPECT_EQ((*a.h)->shown, nullptr);
    ASSERT_TRUE(mac::EnsureVideo());
    mac::SetCCursor(nullptr);
    mac::SetCCursor(a.h);
    mac::SetCCursor(b.h);
    mac::SetCCursor(a.h);
    if ((*a.h)->shown) {
        EXPECT_EQ(SDL_GetCursor(), static_cast<SDL_Cursor*>((*a.h)->shown));
    }
    // Disposing of the cursor shown hands SDL back its default one.
    mac::DisposeCCursor(a.h);
    a.h = nullptr;
    if ((*b.h)->shown) {
        EXPECT_NE(SDL_GetCursor(), static_cast<SDL_Cursor*>((*b.h)->shown));
    }
    mac::SetCCursor(b.h);
}

}  // namespace
