// The control toolkit: control records kept per window, the handler chains,
// the software drawing and the app-modal loop.
#include "platform/Controls.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AppleEvents.h"
#include "platform/Fonts.h"
#include "platform/IconImages.h"
#include "platform/Menus.h"
#include "platform/Nibs.h"
#include "platform/Time.h"

namespace mac {

struct EventHandlerRecord {
    EventHandlerUPP proc;
    std::vector<EventTypeSpec> types;
    void* userData;
    WindowRef window;    // the target: a window ...
    ControlRef control;  // ... or a control
};

struct ControlRecord {
    WindowRef owner = nullptr;
    ControlRecord* parent = nullptr;
    std::vector<ControlRecord*> children;
    OSType kind = 0;
    Rect bounds{};
    Str255 title{};
    SInt32 value = 0, minimum = 0, maximum = 0;
    SInt16 hilite = 0;
    bool active = true;
    bool enabled = true;
    bool visible = true;
    bool autoToggle = false;
    UInt32 command = 0;
    ControlID id{0, 0};
    SInt32 refCon = 0;
    std::string text;  // text data (Mac Roman)
    SInt16 selStart = 0, selEnd = 0;
    std::map<OSType, std::vector<UInt8>> data;
};

namespace {

struct WindowControls {
    ControlRecord* root = nullptr;
    ControlRecord* focus = nullptr;
    ControlRecord* defaultButton = nullptr;
    ControlRecord* cancelButton = nullptr;
    ReportKind reportKind = ReportKind::kAlert;
    UInt32 headlessDefault = 0;
    bool quit = false;
    bool dirty = true;
};

std::map<WindowRef, WindowControls> gWindows;
std::vector<ControlRecord*> gControls;  // every live control
std::vector<EventHandlerRecord*> gHandlers;  // oldest first
DialogDisplay gDisplay = DialogDisplay::kAuto;
bool gLastHeadless = false;
UInt32 gLastAnswer = 0;
bool gLastQuit = false;
std::string gClipboard;

void ForgetWindow(WindowRef window);

bool Live(ControlRef c) { return c && std::find(gControls.begin(), gControls.end(), c) != gControls.end(); }

WindowControls* Info(WindowRef window)
{
    auto it = gWindows.find(window);
    return it == gWindows.end() ? nullptr : &it->second;
}

// The record of a window, made on first use (null for a dead window).
WindowControls* Ensure(WindowRef window)
{
    if (!window) return nullptr;
    bool known = false;
    for (WindowRef w = FrontWindow(); w; w = GetNextWindow(w))
        if (w == window) known = true;
    if (!known) {
        gWindows.erase(window);
        return nullptr;
    }
    SetWindowDisposeHook(ForgetWindow);
    WindowControls& info = gWindows[window];
    if (!info.root) {
        auto* root = new ControlRecord;
        root->owner = window;
        root->kind = kControlKindUserPane;
        GetPortBounds(GetWindowPort(window), &root->bounds);
        gControls.push_back(root);
        info.root = root;
    }
    return &info;
}

void MarkDirty(ControlRef c)
{
    if (!c) return;
    if (WindowControls* info = Info(c->owner)) info->dirty = true;
}


bool IsTextKind(OSType kind) { return kind == kControlKindStaticText || kind == kControlKindEditText; }

bool IsBevelTag(OSType tag)
{
    return tag == kControlBevelButtonGraphicAlignTag || tag == kControlBevelButtonGraphicOffsetTag ||
           tag == kControlBevelButtonTextAlignTag || tag == kControlBevelButtonTextPlaceTag ||
           tag == kControlBevelButtonTextOffsetTag;
}

bool EffectivelyActive(ControlRef c)
{
    for (; c; c = c->parent)
        if (!c->active || !c->enabled) return false;
    return true;
}

void ClampSelection(ControlRef c)
{
    SInt16 len = SInt16(c->text.size());
    c->selStart = std::clamp<SInt16>(c->selStart, 0, len);
    c->selEnd = std::clamp<SInt16>(c->selEnd, c->selStart, len);
}

// --- Handler chains ---------------------------------------------------------

bool Wants(const EventHandlerRecord* h, const ToolkitEvent* e)
{
    for (const EventTypeSpec& t : h->types)
        if (t.eventClass == e->eventClass && t.eventKind == e->kind) return true;
    return false;
}

using DefaultProc = OSStatus (*)(WindowRef window, ToolkitEvent* e);

}  // namespace

struct HandlerCall {
    std::vector<EventHandlerRecord*> chain;
    size_t next;
    WindowRef window;
    DefaultProc fallback;
};

namespace {

OSStatus RunChain(HandlerCall* call, ToolkitEvent* e)
{
    while (call->next < call->chain.size()) {
        EventHandlerRecord* h = call->chain[call->next++];
        if (std::find(gHandlers.begin(), gHandlers.end(), h) == gHandlers.end()) continue;  // removed meanwhile
        OSStatus status = h->proc(call, e, h->userData);
        if (status != eventNotHandledErr) return status;
    }
    if (call->fallback) {
        DefaultProc proc = call->fallback;
        call->fallback = nullptr;
        return proc(call->window, e);
    }
    return eventNotHandledErr;
}

// The handlers of `control` (and, walking out, of its containers? no: only
// the control itself) then those of the window, newest first.
OSStatus Dispatch(WindowRef window, ControlRef control, ToolkitEvent* e, DefaultProc fallback)
{
    HandlerCall call;
    call.next = 0;
    call.window = window;
    call.fallback = fallback;
    for (auto it = gHandlers.rbegin(); it != gHandlers.rend(); ++it)
        if (control && (*it)->control == control && Wants(*it, e)) call.chain.push_back(*it);
    for (auto it = gHandlers.rbegin(); it != gHandlers.rend(); ++it)
        if (!(*it)->control && (*it)->window == window && Wants(*it, e)) call.chain.push_back(*it);
    return RunChain(&call, e);
}

// --- Edit text ----------------------------------------------------------------

void ReplaceSelection(ControlRef c, const std::string& with)
{
    ClampSelection(c);
    std::string t = c->text.substr(0, size_t(c->selStart)) + with + c->text.substr(size_t(c->selEnd));
    if (t.size() > 255) t.resize(255);
    c->text = t;
    c->selStart = c->selEnd = SInt16(std::min<size_t>(size_t(c->selStart) + with.size(), c->text.size()));
    MarkDirty(c);
}

OSStatus EditKey(ControlRef c, UInt8 ch)
{
    ClampSelection(c);
    SInt16 len = SInt16(c->text.size());
    switch (ch) {
    case 8:  // backspace
        if (c->selStart == c->selEnd && c->selStart > 0) c->selStart--;
        ReplaceSelection(c, "");
        return noErr;
    case 127:  // forward delete
        if (c->selStart == c->selEnd && c->selEnd < len) c->selEnd++;
        ReplaceSelection(c, "");
        return noErr;
    case 28:
        c->selStart = c->selEnd = c->selStart == c->selEnd ? SInt16(std::max(0, c->selStart - 1)) : c->selStart;
        MarkDirty(c);
        return noErr;
    case 29:
        c->selStart = c->selEnd = c->selStart == c->selEnd ? SInt16(std::min<int>(len, c->selEnd + 1)) : c->selEnd;
        MarkDirty(c);
        return noErr;
    case 1:
        c->selStart = c->selEnd = 0;
        MarkDirty(c);
        return noErr;
    case 4:
        c->selStart = c->selEnd = len;
        MarkDirty(c);
        return noErr;
    default:
        break;
    }
    if (ch < 32) return eventNotHandledErr;
    ReplaceSelection(c, std::string(1, char(ch)));
    return noErr;
}

OSStatus DefaultKey(WindowRef window, ToolkitEvent* e)
{
    WindowControls* info = Info(window);
    if (!info) return eventNotHandledErr;
    if (e->charCode == 9)
        return (e->modifiers & shiftKey) ? ReverseKeyboardFocus(window) : AdvanceKeyboardFocus(window);
    ControlRef button = nullptr;
    if (e->charCode == 13 || e->charCode == 3) button = info->defaultButton;
    if (e->charCode == 27 || (e->charCode == '.' && (e->modifiers & cmdKey))) button = info->cancelButton;
    if (button && e->kind == kEventRawKeyDown) {
        if (Live(button) && IsControlVisible(button) && GetControlHilite(button) == 0)
            SendControlHit(button, kControlButtonPart);
        return noErr;
    }
    ControlRef focus = info->focus;
    if (focus && focus->kind == kControlKindEditText && EffectivelyActive(focus)) return EditKey(focus, e->charCode);
    return eventNotHandledErr;
}

OSStatus DefaultCommand(WindowRef window, ToolkitEvent* e)
{
    WindowControls* info = Info(window);
    ControlRef c = info ? info->focus : nullptr;
    if (!c || c->kind != kControlKindEditText) return eventNotHandledErr;
    ClampSelection(c);
    std::string selected = c->text.substr(size_t(c->selStart), size_t(c->selEnd - c->selStart));
    switch (e->command) {
    case FourCC("copy"): gClipboard = selected; return noErr;
    case FourCC("cut "): gClipboard = selected; ReplaceSelection(c, ""); return noErr;
    case FourCC("past"): ReplaceSelection(c, gClipboard); return noErr;
    case FourCC("clea"): ReplaceSelection(c, ""); return noErr;
    case FourCC("sall"): c->selStart = 0; c->selEnd = SInt16(c->text.size()); MarkDirty(c); return noErr;
    default: return eventNotHandledErr;
    }
}

ToolkitEvent MakeEvent(UInt32 eventClass, UInt32 kind, WindowRef window)
{
    ToolkitEvent e{};
    e.window = window;
    e.eventClass = eventClass;
    e.kind = kind;
    e.when = TickCount();
    return e;
}

void SendFocusEvent(ControlRef c, SInt16 part)
{
    if (!Live(c)) return;
    ToolkitEvent e = MakeEvent(kEventClassControl, kEventControlSetFocusPart, c->owner);
    e.control = c;
    e.part = part;
    Dispatch(c->owner, c, &e, nullptr);
}

// --- Drawing ----------------------------------------------------------------

constexpr RGBColor kFace{0xE8E8, 0xE8E8, 0xE8E8};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kGrey{0x8000, 0x8000, 0x8000};
constexpr RGBColor kSelect{0xB0B0, 0xD0D0, 0xFFFF};
constexpr RGBColor kBlue{0x3000, 0x6000, 0xD000};

void Fill(const Rect& r, const RGBColor& c)
{
    RGBForeColor(&c);
    PaintRect(&r);
}

void Frame(const Rect& r, const RGBColor& c)
{
    RGBForeColor(&c);
    FrameRect(&r);
}

void TextAt(const unsigned char* s, SInt16 h, SInt16 v, const RGBColor& c)
{
    RGBForeColor(&c);
    MoveTo(h, v);
    DrawString(s);
}

// Text data lines wrapped at word breaks to the rect's width.
void DrawWrapped(const std::string& text, const Rect& r, const RGBColor& colour, SInt16 just)
{
    FontInfo fi{};
    GetFontInfo(&fi);
    SInt16 lineHeight = SInt16(fi.ascent + fi.descent + fi.leading);
    SInt16 v = SInt16(r.top + fi.ascent);
    SInt16 width = SInt16(r.right - r.left);
    size_t at = 0;
    while (at < text.size() && v - fi.ascent < r.bottom) {
        size_t end = at, lastBreak = std::string::npos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            if (TextWidth(text.data(), SInt16(at), SInt16(end - at + 1)) > width) break;
            if (text[end] == ' ') lastBreak = end;
            ++end;
        }
        if (end < text.size() && text[end] != '\r' && text[end] != '\n' && lastBreak != std::string::npos)
            end = lastBreak + 1;
        if (end == at) end = at + 1;  // one character wider than the rect
        SInt16 count = SInt16(end - at);
        SInt16 w = TextWidth(text.data(), SInt16(at), count);
        SInt16 h = r.left;
        if (just == 1) h = SInt16(r.left + (width - w) / 2);
        if (just == -1) h = SInt16(r.right - w);
        RGBForeColor(&colour);
        MoveTo(h, v);
        DrawText(text.data(), SInt16(at), count);
        at = end;
        if (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
        v = SInt16(v + lineHeight);
    }
}

// The icon of a control whose content is an icon number; null for other
// content or a number without a readable file.
const IconImage* ContentIcon(ControlRef c)
{
    auto found = c->data.find(kControlContentTag);
    if (found == c->data.end() || found->second.size() != sizeof(ControlButtonContentInfo)) return nullptr;
    ControlButtonContentInfo content{};
    std::memcpy(&content, found->second.data(), sizeof content);
    if (content.contentType != kControlContentIconSuiteRes && content.contentType != kControlContentCIconRes &&
        content.contentType != kControlContentIconRef)
        return nullptr;
    if (content.resID == 0) return nullptr;
    return LoadIconImage(std::to_string(content.resID).c_str());
}

// Draws the icon centred in `room`, scaled (nearest pixel) to the largest
// size that fits, each pixel blended over what is there by its alpha; a
// dimmed icon is drawn at half strength.
void DrawIcon(const IconImage& icon, const Rect& room, bool dimmed)
{
    const int roomW = room.right - room.left, roomH = room.bottom - room.top;
    if (icon.width <= 0 || icon.height <= 0 || roomW <= 0 || roomH <= 0) return;
    if (icon.rgba.size() != std::size_t(icon.width) * std::size_t(icon.height) * 4) return;
    // Whole multiples of the icon's size keep its pixels square when it fits.
    int w = icon.width, h = icon.height;
    const int scale = std::min(roomW / icon.width, roomH / icon.height);
    if (scale >= 1) {
        w = icon.width * scale;
        h = icon.height * scale;
    } else if (roomW * icon.height < roomH * icon.width) {
        w = roomW;
        h = std::max(1, icon.height * roomW / icon.width);
    } else {
        h = roomH;
        w = std::max(1, icon.width * roomH / icon.height);
    }
    const int left = room.left + (roomW - w) / 2, top = room.top + (roomH - h) / 2;
    for (int y = 0; y < h; ++y) {
        const int sy = y * icon.height / h;
        for (int x = 0; x < w; ++x) {
            const int sx = x * icon.width / w;
            const UInt8* p = &icon.rgba[(std::size_t(sy) * std::size_t(icon.width) + std::size_t(sx)) * 4];
            UInt32 alpha = p[3];
            if (dimmed) alpha /= 2;
            if (alpha == 0) continue;
            const SInt16 h16 = SInt16(left + x), v16 = SInt16(top + y);
            RGBColor under{};
            GetCPixel(h16, v16, &under);
            auto mix = [alpha](UInt8 top8, UInt16 bottom) {
                return UInt16((UInt32(top8) * 257 * alpha + UInt32(bottom) * (255 - alpha)) / 255);
            };
            RGBColor colour{mix(p[0], under.red), mix(p[1], under.green), mix(p[2], under.blue)};
            SetCPixel(h16, v16, &colour);
        }
    }
}

void DrawOne(ControlRef c, WindowControls* info)
{
    if (!c->visible) return;
    const Rect r = c->bounds;
    const bool on = EffectivelyActive(c);
    const RGBColor ink = on ? kBlack : kGrey;
    TextFont(systemFont);
    TextSize(12);
    TextFace(normal);
    TextMode(srcOr);
    ControlFontStyleRec style{};
    auto font = c->data.find(kControlFontStyleTag);
    if (font != c->data.end() && font->second.size() == sizeof style) std::memcpy(&style, font->second.data(), sizeof style);
    FontInfo fi{};
    GetFontInfo(&fi);
    SInt16 midV = SInt16((r.top + r.bottom) / 2 + (fi.ascent - fi.descent) / 2);
    switch (c->kind) {
    case kControlKindPushButton:
    case kControlKindBevelButton: {
        bool pressed = c->hilite != 0 && c->hilite != kControlInactivePart;
        bool down = pressed || (c->kind == kControlKindBevelButton && c->value != 0);
        Fill(r, down ? kGrey : kWhite);
        RGBForeColor(&ink);
        if (c->kind == kControlKindPushButton) {
            FrameRoundRect(&r, 8, 8);
            if (info->defaultButton == c) {
                Rect outer = r;
                InsetRect(&outer, -2, -2);
                PenSize(2, 2);
                FrameRoundRect(&outer, 12, 12);
                PenNormal();
            }
        } else {
            FrameRect(&r);
        }
        SInt16 w = StringWidth(c->title);
        SInt16 titleV = midV;
        if (const IconImage* icon = c->kind == kControlKindBevelButton ? ContentIcon(c) : nullptr) {
            // The icon fills the room above the title (all of it without one).
            const SInt16 lineHeight = SInt16(fi.ascent + fi.descent + 2);
            Rect room = r;
            InsetRect(&room, 3, 3);
            if (c->title[0]) {
                room.bottom = SInt16(room.bottom - lineHeight);
                titleV = SInt16(r.bottom - 3 - fi.descent);
            }
            DrawIcon(*icon, room, !on);
        }
        TextAt(c->title, SInt16((r.left + r.right - w) / 2), titleV, down ? kWhite : ink);
        break;
    }
    case kControlKindCheckBox:
    case kControlKindRadioButton: {
        SInt16 top = SInt16((r.top + r.bottom) / 2 - 6);
        Rect box{top, r.left, SInt16(top + 12), SInt16(r.left + 12)};
        Fill(box, kWhite);
        RGBForeColor(&ink);
        if (c->kind == kControlKindRadioButton) {
            FrameOval(&box);
            if (c->value) {
                Rect dot = box;
                InsetRect(&dot, 3, 3);
                PaintOval(&dot);
            }
        } else {
            FrameRect(&box);
            if (c->value == 1) {
                MoveTo(SInt16(box.left + 2), SInt16(box.top + 2));
                LineTo(SInt16(box.right - 3), SInt16(box.bottom - 3));
                MoveTo(SInt16(box.right - 3), SInt16(box.top + 2));
                LineTo(SInt16(box.left + 2), SInt16(box.bottom - 3));
            } else if (c->value == 2) {
                MoveTo(SInt16(box.left + 3), SInt16(box.top + 6));
                LineTo(SInt16(box.right - 4), SInt16(box.top + 6));
            }
        }
        TextAt(c->title, SInt16(r.left + 16), midV, ink);
        break;
    }
    case kControlKindStaticText:
    case kControlKindEditText: {
        SInt16 just = (style.flags & kControlUseJustMask) ? style.just : 0;
        if (style.flags & kControlUseSizeMask) TextSize(style.size);
        if (style.flags & kControlUseFaceMask) TextFace(style.style);
        RGBColor colour = (style.flags & kControlUseForeColorMask) ? style.foreColor : ink;
        if (!on) colour = kGrey;
        if (c->kind == kControlKindStaticText) {
            TextFont(applFont);
            DrawWrapped(c->text, r, colour, just);
            break;
        }
        Rect box = r;
        InsetRect(&box, -3, -3);
        Fill(box, kWhite);
        Frame(box, info->focus == c ? kBlue : kGrey);
        TextFont(applFont);
        std::string shown = c->text;
        auto pass = c->data.find(kControlEditTextPasswordTag);
        if (pass != c->data.end() && !pass->second.empty() && pass->second[0]) shown.assign(shown.size(), char(0xA5));
        ClampSelection(c);
        if (info->focus == c) {
            SInt16 a = SInt16(r.left + TextWidth(shown.data(), 0, c->selStart));
            SInt16 b = SInt16(r.left + TextWidth(shown.data(), 0, c->selEnd));
            Rect sel{r.top, a, r.bottom, SInt16(std::max<int>(b, a + 1))};
            Fill(sel, c->selStart == c->selEnd ? kBlack : kSelect);
        }
        RGBForeColor(&colour);
        MoveTo(r.left, SInt16(r.top + fi.ascent));
        DrawText(shown.data(), 0, SInt16(shown.size()));
        break;
    }
    case kControlKindSlider: {
        SInt16 mid = SInt16((r.top + r.bottom) / 2);
        Rect track{SInt16(mid - 2), SInt16(r.left + 6), SInt16(mid + 2), SInt16(r.right - 6)};
        Fill(track, kGrey);
        SInt32 range = c->maximum - c->minimum;
        SInt16 x = SInt16(r.left + 6 + (range > 0 ? (c->value - c->minimum) * (r.right - r.left - 12) / range : 0));
        Rect thumb{SInt16(mid - 7), SInt16(x - 5), SInt16(mid + 7), SInt16(x + 5)};
        Fill(thumb, on ? kBlue : kGrey);
        break;
    }
    case kControlKindPopupButton: {
        Fill(r, kWhite);
        Frame(r, ink);
        TextAt(c->title, SInt16(r.left + 6), midV, ink);
        // With a menu the current item's text, else the value.
        Str255 shown;
        auto menu = c->data.find(kControlPopupButtonMenuRefTag);
        if (menu != c->data.end() && menu->second.size() == sizeof(MenuRef)) {
            MenuRef m = nullptr;
            std::memcpy(&m, menu->second.data(), sizeof m);
            GetMenuItemText(m, MenuItemIndex(c->value), shown);
            const SInt16 left = SInt16(r.left + 12 + StringWidth(c->title));
            TextAt(shown, left, midV, ink);
        } else {
            shown[0] = UInt8(std::snprintf(reinterpret_cast<char*>(shown + 1), 15, "%d", int(c->value)));
            TextAt(shown, SInt16(r.right - 20 - StringWidth(shown)), midV, ink);
        }
        break;
    }
    case kControlKindTabs: {
        SInt32 n = std::max<SInt32>(1, c->maximum);
        Rect pane{SInt16(r.top + 20), r.left, r.bottom, r.right};
        Frame(pane, ink);
        for (SInt32 i = 0; i < n; ++i) {
            Rect tab{r.top, SInt16(r.left + (r.right - r.left) * i / n), SInt16(r.top + 20),
                     SInt16(r.left + (r.right - r.left) * (i + 1) / n)};
            Fill(tab, c->value == i + 1 ? kWhite : kFace);
            Frame(tab, ink);
        }
        break;
    }
    case kControlKindProgressBar: {
        Fill(r, kWhite);
        Frame(r, ink);
        Rect bar = r;
        InsetRect(&bar, 1, 1);
        auto ind = c->data.find(kControlProgressBarIndeterminateTag);
        bool indeterminate = ind != c->data.end() && !ind->second.empty() && ind->second[0];
        SInt32 range = c->maximum - c->minimum;
        if (indeterminate) {
            for (SInt16 x = bar.left; x < bar.right; x = SInt16(x + 16)) {
                Rect stripe{bar.top, x, bar.bottom, SInt16(std::min<int>(x + 8, bar.right))};
                Fill(stripe, kBlue);
            }
        } else if (range > 0) {
            bar.right = SInt16(bar.left + (bar.right - bar.left) * std::clamp(c->value - c->minimum, 0, range) / range);
            if (bar.right > bar.left) Fill(bar, kBlue);
        }
        break;
    }
    case kControlKindGroupBox: {
        Rect box{SInt16(r.top + 8), r.left, r.bottom, r.right};
        Frame(box, kGrey);
        if (c->title[0]) {
            SInt16 w = StringWidth(c->title);
            Rect under{r.top, SInt16(r.left + 8), SInt16(r.top + 16), SInt16(r.left + 12 + w)};
            Fill(under, kFace);
            TextAt(c->title, SInt16(r.left + 10), SInt16(r.top + 12), ink);
        }
        break;
    }
    case kControlKindIcon:
    case kControlKindPicture:
    case kControlKindImageWell: {
        // The icon's picture when there is one, else a badge: a rounded square.
        Fill(r, kFace);
        if (const IconImage* icon = ContentIcon(c)) {
            DrawIcon(*icon, r, !on);
            break;
        }
        RGBForeColor(&kBlue);
        PaintRoundRect(&r, 10, 10);
        break;
    }
    case kControlKindDisclosureTriangle: {
        RGBForeColor(&ink);
        for (SInt16 i = 0; i < 6; ++i) {
            if (c->value) {
                MoveTo(SInt16(r.left + i), SInt16(r.top + 4 + i));
                LineTo(SInt16(r.left + 11 - i), SInt16(r.top + 4 + i));
            } else {
                MoveTo(SInt16(r.left + 3 + i), SInt16(r.top + 1 + i));
                LineTo(SInt16(r.left + 3 + i), SInt16(r.top + 12 - i));
            }
        }
        break;
    }
    default:
        break;
    }
}

void DrawTree(ControlRef c, WindowControls* info)
{
    if (!c->visible) return;
    if (c->parent) DrawOne(c, info);
    for (ControlRef child : c->children) DrawTree(child, info);
}

ControlRef FindIn(ControlRef c, Point p)
{
    if (!c->visible) return nullptr;
    for (auto it = c->children.rbegin(); it != c->children.rend(); ++it)
        if (ControlRef hit = FindIn(*it, p)) return hit;
    if (c->parent && PtInRect(p, &c->bounds) && c->kind != kControlKindUserPane &&
        c->kind != kControlKindGroupBox && c->kind != kControlKindRadioGroup)
        return c;
    return nullptr;
}

void CollectEditTexts(ControlRef c, std::vector<ControlRef>& out)
{
    if (!c->visible) return;
    if (c->kind == kControlKindEditText && EffectivelyActive(c)) out.push_back(c);
    for (ControlRef child : c->children) CollectEditTexts(child, out);
}

void CollectStaticTexts(ControlRef c, std::vector<ControlRef>& out)
{
    if (c->kind == kControlKindStaticText) out.push_back(c);
    for (ControlRef child : c->children) CollectStaticTexts(child, out);
}

ControlRef FindCommand(ControlRef c, UInt32 command)
{
    if (c->command == command && c->parent) return c;
    for (ControlRef child : c->children)
        if (ControlRef hit = FindCommand(child, command)) return hit;
    return nullptr;
}

ControlRef FindID(ControlRef c, const ControlID& id)
{
    if (c->parent && c->id.signature == id.signature && c->id.id == id.id) return c;
    for (ControlRef child : c->children)
        if (ControlRef hit = FindID(child, id)) return hit;
    return nullptr;
}

void Forget(ControlRef c)
{
    for (ControlRef child : c->children) Forget(child);
    for (auto it = gHandlers.begin(); it != gHandlers.end();) {
        if ((*it)->control == c) {
            delete *it;
            it = gHandlers.erase(it);
        } else {
            ++it;
        }
    }
    if (WindowControls* info = Info(c->owner)) {
        if (info->focus == c) info->focus = nullptr;
        if (info->defaultButton == c) info->defaultButton = nullptr;
        if (info->cancelButton == c) info->cancelButton = nullptr;
        info->dirty = true;
    }
    gControls.erase(std::find(gControls.begin(), gControls.end(), c));
    delete c;
}

// Drops the records of windows that were disposed.
void Sweep()
{
    for (auto it = gWindows.begin(); it != gWindows.end();) {
        bool known = false;
        for (WindowRef w = FrontWindow(); w; w = GetNextWindow(w))
            if (w == it->first) known = true;
        if (known) {
            ++it;
            continue;
        }
        WindowRef gone = it->first;
        if (it->second.root) Forget(it->second.root);
        for (auto h = gHandlers.begin(); h != gHandlers.end();) {
            if ((*h)->window == gone && !(*h)->control) {
                delete *h;
                h = gHandlers.erase(h);
            } else {
                ++h;
            }
        }
        it = gWindows.erase(it);
    }
}

// The window is going: its controls, handlers and record go with it.
void ForgetWindow(WindowRef window)
{
    auto it = gWindows.find(window);
    if (it == gWindows.end()) return;
    if (it->second.root) Forget(it->second.root);
    for (auto h = gHandlers.begin(); h != gHandlers.end();) {
        if ((*h)->window == window) {
            delete *h;
            h = gHandlers.erase(h);
        } else {
            ++h;
        }
    }
    gWindows.erase(window);
}

}  // namespace

// --- Creation and the tree -------------------------------------------------------

ControlRef GetRootControl(WindowRef window)
{
    Sweep();
    WindowControls* info = Ensure(window);
    return info ? info->root : nullptr;
}

ControlRef NewControlOfKind(WindowRef window, const Rect* bounds, OSType kind, ConstStr255Param title, SInt32 value,
                            SInt32 minimum, SInt32 maximum)
{
    ControlRef root = GetRootControl(window);
    if (!root || !bounds) return nullptr;
    auto* c = new ControlRecord;
    c->owner = window;
    c->parent = root;
    c->kind = kind;
    c->bounds = *bounds;
    if (title) std::memcpy(c->title, title, size_t(title[0]) + 1);
    c->minimum = minimum;
    c->maximum = maximum;
    c->value = maximum >= minimum ? std::clamp(value, minimum, maximum) : value;
    root->children.push_back(c);
    gControls.push_back(c);
    MarkDirty(c);
    return c;
}

void DisposeControl(ControlRef control)
{
    if (!Live(control) || !control->parent) return;
    auto& siblings = control->parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), control));
    Forget(control);
}

