#include "engine/app/InputDevices.h"

#include <cstring>

#include "engine/core/Appl.h"
#include "engine/app/DialogUtils.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "engine/app/Keys.h"
#include "engine/app/Launch.h"
#include "engine/core/TextUtils.h"
#include "platform/Events.h"
#include "platform/Memory.h"
#include "platform/OSUtils.h"
#include "platform/Resources.h"

PadWStartupProc PadWStartup = nullptr;
PadWConfigureProc PadWConfigure = nullptr;
PadWInitProc PadWInit = nullptr;
PadWElementListFlushProc PadWElementList_Flush = nullptr;
PadWElementGetComplexStateProc PadWElement_GetComplexState = nullptr;
PadWElementListGetNextEventProc PadWElementList_GetNextEvent = nullptr;

UInt8 ispREADY = 0;
UInt8 ispTRIED = 0;
mac::PadWElementListRef elementList = nullptr;

UInt8 inputMouseON = 0;
UInt8 inputMouseMODE = 0;
UInt8 urlDialogHIT = 0;

UInt8 forceREADY = 0;
UInt8 forceFEEDBACK = 0;
UInt8 forcePLAYER[2] = {0, 0};
UInt8 forceDAMAGE[2] = {0, 0};
UInt8 forceDEVICE[2] = {0, 0};
UInt32 iShock2COUNT = 0;

namespace {

// The two mouse-button tests differ only in the system test they start from.
template <Boolean (*SystemTest)()>
bool DeviceButton()
{
    if (!ispREADY) return SystemTest() != 0;
    SInt16 dh = 0;
    SInt16 dv = 0;
    UInt8 button = 0;
    APPL.DoInterruptInput(&dh, &dv, &button, nullptr, nullptr);
    if (dh || dv) inputMouseMODE = 1;
    return SystemTest() || (inputMouseMODE && button);
}

// The system's still-down test: the button is still held.
Boolean StillDown() { return mac::Button(); }

}  // namespace

UInt8 InputSprocketsReady() { return ispREADY; }

void HandleInputs()
{
    if (ispREADY) APPL.ProcessInputs();
}

void FlushInputs()
{
    if (!ispREADY) return;
    if (PadWElementList_Flush) PadWElementList_Flush(elementList);
    APPL.ResetInputs();
}

bool AnySprocketInput(SInt32 selector) { return ispREADY ? APPL.AnyISInput(selector) != 0 : false; }

void DisposeNeeds()
{
    // The array is the game's (made with new[] by its InitInputNeeds hook).
    // It is released whatever the element list, and forgotten, so that
    // neither a re-registration leaks it nor a later release frees it twice.
    if (!APPL.inputNeeds) return;
    delete[] APPL.inputNeeds;
    APPL.inputNeeds = nullptr;
}

void ISpReset()
{
    if (!ispREADY) return;
    PushFile();
    DisposeNeeds();
    APPL.InitInputNeeds();
    PopFile();
}

void DisposeInputSprockets()
{
    if (ispREADY) DisposeNeeds();
}

bool Button2() { return DeviceButton<mac::Button>(); }

bool StillDown2() { return DeviceButton<StillDown>(); }

void InputDevicesDialog(mac::WindowRef parent)
{
    PushFile();
    SwitchFile(&homeFILE);
    if (ispREADY) {
        UInt8 mouseWasOn = inputMouseON;
        inputMouseON = 0;
        SInt32 err = PadWConfigure ? PadWConfigure(0) : mac::kPadWNotStartedErr;
        inputMouseON = mouseWasOn;
        if (err) {
            Str255 number;
            number[0] = 0;
            AddNumToString(err, number);
            AlertDialog("An error occured trying to configure Input Sprockets."_p, number, "OK"_p);
        }
    } else {
        Str255 text;
        CopyString(APPL.name, text);
        AddString(
            " requires Padwright for input device support under Mac OS X.  Please visit the following link to "
            "download the latest version from our server:"_p,
            text);
        Beep();
        Str255 url;
        CToPStr(kPadwrightDownloadURL, url);
        // The link dialog, 24 pixels less tall, as a sheet on `parent`.
        dlogPARAMS.height = -24;
        dlogPARAMS.parent = parent;
        dlogPARAMS.sheet = 1;
        UInt32 hit = LaunchURLDialog(text, url, "Later"_p, 2018);
        if (hit == kDialogCancel && !mainWIND) urlDialogHIT = 1;
    }
    PopFile();
}

