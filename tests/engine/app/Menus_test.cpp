#include "engine/app/Menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/ResourceFileFixture.h"
#include "engine/core/Appl.h"
#include "engine/app/Events.h"
#include "engine/app/Prefs.h"
#include "engine/core/ResourceData.h"
#include "platform/AppleEvents.h"
#include "platform/Events.h"
#include "platform/Menus.h"
#include "platform/QuickDraw.h"
#include "platform/Reporter.h"

namespace {

using enginefiletest::ResourceFileTest;

std::string ItemText(mac::MenuRef m, SInt16 item)
{
    Str255 s;
    mac::GetMenuItemText(m, item, s);
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

std::vector<std::string> Items(mac::MenuRef m)
{
    std::vector<std::string> out;
    for (SInt16 i = 1; i <= SInt16(mac::CountMenuItems(m)); ++i) out.push_back(ItemText(m, i));
    return out;
}

mac::EventRecord CommandKey(char c)
{
    mac::EventRecord e{};
    e.what = mac::keyDown;
    e.message = UInt8(c);
    e.modifiers = mac::cmdKey;
    return e;
}

// Leaves the menus, the handler table and the hooks as they were at start.
void ResetShell()
{
    RemoveAppleEvents();
    mac::ResetMenusForTesting();
    mac::SetAEUserInteractionForTesting(-1);
    APPL.initLocalMenus = nullptr;
    APPL.initLocalAppleEvents = nullptr;
    APPL.aeOpenFile = nullptr;
    APPL.aeOpenFilesDone = nullptr;
    APPL.aeGetURL = nullptr;
    APPL.gameWindow = 0;
    quitEVENT = 0;
    prefsEVENT = 0;
    menuBarINIT = 0;
    mainPREFS.SetFullScreen(0);
    dataPARAMS.Reset();
}

// --- Menu bar and the Window menu

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetShell();
        APPL.SetName("Gloamhold 3"_p, ""_p);
    }
    void TearDown() override { ResetShell(); }
};

TEST_F(MenuBarTest, TheApplicationMenuSaysAboutTheGame)
{
    APPL.initLocalMenus = [] { InsertWindowMenu(FreeMenuID()); };
    InitMenuBar(false);

    mac::MenuRef apple = mac::GetMenuHandle(128);
    ASSERT_NE(apple, nullptr);
    Str255 title;
    mac::GetMenuTitle(apple, title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "\x14");
    EXPECT_EQ(Items(apple), std::vector<std::string>{"About Gloamhold 3\xC9"});

    // The hook ran after menu 128 existed.
    EXPECT_EQ(windowMenuID, 129);
    ASSERT_NE(mac::GetMenuHandle(129), nullptr);
    EXPECT_EQ(FreeMenuID(), 130);

    EXPECT_EQ(menuBarINIT, 1);
    EXPECT_EQ(menuBarHeight, 22);
    const mac::Rect screen = (**mac::GetMainDevice()).gdRect;
    EXPECT_EQ(menuBarRECT, (mac::Rect{screen.top, screen.left, SInt16(screen.top + 22), screen.right}));
    EXPECT_TRUE(mac::IsMenuBarVisible());
}

TEST_F(MenuBarTest, TheNameIsNotReadAsMenuNotation)
{
    APPL.SetName("Test (Beta);2/X"_p, ""_p);
    InitMenuBar(false);
    EXPECT_EQ(Items(mac::GetMenuHandle(128)), std::vector<std::string>{"About Test (Beta);2/X\xC9"});
    EXPECT_TRUE(mac::IsMenuItemEnabled(mac::GetMenuHandle(128), 1));
}

TEST_F(MenuBarTest, HidingIsRefusedInGameWindowMode)
{
    InitMenuBar(true);
    EXPECT_FALSE(mac::IsMenuBarVisible());
    HV_ShowMenuBar();
    EXPECT_TRUE(mac::IsMenuBarVisible());

    APPL.gameWindow = 1;
    InitMenuBar(true);
    EXPECT_TRUE(mac::IsMenuBarVisible());
    HV_HideMenuBar();
    HV_HideMenuBar();
    EXPECT_FALSE(mac::IsMenuBarVisible());
}

