// The room chooser in a real window, clicked by a script: the custom rooms
// listed across files, the radio buttons switching the pop-up, what OK and
// Cancel change, and the stray items of the custom levels folder passed over.
#include "game/rooms/RoomChooser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/GameWindow.h"
#include "engine/app/Menus.h"
#include "engine/app/NibDialogs.h"
#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Menus.h"
#include "platform/Nibs.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "game/rooms/RoomEntry.h"
#include "tests/engine/DialogScript.h"
#include "tests/game/RoomFiles.h"
#include "tests/engine/GameWindowFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using dialogscript::ClickTitled;
using dialogscript::Do;
using dialogscript::script;
using filetest::P;
using filetest::Text;
using Names = std::vector<std::string>;

constexpr UInt32 kPopupCommand = mac::FourCC("levl");
constexpr const char* kVisitedRadio = "Rooms visited at this skill";
constexpr const char* kCustomRadio = "Rooms of the custom levels files";

Names ChooserItems(mac::MenuRef menu)
{
    Names out;
    for (UInt16 i = 1; i <= mac::CountMenuItems(menu); ++i) {
        Str255 text;
        mac::GetMenuItemText(menu, SInt16(i), text);
        out.push_back(Text(text));
    }
    return out;
}

Names Entries(Array<Str255>& list)
{
    Names out;
    for (UInt32 i = 0; i < list.Size(); ++i) out.push_back(Text(list[i]));
    return out;
}

// What the pop-up shows at one moment of the script.
struct PopupView {
    Names items;
    SInt32 value = -1;
};

PopupView ViewPopup()
{
    return {ChooserItems(GetControlPopupMenuHandle_(gotoVars.popup)), mac::GetControl32BitValue(gotoVars.popup)};
}

