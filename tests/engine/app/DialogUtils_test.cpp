// Dialog geometry, the option records and the control utilities.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/DialogUtils.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/gfx/GraphicUtils.h"
#include "platform/Fonts.h"
#include "platform/Reporter.h"
#include "tests/engine/DialogScript.h"

namespace {

using dialogscript::S;

class DialogUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        dlogPARAMS.Reset();
        ctrlPARAMS.Reset();
        Rect bounds{100, 100, 300, 500};
        window = NewStandardDialog(&bounds, ""_p, false);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        mac::DisposeWindow(window);
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        mac::ReporterSetEcho(true);
    }
    mac::WindowRef window = nullptr;
};

TEST_F(DialogUtilsTest, DialogsSitCentredAtTwoThirdsOverTheGameWindow)
{
    Rect gameBounds{50, 100, 530, 740};
    mac::WindowRef game = nullptr;
    ASSERT_EQ(mac::CreateNewWindow(mac::kMovableAlertWindowClass, mac::kWindowSoftwarePortAttribute, &gameBounds, &game),
              mac::noErr);
    mac::ShowWindow(game);
    mac::WindowRef savedMain = mainWIND;
    mainWIND = game;
    Rect r = DlogPosition(400, 160, 0);
    EXPECT_EQ(r.top, 157);
    EXPECT_EQ(r.left, 220);
    EXPECT_EQ(r.bottom, 317);
    EXPECT_EQ(r.right, 620);
    // `extra` moves the dialog up only.
    Rect up = DlogPosition(400, 160, 60);
    EXPECT_EQ(up.left, 220);
    EXPECT_EQ(up.top, 50 + (240 - 110) - (240 - 110) / 3);

    // A hidden game window does not count: the main screen is used.
    mac::HideWindow(game);
    Rect s = mac::MainScreenBounds();
    Rect onScreen = DlogPosition(400, 160, 0);
    SInt16 top = SInt16(s.top + (s.bottom - s.top) / 2 - 80 + 20);
    EXPECT_EQ(onScreen.top, top - (top - 20) / 3);
    EXPECT_EQ(onScreen.left, s.left + (s.right - s.left) / 2 - 200);
    if (s.left == 0 && s.top == 0 && s.right == 1024 && s.bottom == 768) {
        EXPECT_EQ(onScreen.top, 223);
        EXPECT_EQ(onScreen.left, 312);
    }
    mainWIND = savedMain;

    // Centred on a parent by the same rule.
    CenterDialogInWindow(window, game);
    Rect placed{};
    mac::GetWindowBounds(window, mac::kWindowContentRgn, &placed);
    EXPECT_EQ(placed.left, 100 + 320 - 200);
    EXPECT_EQ(placed.top, 50 + (240 - 100) - (240 - 100) / 3);
    mac::DisposeWindow(game);
}

