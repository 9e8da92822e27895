// The engine's file layer: the FileClass record that names a file or folder,
// opening, switching and closing files, creating, renaming, deleting and
// testing them, finding files and folders, special folders, Mac-style paths,
// the home file and the stack of current files.
//
// Results follow one convention: 0 for success, -1 for "not found" (and for
// a resource fork the Resource Manager would not open), other negative values
// are the File Manager's or the Resource Manager's errors. Impossible states
// (closing the home file, asking a file for its folder name, a catalog query
// that cannot fail in a sound state) are fatal through ErrorDialog.
//
// Names that come from outside (typed by the player or read from a file) and
// begin with '.' are refused with bdNamErr wherever this layer creates or looks
// up an item by such a name: folder walks never list them, and the platform
// keeps its temporary files under such names.
//
// Main thread only: curFile, fileLIST, the file stack and the Resource
// Manager's current file are process-wide.
#pragma once

#include "engine/core/LinkedList.h"
#include "engine/core/Templates.h"
#include "platform/Files.h"
#include "platform/MacTypes.h"

// What GetInfo reports: the file type, then the creator.
struct FileInfo {
    OSType fileType;
    OSType creator;
};

// '????': matches any type or creator in a search.
constexpr OSType kAnyType = mac::FourCC("????");

// The result SwitchFile gives for a record open on its data fork.
constexpr OSErr kDataForkSwitchErr = -999;

// The engine's handle on a file or a folder: a copyable value record naming an
// item by volume, parent directory and name, with its reference number while
// open, its Finder info and its state flags. Copies are independent handles:
// closing one copy does not update another.
class FileClass {
public:
    FileClass();
    FileClass(const FileClass& other);
    // Copies every field except the catalog scratch; self-assignment does nothing.
    FileClass& operator=(const FileClass& other);

    // Clears open, found, the spec (volume, parent directory, name), the
    // directory ID, folder and alias.
    void Init();

    // Fills the folder and alias flags, reads the Finder info and copies type
    // and creator to `out` (null: into the record's own Finder info). A file's
    // name is refreshed from the catalog; a folder gets its directory ID and
    // name. A failing step is fatal; its error is returned.
    OSErr GetInfo(FileInfo* out = nullptr);
    // A folder record's name becomes the name of the directory its directory ID
    // designates (a record that is not a folder is fatal).
    void GetFolderName();
    // The name becomes the name of the parent directory.
    void GetParentFolderName();

    FSSpec spec;            // volume, parent directory, name
    SInt16 refNum;          // resource map or data fork while open
    FInfo fInfo;            // type, creator, then the rest of the Finder info
    UInt8 open;             // a fork is open
    UInt8 spare;            // copied with the others; nothing sets it
    UInt8 dataFork;         // the open fork is the data fork
    UInt8 folder;           // the item is a folder (or an alias of one)
    UInt8 alias;            // the item was an alias file
    SInt32 dirID;           // a folder's own directory ID
    UInt8 found;            // a search, creation or open filled the record
    mac::FSCatalogInfo catInfo;  // scratch for GetInfo's catalog queries
};

// ---------------------------------------------------------------------------
// Globals

// The engine's current file, in step with the Resource Manager's current file.
extern FileClass* curFile;
// Every record opened by OpenFile or OpenBundleResourceFile, until CloseFile.
// The list holds pointers: a record must stay alive while it is open.
extern LinkedList<FileClass*> fileLIST;
// The running application; its spec gives the folder that holds it.
extern FileClass homeFILE;
// The folder that holds the application: its spec names that folder in its
// parent; it is marked a folder, with its own directory ID.
extern FileClass homeFOLD;
// The file holding the engine's own resources: a copy of homeFILE unless
// hvelMODE is set.
extern FileClass hvelFILE;
extern Boolean hvelMODE;
// The Desktop folder, found at start-up.
extern FileClass desktopFOLD;


// ---------------------------------------------------------------------------
// Record queries

// For a folder record: looks the folder up in its parent, stores and returns
// its own directory ID. Not a folder, or a catalog error: fatal, 0.
SInt32 GetSubDirectory(FileClass* f);
// The name of a directory; the catalog's error.
OSErr GetFolderNameFromDirID(Str255 out, SInt16 volume, SInt32 dirID);
// The item's name as a length-prefixed Mac Roman string.
OSErr FSRefGetName(const FSRef* ref, Str255 out);
OSErr FSpecGetName(const FSSpec* spec, Str255 out);
// The creation date in seconds since 1904; 0 on error.
UInt32 GetFileCreationDate(FileClass* f);
// 1 when the record's reference number is the home file's.
Boolean HomeFile(FileClass* f);
// 1 when its reference number is the system file's (0).
Boolean SystemFile(FileClass* f);
FileClass* GetCurFile();
// The number of open records in fileLIST.
SInt16 FileListCount();