// A scripted "Levels" dialog on the offscreen display, over a hero who has
// visited three rooms at his skill, with a custom levels folder of the
// test's own (empty until a test fills it) and a room left behind: "Old
// Room", pending exit 2049.
class RoomChooserTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        mac::ResetControlsForTesting();
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        savedNibFolder = mac::GetNibFolder();
        mac::SetNibFolder(filetest::SourceNibFolder().c_str());
        mac::SetDialogDisplay(mac::DialogDisplay::kShown);
        script.clear();
        mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), 0.05, 0.05, dialogscript::RunNextAction, nullptr,
                                   &scriptTimer);

        savedFold = levelsFOLD;
        savedFile = levelsFILE;
        savedInfo = heroFILE.info;
        savedHelp = helpSYST;
        helpSYST.StartTraining();
        helpSYST.active = 0;
        std::memcpy(savedRoomName, mainLEVEL.name, sizeof savedRoomName);

        // A hero of his own: progress with three rooms visited at his skill.
        heroFILE.heroData.CopyTo(&savedHeroData);
        savedNoSave = heroFILE.noSave;
        heroFILE.heroData.DeleteChildren();
        heroFILE.noSave = 0;
        for (const char* room : {"Attic", "Hall B", "Crypt"}) heroFILE.SaveLevelName(P(room));
        heroFILE.info.exitCode = 2049;
        std::memcpy(mainLEVEL.name, "\x08Old Room", 9);
        ASSERT_EQ(mac::PathToFSSpec(folder.path().c_str(), &levelsFOLD.spec), mac::noErr);
        levelsFOLD.GetInfo();
        levelsFILE.Init();
        dirID = filetest::DirIDOf(folder.path());
    }
    void TearDown() override
    {
        mac::RemoveEventLoopTimer(scriptTimer);
        script.clear();
        if (levelsFILE.open) CloseFile(&levelsFILE);
        levelsFOLD = savedFold;
        levelsFILE = savedFile;
        heroFILE.info = savedInfo;
        helpSYST = savedHelp;
        std::memcpy(mainLEVEL.name, savedRoomName, sizeof savedRoomName);
        savedHeroData.CopyTo(&heroFILE.heroData);
        heroFILE.noSave = savedNoSave;
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        mac::SetNibFolder(savedNibFolder.c_str());
        mac::ReporterSetEcho(true);
        EnableAllEvents();
        GameWindowTest::TearDown();
    }

    // What a file's "Options" record is: as the level editor writes it,
    // missing, or present but empty (unreadable, as missing).
    enum class Options { kWritten, kMissing, kEmpty };
    // A file of the folder with 'levl' records of those names (an empty
    // name: an unnamed record); the dialog reads only the names.
    void MakeFile(const std::string& name, const Names& rooms, OSType type = mac::FourCC("CUST"),
                  Options options = Options::kWritten)
    {
        FileClass f;
        ASSERT_EQ(CreateFile(&f, P(name), mac::FourCC("GH3E"), type, 0, dirID, 0), mac::noErr);
        ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
        if (options == Options::kWritten) AddLevelsOptions("key");
        if (options == Options::kEmpty) mac::AddResource(mac::NewHandle(0), mac::FourCC("data"), 128, "Options"_p);
        SInt16 id = 200;
        for (const std::string& room : rooms) {
            const UInt8 bytes[4] = {1, 2, 3, 4};
            mac::Handle h = nullptr;
            ASSERT_EQ(mac::PtrToHand(bytes, &h, 4), mac::noErr);
            mac::AddResource(h, kRoomRecordType, id++, P(room));
        }
        ASSERT_EQ(CloseFile(&f), mac::noErr);
    }
    // A custom levels file by type and creator whose resource fork is not a
    // resource file.
    void MakeDamagedFile(const std::string& name)
    {
        FileClass f;
        ASSERT_EQ(CreateFile(&f, P(name), mac::FourCC("GH3E"), mac::FourCC("CUST"), 0, dirID, 0), mac::noErr);
        SInt16 ref = 0;
        ASSERT_EQ(mac::FSpOpenRF(&f.spec, mac::fsWrPerm, &ref), mac::noErr);
        const std::vector<UInt8> junk(300, 0x5A);
        SInt32 count = SInt32(junk.size());
        ASSERT_EQ(mac::FSWrite(ref, &count, junk.data()), mac::noErr);
        ASSERT_EQ(mac::FSClose(ref), mac::noErr);
    }
    // The stray items a player's folder may hold: a link to nowhere, a file
    // of another type, a custom file whose fork is damaged, one without
    // rooms and one whose only room has no name.
    void MakeStrayItems()
    {
        ASSERT_EQ(symlink((folder.path() + "/Broken link").c_str(), (folder.path() + "/A link").c_str()), 0);
        MakeFile("B notes", {"Notes Room"}, mac::FourCC("TEXT"));
        MakeDamagedFile("C damaged");
        MakeFile("D empty", {});
        MakeFile("E unnamed", {""});
    }

    std::string savedNibFolder;
    mac::EventLoopTimerRef scriptTimer = nullptr;
    filetest::TempFolder folder;
    SInt32 dirID = 0;
    FileClass savedFold, savedFile;
    HeroInfo savedInfo{};
    PlistTag savedHeroData;
    UInt8 savedNoSave = 0;
    HelpSystem savedHelp{};
    Str31 savedRoomName{};
};

