// The File Manager calls the engine uses, over POSIX.
//
// Items. There is one volume (kPosixVolume, named "Root"), whose root folder
// is "/". A folder is known by a directory ID, given out on first use and kept
// for the run (2 is the root, 1 the root's parent, 0 the default folder,
// which starts as the working folder). An FSSpec names an item by volume,
// parent directory ID and a Mac name of at most 63 characters; it may name an
// item that does not exist yet. An FSRef holds the absolute POSIX path of an
// existing item. FSpMakePath and FSRefMakePath give the POSIX path of either.
//
// Names are Mac Roman inside and UTF-8 on disk. A Mac name may hold '/',
// stored as ':' on disk so that it never separates a path; ':' itself, NUL,
// an empty name, "." and ".." are refused with bdNamErr. Looking a name up in
// a folder ignores case (diacritical marks count); an exact match wins.
// Folder walks list items in sorted order and leave out names beginning with
// '.' and names that Mac Roman cannot spell.
//
// Forks. A file with a resource fork or Finder info is one AppleSingle file
// (platform/AppleSingle.h); other files are plain. The data fork of either
// reads and writes the same way. An open fork is held in memory. A fork
// opened for writing is saved when it is closed (or flushed): the whole file
// goes to a temporary file in the same folder, which is flushed to the disk
// and renamed over the old one, so the file on disk is always either the old
// or the new one. A failed save reports its error, keeps the fork open and
// leaves the old file as it was. The temporary file is named
// ".gh3save-<process>-<count>"; one left behind by a process that is gone
// (killed before its rename) is removed by the next save into its folder.
// Only one path may write a fork at a time (opWrErr); an open file cannot be
// deleted (fBsyErr).
//
// Aliases are symbolic links. A file that has no write permission for
// anyone counts as locked. The trash is the freedesktop.org trash of the
// user: items moved into it get their ".trashinfo" record.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <iosfwd>  // std::string, named by pointer

#include "platform/MacTypes.h"