// ---------------------------------------------------------------------------
// Opening, switching and closing

// Opens f's data fork (dataFork 1) or resource fork, read-write when `write`
// is set and the volume allows, else read-only; a resource fork that will not
// open read-write is opened read-only unless noFallback is set. An opened
// resource fork becomes current. A record already open is only switched to.
// 0, the error, -1 when no resource map came back, 1 for a null record.
// A data fork opened for writing is saved whole when it is closed, through a
// temporary file that replaces the old one, so a failed save keeps the old file.
OSErr OpenFile(FileClass* f, unsigned char dataFork, unsigned char write, unsigned char noFallback);
// Makes f's resource map current and f curFile. 1 for a null or closed record;
// kDataForkSwitchErr for a data fork (nothing changes); else the Resource
// Manager's error (the current file changes only without error).
OSErr SwitchFile(FileClass* f);
// 1 for a null record, 0 for a closed one; closing the home or system file is
// fatal. A resource fork is closed (saved when changed) and the home file
// becomes current again; a data fork is closed and saved. A failed save is
// returned at once and leaves the record open and listed, and the old file
// on disk; otherwise the record leaves fileLIST with open and found cleared.
OSErr CloseFile(FileClass* f);
// Closes f, makes the home file current and makes f a copy of homeFILE.
void DefaultFile(FileClass* f);
// Opens the resource file of the bundle f names (see Files.cpp), marks f open
// on its resource fork, switches to it and lists it.
OSErr OpenBundleResourceFile(FileClass* f);

// ---------------------------------------------------------------------------
// Creating, renaming and deleting

// Creates an empty file of that type and creator in the folder record and
// fills f's spec; 0 or the error. The last argument is not used.
OSErr CreateFile(FileClass* f, const unsigned char* name, FileClass* folder, OSType creator, OSType type,
                 unsigned char unused);
// Creates the file in (volume, dirID) with its type, creator and an empty
// resource fork, in one write; fills f's spec and sets found; 0 or the error
// (dupFNErr when an item of that name is there; f unchanged and nothing made
// on an error). The last argument is not used.
OSErr CreateFile(FileClass* f, const unsigned char* name, OSType creator, OSType type, SInt16 volume, SInt32 dirID,
                 unsigned char unused);
// A new file that appears on disk whole or not at all. CreateNewFileOpen
// creates it as CreateFile does, under a hidden temporary name in (volume,
// dirID), and opens its resource fork for writing (as OpenFile: f is listed
// and current), for its records to be written and saved there. NameNewFile
// then gives it its name, open or closed, never over an item already there
// (dupFNErr). Until then nothing of that name is on disk; a process killed in
// between leaves only the hidden file, which a later save into the folder
// removes. On CreateNewFileOpen's error nothing is left and f is cleared; on
// NameNewFile's the file keeps its temporary name (DeleteFile or the like
// removes it).
OSErr CreateNewFileOpen(FileClass* f, OSType creator, OSType type, SInt16 volume, SInt32 dirID);
OSErr NameNewFile(FileClass* f, const unsigned char* name);
// Finds the file by name (any type and creator, files only); when it is not
// there, creates it. *created (when given) tells which happened.
OSErr FindNewFile(FileClass* f, const unsigned char* name, FileClass* folder, OSType creator, OSType type,
                  unsigned char x, unsigned char* created);
OSErr FindNewFile(FileClass* f, const unsigned char* name, OSType creator, OSType type, SInt16 volume, SInt32 dirID,
                  char x, unsigned char* created);
