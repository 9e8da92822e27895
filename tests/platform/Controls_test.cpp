// The control toolkit: the control tree and its state, the handler chains,
// edit text, focus, the app-modal loop driven by scripted events, timers and
// the headless reporter path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Reporter.h"
#include "platform/Time.h"
#include "platform/Windows.h"

namespace {

using namespace mac;

const unsigned char* P(const char* s)
{
    static unsigned char buffers[8][256];
    static int next = 0;
    unsigned char* b = buffers[next++ % 8];
    size_t n = std::strlen(s);
    b[0] = UInt8(n);
    std::memcpy(b + 1, s, n);
    return b;
}

std::string Text(ControlRef c)
{
    char buffer[256];
    Size size = 0;
    GetControlData(c, 0, kControlEditTextTextTag, sizeof buffer, buffer, &size);
    return std::string(buffer, size_t(size));
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEventsForTesting();
        ResetControlsForTesting();
        ReporterReset();
        ReporterSetEcho(false);
        SetDialogDisplay(DialogDisplay::kShown);
        Rect bounds{100, 100, 300, 460};
        ASSERT_EQ(CreateNewWindow(kMovableModalWindowClass, kWindowSoftwarePortAttribute, &bounds, &window), noErr);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        SetDialogDisplay(DialogDisplay::kAuto);
        ResetControlsForTesting();
        ReporterSetEcho(true);
    }
    ControlRef Make(OSType kind, Rect r, const char* title = "", SInt32 value = 0, SInt32 min = 0, SInt32 max = 1)
    {
        return NewControlOfKind(window, &r, kind, P(title), value, min, max);
    }
    void Type(const char* s)
    {
        for (const char* p = s; *p; ++p) SendRawKey(window, kEventRawKeyDown, UInt8(*p), 0, 0);
    }
    WindowRef window = nullptr;
};

TEST_F(ControlsTest, TreeStateAndLookup)
{
    ControlRef pane = Make(kControlKindUserPane, {0, 0, 100, 100});
    ControlRef box = Make(kControlKindCheckBox, {10, 10, 26, 80}, "Box");
    ASSERT_EQ(EmbedControl(box, pane), noErr);
    EXPECT_EQ(GetSuperControl(box), pane);
    EXPECT_EQ(EmbedControl(pane, box), errControlIsNotEmbedder);  // no cycles

    // Values are clamped; the highlight reads inactive inside a disabled pane.
    SetControl32BitValue(box, 5);
    EXPECT_EQ(GetControl32BitValue(box), 1);
    EXPECT_EQ(GetControlHilite(box), 0);
    DisableControl(pane);
    EXPECT_EQ(GetControlHilite(box), kControlInactivePart);
    EXPECT_FALSE(IsControlEnabled(box));
    EnableControl(pane);
    HideControl(pane);
    EXPECT_FALSE(IsControlVisible(box));

    ControlID id{FourCC("tabs"), 2};
    SetControlID(box, &id);
    ControlRef found = nullptr;
    EXPECT_EQ(GetControlByID(window, &id, &found), noErr);
    EXPECT_EQ(found, box);
    id.id = 3;
    EXPECT_EQ(GetControlByID(window, &id, &found), errControlNotFound);

    DisposeControl(pane);
    EXPECT_FALSE(IsValidControlHandle(box));
    EXPECT_EQ(CountSubControls(GetRootControl(window)), 0);
}

