#include "engine/gfx/GraphicUtils.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

// ---------------------------------------------------------------------------
// Port and text-settings stacks

class PortStacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(PortStackSize(), 0);
        ASSERT_TRUE(textParamsSTACK.IsEmpty());
        mac::GetGWorld(&savedPort, &savedDevice);
        mac::SetGWorld(&window, windowDevice);
        Rect r{0, 0, 8, 8};
        ASSERT_EQ(mac::NewGWorld(&offscreen, 16, &r, nullptr, nullptr, 0), mac::noErr);
    }
    void TearDown() override
    {
        mac::SetGWorld(savedPort, savedDevice);
        mac::DisposeGWorld(offscreen);
    }

    mac::CGrafPtr savedPort = nullptr;
    mac::GDHandle savedDevice = nullptr;
    mac::OpaqueGrafPtr window{};
    mac::GDevice windowScreen{};
    mac::GDevice* windowScreenMaster = &windowScreen;
    mac::GDHandle windowDevice = &windowScreenMaster;
    mac::GWorldPtr offscreen = nullptr;
};

TEST_F(PortStacks, PopPortRestoresPortAndDeviceExactly)
{
    PushPort();
    EXPECT_EQ(PortStackSize(), 1);
    mac::SetGWorld(offscreen, nullptr);

    mac::OpaqueGrafPtr* oldPort = nullptr;
    mac::GDevice** oldDevice = nullptr;
    ASSERT_TRUE(GetOldPort(&oldPort, &oldDevice));
    EXPECT_EQ(oldPort, &window);
    EXPECT_EQ(oldDevice, windowDevice);
    EXPECT_EQ(PortStackSize(), 1);  // not popped
    ASSERT_TRUE(GetOldPort(&oldPort, nullptr));

    PopPort();
    mac::CGrafPtr port;
    mac::GDHandle device;
    mac::GetGWorld(&port, &device);
    EXPECT_EQ(port, &window);
    EXPECT_EQ(device, windowDevice);
    EXPECT_EQ(PortStackSize(), 0);
}

TEST_F(PortStacks, BracketsNest)
{
    PushPort();
    mac::SetGWorld(offscreen, nullptr);
    PushPort();
    mac::SetGWorld(&window, mac::GetMainDevice());
    PopPort();
    mac::CGrafPtr port;
    mac::GetGWorld(&port, nullptr);
    EXPECT_EQ(port, offscreen);
    EXPECT_EQ(mac::GetGDevice(), mac::GetGWorldDevice(offscreen));
    PopPort();
    mac::GetGWorld(&port, nullptr);
    EXPECT_EQ(port, &window);
}

TEST_F(PortStacks, GetOldPortOnAnEmptyStackLeavesItsArguments)
{
    mac::OpaqueGrafPtr* port = &window;
    mac::GDevice** device = windowDevice;
    EXPECT_FALSE(GetOldPort(&port, &device));
    EXPECT_EQ(port, &window);
    EXPECT_EQ(device, windowDevice);
}

TEST_F(PortStacks, TextParamsBracketRestoresTheSettings)
{
    mac::TextFace(5);
    mac::TextFont(21);
    mac::TextMode(mac::srcCopy);
    mac::TextSize(14);
    PushTextParams();
    DefaultTextParams();
    EXPECT_EQ(GetTextFace(), 0);
    EXPECT_EQ(GetTextFont(), 0);
    EXPECT_EQ(GetTextMode(), mac::srcOr);
    EXPECT_EQ(GetTextSize(), 0);
    PopTextParams();
    EXPECT_EQ(GetTextFace(), 5);
    EXPECT_EQ(GetTextFont(), 21);
    EXPECT_EQ(GetTextMode(), mac::srcCopy);
    EXPECT_EQ(GetTextSize(), 14);
    EXPECT_TRUE(textParamsSTACK.IsEmpty());
}