TEST_F(MenuBarTest, TheWindowMenuHasItsShortcutsAndFollowsTheFullScreenPreference)
{
    for (UInt8 full : {0, 1}) {
        SCOPED_TRACE(int(full));
        mac::ResetMenusForTesting();
        mainPREFS.SetFullScreen(full);
        InsertWindowMenu(131);
        mac::MenuRef w = mac::GetMenuHandle(131);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(windowMenuID, 131);
        Str255 title;
        mac::GetMenuTitle(w, title);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Window");
        EXPECT_EQ(Items(w), (std::vector<std::string>{"Minimize", "Full Screen"}));

        SInt16 cmd = 0, mark = -1;
        mac::GetItemCmd(w, 1, &cmd);
        EXPECT_EQ(cmd, 'M');
        mac::GetItemCmd(w, 2, &cmd);
        EXPECT_EQ(cmd, '\\');
        mac::MenuCommand command = 0;
        mac::GetMenuItemCommandID(w, 1, &command);
        EXPECT_EQ(command, mac::FourCC("mini"));
        mac::GetItemMark(w, 2, &mark);
        EXPECT_EQ(mark, full ? mac::checkMark : mac::noMark);
        mac::GetItemMark(w, 1, &mark);
        EXPECT_EQ(mark, mac::noMark);
    }
}

TEST_F(MenuBarTest, ShortcutsOfTheWindowMenuAnswerOnlyWhileItIsEnabled)
{
    InsertWindowMenu(131);
    mac::MenuRef w = mac::GetMenuHandle(131);
    mac::EventRecord m = CommandKey('m'), full = CommandKey('\\');
    EXPECT_EQ(mac::MenuEvent(&m), (131 << 16) | 1);
    EXPECT_EQ(mac::MenuEvent(&full), (131 << 16) | 2);

    mac::DisableMenuItem(w, 2);
    EXPECT_EQ(mac::MenuEvent(&full), 0);
    mac::DisableMenuItem(w, 0);
    EXPECT_EQ(mac::MenuEvent(&m), 0);
    mac::EnableMenuItem(w, 0);
    EXPECT_EQ(mac::MenuEvent(&m), (131 << 16) | 1);
}

// --- Items by text

TEST(MenuTextTest, FindMenuItemByTextIsExactAndBounded)
{
    mac::ResetMenusForTesting();
    mac::MenuRef m = mac::NewMenu(150, "M"_p);
    mac::AppendMenu(m, "About;Options;about;About;Caf\x8E"_p);

    struct Case {
        const unsigned char* text;
        SInt16 first;
        SInt16 expected;
    };
    const Case cases[] = {
        {"About"_p, 1, 1},
        {"about"_p, 1, 3},       // case counts
        {"About"_p, 2, 4},       // from firstItem on
        {"About"_p, 5, -1},
        {"About"_p, 6, -1},      // past the last item
        {"About"_p, 0, 1},       // before the first: from item 1
        {"Caf\x8E"_p, 1, 5},
        {"Cafe"_p, 1, -1},       // diacritical marks count
        {"Abou"_p, 1, -1},
        {""_p, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(reinterpret_cast<const char*>(c.text + 1), c.text[0]) + " from " +
                     std::to_string(c.first));
        EXPECT_EQ(FindMenuItemByText(m, c.text, c.first), c.expected);
    }
    EXPECT_EQ(FindMenuItemByText(nullptr, "About"_p, 1), -1);

    EXPECT_EQ(CheckMenuItemByText(m, "Options"_p, true, 1), 2);
    SInt16 mark = 0;
    mac::GetItemMark(m, 2, &mark);
    EXPECT_EQ(mark, mac::checkMark);
    EXPECT_EQ(DisableMenuItemByText(m, "about"_p, 1), 3);
    EXPECT_FALSE(mac::IsMenuItemEnabled(m, 3));
    EXPECT_EQ(EnableMenuItemByText(m, "about"_p, 1), 3);
    EXPECT_TRUE(mac::IsMenuItemEnabled(m, 3));
    // Absent text changes nothing.
    EXPECT_EQ(DisableMenuItemByText(m, "Nope"_p, 1), -1);
    for (SInt16 i = 1; i <= 5; ++i) EXPECT_TRUE(mac::IsMenuItemEnabled(m, i));
    mac::ResetMenusForTesting();
}