TEST_F(ControlsTest, DataTagsBelongToTheirKinds)
{
    ControlRef push = Make(kControlKindPushButton, {0, 0, 20, 70}, "OK");
    ControlRef bevel = Make(kControlKindBevelButton, {0, 80, 40, 120});
    ControlRef field = Make(kControlKindEditText, {30, 0, 46, 200}, "", 0, 0, 0);
    SInt16 v = 3;
    EXPECT_EQ(SetControlData(push, 0, kControlBevelButtonTextOffsetTag, sizeof v, &v), errDataNotSupported);
    EXPECT_EQ(SetControlData(bevel, 0, kControlBevelButtonTextOffsetTag, sizeof v, &v), noErr);
    EXPECT_EQ(SetControlData(push, 0, kControlEditTextTextTag, 2, "ab"), errDataNotSupported);
    EXPECT_EQ(SetControlData(field, 0, kControlEditTextTextTag, 5, "hello"), noErr);
    // The selection is clamped to the text.
    SInt16 sel[2] = {2, 900};
    SetControlData(field, 0, kControlEditTextSelectionTag, sizeof sel, sel);
    GetControlData(field, 0, kControlEditTextSelectionTag, sizeof sel, sel, nullptr);
    EXPECT_EQ(sel[0], 2);
    EXPECT_EQ(sel[1], 5);
    // A short buffer gets the start, the size is the whole.
    char two[2];
    Size size = 0;
    EXPECT_EQ(GetControlData(field, 0, kControlEditTextTextTag, 2, two, &size), noErr);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::string(two, 2), "he");
    EXPECT_EQ(GetControlData(nullptr, 0, kControlEditTextTextTag, 2, two, &size), errControlNotFound);
}

TEST_F(ControlsTest, EditTextTakesKeysAndTabMovesTheFocus)
{
    ControlRef a = Make(kControlKindEditText, {10, 10, 26, 200}, "", 0, 0, 0);
    ControlRef b = Make(kControlKindEditText, {40, 10, 56, 200}, "", 0, 0, 0);
    SetKeyboardFocus(window, a, kControlEditTextPart);
    Type("helo");
    SendRawKey(window, kEventRawKeyDown, 28, 0, 0);  // left arrow
    Type("l");
    EXPECT_EQ(Text(a), "hello");
    SendRawKey(window, kEventRawKeyDown, 8, 0, 0);  // backspace
    EXPECT_EQ(Text(a), "helo");
    // Tab moves on and selects the next field's text, which typing replaces.
    SetControlData(b, 0, kControlEditTextTextTag, 3, "old");
    SendRawKey(window, kEventRawKeyDown, 9, 0, 0);
    ControlRef focus = nullptr;
    GetKeyboardFocus(window, &focus);
    EXPECT_EQ(focus, b);
    Type("new");
    EXPECT_EQ(Text(b), "new");
    // The edit commands work on the focused field.
    ProcessWindowCommand(window, FourCC("sall"));
    ProcessWindowCommand(window, FourCC("cut "));
    EXPECT_EQ(Text(b), "");
    ProcessWindowCommand(window, FourCC("past"));
    ProcessWindowCommand(window, FourCC("past"));
    EXPECT_EQ(Text(b), "newnew");
    // At most 255 characters.
    std::string many(300, 'x');
    SetToolkitClipboard(reinterpret_cast<const unsigned char*>(many.data()), Size(many.size()));
    ProcessWindowCommand(window, FourCC("past"));
    EXPECT_EQ(Text(b).size(), 255u);
}

struct Trace {
    std::vector<std::string> calls;
};

OSStatus Swallow(EventHandlerCallRef, EventRef, void* data)
{
    static_cast<Trace*>(data)->calls.push_back("swallow");
    return noErr;
}

OSStatus PassOn(EventHandlerCallRef, EventRef, void* data)
{
    static_cast<Trace*>(data)->calls.push_back("pass");
    return eventNotHandledErr;
}

OSStatus CallsNext(EventHandlerCallRef next, EventRef e, void* data)
{
    OSStatus status = CallNextEventHandler(next, e);
    static_cast<Trace*>(data)->calls.push_back(status == noErr ? "after:handled" : "after:not");
    return status;
}

OSStatus Focus(EventHandlerCallRef, EventRef e, void* data)
{
    static_cast<Trace*>(data)->calls.push_back(e->part == 0 ? "lost" : "gained");
    return eventNotHandledErr;
}

