// The nib reader: the text form, its refusals, and the engine's own nib.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Controls.h"
#include "platform/Nibs.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace mac;

using filetest::SourceNibFolder;

OSStatus BuildNib(const std::string& text, WindowRef* window)
{
    return CreateWindowFromNibText(text.data(), text.size(), window);
}

class NibsTest : public ::testing::Test {
protected:
    void SetUp() override { SetDialogDisplay(DialogDisplay::kHeadless); }
    void TearDown() override
    {
        DisposeWindow(window);
        SetDialogDisplay(DialogDisplay::kAuto);
    }
    WindowRef window = nullptr;
};

TEST_F(NibsTest, ReadsAWindowWithItsControls)
{
    const std::string text =
        "# a comment\n"
        "window \"Test\"\n"
        "class sheet\n"
        "size 300 120\n"
        "title \"A \\\"quoted\\\" title\"\n"
        "control pane\n"
        "  bounds 0 0 100 300\n"
        "  id \"tabs\" 1\n"
        "control edit\n"
        "  bounds 10 10 26 200\n"
        "  text \"caf\xC3\xA9\"   # UTF-8 in the file, Mac Roman in the control\n"
        "  command \"inpu\"\n"
        "  parent 1\n"
        "  focus\n"
        "control push\n"
        "  bounds 90 220 110 290\n"
        "  title \"OK\"\n"
        "  command \"ok  \"\n"
        "  default\n"
        "  disabled\n";
    ASSERT_EQ(BuildNib(text, &window), noErr) << NibLastError();
    EXPECT_EQ(GetWindowClass(window), kSheetWindowClass);
    EXPECT_FALSE(IsWindowVisible(window));
    Str255 title;
    GetWTitle(window, title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "A \"quoted\" title");
    Rect port = GetWindowPort(window)->portRect;
    EXPECT_EQ(port.right, 300);
    EXPECT_EQ(port.bottom, 120);

    ControlRef root = GetRootControl(window);
    ASSERT_EQ(CountSubControls(root), 2);  // the field sits in the pane
    ControlRef pane = nullptr, field = nullptr, ok = nullptr;
    GetIndexedSubControl(root, 1, &pane);
    GetIndexedSubControl(root, 2, &ok);
    GetIndexedSubControl(pane, 1, &field);
    ControlID id{};
    GetControlID(pane, &id);
    EXPECT_EQ(id.signature, FourCC("tabs"));
    EXPECT_EQ(id.id, 1);
    char buffer[16];
    Size size = 0;
    GetControlData(field, 0, kControlEditTextTextTag, sizeof buffer, buffer, &size);
    EXPECT_EQ(std::string(buffer, size_t(size)), "caf\x8E");
    ControlRef focus = nullptr;
    GetKeyboardFocus(window, &focus);
    EXPECT_EQ(focus, field);
    ControlRef defaultButton = nullptr;
    GetWindowDefaultButton(window, &defaultButton);
    EXPECT_EQ(defaultButton, ok);
    EXPECT_EQ(GetControlHilite(ok), kControlInactivePart);
}

TEST_F(NibsTest, RefusesBadDescriptionsNamingTheLine)
{
    const std::string head = "window \"W\"\nsize 100 50\n";
    struct Case {
        std::string text;
        const char* line;
    } cases[] = {
        {"window \"W\"\n", "the window has no size"},
        {"size 0 50\n", "line 1"},
        {"size 100 50\ncolour red\n", "line 2"},
        {head + "control knob\n", "line 3"},
        {head + "control push\n", "the control has no bounds"},
        {head + "control push\nbounds 10 10 5 20\n", "line 4"},
        {head + "control push\nbounds 0 0 20 70\ncommand \"ok\"\n", "line 5"},
        {head + "control push\nbounds 0 0 20 70\ntitle \"open\n", "unterminated"},
        {head + "control push\nbounds 0 0 20 70\nparent 1\n", "line 5"},
        {head + "control push\nbounds 0 0 20 70\nvalue 99999999999\n", "line 5"},
        {head + "control push\nbounds 0 0 20 70\ndefault now\n", "line 5"},
        {head + "control static\nbounds 0 0 20 70\ntext \"" + std::string(256, 'x') + "\"\n", "line 5"},
    };
    for (const Case& c : cases) {
        WindowRef w = nullptr;
        EXPECT_EQ(BuildNib(c.text, &w), nibParseErr) << c.text;
        EXPECT_EQ(w, nullptr);
        EXPECT_NE(std::string(NibLastError()).find(c.line), std::string::npos) << c.text << ": " << NibLastError();
    }
}

TEST_F(NibsTest, FindsNibsInTheNibFolder)
{
    IBNibRef nib = nullptr;
    SetNibFolder("/nonexistent");
    EXPECT_EQ(CreateNibReference("HV Engine", &nib), kIBCarbonRuntimeCantFindNibFile);
    SetNibFolder(SourceNibFolder().c_str());
    EXPECT_EQ(CreateNibReference("../nibs", &nib), paramErr);
    ASSERT_EQ(CreateNibReference("HV Engine", &nib), noErr);
    EXPECT_EQ(CreateWindowFromNib(nib, "No Such Window", &window), kIBCarbonRuntimeCantFindObject);
    DisposeNibReference(nib);
    // Every window of the engine's and the game's nibs builds, with the
    // controls the code looks for.
    struct Want {
        const char* nib;
        const char* window;
        char command[5];
    } wants[] = {
        {"HV Engine", "Password", "pass"},          {"HV Engine", "Password", "text"},
        {"HV Engine", "Password", "ok  "},          {"HV Engine", "Password Wrong", "text"},
        {"HV Engine", "Scale Image", "ok  "},       {"HV Engine", "Progress", "icon"},
        {"HV Engine", "Progress", "txt1"},          {"HV Engine", "Progress", "prog"},
        {"HV Engine", "Main Prefs", "graf"},        {"HV Engine", "Main Prefs", "full"},
        {"HV Engine", "Main Prefs", "audi"},        {"HV Engine", "Audio Settings", "svol"},
        {"HV Engine", "Audio Settings", "chan"},    {"HV Engine", "Audio Settings", "mprc"},
        {"HV Engine", "Online Settings", "icon"},   {"HV Engine", "Online Settings", "ok  "},
        {"Main", "About", "vers"},                  {"Main", "Game Prefs", "skip"},
        {"Main", "Levels", "levl"},                 {"Main", "Levels", "cust"},
        {"Main", "Levels", "ok  "}};
    for (const Want& want : wants) {
        ASSERT_EQ(CreateNibReference(want.nib, &nib), noErr) << want.nib;
        WindowRef w = nullptr;
        ASSERT_EQ(CreateWindowFromNib(nib, want.window, &w), noErr) << want.window << ": " << NibLastError();
        bool found = false;
        ControlRef root = GetRootControl(w);
        for (UInt16 i = 1; i <= CountSubControls(root); ++i) {
            ControlRef c = nullptr;
            UInt32 command = 0;
            GetIndexedSubControl(root, i, &c);
            GetControlCommandID(c, &command);
            found = found || command == FourCC(want.command);
        }
        EXPECT_TRUE(found) << want.window << " " << want.command;
        DisposeWindow(w);
        DisposeNibReference(nib);
    }
    SetNibFolder("");
}

}  // namespace
