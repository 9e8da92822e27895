// The engine's dialogs and the standard dialog loop, headless (through the
// reporter) and shown in real windows on the offscreen driver, driven by
// scripted events that a timer of the dialog's own loop sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/DialogUtils.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/core/TextUtils.h"
#include "engine/app/NibDialogs.h"
#include "platform/Events.h"
#include "platform/Nibs.h"
#include "platform/Reporter.h"
#include "tests/platform/FileTestSupport.h"
#include "tests/platform/ActionScript.h"
#include "tests/engine/DialogScript.h"

namespace {

using dialogscript::Click;
using dialogscript::ClickTitled;
using dialogscript::Do;
using dialogscript::Key;
using dialogscript::RunNextAction;
using dialogscript::S;
using dialogscript::script;
using dialogscript::Type;
using filetest::SourceNibFolder;

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ResetEventsForTesting();
        mac::ResetControlsForTesting();
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        mac::SetNibFolder(SourceNibFolder().c_str());
        LoadHVEngineNib();
        dlogPARAMS.Reset();
        script.clear();
    }
    void TearDown() override
    {
        mac::RemoveEventLoopTimer(timer);
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        mac::ReporterSetEcho(true);
        ParamText_(nullptr, nullptr, nullptr, nullptr);
        mac::SetNibFolder("");
    }
    // Dialogs appear in real windows and the script drives them.
    void Shown()
    {
        mac::SetDialogDisplay(mac::DialogDisplay::kShown);
        mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), 0.05, 0.05, RunNextAction, nullptr, &timer);
    }
    mac::EventLoopTimerRef timer = nullptr;
};

TEST_F(DialogsTest, HeadlessReportsKeepTheirTextsAndAnswers)
{
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    ErrorDialog("boom"_p, "Foo()"_p, 0, 0);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, mac::ReportKind::kError);
    EXPECT_EQ(S(r->message), "Error:  boom");
    EXPECT_EQ(S(r->detail), "Foo()");

    // "^0" is replaced in every static text, the detail line included.
    ParamText_("abc"_p, ""_p, ""_p, ""_p);
    AlertDialog("Seen ^0"_p, "in ^0 too"_p, "OK"_p);
    EXPECT_EQ(S(mac::ReporterRecent(0)->message), "Seen abc");
    EXPECT_EQ(S(mac::ReporterRecent(0)->detail), "in abc too");

    // Scripted answers come back, whether or not a button carries them.
    mac::ReporterScript(kDialogCancel);
    mac::ReporterScript(kDialogDont);
    EXPECT_EQ(ConfirmDialog("Quit?"_p, 1), kDialogCancel);
    EXPECT_EQ(ConfirmDialog("Quit?"_p, 2), kDialogDont);
    EXPECT_EQ(ConfirmDialog("Quit?"_p, 0), kDialogOK);
    EXPECT_EQ(mac::ReporterRecent(0)->kind, mac::ReportKind::kConfirm);

    // Left alone, the timed confirmation takes its timeout button.
    Str255 message;
    CopyString("Keep this mode?"_p, message);
    EXPECT_EQ(ConfirmDialog2(message, 600, 2, 2), kDialogCancel);
    // A report from another thread makes no window: it goes to the reporter.
    const int before = mac::ReporterCount();
    std::thread([] { AlertDialog("From a thread"_p, ""_p, "OK"_p); }).join();
    EXPECT_EQ(mac::ReporterCount(), before + 1);
    EXPECT_EQ(S(mac::ReporterRecent(0)->message), "From a thread");

    // One-shot options are consumed.
    dlogPARAMS.width = 40;
    AlertDialog("x"_p, ""_p, "OK"_p);
    EXPECT_EQ(dlogPARAMS.width, 0);
}

