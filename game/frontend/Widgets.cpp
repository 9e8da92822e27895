// The game's button rows and check lists.
#include "game/frontend/Widgets.h"

#include "engine/app/Events.h"
#include "engine/gfx/SpriteDrivers.h"
#include "game/shell/GameGlobals.h"

// ---- The game's buttons -----------------------------------------------------

GH3Buttons* mainButtons = nullptr;

UInt8 GH3Buttons_Base::CheckInputs(UInt8& click, SInt8& dir, UInt8 swap)
{
    SInt8 h = SInt8(SInt8(heroINPUT.right ? 1 : 0) - SInt8(heroINPUT.left ? 1 : 0));
    if (swap) h = SInt8(-h);
    if (h != heldH && h != 0 && (h > 0 ? Next() : Previous())) AlignMouse();
    heldH = h;
    dir = heroINPUT.up ? SInt8(-1) : heroINPUT.down ? SInt8(1) : SInt8(0);
    if (heroINPUT.shoot || heroINPUT.action) click = 1;
    return click;
}

void GH3Buttons_Base::AlignMouse()
{
    if (current < 0 || current >= Size()) return;
    const Rect r = GetBounds(current);
    SetMouse(Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)});
}

void GH3Buttons::DrawButton(SInt16 n, SInt16 state)
{
    if (n < 0 || n >= Size() || !pictMap || !drawMap) return;
    const Rect src = GetPict(UInt8(n));
    const Rect dst = GetBounds(n);
    // The highlighted look: the picture brightened.
    const UInt16 f = state == 32 ? 40 : Enabled(n) ? 32 : 20;
    CopySpriteRGB(pictMap, drawMap, nullptr, &src, &dst, nullptr, 0, -1, nullptr, TempRGBA(f, f, f, 32), 0, 0, 0,
                  nullptr, nullptr, nullptr);
}

void GH3Buttons::DrawClicked(SInt16 n, UInt8 flush)
{
    DrawButton(n < 0 ? current : n, 32);
    if (flush) FlushToScreen();
}

void GH3Buttons::Animate(SInt16 i)
{
    if (!AnimateStep(i, &i)) return;
    DrawButton(i, Enabled(i) ? 32 : 0);
    if (autoFlush) FlushToScreen();
}

void GH3CheckList::Animate(SInt16 i)
{
    if (!AnimateStep(i, &i)) return;
    DrawCheckbox(i, 32);
    if (autoFlush) FlushToScreen();
}

namespace {

// A button list's plain look from its faces: the enabled flag set to `on`
// and, for a visible button, `draw` run (and presented with the list's
// automatic flushing). 0 when the flag had that value already.
template <typename List, typename DrawFace>
UInt8 SetFaceLook(List& list, SInt16 i, UInt8 on, DrawFace draw)
{
    if (i < 0 || i >= list.Size() || list.enabled[UInt32(i)] == on) return 0;
    list.enabled[UInt32(i)] = on;
    if (list.visible[UInt32(i)]) {
        draw(i);
        if (list.autoFlush) list.FlushToScreen();
    }
    return 1;
}

}  // namespace

UInt8 GH3Buttons::Enable(SInt16 i, UInt8)
{
    return SetFaceLook(*this, i, 1, [this](SInt16 n) { DrawButton(n, 0); });
}

UInt8 GH3Buttons::Disable(SInt16 i)
{
    return SetFaceLook(*this, i, 0, [this](SInt16 n) { DrawButton(n, 0); });
}

UInt8 GH3CheckList::Enable(SInt16 i, UInt8)
{
    return SetFaceLook(*this, i, 1, [this](SInt16 n) { DrawCheckbox(n, 0); });
}

UInt8 GH3CheckList::Disable(SInt16 i)
{
    return SetFaceLook(*this, i, 0, [this](SInt16 n) { DrawCheckbox(n, 0); });
}

void GH3CheckList::DrawCheckbox(SInt16 n, SInt16 state)
{
    if (n < 0 || n >= Size() || !pictMap || !drawMap) return;
    // The box's picture: unchecked at the pict rect, checked one box further right.
    Rect src = GetPict(UInt8(n));
    if (GetState(n)) {
        const SInt16 w = SInt16(src.right - src.left);
        src.left = SInt16(src.left + w);
        src.right = SInt16(src.right + w);
    }
    const Rect dst = GetBounds(n);
    const UInt16 f = state == 32 ? 40 : 32;
    CopySpriteRGB(pictMap, drawMap, nullptr, &src, &dst, nullptr, 0, -1, nullptr, TempRGBA(f, f, f, 32), 0, 0, 0,
                  nullptr, nullptr, nullptr);
}
