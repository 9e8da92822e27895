// The room view, its wrap-around cache and the room drawing, checked against
// a per-pixel model of the layers; piece updates; the mask queries; sprites
// drawn through the cache.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "tests/engine/ResourceFileFixture.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/rooms/RoomDraw.h"
#include "engine/rooms/RoomSprites.h"
#include "engine/rooms/RoomView.h"
#include "engine/blit/TileBlit.h"
#include "tests/engine/OnePieceSetRoom.h"

namespace {

constexpr UInt16 kKey = 0x7FFF;
constexpr UInt16 kMarker = 0x1234;  // the destination before a frame
constexpr SInt16 kPiece = 32;
constexpr UInt16 kBase = 0x0101;  // the set's first piece: row 1, column 1
constexpr SInt16 kAcross = 8, kDown = 4;

UInt16& Pixel16Ref(mac::PixMapHandle pm, SInt32 x, SInt32 y)
{
    return reinterpret_cast<UInt16*>((*pm)->baseAddr + y * ((*pm)->rowBytes & 0x7FFF))[x];
}

mac::PixMapHandle MakePixMap(SInt16 depth, SInt16 w, SInt16 h, bool alpha = false)
{
    mac::PixMapHandle pm = nullptr;
    const Rect r{0, 0, h, w};
    if (alpha) CreatePixMap2(depth, &pm, &r, 1, 0, 1);
    else CreatePixMap(depth, &pm, &r, 1, 0, 1);
    return pm;
}

// A room of 12 x 10 cells of 32 x 32 pixels in 9 layers over one piece set of
// 8 x 4 pieces: local pieces 0-7 opaque (property 1), 8-15 with key-colour
// holes (property 2), 16-31 property 0. Every piece pixel has its own colour.
// The fixture's resource file stands in for the home file, which holds the
// alpha pixmaps' grey ramp.
class RoomViewTest : public enginefiletest::ResourceFileTest {
protected:
    static UInt16 Global(SInt32 local) { return UInt16(kBase + (local / kAcross) * 256 + local % kAcross); }
    static UInt16 Opaque(SInt32 i) { return Global(i % 8); }
    static UInt16 Partial(SInt32 i) { return Global(8 + i % 8); }

    void SetUp() override
    {
        ResourceFileTest::SetUp();
        savedHome = homeFILE;
        homeFILE = file;
        AddRaw(mac::FourCC("clut"), 129, "", enginefiletest::AlphaGreyRamp());
        savedLevel = APPL.level;
        APPL.level = &room;
        set = new PieceSet;
        set->name[0] = 4;
        std::memcpy(set->name + 1, "test", 4);
        set->pieceW = set->pieceH = kPiece;
        set->basePiece = kBase;
        set->piecesH = kAcross;
        set->piecesV = kDown;
        set->SetPieceRects();
        const UInt32 n = UInt32(set->numPieces);
        set->propTable.ManualInit(n);
        set->maskTable.ManualInit(n);
        for (UInt32 i = 0; i < n; ++i) {
            set->propTable[i] = i < 8 ? 1 : i < 16 ? 2 : 0;
            set->maskTable[i] = SInt16(i);
        }
        sheet = MakePixMap(16, kAcross * kPiece, kDown * kPiece, true);
        for (SInt32 local = 0; local < SInt32(n); ++local)
            for (SInt32 y = 0; y < kPiece; ++y)
                for (SInt32 x = 0; x < kPiece; ++x) {
                    const Rect& r = set->rect[UInt32(local)];
                    UInt16 c = UInt16(((local * 997 + y * 31 + x * 7) & 0x3FFF) | (local << 10 & 0x4000));
                    if (c == kKey) c = 0;
                    if (local >= 8 && local < 16 && (x + y + local) % 3 == 0) c = kKey;
                    Pixel16Ref(sheet, r.left + x, r.top + y) = c;
                }
        set->pixmap = sheet;
        set->baseAddr = (*sheet)->baseAddr;
        set->rowBytes = (*sheet)->rowBytes & 0x7FFF;
        set->alphaPixmap = GetPixMapAlpha(sheet);
        set->alphaBaseAddr = (*set->alphaPixmap)->baseAddr;
        set->alphaRowBytes = (*set->alphaPixmap)->rowBytes & 0x7FFF;

        UseOnePieceSet(room, set, kPiece, cellsAcross, cellsDown);
    }

    void TearDown() override
    {
        room.Dispose();
        DestroyPixMap(&sheet);
        DestroyPixMap(&dest);
        DestroyPixMap(&back);
        APPL.level = savedLevel;
        homeFILE = savedHome;
        ResourceFileTest::TearDown();
    }

    // Random layers: mostly see-through pieces, some opaque ones, a few
    // animated pieces whose shown frame differs in kind from the stored one.
    void FillLayers(UInt32 seed)
    {
        for (SInt32 l = 0; l < 8; ++l)
            for (SInt32 i = 0; i < room.numPieces; ++i) {
                seed = seed * 1103515245u + 12345u;
                const UInt32 r = (seed >> 16) % 100;
                UInt16 p = 0;
                if (r < UInt32(l < 4 ? 20 : 6)) p = Opaque(SInt32(seed >> 8));
                else if (r < 55) p = Partial(SInt32(seed >> 8));
                room.piece[UInt32(l)][UInt32(i)] = p;
            }
        room.animTable[Opaque(3)] = Partial(5);
        room.animTable[Partial(2)] = Opaque(6);
    }

    // Pieces of every property: local pieces 16-31 become two each of 0, 3,
    // 4, 5, 6, 7, 8 and 9, with key-colour holes; every piece gets an alpha
    // map of 0 and 32 (none and full), and the room both lookup tables, each
    // writing some source pixels and shading under others.
    static constexpr UInt8 kKinds[8] = {0, 3, 4, 5, 6, 7, 8, 9};
    void UseEveryProperty()
    {
        for (SInt32 k = 0; k < 16; ++k) {
            const SInt32 local = 16 + k;
            room.propTable[Global(local)] = SInt8(kKinds[k / 2]);
            const Rect& r = set->rect[UInt32(local)];
            for (SInt32 y = 0; y < kPiece; ++y)
                for (SInt32 x = 0; x < kPiece; ++x)
                    if ((x * 3 + y + local) % 4 == 0) Pixel16Ref(sheet, r.left + x, r.top + y) = kKey;
        }
        UInt8* alpha = reinterpret_cast<UInt8*>(set->alphaBaseAddr);
        for (SInt32 local = 0; local < 32; ++local) {
            const Rect& r = set->rect[UInt32(local)];
            for (SInt32 y = 0; y < kPiece; ++y)
                for (SInt32 x = 0; x < kPiece; ++x)
                    alpha[(r.top + y) * set->alphaRowBytes + r.left + x] = UInt8((x + 2 * y + local) % 3 ? 0 : 32);
        }
        shadow1.assign(32768, 0);
        shadow2.assign(32768, 0);
        for (UInt32 i = 0; i < 32768; ++i) {
            shadow1[i] = UInt16(i % 3 == 0 ? 0 : 0x8000 | 16);
            shadow2[i] = UInt16(i % 3 == 1 ? 0 : 0x8000 | 8);
        }
        room.transTable = reinterpret_cast<Ptr>(shadow1.data());
        room.transTable2 = reinterpret_cast<Ptr>(shadow2.data());
    }
    // A piece of a property (after UseEveryProperty); i picks among them.
    static UInt16 Kind(UInt8 prop, SInt32 i)
    {
        if (prop == 1) return Opaque(i);
        if (prop == 2) return Partial(i);
        SInt32 k = 0;
        while (kKinds[k] != prop) ++k;
        return Global(16 + 2 * k + i % 2);
    }
    // Random layers of every property, opaque pieces rarer above layer 4,
    // and animated pieces whose shown frame differs in kind.
    void FillEveryKind(UInt32 seed)
    {
        for (SInt32 l = 0; l < 9; ++l)
            for (SInt32 i = 0; i < room.numPieces; ++i) {
                seed = seed * 1103515245u + 12345u;
                const UInt32 r = (seed >> 16) % 100;
                UInt16 p = 0;
                if (r < UInt32(l < 4 ? 15 : 4)) p = Opaque(SInt32(seed >> 8));
                else if (r < 70) {
                    const UInt8 prop = UInt8(2 + (seed >> 8) % 9);  // 2 to 9, and 10 for 0
                    p = Kind(prop == 10 ? 0 : prop, SInt32(seed >> 4));
                }
                room.piece[UInt32(l)][UInt32(i)] = p;
            }
        room.animTable[Opaque(3)] = Kind(4, 0);
        room.animTable[Kind(3, 1)] = Opaque(6);
        room.animTable[Kind(7, 0)] = Kind(9, 1);
        room.animTable[Partial(2)] = Kind(5, 0);
    }