OSStatus EmbedControl(ControlRef control, ControlRef container)
{
    if (!Live(control) || !Live(container) || !control->parent) return errControlNotFound;
    if (control->owner != container->owner || control == container) return errControlIsNotEmbedder;
    for (ControlRef p = container; p; p = p->parent)
        if (p == control) return errControlIsNotEmbedder;
    auto& siblings = control->parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), control));
    container->children.push_back(control);
    control->parent = container;
    MarkDirty(control);
    return noErr;
}

UInt16 CountSubControls(ControlRef parent) { return Live(parent) ? UInt16(parent->children.size()) : 0; }

OSStatus GetIndexedSubControl(ControlRef parent, UInt16 index, ControlRef* out)
{
    if (!out) return paramErr;
    *out = nullptr;
    if (!Live(parent)) return errControlNotFound;
    if (index < 1 || index > parent->children.size()) return errControlNotFound;
    *out = parent->children[index - 1];
    return noErr;
}

ControlRef GetSuperControl(ControlRef control) { return Live(control) ? control->parent : nullptr; }
WindowRef GetControlOwner(ControlRef control) { return Live(control) ? control->owner : nullptr; }

OSStatus GetControlKind(ControlRef control, ControlKind* kind)
{
    if (!Live(control) || !kind) return paramErr;
    *kind = ControlKind{kControlKindSignatureApple, control->kind};
    return noErr;
}

