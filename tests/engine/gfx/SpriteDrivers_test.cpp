#include "engine/gfx/SpriteDrivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/Sprites.h"

namespace {

// ---------------------------------------------------------------------------
// Test pixmaps: pixels of one depth in a buffer with a border of `border`
// pixels on every side, outside the pixmap's bounds, for canaries.

template <typename Pixel>
class DriverPixMap {
public:
    DriverPixMap(SInt16 left, SInt16 top, SInt16 width, SInt16 height, SInt16 border = 0)
        : width_(width), height_(height), border_(border), stride_(width + 2 * border),
          store_(std::size_t(stride_) * std::size_t(height + 2 * border))
    {
        pm_.baseAddr = reinterpret_cast<Ptr>(store_.data() + std::size_t(border) * stride_ + border);
        pm_.rowBytes = SInt16(SInt32(stride_ * sizeof(Pixel)) | 0x8000);
        pm_.bounds = Rect{top, left, SInt16(top + height), SInt16(left + width)};
        pm_.pixelSize = SInt16(sizeof(Pixel) * 8);
        pm_.pmTable = nullptr;
        master_ = &pm_;
    }
    DriverPixMap(const DriverPixMap&) = delete;
    DriverPixMap& operator=(const DriverPixMap&) = delete;

    mac::PixMap** H() { return &master_; }
    const Rect& Bounds() const { return pm_.bounds; }
    SInt32 Stride() const { return stride_; }
    SInt32 Width() const { return width_; }
    SInt32 Height() const { return height_; }
    SInt32 Border() const { return border_; }
    // Local coordinates; the border lies at -border .. -1 and width .. width + border - 1.
    Pixel& At(SInt32 x, SInt32 y) { return store_[std::size_t((y + border_) * stride_ + x + border_)]; }
    void* Addr(SInt32 x, SInt32 y) { return &At(x, y); }
    void FillAll(Pixel v) { std::fill(store_.begin(), store_.end(), v); }
    const std::vector<Pixel>& Store() const { return store_; }
    bool InBounds(SInt32 x, SInt32 y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // A rect in the pixmap's own coordinates from local ones.
    Rect Global(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom) const
    {
        return Rect{SInt16(top + pm_.bounds.top), SInt16(left + pm_.bounds.left), SInt16(bottom + pm_.bounds.top),
                    SInt16(right + pm_.bounds.left)};
    }

private:
    SInt32 width_, height_, border_, stride_;
    std::vector<Pixel> store_;
    mac::PixMap pm_{};
    mac::PixMap* master_;
};

class ScaleTableReady : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!scaleTABLE) InitScaleTable();
    }
};
const auto* const kScaleTableReady = ::testing::AddGlobalTestEnvironment(new ScaleTableReady);

// The identity lookup table of a depth (at 32 bits indexed by the 24-bit colour).
template <typename Pixel>
const Pixel* IdentityLookup()
{
    static const std::vector<Pixel> table = [] {
        std::size_t n = sizeof(Pixel) == 1 ? 256 : sizeof(Pixel) == 2 ? 32768 : (std::size_t(1) << 24);
        std::vector<Pixel> t(n);
        for (std::size_t i = 0; i < n; ++i) t[i] = Pixel(i);
        return t;
    }();
    return table.data();
}

// ---------------------------------------------------------------------------
// Recording workers: every slot of a table gets a worker that notes the
// table, its slot and the arguments it was given.

enum TableId {
    kCopy8,
    kCopy16,
    kCopy32,
    kScale8,
    kScale16,
    kScale32,
    kCopyFX8,
    kCopyFX16,
    kCopyFX32,
    kScaleFX8,
    kScaleFX16,
    kScaleFX32,
    kTest16,
    kTestFX16,
    kCopyRGB16,
    kScaleRGB16,
    kTestRGB16,
};

struct Call {
    int table;
    int slot;
    SpriteBlitArgs args;
    SpriteBlitArgsRGB rgb;
    std::vector<SInt32> scale;  // the scale table as the worker found it (visible width + 1 entries)
};
std::vector<Call> calls;

void RecordCall(int table, int slot, const SpriteBlitArgs& a, const SpriteBlitArgsRGB* rgb)
{
    Call c{table, slot, a, rgb ? *rgb : SpriteBlitArgsRGB{}, {}};
    if (scaleTABLE && a.width >= 0) c.scale.assign(scaleTABLE, scaleTABLE + std::min(a.width + 1, scaleTABLESize));
    calls.push_back(c);
}

template <int T, int S>
void RecordPlain(const SpriteBlitArgs& a)
{
    RecordCall(T, S, a, nullptr);
}
template <int T, int S>
void RecordRGB(const SpriteBlitArgs& a, const SpriteBlitArgsRGB& x)
{
    RecordCall(T, S, a, &x);
}
template <int T, std::size_t... S>
std::array<SpriteWorker, kSpriteWorkerSlots> PlainRecorders(std::index_sequence<S...>)
{
    return {{&RecordPlain<T, int(S)>...}};
}
template <int T, std::size_t... S>
std::array<SpriteWorkerRGB, kSpriteWorkerSlots> RGBRecorders(std::index_sequence<S...>)
{
    return {{&RecordRGB<T, int(S)>...}};
}

// Puts recorders into a table for the lifetime of the object.
template <typename W>
class Recording {
public:
    Recording(W (&table)[kSpriteWorkerSlots], const std::array<W, kSpriteWorkerSlots>& with) : table_(table)
    {
        std::copy(table, table + kSpriteWorkerSlots, saved_.begin());
        std::copy(with.begin(), with.end(), table);
    }
    ~Recording() { std::copy(saved_.begin(), saved_.end(), table_); }

private:
    W* table_;
    std::array<W, kSpriteWorkerSlots> saved_;
};

template <int T>
Recording<SpriteWorker> RecordTable(SpriteWorker (&table)[kSpriteWorkerSlots])
{
    return Recording<SpriteWorker>(table, PlainRecorders<T>(std::make_index_sequence<kSpriteWorkerSlots>{}));
}
template <int T>
Recording<SpriteWorkerRGB> RecordTable(SpriteWorkerRGB (&table)[kSpriteWorkerSlots])
{
    return Recording<SpriteWorkerRGB>(table, RGBRecorders<T>(std::make_index_sequence<kSpriteWorkerSlots>{}));
}

// Every table recording at once.
class RecordingDrivers : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        FillScaleSentinel();
    }
    void FillScaleSentinel() { std::fill(scaleTABLE, scaleTABLE + scaleTABLESize, 0x5A5A5A5A); }
    bool ScaleTableUntouched() const
    {
        return std::all_of(scaleTABLE, scaleTABLE + scaleTABLESize, [](SInt32 v) { return v == 0x5A5A5A5A; });
    }

    Recording<SpriteWorker> r0 = RecordTable<kCopy8>(CopySprite8Jump);
    Recording<SpriteWorker> r1 = RecordTable<kCopy16>(CopySprite16Jump);
    Recording<SpriteWorker> r2 = RecordTable<kCopy32>(CopySprite32Jump);
    Recording<SpriteWorker> r3 = RecordTable<kScale8>(ScaleSprite8Jump);
    Recording<SpriteWorker> r4 = RecordTable<kScale16>(ScaleSprite16Jump);
    Recording<SpriteWorker> r5 = RecordTable<kScale32>(ScaleSprite32Jump);
    Recording<SpriteWorker> r6 = RecordTable<kCopyFX8>(CopySpriteFX8Jump);
    Recording<SpriteWorker> r7 = RecordTable<kCopyFX16>(CopySpriteFX16Jump);
    Recording<SpriteWorker> r8 = RecordTable<kCopyFX32>(CopySpriteFX32Jump);
    Recording<SpriteWorker> r9 = RecordTable<kScaleFX8>(ScaleSpriteFX8Jump);
    Recording<SpriteWorker> r10 = RecordTable<kScaleFX16>(ScaleSpriteFX16Jump);
    Recording<SpriteWorker> r11 = RecordTable<kScaleFX32>(ScaleSpriteFX32Jump);
    Recording<SpriteWorker> r12 = RecordTable<kTest16>(TestSprite16Jump);
    Recording<SpriteWorker> r13 = RecordTable<kTestFX16>(TestSpriteFX16Jump);
    Recording<SpriteWorkerRGB> r14 = RecordTable<kCopyRGB16>(CopySpriteRGB16Jump);
    Recording<SpriteWorkerRGB> r15 = RecordTable<kScaleRGB16>(ScaleSpriteRGB16Jump);
    Recording<SpriteWorkerRGB> r16 = RecordTable<kTestRGB16>(TestSpriteRGB16Jump);
};

