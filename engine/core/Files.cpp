// HV_Files: the file layer (see Files.h).
#include "engine/core/Files.h"

#include "engine/core/Appl.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Alerts.h"
#include "engine/core/TextUtils.h"
#include "platform/Memory.h"
#include "platform/OSUtils.h"
#include "platform/Resources.h"

FileClass* curFile = nullptr;
LinkedList<FileClass*> fileLIST("fileLIST"_p);
FileClass homeFILE;
FileClass homeFOLD;
FileClass hvelFILE;
Boolean hvelMODE = 0;
FileClass desktopFOLD;
Stack<FileStackInfo> fileSTACK(128);

namespace {

constexpr int kMaxSearchName = 31;  // what an FSSpec search supports
constexpr SInt32 kPictHeaderSize = 512;
const unsigned char* const kDisposeMessage = "DisposePtr():  Couldn't dispose the pointer!  File:  HV_Files"_p;

// Records the file layer itself opens and keeps: a record in fileLIST or
// curFile must outlive its open state, so these are never freed before the end
// of the run. One record per file: opening the same file again reuses it.
std::vector<std::unique_ptr<FileClass>>& OwnedRecords()
{
    static std::vector<std::unique_ptr<FileClass>> records;
    return records;
}

bool SameItem(const FSSpec& a, const FSSpec& b)
{
    return a.parID == b.parID && EqualStr(a.name, b.name, 0, 1);
}

// The owned record naming the same item as `probe`, or a new owned copy of it.
FileClass* OwnedRecordFor(const FileClass& probe)
{
    for (auto& record : OwnedRecords())
        if (SameItem(record->spec, probe.spec)) return record.get();
    OwnedRecords().push_back(std::make_unique<FileClass>(probe));
    FileClass* record = OwnedRecords().back().get();
    record->open = 0;
    record->refNum = 0;
    return record;
}

// A name from outside that begins with '.': hidden from folder walks, and the
// platform's temporary files are named so.
bool HiddenName(const unsigned char* name) { return name && name[0] > 0 && name[1] == '.'; }

void CopyName63(const unsigned char* src, unsigned char* dst)
{
    unsigned n = src[0] > 63 ? 63 : src[0];
    dst[0] = static_cast<unsigned char>(n);
    std::memcpy(dst + 1, src + 1, n);
}

// A fatal report whose message holds the error number as ^0.
void FatalWithError(const unsigned char* message, const unsigned char* where, OSErr err)
{
    Str255 number;
    number[0] = 0;
    AddNumToString(err, number);
    ParamText_(number, nullptr, nullptr, nullptr);
    ErrorDialog(message, where, 0, 1);
}

bool ListHolds(FileClass* f)
{
    for (auto* node = fileLIST.FirstNode(); node; node = node->next)
        if (node->item == f) return true;
    return false;
}

// The reference of the folder a folder record stands for: by its own directory
// ID when it has one, else the item its spec names.
OSErr FolderRef(FileClass* folder, FSRef* out)
{
    if (folder->folder && folder->dirID) {
        FSSpec self;
        OSErr err = mac::FSMakeFSSpec(folder->spec.vRefNum, folder->dirID, ""_p, &self);
        if (err != mac::noErr) return err;
        return mac::FSpMakeFSRef(&self, out);
    }
    return mac::FSpMakeFSRef(&folder->spec, out);
}

// The (volume, directory ID) pair that addresses a folder record's contents.
OSErr FolderContents(FileClass* folder, SInt16* volume, SInt32* dirID)
{
    *volume = folder->spec.vRefNum;
    if (folder->folder && folder->dirID) {
        *dirID = folder->dirID;
        return mac::noErr;
    }
    FSRef ref;
    OSErr err = mac::FSpMakeFSRef(&folder->spec, &ref);
    if (err == mac::noErr) err = mac::FSResolveAliasFile(&ref, 1, nullptr, nullptr);
    mac::FSCatalogInfo info;
    if (err == mac::noErr) err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr);
    if (err != mac::noErr) return err;
    if (!info.nodeID) return mac::dirNFErr;
    *dirID = SInt32(info.nodeID);
    return mac::noErr;
}

// The reference of the directory (volume, dirID) itself.
OSErr DirectoryRef(SInt16 volume, SInt32 dirID, FSRef* out)
{
    FSSpec self;
    OSErr err = mac::FSMakeFSSpec(volume, dirID, ""_p, &self);
    if (err != mac::noErr) return err;
    return mac::FSpMakeFSRef(&self, out);
}

// Type and creator tests of the searches. An alias (a symbolic link) carries no
// Finder info of its own: it is tested by its target's, as a Finder alias
// carries its target's type and creator.
bool TypeCreatorMatch(FileClass* f, OSType creator, OSType type)
{
    OSType fileType = f->fInfo.fdType;
    OSType fileCreator = f->fInfo.fdCreator;
    if (f->alias) {
        FSSpec target = f->spec;
        Boolean isFolder = 0, wasAliased = 0;
        FInfo info;
        if (mac::ResolveAliasFile(&target, 1, &isFolder, &wasAliased) == mac::noErr && !isFolder &&
            mac::FSpGetFInfo(&target, &info) == mac::noErr) {
            fileType = info.fdType;
            fileCreator = info.fdCreator;
        }
    }
    return (type == kAnyType || type == fileType) && (creator == kAnyType || creator == fileCreator);
}

// Resolves an alias chain in place: f then names the target; folder and alias
// flags come from it, and an alias of a folder gets its directory ID. The
// result of the resolution is ignored (a broken alias keeps naming itself).
void ResolveInPlace(FileClass* f)
{
    Boolean isFolder = 0, wasAliased = 0;
    if (mac::ResolveAliasFile(&f->spec, 1, &isFolder, &wasAliased) != mac::noErr) return;
    f->folder = isFolder;
    f->alias = wasAliased;
    if (wasAliased && isFolder) GetSubDirectory(f);
}

// The walking search of both FindFile and FindApplicationPackage.
OSErr WalkFind(FileClass* f, const unsigned char* name, OSType creator, OSType type, SInt16 volume, SInt32 dirID,
               char kind, bool checkLength)
{
    if (!f || !name) return -1;
    if (checkLength && name[0] > kMaxSearchName) {
        ErrorDialog("FindFile() doesn't support long file names with FSSpecs."_p, name, 0, 1);
        return mac::bdNamErr;
    }
    if (HiddenName(name)) return mac::bdNamErr;
    if (kind < 0 || kind > 2) return -1;
    FSRef folderRef;
    OSErr err = DirectoryRef(volume, dirID, &folderRef);
    if (err != mac::noErr) return err;
    FolderIterator iterator;
    if ((err = iterator.Init(&folderRef)) != mac::noErr) return err;
    while ((err = iterator.Next(f)) == mac::noErr) {
        if ((err = f->GetInfo(nullptr)) != mac::noErr) return err;
        bool isFolder = f->folder != 0;
        if (!(kind == 0 || (kind == 1 && !isFolder) || (kind == 2 && isFolder))) continue;
        if (name[0] ? !EqualStr(name, f->spec.name, 1, 1) : isFolder) continue;
        if (isFolder) {
            f->spec.vRefNum = volume;
            f->spec.parID = dirID;
            f->folder = 1;
            f->found = 1;
            return mac::noErr;
        }
        if (!TypeCreatorMatch(f, creator, type)) continue;
        f->spec.vRefNum = volume;
        f->spec.parID = dirID;
        f->folder = 0;
        ResolveInPlace(f);
        f->found = 1;
        return mac::noErr;
    }
    return err == mac::errFSNoMoreItems ? -1 : err;
}

