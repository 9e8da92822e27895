#include "engine/gfx/GraphicUtils.h"

#include <algorithm>
#include <utility>

#include "engine/core/Alerts.h"
#include "platform/Memory.h"

// ---------------------------------------------------------------------------
// Port and text-settings stacks

Stack<GWorldInfo> gWorldStack(128);
Stack<TextParams> textParamsSTACK(32);

void PushPort()
{
    GWorldInfo info;
    mac::GetGWorld(&info.port, &info.device);
    if (!gWorldStack.Push(info)) ErrorDialog("GWorld stack is full!"_p, ""_p, 0, 1);
}

void PopPort()
{
    GWorldInfo info;
    if (!gWorldStack.Pop(&info)) {
        ErrorDialog("GWorld stack is empty!"_p, "PopPort()"_p, 0, 1);
        return;
    }
    mac::SetGWorld(info.port, info.device);
}

bool GetOldPort(mac::OpaqueGrafPtr** port, mac::GDevice*** device)
{
    GWorldInfo info;
    if (!gWorldStack.Top(&info)) return false;
    if (port) *port = info.port;
    if (device) *device = info.device;
    return true;
}

short PortStackSize() { return gWorldStack.Size(); }

void PushTextParams()
{
    TextParams params{SInt16(GetTextFace()), GetTextFont(), GetTextMode(), GetTextSize()};
    if (!textParamsSTACK.Push(params)) ErrorDialog("Text params stack is full!"_p, "PushTextParams()"_p, 0, 1);
}

void PopTextParams()
{
    TextParams params;
    if (!textParamsSTACK.Pop(&params)) {
        ErrorDialog("Text params stack is empty!"_p, "PopTextParams()"_p, 0, 1);
        return;
    }
    mac::TextFace(params.face);
    mac::TextFont(params.font);
    mac::TextMode(params.mode);
    mac::TextSize(params.size);
}

void DefaultTextParams()
{
    mac::TextFace(mac::normal);
    mac::TextFont(0);
    mac::TextMode(mac::srcOr);
    mac::TextSize(0);
}

namespace {

mac::CGrafPtr CurrentPort()
{
    mac::CGrafPtr port;
    mac::GetGWorld(&port, nullptr);
    return port;
}

}  // namespace

UInt8 GetTextFace() { return mac::GetPortTextFace(CurrentPort()); }
SInt16 GetTextFont() { return mac::GetPortTextFont(CurrentPort()); }
SInt16 GetTextMode() { return mac::GetPortTextMode(CurrentPort()); }
SInt16 GetTextSize() { return mac::GetPortTextSize(CurrentPort()); }

// ---------------------------------------------------------------------------
// Blit geometry