namespace mac {

// File Manager result codes.
constexpr OSErr dirFulErr = -33;
constexpr OSErr dskFulErr = -34;
constexpr OSErr nsvErr = -35;
constexpr OSErr ioErr = -36;
constexpr OSErr bdNamErr = -37;
constexpr OSErr fnOpnErr = -38;
constexpr OSErr eofErr = -39;
constexpr OSErr posErr = -40;
constexpr OSErr tmfoErr = -42;
constexpr OSErr fnfErr = -43;
constexpr OSErr wPrErr = -44;
constexpr OSErr fLckdErr = -45;
constexpr OSErr vLckdErr = -46;
constexpr OSErr fBsyErr = -47;
constexpr OSErr dupFNErr = -48;
constexpr OSErr opWrErr = -49;
constexpr OSErr rfNumErr = -51;
constexpr OSErr permErr = -54;
constexpr OSErr wrPermErr = -61;
constexpr OSErr dirNFErr = -120;
constexpr OSErr badMovErr = -122;
constexpr OSErr notAFileErr = -1302;
constexpr OSErr diffVolErr = -1303;
constexpr OSErr errFSNoMoreItems = -1417;

constexpr SInt16 kPosixVolume = -1;
constexpr SInt32 fsRtParID = 1;
constexpr SInt32 fsRtDirID = 2;

// Open permissions.
constexpr SInt8 fsCurPerm = 0;  // write when possible, else read
constexpr SInt8 fsRdPerm = 1;
constexpr SInt8 fsWrPerm = 2;
constexpr SInt8 fsRdWrPerm = 3;
constexpr SInt8 fsRdWrShPerm = 4;

// Position modes of SetFPos and the fork calls.
constexpr UInt16 fsAtMark = 0;
constexpr UInt16 fsFromStart = 1;
constexpr UInt16 fsFromLEOF = 2;
constexpr UInt16 fsFromMark = 3;

using FSIORefNum = SInt16;
using ByteCount = UInt32;
using ItemCount = UInt32;
using UniChar = UInt16;
using UniCharCount = UInt32;
using TextEncoding = UInt32;
using FSCatalogInfoBitmap = UInt32;
using FSVolumeRefNum = SInt16;
using ConstStr63Param = const unsigned char*;

constexpr TextEncoding kTextEncodingUnknown = 0xFFFF;

struct FSSpec {
    SInt16 vRefNum;
    SInt32 parID;
    Str63 name;
};

constexpr std::size_t kFSRefPathSize = 1024;
struct FSRef {
    char path[kFSRefPathSize];  // absolute POSIX path, NUL-terminated
};

struct HFSUniStr255 {
    UInt16 length;
    UniChar unicode[255];
};

// Finder info of a file, in native byte order (stored big-endian).
struct FInfo {
    OSType fdType;
    OSType fdCreator;
    UInt16 fdFlags;
    Point fdLocation;
    SInt16 fdFldr;
};
using FileInfo = FInfo;
constexpr UInt16 kIsAlias = 0x8000;  // Finder flag of an alias file

// Catalog information. finderInfo holds an FInfo in native byte order.
struct FSCatalogInfo {
    UInt16 nodeFlags;
    FSVolumeRefNum volume;
    UInt32 parentDirID;
    UInt32 nodeID;  // a folder's directory ID; 0 for a file
    UInt32 createDate;      // seconds since 1904, local time
    UInt32 contentModDate;  // seconds since 1904, local time
    alignas(4) UInt8 finderInfo[16];
    UInt8 extFinderInfo[16];  // always zero
    UInt32 valence;  // a folder's number of listed items
    UInt64 dataLogicalSize;
    UInt64 dataPhysicalSize;
    UInt64 rsrcLogicalSize;
    UInt64 rsrcPhysicalSize;
};

constexpr FSCatalogInfoBitmap kFSCatInfoNone = 0;
constexpr FSCatalogInfoBitmap kFSCatInfoNodeFlags = 0x00000002;
constexpr FSCatalogInfoBitmap kFSCatInfoVolume = 0x00000004;
constexpr FSCatalogInfoBitmap kFSCatInfoParentDirID = 0x00000008;
constexpr FSCatalogInfoBitmap kFSCatInfoNodeID = 0x00000010;
constexpr FSCatalogInfoBitmap kFSCatInfoCreateDate = 0x00000020;
constexpr FSCatalogInfoBitmap kFSCatInfoContentMod = 0x00000040;
constexpr FSCatalogInfoBitmap kFSCatInfoFinderInfo = 0x00000800;
constexpr FSCatalogInfoBitmap kFSCatInfoValence = 0x00002000;
constexpr FSCatalogInfoBitmap kFSCatInfoDataSizes = 0x00004000;
constexpr FSCatalogInfoBitmap kFSCatInfoRsrcSizes = 0x00008000;
constexpr FSCatalogInfoBitmap kFSCatInfoGettableInfo = 0x0000F87E;

constexpr UInt16 kFSNodeLockedMask = 0x0001;
constexpr UInt16 kFSNodeIsDirectoryMask = 0x0010;

// Names and paths.
// Checks a Mac name: bdNamErr for an empty name, NUL or ':' in it, "." or
// "..", or a name whose UTF-8 form passes 255 bytes.
OSErr CheckMacName(const unsigned char* name);
// A Mac name's file name on disk ('/' becomes ':'), and back (false when the
// name is not valid UTF-8 or holds a character Mac Roman lacks, or when it
// passes 255 characters). `out` is a length-prefixed string.
bool MacNameToDiskName(const unsigned char* name, char* out, std::size_t outSize);
bool DiskNameToMacName(const char* diskName, Str255 out);

// Makes a spec. `name` is a plain name, empty (the folder dirID itself), or a
// Mac path: ":a:b" relative to dirID ("::" goes up one folder), "Root:a:b"
// from the volume. noErr when the item exists; fnfErr when only its folder
// does (the spec names the missing item); dirNFErr when the folder is missing.
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec* spec);
OSErr FSpMakeFSRef(const FSSpec* spec, FSRef* ref);
// The POSIX path a spec names (its folder must exist).
OSErr FSpMakePath(const FSSpec* spec, char* path, UInt32 maxPathSize);
OSErr FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);
OSErr FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
// Looks a Unicode name up in a folder.
OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                         TextEncoding textEncodingHint, FSRef* newRef);
// Looks a Mac name up in the folder at the POSIX path `folder` the way every
// name here is looked up: the exact name, else the smallest disk name equal
// to it ignoring case. `path` receives the item's POSIX path, or the path the
// item would get. noErr when the item exists, fnfErr when only the folder
// does, dirNFErr when the folder is missing, bdNamErr for a name that
// CheckMacName refuses.
OSErr FindPathInFolder(const char* folder, ConstStr255Param name, std::string* path);

// Catalog information. With fsSpec asked for, names longer than 63
// characters give bdNamErr.
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);
// Sets the Finder info (kFSCatInfoFinderInfo) of a file; other bits are ignored.
OSErr FSSetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo);
OSErr FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo);
// Whether a file reads as a Mac file. FSpGetFInfo shows a file it cannot
// read as one with no Finder info at all; this tells such a file from a
// plain one. ioErr for an AppleSingle container that is damaged, or for a
// file of fewer than 8 bytes that begins as a container does (a container
// cut short; the empty file too); noErr for a whole container or any other
// plain file; else the error that kept the file from being read (fnfErr,
// notAFileErr for a folder, permErr ...).
OSErr FSpCheckMacFile(const FSSpec* spec);
OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* fndrInfo);

