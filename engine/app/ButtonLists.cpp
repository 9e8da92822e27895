#include "engine/app/ButtonLists.h"

#include <cstring>

#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/InputDevices.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixelTools.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/gfx/Sprites.h"
#include "engine/gfx/SpriteDrivers.h"
#include "platform/Time.h"
#include "platform/Windows.h"

namespace {

constexpr UInt16 kTrackMask = 62;    // mouse-down, mouse-up, key-down, key-up, auto-key
constexpr UInt32 kMinPressTicks = 8;  // a visible press lasts at least this long
constexpr UInt32 kAnimateTicks = 3;   // one pulse step per 3 ticks
constexpr SInt16 kButtonCorner = 20;
constexpr SInt16 kThumbCorner = 8;
constexpr SInt16 kDimLevel = 16;  // two thirds of the normal brightness (24)

// The game window is minimised: nothing is drawn into the build pixmap then.
bool Minimised() { return mainWIND && mac::IsWindowCollapsed(mainWIND); }

SInt16 Width(const Rect& r) { return SInt16(r.right - r.left); }

void PlainCopy(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect,
               const Rect* clip = nullptr)
{
    CopySprite(src, dst, nullptr, srcRect, dstRect, clip, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
}

// Makes the main window's port current for the life of the object.
class MainPort {
public:
    MainPort()
    {
        PushPort();
        if (mainWIND) SetPort_Window(mainWIND);
    }
    ~MainPort() { PopPort(); }
};

// The mouse in game coordinates (the current port must be the main window's).
Point ReadMouse()
{
    Point p{};
    mac::GetMouse(&p);
    ScaleMouseForOpenGL(&p, 0);
    return p;
}

// The point a list works with: the click point of the current event when it
// is a click in the game window, else the mouse. *isClick tells which.
Point ListPoint(bool* isClick)
{
    SInt16 h = 0, v = 0;
    *isClick = ClickEvent(&h, &v);
    if (*isClick) return Point{v, h};
    return ReadMouse();
}

}  // namespace

SInt16 PulseLevel(SInt16 phase, UInt8 isEnabled)
{
    if (isEnabled) return SInt16(phase <= 5 ? 24 + phase : 36 - phase);
    return SInt16(phase <= 5 ? 24 + phase / 2 : 30 - phase / 2);
}

Point ButtonListMouse()
{
    MainPort port;
    return ReadMouse();
}

// ---------------------------------------------------------------------------
// ButtonList

ButtonList::ButtonList(SInt16, SndCommand2*, SndCommand2*, UInt8 flush) : autoFlush(flush), moved(1) {}

ButtonList::~ButtonList() = default;

void ButtonList::Init(SInt16 count, SndCommand2* click, SndCommand2* select, UInt8 flush)
{
    pictMap = nullptr;
    copyMap = nullptr;
    drawMap = buildPMAP;
    UInt32 n = count > 0 ? UInt32(count) : 0;
    enabled.ManualInit(n);
    visible.ManualInit(n);
    state.ManualInit(n);
    minState.ManualInit(n);
    maxState.ManualInit(n);
    rect.ManualInit(n);
    pict.ManualInit(n);
    text.ManualInit(n);
    clicked.ManualInit(n);
    enabled.SetName("enabled"_p, -1);
    visible.SetName("visible"_p, -1);
    rect.SetName("rect"_p, -1);
    pict.SetName("pict"_p, -1);
    text.SetName("text"_p, -1);
    clicked.SetName("clicked"_p, -1);
    for (UInt32 i = 0; i < n; i++) {
        enabled[i] = 1;
        visible[i] = 1;
        state[i] = 0;
        minState[i] = 0;
        maxState[i] = 1;
    }
    current = 0;
    phase = 0;
    clickSound = click;
    selectSound = select;
    autoFlush = flush;
    lastMouse = ButtonListMouse();
    lastTick = 0;
    on = 1;
}

void ButtonList::Add(Rect* r)
{
    UInt32 n = rect.Size();
    rect.Resize(n + 1, 0);
    pict.Resize(n + 1, 0);
    text.Resize(n + 1, 0);
    clicked.Resize(n + 1, 0);
    enabled.Resize(n + 1, 0);
    visible.Resize(n + 1, 0);
    state.Resize(n + 1, 0);
    minState.Resize(n + 1, 0);
    maxState.Resize(n + 1, 0);
    rect[n] = *r;
    pict[n] = *r;
    enabled[n] = 1;
    visible[n] = 1;
    state[n] = 0;
    minState[n] = 0;
    maxState[n] = 1;
}

void ButtonList::Dispose()
{
    pictMap = nullptr;
    copyMap = nullptr;
    enabled.Dispose();
    visible.Dispose();
    rect.Dispose();
    pict.Dispose();
    text.Dispose();
    clicked.Dispose();
    // The state arrays go as well, so that every per-button array keeps one
    // count.
    state.Dispose();
    minState.Dispose();
    maxState.Dispose();
    current = 0;
    phase = 0;
    lastMouse = ButtonListMouse();
    lastTick = 0;
    on = 0;
}

void ButtonList::Offset(SInt16 i, SInt16 dh, SInt16 dv) { mac::OffsetRect(&rect[UInt32(i)], dh, dv); }

void ButtonList::GetText(SInt16 i, unsigned char* out) const
{
    const unsigned char* s = text[UInt32(i)];
    std::memcpy(out, s, size_t(s[0]) + 1);
}

void ButtonList::SetText(SInt16 i, const unsigned char* s)
{
    unsigned char* t = text[UInt32(i)];
    UInt8 len = s[0] > 31 ? 31 : s[0];
    t[0] = len;
    std::memcpy(t + 1, s + 1, len);
}

void ButtonList::SetMinState(SInt16, SInt16) {}
void ButtonList::SetMaxState(SInt16, SInt16) {}
UInt8 ButtonList::SetState(SInt16, SInt16, UInt8) { return 0; }
UInt8 ButtonList::IncState(SInt16) { return 0; }
UInt8 ButtonList::DecState(SInt16) { return 0; }

void ButtonList::FlushToScreen() { ::FlushToScreen(); }

Boolean ButtonList::GetEvent(UInt16 mask, mac::EventRecord* e) { return ::GetEvent(mask, e); }

void ButtonList::PlayAt(SndCommand2* sound, SInt16 i)
{
    if (!sound || i < 0) return;
    PlaySound_Stereo(sound, NextChan(), &rect[UInt32(i)], 255, 60, -1, -1);
}

// --- Selection and focus

UInt8 ButtonList::GoTo(SInt16 i, UInt8 sound)
{
    moved = 1;
    if (i == current || i < 0 || i >= Size()) return 0;
    if (!enabled[UInt32(i)] || !visible[UInt32(i)]) return 0;
    if (on && sound && selectSound) PlayAt(selectSound, i);
    if (current != -1) Draw(current);
    current = i;
    Choose(i);
    return 1;
}

UInt8 ButtonList::Next()
{
    for (SInt16 i = SInt16(current + 1); i < Size(); i++)
        if (enabled[UInt32(i)] && visible[UInt32(i)]) return GoTo(i, 1);
    return 0;
}

UInt8 ButtonList::Previous()
{
    if (current < 1) return 0;
    for (SInt16 i = SInt16(current - 1); i >= 0; i--)
        if (enabled[UInt32(i)] && visible[UInt32(i)]) return GoTo(i, 1);
    return 0;
}

UInt8 ButtonList::TurnOn(UInt8 sound)
{
    SInt16 index = current == -1 ? 0 : current;
    on = 1;
    current = -1;
    return GoTo(index, sound);
}

void ButtonList::TurnOff(UInt8 keep)
{
    if (!on) return;
    if (Size() > 0)
        Draw(current);
    else
        current = -1;
    if (!keep) current = -1;
    on = 0;
}

void ButtonList::Deselect()
{
    if (!on) return;
    SInt16 was = current;
    current = -1;
    if (Size() > 0) Draw(was);
}

void ButtonList::Choose(SInt16) { phase = 5; }

// --- Drawing

void ButtonList::Draw(SInt16 i)
{
    if (i < 0 || !visible[UInt32(i)]) return;
    if (enabled[UInt32(i)]) {
        enabled[UInt32(i)] = 0;
        Enable(i, 0);
    } else {
        enabled[UInt32(i)] = 1;
        Disable(i);
    }
}

UInt8 ButtonList::Enable(SInt16 i, UInt8)
{
    if (enabled[UInt32(i)]) return 0;
    enabled[UInt32(i)] = 1;
    if (visible[UInt32(i)]) {
        const Rect* r = &rect[UInt32(i)];
        PlainCopy(pictMap, copyMap, r, r);
        if (!Minimised()) PlainCopy(pictMap, drawMap, r, r);
        if (autoFlush) FlushToScreen();
    }
    return 1;
}

UInt8 ButtonList::Disable(SInt16 i)
{
    if (!enabled[UInt32(i)]) return 0;
    enabled[UInt32(i)] = 0;
    if (visible[UInt32(i)] && !Minimised()) {
        const Rect* r = &rect[UInt32(i)];
        HiliteRoundRect(pictMap, drawMap, r, r, kButtonCorner, kDimLevel, 0);
        if (autoFlush) FlushToScreen();
    }
    return 1;
}

void ButtonList::DrawClicked(SInt16 i, UInt8 flush)
{
    if (i < 0 || !visible[UInt32(i)]) return;
    const Rect* r = &rect[UInt32(i)];
    HiliteRoundRect(pictMap, drawMap, r, r, kButtonCorner, kDimLevel, 0);
    if (autoFlush || flush) FlushToScreen();
}

void ButtonList::Show(SInt16 i, UInt8 draw)
{
    if (visible[UInt32(i)]) return;
    visible[UInt32(i)] = 1;
    if (draw) Draw(i);
}

void ButtonList::Hide(SInt16 i, UInt8 draw)
{
    if (!visible[UInt32(i)]) return;
    visible[UInt32(i)] = 0;
    if (draw) PlainCopy(backMap, drawMap, &rect[UInt32(i)], &rect[UInt32(i)]);
}

bool ButtonList::AnimateStep(SInt16 i, SInt16* index)
{
    if (i == -1) i = current;
    if (i < 0 || i >= Size() || !visible[UInt32(i)]) return false;
    UInt32 now = mac::TickCount();
    if (now - lastTick < kAnimateTicks) return false;
    lastTick = now;
    phase = SInt16((phase + 1) % 12);
    *index = i;
    return true;
}

void ButtonList::Animate(SInt16 i)
{
    if (!AnimateStep(i, &i)) return;
    const Rect* r = &rect[UInt32(i)];
    PlainCopy(pictMap, drawMap, r, r, &mainRECT);
    if (!Minimised()) CopyRoundRect(pictMap, drawMap, r, r, 0, kButtonCorner, 1);
    if (autoFlush) FlushToScreen();
}

// --- Clicks

UInt8 ButtonList::CheckMouse(UInt8 force)
{
    MainPort port;
    bool isClick = false;
    Point p = ListPoint(&isClick);
    bool movedMouse = p.h != lastMouse.h || p.v != lastMouse.v;
    if (!movedMouse && !isClick && !force) return 0;
    lastMouse = p;
    for (SInt16 i = 0; i < Size(); i++) {
        if (!enabled[UInt32(i)] || !visible[UInt32(i)]) continue;
        if (on && i == current) continue;
        if (mac::PtInRect(p, &rect[UInt32(i)])) {
            GoTo(i, 1);
            return 1;
        }
    }
    return 0;
}

SInt16 ButtonList::CheckClick(UInt8 confirm, UInt8* hit)
{
    if (!on) return -1;
    if (confirm && Enabled(current) && Visible(current)) {
        SInt16 i = current;
        Click(i, 0);
        return i;
    }
    UInt8 r = CheckMouse(0);
    if (hit) *hit = r;
    if (current == -1) return -1;
    Animate(current);
    if (Enabled(current) && Visible(current) && Click(current, 1)) return current;
    return -1;
}

UInt8 ButtonList::Click(SInt16 i, UInt8 track)
{
    if (i == -1) i = current;
    if (i < 0) return 0;
    if (!enabled[UInt32(i)] || !visible[UInt32(i)]) return 0;
    MainPort port;
    if (!track) {
        GoTo(i, 0);
        ClickLoop(0);
        mac::Delay(kMinPressTicks, nullptr);
        if (!Minimised()) Draw(i);
        return 1;
    }
    SInt16 h = 0, v = 0;
    if (!ClickEvent(&h, &v) || !mac::PtInRect(Point{v, h}, &rect[UInt32(i)])) return 0;
    UInt32 start = mac::TickCount();
    UInt8 result = ClickLoop(1);
    UInt32 spent = mac::TickCount() - start;
    if (spent < kMinPressTicks) mac::Delay(kMinPressTicks - spent, nullptr);
    if (!Minimised()) Draw(i);
    return result;
}

void ButtonList::EndTracking()
{
    mac::FlushEvents(kTrackMask, 0);
    gEventREC->what = mac::nullEvent;
}

UInt8 ButtonList::ClickLoop(UInt8 track)
{
    PlayAt(clickSound, current);
    if (!Minimised()) DrawClicked(current, 1);
    if (quickClick) return 1;
    UInt8 inside = 1;
    if (track) {
        mouseDown = 1;
        while (StillDown2()) {
            SystemIdle();
            Point p = ButtonListMouse();
            if (mac::PtInRect(p, &rect[UInt32(current)])) {
                if (!inside && !Minimised()) DrawClicked(current, 0);
                inside = 1;
                clicked[UInt32(current)] = 1;
            } else {
                if (inside && !Minimised()) Draw(current);
                inside = 0;
                clicked[UInt32(current)] = 0;
            }
            if (frameProc) frameProc();
            if (!autoFlush) FlushToScreen();
            GetEvent(kTrackMask, nullptr);
        }
        EndTracking();
        mouseDown = 0;
        clicked[UInt32(current)] = 0;
    }
    if (!sticky) Draw(current);
    return inside;
}

// ---------------------------------------------------------------------------
// CheckList

CheckList::CheckList() : ButtonList(0, nullptr, nullptr, 0) {}

Rect CheckList::BoxDest(SInt16 i) const
{
    Rect d = rect[UInt32(i)];
    const Rect& box = boxRect[state[UInt32(i)] ? 1 : 0];
    d.right = SInt16(d.left + Width(box));
    return d;
}

UInt8 CheckList::Enable(SInt16 i, UInt8)
{
    if (enabled[UInt32(i)]) return 0;
    enabled[UInt32(i)] = 1;
    if (visible[UInt32(i)]) {
        const Rect* r = &rect[UInt32(i)];
        Rect box = BoxDest(i);
        PlainCopy(pictMap, drawMap, r, r);
        PlainCopy(boxMap, drawMap, &boxRect[state[UInt32(i)] ? 1 : 0], &box);
        if (!Minimised() && autoFlush) FlushToScreen();
    }
    return 1;
}

UInt8 CheckList::Disable(SInt16 i)
{
    if (!enabled[UInt32(i)]) return 0;
    enabled[UInt32(i)] = 0;
    if (visible[UInt32(i)]) {
        const Rect* r = &rect[UInt32(i)];
        Rect box = BoxDest(i);
        HiliteRoundRect(pictMap, drawMap, r, r, kButtonCorner, kDimLevel, 0);
        PlainCopy(boxMap, drawMap, &boxRect[state[UInt32(i)] ? 1 : 0], &box, &mainRECT);
        if (!Minimised() && autoFlush) FlushToScreen();
    }
    return 1;
}

void CheckList::Choose(SInt16) { phase = 5; }

void CheckList::Animate(SInt16 i)
{
    if (!AnimateStep(i, &i)) return;
    const Rect* r = &rect[UInt32(i)];
    Rect box = BoxDest(i);
    const Rect* boxSrc = &boxRect[state[UInt32(i)] ? 1 : 0];
    HiliteRoundRect(pictMap, drawMap, r, r, kButtonCorner, PulseLevel(phase, enabled[UInt32(i)]), 0);
    if (drawMap && mac::GetPixDepth(drawMap) == 16)
        CopySpriteRGB(boxMap, drawMap, nullptr, boxSrc, &box, &mainRECT, 0, -1, nullptr, TempRGBA(66, 66, 66, 32), 0,
                      0, 0, nullptr, nullptr, nullptr);
    else
        PlainCopy(boxMap, drawMap, boxSrc, &box, &mainRECT);
    if (!Minimised() && autoFlush) FlushToScreen();
}

void CheckList::DrawClicked(SInt16, UInt8) {}

UInt8 CheckList::ClickLoop(UInt8 track)
{
    const SInt16 stored = state[UInt32(current)];
    SInt16 newState = stored ? 0 : 1;
    PlayAt(clickSound, current);
    if (!Minimised()) DrawClicked(current, 1);
    UInt8 inside = 1;
    if (track) {
        while (StillDown2()) {
            SystemIdle();
            Point p = ButtonListMouse();
            if (mac::PtInRect(p, &rect[UInt32(current)])) {
                if (!inside && !Minimised()) DrawClicked(current, 0);
                inside = 1;
                clicked[UInt32(current)] = 1;
                newState = stored ? 0 : 1;
            } else {
                if (inside && !Minimised()) Draw(current);
                inside = 0;
                clicked[UInt32(current)] = 0;
                newState = stored;
            }
            if (!autoFlush) FlushToScreen();
            GetEvent(kTrackMask, nullptr);
        }
        EndTracking();
    }
    state[UInt32(current)] = newState;
    Draw(current);
    return inside;
}

UInt8 CheckList::SetState(SInt16 i, SInt16 value, UInt8 pressed)
{
    if (value < minState[UInt32(i)]) value = minState[UInt32(i)];
    if (value > maxState[UInt32(i)]) value = maxState[UInt32(i)];
    SInt16 old = state[UInt32(i)];
    state[UInt32(i)] = value;
    if (pressed)
        DrawClicked(i, 0);
    else
        Draw(i);
    return old != value;
}

UInt8 CheckList::IncState(SInt16 i) { return SetState(i, 1, 0); }
UInt8 CheckList::DecState(SInt16 i) { return SetState(i, 0, 0); }

// ---------------------------------------------------------------------------
// ThumbList

ThumbList::ThumbList() : ButtonList(0, nullptr, nullptr, 0) {}

void ThumbList::Init(SInt16 count, SndCommand2* click, SndCommand2* select, UInt8 flush)
{
    ButtonList::Init(count, click, select, flush);
    track.ManualInit(count > 0 ? UInt32(count) : 0);
    for (SInt16 i = 0; i < Size(); i++) {
        minState[UInt32(i)] = 0;
        maxState[UInt32(i)] = 0;
    }
}

void ThumbList::Add(Rect* r)
{
    ButtonList::Add(r);
    UInt32 n = rect.Size() - 1;
    track.Resize(n + 1, 0);
    minState[n] = 0;
    maxState[n] = 0;
}

UInt8 ThumbList::Enable(SInt16 i, UInt8)
{
    if (enabled[UInt32(i)]) return 0;
    enabled[UInt32(i)] = 1;
    if (visible[UInt32(i)]) {
        CopyRoundRect(thumbMap, drawMap, &thumbRect, &rect[UInt32(i)], 0, kThumbCorner, 0);
        if (autoFlush) FlushToScreen();
    }
    return 1;
}

UInt8 ThumbList::Disable(SInt16 i)
{
    if (!enabled[UInt32(i)]) return 0;
    enabled[UInt32(i)] = 0;
    if (visible[UInt32(i)]) {
        HiliteRoundRect(thumbMap, drawMap, &thumbRect, &rect[UInt32(i)], kThumbCorner, kDimLevel, 0);
        if (autoFlush) FlushToScreen();
    }
    return 1;
}

void ThumbList::Choose(SInt16) { phase = 5; }

void ThumbList::Animate(SInt16 i)
{
    if (!AnimateStep(i, &i)) return;
    HiliteRoundRect(thumbMap, drawMap, &thumbRect, &rect[UInt32(i)], kThumbCorner,
                    PulseLevel(phase, enabled[UInt32(i)]), 0);
    if (autoFlush) FlushToScreen();
}

void ThumbList::DrawClicked(SInt16, UInt8) {}

namespace {

// A slider list without sliders gets one empty one before a bound is set.
void EnsureOneThumb(ThumbList& list)
{
    if (list.Size() != 0) return;
    Rect empty{};
    list.Add(&empty);
    list.current = 0;
    list.changeProc = nullptr;
}

}  // namespace

void ThumbList::SetMinState(SInt16 i, SInt16 value)
{
    EnsureOneThumb(*this);
    minState[UInt32(i)] = value;
    SetState(i, state[UInt32(i)], 0);
}

void ThumbList::SetMaxState(SInt16 i, SInt16 value)
{
    EnsureOneThumb(*this);
    maxState[UInt32(i)] = value;
    SetState(i, state[UInt32(i)], 0);
}

UInt8 ThumbList::SetState(SInt16 i, SInt16 value, UInt8 pressed)
{
    Rect* r = &rect[UInt32(i)];
    PlainCopy(backMap, drawMap, r, r);
    const SInt16 lo = minState[UInt32(i)], hi = maxState[UInt32(i)];
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    SInt16 old = state[UInt32(i)];
    state[UInt32(i)] = value;
    const Rect& t = track[UInt32(i)];
    SInt16 thumbWidth = Width(thumbRect);
    SInt32 travel = Width(t) - thumbWidth;
    // A slider without a range keeps its thumb at the track's left end.
    SInt32 offset = hi > lo ? travel * (value - lo) / (hi - lo) : 0;
    r->left = SInt16(t.left + offset);
    r->right = SInt16(r->left + thumbWidth);
    r->top = t.top;
    r->bottom = t.bottom;
    if (pressed)
        DrawClicked(i, 0);
    else
        Draw(i);
    if (autoFlush) FlushToScreen();
    return old != value;
}

UInt8 ThumbList::IncState(SInt16 i) { return SetState(i, SInt16(state[UInt32(i)] + 1), 0); }
UInt8 ThumbList::DecState(SInt16 i) { return SetState(i, SInt16(state[UInt32(i)] - 1), 0); }

SInt16 ThumbList::ValueAt(SInt16 i, SInt16 mouseH, SInt16 grab) const
{
    const Rect& t = track[UInt32(i)];
    const SInt32 lo = minState[UInt32(i)], hi = maxState[UInt32(i)];
    const SInt32 trackWidth = Width(t);
    // A track of no width has one place: the minimum.
    if (trackWidth <= 0) return SInt16(lo);
    const SInt32 range = hi - lo + 1;
    const SInt32 step = trackWidth / range;
    SInt32 value = lo + ((mouseH - grab) + step / 2 - t.left) * range / trackWidth;
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    return SInt16(value);
}

UInt8 ThumbList::ClickLoop(UInt8 trackMouse)
{
    PlayAt(clickSound, current);
    if (!Minimised()) DrawClicked(current, 1);
    if (autoFlush) FlushToScreen();
    if (trackMouse) {
        SInt16 h = 0, v = 0;
        {
            MainPort port;
            if (!ClickEvent(&h, &v)) h = ButtonListMouse().h;
        }
        const SInt16 grab = SInt16(h - rect[UInt32(current)].left);
        while (StillDown2()) {
            SystemIdle();
            SInt16 old = state[UInt32(current)];
            SInt16 value = ValueAt(current, ButtonListMouse().h, grab);
            if (value != old) {
                SetState(current, value, 1);
                if (changeProc) changeProc(this);
                PlayAt(clickSound, current);
            }
            if (!autoFlush) FlushToScreen();
            GetEvent(kTrackMask, nullptr);
        }
        EndTracking();
    }
    Draw(current);
    return 1;
}