bool IsValidControlHandle(ControlRef control) { return Live(control); }

// --- Identity ---------------------------------------------------------------------

OSStatus SetControlCommandID(ControlRef control, UInt32 command)
{
    if (!Live(control)) return errControlNotFound;
    control->command = command;
    return noErr;
}

OSStatus GetControlCommandID(ControlRef control, UInt32* command)
{
    if (!command) return paramErr;
    *command = 0;
    if (!Live(control)) return errControlNotFound;
    *command = control->command;
    return noErr;
}

OSStatus SetControlID(ControlRef control, const ControlID* id)
{
    if (!Live(control) || !id) return paramErr;
    control->id = *id;
    return noErr;
}

OSStatus GetControlID(ControlRef control, ControlID* id)
{
    if (!Live(control) || !id) return paramErr;
    *id = control->id;
    return noErr;
}

OSStatus GetControlByID(WindowRef window, const ControlID* id, ControlRef* out)
{
    if (!out || !id) return paramErr;
    *out = nullptr;
    ControlRef root = GetRootControl(window);
    if (!root) return errInvalidWindowPtr;
    *out = FindID(root, *id);
    return *out ? noErr : errControlNotFound;
}

void SetControlReference(ControlRef control, SInt32 refCon)
{
    if (Live(control)) control->refCon = refCon;
}

