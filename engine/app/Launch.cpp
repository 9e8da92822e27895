#include "engine/app/Launch.h"

#include <string>

#include "engine/app/DialogUtils.h"
#include "engine/app/Dialogs.h"
#include "engine/core/Appl.h"
#include "engine/app/Engine.h"
#include "engine/app/NibDialogs.h"
#include "engine/core/TextUtils.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/Menus.h"
#include "platform/Reporter.h"
#include "platform/Windows.h"

UInt8 bsdLoaded = 1;

// --- Applications -------------------------------------------------------------

OSErr LaunchApp(FileClass* file, ProcessSerialNumber* psn)
{
    if (!file) return mac::paramErr;
    FSRef ref;
    if (mac::FSpMakeFSRef(&file->spec, &ref) != mac::noErr) return mac::fnfErr;
    return OSErr(mac::LSOpenApplication(ref.path, psn));
}

OSErr LaunchLocalApp(const unsigned char* name, bool)
{
    if (!name) return mac::paramErr;
    FileClass app;
    OSErr err = FindFile(&app, name, kAnyType, kAnyType, homeFOLD.spec.vRefNum, homeFOLD.dirID, 1);
    if (err == -1 || (err == mac::noErr && !app.found)) return mac::fnfErr;
    if (err != mac::noErr) return err;
    return LaunchApp(&app, nullptr);
}

OSErr LaunchAppByCreator(SInt16 vRefNum, SInt32 dirID, OSType creator, OSType type)
{
    FileClass app;
    OSErr err = FindInFolderByCreator(vRefNum, dirID, creator, type, &app.spec);
    if (err != mac::noErr) return err;
    return LaunchApp(&app, nullptr);
}

OSErr LaunchApplicationByCreator(OSType creator, OSType)
{
    FSSpec spec;
    return FindApplicationByCreator(creator, &spec);
}

OSErr FindApplicationByCreator(OSType, FSSpec*) { return kNoDesktopDatabaseErr; }

OSErr LaunchControlPanelByCreator(OSType) { return mac::fnfErr; }

OSErr LaunchPreferencePane(const unsigned char*) { return mac::fnfErr; }

OSErr GetProcessSerialNumber(OSType, ProcessSerialNumber*) { return mac::procNotFound; }

OSErr QuitApplicationByCreator(OSType) { return mac::procNotFound; }

// --- AppleScript ----------------------------------------------------------------

bool InitAppleScript() { return false; }

void DisposeAppleScript() {}

OSErr LowRunAppleScript(const void*, SInt32, mac::AEDesc*) { return kNoAppleScriptErr; }

OSErr RunAppleScript(const char*) { return kNoAppleScriptErr; }

OSErr ExecuteAppleScriptEvent(const void*, SInt32, mac::AEDesc*, mac::AEDesc*) { return mac::paramErr; }

OSErr MakeOpenURLEvent(const char*, mac::AppleEvent*, OSType, mac::AEDesc*, bool) { return kAppleEventNotHandledErr; }

// --- Web addresses -------------------------------------------------------------

OSErr LaunchURL(const char* url, const unsigned char*)
{
    if (!url) return mac::paramErr;
    return OSErr(mac::LSOpenURL(url));
}

OSErr GetProtocolHelperApp(const unsigned char*, unsigned char*, OSType*) { return kNoInternetConfigErr; }

OSErr SetProtocolHelperApp(const unsigned char*, unsigned char*, OSType) { return kNoInternetConfigErr; }

OSErr RemoveProtocolHelper(const unsigned char*) { return kNoInternetConfigErr; }

namespace {

// The link: a borderless button whose title is the address and whose command
// ends the dialog as Cancel does; a hit opens the address first.
OSStatus LinkHandler(mac::EventHandlerCallRef, mac::EventRef event, void*)
{
    if (!event || mac::GetEventKind(event) != mac::kEventControlHit || !event->control)
        return mac::eventNotHandledErr;
    Str255 title;
    mac::GetControlTitle(event->control, title);
    std::string address(reinterpret_cast<const char*>(title + 1), title[0]);
    LaunchURL(address.c_str(), nullptr);
    return mac::eventNotHandledErr;  // the dialog's handler ends it with 'not!'
}

}  // namespace

