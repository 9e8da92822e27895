#include "engine/gfx/Sprites.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/Appl.h"
#include "engine/core/Alerts.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"

// ---------------------------------------------------------------------------
// Colour records

RGBAColor tempRGBA;

RGBAColor* TempRGBA(UInt16 red, UInt16 green, UInt16 blue, UInt16 alpha)
{
    tempRGBA.red = red;
    tempRGBA.green = green;
    tempRGBA.blue = blue;
    tempRGBA.alpha = alpha;
    return &tempRGBA;
}

void IndexToRGB_16(int pixel, mac::RGBColor& color)
{
    auto widen = [](int c) { return UInt16(c * 2114 + (c >> 4)); };
    color.red = widen((pixel >> 10) & 0x1F);
    color.green = widen((pixel >> 5) & 0x1F);
    color.blue = widen(pixel & 0x1F);
}

// ---------------------------------------------------------------------------
// Sprites

namespace {

const Rect kEmptyRect{0, 0, 0, 0};

SInt16 Width(const Rect& r) { return SInt16(r.right - r.left); }
SInt16 Height(const Rect& r) { return SInt16(r.bottom - r.top); }

// Where the current room's view puts room pixels in the destination: the
// offset (dest.left - view x, dest.top - view y) and the destination rect that
// draw clips are clipped to. Without a room, room pixels are destination
// pixels and nothing is clipped.
struct RoomView {
    SInt16 dh = 0;
    SInt16 dv = 0;
    Rect dest{0, 0, 0, 0};
    bool clip = false;
};

const RoomAccess* roomACCESS = nullptr;

RoomView ReadRoomView(const Level* level)
{
    RoomView view;
    if (level && roomACCESS) {
        SInt16 x = 0, y = 0;
        roomACCESS->view(level, &x, &y, &view.dest);
        view.dh = SInt16(view.dest.left - x);
        view.dv = SInt16(view.dest.top - y);
        view.clip = true;
    }
    return view;
}

// Resizes the rect to frame frameIndex of the sprite's array about its old
// centre, leaving the size in rectW and rectH.
void ResizeCentred(SpriteBase* s)
{
    const Frame* f = s->frames.first ? s->frames[s->frameIndex] : nullptr;
    if (!f) return;
    rectW = Width(f->frameRect);
    rectH = Height(f->frameRect);
    Rect& r = s->rect;
    r.left = SInt16(r.left + Width(r) / 2 - rectW / 2);
    r.right = SInt16(r.left + rectW);
    r.top = SInt16(r.top + Height(r) / 2 - rectH / 2);
    r.bottom = SInt16(r.top + rectH);
}

// Align point p of frame f as a sprite turned `turns` quarter turns sees it;
// base is the frame's right edge for a moving sprite that is flipped, else its
// left edge.
Point TurnedAlignPoint(const Frame* f, SInt8 p, UInt16 turns, bool baseRight)
{
    const Point P = f->AlignPoint(p);
    const Rect& r = f->frameRect;
    const SInt16 base = baseRight ? r.right : r.left;
    switch (turns) {
    case 1:
        return Point{SInt16(r.top + (P.h - r.left)), SInt16(base + (r.bottom - P.v))};
    case 2:
        return Point{SInt16(r.top + r.bottom - P.v), SInt16(r.left + r.right - P.h)};
    case 3:
        return Point{SInt16(r.top + (r.right - P.h)), SInt16(base + (P.v - r.top))};
    default:
        return P;
    }
}

// The offset of point P from the frame's corner as the sprite's flips see it.
void FlipOffsets(const Frame* f, Point P, UInt16 flipH, UInt16 flipV, SInt16* dx, SInt16* dy)
{
    const Rect& r = f->frameRect;
    *dx = SInt16(flipH ? r.right - P.h : P.h - r.left);
    *dy = SInt16(flipV ? r.bottom - P.v : P.v - r.top);
}

// The room point where align point Pb' of b lies (its frame fb).
void TargetPoint(const SpriteBase* b, const Frame* fb, Point Pb, SInt16* X, SInt16* Y)
{
    const SInt16 ox = SInt16(Pb.h - fb->frameRect.left);
    const SInt16 oy = SInt16(Pb.v - fb->frameRect.top);
    *X = SInt16(b->flipH ? b->rect.right - ox : b->rect.left + ox);
    *Y = SInt16(b->flipV ? b->rect.bottom - oy : b->rect.top + oy);
}

// Maps a sheet rect or point of the shown frame into the sprite's rect,
// mirrored when the sprite is flipped.
Rect MapHotRect(const SpriteBase* s, const Frame* f, Rect r)
{
    mac::MapRect(&r, &f->frameRect, &s->rect);
    if (s->flipH) {
        const SInt16 sum = SInt16(s->rect.left + s->rect.right);
        const SInt16 left = r.left;
        r.left = SInt16(sum - r.right);
        r.right = SInt16(sum - left);
    }
    return r;
}

Point MapHotPoint(const SpriteBase* s, const Frame* f, Point p)
{
    mac::MapPt(&p, &f->frameRect, &s->rect);
    if (s->flipH) p.h = SInt16(s->rect.left + s->rect.right - p.h);
    return p;
}

}  // namespace