SInt32 GetControlReference(ControlRef control) { return Live(control) ? control->refCon : 0; }

// --- Geometry ---------------------------------------------------------------------

void GetControlBounds(ControlRef control, Rect* bounds)
{
    if (!bounds) return;
    *bounds = Live(control) ? control->bounds : Rect{0, 0, 0, 0};
}

void SetControlBounds(ControlRef control, const Rect* bounds)
{
    if (!Live(control) || !bounds) return;
    control->bounds = *bounds;
    MarkDirty(control);
}

void MoveControl(ControlRef control, SInt16 h, SInt16 v)
{
    if (!Live(control)) return;
    OffsetRect(&control->bounds, SInt16(h - control->bounds.left), SInt16(v - control->bounds.top));
    MarkDirty(control);
}

void SizeControl(ControlRef control, SInt16 width, SInt16 height)
{
    if (!Live(control)) return;
    control->bounds.right = SInt16(control->bounds.left + width);
    control->bounds.bottom = SInt16(control->bounds.top + height);
    MarkDirty(control);
}

// --- Values -------------------------------------------------------------------------

void SetControl32BitValue(ControlRef control, SInt32 value)
{
    if (!Live(control)) return;
    if (control->kind == kControlKindRadioGroup) {
        // The group's range is its radio buttons.
        SInt32 count = 0;
        for (ControlRef child : control->children)
            if (child->kind == kControlKindRadioButton) child->value = ++count == value ? 1 : 0;
        control->minimum = 0;
        control->maximum = count;
        value = std::clamp<SInt32>(value, 0, count);
    } else if (control->maximum >= control->minimum) {
        value = std::clamp(value, control->minimum, control->maximum);
    }
    control->value = value;
    MarkDirty(control);
}

