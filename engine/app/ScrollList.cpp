#include "engine/app/ScrollList.h"

#include <algorithm>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/InputDevices.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelTools.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/Regions.h"
#include "platform/Windows.h"

namespace {

constexpr UInt16 kTrackMask = 62;  // mouse-down, mouse-up, key-down, key-up, auto-key
constexpr UInt16 kUpArrowKey = 126;
constexpr UInt16 kDownArrowKey = 125;
constexpr UInt16 kReturnKey = 36;
constexpr UInt16 kEnterKey = 76;

// The lists with a wheel handler, oldest first.
std::vector<ScrollingList*>& WheelLists()
{
    static std::vector<ScrollingList*> lists;
    return lists;
}

// The mouse in game coordinates: the main window's port rectangle mapped onto
// the game rectangle.
Point GameMouse()
{
    PushPort();
    Point p{};
    if (mainWIND) {
        SetPort_Window(mainWIND);
        mac::GetMouse(&p);
        Rect portRect = GetWindowPortRect(mainWIND);
        if (!mac::EmptyRect(&portRect)) mac::MapPt(&p, &portRect, &mainRECT);
    } else {
        mac::GetMouse(&p);
    }
    PopPort();
    return p;
}

// ClickEvent on a given record.
Boolean ClickOn(mac::EventRecord* e, SInt16* h, SInt16* v)
{
    PushEventRecord();
    SetEventRecord(e);
    Boolean click = ClickEvent(h, v);
    PopEventRecord();
    return click;
}

bool SamePoint(Point a, Point b) { return a.h == b.h && a.v == b.v; }

}  // namespace

ScrollingList::ScrollingList(UInt8 flush)
{
    wheelProc = nullptr;
    wheelHandler = nullptr;
    Init(flush);
}

ScrollingList::~ScrollingList() { Dispose(); }

void ScrollingList::Init(UInt8 flush)
{
    reserved = 0;
    port = nullptr;
    openSound = selectSound = scrollSound = nullptr;
    listRect = upRect = downRect = pageUpRect = pageDownRect = thumbPartRect = Rect{};
    spareRect1 = spareRect2 = thumbMinRect = Rect{};
    textFont = genevaFONT;
    textSize = 14;
    textFace = 0;
    noFlush = flush;
    counter = 0;
    itemProc = nullptr;
    filterProc = nullptr;
    controlProc = nullptr;
    flushProc = nullptr;
    lastClick = 0;
    period = 24;
    scroll = 0;
    list = nullptr;
    current = previous = nullptr;
    held = holdCount = 0;
    part = 0;
    lastMouse = Point{};
    if (mainWIND) lastMouse = GameMouse();
    visible = 1;
    if (!wheelHandler) InstallWheelHandler();
}

void ScrollingList::InstallWheelHandler()
{
    auto& lists = WheelLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    lists.push_back(this);
    wheelHandler = this;
    if (!wheelProc) wheelProc = ScrollWheelHandler;
}

void ScrollingList::Dispose()
{
    if (!wheelHandler) return;
    auto& lists = WheelLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    wheelHandler = nullptr;
    wheelProc = nullptr;
}

// --- Items

bool ScrollingList::Shown(const void* item) const
{
    return item && (!filterProc || filterProc(const_cast<ScrollingList*>(this), const_cast<void*>(item)));
}

void ScrollingList::SetList(ItemList* items)
{
    list = items;
    if (list) SetCurrentItem(current);
}

void* ScrollingList::FirstItem() const
{
    if (!list) return nullptr;
    for (auto* l = list->First(); l; l = list->Next(l))
        if (Shown(l->item)) return l->item;
    return nullptr;
}

void* ScrollingList::LastItem() const
{
    if (!list) return nullptr;
    for (auto* l = list->Last(); l; l = list->Prev(l))
        if (Shown(l->item)) return l->item;
    return nullptr;
}

