#include "engine/gfx/Frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"

namespace {

using Bytes = std::vector<UInt8>;

using filetest::Text;

// ---------------------------------------------------------------------------
// 'layo' bytes, written by hand

struct Align {
    int index;
    SInt16 h, v;
};

struct Record {
    std::string name;
    bool dims = false;
    int size = 0, second = 0, third = 0;
    Rect rect{0, 0, 0, 0};
    std::vector<Align> aligns;
    std::vector<Rect> hotRects{};
    std::vector<Point> hotPoints{};
};

void Put16(Bytes& b, int v)
{
    b.push_back(UInt8((v >> 8) & 0xFF));
    b.push_back(UInt8(v & 0xFF));
}

void PutName(Bytes& b, const std::string& name, int lengthByte = -1)
{
    b.push_back(UInt8(lengthByte >= 0 ? lengthByte : int(name.size())));
    for (int i = 0; i < 31; ++i) b.push_back(i < int(name.size()) ? UInt8(name[i]) : 0);
}

Bytes LayoutBytes(const std::vector<Record>& records, int count = -1)
{
    Bytes b;
    b.push_back(1);          // version
    PutName(b, "Layout");    // layout name
    Put16(b, 0x1234);        // a 16-bit value
    for (int i = 0; i < 7; ++i) b.push_back(0xEE);
    Put16(b, count >= 0 ? count : int(records.size()));
    for (const Record& r : records) {
        PutName(b, r.name);
        b.push_back(r.dims ? 1 : 0);
        if (r.dims) {
            b.push_back(UInt8(r.size));
            b.push_back(UInt8(r.second));
            b.push_back(UInt8(r.third));
        }
        Put16(b, r.rect.top);
        Put16(b, r.rect.left);
        Put16(b, r.rect.bottom);
        Put16(b, r.rect.right);
        b.push_back(UInt8(r.aligns.size()));
        for (const Align& a : r.aligns) {
            b.push_back(UInt8(a.index));
            Put16(b, a.v);
            Put16(b, a.h);
        }
        b.push_back(UInt8(r.hotRects.size()));
        for (const Rect& h : r.hotRects) {
            Put16(b, h.top);
            Put16(b, h.left);
            Put16(b, h.bottom);
            Put16(b, h.right);
        }
        b.push_back(UInt8(r.hotPoints.size()));
        for (const Point& p : r.hotPoints) {
            Put16(b, p.v);
            Put16(b, p.h);
        }
    }
    return b;
}

// A plain record for frame k of an array: rect (k, 10k, k + 20, 10k + 16).
Record Plain(const std::string& name, int k)
{
    Record r;
    r.name = name;
    r.rect = Rect{SInt16(k), SInt16(10 * k), SInt16(k + 20), SInt16(10 * k + 16)};
    return r;
}

Record WithDims(Record r, int size, int second = 0, int third = 0)
{
    r.dims = true;
    r.size = size;
    r.second = second;
    r.third = third;
    return r;
}

bool Untouched(const Frame& f)
{
    return f.frameRect == Rect{0, 0, 0, 0} && f.frameName[0] == 0 && f.HotRectCount() == 1 &&
           f.HotPointCount() == 1 && f.alignPoint.Size() == 8 && f.pixMap == nullptr;
}

// ---------------------------------------------------------------------------
// A small frame list: stand (1), run (4), grid (6, laid out 3 x 2), tail (2).
// run and tail each have one more Frame behind them that is not registered,
// which nothing may write.

class FrameListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        savedList = APPL.frameList;
        savedCount = APPL.frameCount;
        RegisterFrameArray(list, &count, standFRAME, "standFRAME"_p);
        RegisterFrames(list, &count, runStore, 4, "runFRAME"_p);
        RegisterFrameArray(list, &count, gridFRAME, "gridFRAME"_p);
        RegisterFrames(list, &count, tailStore, 2, "tailFRAME"_p);
        APPL.frameList = list;
        APPL.frameCount = &count;
    }
    void TearDown() override
    {
        APPL.frameList = savedList;
        APPL.frameCount = savedCount;
        mac::ReporterSetEcho(true);
    }

    OSErr Read(const Bytes& bytes, mac::PixMapHandle sheet = nullptr)
    {
        // An exact-size copy, so that a read past the end is caught.
        auto* data = new UInt8[bytes.size() ? bytes.size() : 1];
        std::copy(bytes.begin(), bytes.end(), data);
        OSErr err = ReadLayout(data, bytes.size(), "Hero"_p, sheet);
        delete[] data;
        return err;
    }

    // The run array as registered, nothing loaded into it; no reports.
    void FreshRun()
    {
        for (Frame& f : runStore) f = Frame();
        runStore[0].SetArrayName("runFRAME"_p);
        runStore[0].SetArraySize(4);
        runStore[0].SetFrameCount(4);
        mac::ReporterReset();
    }

    void ExpectOneDamageAlert()
    {
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
                  "The layout \"Hero\" is damaged: some of its frames were not loaded.");
    }

    Frame standFRAME[1];
    Frame runStore[5];
    Frame gridFRAME[6];
    Frame tailStore[3];
    Frame* list[8] = {};
    SInt16 count = 0;
    Frame** savedList = nullptr;
    SInt16* savedCount = nullptr;
};

