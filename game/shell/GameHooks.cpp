#include "game/shell/GameHooks.h"

#include "engine/gfx/ColorTables.h"
#include "engine/app/Demo.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/core/Files.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/Menus.h"
#include "engine/app/NibDialogs.h"
#include "engine/gfx/PixMaps.h"
#include "engine/app/Prefs.h"
#include "engine/app/Screens.h"
#include "engine/core/TextBuffer.h"
#include "engine/core/TextUtils.h"
#include "engine/core/Version.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/Menus.h"
#include "platform/Nibs.h"
#include "platform/Windows.h"

namespace {

// Key code of "P" in the event message's second byte.
constexpr SInt32 kPauseKey = 35 << 8;
// The colour table reloaded after a display-mode switch.
constexpr SInt16 kMainClutID = 128;
// The jump puzzle's reveal once its platforms are hidden again.
constexpr unsigned char kRevealDone = 255;
// Mouse-down, mouse-up, key-down, key-up and auto-key events.
constexpr UInt16 kMouseAndKeyEvents = 62;

constexpr SInt16 kFileMenuID = 129;
constexpr SInt16 kQuitItem = 1;

// The dialog's detail line: an error number in decimal.
void NumberText(SInt32 n, unsigned char* out)
{
    out[0] = 0;
    AddNumToString(n, out);
}

}  // namespace

// ---------------------------------------------------------------------------
// Time

void Time::Set(char h, char m, char s)
{
    hour = SInt8(h);
    minute = SInt8(m);
    second = SInt8(s);
}

bool Time::operator==(const Time& t) const { return hour == t.hour && minute == t.minute && second == t.second; }
bool Time::operator!=(const Time& t) const { return !(*this == t); }
bool Time::operator<(const Time& t) const
{
    if (hour != t.hour) return hour < t.hour;
    if (minute != t.minute) return minute < t.minute;
    return second < t.second;
}
bool Time::operator>(const Time& t) const { return t < *this; }
bool Time::operator<=(const Time& t) const { return !(t < *this); }
bool Time::operator>=(const Time& t) const { return !(*this < t); }

// ---------------------------------------------------------------------------
// The event hook

void CustomEvents()
{
    // Outside play, and in play while paused, the screen takes the event
    // (the game screen's own handling covers the menus during play).
    if (!gamePLAY || gamePAUSE) SendScreenEvent();

    if (quitEVENT) QuitApplication();

    if (prefsEVENT) {
        MainPrefsDialog(0);
        prefsEVENT = 0;
    }

    // The display mode was just switched: the build pixmap and the window
    // are new.
    if (fullScreenEVENT) {
        LoadCTable(&mainCLUT, kMainClutID);
        SetHeroListPixMap(buildPMAP);
        InstallScrollWheelHandler();
        // A paused game draws no frames of its own: the new window would stay
        // black until the pause ends.
        if (gamePLAY && gamePAUSE) RefreshPauseScreen();
    }

    // The pause belongs to live play: not while a demo is recorded or played
    // (a pause would cut the recorded frames from their ticks), during the
    // jump puzzle's reveal or a story.
    if (gamePLAY && !DemoActive(mainDEMO.GetState()) && jumpPuzzleREVEAL == 0 && !storyMODE &&
        (heroINPUT.pause || KeyEvent(kPauseKey, mac::cmdKey)))
        PauseGame();

    if (jumpPuzzleREVEAL == kRevealDone) jumpPuzzleREVEAL = 0;
}

// ---------------------------------------------------------------------------
// The About box

void AboutDialog()
{
    mac::WindowRef window = nullptr;
    const OSStatus err = mainNIB ? mac::CreateWindowFromNib(mainNIB, "About", &window)
                                 : OSStatus(mac::kIBCarbonRuntimeCantFindNibFile);
    if (err != mac::noErr || !window) {
        Str255 code;
        NumberText(err, code);
        AlertDialog("CreateWindowFromNib() failed."_p, code, "OK"_p);
        return;
    }

    Str255 version, text;
    GetApplicationVersion(nullptr, version, 0);
    CopyString("Version "_p, text);
    AddString(version, text);
    if (mac::ControlRef versionText = GetControlByCommand(window, mac::FourCC("vers")))
        SetControlText(versionText, text);

    PushPort();
    mac::BringToFront(window);
    mac::SelectWindow(window);
    mac::ShowWindow(window);
    mac::FlushEvents(kMouseAndKeyEvents, 0);
    RunStandardDialog(window, nullptr, false);
    PopPort();
    mac::DisposeWindow(window);
}