void* ScrollingList::NextItem(const void* item) const
{
    if (!list || !item) return nullptr;
    void* n = list->NextItem(const_cast<void*>(item));
    while (n && !Shown(n)) n = list->NextItem(n);
    return n;
}

void* ScrollingList::PrevItem(const void* item) const
{
    if (!list || !item) return nullptr;
    void* p = list->PrevItem(const_cast<void*>(item));
    while (p && !Shown(p)) p = list->PrevItem(p);
    return p;
}

SInt32 ScrollingList::NumItems() const
{
    SInt32 n = 0;
    for (void* i = FirstItem(); i; i = NextItem(i)) n++;
    return n;
}

void* ScrollingList::GetItem(SInt32 index) const
{
    if (index < 0) return nullptr;
    for (void* i = FirstItem(); i; i = NextItem(i))
        if (index-- == 0) return i;
    return nullptr;
}

SInt32 ScrollingList::GetEntry(const void* item) const
{
    if (!item) return -1;
    SInt32 n = 0;
    for (void* i = FirstItem(); i; i = NextItem(i), n++)
        if (i == item) return n;
    return -1;
}

void ScrollingList::SetCurrentItem(const void* item)
{
    current = GetEntry(item) >= 0 ? const_cast<void*>(item) : nullptr;
}

// --- Layout

SInt32 ScrollingList::Layout(UInt8 draw, const void* target, const Point* point, Rect* found, void** hit)
{
    if (hit) *hit = nullptr;
    if (!itemProc) return 0;
    PushPort();
    if (mac::GWorldPtr world = port ? GetPixMapGWorld(port) : nullptr) mac::SetGWorld(world, nullptr);
    PushTextParams();
    mac::TextFont(textFont);
    mac::TextSize(textSize);
    mac::TextFace(textFace);
    mac::RgnHandle savedClip = mac::NewRgn();
    mac::GetClip(savedClip);
    mac::ClipRect(&listRect);

    itemProc(this, nullptr, nullptr, 0, 0, 0);
    Rect r{SInt16(listRect.top - scroll), listRect.left, SInt16(listRect.top - scroll), listRect.left};
    const SInt32 firstTop = r.top;
    SInt32 height = 0;
    bool stopped = false;
    for (void* item = FirstItem(); item; item = NextItem(item)) {
        itemProc(this, item, &r, draw, item == current, 0);
        height = r.bottom - firstTop;
        if ((target && item == target) || (point && mac::PtInRect(*point, &r))) {
            if (found) *found = r;
            if (hit) *hit = item;
            stopped = true;
            break;
        }
    }

    mac::SetClip(savedClip);
    mac::DisposeRgn(savedClip);
    PopTextParams();
    PopPort();
    return stopped ? 0 : height;
}

SInt32 ScrollingList::UpdateList(UInt8 draw)
{
    if (!visible) draw = 0;
    const SInt32 height = Layout(draw, nullptr, nullptr, nullptr, nullptr);

    const SInt32 trackTop = pageUpRect.top;
    const SInt32 track = pageDownRect.bottom - trackTop;
    const SInt32 view = listRect.bottom - listRect.top;
    SInt32 thumb = height >= 1 ? view * track / height : track;
    const SInt32 minThumb = thumbMinRect.bottom - thumbMinRect.top;
    if (thumb < minThumb) thumb = minThumb;
    if (thumb > track) thumb = track;
    SInt32 top = trackTop;
    if (height > view) top += (scroll * (track - thumb) + (height - view) / 2) / (height - view);
    thumbPartRect.left = pageUpRect.left;
    thumbPartRect.right = pageUpRect.right;
    thumbPartRect.top = SInt16(top);
    thumbPartRect.bottom = SInt16(top + thumb);
    pageUpRect.bottom = thumbPartRect.top;
    pageDownRect.top = thumbPartRect.bottom;
    return height;
}

