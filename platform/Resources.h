// The Resource Manager calls the engine uses.
//
// A resource file is the resource fork of a file (platform/Files.h), in the
// standard layout: a header, the resources' data, and the map with its type
// list, reference lists and name list. Opening a file reads its whole fork and
// checks every offset and length in it against the fork's size; a damaged
// fork is refused with mapReadErr. Resource data comes out of the fork as it
// was read; resources are handles (platform/Memory.h) whose state has
// kHandleResourceBit set, and getting a resource twice gives the same handle
// until it is released. Such a handle belongs to its file: it goes with
// ReleaseResource or CloseResFile, never with DisposeHandle, unless
// DetachResource or RemoveResource has given it to the caller first.
//
// Open files form the search chain, most recently opened first. The current
// file is the one calls named "1" (Get1Resource ...) look in and AddResource
// adds to; GetResource and its kin search from the current file down the
// chain. Reference number 0 is the system file, which is always open and
// holds nothing.
//
// Changes stay in memory until UpdateResFile, or CloseResFile of a changed
// file, saves the file: the whole file goes to a temporary file in its
// folder, flushed to disk and renamed over the old one, so the file on disk
// is always the old one or the new one. A failed save is reported by
// ResError, keeps every change in memory and, for CloseResFile, keeps the
// file open. The data of all resources of one file may not pass 16 MB (the
// layout's offsets are 24 bits): AddResource, and saving, refuse more with
// eofErr.
//
// Main thread only.
#pragma once

#include "platform/Files.h"
#include "platform/MacTypes.h"

namespace mac {

constexpr OSErr resNotFound = -192;
constexpr OSErr resFNotFound = -193;
constexpr OSErr addResFailed = -194;
constexpr OSErr rmvResFailed = -196;
constexpr OSErr resAttrErr = -198;
constexpr OSErr mapReadErr = -199;

// Resource attributes.
constexpr SInt16 resSysHeap = 64;
constexpr SInt16 resPurgeable = 32;
constexpr SInt16 resLocked = 16;
constexpr SInt16 resProtected = 8;  // may not be changed or removed
constexpr SInt16 resPreload = 4;
constexpr SInt16 resChanged = 2;    // to be written at the next save

// Resource file attributes.
constexpr SInt16 mapReadOnly = 128;  // nothing is written to the file
constexpr SInt16 mapCompact = 64;
constexpr SInt16 mapChanged = 32;    // the map is to be written at the next save

constexpr SInt16 kResFileNotOpened = -1;
constexpr SInt16 kSystemResFile = 0;

// The most bytes of resource data one file holds.
constexpr UInt32 kMaxResourceDataBytes = 0x00FFFFFF;

// The result of the last Resource Manager call.
OSErr ResError();

// Opening and closing. Opening an open file returns its reference number and
// makes it current. Failures return -1 with ResError: fnfErr, eofErr (the file
// has no resource fork), mapReadErr (a damaged fork), or the write check's
// error (fLckdErr, permErr) for a write permission other than fsCurPerm,
// which falls back to reading.
SInt16 FSpOpenResFile(const FSSpec* spec, SInt8 permission);
SInt16 HOpenResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission);
// Creates the file with an empty resource fork, or gives an existing file
// without one an empty fork; dupFNErr when the file has a resource fork.
// FSpCreateResFile sets type and creator when it creates the file.
void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, SInt16 scriptTag);
void HCreateResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName);
// Saves a changed file, releases its resources' handles (detached ones
// stay) and closes it; when it was current, the next file in the chain
// becomes current.
void CloseResFile(SInt16 refNum);
void UpdateResFile(SInt16 refNum);
// Our own: while on, UpdateResFile leaves a changed file to its close, which
// writes it once. Each update writes the whole file, so a program that fills
// a new file with many resources (the data builder) would write it as many
// times; with this on, a failure before the close leaves the file as it was
// opened. Off at start.
void SetResFileWritesAtClose(bool atClose);
void UseResFile(SInt16 refNum);
SInt16 CurResFile();
SInt16 HomeResFile(Handle theResource);
SInt16 GetResFileAttrs(SInt16 refNum);
void SetResFileAttrs(SInt16 refNum, SInt16 attrs);

// Whether the Get calls read resource data (true) or give empty handles that
// LoadResource fills later.
void SetResLoad(Boolean load);

// Getting resources. Missing: null with resNotFound. Names are compared
// ignoring case; an empty name finds nothing.
Handle GetResource(ResType theType, SInt16 theID);
Handle Get1Resource(ResType theType, SInt16 theID);
Handle GetNamedResource(ResType theType, ConstStr255Param name);
Handle Get1NamedResource(ResType theType, ConstStr255Param name);
// Indexes run from 1, in the file's order.
SInt16 CountResources(ResType theType);
SInt16 Count1Resources(ResType theType);
Handle GetIndResource(ResType theType, SInt16 index);
Handle Get1IndResource(ResType theType, SInt16 index);
SInt16 CountTypes();
SInt16 Count1Types();
void GetIndType(ResType* theType, SInt16 index);
void Get1IndType(ResType* theType, SInt16 index);
// The lowest ID from 128 up that the type does not use (in the current
// file, or in the chain).
SInt16 UniqueID(ResType theType);
SInt16 Unique1ID(ResType theType);
void LoadResource(Handle theResource);
// Disposes the handle; the resource stays in its file.
void ReleaseResource(Handle theResource);
// The handle stops being a resource and belongs to the caller.
void DetachResource(Handle theResource);

// Information.
void GetResInfo(Handle theResource, SInt16* theID, ResType* theType, Str255 name);
// name null keeps the name; an empty name removes it.
void SetResInfo(Handle theResource, SInt16 theID, ConstStr255Param name);
SInt16 GetResAttrs(Handle theResource);
void SetResAttrs(Handle theResource, SInt16 attrs);
// The size of the resource's data as the file holds it, or as the next
// save will write it when it was changed.
SInt32 GetResourceSizeOnDisk(Handle theResource);
SInt32 GetMaxResourceSize(Handle theResource);

// Changing a file. Refused on a file opened for reading or marked
// mapReadOnly: AddResource with addResFailed, RemoveResource with
// rmvResFailed, the others with wrPermErr. A protected resource may be
// neither changed nor removed (resAttrErr, rmvResFailed).
// Adds the handle as a resource of the current file; IDs and names may repeat.
void AddResource(Handle theData, ResType theType, SInt16 theID, ConstStr255Param name);
// Takes the resource out of its file; the handle then belongs to the caller.
void RemoveResource(Handle theResource);
// Marks the resource's data to be saved from its handle.
void ChangedResource(Handle theResource);
// Takes the handle's data as what the next save writes, and clears resChanged.
void WriteResource(Handle theResource);

}  // namespace mac