    // The view at (left, top) of a destination larger than it; the background
    // pixmap has a pattern of its own.
    void PlaceView(Rect view)
    {
        dest = MakePixMap(16, 200, 150);
        back = MakePixMap(16, 200, 150);
        for (SInt32 y = 0; y < 150; ++y)
            for (SInt32 x = 0; x < 200; ++x) Pixel16Ref(back, x, y) = UInt16((x * 3 + y * 5) & 0x3FFF);
        room.SetDestRect(&view);
        room.SetDestPmap(dest);
        room.SetBackPmap(back);
    }

    void DrawFrame()
    {
        for (SInt32 y = 0; y < 150; ++y)
            for (SInt32 x = 0; x < 200; ++x) Pixel16Ref(dest, x, y) = kMarker;
        for (SInt16 l = 0; l < 8; ++l) room.Draw(l);
    }

    UInt8 Prop(UInt16 p) const { return UInt8(room.propTable[p]); }
    UInt16 SheetPixel(UInt16 p, SInt32 ox, SInt32 oy)
    {
        const Rect& r = set->rect[set->LocalPiece(p)];
        return Pixel16Ref(sheet, r.left + ox, r.top + oy);
    }
    UInt8 AlphaPixel(UInt16 p, SInt32 ox, SInt32 oy)
    {
        const Rect& r = set->rect[set->LocalPiece(p)];
        return reinterpret_cast<const UInt8*>(set->alphaBaseAddr)[(r.top + oy) * set->alphaRowBytes + r.left + ox];
    }
    UInt16 Stored(SInt32 l, SInt32 cell) { return room.piece[UInt32(l)][UInt32(cell)]; }

    // The reference, one pixel at a time and without the cache. The 16-bit
    // rules of the tile operations for the tables and alpha maps used here:
    // a shadow entry with bit 15 clear writes the source, else shades by
    // 16/32 or 8/32 (each channel halved or quartered) where the destination
    // (or the mask) is not the key; alpha 32 writes the source, 0 nothing.
    static UInt16 Shade(UInt16 d, UInt16 factor) { return factor == 16 ? (d >> 1) & 0x3DEF : (d >> 2) & 0x1CE7; }
    static void Translucent(UInt16& d, UInt16 s, const Ptr table, bool partial, const UInt16* mask)
    {
        if (!table || (partial && s == kKey)) return;
        const UInt16 e = reinterpret_cast<const UInt16*>(table)[s & 0x7FFF];
        if (!(e & 0x8000)) d = s;
        else if ((mask ? *mask : d) != kKey) d = Shade(d, e & 0x7FFF);
    }
    // Piece pixel s (alpha a) drawn over d by its property; `mask` is the
    // cell's cached pixel for the masked translucent forms above firstLayer.
    void DrawPixel(UInt8 prop, UInt16& d, UInt16 s, UInt8 a, const UInt16* mask)
    {
        switch (prop) {
        case 1: d = s; break;
        case 2:
        case 9:
            if (s != kKey) d = s;
            break;
        case 3:
        case 4: Translucent(d, s, room.transTable, prop == 4, mask); break;
        case 5:
        case 6: Translucent(d, s, room.transTable2, prop == 6, nullptr); break;
        case 7:
        case 8:
            if (a >= 32) d = s;
            break;
        default: break;
        }
    }

    // The cached picture of a cell at (ox, oy): the stored pieces of layers 0
    // to firstLayer, from the topmost opaque one that carries no overlay; an
    // overlay (property 9) is blended over the piece right below it and the
    // pair drawn without its key pixels.
    UInt16 CachedModel(SInt32 cell, SInt32 ox, SInt32 oy)
    {
        auto prop = [&](SInt32 l) { return Prop(Stored(l, cell)); };
        auto pixel = [&](SInt32 l) { return SheetPixel(Stored(l, cell), ox, oy); };
        UInt16 c = kKey;
        SInt32 start = -1;
        for (SInt32 l = 4; l > 0 && start < 0; --l)
            if (prop(l) == 1 && prop(l + 1) != 9) start = l;
        if (start < 0) {
            start = 1;
            if (prop(0) != 0 && (room.transparentBack || prop(1) == 9)) start = 0;
            else if (prop(0) != 0) c = pixel(0);
        }
        UInt16 scratch = kKey;
        bool held = false;  // the scratch holds the piece below
        for (SInt32 m = start; m <= 4; ++m) {
            const UInt16 p = Stored(m, cell);
            if (prop(m + 1) == 9) {
                scratch = p ? pixel(m) : kKey;
                held = true;
                continue;
            }
            if (p && prop(m) == 9) {
                if (!held) scratch = kKey;
                if (AlphaPixel(p, ox, oy) >= 32) scratch = pixel(m);
                if (scratch != kKey) c = scratch;
            } else if (p) {
                DrawPixel(prop(m), c, pixel(m), AlphaPixel(p, ox, oy), nullptr);
            }
            held = false;
        }
        return c;
    }

