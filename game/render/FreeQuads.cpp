// Free quadrilaterals: building, moving and turning the shapes; clipping
// them into convex polygons; the scan-line rasterisers.
#include "game/render/FreeQuads.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/rooms/Levels.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "platform/FixMath.h"
#include "platform/QuickDraw.h"

// ---------------------------------------------------------------------------
// Geometry

Rect FreeRect::GetBounds() const
{
    return Rect{SInt16(fixV[0] >> 8), SInt16(fixH[0] >> 8), SInt16(fixV[2] >> 8), SInt16(fixH[2] >> 8)};
}

Rect FreeRect::GetDrawVertexBounds() const
{
    SInt32 top = corner[0].v, left = corner[0].h, bottom = corner[0].v, right = corner[0].h;
    for (const FreeVertex& c : corner) {
        if (c.v < top) top = c.v;
        if (c.h < left) left = c.h;
        if (c.v > bottom) bottom = c.v;
        if (c.h > right) right = c.h;
    }
    return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

SInt8 FrameAlignPointCount(const Frame* frame)
{
    if (!frame) return 0;
    SInt8 count = 0;
    for (SInt8 i = 0; i < Frame::kAlignPoints; ++i) {
        const Point p = frame->AlignPoint(i);
        if (p.h >= 0 || p.v >= 0) ++count;
    }
    return count;
}

void OffsetFreeRect(FreeRect& r, SInt16 dh, SInt16 dv)
{
    for (int i = 0; i < 4; ++i) {
        r.corner[i].h += dh;
        r.corner[i].v += dv;
        r.fixH[i] += SInt32(dh) * 256;
        r.fixV[i] += SInt32(dv) * 256;
    }
    r.centerH += SInt32(dh) * 256;
    r.centerV += SInt32(dv) * 256;
    r.polyClip = nullptr;
}

void SetFreeRectCorn(FreeRect& r, SInt8 i, SInt16 h, SInt16 v)
{
    if (i < 0 || i > 3) return;
    r.fixH[i] = SInt32(h) * 256;
    r.fixV[i] = SInt32(v) * 256;
    r.corner[i].h = h;
    r.corner[i].v = v;
    r.polyClip = nullptr;
}

void SetFreeRect(FreeRect& r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    SetFreeRectCorn(r, 0, left, top);
    SetFreeRectCorn(r, 1, right, top);
    SetFreeRectCorn(r, 2, right, bottom);
    SetFreeRectCorn(r, 3, left, bottom);
}

void CenterFreeRect(FreeRect& r, SInt16 h, SInt16 v, SInt16 width, SInt16 height)
{
    const SInt16 left = SInt16(h - width / 2), top = SInt16(v - height / 2);
    const SInt32 ch[4] = {left, left + width, left + width, left};
    const SInt32 cv[4] = {top, top, top + height, top + height};
    for (int i = 0; i < 4; ++i) {
        r.corner[i].h = ch[i];
        r.corner[i].v = cv[i];
        r.fixH[i] = ch[i] * 256;
        r.fixV[i] = cv[i] * 256;
    }
    r.polyClip = nullptr;
}

void SetTextureRect2(FreeRect& r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    const SInt16 th[4] = {left, right, right, left};
    const SInt16 tv[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        r.corner[i].texH = th[i];
        r.corner[i].texV = tv[i];
    }
}

void SetTextureRect(FreeRect& r, const Rect& texture)
{
    SetTextureRect2(r, texture.left, texture.top, texture.right, texture.bottom);
}

void StartFreeRect(FreeRect& r, SInt16 h, SInt16 v)
{
    r.centerH = SInt32(h) * 256;
    r.centerV = SInt32(v) * 256;
}

void SetFreeRectTexture(FreeRect& r, mac::PixMap** pixmap)
{
    if (!pixmap || !*pixmap) return;
    r.texBase = mac::GetPixBaseAddr(pixmap);
    r.texRowBytes = (*pixmap)->rowBytes & 0x3FFF;
    const Rect& b = (*pixmap)->bounds;
    r.texWidth = SInt16(b.right - b.left);
    r.texHeight = SInt16(b.bottom - b.top);
}

void SetRotationPoint(FreeRect& r, Frame* frame, SInt8 n)
{
    const Rect b = r.GetBounds();
    const Point p = FrameAlignPoint(frame, n);
    const Rect fr = frame ? frame->frameRect : Rect{};
    r.rotPoint = p;
    r.centerH = (SInt32(b.left) + p.h - fr.left) * 256;
    r.centerV = (SInt32(b.top) + p.v - fr.top) * 256;
    r.frame = frame;
    r.rotIndex = char(n);
}

void MoveFreeRectTo(FreeRect& r, SInt16 h, SInt16 v)
{
    const SInt32 toH = SInt32(h) * 256, toV = SInt32(v) * 256;
    for (int i = 0; i < 4; ++i) {
        r.fixH[i] = toH + (r.fixH[i] - r.centerH);
        r.fixV[i] = toV + (r.fixV[i] - r.centerV);
        r.corner[i].h = r.fixH[i] >> 8;
        r.corner[i].v = r.fixV[i] >> 8;
    }
    r.centerH = toH;
    r.centerV = toV;
    r.polyClip = nullptr;
}

namespace {

// A 32-bit product, wrapping as the machine's would.
constexpr SInt32 Mul32(SInt32 a, SInt32 b)
{
    return SInt32(UInt32(a) * UInt32(b));
}

// The turn of one offset (dx, dy) from the centre, 24.8, into whole pixels.
struct Turn {
    SInt32 c, s;  // 8 fraction bits
    float f;      // 0: natural size, no float step

    SInt32 Scaled(SInt32 d) const { return f != 0.0f ? SInt32(float(d) * f) : d; }
    void Apply(SInt32 centerH, SInt32 centerV, SInt32 dx, SInt32 dy, SInt32& h, SInt32& v) const
    {
        dx = Scaled(dx);
        dy = Scaled(dy);
        h = (centerH >> 8) + (((Mul32(c, dx) >> 8) - (Mul32(s, dy) >> 8)) >> 8);
        v = (centerV >> 8) + (((Mul32(s, dx) >> 8) + (Mul32(c, dy) >> 8)) >> 8);
    }
};

void Rotate(FreeRect& r, SInt32 c, SInt32 s, float degrees)
{
    const Turn t{c, s, r.scale == 0x10000 ? 0.0f : float(r.scale) / 65536.0f};
    for (int i = 3; i >= 0; --i)
        t.Apply(r.centerH, r.centerV, r.fixH[i] - r.centerH, r.fixV[i] - r.centerV, r.corner[i].h, r.corner[i].v);
    if (r.frame) {
        const SInt8 count = FrameAlignPointCount(r.frame);
        for (SInt8 n = 0; n < count; ++n) {
            const Point p = r.frame->AlignPoint(n);
            SInt32 h = 0, v = 0;
            t.Apply(r.centerH, r.centerV, (SInt32(p.h) - r.rotPoint.h) * 256, (SInt32(p.v) - r.rotPoint.v) * 256, h, v);
            r.alignPt[n] = Point{SInt16(v), SInt16(h)};
        }
    }
    r.angle = degrees;
    r.polyClip = nullptr;
}

}  // namespace

void RotateFreeRect(FreeRect& r, float degrees)
{
    // 65536 x pi / 180: degrees to 16.16 radians.
    const Fixed a = Fixed(double(degrees) * 1143.8189785543111);
    Rotate(r, mac::Frac2Fix(mac::FracCos(a)) >> 8, mac::Frac2Fix(mac::FracSin(a)) >> 8, degrees);
}

void RotateFreeRect(FreeRect& r, SInt16 degrees)
{
    const SInt32 index = ((SInt32(degrees) % 360) + 360) % 360;
    if (!cos360 || !sin360) {
        RotateFreeRect(r, float(index));
        return;
    }
    Rotate(r, cos360[index], sin360[index], float(index));
}

// ---------------------------------------------------------------------------
// Clipping

UInt32 FreeKeyColour()
{
    if (APPL.gameDepth == 8) return 0;
    if (APPL.gameDepth == 16) return 0x7FFF;
    return 0xFFFFFF;
}

namespace {

enum class Side { kLeft, kRight, kTop, kBottom };

bool Inside(const FreeVertex& p, Side side, SInt32 e)
{
    switch (side) {
    case Side::kLeft: return p.h >= e;
    case Side::kRight: return p.h <= e;
    case Side::kTop: return p.v >= e;
    case Side::kBottom: return p.v <= e;
    }
    return false;
}

// Where the edge from prev to cur crosses the clip edge at e, prev being the
// base point whichever end is inside; single precision, truncated.
FreeVertex Crossing(const FreeVertex& prev, const FreeVertex& cur, Side side, SInt32 e)
{
    const bool vertical = side == Side::kLeft || side == Side::kRight;
    const float pa = float(vertical ? prev.h : prev.v), pb = float(vertical ? prev.v : prev.h);
    const float ca = float(vertical ? cur.h : cur.v), cb = float(vertical ? cur.v : cur.h);
    const float fe = float(e);
    const float k = (cb - pb) / (ca - pa);
    const float t = (pa - fe) / ((pa - fe) - (ca - fe));
    const SInt32 across = SInt32((fe - pa) * k + pb);
    FreeVertex out{};
    out.h = vertical ? e : across;
    out.v = vertical ? across : e;
    out.texH = SInt32(float(prev.texH) + float(cur.texH - prev.texH) * t);
    out.texV = SInt32(float(prev.texV) + float(cur.texV - prev.texV) * t);
    return out;
}

// One pass against one clip edge; returns the new vertex count.
int ClipPass(const FreeVertex* in, int n, FreeVertex* out, Side side, SInt32 e)
{
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const FreeVertex& prev = in[i == 0 ? n - 1 : i - 1];
        const FreeVertex& cur = in[i];
        const bool prevIn = Inside(prev, side, e), curIn = Inside(cur, side, e);
        if (prevIn && curIn) {
            out[m++] = cur;
        } else if (prevIn) {
            out[m++] = Crossing(prev, cur, side, e);
        } else if (curIn) {
            out[m++] = Crossing(prev, cur, side, e);
            out[m++] = cur;
        }
    }
    return m;
}

}  // namespace