void ScrollingList::DrawControls()
{
    if (!visible) return;
    UpdateList(0);
    if (!controlProc) return;
    PushPort();
    if (mac::GWorldPtr world = port ? GetPixMapGWorld(port) : nullptr) mac::SetGWorld(world, nullptr);
    for (SInt32 p = kListUpPart; p <= kListDownPart; p++) controlProc(this, p, p == part, 0);
    PopPort();
}

UInt8 ScrollingList::GetItemRect(const void* item, Rect* r)
{
    if (!item || !Shown(item)) return 0;
    Rect found{};
    void* hit = nullptr;
    Layout(0, item, nullptr, &found, &hit);
    if (!hit) return 0;
    if (r) *r = found;
    return 1;
}

void* ScrollingList::FindItem(SInt16 h, SInt16 v)
{
    Point p{v, h};
    void* hit = nullptr;
    Layout(0, nullptr, &p, nullptr, &hit);
    return hit;
}

void* ScrollingList::TopItem() { return FindItem(listRect.left, listRect.top); }

void* ScrollingList::BottomItem() { return FindItem(listRect.left, SInt16(listRect.bottom - 1)); }

// --- Scrolling

SInt32 ScrollingList::ScrollPixels(SInt32 d)
{
    const SInt32 old = scroll;
    scroll += d;
    if (scroll < 0) scroll = 0;
    void* last = LastItem();
    Rect r{};
    if (!last) {
        scroll = 0;
    } else if (GetItemRect(last, &r) && r.bottom < listRect.bottom) {
        scroll -= listRect.bottom - r.bottom;
        if (scroll < 0) scroll = 0;
    }
    return scroll - old;
}

SInt32 ScrollingList::ScrollToItem(const void* item)
{
    Rect r{};
    if (!GetItemRect(item, &r)) return 0;
    SInt32 d = 0;
    if (r.top < listRect.top) d = r.top - listRect.top;
    if (r.bottom > listRect.bottom) d = r.bottom - listRect.bottom;
    return d ? ScrollPixels(d) : 0;
}

SInt32 ScrollingList::ScrollNext()
{
    void* bottom = BottomItem();
    SInt32 change = ScrollToItem(bottom);
    if (!change && bottom) change = ScrollToItem(NextItem(bottom));
    return change;
}

SInt32 ScrollingList::ScrollPrev()
{
    void* top = TopItem();
    SInt32 change = ScrollToItem(top);
    if (!change && top) change = ScrollToItem(PrevItem(top));
    return change;
}

// --- Input

Rect* ScrollingList::PartRect(SInt32 p)
{
    switch (p) {
    case kListItemsPart: return &listRect;
    case kListUpPart: return &upRect;
    case kListPageUpPart: return &pageUpRect;
    case kListThumbPart: return &thumbPartRect;
    case kListPageDownPart: return &pageDownRect;
    case kListDownPart: return &downRect;
    default: return nullptr;
    }
}

void ScrollingList::Play(SndCommand2* sound, Rect* r)
{
    if (sound) PlaySound_Stereo(sound, NextChan(), r, 255, 60, -1, -1);
}

void ScrollingList::PlayAtItem(SndCommand2* sound, const void* item)
{
    Rect r{};
    if (sound && GetItemRect(item, &r)) Play(sound, &r);
}

SInt32 ScrollingList::CheckMouse()
{
    Point p = GameMouse();
    SInt16 h, v;
    const bool click = ClickEvent(&h, &v);
    if (SamePoint(p, lastMouse) && !click) return 0;
    lastMouse = p;
    static constexpr SInt32 order[] = {kListUpPart, kListPageUpPart, kListThumbPart,
                                       kListPageDownPart, kListDownPart, kListItemsPart};
    for (SInt32 candidate : order) {
        Rect* r = PartRect(candidate);
        if (candidate == part || !mac::PtInRect(p, r)) continue;
        part = candidate;
        Play(selectSound, r);
        return part;
    }
    return 0;
}