    // What a frame shows at room pixel (rx, ry) drawn at destination (dx, dy).
    UInt16 Model(SInt32 rx, SInt32 ry, SInt32 dx, SInt32 dy)
    {
        const SInt32 cell = (ry / kPiece) * room.sizeX + rx / kPiece;
        const SInt32 ox = rx % kPiece, oy = ry % kPiece;
        SInt32 top = 0;
        for (SInt32 l = 8; l >= 1; --l)
            if (Prop(room.animTable[Stored(l, cell)]) == 1) {
                top = l;
                break;
            }
        const UInt16 cached = CachedModel(cell, ox, oy);
        UInt16 value = kMarker;
        if (top <= 4) {
            // The background code: the topmost 1, 8 or 9, else the lowest
            // piece with a property.
            UInt8 code = 0;
            for (SInt32 l = 4; l >= 0; --l) {
                const UInt8 prop = Prop(Stored(l, cell));
                if (!prop) continue;
                code = prop;
                if (prop == 1 || prop == 8 || prop == 9) break;
            }
            const UInt16 background = Pixel16Ref(back, dx, dy);
            if (code == 1) value = cached;
            else if (code == 0) value = background;
            else if (code != 5 && code != 6) value = cached != kKey ? cached : background;
        }
        for (SInt32 m = 5; m < 8; ++m) {
            if (m < top || Stored(m, cell) == 0) continue;
            const UInt16 f = room.animTable[Stored(m, cell)];
            DrawPixel(Prop(f), value, SheetPixel(f, ox, oy), AlphaPixel(f, ox, oy), &cached);
        }
        return value;
    }

    ::testing::AssertionResult FrameMatchesModel()
    {
        const Rect& v = room.destRect;
        for (SInt32 y = 0; y < 150; ++y)
            for (SInt32 x = 0; x < 200; ++x) {
                const bool inside = x >= v.left && x < v.right && y >= v.top && y < v.bottom;
                const UInt16 expected =
                    inside ? Model(room.levelX + x - v.left, room.levelY + y - v.top, x, y) : kMarker;
                if (Pixel16Ref(dest, x, y) != expected)
                    return ::testing::AssertionFailure()
                           << "view at (" << room.levelX << ", " << room.levelY << "): pixel (" << x << ", " << y
                           << ") is " << Pixel16Ref(dest, x, y) << ", not " << expected;
            }
        return ::testing::AssertionSuccess();
    }

    // Marks every cache slot so that a composition shows.
    void PoisonCache()
    {
        for (SInt32 y = 0; y < room.tempRows * kPiece; ++y)
            for (SInt32 x = 0; x < room.tempCols * kPiece; ++x) Pixel16Ref(room.tempPmap, x, y) = kMarker;
    }
    // The slots composed since PoisonCache.
    std::vector<SInt32> ComposedSlots()
    {
        std::vector<SInt32> slots;
        for (SInt32 s = 0; s < room.tempCols * room.tempRows; ++s) {
            const Rect& r = room.tempRect[UInt32(s)];
            if (Pixel16Ref(room.tempPmap, r.left, r.top) != kMarker) slots.push_back(s);
        }
        return slots;
    }

