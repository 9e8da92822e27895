#include "platform/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/Strict.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/ColorTables.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/QuickDraw.h"
#include "platform/Regions.h"

namespace {

// An offscreen world of one depth, current for the life of the object.
class World {
public:
    World(SInt16 depth, Rect bounds)
    {
        mac::GetGWorld(&savedPort_, &savedDevice_);
        EXPECT_EQ(mac::NewGWorld(&world_, depth, &bounds, nullptr, nullptr, 0), mac::noErr);
        mac::SetGWorld(world_, nullptr);
    }
    ~World()
    {
        mac::SetGWorld(savedPort_, savedDevice_);
        mac::DisposeGWorld(world_);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    mac::GWorldPtr world() const { return world_; }
    mac::PixMapHandle pm() const { return mac::GetGWorldPixMap(world_); }
    SInt16 depth() const { return (*pm())->pixelSize; }
    void Use() const { mac::SetGWorld(world_, nullptr); }

    UInt32 Get(SInt32 x, SInt32 y) const
    {
        const UInt8* p = Address(x, y);
        if (depth() == 8) return *p;
        if (depth() == 16) {
            UInt16 v;
            std::memcpy(&v, p, 2);
            return v;
        }
        UInt32 v;
        std::memcpy(&v, p, 4);
        return v;
    }
    void Set(SInt32 x, SInt32 y, UInt32 v)
    {
        UInt8* p = Address(x, y);
        if (depth() == 8) *p = UInt8(v);
        else if (depth() == 16) std::memcpy(p, &v, 2);  // little-endian: the low half
        else std::memcpy(p, &v, 4);
    }
    // The colour of table entry i as a 32-bit pixel.
    UInt32 TableColour(UInt8 i) const
    {
        const mac::RGBColor& c = (*(*pm())->pmTable)->ctTable[i].rgb;
        return (UInt32(c.red >> 8) << 16) | (UInt32(c.green >> 8) << 8) | (c.blue >> 8);
    }

private:
    UInt8* Address(SInt32 x, SInt32 y) const
    {
        const mac::PixMap& p = **pm();
        return reinterpret_cast<UInt8*>(p.baseAddr) + (y - p.bounds.top) * (p.rowBytes & 0x7FFF) +
               (x - p.bounds.left) * (p.pixelSize / 8);
    }

    mac::GWorldPtr world_ = nullptr;
    mac::CGrafPtr savedPort_ = nullptr;
    mac::GDHandle savedDevice_ = nullptr;
};

// A picture handle disposed with the object.
struct Pic {
    mac::PicHandle h = nullptr;
    explicit Pic(mac::PicHandle p = nullptr) : h(p) {}
    ~Pic()
    {
        if (h) mac::KillPicture(h);
    }
    Pic(const Pic&) = delete;
    Pic& operator=(const Pic&) = delete;
    std::vector<UInt8> Bytes() const
    {
        const UInt8* p = reinterpret_cast<const UInt8*>(*h);
        return std::vector<UInt8>(p, p + mac::GetHandleSize(reinterpret_cast<Handle>(h)));
    }
};

mac::PicHandle FromBytes(const std::vector<UInt8>& bytes)
{
    Handle h = nullptr;
    EXPECT_EQ(mac::PtrToHand(bytes.data(), &h, mac::Size(bytes.size())), mac::noErr);
    return reinterpret_cast<mac::PicHandle>(h);
}

UInt32 Hash(SInt32 x, SInt32 y)
{
    UInt32 h = UInt32(x) * 73856093u ^ UInt32(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

UInt32 DepthMask(SInt16 depth) { return depth == 8 ? 0xFF : depth == 16 ? 0x7FFF : 0xFFFFFF; }

// Pixels with runs (so rows pack into repeat and literal packets) and noise.
void FillPattern(World& w, const Rect& r)
{
    for (SInt32 y = r.top; y < r.bottom; ++y)
        for (SInt32 x = r.left; x < r.right; ++x) {
            UInt32 v = (x / 6) % 3 == 0 ? UInt32(y * 0x10305 + 7) : Hash(x, y);
            w.Set(x, y, v & DepthMask(w.depth()));
        }
}

UInt32 Expand5(UInt32 c) { return (c << 3) | (c >> 2); }
UInt32 To32(UInt32 p16) { return Expand5((p16 >> 10) & 31) << 16 | Expand5((p16 >> 5) & 31) << 8 | Expand5(p16 & 31); }
UInt32 To16(UInt32 p32) { return ((p32 >> 19) & 31) << 10 | ((p32 >> 11) & 31) << 5 | ((p32 >> 3) & 31); }

// ---------------------------------------------------------------------------
// Writing and reading back.

struct RoundTripCase {
    SInt16 depth;
    SInt16 width;
};

class PictureRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Widths cover unpacked rows (rowBytes below 8), odd widths, and byte and
// word row counts (rowBytes up to and past 250).
TEST_P(PictureRoundTrip, DrawsBackThePixelsItWasMadeFrom)
{
    const RoundTripCase c = GetParam();
    const Rect bounds{-3, 10, SInt16(-3 + 7), SInt16(10 + c.width + 5)};
    const Rect rect{-1, 13, 4, SInt16(13 + c.width)};
    World src(c.depth, bounds);
    FillPattern(src, bounds);
    Pic pic(mac::PictureFromPixMap(src.pm(), &rect));
    ASSERT_NE(pic.h, nullptr);
    Rect frame;
    EXPECT_EQ(*mac::QDGetPictureBounds(pic.h, &frame), rect);
    EXPECT_EQ(Rect((*pic.h)->picFrame), rect);
    EXPECT_EQ(UInt16((*pic.h)->picSize), UInt16(mac::GetHandleSize(reinterpret_cast<Handle>(pic.h))));
    EXPECT_EQ(mac::ValidatePicture(pic.h), mac::noErr);

    World dst(c.depth, bounds);
    mac::DrawPicture(pic.h, &rect);
    ASSERT_EQ(mac::PictError(), mac::noErr);
    for (SInt32 y = bounds.top; y < bounds.bottom; ++y)
        for (SInt32 x = bounds.left; x < bounds.right; ++x) {
            bool inside = y >= rect.top && y < rect.bottom && x >= rect.left && x < rect.right;
            ASSERT_EQ(dst.Get(x, y), inside ? src.Get(x, y) : 0u) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    DepthsAndWidths, PictureRoundTrip,
    ::testing::Values(RoundTripCase{8, 1}, RoundTripCase{8, 6}, RoundTripCase{8, 7}, RoundTripCase{8, 8},
                      RoundTripCase{8, 131}, RoundTripCase{8, 222}, RoundTripCase{8, 250}, RoundTripCase{8, 251},
                      RoundTripCase{8, 600}, RoundTripCase{16, 1}, RoundTripCase{16, 3}, RoundTripCase{16, 4},
                      RoundTripCase{16, 61}, RoundTripCase{16, 110}, RoundTripCase{16, 125}, RoundTripCase{16, 126},
                      RoundTripCase{16, 301}, RoundTripCase{32, 1}, RoundTripCase{32, 2}, RoundTripCase{32, 33},
                      RoundTripCase{32, 62}, RoundTripCase{32, 63}, RoundTripCase{32, 257}),
    [](const auto& info) {
        return "Depth" + std::to_string(info.param.depth) + "Width" + std::to_string(info.param.width);
    });

TEST(Pictures, DrawingConvertsBetweenDepths)
{
    const Rect r{0, 0, 3, 40};
    World src8(8, r), src16(16, r), src32(32, r);
    FillPattern(src8, r);
    FillPattern(src16, r);
    FillPattern(src32, r);
    Pic p8(mac::PictureFromPixMap(src8.pm(), &r)), p16(mac::PictureFromPixMap(src16.pm(), &r)),
        p32(mac::PictureFromPixMap(src32.pm(), &r));

    World to16(16, r);
    mac::DrawPicture(p32.h, &r);
    for (SInt32 x = 0; x < 40; ++x) ASSERT_EQ(to16.Get(x, 1), To16(src32.Get(x, 1))) << x;
    mac::DrawPicture(p8.h, &r);  // indexed through the picture's colour table
    for (SInt32 x = 0; x < 40; ++x) ASSERT_EQ(to16.Get(x, 2), To16(src8.TableColour(UInt8(src8.Get(x, 2))))) << x;

    World to32(32, r);
    mac::DrawPicture(p16.h, &r);
    for (SInt32 x = 0; x < 40; ++x) ASSERT_EQ(to32.Get(x, 0), To32(src16.Get(x, 0))) << x;
    mac::DrawPicture(p8.h, &r);
    for (SInt32 x = 0; x < 40; ++x) ASSERT_EQ(to32.Get(x, 2), src8.TableColour(UInt8(src8.Get(x, 2)))) << x;
}

TEST(Pictures, DirectPicturesGoIntoAnEightBitPixmapAsTheNearestTableColour)
{
    const Rect r{0, 0, 1, 7};
    const UInt8 indices[7] = {0, 5, 100, 214, 220, 250, 255};
    World to8(8, r);
    World src32(32, r);
    for (SInt32 x = 0; x < 7; ++x) src32.Set(x, 0, to8.TableColour(indices[x]));
    Pic pic(mac::PictureFromPixMap(src32.pm(), &r));
    to8.Use();
    mac::DrawPicture(pic.h, &r);
    for (SInt32 x = 0; x < 7; ++x) EXPECT_EQ(to8.Get(x, 0), indices[x]) << x;
}

TEST(Pictures, AnEightBitPixmapWithoutATableIsStoredWithAGreyRamp)
{
    const Rect r{0, 0, 1, 256};
    World src(8, r);
    for (SInt32 x = 0; x < 256; ++x) src.Set(x, 0, UInt32(x));
    mac::CTabHandle table = (*src.pm())->pmTable;
    (*src.pm())->pmTable = nullptr;
    Pic pic(mac::PictureFromPixMap(src.pm(), &r));
    (*src.pm())->pmTable = table;
    World dst(32, r);
    mac::DrawPicture(pic.h, &r);
    for (SInt32 x = 0; x < 256; ++x) ASSERT_EQ(dst.Get(x, 0), (255 - UInt32(x)) * 0x010101u) << x;
}

TEST(Pictures, ScalesByNearestPixelAndClipsToThePixmap)
{
    const Rect r{0, 0, 2, 4};
    World src(32, r);
    for (SInt32 y = 0; y < 2; ++y)
        for (SInt32 x = 0; x < 4; ++x) src.Set(x, y, UInt32(0x100 * y + x + 1));
    Pic pic(mac::PictureFromPixMap(src.pm(), &r));

    World dst(32, Rect{0, 0, 6, 10});
    const Rect doubled{1, 2, 5, 10};
    mac::DrawPicture(pic.h, &doubled);
    for (SInt32 y = 0; y < 4; ++y)
        for (SInt32 x = 0; x < 8; ++x) ASSERT_EQ(dst.Get(2 + x, 1 + y), src.Get(x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(dst.Get(1, 1), 0u);
    EXPECT_EQ(dst.Get(2, 0), 0u);

    const Rect halved{0, 0, 1, 2};
    mac::DrawPicture(pic.h, &halved);
    EXPECT_EQ(dst.Get(0, 0), src.Get(0, 0));
    EXPECT_EQ(dst.Get(1, 0), src.Get(2, 0));

    const Rect hanging{4, 7, 8, 15};  // mostly outside the pixmap
    mac::DrawPicture(pic.h, &hanging);
    EXPECT_EQ(mac::PictError(), mac::noErr);
    EXPECT_EQ(dst.Get(9, 5), src.Get(1, 0));
}

TEST(Pictures, DrawingKeepsToThePortsClipRegion)
{
    const Rect r{0, 0, 4, 4};
    World src(16, r);
    FillPattern(src, r);
    Pic pic(mac::PictureFromPixMap(src.pm(), &r));
    World dst(16, r);
    mac::RgnHandle clip = mac::NewRgn();
    mac::OpenRgn();
    const Rect a{0, 0, 2, 2}, b{2, 2, 4, 4};
    mac::FrameRect(&a);
    mac::FrameRect(&b);
    mac::CloseRgn(clip);
    mac::SetClip(clip);
    mac::DrawPicture(pic.h, &r);
    mac::DisposeRgn(clip);
    for (SInt32 y = 0; y < 4; ++y)
        for (SInt32 x = 0; x < 4; ++x) EXPECT_EQ(dst.Get(x, y), (x < 2) == (y < 2) ? src.Get(x, y) : 0u);
}

TEST(Pictures, RecordsPixMapCopiesIntoTheOpenPicture)
{
    const Rect bounds{0, 0, 8, 12};
    World src(16, bounds);
    FillPattern(src, bounds);
    World port(16, bounds);
    const Rect frame{0, 0, 8, 12};
    const Rect from{1, 2, 5, 7}, to{3, 6, 7, 11};

    mac::RecordPixMapCopy(src.pm(), &from, &to);  // nothing open: nothing happens
    Pic pic(mac::OpenPicture(&frame));
    ASSERT_NE(pic.h, nullptr);
    EXPECT_EQ(mac::OpenPicture(&frame), nullptr);
    EXPECT_EQ(mac::PictError(), mac::paramErr);
    mac::RecordPixMapCopy(src.pm(), &from, &to);
    mac::ClosePicture();
    EXPECT_EQ(UInt16((*pic.h)->picSize), UInt16(mac::GetHandleSize(reinterpret_cast<Handle>(pic.h))));

    World dst(16, bounds);
    mac::DrawPicture(pic.h, &frame);
    ASSERT_EQ(mac::PictError(), mac::noErr);
    for (SInt32 y = 0; y < 8; ++y)
        for (SInt32 x = 0; x < 12; ++x) {
            bool inside = y >= to.top && y < to.bottom && x >= to.left && x < to.right;
            ASSERT_EQ(dst.Get(x, y), inside ? src.Get(x - 4, y - 2) : 0u) << x << "," << y;
        }
}

// As the engine records a picture of a pixmap: a copy of the rect onto itself.
TEST(Pictures, CopyBitsIntoThePortIsRecordedWhileAPictureIsOpen)
{
    const Rect bounds{0, 0, 5, 9};
    World w(32, bounds);
    FillPattern(w, bounds);
    Pic direct(mac::PictureFromPixMap(w.pm(), &bounds));
    Pic recorded(mac::OpenPicture(&bounds));
    const mac::BitMap* bits = mac::GetPortBitMapForCopyBits(w.world());
    mac::CopyBits(bits, bits, &bounds, &bounds, mac::srcCopy, nullptr);
    mac::ClosePicture();
    EXPECT_EQ(recorded.Bytes(), direct.Bytes());

    mac::CopyBits(bits, bits, &bounds, &bounds, mac::srcCopy, nullptr);  // closed: not recorded
    EXPECT_EQ(recorded.Bytes(), direct.Bytes());
}

TEST(Pictures, ClosingAfterThePortChangedStillEndsThePicture)
{
    const Rect bounds{0, 0, 5, 9};
    World other(32, bounds);
    World w(32, bounds);
    FillPattern(w, bounds);
    Pic direct(mac::PictureFromPixMap(w.pm(), &bounds));
    Pic recorded(mac::OpenPicture(&bounds));
    ASSERT_NE(recorded.h, nullptr);
    const mac::BitMap* bits = mac::GetPortBitMapForCopyBits(w.world());
    mac::CopyBits(bits, bits, &bounds, &bounds, mac::srcCopy, nullptr);
    other.Use();
    mac::ClosePicture();
    EXPECT_EQ(recorded.Bytes(), direct.Bytes());  // ended, with its size and end code

    w.Use();
    mac::CopyBits(bits, bits, &bounds, &bounds, mac::srcCopy, nullptr);  // no longer recorded
    EXPECT_EQ(recorded.Bytes(), direct.Bytes());
    Pic next(mac::OpenPicture(&bounds));  // and a new one may begin
    EXPECT_NE(next.h, nullptr);
    mac::ClosePicture();
}

TEST(Pictures, JPEGPicturesReadBackWithinTolerance)
{
    const Rect r{10, 20, 58, 91};  // 71 x 48, not a multiple of the block size
    World src(32, r);
    for (SInt32 y = r.top; y < r.bottom; ++y)
        for (SInt32 x = r.left; x < r.right; ++x)
            src.Set(x, y, UInt32((x - r.left) * 3) << 16 | UInt32((y - r.top) * 5) << 8 |
                              UInt32((x - r.left + y - r.top) * 2));
    struct Case {
        SInt32 quality;
        int worst;
        double mean;
    };
    for (Case c : {Case{mac::codecNormalQuality, 16, 3.0}, Case{mac::codecMaxQuality, 6, 0.75},
                   Case{mac::codecLosslessQuality, 6, 0.75}}) {
        Pic pic(mac::PictureFromPixMapJPEG(src.pm(), &r, c.quality));
        ASSERT_NE(pic.h, nullptr);
        EXPECT_EQ(Rect((*pic.h)->picFrame), r);
        World dst(32, r);
        mac::DrawPicture(pic.h, &r);
        ASSERT_EQ(mac::PictError(), mac::noErr);
        int worst = 0;
        double total = 0;
        for (SInt32 y = r.top; y < r.bottom; ++y)
            for (SInt32 x = r.left; x < r.right; ++x)
                for (int shift : {0, 8, 16}) {
                    int d = std::abs(int((dst.Get(x, y) >> shift) & 0xFF) - int((src.Get(x, y) >> shift) & 0xFF));
                    worst = std::max(worst, d);
                    total += d;
                }
        EXPECT_LE(worst, c.worst) << c.quality;
        EXPECT_LE(total / (71.0 * 48 * 3), c.mean) << c.quality;
    }
}

TEST(Pictures, JPEGPicturesOfIndexedAndSixteenBitPixmapsKeepTheirColours)
{
    const Rect r{0, 0, 16, 16};
    World src8(8, r), src16(16, r);
    for (SInt32 y = 0; y < 16; ++y)
        for (SInt32 x = 0; x < 16; ++x) {
            src8.Set(x, y, x < 8 ? 5 : 180);  // two flat table colours
            src16.Set(x, y, y < 8 ? 0x7C00 : 0x03E0);
        }
    Pic p8(mac::PictureFromPixMapJPEG(src8.pm(), &r, mac::codecMaxQuality));
    Pic p16(mac::PictureFromPixMapJPEG(src16.pm(), &r, mac::codecMaxQuality));
    World dst(32, r);
    mac::DrawPicture(p8.h, &r);
    for (SInt32 x : {2, 12}) {
        UInt32 want = src8.TableColour(UInt8(src8.Get(x, 3))), got = dst.Get(x, 3);
        for (int shift : {0, 8, 16}) EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 6) << x;
    }
    mac::DrawPicture(p16.h, &r);
    for (SInt32 y : {2, 12}) {
        UInt32 want = To32(src16.Get(3, y)), got = dst.Get(3, y);
        for (int shift : {0, 8, 16}) EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 6) << y;
    }
}

// ---------------------------------------------------------------------------
// Pictures from elsewhere: opcodes and row forms our writer does not produce.

// Builds a version 2 picture byte by byte.
struct Builder {
    std::vector<UInt8> b;

    Builder& U8(UInt8 v)
    {
        b.push_back(v);
        return *this;
    }
    Builder& U16(UInt16 v) { return U8(UInt8(v >> 8)).U8(UInt8(v)); }
    Builder& U32(UInt32 v) { return U16(UInt16(v >> 16)).U16(UInt16(v)); }
    Builder& R(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right)
    {
        return U16(UInt16(top)).U16(UInt16(left)).U16(UInt16(bottom)).U16(UInt16(right));
    }
    Builder& Bytes(std::initializer_list<UInt8> bytes)
    {
        b.insert(b.end(), bytes);
        return *this;
    }
    Builder& Align()
    {
        if (b.size() & 1) b.push_back(0);
        return *this;
    }
    // Size, frame (0, 0, h, w), version 2, a version -1 header.
    static Builder Start(SInt16 h, SInt16 w)
    {
        Builder x;
        x.U16(0).R(0, 0, h, w).U16(0x0011).U16(0x02FF).U16(0x0C00).U32(0xFFFFFFFF);
        for (int i = 0; i < 5; ++i) x.U32(0);
        return x;
    }
    // A pixmap record after rowBytes and bounds.
    Builder& PixMapFields(UInt16 packType, UInt16 pixelType, UInt16 pixelSize, UInt16 cmpCount, UInt16 cmpSize)
    {
        U16(0).U16(packType).U32(0).U32(0x00480000).U32(0x00480000).U16(pixelType).U16(pixelSize);
        return U16(cmpCount).U16(cmpSize).U32(0).U32(0).U32(0);
    }
    Builder& End() { return Align().U16(0x00FF); }
};

struct ForeignCase {
    const char* name;
    std::vector<UInt8> picture;
    std::vector<UInt32> pixels;  // 32-bit pixels of the 2 x 3 picture, row by row
};

std::vector<ForeignCase> ForeignPictures()
{
    std::vector<ForeignCase> cases;
    const std::vector<UInt32> rgb = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0x405060, 0xFFFFFF};

    // 32 bits, unpacked rows (packType 1), 12 rowBytes, x R G B.
    Builder a = Builder::Start(2, 3);
    a.U16(0x009A).U32(0xFF).U16(0x8000 | 12).R(0, 0, 2, 3).PixMapFields(1, 16, 32, 3, 8);
    a.R(0, 0, 2, 3).R(0, 0, 2, 3).U16(0);
    for (UInt32 p : rgb) a.U8(0).U8(UInt8(p >> 16)).U8(UInt8(p >> 8)).U8(UInt8(p));
    cases.push_back({"Direct32Unpacked", a.End().b, rgb});

    // 32 bits, pad byte removed (packType 2): rows of 9 bytes R G B.
    Builder b = Builder::Start(2, 3);
    b.U16(0x009A).U32(0xFF).U16(0x8000 | 12).R(0, 0, 2, 3).PixMapFields(2, 16, 32, 3, 8);
    b.R(0, 0, 2, 3).R(0, 0, 2, 3).U16(0);
    for (UInt32 p : rgb) b.U8(UInt8(p >> 16)).U8(UInt8(p >> 8)).U8(UInt8(p));
    cases.push_back({"Direct32PadRemoved", b.End().b, rgb});

    // 32 bits with alpha: four planes A R G B, each row one literal packet.
    Builder c = Builder::Start(2, 3);
    c.U16(0x009A).U32(0xFF).U16(0x8000 | 12).R(0, 0, 2, 3).PixMapFields(4, 16, 32, 4, 8);
    c.R(0, 0, 2, 3).R(0, 0, 2, 3).U16(0);
    for (int y = 0; y < 2; ++y) {
        c.U8(13).U8(11).Bytes({0x80, 0x80, 0x80});
        for (int shift : {16, 8, 0})
            for (int x = 0; x < 3; ++x) c.U8(UInt8(rgb[std::size_t(y * 3 + x)] >> shift));
    }
    cases.push_back({"Direct32AlphaPlanes", c.End().b, rgb});

    // 16 bits, unpacked (packType 1) in 8-byte rows (the last pixel pads).
    Builder d = Builder::Start(2, 3);
    d.U16(0x009A).U32(0xFF).U16(0x8000 | 8).R(0, 0, 2, 3).PixMapFields(1, 16, 16, 3, 5);
    d.R(0, 0, 2, 3).R(0, 0, 2, 3).U16(0);
    std::vector<UInt32> rgb16;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            UInt32 p = To16(rgb[std::size_t(y * 3 + x)]);
            d.U16(UInt16(p));
            rgb16.push_back(To32(p));
        }
        d.U16(0);
    }
    cases.push_back({"Direct16Unpacked", d.End().b, rgb16});

    // BitsRect: a 1-bit bitmap (no pixmap flag), unpacked, 0 white 1 black;
    // inside a region form with a rectangular mask and after a clip.
    Builder e = Builder::Start(2, 3);
    e.U16(0x0001).U16(10).R(0, 0, 2, 3);
    e.U16(0x0091).U16(2).R(0, 0, 2, 3).R(0, 0, 2, 3).R(0, 0, 2, 3).U16(0).U16(10).R(0, 0, 2, 3);
    e.Bytes({0xA0, 0x00, 0x40, 0x00});
    cases.push_back({"Bitmap1Bit", e.End().b, {0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF}});

    // PackBitsRect at 4 bits with a sparse colour table (values name the
    // entries), rowBytes 2: unpacked.
    Builder f = Builder::Start(2, 3);
    f.U16(0x0098).U16(0x8000 | 2).R(0, 0, 2, 3).PixMapFields(0, 0, 4, 1, 4);
    f.U32(0).U16(0).U16(2);
    f.U16(3).U16(0xFFFF).U16(0).U16(0).U16(9).U16(0).U16(0xFFFF).U16(0).U16(15).U16(0).U16(0).U16(0xFFFF);
    f.R(0, 0, 2, 3).R(0, 0, 2, 3).U16(0).Bytes({0x39, 0xF0, 0xF3, 0x90});
    cases.push_back({"Indexed4Bit", f.End().b, {0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0xFF0000, 0x00FF00}});

    // 16 bits packed in words (packType 3), 4 pixels a row, drawn through a
    // srcRect that leaves out the first column, after opcodes that draw
    // nothing: text, pen, comments, shapes and reserved opcodes.
    Builder g = Builder::Start(2, 3);
    g.U16(0x0003).U16(4).U16(0x0004).U8(1).Align().U16(0x00A0).U16(7);
    g.U16(0x00A1).U16(100).U16(3).Bytes({1, 2, 3}).Align();
    g.U16(0x0028).U32(0).Bytes({2, 'h', 'i'}).Align();
    g.U16(0x0030).R(0, 0, 1, 1).U16(0x0038).U16(0x0070).U16(14).R(0, 0, 1, 1).U16(0).U16(0);
    g.U16(0x00A5).U16(2).U16(0).U16(0x00D0).U32(3).Bytes({1, 2, 3}).Align();
    g.U16(0x0100).U16(0).U16(0x8000).U16(0x8100).U32(1).U8(0).Align().U16(0x002C).U16(2).U16(0);
    g.U16(0x009A).U32(0xFF).U16(0x8000 | 8).R(0, 0, 2, 4).PixMapFields(3, 16, 16, 3, 5);
    g.R(0, 1, 2, 4).R(0, 0, 2, 3).U16(0);
    g.U8(8).U8(0xFF).U16(0x7C00).U8(1).U16(0x03E0).U16(0x001F);  // 2 x red, green, blue
    g.U8(3).U8(0xFD).U16(0x7FFF);                                 // 4 x white
    cases.push_back({"Direct16WordsAmongSkippedOpcodes", g.End().b,
                     {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}});
    return cases;
}

TEST(Pictures, DrawsTheRowFormsAndOpcodesOfOtherWriters)
{
    for (const ForeignCase& c : ForeignPictures()) {
        SCOPED_TRACE(c.name);
        Pic pic(FromBytes(c.picture));
        EXPECT_EQ(mac::ValidatePicture(pic.h), mac::noErr);
        World dst(32, Rect{0, 0, 2, 3});
        const Rect frame{0, 0, 2, 3};
        mac::DrawPicture(pic.h, &frame);
        EXPECT_EQ(mac::PictError(), mac::noErr);
        for (SInt32 i = 0; i < 6; ++i) EXPECT_EQ(dst.Get(i % 3, i / 3), c.pixels[std::size_t(i)]) << i;
    }
}

// ---------------------------------------------------------------------------
// Damaged pictures.

std::vector<std::vector<UInt8>> SoundPictures()
{
    std::vector<std::vector<UInt8>> all;
    const Rect wide{0, 0, 2, 300}, narrow{0, 0, 3, 3};
    for (SInt16 depth : {8, 16, 32})
        for (const Rect& r : {wide, narrow}) {
            World w(depth, r);
            FillPattern(w, r);
            Pic p(mac::PictureFromPixMap(w.pm(), &r));
            all.push_back(p.Bytes());
        }
    const Rect small{0, 0, 8, 8};
    World w(32, small);
    FillPattern(w, small);
    Pic jpeg(mac::PictureFromPixMapJPEG(w.pm(), &small, mac::codecNormalQuality));
    all.push_back(jpeg.Bytes());
    for (const ForeignCase& c : ForeignPictures()) all.push_back(c.picture);
    return all;
}

TEST(Pictures, EveryTruncationIsRefused)
{
    World dst(16, Rect{0, 0, 4, 4});
    for (const std::vector<UInt8>& whole : SoundPictures()) {
        for (std::size_t n = 0; n < whole.size(); ++n) {
            Pic pic(FromBytes(std::vector<UInt8>(whole.begin(), whole.begin() + std::ptrdiff_t(n))));
            ASSERT_NE(mac::ValidatePicture(pic.h), mac::noErr) << n << " of " << whole.size();
            const Rect r{0, 0, 4, 4};
            mac::DrawPicture(pic.h, &r);
            ASSERT_NE(mac::PictError(), mac::noErr) << n;
        }
    }
}

// Byte offsets in a picture made by PictureFromPixMap of an 8-bit pixmap.
constexpr std::size_t kHeaderEnd = 10 + 4 + 26 + 2 + 12;  // after the clip opcode
constexpr std::size_t kPixMapAt = kHeaderEnd + 2;         // rowBytes of the PackBitsRect

TEST(Pictures, LyingSizesAndUnknownOpcodesAreRefused)
{
    const Rect r{0, 0, 2, 20};
    World w(8, r);
    FillPattern(w, r);
    Pic sound(mac::PictureFromPixMap(w.pm(), &r));
    const std::vector<UInt8> good = sound.Bytes();
    const std::size_t table = kPixMapAt + 46, rows = table + 8 + 256 * 8 + 18;

    struct Damage {
        const char* what;
        std::size_t at;
        std::vector<UInt8> bytes;  // written over the picture at `at`
    };
    const std::vector<Damage> damages = {
        {"empty frame", 2, {0, 5, 0, 0, 0, 5, 0, 0}},
        {"version 1", 10, {0x11, 0x01, 0x01, 0x00}},
        {"unknown version", 12, {0x03, 0xFF}},
        {"clip region smaller than its header", kHeaderEnd - 10, {0, 8}},
        {"clip region past the end", kHeaderEnd - 10, {0x7F, 0xF0}},
        {"rowBytes too small for the bounds", kPixMapAt, {0x80, 0x10}},
        {"huge bounds", kPixMapAt + 2, {0x80, 0, 0x80, 0, 0x7F, 0xFF, 0x7F, 0xFF}},
        {"pixel size 3", kPixMapAt + 10 + 18, {0, 3}},
        {"more than 256 colours", table + 6, {0x01, 0x00}},
        {"row count past the row", rows, {0xFF}},
        {"row count one short", rows, {UInt8(good[rows] - 1)}},
        {"row count one long", rows, {UInt8(good[rows] + 1)}},
        {"pattern opcode", kHeaderEnd, {0x00, 0x12}},
        {"region form with a non-rectangular mask", kHeaderEnd, {0x00, 0x99}},
        {"no end opcode", good.size() - 2, {0x00, 0x00}},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<UInt8> bad = good;
        ASSERT_LE(d.at + d.bytes.size(), bad.size());
        std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + std::ptrdiff_t(d.at));
        Pic pic(FromBytes(bad));
        EXPECT_EQ(mac::ValidatePicture(pic.h), mac::pictureDataErr);
    }
}

TEST(Pictures, DamagedCompressedOpcodesAreRefused)
{
    const Rect r{0, 0, 8, 8};
    World w(32, r);
    FillPattern(w, r);
    Pic sound(mac::PictureFromPixMapJPEG(w.pm(), &r, mac::codecNormalQuality));
    const std::vector<UInt8> good = sound.Bytes();
    const std::size_t op = kHeaderEnd, body = op + 6, desc = body + 68;
    ASSERT_EQ(mac::ReadBE16(&good[op]), 0x8200);

    struct Damage {
        const char* what;
        std::size_t at;
        UInt32 value;
        OSErr err;
    };
    const UInt32 dataSize = mac::ReadBE32(&good[desc + 44]);
    const std::vector<Damage> damages = {
        {"opcode length past the end", op + 2, 0x7FFFFFF0, mac::pictureDataErr},
        {"a matte", body + 38, 4, mac::pictureDataErr},
        {"a mask", body + 64, 4, mac::pictureDataErr},
        {"a rotation", body + 6, 0x10000, mac::pictureDataErr},
        {"description past the opcode", desc, 0x10000, mac::pictureDataErr},
        {"image data past the opcode", desc + 44, dataSize + 100, mac::pictureDataErr},
        {"image data cut short", desc + 44, dataSize - 40, mac::codecBadDataErr},
        {"another codec", desc + 4, mac::FourCC("png "), mac::noCodecErr},
        {"a size other than the image's", desc + 32, 0x00090008, mac::codecBadDataErr},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<UInt8> bad = good;
        mac::WriteBE32(&bad[d.at], d.value);
        Pic pic(FromBytes(bad));
        EXPECT_EQ(mac::ValidatePicture(pic.h), d.err);
    }
}

TEST(Pictures, HugeStatedSizesAreRefusedAndHugeFramesDrawScaledDown)
{
    // 65535 packed rows of 16000 bytes stated, none there.
    Builder lying = Builder::Start(1, 1);
    lying.U16(0x0098).U16(0x8000 | 16000).R(-32768, 0, 32767, 16000).PixMapFields(0, 0, 8, 1, 8);
    lying.U32(0).U16(0).U16(0).U16(0).U16(0).U16(0xFFFF).U16(0);
    lying.R(-32768, 0, 32767, 16000).R(0, 0, 1, 1).U16(0);
    Pic refused(FromBytes(lying.End().b));
    EXPECT_EQ(mac::ValidatePicture(refused.h), mac::pictureDataErr);

    // A 2 x 2 image spread over a frame of nearly the whole coordinate plane.
    Builder huge = Builder::Start(1, 1);
    mac::WriteBE32(&huge.b[2], 0x80008000);
    mac::WriteBE32(&huge.b[6], 0x7FFE7FFE);
    huge.U16(0x009A).U32(0xFF).U16(0x8000 | 8).R(0, 0, 2, 2).PixMapFields(1, 16, 32, 3, 8);
    huge.R(0, 0, 2, 2).R(-32768, -32768, 32766, 32766).U16(0).U32(1).U32(2).U32(3).U32(4);
    Pic pic(FromBytes(huge.End().b));
    World dst(32, Rect{0, 0, 4, 4});
    const Rect r{0, 0, 4, 4};
    mac::DrawPicture(pic.h, &r);
    EXPECT_EQ(mac::PictError(), mac::noErr);
    for (SInt32 y = 0; y < 4; ++y)
        for (SInt32 x = 0; x < 4; ++x) EXPECT_EQ(dst.Get(x, y), UInt32(1 + (y / 2) * 2 + x / 2)) << x << "," << y;
}

TEST(Pictures, NullsAndBadRectsAreRefused)
{
    World w(32, Rect{0, 0, 4, 4});
    const Rect r{0, 0, 4, 4};
    mac::DrawPicture(nullptr, &r);
    EXPECT_EQ(mac::PictError(), mac::paramErr);
    Rect bounds{1, 1, 2, 2};
    mac::QDGetPictureBounds(nullptr, &bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(mac::PictError(), mac::paramErr);
    const Rect outside{0, 0, 5, 4}, empty{2, 2, 2, 3};
    for (const Rect* bad : {&outside, &empty}) {
        EXPECT_EQ(mac::PictureFromPixMap(w.pm(), bad), nullptr);
        EXPECT_EQ(mac::PictError(), mac::paramErr);
        EXPECT_EQ(mac::PictureFromPixMapJPEG(w.pm(), bad, mac::codecNormalQuality), nullptr);
    }
    EXPECT_EQ(mac::OpenPicture(&empty), nullptr);
}

// ---------------------------------------------------------------------------
// ".pct" files.

class PictureFiles : public ::testing::Test {
protected:
    filetest::TempFolder folder;
    SInt32 dirID = filetest::DirIDOf(folder.path());
};

TEST_F(PictureFiles, SaveWritesTheHeaderAndPictureUnderTheNameWithSuffix)
{
    const Rect r{0, 0, 3, 5};
    World w(16, r);
    FillPattern(w, r);
    Pic pic(mac::PictureFromPixMap(w.pm(), &r));
    // An existing file of another type is reused and gets the picture's type.
    FSSpec spec = filetest::SpecIn(folder.path(), "Sheet.pct");
    ASSERT_EQ(mac::FSpCreate(&spec, mac::FourCC("ttxt"), mac::FourCC("TEXT"), 0), mac::noErr);
    ASSERT_EQ(mac::SavePictureFile(pic.h, "Sheet"_p, 0, dirID), mac::noErr);
    EXPECT_EQ(filetest::PosixNames(folder.path()), std::vector<std::string>{"Sheet.pct"});

    mac::FInfo info;
    ASSERT_EQ(mac::FSpGetFInfo(&spec, &info), mac::noErr);
    EXPECT_EQ(info.fdType, mac::kPictFileType);
    EXPECT_EQ(info.fdCreator, mac::kPictFileCreator);
    SInt16 ref = 0;
    ASSERT_EQ(mac::FSpOpenDF(&spec, mac::fsRdPerm, &ref), mac::noErr);
    SInt32 eof = 0;
    mac::GetEOF(ref, &eof);
    std::vector<UInt8> data(std::size_t(eof > 0 ? eof : 0));
    SInt32 count = eof;
    mac::FSRead(ref, &count, data.data());
    mac::FSClose(ref);
    std::vector<UInt8> want(512, 0);
    const std::vector<UInt8> bytes = pic.Bytes();
    want.insert(want.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(data, want);

    Pic back;
    ASSERT_EQ(mac::ReadPictureFile(&spec, &back.h), mac::noErr);
    EXPECT_EQ(back.Bytes(), bytes);
}

TEST_F(PictureFiles, RefusesLongNamesAndFilesThatHoldNoPicture)
{
    const Rect r{0, 0, 1, 1};
    World w(8, r);
    Pic pic(mac::PictureFromPixMap(w.pm(), &r));
    EXPECT_EQ(mac::SavePictureFile(pic.h, "A name that is just too long for the suffix to be added to it"_p, 0, dirID),
              mac::bdNamErr);

    const std::vector<UInt8> bytes = pic.Bytes();
    std::vector<unsigned char> shortFile(512 + 9, 0), cut(512, 0), fine(512, 0);
    cut.insert(cut.end(), bytes.begin(), bytes.end() - 2);
    fine.insert(fine.end(), bytes.begin(), bytes.end());
    filetest::WritePosix(folder / "short.pct", shortFile);
    filetest::WritePosix(folder / "cut.pct", cut);
    filetest::WritePosix(folder / "fine.pct", fine);
    for (const char* name : {"short.pct", "cut.pct"}) {
        FSSpec spec = filetest::SpecIn(folder.path(), name);
        mac::PicHandle out = reinterpret_cast<mac::PicHandle>(1);
        EXPECT_EQ(mac::ReadPictureFile(&spec, &out), mac::pictureDataErr) << name;
        EXPECT_EQ(out, nullptr);
    }
    FSSpec missing = filetest::SpecIn(folder.path(), "missing.pct");
    mac::PicHandle out = nullptr;
    EXPECT_EQ(mac::ReadPictureFile(&missing, &out), mac::fnfErr);
    FSSpec fineSpec = filetest::SpecIn(folder.path(), "fine.pct");
    Pic back;
    EXPECT_EQ(mac::ReadPictureFile(&fineSpec, &back.h), mac::noErr);  // a plain file without Finder info
}

// ---------------------------------------------------------------------------
// An independent reader: ImageMagick's PICT coder.

bool ConvertReadsPict()
{
    FILE* p = popen("convert -list format 2>/dev/null", "r");
    if (!p) return false;
    bool found = false;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        char format[64] = {}, module[64] = {}, mode[64] = {};
        if (std::sscanf(line, "%63s %63s %63s", format, module, mode) == 3 &&
            (std::strcmp(format, "PICT") == 0 || std::strcmp(format, "PICT*") == 0) && mode[0] == 'r')
            found = true;
    }
    pclose(p);
    return found;
}

// The pixels ImageMagick reads from a file, as 0x00RRGGBB; empty on failure.
std::vector<UInt32> ConvertPixels(const std::string& path, SInt32* width, SInt32* height)
{
    std::string command = "convert 'pict:" + path + "' -depth 8 ppm:- 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    std::vector<UInt32> pixels;
    if (!p) return pixels;
    int w = 0, h = 0, max = 0;
    if (std::fscanf(p, "P6 %d %d %d", &w, &h, &max) == 3 && max == 255 && std::fgetc(p) != EOF) {
        std::vector<UInt8> rgb(std::size_t(w) * std::size_t(h) * 3);
        if (std::fread(rgb.data(), 1, rgb.size(), p) == rgb.size()) {
            for (std::size_t i = 0; i < rgb.size(); i += 3)
                pixels.push_back(UInt32(rgb[i]) << 16 | UInt32(rgb[i + 1]) << 8 | rgb[i + 2]);
            *width = w;
            *height = h;
        }
    }
    pclose(p);
    return pixels;
}

class PictureInterchange : public ::testing::TestWithParam<RoundTripCase> {
protected:
    filetest::TempFolder folder;
};

TEST_P(PictureInterchange, ExportedFilesOpenWithTheSamePixelsInImageMagick)
{
    if (!ConvertReadsPict()) GH3_MISSING() << "ImageMagick's convert with a PICT coder is not installed";
    const RoundTripCase c = GetParam();
    const Rect r{0, 0, 5, c.width};
    World w(c.depth, r);
    FillPattern(w, r);
    Pic pic(mac::PictureFromPixMap(w.pm(), &r));
    ASSERT_EQ(mac::SavePictureFile(pic.h, "export"_p, 0, filetest::DirIDOf(folder.path())), mac::noErr);

    // The exported file itself is what other programs open.
    const std::string plain = folder / "export.pct";

    SInt32 width = 0, height = 0;
    std::vector<UInt32> pixels = ConvertPixels(plain, &width, &height);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, 5);
    // ImageMagick widens a 5-bit channel c to c << 3 (not (c << 3) | (c >> 2)
    // as we do), so 16-bit pixels compare by their 5-bit channels.
    for (SInt32 y = 0; y < 5; ++y)
        for (SInt32 x = 0; x < c.width; ++x) {
            UInt32 v = w.Get(x, y), got = pixels[std::size_t(y * c.width + x)];
            if (c.depth == 16) ASSERT_EQ(To16(got), v) << x << "," << y;
            else ASSERT_EQ(got, c.depth == 8 ? w.TableColour(UInt8(v)) : v) << x << "," << y;
        }
}

// ImageMagick decides the form of a 32-bit row from three times the width
// instead of rowBytes (unpacked below 8, a word count from 201), so at widths
// 1, 2 and 63 .. 66 it reads 32-bit pictures otherwise than the documented
// rules do; those widths are left out here.
INSTANTIATE_TEST_SUITE_P(DepthsAndWidths, PictureInterchange,
                         ::testing::Values(RoundTripCase{8, 5}, RoundTripCase{8, 37}, RoundTripCase{8, 201},
                                           RoundTripCase{8, 260}, RoundTripCase{16, 3}, RoundTripCase{16, 61},
                                           RoundTripCase{16, 101}, RoundTripCase{16, 130}, RoundTripCase{32, 3},
                                           RoundTripCase{32, 45}, RoundTripCase{32, 62}, RoundTripCase{32, 70}),
                         [](const auto& info) {
                             return "Depth" + std::to_string(info.param.depth) + "Width" +
                                    std::to_string(info.param.width);
                         });

}  // namespace
