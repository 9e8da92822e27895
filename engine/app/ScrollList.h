// A vertically scrolling list drawn into an offscreen pixmap, with a scroll
// bar of five parts (up arrow, track above the thumb, thumb, track below the
// thumb, down arrow).
//
// The list does not own its items: it shows the items of an atomic item list,
// filtered and laid out by procedures the owner supplies, and leaves all
// drawing of items and scroll-bar parts to them. It handles clicks,
// double-clicks, thumb dragging, the arrow, Return and Enter keys, focus
// movement between its parts and the mouse wheel, and reports what happened
// as a result code (see HandleEvents).
//
// Every rectangle is in game coordinates and half-open. The owner sets
// listRect, upRect, downRect and the horizontal extent of the track (the left
// and right of pageUpRect and pageDownRect, the top of pageUpRect and the
// bottom of pageDownRect); the list computes the thumb and the two track
// halves in UpdateList.
//
// Use: construct; set port, the sounds, the rectangles and the procedures
// (controlProc is required by HandleEvents); SetList; then each frame
// HandleEvents, CheckMouse, DrawEntries and DrawControls. Dispose (or destroy)
// the list before its items go, since the wheel handler points at it.
#pragma once

#include "engine/core/AtomicLists.h"
#include "platform/Events.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct SndCommand2;

// The parts of a scrolling list.
constexpr SInt32 kListItemsPart = 14;
constexpr SInt32 kListUpPart = 15;
constexpr SInt32 kListPageUpPart = 16;
constexpr SInt32 kListThumbPart = 17;
constexpr SInt32 kListPageDownPart = 18;
constexpr SInt32 kListDownPart = 19;

// Results of HandleEvents: even codes come from the mouse, odd ones from the
// keyboard.
enum ScrollListResult : SInt32 {
    kListNothing = 0,
    kListClick = 1,
    kListDoubleClick = 2,
    kListOpenKey = 3,  // Return or Enter on the current item
    kListUpMouse = 4,
    kListUpKey = 5,
    kListPageUpMouse = 6,
    kListPageUpKey = 7,
    kListThumbMouse = 8,
    kListThumbKey = 9,
    kListPageDownMouse = 10,
    kListPageDownKey = 11,
    kListDownMouse = 12,
    kListDownKey = 13,
};

// A wheel event was not handled: other handlers may take it.
constexpr OSStatus kWheelNotHandled = -9874;
constexpr UInt16 kWheelAxisX = 0;
constexpr UInt16 kWheelAxisY = 1;

// Two clicks on one item within this many ticks are a double-click.
constexpr UInt32 kDoubleClickTicks = 30;

class ScrollingList {
public:
    using ItemList = AtomicItemListTemplate<void*>;
    // Lays out (and with `draw` draws) one item: r holds the previous item's
    // rectangle and receives this one's. Called first with item and r nil.
    using ItemProc = void (*)(ScrollingList* list, void* item, Rect* r, UInt8 draw, UInt8 selected, SInt32 unused);
    // 0 for an item that is not shown.
    using FilterProc = UInt8 (*)(ScrollingList* list, void* item);
    // Draws one scroll-bar part.
    using ControlProc = void (*)(ScrollingList* list, SInt32 part, UInt8 selected, UInt8 pressed);
    using WheelProc = OSStatus (*)(ScrollingList* list, UInt16 axis, SInt32 delta, Point globalMouse);
    // Presents the frame while a scroll-bar part is tracked.
    using FlushProc = void (*)();

    explicit ScrollingList(UInt8 noFlush = 0);
    ~ScrollingList();
    ScrollingList(const ScrollingList&) = delete;
    ScrollingList& operator=(const ScrollingList&) = delete;

    // Every field to its default; the wheel handler is installed once.
    void Init(UInt8 noFlush);
    // Removes the wheel handler.
    void Dispose();
    // Installs the wheel handler again (the default one when none is set):
    // the list is offered the wheel before every list installed earlier.
    void InstallWheelHandler();

    // --- Items (only those the filter shows; a missing list is empty)

    void SetList(ItemList* items);
    void FreeList() { list = nullptr; }
    SInt32 NumItems() const;
    void* FirstItem() const;
    void* LastItem() const;
    void* NextItem(const void* item) const;
    void* PrevItem(const void* item) const;
    void* GetItem(SInt32 index) const;        // nil for -1 or out of range
    SInt32 GetEntry(const void* item) const;  // -1 when absent or nil
    void* CurrentItem() const { return current; }
    void SetCurrentItem(const void* item);  // nil when the item is not shown