    SInt16 cellsAcross = 12, cellsDown = 10;
    Level room;
    PieceSet* set = nullptr;
    std::vector<UInt16> shadow1, shadow2;
    mac::PixMapHandle sheet = nullptr, dest = nullptr, back = nullptr;
    Level* savedLevel = nullptr;
    FileClass savedHome;
};

// ---------------------------------------------------------------------------
// Geometry and the view

TEST_F(RoomViewTest, CacheSizeFollowsTheView)
{
    struct Case {
        SInt16 w, h, cols, rows;
    } cases[] = {{640, 440, 21, 15}, {600, 440, 20, 15}, {640, 480, 21, 16}, {100, 70, 5, 4}, {96, 64, 4, 3}};
    room.Init(30, 20, 9, 1);
    for (const Case& c : cases) {
        const Rect r{0, 0, c.h, c.w};
        room.SetDestRect(&r);
        EXPECT_EQ(room.tempCols, c.cols) << c.w;
        EXPECT_EQ(room.tempRows, c.rows) << c.h;
        Rect b;
        mac::GetPixBounds(room.tempPmap, &b);
        EXPECT_EQ(b, (Rect{0, 0, SInt16(c.rows * 32), SInt16(c.cols * 32)}));
        EXPECT_EQ(room.tempRect[UInt32(c.cols + 1)], (Rect{32, 32, 64, 64}));
        EXPECT_EQ(room.tempSourceX[0], -1);
    }
}

TEST_F(RoomViewTest, SetXYClampsAndDerivesTheRects)
{
    const Rect view{0, 0, 70, 100};
    PlaceView(view);
    room.SetActionHV(64, 64);
    room.SetXY(40, 30);
    room.SetXY(-5, 10000);
    EXPECT_EQ(room.levelX, 0);
    EXPECT_EQ(room.levelY, 320 - 70);
    SInt16 x, y;
    room.GetOldXY(&x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(room.oldX, 40);
    EXPECT_EQ(room.viewRect, (Rect{250, 0, 320, 100}));
    EXPECT_EQ(room.actionRect, (Rect{186, 0, 320, 164}));
    EXPECT_EQ(room.liveRect, (Rect{154, -32, 352, 196}));
}

// On an axis where the room (384 x 320) is smaller than the view, the view is
// pinned at 0; the other axis clamps as usual. Placing the view pins alike
// (a negative position would index the cache outside its slots), and the
// cache and the drawing stay inside their arrays and pixmaps.
TEST_F(RoomViewTest, ViewLargerThanTheRoomIsPinnedAtZero)
{
    struct Case {
        SInt16 w, h, x, y, expectX, expectY;
    } cases[] = {
        {640, 200, 100, 50, 0, 50},   {640, 200, -5, 500, 0, 120},  // wider
        {200, 400, 100, 50, 100, 0},  {200, 400, 1000, -3, 184, 0},  // taller
        {640, 480, 30, 40, 0, 0},     {384, 320, 30, 40, 0, 0},      // both; exactly the room
    };
    FillLayers(19);
    dest = MakePixMap(16, 700, 500);
    back = MakePixMap(16, 700, 500);
    room.SetDestPmap(dest);
    room.SetBackPmap(back);
    room.SetActionHV(64, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " at " << c.x << ", " << c.y);
        room.levelX = 100;
        room.levelY = 100;
        const Rect view{0, 0, c.h, c.w};
        room.SetDestRect(&view);
        EXPECT_GE(room.levelX, 0);
        EXPECT_GE(room.levelY, 0);
        room.PrepareTempPmap(1);  // room entry builds the cache before any SetXY
        room.SetXY(c.x, c.y);
        EXPECT_EQ(room.levelX, c.expectX);
        EXPECT_EQ(room.levelY, c.expectY);
        EXPECT_EQ(room.viewRect, (Rect{c.expectY, c.expectX, SInt16(c.expectY + c.h), SInt16(c.expectX + c.w)}));
        EXPECT_TRUE(room.actionRect.left >= 0 && room.actionRect.top >= 0 && room.actionRect.right <= 384 &&
                    room.actionRect.bottom <= 320);
        room.PrepareTempPmap(1);
        for (SInt16 l = 0; l < 8; ++l) room.Draw(l);
        Rect slot;
        EXPECT_EQ(room.GetTempRect(SInt16(c.expectX / kPiece), SInt16(c.expectY / kPiece), &slot), 1);
    }
}

TEST_F(RoomViewTest, MapsRoomRectsToTheDestination)
{
    PlaceView(Rect{7, 5, 77, 105});
    room.SetXY(40, 30);
    Rect r{30, 40, 62, 72};
    MapLevelRect(&room, &r);
    EXPECT_EQ(r, (Rect{7, 5, 39, 37}));
    EXPECT_EQ(GetLevelLocH(41), 6);
    EXPECT_EQ(GetLevelLocV(31), 8);
}

TEST_F(RoomViewTest, GetTempRectAnswersForTheCacheWindowOnly)
{
    PlaceView(Rect{0, 0, 70, 100});  // 5 x 4 slots
    room.SetXY(70, 40);               // window columns 2..6, rows 1..4
    Rect r{1, 2, 3, 4};
    EXPECT_EQ(room.GetTempRect(1, 1, &r), 0);
    EXPECT_EQ(room.GetTempRect(2, 0, &r), 0);
    EXPECT_EQ(room.GetTempRect(7, 1, &r), 0);
    EXPECT_EQ(room.GetTempRect(2, 5, &r), 0);
    EXPECT_EQ(room.GetTempRect(-1, 1, &r), 0);
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
    ASSERT_EQ(room.GetTempRect(6, 4, &r), 1);
    EXPECT_EQ(r, (Rect{0, 32, 32, 64}));  // slot (6 mod 5, 4 mod 4)
}

// ---------------------------------------------------------------------------
// Drawing through the cache

// Pieces of every property, animated pieces, both kinds of cache base, two
// views; deterministic scroll steps and jumps, then random positions with
// groups of piece edits made through SetUpdatePiece between them. Every frame
// equals the reference pixel for pixel.
TEST_F(RoomViewTest, DrawsTheRoomAtAnyScrollPosition)
{
    UseEveryProperty();
    FillEveryKind(7);
    struct View {
        Rect rect;
        const char* what;
    } views[] = {{{7, 5, 77, 105}, "unaligned 100 x 70"}, {{10, 20, 74, 116}, "aligned 96 x 64"}};
    // Cells are relative to the view's top-left cell; group g is made before
    // the frame of random position 4g + 1.
    struct Edit {
        SInt32 group;
        SInt8 layer;
        SInt16 dx, dy;
        UInt16 piece;
    } edits[] = {
        {0, 2, 1, 1, Kind(9, 0)},  {0, 1, 1, 1, Opaque(2)},  // an overlay, then the piece under it
        {1, 4, 0, 0, Kind(3, 0)},  {2, 0, 2, 1, Kind(7, 1)},  {3, 5, 0, 1, Kind(4, 1)},
        {4, 7, 1, 0, Kind(8, 0)},  {5, 3, 0, 0, 0},           {6, 4, 2, 0, Kind(5, 1)},
        {7, 0, 1, 1, Kind(6, 0)},  {8, 0, 1, 0, Kind(0, 1)},
        // Hidden under an opaque upper piece, changed, then shown again.
        {9, 6, 2, 1, Opaque(4)},   {9, 2, 2, 1, Partial(3)},  {9, 6, 2, 1, 0},
        // Outside the cache window: composed when it scrolls in.
        {10, 1, 6, 3, Partial(6)}, {11, 2, 1, 1, Kind(9, 1)},
    };
    for (UInt8 transparent : {UInt8(1), UInt8(0)})
        for (const View& v : views) {
            SCOPED_TRACE(::testing::Message() << v.what << ", transparentBack " << int(transparent));
            room.transparentBack = transparent;
            PlaceView(v.rect);
            room.PrepareTempPmap(1);
            // Single steps inside a cell and across cell edges, jumps, both
            // room edges, and a long diagonal scroll that wraps every slot
            // many times.
            std::vector<std::pair<SInt16, SInt16>> positions = {{0, 0},   {1, 0},    {31, 0},   {32, 1},
                                                                {33, 31}, {45, 17},  {300, 260}, {3, 5},
                                                                {200, 0}, {0, 200}};
            for (SInt16 s = 0; s < 40; ++s) positions.push_back({SInt16(s * 13), SInt16(s * 9)});
            for (SInt16 s = 40; s > 0; --s) positions.push_back({SInt16(s * 11), SInt16(300 - s * 7)});
            for (auto [x, y] : positions) {
                room.SetXY(x, y);
                DrawFrame();
                ASSERT_TRUE(FrameMatchesModel());
            }
            std::mt19937 random(transparent * 2 + (v.rect.left == 10));
            for (SInt32 step = 0; step < 50; ++step) {
                room.SetXY(SInt16(SInt32(random() % 310) - 8), SInt16(SInt32(random() % 270) - 8));
                if (step % 4 == 1)
                    for (const Edit& e : edits)
                        if (e.group == step / 4)
                            SetUpdatePiece(e.layer, room.levelX / kPiece + e.dx, SInt16(room.levelY / kPiece + e.dy),
                                           e.piece);
                DrawFrame();
                ASSERT_TRUE(FrameMatchesModel()) << "random position " << step;
            }
            DestroyPixMap(&dest);
            DestroyPixMap(&back);
        }
}

TEST_F(RoomViewTest, ScrollingComposesOnlyTheCellsThatEnterTheWindow)
{
    FillLayers(3);
    PlaceView(Rect{0, 0, 64, 96});  // 4 x 3 slots
    room.SetXY(0, 0);
    room.PrepareTempPmap(1);

    PoisonCache();
    room.SetXY(31, 0);
    room.PrepareTempPmap(0);
    EXPECT_TRUE(ComposedSlots().empty());

    room.SetXY(32, 0);  // column 4 enters: slot column 0
    room.PrepareTempPmap(0);
    EXPECT_EQ(ComposedSlots(), (std::vector<SInt32>{0, 4, 8}));

    PoisonCache();
    room.SetXY(32 + 4 * 32, 0);  // a jump of the cache's width
    room.PrepareTempPmap(0);
    EXPECT_EQ(ComposedSlots().size(), 12u);

    // Nothing composes without piece sets, and the position is not recorded.
    PoisonCache();
    room.numPsets = 0;
    room.SetXY(0, 64);
    room.PrepareTempPmap(1);
    room.numPsets = 1;
    EXPECT_TRUE(ComposedSlots().empty());
    EXPECT_EQ(room.tempX, 160);
}

// The game's 640 x 440 view over a room of 45 x 30 cells: a cache of 21 x 15
// slots, 672 x 480 pixels.
class RoomCacheTest : public RoomViewTest {
protected:
    RoomCacheTest()
    {
        cellsAcross = 45;
        cellsDown = 30;
    }
};

TEST_F(RoomCacheTest, ScrollsComposeWhatEntersTheWindowAndJumpsComposeEverySlot)
{
    enum Which { kNone, kColumn, kRow, kColumnAndRow, kAllButColumn, kAllButRow, kAll };
    struct Case {
        SInt16 fromX, fromY, toX, toY;
        Which which;
        SInt32 index;  // the slot column or row named
    } cases[] = {
        {0, 0, 31, 0, kNone, 0},           {0, 0, 0, 31, kNone, 0},
        {31, 0, 32, 0, kColumn, 0},        {64, 0, 32, 0, kColumn, 1},      {0, 31, 0, 32, kRow, 0},
        {0, 64, 0, 32, kRow, 1},           {31, 31, 32, 32, kColumnAndRow, 0},
        {0, 0, 640, 0, kAllButColumn, 20}, {0, 0, 671, 0, kAllButColumn, 20}, {0, 0, 672, 0, kAll, 0},
        {5, 0, 677, 0, kAll, 0},           {700, 0, 28, 0, kAll, 0},         {0, 0, 0, 448, kAllButRow, 14},
        {0, 0, 0, 479, kAllButRow, 14},    {0, 0, 0, 480, kAll, 0},          {0, 520, 0, 40, kAll, 0},
    };
    FillLayers(23);
    const Rect view{0, 0, 440, 640};
    room.SetDestRect(&view);
    ASSERT_EQ(room.tempCols, 21);
    ASSERT_EQ(room.tempRows, 15);
    Rect bounds;
    mac::GetPixBounds(room.tempPmap, &bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 480, 672}));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.fromX << ", " << c.fromY << ") to (" << c.toX << ", " << c.toY
                                          << ")");
        room.SetXY(c.fromX, c.fromY);
        room.PrepareTempPmap(1);
        PoisonCache();
        room.SetXY(c.toX, c.toY);
        room.PrepareTempPmap(0);
        std::vector<SInt32> expected;
        for (SInt32 s = 0; s < 21 * 15; ++s) {
            const SInt32 col = s % 21, row = s / 21;
            const bool composed = c.which == kAll || (c.which == kColumn && col == c.index) ||
                                  (c.which == kRow && row == c.index) ||
                                  (c.which == kColumnAndRow && (col == c.index || row == c.index)) ||
                                  (c.which == kAllButColumn && col != c.index) ||
                                  (c.which == kAllButRow && row != c.index);
            if (composed) expected.push_back(s);
        }
        EXPECT_EQ(ComposedSlots(), expected);
        // Every slot of the window holds its cell.
        const SInt32 x0 = room.levelX / kPiece, y0 = room.levelY / kPiece;
        for (SInt32 y = y0; y < y0 + 15; ++y)
            for (SInt32 x = x0; x < x0 + 21; ++x) {
                const UInt32 s = UInt32((y % 15) * 21 + x % 21);
                ASSERT_EQ(room.tempSourceX[s], x % 45) << x << ", " << y;
                ASSERT_EQ(room.tempSourceY[s], y % 30) << x << ", " << y;
            }
    }
}