// ---------------------------------------------------------------------------
// Frame

TEST(Frame, StartsWithOneEmptyHotItemAndEightUndefinedAlignPoints)
{
    Frame f;
    EXPECT_EQ(f.HotRectCount(), 1);
    EXPECT_EQ(f.HotPointCount(), 1);
    EXPECT_EQ(f.HotRect(0), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(f.alignPoint.Size(), 8u);
    EXPECT_EQ(Text(f.hotRect.Name()), "hotRect");
    EXPECT_EQ(Text(f.hotPoint.Name()), "hotPoint");
    EXPECT_EQ(Text(f.alignPoint.Name()), "alignPoint");
    EXPECT_EQ(f.pixMap, nullptr);
    EXPECT_EQ(f.alphaPixMap, nullptr);
}

TEST(Frame, QueriesOutsideTheArraysGiveZero)
{
    Frame f;
    f.SetAlignPoint(7, 3, 4);
    EXPECT_EQ(f.AlignPoint(7), (Point{4, 3}));
    for (SInt8 i : {SInt8(8), SInt8(-1), SInt8(127)}) EXPECT_EQ(f.AlignPoint(i), (Point{0, 0})) << int(i);
    EXPECT_EQ(FrameAlignPoint(nullptr, 0), (Point{0, 0}));
    f.SetAlignPoint(8, 1, 1);  // ignored
    f.InitHotRects(0);
    f.InitHotPoints(0);
    EXPECT_EQ(f.HotRectCount(), 0);
    EXPECT_EQ(f.HotRect(0), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(f.HotPoint(0), (Point{0, 0}));
    f.hotItems(2, 3);
    f.setHotRect(1, 1, 2, 3, 4);
    f.setHotPoint(2, 5, 6);
    EXPECT_EQ(f.HotRect(1), (Rect{2, 1, 4, 3}));
    EXPECT_EQ(f.HotPoint(2), (Point{6, 5}));
    EXPECT_EQ(f.HotRect(2), (Rect{0, 0, 0, 0}));
}

TEST(Frame, CopiesOwnTheirArrays)
{
    Frame a;
    a.setFrame(1, 2, 3, 4);
    a.hotItems(2, 1);
    a.setHotRect(1, 5, 6, 7, 8);
    a.SetAlignPoint(2, 9, 10);
    a.SetArrayName("runFRAME"_p);
    a.SetArraySize(4);
    a.SetFrameCount(4);
    Frame b = a;
    Frame c;
    c = a;
    a.setHotRect(1, 0, 0, 0, 0);
    a.SetAlignPoint(2, 0, 0);
    for (const Frame* f : {&b, &c}) {
        EXPECT_EQ(f->frameRect, (Rect{2, 1, 4, 3}));
        EXPECT_EQ(f->HotRect(1), (Rect{6, 5, 8, 7}));
        EXPECT_EQ(f->AlignPoint(2), (Point{10, 9}));
        EXPECT_EQ(Text(f->arrayName), "runFRAME");
        EXPECT_EQ(f->ArraySize(), 4);
        EXPECT_EQ(f->FrameCount(), 4);
        EXPECT_EQ(Text(f->hotRect.Name()), "hotRect");
    }
}

TEST(Frame, MirrorAppendsReflectedHotRectsAndDoublesTheRect)
{
    Frame f;
    f.frameRect = Rect{0, 0, 40, 30};
    f.hotRect[0] = Rect{5, 2, 35, 10};
    f.Mirror(1, 0);
    EXPECT_EQ(f.frameRect, (Rect{0, 0, 40, 60}));
    ASSERT_EQ(f.HotRectCount(), 2);
    EXPECT_EQ(f.HotRect(0), (Rect{5, 2, 35, 10}));
    EXPECT_EQ(f.HotRect(1), (Rect{5, 50, 35, 58}));
    EXPECT_EQ(Text(f.hotRect.Name()), "this->hotRect");

    Frame g;
    g.frameRect = Rect{0, 0, 40, 30};
    g.hotRect[0] = Rect{5, 2, 35, 10};
    g.Mirror(1, 1);
    EXPECT_EQ(g.frameRect, (Rect{0, 0, 80, 60}));
    ASSERT_EQ(g.HotRectCount(), 4);
    EXPECT_EQ(g.HotRect(2), (Rect{45, 2, 75, 10}));
    EXPECT_EQ(g.HotRect(3), (Rect{45, 50, 75, 58}));
}

TEST(Frame, CenterRectToFrameTruncatesTheHalves)
{
    Frame f;
    f.setFrame(0, 0, 5, 7);
    Rect r;
    CenterRectToFrame(&r, 10, 20, &f);
    EXPECT_EQ(r, (Rect{17, 8, 24, 13}));
    EXPECT_EQ(rectW, 5);
    EXPECT_EQ(rectH, 7);
    CenterRectToFrame(&r, -10, 0, &f);
    EXPECT_EQ(r.left, -12);  // -10 - 2
}

TEST_F(FrameListTest, RegistrationNamesAndCountsTheArrays)
{
    EXPECT_EQ(count, 4);
    EXPECT_EQ(list[1], runStore);
    EXPECT_EQ(Text(runStore[0].arrayName), "runFRAME");
    EXPECT_EQ(runStore[0].ArraySize(), 4);
    EXPECT_EQ(runStore[0].FrameCount(), 4);
    EXPECT_EQ(gridFRAME[0].FrameCount(), 6);
}

TEST_F(FrameListTest, GetArrayFrameIndexesTheDimensions)
{
    gridFRAME[0].SetArraySize(4);
    EXPECT_EQ(GetArrayFrame(2, 1, 1, 0), &gridFRAME[5]);  // f + size x i2
    gridFRAME[0].SetArraySize(3);
    gridFRAME[0].arraySize2 = 2;
    EXPECT_EQ(GetArrayFrame(2, 2, 1, 0), &gridFRAME[5]);
    EXPECT_EQ(GetArrayFrame(2, 1, 0, 0), &gridFRAME[1]);
    gridFRAME[0].SetArraySize(2);
    gridFRAME[0].arraySize2 = 1;
    EXPECT_EQ(GetArrayFrame(2, 1, 0, 2), &gridFRAME[5]);  // f + second x size x i3
    EXPECT_EQ(GetArrayFrame(4, 0, 0, 0), nullptr);
    EXPECT_EQ(GetArrayFrame(-1, 0, 0, 0), nullptr);
}

TEST_F(FrameListTest, GetArrayFrameGivesNothingOutsideTheArray)
{
    // The array has six frames, whatever its dimensions claim.
    gridFRAME[0].SetArraySize(4);
    gridFRAME[0].arraySize2 = 3;
    struct Case {
        SInt8 f, i2, i3;
    };
    for (Case c : {Case{6, 0, 0}, Case{51, 0, 0}, Case{-1, 0, 0}, Case{-100, 0, 0}, Case{2, 1, 0}, Case{0, 0, 1},
                   Case{0, -1, 0}, Case{127, 127, 127}, Case{-128, -128, -128}}) {
        SCOPED_TRACE(testing::Message() << int(c.f) << ", " << int(c.i2) << ", " << int(c.i3));
        EXPECT_EQ(GetArrayFrame(2, c.f, c.i2, c.i3), nullptr);
    }
    EXPECT_EQ(GetArrayFrame(2, 5, 0, 0), &gridFRAME[5]);   // the last one
    EXPECT_EQ(GetArrayFrame(2, 5, -1, 0), &gridFRAME[1]);  // a negative index that lands inside
}

// ---------------------------------------------------------------------------
// Reading layouts

TEST_F(FrameListTest, FillsTheArraysFromTheStartArrayOn)
{
    std::vector<Record> recs;
    Record r0 = WithDims(Plain("runFRAME[0]", 0), 4);
    r0.aligns = {{1, 5, 6}, {7, 3, 4}, {1, 8, 9}};  // point 1 named twice: the later one holds
    r0.hotRects = {Rect{1, 2, 3, 4}, Rect{5, 6, 7, 8}};
    r0.hotPoints = {Point{11, 12}};
    recs.push_back(r0);
    Record r1 = Plain("run1", 1);
    r1.hotRects = {};  // no hot rects at all
    recs.push_back(r1);
    recs.push_back(Plain("run2", 2));
    recs.push_back(Plain("run3", 3));
    recs.push_back(WithDims(Plain("grid0", 4), 3, 2));
    for (int k = 1; k < 6; ++k) recs.push_back(Plain("grid" + std::to_string(k), 4 + k));  // no dimensions
    recs.push_back(WithDims(Plain("tail0", 10), 2));
    recs.push_back(Plain("tail1", 11));

    ASSERT_EQ(Read(LayoutBytes(recs)), mac::noErr);
    EXPECT_EQ(mac::ReporterCount(), 0);

    EXPECT_TRUE(Untouched(standFRAME[0]));
    const Frame& run0 = runStore[0];
    EXPECT_EQ(Text(run0.frameName), "runFRAME[0]");
    EXPECT_EQ(Text(run0.arrayName), "runFRAME");
    EXPECT_EQ(run0.frameRect, (Rect{0, 0, 20, 16}));
    EXPECT_EQ(run0.ArraySize(), 4);
    EXPECT_EQ(run0.AlignPoint(1), (Point{9, 8}));
    EXPECT_EQ(run0.AlignPoint(7), (Point{4, 3}));
    EXPECT_EQ(run0.AlignPoint(0), (Point{0, 0}));
    ASSERT_EQ(run0.HotRectCount(), 2);
    EXPECT_EQ(run0.HotRect(1), (Rect{5, 6, 7, 8}));
    ASSERT_EQ(run0.HotPointCount(), 1);
    EXPECT_EQ(run0.HotPoint(0), (Point{11, 12}));

    EXPECT_EQ(runStore[1].HotRectCount(), 0);
    EXPECT_EQ(runStore[1].HotRect(0), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(runStore[3].frameRect, (Rect{3, 30, 23, 46}));
    EXPECT_TRUE(Untouched(runStore[4]));

    EXPECT_EQ(gridFRAME[0].ArraySize(), 3);
    EXPECT_EQ(gridFRAME[0].arraySize2, 2);
    EXPECT_EQ(Text(gridFRAME[5].frameName), "grid5");  // the total of 6 carried over
    EXPECT_EQ(Text(tailStore[0].frameName), "tail0");
    EXPECT_EQ(Text(tailStore[1].frameName), "tail1");
    EXPECT_TRUE(Untouched(tailStore[2]));
    EXPECT_EQ(run0.pixMap, nullptr);
}

TEST_F(FrameListTest, SurplusRecordsOfAnArrayAreSkipped)
{
    // The layout gives run six frames; the program has four.
    std::vector<Record> recs{WithDims(Plain("runFRAME", 0), 6)};
    for (int k = 1; k < 6; ++k) recs.push_back(Plain("run" + std::to_string(k), k));
    recs.push_back(WithDims(Plain("grid0", 9), 6));
    EXPECT_EQ(Read(LayoutBytes(recs)), kBadLayoutErr);
    ExpectOneDamageAlert();
    EXPECT_EQ(Text(runStore[3].frameName), "run3");
    EXPECT_TRUE(Untouched(runStore[4]));
    EXPECT_EQ(runStore[0].ArraySize(), 4);   // never more than the array holds
    EXPECT_EQ(runStore[0].FrameCount(), 4);  // the registered count stays
    EXPECT_EQ(Text(gridFRAME[0].frameName), "grid0");  // the next array still gets its own
}

TEST_F(FrameListTest, NothingIsWrittenPastTheLastRegisteredArray)
{
    std::vector<Record> recs{WithDims(Plain("tailFRAME", 0), 2), Plain("t1", 1), WithDims(Plain("t2", 2), 3),
                             Plain("t3", 3)};
    EXPECT_EQ(Read(LayoutBytes(recs)), kBadLayoutErr);
    ExpectOneDamageAlert();
    EXPECT_EQ(Text(tailStore[1].frameName), "t1");
    EXPECT_TRUE(Untouched(tailStore[2]));
    EXPECT_TRUE(Untouched(standFRAME[0]));
}

TEST_F(FrameListTest, AlignPointIndicesOutsideZeroToSevenAreSkipped)
{
    Record r = WithDims(Plain("standFRAME", 0), 1);
    r.aligns = {{8, 1, 1}, {-1, 2, 2}, {0x80, 3, 3}, {127, 4, 4}, {3, 5, 6}};
    r.hotRects = {Rect{1, 1, 2, 2}};
    EXPECT_EQ(Read(LayoutBytes({r})), kBadLayoutErr);
    ExpectOneDamageAlert();
    const Frame& f = standFRAME[0];
    EXPECT_EQ(f.alignPoint.Size(), 8u);
    for (SInt8 i = 0; i < 8; ++i) EXPECT_EQ(f.AlignPoint(i), i == 3 ? (Point{6, 5}) : (Point{0, 0})) << int(i);
    EXPECT_EQ(f.HotRect(0), (Rect{1, 1, 2, 2}));  // the rest of the record is read in step
    EXPECT_TRUE(Untouched(runStore[0]));
}

TEST_F(FrameListTest, DamagedBytesGiveOneAlertAndKeepWhatWasSound)
{
    const Bytes good = LayoutBytes({WithDims(Plain("runFRAME", 0), 4), Plain("run1", 1), Plain("run2", 2)});
    struct Case {
        const char* what;
        Bytes bytes;
        bool firstApplied;
    };
    std::vector<Case> cases;
    cases.push_back({"header cut short", Bytes(good.begin(), good.begin() + 43), false});
    cases.push_back({"no bytes", Bytes{}, false});
    cases.push_back({"second record cut short", Bytes(good.begin(), good.begin() + 44 + 48 + 20), true});
    cases.push_back({"last byte missing", Bytes(good.begin(), good.end() - 1), true});
    cases.push_back({"more records counted than present",
                     LayoutBytes({WithDims(Plain("runFRAME", 0), 4), Plain("run1", 1)}, 3), true});
    Bytes negative = good;
    negative[42] = 0x80;  // frame count -32768
    cases.push_back({"negative frame count", negative, false});
    Bytes badCount = LayoutBytes({WithDims(Plain("runFRAME", 0), 4), Plain("run1", 1)});
    badCount[badCount.size() - 2] = 0xF0;  // the second record's hot rect count: -16
    cases.push_back({"negative hot rect count", badCount, true});
    Bytes longName = good;
    longName[44 + 47] = 200;  // the second name's length byte (the first record is 47 bytes)
    cases.push_back({"name longer than 31", longName, true});
    Bytes negativeDims = LayoutBytes({WithDims(Plain("runFRAME", 0), -2)});
    cases.push_back({"negative dimension", negativeDims, true});
    cases.push_back({"first record without dimensions", LayoutBytes({Plain("runFRAME", 0)}), true});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        EXPECT_EQ(Read(c.bytes), kBadLayoutErr);
        ExpectOneDamageAlert();
        EXPECT_EQ(runStore[0].frameName[0] != 0, c.firstApplied);
        EXPECT_LE(runStore[0].ArraySize(), 4);
        EXPECT_TRUE(Untouched(runStore[4]));
    }
}

// A frame that cannot be cut from its sheet (past an edge by one, at 32767,
// before the origin, turned inside out; without its sheet, past the largest
// sheet) and an array given a size of 0 are damage: one alert whose detail
// names the record, that frame left as it was, the rest landing in step. A
// rect that reaches the sheet's far corner exactly is sound.
TEST_F(FrameListTest, AFrameOutsideItsSheetOrAnArrayOfSizeZeroIsRefusedByItsRecord)
{
    const Rect bounds{0, 0, 64, 128};
    mac::PixMapHandle sheet = nullptr;
    ASSERT_EQ(CreatePixMap(16, &sheet, &bounds, 1, 0, 1), mac::noErr);
    auto run1 = [](Rect rect) {
        Record r = Plain("run1", 1);
        r.rect = rect;
        return r;
    };
    struct Case {
        const char* what;
        Record first, second;
        bool withSheet;
        const char* detail;  // "": sound
    } const cases[] = {
        {"to the far corner", WithDims(Plain("runFRAME", 0), 4), run1({44, 112, 64, 128}), true, ""},
        {"one past the right", WithDims(Plain("runFRAME", 0), 4), run1({44, 113, 64, 129}), true,
         "The frame \"run1\" lies outside its sheet."},
        {"one past the bottom", WithDims(Plain("runFRAME", 0), 4), run1({45, 112, 65, 128}), true,
         "The frame \"run1\" lies outside its sheet."},
        {"before the origin", WithDims(Plain("runFRAME", 0), 4), run1({0, -1, 20, 15}), true,
         "The frame \"run1\" lies outside its sheet."},
        {"bounds of 32767", WithDims(Plain("runFRAME", 0), 4), run1({0, 0, 32767, 32767}), true,
         "The frame \"run1\" lies outside its sheet."},
        {"bounds of 32767 without its sheet", WithDims(Plain("runFRAME", 0), 4), run1({0, 0, 32767, 32767}), false,
         "The frame \"run1\" lies past the largest sheet."},
        {"the largest sheet without its sheet", WithDims(Plain("runFRAME", 0), 4),
         run1({0, 0, kMaxLayoutSheetSide, kMaxLayoutSheetSide}), false, ""},
        {"inside out", WithDims(Plain("runFRAME", 0), 4), run1({20, 16, 0, 0}), true,
         "The frame \"run1\" is turned inside out."},
        {"an array of size 0", WithDims(Plain("runFRAME", 0), 0), Plain("run1", 1), true,
         "The frame \"runFRAME\" gives its array a size of 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        const bool sound = c.detail[0] == 0;
        EXPECT_EQ(Read(LayoutBytes({c.first, c.second, Plain("run2", 2), Plain("run3", 3)}),
                       c.withSheet ? sheet : nullptr),
                  sound ? mac::noErr : kBadLayoutErr);
        if (sound) {
            EXPECT_EQ(mac::ReporterCount(), 0);
            EXPECT_EQ(runStore[1].frameRect, c.second.rect);
        } else {
            ExpectOneDamageAlert();
            EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), c.detail);
            EXPECT_EQ(runStore[1].frameName[0] != 0, c.second.rect == Plain("run1", 1).rect);
        }
        EXPECT_EQ(runStore[0].ArraySize(), 4) << "an array keeps its size";
        EXPECT_EQ(Text(runStore[2].frameName), "run2");
        EXPECT_EQ(Text(runStore[3].frameName), "run3");
        EXPECT_TRUE(Untouched(runStore[4]));
    }
    DestroyPixMap(&sheet);
}

TEST_F(FrameListTest, NoRecordsIsNotDamage)
{
    EXPECT_EQ(Read(LayoutBytes({})), mac::noErr);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(FrameListTest, AStartArrayNotInTheListIsReportedAndNothingWritten)
{
    for (const char* name : {"walkFRAME[0]", "RUNFRAME", "runFRAMEs"}) {
        SCOPED_TRACE(name);
        mac::ReporterReset();
        std::vector<Record> recs{WithDims(Plain(name, 0), 1), Plain("x", 1)};
        EXPECT_EQ(Read(LayoutBytes(recs)), kBadLayoutErr);
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
                  "LoadLayout() failed.  The starting frame could not be located in frameARRAY.");
        EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), name);
        for (const Frame& f : runStore) EXPECT_TRUE(Untouched(f));
        for (const Frame& f : tailStore) EXPECT_TRUE(Untouched(f));
    }
    // Only registered entries are searched.
    count = 3;
    mac::ReporterReset();
    EXPECT_EQ(Read(LayoutBytes({WithDims(Plain("tailFRAME", 0), 2)})), kBadLayoutErr);
    EXPECT_TRUE(Untouched(tailStore[0]));
}