void ForceFeedbackDialog()
{
    // Force feedback is never found on this system (forceREADY stays 0), so
    // the dialog has nothing to show.
}

void SetKeyboardMouseActivation(UInt8) {}

void TestDeviceFeedback(SInt16) {}

void UpdateSETLEntry() {}

void DisposeInputSprocket() {}

OSErr SnipData(Handle block, SInt32 at, SInt32 length)
{
    if (!block || !*block) return mac::paramErr;
    const mac::Size size = mac::GetHandleSize(block);
    if (at < 0 || length < 0 || at > size || length > size - at) return mac::paramErr;
    if (length == 0) return mac::noErr;
    std::memmove(*block + at, *block + at + length, std::size_t(size - at - length));
    mac::SetHandleSize(block, size - length);
    if (OSErr err = mac::MemError()) {
        ErrorDialog(kMemoryErrorMessage, "SnipData()"_p, 0, 1);
        return err;
    }
    return mac::noErr;
}

namespace {

UInt32 ReadBig32(const UInt8* p) { return UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3]; }

void ReportMLIS(bool verbose, const unsigned char* message)
{
    if (verbose) ErrorDialog(message, "DeleteMLISEntry()"_p, 0, 0);
}

}  // namespace

bool DeleteMLISEntry(bool verbose)
{
    const unsigned char* fileName = "InputSprocket Preferences"_p;
    ParamText_(fileName, nullptr, nullptr, nullptr);
    SInt32 response = 0;
    SInt16 volume = 0;
    SInt32 dirID = 0;
    if (mac::Gestalt(mac::FourCC("fold"), &response) != mac::noErr ||
        !(response & (1 << mac::gestaltFindFolderPresent)) ||
        mac::FindFolder(mac::kOnSystemDisk, mac::kPreferencesFolderType, mac::kDontCreateFolder, &volume, &dirID) !=
            mac::noErr) {
        ReportMLIS(verbose, "Unable to locate the Preferences folder."_p);
        return false;
    }
    FileClass file;
    if (FindFile(&file, fileName, mac::FourCC("insp"), mac::FourCC("pref"), volume, dirID, 1) != mac::noErr ||
        !file.found) {
        ReportMLIS(verbose, "The file \"^0\" could not be found."_p);
        return false;
    }
    PushFile();
    if (OpenFile(&file, 0, 0, 0) != mac::noErr) {
        PopFile();
        ReportMLIS(verbose, "The file \"^0\" could not be opened."_p);
        return false;
    }
    if (Handle list = mac::Get1NamedResource(mac::FourCC("MLIS"), "Master List"_p)) {
        const mac::Size size = mac::GetHandleSize(list);
        const UInt8* bytes = reinterpret_cast<const UInt8*>(*list);
        if (size >= 8) {
            const UInt32 version = ReadBig32(bytes);
            if (version > 1) {
                if (verbose)
                    ErrorDialog("This feature only supports version 1.0 of the 'MLIS' resource."_p,
                                "DeleteMLISEntry()"_p, 0, 1);
            } else {
                // Entries: a creator code and two 16-bit words; only those
                // wholly inside the resource are read.
                const UInt32 count = ReadBig32(bytes + 4);
                const UInt32 room = UInt32(size - 8) / 8;
                for (UInt32 i = 0; i < count && i < room; ++i) {
                    if (ReadBig32(bytes + 8 + 8 * i) != APPL.creator) continue;
                    ParamText_(APPL.name, nullptr, nullptr, nullptr);
                    dlogPARAMS.SetOKString("Reset"_p);
                    ConfirmDialog(
                        "Are you sure you want to reset ^0's Input Sprockets preferences?  (The default "
                        "configuration list will be restored for this version.)"_p,
                        0);
                    break;
                }
            }
        }
        mac::ReleaseResource(list);
    }
    CloseFile(&file);
    PopFile();
    return false;
}

void ResetInputDevicesForTesting()
{
    PadWStartup = nullptr;
    PadWConfigure = nullptr;
    PadWInit = nullptr;
    PadWElementList_Flush = nullptr;
    PadWElement_GetComplexState = nullptr;
    PadWElementList_GetNextEvent = nullptr;
    ispREADY = 0;
    ispTRIED = 0;
    elementList = nullptr;
    inputMouseMODE = 0;
    urlDialogHIT = 0;
}
