// The shadow table as the 16-bit pixel format encodes the shadow colours, and
// the piece-property hook that recognises shadow and marked pieces.
#include "game/rooms/ShadowTable.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/gfx/PixMaps.h"
#include "engine/rooms/PieceSets.h"
#include "platform/ColorTables.h"
#include "platform/Memory.h"

namespace {

// A 'clut' of the given 16-bit colours (red, green, blue).
mac::CTabHandle Clut(const std::vector<std::array<UInt16, 3>>& colours)
{
    std::vector<UInt8> b = {0, 0, 0, 0, 0, 0, 0, UInt8(colours.size() - 1)};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        b.push_back(0);
        b.push_back(UInt8(i));
        for (UInt16 c : colours[i]) {
            b.push_back(UInt8(c >> 8));
            b.push_back(UInt8(c));
        }
    }
    return mac::ColorTableFromClut(b.data(), static_cast<mac::Size>(b.size()));
}

// The 5-bit channels as a 16-bit component.
UInt16 C(int five)
{
    return UInt16(five << 11 | five << 6 | five << 1 | five >> 4);
}

class ShadowTableTest : public ::testing::Test {
protected:
    ShadowTableTest()
    {
        const Rect r{0, 0, 4, 64};
        CreatePixMap(16, &scratch, &r, 1, 0, 1);
    }
    ~ShadowTableTest() override
    {
        DestroyPixMap(&scratch);
        if (table) mac::DisposePtr(table);
        if (clut) mac::DisposeCTable(clut);
    }
    UInt16 Entry(UInt16 value) const { return reinterpret_cast<const UInt16*>(table)[value]; }

    mac::PixMapHandle scratch = nullptr;
    mac::CTabHandle clut = nullptr;
    Ptr table = nullptr;
};

// Shadow colour i (red i, green 3, blue 31) shades by (i + 1) / 32; every
// other value stands for itself.
TEST_F(ShadowTableTest, ShadowColoursAreMarkedAndOthersPassThrough)
{
    std::vector<std::array<UInt16, 3>> colours;
    for (int i = 0; i < 31; ++i) colours.push_back({C(i), C(3), C(31)});
    clut = Clut(colours);
    ASSERT_NE(clut, nullptr);
    BuildShadowTable(&table, scratch, clut);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(mac::GetPtrSize(table), 65536);
    EXPECT_EQ(Entry(UInt16(0 << 10 | 3 << 5 | 31)), 0x8001);   // 1/32
    EXPECT_EQ(Entry(UInt16(30 << 10 | 3 << 5 | 31)), 0x801F);  // 31/32
    EXPECT_EQ(Entry(UInt16(12 << 10 | 3 << 5 | 31)), 0x800D);
    int marked = 0;
    for (UInt32 v = 0; v < 32768; ++v) {
        if (Entry(UInt16(v)) & 0x8000)
            ++marked;
        else
            EXPECT_EQ(Entry(UInt16(v)), v);
    }
    EXPECT_EQ(marked, 31);
}

// Two colours that encode alike: the later one wins. A short table marks
// only the colours it has.
TEST_F(ShadowTableTest, LaterOfTwoAlikeColoursWinsAndShortTablesMarkWhatTheyHave)
{
    clut = Clut({{C(1), 0, 0}, {C(2), 0, 0}, {C(1), 0, 0}});
    table = mac::NewPtr(16);  // an old table is replaced
    BuildShadowTable(&table, scratch, clut);
    EXPECT_EQ(Entry(1 << 10), 0x8003);
    EXPECT_EQ(Entry(2 << 10), 0x8002);
    int marked = 0;
    for (UInt32 v = 0; v < 32768; ++v) marked += (Entry(UInt16(v)) & 0x8000) != 0;
    EXPECT_EQ(marked, 2);
}