// ---------------------------------------------------------------------------
// The other event handlers

Boolean CustomClick() { return ClickEvent(nullptr, nullptr); }

Boolean CustomUpdate()
{
    mac::WindowRef window = nullptr;
    if (!UpdateEvent(&window, nullptr)) return false;
    if (window && window == mainWIND && !mac::IsWindowCollapsed(window)) FlushToScreen_GH();
    return true;
}

Boolean CustomSuspend() { return SuspendEvent(); }
Boolean CustomResume() { return ResumeEvent(); }

void CustomMenus()
{
    SInt16 menu = 0, item = 0;
    if (!MenuEvent(&menu, &item)) return;
    if (menu != kFileMenuID || item != kQuitItem) return;
    if (gamePLAY) {
        if (gamePAUSE) PauseGame();
        gameOVER = 1;
    } else {
        QuitApplication();
    }
}

SInt16 OpenFile_AE(mac::FSSpec*) { return 0; }

// ---------------------------------------------------------------------------
// The room-name export

namespace {

// Whether a record of the file layer holds the file open.
bool OpenInProgram(const FileClass& file)
{
    for (auto* node = fileLIST.FirstNode(); node; node = node->next) {
        const FileClass* f = node->item;
        if (f && f->open && f->spec.vRefNum == file.spec.vRefNum && f->spec.parID == file.spec.parID &&
            EqualStr(f->spec.name, file.spec.name, 0, 0))
            return true;
    }
    return false;
}

// Writes the menu's items, each followed by a carriage return, into the
// open file's data fork.
OSErr WriteNames(mac::MenuRef menu, FileClass* file)
{
    TextBuffer text;
    text.Init(32768);
    const UInt16 count = mac::CountMenuItems(menu);
    for (UInt16 i = 1; i <= count; ++i) {
        Str255 name;
        mac::GetMenuItemText(menu, i, name);
        text.WriteText(name);
        text.WriteChar(13);
    }
    return text.SaveFile(file);
}

}  // namespace

void ExportLevelList()
{
    const unsigned char* const listName = "GH3 Level List"_p;
    const OSType textType = mac::FourCC("TEXT");

    mac::MenuRef menu = mac::NewMenu(0, ""_p);
    PushFile();
    SwitchFile(&gh3LevelsFILE);
    AddResourceMenu2(menu, mac::FourCC("levl"), false);
    PopFile();

    FileClass file;
    if (FindFile(&file, listName, &desktopFOLD, kAnyType, textType, 1) == mac::noErr && !OpenInProgram(file)) {
        const OSErr err = DeleteFile(&file);
        if (err == mac::fBsyErr)
            ErrorDialog("The output file is open."_p, err, 0, 1);
        else if (err != mac::noErr)
            ErrorDialog("Deleting the old file failed."_p, err, 0, 0);
    }

    // A file that could not be made or written is reported, and the export
    // ends there rather than announcing a list that was not written.
    OSErr err = CreateFile(&file, listName, &desktopFOLD, kAnyType, textType, 0);
    if (err != mac::noErr) {
        ErrorDialog("Unable to create an output file."_p, err, 0, 0);
        mac::DisposeMenu(menu);
        return;
    }
    err = OpenFile(&file, 1, 1, 0);
    if (err == mac::noErr) {
        err = WriteNames(menu, &file);
        const OSErr closed = CloseFile(&file);
        if (err == mac::noErr) err = closed;
    }
    mac::DisposeMenu(menu);
    if (err != mac::noErr) {
        ErrorDialog("Writing the output file failed."_p, err, 0, 0);
        return;
    }
    AlertDialog("Level list exported."_p, ""_p, "OK"_p);
}