// A special folder from the Folder Manager, stored so that the record's
// (volume, parent directory) pair addresses its contents.
void FindSpecialFolder(FileClass* f, SInt16 where, OSType type, Boolean create, bool setFound,
                       const unsigned char* failure, const unsigned char* who)
{
    SInt32 response = 0;
    SInt16 volume = 0;
    SInt32 dirID = 0;
    if (mac::Gestalt(mac::FourCC("fold"), &response) != mac::noErr ||
        !(response & (1 << mac::gestaltFindFolderPresent)) ||
        mac::FindFolder(where, type, create, &volume, &dirID) != mac::noErr) {
        ErrorDialog(failure, who, 0, 1);
        return;
    }
    if (!f) return;
    f->spec.vRefNum = volume;
    f->spec.parID = dirID;
    f->dirID = dirID;
    f->open = 1;
    f->folder = 1;
    if (setFound) f->found = 1;
    Str255 name;
    if (GetFolderNameFromDirID(name, volume, dirID) == mac::noErr) CopyName63(name, f->spec.name);
}

// Appends the next copy count to a name whose count StripCopyCount took off.
void AppendCopyCount(unsigned char* name, SInt32 n, const unsigned char* plain)
{
    if (n == -1)
        AddString(" 1"_p, name);
    else if (n > 0)
        AddNumToString(n + 1, name);
    else
        AddString(plain, name);
}

bool EqualIgnoringASCIICase(const unsigned char* text, const char* lower, int n)
{
    for (int i = 0; i < n; ++i) {
        unsigned char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        if (c != static_cast<unsigned char>(lower[i])) return false;
    }
    return true;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---------------------------------------------------------------------------
// FileClass

FileClass::FileClass()
    : spec{}, refNum(0), fInfo{}, open(0), spare(0), dataFork(0), folder(0), alias(0), dirID(0), found(0), catInfo{}
{
}

FileClass::FileClass(const FileClass& other) : FileClass() { *this = other; }

FileClass& FileClass::operator=(const FileClass& other)
{
    if (this == &other) return *this;
    spec = other.spec;
    refNum = other.refNum;
    fInfo = other.fInfo;
    open = other.open;
    spare = other.spare;
    dataFork = other.dataFork;
    folder = other.folder;
    alias = other.alias;
    dirID = other.dirID;
    found = other.found;
    return *this;
}

void FileClass::Init()
{
    open = 0;
    found = 0;
    spec = FSSpec{};
    dirID = 0;
    folder = 0;
    alias = 0;
}

OSErr FileClass::GetInfo(FileInfo* out)
{
    FSRef ref;
    OSErr err = mac::FSpMakeFSRef(&spec, &ref);
    if (err != mac::noErr) {
        FatalWithError("FSpMakeFSRef() failed with the error ^0"_p, "GetFileInfo()"_p, err);
        return err;
    }
    Boolean isAlias = 0, isFolder = 0;
    if ((err = mac::FSIsAliasFile(&ref, &isAlias, &isFolder)) != mac::noErr) {
        FatalWithError("FSIsAliasFile() failed with the error ^0"_p, "GetFileInfo()"_p, err);
        return err;
    }
    folder = isFolder;
    alias = isAlias;
    if ((err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoFinderInfo, &catInfo, nullptr, nullptr, nullptr)) !=
        mac::noErr) {
        FatalWithError("FSGetCatalogInfo() failed with the error ^0"_p, "GetFileInfo()"_p, err);
        return err;
    }
    FInfo info;
    std::memcpy(&info, catInfo.finderInfo, sizeof info);
    if (out) {
        out->fileType = info.fdType;
        out->creator = info.fdCreator;
    } else {
        fInfo.fdType = info.fdType;
        fInfo.fdCreator = info.fdCreator;
    }
    if (!folder) {
        Str255 name;
        if (FSRefGetName(&ref, name) == mac::noErr) CopyName63(name, spec.name);
        return mac::noErr;
    }
    GetSubDirectory(this);
    Str255 name;
    if ((err = GetFolderNameFromDirID(name, spec.vRefNum, dirID)) != mac::noErr) {
        FatalWithError("GetFolderName() failed with the error ^0"_p, "GetFileInfo()"_p, err);
        return err;
    }
    CopyName63(name, spec.name);
    return mac::noErr;
}

void FileClass::GetFolderName()
{
    if (!folder) {
        ParamText_(spec.name, nullptr, nullptr, nullptr);
        ErrorDialog("FileClass \"^0\" is not a folder."_p, "FileClass::GetFolderName()"_p, 0, 1);
        return;
    }
    Str255 name;
    if (GetFolderNameFromDirID(name, spec.vRefNum, dirID) == mac::noErr) CopyName63(name, spec.name);
}

void FileClass::GetParentFolderName()
{
    Str255 name;
    if (GetFolderNameFromDirID(name, spec.vRefNum, spec.parID) == mac::noErr) CopyName63(name, spec.name);
}

// ---------------------------------------------------------------------------
// Record queries

SInt32 GetSubDirectory(FileClass* f)
{
    if (!f) return 0;
    if (!f->folder) {
        ErrorDialog("The FileClass is not a folder."_p, "GetSubDirectory()"_p, 0, 1);
        return 0;
    }
    FSRef ref;
    mac::FSCatalogInfo info;
    OSErr err = mac::FSpMakeFSRef(&f->spec, &ref);
    if (err == mac::noErr) err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr);
    if (err != mac::noErr) {
        ErrorDialog("\"PBGetCatInfoSync()\" failed."_p, err, 0, 1);
        return 0;
    }
    f->dirID = SInt32(info.nodeID);
    return f->dirID;
}

OSErr GetFolderNameFromDirID(Str255 out, SInt16 volume, SInt32 dirID)
{
    if (!out) return -1;
    FSSpec self;
    OSErr err = mac::FSMakeFSSpec(volume, dirID, ""_p, &self);
    if (err != mac::noErr) return err;
    CopyString(self.name, out);
    return mac::noErr;
}

OSErr FSRefGetName(const FSRef* ref, Str255 out)
{
    if (!ref || !out) return -1;
    mac::HFSUniStr255 name;
    OSErr err = mac::FSGetCatalogInfo(ref, mac::kFSCatInfoNone, nullptr, &name, nullptr, nullptr);
    if (err != mac::noErr) return err;
    std::string text;
    if (!mac::UTF16ToMacRoman(name.unicode, name.length, &text)) return mac::bdNamErr;
    std::size_t n = text.size() > 255 ? 255 : text.size();
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text.data(), n);
    return mac::noErr;
}

OSErr FSpecGetName(const FSSpec* spec, Str255 out)
{
    if (!spec || !out) return -1;
    FSRef ref;
    OSErr err = mac::FSpMakeFSRef(spec, &ref);
    if (err != mac::noErr) return err;
    return FSRefGetName(&ref, out);
}

UInt32 GetFileCreationDate(FileClass* f)
{
    if (!f) return 0;
    FSRef ref;
    mac::FSCatalogInfo info;
    if (mac::FSpMakeFSRef(&f->spec, &ref) != mac::noErr ||
        mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoCreateDate, &info, nullptr, nullptr, nullptr) != mac::noErr)
        return 0;
    return info.createDate;
}

Boolean HomeFile(FileClass* f) { return f && f->refNum == homeFILE.refNum; }

