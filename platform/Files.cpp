#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include "platform/Endian.h"
#include "platform/FilesInternal.h"
#include "platform/OSUtils.h"

namespace mac {
namespace files {
namespace {

constexpr char kVolumeName[] = "Root";
constexpr std::size_t kMaxSpecName = 63;

// ---------------------------------------------------------------------------
// System errors as File Manager errors.

OSErr FromErrno(int e)
{
    switch (e) {
        case 0: return noErr;
        case ENOENT: return fnfErr;
        case ENOTDIR: return dirNFErr;
        case EEXIST: return dupFNErr;
        case EACCES:
        case EPERM: return permErr;
        case EROFS: return wPrErr;
        case ENOSPC:
        case EDQUOT: return dskFulErr;
        case ENOTEMPTY:
        case EBUSY: return fBsyErr;
        case ENAMETOOLONG: return bdNamErr;
        case EISDIR: return notAFileErr;
        case EMFILE:
        case ENFILE: return tmfoErr;
        case EXDEV: return diffVolErr;
        case ELOOP: return fnfErr;
        case ENOMEM: return memFullErr;
        case EINVAL: return paramErr;
        default: return ioErr;
    }
}

// ---------------------------------------------------------------------------
// Paths.

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool RealPath(const std::string& path, std::string* out)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return false;
    *out = resolved;
    std::free(resolved);
    return true;
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path an FSRef holds, checked: NUL-terminated inside the record, absolute.
OSErr RefPath(const FSRef* ref, std::string* out)
{
    if (!ref) return paramErr;
    const void* end = std::memchr(ref->path, 0, kFSRefPathSize);
    if (!end || ref->path[0] != '/') return paramErr;
    *out = std::string(ref->path, static_cast<const char*>(end));
    return noErr;
}

OSErr SetRefPath(const std::string& path, FSRef* ref)
{
    if (path.size() >= kFSRefPathSize) return bdNamErr;
    std::memset(ref->path, 0, kFSRefPathSize);
    std::memcpy(ref->path, path.data(), path.size());
    return noErr;
}

// ---------------------------------------------------------------------------
// Names.

std::string PascalBytes(const unsigned char* p)
{
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : "";
}

std::string MacToDisk(const std::string& mac)
{
    std::string slashFree = mac;
    std::replace(slashFree.begin(), slashFree.end(), '/', ':');
    return MacRomanToUTF8(reinterpret_cast<const UInt8*>(slashFree.data()), slashFree.size());
}

bool DiskToMac(const std::string& disk, std::string* mac)
{
    if (disk.empty() || disk == "." || disk == "..") return false;
    if (!UTF8ToMacRoman(disk.data(), disk.size(), mac) || mac->size() > 255) return false;
    std::replace(mac->begin(), mac->end(), ':', '/');
    return true;
}

OSErr CheckName(const std::string& mac)
{
    if (mac.empty() || mac == "." || mac == "..") return bdNamErr;
    if (mac.find('\0') != std::string::npos || mac.find(':') != std::string::npos) return bdNamErr;
    if (MacToDisk(mac).size() > NAME_MAX) return bdNamErr;
    return noErr;
}

bool SameMacName(const std::string& a, const std::string& b)
{
    return EqualMacRomanIgnoringCase(reinterpret_cast<const UInt8*>(a.data()), a.size(),
                                     reinterpret_cast<const UInt8*>(b.data()), b.size());
}

void CopyToPascal(const std::string& s, unsigned char* out, std::size_t capacity)
{
    std::size_t n = std::min(s.size(), capacity);
    out[0] = UInt8(n);
    std::memcpy(out + 1, s.data(), n);
}

bool VolumeOK(SInt16 vRefNum) { return vRefNum == 0 || vRefNum == kPosixVolume || vRefNum == kOnSystemDisk; }

// ---------------------------------------------------------------------------
// Directory IDs: given out per canonical folder path on first use.

struct Registry {
    std::map<std::string, SInt32> ids;
    std::map<SInt32, std::string> paths;
    SInt32 next = 100;
    SInt32 defaultDir = 0;  // 0 until first asked: then the working folder
};

Registry& Reg()
{
    static Registry registry;
    return registry;
}

SInt32 DirIDFor(const std::string& canonicalFolder)
{
    if (canonicalFolder == "/") return fsRtDirID;
    Registry& r = Reg();
    auto found = r.ids.find(canonicalFolder);
    if (found != r.ids.end()) return found->second;
    SInt32 id = r.next++;
    r.ids[canonicalFolder] = id;
    r.paths[id] = canonicalFolder;
    return id;
}

SInt32 DefaultDirID()
{
    Registry& r = Reg();
    if (r.defaultDir == 0) {
        std::string cwd;
        r.defaultDir = RealPath(".", &cwd) ? DirIDFor(cwd) : fsRtDirID;
    }
    return r.defaultDir;
}

// The canonical path of a folder by directory ID; dirNFErr when unknown or gone.
OSErr DirPath(SInt32 dirID, std::string* out)
{
    if (dirID == 0) dirID = DefaultDirID();
    if (dirID == fsRtDirID) {
        *out = "/";
        return noErr;
    }
    auto found = Reg().paths.find(dirID);
    if (found == Reg().paths.end() || !IsDirectory(found->second)) return dirNFErr;
    *out = found->second;
    return noErr;
}

// ---------------------------------------------------------------------------
// The table of open forks.

struct OpenEntry {
    std::string path;
    ForkKind kind;
    bool write;
};

std::map<SInt16, OpenEntry>& OpenTable()
{
    static std::map<SInt16, OpenEntry> table;
    return table;
}

SInt16 nextRefNum = 1;

bool IsOpen(const std::string& path)
{
    for (const auto& [ref, entry] : OpenTable()) {
        if (entry.path == path) return true;
    }
    return false;
}

// Folders and open forks follow an item that was renamed or moved.
void PathMoved(const std::string& from, const std::string& to)
{
    auto moved = [&](std::string* p) {
        if (*p == from) {
            *p = to;
        } else if (p->size() > from.size() && p->compare(0, from.size(), from) == 0 && (*p)[from.size()] == '/') {
            *p = to + p->substr(from.size());
        }
    };
    for (auto& [ref, entry] : OpenTable()) moved(&entry.path);
    Registry& r = Reg();
    std::map<std::string, SInt32> ids;
    for (auto& [id, path] : r.paths) {
        moved(&path);
        ids[path] = id;
    }
    r.ids.swap(ids);
}

// ---------------------------------------------------------------------------
// Looking names up in a folder.

// Finds the disk name of a Mac name in a folder: the exact name first, else
// the first entry whose Mac name equals it ignoring case. When none exists,
// diskName is the name the item would get.
OSErr FindEntry(const std::string& folder, const std::string& mac, std::string* diskName, bool* exists)
{
    std::string encoded = MacToDisk(mac);
    struct stat st;
    if (lstat(Join(folder, encoded).c_str(), &st) == 0) {
        *diskName = encoded;
        *exists = true;
        return noErr;
    }
    if (errno != ENOENT) return errno == ENOTDIR ? dirNFErr : FromErrno(errno);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return errno == ENOENT || errno == ENOTDIR ? dirNFErr : FromErrno(errno);
    std::string best;
    bool found = false;
    while (struct dirent* e = readdir(dir)) {
        std::string disk = e->d_name;
        std::string other;
        if (!DiskToMac(disk, &other) || !SameMacName(other, mac)) continue;
        if (!found || disk < best) best = disk;
        found = true;
    }
    closedir(dir);
    *diskName = found ? best : encoded;
    *exists = found;
    return noErr;
}

OSErr ResolveIn(const std::string& folder, const std::string& mac, Item* item)
{
    item->folder = folder;
    OSErr err = FindEntry(folder, mac, &item->diskName, &item->exists);
    if (err != noErr) return err;
    item->path = Join(folder, item->diskName);
    if (!item->exists || !DiskToMac(item->diskName, &item->macName)) item->macName = mac;
    return noErr;
}

Item RootItem()
{
    Item item;
    item.path = "/";
    item.macName = kVolumeName;
    item.exists = true;
    return item;
}

// An item named by a folder's directory ID and a plain Mac name.
OSErr ResolveNamed(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, Item* item)
{
    if (!VolumeOK(vRefNum)) return nsvErr;
    std::string mac = PascalBytes(name);
    OSErr err = CheckName(mac);
    if (err != noErr) return err;
    std::string folder;
    if ((err = DirPath(dirID, &folder)) != noErr) return err;
    return ResolveIn(folder, mac, item);
}

// The spec of an item at a canonical path (its folder canonical).
OSErr SpecForPath(const std::string& path, FSSpec* spec)
{
    spec->vRefNum = kPosixVolume;
    if (path == "/") {
        spec->parID = fsRtParID;
        CopyToPascal(kVolumeName, spec->name, kMaxSpecName);
        return noErr;
    }
    std::string mac;
    if (!DiskToMac(BaseOf(path), &mac) || mac.size() > kMaxSpecName) return bdNamErr;
    spec->parID = DirIDFor(ParentOf(path));
    CopyToPascal(mac, spec->name, kMaxSpecName);
    return noErr;
}

// The canonical path of an existing item named by a path: its folder
// resolved, the last name kept (a symbolic link stays itself).
OSErr CanonicalItemPath(const std::string& path, std::string* out)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return FromErrno(errno);
    if (path == "/") {
        *out = "/";
        return noErr;
    }
    std::string base = BaseOf(path);
    if (base.empty() || base == "." || base == ".." || !S_ISLNK(st.st_mode)) {
        return RealPath(path, out) ? noErr : FromErrno(errno);
    }
    std::string folder;
    if (!RealPath(ParentOf(path), &folder)) return FromErrno(errno);
    *out = Join(folder, base);
    return noErr;
}

// ---------------------------------------------------------------------------
// Saving.

SaveHook saveHook = nullptr;
UInt32 saveCounter = 0;

OSErr WriteAll(int fd, const UInt8* bytes, std::size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno);
        }
        bytes += n;
        size -= std::size_t(n);
    }
    return noErr;
}

void SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The temporary files of saves are named ".gh3save-<process>-<count>".
const char kSavePrefix[] = ".gh3save-";

// The next name of that form, unused by this process so far.
std::string NextSaveTemporaryName()
{
    return kSavePrefix + std::to_string(getpid()) + "-" + std::to_string(saveCounter++);
}

// The process a name of that form gives, or 0 for any other name.
pid_t SaveTemporaryOwner(const char* name)
{
    const std::size_t prefix = sizeof kSavePrefix - 1;
    if (std::strncmp(name, kSavePrefix, prefix) != 0) return 0;
    const char* p = name + prefix;
    unsigned long pid = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && pid <= ULONG_MAX / 10) pid = pid * 10 + unsigned(*p++ - '0');
    if (p == digits || *p++ != '-' || pid == 0 || pid > unsigned(INT_MAX)) return 0;
    digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    return p != digits && *p == 0 ? pid_t(pid) : 0;
}

// Removes the temporary files in the folder that saves of processes now gone
// left behind (killed between writing and renaming). Those of running
// processes may belong to a save under way and stay, as does anything that
// is not a regular file.
void RemoveStaleSaveFiles(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = getpid();
    while (struct dirent* entry = readdir(dir)) {
        const pid_t owner = SaveTemporaryOwner(entry->d_name);
        if (owner == 0 || owner == self) continue;
        if (kill(owner, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// A plain file's Finder info (type, creator, flags) lives in this extended
// attribute, so that a file without a resource fork stays its data fork
// alone on disk: an exported picture opens in any other program.
const char* const kFinderInfoAttribute = "user.gloamhold.finderinfo";
constexpr OSErr kNoAttributes = 1;  // the file system keeps no extended attributes

// Writes the bytes to a temporary file beside `path`, flushes it, and moves
// it over `path` (or, with mustNotExist, links it there only when no such
// file exists). With `finderInfo` the temporary file also gets the Finder
// info attribute; kNoAttributes when the file system cannot keep it. On
// failure the temporary file is removed and `path` is as it was.
OSErr WriteFileAtomically(const std::string& path, const std::vector<UInt8>& bytes, bool mustNotExist,
                          const UInt8* finderInfo = nullptr)
{
    std::string folder = ParentOf(path);
    RemoveStaleSaveFiles(folder);  // first: their room may be what this save needs
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = Join(folder, NextSaveTemporaryName());
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return FromErrno(errno);
    }
    if (fd < 0) return ioErr;

    OSErr err = noErr;
    struct stat old;
    if (!mustNotExist && stat(path.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    if (saveHook) err = saveHook(kSaveWriting, path.c_str());
    if (err == noErr) err = WriteAll(fd, bytes.data(), bytes.size());
    if (err == noErr && finderInfo && fsetxattr(fd, kFinderInfoAttribute, finderInfo, kFinderInfoSize, 0) != 0)
        err = (errno == ENOTSUP || errno == EPERM) ? kNoAttributes : FromErrno(errno);
    if (err == noErr && fsync(fd) != 0) err = FromErrno(errno);
    if (close(fd) != 0 && err == noErr) err = FromErrno(errno);
    if (err == noErr && saveHook) err = saveHook(kSaveBeforeRename, path.c_str());
    if (err == noErr) {
        if (mustNotExist) {
            if (link(temp.c_str(), path.c_str()) != 0) err = FromErrno(errno);
            unlink(temp.c_str());
        } else if (rename(temp.c_str(), path.c_str()) != 0) {
            err = FromErrno(errno);
        }
    }
    if (err != noErr) {
        unlink(temp.c_str());
        return err;
    }
    SyncFolder(folder);
    return noErr;
}

// ---------------------------------------------------------------------------
// Reading Mac files.

OSErr ReadAt(int fd, UInt64 offset, std::size_t size, std::vector<UInt8>* out)
{
    out->resize(size);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = pread(fd, out->data() + done, size - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno);
        }
        if (n == 0) return ioErr;  // the file shrank while being read
        done += std::size_t(n);
    }
    return noErr;
}

OSErr ReadOpenMacFile(int fd, unsigned parts, MacFileContents* out, UInt64* dataSize, UInt64* rsrcSize)
{
    *out = MacFileContents();
    struct stat st;
    if (fstat(fd, &st) != 0) return FromErrno(errno);
    if (!S_ISREG(st.st_mode)) return notAFileErr;
    UInt64 size = UInt64(st.st_size);

    std::vector<UInt8> head;
    OSErr err = ReadAt(fd, 0, std::size_t(std::min<UInt64>(size, kAppleSingleHeaderSize)), &head);
    if (err != noErr) return err;
    if (!LooksLikeAppleSingle(head.data(), head.size())) {
        UInt8 info[kFinderInfoSize];
        if (fgetxattr(fd, kFinderInfoAttribute, info, sizeof info) == ssize_t(sizeof info))
            std::memcpy(out->finderInfo, info, sizeof info);
        if (dataSize) *dataSize = size;
        if (rsrcSize) *rsrcSize = 0;
        if (!(parts & kReadData)) return noErr;
        if (size > kMaxForkBytes) return memFullErr;
        return ReadAt(fd, 0, std::size_t(size), &out->data);
    }

    std::size_t headerSize = AppleSingleHeaderSize(head.data(), head.size());
    if (headerSize == 0 || headerSize > size) return ioErr;
    if (headerSize > kAppleSingleHeaderSize + kAppleSingleEntrySize * kAppleSingleMaxEntries) return ioErr;
    if ((err = ReadAt(fd, 0, headerSize, &head)) != noErr) return err;
    std::vector<AppleSingleEntry> entries;
    if ((err = ParseAppleSingleHeader(head.data(), head.size(), size, &entries)) != noErr) return err;
    out->container = true;
    if (dataSize) *dataSize = 0;
    if (rsrcSize) *rsrcSize = 0;
    for (const AppleSingleEntry& e : entries) {
        std::vector<UInt8>* target = nullptr;
        if (e.id == kAppleSingleDataFork) {
            if (dataSize) *dataSize = e.length;
            if (parts & kReadData) target = &out->data;
        } else if (e.id == kAppleSingleResourceFork) {
            if (rsrcSize) *rsrcSize = e.length;
            if (parts & kReadRsrc) target = &out->rsrc;
        } else if (e.id == kAppleSingleFinderInfo) {
            std::vector<UInt8> info;
            if ((err = ReadAt(fd, e.offset, std::min<std::size_t>(e.length, kFinderInfoSize), &info)) != noErr)
                return err;
            if (!info.empty()) std::memcpy(out->finderInfo, info.data(), info.size());
        } else if (parts & kReadOthers) {
            out->others.push_back({e.id, {}});
            target = &out->others.back().bytes;
        }
        if (!target) continue;
        if (e.length > kMaxForkBytes) return memFullErr;
        if ((err = ReadAt(fd, e.offset, e.length, target)) != noErr) return err;
    }
    return noErr;
}

// ---------------------------------------------------------------------------
// Open forks.

struct Fork {
    bool rsrc;
    bool write;
    bool dirty = false;
    std::vector<UInt8> bytes;
    UInt64 mark = 0;
};

std::map<SInt16, Fork>& Forks()
{
    static std::map<SInt16, Fork> forks;
    return forks;
}

Fork* FindFork(SInt16 refNum)
{
    auto found = Forks().find(refNum);
    return found == Forks().end() ? nullptr : &found->second;
}

OSErr OpenForkAt(const std::string& itemPath, bool rsrc, SInt8 permission, SInt16* refNum)
{
    if (!refNum) return paramErr;
    if (permission < fsCurPerm || permission > fsRdWrShPerm) return paramErr;
    std::string path;
    OSErr err = CanonicalFilePath(itemPath, &path);
    if (err != noErr) return err;
    ForkKind kind = rsrc ? ForkKind::kResource : ForkKind::kData;
    bool write = permission != fsRdPerm;
    if (write) {
        err = CheckWritable(path);
        if (err == noErr) err = RegisterOpen(path, kind, true, refNum);
        if (err != noErr) {
            if (permission != fsCurPerm) return err;
            write = false;  // fsCurPerm: read when writing is not possible
        }
    }
    if (!write && (err = RegisterOpen(path, kind, false, refNum)) != noErr) return err;

    Fork fork;
    fork.rsrc = rsrc;
    fork.write = write;
    MacFileContents contents;
    err = ReadMacFile(path, rsrc ? kReadRsrc : kReadData, &contents);
    if (err != noErr) {
        UnregisterOpen(*refNum);
        *refNum = 0;
        return err;
    }
    fork.bytes = std::move(rsrc ? contents.rsrc : contents.data);
    Forks()[*refNum] = std::move(fork);
    return noErr;
}

OSErr SaveFork(SInt16 refNum, Fork* fork)
{
    if (!fork->dirty) return noErr;
    const std::string* path = OpenPath(refNum);
    if (!path) return rfNumErr;
    OSErr err = SavePart(*path, fork->rsrc ? Part::kResource : Part::kData, fork->bytes);
    if (err == noErr) fork->dirty = false;
    return err;
}

// A new mark from a position mode; posErr before the start.
OSErr NewMark(const Fork& fork, UInt16 mode, SInt64 offset, SInt64* mark)
{
    SInt64 base;
    switch (mode & 3) {
        case fsAtMark: *mark = SInt64(fork.mark); return noErr;
        case fsFromStart: base = 0; break;
        case fsFromLEOF: base = SInt64(fork.bytes.size()); break;
        default: base = SInt64(fork.mark); break;
    }
    if (offset < -base) return posErr;
    *mark = base + offset;
    return noErr;
}

OSErr ReadFork(SInt16 refNum, UInt16 mode, SInt64 offset, UInt64 count, void* buffer, UInt64* actual)
{
    *actual = 0;
    Fork* fork = FindFork(refNum);
    if (!fork) return rfNumErr;
    if (count > 0 && !buffer) return paramErr;
    SInt64 mark;
    OSErr err = NewMark(*fork, mode, offset, &mark);
    if (err != noErr) return err;
    UInt64 start = std::min<UInt64>(UInt64(mark), fork->bytes.size());
    UInt64 n = std::min<UInt64>(count, fork->bytes.size() - start);
    if (n) std::memcpy(buffer, fork->bytes.data() + start, std::size_t(n));
    fork->mark = start + n;
    *actual = n;
    return n < count ? eofErr : noErr;
}

OSErr WriteFork(SInt16 refNum, UInt16 mode, SInt64 offset, UInt64 count, const void* buffer, UInt64* actual)
{
    *actual = 0;
    Fork* fork = FindFork(refNum);
    if (!fork) return rfNumErr;
    if (!fork->write) return wrPermErr;
    if (count > 0 && !buffer) return paramErr;
    SInt64 mark;
    OSErr err = NewMark(*fork, mode, offset, &mark);
    if (err != noErr) return err;
    if (UInt64(mark) > kMaxForkBytes || count > kMaxForkBytes - UInt64(mark)) return dskFulErr;
    UInt64 end = UInt64(mark) + count;
    if (end > fork->bytes.size()) fork->bytes.resize(std::size_t(end), 0);
    if (count) std::memcpy(fork->bytes.data() + mark, buffer, std::size_t(count));
    fork->mark = end;
    fork->dirty = true;
    *actual = count;
    return noErr;
}

OSErr SetForkSize(SInt16 refNum, SInt64 size)
{
    Fork* fork = FindFork(refNum);
    if (!fork) return rfNumErr;
    if (!fork->write) return wrPermErr;
    if (size < 0) return paramErr;
    if (UInt64(size) > kMaxForkBytes) return dskFulErr;
    if (UInt64(size) != fork->bytes.size()) {
        fork->bytes.resize(std::size_t(size), 0);
        fork->dirty = true;
    }
    fork->mark = std::min<UInt64>(fork->mark, UInt64(size));
    return noErr;
}

OSErr CloseFork(SInt16 refNum)
{
    Fork* fork = FindFork(refNum);
    if (!fork) return rfNumErr;
    OSErr err = SaveFork(refNum, fork);
    if (err != noErr) return err;  // still open: the caller may try again
    Forks().erase(refNum);
    UnregisterOpen(refNum);
    return noErr;
}

OSErr CloseForkUnsaved(SInt16 refNum)
{
    if (!FindFork(refNum)) return rfNumErr;
    Forks().erase(refNum);
    UnregisterOpen(refNum);
    return noErr;
}

// ---------------------------------------------------------------------------
// Finder info, catalog information.

void InfoToDisk(const FInfo& info, UInt8* out)
{
    WriteBE32(out, info.fdType);
    WriteBE32(out + 4, info.fdCreator);
    WriteBE16(out + 8, info.fdFlags);
    WriteBE16(out + 10, UInt16(info.fdLocation.v));
    WriteBE16(out + 12, UInt16(info.fdLocation.h));
    WriteBE16(out + 14, UInt16(info.fdFldr));
}

FInfo InfoFromDisk(const UInt8* in)
{
    FInfo info;
    info.fdType = ReadBE32(in);
    info.fdCreator = ReadBE32(in + 4);
    info.fdFlags = ReadBE16(in + 8);
    info.fdLocation.v = SInt16(ReadBE16(in + 10));
    info.fdLocation.h = SInt16(ReadBE16(in + 12));
    info.fdFldr = SInt16(ReadBE16(in + 14));
    return info;
}

// The Finder info of an item: a file's from its container, an alias flag
// for a symbolic link, nothing for a folder. A damaged container shows as a
// plain file here; opening it reports the damage.
void ItemFinderInfo(const std::string& path, const struct stat& st, FInfo* info, UInt64* dataSize, UInt64* rsrcSize)
{
    std::memset(info, 0, sizeof *info);
    *dataSize = S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? UInt64(st.st_size) : 0;
    *rsrcSize = 0;
    if (S_ISLNK(st.st_mode)) {
        info->fdFlags = kIsAlias;
        return;
    }
    if (!S_ISREG(st.st_mode)) return;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return;
    MacFileContents contents;
    UInt64 data = 0, rsrc = 0;
    if (ReadOpenMacFile(fd, kReadInfo, &contents, &data, &rsrc) == noErr) {
        *info = InfoFromDisk(contents.finderInfo);
        *dataSize = data;
        *rsrcSize = rsrc;
    }
    close(fd);
}

UInt32 MacDate(const struct timespec& t) { return MacSecondsFromUnixTime(SInt64(t.tv_sec)); }

// The names a folder walk lists: sorted, without dot names and names Mac
// Roman cannot spell.
struct Listed {
    std::string mac;
    std::string disk;
};

OSErr ListFolder(const std::string& folder, std::vector<Listed>* out)
{
    out->clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return errno == ENOENT || errno == ENOTDIR ? dirNFErr : FromErrno(errno);
    while (struct dirent* e = readdir(dir)) {
        Listed item;
        item.disk = e->d_name;
        if (item.disk.empty() || item.disk[0] == '.') continue;
        if (!DiskToMac(item.disk, &item.mac)) continue;
        out->push_back(std::move(item));
    }
    closedir(dir);
    std::sort(out->begin(), out->end(), [](const Listed& a, const Listed& b) {
        std::size_t n = std::min(a.mac.size(), b.mac.size());
        for (std::size_t i = 0; i < n; ++i) {
            UInt8 x = MacRomanUpper(UInt8(a.mac[i]));
            UInt8 y = MacRomanUpper(UInt8(b.mac[i]));
            if (x != y) return x < y;
        }
        if (a.mac.size() != b.mac.size()) return a.mac.size() < b.mac.size();
        return a.disk < b.disk;
    });
    return noErr;
}

OSErr FillCatalogInfo(const std::string& path, FSCatalogInfoBitmap which, FSCatalogInfo* info)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return FromErrno(errno);
    std::memset(info, 0, sizeof *info);
    bool folder = S_ISDIR(st.st_mode);
    if (which & kFSCatInfoNodeFlags) {
        if (folder) info->nodeFlags |= kFSNodeIsDirectoryMask;
        if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) info->nodeFlags |= kFSNodeLockedMask;
    }
    info->volume = kPosixVolume;
    if (which & kFSCatInfoParentDirID) info->parentDirID = UInt32(path == "/" ? fsRtParID : DirIDFor(ParentOf(path)));
    if ((which & kFSCatInfoNodeID) && folder) info->nodeID = UInt32(DirIDFor(path));
    if (which & (kFSCatInfoCreateDate | kFSCatInfoContentMod)) {
        struct statx sx;
        info->contentModDate = MacDate(st.st_mtim);
        info->createDate = info->contentModDate;
        if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
            info->createDate = MacSecondsFromUnixTime(sx.stx_btime.tv_sec);
    }
    if (which & (kFSCatInfoFinderInfo | kFSCatInfoDataSizes | kFSCatInfoRsrcSizes)) {
        FInfo finfo;
        UInt64 data, rsrc;
        ItemFinderInfo(path, st, &finfo, &data, &rsrc);
        if (which & kFSCatInfoFinderInfo) std::memcpy(info->finderInfo, &finfo, sizeof finfo);
        info->dataLogicalSize = data;
        info->dataPhysicalSize = UInt64(st.st_blocks) * 512;
        info->rsrcLogicalSize = rsrc;
        info->rsrcPhysicalSize = rsrc;
    }
    if ((which & kFSCatInfoValence) && folder) {
        std::vector<Listed> items;
        if (ListFolder(path, &items) == noErr) info->valence = UInt32(items.size());
    }
    return noErr;
}

OSErr MacNameOfPath(const std::string& path, std::string* mac)
{
    if (path == "/") {
        *mac = kVolumeName;
        return noErr;
    }
    return DiskToMac(BaseOf(path), mac) ? noErr : bdNamErr;
}

OSErr SetUniName(const std::string& mac, HFSUniStr255* out)
{
    std::size_t n = 0;
    if (!MacRomanToUTF16(reinterpret_cast<const UInt8*>(mac.data()), mac.size(), out->unicode, 255, &n))
        return bdNamErr;
    out->length = UInt16(n);
    return noErr;
}

OSErr FinderInfoOfFile(const std::string& path, FInfo* out)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return FromErrno(errno);
    if (S_ISDIR(st.st_mode)) return notAFileErr;
    UInt64 data, rsrc;
    ItemFinderInfo(path, st, out, &data, &rsrc);
    return noErr;
}

