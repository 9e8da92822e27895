// The room chooser: a pop-up of room names in the "Levels" window, filled
// with the visited rooms of the current skill or with the rooms of every
// custom levels file as the radio buttons say.
#include "game/rooms/RoomChooser.h"

#include <cstring>

#include "engine/app/Dialogs.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/app/Menus.h"
#include "engine/app/NibDialogs.h"
#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "game/frontend/FrontEnd.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Nibs.h"
#include "platform/Resources.h"

GotoVars gotoVars{};

namespace {

constexpr UInt32 kPopupCommand = mac::FourCC("levl");
constexpr UInt32 kRadiosCommand = mac::FourCC("cust");
constexpr UInt16 kFlushMouseAndKeys = 62;

// The names of the open custom file's rooms, in the file's order.
void AddRoomNames(Array<Str255>& list)
{
    const SInt16 count = mac::Count1Resources(kRoomRecordType);
    for (SInt16 i = 1; i <= count; ++i) {
        mac::Handle room = mac::Get1IndResource(kRoomRecordType, i);
        if (!room) continue;
        Str255 name{};
        SInt16 id = 0;
        mac::ResType type = 0;
        mac::GetResInfo(room, &id, &type, name);
        mac::ReleaseResource(room);
        // A room without a name cannot be entered by name.
        if (name[0] == 0) continue;
        char text[256];
        PToCStr(name, text);
        AddToList(list, text);
    }
}

// Shows the pop-up's item named `name`, or its first item.
void SelectRoom(const unsigned char* name)
{
    const SInt16 item = name && name[0] ? FindMenuItemByText(gotoVars.visitedMenu, name, 1) : -1;
    mac::SetControl32BitValue(gotoVars.popup, item > 0 ? item : 1);
}

// After OK: the room the pop-up shows into `name`, and the room left behind
// forgotten. 0 when the pop-up shows no room (an empty list).
UInt8 TakeChoice(unsigned char* name)
{
    Str255 chosen{};
    mac::GetMenuItemText(GetControlPopupMenuHandle_(gotoVars.popup),
                         mac::MenuItemIndex(mac::GetControl32BitValue(gotoVars.popup)), chosen);
    if (chosen[0] == 0) return 0;
    CopyString(chosen, name);
    mainLEVEL.name[0] = 0;
    heroFILE.info.exitCode = 0;
    helpSYST.EnableAll();
    return 1;
}

}  // namespace

void AddToList(Array<Str255>& list, const char* text)
{
    const UInt32 n = list.Size();
    list.Resize(n + 1, 0);
    const size_t length = text ? strnlen(text, 255) : 0;
    list[n][0] = UInt8(length);
    if (length) std::memcpy(list[n] + 1, text, length);
}

void ListCustomRooms(Array<Str255>& list)
{
    // Only the rooms the room entry can find: a file whose "Options" cannot
    // be read is passed over by the search (FindCustomRoom), so its rooms
    // would be offered, chosen and then reported missing. Reading the
    // options fills filePREFS: what it held is kept.
    const FilePrefs kept = filePREFS;
    WalkCustomLevelsFiles([&list] {
        if (ReadLevelsOptions() != kOptionsUnreadable) AddRoomNames(list);
        return false;
    });
    filePREFS = kept;
}

SInt16 InstallCustomRadiosHandler(mac::ControlRef control)
{
    const mac::EventTypeSpec hit{mac::kEventClassControl, mac::kEventControlHit};
    return SInt16(mac::InstallControlEventHandler(control, CustomRadiosHandler, 1, &hit, nullptr, nullptr));
}

OSStatus CustomRadiosHandler(mac::EventHandlerCallRef, mac::EventRef event, void*)
{
    if (mac::GetEventClass(event) != mac::kEventClassControl || mac::GetEventKind(event) != mac::kEventControlHit ||
        !event->control || !gotoVars.popup)
        return mac::eventNotHandledErr;
    const SInt32 value = mac::GetControl32BitValue(event->control);
    mac::MenuRef menu = value == kShowVisitedRooms  ? gotoVars.visitedMenu
                        : value == kShowCustomRooms ? gotoVars.customMenu
                                                    : nullptr;
    if (menu) {
        SetControlPopupMenuHandle_(gotoVars.popup, menu);
        mac::SetControl32BitValue(gotoVars.popup, 1);
        mac::Draw1Control(gotoVars.popup);
    }
    return mac::eventNotHandledErr;
}

SInt16 BuildLevelsPopup(mac::MenuRef menu)
{
    if (!menu || !levelsFILE.open) return 0;
    const UInt16 before = mac::CountMenuItems(menu);
    PushFile();
    if (SwitchFile(&levelsFILE) == mac::noErr) AddResourceMenu2(menu, kRoomRecordType, false);
    PopFile();
    return SInt16(mac::CountMenuItems(menu) - before);
}

UInt8 GoToLevelDialog(unsigned char* name)
{
    const bool wasAllEvents = AllEventsEnabled();
    EnableAllEvents();

    mac::IBNibRef nib = mainNIB;
    mac::IBNibRef opened = nullptr;
    if (!nib && mac::CreateNibReference("Main", &opened) == mac::noErr) nib = opened;
    mac::WindowRef window = GetNibWindow(nib, "Levels");
    if (opened) mac::DisposeNibReference(opened);

    UInt8 chosen = 0;
    int raised = 0;
    if (!window) {
        AlertDialog("CreateWindowFromNib() failed."_p, "\"Levels\""_p, "OK"_p);
    } else {
        InstallCustomRadiosHandler(GetControlByCommand(window, kRadiosCommand));
        gotoVars.popup = GetControlByCommand(window, kPopupCommand);
        gotoVars.visitedMenu = mac::NewMenu(kVisitedRoomsMenuID, ""_p);
        gotoVars.customMenu = mac::NewMenu(kCustomRoomsMenuID, ""_p);

        // The visited rooms, read with the built-in levels file current.
        PushFile();
        SwitchFile(&gh3LevelsFILE);
        heroFILE.GetLevelsList(gotoVars.visitedMenu);
        SetControlPopupMenuHandle_(gotoVars.popup, gotoVars.visitedMenu);
        PopFile();
        SelectRoom(name);

        // The custom rooms, sorted across all files.
        Array<Str255> rooms(0, "customLevels"_p);
        ListCustomRooms(rooms);
        BuildMenuAlphabetic(gotoVars.customMenu, rooms);

        mac::SetThemeCursor(mac::kThemeArrowCursor);
        raised = mac::ShowCursorFully();
        if (RunStandardDialog(window, nullptr, false) == kDialogOK) chosen = TakeChoice(name);

        // The window first: its pop-up shows one of the menus until it goes.
        mac::DisposeWindow(window);
        DisposePopupMenu(gotoVars.visitedMenu, kVisitedRoomsMenuID);
        DisposePopupMenu(gotoVars.customMenu, kCustomRoomsMenuID);
        gotoVars = GotoVars{};
    }

    mac::FlushEvents(kFlushMouseAndKeys, 0);
    mac::HideCursorLevels(raised);
    mac::FlushEvents(kFlushMouseAndKeys, 0);
    FlushTaskKeys();
    FlushInputs();
    if (!wasAllEvents) DisableAllEvents();
    return chosen;
}
