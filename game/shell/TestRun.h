// The level editor's test-run request: a message naming a custom levels file
// and a room in it. The handler records the request in testRunMODE,
// testRunFileNAME and testRunLevelNAME; start-up skips the intros while one is
// pending, the main screen turns it into a game (ServeTestRun) and the game
// screen enters the named room.
//
// The message is 288 bytes: the levels file name as a length byte and up to
// 255 characters (256 bytes), then the room name as a length byte and up to
// 31 characters (32 bytes). On this platform it reaches the game as the
// command-line option "--test-run <levels file> <room>", which
// MakeTestRunMessage turns into the message and QueueTestRunRequest delivers
// as the event the editor sends.
#pragma once

#include <string>

#include "engine/app/Screens.h"
#include "game/shell/DataFiles.h"
#include "platform/AppleEvents.h"
#include "platform/Files.h"
#include "platform/MacTypes.h"

// The event: class = the game's creator code (kGameCreator), ID 'GHTR'.
constexpr mac::AEEventID kTestRunEventID = mac::FourCC("GHTR");
constexpr SInt32 kTestRunMessageSize = 288;
constexpr SInt32 kTestRunRoomOffset = 256;
// The custom levels files: type and creator.
constexpr OSType kCustomLevelsType = mac::FourCC("CUST");
constexpr OSType kCustomLevelsCreator = mac::FourCC("GH3E");

// The levels file of the pending or running test run.
extern Str255 testRunFileNAME;

// Installs AETestRunHandler for the test-run event (the application's
// InitLocalAppleEvents hook); a failure is fatal.
void InitLocalAppleEvents();
// Records a test-run request. A message shorter than 288 bytes or with a room
// name longer than 31 characters is ignored: the reply gets an error number
// and text and the result is paramErr. A longer message is read for its first
// 288 bytes. An event without the message is fatal.
OSErr AETestRunHandler(const mac::AppleEvent* event, mac::AppleEvent* reply, SInt32 refCon);
// The open-documents hook: the files are ignored (there is no speech output
// here); 0.
SInt16 AE_OpenFile(mac::FSSpec* spec);
void AE_OpenFilesDone();

// Builds the 288-byte message from a levels file name and a room name given
// in UTF-8. False, with the reason in `error`, for a name that is empty, too
// long (255 and 31 Mac Roman characters), not representable in Mac Roman or
// holding ':' (no file or room name can).
bool MakeTestRunMessage(const char* fileName, const char* roomName, UInt8 message[kTestRunMessageSize],
                        std::string* error);
// Queues the test-run event carrying the message; the event manager's result.
OSErr QueueTestRunRequest(const UInt8 message[kTestRunMessageSize]);
// What the custom levels folder (levelsFOLD, set by OpenDataFiles) holds
// under the name of the levels file the message names: kThere, a 'CUST'
// 'GH3E' file of exactly that name, as ServeTestRun looks for it (whether or
// not its rooms open); kUnreadable, an item of exactly that name whose file
// information cannot be read (damaged or cut short); else kMissing.
enum class TestRunFileState { kMissing, kThere, kUnreadable };
TestRunFileState TestRunFileStateOf(const UInt8 message[kTestRunMessageSize]);

// The main screen's handling of a pending test run, once per frame. Nothing
// while none is pending. Without a selected hero: a beep, the alert "Please
// select a hero before doing a test run from the Level Editor." and the
// request is dropped. Otherwise the custom levels folder is walked (an item
// that cannot be read is passed over) for a 'CUST' 'GH3E' file named exactly
// testRunFileNAME; when found it is opened as levelsFILE and `game` runs
// (OpenScreen) in test-run mode; one that will not open gives the alert "The
// file "^0" could not be opened.". Either way the request is dropped
// afterwards. 1 when `game` ran.
UInt8 ServeTestRun(Screen* game);