OSErr SetFinderInfoOfFile(const std::string& path, const FInfo& info)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return FromErrno(errno);
    if (!S_ISREG(st.st_mode)) return notAFileErr;  // folders and links hold no Finder info
    OSErr err = CheckWritable(path);
    if (err != noErr) return err;
    MacFileContents contents;
    if ((err = ReadMacFile(path, kReadInfo, &contents)) != noErr) return err;
    std::vector<UInt8> bytes(contents.finderInfo, contents.finderInfo + kFinderInfoSize);
    InfoToDisk(info, bytes.data());
    return SavePart(path, Part::kFinderInfo, bytes);
}

// ---------------------------------------------------------------------------
// Special folders.

std::string EnvPath(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return "";
    std::string path = value;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeFolder()
{
    std::string home = EnvPath("HOME");
    if (!home.empty()) return home;
    struct passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : "";
}

std::string UserFolder(const char* variable, const char* fallback)
{
    std::string path = EnvPath(variable);
    if (!path.empty()) return path;
    std::string home = HomeFolder();
    return home.empty() ? "" : home + fallback;
}

std::string DataHome() { return UserFolder("XDG_DATA_HOME", "/.local/share"); }

// GH3_HOME as an absolute path, "" when it is unset or empty. A relative
// value is taken from the working folder; should that folder be unknown the
// value stays relative, which no folder lookup accepts.
std::string PortableHome()
{
    const char* value = std::getenv("GH3_HOME");
    if (!value || !value[0]) return "";
    std::string path = value;
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string GameFolder(const char* variable, const char* fallback)
{
    std::string portable = PortableHome();
    if (!portable.empty()) return portable;
    std::string base = UserFolder(variable, fallback);
    return base.empty() ? "" : base + "/gloamhold3";
}

OSErr MakeFolders(const std::string& path)
{
    if (path.empty() || path[0] != '/') return fnfErr;
    if (IsDirectory(path)) return noErr;
    std::size_t pos = 1;
    while (true) {
        std::size_t slash = path.find('/', pos);
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return FromErrno(errno);
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return IsDirectory(path) ? noErr : dirNFErr;
}

// The trash, laid out as the freedesktop trash (files/ and info/). A game
// kept in a folder of its own (GH3_HOME: a portable install, a test run)
// keeps its trash there too, as "Trash" in that folder, so that what it
// deletes never lands in the user's own trash.
std::string TrashFolder()
{
    std::string portable = PortableHome();
    if (!portable.empty()) return portable + "/Trash";
    std::string data = DataHome();
    return data.empty() ? "" : data + "/Trash";
}

// The canonical trash "files" folder, or "" when there is none.
std::string TrashFilesFolder()
{
    std::string trash = TrashFolder();
    std::string canonical;
    if (trash.empty() || !RealPath(trash + "/files", &canonical)) return "";
    return canonical;
}

std::string TrashInfoPath(const std::string& diskName)
{
    std::string info;
    if (!RealPath(TrashFolder() + "/info", &info)) return "";
    return info + "/" + diskName + ".trashinfo";
}

std::string PercentEncoded(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Records where an item that goes into the trash came from. A record left
// without its item is stale and replaced.
OSErr WriteTrashInfo(const std::string& diskName, const std::string& originalPath)
{
    std::string path = TrashInfoPath(diskName);
    if (path.empty()) return dirNFErr;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        unlink(path.c_str());
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) return FromErrno(errno);
    time_t now = time(nullptr);
    struct tm local;
    char date[32] = "1970-01-01T00:00:00";
    if (localtime_r(&now, &local)) strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::string text = "[Trash Info]\nPath=" + PercentEncoded(originalPath) + "\nDeletionDate=" + date + "\n";
    OSErr err = WriteAll(fd, reinterpret_cast<const UInt8*>(text.data()), text.size());
    close(fd);
    if (err != noErr) unlink(path.c_str());
    return err;
}

void RemoveTrashInfo(const std::string& diskName)
{
    std::string path = TrashInfoPath(diskName);
    if (!path.empty()) unlink(path.c_str());
}

void RenameTrashInfo(const std::string& from, const std::string& to)
{
    std::string a = TrashInfoPath(from), b = TrashInfoPath(to);
    if (!a.empty() && !b.empty()) rename(a.c_str(), b.c_str());
}

bool InTrash(const std::string& folder)
{
    std::string trash = TrashFilesFolder();
    return !trash.empty() && folder == trash;
}

// Renames without replacing: an existing target gives dupFNErr.
OSErr RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return noErr;
    if (errno != EINVAL && errno != ENOSYS) return FromErrno(errno);
    // A file system without the flag (moves into the item itself are refused
    // before we get here): check, then rename.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) return dupFNErr;
    if (rename(from.c_str(), to.c_str()) == 0) return noErr;
    return errno == EINVAL ? badMovErr : FromErrno(errno);
}

// Moves an item into a folder, keeping its name.
OSErr MoveItem(const Item& item, const std::string& destFolder)
{
    if (!item.exists) return fnfErr;
    if (item.path == "/") return badMovErr;
    if (destFolder == item.folder) return noErr;
    if (destFolder == item.path ||
        (destFolder.size() > item.path.size() && destFolder.compare(0, item.path.size(), item.path) == 0 &&
         destFolder[item.path.size()] == '/'))
        return badMovErr;  // into itself
    std::string existing;
    bool exists = false;
    OSErr err = FindEntry(destFolder, item.macName, &existing, &exists);
    if (err != noErr) return err;
    if (exists) return dupFNErr;
    bool intoTrash = InTrash(destFolder);
    bool outOfTrash = InTrash(item.folder);
    if (intoTrash && (err = WriteTrashInfo(item.diskName, item.path)) != noErr) return err;
    std::string to = Join(destFolder, item.diskName);
    err = RenameNoReplace(item.path, to);
    if (err != noErr) {
        if (intoTrash) RemoveTrashInfo(item.diskName);
        return err;
    }
    if (outOfTrash) RemoveTrashInfo(item.diskName);
    PathMoved(item.path, to);
    return noErr;
}

OSErr RenameItem(const Item& item, ConstStr255Param newName)
{
    if (!item.exists) return fnfErr;
    if (item.path == "/") return bdNamErr;
    std::string mac = PascalBytes(newName);
    OSErr err = CheckName(mac);
    if (err != noErr) return err;
    std::string existing;
    bool exists = false;
    if ((err = FindEntry(item.folder, mac, &existing, &exists)) != noErr) return err;
    if (exists && existing != item.diskName) return dupFNErr;
    std::string newDisk = MacToDisk(mac);
    if (newDisk == item.diskName) return noErr;
    std::string to = Join(item.folder, newDisk);
    if (exists) {
        // Only the case changes: the old name is the only match.
        if (rename(item.path.c_str(), to.c_str()) != 0) return FromErrno(errno);
    } else if ((err = RenameNoReplace(item.path, to)) != noErr) {
        return err;
    }
    if (InTrash(item.folder)) RenameTrashInfo(item.diskName, newDisk);
    PathMoved(item.path, to);
    return noErr;
}

OSErr DeleteItem(const Item& item)
{
    if (!item.exists) return fnfErr;
    if (item.path == "/") return fBsyErr;
    struct stat st;
    if (lstat(item.path.c_str(), &st) != 0) return FromErrno(errno);
    if (S_ISDIR(st.st_mode)) {
        if (rmdir(item.path.c_str()) != 0) return errno == EEXIST ? fBsyErr : FromErrno(errno);
    } else {
        if (IsOpen(item.path)) return fBsyErr;
        if (unlink(item.path.c_str()) != 0) return FromErrno(errno);
    }
    if (InTrash(item.folder)) RemoveTrashInfo(item.diskName);
    return noErr;
}

OSErr CreateFileItem(const Item& item, const FInfo& info)
{
    if (item.exists) return dupFNErr;
    MacFileContents contents;
    InfoToDisk(info, contents.finderInfo);
    return SaveNewFile(item.path, contents);
}

OSErr CreateFolderItem(const Item& item, SInt32* createdDirID)
{
    if (item.exists) return dupFNErr;
    if (mkdir(item.path.c_str(), 0777) != 0) return FromErrno(errno);
    std::string canonical;
    if (!RealPath(item.path, &canonical)) return FromErrno(errno);
    if (createdDirID) *createdDirID = DirIDFor(canonical);
    return noErr;
}

// ---------------------------------------------------------------------------
// The application.

std::string& ApplicationPathOverride()
{
    static std::string path;
    return path;
}

OSErr ApplicationPath(std::string* out)
{
    std::string path = ApplicationPathOverride();
    if (path.empty()) {
        char buffer[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n <= 0) return fnfErr;
        path.assign(buffer, std::size_t(n));
    }
    return CanonicalItemPath(path, out);
}

OSErr FolderForType(OSType type, bool createFolder, std::string* folder, bool* create)
{
    *create = false;
    if (type == kPreferencesFolderType) {
        *folder = GameFolder("XDG_CONFIG_HOME", "/.config");
        *create = true;
    } else if (type == kApplicationSupportFolderType || type == kSharedUserDataFolderType) {
        *folder = GameFolder("XDG_DATA_HOME", "/.local/share");
        *create = true;
    } else if (type == kTrashFolderType) {
        std::string trash = TrashFolder();
        if (trash.empty()) return fnfErr;
        OSErr err = MakeFolders(trash + "/info");
        if (err != noErr) return err;
        *folder = trash + "/files";
        *create = true;
    } else if (type == kDesktopFolderType) {
        *folder = EnvPath("XDG_DESKTOP_DIR");
        if (folder->empty()) {
            std::string home = HomeFolder();
            *folder = IsDirectory(home + "/Desktop") ? home + "/Desktop" : home;
        }
    } else if (type == kTemporaryFolderType) {
        *folder = EnvPath("TMPDIR");
        if (folder->empty()) *folder = "/tmp";
        *create = createFolder;
    } else if (type == kThisApplicationFolderType || type == kThisApplicationResourcesFolderType) {
        std::string app;
        OSErr err = ApplicationPath(&app);
        if (err != noErr) return err;
        std::string appFolder = ParentOf(app);
        if (type == kThisApplicationFolderType) {
            *folder = appFolder;
        } else {
            folder->clear();
            for (const char* candidate : {"/Resources", "/../share/gloamhold3", "/../share/games/gloamhold3"}) {
                if (IsDirectory(appFolder + candidate)) {
                    *folder = appFolder + candidate;
                    break;
                }
            }
        }
    } else {
        return fnfErr;
    }
    return folder->empty() ? fnfErr : noErr;
}

OSErr FindFolderPath(SInt16 vRefNum, OSType folderType, bool createFolder, std::string* canonical)
{
    if (!VolumeOK(vRefNum) && (vRefNum < kOnSystemDisk || vRefNum > kUserDomain)) return nsvErr;
    std::string folder;
    bool create = false;
    OSErr err = FolderForType(folderType, createFolder, &folder, &create);
    if (err != noErr) return err;
    if (create && (err = MakeFolders(folder)) != noErr) return err;
    if (!RealPath(folder, canonical) || !IsDirectory(*canonical)) return fnfErr;
    return noErr;
}

// ---------------------------------------------------------------------------
// Folder iterators.

std::set<OpaqueFSIterator*>& LiveIterators()
{
    static std::set<OpaqueFSIterator*> live;
    return live;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared with the Resource Manager.

OSErr ResolveSpec(const FSSpec* spec, Item* item, bool allowFolder)
{
    if (!spec || !item) return paramErr;
    if (!VolumeOK(spec->vRefNum)) return nsvErr;
    if (spec->name[0] > kMaxSpecName) return bdNamErr;
    std::string mac = PascalBytes(spec->name);
    if (spec->parID == fsRtParID) {
        if (!SameMacName(mac, kVolumeName)) return fnfErr;
        *item = RootItem();
        return noErr;
    }
    if (mac.empty() && allowFolder) {
        std::string folder;
        OSErr err = DirPath(spec->parID, &folder);
        if (err != noErr) return err;
        if (folder == "/") {
            *item = RootItem();
            return noErr;
        }
        item->folder = ParentOf(folder);
        item->diskName = BaseOf(folder);
        item->path = folder;
        item->exists = true;
        if (!DiskToMac(item->diskName, &item->macName)) item->macName.clear();
        return noErr;
    }
    OSErr err = CheckName(mac);
    if (err != noErr) return err;
    std::string folder;
    if ((err = DirPath(spec->parID, &folder)) != noErr) return err;
    return ResolveIn(folder, mac, item);
}

OSErr CanonicalFilePath(const std::string& path, std::string* out)
{
    if (!RealPath(path, out)) return errno == ENOTDIR ? dirNFErr : FromErrno(errno);
    struct stat st;
    if (stat(out->c_str(), &st) != 0) return FromErrno(errno);
    return S_ISREG(st.st_mode) ? noErr : notAFileErr;
}

OSErr CheckWritable(const std::string& canonicalPath)
{
    struct stat st;
    if (stat(canonicalPath.c_str(), &st) != 0) return FromErrno(errno);
    if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return fLckdErr;
    if (access(canonicalPath.c_str(), W_OK) != 0) return FromErrno(errno);
    // A save replaces the file through its folder.
    if (access(ParentOf(canonicalPath).c_str(), W_OK | X_OK) != 0) return FromErrno(errno);
    return noErr;
}

OSErr RegisterOpen(const std::string& canonicalPath, ForkKind kind, bool write, SInt16* refNum)
{
    std::map<SInt16, OpenEntry>& table = OpenTable();
    if (write) {
        for (const auto& [ref, entry] : table) {
            if (entry.write && entry.kind == kind && entry.path == canonicalPath) return opWrErr;
        }
    }
    if (table.size() >= 32000) return tmfoErr;
    while (table.count(nextRefNum)) nextRefNum = SInt16(nextRefNum >= 32767 ? 1 : nextRefNum + 1);
    *refNum = nextRefNum;
    nextRefNum = SInt16(nextRefNum >= 32767 ? 1 : nextRefNum + 1);
    table[*refNum] = OpenEntry{canonicalPath, kind, write};
    return noErr;
}

void UnregisterOpen(SInt16 refNum) { OpenTable().erase(refNum); }

const std::string* OpenPath(SInt16 refNum)
{
    auto found = OpenTable().find(refNum);
    return found == OpenTable().end() ? nullptr : &found->second.path;
}

OSErr ReadMacFile(const std::string& canonicalPath, unsigned parts, MacFileContents* out, UInt64* dataSize,
                  UInt64* rsrcSize)
{
    int fd = open(canonicalPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FromErrno(errno);
    OSErr err = ReadOpenMacFile(fd, parts, out, dataSize, rsrcSize);
    close(fd);
    return err;
}

// Stores a file: an AppleSingle container when it has a resource fork or
// other entries, else its data fork as a plain file with the Finder info (if
// any) in an extended attribute, or in a container where the file system
// keeps no attributes.
OSErr SaveContents(const std::string& path, const MacFileContents& contents, bool mustNotExist)
{
    bool hasInfo = false;
    for (UInt8 b : contents.finderInfo) hasInfo = hasInfo || b;
    const bool plain = contents.rsrc.empty() && contents.others.empty() &&
                       !LooksLikeAppleSingle(contents.data.data(), contents.data.size());
    if (plain) {
        OSErr err = WriteFileAtomically(path, contents.data, mustNotExist, hasInfo ? contents.finderInfo : nullptr);
        if (err != kNoAttributes) return err;
    }
    return WriteFileAtomically(path, EncodeMacFile(contents), mustNotExist);
}

OSErr SavePart(const std::string& canonicalPath, Part part, const std::vector<UInt8>& bytes)
{
    if (part == Part::kFinderInfo && bytes.size() != kFinderInfoSize) return paramErr;
    MacFileContents contents;
    OSErr err = ReadMacFile(canonicalPath, kReadAll, &contents);
    if (err == fnfErr) {
        contents = MacFileContents();
    } else if (err != noErr) {
        return err;  // never save over a file that cannot be read whole
    }
    switch (part) {
        case Part::kData: contents.data = bytes; break;
        case Part::kResource: contents.rsrc = bytes; break;
        case Part::kFinderInfo: std::memcpy(contents.finderInfo, bytes.data(), kFinderInfoSize); break;
    }
    return SaveContents(canonicalPath, contents, false);
}

OSErr SaveNewFile(const std::string& path, const MacFileContents& contents) { return SaveContents(path, contents, true); }

}  // namespace files

using files::Item;

// ---------------------------------------------------------------------------
// Names and specs.

OSErr CheckMacName(const unsigned char* name)
{
    if (!name) return bdNamErr;
    return files::CheckName(files::PascalBytes(name));
}

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec* spec)
{
    using namespace files;
    if (!spec) return paramErr;
    if (!VolumeOK(vRefNum)) return nsvErr;
    std::string text = PascalBytes(name);
    std::string current;
    std::string rest;
    OSErr err;
    std::size_t colon = text.find(':');
    if (dirID == fsRtParID && colon == std::string::npos) {
        // The root folder, named by the volume's name in the root's parent.
        if (!SameMacName(text, kVolumeName)) return fnfErr;
        return SpecForPath("/", spec);
    }
    if (colon == std::string::npos) {
        if ((err = DirPath(dirID, &current)) != noErr) return err;
        if (text.empty()) return SpecForPath(current, spec);  // the folder itself
        rest = text;
    } else if (colon > 0) {
        // A full path: the volume's name, then names from the root.
        if (!SameMacName(text.substr(0, colon), kVolumeName)) return nsvErr;
        current = "/";
        rest = text.substr(colon + 1);
    } else {
        if ((err = DirPath(dirID, &current)) != noErr) return err;
        rest = text.substr(1);
    }

    // Split into names; an empty name between two colons goes up a folder,
    // a colon at the end only marks a folder.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t next = rest.find(':', start);
        parts.push_back(rest.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos) break;
        start = next + 1;
    }
    if (!parts.empty() && parts.back().empty()) parts.pop_back();
    if (colon == std::string::npos && parts.empty()) return bdNamErr;

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        bool last = i + 1 == parts.size();
        if (part.empty()) {
            if (current == "/") return dirNFErr;
            current = ParentOf(current);
            if (last) return SpecForPath(current, spec);
            continue;
        }
        if ((err = CheckName(part)) != noErr) return err;
        Item item;
        if ((err = ResolveIn(current, part, &item)) != noErr) return err;
        if (last) {
            if (item.macName.size() > kMaxSpecName) return bdNamErr;
            spec->vRefNum = kPosixVolume;
            spec->parID = DirIDFor(current);
            CopyToPascal(item.macName, spec->name, kMaxSpecName);
            return item.exists ? noErr : fnfErr;
        }
        std::string next;
        if (!item.exists || !RealPath(item.path, &next) || !IsDirectory(next)) return dirNFErr;
        current = next;
    }
    return SpecForPath(current, spec);  // the path named a folder: "Root:" or ":a:"
}