TEST_F(PortStacks, TextParamsFollowTheCurrentPort)
{
    mac::SetGWorld(offscreen, nullptr);
    mac::TextSize(30);
    PushTextParams();
    mac::SetGWorld(&window, windowDevice);
    PopTextParams();  // applies to the window's port
    EXPECT_EQ(mac::GetPortTextSize(&window), 30);
}

TEST_F(PortStacks, FullCapacityWorks)
{
    for (int i = 0; i < 128; ++i) PushPort();
    EXPECT_EQ(PortStackSize(), 128);
    for (int i = 0; i < 128; ++i) PopPort();
    EXPECT_EQ(PortStackSize(), 0);
    for (int i = 0; i < 32; ++i) PushTextParams();
    for (int i = 0; i < 32; ++i) PopTextParams();
    EXPECT_TRUE(textParamsSTACK.IsEmpty());
}

using PortStacksDeathTest = PortStacks;

TEST_F(PortStacksDeathTest, OverflowAndUnderflowAreFatal)
{
    EXPECT_EXIT(
        {
            for (int i = 0; i < 129; ++i) PushPort();
        },
        ::testing::ExitedWithCode(1), "GWorld stack is full!\n");
    EXPECT_EXIT(PopPort(), ::testing::ExitedWithCode(1), "GWorld stack is empty! \\(PopPort\\(\\)\\)");
    EXPECT_EXIT(
        {
            for (int i = 0; i < 33; ++i) PushTextParams();
        },
        ::testing::ExitedWithCode(1), "Text params stack is full! \\(PushTextParams\\(\\)\\)");
    EXPECT_EXIT(PopTextParams(), ::testing::ExitedWithCode(1), "Text params stack is empty! \\(PopTextParams\\(\\)\\)");
}

// ---------------------------------------------------------------------------
// CalcRectStart

struct Orientation {
    SInt8 turns;
    UInt8 flipH, flipV;
    SInt32 start, column, rewind, row;
    char leftShows, topShows;  // side of the source at the destination's left and top edges: l, r, t, b
};

void PrintTo(const Orientation& o, std::ostream* os)
{
    *os << "turns " << int(o.turns) << (o.flipH ? " flipH" : "") << (o.flipV ? " flipV" : "");
}

// The source side a trimmed edge lost a pixel from.
char TrimmedSide(const Rect& before, const Rect& after)
{
    if (after.left != before.left) return 'l';
    if (after.right != before.right) return 'r';
    if (after.top != before.top) return 't';
    if (after.bottom != before.bottom) return 'b';
    return '?';
}

class CalcRectStartOrientations : public ::testing::TestWithParam<Orientation> {};

TEST_P(CalcRectStartOrientations, CodesAndTrimmedSides)
{
    const Orientation& o = GetParam();
    // A copy: a 6 x 4 source into a destination of its turned size.
    const Rect src{10, 20, 14, 26};
    const bool odd = o.turns & 1;
    const Rect dst{0, 0, SInt16(odd ? 6 : 4), SInt16(odd ? 4 : 6)};
    SInt32 start, column, rewind, row;
    UInt8 wider = 9, taller = 9;

    Rect s = src;
    CalcRectStart(&s, &dst, &dst, nullptr, o.flipH, o.flipV, o.turns, &start, &column, &rewind, &row, &wider, &taller);
    EXPECT_EQ(s, src);
    EXPECT_EQ(start, o.start);
    EXPECT_EQ(column, o.column);
    EXPECT_EQ(rewind, o.rewind);
    EXPECT_EQ(row, o.row);
    EXPECT_EQ(wider, 0);
    EXPECT_EQ(taller, 0);

    // One column cut from the left edge, then one row from the top edge.
    Rect clip = dst;
    clip.left = 1;
    s = src;
    CalcRectStart(&s, &dst, &clip, nullptr, o.flipH, o.flipV, o.turns, &start, &column, &rewind, &row, &wider, &taller);
    EXPECT_EQ(TrimmedSide(src, s), o.leftShows);
    clip = dst;
    clip.top = 1;
    s = src;
    CalcRectStart(&s, &dst, &clip, nullptr, o.flipH, o.flipV, o.turns, &start, &column, &rewind, &row, &wider, &taller);
    EXPECT_EQ(TrimmedSide(src, s), o.topShows);
}