void SetRoomAccess(const RoomAccess* access) { roomACCESS = access; }

Frame* FrameArray::operator[](SInt32 i) const { return first + i; }

void FrameArray::GetName(unsigned char* out) const
{
    if (out) std::memcpy(out, name, std::size_t(std::min<UInt8>(name[0], 31)) + 1);
}

void SpriteBase::Reset()
{
    pixMap = nullptr;
    alphaPixMap = nullptr;
    rect = kEmptyRect;
    drawRect = kEmptyRect;
    frameIndex = 0;
    action = 0;
    prevAction = 0;
    stepCount = 0;
    flipH = 0;
    flipV = 0;
    quarterTurns = 0;
    on = 0;
    frame = nullptr;
}

Frame* SpriteBase::GetFrame(SInt32 i) const
{
    if (!frame || i < 0 || i >= frame->ArraySize()) return nullptr;
    return frame + i;
}

void SpriteBase::SetFrame(Frame* first)
{
    if (!first) return;
    frame = first;
    frames.Set(first, first->ArraySize());
    if (first->pixMap) {
        pixMap = first->pixMap;
        alphaPixMap = first->alphaPixMap;
    }
}

void SpriteBase::ActionString(unsigned char* out) const
{
    if (!out) return;
    if (frame)
        frame->GetArrayName(out);
    else
        out[0] = 0;
}

SpriteClass* firstSPRITE = nullptr;
SpriteClass* lastSPRITE = nullptr;
UInt16 numSPRITES = 0;
SpriteClass* curSPRITE = nullptr;

SpriteClass::SpriteClass()
    : realRect{0, 0, 0, 0},
      oldRect{0, 0, 0, 0},
      extraRect{0, 0, 0, 0},
      clipRect{0, 0, 0, 0},
      drawClipRect{0, 0, 0, 0},
      facing(0),
      kind(0),
      alive(0),
      health(0),
      marked(0),
      hitDelay(0),
      hitTimer(0),
      vDirection(0),
      hMoving(0),
      vMoving(0),
      variant(0),
      frontFlag(0),
      glow(0),
      held(0),
      animDir(1),
      mode(0),
      floating(0),
      dropping(0),
      burning(0),
      burnCount(0),
      targetSpeed(0),
      frameRow(0),
      pupilState(0),
      gazeColumn(0),
      gazeRow(0),
      targetColumn(0),
      targetRow(0),
      targetDV(0),
      inBounds(0),
      actionCode(0),
      timer(0),
      timer2(0),
      timer3(0),
      cooldown(0),
      counter(0),
      period(0),
      queuedStep(0),
      switchNumber(0),
      cell(0),
      posH(0),
      posV(0),
      anchorH(0),
      anchorV(0),
      prevAnchorH(0),
      scale(0),
      prevAnchorV(0),
      startDV(0),
      groundV(0),
      homeIndex(0),
      homeColumn(0),
      velH(0),
      velV(0),
      carryH(0),
      carryV(0),
      drawScale(0),
      angle(0),
      speed(0),
      gravity(0.0f),
      lookup(nullptr),
      altLookup(nullptr),
      generator(0),
      fireLink(nullptr),
      platform(nullptr),
      glowColor(0),
      parts(0, "part"_p),
      shiftH(0),
      shiftV(0),
      copyOn(0),
      area{0, 0, 0, 0},
      pulseCount(0),
      channel(nullptr),
      tag(0),
      type(0)
{
    SetType(-1);
    links.previous = lastSPRITE;
    if (lastSPRITE)
        lastSPRITE->links.next = this;
    else
        firstSPRITE = this;
    lastSPRITE = this;
    ++numSPRITES;
    parts.ManualInit(kNumParts);
    parts.SetName("part"_p, -1);
    Reset();
}

