// The free sprites: ropes, blade, chandelier or throne, catapult, flying
// machine, with the storm clouds and the rope winch.
//
// A free sprite is drawn half a tick's turn ahead of its mover's angle (on
// the frames between two logic ticks), moved into the view and texture-mapped
// into buildPMAP. With "Smooth Scaling" the picture is mapped at twice its
// size into scalePMAP, over a doubled copy of the background under it, and
// halved back with CopyBits' dither mode, which averages each 2 x 2 block.
// scalePMAP is a pixmap of its own: the doubled box of a tall shape reaches
// further down than the view, and the rows below the view in backPMAP are
// the status bar's restore source.
#include "game/render/Drawers.h"

#include "engine/core/Appl.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Swings.h"
#include "game/creatures/Traps.h"
#include "game/render/FreeQuads.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"
#include "platform/Regions.h"

Ptr scaleBASE = nullptr;
SInt32 scaleROWB = 0;

namespace {

static_assert(swingFRAME_ID == 173 && bladehangFRAME_ID == 220);
static_assert(chandcrashFRAME_ID == 152 && ropewinchFRAME_ID == 317);

constexpr SInt16 kChandelierKind = 1;
// The chandelier's align points that carry its candles.
constexpr SInt8 kFirstCandle = 2, kLastCandle = 7;

// A 16-bit pixmap as the free-quad rasterisers take it: its first pixel, its
// row bytes and its bounds (null base for anything else).
struct Target {
    Ptr base = nullptr;
    UInt32 rowBytes = 0;
    Rect bounds{};
};

Target TargetOf(mac::PixMapHandle pm)
{
    if (!pm || !*pm || (*pm)->pixelSize != 16 || !(*pm)->baseAddr) return {};
    const Rect& b = (*pm)->bounds;
    return {mac::GetPixBaseAddr(pm), UInt32(mac::GetPixRowBytes(pm)),
            Rect{0, 0, SInt16(b.bottom - b.top), SInt16(b.right - b.left)}};
}

// Whether two spans overlap the way the view test wants it: one begins
// inside the other.
bool SpansMeet(SInt16 viewStart, SInt16 viewEnd, SInt16 start, SInt16 end)
{
    return (viewStart <= start && start < viewEnd) || (start <= viewStart && viewStart < end);
}

// Half a tick's turn ahead: the angle's change since the last tick, folded
// into -128..128; 0 when the change is a degree or less.
float HalfStep(const FreeSprite& fs)
{
    float d = fs.angle - fs.prevAngle;
    if (d < -128.0f) d += 360.0f;
    if (d > 128.0f) d -= 360.0f;
    return (d > 1.0f || d < -1.0f) ? d / 2.0f : 0.0f;
}

// The hero drawn at `at` this frame: his rect stays where the logic put it.
void DrawHeroAt(const Rect& at)
{
    const Rect kept = HERO.rect;
    HERO.rect = at;
    HERO.SetDrawRect();
    HERO.rect = kept;
}

// Turns the drawn corners half a tick ahead and draws a hero hanging on the
// shape pinned to the picture; false when there is no half step. The caller
// puts the shape back once drawn.
bool TurnHalfStep(FreeSprite& fs)
{
    const float half = HalfStep(fs);
    if (half == 0.0f) return false;
    float a = half + fs.shape.angle;
    if (a >= 360.0f) a -= 360.0f;
    if (a < 0.0f) a += 360.0f;
    RotateFreeRect(fs.shape, a);
    if (&fs == &swingBLADE && HERO.action == bladehangFRAME_ID) DrawHeroAt(HeroRectOnBlade(fs));
    if (HERO.action == swingFRAME_ID && HERO.holdSprite == &fs) DrawHeroAt(HeroRectOnSwing(fs));
    return true;
}

// The picture at twice its size in scalePMAP over a doubled copy of the
// background, halved back into the build pixmap within clip (bounds: the
// shape's box there; doubled: the doubled shape with its box at (0, 0)).
void DrawSmoothed(FreeRect& doubled, const Rect& bounds, const Rect& clip)
{
    const Target scratch = TargetOf(scalePMAP);
    if (!scratch.base || !buildPMAP || (*buildPMAP)->pixelSize != (*scalePMAP)->pixelSize) return;
    const Rect scaleRect{0, 0, SInt16(2 * (bounds.bottom - bounds.top)), SInt16(2 * (bounds.right - bounds.left))};
    mac::CopyBits(*buildPMAP, *scalePMAP, &bounds, &scaleRect, mac::srcCopy, nullptr);
    // The doubled picture is kept within the view, as the scratch holds it.
    Rect inView;
    if (mac::SectRect(&viewRECT, &scratch.bounds, &inView))
        TextureFreeRect(scaleBASE, UInt32(scaleROWB), doubled, &inView, 1);
    mac::RgnHandle region = mac::NewRgn();
    mac::RectRgn(region, &clip);
    mac::CopyBits(*scalePMAP, *buildPMAP, &scaleRect, &bounds, mac::ditherCopy, region);
    mac::DisposeRgn(region);
}

// The candle flames at the chandelier's align points 2 to 7, each with its
// align point 0 on the candle, at half size; (dh, dv) takes the points from
// the room to where the shape was drawn.
void DrawCandleFlames(SInt16 dh, SInt16 dv)
{
    const Frame* flame = FrameAt(flameFRAME, CHAND.physFlags[2]);
    if (!flame || !drawPAINT || !buildPMAP) return;
    const Rect& f = flame->frameRect;
    const Point anchor = flame->AlignPoint(0);
    const SInt16 oh = SInt16(f.left + (f.right - f.left) / 2 - anchor.h);
    const SInt16 ov = SInt16(f.top + (f.bottom - f.top) / 2 - anchor.v);
    rectW = SInt16((f.right - f.left) * 0.5);
    rectH = SInt16((f.bottom - f.top) * 0.5);
    for (SInt8 n = kFirstCandle; n <= kLastCandle; ++n) {
        const Point p = CHAND.shape.alignPt[n];
        Rect r;
        r.left = SInt16(float(p.h + dh) + float(oh) * 0.5f - float(rectW / 2));
        r.top = SInt16(float(p.v + dv) + float(ov) * 0.5f - float(rectH / 2));
        r.right = SInt16(r.left + rectW);
        r.bottom = SInt16(r.top + rectH);
        CopyScaleSpriteRGB(torchPMAP, buildPMAP, nullptr, &f, &r, &viewRECT, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr,
                           AlphaOf(torchPMAP), nullptr);
    }
}

void ClearDeltas(FreeSprite& fs)
{
    fs.moveDeltaV = fs.moveDeltaH = 0;
}

}  // namespace