// Tracks a press on a scroll-bar part until the button is released; the
// result code, or 0 when released outside the part.
SInt32 ScrollingList::TrackPart(SInt32 hitPart, Point start)
{
    SInt32 result = 4 + 2 * (hitPart - kListUpPart);
    part = hitPart;
    controlProc(this, part, 1, 1);
    const bool thumbPart = hitPart == kListThumbPart;
    SInt32 height = 0, view = 0, travel = 0, grab = 0;
    const SInt32 trackTop = pageUpRect.top;
    if (thumbPart) {
        height = UpdateList(0);
        view = listRect.bottom - listRect.top;
        travel = (pageDownRect.bottom - trackTop) - (thumbPartRect.bottom - thumbPartRect.top);
        grab = start.v - thumbPartRect.top;
    }
    UInt8 inside = 1;
    Point last = start;
    while (StillDown2()) {
        mac::EventRecord any{};
        ::GetEvent(mac::everyEvent, &any);
        Point m = GameMouse();
        if (thumbPart) {
            if (!SamePoint(m, last)) {
                SInt32 target = travel ? ((m.v - grab - trackTop) * (height - view) + travel / 2) / travel : 0;
                ScrollToPixel(target);
                DrawEntries();
                controlProc(this, kListPageUpPart, 0, 0);
                controlProc(this, kListThumbPart, mac::PtInRect(m, &thumbPartRect) ? 1 : 0, 1);
                controlProc(this, kListPageDownPart, 0, 0);
            }
            inside = 1;
        } else {
            UInt8 now = mac::PtInRect(m, PartRect(part)) ? 1 : 0;
            if (now != inside) controlProc(this, part, now, 1);
            inside = now;
        }
        last = m;
        if (!noFlush) {
            if (flushProc)
                flushProc();
            else
                FlushToScreen();
        }
        ::GetEvent(kTrackMask, nullptr);
    }
    if (inside)
        controlProc(this, part, 1, 0);
    else
        result = 0;
    mac::FlushEvents(kTrackMask, 0);
    gEventREC->what = mac::nullEvent;
    return result;
}