TEST_F(DialogsTest, EscapeWithoutCancelClicksOKAndNoEndsWithZero)
{
    Shown();
    Key(mac::scan::Escape);
    EXPECT_EQ(ConfirmDialog("Really?"_p, 2), kDialogOK);
    ClickTitled("No");
    EXPECT_EQ(ConfirmDialog("Really?"_p, 2), 0u);
    dlogPARAMS.thirdString[0] = 0;
    Key(mac::scan::Escape);
    EXPECT_EQ(ConfirmDialog("Really?"_p, 1), kDialogCancel);
}

TEST_F(DialogsTest, InputDialogDropsReturnWhileOKIsDisabled)
{
    Shown();
    Key(mac::scan::Return);  // OK starts disabled: dropped
    Type("ab");
    Key(mac::scan::Return);
    Str255 text{0};
    EXPECT_EQ(InputDialog("Name:"_p, text, nullptr), kDialogOK);
    EXPECT_EQ(S(text), "ab");

    // The text comes back whichever button ends the dialog.
    CopyString("old"_p, text);
    Type("x");  // replaces the selected text
    Key(mac::scan::Escape);
    EXPECT_EQ(InputDialog("Name:"_p, text, nullptr), kDialogCancel);
    EXPECT_EQ(S(text), "x");
}

TEST_F(DialogsTest, ALimitOfThirtyOneCharacters)
{
    Shown();
    Type(std::string(32, 'k'));
    Key(mac::scan::Return);
    Str255 text{0};
    dlogPARAMS.forceLimit = 1;
    EXPECT_EQ(InputDialog("Name:"_p, text, nullptr), kDialogOK);
    EXPECT_EQ(S(text), std::string(31, 'k'));

    // A longer paste (over the selected first text) is cut when the field
    // loses the focus.
    const std::string pasted(40, 'p');
    mac::SetToolkitClipboard(reinterpret_cast<const unsigned char*>(pasted.data()), mac::Size(pasted.size()));
    Do([] { mac::ProcessWindowCommand(mac::FrontWindow(), mac::FourCC("past")); });
    Key(mac::scan::Return);
    CopyString("x"_p, text);
    dlogPARAMS.limitText = 1;
    InputDialog("Name:"_p, text, nullptr);
    EXPECT_EQ(S(text), std::string(31, 'p'));
}

// A code-built dialog with a check box, a bevel button and OK.
UInt32 RunButtonsDialog(bool bevelEnds)
{
    Rect rect = DlogPosition(360, 120, 0);
    mac::WindowRef window = NewStandardDialog(&rect, ""_p, false);
    Rect r = ButtonPosition_Dlog(&rect, 0);
    SetDefaultControl(NewDialogControl(window, &r, kControlPushButtonProc, "OK"_p, 0, 0, 1), true);
    Rect c{10, 75, 26, 75};
    mac::SetControlCommandID(NewDialogControl(window, &c, kControlCheckBoxAutoToggleProc, "Check"_p, 0, 0, 1),
                             mac::FourCC("chek"));
    Rect b{40, 75, 72, 107};
    mac::SetControlCommandID(NewDialogControl(window, &b, kControlBevelButtonProc, ""_p, 0, 0, 1),
                             mac::FourCC("bevl"));
    dlogPARAMS.bevelEnds = bevelEnds;
    UInt32 result = RunStandardDialog(window, nullptr, false);
    mac::DisposeWindow(window);
    return result;
}

TEST_F(DialogsTest, ACheckBoxKeepsTheDialogOpenABevelButtonEndsIt)
{
    Shown();
    Click(mac::FourCC("chek"));
    Click(kDialogOK);
    EXPECT_EQ(RunButtonsDialog(true), kDialogOK);
    Click(mac::FourCC("bevl"));
    EXPECT_EQ(RunButtonsDialog(true), mac::FourCC("bevl"));
    Click(mac::FourCC("bevl"));
    Click(kDialogOK);
    EXPECT_EQ(RunButtonsDialog(false), kDialogOK);
}