Boolean SystemFile(FileClass* f) { return f && f->refNum == mac::kSystemResFile; }

FileClass* GetCurFile() { return curFile; }

SInt16 FileListCount() { return fileLIST.Count(); }

// ---------------------------------------------------------------------------
// Opening, switching and closing

OSErr OpenFile(FileClass* f, unsigned char dataFork, unsigned char write, unsigned char noFallback)
{
    if (!f) return 1;
    if (f->open) return SwitchFile(f);
    bool readOnly = IsVolumeLocked(f->spec.vRefNum) || !write;
    SInt16 refNum = -1;
    if (dataFork) {
        FSRef ref;
        OSErr err = mac::FSpMakeFSRef(&f->spec, &ref);
        if (err != mac::noErr) return err;
        mac::HFSUniStr255 forkName;
        mac::FSGetDataForkName(&forkName);
        err = mac::FSOpenFork(&ref, forkName.length, forkName.unicode, readOnly ? mac::fsRdPerm : mac::fsRdWrPerm,
                              &refNum);
        if (err != mac::noErr) return err;
    } else if (readOnly) {
        refNum = mac::FSpOpenResFile(&f->spec, mac::fsRdPerm);
        if (refNum != -1) mac::SetResFileAttrs(refNum, SInt16(mac::GetResFileAttrs(refNum) | mac::mapReadOnly));
    } else {
        refNum = mac::FSpOpenResFile(&f->spec, mac::fsRdWrPerm);
        if (refNum == -1 && !noFallback) refNum = mac::FSpOpenResFile(&f->spec, mac::fsRdPerm);
    }
    if (refNum == -1) return -1;
    f->refNum = refNum;
    f->dataFork = dataFork ? 1 : 0;
    f->open = 1;
    f->found = 1;
    SwitchFile(f);
    fileLIST.AddItem(f);
    return mac::noErr;
}

OSErr SwitchFile(FileClass* f)
{
    if (!f || !f->open) return 1;
    if (f->dataFork) return kDataForkSwitchErr;
    mac::UseResFile(f->refNum);
    OSErr err = mac::ResError();
    if (err == mac::noErr) curFile = f;
    return err;
}

OSErr CloseFile(FileClass* f)
{
    if (!f) return 1;
    if (!f->open) return mac::noErr;
    if (HomeFile(f) || SystemFile(f)) {
        ErrorDialog("Tried to close the home or system file!"_p, "CloseFile()"_p, 0, 1);
        return mac::noErr;
    }
    // A close that cannot save (a full disk) still closes: what was written
    // since the file was opened is dropped, the file on disk stays as it was
    // (saves replace files whole), and the error is returned. The record thus
    // always leaves fileLIST, which never keeps a record its caller has let go
    // of, and the file is not left busy, so that a half-made one can be removed.
    OSErr err = mac::noErr;
    if (f->dataFork) {
        err = mac::FSCloseFork(f->refNum);
        if (err != mac::noErr) mac::FSCloseForkUnsaved(f->refNum);
    } else {
        mac::CloseResFile(f->refNum);
        err = mac::ResError();
        if (err != mac::noErr) {
            // A read-only map closes without being written.
            mac::SetResFileAttrs(f->refNum, SInt16(mac::GetResFileAttrs(f->refNum) | mac::mapReadOnly));
            mac::CloseResFile(f->refNum);
        }
        mac::UseResFile(homeFILE.refNum);
        curFile = &homeFILE;
    }
    f->open = 0;
    f->found = 0;
    // A copy of an open record was never listed; only the listed one leaves.
    if (ListHolds(f)) fileLIST.RemoveItem(f);
    if (curFile == f) curFile = &homeFILE;
    return err;
}

void DefaultFile(FileClass* f)
{
    if (!f) return;
    CloseFile(f);
    mac::UseResFile(homeFILE.refNum);
    curFile = &homeFILE;
    *f = homeFILE;
}

// An application here is its executable, with no bundle folder around it. A
// record naming a file opens that file's resources; a record naming a folder
// (a bundle laid out as on the Mac) opens "<name>.rsrc" in its "Resources"
// folder, the name taken up to its first '.'. The resources are read-only.
OSErr OpenBundleResourceFile(FileClass* f)
{
    if (!f) return 1;
    if (f->open) return SwitchFile(f);
    FSSpec target = f->spec;
    FSRef ref;
    Boolean isAlias = 0, isFolder = 0;
    OSErr err = mac::FSpMakeFSRef(&f->spec, &ref);
    if (err == mac::noErr) err = mac::FSIsAliasFile(&ref, &isAlias, &isFolder);
    if (err != mac::noErr) return err;
    if (isFolder) {
        SInt32 bundleID = 0;
        mac::FSCatalogInfo info;
        if ((err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr)) != mac::noErr)
            return err;
        bundleID = SInt32(info.nodeID);
        Str255 path = {0};
        AddString(":Resources:"_p, path);
        Str255 base;
        CopyString(f->spec.name, base);
        StripStringExtension(base, '.');
        AddString(base, path);
        AddString(".rsrc"_p, path);
        if ((err = mac::FSMakeFSSpec(f->spec.vRefNum, bundleID, path, &target)) != mac::noErr) return err;
    }
    SInt16 refNum = mac::FSpOpenResFile(&target, mac::fsRdPerm);
    if (refNum == -1) return -1;
    f->refNum = refNum;
    f->dataFork = 0;
    f->open = 1;
    f->found = 1;
    SwitchFile(f);
    fileLIST.AddItem(f);
    return mac::noErr;
}

// ---------------------------------------------------------------------------
// Creating, renaming and deleting

OSErr CreateFile(FileClass* f, const unsigned char* name, FileClass* folder, OSType creator, OSType type,
                 unsigned char)
{
    if (!f || !name || !folder) return -1;
    if (HiddenName(name)) return mac::bdNamErr;
    FSRef parent;
    OSErr err = FolderRef(folder, &parent);
    if (err != mac::noErr) return err;
    mac::UniChar unicode[255];
    std::size_t length = 0;
    if (!mac::MacRomanToUTF16(name + 1, name[0], unicode, 255, &length)) return mac::bdNamErr;
    mac::FSCatalogInfo info{};
    FInfo finder{};
    finder.fdType = type;
    finder.fdCreator = creator;
    std::memcpy(info.finderInfo, &finder, sizeof finder);
    FSSpec made;
    err = mac::FSCreateFileUnicode(&parent, mac::UniCharCount(length), unicode, mac::kFSCatInfoFinderInfo, &info,
                                   nullptr, &made);
    if (err != mac::noErr) return err;
    f->spec = made;
    return mac::noErr;
}

namespace {

// Makes the file name in (volume, dirID): the file, its type and creator and
// its empty resource fork reach the disk in one write, never a file without
// its fork. Fills f's spec and sets found; dupFNErr when an item of that name
// is there; nothing made and f unchanged on an error.
OSErr CreateWithFork(FileClass* f, const unsigned char* name, OSType creator, OSType type, SInt16 volume,
                     SInt32 dirID)
{
    FSSpec made;
    OSErr err = mac::FSMakeFSSpec(volume, dirID, name, &made);
    if (err == mac::noErr) return mac::dupFNErr;
    if (err != mac::fnfErr) return err;
    mac::FSpCreateResFile(&made, creator, type, 0);
    if ((err = mac::ResError()) != mac::noErr) return err;
    f->spec = made;
    f->found = 1;
    return mac::noErr;
}

}  // namespace