INSTANTIATE_TEST_SUITE_P(
    All16, CalcRectStartOrientations,
    ::testing::Values(Orientation{0, 0, 0, 0, 0, 0, 0, 'l', 't'}, Orientation{0, 0, 1, 1, 0, 0, 2, 'l', 'b'},
                      Orientation{0, 1, 0, 3, 2, 2, 0, 'r', 't'}, Orientation{0, 1, 1, 2, 2, 2, 2, 'r', 'b'},
                      Orientation{1, 0, 0, 1, 1, 1, 1, 'b', 'l'}, Orientation{1, 0, 1, 2, 1, 1, 3, 'b', 'r'},
                      Orientation{1, 1, 0, 0, 3, 3, 1, 't', 'l'}, Orientation{1, 1, 1, 3, 3, 3, 3, 't', 'r'},
                      Orientation{2, 0, 0, 2, 2, 2, 2, 'r', 'b'}, Orientation{2, 0, 1, 3, 2, 2, 0, 'r', 't'},
                      Orientation{2, 1, 0, 1, 0, 0, 2, 'l', 'b'}, Orientation{2, 1, 1, 0, 0, 0, 0, 'l', 't'},
                      Orientation{3, 0, 0, 3, 3, 3, 3, 't', 'r'}, Orientation{3, 0, 1, 0, 3, 3, 1, 't', 'l'},
                      Orientation{3, 1, 0, 2, 1, 1, 3, 'b', 'r'}, Orientation{3, 1, 1, 1, 1, 1, 1, 'b', 'l'}));

TEST(CalcRectStart, QuarterTurnWithALeftCutTrimsTheSourceBottom)
{
    // A 20 x 10 destination shows a 10 x 20 source turned once; 4 columns cut
    // at the left are the source's 4 bottom rows.
    Rect s{0, 0, 20, 10};
    Rect d{0, 0, 10, 20}, c{0, 4, 10, 20};
    Rect m{3, 3, 13, 23};
    SInt32 start, column, rewind, row;
    UInt8 wider, taller;
    CalcRectStart(&s, &d, &c, &m, 0, 0, 1, &start, &column, &rewind, &row, &wider, &taller);
    EXPECT_EQ(s, (Rect{0, 0, 16, 10}));
    EXPECT_EQ(m, (Rect{3, 7, 13, 23}));  // the mask loses the cut itself
}

TEST(CalcRectStart, BottomCutMovesOnlyTheBottom)
{
    Rect s{5, 5, 25, 15};
    Rect d{0, 0, 20, 10}, c{-10, -10, 13, 30};
    SInt32 start, column, rewind, row;
    UInt8 wider, taller;
    CalcRectStart(&s, &d, &c, nullptr, 0, 0, 0, &start, &column, &rewind, &row, &wider, &taller);
    EXPECT_EQ(s, (Rect{5, 5, 18, 15}));
}

TEST(CalcRectStart, ScaledCutsLoseTheirTruncatedShare)
{
    // 100 source columns over 10 destination columns: 3 cut at the left lose
    // 30 source columns, 2 at the right 20; 7 rows of 40 over 20 cut at the
    // top lose 14 rows. The source is wider and taller than the destination.
    Rect s{0, 0, 40, 100};
    Rect d{0, 0, 20, 10}, c{7, 3, 20, 8};
    Rect m{0, 0, 20, 10};
    SInt32 start, column, rewind, row;
    UInt8 wider, taller;
    CalcRectStart(&s, &d, &c, &m, 0, 0, 0, &start, &column, &rewind, &row, &wider, &taller);
    EXPECT_EQ(s, (Rect{14, 30, 40, 80}));
    EXPECT_EQ(m, (Rect{7, 3, 20, 8}));
    EXPECT_EQ(wider, 1);
    EXPECT_EQ(taller, 1);
    // 3 columns of 30 over 7: 3 x 30 / 7 = 12 (truncated).
    Rect s2{0, 0, 5, 30};
    Rect d2{0, 0, 5, 7}, c2{0, 3, 5, 7};
    CalcRectStart(&s2, &d2, &c2, nullptr, 0, 0, 0, &start, &column, &rewind, &row, &wider, &taller);
    EXPECT_EQ(s2.left, 12);
}