// A piece set of four 4 x 4 pieces on a 16-bit sheet with its alpha.
class PieceProperty : public ::testing::Test {
protected:
    PieceProperty()
    {
        const Rect r{0, 0, 4, 16};
        CreatePixMap(16, &sheet, &r, 1, 0, 1);
        mac::PixMapHandle alpha = nullptr;
        CreatePixMap(8, &alpha, &r, 1, 0, 1);
        FindPixMapInfo(sheet)->alphaPixMap = alpha;  // destroyed with the sheet
        set.pixmap = sheet;
        set.alphaPixmap = GetPixMapAlpha(sheet);
        set.rect.ManualInit(4);
        for (UInt32 i = 0; i < 4; ++i) set.rect[i] = Rect{0, SInt16(4 * i), 4, SInt16(4 * i + 4)};
        saved = shadTABLE;
        shadTABLE = mac::NewPtr(65536);
        auto* t = reinterpret_cast<UInt16*>(shadTABLE);
        for (UInt32 v = 0; v < 32768; ++v) t[v] = UInt16(v);
        t[kShadow] = 0x8004;
    }
    ~PieceProperty() override
    {
        mac::DisposePtr(shadTABLE);
        shadTABLE = saved;
        set.pixmap = set.alphaPixmap = nullptr;
        DestroyPixMap(&sheet);
    }

public:
    // Every pixel of piece p, and its alpha.
    void Fill(UInt32 p, UInt16 pixel, UInt8 alpha)
    {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) Put(p, x, y, pixel, alpha);
    }
    void Put(UInt32 p, int x, int y, UInt16 pixel, UInt8 alpha)
    {
        const mac::PixMap& pm = **sheet;
        reinterpret_cast<UInt16*>(pm.baseAddr + y * (pm.rowBytes & 0x3FFF))[4 * p + x] = pixel;
        const mac::PixMap& am = **set.alphaPixmap;
        reinterpret_cast<UInt8*>(am.baseAddr + y * (am.rowBytes & 0x3FFF))[4 * p + x] = alpha;
    }
    static constexpr UInt16 kShadow = 0x0421;
    mac::PixMapHandle sheet = nullptr;
    PieceSet set;
    Ptr saved = nullptr;
};

TEST_F(PieceProperty, AlphaThenShadowPixelsDecide)
{
    struct Case {
        const char* what;
        void (*paint)(PieceProperty&);
        SInt16 property;
    } const cases[] = {
        {"no alpha of 32", [](PieceProperty& t) { t.Fill(0, 0x1234, 10); }, 7},
        {"some alpha of 32, a white pixel shown whole",
         [](PieceProperty& t) {
             t.Fill(0, 0x1234, 10);
             t.Put(0, 1, 1, 0x7FFF, 32);
         },
         9},
        {"some alpha of 32, no white",
         [](PieceProperty& t) {
             t.Fill(0, 0x1234, 10);
             t.Put(0, 1, 1, 0x1234, 32);
             t.Put(0, 2, 1, 0x7FFF, 31);
         },
         7},
        {"all alpha 32, a shadow pixel, no key colour",
         [](PieceProperty& t) {
             t.Fill(0, 0x1234, 32);
             t.Put(0, 3, 3, kShadow, 32);
         },
         3},
        {"all alpha 32, a shadow pixel and a key-colour pixel",
         [](PieceProperty& t) {
             t.Fill(0, 0x1234, 32);
             t.Put(0, 3, 3, kShadow, 32);
             t.Put(0, 0, 0, 0x7FFF, 32);
         },
         4},
        {"all alpha 32, pixels 1 to 31 are not shadows at 16 bits",
         [](PieceProperty& t) {
             t.Fill(0, 0x1234, 32);
             t.Put(0, 3, 3, 5, 32);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.paint(*this);
        EXPECT_EQ(CalcCustomPieceProp(&set, 0), c.property);
    }
    EXPECT_EQ(CalcCustomPieceProp(&set, 4), -1);  // no such piece
    Fill(0, 0x1234, 10);
    Put(0, 3, 3, kShadow, 10);
    set.alphaPixmap = nullptr;
    EXPECT_EQ(CalcCustomPieceProp(&set, 0), 3);  // without alpha straight to the shadow test
    set.pixmap = nullptr;
    EXPECT_EQ(CalcCustomPieceProp(&set, 0), -1);
}

}  // namespace