// Tab and Shift-Tab walk a dialog's edit fields forwards and backwards,
// wrapping at the ends, skipping an inactive one.
TEST_F(DialogsTest, TabAndShiftTabWalkTheFields)
{
    Shown();
    Rect rect = DlogPosition(360, 160, 0);
    mac::WindowRef window = NewStandardDialog(&rect, ""_p, false);
    Rect r = ButtonPosition_Dlog(&rect, 0);
    SetDefaultControl(NewDialogControl(window, &r, kControlPushButtonProc, "OK"_p, 0, 0, 1), true);
    std::vector<mac::ControlRef> fields;
    for (SInt16 i = 0; i < 4; ++i) {
        Rect f{SInt16(10 + 24 * i), 75, SInt16(26 + 24 * i), 275};
        fields.push_back(NewDialogControl(window, &f, kControlEditTextProc, "x"_p, 0, 0, 0));
    }
    mac::DeactivateControl(fields[2]);
    std::vector<int> visited;
    auto record = [&] {
        Do([&] {
            mac::ControlRef c = nullptr;
            mac::GetKeyboardFocus(window, &c);
            visited.push_back(int(std::find(fields.begin(), fields.end(), c) - fields.begin()));
        });
    };
    for (bool shift : {false, false, false, false, true, true, true}) {
        script.push_back([shift] {
            if (shift) mac::InjectKey(mac::scan::LShift, true);
            mac::InjectKey(mac::scan::Tab, true);
            mac::InjectKey(mac::scan::Tab, false);
            if (shift) mac::InjectKey(mac::scan::LShift, false);
        });
        record();
    }
    Key(mac::scan::Return);
    EXPECT_EQ(RunStandardDialog(window, nullptr, false), kDialogOK);
    mac::DisposeWindow(window);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 3, 0, 3, 1, 0}));
}

// A button too narrow for its title grows; the buttons right of it in its
// row move along and the window grows to keep the row's right margin.
// Buttons in other rows and titles that fit are left alone.
TEST_F(DialogsTest, ButtonsGrowToTheirTitlesAndTheRowMovesAlong)
{
    Rect rect = DlogPosition(200, 120, 0);
    mac::WindowRef window = NewStandardDialog(&rect, ""_p, false);
    auto bevel = [&](Rect r, const unsigned char* title) {
        return mac::NewControlOfKind(window, &r, mac::kControlKindBevelButton, title, 0, 0, 0);
    };
    mac::ControlRef wide = bevel({10, 20, 50, 50}, "A rather long title"_p);
    mac::ControlRef next = bevel({10, 58, 50, 88}, "B"_p);
    Rect okRect{80, 110, 100, 180};
    mac::ControlRef ok = NewDialogControl(window, &okRect, kControlPushButtonProc, "OK"_p, 0, 0, 1);
    Rect before{};
    mac::GetWindowBounds(window, mac::kWindowContentRgn, &before);

    FitButtonsToTitles(window);
    Rect w{}, n{}, o{}, after{}, best{};
    mac::GetControlBounds(wide, &w);
    mac::GetControlBounds(next, &n);
    mac::GetControlBounds(ok, &o);
    mac::GetBestControlRect(wide, &best, nullptr);
    EXPECT_EQ(w.left, 20);
    EXPECT_EQ(w.right - w.left, best.right - best.left);
    EXPECT_GT(w.right, 50);
    EXPECT_EQ(n.left, w.right + 8) << "the gap is kept";
    EXPECT_EQ(n.right - n.left, 30);
    EXPECT_EQ(o.left, 110);
    EXPECT_EQ(o.right, 180);
    mac::GetWindowBounds(window, mac::kWindowContentRgn, &after);
    EXPECT_EQ(after.right - after.left, n.right + (200 - 88)) << "the row keeps its right margin";
    EXPECT_EQ((after.left + after.right) / 2, (before.left + before.right) / 2) << "about its centre";
    EXPECT_EQ(dialogscript::TitlesThatDoNotFit(window), std::vector<std::string>{});
    mac::DisposeWindow(window);
}