TEST_F(RoomViewTest, AtTheRightEdgeTheLastWindowColumnWrapsToColumnZero)
{
    FillLayers(5);
    PlaceView(Rect{0, 0, 64, 96});  // 4 x 3 slots; room 12 x 10
    room.SetXY(12 * 32 - 96, 0);    // window columns 9..12
    room.PrepareTempPmap(1);
    EXPECT_EQ(room.tempSourceX[UInt32(12 % 4)], 0);
    EXPECT_EQ(room.tempSourceX[UInt32(11 % 4)], 11);
}

TEST_F(RoomViewTest, OpaqueUpperPieceHidesTheCellBelow)
{
    PlaceView(Rect{0, 0, 64, 96});
    room.SetXY(0, 0);
    room.piece[0][0] = Opaque(1);
    room.piece[5][0] = Partial(1);
    room.piece[6][0] = Opaque(2);
    DrawFrame();
    EXPECT_TRUE(FrameMatchesModel());
    // Neither the cache copy nor layer 5 ran: drawing only up to layer 5
    // leaves the cell as it was.
    for (SInt32 y = 0; y < 150; ++y)
        for (SInt32 x = 0; x < 200; ++x) Pixel16Ref(dest, x, y) = kMarker;
    for (SInt16 l = 0; l <= 5; ++l) room.Draw(l);
    EXPECT_EQ(Pixel16Ref(dest, 5, 5), kMarker);
    EXPECT_EQ(Pixel16Ref(dest, 40, 5), Pixel16Ref(back, 40, 5));
}

TEST_F(RoomViewTest, BackgroundProcedureDrawsBehindSeeThroughCells)
{
    static std::vector<std::pair<SInt16, SInt16>> calls;  // (code, clipped)
    calls.clear();
    PlaceView(Rect{0, 0, 64, 96});
    room.SetXY(0, 0);
    room.piece[1][0] = Partial(0);  // code 2
    room.piece[0][1] = Opaque(0);   // code 1: no call
    room.piece[0][3] = Partial(3);  // under an opaque piece: code 1, no call
    room.piece[2][3] = Opaque(3);
    SetupSkyMap(
        &room, [](Level*, const Rect*, const Rect*, SInt16 code) { calls.push_back({code, 1}); },
        [](Level*, const Rect*, const Rect*, SInt16 code) { calls.push_back({code, 0}); });
    room.Draw(4);
    // First row (clipped): cells 0 to 3, the fourth beginning on the right
    // edge; second row: its first cell clipped, the two inside not; the
    // third row begins on the bottom edge and is not visited.
    const std::vector<std::pair<SInt16, SInt16>> expected = {{2, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}};
    EXPECT_EQ(calls, expected);
}

TEST_F(RoomViewTest, OverlayIsMergedIntoThePieceBelowIt)
{
    PlaceView(Rect{0, 0, 64, 96});
    room.SetXY(0, 0);
    // A property-9 overlay on layer 3 over an opaque piece on layer 2.
    const UInt16 overlay = Partial(4);
    room.propTable[overlay] = 9;
    UInt8* alpha = reinterpret_cast<UInt8*>(set->alphaBaseAddr);
    const Rect& o = set->rect[set->LocalPiece(overlay)];
    for (SInt32 y = 0; y < kPiece; ++y)
        for (SInt32 x = 0; x < kPiece; ++x)
            alpha[(o.top + y) * set->alphaRowBytes + o.left + x] = UInt8(x < 16 ? 32 : 0);
    room.piece[2][0] = Opaque(3);
    room.piece[3][0] = overlay;
    room.PrepareTempPmap(1);
    // Expected: the opaque piece with the overlay blended at full strength
    // over its left half, through the tile blitter itself.
    mac::PixMapHandle expected = MakePixMap(16, kPiece, kPiece);
    const Rect whole{0, 0, kPiece, kPiece};
    const Rect& b = set->rect[set->LocalPiece(Opaque(3))];
    BlitTile_Doubles_NoClip2(&b, &whole, reinterpret_cast<UInt8*>(set->baseAddr),
                             reinterpret_cast<UInt8*>((*expected)->baseAddr), SInt16(set->rowBytes),
                             SInt16((*expected)->rowBytes & 0x7FFF));
    BlitTile_AlphaSolid_NoClip2(&o, &whole, reinterpret_cast<UInt8*>(set->baseAddr),
                                reinterpret_cast<UInt8*>((*expected)->baseAddr), alpha, SInt16(set->rowBytes),
                                SInt16((*expected)->rowBytes & 0x7FFF), SInt16(set->alphaRowBytes));
    for (SInt32 y = 0; y < kPiece; ++y)
        for (SInt32 x = 0; x < kPiece; ++x) {
            UInt16 e = Pixel16Ref(expected, x, y);
            ASSERT_EQ(Pixel16Ref(room.tempPmap, x, y), e) << x << ", " << y;
            if (x < 16 && SheetPixel(overlay, x, y) != kKey) {
                ASSERT_EQ(e, SheetPixel(overlay, x, y));
            }
            if (x >= 16) {
                ASSERT_EQ(e, SheetPixel(Opaque(3), x, y));
            }
        }
    DestroyPixMap(&expected);
}