TEST(MenuTextTest, BuildMenuAlphabeticAndAddMenuItems)
{
    mac::ResetMenusForTesting();
    Array<Str255> names(4);
    const char* texts[] = {"pear", "Apple", "fig", "apple"};
    for (UInt32 i = 0; i < 4; ++i) {
        names[i][0] = UInt8(std::strlen(texts[i]));
        std::memcpy(names[i] + 1, texts[i], names[i][0]);
    }
    mac::MenuRef m = mac::NewMenu(150, "M"_p);
    mac::AppendMenu(m, "Existing"_p);
    BuildMenuAlphabetic(m, names);
    // Case is ignored in the order; equal names keep theirs.
    EXPECT_EQ(Items(m), (std::vector<std::string>{"Existing", "Apple", "apple", "fig", "pear"}));

    mac::MenuRef copy = mac::NewMenu(151, "C"_p);
    mac::AppendMenu(copy, "old"_p);
    AddMenuItems(m, &copy);
    EXPECT_EQ(Items(copy), Items(m));
    mac::ResetMenusForTesting();
}

// --- Menus from resources

class ResourceMenuTest : public ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        mac::ResetMenusForTesting();
        dataPARAMS.Reset();
        menu = mac::NewMenu(160, "Rooms"_p);
        mac::AppendMenu(menu, "Keep"_p);
    }
    void TearDown() override
    {
        mac::ResetMenusForTesting();
        dataPARAMS.Reset();
        ResourceFileTest::TearDown();
    }
    mac::MenuRef menu = nullptr;
    const UInt32 kRoom = mac::FourCC("ROOM");
    const UInt32 kSave = mac::FourCC("SAVE");
};

TEST_F(ResourceMenuTest, AddResourceMenu2SortsKeepsDuplicatesAndMarksUnnamed)
{
    AddRaw(kRoom, 128, "Well", {1});
    AddRaw(kRoom, 129, "attic", {2});
    AddRaw(kRoom, 130, "", {3});
    AddRaw(kRoom, 131, "Cellar;/X", {4});
    AddRaw(kRoom, 132, "Attic", {5});
    AddResourceMenu2(menu, kRoom, false);

    EXPECT_EQ(Items(menu), (std::vector<std::string>{"Keep", "(unnamed resource)", "attic", "Attic", "Cellar;/X", "Well"}));
    EXPECT_FALSE(mac::IsMenuItemEnabled(menu, 2));
    for (SInt16 i = 3; i <= 6; ++i) EXPECT_TRUE(mac::IsMenuItemEnabled(menu, i)) << i;
    SInt16 cmd = -1;
    mac::GetItemCmd(menu, 5, &cmd);
    EXPECT_EQ(cmd, 0) << "names are not menu notation";
}

TEST_F(ResourceMenuTest, AddResourceMenu2WithoutResourcesChangesNothing)
{
    AddResourceMenu2(menu, kRoom, true);
    EXPECT_EQ(Items(menu), std::vector<std::string>{"Keep"});
}

TEST_F(ResourceMenuTest, AddResourceMenu2SearchesTheChainOnlyWhenAskedOnce)
{
    AddRaw(kRoom, 128, "Lower", {1});
    OpenOther();
    AddRaw(kRoom, 200, "Upper", {2});

    AddResourceMenu2(menu, kRoom, false);
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"Keep", "Upper"}));

    dataPARAMS.allFiles = 1;
    AddResourceMenu2(menu, kRoom, false);
    EXPECT_EQ(dataPARAMS.allFiles, 0) << "the option is used once";
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"Keep", "Upper", "Lower", "Upper"}));
}

TEST_F(ResourceMenuTest, AddResourceMenuKeepsFileOrder)
{
    AddRaw(kRoom, 128, "Well", {1});
    AddRaw(kRoom, 129, "(Attic", {2});
    AddResourceMenu(menu, kRoom);
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"Keep", "Well", "(Attic"}));
    EXPECT_TRUE(mac::IsMenuItemEnabled(menu, 3));
}