TEST(CalcRectStart, WildRectsDoNotOverflow)
{
    // cut x extent passes 2^31: computed wide, the share stays inside the source.
    Rect s{0, -32000, 1, 32000};
    Rect d{0, -32768, 1, 32767}, c{0, 30000, 1, 32767};
    SInt32 start, column, rewind, row;
    UInt8 wider, taller;
    CalcRectStart(&s, &d, &c, nullptr, 0, 0, 0, &start, &column, &rewind, &row, &wider, &taller);
    EXPECT_EQ(s.left, -32000 + SInt32(SInt64(62768) * 64000 / 65535));
    EXPECT_EQ(s.right, 32000);
}

// ---------------------------------------------------------------------------
// BuildScaleTable

std::vector<SInt32> Table(SInt16 sx, SInt16 dw, SInt16 visLeft, SInt32 step, SInt32* rowErrorStart = nullptr,
                          SInt16 sy = 10, SInt16 dh = 10, UInt8* shrink = nullptr)
{
    std::vector<SInt32> t(dw + 2, 0x55555555);
    Rect src{0, 0, sy, sx}, dst{0, 0, dh, dw}, vis{0, visLeft, dh, dw};
    SInt32 rowError = 0;
    BuildScaleTable(&src, &dst, &vis, 0, step, t.data(), &rowError, shrink);
    if (rowErrorStart) *rowErrorStart = rowError;
    return t;
}