TEST_F(RoomViewTest, ShadowPiecesDarkenOnlyOverCachedPixels)
{
    PlaceView(Rect{0, 0, 64, 96});
    room.SetXY(0, 0);
    // A 32,768-entry shadow table: every entry shades by half.
    std::vector<UInt16> table(32768, UInt16(0x8000 | 16));
    room.transTable = reinterpret_cast<Ptr>(table.data());
    const UInt16 shadow = Opaque(7);
    room.propTable[shadow] = 3;
    room.piece[0][0] = Partial(0);  // key pixels show the background
    room.piece[5][0] = shadow;
    DrawFrame();
    for (SInt32 y = 0; y < kPiece; ++y)
        for (SInt32 x = 0; x < kPiece; ++x) {
            const UInt16 below = SheetPixel(Partial(0), x, y);
            if (below == kKey)
                ASSERT_EQ(Pixel16Ref(dest, x, y), Pixel16Ref(back, x, y)) << x << ", " << y;
            else
                ASSERT_NE(Pixel16Ref(dest, x, y), below) << x << ", " << y;
        }
    // Without a table the piece is not drawn (the model draws no property 3).
    room.transTable = nullptr;
    DrawFrame();
    EXPECT_TRUE(FrameMatchesModel());
}

TEST_F(RoomViewTest, ReinitialisedRoomHasNoCacheUntilPlaced)
{
    FillLayers(9);
    PlaceView(Rect{0, 0, 64, 96});
    DrawFrame();
    set->Acquire();           // the set outlives the room's re-making
    room.Init(12, 10, 9, 1);  // disposes the cache and its bookkeeping
    room.pset[0] = set;
    EXPECT_EQ(room.tempBase, nullptr);
    room.piece[4][0] = Opaque(0);
    room.PrepareTempPmap(1);
    DrawFrame();
    EXPECT_EQ(Pixel16Ref(dest, 3, 3), kMarker);
    EXPECT_EQ(SetUpdatePiece(2, 0, Opaque(1)), (Rect{0, 0, 32, 32}));
    const Rect view{0, 0, 64, 96};
    room.SetDestRect(&view);
    DrawFrame();
    EXPECT_EQ(Pixel16Ref(dest, 3, 3), SheetPixel(Opaque(0), 3, 3));
}

// ---------------------------------------------------------------------------
// Piece updates

TEST_F(RoomViewTest, SetUpdatePieceRecomposesOneSlot)
{
    FillLayers(11);
    PlaceView(Rect{7, 5, 77, 105});
    room.SetXY(45, 17);
    room.PrepareTempPmap(1);
    PoisonCache();
    const SInt32 cell = 2 * room.sizeX + 3;  // column 3, row 2: in the window
    for (SInt32 l = 5; l < 9; ++l) room.piece[UInt32(l)][UInt32(cell)] = 0;
    const Rect r = SetUpdatePiece(2, cell, Opaque(4));
    EXPECT_EQ(Stored(2, cell), Opaque(4));
    EXPECT_EQ(r, (Rect{SInt16(7 + 64 - 17), SInt16(5 + 96 - 45), SInt16(7 + 96 - 17), SInt16(5 + 128 - 45)}));
    Rect slot;
    ASSERT_TRUE(room.GetTempRect(3, 2, &slot));
    const SInt32 index = (2 % room.tempRows) * room.tempCols + 3 % room.tempCols;
    EXPECT_EQ(ComposedSlots(), (std::vector<SInt32>{index}));
    for (SInt32 y = 0; y < kPiece; ++y)
        for (SInt32 x = 0; x < kPiece; ++x)
            ASSERT_EQ(Pixel16Ref(room.tempPmap, slot.left + x, slot.top + y), CachedModel(cell, x, y));
    // The (x, y) form is the same cell.
    PoisonCache();
    SetUpdatePiece(2, 3, 2, Partial(1));
    EXPECT_EQ(Stored(2, cell), Partial(1));
    EXPECT_EQ(ComposedSlots(), (std::vector<SInt32>{index}));
}