UInt32 LaunchURLDialog(const unsigned char* message, const unsigned char* url, const unsigned char* button,
                       SInt16 iconID)
{
    mac::WindowRef parent = dlogPARAMS.parent;
    const bool sheet = dlogPARAMS.sheet != 0;
    const SInt16 width = dlogPARAMS.width;
    const SInt16 height = dlogPARAMS.height;
    const OSType iconCode = dlogPARAMS.iconCode;
    dlogPARAMS.Reset();

    Rect rect = DlogPosition(SInt16(500 + width), SInt16(128 + height), 0);
    const bool menuBarWasVisible = mac::IsMenuBarVisible() != 0;
    mac::ShowMenuBar();
    mac::WindowRef window = NewStandardDialog(&rect, ""_p, sheet && parent);
    if (!window) {
        Shutdown(false);
        return kDialogOK;
    }
    mac::SetWindowReportKind(window, mac::ReportKind::kConfirm, kDialogOK);

    // The button, widened to the left to fit its title.
    const unsigned char* title = button ? button : "OK"_p;
    Rect okRect = ButtonPosition_Dlog(&rect, 0);
    const SInt16 needed = SInt16(mac::StringWidth(title) + 16);
    if (okRect.right - okRect.left < needed) okRect.left = SInt16(okRect.right - needed);
    mac::ControlRef ok = NewDialogControl(window, &okRect, kControlPushButtonProc, title, 0, 0, 1);
    mac::SetControlCommandID(ok, kDialogOK);
    mac::SetWindowDefaultButton(window, ok);

    // The message first (the headless report shows it), then the link below it.
    Rect text = TextPosition(&rect);
    if (text.bottom - text.top > 48) text.bottom = SInt16(text.top + 48);
    NewDialogControl(window, &text, kControlStaticTextProc, message ? message : ""_p, 0, 0, 0);
    const unsigned char* address = url ? url : ""_p;
    Rect linkRect{SInt16(text.top + 64), text.left, SInt16(text.top + 88),
                  SInt16(text.left + mac::StringWidth(address) + 8)};
    mac::ControlRef link = mac::NewControlOfKind(window, &linkRect, mac::kControlKindBevelButton, address, 0, 0, 0);
    if (link) {
        mac::SetControlCommandID(link, kDialogCancel);
        const mac::EventTypeSpec hit{mac::kEventClassControl, mac::kEventControlHit};
        mac::InstallControlEventHandler(link, LinkHandler, 1, &hit, nullptr, nullptr);
        // Drawn as a link: blue, underlined and condensed.
        const mac::RGBColor blue{0, 0, 65535};
        SetControlFontColor(link, &blue);
        SetControlFontFace(link, mac::underline | mac::condense);
    }

    // The icon: a registered icon code, else icon resource iconID.
    Rect iconRect = IconPosition();
    mac::ControlRef icon = NewDialogControl(window, &iconRect, kControlIconNoTrackProc, ""_p, 0, 0, 0);
    if (iconCode != mac::FourCC("????") && iconCode != 0) {
        IconRef ref = nullptr;
        if (GetIconRef(APPL.creator, iconCode, &ref) == mac::noErr) {
            ReleaseIconRef(ref);
            SetControlIconCode(icon, iconCode);
        }
    } else {
        mac::ControlButtonContentInfo info{mac::kControlContentCIconRes, iconID, nullptr};
        mac::SetControlData(icon, 0, mac::kControlContentTag, sizeof info, &info);
    }

    const UInt32 command = RunStandardDialog(window, parent, sheet && parent);
    mac::DisposeWindow(window);
    if (!menuBarWasVisible) mac::HideMenuBar();
    return command == kDialogCancel ? kDialogCancel : kDialogOK;
}

// --- Frameworks ----------------------------------------------------------------

OSStatus LoadFrameworkBundle(CFStringRef, CFBundleRef* bundle)
{
    if (bundle) *bundle = nullptr;
    return mac::coreFoundationUnknownErr;
}

bool InitBSD()
{
    bsdLoaded = 1;
    return false;
}

void ImportLaunchServicesFramework() {}
