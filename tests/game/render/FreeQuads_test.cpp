// The free quadrilaterals: building, moving and turning a shape with its
// frame's align points; clipping it into a polygon; the rasterisers.
#include "game/render/FreeQuads.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "game/shell/DataFiles.h"
#include "platform/QuickDraw.h"

namespace {

// Whole-degree tables the test controls: cos360 is 256 everywhere and
// sin360[i] = i, so the turn of a corner 256 pixels right of the centre
// lands i pixels below it and tells which entry was read. Exactly 360
// entries: a read past them is a fault under the sanitizer.
class IndexTables {
public:
    IndexTables() : cos_(360, 256), sin_(360)
    {
        for (int i = 0; i < 360; ++i) sin_[std::size_t(i)] = i;
        savedCos_ = cos360;
        savedSin_ = sin360;
        cos360 = cos_.data();
        sin360 = sin_.data();
    }
    ~IndexTables()
    {
        cos360 = savedCos_;
        sin360 = savedSin_;
    }
    // Quarter turn at 90: cos 0, sin 256.
    void SetQuarterTurn()
    {
        cos_[90] = 0;
        sin_[90] = 256;
    }

private:
    std::vector<SInt32> cos_, sin_;
    SInt32* savedCos_{};
    SInt32* savedSin_{};
};

// A shape from (left, top) to (right, bottom) turning about (h, v).
FreeRect Shape(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom, SInt16 h, SInt16 v)
{
    FreeRect r;
    SetFreeRect(r, left, top, right, bottom);
    StartFreeRect(r, h, v);
    return r;
}

TEST(FreeQuadGeometry, ScaleJustUnderOneLosesAPixelAndNaturalSizeDoesNot)
{
    EXPECT_EQ(FreeRect().scale, 0xFFFF);
    const struct {
        SInt32 scale;
        SInt32 offset;
    } cases[] = {{0xFFFF, 99}, {0x10000, 100}, {0, 100}, {0x8000, 50}, {0x20000, 200}};
    for (const auto& c : cases) {
        FreeRect r = Shape(100, 50, 200, 70, 100, 50);
        r.scale = c.scale;
        RotateFreeRect(r, 0.0f);
        EXPECT_EQ(r.corner[1].h - 100, c.offset) << std::hex << c.scale;
        EXPECT_EQ(r.corner[2].v - 50, c.offset * 20 / 100) << std::hex << c.scale;
        IndexTables tables;
        RotateFreeRect(r, SInt16(0));
        EXPECT_EQ(r.corner[1].h - 100, c.offset) << "whole degrees, " << std::hex << c.scale;
    }
}

TEST(FreeQuadGeometry, NaturalSizeAtNoTurnGivesTheMasterCornersAndRoundsDown)
{
    FreeRect r = Shape(-7, 3, 20, 40, 5, 9);
    r.scale = 0x10000;
    r.fixH[0] = -1;  // 1/256 left of pixel 0
    r.fixV[3] = 40 * 256 + 255;
    RotateFreeRect(r, 0.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.corner[i].h, r.fixH[i] >> 8) << i;
        EXPECT_EQ(r.corner[i].v, r.fixV[i] >> 8) << i;
    }
    EXPECT_EQ(r.corner[0].h, -1);
}

TEST(FreeQuadGeometry, PositiveAnglesTurnClockwiseOnScreen)
{
    IndexTables tables;
    tables.SetQuarterTurn();
    FreeRect r = Shape(50, 20, 60, 30, 50, 20);  // centre on corner 0
    r.scale = 0x10000;
    RotateFreeRect(r, SInt16(90));
    EXPECT_EQ(r.corner[1].h, 50);  // 10 right of the centre ...
    EXPECT_EQ(r.corner[1].v, 30);  // ... lands 10 below it
    EXPECT_EQ(r.corner[3].h, 40);  // 10 below lands 10 left
    EXPECT_EQ(r.corner[3].v, 20);
    EXPECT_EQ(r.angle, 90.0f);

    // The float form agrees within a pixel of rounding.
    FreeRect f = Shape(50, 20, 60, 30, 50, 20);
    f.scale = 0x10000;
    RotateFreeRect(f, 90.0f);
    EXPECT_NEAR(f.corner[1].h, 50, 1);
    EXPECT_EQ(f.corner[1].v, 30);
    EXPECT_EQ(f.angle, 90.0f);
}