TEST_F(ControlsTest, HandlersRunControlFirstThenWindowThenTheDefault)
{
    ControlRef field = Make(kControlKindEditText, {10, 10, 26, 200}, "", 0, 0, 0);
    const EventTypeSpec keys{kEventClassKeyboard, kEventRawKeyDown};
    const EventTypeSpec focus{kEventClassControl, kEventControlSetFocusPart};
    Trace trace;
    EventHandlerRef windowHandler = nullptr;
    InstallWindowEventHandler(window, PassOn, 1, &keys, &trace, &windowHandler);
    InstallControlEventHandler(field, CallsNext, 1, &keys, &trace, nullptr);
    InstallControlEventHandler(field, Focus, 1, &focus, &trace, nullptr);
    SetKeyboardFocus(window, field, kControlEditTextPart);
    Type("a");
    // The control's handler ran the window's handler and the field's own
    // typing before finishing.
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"gained", "pass", "after:handled"}));
    EXPECT_EQ(Text(field), "a");

    // A swallowing window handler keeps the key from the field.
    RemoveEventHandler(windowHandler);
    InstallWindowEventHandler(window, Swallow, 1, &keys, &trace, nullptr);
    trace.calls.clear();
    Type("b");
    EXPECT_EQ(Text(field), "a");
    ClearKeyboardFocus(window);
    EXPECT_EQ(trace.calls.back(), "lost");
}

OSStatus QuitOnHit(EventHandlerCallRef, EventRef e, void* data)
{
    UInt32 command = 0;
    GetControlCommandID(e->control, &command);
    *static_cast<UInt32*>(data) = command;
    QuitAppModalLoopForWindow(e->window);
    return eventNotHandledErr;
}

// Clicks the middle of a control with scripted button events.
void Click(WindowRef window, ControlRef c)
{
    Rect content{}, r{};
    GetWindowBounds(window, kWindowContentRgn, &content);
    GetControlBounds(c, &r);
    SInt16 h = SInt16(content.left + (r.left + r.right) / 2), v = SInt16(content.top + (r.top + r.bottom) / 2);
    InjectMouseButton(1, true, h, v);
    InjectMouseButton(1, false, h, v);
}

TEST_F(ControlsTest, TheModalLoopTracksClicksAndKeys)
{
    ShowWindow(window);
    ControlRef box = Make(kControlKindCheckBox, {10, 10, 26, 100}, "Box");
    SetControlAutoToggle(box, true);
    SetControlCommandID(box, FourCC("box "));
    ControlRef ok = Make(kControlKindPushButton, {150, 280, 170, 350}, "OK");
    SetControlCommandID(ok, FourCC("ok  "));
    SetWindowDefaultButton(window, ok);
    UInt32 last = 0;
    const EventTypeSpec hit{kEventClassControl, kEventControlHit};
    InstallWindowEventHandler(window, QuitOnHit, 1, &hit, &last, nullptr);

    Click(window, box);
    EXPECT_EQ(RunAppModalLoopForWindow(window), noErr);
    EXPECT_EQ(last, FourCC("box "));
    EXPECT_EQ(GetControl32BitValue(box), 1);  // toggled by the click
    EXPECT_FALSE(LastModalLoopHeadless());

    // Return clicks the default button; a disabled one drops it.
    InjectKey(scan::Return, true);
    InjectKey(scan::Return, false);
    EXPECT_EQ(RunAppModalLoopForWindow(window), noErr);
    EXPECT_EQ(last, FourCC("ok  "));

    // A click that leaves the control before the button comes up is no hit.
    last = 0;
    Rect content{};
    GetWindowBounds(window, kWindowContentRgn, &content);
    InjectMouseButton(1, true, SInt16(content.left + 40), SInt16(content.top + 18));
    InjectMouseButton(1, false, SInt16(content.left + 200), SInt16(content.top + 100));
    Click(window, ok);
    RunAppModalLoopForWindow(window);
    EXPECT_EQ(last, FourCC("ok  "));
    EXPECT_EQ(GetControl32BitValue(box), 1);
}