void ClipFreeRect(FreeRect& r, const Rect* clip)
{
    if (!clip) return;
    // A convex polygon cut by four edges gains at most one vertex per edge.
    FreeVertex a[12], b[12];
    for (int i = 0; i < 4; ++i) a[i] = r.corner[i];
    int n = 4;
    FreeVertex* in = a;
    FreeVertex* out = b;
    const struct {
        Side side;
        SInt32 e;
    } passes[4] = {
        {Side::kLeft, clip->left}, {Side::kRight, clip->right}, {Side::kTop, clip->top}, {Side::kBottom, clip->bottom}};
    for (const auto& pass : passes) {
        if (n <= 2) break;
        n = ClipPass(in, n, out, pass.side, pass.e);
        std::swap(in, out);
    }
    for (int i = 0; i < n; ++i) r.poly[i] = in[i];
    r.polyCount = SInt8(n);
    r.polyClip = clip;
}

// ---------------------------------------------------------------------------
// Scan conversion

namespace {

bool ClipWhenNeeded(FreeRect& r, const Rect* clip)
{
    if (clip && r.polyClip != clip) ClipFreeRect(r, clip);
    return r.polyCount > 2;
}

// One edge of the walk: from vertex start to vertex end of poly.
struct Edge {
    int start{}, end{};
    SInt32 dy{}, slope{};
    SInt32 x{}, y{};  // 24.8