TEST(FreeQuadGeometry, WholeDegreeAnglesAreTakenModulo360Floored)
{
    IndexTables tables;
    const struct {
        SInt16 degrees;
        SInt32 index;
    } cases[] = {{0, 0}, {359, 359}, {360, 0}, {-1, 359}, {-360, 0}, {-361, 359}, {725, 5}, {32767, 7}, {-32768, 352}};
    for (const auto& c : cases) {
        FreeRect r = Shape(0, 0, 256, 10, 0, 0);
        r.scale = 0x10000;
        RotateFreeRect(r, c.degrees);
        EXPECT_EQ(r.corner[1].v, c.index) << c.degrees;
        EXPECT_EQ(r.angle, float(c.index)) << c.degrees;
    }
}

TEST(FreeQuadGeometry, WholeDegreesWithoutTablesTurnAsTheFloatForm)
{
    SInt32* savedCos = cos360;
    SInt32* savedSin = sin360;
    cos360 = sin360 = nullptr;
    FreeRect a = Shape(10, 10, 90, 40, 30, 20), b = a;
    RotateFreeRect(a, SInt16(-30));
    RotateFreeRect(b, 330.0f);
    cos360 = savedCos;
    sin360 = savedSin;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.corner[i].h, b.corner[i].h) << i;
        EXPECT_EQ(a.corner[i].v, b.corner[i].v) << i;
    }
}

TEST(FreeQuadGeometry, CenterFreeRectHalvesTowardZero)
{
    FreeRect r;
    CenterFreeRect(r, 100, 50, 5, 3);
    EXPECT_EQ(r.corner[0].h, 98);
    EXPECT_EQ(r.corner[0].v, 49);
    EXPECT_EQ(r.corner[2].h, 103);
    EXPECT_EQ(r.corner[2].v, 52);
    EXPECT_EQ(r.fixH[2], 103 * 256);
    EXPECT_EQ(r.polyClip, nullptr);
}

TEST(FreeQuadGeometry, BoundsStayUnrotatedWhileTheVertexBoxFollowsTheTurn)
{
    IndexTables tables;
    tables.SetQuarterTurn();
    FreeRect r = Shape(50, 20, 70, 30, 50, 20);
    r.scale = 0x10000;
    RotateFreeRect(r, SInt16(90));
    const Rect b = r.GetBounds();
    EXPECT_EQ(b.left, 50);
    EXPECT_EQ(b.top, 20);
    EXPECT_EQ(b.right, 70);
    EXPECT_EQ(b.bottom, 30);
    const Rect d = r.GetDrawVertexBounds();
    EXPECT_EQ(d.left, 40);
    EXPECT_EQ(d.top, 20);
    EXPECT_EQ(d.right, 50);   // the largest h itself
    EXPECT_EQ(d.bottom, 40);  // the largest v itself
}

// A frame at (40, 20) in its sheet, 20 x 10, every align point undefined
// but those set.
Frame SheetFrame()
{
    Frame f;
    f.setFrame(40, 20, 60, 30);
    for (SInt8 i = 0; i < Frame::kAlignPoints; ++i) f.SetAlignPoint(i, -1, -1);
    return f;
}

TEST(FreeQuadGeometry, AlignPointsTurnUpToTheCountOfDefinedOnes)
{
    Frame f = SheetFrame();
    f.SetAlignPoint(0, 50, 25);  // the rotation point
    f.SetAlignPoint(2, 58, 22);  // point 1 undefined
    EXPECT_EQ(FrameAlignPointCount(&f), 2);
    EXPECT_EQ(FrameAlignPointCount(nullptr), 0);
    Frame edge = SheetFrame();
    edge.SetAlignPoint(5, -1, 0);  // one coordinate not negative: defined
    EXPECT_EQ(FrameAlignPointCount(&edge), 1);

    IndexTables tables;
    tables.SetQuarterTurn();
    FreeRect r;
    r.scale = 0x10000;
    SetFreeRect(r, 0, 0, 20, 10);
    SetRotationPoint(r, &f, 0);
    EXPECT_EQ(r.centerH, 10 * 256);
    EXPECT_EQ(r.centerV, 5 * 256);
    EXPECT_EQ(r.rotIndex, 0);
    MoveFreeRectTo(r, 200, 100);
    EXPECT_EQ(r.corner[0].h, 190);  // the unrotated shape, moved
    EXPECT_EQ(r.corner[0].v, 95);
    r.alignPt[2] = Point{-7, -7};
    RotateFreeRect(r, SInt16(90));
    EXPECT_EQ(r.alignPt[0].h, 200);
    EXPECT_EQ(r.alignPt[0].v, 100);
    // Point 1 is (-1, -1): 51 left and 26 above the rotation point.
    EXPECT_EQ(r.alignPt[1].h, 200 + 26);
    EXPECT_EQ(r.alignPt[1].v, 100 - 51);
    EXPECT_EQ(r.alignPt[2].h, -7);  // past the count: not turned
    EXPECT_EQ(r.alignPt[2].v, -7);

    // A move keeps the turned points; the drawn corners show the unrotated
    // shape again.
    OffsetFreeRect(r, 5, 5);
    EXPECT_EQ(r.alignPt[0].h, 200);
    MoveFreeRectTo(r, 300, 100);
    EXPECT_EQ(r.corner[0].h, 290);
    EXPECT_EQ(r.corner[2].v, 105);
    EXPECT_EQ(r.alignPt[0].h, 200);
}