TEST_F(ControlsTest, ARadioGroupTakesTheHitOfItsRadios)
{
    ShowWindow(window);
    ControlRef group = Make(kControlKindRadioGroup, {10, 10, 60, 200}, "", 0, 0, 0);
    SetControlCommandID(group, FourCC("graf"));
    ControlRef first = Make(kControlKindRadioButton, {10, 10, 26, 200}, "First");
    ControlRef second = Make(kControlKindRadioButton, {40, 10, 56, 200}, "Second");
    EmbedControl(first, group);
    EmbedControl(second, group);
    SetControl32BitValue(group, 1);
    EXPECT_EQ(GetControl32BitValue(first), 1);
    UInt32 last = 0;
    const EventTypeSpec hit{kEventClassControl, kEventControlHit};
    InstallWindowEventHandler(window, QuitOnHit, 1, &hit, &last, nullptr);
    Click(window, second);
    RunAppModalLoopForWindow(window);
    EXPECT_EQ(last, FourCC("graf"));
    EXPECT_EQ(GetControl32BitValue(group), 2);
    EXPECT_EQ(GetControl32BitValue(first), 0);
    EXPECT_EQ(GetControl32BitValue(second), 1);
}

void Fire(EventLoopTimerRef, void* data) { ++*static_cast<int*>(data); }

void QuitAfterThree(EventLoopTimerRef, void* data)
{
    auto* w = static_cast<std::pair<WindowRef, int>*>(data);
    if (++w->second == 3) QuitAppModalLoopForWindow(w->first);
}

TEST_F(ControlsTest, TimersFireFromTheLoopOnThePlatformClock)
{
    ManualClock clock;
    SetClock(&clock);
    int once = 0;
    EventLoopTimerRef single = nullptr, repeating = nullptr;
    InstallEventLoopTimer(GetCurrentEventLoop(), 0.5, 0, Fire, &once, &single);
    std::pair<WindowRef, int> state{window, 0};
    InstallEventLoopTimer(GetCurrentEventLoop(), 0, 1.0, QuitAfterThree, &state, &repeating);
    const UInt64 start = clock.Nanoseconds();
    RunAppModalLoopForWindow(window);
    EXPECT_EQ(state.second, 3);
    EXPECT_EQ(once, 1);
    // Three firings a second apart: two seconds passed, give or take a tick.
    EXPECT_GE(clock.Nanoseconds() - start, 2000000000ull);
    EXPECT_LT(clock.Nanoseconds() - start, 2100000000ull);
    RemoveEventLoopTimer(single);
    RemoveEventLoopTimer(repeating);
    EXPECT_EQ(RemoveEventLoopTimer(repeating), paramErr);
    SetClock(nullptr);
}