TEST(BuildScaleTable, TwiceAsWideRepeatsEverySourceColumn)
{
    std::vector<SInt32> t = Table(10, 20, 0, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(t[i], 2) << i;
    EXPECT_EQ(t[10], 0);
    EXPECT_EQ(t[11], 0x55555555);  // nothing written past the runs
}

TEST(BuildScaleTable, HalvingAdvancesAfterEachColumn)
{
    SInt32 rowError = 0;
    UInt8 shrink = 0;
    std::vector<SInt32> t = Table(20, 10, 0, 1, &rowError, 20, 10, &shrink);
    EXPECT_EQ(std::vector<SInt32>(t.begin(), t.begin() + 10), (std::vector<SInt32>{3, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(t[10], 0x55555555);
    EXPECT_EQ(rowError, 10);
    EXPECT_EQ(shrink, 1);
    // Step -1 (mirrored): the same advances, negative.
    t = Table(20, 10, 0, -1);
    EXPECT_EQ(std::vector<SInt32>(t.begin(), t.begin() + 10),
              (std::vector<SInt32>{-3, -2, -2, -2, -2, -2, -2, -2, -2, -2}));
    // A tenth: 15 then 10s, in steps of a row.
    t = Table(100, 10, 0, 64);
    EXPECT_EQ(t[0], 15 * 64);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(t[i], 10 * 64);
}

TEST(BuildScaleTable, EqualSizesAreRunsOfOne)
{
    UInt8 shrink = 9;
    std::vector<SInt32> t = Table(7, 7, 0, 1, nullptr, 10, 10, &shrink);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t[i], 1);
    EXPECT_EQ(t[7], 0);
    EXPECT_EQ(shrink, 0);
}

TEST(BuildScaleTable, LeftCutGoesOnFromTheClippedPosition)
{
    // 2x enlargement with 3 columns cut: the error starts at 10 + 5, so the
    // first visible column shows its source pixel only once.
    std::vector<SInt32> t = Table(10, 20, 3, 1);
    EXPECT_EQ(t[0], 1);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(t[i], 2) << i;
    EXPECT_EQ(t[8], 2);
    EXPECT_EQ(t[8 + 1], 0);
    // 100 over 10 with 3 cut: the advances after the first visible column are
    // 15 (to source column 45 from 30) and then 10s.
    t = Table(100, 10, 3, 1);
    EXPECT_EQ(std::vector<SInt32>(t.begin(), t.begin() + 7), (std::vector<SInt32>{15, 10, 10, 10, 10, 10, 10}));
    SInt32 rowError = 0;
    Rect src{0, 0, 40, 4}, dst{0, 0, 20, 4}, vis{7, 0, 20, 4};
    std::vector<SInt32> scratch(8);
    BuildScaleTable(&src, &dst, &vis, 0, 1, scratch.data(), &rowError);
    EXPECT_EQ(rowError, (7 * 40) % 20 + 20);
}

TEST(BuildScaleTable, QuarterTurnsExchangeTheExtents)
{
    std::vector<SInt32> t(12, 0);
    SInt32 rowError = 0;
    Rect src{0, 0, 10, 30}, dst{0, 0, 20, 5};  // turned: 10 across, 30 down
    BuildScaleTable(&src, &dst, nullptr, 1, 1, t.data(), &rowError);
    EXPECT_EQ(t[0], 3);  // 10 over 5: shrink, 5 + 10 passes three source pixels
    EXPECT_EQ(rowError, 15);
}

// Source column shown at every visible column of a row, from the table as a
// scaled worker walks it.
std::vector<SInt32> ShownColumns(SInt32 sx, SInt32 dw, SInt32 cut)
{
    std::vector<SInt32> t(dw + 2, 0);
    Rect src{0, 0, 1, SInt16(sx)}, dst{0, 0, 1, SInt16(dw)}, vis{0, SInt16(cut), 1, SInt16(dw)};
    SInt32 rowError;
    UInt8 shrink = 0;
    BuildScaleTable(&src, &dst, &vis, 0, 1, t.data(), &rowError, &shrink);
    SInt32 s = SInt32(SInt64(cut) * sx / dw);  // the trimmed start
    std::vector<SInt32> shown;
    if (shrink) {
        for (SInt32 i = 0; i < dw - cut; ++i) {
            shown.push_back(s);
            s += t[i];
        }
    } else {
        for (SInt32 k = 0; SInt32(shown.size()) < dw - cut; ++k, ++s) {
            EXPECT_GE(t[k], 1);
            for (SInt32 n = 0; n < t[k]; ++n) shown.push_back(s);
        }
        EXPECT_EQ(SInt32(shown.size()), dw - cut);
    }
    return shown;
}

TEST(BuildScaleTable, ClippedColumnsAfterTheFirstMatchTheUnclippedOnes)
{
    // Every visible column j after the first shows floor((j sx + sx/2) / dw),
    // as without clipping; the first shows the trimmed start. This includes
    // enlargements whose first visible column must pass two source pixels.
    for (SInt32 dw = 1; dw <= 40; ++dw) {
        for (SInt32 sx = 1; sx <= 3 * dw; ++sx) {
            for (SInt32 cut = 0; cut < dw; ++cut) {
                std::vector<SInt32> shown = ShownColumns(sx, dw, cut);
                ASSERT_EQ(shown[0], cut * sx / dw);
                for (SInt32 i = 1; i < SInt32(shown.size()); ++i) {
                    SInt32 j = cut + i;
                    ASSERT_EQ(shown[i], (j * sx + sx / 2) / dw) << sx << " over " << dw << ", cut " << cut;
                    ASSERT_LT(shown[i], sx);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The scale table's life

TEST(ScaleTable, InitGivesAClearedTableOfAtLeast1024Entries)
{
    InitScaleTable();
    ASSERT_NE(scaleTABLE, nullptr);
    ASSERT_GE(scaleTABLESize, 1024);
    EXPECT_EQ(mac::GetPtrSize(reinterpret_cast<Ptr>(scaleTABLE)), scaleTABLESize * 4);
    for (SInt32 i = 0; i < scaleTABLESize; ++i) ASSERT_EQ(scaleTABLE[i], 0);
    DisposeScaleTable();
    EXPECT_EQ(scaleTABLE, nullptr);
    EXPECT_EQ(scaleTABLESize, 0);
    DisposeScaleTable();  // twice is harmless
    InitScaleTable();
}

TEST(ScaleTable, GrowsForWiderPixmapsAndNeverShrinks)
{
    InitScaleTable();
    EnsureScaleTable(3000);
    EXPECT_GE(scaleTABLESize, 3001);
    EXPECT_EQ(mac::GetPtrSize(reinterpret_cast<Ptr>(scaleTABLE)), scaleTABLESize * 4);
    SInt32 size = scaleTABLESize;
    EnsureScaleTable(100);
    EXPECT_EQ(scaleTABLESize, size);
    // A width asked for while there is no table is honoured when it is made.
    DisposeScaleTable();
    EnsureScaleTable(size + 500);
    EXPECT_EQ(scaleTABLE, nullptr);
    InitScaleTable();
    EXPECT_GE(scaleTABLESize, size + 501);
    EXPECT_EQ(mac::GetPtrSize(reinterpret_cast<Ptr>(scaleTABLE)), scaleTABLESize * 4);
}

// A program that scales before (or without) start-up's InitScaleTable draws
// the same picture as one that made the table: the first scaled blit makes it.
TEST(ScaleTable, TheFirstScaledBlitMakesTheTable)
{
    const bool hadTable = scaleTABLE != nullptr;
    mac::PixMapHandle src = nullptr, dst = nullptr;
    const Rect srcBounds{0, 0, 12, 20}, dstBounds{0, 0, 30, 40};
    ASSERT_EQ(CreatePixMap(16, &src, &srcBounds, 1, 0, 1), 0);
    ASSERT_EQ(CreatePixMap(16, &dst, &dstBounds, 1, 0, 1), 0);
    auto pixel = [](mac::PixMapHandle pm, int x, int y) -> UInt16& {
        return reinterpret_cast<UInt16*>((**pm).baseAddr + y * ((**pm).rowBytes & 0x7FFF))[x];
    };
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) pixel(src, x, y) = UInt16((x * 1000 + y * 37 + 5) & 0x7FFE);
    // Half size, then a stretch over a clipped edge.
    auto draw = [&] {
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) pixel(dst, x, y) = 0x1234;
        const Rect half{2, 3, 8, 13}, wide{10, -5, 28, 35};
        ScaleSprite(src, dst, nullptr, &srcBounds, &half, &dstBounds, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
        ScaleSprite(src, dst, nullptr, &srcBounds, &wide, &dstBounds, 0, -1, nullptr, nullptr, 1, 0, 0, nullptr);
        std::vector<UInt16> out;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) out.push_back(pixel(dst, x, y));
        return out;
    };
    DisposeScaleTable();
    const std::vector<UInt16> first = draw();
    EXPECT_NE(scaleTABLE, nullptr);
    DisposeScaleTable();
    InitScaleTable();
    EXPECT_EQ(first, draw());
    EXPECT_EQ(first[2 * 40 + 3], pixel(src, 0, 0));  // drawn at all
    EXPECT_NE(first[20 * 40 + 20], 0x1234);
    if (!hadTable) DisposeScaleTable();
    DestroyPixMap(&src);
    DestroyPixMap(&dst);
}

TEST(ScaleTableDeathTest, AFailedReleaseIsFatal)
{
    EXPECT_EXIT(
        {
            InitScaleTable();
            mac::DisposePtr(reinterpret_cast<Ptr>(scaleTABLE));
            scaleTABLE = reinterpret_cast<SInt32*>(*mac::NewHandleClear(64));  // not a pointer block
            DisposeScaleTable();
        },
        ::testing::ExitedWithCode(1), "DisposePtr\\(\\):  Couldn't dispose the pointer!  File:  HV_GraphicUtils");
}

}  // namespace
