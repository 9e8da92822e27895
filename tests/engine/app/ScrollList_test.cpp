// The scrolling list: layout and thumb, scrolling limits, the shown-item walk,
// clicks and double-clicks, keys, scroll-bar parts with a tracked thumb drag,
// the hold counter and the mouse wheel, in an offscreen game window.
#include "engine/app/ScrollList.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/engine/GameWindowFixture.h"
#include "engine/core/Appl.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/PixelTools.h"
#include "platform/Events.h"
#include "platform/Time.h"
#include "platform/Windows.h"

namespace {

using enginewindowtest::kWinLeft;
using enginewindowtest::kWinTop;

using enginewindowtest::R;

// Items are ints: the item's height, negative for an item the filter hides.
void LayItem(ScrollingList* list, void* item, Rect* r, UInt8, UInt8, SInt32)
{
    if (!item) return;
    SInt16 h = SInt16(*static_cast<int*>(item));
    if (h < 0) h = SInt16(-h);
    r->top = r->bottom;
    r->bottom = SInt16(r->top + h);
    r->left = list->listRect.left;
    r->right = list->listRect.right;
}
UInt8 ShowPositive(ScrollingList*, void* item) { return *static_cast<int*>(item) > 0; }

// controlProc: records the controlCalls and runs one scripted step per call.
struct ControlCall {
    SInt32 part;
    UInt8 selected, pressed;
};
std::vector<ControlCall> controlCalls;
std::vector<std::function<void()>> scrollScript;
void Control(ScrollingList*, SInt32 part, UInt8 selected, UInt8 pressed)
{
    controlCalls.push_back({part, selected, pressed});
    if (!scrollScript.empty()) {
        auto step = scrollScript.front();
        scrollScript.erase(scrollScript.begin());
        step();
    }
}

class ScrollListTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        controlCalls.clear();
        scrollScript.clear();
        for (int i = 0; i < 10; i++) heights[i] = 20;
    }

    // A 100 x 100 list at (10, 10) with a 16-pixel scroll bar on its right.
    void FillList(ScrollingList& list, int count = 10)
    {
        for (int i = 0; i < count; i++) items.AddLastItem(&heights[i]);
        list.listRect = R(10, 10, 110, 110);
        list.upRect = R(110, 10, 126, 26);
        list.downRect = R(110, 94, 126, 110);
        list.pageUpRect = R(110, 26, 126, 26);
        list.pageDownRect = R(110, 94, 126, 94);
        list.thumbMinRect = R(0, 0, 16, 8);
        list.itemProc = LayItem;
        list.controlProc = Control;
        list.SetList(&items);
    }
    void* Item(int i) { return &heights[i]; }

    static void MoveMouse(SInt16 h, SInt16 v)
    {
        mac::InjectMouseMotion(SInt16(h + kWinLeft), SInt16(v + kWinTop));
        mac::PumpEvents();
    }
    // Releases the button where the mouse is.
    static void Release()
    {
        Point p{};
        mac::GetGlobalMouse(&p);
        mac::InjectMouseButton(1, false, p.h, p.v);
    }
    // A mouse-down record at game point (h, v) with the button held.
    mac::EventRecord Press(SInt16 h, SInt16 v)
    {
        mac::InjectMouseButton(1, true, SInt16(h + kWinLeft), SInt16(v + kWinTop));
        mac::PumpEvents();
        mac::FlushEvents(mac::everyEvent, 0);
        return mac::EventRecord{mac::mouseDown, 0, mac::TickCount(), Point{SInt16(v + kWinTop), SInt16(h + kWinLeft)},
                                0};
    }
    // A click: pressed and already released.
    mac::EventRecord ClickAt(SInt16 h, SInt16 v)
    {
        mac::EventRecord e = Press(h, v);
        Release();
        mac::PumpEvents();
        mac::FlushEvents(mac::everyEvent, 0);
        return e;
    }
    static mac::EventRecord Key(UInt16 code)
    {
        return mac::EventRecord{mac::keyDown, UInt32(code) << 8, mac::TickCount(), Point{}, 0};
    }

    int heights[10]{};
    ScrollingList::ItemList items;
};