TEST_F(ResourceMenuTest, MirrorDisablesNamesThatHaveAMirrorAndCountsTheRest)
{
    AddRaw(kRoom, 128, "Well", {1});
    AddRaw(kRoom, 129, "Attic", {2});
    AddRaw(kRoom, 130, "Cellar", {3});
    AddRaw(kSave, 128, "Attic", {9});
    EXPECT_EQ(AddResourceMenu_Mirror(menu, kRoom, kSave), 2);
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"Keep", "Attic", "Cellar", "Well"}));
    EXPECT_FALSE(mac::IsMenuItemEnabled(menu, 2));
    EXPECT_TRUE(mac::IsMenuItemEnabled(menu, 3));
    EXPECT_TRUE(mac::IsMenuItemEnabled(menu, 4));

    // Mirrored onto its own type, every named item is disabled.
    mac::MenuRef self = mac::NewMenu(161, "Self"_p);
    EXPECT_EQ(AddResourceMenu_Mirror(self, kRoom, kRoom), 0);
    EXPECT_EQ(mac::CountMenuItems(self), 3);
}

TEST_F(ResourceMenuTest, MirrorWithoutResourcesAddsNothing)
{
    EXPECT_EQ(AddResourceMenu_Mirror(menu, kRoom, kSave), 0);
    EXPECT_EQ(mac::CountMenuItems(menu), 1);
}

using ResourceMenuDeathTest = ResourceMenuTest;

TEST_F(ResourceMenuDeathTest, MirrorRefusesDuplicateNames)
{
    AddRaw(kRoom, 128, "Attic", {1});
    AddRaw(kRoom, 129, "Well", {2});
    AddRaw(kRoom, 130, "attic", {3});
    EXPECT_EXIT(AddResourceMenu_Mirror(menu, kRoom, kSave), ::testing::ExitedWithCode(1),
                "A duplicate resource has been encountered!");
}

// --- Apple events

struct HookLog {
    std::vector<std::string> opened;
    int openDone = 0;
    std::vector<std::string> urls;
    SInt16 openResult = 0;
    int systemCalls = 0;
    SInt32 systemRefcon = 0;
};
HookLog hookLog;

SInt16 OpenFileHook(mac::FSSpec* spec)
{
    hookLog.opened.emplace_back(reinterpret_cast<const char*>(spec->name + 1), spec->name[0]);
    return hookLog.openResult;
}

OSErr SystemHandler(const mac::AppleEvent*, mac::AppleEvent*, SInt32 refcon)
{
    ++hookLog.systemCalls;
    hookLog.systemRefcon = refcon;
    return 33;
}

class AppleEventHandlersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetShell();
        mac::ReporterReset();
        hookLog = HookLog{};
    }
    void TearDown() override
    {
        ResetShell();
        for (auto [cls, id] : kAll) {
            mac::AEEventHandlerUPP h = nullptr;
            while (mac::AEGetEventHandler(cls, id, &h, nullptr, false) == mac::noErr)
                mac::AERemoveEventHandler(cls, id, h, false);
        }
    }

    // Sends an event straight to the installed handler.
    static OSErr Send(mac::AEEventClass cls, mac::AEEventID id, const mac::AEDesc* direct = nullptr)
    {
        mac::AppleEvent event, reply;
        mac::AECreateAppleEvent(cls, id, nullptr, mac::kAutoGenerateReturnID, mac::kAnyTransactionID, &event);
        mac::AEInitializeDesc(&reply);
        if (direct) mac::AEPutParamDesc(&event, mac::keyDirectObject, direct);
        OSErr err = mac::AEDispatchAppleEvent(&event, &reply);
        mac::AEDisposeDesc(&event);
        return err;
    }

    static constexpr std::pair<mac::AEEventClass, mac::AEEventID> kAll[] = {
        {mac::kCoreEventClass, mac::kAEOpenApplication}, {mac::kCoreEventClass, mac::kAEOpenDocuments},
        {mac::kCoreEventClass, mac::kAEPrintDocuments},  {mac::kCoreEventClass, mac::kAEQuitApplication},
        {mac::kCoreEventClass, mac::kAEShowPreferences}, {mac::kInternetEventClass, mac::kAEGetURL},
        {mac::FourCC("Simp"), mac::FourCC("SIMP")},
    };
};