void CalcRectStart(Rect* src, const Rect* dst, const Rect* clip, Rect* mask, UInt8 flipH, UInt8 flipV, SInt8 turns,
                   SInt32* startCode, SInt32* columnCode, SInt32* rewindCode, SInt32* rowCode, UInt8* wider,
                   UInt8* taller)
{
    // With exactly one flip, a quarter turn one way mirrors to one the other way.
    SInt32 t = turns;
    if ((flipH != 0) != (flipV != 0)) {
        if (t == 1)
            t = 3;
        else if (t == 3)
            t = 1;
    }
    SInt32 start = t, column = t, rewind = t, row = t;
    // Whether the destination's left (top) edge shows the source's far side
    // along the destination's horizontal (vertical) axis.
    bool leftFar = t > 1, topFar = t > 1;
    auto swap02 = [](SInt32 c) { return c == 0 ? 2 : c == 2 ? 0 : c; };
    auto swap13 = [](SInt32 c) { return c == 1 ? 3 : c == 3 ? 1 : c; };
    bool evenT = t == 0 || t == 2;

    if (flipH) {
        static constexpr SInt32 kStart[4] = {3, 2, 1, 0};
        start = (start >= 0 && start <= 3) ? kStart[start] : 0;
        column = swap02(column);
        rewind = swap02(rewind);
        row = swap13(row);
        if (evenT)
            leftFar = !topFar;
        else
            topFar = !topFar;
    }
    if (flipV) {
        static constexpr SInt32 kStart[4] = {1, 0, 3, 2};
        start = (start >= 0 && start <= 3) ? kStart[start] : 0;
        column = swap13(column);
        rewind = swap13(rewind);
        row = swap02(row);
        if (evenT)
            topFar = !topFar;
        else
            leftFar = !leftFar;
    }
    if (start < 0 || start > 3) start = 0;
    *startCode = start;
    *columnCode = column;
    *rewindCode = rewind;
    *rowCode = row;

    // Extents along the destination's axes.
    bool odd = (turns & 1) != 0;
    SInt32 sx = SInt32(src->right) - src->left;
    SInt32 sy = SInt32(src->bottom) - src->top;
    if (odd) std::swap(sx, sy);
    SInt32 dw = SInt32(dst->right) - dst->left;
    SInt32 dh = SInt32(dst->bottom) - dst->top;
    *wider = sx > dw;
    *taller = sy > dh;

    SInt32 cutL = SInt32(clip->left) - dst->left;
    SInt32 cutR = SInt32(dst->right) - clip->right;
    SInt32 cutT = SInt32(clip->top) - dst->top;
    SInt32 cutB = SInt32(dst->bottom) - clip->bottom;
    // The share of the source a cut removes, truncated (64-bit: cut x extent
    // can pass 2^31 for wild rects).
    auto share = [](SInt32 cut, SInt32 extent, SInt32 full) { return SInt32(SInt64(cut) * extent / full); };
    auto inward = [](SInt16& side, SInt32 n, bool grows) { side = SInt16(grows ? side + n : side - n); };

    // Each cut trims the side of S that the clipped side of D shows: the left
    // edge shows (even turns) S.left, or S.right when far; (odd turns)
    // S.bottom, or S.top when far. The top edge shows (even) S.top, or
    // S.bottom when far; (odd) S.left, or S.right when far. Right and bottom
    // edges show the opposite sides.
    Rect s = *src;
    if (dst->left < clip->left) {
        SInt32 n = share(cutL, sx, dw);
        if (!odd)
            leftFar ? inward(s.right, n, false) : inward(s.left, n, true);
        else
            leftFar ? inward(s.top, n, true) : inward(s.bottom, n, false);
    }
    if (dst->right > clip->right) {
        SInt32 n = share(cutR, sx, dw);
        if (!odd)
            leftFar ? inward(s.left, n, true) : inward(s.right, n, false);
        else
            leftFar ? inward(s.bottom, n, false) : inward(s.top, n, true);
    }
    if (dst->top < clip->top) {
        SInt32 n = share(cutT, sy, dh);
        if (!odd)
            topFar ? inward(s.bottom, n, false) : inward(s.top, n, true);
        else
            topFar ? inward(s.right, n, false) : inward(s.left, n, true);
    }
    if (dst->bottom > clip->bottom) {
        SInt32 n = share(cutB, sy, dh);
        if (!odd)
            topFar ? inward(s.top, n, true) : inward(s.bottom, n, false);
        else
            topFar ? inward(s.left, n, true) : inward(s.right, n, false);
    }
    *src = s;

    // The mask lies on the destination grid: it loses the cuts themselves.
    if (mask) {
        if (dst->left < clip->left) mask->left = SInt16(mask->left + cutL);
        if (dst->top < clip->top) mask->top = SInt16(mask->top + cutT);
        if (dst->right > clip->right) mask->right = SInt16(mask->right - cutR);
        if (dst->bottom > clip->bottom) mask->bottom = SInt16(mask->bottom - cutB);
    }
}