TEST_F(ScrollListTest, ThumbSizeAndPlaceFollowTheContent)
{
    ScrollingList list;
    FillList(list);
    EXPECT_EQ(list.GetHeight(), 200);
    // Track 68, view 100 of 200: a thumb of 34 at the top.
    EXPECT_EQ(list.thumbPartRect.top, 26);
    EXPECT_EQ(list.thumbPartRect.bottom, 60);
    EXPECT_EQ(list.pageUpRect.bottom, 26);
    EXPECT_EQ(list.pageDownRect.top, 60);
    EXPECT_EQ(list.ScrollPixels(50), 50);
    list.GetHeight();
    EXPECT_EQ(list.thumbPartRect.top, 26 + 17);  // (50 x 34 + 50) / 100
    // Scrolling stops where the last item ends at the bottom, and at 0.
    EXPECT_EQ(list.ScrollPixels(1000), 50);
    EXPECT_EQ(list.GetScroll(), 100);
    list.GetHeight();
    EXPECT_EQ(list.thumbPartRect.bottom, 94);
    EXPECT_EQ(list.ScrollToPixel(-30), -100);
    EXPECT_EQ(list.GetScroll(), 0);
}

TEST_F(ScrollListTest, ContentShorterThanTheViewFillsTheTrackAndNeverScrolls)
{
    ScrollingList list;
    FillList(list, 3);
    EXPECT_EQ(list.GetHeight(), 60);
    EXPECT_EQ(list.thumbPartRect.top, 26);
    EXPECT_EQ(list.thumbPartRect.bottom, 94);
    EXPECT_EQ(list.ScrollPixels(30), 0);
    EXPECT_EQ(list.GetScroll(), 0);

    // No items at all: the thumb fills the track, the scroll stays 0.
    ScrollingList empty;
    empty.pageUpRect = R(110, 26, 126, 26);
    empty.pageDownRect = R(110, 94, 126, 94);
    EXPECT_EQ(empty.GetHeight(), 0);
    EXPECT_EQ(empty.thumbPartRect.bottom - empty.thumbPartRect.top, 68);
    EXPECT_EQ(empty.ScrollPixels(10), 0);
    EXPECT_EQ(empty.NumItems(), 0);
    EXPECT_EQ(empty.GetItem(0), nullptr);
}

TEST_F(ScrollListTest, TheFilterHidesItemsFromEveryWalk)
{
    ScrollingList list;
    FillList(list, 5);
    heights[1] = -20;
    heights[3] = -20;
    list.filterProc = ShowPositive;
    EXPECT_EQ(list.NumItems(), 3);
    EXPECT_EQ(list.GetItem(1), Item(2));
    EXPECT_EQ(list.GetItem(3), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetEntry(Item(4)), 2);
    EXPECT_EQ(list.GetEntry(Item(1)), -1);
    EXPECT_EQ(list.GetEntry(nullptr), -1);
    EXPECT_EQ(list.NextItem(Item(0)), Item(2));
    EXPECT_EQ(list.PrevItem(Item(4)), Item(2));
    EXPECT_EQ(list.LastItem(), Item(4));
    list.SetCurrentItem(Item(1));
    EXPECT_EQ(list.CurrentItem(), nullptr);
    list.SetCurrentItem(Item(2));
    EXPECT_EQ(list.CurrentItem(), Item(2));
    Rect r{};
    EXPECT_EQ(list.GetItemRect(Item(4), &r), 1);
    EXPECT_EQ(r.top, 50);  // the third shown item
    EXPECT_EQ(list.GetItemRect(Item(3), &r), 0);
    list.FreeList();
    EXPECT_EQ(list.NumItems(), 0);
    EXPECT_EQ(list.CurrentItem(), Item(2));  // kept until a new list is set
}

TEST_F(ScrollListTest, ClicksAndDoubleClicksOnItems)
{
    ScrollingList list;
    FillList(list);
    mac::EventRecord e = ClickAt(50, 15);  // item 0
    EXPECT_EQ(list.HandleEvents(mac::mDownMask | mac::mUpMask, &e), kListClick);
    EXPECT_EQ(list.CurrentItem(), Item(0));
    EXPECT_EQ(list.CurrentPart(), kListItemsPart);
    clock.Advance(mac::TicksToNanoseconds(10));
    e = ClickAt(50, 20);
    EXPECT_EQ(list.HandleEvents(6, &e), kListDoubleClick);

    // On another item: two single clicks.
    clock.Advance(mac::TicksToNanoseconds(10));
    e = ClickAt(50, 35);  // item 1
    EXPECT_EQ(list.HandleEvents(6, &e), kListClick);
    clock.Advance(mac::TicksToNanoseconds(5));
    e = ClickAt(50, 55);  // item 2
    EXPECT_EQ(list.HandleEvents(6, &e), kListClick);
    // The same item, too late.
    clock.Advance(mac::TicksToNanoseconds(kDoubleClickTicks));
    e = ClickAt(50, 55);
    EXPECT_EQ(list.HandleEvents(6, &e), kListClick);

    // The bottom edge of the list is outside it; a mask without mouse events
    // ignores the click.
    e = ClickAt(50, 110);
    EXPECT_EQ(list.HandleEvents(6, &e), kListNothing);
    e = ClickAt(50, 75);
    EXPECT_EQ(list.HandleEvents(mac::keyDownMask, &e), kListNothing);
    EXPECT_EQ(list.CurrentItem(), Item(2));
}