// ---------------------------------------------------------------------------
// LoadLayout: files in the layouts folder

class LoadLayoutTest : public FrameListTest {
protected:
    void SetUp() override
    {
        FrameListTest::SetUp();
        savedFolder = layoutsFOLD;
        ASSERT_EQ(CreateFolder(&layoutsFOLD, "Layouts"_p, 0, filetest::DirIDOf(folder.path())), mac::noErr);
        openBefore = OpenFileCount();
        stackBefore = FileStackSize();
    }
    void TearDown() override
    {
        EXPECT_EQ(OpenFileCount(), openBefore);
        EXPECT_EQ(FileStackSize(), stackBefore);
        if (sheet) DestroyPixMap(&sheet);
        layoutsFOLD = savedFolder;
        FrameListTest::TearDown();
    }

    // A resource file `file` in the layouts folder holding one 'layo' named `resource`.
    void AddLayoutFile(const std::string& file, const std::string& resource, const Bytes& bytes)
    {
        FileClass f;
        ASSERT_EQ(CreateFile(&f, filetest::P(file), mac::FourCC("GH3a"), mac::FourCC("rsrc"), 0, layoutsFOLD.dirID, 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
        if (!bytes.empty()) {
            Handle h = nullptr;
            ASSERT_EQ(mac::PtrToHand(bytes.data(), &h, mac::Size(bytes.size())), mac::noErr);
            mac::AddResource(h, mac::FourCC("layo"), 128, filetest::P(resource));
            ASSERT_EQ(mac::ResError(), mac::noErr);
            mac::WriteResource(h);
            mac::ReleaseResource(h);
        }
        ASSERT_EQ(CloseFile(&f), mac::noErr);
    }

    filetest::TempFolder folder;
    FileClass savedFolder;
    SInt32 openBefore = 0;
    SInt16 stackBefore = 0;
    mac::PixMapHandle sheet = nullptr;
};

TEST_F(LoadLayoutTest, LoadsTheNamedLayoutWithItsSheet)
{
    Rect r{0, 0, 64, 64};
    mac::PixMapHandle alpha = nullptr;
    ASSERT_EQ(CreatePixMap(16, &sheet, &r, 1, 0, 1), mac::noErr);
    ASSERT_EQ(CreatePixMap(8, &alpha, &r, 1, 0, 1), mac::noErr);
    FindPixMapInfo(sheet)->alphaPixMap = alpha;  // destroyed with the sheet
    Record r0 = WithDims(Plain("runFRAME[0]", 0), 2);
    r0.aligns = {{0, 7, 8}};
    AddLayoutFile("Hero", "Hero", LayoutBytes({r0, Plain("run1", 1)}));

    ASSERT_EQ(LoadLayout("Hero"_p, sheet), mac::noErr);
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_EQ(runStore[0].AlignPoint(0), (Point{8, 7}));
    EXPECT_EQ(runStore[1].frameRect, (Rect{1, 10, 21, 26}));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(runStore[k].pixMap, sheet);
        EXPECT_EQ(runStore[k].alphaPixMap, GetPixMapAlpha(sheet));
        EXPECT_NE(runStore[k].alphaPixMap, nullptr);
    }
    EXPECT_EQ(runStore[2].pixMap, nullptr);
}

TEST_F(LoadLayoutTest, FallsBackToThePlistName)
{
    AddLayoutFile("Hero.plist", "Hero", LayoutBytes({WithDims(Plain("standFRAME", 3), 1)}));
    ASSERT_EQ(LoadLayout("Hero"_p, nullptr), mac::noErr);
    EXPECT_EQ(standFRAME[0].frameRect, (Rect{3, 30, 23, 46}));
}

TEST_F(LoadLayoutTest, MissingFileOrResourceIsAnAlertAndTheError)
{
    EXPECT_NE(LoadLayout("Nowhere"_p, nullptr), mac::noErr);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "The layout file \"Nowhere\" could not be found.");

    AddLayoutFile("Hero", "Other", LayoutBytes({WithDims(Plain("standFRAME", 3), 1)}));
    mac::ReporterReset();
    EXPECT_EQ(LoadLayout("Hero"_p, nullptr), mac::resNotFound);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "The layout resource \"Hero\" could not be loaded.");
    EXPECT_TRUE(Untouched(standFRAME[0]));
}

TEST_F(LoadLayoutTest, ADamagedLayoutResourceIsReportedOnce)
{
    Bytes bytes = LayoutBytes({WithDims(Plain("runFRAME", 0), 4), Plain("run1", 1)});
    bytes.resize(bytes.size() - 3);
    AddLayoutFile("Hero", "Hero", bytes);
    EXPECT_EQ(LoadLayout("Hero"_p, nullptr), kBadLayoutErr);
    ExpectOneDamageAlert();
    EXPECT_EQ(runStore[0].frameRect, (Rect{0, 0, 20, 16}));
}

}  // namespace