SpriteClass::SpriteClass(const SpriteClass& other) : SpriteClass() { SetTo(other); }

SpriteClass::~SpriteClass() { RemoveFromSpriteList(); }

void SpriteClass::RemoveFromSpriteList()
{
    const bool listed = links.previous || firstSPRITE == this;
    if (!listed) return;
    if (links.previous)
        links.previous->links.next = links.next;
    else
        firstSPRITE = links.next;
    if (links.next)
        links.next->links.previous = links.previous;
    else
        lastSPRITE = links.previous;
    if (curSPRITE == this) curSPRITE = links.next;
    links.next = links.previous = nullptr;
    --numSPRITES;
}

void SpriteClass::Reset()
{
    SpriteBase::Reset();
    nextAction = 0;
    realRect = kEmptyRect;
    oldRect = kEmptyRect;
    extraRect = kEmptyRect;
    facing = 0;
    kind = alive = 0;
    health = 0;
    marked = 0;
    hitDelay = hitTimer = vDirection = 0;
    hMoving = vMoving = variant = frontFlag = 0;
    glow = 24;
    held = 0;
    animDir = 1;
    mode = floating = dropping = burning = burnCount = 0;
    targetSpeed = 0;
    frameRow = pupilState = gazeColumn = gazeRow = targetColumn = targetRow = 0;
    targetDV = 0;
    inBounds = 0;
    actionCode = timer = timer2 = timer3 = cooldown = counter = period = 0;
    queuedStep = 0;
    switchNumber = 0;
    cell = 0;
    posH = posV = anchorH = anchorV = prevAnchorH = 0;
    scale = 65536;
    prevAnchorV = startDV = groundV = homeIndex = homeColumn = 0;
    velH = velV = 0;
    carryH = carryV = drawScale = angle = speed = 0;
    gravity = 0.0f;
    lookup = altLookup = nullptr;
    generator = -1;
    fireLink = nullptr;
    platform = nullptr;
    spriteColor.Reset();
    for (UInt32 i = 0; i < parts.Size(); ++i) parts[i].Reset();
    shiftH = shiftV = 0;
    copyOn = 0;
    area = kEmptyRect;
}

void SpriteClass::Activate()
{
    SpriteBase::SetOn(1);
    copyOn = 1;
    area = rect;
    oldRect = area;
    SetDrawRect();
}

SInt8 SpriteClass::CalcFlipH()
{
    flipH = facing == -1 ? 1 : 0;
    return SInt8(flipH);
}

void SpriteClass::SetDrawRect()
{
    if (!on) return;
    drawRect = rect;
    drawClipRect = clipRect;
    for (UInt32 i = 0; i < parts.Size(); ++i)
        if (parts[i].on) parts[i].drawRect = parts[i].rect;

    const RoomView view = ReadRoomView(APPL.level);
    const SInt16 dh = view.dh;
    const SInt16 dv = view.dv;
    mac::OffsetRect(&drawRect, dh, dv);
    mac::OffsetRect(&drawClipRect, dh, dv);
    if (view.clip) mac::SectRect(&drawClipRect, &view.dest, &drawClipRect);
    for (UInt32 i = 0; i < parts.Size(); ++i)
        if (parts[i].on) mac::OffsetRect(&parts[i].drawRect, dh, dv);
}

void SpriteClass::CheckInBounds()
{
    inBounds = 0;
    if (!APPL.level || !roomACCESS) return;
    const Rect B = roomACCESS->bounds(APPL.level);
    const bool h = (B.left <= rect.left && rect.left < B.right) || (rect.left < B.left && B.left < rect.right);
    const bool v = (B.top <= rect.top && rect.top < B.bottom) || (rect.top <= B.top && B.top < rect.bottom);
    inBounds = (h && v) ? 1 : 0;
}

void SpriteClass::MakeArea()
{
    area.top = std::min(rect.top, oldRect.top);
    area.left = std::min(rect.left, oldRect.left);
    area.bottom = std::max(rect.bottom, oldRect.bottom);
    area.right = std::max(rect.right, oldRect.right);
}