TEST_F(ScrollListTest, ArrowKeysMoveTheSelectionAndTheFocus)
{
    ScrollingList list;
    FillList(list);
    list.SetPart(kListItemsPart);
    mac::EventRecord up = Key(126), down = Key(125), enter = Key(76);
    EXPECT_EQ(list.HandleEvents(56, &up), kListNothing);
    EXPECT_EQ(list.CurrentItem(), Item(9));  // none current: the last item
    EXPECT_EQ(list.GetScroll(), 100);        // brought into view
    list.SetCurrentItem(nullptr);
    list.HandleEvents(56, &down);
    EXPECT_EQ(list.CurrentItem(), Item(0));
    EXPECT_EQ(list.GetScroll(), 0);
    list.HandleEvents(56, &up);
    EXPECT_EQ(list.CurrentItem(), Item(0));  // nothing before the first
    EXPECT_EQ(list.HandleEvents(56, &enter), kListOpenKey);

    // In the scroll bar the keys move the focus; Return acts on the part.
    list.SetPart(kListPageUpPart);
    list.HandleEvents(56, &up);
    EXPECT_EQ(list.CurrentPart(), kListUpPart);
    list.HandleEvents(56, &up);
    EXPECT_EQ(list.CurrentPart(), kListUpPart);
    for (int i = 0; i < 5; i++) list.HandleEvents(56, &down);
    EXPECT_EQ(list.CurrentPart(), kListDownPart);
    mac::EventRecord ret = Key(36);
    EXPECT_EQ(list.HandleEvents(56, &ret), kListDownKey);
    EXPECT_EQ(list.GetScroll(), 20);  // one item down
    list.SetPart(kListPageDownPart);
    EXPECT_EQ(list.HandleEvents(56, &ret), kListPageDownKey);
    EXPECT_EQ(list.GetScroll(), 100);  // the former bottom item, 5, is now on top
}

TEST_F(ScrollListTest, ArrowAndPageClicksScroll)
{
    ScrollingList list;
    FillList(list);
    list.GetHeight();  // places the thumb: 26..60
    mac::EventRecord e = ClickAt(115, 100);  // down arrow
    EXPECT_EQ(list.HandleEvents(6, &e), kListDownMouse);
    EXPECT_EQ(list.GetScroll(), 20);
    ASSERT_FALSE(controlCalls.empty());
    EXPECT_EQ(controlCalls.front().part, kListDownPart);
    EXPECT_EQ(controlCalls.back().pressed, 0);  // released inside: drawn unpressed
    e = ClickAt(115, 15);  // up arrow
    EXPECT_EQ(list.HandleEvents(6, &e), kListUpMouse);
    EXPECT_EQ(list.GetScroll(), 0);
    e = ClickAt(115, 80);  // the track below the thumb
    EXPECT_EQ(list.HandleEvents(6, &e), kListPageDownMouse);
    EXPECT_EQ(list.GetScroll(), 80);  // item 4, the former bottom, is now on top
    EXPECT_EQ(list.TopItem(), Item(4));
    list.GetHeight();
    e = ClickAt(115, 30);  // the track above the thumb
    EXPECT_EQ(list.HandleEvents(6, &e), kListPageUpMouse);
    EXPECT_EQ(list.BottomItem(), Item(4));
    // The arrow's right edge is outside it.
    e = ClickAt(126, 100);
    EXPECT_EQ(list.HandleEvents(6, &e), kListNothing);
    // Without a part-drawing procedure a part click is ignored.
    list.controlProc = nullptr;
    e = ClickAt(115, 100);
    EXPECT_EQ(list.HandleEvents(6, &e), kListNothing);
    EXPECT_EQ(list.GetScroll(), 0);
}