SInt32 GetControl32BitValue(ControlRef control) { return Live(control) ? control->value : 0; }

void SetControl32BitMinimum(ControlRef control, SInt32 minimum)
{
    if (!Live(control)) return;
    control->minimum = minimum;
    if (control->value < minimum) control->value = minimum;
    MarkDirty(control);
}

SInt32 GetControl32BitMinimum(ControlRef control) { return Live(control) ? control->minimum : 0; }

void SetControl32BitMaximum(ControlRef control, SInt32 maximum)
{
    if (!Live(control)) return;
    control->maximum = maximum;
    if (control->value > maximum && maximum >= control->minimum) control->value = maximum;
    MarkDirty(control);
}

SInt32 GetControl32BitMaximum(ControlRef control) { return Live(control) ? control->maximum : 0; }

void SetControlTitle(ControlRef control, ConstStr255Param title)
{
    if (!Live(control)) return;
    if (title)
        std::memcpy(control->title, title, size_t(title[0]) + 1);
    else
        control->title[0] = 0;
    MarkDirty(control);
}

void GetControlTitle(ControlRef control, Str255 title)
{
    if (!title) return;
    if (!Live(control)) {
        title[0] = 0;
        return;
    }
    std::memcpy(title, control->title, size_t(control->title[0]) + 1);
}

// --- State ------------------------------------------------------------------------

void HiliteControl(ControlRef control, SInt16 part)
{
    if (!Live(control)) return;
    control->hilite = part;
    MarkDirty(control);
}

SInt16 GetControlHilite(ControlRef control)
{
    if (!Live(control)) return kControlInactivePart;
    if (!EffectivelyActive(control)) return kControlInactivePart;
    return control->hilite;
}

OSStatus ActivateControl(ControlRef control)
{
    if (!Live(control)) return errControlNotFound;
    control->active = true;
    MarkDirty(control);
    return noErr;
}

OSStatus DeactivateControl(ControlRef control)
{
    if (!Live(control)) return errControlNotFound;
    control->active = false;
    MarkDirty(control);
    return noErr;
}

Boolean IsControlActive(ControlRef control)
{
    if (!Live(control)) return kFalse;
    for (ControlRef c = control; c; c = c->parent)
        if (!c->active) return kFalse;
    return kTrue;
}

OSStatus EnableControl(ControlRef control)
{
    if (!Live(control)) return errControlNotFound;
    control->enabled = true;
    MarkDirty(control);
    return noErr;
}

OSStatus DisableControl(ControlRef control)
{
    if (!Live(control)) return errControlNotFound;
    control->enabled = false;
    MarkDirty(control);
    return noErr;
}

Boolean IsControlEnabled(ControlRef control)
{
    if (!Live(control)) return kFalse;
    for (ControlRef c = control; c; c = c->parent)
        if (!c->enabled) return kFalse;
    return kTrue;
}

void ShowControl(ControlRef control) { SetControlVisibility(control, kTrue, kTrue); }
void HideControl(ControlRef control) { SetControlVisibility(control, kFalse, kTrue); }

OSStatus SetControlVisibility(ControlRef control, Boolean visible, Boolean)
{
    if (!Live(control)) return errControlNotFound;
    control->visible = visible != 0;
    MarkDirty(control);
    return noErr;
}

Boolean IsControlVisible(ControlRef control)
{
    if (!Live(control)) return kFalse;
    for (ControlRef c = control; c; c = c->parent)
        if (!c->visible) return kFalse;
    return kTrue;
}

void SetControlAutoToggle(ControlRef control, bool autoToggle)
{
    if (Live(control)) control->autoToggle = autoToggle;
}

// --- Data ---------------------------------------------------------------------------