void BuildScaleTable(const Rect* src, const Rect* dst, const Rect* vis, SInt32 turns, SInt32 step, SInt32* table,
                     SInt32* rowErrorStart, UInt8* shrink)
{
    const Rect& r = vis ? *vis : *dst;
    SInt32 sx = SInt32(src->right) - src->left;
    SInt32 sy = SInt32(src->bottom) - src->top;
    if (turns == 1 || turns == 3) std::swap(sx, sy);
    SInt32 dw = SInt32(dst->right) - dst->left;
    SInt32 dh = SInt32(dst->bottom) - dst->top;
    SInt32 rw = SInt32(r.right) - r.left;

    // The column error goes on from the clipped position, centred on the
    // source pixel (half a source step ahead).
    SInt32 e = SInt32(SInt64(SInt32(r.left) - dst->left) * sx % dw) + sx / 2;
    table[0] = 0;
    // The run-length form passes at most one source pixel per column. After
    // a left cut the first column may have to pass two (the start error plus
    // one step reaching twice the width); the run form would then lag one
    // pixel behind the unclipped blit for several columns, so that blit takes
    // the per-column form, which passes any number.
    bool advances = sx > dw || e + sx >= 2 * dw;
    if (shrink) *shrink = advances;
    if (advances) {
        // Shrink: the source advance after each visible column.
        for (SInt32 i = 0; i < rw; ++i) {
            table[i] = 0;
            e += sx;
            while (e >= dw) {
                e -= dw;
                table[i] += step;
            }
        }
    } else {
        // Enlarge or equal: how many destination columns show each source pixel.
        SInt32 k = 0;
        for (SInt32 i = 0; i < rw; ++i) {
            e += sx;
            table[k] += 1;
            if (e >= dw) {
                e -= dw;
                table[++k] = 0;
            }
        }
    }
    *rowErrorStart = SInt32(SInt64(SInt32(r.top) - dst->top) * sy % dh) + sy / 2;
}

// ---------------------------------------------------------------------------
// The scale table


namespace {

constexpr SInt32 kMinScaleEntries = 1024;
constexpr SInt32 kMaxScaleEntries = 65536;  // wider than any rect can be
SInt32 scaleEntriesWanted = kMinScaleEntries;

void ReleaseScaleTable()
{
    if (!scaleTABLE) return;
    mac::DisposePtr(reinterpret_cast<Ptr>(scaleTABLE));
    if (mac::MemError() != mac::noErr)
        ErrorDialog("DisposePtr():  Couldn't dispose the pointer!  File:  HV_GraphicUtils"_p, ""_p, 0, 1);
    scaleTABLE = nullptr;
    scaleTABLESize = 0;
}

// A new zeroed table of `entries`; a failure is fatal.
SInt32* AllocateScaleTable(SInt32 entries, const unsigned char* where)
{
    Ptr p = mac::NewPtrClear(entries * SInt32(sizeof(SInt32)));
    if (!p || mac::MemError() != mac::noErr) ErrorDialog(kMemoryErrorMessage, where, 0, 1);
    return reinterpret_cast<SInt32*>(p);
}

}  // namespace

void InitScaleTable()
{
    ReleaseScaleTable();
    scaleTABLE = AllocateScaleTable(scaleEntriesWanted, "InitScaleTable()"_p);
    scaleTABLESize = scaleTABLE ? scaleEntriesWanted : 0;
}

void DisposeScaleTable() { ReleaseScaleTable(); }

bool ScaleTableFits(SInt32 width)
{
    if (!scaleTABLE) InitScaleTable();
    return width >= 0 && width + 1 <= scaleTABLESize;
}

void EnsureScaleTable(SInt32 width)
{
    if (width < 0) return;
    SInt32 need = std::min(width + 1, kMaxScaleEntries);
    if (need <= scaleEntriesWanted) return;
    scaleEntriesWanted = need;
    if (!scaleTABLE) return;  // InitScaleTable makes it this large
    SInt32* grown = AllocateScaleTable(need, "EnsureScaleTable()"_p);
    if (!grown) return;
    ReleaseScaleTable();
    scaleTABLE = grown;
    scaleTABLESize = need;
}