    // --- Layout and drawing

    // Lays the items out (drawing them with `draw` while visible), places the
    // thumb and the track halves and returns the content height.
    SInt32 UpdateList(UInt8 draw);
    SInt32 GetHeight() { return UpdateList(0); }
    SInt32 DrawEntries() { return UpdateList(1); }
    void DrawControls();
    // 1 and the item's rectangle, or 0 when the item is not shown.
    UInt8 GetItemRect(const void* item, Rect* r);
    void* FindItem(SInt16 h, SInt16 v);
    void* TopItem();
    void* BottomItem();

    // --- Scrolling: each returns the change of the scroll position

    SInt32 GetScroll() const { return scroll; }
    SInt32 ScrollPixels(SInt32 d);
    SInt32 ScrollToPixel(SInt32 p) { return ScrollPixels(p - scroll); }
    SInt32 ScrollToItem(const void* item);
    SInt32 ScrollFirst() { return ScrollToItem(FirstItem()); }
    SInt32 ScrollLast() { return ScrollToItem(LastItem()); }
    SInt32 ScrollToSelection() { return ScrollToItem(current); }
    SInt32 ScrollNext();
    SInt32 ScrollPrev();

    // --- Parts and visibility

    SInt32 CurrentPart() const { return part; }
    void SetPart(SInt32 p) { part = p; }
    void Show() { visible = 1; }
    void Hide() { visible = 0; }
    UInt8 Visible() const { return visible; }

    // --- Input

    // Mouse-over focus: the part newly under the mouse, or 0.
    SInt32 CheckMouse();
    // One frame's event (e nil: the engine's record); a ScrollListResult.
    SInt32 HandleEvents(UInt16 mask, mac::EventRecord* e);
    // The wheel: scrolls a visible list with items by -delta x the first
    // item's height when the mouse is over one of its parts; 0 when handled,
    // else kWheelNotHandled.
    static OSStatus ScrollWheelHandler(ScrollingList* list, UInt16 axis, SInt32 delta, Point globalMouse);

    // --- Fields

    UInt32 reserved = 0;
    mac::PixMapHandle port = nullptr;
    SndCommand2* openSound = nullptr;
    SndCommand2* selectSound = nullptr;
    SndCommand2* scrollSound = nullptr;
    Rect listRect{};
    Rect upRect{};
    Rect downRect{};
    Rect pageUpRect{};
    Rect pageDownRect{};
    Rect thumbPartRect{};
    Rect spareRect1{};
    Rect spareRect2{};
    Rect thumbMinRect{};
    SInt16 textFont = 0;
    SInt16 textSize = 14;
    SInt16 textFace = 0;
    UInt8 noFlush = 0;
    SInt32 counter = 0;
    ItemProc itemProc = nullptr;
    FilterProc filterProc = nullptr;
    ControlProc controlProc = nullptr;
    UInt32 lastClick = 0;
    SInt32 period = 24;
    SInt32 scroll = 0;
    ItemList* list = nullptr;
    void* current = nullptr;
    void* previous = nullptr;
    UInt8 held = 0;
    UInt8 holdCount = 0;
    SInt32 part = 0;
    Point lastMouse{};
    UInt8 visible = 1;
    WheelProc wheelProc = nullptr;
    void* wheelHandler = nullptr;
    // The presentation while tracking (unless noFlush); null: the engine's
    // FlushToScreen.
    FlushProc flushProc = nullptr;

private:
    bool Shown(const void* item) const;
    // One layout pass. Stops at `target` (its rectangle in *found) or at the
    // item containing `point` (when given); returns the content height of
    // the whole pass, or 0 when it stopped early.
    SInt32 Layout(UInt8 draw, const void* target, const Point* point, Rect* found, void** hit);
    Rect* PartRect(SInt32 p);
    void Play(SndCommand2* sound, Rect* r);
    void PlayAtItem(SndCommand2* sound, const void* item);
    SInt32 TrackPart(SInt32 hitPart, Point start);
};

// Offers a wheel event to the installed lists, newest first, until one takes
// it: 0 when one did, else kWheelNotHandled. globalMouse is in screen
// coordinates. The event fetch routes the wheel here.
OSStatus DispatchMouseWheel(UInt16 axis, SInt32 delta, Point globalMouse);