OSErr FSpMakeFSRef(const FSSpec* spec, FSRef* ref)
{
    if (!ref) return paramErr;
    Item item;
    OSErr err = files::ResolveSpec(spec, &item, true);
    if (err != noErr) return err;
    if (!item.exists) return fnfErr;
    return files::SetRefPath(item.path, ref);
}

OSErr FSpMakePath(const FSSpec* spec, char* path, UInt32 maxPathSize)
{
    if (!path) return paramErr;
    Item item;
    OSErr err = files::ResolveSpec(spec, &item, true);
    if (err != noErr) return err;
    if (item.path.size() >= maxPathSize) return bdNamErr;
    std::memcpy(path, item.path.c_str(), item.path.size() + 1);
    return noErr;
}

OSErr FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize)
{
    std::string p;
    OSErr err = files::RefPath(ref, &p);
    if (err != noErr) return err;
    if (!path || p.size() >= maxPathSize) return paramErr;
    std::memcpy(path, p.c_str(), p.size() + 1);
    return noErr;
}

OSErr FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory)
{
    if (!path || !ref) return paramErr;
    std::string p(reinterpret_cast<const char*>(path));
    if (p.empty()) return fnfErr;
    std::string canonical;
    OSErr err = files::CanonicalItemPath(p, &canonical);
    if (err != noErr) return err;
    if (isDirectory) *isDirectory = files::IsDirectory(canonical) ? 1 : 0;
    return files::SetRefPath(canonical, ref);
}

OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, TextEncoding,
                         FSRef* newRef)
{
    using namespace files;
    if (!newRef || (nameLength && !name) || nameLength > 255) return paramErr;
    std::string folder;
    OSErr err = RefPath(parentRef, &folder);
    if (err != noErr) return err;
    std::string mac;
    if (!UTF16ToMacRoman(name, nameLength, &mac)) return bdNamErr;
    if ((err = CheckName(mac)) != noErr) return err;
    if (!IsDirectory(folder)) return dirNFErr;
    std::string canonical;
    if (!RealPath(folder, &canonical)) return dirNFErr;
    Item item;
    if ((err = ResolveIn(canonical, mac, &item)) != noErr) return err;
    if (!item.exists) return fnfErr;
    return SetRefPath(item.path, newRef);
}

OSErr FindPathInFolder(const char* folder, ConstStr255Param name, std::string* path)
{
    using namespace files;
    if (!folder || !folder[0] || !path) return paramErr;
    if (!name) return bdNamErr;
    std::string mac = PascalBytes(name);
    OSErr err = CheckName(mac);
    if (err != noErr) return err;
    std::string dir = folder;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::string diskName;
    bool exists = false;
    if ((err = FindEntry(dir, mac, &diskName, &exists)) != noErr) return err;
    *path = Join(dir, diskName);
    return exists ? noErr : fnfErr;
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef)
{
    using namespace files;
    std::string path;
    OSErr err = RefPath(ref, &path);
    if (err != noErr) return err;
    FSCatalogInfo scratch;
    if ((err = FillCatalogInfo(path, catalogInfo ? whichInfo : kFSCatInfoNone, &scratch)) != noErr) return err;
    if (outName || fsSpec) {
        std::string mac;
        if ((err = MacNameOfPath(path, &mac)) != noErr) return err;
        if (outName && (err = SetUniName(mac, outName)) != noErr) return err;
        if (fsSpec && (err = SpecForPath(path, fsSpec)) != noErr) return err;
    }
    if (parentRef && (err = SetRefPath(ParentOf(path), parentRef)) != noErr) return err;
    if (catalogInfo) *catalogInfo = scratch;
    return noErr;
}