OSErr SetControlData(ControlRef control, SInt16, OSType tag, Size size, const void* data)
{
    if (!Live(control)) return errControlNotFound;
    if (size < 0 || (size > 0 && !data)) return paramErr;
    const auto* bytes = static_cast<const UInt8*>(data);
    if (tag == kControlEditTextTextTag) {
        if (!IsTextKind(control->kind)) return errDataNotSupported;
        if (size > 0)
            control->text.assign(reinterpret_cast<const char*>(bytes), size_t(size));
        else
            control->text.clear();
        control->selStart = control->selEnd = SInt16(std::min<size_t>(control->text.size(), 32767));
        MarkDirty(control);
        return noErr;
    }
    if (tag == kControlEditTextSelectionTag) {
        if (control->kind != kControlKindEditText) return errDataNotSupported;
        if (size < 4) return paramErr;
        SInt16 sel[2];
        std::memcpy(sel, bytes, 4);
        control->selStart = sel[0];
        control->selEnd = sel[1];
        ClampSelection(control);
        MarkDirty(control);
        return noErr;
    }
    if (IsBevelTag(tag) && control->kind != kControlKindBevelButton) return errDataNotSupported;
    if (tag == kControlProgressBarIndeterminateTag && control->kind != kControlKindProgressBar)
        return errDataNotSupported;
    if (size > 0)
        control->data[tag].assign(bytes, bytes + size);
    else
        control->data[tag].clear();
    MarkDirty(control);
    return noErr;
}

OSErr GetControlData(ControlRef control, SInt16, OSType tag, Size bufferSize, void* data, Size* actualSize)
{
    if (actualSize) *actualSize = 0;
    if (!Live(control)) return errControlNotFound;
    std::vector<UInt8> value;
    if (tag == kControlEditTextTextTag) {
        if (!IsTextKind(control->kind)) return errDataNotSupported;
        value.assign(control->text.begin(), control->text.end());
    } else if (tag == kControlEditTextSelectionTag) {
        if (control->kind != kControlKindEditText) return errDataNotSupported;
        ClampSelection(control);
        SInt16 sel[2] = {control->selStart, control->selEnd};
        value.assign(reinterpret_cast<UInt8*>(sel), reinterpret_cast<UInt8*>(sel) + 4);
    } else {
        auto it = control->data.find(tag);
        if (it == control->data.end()) return errDataNotSupported;
        value = it->second;
    }
    if (actualSize) *actualSize = Size(value.size());
    if (data && bufferSize > 0 && !value.empty())
        std::memcpy(data, value.data(), std::min<size_t>(size_t(bufferSize), value.size()));
    return noErr;
}

OSErr GetControlDataSize(ControlRef control, SInt16 part, OSType tag, Size* size)
{
    if (!size) return paramErr;
    return GetControlData(control, part, tag, 0, nullptr, size);
}

OSStatus GetBestControlRect(ControlRef control, Rect* best, SInt16* baselineOffset)
{
    if (baselineOffset) *baselineOffset = 0;
    if (!Live(control)) return errControlNotFound;
    if (!best) return paramErr;
    *best = control->bounds;
    if (control->kind != kControlKindPushButton && control->kind != kControlKindBevelButton) return noErr;
    // Measured as DrawOne draws it: the system font at 12 points, plain.
    CGrafPtr savePort = nullptr;
    GDHandle saveDevice = nullptr;
    GetGWorld(&savePort, &saveDevice);
    CGrafPtr port = GetWindowPort(control->owner);
    if (port) SetGWorld(port, nullptr);
    CGrafPtr current = nullptr;
    GetGWorld(&current, nullptr);
    SInt16 titleWidth = 0;
    if (current) {
        const SInt16 font = current->txFont, size = current->txSize;
        const Style face = current->txFace;
        TextFont(systemFont);
        TextSize(12);
        TextFace(normal);
        titleWidth = StringWidth(control->title);
        current->txFont = font;
        current->txSize = size;
        current->txFace = face;
    }
    SetGWorld(savePort, saveDevice);
    // Room for the rounded ends of a push button, the frame of a bevel.
    const SInt16 padding = control->kind == kControlKindPushButton ? 16 : 8;
    const SInt16 needed = SInt16(titleWidth + padding);
    if (best->right - best->left < needed) best->right = SInt16(best->left + needed);
    return noErr;
}

// --- Focus --------------------------------------------------------------------------

OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, SInt16 part)
{
    WindowControls* info = Ensure(window);
    if (!info) return errInvalidWindowPtr;
    if (part == kControlFocusNoPart) control = nullptr;
    if (control && (!Live(control) || control->owner != window)) return errControlNotFound;
    ControlRef old = info->focus;
    if (old == control) return noErr;
    info->focus = control;
    info->dirty = true;
    if (old) SendFocusEvent(old, kControlFocusNoPart);
    if (control) SendFocusEvent(control, control->kind == kControlKindEditText ? kControlEditTextPart : part);
    return noErr;
}

OSStatus GetKeyboardFocus(WindowRef window, ControlRef* control)
{
    if (!control) return paramErr;
    *control = nullptr;
    WindowControls* info = Ensure(window);
    if (!info) return errInvalidWindowPtr;
    *control = info->focus;
    return noErr;
}

OSStatus ClearKeyboardFocus(WindowRef window) { return SetKeyboardFocus(window, nullptr, kControlFocusNoPart); }

namespace {

// Moves the focus to the next (or previous) visible, enabled edit text,
// wrapping, and selects its text.
OSStatus StepKeyboardFocus(WindowRef window, bool backwards)
{
    WindowControls* info = Ensure(window);
    if (!info) return errInvalidWindowPtr;
    std::vector<ControlRef> fields;
    CollectEditTexts(info->root, fields);
    if (fields.empty()) return noErr;
    if (backwards) std::reverse(fields.begin(), fields.end());
    auto it = std::find(fields.begin(), fields.end(), info->focus);
    ControlRef next = (it == fields.end() || ++it == fields.end()) ? fields.front() : *it;
    OSStatus status = SetKeyboardFocus(window, next, kControlEditTextPart);
    if (Live(next)) {
        next->selStart = 0;
        next->selEnd = SInt16(next->text.size());
    }
    return status;
}

}  // namespace

OSStatus AdvanceKeyboardFocus(WindowRef window)
{
    return StepKeyboardFocus(window, false);
}
OSStatus ReverseKeyboardFocus(WindowRef window)
{
    return StepKeyboardFocus(window, true);
}

OSStatus SetWindowDefaultButton(WindowRef window, ControlRef control)
{
    WindowControls* info = Ensure(window);
    if (!info) return errInvalidWindowPtr;
    info->defaultButton = Live(control) ? control : nullptr;
    info->dirty = true;
    return noErr;
}

OSStatus SetWindowCancelButton(WindowRef window, ControlRef control)
{
    WindowControls* info = Ensure(window);
    if (!info) return errInvalidWindowPtr;
    info->cancelButton = Live(control) ? control : nullptr;
    return noErr;
}

OSStatus GetWindowDefaultButton(WindowRef window, ControlRef* control)
{
    WindowControls* info = Ensure(window);
    if (!control) return paramErr;
    *control = info ? info->defaultButton : nullptr;
    return info ? noErr : errInvalidWindowPtr;
}

OSStatus GetWindowCancelButton(WindowRef window, ControlRef* control)
{
    WindowControls* info = Ensure(window);
    if (!control) return paramErr;
    *control = info ? info->cancelButton : nullptr;
    return info ? noErr : errInvalidWindowPtr;
}

ControlRef FindControlUnderMouse(Point localPoint, WindowRef window, SInt16* part)
{
    if (part) *part = kControlNoPart;
    ControlRef root = GetRootControl(window);
    if (!root) return nullptr;
    ControlRef hit = FindIn(root, localPoint);
    if (hit && part) *part = hit->kind == kControlKindEditText ? kControlEditTextPart : kControlButtonPart;
    return hit;
}

// --- Drawing ------------------------------------------------------------------------