void DrawFreeSprite(FreeSprite* fs, UInt8 clearDeltas)
{
    if (!fs) return;
    const UInt8 smooth = PREFS.smoothScaling;
    if (shadowMode && !PREFS.spriteShadows) return;
    // The half step turns only the picture: the logic reads the shape's
    // corners and turned points, so they are put back once drawn.
    const FreeRect logicShape = fs->shape;
    const bool turned = !fpsInterpolate && TurnHalfStep(*fs);

    fs->SetDrawRect();
    FreeRect& shape = fs->drawShape;
    if (fpsInterpolate) OffsetFreeRect(shape, SInt16(-fs->moveDeltaH / 2), SInt16(-fs->moveDeltaV / 2));

    // The rasterisers write within clip: it stays inside the build pixmap.
    const Target build = TargetOf(buildPMAP);
    Rect clip = fs->clip ? *fs->clip : viewRECT;
    const bool inBuild = mac::SectRect(&clip, &build.bounds, &clip);
    const Rect bounds = shape.GetDrawVertexBounds();
    const bool visible = SpansMeet(viewRECT.left, viewRECT.right, bounds.left, bounds.right) &&
                         SpansMeet(viewRECT.top, viewRECT.bottom, bounds.top, bounds.bottom);
    if (visible) {
        scaleBASE = scalePMAP ? mac::GetPixBaseAddr(scalePMAP) : nullptr;
        scaleROWB = scalePMAP ? mac::GetPixRowBytes(scalePMAP) : 0;
        FreeRect doubled = shape;
        doubled.scale = shape.scale * 2;
        RotateFreeRect(doubled, fs->shape.angle);
        const Rect b2 = doubled.GetDrawVertexBounds();
        OffsetFreeRect(doubled, SInt16(-b2.left), SInt16(-b2.top));
        rectW = SInt16(2 * (bounds.right - bounds.left));
        rectH = SInt16(2 * (bounds.bottom - bounds.top));

        // A shape without a picture (its sheet gone) draws nothing at all.
        if (drawPAINT && build.base && inBuild && shape.texBase) {
            if (shadowMode) {
                OffsetFreeRect(shape, shadOffsH, shadOffsV);
                ShadowFreeRect(build.base, build.rowBytes, shape, &clip, 1, &shadowRect);
                OffsetFreeRect(shape, SInt16(-shadOffsH), SInt16(-shadOffsV));
            } else if (smooth == 0) {
                TextureFreeRect(build.base, build.rowBytes, shape, &clip, 1);
            } else if (smooth == 1) {
                DrawSmoothed(doubled, bounds, clip);
            }
        }
    }
    if (turned) fs->shape = logicShape;
    if (clearDeltas && fpsInterpolate && !shadowMode) ClearDeltas(*fs);
}