OSErr CreateFile(FileClass* f, const unsigned char* name, OSType creator, OSType type, SInt16 volume, SInt32 dirID,
                 unsigned char)
{
    if (!f || !name) return -1;
    if (HiddenName(name)) return mac::bdNamErr;
    return CreateWithFork(f, name, creator, type, volume, dirID);
}

OSErr CreateNewFileOpen(FileClass* f, OSType creator, OSType type, SInt16 volume, SInt32 dirID)
{
    if (!f) return -1;
    Str255 temporary;
    OSErr err = mac::NewTemporaryName(volume, dirID, temporary);
    if (err != mac::noErr) return err;
    f->Init();
    if ((err = CreateWithFork(f, temporary, creator, type, volume, dirID)) != mac::noErr) return err;
    if ((err = OpenFile(f, 0, 1, 1)) != mac::noErr) {
        mac::FSpDelete(&f->spec);
        f->Init();
    }
    return err;
}

OSErr NameNewFile(FileClass* f, const unsigned char* name)
{
    if (!f || !name) return -1;
    if (HiddenName(name)) return mac::bdNamErr;
    OSErr err = mac::FSpRename(&f->spec, name);
    if (err != mac::noErr) return err;
    FSSpec named;
    if ((err = mac::FSMakeFSSpec(f->spec.vRefNum, f->spec.parID, name, &named)) != mac::noErr) return err;
    f->spec = named;
    return mac::noErr;
}

OSErr FindNewFile(FileClass* f, const unsigned char* name, FileClass* folder, OSType creator, OSType type,
                  unsigned char x, unsigned char* created)
{
    if (created) *created = 0;
    OSErr err = FindFile(f, name, folder, kAnyType, kAnyType, 1);
    if (err == -1) {
        err = CreateFile(f, name, folder, creator, type, x);
        if (err == mac::noErr && created) *created = 1;
    }
    return err;
}

OSErr FindNewFile(FileClass* f, const unsigned char* name, OSType creator, OSType type, SInt16 volume, SInt32 dirID,
                  char x, unsigned char* created)
{
    if (created) *created = 0;
    OSErr err = FindFile(f, name, kAnyType, kAnyType, volume, dirID, 1);
    if (err == -1) {
        err = CreateFile(f, name, creator, type, volume, dirID, static_cast<unsigned char>(x));
        if (err == mac::noErr && created) *created = 1;
    }
    return err;
}

OSErr CreateFolder(FileClass* f, const unsigned char* name, SInt16 volume, SInt32 dirID)
{
    if (!f || !name) return -1;
    if (HiddenName(name)) return mac::bdNamErr;
    SInt32 made = 0;
    OSErr err = mac::DirCreate(volume, dirID, name, &made);
    if (err != mac::noErr) return err;
    FSSpec spec;
    if ((err = mac::FSMakeFSSpec(volume, dirID, name, &spec)) != mac::noErr) return err;
    f->spec = spec;
    f->folder = 1;
    f->found = 1;
    f->dirID = made;
    return mac::noErr;
}

OSErr FindNewFolder(FileClass* f, const unsigned char* name, FileClass* folder)
{
    if (!folder) return -1;
    OSErr err = FindFile(f, name, folder, kAnyType, kAnyType, 2);
    if (err != -1) return err;
    SInt16 volume;
    SInt32 dirID;
    if ((err = FolderContents(folder, &volume, &dirID)) != mac::noErr) return err;
    return CreateFolder(f, name, volume, dirID);
}

OSErr FindNewFolder(FileClass* f, const unsigned char* name, SInt16 volume, SInt32 dirID)
{
    OSErr err = FindFile(f, name, kAnyType, kAnyType, volume, dirID, 2);
    if (err != -1) return err;
    return CreateFolder(f, name, volume, dirID);
}

OSErr DeleteFile(FileClass* f)
{
    if (!f) return 1;
    OSErr closed = CloseFile(f);
    // The home file stays open and is not deleted.
    if (f->open) return closed != mac::noErr ? closed : mac::fBsyErr;
    OSErr deleted = mac::HDelete(f->spec.vRefNum, f->spec.parID, f->spec.name);
    return closed != mac::noErr ? closed : deleted;
}

OSErr MoveToTrash(FileClass* f)
{
    if (!f) return -1;
    SInt32 response = 0;
    if (mac::Gestalt(mac::FourCC("fold"), &response) != mac::noErr ||
        !(response & (1 << mac::gestaltFindFolderPresent))) {
        ErrorDialog("Sorry, the folder manager is not available on this System."_p, "move to trash"_p, 0, 1);
        return -1;
    }
    SInt16 trashVolume = 0;
    SInt32 trashID = 0;
    if (mac::FindFolder(mac::kOnSystemDisk, mac::kTrashFolderType, mac::kDontCreateFolder, &trashVolume, &trashID) !=
        mac::noErr) {
        ErrorDialog("Unable to locate the trash can."_p, "move to trash"_p, 0, 1);
        return -1;
    }
    OSErr err = mac::CatMove(f->spec.vRefNum, f->spec.parID, f->spec.name, trashID, nullptr);
    if (err != mac::dupFNErr) return err;

    // An item of that name is in the trash already: find it and rename it.
    Str255 existing;
    bool found = false;
    FSRef trashRef;
    if (DirectoryRef(trashVolume, trashID, &trashRef) == mac::noErr) {
        FolderIterator iterator;
        FSRef item;
        if (iterator.Init(&trashRef) == mac::noErr) {
            while (!found && iterator.Next(&item) == mac::noErr)
                found = FSRefGetName(&item, existing) == mac::noErr && EqualStr(existing, f->spec.name, 0, 1);
        }
    }
    if (!found) return mac::noErr;
    Str255 newName;
    CopyString(existing, newName);
    do {
        Str255 before;
        CopyString(newName, before);
        AppendCopyCount(newName, StripCopyCount(newName, 0), " copy"_p);
        // A name that can grow no further (255 characters) cannot be made unique.
        err = EqualStr(before, newName, 1, 1) ? mac::bdNamErr
                                              : mac::HRename(trashVolume, trashID, existing, newName);
    } while (err == mac::dupFNErr);
    if (err != mac::noErr) {
        ParamText_(existing, nullptr, nullptr, nullptr);
        ErrorDialog("Unable to rename existing file \"^0.\""_p, "move to trash"_p, 0, 1);
        return err;
    }
    return mac::CatMove(f->spec.vRefNum, f->spec.parID, f->spec.name, trashID, nullptr);
}

SInt32 StripCopyCount(unsigned char* name, unsigned char anyNumber)
{
    if (!name || name[0] <= 4) return 0;
    int length = name[0];
    if (EqualIgnoringASCIICase(name + length - 4, " copy", 5)) {
        std::memcpy(name + length - 3, "copy", 4);
        return -1;
    }
    int digits = 0;
    while (digits < length && IsDigit(name[length - digits])) ++digits;
    int front = length - digits;  // the position (from 1) of the character in front of the digits
    if (digits > 0 && front <= 5) return 0;
    if (!anyNumber) {
        if (digits == 0 || !EqualIgnoringASCIICase(name + front - 5, " copy ", 6)) return 0;
        std::memcpy(name + front - 4, "copy", 4);
    }
    // A count is at most 9 digits, so that raising it never overflows; longer
    // runs of digits keep their front part in the name.
    if (digits > 9) {
        front += digits - 9;
        digits = 9;
    }
    SInt32 value = 0;
    for (int i = front + 1; i <= length; ++i) value = value * 10 + (name[i] - '0');
    name[0] = static_cast<unsigned char>(front);
    return value;
}