// Creates the folder and fills f (name, spec, folder and found, directory ID).
OSErr CreateFolder(FileClass* f, const unsigned char* name, SInt16 volume, SInt32 dirID);
// Finds the folder by name (folders only); when it is not there, creates it.
OSErr FindNewFolder(FileClass* f, const unsigned char* name, FileClass* folder);
OSErr FindNewFolder(FileClass* f, const unsigned char* name, SInt16 volume, SInt32 dirID);
// Closes f, then deletes the file; the first error.
OSErr DeleteFile(FileClass* f);
// Moves the item into the trash; an item of the same name there is renamed
// first (" copy", then " 1", then its number raised).
OSErr MoveToTrash(FileClass* f);
// Examines and trims a copy count at the end of a name: -1 for " copy" (its
// letters lower-cased), the count removed from the name, or 0.
SInt32 StripCopyCount(unsigned char* name, unsigned char anyNumber);
// Changes the name's copy count until no item of that name is in the folder.
// `name` is a Str255.
void UniqueFileName(unsigned char* name, SInt16 volume, SInt32 dirID, unsigned char anyNumber);
// 1 when an item of that name (case and diacritical marks ignored) is in the folder.
Boolean FileNameExists(const unsigned char* name, SInt16 volume, SInt32 dirID);
// Does nothing; 0.
OSErr LockFileName(FileClass* f, unsigned char lock);

// ---------------------------------------------------------------------------
// Locks

// 1 when the volume is locked or its attributes cannot be read.
Boolean IsVolumeLocked(SInt16 volume);
// fLckdErr for a locked item, else wPrErr or vLckdErr for a locked volume,
// else 0 (or the catalog or volume error).
OSErr FSCheckLock(const FSRef* ref);
// 1 when FSCheckLock reports anything, else 0.
Boolean CheckFileLockedVolume(FileClass* f);

// ---------------------------------------------------------------------------
// Diagnostics

// Fatal "ValidateFile() failed with the error ^0" (who as second text) when no
// FSRef can be made from the record; else 0.
OSErr ValidateFile(FileClass* f, const char* who);
// 1 when the file provably holds nothing: an empty data fork and a resource
// fork that is missing or holds no resource (what a creation cut short by an
// older build left). A folder, or a file that cannot be read whole, is not
// empty.
Boolean EmptyFile(const FSSpec* spec);
// The number of files the process has open (a debugging aid).
SInt32 OpenFileCount();

// ---------------------------------------------------------------------------
// Picture export

// Writes name + ".pct" (type 'PICT', creator 'ogle') in the folder: 512 zero
// bytes, then the picture's bytes (the whole handle). 0, or the error of
// finding, opening, writing or saving the file.
OSErr SavePictFile(Handle pict, const unsigned char* name, FileClass* folder);

// ---------------------------------------------------------------------------
// Finding by name. kind: 0 any item, 1 files only, 2 folders only; kAnyType
// as type or creator matches any value.

// Looks name up directly in the folder record.
OSErr FindFile(FileClass* f, const unsigned char* name, FileClass* folder, OSType creator, OSType type, char kind);
// Walks the directory (volume, dirID) item by item; the name must match
// exactly, and an empty name takes the first file that passes. Names longer
// than 31 characters are fatal.
OSErr FindFile(FileClass* f, const unsigned char* name, OSType creator, OSType type, SInt16 volume, SInt32 dirID,
               char kind);
// The walking FindFile with files and folders both accepted and no
// name-length check.
OSErr FindApplicationPackage(FileClass* f, const unsigned char* name, OSType creator, OSType type, SInt16 volume,
                             SInt32 dirID);

// ---------------------------------------------------------------------------
// Walking a folder: flat, in catalog order, files and folders alike.

class FolderIterator {
public:
    FolderIterator();
    explicit FolderIterator(FileClass* folder);
    ~FolderIterator();
    FolderIterator(const FolderIterator&) = delete;
    FolderIterator& operator=(const FolderIterator&) = delete;

    // Closes any open iteration and opens one of the folder; the File
    // Manager's result.
    OSErr Init(const FSRef* folder);
    OSErr Init(FileClass* folder);
    // The next item: 0, the File Manager's error, or errFSNoMoreItems at the
    // end. The FileClass form sets only the record's spec.
    OSErr Next(FSRef* item);
    OSErr Next(FileClass* item);
    void Dispose();

private:
    mac::FSCatalogInfoBitmap whichInfo;
    mac::FSIterator iterator;
    mac::FSCatalogInfo catInfo;
    FSRef current;
    UInt8 isOpen;
};

// ---------------------------------------------------------------------------
// Finding by creator

// The first file of the directory (by index from 1) whose creator matches and
// whose type matches (type 0: any); 0, or the error that ends the walk (fnfErr
// when no file is left).
OSErr FindInFolderByCreator(SInt16 volume, SInt32 dirID, OSType creator, OSType type, FSSpec* out);
// A search of the whole volume for one file with that creator (and type, when
// not 0); 0 when one was found, else fnfErr.
OSErr FindOnDiskByCreator(SInt16 volume, OSType creator, OSType type, FSSpec* out);