// The custom rooms come in one alphabetical list across the files, a name in
// two files twice, a name with menu metacharacters whole; the visited rooms
// (with the first room, always visited) are the pop-up's first list.
TEST_F(RoomChooserTest, CustomRoomsAreSortedAcrossFilesWithDuplicatesKept)
{
    MakeFile("First", {"Zeta", "Hall B", "Cave; Part (2)"});
    MakeFile("Second", {"alpha", "Hall B", "Moat"});
    PopupView visited, custom;
    Do([&] { visited = ViewPopup(); });
    ClickTitled(kCustomRadio);
    dialogscript::WaitFor([] { return GetControlPopupMenuHandle_(gotoVars.popup) == gotoVars.customMenu; });
    Do([&] { custom = ViewPopup(); });
    dialogscript::Click(kDialogOK);

    Str255 name{};
    EXPECT_EQ(GoToLevelDialog(name), 1);
    EXPECT_EQ(visited.items, (Names{"Ante Room ll", "Attic", "Crypt", "Hall B"}));
    EXPECT_EQ(visited.value, 1);
    EXPECT_EQ(custom.items, (Names{"alpha", "Cave; Part (2)", "Hall B", "Hall B", "Moat", "Zeta"}));
    EXPECT_EQ(custom.value, 1);
    EXPECT_EQ(Text(name), "alpha");
    EXPECT_FALSE(levelsFILE.open);
    EXPECT_EQ(gotoVars.popup, nullptr);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// Wherever the pop-up stood, each switch of the radio buttons shows the
// first item of the other list.
TEST_F(RoomChooserTest, SwitchingTheRadiosResetsThePopupToItsFirstItem)
{
    MakeFile("Rooms", {"Keep", "Bridge", "Well"});
    std::vector<PopupView> seen;
    const auto switchTo = [&](const char* radio, SInt32 before, bool custom) {
        Do([before] { mac::SetControl32BitValue(gotoVars.popup, before); });
        ClickTitled(radio);
        dialogscript::WaitFor([custom] {
            return GetControlPopupMenuHandle_(gotoVars.popup) == (custom ? gotoVars.customMenu : gotoVars.visitedMenu);
        });
        Do([&] { seen.push_back(ViewPopup()); });
    };
    switchTo(kCustomRadio, 3, true);
    switchTo(kVisitedRadio, 2, false);
    switchTo(kCustomRadio, 3, true);
    dialogscript::Click(kDialogCancel);

    Str255 name{};
    EXPECT_EQ(GoToLevelDialog(name), 0);
    ASSERT_EQ(seen.size(), 3u);
    const Names custom{"Bridge", "Keep", "Well"}, visited{"Ante Room ll", "Attic", "Crypt", "Hall B"};
    EXPECT_EQ(seen[0].items, custom);
    EXPECT_EQ(seen[1].items, visited);
    EXPECT_EQ(seen[2].items, custom);
    for (const PopupView& v : seen) EXPECT_EQ(v.value, 1);
}

// OK hands back the room the pop-up shows (a click on it moves to the next
// item; the name given in selects its room first) and forgets the room left
// behind: its name, the pending exit code; every hero control is enabled.
TEST_F(RoomChooserTest, OKReturnsTheChosenRoomAndClearsTheRoomLeft)
{
    heroFILE.info.exitFromLevel = 5;
    heroFILE.info.exitToLevel = 7;
    PopupView before;
    Do([&] { before = ViewPopup(); });
    dialogscript::Click(kPopupCommand);
    dialogscript::WaitFor([] { return mac::GetControl32BitValue(gotoVars.popup) == 3; });
    dialogscript::Click(kDialogOK);

    Str255 name;
    CopyString("Attic"_p, name);
    EXPECT_EQ(GoToLevelDialog(name), 1);
    EXPECT_EQ(before.value, 2);  // "Attic"
    EXPECT_EQ(Text(name), "Crypt");
    EXPECT_EQ(mainLEVEL.name[0], 0);
    EXPECT_EQ(heroFILE.info.exitCode, 0);
    EXPECT_EQ(OpenTrainingGates(helpSYST), kTrainingGates);
    // The rest of the pending exit is the room entry's to clear.
    EXPECT_EQ(heroFILE.info.exitFromLevel, 5);
    EXPECT_EQ(heroFILE.info.exitToLevel, 7);
}

// Cancel (the button or Escape) changes nothing: the name, the hero profile,
// the current room; the cursor and the all-events mode are as they were.
TEST_F(RoomChooserTest, CancelReturnsZeroAndChangesNothing)
{
    MakeFile("Rooms", {"Keep"});
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "Cancel button" : "Escape");
        DisableAllEvents();
        const bool cursorShown = mac::CursorIsVisible();
        const HeroInfo info = heroFILE.info;
        ClickTitled(kCustomRadio);
        dialogscript::WaitFor([] { return GetControlPopupMenuHandle_(gotoVars.popup) == gotoVars.customMenu; });
        if (way == 0)
            dialogscript::Click(kDialogCancel);
        else
            dialogscript::Key(41);  // Escape

        Str255 name;
        CopyString("Attic"_p, name);
        EXPECT_EQ(GoToLevelDialog(name), 0);
        EXPECT_EQ(Text(name), "Attic");
        EXPECT_EQ(std::memcmp(&info, &heroFILE.info, sizeof info), 0);
        EXPECT_EQ(Text(mainLEVEL.name), "Old Room");
        EXPECT_EQ(OpenTrainingGates(helpSYST), 0);
        EXPECT_FALSE(AllEventsEnabled());
        EXPECT_EQ(mac::CursorIsVisible(), cursorShown);
        EXPECT_FALSE(levelsFILE.open);
        EnableAllEvents();
    }
}

