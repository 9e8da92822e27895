#include "platform/Menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/AppleEvents.h"
#include "platform/Events.h"

namespace {

std::string ItemText(mac::MenuRef m, SInt16 item)
{
    Str255 s;
    mac::GetMenuItemText(m, item, s);
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

mac::EventRecord Key(char c, UInt16 modifiers, UInt16 what = mac::keyDown)
{
    mac::EventRecord e{};
    e.what = what;
    e.message = UInt8(c);
    e.modifiers = modifiers;
    return e;
}

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { mac::ResetMenusForTesting(); }
    void TearDown() override { mac::ResetMenusForTesting(); }
};

TEST_F(MenusTest, AppendReadsTheItemNotation)
{
    struct Case {
        const char* data;
        const char* text;
        bool enabled;
        SInt16 cmd;
        SInt16 mark;
    };
    const Case cases[] = {
        {"Minimize/M", "Minimize", true, 'M', 0},
        {"Full Screen/\\", "Full Screen", true, '\\', 0},
        {"(Greyed", "Greyed", false, 0, 0},
        {"Marked!\x12", "Marked", true, 0, mac::checkMark},
        {"Bold<B", "Bold", true, 0, 0},
        {"-", "-", false, 0, 0},
        {"Trailing/", "Trailing", true, 0, 0},  // a lone '/' at the end is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        mac::MenuRef m = mac::NewMenu(200, "M"_p);
        Str255 data;
        data[0] = UInt8(std::strlen(c.data));
        std::memcpy(data + 1, c.data, data[0]);
        mac::AppendMenu(m, data);
        ASSERT_EQ(mac::CountMenuItems(m), 1);
        EXPECT_EQ(ItemText(m, 1), c.text);
        EXPECT_EQ(bool(mac::IsMenuItemEnabled(m, 1)), c.enabled);
        SInt16 cmd = -1, mark = -1;
        mac::GetItemCmd(m, 1, &cmd);
        mac::GetItemMark(m, 1, &mark);
        EXPECT_EQ(cmd, c.cmd);
        EXPECT_EQ(mark, c.mark);
        mac::DisposeMenu(m);
    }
}

TEST_F(MenusTest, SeparatorsMakeSeveralItemsAndLiteralCallsKeepMetacharacters)
{
    mac::MenuRef m = mac::NewMenu(200, "M"_p);
    mac::AppendMenu(m, "One;Two\rThree"_p);
    ASSERT_EQ(mac::CountMenuItems(m), 3);
    EXPECT_EQ(ItemText(m, 3), "Three");

    mac::InsertMenuItem(m, "First"_p, 0);
    mac::InsertMenuItem(m, "Last"_p, 99);
    mac::InsertMenuItemText(m, "A/B (c);d"_p, 2);
    ASSERT_EQ(mac::CountMenuItems(m), 6);
    EXPECT_EQ(ItemText(m, 1), "First");
    EXPECT_EQ(ItemText(m, 3), "A/B (c);d");
    EXPECT_EQ(ItemText(m, 6), "Last");

    mac::SetMenuItemText(m, 2, "(x/Y"_p);
    EXPECT_EQ(ItemText(m, 2), "(x/Y");
    SInt16 cmd = -1;
    mac::GetItemCmd(m, 2, &cmd);
    EXPECT_EQ(cmd, 0);

    mac::DeleteMenuItem(m, 1);
    mac::DeleteMenuItem(m, 40);  // no such item: nothing
    EXPECT_EQ(mac::CountMenuItems(m), 5);
    EXPECT_EQ(ItemText(m, 0), "");
    EXPECT_EQ(ItemText(m, 6), "");
}

TEST_F(MenusTest, ItemZeroIsTheWholeMenu)
{
    mac::MenuRef m = mac::NewMenu(200, "M"_p);
    mac::AppendMenu(m, "A"_p);
    mac::DisableMenuItem(m, 0);
    EXPECT_FALSE(mac::IsMenuItemEnabled(m, 0));
    EXPECT_TRUE(mac::IsMenuItemEnabled(m, 1));
    mac::EnableMenuItem(m, 0);
    EXPECT_TRUE(mac::IsMenuItemEnabled(m, 0));
    EXPECT_FALSE(mac::IsMenuItemEnabled(m, 2));
}

TEST_F(MenusTest, TheBarKeepsOrderAndOneMenuPerID)
{
    mac::MenuRef a = mac::NewMenu(128, "A"_p);
    mac::MenuRef b = mac::NewMenu(129, "B"_p);
    mac::MenuRef c = mac::NewMenu(130, "C"_p);
    mac::MenuRef twin = mac::NewMenu(129, "Twin"_p);
    mac::InsertMenu(a, 0);
    mac::InsertMenu(b, 0);
    mac::InsertMenu(c, 129);  // before B
    mac::InsertMenu(twin, 0);  // ID already in the bar
    EXPECT_EQ(mac::GetMenuHandle(129), b);
    EXPECT_EQ(mac::GetMenuHandle(130), c);

    mac::AppendMenu(b, "B1/K"_p);
    mac::AppendMenu(c, "C1/K"_p);
    // C stands before B, so its equivalent answers first.
    mac::EventRecord e = Key('k', mac::cmdKey);
    EXPECT_EQ(mac::MenuEvent(&e), (130 << 16) | 1);

    mac::DeleteMenu(130);
    EXPECT_EQ(mac::GetMenuHandle(130), nullptr);
    EXPECT_EQ(mac::MenuEvent(&e), (129 << 16) | 1);
    EXPECT_EQ(mac::HilitedMenu(), 129);
    mac::DisposeMenu(c);
    mac::DisposeMenu(twin);
}

// Command-Q is the application menu's Quit: it sends the quit Apple event
// (the close box's), unless a menu of the bar takes that key; other
// modifiers or keys send nothing.
TEST_F(MenusTest, CommandQSendsTheQuitEventUnlessAMenuTakesIt)
{
    mac::FlushPendingAppleEvents();
    const struct {
        mac::EventRecord e;
        int pending;
    } cases[] = {
        {Key('q', mac::cmdKey), 1},
        {Key('Q', mac::cmdKey, mac::autoKey), 1},
        {Key('q', 0), 0},
        {Key('q', mac::cmdKey | mac::shiftKey), 0},
        {Key('w', mac::cmdKey), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.e.message));
        EXPECT_EQ(mac::MenuEvent(&c.e), 0);
        EXPECT_EQ(mac::PendingAppleEvents(), c.pending);
        mac::EventRecord queued{};
        if (c.pending) {
            ASSERT_TRUE(mac::GetNextEvent(mac::highLevelEventMask, &queued));
            EXPECT_EQ(queued.message, mac::kCoreEventClass);
            EXPECT_EQ((UInt32(UInt16(queued.where.v)) << 16) | UInt16(queued.where.h), mac::kAEQuitApplication);
        }
        mac::FlushPendingAppleEvents();
    }