TEST(FreeQuadGeometry, HalfScaleTurnsAlignPointsAtTheShapesScale)
{
    Frame f = SheetFrame();
    f.SetAlignPoint(0, 40, 20);
    f.SetAlignPoint(1, 60, 30);
    FreeRect r;
    r.scale = 0x8000;
    SetFreeRect(r, 0, 0, 20, 10);
    SetRotationPoint(r, &f, 0);
    MoveFreeRectTo(r, 100, 100);
    RotateFreeRect(r, 0.0f);
    EXPECT_EQ(r.alignPt[1].h, 110);
    EXPECT_EQ(r.alignPt[1].v, 105);
    EXPECT_EQ(r.corner[2].h, 110);
}

TEST(FreeQuadGeometry, ShapeChangesClearTheClipButTextureChangesDoNot)
{
    const Rect clip = {0, 0, 100, 100};
    const struct {
        const char* name;
        void (*change)(FreeRect&);
        bool clears;
    } cases[] = {
        {"SetFreeRect", [](FreeRect& r) { SetFreeRect(r, 1, 2, 3, 4); }, true},
        {"CenterFreeRect", [](FreeRect& r) { CenterFreeRect(r, 1, 2, 3, 4); }, true},
        {"OffsetFreeRect", [](FreeRect& r) { OffsetFreeRect(r, 1, 1); }, true},
        {"MoveFreeRectTo", [](FreeRect& r) { MoveFreeRectTo(r, 1, 1); }, true},
        {"RotateFreeRect", [](FreeRect& r) { RotateFreeRect(r, 3.0f); }, true},
        {"SetTextureRect", [](FreeRect& r) { SetTextureRect2(r, 1, 2, 3, 4); }, false},
        {"StartFreeRect", [](FreeRect& r) { StartFreeRect(r, 1, 2); }, false},
    };
    for (const auto& c : cases) {
        FreeRect r = Shape(10, 10, 20, 20, 15, 15);
        ClipFreeRect(r, &clip);
        c.change(r);
        EXPECT_EQ(r.polyClip == nullptr, c.clears) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Clipping: the 128 x 84 picture centred on (320, 240), texture 0..128 x
// 0..84 at natural size.

FreeRect Picture()
{
    FreeRect r;
    CenterFreeRect(r, 320, 240, 128, 84);
    SetTextureRect2(r, 0, 0, 128, 84);
    return r;
}

TEST(FreeQuadClip, CountsAndCutsOfTheTestPicture)
{
    // The picture spans h 256..384, v 198..282.
    const struct {
        const char* name;
        Rect clip;
        int count;
    } cases[] = {
        {"inside", {100, 100, 400, 500}, 4},
        {"on the right and bottom edges", {198, 256, 282, 384}, 4},
        {"left 10 columns off", {0, 266, 480, 640}, 4},
        {"bottom 12 rows off", {0, 0, 270, 640}, 4},
        {"right 14 columns off", {0, 0, 480, 370}, 4},
        {"wholly outside", {0, 0, 100, 100}, 0},
    };
    for (const auto& c : cases) {
        FreeRect r = Picture();
        ClipFreeRect(r, &c.clip);
        EXPECT_EQ(r.polyCount, c.count) << c.name;
        EXPECT_EQ(r.polyClip, &c.clip) << c.name;
    }

    FreeRect inside = Picture();
    const Rect all = {0, 0, 480, 640};
    ClipFreeRect(inside, &all);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(inside.poly[i].h, inside.corner[i].h) << i;
        EXPECT_EQ(inside.poly[i].v, inside.corner[i].v) << i;
        EXPECT_EQ(inside.poly[i].texH, inside.corner[i].texH) << i;
    }

    FreeRect cut = Picture();
    const Rect left10 = {0, 266, 480, 640};
    ClipFreeRect(cut, &left10);
    int onCut = 0;
    for (int i = 0; i < cut.polyCount; ++i)
        if (cut.poly[i].h == 266) {
            ++onCut;
            EXPECT_EQ(cut.poly[i].texH, 10) << i;
        }
    EXPECT_EQ(onCut, 2);

    FreeRect nothing = Picture();
    ClipFreeRect(nothing, nullptr);
    EXPECT_EQ(nothing.polyCount, 0);
    EXPECT_EQ(nothing.polyClip, nullptr);
}

TEST(FreeQuadClip, CuttingCornersOfATurnedSquareAddsOneVertexEach)
{
    // A square turned 45 degrees about its centre: a diamond reaching 70 px
    // from (100, 100) each way.
    FreeRect r;
    r.scale = 0x10000;
    CenterFreeRect(r, 100, 100, 100, 100);
    StartFreeRect(r, 100, 100);
    RotateFreeRect(r, 45.0f);
    const struct {
        const char* name;
        Rect clip;
        int count;
    } cases[] = {
        {"whole", {0, 0, 200, 200}, 4},
        {"one tip cut", {0, 0, 200, 160}, 5},
        {"every tip cut", {40, 40, 160, 160}, 8},
    };
    for (const auto& c : cases) {
        ClipFreeRect(r, &c.clip);
        EXPECT_EQ(r.polyCount, c.count) << c.name;
        for (int i = 0; i < r.polyCount; ++i) {
            EXPECT_GE(r.poly[i].h, c.clip.left) << c.name;
            EXPECT_LE(r.poly[i].h, c.clip.right) << c.name;
            EXPECT_GE(r.poly[i].v, c.clip.top) << c.name;
            EXPECT_LE(r.poly[i].v, c.clip.bottom) << c.name;
        }
    }
}

TEST(FreeQuadClip, ATipOnTheRightOrBottomEdgeIsInside)
{
    FreeRect r;
    SetFreeRectCorn(r, 0, 50, 10);
    SetFreeRectCorn(r, 1, 90, 50);
    SetFreeRectCorn(r, 2, 50, 90);
    SetFreeRectCorn(r, 3, 10, 50);
    const Rect onRight = {0, 0, 100, 90}, onBottom = {0, 0, 90, 100}, pastRight = {0, 0, 100, 89};
    ClipFreeRect(r, &onRight);
    EXPECT_EQ(r.polyCount, 4);
    ClipFreeRect(r, &onBottom);
    EXPECT_EQ(r.polyCount, 4);
    ClipFreeRect(r, &pastRight);
    EXPECT_EQ(r.polyCount, 5);
}

// ---------------------------------------------------------------------------
// Rasterising into plain 16-bit buffers.

constexpr UInt16 kQuadBack = 0x1234;

struct Buffer16 {
    int width, height;
    std::vector<UInt16> pixels;
    Buffer16(int w, int h, UInt16 fill) : width(w), height(h), pixels(std::size_t(w * h), fill) {}
    Ptr Base() { return reinterpret_cast<Ptr>(pixels.data()); }
    UInt32 RowBytes() const { return UInt32(width * 2); }
    UInt16 At(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
    UInt16& At(int x, int y) { return pixels[std::size_t(y * width + x)]; }
};

// A texture whose texel (x, y) is x + 32 y + 1, never the key colour.
Buffer16 Texture(int w, int h)
{
    Buffer16 t(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.At(x, y) = UInt16(x + 32 * y + 1);
    return t;
}

void UseTexture(FreeRect& r, Buffer16& t)
{
    r.texBase = t.Base();
    r.texRowBytes = SInt32(t.RowBytes());
    r.texWidth = SInt16(t.width);
    r.texHeight = SInt16(t.height);
}

class FreeQuadRaster : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDepth_ = APPL.gameDepth;
        APPL.gameDepth = 16;
    }
    void TearDown() override { APPL.gameDepth = savedDepth_; }

    Buffer16 dst{64, 48, kQuadBack};
    Rect clip{0, 0, 48, 64};

private:
    UInt8 savedDepth_{};
};

TEST_F(FreeQuadRaster, AnUnturnedShapeCopiesItsTextureLeavingTheBottomRowAndRightColumn)
{
    Buffer16 tex = Texture(16, 8);
    FreeRect r = Shape(10, 5, 26, 13, 10, 5);
    SetTextureRect2(r, 0, 0, 16, 8);
    UseTexture(r, tex);
    TextureFreeRect(dst.Base(), dst.RowBytes(), r, &clip, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool in = x >= 10 && x < 26 && y >= 5 && y < 13;
            ASSERT_EQ(dst.At(x, y), in ? tex.At(x - 10, y - 5) : kQuadBack) << x << "," << y;
        }
}

TEST_F(FreeQuadRaster, ATwiceSizeShapeDoublesEveryTexel)
{
    Buffer16 tex = Texture(8, 4);
    FreeRect r = Shape(4, 4, 20, 12, 4, 4);
    SetTextureRect2(r, 0, 0, 8, 4);
    UseTexture(r, tex);
    TextureFreeRect(dst.Base(), dst.RowBytes(), r, &clip, 0);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 20; ++x) EXPECT_EQ(dst.At(x, y), tex.At((x - 4) / 2, (y - 4) / 2)) << x << "," << y;
}