    void Set(const FreeVertex* p, int from, int to)
    {
        start = from;
        end = to;
        dy = p[end].v - p[start].v;
        if (dy != 0) slope = Mul32(p[end].h - p[start].h, 256) / dy;
        x = p[start].h * 256;
        y = p[start].v * 256;
    }
    // The texture point of this edge at its current row, 24.8.
    void TexturePoint(const FreeVertex* p, SInt32& u, SInt32& v) const
    {
        const SInt32 f = (y - p[end].v * 256) / dy;
        const SInt32 part = 256 - std::abs(f);
        u = p[start].texH * 256 - (p[start].texH - p[end].texH) * part;
        v = p[start].texV * 256 - (p[start].texV - p[end].texV) * part;
    }
};

// Walks the polygon's rows and hands every span of positive width to
// span(row, column, width, left edge, right edge). The walk ends when every
// edge has been used; an edge that climbs (a polygon that is not convex
// after rounding) is passed over at once, so the walk always ends.
template <typename Span>
void WalkPolygon(const FreeVertex* p, int n, Span&& span)
{
    if (n < 3) return;
    int top = 0;
    for (int i = 1; i < n; ++i)
        if (p[i].v < p[top].v) top = i;
    Edge left, right;
    left.Set(p, top, top == 0 ? n - 1 : top - 1);
    right.Set(p, top, top + 1 == n ? 0 : top + 1);
    int edgesLeft = n;
    while (edgesLeft > 0) {
        if (left.dy > 0 && right.dy > 0) {
            while ((left.y >> 8) < p[left.end].v && (right.y >> 8) < p[right.end].v) {
                const SInt32 w = (right.x - left.x) >> 8;
                if (w > 0) span(left.y >> 8, left.x >> 8, w, left, right);
                left.y += 256;
                right.y += 256;
                left.x += left.slope;
                right.x += right.slope;
            }
        }
        if ((left.y >> 8) >= p[left.end].v || left.dy <= 0) {
            left.Set(p, left.end, left.end == 0 ? n - 1 : left.end - 1);
            --edgesLeft;
        }
        if ((right.y >> 8) >= p[right.end].v || right.dy <= 0) {
            right.Set(p, right.end, right.end + 1 == n ? 0 : right.end + 1);
            --edgesLeft;
        }
    }
}

// A step in 24.8 split into a direction and a magnitude.
struct Step {
    SInt32 dir, mag;
    explicit Step(SInt32 d) : dir(d < 0 ? -1 : 1), mag(d < 0 ? -d : d) {}
};

// Walks the texels under one span: texel(dstPixel, texel) for every pixel
// whose texel lies inside the texture.
template <typename Texel>
void MapSpan(const FreeRect& r, Ptr dst, UInt32 dstRowBytes, SInt32 row, SInt32 col, SInt32 w, const Edge& le,
             const Edge& re, Texel&& texel)
{
    SInt32 uL, vL, uR, vR;
    le.TexturePoint(r.poly, uL, vL);
    re.TexturePoint(r.poly, uR, vR);
    const Step du((uR - uL) / w), dv((vR - vL) / w);
    SInt32 tu = uL >> 8, tv = vL >> 8, accH = 0, accV = 0;
    UInt16* out = reinterpret_cast<UInt16*>(dst) + ((UInt32(row) * dstRowBytes) >> 1) + col;
    const UInt16* tex = reinterpret_cast<const UInt16*>(r.texBase);
    for (SInt32 i = 0; i < w; ++i, ++out) {
        if (tu >= 0 && tu < r.texWidth && tv >= 0 && tv < r.texHeight) texel(*out, tex[(tv * r.texRowBytes) / 2 + tu]);
        accH += du.mag;
        accV += dv.mag;
        if (accH > 255) {
            tu += du.dir * (accH >> 8);
            accH &= 255;
        }
        if (accV > 255) {
            tv += dv.dir * (accV >> 8);
            accV &= 255;
        }
    }
}

bool HasTexture(const FreeRect& r)
{
    return r.texBase && r.texWidth > 0 && r.texHeight > 0;
}

}  // namespace

