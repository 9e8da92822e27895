// The level editor's test-run request.
#include "game/shell/TestRun.h"

#include <cstring>

#include "engine/app/Dialogs.h"
#include "engine/core/Files.h"
#include "game/frontend/FrontEnd.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/OSUtils.h"

Str255 testRunFileNAME;

void InitLocalAppleEvents()
{
    if (mac::AEInstallEventHandler(kGameCreator, kTestRunEventID, mac::NewAEEventHandlerUPP(AETestRunHandler), 0,
                                   false) != mac::noErr)
        ErrorDialog("Install Apple Event failed."_p, "'GHTR'"_p, 0, 1);
}

namespace {

// Tells the sender why its request was ignored (when it asked for a reply).
void RefuseTestRun(mac::AppleEvent* reply, const char* why)
{
    if (!reply || reply->descriptorType == mac::typeNull) return;
    const SInt32 err = mac::paramErr;
    mac::AEPutParamPtr(reply, mac::keyErrorNumber, mac::typeSInt32, &err, sizeof err);
    mac::AEPutParamPtr(reply, mac::keyErrorString, mac::typeChar, why, mac::Size(std::strlen(why)));
}

}  // namespace

OSErr AETestRunHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32)
{
    UInt8 buffer[kTestRunMessageSize] = {};
    mac::DescType type = 0;
    mac::Size actual = 0;
    const OSErr err =
        mac::AEGetParamPtr(event, mac::keyDirectObject, mac::typeChar, &type, buffer, kTestRunMessageSize, &actual);
    if (err != mac::noErr) {
        ErrorDialog("AEGetParamPtr() failed."_p, short(err), 0, 1);
        return err;
    }
    // A short message would leave the names partly undefined, and a room name
    // longer than 31 characters would not fit the room name's 32 bytes.
    if (actual < kTestRunMessageSize) {
        RefuseTestRun(reply, "The test-run message is shorter than 288 bytes.");
        return mac::paramErr;
    }
    if (buffer[kTestRunRoomOffset] > 31) {
        RefuseTestRun(reply, "The test-run room name is longer than 31 characters.");
        return mac::paramErr;
    }
    std::memcpy(testRunFileNAME, buffer, kTestRunRoomOffset);
    std::memset(testRunLevelNAME, 0, sizeof testRunLevelNAME);
    std::memcpy(testRunLevelNAME, buffer + kTestRunRoomOffset, kTestRunMessageSize - kTestRunRoomOffset);
    testRunMODE = 1;
    return mac::noErr;
}

SInt16 AE_OpenFile(mac::FSSpec*) { return 0; }

void AE_OpenFilesDone() {}

namespace {

// One name of the message: Mac Roman, 1..maxLength characters, no ':'.
bool PutName(const char* text, SInt32 maxLength, const char* what, UInt8* out, std::string* error)
{
    std::string name;
    if (!text || !*text) {
        *error = std::string("the ") + what + " is empty";
        return false;
    }
    if (!mac::UTF8ToMacRoman(text, std::strlen(text), &name)) {
        *error = std::string("the ") + what + " has characters a Mac name cannot hold";
        return false;
    }
    if (SInt32(name.size()) > maxLength) {
        *error = std::string("the ") + what + " is longer than " + std::to_string(maxLength) + " characters";
        return false;
    }
    if (name.find(':') != std::string::npos || name.find('\0') != std::string::npos) {
        *error = std::string("the ") + what + " holds ':'";
        return false;
    }
    out[0] = UInt8(name.size());
    std::memcpy(out + 1, name.data(), name.size());
    return true;
}

}  // namespace

bool MakeTestRunMessage(const char* fileName, const char* roomName, UInt8 message[kTestRunMessageSize],
                        std::string* error)
{
    std::string scratch;
    if (!error) error = &scratch;
    std::memset(message, 0, kTestRunMessageSize);
    return PutName(fileName, 255, "levels file name", message, error) &&
           PutName(roomName, 31, "room name", message + kTestRunRoomOffset, error);
}