// What a player's folder may hold besides custom levels files is passed
// over without a word, and so are a file without rooms and a room without
// a name; each file keeps its own order in the list until it is sorted.
TEST_F(RoomChooserTest, StrayItemsAndRoomlessFilesAddNothing)
{
    MakeStrayItems();
    MakeFile("F rooms", {"Keep", "Bridge"});
    const SInt16 openFiles = FileListCount();
    Array<Str255> list(0, "rooms"_p);
    AddToList(list, "Earlier");
    ListCustomRooms(list);
    EXPECT_EQ(Entries(list), (Names{"Earlier", "Keep", "Bridge"}));
    EXPECT_FALSE(levelsFILE.open);
    EXPECT_EQ(FileListCount(), openFiles);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// A custom file whose "Options" cannot be read (missing, or empty) offers
// no room: the room entry's search passes such a file over, so a room of it
// would be chosen and then reported missing. The list and the search agree,
// and the options the search last read are kept.
TEST_F(RoomChooserTest, AFileWhoseOptionsCannotBeReadAddsNoRoom)
{
    MakeFile("A rooms", {"Keep"});
    MakeFile("B no options", {"Loft"}, mac::FourCC("CUST"), Options::kMissing);
    MakeFile("C empty options", {"Cellar"}, mac::FourCC("CUST"), Options::kEmpty);
    filePREFS.flags = 7;
    Array<Str255> list(0, "rooms"_p);
    ListCustomRooms(list);
    EXPECT_EQ(Entries(list), (Names{"Keep"}));
    EXPECT_EQ(filePREFS.flags, 7);
    EXPECT_FALSE(levelsFILE.open);
    for (const char* room : {"Keep", "Loft", "Cellar"}) {
        SCOPED_TRACE(room);
        EXPECT_EQ(FindCustomRoom(P(room)), std::string(room) == "Keep");
        CloseFile(&levelsFILE);
    }
    filePREFS = FilePrefs{};
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// With no custom room at all the custom list is empty: OK on it chooses
// nothing and changes nothing, as Cancel.
TEST_F(RoomChooserTest, OKOnAnEmptyListChoosesNothing)
{
    MakeStrayItems();
    PopupView custom;
    ClickTitled(kCustomRadio);
    dialogscript::WaitFor([] { return GetControlPopupMenuHandle_(gotoVars.popup) == gotoVars.customMenu; });
    Do([&] { custom = ViewPopup(); });
    dialogscript::Click(kDialogOK);

    Str255 name;
    CopyString("Attic"_p, name);
    EXPECT_EQ(GoToLevelDialog(name), 0);
    EXPECT_TRUE(custom.items.empty());
    EXPECT_EQ(Text(name), "Attic");
    EXPECT_EQ(heroFILE.info.exitCode, 2049);
    EXPECT_EQ(Text(mainLEVEL.name), "Old Room");
    EXPECT_EQ(OpenTrainingGates(helpSYST), 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// The popup builder: the rooms of the custom levels file in use, sorted, and
// nothing while no file is in use.
TEST_F(RoomChooserTest, BuildLevelsPopupListsTheFileInUse)
{
    MakeFile("Rooms", {"Keep", "Bridge", "Well"});
    mac::MenuRef menu = mac::NewMenu(kCustomRoomsMenuID, ""_p);
    EXPECT_EQ(BuildLevelsPopup(menu), 0);
    levelsFILE.Init();
    ASSERT_EQ(mac::FSMakeFSSpec(0, dirID, P("Rooms"), &levelsFILE.spec), mac::noErr);
    ASSERT_EQ(OpenFile(&levelsFILE, 0, 0, 0), mac::noErr);
    const FileClass* current = GetCurFile();
    EXPECT_EQ(BuildLevelsPopup(menu), 3);
    EXPECT_EQ(ChooserItems(menu), (Names{"Bridge", "Keep", "Well"}));
    EXPECT_EQ(GetCurFile(), current);
    mac::DisposeMenu(menu);
}

}  // namespace