void UniqueFileName(unsigned char* name, SInt16 volume, SInt32 dirID, unsigned char anyNumber)
{
    if (!name) {
        ErrorDialog("The file name is nil."_p, "UniqueFileName()"_p, 0, 1);
        return;
    }
    while (FileNameExists(name, volume, dirID)) {
        Str255 before;
        CopyString(name, before);
        AppendCopyCount(name, StripCopyCount(name, anyNumber), anyNumber ? " 2"_p : " copy"_p);
        if (EqualStr(before, name, 1, 1)) {
            // No longer name can be made (255 characters): no unique name.
            name[0] = 0;
            return;
        }
    }
}

Boolean FileNameExists(const unsigned char* name, SInt16 volume, SInt32 dirID)
{
    if (!name) return 0;
    FSRef folderRef;
    if (DirectoryRef(volume, dirID, &folderRef) != mac::noErr) return 0;
    FolderIterator iterator;
    if (iterator.Init(&folderRef) != mac::noErr) return 0;
    FSRef item;
    Str255 itemName;
    while (iterator.Next(&item) == mac::noErr) {
        if (FSRefGetName(&item, itemName) != mac::noErr) continue;
        if (EqualStr(name, itemName, 0, 0)) return 1;
    }
    return 0;
}

OSErr LockFileName(FileClass*, unsigned char) { return mac::noErr; }

// ---------------------------------------------------------------------------
// Locks

Boolean IsVolumeLocked(SInt16 volume)
{
    mac::FSVolumeInfo info;
    if (mac::FSGetVolumeInfo(volume, 0, nullptr, 0, &info, nullptr, nullptr) != mac::noErr) return 1;
    return (info.flags & (mac::kFSVolFlagHardwareLockedMask | mac::kFSVolFlagSoftwareLockedMask)) ? 1 : 0;
}

OSErr FSCheckLock(const FSRef* ref)
{
    if (!ref) return -1;
    mac::FSCatalogInfo catalog;
    OSErr err = mac::FSGetCatalogInfo(ref, mac::kFSCatInfoNodeFlags | mac::kFSCatInfoVolume, &catalog, nullptr,
                                      nullptr, nullptr);
    if (err != mac::noErr) return err;
    if (catalog.nodeFlags & mac::kFSNodeLockedMask) return mac::fLckdErr;
    mac::FSVolumeInfo volume;
    if ((err = mac::FSGetVolumeInfo(catalog.volume, 0, nullptr, 0, &volume, nullptr, nullptr)) != mac::noErr)
        return err;
    if (volume.flags & mac::kFSVolFlagSoftwareLockedMask) return mac::wPrErr;
    if (volume.flags & mac::kFSVolFlagHardwareLockedMask) return mac::vLckdErr;
    return mac::noErr;
}

Boolean CheckFileLockedVolume(FileClass* f)
{
    if (!f) return 1;
    FSRef ref;
    if (mac::FSpMakeFSRef(&f->spec, &ref) != mac::noErr) return 1;
    return FSCheckLock(&ref) != mac::noErr ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Diagnostics

OSErr ValidateFile(FileClass* f, const char* who)
{
    FSRef ref;
    OSErr err = f ? mac::FSpMakeFSRef(&f->spec, &ref) : mac::paramErr;
    if (err == mac::noErr) return mac::noErr;
    Str255 number;
    number[0] = 0;
    AddNumToString(err, number);
    ParamText_(number, nullptr, nullptr, nullptr);
    ErrorDialog("ValidateFile() failed with the error ^0"_p, PStr(who), 0, 1);
    return err;
}

Boolean EmptyFile(const FSSpec* spec)
{
    FSRef ref;
    mac::FSCatalogInfo info{};
    if (!spec || mac::FSpMakeFSRef(spec, &ref) != mac::noErr ||
        mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeFlags | mac::kFSCatInfoDataSizes | mac::kFSCatInfoRsrcSizes,
                              &info, nullptr, nullptr, nullptr) != mac::noErr)
        return 0;
    if ((info.nodeFlags & mac::kFSNodeIsDirectoryMask) || info.dataLogicalSize != 0) return 0;
    if (info.rsrcLogicalSize == 0) return 1;
    // A fork without resources is a header and a map of a few dozen bytes.
    constexpr UInt64 kMostEmptyFork = 1024;
    if (info.rsrcLogicalSize > kMostEmptyFork) return 0;
    // The fork is read as bytes (not through the Resource Manager, which
    // would share the map of a file already open): its header gives an
    // empty data area and its map's type count (less one) reads 0xFFFF.
    SInt16 refNum = 0;
    if (mac::FSpOpenRF(spec, mac::fsRdPerm, &refNum) != mac::noErr) return 0;
    UInt8 fork[kMostEmptyFork];
    SInt32 size = SInt32(info.rsrcLogicalSize);
    const OSErr err = mac::FSRead(refNum, &size, fork);
    mac::FSClose(refNum);
    if (err != mac::noErr || size != SInt32(info.rsrcLogicalSize) || size < 16) return 0;
    auto be32 = [&](SInt32 at) {
        return UInt32(fork[at]) << 24 | UInt32(fork[at + 1]) << 16 | UInt32(fork[at + 2]) << 8 | fork[at + 3];
    };
    const UInt32 map = be32(4), dataLength = be32(8);
    if (dataLength != 0 || map > UInt32(size) || UInt32(size) - map < 30) return 0;
    return fork[map + 28] == 0xFF && fork[map + 29] == 0xFF;
}

// Counts the process's open descriptors, leaving out the one the count uses.
SInt32 OpenFileCount() { return mac::OpenFileDescriptorCount(); }

// ---------------------------------------------------------------------------
// Picture export

OSErr SavePictFile(Handle pict, const unsigned char* name, FileClass* folder)
{
    if (!pict) {
        ErrorDialog("The picHandle is nil"_p, "SavePictFile()"_p, 0, 1);
        return -1;
    }
    if (!name) return -1;
    Str255 fileName;
    CopyString(name, fileName);
    AddString(".pct"_p, fileName);
    Ptr zeros = mac::NewPtrClear(kPictHeaderSize);
    if (!zeros) {
        ErrorDialog(kMemoryErrorMessage, "SavePictFile()"_p, 0, 1);
        return mac::memFullErr;
    }
    FileClass file;
    OSErr err = FindNewFile(&file, fileName, folder, mac::FourCC("ogle"), mac::FourCC("PICT"), 0, nullptr);
    if (err == mac::noErr) err = OpenFile(&file, 1, 1, 0);
    if (err == mac::noErr) {
        // The fork's old contents stay on disk until the close saves the new ones.
        SInt8 state = mac::HGetState(pict);
        mac::HLock(pict);
        SInt32 header = kPictHeaderSize;
        SInt32 size = mac::GetHandleSize(pict);
        err = mac::SetEOF(file.refNum, 0);
        if (err == mac::noErr) err = mac::FSWrite(file.refNum, &header, zeros);
        if (err == mac::noErr && size > 0) err = mac::FSWrite(file.refNum, &size, *pict);
        mac::HSetState(pict, state);
        OSErr closed = CloseFile(&file);
        if (err == mac::noErr) err = closed;
    }
    mac::DisposePtr(zeros);
    if (mac::MemError() != mac::noErr) ErrorDialog(kDisposeMessage, ""_p, 0, 1);
    return err;
}