void DrawChandelier()
{
    if (CHAND.active) DrawFreeSprite(&CHAND, 0);
    // The flames go with a chandelier that is on: the crash switches it off
    // and leaves its candles on the wreck.
    if (!shadowMode && CHAND.active && CHAND.state[0] == kChandelierKind) {
        // Where the shape was drawn: moved into the view, and back half its
        // deltas while interpolating.
        DrawCandleFlames(SInt16((CHAND.drawShape.centerH - CHAND.shape.centerH) >> 8),
                         SInt16((CHAND.drawShape.centerV - CHAND.shape.centerV) >> 8));
    }
    if (CHAND.active && fpsInterpolate && !shadowMode) ClearDeltas(CHAND);
    // The fallen chandelier's platforms, in the lift pool.
    WalkPool(_LIFT, liftNum, [](SpriteGH& lift) {
        if (lift.action != chandcrashFRAME_ID) return;
        DrawSprite(lift.pixMap, buildPMAP, nullptr, SpriteFrameRect(lift), &lift.drawRect, &lift.drawClipRect, 1, -1,
                   nullptr, nullptr, 0, 0, 0);
    });
}

void DrawRopes()
{
    const SInt32 top = SInt32(_ROPE.Size()) - 1;
    for (ropeNum = SInt8(top < 1 ? top : 1); ropeNum >= 0; --ropeNum)
        if (_ROPE[UInt32(ropeNum)].active) DrawFreeSprite(&_ROPE[UInt32(ropeNum)], 1);
    ropeNum = -1;
    if (swingBLADE.active) DrawFreeSprite(&swingBLADE, 1);
    DrawMarker();
}

void DrawClouds()
{
    WalkPool(_CLOUD, cloudNum, [](SpriteGH& cloud) {
        PaintSpriteRGB(skyStuffPMAP, nullptr, FrameRectAt(lightCloudFRAME, cloud.frameIndex), &cloud.drawRect,
                       &viewRECT, 0, -1, nullptr, &cloud.spriteColor, 0, 0, 0, nullptr, cloud.alphaPixMap);
    });
}

void DrawRopeWinch()
{
    if (!WINCH.on || WINCH.action != ropewinchFRAME_ID) return;
    // The winch itself, opaque and without a shadow, until its spent piece
    // has taken its place in the room.
    if (!shadowMode && !WINCH.marked)
        PaintSprite(specPMAP, nullptr, SpriteFrameRect(WINCH), &WINCH.drawRect, nullptr, 0, -1, nullptr, nullptr, 0, 0,
                    0, nullptr);
    // Its hanging rope, with a shadow.
    if (WINCH.parts.Size() > 0)
        DrawSprite(specPMAP, buildPMAP, nullptr, FrameRectAt(dropropeFRAME, 0), &WINCH.parts[0].drawRect,
                   &WINCH.drawClipRect, 1, -1, nullptr, nullptr, 0, 0, 0);
}
