#include "platform/Events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/AppleEvents.h"
#include "platform/Controls.h"
#include "platform/Time.h"

namespace {

using namespace mac;

class PlatformEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClock(&clock);
        ResetEventsForTesting();
        FlushPendingAppleEvents();
    }
    void TearDown() override
    {
        ResetEventsForTesting();
        FlushPendingAppleEvents();
        SetClock(nullptr);
    }

    void Tap(int scancode)
    {
        InjectKey(scancode, true);
        InjectKey(scancode, false);
    }

    // Every queued event, in order.
    std::vector<EventRecord> Drain(UInt16 mask = everyEvent)
    {
        std::vector<EventRecord> out;
        EventRecord e;
        while (GetNextEvent(mask, &e)) out.push_back(e);
        return out;
    }

    ManualClock clock;
};

bool KeyBit(const KeyMap map, int code)
{
    const UInt8* bytes = reinterpret_cast<const UInt8*>(map);
    return (bytes[code >> 3] >> (code & 7)) & 1;
}

TEST_F(PlatformEvents, PhysicalKeysArriveAsMacKeyCodesAndCharacters)
{
    struct Case {
        int scancode;
        UInt8 code;
        UInt8 ch;
    };
    const Case cases[] = {
        {scan::A, 0, 'a'},     {scan::D, 2, 'd'},    {scan::W, 13, 'w'},      {scan::Space, 49, ' '},
        {scan::Return, 36, 13}, {scan::Tab, 48, 9}, {scan::Escape, 53, 27}, {scan::Left, 123, 28},
    };
    for (const Case& c : cases) {
        Tap(c.scancode);
        std::vector<EventRecord> events = Drain();
        ASSERT_EQ(events.size(), 2u) << c.scancode;
        EXPECT_EQ(events[0].what, keyDown);
        EXPECT_EQ(events[1].what, keyUp);
        for (const EventRecord& e : events) {
            EXPECT_EQ((e.message >> 8) & 0xFF, c.code) << c.scancode;
            EXPECT_EQ(e.message & 0xFF, c.ch) << c.scancode;
            EXPECT_EQ(e.modifiers, 0) << "key records carry key modifiers only";
        }
    }
}

TEST_F(PlatformEvents, ModifierKeysChangeModifiersButPostNoEvents)
{
    struct Case {
        int scancode;
        UInt16 modifier;
        UInt8 ch;  // of the Q pressed with it
    };
    const Case cases[] = {
        {scan::LCtrl, cmdKey, 'q'},     {scan::RCtrl, cmdKey, 'q'},  {scan::LGui, cmdKey, 'q'},
        {scan::LShift, shiftKey, 'Q'}, {scan::RShift, shiftKey, 'Q'}, {scan::LAlt, optionKey, 'q'},
        {scan::RAlt, optionKey, 'q'},
    };
    for (const Case& c : cases) {
        InjectKey(c.scancode, true);
        Tap(scan::Q);
        InjectKey(c.scancode, false);
        std::vector<EventRecord> events = Drain();
        ASSERT_EQ(events.size(), 2u) << c.scancode;
        EXPECT_EQ(events[0].what, keyDown);
        EXPECT_EQ(events[0].message, (12u << 8) | c.ch);
        EXPECT_EQ(events[0].modifiers, c.modifier) << c.scancode;
        EXPECT_EQ(CurrentModifiers() & ~btnState, 0) << "released again";
    }
}