// ---------------------------------------------------------------------------
// Finding by name

OSErr FindFile(FileClass* f, const unsigned char* name, FileClass* folder, OSType creator, OSType type, char kind)
{
    if (!f || !name || !folder) return -1;
    if (HiddenName(name)) return mac::bdNamErr;
    FSRef parent;
    OSErr err = FolderRef(folder, &parent);
    if (err != mac::noErr) return err;
    mac::UniChar unicode[255];
    std::size_t length = 0;
    if (!mac::MacRomanToUTF16(name + 1, name[0], unicode, 255, &length)) return mac::bdNamErr;
    FSRef item;
    err = mac::FSMakeFSRefUnicode(&parent, mac::UniCharCount(length), unicode, mac::kTextEncodingUnknown, &item);
    if (err == mac::fnfErr) return -1;
    if (err != mac::noErr) return err;
    FSSpec spec;
    if ((err = mac::FSGetCatalogInfo(&item, mac::kFSCatInfoNone, nullptr, nullptr, &spec, nullptr)) != mac::noErr)
        return err;
    f->spec = spec;
    if (kind == 1) {
        if ((err = f->GetInfo(nullptr)) != mac::noErr) return err;
        if (!TypeCreatorMatch(f, creator, type)) {
            f->found = 0;
            return mac::noErr;
        }
        f->folder = 0;
        ResolveInPlace(f);
        f->found = 1;
    } else if (kind == 2) {
        f->folder = 1;
        f->found = 1;
        GetSubDirectory(f);
        Str255 itemName;
        if (FSRefGetName(&item, itemName) == mac::noErr) CopyName63(itemName, f->spec.name);
    }
    return mac::noErr;
}

OSErr FindFile(FileClass* f, const unsigned char* name, OSType creator, OSType type, SInt16 volume, SInt32 dirID,
               char kind)
{
    return WalkFind(f, name, creator, type, volume, dirID, kind, true);
}

OSErr FindApplicationPackage(FileClass* f, const unsigned char* name, OSType creator, OSType type, SInt16 volume,
                             SInt32 dirID)
{
    return WalkFind(f, name, creator, type, volume, dirID, 0, false);
}

// ---------------------------------------------------------------------------
// FolderIterator

FolderIterator::FolderIterator()
    : whichInfo(mac::kFSCatInfoNodeFlags | mac::kFSCatInfoFinderInfo), iterator(nullptr), catInfo{}, current{},
      isOpen(0)
{
}

FolderIterator::FolderIterator(FileClass* folder) : FolderIterator()
{
    if (folder) Init(folder);
}

FolderIterator::~FolderIterator() { Dispose(); }

OSErr FolderIterator::Init(const FSRef* folder)
{
    Dispose();
    if (!folder) return mac::paramErr;
    OSErr err = mac::FSOpenIterator(folder, mac::kFSIterateFlat, &iterator);
    if (err == mac::noErr) isOpen = 1;
    return err;
}

OSErr FolderIterator::Init(FileClass* folder)
{
    Dispose();
    if (!folder) return mac::paramErr;
    FSRef ref;
    OSErr err = FolderRef(folder, &ref);
    if (err != mac::noErr) return err;
    return Init(&ref);
}

OSErr FolderIterator::Next(FSRef* item)
{
    if (!isOpen) return mac::errFSNoMoreItems;
    mac::ItemCount count = 0;
    OSErr err =
        mac::FSGetCatalogInfoBulk(iterator, 1, &count, nullptr, whichInfo, &catInfo, &current, nullptr, nullptr);
    if (err == mac::noErr && count == 0) err = mac::errFSNoMoreItems;
    if (err == mac::noErr && item) *item = current;
    return err;
}

OSErr FolderIterator::Next(FileClass* item)
{
    if (!isOpen) return mac::errFSNoMoreItems;
    mac::ItemCount count = 0;
    FSSpec spec;
    OSErr err = mac::FSGetCatalogInfoBulk(iterator, 1, &count, nullptr, whichInfo, &catInfo, &current, &spec, nullptr);
    if (err == mac::noErr && count == 0) err = mac::errFSNoMoreItems;
    if (err == mac::noErr && item) item->spec = spec;
    return err;
}

void FolderIterator::Dispose()
{
    if (!isOpen) return;
    mac::FSCloseIterator(iterator);
    iterator = nullptr;
    isOpen = 0;
}

// ---------------------------------------------------------------------------
// Finding by creator

OSErr FindInFolderByCreator(SInt16 volume, SInt32 dirID, OSType creator, OSType type, FSSpec* out)
{
    FSRef folderRef;
    OSErr err = DirectoryRef(volume, dirID, &folderRef);
    if (err != mac::noErr) return err;
    FolderIterator iterator;
    if ((err = iterator.Init(&folderRef)) != mac::noErr) return err;
    FSRef item;
    while ((err = iterator.Next(&item)) == mac::noErr) {
        mac::FSCatalogInfo info;
        if ((err = mac::FSGetCatalogInfo(&item, mac::kFSCatInfoNodeFlags | mac::kFSCatInfoFinderInfo, &info, nullptr,
                                         nullptr, nullptr)) != mac::noErr)
            return err;
        if (info.nodeFlags & mac::kFSNodeIsDirectoryMask) continue;
        FInfo finder;
        std::memcpy(&finder, info.finderInfo, sizeof finder);
        if (finder.fdCreator != creator || (type != 0 && finder.fdType != type)) continue;
        FSSpec spec;
        if ((err = mac::FSGetCatalogInfo(&item, mac::kFSCatInfoNone, nullptr, nullptr, &spec, nullptr)) != mac::noErr)
            return err;
        if (out) *out = spec;
        return mac::noErr;
    }
    return err == mac::errFSNoMoreItems ? mac::fnfErr : err;
}

namespace {

// A search of a folder tree for a file by creator (and type), at most `depth`
// folders deep, without following aliases.
bool SearchTreeByCreator(const FSRef& folder, OSType creator, OSType type, int depth, FSSpec* out)
{
    FolderIterator iterator;
    if (iterator.Init(&folder) != mac::noErr) return false;
    std::vector<FSRef> subfolders;
    FSRef item;
    while (iterator.Next(&item) == mac::noErr) {
        mac::FSCatalogInfo info;
        if (mac::FSGetCatalogInfo(&item, mac::kFSCatInfoNodeFlags | mac::kFSCatInfoFinderInfo, &info, nullptr, nullptr,
                                  nullptr) != mac::noErr)
            continue;
        if (info.nodeFlags & mac::kFSNodeIsDirectoryMask) {
            subfolders.push_back(item);
            continue;
        }
        FInfo finder;
        std::memcpy(&finder, info.finderInfo, sizeof finder);
        if (finder.fdCreator != creator || (type != 0 && finder.fdType != type)) continue;
        FSSpec spec;
        if (mac::FSGetCatalogInfo(&item, mac::kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) != mac::noErr) continue;
        if (out) *out = spec;
        return true;
    }
    if (depth <= 0) return false;
    for (const FSRef& sub : subfolders)
        if (SearchTreeByCreator(sub, creator, type, depth - 1, out)) return true;
    return false;
}

}  // namespace