TEST_F(DialogUtilsTest, FixedPositions)
{
    Rect dialog{0, 0, 120, 360};
    struct Case {
        Rect got, want;
    } cases[] = {
        {ButtonPosition_Dlog(&dialog, 0), {80, 270, 100, 340}},
        {ButtonPosition_Dlog(&dialog, 3), {80, 24, 100, 94}},
        {ButtonPosition_Wind(&dialog, 1, 60, 10), {90, 218, 110, 278}},
        {IconPosition(), {10, 20, 42, 52}},
        {TextPosition(&dialog), {10, 75, 73, 337}},
        {InfoPosition(&dialog), {92, 75, 108, 268}},
        {FoldDownPosition(&dialog), {64, 8, 76, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.top, c.want.top);
        EXPECT_EQ(c.got.left, c.want.left);
        EXPECT_EQ(c.got.bottom, c.want.bottom);
        EXPECT_EQ(c.got.right, c.want.right);
    }
}

TEST_F(DialogUtilsTest, NewDialogControlSizesTextAndBoxesToTheirTitles)
{
    PushTextParams();
    DefaultTextParams();
    const SInt16 width = mac::StringWidth("Sound effects"_p);
    PopTextParams();
    ASSERT_GT(width, 0);

    Rect r{10, 20, 26, 20};
    mac::ControlRef text = NewDialogControl(window, &r, kControlStaticTextProc, "Sound effects"_p, 0, 0, 0);
    Rect got{};
    mac::GetControlBounds(text, &got);
    EXPECT_EQ(got.right - got.left, width + 12);
    Str255 t;
    GetControlText(text, t);
    EXPECT_EQ(S(t), "Sound effects");

    // A static text of another height keeps its rectangle.
    Rect tall{10, 20, 40, 20};
    NewDialogControl(window, &tall, kControlStaticTextProc, "Sound effects"_p, 0, 0, 0);
    EXPECT_EQ(tall.right, 20);

    Rect wide{40, 20, 56, 400};
    mac::ControlRef box = NewDialogControl(window, &wide, kControlCheckBoxProc, "Sound effects"_p, 1, 5, 9);
    mac::GetControlBounds(box, &got);
    EXPECT_EQ(got.right - got.left, width + 28);
    EXPECT_EQ(mac::GetControl32BitMinimum(box), 0);
    EXPECT_EQ(mac::GetControl32BitMaximum(box), 1);
    EXPECT_EQ(mac::GetControl32BitValue(box), 1);

    Rect field{60, 20, 76, 200};
    mac::ControlRef edit = NewDialogControl(window, &field, kControlEditTextProc, "42"_p, 0, 0, 0);
    EXPECT_EQ(GetControlTextAsNumber(edit), 42);
}

TEST_F(DialogUtilsTest, AddBytesToStringUsesKOrM)
{
    struct Case {
        SInt32 bytes;
        const char* text;
    } cases[] = {{1536, "size 1.5 K"}, {3145728, "size 3.0 M"}, {1048575, "size 1023.9 K"},
                 {1048576, "size 1.0 M"}, {0, "size 0.0 K"}};
    for (const Case& c : cases) {
        Str255 text;
        CopyString("size "_p, text);
        AddBytesToString(c.bytes, text);
        EXPECT_EQ(S(text), c.text) << c.bytes;
    }
}

TEST_F(DialogUtilsTest, SettersReportFailuresWithoutEndingTheProgram)
{
    Rect r{10, 10, 30, 80};
    mac::ControlRef push = NewDialogControl(window, &r, kControlPushButtonProc, "OK"_p, 0, 0, 1);
    Rect b{40, 10, 80, 80};
    mac::ControlRef bevel = NewDialogControl(window, &b, kControlBevelButtonProc, ""_p, 0, 0, 1);
    const int before = mac::ReporterCount();
    SetTextOffset(bevel, 4);
    EXPECT_EQ(mac::ReporterCount(), before);
    SetTextOffset(push, 4);
    ASSERT_EQ(mac::ReporterCount(), before + 1);
    EXPECT_EQ(S(mac::ReporterRecent(0)->message), "Error:  SetTextOffset() failed.");
    EXPECT_EQ(S(mac::ReporterRecent(0)->detail), "-30583");
    EXPECT_EQ(errorShutdown, 0);
    SetControlText(push, "x"_p);
    EXPECT_EQ(S(mac::ReporterRecent(0)->message), "Error:  SetControlText() failed.");
}

TEST_F(DialogUtilsTest, SetControlFontAppliesAndAlwaysResetsTheRecord)
{
    ctrlPARAMS.size = 18;
    SetControlFont(nullptr);
    EXPECT_EQ(ctrlPARAMS.size, 12);
    EXPECT_EQ(ctrlPARAMS.flags, 255);

    Rect r{10, 10, 26, 200};
    mac::ControlRef text = NewDialogControl(window, &r, kControlStaticTextProc, "x"_p, 0, 0, 0);
    ctrlPARAMS.size = 18;
    ctrlPARAMS.font = 4;
    SetControlFont(text);
    mac::ControlFontStyleRec style{};
    mac::GetControlData(text, 0, mac::kControlFontStyleTag, sizeof style, &style, nullptr);
    EXPECT_EQ(style.flags, 79);
    EXPECT_EQ(style.size, 18);
    EXPECT_EQ(ctrlPARAMS.font, 0);
}

TEST_F(DialogUtilsTest, TextViewsHonourReadOnlyUnlessForced)
{
    Rect r{10, 10, 26, 200};
    mac::ControlRef view = NewDialogControl(window, &r, kControlEditTextProc, "old"_p, 0, 0, 0);
    UInt8 readOnly = 1;
    mac::SetControlData(view, 0, mac::FourCC("rdon"), 1, &readOnly);
    SetTextViewText(view, "new", -1, false);
    Str255 t;
    GetControlText(view, t);
    EXPECT_EQ(S(t), "old");
    SetTextViewText(view, "newer"_p);
    GetControlText(view, t);
    EXPECT_EQ(S(t), "newer");
    // A transparent view collapses its selection when it loses the focus.
    MakeTextViewTransparent(view);
    mac::SetKeyboardFocus(window, view, mac::kControlEditTextPart);
    SelectControlText(view, 0, 32767);
    mac::ClearKeyboardFocus(window);
    SInt16 sel[2] = {-1, -1};
    mac::GetControlData(view, 0, mac::kControlEditTextSelectionTag, sizeof sel, sel, nullptr);
    EXPECT_EQ(sel[0], 0);
    EXPECT_EQ(sel[1], 0);
}

TEST_F(DialogUtilsTest, OptionRecordsResetToTheirDefaults)
{
    dlogPARAMS.width = 5;
    dlogPARAMS.iconID = 3;
    dlogPARAMS.SetOKString("A title longer than thirty-one characters"_p);
    EXPECT_EQ(dlogPARAMS.okString[0], 31);
    dlogPARAMS.Reset();
    EXPECT_EQ(dlogPARAMS.width, 0);
    EXPECT_EQ(dlogPARAMS.iconID, -1);
    EXPECT_EQ(dlogPARAMS.iconCode, mac::FourCC("????"));
    EXPECT_EQ(dlogPARAMS.showCancel, 1);
    EXPECT_EQ(dlogPARAMS.bevelEnds, 1);
    EXPECT_EQ(S(dlogPARAMS.okString), "OK");
    EXPECT_EQ(S(dlogPARAMS.cancelString), "Cancel");
    EXPECT_EQ(dlogPARAMS.thirdString[0], 0);
}

}  // namespace