TEST_F(FreeQuadRaster, ModesAndTheKeyColour)
{
    Buffer16 tex = Texture(4, 4);
    tex.At(1, 1) = 0x7FFF;
    const struct {
        UInt8 mode;
        UInt16 atKey;    // what (1, 1) of the texture leaves
        UInt16 atOther;  // what (0, 0) leaves
    } cases[] = {{0, 0x7FFF, 1}, {1, kQuadBack, 1}, {2, kQuadBack, kQuadBack}};
    for (const auto& c : cases) {
        Buffer16 out(64, 48, kQuadBack);
        FreeRect r = Shape(0, 0, 4, 4, 0, 0);
        SetTextureRect2(r, 0, 0, 4, 4);
        UseTexture(r, tex);
        TextureFreeRect(out.Base(), out.RowBytes(), r, &clip, c.mode);
        EXPECT_EQ(out.At(1, 1), c.atKey) << int(c.mode);
        EXPECT_EQ(out.At(0, 0), c.atOther) << int(c.mode);
    }
}

TEST_F(FreeQuadRaster, ACounterClockwiseQuadDrawsNothing)
{
    Buffer16 tex = Texture(16, 16);
    FreeRect r;
    SetFreeRectCorn(r, 0, 10, 10);
    SetFreeRectCorn(r, 1, 10, 30);  // corners run down the left first
    SetFreeRectCorn(r, 2, 30, 30);
    SetFreeRectCorn(r, 3, 30, 10);
    SetTextureRect2(r, 0, 0, 16, 16);
    UseTexture(r, tex);
    TextureFreeRect(dst.Base(), dst.RowBytes(), r, &clip, 0);
    EXPECT_EQ(r.polyCount, 4);
    for (UInt16 p : dst.pixels) ASSERT_EQ(p, kQuadBack);
}