OSErr QueueTestRunRequest(const UInt8 message[kTestRunMessageSize])
{
    mac::AEDesc desc;
    mac::AEInitializeDesc(&desc);
    OSErr err = mac::AECreateDesc(mac::typeChar, message, kTestRunMessageSize, &desc);
    if (err != mac::noErr) return err;
    err = mac::QueueAppleEvent(kGameCreator, kTestRunEventID, &desc);
    mac::AEDisposeDesc(&desc);
    return err;
}

namespace {

// Names compare byte for byte: letter case and diacritics count.
bool SameBytes(const unsigned char* a, const unsigned char* b) { return std::memcmp(a, b, size_t(a[0]) + 1) == 0; }

// What the custom levels folder holds under exactly `name`. Looked up by its
// name, nothing is opened. A file whose information cannot be read (one cut
// short, say) is there, unreadable: it may be the levels file, damaged.
TestRunFileState HeldTestRunFile(const unsigned char* name)
{
    FSSpec spec;
    if (!name[0] || mac::FSMakeFSSpec(levelsFOLD.spec.vRefNum, levelsFOLD.dirID, name, &spec) != mac::noErr)
        return TestRunFileState::kMissing;
    // The look-up finds a name of another letter case too.
    if (!SameBytes(spec.name, name)) return TestRunFileState::kMissing;
    // A damaged container shows no file information: it is told apart first.
    OSErr err = mac::FSpCheckMacFile(&spec);
    FInfo info;
    if (err == mac::noErr) err = mac::FSpGetFInfo(&spec, &info);
    if (err == mac::fnfErr || err == mac::notAFileErr) return TestRunFileState::kMissing;
    if (err != mac::noErr) return TestRunFileState::kUnreadable;
    return info.fdType == kCustomLevelsType && info.fdCreator == kCustomLevelsCreator ? TestRunFileState::kThere
                                                                                     : TestRunFileState::kMissing;
}

enum TestRunFile { kNoTestRunFile, kTestRunFileOpen, kTestRunFileRefused };

// Looks for the custom levels file `name` through the one walk of the custom
// levels folder, which passes over an item it cannot read: kTestRunFileOpen
// with it open and current as levelsFILE. A file of that name the walk could
// not open (or read at all) is kTestRunFileRefused; without one,
// kNoTestRunFile (levelsFILE closed either way).
TestRunFile FindTestRunFile(const unsigned char* name)
{
    if (WalkCustomLevelsFiles([name] { return SameBytes(levelsFILE.spec.name, name); })) return kTestRunFileOpen;
    return HeldTestRunFile(name) == TestRunFileState::kMissing ? kNoTestRunFile : kTestRunFileRefused;
}

}  // namespace

TestRunFileState TestRunFileStateOf(const UInt8 message[kTestRunMessageSize]) { return HeldTestRunFile(message); }

UInt8 ServeTestRun(Screen* game)
{
    if (!testRunMODE) return 0;
    if (heroLIST.current < 0) {
        mac::SysBeep(1);
        AlertDialog("Please select a hero before doing a test run from the Level Editor."_p, nullptr, "OK"_p);
        testRunMODE = 0;
        return 0;
    }
    UInt8 ran = 0;
    switch (FindTestRunFile(testRunFileNAME)) {
    case kTestRunFileOpen:
        // The file's own room key: its rooms are read with it.
        SwitchFile(&levelsFILE);
        ReadLevelsOptions();
        OpenScreen(game, false);
        ran = 1;
        break;
    case kTestRunFileRefused:
        // A damaged levels file ends the request, not the game.
        ParamText_(testRunFileNAME, nullptr, nullptr, nullptr);
        AlertDialog("The file \"^0\" could not be opened."_p, nullptr, "OK"_p);
        break;
    case kNoTestRunFile: break;
    }
    testRunMODE = 0;
    return ran;
}