// Fetched the way the screens fetch (the listed kinds), Command-Q is the
// system's application menu's Quit: it queues the quit event and is no key of
// the program's; Q alone or with Shift as well is an ordinary key.
TEST_F(PlatformEvents, ReceivingCommandQSendsTheQuitEventInsteadOfAKey)
{
    const EventTypeSpec keys[] = {{kEventClassKeyboard, kEventRawKeyDown}};
    const struct {
        std::vector<int> held;  // scancodes held with Q
        int quits;
    } cases[] = {
        {{scan::LCtrl}, 1}, {{scan::RCtrl}, 1}, {{scan::LGui}, 1}, {{}, 0}, {{scan::LCtrl, scan::LShift}, 0},
    };
    for (const auto& c : cases) {
        FlushPendingAppleEvents();
        for (int s : c.held) InjectKey(s, true);
        InjectKey(scan::Q, true);
        EventRecord e{};
        const Boolean got = ReceiveNextEvent(1, keys, &e);
        EXPECT_EQ(bool(got), c.quits == 0);
        EXPECT_EQ(e.what, c.quits ? nullEvent : keyDown);
        EXPECT_EQ(PendingAppleEvents(), c.quits);
        InjectKey(scan::Q, false);
        for (int s : c.held) InjectKey(s, false);
        FlushEvents(everyEvent, 0);
    }
    FlushPendingAppleEvents();
}

TEST_F(PlatformEvents, CapsLockTogglesAlphaLock)
{
    Tap(scan::CapsLock);
    Tap(scan::A);
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].modifiers, alphaLock);
    EXPECT_EQ(events[0].message & 0xFF, 'A');
    Tap(scan::CapsLock);
    PumpEvents();
    EXPECT_EQ(CurrentModifiers() & alphaLock, 0);
}

TEST_F(PlatformEvents, RepeatIsAutoKey)
{
    InjectKey(scan::A, true);
    InjectKey(scan::A, true, true);
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, keyDown);
    EXPECT_EQ(events[1].what, autoKey);
}

TEST_F(PlatformEvents, KeyMapFollowsTheKeysOncePerPump)
{
    KeyMap map;
    InjectKey(scan::A, true);
    InjectKey(scan::Space, true);
    InjectKey(scan::LCtrl, true);
    GetKeys(map);
    EXPECT_FALSE(KeyBit(map, 0)) << "nothing is seen before the pump";
    PumpEvents();
    GetKeys(map);
    const UInt8* bytes = reinterpret_cast<const UInt8*>(map);
    EXPECT_EQ(bytes[0], 0x01);  // A = code 0
    EXPECT_EQ(bytes[6], 0x82);  // Space = 49 (bit 1), Command = 55 (bit 7)
    InjectKey(scan::A, false);
    PumpEvents();
    GetKeys(map);
    EXPECT_FALSE(KeyBit(map, 0));
    EXPECT_TRUE(KeyBit(map, 49));
    // Two keys with one code: Command stays down until both are up.
    InjectKey(scan::LGui, true);
    InjectKey(scan::LCtrl, false);
    PumpEvents();
    GetKeys(map);
    EXPECT_TRUE(KeyBit(map, 55));
    InjectKey(scan::LGui, false);
    PumpEvents();
    GetKeys(map);
    EXPECT_FALSE(KeyBit(map, 55));
}

TEST_F(PlatformEvents, ScancodeTableEdges)
{
    EXPECT_EQ(MacKeyCodeFromScancode(scan::A), 0);
    EXPECT_EQ(MacKeyCodeFromScancode(scan::Up), 126);
    EXPECT_EQ(MacKeyCodeFromScancode(0), -1);
    EXPECT_EQ(MacKeyCodeFromScancode(-5), -1);
    EXPECT_EQ(MacKeyCodeFromScancode(100000), -1);
    InjectKey(100000, true);  // refused, no crash
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(CharFromKeyCode(0, shiftKey), 'A');
    EXPECT_EQ(CharFromKeyCode(18, shiftKey), '!');
    EXPECT_EQ(CharFromKeyCode(200, 0), 0);
}