// ---------------------------------------------------------------------------
// Home file and special folders

// Opens the application's resource file, "<application name>.rsrc" in the
// data folder (or, without one, beside the application), read-only, which
// makes it the current resource file. Its reference number, or -1 when the
// application has no name or the file is not there (the application then runs
// on without it). A file that is there but will not open is reported with an
// alert.
SInt16 OpenApplicationResFile();
// Sets up homeFILE, curFile, hvelFILE and homeFOLD; runs once. The home
// file's resources are those of OpenApplicationResFile when it opens one.
void SetUpHomeFile();
// out becomes the spec of the folder that holds `in`; dirNFErr when that is not
// a folder, or the catalog error. `in` without a name is fatal.
OSErr GetFolderParent(const FSSpec* in, FSSpec* out);
// Each stores the folder's volume and own directory ID in the record's volume
// and parent-directory fields (so that the pair addresses its contents) and in
// the directory ID, sets open and folder, and reads the folder's name. A
// failure is fatal.
void FindDesktopFolder(FileClass* f);
void FindTemporaryFolder(FileClass* f);
void FindPreferencesFolder(FileClass* f, unsigned char local);
void FindSharedFolder(FileClass* f);
// The record names "/Library/Application Support/" in its parent; 1, or 0
// when the path does not resolve.
Boolean FindApplicationSupportFolder(FileClass* f);

// ---------------------------------------------------------------------------
// Paths

// The spec a Mac path (parts separated by ':') names; fnfErr when only the
// last part is missing (out then names it), dirNFErr when a folder on the way
// is missing, paramErr for a part of more than 32 characters.
OSErr PathToFSp(const char* path, FSSpec* out);
// The spec of a folder becomes a spec of its contents: the folder's own ID and
// an empty name.
OSErr FSpPromoteDir(FSSpec* spec);
// The directory ID of the folder the path names; 0 with an alert on failure.
SInt32 GetDirIDFromPath(const unsigned char* path);
// The full path of the directory: names from the volume down, each followed by
// ':'; empty for directory 1.
void GetPathFromDirID(SInt32 dirID, SInt16 volume, Str255 out);

// ---------------------------------------------------------------------------
// Bundles

// out's spec becomes app's.
OSErr GetApplicationBundleLocation(FileClass* app, FileClass* out);
// Makes the record name the bundle's executable, shown as an alert (a
// debugging aid).
void GetBundleResourceFile(FileClass* bundle);

// ---------------------------------------------------------------------------
// Opening by name; each failure is fatal.

// Finds name beside the application, opens its resource fork for writing and
// returns its reference number.
SInt16 OpenResFileName(const unsigned char* name);
// Opens "<short name> <suffix>" beside the application (its creator, the type).
OSErr OpenGameFile(FileClass* f, const unsigned char* suffix, OSType type);
// Finds the file (in the named folder beside the application, or beside the
// application) and opens its resource fork for writing, which makes it current.
// The record is owned by the file layer and stays alive while open. With
// `report` a failure is fatal. The open result.
OSErr SwitchFileName(const unsigned char* file, const unsigned char* folder, unsigned char report);

// ---------------------------------------------------------------------------
// The current-file stack

struct FileStackInfo {
    FileClass* file;
    SInt16 resFile;
};
extern Stack<FileStackInfo> fileSTACK;  // capacity 128

// Pushes (curFile, the current resource file); a full stack is fatal.
void PushFile();
// Pops, makes its resource file current and its record curFile; an empty stack
// is fatal. Returns the record.
FileClass* PopFile();
SInt16 FileStackSize();

// ---------------------------------------------------------------------------
// File dialogs. Without a window system they answer "cancelled".

// A handle holding a type list: the application's creator, a 16-bit 0, a
// 16-bit count, then the types.
Handle NewTypeList(const OSType* types, char count);
Handle NewTypeList(OSType type);
// The save dialog: 2 when cancelled, 1 when a file was chosen (and created and
// opened, or existing and left closed), 3 when it could not be created.
SInt16 GetNewFile(OSType type, OSType creator, FileClass* f, const unsigned char* message,
                  const unsigned char* defaultName, unsigned char dataFork, unsigned char replace);
// The open dialog: 2 when cancelled, 1 when a file was opened, 0 when it could
// not be.
SInt16 GetOpenFile(const OSType* types, char count, FileClass* f, unsigned char dataFork, unsigned char write,
                   unsigned char noFallback);