OSErr FSSetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo)
{
    std::string path;
    OSErr err = files::RefPath(ref, &path);
    if (err != noErr) return err;
    if (!catalogInfo) return paramErr;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return files::FromErrno(errno);
    if (!(whichInfo & kFSCatInfoFinderInfo)) return noErr;
    FInfo info;
    std::memcpy(&info, catalogInfo->finderInfo, sizeof info);
    return files::SetFinderInfoOfFile(path, info);
}

OSErr FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo)
{
    if (!fndrInfo) return paramErr;
    Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err != noErr) return err;
    if (!item.exists) return fnfErr;
    return files::FinderInfoOfFile(item.path, fndrInfo);
}

OSErr FSpCheckMacFile(const FSSpec* spec)
{
    Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err != noErr) return err;
    if (!item.exists) return fnfErr;
    std::string path;
    if ((err = files::CanonicalFilePath(item.path, &path)) != noErr) return err;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return files::FromErrno(errno);
    UInt8 head[8];
    ssize_t n;
    do {
        n = pread(fd, head, sizeof head, 0);
    } while (n < 0 && errno == EINTR);
    err = n < 0 ? files::FromErrno(errno) : noErr;
    if (err == noErr && n < ssize_t(sizeof head)) {
        // The first 8 bytes of a container: its magic and version.
        UInt8 start[8];
        WriteBE32(start, kAppleSingleMagic);
        for (UInt32 version : {kAppleSingleVersion1, kAppleSingleVersion2}) {
            WriteBE32(start + 4, version);
            if (std::memcmp(head, start, std::size_t(n)) == 0) err = ioErr;
        }
    } else if (err == noErr) {
        MacFileContents contents;
        err = files::ReadOpenMacFile(fd, files::kReadInfo, &contents, nullptr, nullptr);
    }
    close(fd);
    return err;
}

OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* fndrInfo)
{
    if (!fndrInfo) return paramErr;
    Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err != noErr) return err;
    if (!item.exists) return fnfErr;
    return files::SetFinderInfoOfFile(item.path, *fndrInfo);
}

// ---------------------------------------------------------------------------
// Creating, deleting, renaming, moving.

OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, SInt16)
{
    Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err != noErr) return err;
    FInfo info{};
    info.fdType = fileType;
    info.fdCreator = creator;
    return files::CreateFileItem(item, info);
}

OSErr HCreate(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, OSType creator, OSType fileType)
{
    Item item;
    OSErr err = files::ResolveNamed(vRefNum, dirID, fileName, &item);
    if (err != noErr) return err;
    FInfo info{};
    info.fdType = fileType;
    info.fdCreator = creator;
    return files::CreateFileItem(item, info);
}

OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                          FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef,
                          FSSpec* newSpec)
{
    using namespace files;
    if ((nameLength && !name) || nameLength > 255) return paramErr;
    std::string folder;
    OSErr err = RefPath(parentRef, &folder);
    if (err != noErr) return err;
    std::string mac;
    if (!UTF16ToMacRoman(name, nameLength, &mac)) return bdNamErr;
    if ((err = CheckName(mac)) != noErr) return err;
    std::string canonical;
    if (!RealPath(folder, &canonical) || !IsDirectory(canonical)) return dirNFErr;
    Item item;
    if ((err = ResolveIn(canonical, mac, &item)) != noErr) return err;
    FInfo info{};
    if (catalogInfo && (whichInfo & kFSCatInfoFinderInfo)) std::memcpy(&info, catalogInfo->finderInfo, sizeof info);
    if ((err = CreateFileItem(item, info)) != noErr) return err;
    if (newRef && (err = SetRefPath(item.path, newRef)) != noErr) return err;
    if (newSpec) return SpecForPath(item.path, newSpec);
    return noErr;
}

OSErr FSpDirCreate(const FSSpec* spec, SInt16, SInt32* createdDirID)
{
    Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err != noErr) return err;
    return files::CreateFolderItem(item, createdDirID);
}

OSErr DirCreate(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param directoryName, SInt32* createdDirID)
{
    Item item;
    OSErr err = files::ResolveNamed(vRefNum, parentDirID, directoryName, &item);
    if (err != noErr) return err;
    return files::CreateFolderItem(item, createdDirID);
}

OSErr FSpDelete(const FSSpec* spec)
{
    Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err != noErr) return err;
    return files::DeleteItem(item);
}

OSErr HDelete(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName)
{
    Item item;
    OSErr err = files::ResolveNamed(vRefNum, dirID, fileName, &item);
    if (err != noErr) return err;
    return files::DeleteItem(item);
}

OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName)
{
    Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err != noErr) return err;
    return files::RenameItem(item, newName);
}

OSErr HRename(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName, ConstStr255Param newName)
{
    Item item;
    OSErr err = files::ResolveNamed(vRefNum, dirID, oldName, &item);
    if (err != noErr) return err;
    return files::RenameItem(item, newName);
}

OSErr FSpCatMove(const FSSpec* source, const FSSpec* dest)
{
    Item item, folder;
    OSErr err = files::ResolveSpec(source, &item);
    if (err == noErr) err = files::ResolveSpec(dest, &folder, true);
    if (err != noErr) return err;
    std::string canonical;
    if (!folder.exists || !files::RealPath(folder.path, &canonical) || !files::IsDirectory(canonical)) return dirNFErr;
    return files::MoveItem(item, canonical);
}

OSErr CatMove(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName, SInt32 newDirID, ConstStr255Param newName)
{
    Item item;
    OSErr err = files::ResolveNamed(vRefNum, dirID, oldName, &item);
    if (err != noErr) return err;
    std::string canonical;
    if (!newName || newName[0] == 0) {
        if ((err = files::DirPath(newDirID, &canonical)) != noErr) return err;
    } else {
        Item folder;
        if ((err = files::ResolveNamed(vRefNum, newDirID, newName, &folder)) != noErr) return err;
        if (!folder.exists || !files::RealPath(folder.path, &canonical) || !files::IsDirectory(canonical))
            return dirNFErr;
    }
    return files::MoveItem(item, canonical);
}

// ---------------------------------------------------------------------------
// Forks.

OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum)
{
    Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err != noErr) return err;
    if (!item.exists) return fnfErr;
    return files::OpenForkAt(item.path, false, permission, refNum);
}

OSErr HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission, SInt16* refNum)
{
    Item item;
    OSErr err = files::ResolveNamed(vRefNum, dirID, fileName, &item);
    if (err != noErr) return err;
    if (!item.exists) return fnfErr;
    return files::OpenForkAt(item.path, false, permission, refNum);
}

OSErr FSpOpenRF(const FSSpec* spec, SInt8 permission, SInt16* refNum)
{
    Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err != noErr) return err;
    if (!item.exists) return fnfErr;
    return files::OpenForkAt(item.path, true, permission, refNum);
}

OSErr FSRead(SInt16 refNum, SInt32* count, void* buffer)
{
    if (!count || *count < 0) return paramErr;
    UInt64 actual = 0;
    OSErr err = files::ReadFork(refNum, fsAtMark, 0, UInt64(*count), buffer, &actual);
    *count = SInt32(actual);
    return err;
}

OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffer)
{
    if (!count || *count < 0) return paramErr;
    UInt64 actual = 0;
    OSErr err = files::WriteFork(refNum, fsAtMark, 0, UInt64(*count), buffer, &actual);
    *count = SInt32(actual);
    return err;
}

OSErr GetFPos(SInt16 refNum, SInt32* filePos)
{
    files::Fork* fork = files::FindFork(refNum);
    if (!fork) return rfNumErr;
    if (filePos) *filePos = SInt32(fork->mark);
    return noErr;
}

OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff)
{
    return FSSetForkPosition(refNum, UInt16(posMode), posOff);
}

OSErr GetEOF(SInt16 refNum, SInt32* logEOF)
{
    files::Fork* fork = files::FindFork(refNum);
    if (!fork) return rfNumErr;
    if (logEOF) *logEOF = SInt32(fork->bytes.size());
    return noErr;
}

OSErr SetEOF(SInt16 refNum, SInt32 logEOF) { return files::SetForkSize(refNum, logEOF); }

OSErr FSClose(SInt16 refNum) { return files::CloseFork(refNum); }

OSErr FSGetDataForkName(HFSUniStr255* dataForkName)
{
    if (!dataForkName) return paramErr;
    dataForkName->length = 0;
    return noErr;
}

OSErr FSGetResourceForkName(HFSUniStr255* resourceForkName)
{
    if (!resourceForkName) return paramErr;
    return files::SetUniName("RESOURCE_FORK", resourceForkName);
}

OSErr FSOpenFork(const FSRef* ref, UniCharCount forkNameLength, const UniChar* forkName, SInt8 permissions,
                 FSIORefNum* forkRefNum)
{
    std::string path;
    OSErr err = files::RefPath(ref, &path);
    if (err != noErr) return err;
    bool rsrc = false;
    if (forkNameLength > 0) {
        std::string name;
        if (!forkName || !UTF16ToMacRoman(forkName, forkNameLength, &name) || name != "RESOURCE_FORK") return paramErr;
        rsrc = true;
    }
    return files::OpenForkAt(path, rsrc, permissions, forkRefNum);
}

OSErr FSReadFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount,
                 void* buffer, ByteCount* actualCount)
{
    UInt64 actual = 0;
    OSErr err = files::ReadFork(forkRefNum, positionMode, positionOffset, requestCount, buffer, &actual);
    if (actualCount) *actualCount = ByteCount(actual);
    return err;
}

OSErr FSWriteFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset, ByteCount requestCount,
                  const void* buffer, ByteCount* actualCount)
{
    UInt64 actual = 0;
    OSErr err = files::WriteFork(forkRefNum, positionMode, positionOffset, requestCount, buffer, &actual);
    if (actualCount) *actualCount = ByteCount(actual);
    return err;
}

OSErr FSGetForkPosition(FSIORefNum forkRefNum, SInt64* position)
{
    files::Fork* fork = files::FindFork(forkRefNum);
    if (!fork) return rfNumErr;
    if (position) *position = SInt64(fork->mark);
    return noErr;
}

OSErr FSSetForkPosition(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset)
{
    files::Fork* fork = files::FindFork(forkRefNum);
    if (!fork) return rfNumErr;
    SInt64 mark;
    OSErr err = files::NewMark(*fork, positionMode, positionOffset, &mark);
    if (err != noErr) return err;
    if (UInt64(mark) > fork->bytes.size()) {
        fork->mark = fork->bytes.size();
        return eofErr;
    }
    fork->mark = UInt64(mark);
    return noErr;
}

OSErr FSGetForkSize(FSIORefNum forkRefNum, SInt64* forkSize)
{
    files::Fork* fork = files::FindFork(forkRefNum);
    if (!fork) return rfNumErr;
    if (forkSize) *forkSize = SInt64(fork->bytes.size());
    return noErr;
}

OSErr FSSetForkSize(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset)
{
    files::Fork* fork = files::FindFork(forkRefNum);
    if (!fork) return rfNumErr;
    SInt64 size;
    OSErr err = files::NewMark(*fork, positionMode, positionOffset, &size);
    if (err != noErr) return err;
    return files::SetForkSize(forkRefNum, size);
}

OSErr FSFlushFork(FSIORefNum forkRefNum)
{
    files::Fork* fork = files::FindFork(forkRefNum);
    if (!fork) return rfNumErr;
    return files::SaveFork(forkRefNum, fork);
}

OSErr FSCloseFork(FSIORefNum forkRefNum) { return files::CloseFork(forkRefNum); }

OSErr FSCloseForkUnsaved(FSIORefNum forkRefNum) { return files::CloseForkUnsaved(forkRefNum); }

// ---------------------------------------------------------------------------
// Folder iteration.