TEST_F(FreeQuadRaster, TurnedShapesStayInsideTheirClipAndTheTexture)
{
    // The texture rect reaches past the texture: those texels are not read.
    Buffer16 tex = Texture(16, 16);
    const Rect small = {8, 12, 40, 50};
    for (int deg = 0; deg < 360; deg += 25) {
        Buffer16 out(64, 48, kQuadBack);
        FreeRect r;
        CenterFreeRect(r, 30, 24, 40, 30);
        StartFreeRect(r, 30, 24);
        SetTextureRect2(r, -4, -4, 20, 20);
        UseTexture(r, tex);
        RotateFreeRect(r, float(deg));
        TextureFreeRect(out.Base(), out.RowBytes(), r, &small, 0);
        int drawn = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                if (out.At(x, y) == kQuadBack) continue;
                ++drawn;
                ASSERT_TRUE(x >= small.left && x < small.right && y >= small.top && y < small.bottom)
                    << deg << ": " << x << "," << y;
            }
        EXPECT_GT(drawn, 200) << deg;
    }
}

TEST_F(FreeQuadRaster, WithoutTextureNothingIsDrawn)
{
    FreeRect r = Shape(0, 0, 8, 8, 0, 0);
    SetTextureRect2(r, 0, 0, 8, 8);
    TextureFreeRect(dst.Base(), dst.RowBytes(), r, &clip, 0);
    for (UInt16 p : dst.pixels) ASSERT_EQ(p, kQuadBack);
}

