// The Apple Event Manager calls the engine uses, and the sources of the
// events on this platform.
//
// A descriptor (AEDesc) is a type and a reference to data the manager owns:
// plain bytes, a list of descriptors (typeAEList), or an Apple event (class,
// ID and keyword parameters). Copying an AEDesc copies the reference; every
// descriptor a call gives out belongs to the caller, who releases it with
// AEDisposeDesc (AEDuplicateDesc gives an independent copy).
//
// Sources: QueueAppleEvent keeps the event and posts a high-level event
// record (kind 23: message = event class, `where` = event ID, high word in
// v) through the event queue; AEProcessAppleEvent, given that record, takes
// the oldest kept event of that class and ID and calls its handler. File
// arguments on the command line become one open-documents event
// (QueueOpenDocuments) whose items are FSSpecs; closing the
// window, the SDL quit request and SIGTERM become quit events.
//
// Main thread only.
#pragma once

#include "platform/Files.h"
#include "platform/MacTypes.h"

namespace mac {

struct EventRecord;

using DescType = FourCharCode;
using AEKeyword = FourCharCode;
using AEEventClass = FourCharCode;
using AEEventID = FourCharCode;
using AEReturnID = SInt16;
using AETransactionID = SInt32;

struct AEDescData;

struct AEDesc {
    DescType descriptorType;
    AEDescData* dataHandle;  // null for a null descriptor
};
using AEDescList = AEDesc;
using AERecord = AEDesc;
using AppleEvent = AEDesc;
using AEAddressDesc = AEDesc;

// Descriptor types.
constexpr DescType typeNull = FourCC("null");
constexpr DescType typeWildCard = FourCC("****");
constexpr DescType typeAEList = FourCC("list");
constexpr DescType typeAERecord = FourCC("reco");
constexpr DescType typeAppleEvent = FourCC("aevt");
constexpr DescType typeChar = FourCC("TEXT");
constexpr DescType typeUTF8Text = FourCC("utf8");
constexpr DescType typeFSS = FourCC("fss ");
constexpr DescType typeSInt16 = FourCC("shor");
constexpr DescType typeSInt32 = FourCC("long");
constexpr DescType typeType = FourCC("type");
constexpr DescType typeApplSignature = FourCC("sign");
constexpr DescType typeProcessSerialNumber = FourCC("psn ");

constexpr AEKeyword keyDirectObject = FourCC("----");
constexpr AEKeyword keyErrorNumber = FourCC("errn");
constexpr AEKeyword keyErrorString = FourCC("errs");

// Event classes and IDs.
constexpr AEEventClass kCoreEventClass = FourCC("aevt");
constexpr AEEventID kAEOpenApplication = FourCC("oapp");
constexpr AEEventID kAEOpenDocuments = FourCC("odoc");
constexpr AEEventID kAEPrintDocuments = FourCC("pdoc");
constexpr AEEventID kAEQuitApplication = FourCC("quit");
constexpr AEEventID kAEShowPreferences = FourCC("pref");
constexpr AEEventID kAEReopenApplication = FourCC("rapp");
constexpr AEEventClass kInternetEventClass = FourCC("GURL");
constexpr AEEventID kAEGetURL = FourCC("GURL");

constexpr AEReturnID kAutoGenerateReturnID = -1;
constexpr AETransactionID kAnyTransactionID = 0;

// Results.
constexpr OSErr errAECoercionFail = -1700;
constexpr OSErr errAEDescNotFound = -1701;
constexpr OSErr errAEWrongDataType = -1703;
constexpr OSErr errAENotAEDesc = -1704;
constexpr OSErr errAENotAppleEvent = -1707;
constexpr OSErr errAEEventNotHandled = -1708;
constexpr OSErr errAENoUserInteraction = -1713;
constexpr OSErr errAEHandlerNotFound = -1717;
constexpr OSErr errAEIllegalIndex = -1719;

// Handlers.
using AEEventHandlerProcPtr = OSErr (*)(const AppleEvent* theAppleEvent, AppleEvent* reply, SInt32 handlerRefcon);
using AEEventHandlerUPP = AEEventHandlerProcPtr;
inline AEEventHandlerUPP NewAEEventHandlerUPP(AEEventHandlerProcPtr p) { return p; }
inline void DisposeAEEventHandlerUPP(AEEventHandlerUPP) {}

// Installing replaces the handler of that class and ID. isSysHandler is
// accepted and ignored: there is one table.
OSErr AEInstallEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
                            SInt32 handlerRefcon, Boolean isSysHandler);
// errAEHandlerNotFound when none is installed (outputs then null and 0).
OSErr AEGetEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP* handler,
                        SInt32* handlerRefcon, Boolean isSysHandler);
// errAEHandlerNotFound unless `handler` is the one installed.
OSErr AERemoveEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
                           Boolean isSysHandler);