struct OpaqueFSIterator {
    std::string folder;
    std::vector<files::Listed> items;
    std::size_t next = 0;
};

OSErr FSOpenIterator(const FSRef* container, UInt32 iteratorFlags, FSIterator* iterator)
{
    using namespace files;
    if (!iterator) return paramErr;
    *iterator = nullptr;
    if (iteratorFlags != kFSIterateFlat) return paramErr;
    std::string path;
    OSErr err = RefPath(container, &path);
    if (err != noErr) return err;
    std::string canonical;
    if (!RealPath(path, &canonical)) return FromErrno(errno);
    if (!IsDirectory(canonical)) return dirNFErr;
    auto* it = new OpaqueFSIterator;
    it->folder = canonical;
    if ((err = ListFolder(canonical, &it->items)) != noErr) {
        delete it;
        return err;
    }
    LiveIterators().insert(it);
    *iterator = it;
    return noErr;
}

OSErr FSCloseIterator(FSIterator iterator)
{
    if (!files::LiveIterators().erase(iterator)) return paramErr;
    delete iterator;
    return noErr;
}

OSErr FSGetCatalogInfoBulk(FSIterator iterator, ItemCount maximumObjects, ItemCount* actualObjects,
                           Boolean* containerChanged, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfos,
                           FSRef* refs, FSSpec* specs, HFSUniStr255* names)
{
    using namespace files;
    if (actualObjects) *actualObjects = 0;
    if (containerChanged) *containerChanged = 0;
    if (!LiveIterators().count(iterator) || !actualObjects) return paramErr;
    ItemCount n = 0;
    while (n < maximumObjects && iterator->next < iterator->items.size()) {
        const Listed& item = iterator->items[iterator->next++];
        std::string path = Join(iterator->folder, item.disk);
        if (specs && item.mac.size() > kMaxSpecName) continue;
        FSCatalogInfo info;
        if (FillCatalogInfo(path, catalogInfos ? whichInfo : kFSCatInfoNone, &info) != noErr) continue;
        if (refs && SetRefPath(path, &refs[n]) != noErr) continue;
        if (catalogInfos) catalogInfos[n] = info;
        if (specs) {
            specs[n].vRefNum = kPosixVolume;
            specs[n].parID = DirIDFor(iterator->folder);
            CopyToPascal(item.mac, specs[n].name, kMaxSpecName);
        }
        if (names) SetUniName(item.mac, &names[n]);
        ++n;
    }
    *actualObjects = n;
    return n == 0 ? errFSNoMoreItems : noErr;
}

// ---------------------------------------------------------------------------
// Aliases.

namespace files {
namespace {

// Follows symbolic links from `path`: one, or the whole chain. fnfErr when a
// target is missing or the chain does not end.
OSErr FollowLinks(const std::string& path, bool chains, std::string* target)
{
    std::string current = path;
    for (int hop = 0; hop < 32; ++hop) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0) return fnfErr;
        if (!S_ISLNK(st.st_mode) || (hop > 0 && !chains)) {
            *target = current;
            return noErr;
        }
        char buffer[PATH_MAX];
        ssize_t n = readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return fnfErr;
        std::string link(buffer, std::size_t(n));
        if (link[0] != '/') link = Join(ParentOf(current), link);
        if (CanonicalItemPath(link, &current) != noErr) return fnfErr;
    }
    return fnfErr;
}

}  // namespace
}  // namespace files

OSErr FSIsAliasFile(const FSRef* fileRef, Boolean* aliasFileFlag, Boolean* folderFlag)
{
    std::string path;
    OSErr err = files::RefPath(fileRef, &path);
    if (err != noErr) return err;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return files::FromErrno(errno);
    if (aliasFileFlag) *aliasFileFlag = S_ISLNK(st.st_mode) ? 1 : 0;
    if (folderFlag) *folderFlag = S_ISDIR(st.st_mode) ? 1 : 0;
    return noErr;
}

OSErr ResolveAliasFile(FSSpec* theSpec, Boolean resolveAliasChains, Boolean* targetIsFolder, Boolean* wasAliased)
{
    Item item;
    OSErr err = files::ResolveSpec(theSpec, &item, true);
    if (err != noErr) return err;
    if (!item.exists) return fnfErr;
    std::string target;
    if ((err = files::FollowLinks(item.path, resolveAliasChains, &target)) != noErr) return err;
    bool aliased = target != item.path;
    if (aliased) {
        FSSpec spec;
        if ((err = files::SpecForPath(target, &spec)) != noErr) return err;
        *theSpec = spec;
    }
    if (targetIsFolder) *targetIsFolder = files::IsDirectory(target) ? 1 : 0;
    if (wasAliased) *wasAliased = aliased ? 1 : 0;
    return noErr;
}

OSErr FSResolveAliasFile(FSRef* theRef, Boolean resolveAliasChains, Boolean* targetIsFolder, Boolean* wasAliased)
{
    std::string path;
    OSErr err = files::RefPath(theRef, &path);
    if (err != noErr) return err;
    std::string target;
    if ((err = files::FollowLinks(path, resolveAliasChains, &target)) != noErr) return err;
    if ((err = files::SetRefPath(target, theRef)) != noErr) return err;
    if (targetIsFolder) *targetIsFolder = files::IsDirectory(target) ? 1 : 0;
    if (wasAliased) *wasAliased = target != path ? 1 : 0;
    return noErr;
}

OSErr FSpMakeAliasFile(const FSSpec* target, const FSSpec* aliasFile)
{
    Item to, alias;
    OSErr err = files::ResolveSpec(target, &to, true);
    if (err == noErr) err = files::ResolveSpec(aliasFile, &alias);
    if (err != noErr) return err;
    if (!to.exists) return fnfErr;
    if (alias.exists) return dupFNErr;
    if (symlink(to.path.c_str(), alias.path.c_str()) != 0) return files::FromErrno(errno);
    return noErr;
}

// ---------------------------------------------------------------------------
// Volumes, the default folder, special folders, the application.

OSErr FSGetVolumeInfo(FSVolumeRefNum volume, ItemCount volumeIndex, FSVolumeRefNum* actualVolume, UInt32,
                      FSVolumeInfo* info, HFSUniStr255* volumeName, FSRef* rootDirectory)
{
    bool ours = volumeIndex == 0 ? files::VolumeOK(volume) : volumeIndex == 1;
    if (!ours) return nsvErr;
    if (actualVolume) *actualVolume = kPosixVolume;
    if (info) info->flags = 0;
    if (volumeName) files::SetUniName(files::kVolumeName, volumeName);
    if (rootDirectory) files::SetRefPath("/", rootDirectory);
    return noErr;
}

OSErr HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID)
{
    if (volName) files::CopyToPascal(files::kVolumeName, volName, 27);
    if (vRefNum) *vRefNum = kPosixVolume;
    if (dirID) *dirID = files::DefaultDirID();
    return noErr;
}

OSErr HSetVol(ConstStr63Param, SInt16 vRefNum, SInt32 dirID)
{
    if (!files::VolumeOK(vRefNum)) return nsvErr;
    std::string path;
    OSErr err = files::DirPath(dirID, &path);
    if (err != noErr) return err;
    files::Reg().defaultDir = files::DirIDFor(path);
    return noErr;
}

OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum, SInt32* foundDirID)
{
    std::string folder;
    OSErr err = files::FindFolderPath(vRefNum, folderType, createFolder != 0, &folder);
    if (err != noErr) return err;
    if (foundVRefNum) *foundVRefNum = kPosixVolume;
    if (foundDirID) *foundDirID = files::DirIDFor(folder);
    return noErr;
}

OSErr CheckPortableHome(std::string* path)
{
    const std::string home = files::PortableHome();
    if (path) *path = home;
    if (home.empty()) return noErr;
    OSErr err = files::MakeFolders(home);
    if (err != noErr) return err;
    return access(home.c_str(), W_OK | X_OK) == 0 ? noErr : files::FromErrno(errno);
}

OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef)
{
    if (!foundRef) return paramErr;
    std::string folder;
    OSErr err = files::FindFolderPath(vRefNum, folderType, createFolder != 0, &folder);
    if (err != noErr) return err;
    return files::SetRefPath(folder, foundRef);
}

OSErr GetApplicationFSSpec(FSSpec* spec)
{
    if (!spec) return paramErr;
    std::string path;
    OSErr err = files::ApplicationPath(&path);
    if (err != noErr) return err;
    return files::SpecForPath(path, spec);
}

void SetApplicationPathForTesting(const char* posixPath)
{
    files::ApplicationPathOverride() = posixPath ? posixPath : "";
}

OSErr NewTemporaryName(SInt16 vRefNum, SInt32 dirID, Str255 out)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        files::CopyToPascal(files::NextSaveTemporaryName(), out, 255);
        Item item;
        OSErr err = files::ResolveNamed(vRefNum, dirID, out, &item);
        if (err != noErr) return err;
        if (!item.exists) return noErr;
    }
    return ioErr;
}

void SetSaveHookForTesting(SaveHook hook) { files::saveHook = hook; }

}  // namespace mac