// Creating, deleting, renaming and moving.
OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, SInt16 scriptTag);
OSErr HCreate(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, OSType creator, OSType fileType);
OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                          FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef,
                          FSSpec* newSpec);
OSErr FSpDirCreate(const FSSpec* spec, SInt16 scriptTag, SInt32* createdDirID);
OSErr DirCreate(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param directoryName, SInt32* createdDirID);
// Deletes a file, an alias (the link, not its target) or an empty folder.
OSErr FSpDelete(const FSSpec* spec);
OSErr HDelete(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName);
OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName);
OSErr HRename(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName, ConstStr255Param newName);
// Moves an item, keeping its name, into the folder dest names.
OSErr FSpCatMove(const FSSpec* source, const FSSpec* dest);
// Moves oldName in dirID into the folder newName in newDirID (newName null or
// empty: the folder newDirID).
OSErr CatMove(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName, SInt32 newDirID, ConstStr255Param newName);

// Data forks, classic calls.
OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission, SInt16* refNum);
// The resource fork as raw bytes (the Resource Manager is platform/Resources.h).
OSErr FSpOpenRF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr FSRead(SInt16 refNum, SInt32* count, void* buffer);
OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffer);
OSErr GetFPos(SInt16 refNum, SInt32* filePos);
// A position before the start gives posErr (nothing moves); past the end,
// eofErr with the mark at the end.
OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff);
OSErr GetEOF(SInt16 refNum, SInt32* logEOF);
OSErr SetEOF(SInt16 refNum, SInt32 logEOF);
OSErr FSClose(SInt16 refNum);

// Forks, FSRef calls. The data fork's name is empty; the resource fork's is
// "RESOURCE_FORK".
OSErr FSGetDataForkName(HFSUniStr255* dataForkName);
OSErr FSGetResourceForkName(HFSUniStr255* resourceForkName);
OSErr FSOpenFork(const FSRef* ref, UniCharCount forkNameLength, const UniChar* forkName, SInt8 permissions,
                 FSIORefNum* forkRefNum);
OSErr FSReadFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount,
                 void* buffer, ByteCount* actualCount);
OSErr FSWriteFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount,
                  const void* buffer, ByteCount* actualCount);
OSErr FSGetForkPosition(FSIORefNum forkRefNum, SInt64* position);
OSErr FSSetForkPosition(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset);
OSErr FSGetForkSize(FSIORefNum forkRefNum, SInt64* forkSize);
OSErr FSSetForkSize(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset);
// Saves what was written so far (as a close does) and keeps the fork open.
OSErr FSFlushFork(FSIORefNum forkRefNum);
OSErr FSCloseFork(FSIORefNum forkRefNum);
// A close that gives up: what was written since the last save is dropped, the
// file on disk stays as it is, and the fork is closed whatever the disk says.
// For a close that failed (FSClose or FSCloseFork keep the fork open, so that
// it may be tried again) when the caller will not try again. noErr, or
// rfNumErr for a fork that is not open.
OSErr FSCloseForkUnsaved(FSIORefNum forkRefNum);

// Walking a folder. The items are listed as they were when the iterator was
// opened, in sorted order (case ignored first, then the exact bytes).
struct OpaqueFSIterator;
using FSIterator = OpaqueFSIterator*;
constexpr UInt32 kFSIterateFlat = 0;
OSErr FSOpenIterator(const FSRef* container, UInt32 iteratorFlags, FSIterator* iterator);
OSErr FSCloseIterator(FSIterator iterator);
// Returns up to maximumObjects items; errFSNoMoreItems once none is left.
// Items that vanished since the iterator was opened are skipped; with specs
// asked for, so are names longer than 63 characters.
OSErr FSGetCatalogInfoBulk(FSIterator iterator, ItemCount maximumObjects, ItemCount* actualObjects,
                           Boolean* containerChanged, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfos,
                           FSRef* refs, FSSpec* specs, HFSUniStr255* names);

// Aliases.
// isAlias: the item is a symbolic link; isFolder: the item itself is a folder.
OSErr FSIsAliasFile(const FSRef* fileRef, Boolean* aliasFileFlag, Boolean* folderFlag);
// Follows a symbolic link (or the whole chain of them) to its target; the
// spec then names the target. fnfErr when the target is missing.
OSErr ResolveAliasFile(FSSpec* theSpec, Boolean resolveAliasChains, Boolean* targetIsFolder, Boolean* wasAliased);
OSErr FSResolveAliasFile(FSRef* theRef, Boolean resolveAliasChains, Boolean* targetIsFolder, Boolean* wasAliased);
// Makes aliasFile a symbolic link to the existing item target.
OSErr FSpMakeAliasFile(const FSSpec* target, const FSSpec* aliasFile);