void TextureFreeRect(Ptr dst, UInt32 dstRowBytes, FreeRect& r, const Rect* clip, UInt8 mode)
{
    if (!dst || mode > 1 || !HasTexture(r) || !ClipWhenNeeded(r, clip)) return;
    const UInt32 key = FreeKeyColour();
    WalkPolygon(r.poly, r.polyCount, [&](SInt32 row, SInt32 col, SInt32 w, const Edge& le, const Edge& re) {
        MapSpan(r, dst, dstRowBytes, row, col, w, le, re, [&](UInt16& out, UInt16 t) {
            if (mode == 0 || t != key) out = t;
        });
    });
}

void ShadowFreeRect(Ptr dst, UInt32 dstRowBytes, FreeRect& r, const Rect* clip, UInt8 mode, Rect* saveRect)
{
    if (saveRect) {
        *saveRect = r.GetDrawVertexBounds();
        if (buildPMAP && savePMAP) mac::CopyBits(*buildPMAP, *savePMAP, saveRect, saveRect, mac::srcCopy, nullptr);
    }
    if (!ClipWhenNeeded(r, clip)) return;
    if (dst && mode != 0 && HasTexture(r)) {
        const UInt32 key = FreeKeyColour();
        WalkPolygon(r.poly, r.polyCount, [&](SInt32 row, SInt32 col, SInt32 w, const Edge& le, const Edge& re) {
            MapSpan(r, dst, dstRowBytes, row, col, w, le, re, [&](UInt16& out, UInt16 t) {
                if (t != key) out = UInt16((out >> 1) & 0x3DEF);
            });
        });
    }
    if (saveRect && buildPMAP && savePMAP)
        mainLEVEL.CopyTempSpriteRGB(savePMAP, buildPMAP, nullptr, saveRect, saveRect, nullptr, 0, -1, nullptr, nullptr,
                                    0, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, 1);
}