TEST_F(ScrollListTest, ThumbDragScrollsAndAnArrowReleasedOutsideDoesNothing)
{
    ScrollingList list;
    FillList(list);
    list.GetHeight();  // thumb 26..60, travel 34
    mac::EventRecord e = Press(118, 30);
    scrollScript = {
        [] { MoveMouse(118, 47); },       // half the travel down
        [] {}, [] {}, [] { Release(); },  // after the three part redraws
    };
    EXPECT_EQ(list.HandleEvents(6, &e), kListThumbMouse);
    EXPECT_EQ(list.GetScroll(), 50);
    EXPECT_EQ(controlCalls.back().part, kListThumbPart);
    EXPECT_EQ(gEventREC->what, mac::nullEvent);

    controlCalls.clear();
    e = Press(115, 100);
    scrollScript = {[] { MoveMouse(300, 300); }, [] { Release(); }};
    EXPECT_EQ(list.HandleEvents(6, &e), kListNothing);
    EXPECT_EQ(list.GetScroll(), 50);
    ASSERT_EQ(controlCalls.size(), 2u);
    EXPECT_EQ(controlCalls[1].selected, 0);  // drawn unselected when the pointer left
}

TEST_F(ScrollListTest, APressKeptForSixCallsKeepsTheListActive)
{
    ScrollingList list;
    FillList(list);
    mac::EventRecord e = Press(50, 15);
    EXPECT_EQ(list.HandleEvents(6, &e), kListClick);
    mac::EventRecord idle{mac::nullEvent, 0, 0, Point{}, 0};
    for (int i = 0; i < 4; i++) list.HandleEvents(6, &idle);
    EXPECT_EQ(list.held, 0);
    list.HandleEvents(6, &idle);
    EXPECT_EQ(list.held, 1);
    // Held: the mouse over the down arrow acts without a new click.
    MoveMouse(115, 100);
    scrollScript = {[] { Release(); }};
    EXPECT_EQ(list.HandleEvents(6, &idle), kListDownMouse);
    EXPECT_EQ(list.GetScroll(), 20);
    list.HandleEvents(6, &idle);
    EXPECT_EQ(list.held, 0);
}

TEST_F(ScrollListTest, MouseOverMovesTheFocusOnlyWhenTheMouseMoves)
{
    ScrollingList list;
    FillList(list);
    list.GetHeight();
    MoveMouse(300, 300);
    EXPECT_EQ(list.CheckMouse(), 0);  // moved, over no part
    MoveMouse(115, 100);
    EXPECT_EQ(list.CheckMouse(), kListDownPart);
    EXPECT_EQ(list.CheckMouse(), 0);  // resting
    MoveMouse(116, 101);
    EXPECT_EQ(list.CheckMouse(), 0);  // moved, but still on the focused part
    MoveMouse(50, 50);
    EXPECT_EQ(list.CheckMouse(), kListItemsPart);
}

TEST_F(ScrollListTest, TheWheelScrollsOnlyOverAVisibleListWithItems)
{
    ScrollingList list;
    FillList(list);
    auto global = [](SInt16 h, SInt16 v) { return Point{SInt16(v + kWinTop), SInt16(h + kWinLeft)}; };
    EXPECT_EQ(DispatchMouseWheel(kWheelAxisY, -2, global(50, 50)), 0);
    EXPECT_EQ(list.GetScroll(), 40);
    EXPECT_EQ(DispatchMouseWheel(kWheelAxisY, 1, global(118, 50)), 0);  // over the scroll bar
    EXPECT_EQ(list.GetScroll(), 20);
    EXPECT_EQ(DispatchMouseWheel(kWheelAxisY, 1, global(300, 300)), kWheelNotHandled);  // beside the list
    EXPECT_EQ(DispatchMouseWheel(kWheelAxisX, 1, global(50, 50)), kWheelNotHandled);
    list.Hide();
    EXPECT_EQ(DispatchMouseWheel(kWheelAxisY, 1, global(50, 50)), kWheelNotHandled);
    list.Show();
    list.Dispose();  // the handler goes with it
    EXPECT_EQ(DispatchMouseWheel(kWheelAxisY, 1, global(50, 50)), kWheelNotHandled);
    EXPECT_EQ(list.GetScroll(), 20);
}

}  // namespace