TEST_F(RoomViewTest, SetUpdatePieceOutsideTheRoomStoresAndDrawsNothing)
{
    FillLayers(13);
    PlaceView(Rect{0, 0, 70, 100});
    room.PrepareTempPmap(1);
    std::vector<std::vector<UInt16>> before;
    for (UInt32 l = 0; l < 9; ++l)
        before.emplace_back(&room.piece[l][0], &room.piece[l][0] + room.numPieces);
    PoisonCache();
    for (SInt32 n : {SInt32(room.numPieces), SInt32(-1), SInt32(70000)})
        EXPECT_EQ(SetUpdatePiece(1, n, Opaque(0)), (Rect{0, 0, 0, 0})) << n;
    EXPECT_EQ(SetUpdatePiece(9, 0, Opaque(0)), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(SetUpdatePiece(-1, 0, Opaque(0)), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(SetUpdatePiece(1, 0, 10, Opaque(0)), (Rect{0, 0, 0, 0}));  // row 10 of 10
    EXPECT_TRUE(ComposedSlots().empty());
    for (UInt32 l = 0; l < 9; ++l)
        for (SInt32 i = 0; i < room.numPieces; ++i)
            ASSERT_EQ(room.piece[l][UInt32(i)], before[l][UInt32(i)]) << l << " " << i;
}

TEST_F(RoomViewTest, UpdateUnderAnOpaqueUpperPieceLeavesTheSlot)
{
    PlaceView(Rect{0, 0, 64, 96});
    room.PrepareTempPmap(1);
    room.piece[6][0] = Opaque(0);
    PoisonCache();
    room.piece[1][0] = Opaque(1);
    UpdatePiece(0, 0);
    EXPECT_TRUE(ComposedSlots().empty());
    // A layer above firstLayer stores and composes nothing.
    EXPECT_EQ(room.SetTempPiece(1, 0, 5, Opaque(2)), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(Stored(5, 1), Opaque(2));
    EXPECT_TRUE(ComposedSlots().empty());
}

TEST_F(RoomViewTest, UpdatePieceDrawsTheCellAtOnce)
{
    FillLayers(17);
    PlaceView(Rect{7, 5, 77, 105});
    room.SetXY(45, 17);
    DrawFrame();
    const SInt32 cell = 1 * room.sizeX + 2;
    room.piece[4][UInt32(cell)] = Opaque(5);
    for (SInt32 l = 5; l < 9; ++l) room.piece[UInt32(l)][UInt32(cell)] = 0;
    room.UpdatePiece(2, 1, 1);
    EXPECT_TRUE(FrameMatchesModel());
}

// ---------------------------------------------------------------------------
// Mask and piece queries

class RoomQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        room.pieceW = room.pieceH = 32;
        room.Init(20, 15, 3, 0);
        room.InitPsets();
        mask = MakePixMap(8, 320, 480);
        for (SInt32 y = 0; y < 480; ++y)
            for (SInt32 x = 0; x < 320; ++x)
                (*mask)->baseAddr[y * ((*mask)->rowBytes & 0x7FFF) + x] = char(x * 7 + y * 13 + 1);
        room.SetInfoPmap(0, mask);
    }
    void TearDown() override
    {
        room.Dispose();
        DestroyPixMap(&mask);
    }
    UInt8 MaskByte(SInt32 x, SInt32 y) const
    {
        return UInt8((*mask)->baseAddr[y * ((*mask)->rowBytes & 0x7FFF) + x]);
    }
    Level room;
    mac::PixMapHandle mask = nullptr;
};

TEST_F(RoomQueryTest, CellsAndRects)
{
    EXPECT_EQ(room.GetPieceNumber(-5, -5), 0);
    EXPECT_EQ(room.GetPieceNumber(640, 479), 299);
    EXPECT_EQ(room.GetPieceNumber(33, 32), 21);
    EXPECT_EQ(room.GetPieceRect(21), (Rect{32, 32, 64, 64}));
    room.piece[1][299] = 77;
    EXPECT_EQ(room.GetPiece(1, 299), 77);
    EXPECT_EQ(room.GetPiece(1, 300), 65535);
    EXPECT_EQ(room.GetPiece(1, -1), 65535);
    EXPECT_EQ(*room(25, -3, 1), room.piece[1][19]);
    EXPECT_EQ(room(30, 30, 1), &room.piece[1][299]);
}

TEST_F(RoomQueryTest, MaskPixelsComeFromTheMaskPicture)
{
    const UInt16 p = 0x0203, frame = 0x0204;
    room.maskTable[p] = 13;
    room.maskTable[frame] = 2;
    room.animTable[p] = frame;
    room.piece[1][1 * 20 + 2] = p;  // the cell of (70, 45)
    EXPECT_EQ(room.GetMaskPixel8(70, 45, 1, 0), MaskByte(102, 45));
    EXPECT_EQ(room.GetMaskPixel8(70, 45, 1, 1), MaskByte(64 + 6, 13));
    EXPECT_EQ(room.PieceMask(1, 22, 0), 13);
    EXPECT_EQ(room.PieceMask(1, 22, 1), 2);
    EXPECT_EQ(room.PieceMask(1, 0, 0), 0);
    // An empty cell answers 0 whatever the picture holds.
    EXPECT_EQ(room.GetMaskPixel8(5, 5, 1, 0), 0);
    // Left of the room answers for column 0.
    room.piece[2][20] = p;
    EXPECT_EQ(room.GetMaskPixel8(-40, 45, 2, 0), MaskByte(0 + 96, 45));
    // A mask number past the picture's last tile row reads nothing.
    room.maskTable[p] = 10 * 15;
    EXPECT_EQ(room.GetMaskPixel8(70, 45, 1, 0), 0);
    for (SInt16 x : {SInt16(-3), SInt16(70), SInt16(700)}) {
        EXPECT_EQ(room.GetMaskPixel1(x, 45, 1, 0), 0);
        EXPECT_EQ(room.GetMaskPixel4(x, 45, 1, 1), 0);
    }
}

TEST(PieceSetQuery, LocalAndGlobalNumbers)
{
    PieceSet set;
    set.basePiece = 0x0310;
    set.piecesH = 8;
    EXPECT_EQ(set.LocalPiece(0x0412), 10);
    EXPECT_EQ(set.GlobalPiece(10), 0x0412);
}

// ---------------------------------------------------------------------------
// Sprites through the cache

class RoomSpriteTest : public RoomViewTest {
protected:
    void SetUp() override
    {
        RoomViewTest::SetUp();
        FillLayers(21);
        PlaceView(Rect{7, 5, 77, 105});
        room.SetXY(45, 17);
        room.PrepareTempPmap(1);
        sprite = MakePixMap(16, 64, 64);
        for (SInt32 y = 0; y < 64; ++y)
            for (SInt32 x = 0; x < 64; ++x) Pixel16Ref(sprite, x, y) = UInt16(0x0421 * (1 + (x + y) % 20));
        for (SInt32 y = 0; y < 150; ++y)
            for (SInt32 x = 0; x < 200; ++x) Pixel16Ref(dest, x, y) = kMarker;
    }
    void TearDown() override
    {
        DestroyPixMap(&sprite);
        RoomViewTest::TearDown();
    }
    // The cached pixel under destination pixel (x, y).
    UInt16 CacheUnder(SInt32 x, SInt32 y)
    {
        const SInt32 rx = room.levelX + x - room.destRect.left, ry = room.levelY + y - room.destRect.top;
        Rect slot;
        if (!room.GetTempRect(SInt16(rx / kPiece), SInt16(ry / kPiece), &slot)) return kMarker;
        return Pixel16Ref(room.tempPmap, slot.left + rx % kPiece, slot.top + ry % kPiece);
    }
    mac::PixMapHandle sprite = nullptr;
};

TEST_F(RoomSpriteTest, BehindAndInFrontOfTheTiles)
{
    const Rect src{0, 0, 48, 40};
    const Rect dst{20, 30, 68, 70};  // crosses cell edges both ways
    const Rect clip{0, 0, 60, 200};
    for (SInt8 mode : {SInt8(0), SInt8(16)}) {
        SCOPED_TRACE(int(mode));
        for (SInt32 y = 0; y < 150; ++y)
            for (SInt32 x = 0; x < 200; ++x) Pixel16Ref(dest, x, y) = kMarker;
        room.CopyTempSprite(sprite, dest, nullptr, &src, &dst, &clip, mode, -1, nullptr, nullptr, 0, 0, 0, 0, nullptr,
                            0);
        for (SInt32 y = 0; y < 150; ++y)
            for (SInt32 x = 0; x < 200; ++x) {
                const bool inSprite = x >= dst.left && x < dst.right && y >= dst.top && y < 60 && y < dst.bottom;
                const UInt16 under = CacheUnder(x, y);
                const bool shows = inSprite && (mode == 16 ? under != kKey : under == kKey);
                const UInt16 expected = shows ? Pixel16Ref(sprite, x - dst.left, y - dst.top) : kMarker;
                ASSERT_EQ(Pixel16Ref(dest, x, y), expected) << x << ", " << y;
            }
    }
}

// A sprite scaled into its rect (here to half its width, flipped) shows in
// each cell its share of the whole scaled blit, as that blit clipped to the
// cell draws it, behind or in front of the tiles.
TEST_F(RoomSpriteTest, AScaledSpriteShowsItsWholeBlitCellByCell)
{
    const Rect src{0, 0, 48, 40};
    const Rect dst{20, 30, 56, 50};  // 20 x 36: crosses cell edges both ways
    const Rect clip{0, 0, 50, 200};
    mac::PixMapHandle whole = MakePixMap(16, 200, 150);
    for (SInt32 y = 0; y < 150; ++y)
        for (SInt32 x = 0; x < 200; ++x) Pixel16Ref(whole, x, y) = kMarker;
    // The room's cells in destination pixels: a cell edge wherever the room
    // pixel under it is a multiple of the piece size.
    const SInt16 dh = SInt16(room.levelX - room.destRect.left), dv = SInt16(room.levelY - room.destRect.top);
    for (SInt16 top = SInt16(-dv % kPiece - kPiece); top < 150; top = SInt16(top + kPiece))
        for (SInt16 left = SInt16(-dh % kPiece - kPiece); left < 200; left = SInt16(left + kPiece)) {
            const Rect cell{top, left, SInt16(top + kPiece), SInt16(left + kPiece)};
            Rect cellClip;
            if (!mac::SectRect(&cell, &clip, &cellClip)) continue;
            ScaleSpriteRGB(sprite, whole, nullptr, &src, &dst, &cellClip, 0, -1, nullptr, nullptr, 1, 0, 0, nullptr,
                           nullptr, nullptr);
        }
    for (SInt8 mode : {SInt8(0), SInt8(16)}) {
        SCOPED_TRACE(int(mode));
        for (SInt32 y = 0; y < 150; ++y)
            for (SInt32 x = 0; x < 200; ++x) Pixel16Ref(dest, x, y) = kMarker;
        room.CopyTempSpriteRGB(sprite, dest, nullptr, &src, &dst, &clip, mode, -1, nullptr, nullptr, 1, 0, 0, nullptr,
                               nullptr, nullptr, 0, nullptr, 0);
        SInt32 drawn = 0;
        for (SInt32 y = 0; y < 150; ++y)
            for (SInt32 x = 0; x < 200; ++x) {
                const UInt16 under = CacheUnder(x, y);
                const bool shows = mode == 16 ? under != kKey : under == kKey;
                const UInt16 expected = shows ? Pixel16Ref(whole, x, y) : kMarker;
                ASSERT_EQ(Pixel16Ref(dest, x, y), expected) << x << ", " << y;
                drawn += expected != kMarker;
            }
        EXPECT_GT(drawn, 20);
    }
    DestroyPixMap(&whole);
}

TEST_F(RoomSpriteTest, PartlyOutsideTheRoomDrawsOnlyOverTheRoom)
{
    room.SetXY(0, 0);
    room.PrepareTempPmap(1);
    const Rect src{0, 0, 40, 40};
    const Rect dst{SInt16(room.destRect.top - 20), SInt16(room.destRect.left - 20), SInt16(room.destRect.top + 20),
                   SInt16(room.destRect.left + 20)};
    room.CopyTempSprite(sprite, dest, nullptr, &src, &dst, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0);
    for (SInt32 y = 0; y < dst.bottom; ++y)
        for (SInt32 x = 0; x < dst.right; ++x) {
            const bool inRoom = x >= room.destRect.left && y >= room.destRect.top;
            const UInt16 expected =
                inRoom && CacheUnder(x, y) == kKey ? Pixel16Ref(sprite, x - dst.left, y - dst.top) : kMarker;
            ASSERT_EQ(Pixel16Ref(dest, x, y), expected) << x << ", " << y;
        }
}

TEST_F(RoomSpriteTest, LayerMasksCutHolesThroughTheTable)
{
    // Mask picture: tile m is filled with the value m.
    mac::PixMapHandle mask = MakePixMap(8, 640, 480);
    for (SInt32 y = 0; y < 480; ++y)
        for (SInt32 x = 0; x < 640; ++x)
            (*mask)->baseAddr[y * ((*mask)->rowBytes & 0x7FFF) + x] = char((y / 32) * 20 + x / 32);
    room.SetInfoPmap(0, mask);
    // Table: mask value 5 cuts a hole, every other value leaves the mask.
    std::vector<UInt16> table(256, kKey);
    table[5] = 0;
    const SInt32 cell = 1 * room.sizeX + 2;
    for (UInt32 l = 0; l < 9; ++l) room.piece[l][UInt32(cell)] = 0;
    room.piece[3][UInt32(cell)] = Opaque(6);  // mask number 6, not cut
    room.SetTempPiece(2, 1, 2, Opaque(5));    // mask number 5
    const SInt16 left = SInt16(5 + 64 - 45), top = SInt16(7 + 32 - 17);
    const Rect dst{top, left, SInt16(top + 32), SInt16(left + 32)};
    const Rect src{0, 0, 32, 32};
    for (UInt32 layers : {UInt32(1) << 2, UInt32(1) << 3}) {
        for (SInt32 y = 0; y < 150; ++y)
            for (SInt32 x = 0; x < 200; ++x) Pixel16Ref(dest, x, y) = kMarker;
        room.CopyTempSprite(sprite, dest, nullptr, &src, &dst, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, layers,
                            table.data(), 0);
        // The cell's picture is opaque: only the hole of layer 2 lets the
        // sprite through, over the whole cell.
        const bool cut = layers == (UInt32(1) << 2);
        for (SInt32 y = 0; y < 32; ++y)
            for (SInt32 x = 0; x < 32; ++x)
                ASSERT_EQ(Pixel16Ref(dest, left + x, top + y), cut ? Pixel16Ref(sprite, x, y) : kMarker)
                    << x << ", " << y;
    }
    // A hidden set adds no holes.
    set->hidden = 1;
    for (SInt32 y = 0; y < 150; ++y)
        for (SInt32 x = 0; x < 200; ++x) Pixel16Ref(dest, x, y) = kMarker;
    room.CopyTempSprite(sprite, dest, nullptr, &src, &dst, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, UInt32(1) << 2,
                        table.data(), 0);
    EXPECT_EQ(Pixel16Ref(dest, left + 3, top + 3), kMarker);
    set->hidden = 0;
    room.SetInfoPmap(0, nullptr);
    DestroyPixMap(&mask);
}

TEST(CopyRectTable, KeysTheDestinationWhereTheTableSaysSo)
{
    mac::PixMapHandle src = MakePixMap(8, 8, 8), dst = MakePixMap(16, 8, 8);
    for (SInt32 y = 0; y < 8; ++y)
        for (SInt32 x = 0; x < 8; ++x) {
            (*src)->baseAddr[y * ((*src)->rowBytes & 0x7FFF) + x] = char(x);
            Pixel16Ref(dst, x, y) = 0x0123;
        }
    std::vector<UInt16> table(256, kKey);
    table[1] = table[3] = 0x0001;
    const Rect r{2, 0, 6, 8}, clip{0, 0, 8, 5};
    CopyRectTable(src, dst, &r, &r, &clip, table.data());
    for (SInt32 y = 0; y < 8; ++y)
        for (SInt32 x = 0; x < 8; ++x) {
            const bool keyed = y >= 2 && y < 6 && x < 5 && (x == 1 || x == 3);
            ASSERT_EQ(Pixel16Ref(dst, x, y), keyed ? kKey : 0x0123) << x << ", " << y;
        }
    // Rects of different sizes, or no table, change nothing.
    std::vector<UInt16> all(256, 0);
    const Rect other{0, 0, 4, 7};
    CopyRectTable(src, dst, &other, &r, &clip, all.data());
    CopyRectTable(src, dst, &r, &r, &clip, nullptr);
    EXPECT_EQ(Pixel16Ref(dst, 0, 2), 0x0123);
    // A table of nothing but non-key entries keys the whole clipped rect.
    CopyRectTable(src, dst, &r, &r, &clip, all.data());
    EXPECT_EQ(Pixel16Ref(dst, 0, 2), kKey);
    EXPECT_EQ(Pixel16Ref(dst, 5, 2), 0x0123);
    DestroyPixMap(&src);
    DestroyPixMap(&dst);
}

}  // namespace