void DrawControls(WindowRef window)
{
    WindowControls* info = Ensure(window);
    CGrafPtr port = GetWindowPort(window);
    if (!info || !port || !port->portPixMap) return;
    CGrafPtr savePort = nullptr;
    GDHandle saveDevice = nullptr;
    GetGWorld(&savePort, &saveDevice);
    SetGWorld(port, nullptr);
    SInt16 font = port->txFont, size = port->txSize, mode = port->txMode;
    Style face = port->txFace;
    RGBColor fore = port->rgbFgColor;
    RGBColor back{0xE8E8, 0xE8E8, 0xE8E8};
    GetWindowContentColor(window, &back);
    Fill(port->portRect, back);
    DrawTree(info->root, info);
    port->txFont = font;
    port->txSize = size;
    port->txMode = mode;
    port->txFace = face;
    port->rgbFgColor = fore;
    SetGWorld(savePort, saveDevice);
    info->dirty = false;
    PresentWindowPort(window);
}

void Draw1Control(ControlRef control) { MarkDirty(control); }

// --- Events -------------------------------------------------------------------------

namespace {

OSStatus Install(WindowRef window, ControlRef control, EventHandlerUPP proc, UInt32 numTypes,
                 const EventTypeSpec* types, void* userData, EventHandlerRef* out)
{
    if (out) *out = nullptr;
    if (!proc || numTypes == 0 || !types) return paramErr;
    auto* h = new EventHandlerRecord;
    h->proc = proc;
    h->types.assign(types, types + numTypes);
    h->userData = userData;
    h->window = window;
    h->control = control;
    gHandlers.push_back(h);
    if (out) *out = h;
    return noErr;
}

}  // namespace

OSStatus InstallWindowEventHandler(WindowRef window, EventHandlerUPP proc, UInt32 numTypes,
                                   const EventTypeSpec* types, void* userData, EventHandlerRef* out)
{
    if (!Ensure(window)) {
        if (out) *out = nullptr;
        return paramErr;
    }
    return Install(window, nullptr, proc, numTypes, types, userData, out);
}

OSStatus InstallControlEventHandler(ControlRef control, EventHandlerUPP proc, UInt32 numTypes,
                                    const EventTypeSpec* types, void* userData, EventHandlerRef* out)
{
    if (!Live(control)) {
        if (out) *out = nullptr;
        return paramErr;
    }
    return Install(control->owner, control, proc, numTypes, types, userData, out);
}

OSStatus RemoveEventHandler(EventHandlerRef handler)
{
    auto it = std::find(gHandlers.begin(), gHandlers.end(), handler);
    if (it == gHandlers.end()) return paramErr;
    delete *it;
    gHandlers.erase(it);
    return noErr;
}

OSStatus CallNextEventHandler(EventHandlerCallRef next, EventRef event)
{
    if (!next || !event) return paramErr;
    return RunChain(next, event);
}

OSStatus SendControlHit(ControlRef control, SInt16 part)
{
    if (!Live(control)) return errControlNotFound;
    ToolkitEvent e = MakeEvent(kEventClassControl, kEventControlHit, control->owner);
    e.control = control;
    e.part = part;
    return Dispatch(control->owner, control, &e, nullptr);
}

OSStatus SendRawKey(WindowRef window, UInt32 kind, UInt8 charCode, UInt8 keyCode, UInt16 modifiers)
{
    WindowControls* info = Ensure(window);
    if (!info) return errInvalidWindowPtr;
    ToolkitEvent e = MakeEvent(kEventClassKeyboard, kind, window);
    e.charCode = charCode;
    e.keyCode = keyCode;
    e.modifiers = modifiers;
    return Dispatch(window, info->focus, &e, DefaultKey);
}

OSStatus ProcessWindowCommand(WindowRef window, UInt32 command)
{
    WindowControls* info = Ensure(window);
    if (!info) return errInvalidWindowPtr;
    ToolkitEvent e = MakeEvent(kEventClassCommand, kEventCommandProcess, window);
    e.command = command;
    return Dispatch(window, info->focus, &e, DefaultCommand);
}

// --- Timers -------------------------------------------------------------------------

struct EventLoopTimerRecord {
    UInt64 due;       // nanoseconds
    UInt64 interval;  // 0: once
    EventLoopTimerUPP proc;
    void* userData;
};

namespace {
// Timers may be installed by static constructors before main, so the list is
// made on first use.
std::vector<EventLoopTimerRecord*>& Timers()
{
    static std::vector<EventLoopTimerRecord*> timers;
    return timers;
}
int gLoopToken = 0;

UInt64 Seconds(double s) { return s <= 0 ? 0 : UInt64(s * 1e9); }
}  // namespace

EventLoopRef GetCurrentEventLoop() { return &gLoopToken; }

OSStatus InstallEventLoopTimer(EventLoopRef, EventTimerInterval delay, EventTimerInterval interval,
                               EventLoopTimerUPP proc, void* userData, EventLoopTimerRef* out)
{
    if (out) *out = nullptr;
    if (!proc) return paramErr;
    auto* t = new EventLoopTimerRecord;
    t->due = CurrentClock().Nanoseconds() + Seconds(delay);
    t->interval = Seconds(interval);
    t->proc = proc;
    t->userData = userData;
    Timers().push_back(t);
    if (out) *out = t;
    return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer)
{
    std::vector<EventLoopTimerRecord*>& timers = Timers();
    auto it = std::find(timers.begin(), timers.end(), timer);
    if (it == timers.end()) return paramErr;
    delete *it;
    timers.erase(it);
    return noErr;
}

void RunEventLoopTimers()
{
    UInt64 now = CurrentClock().Nanoseconds();
    std::vector<EventLoopTimerRecord*> due;
    std::vector<EventLoopTimerRecord*>& timers = Timers();
    for (EventLoopTimerRecord* t : timers)
        if (t->due <= now) due.push_back(t);
    for (EventLoopTimerRecord* t : due) {
        if (std::find(timers.begin(), timers.end(), t) == timers.end()) continue;  // removed by another
        if (t->interval)
            t->due = now + t->interval;
        else
            t->due = ~UInt64(0);  // fired once; stays until removed
        t->proc(t, t->userData);
    }
}

// --- The modal loop ---------------------------------------------------------------------

void SetDialogDisplay(DialogDisplay mode) { gDisplay = mode; }