SInt32 ScrollingList::HandleEvents(UInt16 mask, mac::EventRecord* e)
{
    if (!e) e = gEventREC;
    SInt32 result = kListNothing;
    if (period > 0) counter = (counter + 1) % period;
    Point pt = e->where;
    void* before = current;

    if (mask & 6) {
        PushPort();
        if (mainWIND) SetPort_Window(mainWIND);
        SInt16 h = 0, v = 0;
        const bool click = ClickOn(e, &h, &v);
        bool active = false;
        if (click) {
            active = true;
            pt = Point{v, h};
        } else if (held) {
            // A press kept over several calls: the event carries no point in
            // game coordinates, so the mouse is read.
            active = true;
            pt = GameMouse();
        }
        if (active) {
            SInt32 hitPart = 0;
            for (SInt32 p = kListUpPart; p <= kListDownPart && !hitPart; p++)
                if (mac::PtInRect(pt, PartRect(p))) hitPart = p;
            if (hitPart && controlProc) {
                result = TrackPart(hitPart, pt);
            } else if (!hitPart && !held && mac::PtInRect(pt, &listRect)) {
                void* item = FindItem(pt.h, pt.v);
                current = item;
                part = kListItemsPart;
                if (item) {
                    if (item == before && e->when - lastClick < kDoubleClickTicks) {
                        result = kListDoubleClick;
                        PlayAtItem(openSound, item);
                    } else {
                        result = kListClick;
                    }
                }
                lastClick = e->when;
            }
        }
        PopPort();
        if (click && !held) holdCount = 0;
        if (!mac::Button()) {
            held = 0;
        } else if (holdCount < 5) {
            holdCount++;
        } else {
            held = 1;
        }
    }

    if ((mask & 56) && (e->what == mac::keyDown || e->what == mac::autoKey)) {
        const UInt16 key = UInt16((e->message >> 8) & 0xFF);
        if (key == kUpArrowKey) {
            if (part == kListItemsPart) {
                void* p = current ? PrevItem(current) : LastItem();
                if (p) current = p;
            } else if (part >= kListPageUpPart && part <= kListDownPart) {
                part--;
            }
        } else if (key == kDownArrowKey) {
            if (part == kListItemsPart) {
                void* n = current ? NextItem(current) : FirstItem();
                if (n) current = n;
            } else if (part >= kListUpPart && part <= kListPageDownPart) {
                part++;
            }
        }
    }

    if (current != previous) ScrollToSelection();

    if ((mask & 56) && e->what == mac::keyDown) {
        const UInt16 key = UInt16((e->message >> 8) & 0xFF);
        if (key == kReturnKey || key == kEnterKey) {
            if (part == kListItemsPart && current) {
                result = kListOpenKey;
                PlayAtItem(openSound, current);
            } else if (part >= kListUpPart && part <= kListDownPart) {
                result = 5 + 2 * (part - kListUpPart);
            }
        }
    }

    switch (result) {
    case kListUpMouse:
    case kListUpKey:
        if (ScrollPrev()) Play(scrollSound, &upRect);
        break;
    case kListPageUpMouse:
    case kListPageUpKey: {
        void* top = TopItem();
        SInt32 old = scroll;
        ScrollToPixel(0);
        ScrollToItem(top);
        if (scroll != old) Play(scrollSound, &pageUpRect);
        break;
    }
    case kListThumbMouse:
    case kListThumbKey:
        Play(scrollSound, &thumbPartRect);
        break;
    case kListPageDownMouse:
    case kListPageDownKey: {
        void* bottom = BottomItem();
        SInt32 old = scroll;
        ScrollToPixel(GetHeight());
        ScrollToItem(bottom);
        if (scroll != old) Play(scrollSound, &pageDownRect);
        break;
    }
    case kListDownMouse:
    case kListDownKey:
        if (ScrollNext()) Play(scrollSound, &downRect);
        break;
    default:
        break;
    }

    if ((current != previous || result == kListClick) && current) PlayAtItem(selectSound, current);
    previous = current;
    return result;
}

OSStatus ScrollingList::ScrollWheelHandler(ScrollingList* self, UInt16 axis, SInt32 delta, Point globalMouse)
{
    if (!self || axis != kWheelAxisY || !self->visible) return kWheelNotHandled;
    void* first = self->FirstItem();
    if (!first) return kWheelNotHandled;
    Point p = globalMouse;
    if (mainWIND) {
        Rect content{};
        mac::GetWindowBounds(mainWIND, mac::kWindowContentRgn, &content);
        p.h = SInt16(p.h - content.left);
        p.v = SInt16(p.v - content.top);
    }
    ScaleMouseForOpenGL(&p, 0);
    static constexpr SInt32 order[] = {kListUpPart, kListPageUpPart, kListThumbPart,
                                       kListPageDownPart, kListDownPart, kListItemsPart};
    bool over = false;
    for (SInt32 candidate : order) over = over || mac::PtInRect(p, self->PartRect(candidate));
    if (!over) return kWheelNotHandled;
    Rect r{};
    self->GetItemRect(first, &r);
    self->ScrollPixels(-delta * (r.bottom - r.top));
    self->DrawEntries();
    return 0;
}

OSStatus DispatchMouseWheel(UInt16 axis, SInt32 delta, Point globalMouse)
{
    // A handler may dispose of its list, so the walk works on a copy.
    std::vector<ScrollingList*> lists = WheelLists();
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        ScrollingList* l = *it;
        if (l->wheelProc && l->wheelProc(l, axis, delta, globalMouse) == 0) return 0;
    }
    return kWheelNotHandled;
}