namespace {

template <typename Point2>
void Outline(FreeRect& r, const Rect* clip, Point2&& at)
{
    if (!ClipWhenNeeded(r, clip)) return;
    SInt16 h, v;
    at(r.poly[0], h, v);
    mac::MoveTo(h, v);
    for (int i = 1; i <= r.polyCount; ++i) {
        at(r.poly[i % r.polyCount], h, v);
        mac::LineTo(h, v);
    }
}

}  // namespace

void FrameFreeRect(FreeRect& r, const Rect* clip)
{
    Outline(r, clip, [](const FreeVertex& p, SInt16& h, SInt16& v) {
        h = SInt16(p.h);
        v = SInt16(p.v);
    });
}

void FrameTextureRect(FreeRect& r, const Rect* clip)
{
    Outline(r, clip, [](const FreeVertex& p, SInt16& h, SInt16& v) {
        h = SInt16(p.texH);
        v = SInt16(p.texV);
    });
}

void FillFreeRect(Ptr dst, UInt32 rowBytes, FreeRect& r, UInt8 colour)
{
    if (!dst) return;
    WalkPolygon(r.poly, r.polyCount, [&](SInt32 row, SInt32 col, SInt32 w, const Edge&, const Edge&) {
        UInt8* out = reinterpret_cast<UInt8*>(dst) + UInt32(row) * rowBytes + col;
        for (SInt32 i = 0; i <= w; ++i) out[i] = colour;
    });
}

void FillPolygon(Ptr dst, UInt32 rowBytes, FreeRect& r, const Rect* clip, UInt8 colour)
{
    if (!dst || !ClipWhenNeeded(r, clip)) return;
    WalkPolygon(r.poly, r.polyCount, [&](SInt32 row, SInt32 col, SInt32 w, const Edge&, const Edge&) {
        UInt8* out = reinterpret_cast<UInt8*>(dst) + UInt32(row) * rowBytes + col;
        for (SInt32 i = 0; i < w; ++i) out[i] = colour;
    });
}

void CopyFreeRect(mac::PixMap** src, mac::PixMap** dst, FreeRect& r, const Rect* clip)
{
    if (!src || !dst || !*src || !*dst || (*src)->pixelSize != 8 || (*dst)->pixelSize != 8) return;
    if (!ClipWhenNeeded(r, clip)) return;
    const mac::PixMap& s = **src;
    const mac::PixMap& d = **dst;
    const SInt32 sRow = s.rowBytes & 0x3FFF, dRow = d.rowBytes & 0x3FFF;
    WalkPolygon(r.poly, r.polyCount, [&](SInt32 row, SInt32 col, SInt32 w, const Edge&, const Edge&) {
        if (row < s.bounds.top || row >= s.bounds.bottom || row < d.bounds.top || row >= d.bounds.bottom) return;
        for (SInt32 x = col; x < col + w; ++x) {
            if (x < s.bounds.left || x >= s.bounds.right || x < d.bounds.left || x >= d.bounds.right) continue;
            d.baseAddr[(row - d.bounds.top) * dRow + (x - d.bounds.left)] =
                s.baseAddr[(row - s.bounds.top) * sRow + (x - s.bounds.left)];
        }
    });
}