bool DialogsHeadless()
{
    if (gDisplay != DialogDisplay::kAuto) return gDisplay == DialogDisplay::kHeadless;
    const char* driver = VideoDriverName();
    return !*driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

void SetWindowReportKind(WindowRef window, ReportKind kind, UInt32 defaultAnswer)
{
    if (WindowControls* info = Ensure(window)) {
        info->reportKind = kind;
        info->headlessDefault = defaultAnswer;
    }
}

bool LastModalLoopHeadless() { return gLastHeadless; }
bool LastModalLoopEndedByQuit()
{
    return gLastQuit;
}
UInt32 LastHeadlessAnswer() { return gLastAnswer; }

namespace {

void Untrack(ControlRef& pressed)
{
    if (Live(pressed)) HiliteControl(pressed, 0);
    pressed = nullptr;
}

// The value a slider takes at local h.
void SlideTo(ControlRef c, SInt16 h)
{
    SInt32 width = c->bounds.right - c->bounds.left - 12;
    if (width <= 0) return;
    SInt32 range = c->maximum - c->minimum;
    SInt32 at = std::clamp<SInt32>(h - c->bounds.left - 6, 0, width);
    SetControl32BitValue(c, c->minimum + (at * range + width / 2) / width);
}

// What a finished click does to the control before its hit is sent.
void ClickEffect(ControlRef c, Point local)
{
    WindowRef window = c->owner;
    switch (c->kind) {
    case kControlKindCheckBox:
        if (c->autoToggle) SetControl32BitValue(c, c->value ? 0 : 1);
        break;
    case kControlKindRadioButton:
        if (c->parent && c->parent->kind == kControlKindRadioGroup) {
            SInt32 index = 0;
            for (ControlRef sibling : c->parent->children) {
                if (sibling->kind == kControlKindRadioButton) ++index;
                if (sibling == c) break;
            }
            SetControl32BitValue(c->parent, index);
        } else if (c->autoToggle) {
            SetControl32BitValue(c, 1);
        }
        break;
    case kControlKindDisclosureTriangle:
        if (c->autoToggle) SetControl32BitValue(c, c->value ? 0 : 1);
        break;
    case kControlKindTabs: {
        SInt32 n = std::max<SInt32>(1, c->maximum);
        SInt32 w = c->bounds.right - c->bounds.left;
        if (w > 0) SetControl32BitValue(c, 1 + std::clamp<SInt32>((local.h - c->bounds.left) * n / w, 0, n - 1));
        break;
    }
    case kControlKindPopupButton:
        SetControl32BitValue(c, c->value >= c->maximum ? c->minimum : c->value + 1);
        break;
    case kControlKindEditText:
        SetKeyboardFocus(window, c, kControlEditTextPart);
        break;
    default:
        break;
    }
}

// The window's content where the display really shows it. The mouse's
// global position comes from the display's idea of where its window lies,
// which can differ from the window's record (a window system may place a
// window a little away from where it was asked to), so clicks are mapped
// back the same way.
Rect ContentOnScreen(WindowRef window)
{
    Rect content{};
    GetWindowBounds(window, kWindowContentRgn, &content);
    if (auto* sdl = static_cast<SDL_Window*>(WindowSDLHandle(window)); sdl && !IsFullScreenWindow(window)) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        OffsetRect(&content, SInt16(x - content.left), SInt16(y - content.top));
    }
    return content;
}

// The program is asked to quit: the quit event waits in the queue for the
// program's own event handling, first of the high-level events.
bool QuitRequested()
{
    EventRecord e{};
    if (!EventAvail(highLevelEventMask, &e)) return false;
    const UInt32 id = (UInt32(UInt16(e.where.v)) << 16) | UInt16(e.where.h);
    return e.message == kCoreEventClass && id == kAEQuitApplication;
}

void Headless(WindowRef window, WindowControls* info)
{
    std::vector<ControlRef> texts;
    CollectStaticTexts(info->root, texts);
    Str255 message{}, detail{};
    auto copyText = [](ControlRef c, unsigned char* out) {
        size_t n = std::min<size_t>(c->text.size(), 255);
        out[0] = UInt8(n);
        std::memcpy(out + 1, c->text.data(), n);
    };
    if (!texts.empty()) copyText(texts[0], message);
    if (texts.size() > 1) copyText(texts[1], detail);
    UInt32 fallback = FourCC("ok  ");
    if (info->defaultButton && info->defaultButton->command) fallback = info->defaultButton->command;
    if (info->headlessDefault) fallback = info->headlessDefault;
    UInt32 answer = Report(info->reportKind, message, detail, fallback);
    gLastHeadless = true;
    gLastAnswer = answer;
    ControlRef target = FindCommand(info->root, answer);
    if (target && EffectivelyActive(target)) SendControlHit(target, kControlButtonPart);
    if (WindowControls* still = Info(window)) still->quit = false;
}

}  // namespace

OSStatus RunAppModalLoopForWindow(WindowRef window)
{
    WindowControls* info = Ensure(window);
    if (!info) return paramErr;
    info->quit = false;
    gLastHeadless = false;
    gLastAnswer = 0;
    gLastQuit = false;
    if (DialogsHeadless()) {
        Headless(window, info);
        return noErr;
    }
    ControlRef pressed = nullptr;
    // The record is looked up again on every pass: a handler may dispose the
    // window, which ends the loop.
    while ((info = Info(window)) && !info->quit) {
        if (info->dirty && IsWindowVisible(window)) DrawControls(window);
        RunEventLoopTimers();
        if (!(info = Info(window)) || info->quit) break;
        EventRecord e{};
        const UInt16 mask = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;
        const Boolean got = WaitNextEvent(mask, &e, 1, nullptr);
        if (QuitRequested()) {
            gLastQuit = true;
            break;
        }
        if (!got) continue;
        const Rect content = ContentOnScreen(window);
        Point local{SInt16(e.where.v - content.top), SInt16(e.where.h - content.left)};
        switch (e.what) {
        case keyDown:
        case autoKey:
            SendRawKey(window, e.what == keyDown ? kEventRawKeyDown : kEventRawKeyRepeat, UInt8(e.message & 0xFF),
                       UInt8((e.message >> 8) & 0xFF), e.modifiers);
            break;
        case mouseDown: {
            if (!PtInRect(e.where, &content)) break;
            SInt16 part = 0;
            ControlRef c = FindControlUnderMouse(local, window, &part);
            if (!c || !EffectivelyActive(c)) break;
            pressed = c;
            if (c->kind == kControlKindSlider) SlideTo(c, local.h);
            if (c->kind != kControlKindEditText) HiliteControl(c, part);
            break;
        }
        case mouseUp: {
            ControlRef c = pressed;
            Untrack(pressed);
            if (!Live(c) || !PtInRect(local, &c->bounds) || !EffectivelyActive(c)) break;
            if (c->kind == kControlKindSlider) SlideTo(c, local.h);
            ClickEffect(c, local);
            if (c->kind == kControlKindRadioButton && c->parent && c->parent->kind == kControlKindRadioGroup)
                c = c->parent;  // the group takes the hit
            SInt16 part = c->kind == kControlKindEditText ? kControlEditTextPart
                          : c->kind == kControlKindSlider  ? kControlIndicatorPart
                                                           : kControlButtonPart;
            SendControlHit(c, part);
            break;
        }
        default:
            break;
        }
    }
    Untrack(pressed);
    if ((info = Info(window))) info->quit = false;
    return noErr;
}

OSStatus QuitAppModalLoopForWindow(WindowRef window)
{
    WindowControls* info = Info(window);
    if (!info) return paramErr;
    info->quit = true;
    return noErr;
}

OSStatus ShowSheetWindow(WindowRef sheet, WindowRef parent)
{
    if (!sheet || !parent) return paramErr;
    Rect p{}, s{};
    if (GetWindowBounds(parent, kWindowContentRgn, &p) != noErr || GetWindowBounds(sheet, kWindowContentRgn, &s) != noErr)
        return paramErr;
    SInt16 width = SInt16(s.right - s.left);
    MoveWindow(sheet, SInt16(p.left + (p.right - p.left - width) / 2), p.top, kTrue);
    ShowWindow(sheet);
    if (WindowControls* info = Ensure(sheet)) info->dirty = true;
    return noErr;
}

OSStatus HideSheetWindow(WindowRef sheet)
{
    if (!sheet) return paramErr;
    HideWindow(sheet);
    return noErr;
}

void SetToolkitClipboard(const unsigned char* text, Size length)
{
    gClipboard.assign(reinterpret_cast<const char*>(text), size_t(std::max<Size>(0, length)));
}

void ResetControlsForTesting()
{
    ResetIconsForTesting();
    gLastHeadless = false;
    gLastAnswer = 0;
    for (EventLoopTimerRecord* t : Timers()) delete t;
    Timers().clear();
    Sweep();
}

}  // namespace mac
