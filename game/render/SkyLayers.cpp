// Scrolling layers and the sky cover.
#include "game/render/SkyLayers.h"

#include <algorithm>

#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"

namespace {

bool IsEmpty(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The remainder of a by b (b > 0) in 0 .. b - 1.
SInt32 FloorMod(SInt32 a, SInt32 b)
{
    const SInt32 m = a % b;
    return m < 0 ? m + b : m;
}

ScrollLayer MakeLayer(Rect pict, Rect dest)
{
    ScrollLayer layer{};
    layer.pict = pict;
    layer.dest = dest;
    layer.Init(0);
    return layer;
}

}  // namespace

ScrollLayer foreSCROLL = MakeLayer(Rect{0, 0, 64, 640}, Rect{376, 0, 440, 640});
ScrollLayer backSCROLL = MakeLayer(Rect{0, 0, 0, 0}, Rect{0, 0, 0, 0});

void ScrollLayer::Init(SInt16 start)
{
    width = SInt16(dest.right - dest.left);
    position = start;
    Scroll(0, 0);
}

void ScrollLayer::Scroll(SInt16 offset, UInt8 absolute)
{
    if (absolute) {
        position = SInt16(offset > 639 ? offset % 640 : offset);
    } else {
        position = SInt16(position - offset);
    }
    Wrap();
}

void ScrollLayer::ScrollTo(SInt32 to)
{
    position = SInt16(to > 639 ? to % 640 : to);
    Wrap();
}

void ScrollLayer::Wrap()
{
    if (position > pict.right)
        position = SInt16(position + (pict.left - pict.right));
    else if (position < pict.left)
        position = SInt16(position + (pict.right - pict.left));
    src1 = Rect{pict.top, position, pict.bottom, SInt16(position + width)};
    src2 = Rect{pict.top, pict.left, pict.bottom, SInt16(pict.left + (src1.right - pict.right))};
    if (src1.right > pict.right) src1.right = pict.right;
    dst1 = Rect{dest.top, dest.left, dest.bottom, SInt16(dest.left + (src1.right - src1.left))};
    dst2 = Rect{dest.top, SInt16(dest.right - (src2.right - src2.left)), dest.bottom, dest.right};
}

void DrawScrollingForeground()
{
    if (!levelEXTRA.scrollForeground || !scrollPMAP || !buildPMAP) return;
    SInt16 h = 0, v = 0;
    mainLEVEL.GetXY(&h, &v);
    foreSCROLL.ScrollTo(SInt32(h) * 4 / 3);
    const Rect* parts[2][2] = {{&foreSCROLL.src1, &foreSCROLL.dst1}, {&foreSCROLL.src2, &foreSCROLL.dst2}};
    for (const auto& part : parts)
        if (!IsEmpty(*part[0]))
            CopySprite(scrollPMAP, buildPMAP, nullptr, part[0], part[1], &mainRECT, 1, -1, nullptr, nullptr, 0, 0, 0,
                       nullptr);
}

void DrawBackStripFade()
{
    if (!backStripPMAP || !mazeStripPMAP || !buildPMAP) return;
    SInt16 h = 0, v = 0;
    mainLEVEL.GetXY(&h, &v);
    backSCROLL.ScrollTo(SInt16(h / 8));
    const Rect& pict = backSCROLL.pict;
    if (IsEmpty(pict)) return;
    // The strip grows a row for every 8 pixels the camera rises; the scaled
    // copy is held to its pixmap.
    Rect r = pict;
    const SInt16 bottom = (*mazeStripPMAP)->bounds.bottom;
    r.bottom = SInt16(std::min<SInt32>(SInt32(pict.top) + 168 - mountainsOffset / 8, bottom));
    if (r.bottom <= r.top) return;
    if (r.bottom != oldMazePict.bottom) {
        if (PREFS.smoothScaling)
            mac::CopyBits(*backStripPMAP, *mazeStripPMAP, &pict, &r, mac::ditherCopy, nullptr);
        else
            ScaleSprite(backStripPMAP, mazeStripPMAP, nullptr, &pict, &r, &pict, 0, -1, nullptr, nullptr, 0, 0, 0,
                        nullptr);
        oldMazePict = r;
    }
    const Rect* parts[2][2] = {{&backSCROLL.src1, &backSCROLL.dst1}, {&backSCROLL.src2, &backSCROLL.dst2}};
    for (const auto& part : parts) {
        if (IsEmpty(*part[0])) continue;
        Rect p = *part[1];
        if (!TREE.on) {
            p.top = SInt16(p.top + 10);
            p.bottom = SInt16(p.bottom + 10);
        }
        mainLEVEL.CopyTempSpriteRGB(mazeStripPMAP, buildPMAP, nullptr, part[0], &p, &viewRECT, 0, -1, nullptr,
                                    TempRGBA(32, 32, 32, 24), 0, 0, 0, nullptr, GetPixMapAlpha(backStripPMAP), nullptr,
                                    0, nullptr, 1);
    }
}

void DrawSkyAlpha(const Rect* r)
{
    SkyMap& sky = mainLEVEL.sky;
    if (!r || !sky.hasAlpha[0] || !scenePMAP || !buildPMAP) return;
    for (int i = 0; i < SkyMap::kPictures; ++i)
        sky.skyAlphaPmap[i] = sky.skyPmap[i] ? GetPixMapAlpha(sky.skyPmap[i]) : nullptr;

    const SInt16 w = SInt16(r->right - r->left), h = SInt16(r->bottom - r->top);
    Rect s[4] = {};
    s[0] = Rect{SInt16(r->top + sky.driftOffV / 256), SInt16(r->left + sky.driftOffH / 256),
                SInt16(r->bottom + sky.driftOffV / 256), SInt16(r->right + sky.driftOffH / 256)};
    const SInt16 wrapW = sky.wrapW, wrapH = sky.wrapH;
    if (!IsEmpty(sky.skyRect) && wrapW > 0 && wrapH > 0) {
        // Floored, so that an object left of or above the sky wraps too.
        s[0].left = SInt16(FloorMod(s[0].left, wrapW));
        s[0].right = SInt16(s[0].left + w);
        s[0].top = SInt16(FloorMod(s[0].top, wrapH));
        s[0].bottom = SInt16(s[0].top + h);
    }
    bool split = false;
    if (s[0].right > sky.skyRect.right) {
        const SInt16 e = SInt16(s[0].right - sky.skyRect.right);
        s[0].right = SInt16(s[0].right - e);
        s[1] = Rect{s[0].top, SInt16(s[0].right - wrapW), s[0].bottom, SInt16(s[0].right + e - wrapW)};
        split = true;
    }
    if (s[0].bottom > sky.skyRect.bottom) {
        const SInt16 e = SInt16(s[0].bottom - sky.skyRect.bottom);
        s[0].bottom = SInt16(s[0].bottom - e);
        s[2] = Rect{SInt16(s[0].bottom - wrapH), s[0].left, SInt16(s[0].bottom + e - wrapH), s[0].right};
        if (split) {
            s[1].bottom = SInt16(s[1].bottom - e);
            s[3] = Rect{s[2].top, s[1].left, s[2].bottom, s[1].right};
        }
    }
    Rect d[4];
    d[0] = Rect{r->top, r->left, SInt16(r->top + (s[0].bottom - s[0].top)), SInt16(r->left + (s[0].right - s[0].left))};
    d[1] = Rect{r->top, d[0].right, d[0].bottom, r->right};
    d[2] = Rect{d[0].bottom, r->left, r->bottom, d[0].right};
    d[3] = Rect{d[0].bottom, d[0].right, r->bottom, r->right};

    // A sky map with alpha pictures for its other times of day draws through
    // the scene's alpha, first blended afresh over the piece from the band's
    // two alpha pictures (the scene's is only blended a phase at a time);
    // otherwise through picture 0's.
    bool blended = false;
    for (int i = 1; i < SkyMap::kPictures; ++i)
        if (sky.name[0] && sky.alphaPict[i]) blended = true;
    mac::PixMapHandle alpha = blended ? sky.sceneAlphaPmap : sky.skyAlphaPmap[0];
    if (!alpha) return;
    auto bandAlpha = [&](SInt8 n) { return n >= 0 && n < SkyMap::kPictures ? sky.skyAlphaPmap[n] : nullptr; };
    for (int i = 0; i < 4; ++i) {
        if (IsEmpty(s[i])) continue;
        if (blended) {
            // The piece with bit 3 of its top and left cleared: it reaches 8
            // rows or columns further back where that bit is set, always a
            // superset of the piece.
            Rect t = s[i];
            t.top = SInt16(t.top & ~8);
            t.left = SInt16(t.left & ~8);
            BlendSprite_8(bandAlpha(prevSkyNum), bandAlpha(nextSkyNum), alpha, &t, &t, &t, &viewRECT, skyFade, 1);
        }
        mainLEVEL.CopyTempSpriteRGB(scenePMAP, buildPMAP, nullptr, &s[i], &d[i], &viewRECT, 0, -1, nullptr, nullptr, 0,
                                    0, 0, nullptr, alpha, nullptr, 0, nullptr, 1);
    }
}