    mac::MenuRef m = mac::NewMenu(129, "File"_p);
    mac::InsertMenu(m, 0);
    mac::AppendMenu(m, "Quit/Q"_p);
    mac::EventRecord e = Key('q', mac::cmdKey);
    EXPECT_EQ(mac::MenuEvent(&e), (129 << 16) | 1);
    EXPECT_EQ(mac::PendingAppleEvents(), 0);
    mac::DeleteMenu(129);
    mac::DisposeMenu(m);
}

TEST_F(MenusTest, MenuEventFindsOnlyEnabledCommandEquivalents)
{
    mac::MenuRef m = mac::NewMenu(131, "Window"_p);
    mac::InsertMenu(m, 0);
    mac::AppendMenu(m, "Minimize/M;Full Screen/\\;Shifted/S;Off/O"_p);
    mac::SetMenuItemModifiers(m, 3, mac::kMenuShiftModifier);
    mac::DisableMenuItem(m, 4);

    struct Case {
        mac::EventRecord e;
        SInt32 expected;
    };
    const Case cases[] = {
        {Key('m', mac::cmdKey), (131 << 16) | 1},
        {Key('M', mac::cmdKey, mac::autoKey), (131 << 16) | 1},
        {Key('\\', mac::cmdKey), (131 << 16) | 2},
        {Key('m', 0), 0},                                 // no Command
        {Key('m', mac::cmdKey, mac::keyUp), 0},           // not a press
        {Key('m', mac::cmdKey | mac::shiftKey), 0},        // modifiers differ
        {Key('s', mac::cmdKey), 0},                        // Shift wanted
        {Key('S', mac::cmdKey | mac::shiftKey), (131 << 16) | 3},
        {Key('o', mac::cmdKey), 0},                        // disabled item
        {Key('x', mac::cmdKey), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.e.message));
        EXPECT_EQ(mac::MenuEvent(&c.e), c.expected);
    }

    mac::DisableMenuItem(m, 0);
    mac::EventRecord e = Key('m', mac::cmdKey);
    EXPECT_EQ(mac::MenuEvent(&e), 0);  // disabled menu
    mac::EnableMenuItem(m, 0);
    mac::DeleteMenu(131);
    EXPECT_EQ(mac::MenuEvent(&e), 0);  // not in the bar
    EXPECT_EQ(mac::MenuEvent(nullptr), 0);
    EXPECT_EQ(mac::MenuSelect(Point{5, 5}), 0);
}

TEST_F(MenusTest, CommandIDsFindAndSwitchItems)
{
    mac::MenuRef m = mac::NewMenu(140, "M"_p);
    mac::InsertMenu(m, 0);
    mac::AppendMenu(m, "A;B;C"_p);
    mac::SetMenuItemCommandID(m, 2, mac::FourCC("mini"));
    mac::SetMenuItemCommandID(m, 3, mac::FourCC("mini"));

    mac::MenuRef found = nullptr;
    SInt16 index = 0;
    ASSERT_EQ(mac::GetIndMenuItemWithCommandID(nullptr, mac::FourCC("mini"), 2, &found, &index), mac::noErr);
    EXPECT_EQ(found, m);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(mac::GetIndMenuItemWithCommandID(m, mac::FourCC("mini"), 3, &found, &index), mac::errMenuItemNotFound);
    EXPECT_EQ(mac::GetIndMenuItemWithCommandID(m, mac::FourCC("none"), 1, &found, &index), mac::errMenuItemNotFound);

    mac::DisableMenuCommand(m, mac::FourCC("mini"));
    EXPECT_FALSE(mac::IsMenuItemEnabled(m, 2));
    EXPECT_TRUE(mac::IsMenuItemEnabled(m, 3));
    mac::EnableMenuCommand(nullptr, mac::FourCC("mini"));
    EXPECT_TRUE(mac::IsMenuItemEnabled(m, 2));
    EXPECT_EQ(mac::SetMenuItemCommandID(m, 9, 1), mac::paramErr);
}

TEST_F(MenusTest, TheBarIsHiddenAndShownButNeverChangesHeight)
{
    EXPECT_TRUE(mac::IsMenuBarVisible());
    mac::HideMenuBar();
    EXPECT_FALSE(mac::IsMenuBarVisible());
    EXPECT_EQ(mac::GetMBarHeight(), 22);
    mac::ShowMenuBar();
    EXPECT_TRUE(mac::IsMenuBarVisible());
}

}  // namespace