void SpriteClass::DisableParts()
{
    for (UInt32 i = 0; i < parts.Size(); ++i) parts[i].on = 0;
}

void OffsetSprite(SpriteClass& sprite, SInt16 dh, SInt16 dv)
{
    mac::OffsetRect(&sprite.rect, dh, dv);
    for (UInt32 i = 0; i < sprite.parts.Size(); ++i)
        if (sprite.parts[i].on) mac::OffsetRect(&sprite.parts[i].rect, dh, dv);
}

void SetSpriteOldRects()
{
    for (curSPRITE = firstSPRITE; curSPRITE; curSPRITE = curSPRITE->links.next)
        if (curSPRITE->on) curSPRITE->oldRect = curSPRITE->rect;
}

void SetSpriteDrawRects()
{
    for (curSPRITE = firstSPRITE; curSPRITE; curSPRITE = curSPRITE->links.next)
        if (curSPRITE->on) curSPRITE->SetDrawRect();
}

// ---------------------------------------------------------------------------
// Geometry of the shown frame

Rect GetHotRect(const SpriteBase* sprite, SInt8 i)
{
    const Frame* f = sprite ? sprite->CurrentFrame() : nullptr;
    if (!f || i < 0 || i >= f->HotRectCount()) return kEmptyRect;
    return MapHotRect(sprite, f, f->HotRect(i));
}

void GetHotPoint(const SpriteBase* sprite, SInt8 i, Point* point)
{
    if (!point) return;
    const Frame* f = sprite ? sprite->CurrentFrame() : nullptr;
    if (!f || i < 0 || i >= f->HotPointCount()) {
        *point = Point{0, 0};
        return;
    }
    *point = MapHotPoint(sprite, f, f->HotPoint(i));
}

UInt8 IsValidAlignPoint(const SpriteBase* sprite, SInt8 i)
{
    const Point p = FrameAlignPoint(sprite ? sprite->CurrentFrame() : nullptr, i);
    return (p.h != 0 || p.v != 0) ? 1 : 0;
}

Point GetAlignPoint(const SpriteBase* sprite, SInt8 i)
{
    if (!IsValidAlignPoint(sprite, i)) return Point{0, 0};
    const Frame* f = sprite->CurrentFrame();
    return MapHotPoint(sprite, f, f->AlignPoint(i));
}

void SetSpriteReal(SpriteClass* sprite, UInt8 useRect)
{
    if (!sprite) return;
    sprite->realRect = GetHotRect(sprite, 0);
    if (useRect && mac::EmptyRect(&sprite->realRect)) sprite->realRect = sprite->rect;
}

// ---------------------------------------------------------------------------
// Sizing

namespace {

// Rebuilds rect with the size (w, h), keeping the edge or centre the
// alignment names.
void FitRect(Rect* rect, SInt16 w, SInt16 h, SInt8 hAlign, SInt8 vAlign)
{
    if (hAlign == 0)
        rect->left = SInt16(rect->left + Width(*rect) / 2 - w / 2);
    else if (hAlign < 0)
        rect->left = SInt16(rect->right - w);
    rect->right = SInt16(rect->left + w);
    if (vAlign == 0)
        rect->top = SInt16(rect->top + Height(*rect) / 2 - h / 2);
    else if (vAlign < 0)
        rect->top = SInt16(rect->bottom - h);
    rect->bottom = SInt16(rect->top + h);
    rectW = w;
    rectH = h;
}

}  // namespace

void SetRectToFrame2(SpriteBase* sprite, const Frame* frame, SInt8 hAlign, SInt8 vAlign)
{
    if (!sprite || !frame) return;
    SInt16 w = Width(frame->frameRect);
    SInt16 h = Height(frame->frameRect);
    if (sprite->quarterTurns & 1) std::swap(w, h);
    FitRect(&sprite->rect, w, h, hAlign, vAlign);
}

void FitRectToFrame(Rect* rect, const Frame* frame, SInt8 hAlign, SInt8 vAlign)
{
    if (!rect || !frame) return;
    FitRect(rect, Width(frame->frameRect), Height(frame->frameRect), hAlign, vAlign);
}