// A catalog search of the whole file system is out of proportion here: the
// search covers the folders where this system's applications and their files
// live, the application's folder and the per-user data folder, each a few
// levels deep.
OSErr FindOnDiskByCreator(SInt16 volume, OSType creator, OSType type, FSSpec* out)
{
    constexpr int kSearchDepth = 4;
    for (OSType where : {mac::kThisApplicationFolderType, mac::kApplicationSupportFolderType}) {
        FSRef folder;
        if (mac::FSFindFolder(volume, where, mac::kDontCreateFolder, &folder) != mac::noErr) continue;
        if (SearchTreeByCreator(folder, creator, type, kSearchDepth, out)) return mac::noErr;
    }
    return mac::fnfErr;
}

// ---------------------------------------------------------------------------
// Home file and special folders

SInt16 OpenApplicationResFile()
{
    if (!APPL.name[0]) return -1;
    Str255 name = {0};
    CopyString(APPL.name, name);
    AddString(".rsrc"_p, name);
    // The data folder, or the application's own folder when there is none.
    for (OSType where : {mac::kThisApplicationResourcesFolderType, mac::kThisApplicationFolderType}) {
        SInt16 volume = 0;
        SInt32 dirID = 0;
        if (mac::FindFolder(mac::kOnSystemDisk, where, mac::kDontCreateFolder, &volume, &dirID) != mac::noErr)
            continue;
        FSSpec spec;
        if (mac::FSMakeFSSpec(volume, dirID, name, &spec) != mac::noErr) continue;
        const SInt16 refNum = mac::FSpOpenResFile(&spec, mac::fsRdPerm);
        if (refNum == -1) {
            Str255 error = {0};
            AddNumToString(mac::ResError(), error);
            ParamText_(name, error, nullptr, nullptr);
            AlertDialog("The application's resource file \"^0\" could not be opened (error ^1)."_p, ""_p, "OK"_p);
        }
        return refNum;
    }
    return -1;
}

// On this system the application is its executable; it has no bundle folder,
// so the bundle flag changes nothing here. Its resources come from the file
// OpenApplicationResFile opens, which is current when it is there.
void SetUpHomeFile()
{
    static bool done = false;
    if (done) return;
    done = true;
    OpenApplicationResFile();
    FSSpec spec;
    homeFILE.Init();
    if (mac::GetApplicationFSSpec(&spec) == mac::noErr) {
        homeFILE.spec = spec;
        homeFILE.found = 1;
    }
    homeFILE.refNum = mac::CurResFile();
    homeFILE.open = 1;
    curFile = &homeFILE;
    if (!hvelMODE) hvelFILE = homeFILE;
    homeFOLD.Init();
    if (homeFILE.found && GetFolderParent(&homeFILE.spec, &homeFOLD.spec) == mac::noErr) {
        homeFOLD.folder = 1;
        homeFOLD.dirID = homeFILE.spec.parID;
        homeFOLD.found = 1;
    }
}

OSErr GetFolderParent(const FSSpec* in, FSSpec* out)
{
    if (!in || !out) return -1;
    if (in->name[0] == 0) {
        ErrorDialog("Input FSSPec must have a name or GetFolderParent() returns unexpected results."_p,
                    "GetFolderParent()"_p, 0, 1);
        return mac::paramErr;
    }
    FSSpec parent;
    OSErr err = mac::FSMakeFSSpec(in->vRefNum, in->parID, ""_p, &parent);
    if (err != mac::noErr) return err;
    FSRef ref;
    mac::FSCatalogInfo info;
    if ((err = mac::FSpMakeFSRef(&parent, &ref)) != mac::noErr) return err;
    if ((err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr)) != mac::noErr)
        return err;
    if (!(info.nodeFlags & mac::kFSNodeIsDirectoryMask)) return mac::dirNFErr;
    *out = parent;
    return mac::noErr;
}

void FindDesktopFolder(FileClass* f)
{
    FindSpecialFolder(f, mac::kOnSystemDisk, mac::kDesktopFolderType, mac::kDontCreateFolder, true,
                      "Unable to locate the Desktop folder."_p, "FindDesktopFolder()"_p);
}

void FindTemporaryFolder(FileClass* f)
{
    FindSpecialFolder(f, mac::kOnSystemDisk, mac::kTemporaryFolderType, mac::kCreateFolder, false,
                      "Unable to locate the Temporary folder."_p, "FindTemporaryFolder()"_p);
}

void FindPreferencesFolder(FileClass* f, unsigned char local)
{
    FindSpecialFolder(f, local ? mac::kLocalDomain : mac::kUserDomain, mac::kPreferencesFolderType,
                      mac::kCreateFolder, true, "Unable to locate the Preferences folder."_p,
                      "FindPreferencesFolder()"_p);
}

void FindSharedFolder(FileClass* f)
{
    FindSpecialFolder(f, mac::kLocalDomain, mac::kSharedUserDataFolderType, mac::kCreateFolder, false,
                      "Unable to locate the System Preferences folder."_p, "FindSharedFolder()"_p);
}

// The machine's application support folder is, on this system, the per-user
// data folder the platform gives for it.
Boolean FindApplicationSupportFolder(FileClass* f)
{
    if (!f) return 0;
    FSRef ref;
    if (mac::FSFindFolder(mac::kLocalDomain, mac::kApplicationSupportFolderType, mac::kCreateFolder, &ref) !=
        mac::noErr)
        return 0;
    FSSpec spec;
    mac::FSCatalogInfo info;
    if (mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeID, &info, nullptr, &spec, nullptr) != mac::noErr) return 0;
    f->spec = spec;
    f->open = 1;
    f->folder = 1;
    f->found = 1;
    f->dirID = SInt32(info.nodeID);
    return 1;
}

// ---------------------------------------------------------------------------
// Paths

OSErr PathToFSp(const char* path, FSSpec* out)
{
    if (!path || !out) return -1;
    *out = FSSpec{};
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = path;; ++p) {
        if (*p == ':' || *p == 0) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*p == 0) break;
        } else {
            part.push_back(*p);
        }
    }
    if (parts.empty()) return mac::bdNamErr;
    bool fromVolume = path[0] != ':';
    OSErr result = mac::noErr;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].size() > 32) return mac::paramErr;
        Str255 name;
        name[0] = static_cast<unsigned char>(parts[i].size());
        std::memcpy(name + 1, parts[i].data(), parts[i].size());
        if (i == 0 && fromVolume) AddCharToString(':', name);
        result = mac::FSMakeFSSpec(out->vRefNum, out->parID, name, out);
        if (result != mac::noErr && result != mac::fnfErr) break;
        // A part with more parts after it must be a folder that exists.
        if (i + 1 < parts.size() && (result != mac::noErr || FSpPromoteDir(out) != mac::noErr)) {
            result = mac::dirNFErr;
            break;
        }
    }
    return result;
}

OSErr FSpPromoteDir(FSSpec* spec)
{
    if (!spec) return -1;
    FSRef ref;
    mac::FSCatalogInfo info;
    OSErr err = mac::FSpMakeFSRef(spec, &ref);
    if (err == mac::noErr)
        err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeFlags | mac::kFSCatInfoNodeID, &info, nullptr, nullptr,
                                    nullptr);
    if (err != mac::noErr) return err;
    if (!(info.nodeFlags & mac::kFSNodeIsDirectoryMask)) return mac::dirNFErr;
    spec->parID = SInt32(info.nodeID);
    spec->name[0] = 0;
    return mac::noErr;
}