TEST_F(RecordingDrivers, EntryPointsPickTheDriverByTheDestinationsDepth)
{
    DriverPixMap<UInt8> s8(0, 0, 4, 4), d8(0, 0, 4, 4);
    DriverPixMap<UInt16> s16(0, 0, 4, 4), d16(0, 0, 4, 4);
    DriverPixMap<UInt32> s32(0, 0, 4, 4), d32(0, 0, 4, 4);
    Rect r{0, 0, 4, 4};
    CopySprite(s8.H(), d8.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    CopySprite(s16.H(), d16.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    CopySprite(s32.H(), d32.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    ScaleSprite(s8.H(), d8.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    ScaleSprite(s16.H(), d16.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    ScaleSprite(s32.H(), d32.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    (*d32.H())->pixelSize = 24;  // any other depth goes to the 32-bit driver
    CopySprite(s32.H(), d32.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    (*d32.H())->pixelSize = 32;
    // RGB effects exist only at 16 bits.
    CopySpriteRGB(s8.H(), d8.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                  nullptr);
    CopySpriteRGB(s32.H(), d32.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                  nullptr);
    ScaleSpriteRGB(s8.H(), d8.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                   nullptr);
    ScaleSpriteRGB(s32.H(), d32.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                   nullptr);
    CopySpriteRGB(s16.H(), d16.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                  nullptr);
    ScaleSpriteRGB(s16.H(), d16.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                   nullptr);
    // A null destination is refused rather than read.
    CopySprite(s16.H(), nullptr, nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    ScaleSpriteRGB(s16.H(), nullptr, nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                   nullptr);

    std::vector<int> tables;
    for (const Call& c : calls) tables.push_back(c.table);
    EXPECT_EQ(tables, (std::vector<int>{kCopy8, kCopy16, kCopy32, kScale8, kScale16, kScale32, kCopy32, kCopyRGB16,
                                        kScaleRGB16}));
}

TEST_F(RecordingDrivers, CopyArgumentsPointAtTheVisiblePixels)
{
    DriverPixMap<UInt16> src(100, 50, 8, 6), dst(-10, 20, 40, 30), mask(-10, 20, 40, 30);
    Rect s = src.Global(1, 2, 6, 6);  // 5 x 4
    Rect d = dst.Global(5, 5, 10, 9);
    CopySprite16(src.H(), dst.H(), mask.H(), &s, &d, nullptr, 17, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    ASSERT_EQ(calls.size(), 1u);
    const Call& c = calls[0];
    EXPECT_EQ(c.slot, 1);
    const SpriteBlitArgs& a = c.args;
    EXPECT_EQ(a.mode, 17);
    EXPECT_EQ(a.src, src.Addr(1, 2));
    EXPECT_EQ(a.dst, dst.Addr(5, 5));
    EXPECT_EQ(a.mask, mask.Addr(5, 5));
    EXPECT_EQ(a.colStep, 1);
    EXPECT_EQ(a.srcRow, src.Stride());
    EXPECT_EQ(a.dstRow, dst.Stride());
    EXPECT_EQ(a.maskRow, mask.Stride());
    EXPECT_EQ(a.srcRowSkip, src.Stride() - 5);
    EXPECT_EQ(a.dstEnd, dst.Addr(5, 9));
    EXPECT_EQ(a.width, 5);
    EXPECT_EQ(a.rowCode, 0);
    EXPECT_EQ(a.shrink, 0);
    EXPECT_EQ(a.rowErrorInc, 0);
    EXPECT_EQ(a.rowErrorLimit, 0);
    EXPECT_EQ(a.rowErrorStart, 0);
    EXPECT_EQ(a.lookup, nullptr);
    EXPECT_EQ(a.color, -1);
    EXPECT_EQ(a.trans, nullptr);

    // A quarter turn starts at the source's bottom-left and walks up its column.
    calls.clear();
    Rect d2 = dst.Global(5, 5, 9, 10);
    CopySprite16(src.H(), dst.H(), nullptr, &s, &d2, nullptr, 0, -1, nullptr, nullptr, 0, 0, 1, nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.src, src.Addr(1, 5));
    EXPECT_EQ(calls[0].args.colStep, -src.Stride());
    EXPECT_EQ(calls[0].args.srcRowSkip, src.Stride() * 4 + 1);
    EXPECT_EQ(calls[0].args.rowCode, 1);
    EXPECT_EQ(calls[0].args.mask, nullptr);
}

TEST_F(RecordingDrivers, MaskRectIsTakenInDestinationCoordinates)
{
    DriverPixMap<UInt16> src(0, 0, 32, 32), dst(10, 10, 64, 64), mask(200, 300, 40, 40);
    Rect s{0, 0, 32, 32};
    Rect d{10, 10, 42, 42};
    Rect m{10, 10, 42, 42};
    CopySprite16(src.H(), dst.H(), mask.H(), &s, &d, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, &m);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.mask, mask.Addr(0, 0));  // the mask's own bounds are not consulted
    // Clipped by 3 columns and 2 rows: the mask start moves by the cut.
    calls.clear();
    Rect clip{12, 13, 100, 100};
    CopySprite16(src.H(), dst.H(), mask.H(), &s, &d, &clip, 0, -1, nullptr, nullptr, 0, 0, 0, &m);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.mask, mask.Addr(3, 2));
    EXPECT_EQ(calls[0].args.dst, dst.Addr(3, 2));
    // Without a mask rect the mask lies under the destination's local pixels.
    calls.clear();
    CopySprite16(src.H(), dst.H(), mask.H(), &s, &d, &clip, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    EXPECT_EQ(calls[0].args.mask, mask.Addr(3, 2));
}

// The mask is read only inside its pixmap: a mask rect hanging over its top
// or left edge, or a mask smaller than the drawn part, clips the drawing.
TEST_F(RecordingDrivers, PixelsWhoseMaskLiesOutsideTheMaskAreClippedAway)
{
    DriverPixMap<UInt16> src(0, 0, 32, 32), dst(10, 10, 64, 64), mask(0, 0, 20, 24);
    Rect s{0, 0, 32, 32};
    Rect d{10, 10, 42, 42};
    // In dst's coordinates (10, 10 is local 0, 0): the mask's top-left lies
    // under local (3, 5), 3 columns and 5 rows into the destination rect.
    Rect m{5, 7, 37, 39};
    CopySprite16(src.H(), dst.H(), mask.H(), &s, &d, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, &m);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.mask, mask.Addr(0, 0));
    EXPECT_EQ(calls[0].args.dst, dst.Addr(3, 5));
    EXPECT_EQ(calls[0].args.width, 20);
    EXPECT_EQ((static_cast<Ptr>(calls[0].args.dstEnd) - static_cast<Ptr>(calls[0].args.dst)) /
                  (dst.Stride() * SInt32(sizeof(UInt16))),
              24);
    // Without a mask rect: the mask's 20 x 24 pixels at local 0, 0.
    calls.clear();
    CopySprite16(src.H(), dst.H(), mask.H(), &s, &d, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.width, 20);
    // A mask rect wholly outside the mask draws nothing.
    calls.clear();
    Rect away{100, 100, 132, 132};
    CopySprite16(src.H(), dst.H(), mask.H(), &s, &d, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, &away);
    EXPECT_TRUE(calls.empty());
}

struct SlotCase {
    int depth;
    bool lookup;
    SInt32 color;
    bool trans;
    bool mask;
    SInt32 mode;
    int slot;
    SInt32 workerMode;
    SInt32 workerColor;
    bool lookupPassed;
    bool transPassed;
};

void PrintTo(const SlotCase& c, std::ostream* os)
{
    *os << c.depth << " bits, mode " << c.mode << ", colour " << c.color << (c.lookup ? ", lookup" : "")
        << (c.trans ? ", trans" : "") << (c.mask ? ", mask" : "");
}

class PlainSlots : public RecordingDrivers, public ::testing::WithParamInterface<SlotCase> {};

// A lookup table whose entry i is i + 100 (8 bits: i + 1), so a folded colour shows.
template <typename Pixel>
std::vector<Pixel> OffsetTable(std::size_t n, Pixel add)
{
    std::vector<Pixel> t(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = Pixel(i + add);
    return t;
}

TEST_P(PlainSlots, FlagsPickTheSlotAndTheColourIsFolded)
{
    const SlotCase& c = GetParam();
    std::vector<UInt8> lut8 = OffsetTable<UInt8>(256, 1);
    std::vector<UInt16> lut16 = OffsetTable<UInt16>(32768, 100);
    std::vector<UInt32> lut32 = OffsetTable<UInt32>(16, 100);  // colours below 16 only
    std::vector<UInt8> trans(65536, 0);
    Rect r{0, 0, 4, 4};
    const void* lookup = nullptr;
    calls.clear();
    if (c.depth == 8) {
        DriverPixMap<UInt8> s(0, 0, 4, 4), d(0, 0, 4, 4), m(0, 0, 4, 4);
        lookup = c.lookup ? lut8.data() : nullptr;
        CopySprite(s.H(), d.H(), c.mask ? m.H() : nullptr, &r, &r, nullptr, c.mode, c.color, lookup,
                   c.trans ? trans.data() : nullptr, 0, 0, 0, nullptr);
    } else if (c.depth == 16) {
        DriverPixMap<UInt16> s(0, 0, 4, 4), d(0, 0, 4, 4), m(0, 0, 4, 4);
        lookup = c.lookup ? lut16.data() : nullptr;
        CopySprite(s.H(), d.H(), c.mask ? m.H() : nullptr, &r, &r, nullptr, c.mode, c.color, lookup,
                   c.trans ? trans.data() : nullptr, 0, 0, 0, nullptr);
    } else {
        DriverPixMap<UInt32> s(0, 0, 4, 4), d(0, 0, 4, 4), m(0, 0, 4, 4);
        lookup = c.lookup ? lut32.data() : nullptr;
        CopySprite(s.H(), d.H(), c.mask ? m.H() : nullptr, &r, &r, nullptr, c.mode, c.color, lookup,
                   c.trans ? trans.data() : nullptr, 0, 0, 0, nullptr);
    }
    ASSERT_EQ(calls.size(), 1u);
    const SpriteBlitArgs& a = calls[0].args;
    EXPECT_EQ(calls[0].slot, c.slot);
    EXPECT_EQ(a.mode, c.workerMode);
    EXPECT_EQ(a.color, c.workerColor);
    EXPECT_EQ(a.lookup, c.lookupPassed ? lookup : nullptr);
    EXPECT_EQ(a.trans != nullptr, c.transPassed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainSlots,
    ::testing::Values(
        // 8 bits: a colour folded through the table drops it; mode 3 becomes 1.
        SlotCase{8, true, 5, false, false, 3, 4, 1, 6, false, false},
        SlotCase{8, true, 5, false, true, 3, 5, 1, 6, false, false},
        SlotCase{8, true, 0x1FE, false, false, 0, 4, 0, 0xFF, false, false},  // 256 entries: the low byte
        SlotCase{8, false, -1, true, false, 1, 2, 1, -1, false, true},
        SlotCase{8, true, -1, true, true, 19, 11, 19, -1, true, true},
        // 16 bits: a table without a colour keeps mode 3; trans is ignored.
        SlotCase{16, true, -1, false, false, 3, 8, 3, -1, true, false},
        SlotCase{16, true, -1, false, true, 3, 9, 3, -1, true, false},
        SlotCase{16, false, -1, true, false, 0, 0, 0, -1, false, false},
        SlotCase{16, false, -1, false, false, 3, 0, 1, -1, false, false},
        SlotCase{16, false, -1, false, true, 19, 1, 17, -1, false, false},
        SlotCase{16, false, 0x1234, false, true, 2, 5, 2, 0x1234, false, false},
        SlotCase{16, true, 0x8005, false, false, 3, 4, 1, 105, false, false},  // bit 15 left out of the index
        // 32 bits: indexed by the 24-bit colour.
        SlotCase{32, true, 0x7F000007, false, false, 3, 4, 1, 107, false, false},
        SlotCase{32, true, -1, true, true, 16, 9, 16, -1, true, false}));

TEST_F(RecordingDrivers, NothingIsCalledWhenNothingIsVisible)
{
    DriverPixMap<UInt16> src(0, 0, 10, 20), dst(0, 0, 50, 50);
    Rect s{0, 0, 20, 10};
    Rect d{5, 5, 25, 15};
    Rect far{100, 100, 120, 110};
    Rect clipAway{0, 30, 50, 50};
    Rect empty{3, 3, 3, 8}, inverted{5, 5, 2, 8};
    Rect wrongSize{5, 5, 25, 16};
    auto copy = [&](mac::PixMap** sp, mac::PixMap** dp, const Rect* sr, const Rect* dr, const Rect* clip) {
        CopySprite16(sp, dp, nullptr, sr, dr, clip, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
        ScaleSprite16(sp, dp, nullptr, sr, dr, clip, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
        ScaleSpriteFX16(sp, dp, nullptr, sr, dr, clip, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
        TestSpriteFX16(sp, dp, nullptr, sr, dr, clip, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
        ScaleSpriteRGB16(sp, dp, nullptr, sr, dr, clip, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr);
    };
    copy(nullptr, dst.H(), &s, &d, nullptr);
    copy(src.H(), nullptr, &s, &d, nullptr);
    copy(src.H(), dst.H(), nullptr, &d, nullptr);
    copy(src.H(), dst.H(), &s, &far, nullptr);
    copy(src.H(), dst.H(), &s, &d, &clipAway);
    copy(src.H(), dst.H(), &empty, &d, nullptr);
    copy(src.H(), dst.H(), &inverted, &d, nullptr);
    Ptr pixels = (*src.H())->baseAddr;
    (*src.H())->baseAddr = nullptr;  // a pixmap without pixels
    copy(src.H(), dst.H(), &s, &d, nullptr);
    (*src.H())->baseAddr = pixels;
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ScaleTableUntouched());

    // A copy needs the turned source's size; a scale does not.
    CopySprite16(src.H(), dst.H(), nullptr, &s, &wrongSize, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    CopySprite16(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, 0, 0, 1, nullptr);
    EXPECT_TRUE(calls.empty());
    Rect turned{5, 5, 15, 25};
    CopySprite16(src.H(), dst.H(), nullptr, &s, &turned, nullptr, 0, -1, nullptr, nullptr, 0, 0, 1, nullptr);
    ScaleSprite16(src.H(), dst.H(), nullptr, &s, &wrongSize, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(RecordingDrivers, AScaledBlitWiderThanTheScaleTableDrawsNothing)
{
    const SInt32 fits = scaleTABLESize - 1;  // a visible width needs width + 1 entries
    DriverPixMap<UInt8> src(0, 0, 4, 1), dst(0, 0, SInt16(fits + 1), 1);
    Rect s{0, 0, 1, 4};
    Rect wide{0, 0, 1, SInt16(fits + 1)};
    ScaleSprite8(src.H(), dst.H(), nullptr, &s, &wide, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ScaleTableUntouched());
    // Clipped to a width that fits, it draws.
    Rect clip{0, 1, 1, SInt16(fits + 1)};
    ScaleSprite8(src.H(), dst.H(), nullptr, &s, &wide, &clip, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.width, fits);
}

TEST_F(RecordingDrivers, ScaledArgumentsCarryTheRowErrorAndTheTable)
{
    DriverPixMap<UInt16> src(0, 0, 10, 30), dst(0, 0, 40, 40);
    Rect s{0, 0, 30, 10};  // 10 wide, 30 high
    Rect d{0, 0, 15, 20};  // 20 wide, 15 high
    ScaleSprite16(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    ASSERT_EQ(calls.size(), 1u);
    const SpriteBlitArgs& a = calls[0].args;
    EXPECT_EQ(a.rowErrorInc, 30);
    EXPECT_EQ(a.rowErrorLimit, 15);
    EXPECT_EQ(a.rowErrorStart, 15);
    EXPECT_EQ(a.shrink, 0);
    EXPECT_EQ(std::vector<SInt32>(calls[0].scale.begin(), calls[0].scale.begin() + 11),
              (std::vector<SInt32>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0}));

    // A quarter turn: the source's width runs down the destination.
    calls.clear();
    ScaleSprite16(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, 1, 0, 1, nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.rowErrorInc, 10);
    EXPECT_EQ(calls[0].args.shrink, 1);  // 30 across into 20
    EXPECT_EQ(calls[0].args.colStep, src.Stride());
    EXPECT_EQ(calls[0].scale[0], 2 * src.Stride());  // advances in column steps

    // The lookup-effect Copy drivers scale too.
    calls.clear();
    std::vector<UInt16> lut(32768);
    CopySpriteFX16(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, lut.data(), nullptr, 0, 0, 0, nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].table, kCopyFX16);
    EXPECT_EQ(calls[0].args.rowErrorLimit, 15);
    EXPECT_EQ(calls[0].scale[0], 2);
}

TEST_F(RecordingDrivers, EffectAndTestDriversUseTheirOwnTables)
{
    DriverPixMap<UInt8> s8(0, 0, 4, 4), d8(0, 0, 8, 8), m8(0, 0, 8, 8);
    DriverPixMap<UInt16> s16(0, 0, 4, 4), d16(0, 0, 8, 8), m16(0, 0, 8, 8);
    DriverPixMap<UInt32> s32(0, 0, 4, 4), d32(0, 0, 8, 8), m32(0, 0, 8, 8);
    std::vector<UInt32> lut(256);
    std::vector<UInt8> trans(65536);
    Rect s{0, 0, 4, 4}, d{0, 0, 8, 8};
    CopySpriteFX8(s8.H(), d8.H(), nullptr, &s, &d, nullptr, 3, -1, lut.data(), trans.data(), 0, 0, 0, nullptr);
    CopySpriteFX16(s16.H(), d16.H(), m16.H(), &s, &d, nullptr, 3, -1, lut.data(), nullptr, 0, 0, 0, nullptr);
    CopySpriteFX32(s32.H(), d32.H(), nullptr, &s, &d, nullptr, 3, -1, lut.data(), nullptr, 0, 0, 0, nullptr);
    ScaleSpriteFX8(s8.H(), d8.H(), m8.H(), &s, &d, nullptr, 3, -1, lut.data(), nullptr, 0, 0, 0, nullptr);
    ScaleSpriteFX16(s16.H(), d16.H(), nullptr, &s, &d, nullptr, 3, -1, lut.data(), nullptr, 0, 0, 0, nullptr);
    ScaleSpriteFX32(s32.H(), d32.H(), m32.H(), &s, &d, nullptr, 3, -1, lut.data(), nullptr, 0, 0, 0, nullptr);
    TestSpriteFX16(s16.H(), d16.H(), m16.H(), &s, &d, nullptr, 2, -1, lut.data(), nullptr, 0, 0, 0, nullptr);
    TestSprite16(s16.H(), d16.H(), m16.H(), &s, &s, nullptr, 3, -1, lut.data(), nullptr, 0, 0, 0, nullptr);
    std::vector<std::pair<int, int>> got;
    for (const Call& c : calls) {
        got.emplace_back(c.table, c.slot);
        EXPECT_EQ(c.args.trans, nullptr);
        EXPECT_EQ(c.args.mode, c.table == kTestFX16 ? 2 : 3);
    }
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{kCopyFX8, 0},
                                                     {kCopyFX16, 1},
                                                     {kCopyFX32, 0},
                                                     {kScaleFX8, 1},
                                                     {kScaleFX16, 0},
                                                     {kScaleFX32, 1},
                                                     {kTestFX16, 1},
                                                     {kTest16, 9}}));

    // The effect workers read the lookup table for every pixel: without one
    // (none given, or dropped for a colour) nothing is drawn.
    calls.clear();
    FillScaleSentinel();
    ScaleSpriteFX16(s16.H(), d16.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    CopySpriteFX8(s8.H(), d8.H(), nullptr, &s, &d, nullptr, 0, 4, lut.data(), nullptr, 0, 0, 0, nullptr);
    TestSpriteFX16(s16.H(), d16.H(), nullptr, &s, &d, nullptr, 2, 0x1234, IdentityLookup<UInt16>(), nullptr, 0, 0, 0,
                   nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ScaleTableUntouched());
}

// ---------------------------------------------------------------------------
// RGB drivers

struct RGBCase {
    bool record;
    UInt16 red, green, blue, alpha;
    SInt32 color;
    int slot;
    UInt32 redFactor, greenFactor, blueFactor;
    UInt32 redAdd, greenAdd, blueAdd;
    UInt32 uniform, packedAdd, opacity;
    SInt32 workerColor;
};

void PrintTo(const RGBCase& c, std::ostream* os)
{
    if (c.record)
        *os << "(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
    else
        *os << "no record";
    *os << ", colour " << c.color;
}

class RGBRecords : public RecordingDrivers, public ::testing::WithParamInterface<RGBCase> {};

TEST_P(RGBRecords, RecordTurnsIntoFactorsAddsAndFlags)
{
    const RGBCase& c = GetParam();
    DriverPixMap<UInt16> src(0, 0, 4, 4), dst(0, 0, 4, 4);
    Rect r{0, 0, 4, 4};
    RGBAColor* rgba = c.record ? TempRGBA(c.red, c.green, c.blue, c.alpha) : nullptr;
    CopySpriteRGB16(src.H(), dst.H(), nullptr, &r, &r, nullptr, 1, c.color, nullptr, rgba, 0, 0, 0, nullptr, nullptr,
                    nullptr);
    ASSERT_EQ(calls.size(), 1u);
    const Call& k = calls[0];
    EXPECT_EQ(k.table, kCopyRGB16);
    EXPECT_EQ(k.slot, c.slot);
    EXPECT_EQ(k.args.color, c.workerColor);
    EXPECT_EQ(k.rgb.alpha, nullptr);
    EXPECT_EQ(k.rgb.redFactor, c.redFactor);
    EXPECT_EQ(k.rgb.greenFactor, c.greenFactor);
    EXPECT_EQ(k.rgb.blueFactor, c.blueFactor);
    EXPECT_EQ(k.rgb.redAdd, c.redAdd);
    EXPECT_EQ(k.rgb.greenAdd, c.greenAdd);
    EXPECT_EQ(k.rgb.blueAdd, c.blueAdd);
    EXPECT_EQ(k.rgb.uniformFactor, c.uniform);
    EXPECT_EQ(k.rgb.packedAdd, c.packedAdd);
    EXPECT_EQ(k.rgb.opacity, c.opacity);
}

INSTANTIATE_TEST_SUITE_P(Records, RGBRecords,
                         ::testing::Values(
                             // No record, or a neutral one: the plain slot.
                             RGBCase{false, 0, 0, 0, 0, -1, 0, 32, 32, 32, 0, 0, 0, 32, 0, 32, -1},
                             RGBCase{true, 32, 32, 32, 32, -1, 0, 32, 32, 32, 0, 0, 0, 32, 0, 32, -1},
                             RGBCase{true, 32, 32, 32, 32, 0x1234, 4, 32, 32, 32, 0, 0, 0, 32, 0, 32, 0x1234},
                             // Bright: one factor for all channels.
                             RGBCase{true, 16, 16, 16, 32, -1, 64, 16, 16, 16, 0, 0, 0, 16, 0, 32, -1},
                             RGBCase{true, 64, 64, 64, 32, -1, 64, 0, 0, 0, 0x3E0, 0x3E0, 0x3E0, 0, 0x03E07C1F, 32, -1},
                             RGBCase{true, 48, 48, 48, 32, -1, 64, 16, 16, 16, 512, 512, 512, 16,
                                     16 * 0x200000u + 16 * 0x400u + 16, 32, -1},
                             // Mapping: the channels differ.
                             RGBCase{true, 24, 40, 24, 32, -1, 32, 24, 24, 24, 0, 256, 0, 32, 0, 32, -1},
                             // Translucency alone.
                             RGBCase{true, 32, 32, 32, 16, -1, 2, 32, 32, 32, 0, 0, 0, 32, 0, 16, -1},
                             // A colour is transformed once and drawn as it is: pure red at half brightness.
                             RGBCase{true, 16, 16, 16, 32, 0x7C00, 4, 32, 32, 32, 0, 0, 0, 32, 0, 32, 0x3C00},
                             // Brightened towards white: c / 2 + 16 per channel (31 -> 31, 0 -> 16), with translucency.
                             RGBCase{true, 48, 48, 48, 8, 0x001F, 6, 32, 32, 32, 512, 512, 512, 32,
                                     16 * 0x200000u + 16 * 0x400u + 16, 8, (16 << 10) | (16 << 5) | 31}));

TEST_F(RecordingDrivers, LookupFoldingComesBeforeTheColourTransform)
{
    DriverPixMap<UInt16> src(0, 0, 4, 4), dst(0, 0, 4, 4), mask(0, 0, 4, 4);
    Rect r{0, 0, 4, 4};
    std::vector<UInt16> lut(32768, 0);
    lut[0x0005] = 0x7C00;
    CopySpriteRGB16(src.H(), dst.H(), mask.H(), &r, &r, nullptr, 3, 0x8005, lut.data(), TempRGBA(16, 16, 16, 32), 0, 0,
                    0, nullptr, nullptr, nullptr);
    CopySpriteRGB16(src.H(), dst.H(), nullptr, &r, &r, nullptr, 3, -1, lut.data(), TempRGBA(16, 16, 16, 32), 0, 0, 0,
                    nullptr, nullptr, nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].slot, 4 + 1);
    EXPECT_EQ(calls[0].args.color, 0x3C00);
    EXPECT_EQ(calls[0].args.mode, 1);
    EXPECT_EQ(calls[0].args.lookup, nullptr);
    EXPECT_EQ(calls[1].slot, 64 + 8);
    EXPECT_EQ(calls[1].args.mode, 3);
    EXPECT_EQ(calls[1].args.lookup, lut.data());
}

TEST_F(RecordingDrivers, AlphaMapIsReadWithTheSourcesStartAndSteps)
{
    DriverPixMap<UInt16> src(40, 60, 12, 10), dst(0, 0, 30, 30);
    DriverPixMap<UInt8> alpha(0, 0, 16, 12);  // its own bounds do not matter without an alpha rect
    Rect s = src.Global(2, 1, 8, 5);        // 6 x 4
    Rect d{0, 0, 4, 6};
    Rect clip{1, 2, 30, 30};  // cuts 2 columns and 1 row
    CopySpriteRGB16(src.H(), dst.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, 1, 0, 0, nullptr, alpha.H(),
                    nullptr);
    ASSERT_EQ(calls.size(), 1u);
    const Call& c = calls[0];
    EXPECT_EQ(c.slot, 16);
    // flipH: the visible part starts at the source's right, less the 2 cut columns.
    EXPECT_EQ(c.args.src, src.Addr(5, 2));
    EXPECT_EQ(c.rgb.alpha, static_cast<UInt8*>(alpha.Addr(5, 2)));
    EXPECT_EQ(c.rgb.alphaColStep, -1);
    EXPECT_EQ(c.rgb.alphaRow, alpha.Stride());
    EXPECT_EQ(c.rgb.alphaRowSkip, 4 + alpha.Stride());  // rewind right - left, advance a row
    EXPECT_EQ(c.args.srcRowSkip, 4 + src.Stride());

    // With an alpha rect of the source's size, the same place of that rect.
    calls.clear();
    Rect a{100, 200, 104, 206};
    (*alpha.H())->bounds = Rect{97, 195, 109, 211};
    CopySpriteRGB16(src.H(), dst.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, 1, 0, 0, nullptr, alpha.H(), &a);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rgb.alpha, static_cast<UInt8*>(alpha.Addr(5 + 3, 1 + 3)));
    // An alpha rect of another size is refused.
    calls.clear();
    Rect wrong{100, 200, 105, 206};
    CopySpriteRGB16(src.H(), dst.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, 1, 0, 0, nullptr, alpha.H(),
                    &wrong);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RecordingDrivers, WithAnAlphaMapTheScaleTableCountsSourcePixels)
{
    DriverPixMap<UInt16> src(0, 0, 20, 4), dst(0, 0, 10, 4);
    DriverPixMap<UInt8> alpha(0, 0, 20, 4);
    Rect s{0, 0, 4, 20}, d{0, 0, 4, 10};
    ScaleSpriteRGB16(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, 1, 0, 0, nullptr, nullptr,
                     nullptr);
    ScaleSpriteRGB16(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, 1, 0, 0, nullptr, alpha.H(),
                     nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args.colStep, -1);
    EXPECT_EQ(calls[0].scale[0], -3);  // in column steps
    EXPECT_EQ(calls[1].scale[0], 3);   // in source pixels
    EXPECT_EQ(calls[1].rgb.alphaColStep, -1);
    EXPECT_EQ(calls[1].args.shrink, 1);
    EXPECT_EQ(calls[1].args.rowErrorInc, 4);
    EXPECT_EQ(calls[1].args.rowErrorLimit, 4);
    EXPECT_EQ(calls[1].args.rowErrorStart, 2);
}

TEST_F(RecordingDrivers, TestRGBDriverIsTheCopyDriverWithItsOwnTable)
{
    DriverPixMap<UInt16> src(0, 0, 4, 4), dst(0, 0, 4, 4);
    Rect r{0, 0, 4, 4}, wide{0, 0, 4, 5};
    TestSpriteRGB16(src.H(), dst.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, TempRGBA(32, 32, 32, 20), 0, 0, 0,
                    nullptr, nullptr, nullptr);
    TestSpriteRGB16(src.H(), dst.H(), nullptr, &r, &wide, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                    nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].table, kTestRGB16);
    EXPECT_EQ(calls[0].slot, 2);
}

TEST(RGBDrivers, AnEmptySlotDrawsNothingAndLeavesTheScaleTable)
{
    DriverPixMap<UInt16> src(0, 0, 4, 4), dst(0, 0, 8, 8);
    Rect s{0, 0, 4, 4}, d{0, 0, 8, 8};
    std::fill(scaleTABLE, scaleTABLE + scaleTABLESize, 0x5A5A5A5A);
    SpriteWorkerRGB saved = ScaleSpriteRGB16Jump[0];
    ScaleSpriteRGB16Jump[0] = nullptr;
    ScaleSpriteRGB16(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                     nullptr);
    ScaleSpriteRGB16Jump[0] = saved;
    EXPECT_TRUE(std::all_of(scaleTABLE, scaleTABLE + scaleTABLESize, [](SInt32 v) { return v == 0x5A5A5A5A; }));
    for (SInt32 y = 0; y < 8; ++y)
        for (SInt32 x = 0; x < 8; ++x) ASSERT_EQ(dst.At(x, y), 0);
}

// ---------------------------------------------------------------------------
// End to end through the real workers

// The source pixel (x, y) that the oriented image shows at (ox, oy): the
// source of w x h turned clockwise `turns` times, then mirrored.
std::pair<SInt32, SInt32> OrientedToSource(SInt32 w, SInt32 h, SInt32 turns, bool flipH, bool flipV, SInt32 ox,
                                           SInt32 oy)
{
    SInt32 ow = (turns & 1) ? h : w, oh = (turns & 1) ? w : h;
    SInt32 x = flipH ? ow - 1 - ox : ox;
    SInt32 y = flipV ? oh - 1 - oy : oy;
    // One clockwise turn shows at (x, y) what the unturned image has at (y, height - 1 - x).
    for (SInt32 r = turns; r > 0; --r) {
        SInt32 prevHeight = ((r - 1) & 1) ? w : h;
        SInt32 nx = y, ny = prevHeight - 1 - x;
        x = nx;
        y = ny;
    }
    return {x, y};
}

// The oriented column (or row) a scaled blit shows at destination column j of
// a full extent of `full` from `extent` source pixels, with `cut` columns
// clipped at that side: the first visible one shows the trimmed start, every
// later one samples at its centre.
SInt32 ScaledIndex(SInt32 j, SInt32 cut, SInt32 extent, SInt32 full)
{
    if (j == cut) return SInt32(SInt64(cut) * extent / full);
    return SInt32((SInt64(j) * extent + extent / 2) / full);
}

template <typename Pixel>
Pixel SourceValue(SInt32 x, SInt32 y)
{
    return Pixel(1 + x + 7 * y);  // unique in small sprites, never a key colour, fits 8 bits below 36 x 36
}

struct Geometry {
    SInt32 srcW, srcH;
    SInt32 dstLeft, dstTop, dstW, dstH;  // destination rect, local to the destination pixmap
    Rect clip;                           // local
    SInt32 turns;
    bool flipH, flipV;
};

// Blits a source of SourceValue pixels into a cleared destination and checks
// every pixel: the reference inside the visible rect, unchanged outside.
template <typename Pixel>
void CheckBlit(bool scaled, const Geometry& g)
{
    const Pixel kBlank = Pixel(0xA5);
    DriverPixMap<Pixel> src(-3, 9, SInt16(g.srcW + 4), SInt16(g.srcH + 4), 2);
    DriverPixMap<Pixel> dst(5, -6, 48, 40, 3);
    src.FillAll(Pixel(0xEE));
    for (SInt32 y = 0; y < g.srcH; ++y)
        for (SInt32 x = 0; x < g.srcW; ++x) src.At(x + 2, y + 2) = SourceValue<Pixel>(x, y);
    dst.FillAll(kBlank);
    Rect s = src.Global(2, 2, 2 + g.srcW, 2 + g.srcH);
    Rect d = dst.Global(g.dstLeft, g.dstTop, g.dstLeft + g.dstW, g.dstTop + g.dstH);
    Rect clip = dst.Global(g.clip.left, g.clip.top, g.clip.right, g.clip.bottom);
    if (scaled)
        ScaleSprite(src.H(), dst.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, g.flipH, g.flipV, SInt8(g.turns),
                    nullptr);
    else
        CopySprite(src.H(), dst.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, g.flipH, g.flipV, SInt8(g.turns),
                   nullptr);

    const SInt32 ow = (g.turns & 1) ? g.srcH : g.srcW, oh = (g.turns & 1) ? g.srcW : g.srcH;
    const SInt32 visLeft = std::max({g.dstLeft, SInt32(g.clip.left), 0});
    const SInt32 visTop = std::max({g.dstTop, SInt32(g.clip.top), 0});
    const SInt32 visRight = std::min({g.dstLeft + g.dstW, SInt32(g.clip.right), dst.Width()});
    const SInt32 visBottom = std::min({g.dstTop + g.dstH, SInt32(g.clip.bottom), dst.Height()});
    for (SInt32 y = -dst.Border(); y < dst.Height() + dst.Border(); ++y) {
        for (SInt32 x = -dst.Border(); x < dst.Width() + dst.Border(); ++x) {
            bool visible = x >= visLeft && x < visRight && y >= visTop && y < visBottom;
            Pixel want = kBlank;
            if (visible) {
                SInt32 j = x - g.dstLeft, i = y - g.dstTop;
                SInt32 ox = scaled ? ScaledIndex(j, visLeft - g.dstLeft, ow, g.dstW) : j;
                SInt32 oy = scaled ? ScaledIndex(i, visTop - g.dstTop, oh, g.dstH) : i;
                auto [sx, sy] = OrientedToSource(g.srcW, g.srcH, g.turns, g.flipH, g.flipV, ox, oy);
                want = SourceValue<Pixel>(sx, sy);
            }
            ASSERT_EQ(dst.At(x, y), want) << (scaled ? "scaled" : "copy") << " turns " << g.turns << " flips "
                                          << g.flipH << g.flipV << " at (" << x << ", " << y << ")";
        }
    }
}

TEST(SpriteBlit, AllSixteenOrientationsMatchTheReferenceRotation)
{
    // An asymmetric, non-square sprite, unclipped and with each side clipped.
    const SInt32 w = 5, h = 3;
    for (SInt32 turns = 0; turns < 4; ++turns) {
        for (int flips = 0; flips < 4; ++flips) {
            bool flipH = flips & 1, flipV = flips & 2;
            SInt32 dw = (turns & 1) ? h : w, dh = (turns & 1) ? w : h;
            const Rect clips[] = {
                Rect{-100, -100, 100, 100},                            // none
                Rect{0, 11, 100, 100},                                 // left 1
                Rect{-100, -100, 100, SInt16(10 + dw - 1)},            // right 1
                Rect{5, -100, 100, 100},                               // top 1
                Rect{-100, -100, SInt16(4 + dh - 1), 100},             // bottom 1
                Rect{5, 11, SInt16(4 + dh - 1), SInt16(10 + dw - 1)},  // all four
            };
            for (const Rect& clip : clips) {
                Geometry g{w, h, 10, 4, dw, dh, clip, turns, flipH, flipV};
                CheckBlit<UInt16>(false, g);
                CheckBlit<UInt8>(false, g);
                CheckBlit<UInt32>(false, g);
                // At equal size the scaled blit is the copy.
                CheckBlit<UInt16>(true, g);
            }
            // Partly outside the destination pixmap.
            Geometry edge{w, h, -2, 38, dw, dh, Rect{-100, -100, 100, 100}, turns, flipH, flipV};
            CheckBlit<UInt16>(false, edge);
        }
    }
}

TEST(SpriteBlit, FlippingBothWaysIsAHalfTurn)
{
    DriverPixMap<UInt16> src(0, 0, 6, 4), a(0, 0, 6, 4), b(0, 0, 6, 4);
    for (SInt32 y = 0; y < 4; ++y)
        for (SInt32 x = 0; x < 6; ++x) src.At(x, y) = SourceValue<UInt16>(x, y);
    Rect r{0, 0, 4, 6};
    CopySprite(src.H(), a.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 1, 1, 0, nullptr);
    CopySprite(src.H(), b.H(), nullptr, &r, &r, nullptr, 0, -1, nullptr, nullptr, 0, 0, 2, nullptr);
    EXPECT_EQ(a.Store(), b.Store());
    EXPECT_EQ(a.At(0, 0), src.At(5, 3));
}

// The source columns a one-row 8-bit scaled blit shows, left to right.
std::vector<SInt32> ScaledColumns(SInt32 srcW, SInt32 dstW, SInt32 cut, UInt8 flipH = 0)
{
    DriverPixMap<UInt8> src(0, 0, SInt16(srcW), 1), dst(0, 0, SInt16(dstW), 1);
    for (SInt32 x = 0; x < srcW; ++x) src.At(x, 0) = UInt8(x + 1);
    Rect s{0, 0, 1, SInt16(srcW)}, d{0, 0, 1, SInt16(dstW)}, clip{0, SInt16(cut), 1, SInt16(dstW)};
    ScaleSprite(src.H(), dst.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, flipH, 0, 0, nullptr);
    std::vector<SInt32> shown;
    for (SInt32 x = cut; x < dstW; ++x) shown.push_back(dst.At(x, 0) - 1);
    return shown;
}

TEST(SpriteBlit, ScaledColumnsSampleAtTheirCentres)
{
    std::vector<SInt32> twice;
    for (SInt32 x = 0; x < 10; ++x) twice.insert(twice.end(), {x, x});
    EXPECT_EQ(ScaledColumns(10, 20, 0), twice);
    EXPECT_EQ(ScaledColumns(20, 10, 0), (std::vector<SInt32>{0, 3, 5, 7, 9, 11, 13, 15, 17, 19}));
    EXPECT_EQ(ScaledColumns(4, 2, 0), (std::vector<SInt32>{0, 3}));
    EXPECT_EQ(ScaledColumns(100, 10, 0), (std::vector<SInt32>{0, 15, 25, 35, 45, 55, 65, 75, 85, 95}));
    // Three columns clipped: the first visible one shows the trimmed start.
    EXPECT_EQ(ScaledColumns(100, 10, 3), (std::vector<SInt32>{30, 45, 55, 65, 75, 85, 95}));
    // Mirrored: the same columns counted from the other side.
    EXPECT_EQ(ScaledColumns(100, 10, 0, 1), (std::vector<SInt32>{99, 84, 74, 64, 54, 44, 34, 24, 14, 4}));
    std::vector<SInt32> tenfold;
    for (SInt32 x = 0; x < 10; ++x) tenfold.insert(tenfold.end(), 10, x);
    EXPECT_EQ(ScaledColumns(10, 100, 0), tenfold);
    // An enlargement whose first visible column passes two source pixels.
    EXPECT_EQ(ScaledColumns(7, 8, 1), (std::vector<SInt32>{0, 2, 3, 3, 4, 5, 6}));
}

TEST(SpriteBlit, ScaledRowsSampleAtTheirCentres)
{
    auto rows = [](SInt32 srcH, SInt32 dstH) {
        DriverPixMap<UInt16> src(0, 0, 1, SInt16(srcH)), dst(0, 0, 1, SInt16(dstH));
        for (SInt32 y = 0; y < srcH; ++y) src.At(0, y) = UInt16(y + 1);
        Rect s{0, 0, SInt16(srcH), 1}, d{0, 0, SInt16(dstH), 1};
        ScaleSprite(src.H(), dst.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
        std::vector<SInt32> shown;
        for (SInt32 y = 0; y < dstH; ++y) shown.push_back(dst.At(0, y) - 1);
        return shown;
    };
    EXPECT_EQ(rows(100, 10), (std::vector<SInt32>{0, 15, 25, 35, 45, 55, 65, 75, 85, 95}));
    EXPECT_EQ(rows(4, 2), (std::vector<SInt32>{0, 3}));
    EXPECT_EQ(rows(20, 10), (std::vector<SInt32>{0, 3, 5, 7, 9, 11, 13, 15, 17, 19}));
    std::vector<SInt32> tenfold;
    for (SInt32 y = 0; y < 10; ++y) tenfold.insert(tenfold.end(), 10, y);
    EXPECT_EQ(rows(10, 100), tenfold);
}

TEST(SpriteBlit, RandomClipsShowWhatTheUnclippedBlitShows)
{
    std::mt19937 rng(1234);
    auto pick = [&](SInt32 lo, SInt32 hi) { return std::uniform_int_distribution<SInt32>(lo, hi)(rng); };
    for (int iter = 0; iter < 400; ++iter) {
        const bool scaled = iter % 2;
        const SInt32 sw = pick(1, 30), sh = pick(1, 30);
        const SInt32 turns = pick(0, 3);
        const bool flipH = pick(0, 1), flipV = pick(0, 1);
        SInt32 dw = (turns & 1) ? sh : sw, dh = (turns & 1) ? sw : sh;
        if (scaled) {
            dw = pick(1, 40);
            dh = pick(1, 40);
        }
        const SInt32 left = pick(-10, 20), top = pick(-10, 20);
        Geometry whole{sw, sh, left, top, dw, dh, Rect{-100, -100, 200, 200}, turns, flipH, flipV};
        const SInt32 cl = pick(left - 2, left + dw), ct = pick(top - 2, top + dh);
        Geometry clipped = whole;
        clipped.clip = Rect{SInt16(ct), SInt16(cl), SInt16(pick(ct, top + dh + 2)), SInt16(pick(cl, left + dw + 2))};
        // Against the reference, both: the unclipped blit shows the samples
        // every column and row takes; the clipped one shows the same samples
        // except in its first visible column and row, which show the trimmed
        // start of the source.
        switch (iter % 3) {
        case 0: CheckBlit<UInt16>(scaled, whole), CheckBlit<UInt16>(scaled, clipped); break;
        case 1: CheckBlit<UInt8>(scaled, whole), CheckBlit<UInt8>(scaled, clipped); break;
        default: CheckBlit<UInt32>(scaled, whole), CheckBlit<UInt32>(scaled, clipped); break;
        }
        if (HasFatalFailure()) return;
    }
}

TEST(SpriteBlit, ClippedEqualsUnclippedAfterTheFirstVisibleRowAndColumn)
{
    // Directly: the same blit with and without a clip, compared pixel by pixel.
    std::mt19937 rng(99);
    auto pick = [&](SInt32 lo, SInt32 hi) { return std::uniform_int_distribution<SInt32>(lo, hi)(rng); };
    for (int iter = 0; iter < 300; ++iter) {
        const bool scaled = iter % 2;
        const SInt32 sw = pick(1, 40), sh = pick(1, 40), turns = pick(0, 3);
        const UInt8 flipH = UInt8(pick(0, 1)), flipV = UInt8(pick(0, 1));
        SInt32 dw = (turns & 1) ? sh : sw, dh = (turns & 1) ? sw : sh;
        if (scaled) dw = pick(1, 60), dh = pick(1, 60);
        DriverPixMap<UInt16> src(0, 0, SInt16(sw), SInt16(sh)), a(0, 0, SInt16(dw), SInt16(dh)),
            b(0, 0, SInt16(dw), SInt16(dh));
        for (SInt32 y = 0; y < sh; ++y)
            for (SInt32 x = 0; x < sw; ++x) src.At(x, y) = UInt16(x * 64 + y);
        Rect s{0, 0, SInt16(sh), SInt16(sw)}, d{0, 0, SInt16(dh), SInt16(dw)};
        Rect clip{SInt16(pick(0, dh - 1)), SInt16(pick(0, dw - 1)), SInt16(dh), SInt16(dw)};
        clip.bottom = SInt16(pick(clip.top + 1, dh));
        clip.right = SInt16(pick(clip.left + 1, dw));
        auto blit = scaled ? &ScaleSprite : &CopySprite;
        blit(src.H(), a.H(), nullptr, &s, &d, nullptr, 0, -1, nullptr, nullptr, flipH, flipV, SInt8(turns), nullptr);
        blit(src.H(), b.H(), nullptr, &s, &d, &clip, 0, -1, nullptr, nullptr, flipH, flipV, SInt8(turns), nullptr);
        for (SInt32 y = 0; y < dh; ++y) {
            for (SInt32 x = 0; x < dw; ++x) {
                bool visible = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                if (!visible) {
                    ASSERT_EQ(b.At(x, y), 0);
                } else if (!scaled || (x > clip.left && y > clip.top)) {
                    ASSERT_EQ(b.At(x, y), a.At(x, y)) << "iteration " << iter << " at " << x << ", " << y;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Canaries: random blits of every kind leave everything outside the visible
// rect alone, never touch the source or the mask, and never show a source
// pixel from outside the source rect.

// The 8-bit translucency table that draws v over anything as v.
const UInt8* PassThroughTrans()
{
    static const std::vector<UInt8> table = [] {
        std::vector<UInt8> t(65536);
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = UInt8(i >> 8);
        return t;
    }();
    return table.data();
}

template <typename Pixel>
Pixel KeyPixel()
{
    return sizeof(Pixel) == 1 ? Pixel(0) : sizeof(Pixel) == 2 ? Pixel(0x7FFF) : Pixel(0x00FFFFFF);
}

using Driver = void (*)(mac::PixMap**, mac::PixMap**, mac::PixMap**, const Rect*, const Rect*, const Rect*, SInt32,
                        SInt32, const void*, const void*, UInt8, UInt8, SInt8, const Rect*);

template <typename Pixel>
void RandomCanaryBlits(std::mt19937& rng, const std::vector<std::pair<Driver, bool>>& drivers, int count)
{
    auto pick = [&](SInt32 lo, SInt32 hi) { return std::uniform_int_distribution<SInt32>(lo, hi)(rng); };
    const Pixel kSentinel = Pixel(0x5B);  // outside the source rect
    const Pixel kCanary = Pixel(0x3C);    // around the destination and the mask
    const Pixel key = KeyPixel<Pixel>();
    // Pixel values of the source and the destination: the key sometimes,
    // never the sentinel (nor at 16 bits with bit 15 set).
    auto value = [&]() {
        if (pick(0, 4) == 0) return key;
        Pixel v;
        do {
            v = Pixel(pick(0, sizeof(Pixel) == 1 ? 255 : 0x7FFF));
        } while (v == kSentinel || v == kCanary);
        return v;
    };
    const SInt32 modes[] = {0, 1, 2, 3, 16, 17, 18, 19, 5, -1};
    for (int iter = 0; iter < count; ++iter) {
        auto [driver, copies] = drivers[std::size_t(pick(0, SInt32(drivers.size()) - 1))];
        const SInt32 sw = pick(1, 24), sh = pick(1, 24), turns = pick(0, 3);
        SInt32 dw = (turns & 1) ? sh : sw, dh = (turns & 1) ? sw : sh;
        if (!copies) dw = pick(1, 50), dh = pick(1, 50);
        DriverPixMap<Pixel> src(SInt16(pick(-50, 50)), SInt16(pick(-50, 50)), SInt16(sw), SInt16(sh), 3);
        DriverPixMap<Pixel> dst(SInt16(pick(-50, 50)), SInt16(pick(-50, 50)), SInt16(pick(1, 40)), SInt16(pick(1, 40)),
                                3);
        src.FillAll(kSentinel);
        for (SInt32 y = 0; y < sh; ++y)
            for (SInt32 x = 0; x < sw; ++x) src.At(x, y) = value();
        dst.FillAll(kCanary);
        for (SInt32 y = 0; y < dst.Height(); ++y)
            for (SInt32 x = 0; x < dst.Width(); ++x) dst.At(x, y) = value();

        const SInt32 dl = pick(-dw, dst.Width()), dt = pick(-dh, dst.Height());
        Rect s = src.Global(0, 0, sw, sh);
        Rect d = dst.Global(dl, dt, dl + dw, dt + dh);
        Rect clip = dst.Global(pick(-5, 20), pick(-5, 20), pick(0, 45), pick(0, 45));
        const bool useClip = pick(0, 2) != 0;

        // The mask: either on the destination's own grid, or a pixmap of the
        // destination rect's size placed by a mask rect.
        const int maskKind = pick(0, 2);
        const bool maskRectGiven = maskKind == 2;
        DriverPixMap<Pixel> mask(0, 0, SInt16(maskRectGiven ? dw : dst.Width()),
                                 SInt16(maskRectGiven ? dh : dst.Height()), 3);
        mask.FillAll(kCanary);
        for (SInt32 y = 0; y < mask.Height(); ++y)
            for (SInt32 x = 0; x < mask.Width(); ++x) mask.At(x, y) = pick(0, 1) ? key : Pixel(1);
        Rect maskRect = dst.Global(0, 0, dw, dh);
        const SInt32 mode = modes[pick(0, 9)];
        const SInt32 color = pick(0, 3) == 0 ? SInt32(value()) : -1;
        const void* lookup = pick(0, 1) ? IdentityLookup<Pixel>() : nullptr;
        const void* trans = sizeof(Pixel) == 1 && pick(0, 2) == 0 ? PassThroughTrans() : nullptr;
        const UInt8 flipH = UInt8(pick(0, 1)), flipV = UInt8(pick(0, 1));

        const std::vector<Pixel> srcBefore = src.Store(), maskBefore = mask.Store(), dstBefore = dst.Store();
        driver(src.H(), dst.H(), maskKind ? mask.H() : nullptr, &s, &d, useClip ? &clip : nullptr, mode, color, lookup,
               trans, flipH, flipV, SInt8(turns), maskRectGiven ? &maskRect : nullptr);

        ASSERT_EQ(src.Store(), srcBefore) << "iteration " << iter;
        ASSERT_EQ(mask.Store(), maskBefore) << "iteration " << iter;
        Rect vis = dst.Global(0, 0, dst.Width(), dst.Height());
        mac::SectRect(&vis, &d, &vis);
        if (useClip) mac::SectRect(&vis, &clip, &vis);
        for (SInt32 y = -3; y < dst.Height() + 3; ++y) {
            for (SInt32 x = -3; x < dst.Width() + 3; ++x) {
                const SInt32 gx = x + dst.Bounds().left, gy = y + dst.Bounds().top;
                const bool visible = gx >= vis.left && gx < vis.right && gy >= vis.top && gy < vis.bottom;
                const Pixel now = dst.At(x, y);
                const Pixel before = dstBefore[std::size_t((y + 3) * dst.Stride() + x + 3)];
                if (!visible) {
                    ASSERT_EQ(now, before) << "iteration " << iter << " wrote outside at " << x << ", " << y;
                }
                ASSERT_NE(now != before && now == kSentinel, true)
                    << "iteration " << iter << " read outside the source";
            }
        }
    }
}

TEST(SpriteBlit, CanariesSurviveRandomBlitsOfEveryKind)
{
    std::mt19937 rng(20240611);
    RandomCanaryBlits<UInt8>(
        rng, {{&CopySprite, true}, {&ScaleSprite, false}, {&CopySpriteFX8, false}, {&ScaleSpriteFX8, false}}, 600);
    RandomCanaryBlits<UInt16>(rng,
                              {{&CopySprite, true},
                               {&ScaleSprite, false},
                               {&CopySpriteFX16, false},
                               {&ScaleSpriteFX16, false},
                               {&TestSprite16, true},
                               {&TestSpriteFX16, false}},
                              900);
    RandomCanaryBlits<UInt32>(
        rng, {{&CopySprite, true}, {&ScaleSprite, false}, {&CopySpriteFX32, false}, {&ScaleSpriteFX32, false}}, 600);
}

TEST(SpriteBlit, MaskIsReadUnderEachVisiblePixel)
{
    // Mode 0 with a mask: a visible pixel changes exactly where its mask
    // pixel is the key (mode 16: where it is not), scaled or not, clipped or not.
    std::mt19937 rng(7);
    auto pick = [&](SInt32 lo, SInt32 hi) { return std::uniform_int_distribution<SInt32>(lo, hi)(rng); };
    for (int iter = 0; iter < 200; ++iter) {
        const bool scaled = iter % 2, inverted = (iter / 2) % 2, withRect = (iter / 4) % 2;
        const SInt32 sw = pick(1, 20), sh = pick(1, 20), turns = pick(0, 3);
        SInt32 dw = (turns & 1) ? sh : sw, dh = (turns & 1) ? sw : sh;
        if (scaled) dw = pick(1, 30), dh = pick(1, 30);
        DriverPixMap<UInt16> src(0, 0, SInt16(sw), SInt16(sh)), dst(4, 4, 30, 30), mask(0, 0, 30, 30);
        src.FillAll(0x0100);  // never the key, never the destination's value
        const SInt32 dl = pick(-5, 20), dt = pick(-5, 20);
        for (SInt32 y = 0; y < 30; ++y)
            for (SInt32 x = 0; x < 30; ++x) mask.At(x, y) = pick(0, 1) ? 0x7FFF : 0x0001;
        Rect s{0, 0, SInt16(sh), SInt16(sw)};
        Rect d = dst.Global(dl, dt, dl + dw, dt + dh);
        Rect clip = dst.Global(pick(0, 10), pick(0, 10), 30, 30);
        // With a mask rect, the mask's local (0, 0) lies under the destination rect's top-left.
        Rect maskRect = dst.Global(0, 0, dw, dh);
        auto blit = scaled ? &ScaleSprite : &CopySprite;
        blit(src.H(), dst.H(), mask.H(), &s, &d, &clip, inverted ? 16 : 0, -1, nullptr, nullptr, 0, 0, SInt8(turns),
             withRect ? &maskRect : nullptr);
        for (SInt32 y = 0; y < 30; ++y) {
            for (SInt32 x = 0; x < 30; ++x) {
                const SInt32 gx = x + 4, gy = y + 4;
                const bool visible = gx >= std::max(d.left, clip.left) && gx < d.right &&
                                     gy >= std::max(d.top, clip.top) && gy < d.bottom;
                if (!visible) {
                    ASSERT_EQ(dst.At(x, y), 0);
                    continue;
                }
                const UInt16 m = withRect ? mask.At(x - dl, y - dt) : mask.At(x, y);
                const bool drawn = inverted ? m != 0x7FFF : m == 0x7FFF;
                ASSERT_EQ(dst.At(x, y), drawn ? 0x0100 : 0) << "iteration " << iter << " at " << x << ", " << y;
            }
        }
    }
}

TEST(SpriteBlit, TestDriversDrawLikeTheirPlainTwins)
{
    std::mt19937 rng(5);
    auto pick = [&](SInt32 lo, SInt32 hi) { return std::uniform_int_distribution<SInt32>(lo, hi)(rng); };
    for (int iter = 0; iter < 100; ++iter) {
        const SInt32 mode = pick(0, 3);
        const bool withLookup = pick(0, 1), withMask = pick(0, 1);
        const SInt32 color = pick(0, 2) == 0 ? pick(0, 0x7FFF) : -1;
        DriverPixMap<UInt16> src(0, 0, 12, 9), mask(0, 0, 20, 20), a(0, 0, 20, 20), b(0, 0, 20, 20);
        for (SInt32 y = 0; y < 9; ++y)
            for (SInt32 x = 0; x < 12; ++x) src.At(x, y) = pick(0, 3) ? UInt16(pick(0, 0x7FFF)) : 0x7FFF;
        for (SInt32 y = 0; y < 20; ++y)
            for (SInt32 x = 0; x < 20; ++x) {
                a.At(x, y) = b.At(x, y) = pick(0, 3) ? UInt16(pick(0, 0x7FFF)) : 0x7FFF;
                mask.At(x, y) = pick(0, 1) ? 0x7FFF : 0;
            }
        Rect s{0, 0, 9, 12}, d{3, 2, 12, 14}, clip{4, 0, 20, 13};
        const void* lookup = withLookup ? IdentityLookup<UInt16>() : nullptr;
        mac::PixMap** m = withMask ? mask.H() : nullptr;
        const UInt8 flipH = UInt8(pick(0, 1));
        CopySprite16(src.H(), a.H(), m, &s, &d, &clip, mode, color, lookup, nullptr, flipH, 0, 0, nullptr);
        TestSprite16(src.H(), b.H(), m, &s, &d, &clip, mode, color, lookup, nullptr, flipH, 0, 0, nullptr);
        ASSERT_EQ(a.Store(), b.Store()) << "iteration " << iter;
    }
    // Through an identity shadow table the shadow driver draws what a plain
    // scaled blit draws in modes 0 to 2.
    for (SInt32 mode = 0; mode < 3; ++mode) {
        DriverPixMap<UInt16> src(0, 0, 7, 5), a(0, 0, 20, 20), b(0, 0, 20, 20);
        for (SInt32 y = 0; y < 5; ++y)
            for (SInt32 x = 0; x < 7; ++x) src.At(x, y) = UInt16((x + y) % 3 ? x * 32 + y : 0x7FFF);
        for (SInt32 i = 0; i < 20; ++i) a.At(i, i) = b.At(i, i) = 0x7FFF;
        Rect s{0, 0, 5, 7}, d{1, 2, 17, 13};
        ScaleSprite16(src.H(), a.H(), nullptr, &s, &d, nullptr, mode, -1, nullptr, nullptr, 1, 0, 1, nullptr);
        TestSpriteFX16(src.H(), b.H(), nullptr, &s, &d, nullptr, mode, -1, IdentityLookup<UInt16>(), nullptr, 1, 0, 1,
                       nullptr);
        EXPECT_EQ(a.Store(), b.Store()) << "mode " << mode;
    }
}

// ---------------------------------------------------------------------------
// Source rects from data: frame rects come from data files, so a source rect
// may reach outside its pixmap.

// The destination rect (local) of a blit of a w x h source rect at
// (left, top), local to a pixmap of width x height, onto dstW x dstH pixels at
// (dl, dt), whose pixels show only source pixels inside the pixmap: along each
// axis the oriented indices [a, b) that lie inside become [ceil(a D / n),
// floor(b D / n)). Empty when nothing lies inside.
Rect InsideImage(const Rect& src, SInt32 width, SInt32 height, SInt32 turns, bool flipH, bool flipV, SInt32 dl,
                 SInt32 dt, SInt32 dstW, SInt32 dstH)
{
    const SInt32 w = src.right - src.left, h = src.bottom - src.top;
    const SInt32 ow = (turns & 1) ? h : w, oh = (turns & 1) ? w : h;
    SInt32 minX = ow, maxX = -1, minY = oh, maxY = -1;
    for (SInt32 oy = 0; oy < oh; ++oy)
        for (SInt32 ox = 0; ox < ow; ++ox) {
            auto [sx, sy] = OrientedToSource(w, h, turns, flipH, flipV, ox, oy);
            const SInt32 x = src.left + sx, y = src.top + sy;
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            minX = std::min(minX, ox), maxX = std::max(maxX, ox);
            minY = std::min(minY, oy), maxY = std::max(maxY, oy);
        }
    if (maxX < 0) return Rect{};
    auto up = [](SInt32 a, SInt32 d, SInt32 n) { return (a * d + n - 1) / n; };
    return Rect{SInt16(dt + up(minY, dstH, oh)), SInt16(dl + up(minX, dstW, ow)), SInt16(dt + (maxY + 1) * dstH / oh),
                SInt16(dl + (maxX + 1) * dstW / ow)};
}

// Nothing outside the source pixmap is read, and the part inside draws where
// the whole rect would draw it: the blit equals one from a larger pixmap
// holding the same pixels, clipped to the destination pixels whose source
// lies wholly inside. For copies and scaled blits in every orientation, and
// for RGB blits, whose alpha map is clipped with the source.
TEST(SpriteBlit, ASourceRectReachingOutsideItsPixmapIsClippedToIt)
{
    constexpr SInt16 kLeft = 20, kTop = 10, kW = 6, kH = 5, kPad = 8;
    constexpr UInt16 kSentinel = 0x7ABC, kBlank = 0x0A5A;
    // The source with a border of sentinels, and the larger pixmap with the
    // same pixels at the same coordinates; alpha maps beside each (the large
    // one's rect at the small one's coordinates is the same rect).
    DriverPixMap<UInt16> small(kLeft, kTop, kW, kH, kPad);
    DriverPixMap<UInt16> large(kLeft - kPad, kTop - kPad, kW + 2 * kPad, kH + 2 * kPad);
    DriverPixMap<UInt8> smallAlpha(0, 0, kW, kH, kPad), largeAlpha(-kPad, -kPad, kW + 2 * kPad, kH + 2 * kPad);
    small.FillAll(kSentinel);
    large.FillAll(0x1111);
    smallAlpha.FillAll(0xEE);
    largeAlpha.FillAll(0x11);
    for (SInt32 y = 0; y < kH; ++y)
        for (SInt32 x = 0; x < kW; ++x) {
            small.At(x, y) = large.At(x + kPad, y + kPad) = SourceValue<UInt16>(x, y);
            smallAlpha.At(x, y) = largeAlpha.At(x + kPad, y + kPad) = UInt8(20 + 37 * x + 11 * y);
        }

    enum class Blit { kCopy, kScale, kCopyRGB, kScaleRGB };
    struct Case {
        Rect r;  // local to the source
        SInt32 turns;
        UInt8 flipH, flipV;
        Blit kind;
        SInt32 dw, dh;
    };
    const Rect rects[] = {
        {0, -3, 5, 4},   // past the left side
        {1, 2, 8, 9},    // past the right side and the bottom
        {-3, -2, 7, 8},  // past every side
        {-4, 1, -1, 5},  // wholly above: nothing
    };
    std::vector<Case> cases;
    for (const Rect& r : rects)
        for (SInt32 turns = 0; turns < 4; ++turns)
            for (int flips = 0; flips < 4; ++flips) {
                const SInt32 w = r.right - r.left, h = r.bottom - r.top;
                const SInt32 ow = (turns & 1) ? h : w, oh = (turns & 1) ? w : h;
                const UInt8 flipH = flips & 1, flipV = (flips >> 1) & 1;
                for (Blit kind : {Blit::kCopy, Blit::kCopyRGB}) cases.push_back({r, turns, flipH, flipV, kind, ow, oh});
                for (Blit kind : {Blit::kScale, Blit::kScaleRGB})
                    for (auto [dw, dh] : {std::pair{2 * ow, 2 * oh}, {2 * ow + 1, oh + 2}, {ow / 2 + 1, oh / 2 + 1}})
                        cases.push_back({r, turns, flipH, flipV, kind, dw, dh});
            }

    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "rect " << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom << " turns "
                     << c.turns << " flips " << int(c.flipH) << int(c.flipV) << " kind " << int(c.kind) << " size "
                     << c.dw << "x" << c.dh);
        const Rect sr = small.Global(c.r.left, c.r.top, c.r.right, c.r.bottom);
        const Rect alphaRect = smallAlpha.Global(c.r.left, c.r.top, c.r.right, c.r.bottom);
        const Rect d{6, 5, SInt16(6 + c.dh), SInt16(5 + c.dw)};
        const Rect inside = InsideImage(c.r, kW, kH, c.turns, c.flipH, c.flipV, 5, 6, c.dw, c.dh);
        auto blit = [&](DriverPixMap<UInt16>& src, DriverPixMap<UInt8>& alpha, DriverPixMap<UInt16>& dst,
                        const Rect* clip) {
            const SInt8 turns = SInt8(c.turns);
            switch (c.kind) {
            case Blit::kCopy:
                CopySprite(src.H(), dst.H(), nullptr, &sr, &d, clip, 0, -1, nullptr, nullptr, c.flipH, c.flipV, turns,
                           nullptr);
                break;
            case Blit::kScale:
                ScaleSprite(src.H(), dst.H(), nullptr, &sr, &d, clip, 0, -1, nullptr, nullptr, c.flipH, c.flipV, turns,
                            nullptr);
                break;
            case Blit::kCopyRGB:
                CopySpriteRGB(src.H(), dst.H(), nullptr, &sr, &d, clip, 0, -1, nullptr, nullptr, c.flipH, c.flipV,
                              turns, nullptr, alpha.H(), nullptr);
                break;
            case Blit::kScaleRGB:
                ScaleSpriteRGB(src.H(), dst.H(), nullptr, &sr, &d, clip, 0, -1, nullptr, nullptr, c.flipH, c.flipV,
                               turns, nullptr, alpha.H(), &alphaRect);
                break;
            }
        };
        DriverPixMap<UInt16> a(0, 0, 40, 40, 2), b(0, 0, 40, 40, 2);
        a.FillAll(kBlank);
        b.FillAll(kBlank);
        blit(small, smallAlpha, a, nullptr);
        blit(large, largeAlpha, b, &inside);
        ASSERT_EQ(a.Store(), b.Store());
        const bool drawn = std::any_of(a.Store().begin(), a.Store().end(), [&](UInt16 v) { return v != kBlank; });
        EXPECT_EQ(drawn, !mac::EmptyRect(&inside));
    }
}

}  // namespace