void SetRectToFrame_Angle(Rect* rect, const Frame* frame, SInt8 hAlign, SInt8 vAlign)
{
    if (!rect || !frame) return;
    FitRect(rect, Height(frame->frameRect), Width(frame->frameRect), hAlign, vAlign);
}

void ResizeSprite_Angle(SpriteBase* sprite, SInt8 hAlign, SInt8 vAlign)
{
    if (!sprite || !sprite->frames.first) return;
    SetRectToFrame_Angle(&sprite->rect, sprite->frames[sprite->frameIndex], hAlign, vAlign);
}

// ---------------------------------------------------------------------------
// Alignment

void AlignSprite(SpriteBase* a, SInt8 pa, const SpriteBase* b, SInt8 pb)
{
    if (!a || !b) return;
    const Frame* fa = a->CurrentFrame();
    const Frame* fb = b->CurrentFrame();
    if (!fa || !fb) return;
    const Point Pa = TurnedAlignPoint(fa, pa, a->quarterTurns, a->flipH != 0);
    const Point Pb = TurnedAlignPoint(fb, pb, b->quarterTurns, false);
    SInt16 dx, dy, X, Y;
    FlipOffsets(fa, Pa, a->flipH, a->flipV, &dx, &dy);
    TargetPoint(b, fb, Pb, &X, &Y);
    const SInt16 w = Width(fa->frameRect);
    const SInt16 h = Height(fa->frameRect);
    Rect& r = a->rect;
    if ((a->quarterTurns & 1) == 0) {
        ResizeCentred(a);
        r.left = SInt16(X - dx);
        r.top = SInt16(Y - dy);
        r.right = SInt16(r.left + w);
        r.bottom = SInt16(r.top + h);
    } else {
        ResizeSprite_Angle(a, 0, 0);
        r.left = SInt16(X - dx);
        r.top = SInt16(Y - dy);
        if (b->flipH) {
            r.right = r.left;
            r.left = SInt16(r.right - h);
        } else {
            r.right = SInt16(r.left + h);
        }
        r.bottom = SInt16(r.top + w);
    }
}

void AlignPart(SpriteBase* part, SInt8 pp, const SpriteBase* parent, SInt8 q)
{
    if (!part || !parent) return;
    part->flipH = parent->flipH;
    part->flipV = parent->flipV;
    part->quarterTurns = parent->quarterTurns;
    AlignSprite(part, pp, parent, q);
}

void AlignSpriteToPart(SpriteBase* a, SInt8 pa, const SpriteClass* b, SInt8 i, SInt8 pb)
{
    if (!b || i < 0 || UInt32(i) >= b->parts.Size()) return;
    AlignSprite(a, pa, &b->parts[UInt32(i)], pb);
}

void AlignSpriteToCoord(SpriteBase* a, SInt8 pa, SInt16 h, SInt16 v)
{
    if (!a) return;
    const Frame* fa = a->CurrentFrame();
    if (!fa) return;
    const Point Pa = TurnedAlignPoint(fa, pa, a->quarterTurns, a->flipH != 0);
    SInt16 dx, dy;
    FlipOffsets(fa, Pa, a->flipH, a->flipV, &dx, &dy);
    const SInt16 w = Width(fa->frameRect);
    const SInt16 ht = Height(fa->frameRect);
    Rect& r = a->rect;
    const bool turned = (a->quarterTurns & 1) != 0;
    if (turned)
        ResizeSprite_Angle(a, 0, 0);
    else
        ResizeCentred(a);
    r.left = SInt16(h - dx);
    r.top = SInt16(v - dy);
    r.right = SInt16(r.left + (turned ? ht : w));
    r.bottom = SInt16(r.top + (turned ? w : ht));
}

void AlignNextStep(SpriteClass* sprite, SInt8 p, SInt8 step)
{
    if (!sprite) return;
    if (sprite->animDir == 0)
        ErrorDialog("The sprite has an animation direction value of 0."_p, "AlignNextStep()"_p, 0, 1);
    const SInt32 n = step >= 0 ? step : sprite->frameIndex + sprite->animDir;
    const Frame* fa = sprite->CurrentFrame();
    const Frame* fn = sprite->GetFrame(n);
    if (!fa || !fn) return;
    SInt16 dx, dy, dxn, dyn;
    FlipOffsets(fa, fa->AlignPoint(p), sprite->flipH, sprite->flipV, &dx, &dy);
    FlipOffsets(fn, fn->AlignPoint(p), sprite->flipH, sprite->flipV, &dxn, &dyn);
    Rect& r = sprite->rect;
    r.left = SInt16(r.left + dx - dxn);
    r.top = SInt16(r.top + dy - dyn);
    sprite->frameIndex = SInt8(n);
    r.right = SInt16(r.left + Width(fn->frameRect));
    r.bottom = SInt16(r.top + Height(fn->frameRect));
}