// Waiting for the user. Interaction is possible when a window system is
// attached (DISPLAY or WAYLAND_DISPLAY set and SDL_VIDEODRIVER neither
// "offscreen" nor "dummy"): noErr; otherwise errAENoUserInteraction.
using AEIdleProcPtr = Boolean (*)(EventRecord* theEvent, SInt32* sleepTime, void** mouseRgn);
using AEIdleUPP = AEIdleProcPtr;
inline AEIdleUPP NewAEIdleUPP(AEIdleProcPtr p) { return p; }
inline void DisposeAEIdleUPP(AEIdleUPP) {}
constexpr SInt32 kAEDefaultTimeout = -1;
OSErr AEInteractWithUser(SInt32 timeOutInTicks, void* notification, AEIdleUPP idleProc);
// Overrides the answer of AEInteractWithUser (tests): 1 allowed, 0 refused,
// -1 back to the window-system check.
void SetAEUserInteractionForTesting(SInt8 allowed);

// Descriptors.
OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result);
// A null descriptor (typeNull, no data).
void AEInitializeDesc(AEDesc* desc);
OSErr AEDisposeDesc(AEDesc* theAEDesc);  // leaves a null descriptor
OSErr AEDuplicateDesc(const AEDesc* theAEDesc, AEDesc* result);
Size AEGetDescDataSize(const AEDesc* theAEDesc);
OSErr AEGetDescData(const AEDesc* theAEDesc, void* dataPtr, Size maximumSize);
// Coerces a descriptor: the same type or typeWildCard copies it; text
// ('TEXT', 'utf8') converts between its two kinds; any descriptor but a list
// becomes a one-item list for typeAEList; a text path or an FSSpec becomes
// the other. Otherwise errAECoercionFail.
OSErr AECoerceDesc(const AEDesc* theAEDesc, DescType toType, AEDesc* result);

// Lists. Items are numbered from 1.
OSErr AECreateList(const void* factoringPtr, Size factoredSize, Boolean isRecord, AEDescList* resultList);
OSErr AECountItems(const AEDescList* theAEDescList, SInt32* theCount);
// index 0 or past the end appends.
OSErr AEPutPtr(AEDescList* theAEDescList, SInt32 index, DescType typeCode, const void* dataPtr, Size dataSize);
OSErr AEPutDesc(AEDescList* theAEDescList, SInt32 index, const AEDesc* theAEDesc);
// Copies at most maximumSize bytes of the item (coerced to desiredType) into
// dataPtr; actualSize receives the item's whole size.
OSErr AEGetNthPtr(const AEDescList* theAEDescList, SInt32 index, DescType desiredType, AEKeyword* theAEKeyword,
                  DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetNthDesc(const AEDescList* theAEDescList, SInt32 index, DescType desiredType, AEKeyword* theAEKeyword,
                   AEDesc* result);

// Apple events. The target address is accepted and ignored: every event
// created here is for this process.
OSErr AECreateAppleEvent(AEEventClass theAEEventClass, AEEventID theAEEventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result);
OSErr AEGetEventClassAndID(const AppleEvent* theAppleEvent, AEEventClass* cls, AEEventID* id);
OSErr AEPutParamPtr(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
                    Size dataSize);
OSErr AEPutParamDesc(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, const AEDesc* theAEDesc);
// errAEDescNotFound when the event has no such parameter.
OSErr AEGetParamDesc(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType, AEDesc* result);
OSErr AEGetParamPtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
                    DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);

// Calls the installed handler of an event directly: its result, or
// errAEEventNotHandled when there is none.
OSErr AEDispatchAppleEvent(const AppleEvent* theAppleEvent, AppleEvent* reply);
// For a kind-23 record: takes the oldest kept event of the record's class
// and ID and dispatches it (errAENotAppleEvent when there is no such event
// or the record is not kind 23). The event is released afterwards.
OSErr AEProcessAppleEvent(const EventRecord* theEventRecord);

// Sources. Each keeps the event (taking a copy of directObject, which may be
// null) and posts its record; when the event queue refuses the record the
// event is dropped and the error returned.
OSErr QueueAppleEvent(AEEventClass cls, AEEventID id, const AEDesc* directObject);
// One open-documents event whose direct object lists the files as FSSpecs,
// in the order given. Relative paths start at the working
// folder. A path that names no existing item, or whose name is too long
// for a FSSpec, is left out; when none is left nothing is
// queued and the last path's error is returned (paramErr for no paths).
OSErr QueueOpenDocuments(int count, const char* const* paths);
OSErr QueueQuitEvent();
// Number of kept events not yet processed, and dropping them all (tests).
int PendingAppleEvents();
void FlushPendingAppleEvents();
// The FSSpec of a POSIX path (absolute, or from the working
// folder) naming an existing item.
OSErr PathToFSSpec(const char* path, FSSpec* spec);

}  // namespace mac
