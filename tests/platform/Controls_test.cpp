// The control toolkit: the control tree and its state, the handler chains,
// edit text, focus, the app-modal loop driven by scripted events, timers and
// the headless reporter path.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/FileTestSupport.h"

#include "platform/Controls.h"
#include "platform/IconImages.h"
#include "platform/Menus.h"
#include "platform/Events.h"
#include "platform/Reporter.h"
#include "platform/Time.h"
#include "platform/Windows.h"

namespace {

using namespace mac;

const unsigned char* PascalOf(const char* s)
{
    static unsigned char buffers[8][256];
    static int next = 0;
    unsigned char* b = buffers[next++ % 8];
    size_t n = std::strlen(s);
    b[0] = UInt8(n);
    std::memcpy(b + 1, s, n);
    return b;
}

std::string ControlText(ControlRef c)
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
        return NewControlOfKind(window, &r, kind, PascalOf(title), value, min, max);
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
    EXPECT_EQ(ControlText(a), "hello");
    SendRawKey(window, kEventRawKeyDown, 8, 0, 0);  // backspace
    EXPECT_EQ(ControlText(a), "helo");
    // Tab moves on and selects the next field's text, which typing replaces.
    SetControlData(b, 0, kControlEditTextTextTag, 3, "old");
    SendRawKey(window, kEventRawKeyDown, 9, 0, 0);
    ControlRef focus = nullptr;
    GetKeyboardFocus(window, &focus);
    EXPECT_EQ(focus, b);
    // Shift-Tab goes back, wrapping at the first field.
    SendRawKey(window, kEventRawKeyDown, 9, 0, shiftKey);
    GetKeyboardFocus(window, &focus);
    EXPECT_EQ(focus, a);
    SendRawKey(window, kEventRawKeyDown, 9, 0, shiftKey);
    GetKeyboardFocus(window, &focus);
    EXPECT_EQ(focus, b);
    Type("new");
    EXPECT_EQ(ControlText(b), "new");
    // The edit commands work on the focused field.
    ProcessWindowCommand(window, FourCC("sall"));
    ProcessWindowCommand(window, FourCC("cut "));
    EXPECT_EQ(ControlText(b), "");
    ProcessWindowCommand(window, FourCC("past"));
    ProcessWindowCommand(window, FourCC("past"));
    EXPECT_EQ(ControlText(b), "newnew");
    // At most 255 characters.
    std::string many(300, 'x');
    SetToolkitClipboard(reinterpret_cast<const unsigned char*>(many.data()), Size(many.size()));
    ProcessWindowCommand(window, FourCC("past"));
    EXPECT_EQ(ControlText(b).size(), 255u);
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
    EXPECT_EQ(ControlText(field), "a");