TEST_F(FreeQuadRaster, TheSameClipRectClipsOnce)
{
    Buffer16 tex = Texture(8, 8);
    FreeRect r = Shape(0, 0, 8, 8, 0, 0);
    SetTextureRect2(r, 0, 0, 8, 8);
    UseTexture(r, tex);
    TextureFreeRect(dst.Base(), dst.RowBytes(), r, &clip, 0);
    r.corner[2].h = 40;  // changed behind the setters' back
    TextureFreeRect(dst.Base(), dst.RowBytes(), r, &clip, 0);
    EXPECT_EQ(r.poly[2].h, 8);
    const Rect same = clip;
    TextureFreeRect(dst.Base(), dst.RowBytes(), r, &same, 0);
    EXPECT_EQ(r.poly[2].h, 40);
}

TEST_F(FreeQuadRaster, ShadowHalvesUnderOpaqueTexelsOnly)
{
    Buffer16 tex = Texture(4, 4);
    tex.At(1, 1) = 0x7FFF;
    for (UInt8 mode : {UInt8(0), UInt8(1)}) {
        Buffer16 out(64, 48, 0x7FFF);
        FreeRect r = Shape(0, 0, 4, 4, 0, 0);
        SetTextureRect2(r, 0, 0, 4, 4);
        UseTexture(r, tex);
        ShadowFreeRect(out.Base(), out.RowBytes(), r, &clip, mode, nullptr);
        EXPECT_EQ(out.At(0, 0), mode ? 0x3DEF : 0x7FFF) << int(mode);
        EXPECT_EQ(out.At(1, 1), 0x7FFF) << int(mode);
        EXPECT_EQ(out.At(4, 0), 0x7FFF) << int(mode);
    }
}

TEST_F(FreeQuadRaster, ShadowOutsideItsClipStillReportsTheSavedArea)
{
    Buffer16 tex = Texture(4, 4);
    FreeRect r = Shape(100, 50, 110, 60, 100, 50);
    SetTextureRect2(r, 0, 0, 4, 4);
    UseTexture(r, tex);
    Rect saved{};
    ShadowFreeRect(dst.Base(), dst.RowBytes(), r, &clip, 1, &saved);
    EXPECT_EQ(saved.left, 100);
    EXPECT_EQ(saved.top, 50);
    EXPECT_EQ(saved.right, 110);
    EXPECT_EQ(saved.bottom, 60);
    EXPECT_LT(r.polyCount, 3);
    for (UInt16 p : dst.pixels) ASSERT_EQ(p, kQuadBack);
}

// ---------------------------------------------------------------------------
// The 8-bit members.

TEST(FreeQuad8Bit, FillsAndCopyCoverTheRowsAboveTheBottom)
{
    std::vector<UInt8> out(32 * 16, 0);
    Ptr base = reinterpret_cast<Ptr>(out.data());
    FreeRect r = Shape(2, 3, 6, 6, 2, 3);  // rows 3 to 6
    const Rect clip = {0, 0, 16, 32};

    FillFreeRect(base, 32, r, 9);  // never clipped: nothing to fill
    for (UInt8 p : out) ASSERT_EQ(p, 0);

    FillPolygon(base, 32, r, &clip, 7);
    FillFreeRect(base, 32, r, 9);  // one pixel longer, over the same rows
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool row = y >= 3 && y < 6;
            const UInt8 want = row && x >= 2 && x <= 6 ? 9 : 0;
            ASSERT_EQ(out[std::size_t(y * 32 + x)], want) << x << "," << y;
        }

    mac::PixMapHandle src = nullptr, dst = nullptr;
    const Rect srcBounds = {0, 0, 16, 32}, dstBounds = {2, 0, 18, 32};  // dst starts at row 2
    ASSERT_EQ(CreatePixMap(8, &src, &srcBounds, 1, 0, 1), 0);
    ASSERT_EQ(CreatePixMap(8, &dst, &dstBounds, 1, 0, 1), 0);
    const SInt32 sRow = (*src)->rowBytes & 0x3FFF, dRow = (*dst)->rowBytes & 0x3FFF;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) (*src)->baseAddr[y * sRow + x] = char(y * 32 + x);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) (*dst)->baseAddr[y * dRow + x] = 0;
    FreeRect c = Shape(2, 1, 6, 6, 2, 1);  // rows 1 to 5: row 1 lies above dst
    CopyFreeRect(src, dst, c, &clip);
    for (int y = 2; y < 18; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool in = y < 6 && x >= 2 && x < 6;
            EXPECT_EQ(UInt8((*dst)->baseAddr[(y - 2) * dRow + x]), in ? UInt8(y * 32 + x) : 0) << x << "," << y;
        }
    DestroyPixMap(&src);
    DestroyPixMap(&dst);
}

}  // namespace