// Volumes and the default folder.
constexpr UInt16 kFSVolFlagHardwareLockedMask = 0x0080;
constexpr UInt16 kFSVolFlagSoftwareLockedMask = 0x8000;
struct FSVolumeInfo {
    UInt16 flags;  // never locked: what the game may not write is refused per file
};
OSErr FSGetVolumeInfo(FSVolumeRefNum volume, ItemCount volumeIndex, FSVolumeRefNum* actualVolume, UInt32 whichInfo,
                      FSVolumeInfo* info, HFSUniStr255* volumeName, FSRef* rootDirectory);
OSErr HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID);
OSErr HSetVol(ConstStr63Param volName, SInt16 vRefNum, SInt32 dirID);

// Special folders.
constexpr SInt16 kOnSystemDisk = -32768;
constexpr SInt16 kOnAppropriateDisk = -32767;
constexpr SInt16 kSystemDomain = -32766;
constexpr SInt16 kLocalDomain = -32765;
constexpr SInt16 kNetworkDomain = -32764;
constexpr SInt16 kUserDomain = -32763;
constexpr Boolean kCreateFolder = 1;
constexpr Boolean kDontCreateFolder = 0;

// The folders, by type:
//   'pref'  preferences: $XDG_CONFIG_HOME/gloamhold3 (default ~/.config/gloamhold3)
//   'asup', 'sdat'  what the game writes: $XDG_DATA_HOME/gloamhold3
//           (default ~/.local/share/gloamhold3)
//   'trsh'  the files folder of the trash, $XDG_DATA_HOME/Trash/files
//   'desk'  $XDG_DESKTOP_DIR, else ~/Desktop when it exists, else the home folder
//   'temp'  $TMPDIR, else /tmp
//   kThisApplicationFolderType  the folder of the executable
//   kThisApplicationResourcesFolderType  the application's read-only data:
//           "Resources" beside the executable, else the install's data folder
//           (../share/gloamhold3 or ../share/games/gloamhold3 from it)
// When GH3_HOME is set, it is both the preferences and the data folder (a
// relative value is taken from the working folder).
// Preferences, data and trash folders are created when missing, whatever
// createFolder says (on the Mac they always exist); the temporary folder when
// createFolder asks for it; the others never are.
// Unknown types give fnfErr. Environment values that are not absolute paths
// are ignored, but for GH3_HOME.
constexpr OSType kPreferencesFolderType = FourCC("pref");
constexpr OSType kApplicationSupportFolderType = FourCC("asup");
constexpr OSType kSharedUserDataFolderType = FourCC("sdat");
constexpr OSType kTrashFolderType = FourCC("trsh");
constexpr OSType kDesktopFolderType = FourCC("desk");
constexpr OSType kTemporaryFolderType = FourCC("temp");
constexpr OSType kThisApplicationFolderType = FourCC("GHap");
constexpr OSType kThisApplicationResourcesFolderType = FourCC("GHrs");

OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum, SInt32* foundDirID);
OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);
// When GH3_HOME is set: makes its folder when missing and checks that it can
// be written. noErr when it is unset or usable, else the error. *path (when
// given) receives the folder as the game would use it.
OSErr CheckPortableHome(std::string* path);

// The running executable.
OSErr GetApplicationFSSpec(FSSpec* spec);
// Takes `posixPath` as the executable's path (null: the real one again).
void SetApplicationPathForTesting(const char* posixPath);

// A hidden name, unused in the folder, under which a new file can be made
// whole before it takes its own name. The name has the form of a save's
// temporary file: one that a killed process left behind is removed by a
// later save into that folder. noErr, or the folder's error.
OSErr NewTemporaryName(SInt16 vRefNum, SInt32 dirID, Str255 out);

// Saving, for tests. The hook is called while a file is saved: at
// kSaveWriting before the temporary file is written (an error returned
// stands for a failed write, such as a full disk) and at kSaveBeforeRename
// once the temporary file is complete and flushed, just before it replaces
// the old file.
enum SaveStep { kSaveWriting, kSaveBeforeRename };
using SaveHook = OSErr (*)(SaveStep step, const char* path);
void SetSaveHookForTesting(SaveHook hook);

}  // namespace mac

using mac::FInfo;
using mac::FSRef;
using mac::FSSpec;