SInt32 GetDirIDFromPath(const unsigned char* path)
{
    FSSpec spec;
    FSRef ref;
    mac::FSCatalogInfo info;
    OSErr err = path ? mac::FSMakeFSSpec(0, 0, path, &spec) : mac::paramErr;
    if (err == mac::noErr) err = mac::FSpMakeFSRef(&spec, &ref);
    if (err == mac::noErr)
        err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeFlags | mac::kFSCatInfoNodeID, &info, nullptr, nullptr,
                                    nullptr);
    if (err == mac::noErr && !(info.nodeFlags & mac::kFSNodeIsDirectoryMask)) err = mac::dirNFErr;
    if (err != mac::noErr) {
        AlertDialog("GetDirIDFromPath() failed."_p, nullptr, "OK"_p);
        return 0;
    }
    return SInt32(info.nodeID);
}

void GetPathFromDirID(SInt32 dirID, SInt16 volume, Str255 out)
{
    if (!out) return;
    out[0] = 0;
    if (dirID == mac::fsRtParID) return;
    std::string path;
    for (int depth = 0; depth < 256; ++depth) {
        FSSpec self;
        if (mac::FSMakeFSSpec(volume, dirID, ""_p, &self) != mac::noErr) break;
        path.insert(0, std::string(reinterpret_cast<const char*>(self.name + 1), self.name[0]) + ":");
        if (dirID == mac::fsRtDirID || self.parID == mac::fsRtParID) break;
        dirID = self.parID;
    }
    std::size_t n = path.size() > 255 ? 255 : path.size();
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, path.data(), n);
}

// ---------------------------------------------------------------------------
// Bundles

OSErr GetApplicationBundleLocation(FileClass* app, FileClass* out)
{
    if (!app || !out) return -1;
    FSRef ref;
    FSSpec spec;
    OSErr err = mac::FSpMakeFSRef(&app->spec, &ref);
    if (err == mac::noErr) err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNone, nullptr, nullptr, &spec, nullptr);
    if (err == mac::noErr) out->spec = spec;
    return err;
}

// The executable of an application here is the file itself.
void GetBundleResourceFile(FileClass* bundle)
{
    char path[mac::kFSRefPathSize];
    if (!bundle || mac::FSpMakePath(&bundle->spec, path, sizeof path) != mac::noErr) {
        AlertDialog("The fileUrl is nil."_p, nullptr, "OK"_p);
        return;
    }
    AlertDialog(PStr(JoinCStrs2("file://", path, nullptr)), nullptr, "OK"_p);
}

// ---------------------------------------------------------------------------
// Opening by name

SInt16 OpenResFileName(const unsigned char* name)
{
    ParamText_(name, nullptr, nullptr, nullptr);
    FileClass file;
    OSErr err = FindFile(&file, name, kAnyType, kAnyType, homeFILE.spec.vRefNum, homeFILE.spec.parID, 0);
    if (err != mac::noErr || !file.found) {
        ErrorDialog("The file \"^0\" could not be found."_p, "OpenResFileName()"_p, 0, 1);
        return -1;
    }
    SInt16 refNum = mac::FSpOpenResFile(&file.spec, mac::fsRdWrPerm);
    if (refNum == -1) {
        ErrorDialog("The file \"^0\" could not be opened."_p, "OpenResFileName()"_p, 0, 1);
        return -1;
    }
    return refNum;
}

OSErr OpenGameFile(FileClass* f, const unsigned char* suffix, OSType type)
{
    if (!f) return 1;
    Str255 name;
    CopyString(APPL.shortName, name);
    AddString(" "_p, name);
    if (suffix) AddString(suffix, name);
    ParamText_(name, nullptr, nullptr, nullptr);
    OSErr err = FindFile(f, name, APPL.creator, type, homeFILE.spec.vRefNum, homeFILE.spec.parID, 1);
    if (err != mac::noErr || !f->found) {
        ErrorDialog("The file \"^0\" could not be found."_p, "OpenGameFile()"_p, 0, 1);
        return err != mac::noErr ? err : -1;
    }
    if ((err = OpenFile(f, 0, 1, 0)) != mac::noErr) {
        ErrorDialog("The file \"^0\" could not be opened."_p, "OpenGameFile()"_p, 0, 1);
        return err;
    }
    return mac::noErr;
}

OSErr SwitchFileName(const unsigned char* file, const unsigned char* folder, unsigned char report)
{
    ParamText_(file, folder, nullptr, nullptr);
    FileClass probe;
    OSErr err;
    if (folder && folder[0]) {
        FileClass where;
        err = FindFile(&where, folder, kAnyType, kAnyType, homeFILE.spec.vRefNum, homeFILE.spec.parID, 2);
        if (err == mac::noErr && !where.found) err = -1;
        if (err != mac::noErr) {
            if (report) ErrorDialog("The folder \"^1\" could not be found."_p, err, 0, 1);
            return err;
        }
        err = FindFile(&probe, file, kAnyType, kAnyType, where.spec.vRefNum, where.dirID, 1);
    } else {
        err = FindFile(&probe, file, kAnyType, kAnyType, homeFILE.spec.vRefNum, homeFILE.spec.parID, 1);
    }
    if (err == mac::noErr && !probe.found) err = -1;
    if (err != mac::noErr) {
        if (report) ErrorDialog("The file \"^0\" could not be found."_p, "SwitchFileName()"_p, 0, 1);
        return err;
    }
    // The record stays alive while fileLIST and curFile point to it.
    FileClass* record = OwnedRecordFor(probe);
    err = OpenFile(record, 0, 1, 0);
    if (err != mac::noErr && report) ErrorDialog("The file \"^0\" could not be opened."_p, "SwitchFileName()"_p, 0, 1);
    return err;
}

// ---------------------------------------------------------------------------
// The current-file stack

void PushFile()
{
    FileStackInfo info{curFile, mac::CurResFile()};
    if (!fileSTACK.Push(info)) ErrorDialog("File class stack is full!"_p, "PushFile()"_p, 0, 1);
}

FileClass* PopFile()
{
    FileStackInfo info;
    if (!fileSTACK.Pop(&info)) {
        ErrorDialog("File class stack is empty!"_p, "PopFile()"_p, 0, 1);
        return curFile;
    }
    mac::UseResFile(info.resFile);
    curFile = info.file;
    return curFile;
}

SInt16 FileStackSize() { return fileSTACK.Size(); }

// ---------------------------------------------------------------------------
// File dialogs

Handle NewTypeList(const OSType* types, char count)
{
    int n = count > 0 && types ? count : 0;
    Handle list = mac::NewHandleClear(mac::Size(8 + 4 * n));
    if (!list) {
        ErrorDialog(kMemoryErrorMessage, "NewTypeList()"_p, 0, 1);
        return nullptr;
    }
    mac::HLock(list);
    char* p = *list;
    OSType creator = APPL.creator;
    SInt16 reserved = 0;
    SInt16 typeCount = SInt16(n);
    std::memcpy(p, &creator, 4);
    std::memcpy(p + 4, &reserved, 2);
    std::memcpy(p + 6, &typeCount, 2);
    if (n) std::memcpy(p + 8, types, std::size_t(4 * n));
    mac::HUnlock(list);
    return list;
}

Handle NewTypeList(OSType type) { return NewTypeList(&type, 1); }

// Without a window system no file can be chosen: the dialogs answer as if the
// player had cancelled them, and nothing changes.
SInt16 GetNewFile(OSType, OSType, FileClass*, const unsigned char*, const unsigned char*, unsigned char, unsigned char)
{
    return 2;
}

SInt16 GetOpenFile(const OSType* types, char count, FileClass*, unsigned char, unsigned char, unsigned char)
{
    if (count) {
        Handle list = NewTypeList(types, count);
        if (list) mac::DisposeHandle(list);
    }
    return 2;
}