    // A swallowing window handler keeps the key from the field.
    RemoveEventHandler(windowHandler);
    InstallWindowEventHandler(window, Swallow, 1, &keys, &trace, nullptr);
    trace.calls.clear();
    Type("b");
    EXPECT_EQ(ControlText(field), "a");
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
    ParamText(PascalOf("abc"), nullptr, nullptr, nullptr);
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

// A pop-up with a menu shows its current item's text after its title and no
// number; without a menu it shows its value at its right end.
TEST_F(ControlsTest, APopupWithAMenuShowsItsCurrentItem)
{
    ShowWindow(window);
    MenuRef menu = NewMenu(300, PascalOf(""));
    AppendMenuItemText(menu, PascalOf("Bridge"));
    AppendMenuItemText(menu, PascalOf("Keep"));
    const Rect r{20, 20, 42, 320};
    ControlRef popup = Make(kControlKindPopupButton, r, "R", 1, 1, 2);
    // Inked pixels (not white) of the popup's inside between two columns.
    const auto ink = [&](int from, int to) {
        DrawControls(window);
        const PixMap* pm = *GetWindowPort(window)->portPixMap;
        int n = 0;
        for (int v = r.top + 2; v < r.bottom - 2; ++v)
            for (int h = from; h < to; ++h)
                n += (reinterpret_cast<const UInt32*>(pm->baseAddr + v * (pm->rowBytes & 0x7FFF))[h] & 0xFFFFFF) !=
                     0xFFFFFF;
        return n;
    };
    const int itemArea = r.left + 40, numberArea = r.right - 60;
    EXPECT_EQ(ink(itemArea, numberArea), 0);
    EXPECT_GT(ink(numberArea, r.right - 2), 0);

    SetControlData(popup, 0, kControlPopupButtonMenuRefTag, sizeof menu, &menu);
    const int bridge = ink(r.left + 2, numberArea);
    EXPECT_GT(bridge, 0);
    EXPECT_EQ(ink(numberArea, r.right - 2), 0);
    SetControl32BitValue(popup, 2);
    EXPECT_NE(ink(r.left + 2, numberArea), bridge);  // "Keep" is not "Bridge"
    DisposeControl(popup);
    DisposeMenu(menu);
}

// --- Icons

// The committed icon files.
std::string SourceIconFolder() { return filetest::SourceFolder() + "/resources/icons"; }

UInt32 Crc32(const unsigned char* p, std::size_t n)
{
    UInt32 crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

TEST_F(ControlsTest, TheEnginesIconsAreReadableAndDrawSomething)
{
    SetIconFolder(SourceIconFolder().c_str());
    for (const char* name : {"1", "2", "2015", "2016", "2017", "2018", "2019", "2023", "2024", "HV Resources/Inputs",
                             "HV Resources/Audio", "HV Resources/Online"}) {
        const IconImage* icon = LoadIconImage(name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(icon->width, 32) << name;
        EXPECT_EQ(icon->height, 32) << name;
        int opaque = 0, clear = 0;
        for (std::size_t i = 3; i < icon->rgba.size(); i += 4) (icon->rgba[i] == 255 ? opaque : clear) += 1;
        EXPECT_GT(opaque, 100) << name;  // a real picture, not an empty square
        EXPECT_GT(clear, 0) << name;     // with a shape of its own
        EXPECT_EQ(LoadIconImage(name), icon) << name;  // read once
    }
    EXPECT_EQ(LoadIconImage("128"), nullptr);  // no file: the badge
    EXPECT_EQ(LoadIconImage(""), nullptr);
    EXPECT_EQ(LoadIconImage(nullptr), nullptr);
}

TEST_F(ControlsTest, BadIconBytesAreRefusedWithAnEmptyPicture)
{
    const std::vector<unsigned char> good = filetest::ReadPosix(SourceIconFolder() + "/2.png");
    ASSERT_GT(good.size(), 60u);
    IconImage icon;
    ASSERT_EQ(DecodeIconPNG(good.data(), good.size(), &icon), noErr);
    ASSERT_EQ(icon.rgba.size(), 32u * 32u * 4u);

    // The header's width (bytes 16..19) set to `width`, its checksum mended.
    auto withWidth = [&](UInt32 width) {
        std::vector<unsigned char> b = good;
        for (int i = 0; i < 4; ++i) b[16 + i] = UInt8(width >> (24 - 8 * i));
        UInt32 crc = Crc32(&b[12], 17);
        for (int i = 0; i < 4; ++i) b[29 + i] = UInt8(crc >> (24 - 8 * i));
        return b;
    };
    std::vector<unsigned char> badCrc = good;
    badCrc[20] ^= 0x40;
    std::vector<unsigned char> badData = good;
    for (std::size_t i = 45; i < badData.size() - 16; ++i) badData[i] ^= 0x5A;
    const std::string text = "not a picture";
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", std::vector<unsigned char>(text.begin(), text.end())},
        {"signature only", std::vector<unsigned char>(good.begin(), good.begin() + 8)},
        {"header only", std::vector<unsigned char>(good.begin(), good.begin() + 33)},
        {"cut short", std::vector<unsigned char>(good.begin(), good.end() - 30)},
        {"header checksum", badCrc},
        {"scrambled pixels", badData},
        {"too wide", withWidth(UInt32(kIconMaxSide) + 1)},
        {"no width", withWidth(0)},
        {"huge", withWidth(0x7FFFFFFFu)},
    };
    for (const Case& c : cases) {
        icon.width = 5;
        icon.rgba.assign(4, 1);
        const unsigned char dummy = 0;
        EXPECT_EQ(DecodeIconPNG(c.bytes.empty() ? &dummy : c.bytes.data(), c.bytes.size(), &icon), iconDataErr)
            << c.what;
        EXPECT_EQ(icon.width, 0) << c.what;
        EXPECT_TRUE(icon.rgba.empty()) << c.what;
    }
    EXPECT_EQ(DecodeIconPNG(nullptr, 10, &icon), paramErr);
    EXPECT_EQ(DecodeIconPNG(good.data(), good.size(), nullptr), paramErr);
}

TEST_F(ControlsTest, IconControlsDrawTheirIconFileOrABadge)
{
    filetest::TempFolder folder;
    WriteFile(folder / "7.png", filetest::ReadPosix(SourceIconFolder() + "/2.png"));  // the yellow caution sign
    WriteFile(folder / "9.png", {'n', 'o', 'p', 'e'});
    SetIconFolder(folder.path().c_str());
    const RGBColor face{0xE8E8, 0xE8E8, 0xE8E8};
    SetWindowContentColor(window, &face);
    ShowWindow(window);

    auto withIcon = [&](OSType kind, Rect r, const char* title, SInt16 type, SInt32 id) {
        ControlRef c = Make(kind, r, title);
        ControlButtonContentInfo content{type, id, nullptr};
        EXPECT_EQ(SetControlData(c, 0, kControlContentTag, sizeof content, &content), noErr);
        return c;
    };
    withIcon(kControlKindIcon, {20, 20, 52, 52}, "", kControlContentCIconRes, 7);
    withIcon(kControlKindIcon, {20, 100, 52, 132}, "", kControlContentIconRef, 8);  // no file
    withIcon(kControlKindIcon, {20, 160, 52, 192}, "", kControlContentIconSuiteRes, 9);  // not a PNG
    withIcon(kControlKindBevelButton, {60, 20, 116, 76}, "Audio", kControlContentIconSuiteRes, 7);
    withIcon(kControlKindIcon, {60, 100, 124, 164}, "", kControlContentIconRef, 7);  // twice the size
    DrawControls(window);

    const PixMap* pm = *GetWindowPort(window)->portPixMap;
    auto pixel = [&](int h, int v) {
        return reinterpret_cast<const UInt32*>(pm->baseAddr + v * (pm->rowBytes & 0x7FFF))[h] & 0xFFFFFF;
    };
    auto count = [&](Rect r, auto wanted) {
        int n = 0;
        for (int v = r.top; v < r.bottom; ++v)
            for (int h = r.left; h < r.right; ++h) n += wanted(pixel(h, v)) ? 1 : 0;
        return n;
    };
    auto yellow = [](UInt32 p) { return (p >> 16) > 0xE0 && ((p >> 8) & 0xFF) > 0xB0 && (p & 0xFF) < 0x40; };
    auto dark = [](UInt32 p) { return (p >> 16) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; };

    EXPECT_TRUE(yellow(pixel(20 + 10, 20 + 26)));  // inside the sign, pixel for pixel
    EXPECT_EQ(pixel(20 + 1, 20 + 1), 0xE8E8E8u);   // its clear corner shows the face
    EXPECT_TRUE(dark(pixel(20 + 16, 20 + 12)));    // the exclamation mark
    EXPECT_EQ(pixel(100 + 16, 20 + 16), 0x3060D0u);  // badges where there is no readable file
    EXPECT_EQ(pixel(160 + 16, 20 + 16), 0x3060D0u);
    // The bevel button: the sign above, the title in the bottom rows.
    EXPECT_GT(count({62, 22, 98, 74}, yellow), 200);
    EXPECT_GT(count({100, 22, 114, 74}, dark), 10);
    EXPECT_EQ(count({100, 22, 114, 74}, yellow), 0);
    // Scaled by two where there is room for it.
    EXPECT_GT(count({60, 100, 124, 164}, yellow), 4 * count({20, 20, 52, 52}, yellow) * 9 / 10);
}

}  // namespace