void AlignNextAction(SpriteClass* sprite, SInt16 action, SInt8 f, SInt8 p, SInt8 q)
{
    if (!sprite || !APPL.frameList || !APPL.frameCount || action < 0 || action >= *APPL.frameCount) return;
    Frame* first = APPL.frameList[action];
    if (!first || f < 0 || f >= first->FrameCount()) return;
    const Frame* fn = first + f;
    if (q < 0) q = p;
    const Frame* fa = sprite->CurrentFrame();
    SInt16 dx = 0, dy = 0, dxn = 0, dyn = 0;
    if (fa) {
        FlipOffsets(fa, fa->AlignPoint(p), sprite->flipH, sprite->flipV, &dx, &dy);
        FlipOffsets(fn, fn->AlignPoint(q), sprite->flipH, sprite->flipV, &dxn, &dyn);
    }
    Rect& r = sprite->rect;
    r.left = SInt16(r.left + dx - dxn);
    r.top = SInt16(r.top + dy - dyn);
    sprite->prevAction = sprite->action;
    sprite->SetFrame(first);
    sprite->action = action;
    sprite->frameIndex = f;
    sprite->stepCount = 0;
    sprite->DisableParts();
    r.right = SInt16(r.left + Width(fn->frameRect));
    r.bottom = SInt16(r.top + Height(fn->frameRect));
}

void AlignSprite2(SpriteClass* a, SInt8 pa, const SpriteClass* b, SInt8 pb)
{
    if (!a || !b || b->parts.Size() == 0) return;
    const SpritePart& part = b->parts[0];
    const Frame* fa = a->CurrentFrame();
    const Frame* fb = part.CurrentFrame();
    if (!fa || !fb) return;
    SInt16 dx, dy;
    FlipOffsets(fa, fa->AlignPoint(pa), a->flipH, a->flipV, &dx, &dy);
    const Point Pb = fb->AlignPoint(pb);
    const SInt16 ox = SInt16(Pb.h - fb->frameRect.left);
    const SInt16 oy = SInt16(Pb.v - fb->frameRect.top);
    const SInt16 X = SInt16(b->flipH ? part.rect.right - ox : part.rect.left + ox);
    const SInt16 Y = SInt16(b->flipV ? part.rect.bottom - oy : part.rect.top + oy);
    ResizeCentred(a);
    Rect& r = a->rect;
    r.left = SInt16(X - dx);
    r.top = SInt16(Y - dy);
    r.right = SInt16(r.left + Width(fa->frameRect));
    r.bottom = SInt16(r.top + Height(fa->frameRect));
}

void AlignSprite2to1(SpriteClass* a, SInt8 pa, const SpriteBase* b, SInt8 pb, SInt8 i)
{
    if (!a || !b || i < 0 || UInt32(i) >= a->parts.Size()) return;
    SpritePart& part = a->parts[UInt32(i)];
    const Frame* fp = part.CurrentFrame();
    const Frame* fb = b->CurrentFrame();
    if (!fp || !fb) return;
    SInt16 dx, dy, X, Y;
    FlipOffsets(fp, fp->AlignPoint(pa), a->flipH, a->flipV, &dx, &dy);
    TargetPoint(b, fb, fb->AlignPoint(pb), &X, &Y);
    ResizeCentred(a);
    Rect& r = part.rect;
    r.left = SInt16(X - dx);
    r.top = SInt16(Y - dy);
    r.right = SInt16(r.left + Width(fp->frameRect));
    r.bottom = SInt16(r.top + Height(fp->frameRect));
}

// ---------------------------------------------------------------------------
// Ports

void SetPort_(mac::WindowRef window, mac::GDHandle device) { mac::SetGWorld(mac::GetWindowPort(window), device); }

void SetPort_PixMap(mac::PixMapHandle pixmap, mac::GDHandle device) { mac::SetGWorld(GetPixMapGWorld(pixmap), device); }