TEST_F(AppleEventHandlersTest, QuitAndPreferencesSetTheirFlags)
{
    InitAppleEvents();
    EXPECT_NE(gAEIdleUPP, nullptr);
    EXPECT_EQ(Send(mac::kCoreEventClass, mac::kAEQuitApplication), 0);
    EXPECT_EQ(quitEVENT, 1);
    EXPECT_EQ(prefsEVENT, 0);
    EXPECT_EQ(Send(mac::kCoreEventClass, mac::kAEShowPreferences), 0);
    EXPECT_EQ(prefsEVENT, 1);
    EXPECT_EQ(Send(mac::kCoreEventClass, mac::kAEOpenApplication), 0);
    EXPECT_EQ(Send(mac::kCoreEventClass, mac::kAEPrintDocuments), mac::errAEEventNotHandled);
}

TEST_F(AppleEventHandlersTest, EveryHandlerPassesTheEventToTheOneItReplaced)
{
    for (auto [cls, id] : kAll) mac::AEInstallEventHandler(cls, id, SystemHandler, 77, false);
    APPL.aeOpenFile = OpenFileHook;
    InitAppleEvents();
    InitAppleEvents();  // a second installation must not chain the engine to itself

    mac::AEDescList empty;
    mac::AECreateList(nullptr, 0, false, &empty);
    int expected = 0;
    for (auto [cls, id] : kAll) {
        SCOPED_TRACE((std::string{char(id >> 24), char(id >> 16), char(id >> 8), char(id)}));
        mac::AEEventHandlerUPP installed = nullptr;
        mac::AEGetEventHandler(cls, id, &installed, nullptr, false);
        EXPECT_NE(installed, &SystemHandler) << "the engine's handler is in place";
        EXPECT_EQ(Send(cls, id, &empty), 33);
        EXPECT_EQ(hookLog.systemCalls, ++expected);
        EXPECT_EQ(hookLog.systemRefcon, 77);
    }
    mac::AEDisposeDesc(&empty);
    EXPECT_EQ(quitEVENT, 1);

    // Taking the engine's handlers out puts the replaced ones back.
    RemoveAppleEvents();
    for (auto [cls, id] : kAll) {
        mac::AEEventHandlerUPP h = nullptr;
        SInt32 refcon = 0;
        ASSERT_EQ(mac::AEGetEventHandler(cls, id, &h, &refcon, false), mac::noErr);
        EXPECT_EQ(h, &SystemHandler);
        EXPECT_EQ(refcon, 77);
    }
}

TEST_F(AppleEventHandlersTest, WithoutTheOpenFileHookTheSystemsOpenDocumentsHandlingStays)
{
    mac::AEEventHandlerUPP h = nullptr;
    InitAppleEvents();
    EXPECT_EQ(mac::AEGetEventHandler(mac::kCoreEventClass, mac::kAEOpenDocuments, &h, nullptr, false),
              mac::errAEHandlerNotFound);
    RemoveAppleEvents();

    mac::AEInstallEventHandler(mac::kCoreEventClass, mac::kAEOpenDocuments, SystemHandler, 5, false);
    InitAppleEvents();
    ASSERT_EQ(mac::AEGetEventHandler(mac::kCoreEventClass, mac::kAEOpenDocuments, &h, nullptr, false), mac::noErr);
    EXPECT_EQ(h, &SystemHandler);
}

TEST_F(AppleEventHandlersTest, OpenDocumentsOpensEachFileSpecThenSaysDone)
{
    APPL.aeOpenFile = OpenFileHook;
    APPL.aeOpenFilesDone = [] { ++hookLog.openDone; };
    InitAppleEvents();

    filetest::TempFolder folder;
    filetest::WritePosix(folder / "b.map", std::string("b"));
    filetest::WritePosix(folder / "a.map", std::string("a"));
    mac::AEDescList docs;
    mac::AECreateList(nullptr, 0, false, &docs);
    for (const char* name : {"b.map", "a.map"}) {
        mac::FSSpec spec;
        ASSERT_EQ(mac::PathToFSSpec((folder / name).c_str(), &spec), mac::noErr);
        mac::AEPutPtr(&docs, 0, mac::typeFSS, &spec, sizeof spec);
    }
    mac::AEPutPtr(&docs, 0, mac::typeSInt32, "\0\0\0\1", 4);  // not a file: skipped
    EXPECT_EQ(Send(mac::kCoreEventClass, mac::kAEOpenDocuments, &docs), 0);
    EXPECT_EQ(hookLog.opened, (std::vector<std::string>{"b.map", "a.map"}));
    EXPECT_EQ(hookLog.openDone, 1);

    hookLog.openResult = 1;
    EXPECT_EXIT(Send(mac::kCoreEventClass, mac::kAEOpenDocuments, &docs), ::testing::ExitedWithCode(1),
                "Error opening file.");
    mac::AEDisposeDesc(&docs);

    // An event without a direct object is a programming error.
    EXPECT_EXIT(Send(mac::kCoreEventClass, mac::kAEOpenDocuments), ::testing::ExitedWithCode(1),
                "\\(-1701\\)  AEGetParamDesc\\(\\) failed.");
}