TEST_F(DialogsTest, RunStandardDialogPutsGameModeBack)
{
    Shown();
    bool allEventsInside = false;
    DisableAllEvents();
    ASSERT_FALSE(AllEventsEnabled());
    Do([&] { allEventsInside = AllEventsEnabled(); });
    Key(mac::scan::Return);
    AlertDialog("Paused"_p, ""_p, "OK"_p);
    EXPECT_TRUE(allEventsInside);
    EXPECT_FALSE(AllEventsEnabled());
    EnableAllEvents();
    Key(mac::scan::Return);
    AlertDialog("Paused"_p, ""_p, "OK"_p);
    EXPECT_TRUE(AllEventsEnabled());
}

// Play and the fades can hide the cursor more than once: each kind of dialog
// still shows it (read from inside the running dialog), and puts it back
// hidden just as deep.
TEST_F(DialogsTest, ADialogShowsTheCursorHoweverDeepItWasHiddenAndPutsItBackAsDeep)
{
    Shown();
    Str255 message;
    CopyString("Keep this mode?"_p, message);
    const struct {
        const char* name;
        std::function<void()> run;
    } dialogs[] = {
        {"alert", [] { AlertDialog("Look"_p, ""_p, "OK"_p); }},
        {"question", [] { ConfirmDialog("Quit?"_p, 1); }},
        {"timed question", [&] { ConfirmDialog2(message, 6000, 2, 2); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        mac::InitCursor();
        mac::HideCursor();
        mac::HideCursor();
        bool shown = false;
        Do([&] { shown = mac::CursorIsVisible(); });
        Key(mac::scan::Return);
        d.run();
        EXPECT_TRUE(script.empty());
        EXPECT_TRUE(shown);
        EXPECT_FALSE(mac::CursorIsVisible());
        mac::ShowCursor();
        EXPECT_FALSE(mac::CursorIsVisible()) << "hidden two levels deep, as it came";
    }
    mac::InitCursor();
}

TEST_F(DialogsTest, TimedConfirmationAnswersItself)
{
    Shown();
    Str255 message;
    CopyString("Keep this mode?"_p, message);
    EXPECT_EQ(ConfirmDialog2(message, 6, 2, 2), kDialogCancel);  // left alone
    EXPECT_EQ(confirmDelay, 6);
    Key(mac::scan::Return);
    EXPECT_EQ(ConfirmDialog2(message, 6000, 2, 1), kDialogCancel);  // Return is button 2
    Click(kDialogOK);
    EXPECT_EQ(ConfirmDialog2(message, 6000, 2, 2), kDialogOK);

    // A message of 179 characters makes a dialog of 454 x 145.
    Rect size{};
    Do([&] { size = GetWindowPortRect(mac::FrontWindow()); });
    Key(mac::scan::Escape);
    std::string text(179, 'm');
    message[0] = 179;
    std::memcpy(message + 1, text.data(), 179);
    ConfirmDialog2(message, 6000, 2, 2);
    EXPECT_EQ(size.right - size.left, 454);
    EXPECT_EQ(size.bottom - size.top, 145);
}

TEST_F(DialogsTest, PasswordDialogGivesThreeTries)
{
    Shown();
    Type("abc");
    Key(mac::scan::Return);  // wrong: the sheet appears
    Key(mac::scan::Return);  // dismisses it
    Type("secret");          // the entry was selected again
    Key(mac::scan::Return);
    EXPECT_EQ(PasswordDialog("Password please"_p, "secret"_p), kDialogOK);

    for (int i = 0; i < 3; ++i) {
        Type("no");
        Key(mac::scan::Return);
        Key(mac::scan::Return);
    }
    EXPECT_EQ(PasswordDialog("Password please"_p, "secret"_p), kDialogCancel);
}

TEST_F(DialogsTest, NewPasswordIsStoredOnlyWhenConfirmed)
{
    Shown();
    Str255 password;
    CopyString("old"_p, password);
    Type("new");
    Key(mac::scan::Escape);
    EXPECT_EQ(NewPasswordDialog("Choose one"_p, password, "Clear it?"_p), kDialogCancel);
    EXPECT_EQ(S(password), "old");

    Type("new");
    Key(mac::scan::Tab);
    Type("new");
    Key(mac::scan::Return);
    EXPECT_EQ(NewPasswordDialog("Choose one"_p, password, "Clear it?"_p), kDialogOK);
    EXPECT_EQ(S(password), "new");

    // "None" asks first, then clears.
    Click(mac::FourCC("clea"));
    Key(mac::scan::Return);
    EXPECT_EQ(NewPasswordDialog("Choose one"_p, password, "Clear it?"_p), kDialogOK);
    EXPECT_EQ(S(password), "");
}

TEST_F(DialogsTest, NumberFieldsFollowTheirRules)
{
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    Rect rect{100, 100, 200, 400};
    mac::WindowRef window = NewStandardDialog(&rect, ""_p, false);
    Rect r{10, 10, 26, 200};
    mac::ControlRef field = NewDialogControl(window, &r, kControlEditTextProc, ""_p, 0, 0, 0);
    auto type = [&](const char* s) {
        for (const char* p = s; *p; ++p) mac::SendRawKey(window, mac::kEventRawKeyDown, UInt8(*p), 0, 0);
    };
    auto text = [&] {
        Str255 t;
        GetControlText(field, t);
        return S(t);
    };
    struct Case {
        float minimum;
        UInt8 allowEmpty;
        const char* typed;
        const char* shown;    // while typing
        const char* leaving;  // once the focus leaves
    } cases[] = {
        {0, 0, "-1.5x", "1.5", "1.50"},
        {-1, 0, "-0.5", "-0.5", "-0.50"},
        {-1, 0, "-7", "-7", "-1.00"},
        {0, 0, "", "", "0.00"},
        {0, 1, "", "", ""},
        {0, 0, "99", "99", "10.00"},
    };
    for (const Case& c : cases) {
        NumberParams params{c.minimum, 10, c.allowEmpty, 0, 2};
        InstallRealNumberFieldHandler(field, &params);
        SetControlText(field, ""_p);
        mac::SetKeyboardFocus(window, field, mac::kControlEditTextPart);
        type(c.typed);
        EXPECT_EQ(text(), c.shown) << c.typed;
        mac::ClearKeyboardFocus(window);
        EXPECT_EQ(text(), c.leaving) << c.typed;
        mac::DisposeControl(field);
        field = NewDialogControl(window, &r, kControlEditTextProc, ""_p, 0, 0, 0);
    }
    // The whole-number field takes digits only and clamps to whole bounds.
    NumberParams whole{2.7f, 50.9f, 0, 0, 0};
    InstallNumberFieldHandler(field, &whole);
    mac::SetKeyboardFocus(window, field, mac::kControlEditTextPart);
    type("1x.-");
    EXPECT_EQ(text(), "1");
    mac::ClearKeyboardFocus(window);
    EXPECT_EQ(text(), "2");
    mac::DisposeWindow(window);
}

TEST_F(DialogsTest, TabsShowOnePaneAndSkipInactiveOnes)
{
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    Rect rect{100, 100, 300, 400};
    mac::WindowRef window = NewStandardDialog(&rect, ""_p, false);
    Rect r{10, 10, 190, 290};
    mac::ControlRef tabs = mac::NewControlOfKind(window, &r, mac::kControlKindTabs, ""_p, 1, 1, 3);
    mac::ControlID tabsID{mac::FourCC("tabs"), 0};
    mac::SetControlID(tabs, &tabsID);
    mac::ControlRef panes[3];
    for (int i = 0; i < 3; ++i) {
        panes[i] = mac::NewControlOfKind(window, &r, mac::kControlKindUserPane, ""_p, 0, 0, 0);
        mac::ControlID id{mac::FourCC("tabs"), i + 1};
        mac::SetControlID(panes[i], &id);
    }
    InstallTabsControlHandler(tabs);
    mac::DeactivateControl(panes[1]);
    const int beeps = mac::SysBeepCount();
    mac::SetControl32BitValue(tabs, 2);
    mac::SendControlHit(tabs, mac::kControlButtonPart);
    EXPECT_EQ(mac::GetControl32BitValue(tabs), 3);  // the inactive pane is skipped
    EXPECT_EQ(mac::SysBeepCount(), beeps + 1);
    EXPECT_FALSE(mac::IsControlVisible(panes[0]));
    EXPECT_FALSE(mac::IsControlVisible(panes[1]));
    EXPECT_TRUE(mac::IsControlVisible(panes[2]));
    mac::DisposeWindow(window);
}

TEST_F(DialogsTest, SlidersMapOntoARange)
{
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    Rect rect{100, 100, 200, 400};
    mac::WindowRef window = NewStandardDialog(&rect, ""_p, false);
    Rect r{10, 10, 26, 200};
    mac::ControlRef slider = mac::NewControlOfKind(window, &r, mac::kControlKindSlider, ""_p, 5, 0, 10);
    EXPECT_EQ(SliderToRealValue(slider, 0, 256), 0 + 25 * 5);
    EXPECT_EQ(RealValueToSlider(100, slider, 0, 256), 4);
    EXPECT_EQ(mac::GetControl32BitValue(slider), 4);
    // An empty range is refused, not divided by.
    mac::SetControl32BitMaximum(slider, 0);
    EXPECT_EQ(SliderToRealValue(slider, 7, 256), 7);
    EXPECT_EQ(RealValueToSlider(100, slider, 0, 256), 0);
    mac::DisposeWindow(window);
}

TEST_F(DialogsTest, ScaleAndProgressUseTheEngineNib)
{
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    ASSERT_NE(HVEngineNIB, nullptr);
    Rect size{0, 0, 100, 200}, bounds{0, 0, 50, 50};
    EXPECT_EQ(ScaleDimensionsDialog(nullptr, 0, nullptr, &size, &bounds, nullptr), kDialogOK);
    EXPECT_EQ(size.right, 50);  // fitted: the smaller ratio, 1/4
    EXPECT_EQ(size.bottom, 25);

    RegisterIconCode(APPL.creator, 128);
    OpenProgressDialog("Loading"_p, true, "Rooms"_p);
    ASSERT_TRUE(ProgressDialogVisible());
    UpdateProgressDialog("Pieces"_p, 1);
    EXPECT_EQ(mac::GetControl32BitValue(progressBAR), 0);  // maximum 0 until the caller sets one
    mac::SetControl32BitMaximum(progressBAR, 10);
    UpdateProgressDialog("Pieces"_p, 1);
    EXPECT_EQ(mac::GetControl32BitValue(progressBAR), 1);
    Str255 text;
    GetControlText(progressFIELD, text);
    EXPECT_EQ(S(text), "Pieces");
    CloseProgressDialog();
    EXPECT_FALSE(ProgressDialogVisible());
    EXPECT_EQ(progressDLOG, nullptr);
}

TEST_F(DialogsTest, StandardDialogReportsAMissingNib)
{
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    EXPECT_EQ(StandardDialog("No Such Nib", "Window", nullptr, false), kDialogCancel);
    EXPECT_EQ(S(mac::ReporterRecent(0)->message), "CreateWindowFromNib() failed.");
    EXPECT_EQ(S(mac::ReporterRecent(1)->message), "CreateNibReference() failed.");
    EXPECT_EQ(StandardDialog("HV Engine", "Password Wrong", nullptr, false), kDialogOK);
}

}  // namespace
