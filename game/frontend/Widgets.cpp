// The game's button rows, check lists and radio groups, and the front end's
// drawing of the hero.
#include "game/frontend/Widgets.h"

#include "engine/app/Events.h"
#include "engine/core/Appl.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "game/render/GameView.h"
#include "game/render/HeroDraw.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/GameGlobals.h"
#include "platform/Fonts.h"

// ---- The game's buttons -----------------------------------------------------

GH3Buttons* mainButtons = nullptr;

namespace {

// Puts the pointer on a list's current button; nothing when there is none.
void AlignOnCurrent(const ButtonList& list)
{
    const SInt16 i = list.Current();
    if (i < 0 || i >= list.Size()) return;
    const Rect r = list.GetBounds(i);
    SetMouse(Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)});
}

// The pad on a list of the game's widgets: left and right (exchanged with
// `swap`) move once per press (heldH keeps the direction held) and bring the
// pointer; up or down held gives dir; shoot or action clicks.
UInt8 PadInputs(ButtonList& list, SInt8& heldH, UInt8& click, SInt8& dir, UInt8 swap)
{
    SInt8 h = SInt8(SInt8(heroINPUT.right ? 1 : 0) - SInt8(heroINPUT.left ? 1 : 0));
    if (swap) h = SInt8(-h);
    if (h != heldH && h != 0 && (h > 0 ? list.Next() : list.Previous())) AlignOnCurrent(list);
    heldH = h;
    dir = heroINPUT.up ? SInt8(-1) : heroINPUT.down ? SInt8(1) : SInt8(0);
    if (heroINPUT.shoot || heroINPUT.action) click = 1;
    return click;
}

}  // namespace

UInt8 GH3Buttons_Base::CheckInputs(UInt8& click, SInt8& dir, UInt8 swap)
{
    return PadInputs(*this, heldH, click, dir, swap);
}

void GH3Buttons_Base::AlignMouse()
{
    AlignOnCurrent(*this);
}

void GH3Buttons::FlushToScreen()
{
    FlushToScreen_GH();
}

void GH3CheckList::FlushToScreen()
{
    FlushToScreen_GH();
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

// ---- The game's radio groups ------------------------------------------------------

GH3Radios* mainRadios = nullptr;

const unsigned char* const GH3Radios::kSkillNames[kSkills] = {"Novice"_p, "Beginner"_p, "Intermediate"_p, "Advanced"_p};

SInt16 GH3Radios::Checked() const
{
    for (SInt16 i = 0; i < Size(); ++i)
        if (GetState(i)) return i;
    return -1;
}

UInt8 GH3Radios::Check(SInt16 i)
{
    if (i >= Size()) return 0;
    UInt8 changed = 0;
    for (SInt16 n = 0; n < Size(); ++n) {
        const SInt16 want = n == i ? 1 : 0;
        if (state[UInt32(n)] == want) continue;
        state[UInt32(n)] = want;
        changed = 1;
        Draw(n);
    }
    return changed;
}

UInt8 GH3Radios::SetState(SInt16 i, SInt16 value, UInt8 pressed)
{
    if (i < 0 || i >= Size()) return 0;
    UInt8 changed;
    if (value > 0) {
        changed = Check(i);
    } else {
        changed = state[UInt32(i)] != 0;
        state[UInt32(i)] = 0;
        if (!pressed) Draw(i);
    }
    if (pressed) DrawClicked(i, 0);
    return changed;
}

UInt8 GH3Radios::ClickLoop(UInt8 track)
{
    // The engine's press turns the box over when it ends on it; here it
    // turns it on, and the others off.
    const SInt16 i = current;
    const UInt8 inside = CheckList::ClickLoop(track);
    if (inside) Check(i);
    return inside;
}

void GH3Radios::DrawClicked(SInt16 i, UInt8 flush)
{
    DrawRadio(i < 0 ? current : i, 32);
    if (flush) FlushToScreen();
}

void GH3Radios::DrawRadio(SInt16 n, SInt16 look)
{
    if (n < 0 || n >= Size() || !pictMap || !drawMap) return;
    Rect src = GetPict(UInt8(n));
    const SInt16 w = SInt16(src.right - src.left);
    if (GetState(n)) {
        src.left = SInt16(src.left + w);
        src.right = SInt16(src.right + w);
    }
    const Rect hit = GetBounds(n);
    const Rect box{hit.top, hit.left, SInt16(hit.top + (src.bottom - src.top)), SInt16(hit.left + w)};
    const UInt16 f = look == 32 ? 40 : Enabled(n) ? 32 : 20;
    CopySpriteRGB(pictMap, drawMap, nullptr, &src, &box, nullptr, 0, -1, nullptr, TempRGBA(f, f, f, 32), 0, 0, 0,
                  nullptr, nullptr, nullptr);
    ButtonText label{};
    GetText(n, label);
    if (!label[0]) return;
    // The text beside the box, on the backdrop under the button (when one
    // is given), gold while highlighted, dim while disabled.
    const Rect textArea{hit.top, SInt16(box.right), hit.bottom, hit.right};
    if (backMap && textArea.left < textArea.right)
        CopySprite(backMap, drawMap, nullptr, &textArea, &textArea, nullptr, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    static constexpr mac::RGBColor kPlain{0xD000, 0xD800, 0xF000}, kLit{0xF000, 0xC800, 0x5000},
        kDim{0x6000, 0x6000, 0x7000}, kBlack{0, 0, 0};
    PushPort();
    PushTextParams();
    SetPort_PixMap(drawMap, nullptr);
    if (font) mac::TextFont(font);
    mac::TextSize(fontSize);
    mac::TextFace(0);
    mac::RGBForeColor(look == 32 ? &kLit : Enabled(n) ? &kPlain : &kDim);
    const SInt16 baseline = SInt16(hit.bottom - (hit.bottom - hit.top - fontSize) / 2 - 2);
    mac::MoveTo(SInt16(box.right + textGap), baseline);
    mac::DrawString(label);
    mac::RGBForeColor(&kBlack);
    PopTextParams();
    PopPort();
}

UInt8 GH3Radios::Enable(SInt16 i, UInt8)
{
    return SetFaceLook(*this, i, 1, [this](SInt16 n) { DrawRadio(n, 0); });
}

UInt8 GH3Radios::Disable(SInt16 i)
{
    return SetFaceLook(*this, i, 0, [this](SInt16 n) { DrawRadio(n, 0); });
}

void GH3Radios::Animate(SInt16 i)
{
    if (!AnimateStep(i, &i)) return;
    DrawRadio(i, Enabled(i) ? 32 : 0);
    if (autoFlush) FlushToScreen();
}

void GH3Radios::FlushToScreen()
{
    FlushToScreen_GH();
}

UInt8 GH3Radios::CheckInputs(UInt8& click, SInt8& dir, UInt8 swap)
{
    return PadInputs(*this, heldH, click, dir, swap);
}

void GH3Radios::AlignMouse()
{
    AlignOnCurrent(*this);
}

// ---- The hero ------------------------------------------------------------------------

void DrawHero2()
{
    if (!buildPMAP || !HERO.on) return;
    const UInt8 pass = shadowMode;
    shadowMode = 1;
    DrawHero();
    shadowMode = 0;
    DrawHero();
    shadowMode = pass;
}