TEST_F(ControlsTest, HeadlessLoopReportsTheTextsAndClicksTheAnswer)
{
    SetDialogDisplay(DialogDisplay::kHeadless);
    ParamText(P("abc"), nullptr, nullptr, nullptr);
    ControlRef message = Make(kControlKindStaticText, {10, 10, 40, 300}, "", 0, 0, 0);
    SetControlData(message, 0, kControlEditTextTextTag, 9, "Hello ^0.");
    ControlRef detail = Make(kControlKindStaticText, {50, 10, 66, 300}, "", 0, 0, 0);
    SetControlData(detail, 0, kControlEditTextTextTag, 4, "more");
    ControlRef cancel = Make(kControlKindPushButton, {150, 200, 170, 270}, "Cancel");
    SetControlCommandID(cancel, FourCC("not!"));
    SetWindowReportKind(window, ReportKind::kConfirm);
    UInt32 last = 0;
    const EventTypeSpec hit{kEventClassControl, kEventControlHit};
    InstallWindowEventHandler(window, QuitOnHit, 1, &hit, &last, nullptr);

    ReporterScript(FourCC("not!"));
    RunAppModalLoopForWindow(window);
    EXPECT_TRUE(LastModalLoopHeadless());
    EXPECT_EQ(LastHeadlessAnswer(), FourCC("not!"));
    EXPECT_EQ(last, FourCC("not!"));  // the control carrying the answer was clicked
    const ReportRecord* r = ReporterRecent(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, ReportKind::kConfirm);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->message + 1), r->message[0]), "Hello abc.");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->detail + 1), r->detail[0]), "more");

    // Unscripted: the default answer, 'ok  ' without a default button.
    RunAppModalLoopForWindow(window);
    EXPECT_EQ(LastHeadlessAnswer(), FourCC("ok  "));
    ParamText(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(ControlsTest, DisposingTheWindowForgetsItsControlsAndHandlers)
{
    ControlRef c = Make(kControlKindPushButton, {0, 0, 20, 70}, "OK");
    Trace trace;
    const EventTypeSpec hit{kEventClassControl, kEventControlHit};
    InstallControlEventHandler(c, PassOn, 1, &hit, &trace, nullptr);
    DisposeWindow(window);
    EXPECT_FALSE(IsValidControlHandle(c));
    EXPECT_EQ(SendControlHit(c, kControlButtonPart), errControlNotFound);
    EXPECT_TRUE(trace.calls.empty());
    Rect bounds{100, 100, 300, 460};
    ASSERT_EQ(CreateNewWindow(kMovableModalWindowClass, kWindowSoftwarePortAttribute, &bounds, &window), noErr);
    EXPECT_EQ(CountSubControls(GetRootControl(window)), 0);
}

TEST_F(ControlsTest, ASoftwarePortFollowsTheWindowsSize)
{
    SetGWorld(GetWindowPort(window), nullptr);
    SizeWindow(window, 200, 90, kTrue);
    CGrafPtr port = GetWindowPort(window);
    CGrafPtr current = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&current, &device);
    EXPECT_EQ(current, port);  // the new world took the old one's place
    EXPECT_EQ(GetWindowFromPort(port), window);
    EXPECT_EQ((*port->portPixMap)->bounds.right, 200);
    EXPECT_EQ((*port->portPixMap)->bounds.bottom, 90);
    SetGWorld(GetScreenPort(), nullptr);

    // A window without a display has its port but no SDL window.
    Rect bounds{10, 10, 50, 110};
    WindowRef hidden = nullptr;
    ASSERT_EQ(CreateNewWindow(kMovableAlertWindowClass, kWindowSoftwarePortAttribute | kWindowNoDisplayAttribute,
                              &bounds, &hidden),
              noErr);
    EXPECT_EQ(WindowSDLHandle(hidden), nullptr);
    ShowWindow(hidden);
    EXPECT_TRUE(IsWindowVisible(hidden));
    EXPECT_NE(GetWindowPort(hidden)->portPixMap, nullptr);
    DisposeWindow(hidden);
}

TEST_F(ControlsTest, ControlsAreDrawnIntoTheWindowsPort)
{
    const RGBColor face{0xE8E8, 0xE8E8, 0xE8E8};
    SetWindowContentColor(window, &face);
    ShowWindow(window);
    ControlRef ok = Make(kControlKindPushButton, {20, 20, 40, 90}, "OK");
    SetWindowDefaultButton(window, ok);
    ControlRef bar = Make(kControlKindProgressBar, {60, 20, 72, 220}, "", 50, 0, 100);
    (void)bar;
    DrawControls(window);
    CGrafPtr port = GetWindowPort(window);
    ASSERT_NE(port->portPixMap, nullptr);
    const PixMap* pm = *port->portPixMap;
    auto pixel = [&](int h, int v) {
        return reinterpret_cast<const UInt32*>(pm->baseAddr + v * (pm->rowBytes & 0x7FFF))[h] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(5, 5), 0xE8E8E8u);                    // the window's face
    EXPECT_NE(pixel(20 + 35, 20), 0xE8E8E8u);             // the button's frame
    EXPECT_NE(pixel(21 + 40, 66), pixel(21 + 150, 66));   // half the bar is filled
}

}  // namespace