TEST_F(PlatformEvents, QueueMasksAvailAndFlush)
{
    Tap(scan::A);
    InjectMouseButton(1, true, 5, 6);
    EventRecord e;
    EXPECT_TRUE(EventAvail(mDownMask, &e));
    EXPECT_EQ(e.what, mouseDown);
    EXPECT_TRUE(GetNextEvent(mDownMask, &e)) << "EventAvail left it queued";
    EXPECT_EQ(e.where, (Point{6, 5}));
    EXPECT_EQ(e.modifiers & btnState, 0) << "the button is down";
    EXPECT_TRUE(Button());
    FlushEvents(keyDownMask, keyUpMask);  // stops at the key-up
    EXPECT_FALSE(EventAvail(keyDownMask, &e)) << "key-down flushed";
    EXPECT_TRUE(GetNextEvent(everyEvent, &e));
    EXPECT_EQ(e.what, keyUp);
    EXPECT_FALSE(GetNextEvent(everyEvent, &e));
    EXPECT_EQ(e.what, nullEvent);
    EXPECT_EQ(e.where, (Point{6, 5}));
    EXPECT_EQ(e.when, TickCount());

    InjectMouseButton(1, false, 7, 8);
    InjectMouseButton(3, true, 7, 8);  // only the left button makes events
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, mouseUp);
    EXPECT_EQ(events[0].modifiers & btnState, btnState);
    EXPECT_FALSE(Button());
}

TEST_F(PlatformEvents, FullQueueDropsTheOldestButKeepsHighLevelEvents)
{
    EventRecord high{kHighLevelEvent, 0x61657674, 0, Point{0, 0}, 0};
    ASSERT_EQ(PostEventRecord(high), noErr);
    for (UInt32 i = 0; i < 300; i++) ASSERT_EQ(PostEventRecord(EventRecord{keyDown, i, 0, Point{0, 0}, 0}), noErr);
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 256u);
    EXPECT_EQ(events[0].what, kHighLevelEvent);
    EXPECT_EQ(events[1].message, 300u - 255u);
    EXPECT_EQ(events.back().message, 299u);
    EXPECT_EQ(PostEventRecord(EventRecord{40, 0, 0, Point{0, 0}, 0}), evtNotEnb);
}

TEST_F(PlatformEvents, WaitNextEventSleepsOnTheClock)
{
    EventRecord e;
    UInt32 before = TickCount();
    EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 3, nullptr));
    EXPECT_EQ(e.what, nullEvent);
    EXPECT_GE(TickCount(), before + 3);
    Tap(scan::A);
    before = TickCount();
    EXPECT_TRUE(WaitNextEvent(everyEvent, &e, 60, nullptr));
    EXPECT_EQ(TickCount(), before) << "no wait when an event is there";
}

TEST_F(PlatformEvents, ReceiveNextEventTakesOnlyTheListedKindsAndHighLevelEvents)
{
    const EventTypeSpec keysDown[] = {{kEventClassKeyboard, kEventRawKeyDown}};
    Tap(scan::A);
    InjectMouseButton(1, true, 1, 1);
    EventRecord e;
    EXPECT_TRUE(ReceiveNextEvent(1, keysDown, &e));
    EXPECT_EQ(e.what, keyDown);
    EXPECT_FALSE(ReceiveNextEvent(1, keysDown, &e));
    EXPECT_EQ(e.what, nullEvent);
    InjectQuit();
    EXPECT_TRUE(ReceiveNextEvent(1, keysDown, &e));
    EXPECT_EQ(e.what, kHighLevelEvent);
}