TEST_F(AppleEventHandlersTest, GetURLTakesAStringOrAListAndCutsOverlongURLs)
{
    APPL.aeGetURL = [](char* url) { hookLog.urls.emplace_back(url); };
    InitAppleEvents();

    mac::AEDesc one;
    mac::AECreateDesc(mac::typeChar, "http://example.org/a", 20, &one);
    EXPECT_EQ(Send(mac::kInternetEventClass, mac::kAEGetURL, &one), 0);
    EXPECT_EQ(hookLog.urls, std::vector<std::string>{"http://example.org/a"});
    mac::AEDisposeDesc(&one);

    hookLog.urls.clear();
    const std::string longURL = "http://example.org/" + std::string(1500, 'x');
    const std::string exact(kGetURLBufferSize - 1, 'e');
    mac::AEDescList list;
    mac::AECreateList(nullptr, 0, false, &list);
    mac::AEPutPtr(&list, 0, mac::typeChar, longURL.data(), mac::Size(longURL.size()));
    mac::AEPutPtr(&list, 0, mac::typeChar, exact.data(), mac::Size(exact.size()));
    mac::AEPutPtr(&list, 0, mac::typeChar, "b", 1);
    EXPECT_EQ(Send(mac::kInternetEventClass, mac::kAEGetURL, &list), 0);
    mac::AEDisposeDesc(&list);

    ASSERT_EQ(hookLog.urls.size(), 3u);
    EXPECT_EQ(hookLog.urls[0], longURL.substr(0, kGetURLBufferSize - 1));
    EXPECT_EQ(hookLog.urls[1], exact);
    EXPECT_EQ(hookLog.urls[2], "b") << "a shorter URL is terminated after its own length";
}

TEST_F(AppleEventHandlersTest, TheSimpleEventShowsANoticeOnlyWhenTheUserCanBeAsked)
{
    InitAppleEvents();
    mac::SetAEUserInteractionForTesting(0);
    EXPECT_EQ(Send(mac::FourCC("Simp"), mac::FourCC("SIMP")), 0);
    EXPECT_EQ(mac::ReporterCount(), 0);

    mac::SetAEUserInteractionForTesting(1);
    EXPECT_EQ(Send(mac::FourCC("Simp"), mac::FourCC("SIMP")), 0);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(mac::ReporterRecent(0)->kind, mac::ReportKind::kAlert);
}

TEST_F(AppleEventHandlersTest, TheIdleProcedureNeverAbortsAndSleepsNotOnNullEvents)
{
    mac::EventRecord e{};
    SInt32 sleep = 30;
    e.what = mac::keyDown;
    EXPECT_FALSE(idleProc(&e, &sleep, nullptr));
    EXPECT_EQ(sleep, 30);
    e.what = mac::nullEvent;
    EXPECT_FALSE(idleProc(&e, &sleep, nullptr));
    EXPECT_EQ(sleep, 0);
}

TEST_F(AppleEventHandlersTest, AQuitRequestTravelsTheEventQueueToQuitEvent)
{
    InitAppleEvents();
    mac::ResetEventsForTesting();
    mac::FlushPendingAppleEvents();
    ASSERT_EQ(mac::QueueQuitEvent(), mac::noErr);
    mac::EventRecord e{};
    ASSERT_TRUE(mac::GetNextEvent(mac::highLevelEventMask, &e));
    EXPECT_EQ(mac::AEProcessAppleEvent(&e), mac::noErr);
    EXPECT_EQ(quitEVENT, 1);
}

}  // namespace