TEST_F(PlatformEvents, MouseMotionDeltasAndPosition)
{
    WarpMouseCursorPosition(100, 50);
    InjectMouseMotion(110, 45);
    InjectMouseMotion(100, 60);
    PumpEvents();
    Point p;
    GetGlobalMouse(&p);
    EXPECT_EQ(p, (Point{60, 100}));
    SInt16 dv, dh;
    ASSERT_TRUE(TakeMouseMovedEvent(&dv, &dh));
    EXPECT_EQ(dh, 10);
    EXPECT_EQ(dv, -5);
    ASSERT_TRUE(TakeMouseMovedEvent(&dv, &dh));
    EXPECT_EQ(dh, -10);
    EXPECT_EQ(dv, 15);
    EXPECT_FALSE(TakeMouseMovedEvent(&dv, &dh));
    SInt32 dx, dy;
    GetLastMouseDelta(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 10);
    GetLastMouseDelta(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_TRUE(Drain().empty()) << "motion posts no event records";
}

TEST_F(PlatformEvents, WheelIsSummedForTheQuery)
{
    InjectMouseWheel(0, 1);
    InjectMouseWheel(2, -3);
    SInt32 dx, dy;
    GetMouseWheel(&dx, &dy);
    EXPECT_EQ(dx, 2);
    EXPECT_EQ(dy, -2);
    GetMouseWheel(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(PlatformEvents, CloseQuitAndTerminationBecomeOneQuitEventPerPump)
{
    auto quitEvents = [&] {
        int n = 0;
        for (const EventRecord& e : Drain())
            if (e.what == kHighLevelEvent && e.message == FourCC("aevt")) n++;
        return n;
    };
    InjectWindowClose();
    EXPECT_EQ(quitEvents(), 1);
    InjectQuit();
    EXPECT_EQ(quitEvents(), 1);
    InjectWindowClose();
    InjectQuit();  // the last window's close brings SDL's quit too: one request
    EXPECT_EQ(quitEvents(), 1);
    FlushPendingAppleEvents();

    EXPECT_FALSE(TerminationSignalled()) << "a close box or a quit is the player's";
    InstallTerminationSignal();
    std::raise(SIGTERM);
    EXPECT_TRUE(TerminationSignalled());
    EXPECT_EQ(PendingAppleEvents(), 0) << "turned into an event only at the pump";
    EXPECT_EQ(quitEvents(), 1);
    EXPECT_EQ(PendingAppleEvents(), 1);
    EXPECT_TRUE(TerminationSignalled()) << "the system's order stands after the pump";
    std::signal(SIGTERM, SIG_DFL);
    ResetEventsForTesting();
    EXPECT_FALSE(TerminationSignalled());
}

TEST_F(PlatformEvents, FocusChangesBecomeSuspendAndResume)
{
    EXPECT_TRUE(IsProcessFront());
    InjectWindowFocus(false);
    std::vector<EventRecord> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, osEvt);
    EXPECT_EQ(events[0].message, 0x01000000u);
    EXPECT_FALSE(IsProcessFront());
    // Focus passing between two of our windows is no switch.
    InjectWindowFocus(true);
    InjectWindowFocus(false);
    InjectWindowFocus(true);
    events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, 0x01000001u);
    EXPECT_TRUE(IsProcessFront());
    InjectWindowFocus(false);
    InjectWindowFocus(true);
    EXPECT_TRUE(Drain().empty());
}

// As a window loses the keyboard SDL lets go of the keys held, and reports
// those still held pressed again when it comes back (a switch to full screen
// does both at once): such a key goes on as held (autoKey), not as a new
// press. A key let go for real some time before the loss, and a key pressed
// again after the one held came back, are presses.
TEST_F(PlatformEvents, AKeyHeldWhileTheKeyboardIsAwayIsNoNewPress)
{
    InjectKey(scan::Q, true);
    InjectKey(scan::Q, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    InjectKey(scan::A, true);
    InjectKey(scan::A, false);  // SDL lets go of A as the keyboard goes
    InjectWindowFocus(false);
    InjectWindowFocus(true);
    InjectKey(scan::Q, true);
    InjectKey(scan::A, true);  // A, still held, reported again
    InjectKey(scan::A, false);
    InjectKey(scan::A, true);
    std::vector<EventRecord> keys = Drain(keyDownMask | keyUpMask | autoKeyMask);
    const UInt16 expected[] = {keyDown, keyUp, keyDown, keyUp, keyDown, autoKey, keyUp, keyDown};
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].what, expected[i]) << i;
}

TEST_F(PlatformEvents, CursorHideLevelsNest)
{
    InitCursor();
    HideCursor();
    HideCursor();
    ShowCursor();
    EXPECT_FALSE(CursorIsVisible());
    ShowCursor();
    EXPECT_TRUE(CursorIsVisible());
    ShowCursor();  // never above shown
    HideCursor();
    EXPECT_FALSE(CursorIsVisible());
    InitCursor();
    EXPECT_TRUE(CursorIsVisible());
}

// The mouse is relative (the pointer held, only motion reported) only while
// it is detached and the cursor is hidden, as in play; wherever a cursor
// shows, it follows the mouse.
TEST_F(PlatformEvents, TheMouseIsRelativeOnlyWhileDetachedAndHidden)
{
    InitCursor();
    AssociateMouseAndMouseCursorPosition(false);
    EXPECT_FALSE(MouseIsRelative()) << "a shown cursor";
    HideCursor();
    EXPECT_TRUE(MouseIsRelative());
    ShowCursor();
    EXPECT_FALSE(MouseIsRelative()) << "shown again, as a dialog or the hero settings do";
    HideCursor();
    AssociateMouseAndMouseCursorPosition(true);
    EXPECT_FALSE(MouseIsRelative()) << "attached";
    InitCursor();
}

// A cursor hidden twice over (a screen that hid it on top of play's hiding)
// shows in one call, the mouse absolute again, and goes back just as deep.
TEST_F(PlatformEvents, ACursorHiddenTwiceShowsFullyAndGoesBackAsDeep)
{
    InitCursor();
    AssociateMouseAndMouseCursorPosition(false);
    HideCursor();
    HideCursor();
    EXPECT_EQ(ShowCursorFully(), 2);
    EXPECT_TRUE(CursorIsVisible());
    EXPECT_FALSE(MouseIsRelative());
    EXPECT_EQ(ShowCursorFully(), 0) << "already shown";
    HideCursorLevels(2);
    EXPECT_TRUE(MouseIsRelative());
    ShowCursor();
    EXPECT_FALSE(CursorIsVisible()) << "one show is not enough: it went back two levels";
    HideCursorLevels(0);
    HideCursorLevels(-3);
    ShowCursor();
    EXPECT_TRUE(CursorIsVisible()) << "no levels, or fewer than none, hide nothing";
    AssociateMouseAndMouseCursorPosition(true);
    InitCursor();
}

TEST_F(PlatformEvents, BeepsAreCounted)
{
    SInt32 before = SysBeepCount();
    SysBeep(1);
    EXPECT_EQ(SysBeepCount(), before + 1);
}

void CountFiring(EventLoopTimerRef, void* data) { ++*static_cast<int*>(data); }

// Every event fetch fires the event-loop timers that are due, so a
// repeating timer (the music streams' one) runs outside modal loops too,
// and in the screens that fetch with GetNextEvent (the main screen and the
// hero settings, whose music stopped once its first buffers had played).
TEST_F(PlatformEvents, EveryEventFetchFiresDueTimers)
{
    int fired = 0;
    EventLoopTimerRef timer = nullptr;
    ASSERT_EQ(InstallEventLoopTimer(GetCurrentEventLoop(), 0.03, 0.03, CountFiring, &fired, &timer), noErr);
    EventRecord e;
    WaitNextEvent(everyEvent, &e, 0, nullptr);
    EXPECT_EQ(fired, 0) << "not due yet";
    clock.Advance(30000000);
    WaitNextEvent(everyEvent, &e, 0, nullptr);
    EXPECT_EQ(fired, 1);
    clock.Advance(30000000);
    const EventTypeSpec keys{kEventClassKeyboard, kEventRawKeyDown};
    ReceiveNextEvent(1, &keys, &e);
    EXPECT_EQ(fired, 2);
    clock.Advance(30000000);
    GetNextEvent(everyEvent, &e);
    EXPECT_EQ(fired, 3);
    GetNextEvent(everyEvent, &e);
    EXPECT_EQ(fired, 3) << "not due again yet";
    RemoveEventLoopTimer(timer);
}

}  // namespace

