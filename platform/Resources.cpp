#include "platform/Resources.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Endian.h"
#include "platform/FilesInternal.h"
#include "platform/Memory.h"
#include "platform/OSUtils.h"

namespace mac {
namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kReservedEnd = 256;  // the header and its reserved bytes, then the data
constexpr std::size_t kMapHeaderSize = 28;
constexpr std::size_t kTypeEntrySize = 8;
constexpr std::size_t kRefEntrySize = 12;
constexpr UInt16 kNoName = 0xFFFF;

struct ResEntry {
    ResType type = 0;
    SInt16 id = 0;
    UInt8 attrs = 0;  // without resChanged, which `changed` holds
    bool named = false;
    std::string name;
    SInt16 owner = 0;

    // The data as the file holds it: a range of the map's image.
    bool onDisk = false;
    UInt32 diskOffset = 0;
    UInt32 diskLength = 0;

    Handle handle = nullptr;
    bool loaded = false;   // the handle holds the data
    bool changed = false;  // the next save writes the handle's data
    bool hasPending = false;
    std::vector<UInt8> pending;  // data taken from a handle by WriteResource or a release
};

struct ResMap {
    SInt16 refNum = 0;
    std::vector<UInt8> image;  // the fork as last read or saved
    std::vector<std::unique_ptr<ResEntry>> entries;
    SInt16 attrs = 0;
    bool dirty = false;
    bool writable = false;
    bool hasReserved = false;
    UInt8 reserved[kReservedEnd - kHeaderSize] = {};
};

struct State {
    std::vector<std::unique_ptr<ResMap>> chain;  // most recently opened first
    SInt16 current = kSystemResFile;
    bool resLoad = true;
    bool writeAtClose = false;
    OSErr lastError = noErr;
    std::unordered_map<Handle, ResEntry*> handles;

    // The resources of the files still open when the program ends go with
    // their maps, as closing the files would release them.
    ~State()
    {
        for (auto& map : chain)
            for (auto& e : map->entries)
                if (e->handle) DisposeHandle(e->handle);
    }
};

State& S()
{
    static State state;
    return state;
}

void SetError(OSErr err) { S().lastError = err; }

ResMap* FindMap(SInt16 refNum)
{
    for (auto& map : S().chain) {
        if (map->refNum == refNum) return map.get();
    }
    return nullptr;
}

ResMap* CurrentMap() { return FindMap(S().current); }

// The maps a chain-wide call searches: the current one and those below it.
std::vector<ResMap*> SearchOrder()
{
    std::vector<ResMap*> maps;
    bool found = false;
    for (auto& map : S().chain) {
        if (map->refNum == S().current) found = true;
        if (found) maps.push_back(map.get());
    }
    return maps;
}

ResEntry* EntryOf(Handle h)
{
    if (!h) return nullptr;
    auto found = S().handles.find(h);
    return found == S().handles.end() ? nullptr : found->second;
}

std::string NameOf(ConstStr255Param name)
{
    return name ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string();
}

bool Editable(const ResMap& map) { return map.writable && !(map.attrs & mapReadOnly); }

// The bytes the next save writes for a resource.
struct Bytes {
    const UInt8* p;
    std::size_t n;
};

Bytes DataOf(const ResMap& map, const ResEntry& e)
{
    if (e.changed && e.loaded && e.handle) {
        Size size = GetHandleSize(e.handle);
        return {reinterpret_cast<const UInt8*>(*e.handle), std::size_t(size > 0 ? size : 0)};
    }
    if (e.hasPending) return {e.pending.data(), e.pending.size()};
    if (e.onDisk) return {map.image.data() + e.diskOffset, e.diskLength};
    return {nullptr, 0};
}

// Indexes of the entries grouped by type, types in order of first appearance.
std::vector<std::vector<std::size_t>> Groups(const ResMap& map)
{
    std::vector<std::vector<std::size_t>> groups;
    std::vector<ResType> types;
    for (std::size_t i = 0; i < map.entries.size(); ++i) {
        ResType type = map.entries[i]->type;
        std::size_t g = 0;
        while (g < types.size() && types[g] != type) ++g;
        if (g == types.size()) {
            types.push_back(type);
            groups.emplace_back();
        }
        groups[g].push_back(i);
    }
    return groups;
}

std::vector<ResType> TypesOf(const std::vector<ResMap*>& maps)
{
    std::vector<ResType> types;
    for (ResMap* map : maps) {
        for (auto& e : map->entries) {
            bool seen = false;
            for (ResType t : types) seen = seen || t == e->type;
            if (!seen) types.push_back(e->type);
        }
    }
    return types;
}

// Whether the map can be laid out: eofErr when the data passes the 24-bit
// offsets, addResFailed when the map passes its 16-bit ones.
OSErr CheckLayout(const ResMap& map)
{
    UInt64 data = 0;
    UInt64 names = 0;
    for (auto& e : map.entries) {
        data += 4 + DataOf(map, *e).n;
        if (e->named) {
            if (names > 0xFFFF) return addResFailed;
            names += 1 + e->name.size();
        }
    }
    if (data > kMaxResourceDataBytes) return eofErr;
    UInt64 nameListOffset =
        kMapHeaderSize + 2 + kTypeEntrySize * Groups(map).size() + kRefEntrySize * map.entries.size();
    if (nameListOffset > 0xFFFF) return addResFailed;
    return noErr;
}

// Lays the map out as a fork; offsets receives each entry's data offset.
OSErr BuildFork(const ResMap& map, std::vector<UInt8>* out, std::vector<UInt32>* offsets)
{
    OSErr err = CheckLayout(map);
    if (err != noErr) return err;
    std::vector<std::vector<std::size_t>> groups = Groups(map);

    std::vector<UInt8> data;
    offsets->assign(map.entries.size(), 0);
    for (auto& group : groups) {
        for (std::size_t i : group) {
            Bytes bytes = DataOf(map, *map.entries[i]);
            (*offsets)[i] = UInt32(data.size());
            std::size_t at = data.size();
            data.resize(at + 4 + bytes.n);
            WriteBE32(&data[at], UInt32(bytes.n));
            if (bytes.n) std::memcpy(&data[at + 4], bytes.p, bytes.n);
        }
    }

    std::vector<UInt8> names;
    std::size_t typeList = kMapHeaderSize;
    std::size_t refLists = typeList + 2 + kTypeEntrySize * groups.size();
    std::size_t nameList = refLists + kRefEntrySize * map.entries.size();
    std::vector<UInt8> m(nameList, 0);
    WriteBE16(&m[22], UInt16(map.attrs & ~mapChanged));
    WriteBE16(&m[24], UInt16(typeList));
    WriteBE16(&m[26], UInt16(nameList));
    WriteBE16(&m[typeList], UInt16(groups.size() - 1));  // 0xFFFF for no types
    std::size_t ref = refLists;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::size_t te = typeList + 2 + kTypeEntrySize * g;
        WriteBE32(&m[te], map.entries[groups[g][0]]->type);
        WriteBE16(&m[te + 4], UInt16(groups[g].size() - 1));
        WriteBE16(&m[te + 6], UInt16(ref - typeList));
        for (std::size_t i : groups[g]) {
            const ResEntry& e = *map.entries[i];
            WriteBE16(&m[ref], UInt16(e.id));
            if (e.named) {
                WriteBE16(&m[ref + 2], UInt16(names.size()));
                names.push_back(UInt8(e.name.size()));
                names.insert(names.end(), e.name.begin(), e.name.end());
            } else {
                WriteBE16(&m[ref + 2], kNoName);
            }
            m[ref + 4] = UInt8(e.attrs & ~resChanged);
            m[ref + 5] = UInt8((*offsets)[i] >> 16);
            m[ref + 6] = UInt8((*offsets)[i] >> 8);
            m[ref + 7] = UInt8((*offsets)[i]);
            ref += kRefEntrySize;
        }
    }
    m.insert(m.end(), names.begin(), names.end());

    UInt32 dataOffset = UInt32(kReservedEnd);
    UInt32 mapOffset = dataOffset + UInt32(data.size());
    out->assign(kReservedEnd, 0);
    WriteBE32(&(*out)[0], dataOffset);
    WriteBE32(&(*out)[4], mapOffset);
    WriteBE32(&(*out)[8], UInt32(data.size()));
    WriteBE32(&(*out)[12], UInt32(m.size()));
    if (map.hasReserved) std::memcpy(out->data() + kHeaderSize, map.reserved, sizeof map.reserved);
    std::memcpy(m.data(), out->data(), kHeaderSize);  // the map starts with a copy of the header
    out->insert(out->end(), data.begin(), data.end());
    out->insert(out->end(), m.begin(), m.end());
    return noErr;
}

// Reads the map of a fork, checking every offset and length against the
// fork's size.
OSErr ParseFork(ResMap* map)
{
    const std::vector<UInt8>& image = map->image;
    const UInt64 size = image.size();
    if (size < kHeaderSize) return mapReadErr;
    const UInt8* p = image.data();
    UInt32 dataOffset = ReadBE32(p), mapOffset = ReadBE32(p + 4);
    UInt32 dataLength = ReadBE32(p + 8), mapLength = ReadBE32(p + 12);
    if (UInt64(dataOffset) + dataLength > size || UInt64(mapOffset) + mapLength > size) return mapReadErr;
    if (mapLength < kMapHeaderSize + 2) return mapReadErr;
    const UInt8* m = p + mapOffset;
    const UInt8* data = p + dataOffset;
    UInt16 fileAttrs = ReadBE16(m + 22);
    UInt32 typeListOffset = ReadBE16(m + 24);
    UInt32 nameListOffset = ReadBE16(m + 26);
    if (typeListOffset + 2 > mapLength || nameListOffset > mapLength) return mapReadErr;
    const UInt8* typeList = m + typeListOffset;
    const UInt64 typeListRoom = mapLength - typeListOffset;
    UInt32 typeCount = (UInt32(ReadBE16(typeList)) + 1) & 0xFFFF;
    if (2 + UInt64(kTypeEntrySize) * typeCount > typeListRoom) return mapReadErr;

    // Reference lists must fit the map side by side: this bounds the work
    // that a damaged count can ask for.
    UInt64 totalRefs = 0;
    for (UInt32 t = 0; t < typeCount; ++t)
        totalRefs += (UInt32(ReadBE16(typeList + 2 + kTypeEntrySize * t + 4)) + 1) & 0xFFFF;
    if (totalRefs * kRefEntrySize > mapLength) return mapReadErr;

    map->entries.clear();
    map->entries.reserve(std::size_t(totalRefs));
    for (UInt32 t = 0; t < typeCount; ++t) {
        const UInt8* te = typeList + 2 + kTypeEntrySize * t;
        ResType type = ReadBE32(te);
        UInt32 count = (UInt32(ReadBE16(te + 4)) + 1) & 0xFFFF;
        UInt32 refOffset = ReadBE16(te + 6);
        if (refOffset + UInt64(kRefEntrySize) * count > typeListRoom) return mapReadErr;
        for (UInt32 j = 0; j < count; ++j) {
            const UInt8* re = typeList + refOffset + kRefEntrySize * j;
            auto e = std::make_unique<ResEntry>();
            e->type = type;
            e->id = SInt16(ReadBE16(re));
            UInt16 nameOffset = ReadBE16(re + 2);
            e->attrs = UInt8(re[4] & ~resChanged);
            UInt32 offset = (UInt32(re[5]) << 16) | (UInt32(re[6]) << 8) | re[7];
            if (UInt64(offset) + 4 > dataLength) return mapReadErr;
            UInt32 length = ReadBE32(data + offset);
            if (UInt64(offset) + 4 + length > dataLength) return mapReadErr;
            if (nameOffset != kNoName) {
                UInt64 at = UInt64(nameListOffset) + nameOffset;
                if (at + 1 > mapLength || at + 1 + m[at] > mapLength) return mapReadErr;
                e->named = true;
                e->name.assign(reinterpret_cast<const char*>(m + at + 1), m[at]);
            }
            e->owner = map->refNum;
            e->onDisk = true;
            e->diskOffset = dataOffset + offset + 4;
            e->diskLength = length;
            map->entries.push_back(std::move(e));
        }
    }
    map->attrs = SInt16(fileAttrs & ~mapChanged);
    if (dataOffset >= kReservedEnd) {
        map->hasReserved = true;
        std::memcpy(map->reserved, p + kHeaderSize, sizeof map->reserved);
    }
    return noErr;
}

std::vector<UInt8> EmptyFork()
{
    ResMap empty;
    std::vector<UInt8> image;
    std::vector<UInt32> offsets;
    BuildFork(empty, &image, &offsets);
    return image;
}

OSErr SaveMap(ResMap* map)
{
    if (!map->dirty) return noErr;
    if (!Editable(*map)) {
        map->dirty = false;  // nothing can have changed
        return noErr;
    }
    const std::string* path = files::OpenPath(map->refNum);
    if (!path) return resFNotFound;
    std::vector<UInt8> image;
    std::vector<UInt32> offsets;
    OSErr err = BuildFork(*map, &image, &offsets);
    if (err == noErr) err = files::SavePart(*path, files::Part::kResource, image);
    if (err != noErr) return err;
    const UInt32 dataStart = UInt32(kReservedEnd);
    map->image = std::move(image);
    for (std::size_t i = 0; i < map->entries.size(); ++i) {
        ResEntry& e = *map->entries[i];
        e.onDisk = true;
        e.diskOffset = dataStart + offsets[i] + 4;
        e.diskLength = ReadBE32(map->image.data() + dataStart + offsets[i]);
        e.changed = false;
        e.hasPending = false;
        e.pending.clear();
        e.pending.shrink_to_fit();
    }
    map->dirty = false;
    return noErr;
}

OSErr LoadInto(const ResMap& map, ResEntry* e)
{
    Bytes bytes = DataOf(map, *e);
    SetHandleSize(e->handle, Size(bytes.n));
    if (MemError() != noErr) return MemError();
    if (bytes.n) std::memcpy(*e->handle, bytes.p, bytes.n);
    e->loaded = true;
    return noErr;
}

Handle HandleFor(ResEntry* e)
{
    ResMap* map = FindMap(e->owner);
    if (!map) return nullptr;
    if (!e->handle) {
        Handle h = NewHandle(0);
        if (!h) {
            SetError(memFullErr);
            return nullptr;
        }
        HSetState(h, SInt8(HGetState(h) | kHandleResourceBit));
        e->handle = h;
        e->loaded = false;
        S().handles[h] = e;
    }
    if (S().resLoad && !e->loaded) {
        OSErr err = LoadInto(*map, e);
        if (err != noErr) {
            SetError(err);
            return nullptr;
        }
    }
    return e->handle;
}

ResEntry* FindByID(ResMap* map, ResType type, SInt16 id)
{
    for (auto& e : map->entries) {
        if (e->type == type && e->id == id) return e.get();
    }
    return nullptr;
}

ResEntry* FindByName(ResMap* map, ResType type, const std::string& name)
{
    if (name.empty()) return nullptr;
    for (auto& e : map->entries) {
        if (e->type == type && e->named &&
            EqualMacRomanIgnoringCase(reinterpret_cast<const UInt8*>(e->name.data()), e->name.size(),
                                      reinterpret_cast<const UInt8*>(name.data()), name.size()))
            return e.get();
    }
    return nullptr;
}

ResEntry* FindByIndex(ResMap* map, ResType type, SInt16* index)
{
    for (auto& e : map->entries) {
        if (e->type == type && --*index == 0) return e.get();
    }
    return nullptr;
}

SInt16 CountIn(ResMap* map, ResType type)
{
    SInt32 n = 0;
    for (auto& e : map->entries) n += e->type == type;
    return SInt16(n > 32767 ? 32767 : n);
}

Handle Found(ResEntry* e)
{
    if (!e) {
        SetError(resNotFound);
        return nullptr;
    }
    return HandleFor(e);
}

// Takes the data of a changed resource out of its handle before the handle goes.
void KeepChanges(ResEntry* e)
{
    if (!e->changed || !e->loaded || !e->handle) return;
    Size size = GetHandleSize(e->handle);
    e->pending.assign(reinterpret_cast<const UInt8*>(*e->handle),
                      reinterpret_cast<const UInt8*>(*e->handle) + (size > 0 ? size : 0));
    e->hasPending = true;
    e->changed = false;
}

void Unlink(ResEntry* e)
{
    if (!e->handle) return;
    S().handles.erase(e->handle);
    HSetState(e->handle, SInt8(HGetState(e->handle) & ~kHandleResourceBit));
    e->handle = nullptr;
    e->loaded = false;
}

SInt16 LowestFreeID(const std::vector<ResMap*>& maps, ResType type)
{
    for (SInt32 id = 128; id <= 32767; ++id) {
        bool used = false;
        for (ResMap* map : maps) used = used || FindByID(map, type, SInt16(id)) != nullptr;
        if (!used) return SInt16(id);
    }
    return 0;
}

}  // namespace

OSErr ResError() { return S().lastError; }

SInt16 FSpOpenResFile(const FSSpec* spec, SInt8 permission)
{
    SetError(noErr);
    if (permission < fsCurPerm || permission > fsRdWrShPerm) {
        SetError(paramErr);
        return kResFileNotOpened;
    }
    files::Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err == noErr && !item.exists) err = fnfErr;
    std::string path;
    if (err == noErr) err = files::CanonicalFilePath(item.path, &path);
    if (err != noErr) {
        SetError(err);
        return kResFileNotOpened;
    }
    for (auto& map : S().chain) {
        const std::string* open = files::OpenPath(map->refNum);
        if (open && *open == path) {
            S().current = map->refNum;
            return map->refNum;
        }
    }

    bool write = permission != fsRdPerm;
    SInt16 refNum = 0;
    if (write) {
        err = files::CheckWritable(path);
        if (err == noErr) err = files::RegisterOpen(path, files::ForkKind::kResource, true, &refNum);
        if (err != noErr) {
            if (permission != fsCurPerm) {
                SetError(err);
                return kResFileNotOpened;
            }
            write = false;
        }
    }
    if (!write && (err = files::RegisterOpen(path, files::ForkKind::kResource, false, &refNum)) != noErr) {
        SetError(err);
        return kResFileNotOpened;
    }

    auto map = std::make_unique<ResMap>();
    map->refNum = refNum;
    map->writable = write;
    MacFileContents contents;
    err = files::ReadMacFile(path, files::kReadRsrc, &contents);
    if (err == ioErr) err = mapReadErr;  // a damaged container
    if (err == noErr && contents.rsrc.empty()) err = eofErr;
    if (err == noErr) {
        map->image = std::move(contents.rsrc);
        err = ParseFork(map.get());
    }
    if (err != noErr) {
        files::UnregisterOpen(refNum);
        SetError(err);
        return kResFileNotOpened;
    }
    S().chain.insert(S().chain.begin(), std::move(map));
    S().current = refNum;
    return refNum;
}

SInt16 HOpenResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission)
{
    FSSpec spec;
    OSErr err = FSMakeFSSpec(vRefNum, dirID, fileName, &spec);
    if (err != noErr) {
        SetError(err);
        return kResFileNotOpened;
    }
    return FSpOpenResFile(&spec, permission);
}

void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, SInt16)
{
    SetError(noErr);
    files::Item item;
    OSErr err = files::ResolveSpec(spec, &item);
    if (err != noErr) return SetError(err);
    if (!item.exists) {
        MacFileContents contents;
        contents.rsrc = EmptyFork();
        WriteBE32(contents.finderInfo, fileType);
        WriteBE32(contents.finderInfo + 4, creator);
        return SetError(files::SaveNewFile(item.path, contents));
    }
    std::string path;
    if ((err = files::CanonicalFilePath(item.path, &path)) != noErr) return SetError(err);
    MacFileContents contents;
    UInt64 rsrcSize = 0;
    err = files::ReadMacFile(path, files::kReadInfo, &contents, nullptr, &rsrcSize);
    if (err != noErr) return SetError(err);
    if (rsrcSize > 0) return SetError(dupFNErr);
    if ((err = files::CheckWritable(path)) != noErr) return SetError(err);
    SetError(files::SavePart(path, files::Part::kResource, EmptyFork()));
}

void HCreateResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName)
{
    if (OSErr err = CheckMacName(fileName); err != noErr) return SetError(err);
    FSSpec spec;
    OSErr err = FSMakeFSSpec(vRefNum, dirID, fileName, &spec);
    if (err != noErr && err != fnfErr) return SetError(err);
    FSpCreateResFile(&spec, 0, 0, 0);
}

void CloseResFile(SInt16 refNum)
{
    SetError(noErr);
    if (refNum == kSystemResFile) return;
    ResMap* map = FindMap(refNum);
    if (!map) return SetError(resFNotFound);
    OSErr err = SaveMap(map);
    if (err != noErr) return SetError(err);  // stays open with its changes
    for (auto& e : map->entries) {
        if (!e->handle) continue;
        S().handles.erase(e->handle);
        DisposeHandle(e->handle);
        e->handle = nullptr;
    }
    files::UnregisterOpen(refNum);
    auto& chain = S().chain;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (chain[i]->refNum != refNum) continue;
        chain.erase(chain.begin() + long(i));
        if (S().current == refNum) S().current = i < chain.size() ? chain[i]->refNum : kSystemResFile;
        break;
    }
}

void UpdateResFile(SInt16 refNum)
{
    SetError(noErr);
    ResMap* map = FindMap(refNum);
    if (!map) return SetError(refNum == kSystemResFile ? noErr : resFNotFound);
    if (S().writeAtClose) return;  // the close writes it
    SetError(SaveMap(map));
}

void SetResFileWritesAtClose(bool atClose) { S().writeAtClose = atClose; }

void UseResFile(SInt16 refNum)
{
    SetError(noErr);
    if (refNum != kSystemResFile && !FindMap(refNum)) return SetError(resFNotFound);
    S().current = refNum;
}

SInt16 CurResFile()
{
    SetError(noErr);
    return S().current;
}

SInt16 HomeResFile(Handle theResource)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) {
        SetError(resNotFound);
        return kResFileNotOpened;
    }
    return e->owner;
}

SInt16 GetResFileAttrs(SInt16 refNum)
{
    SetError(noErr);
    if (refNum == kSystemResFile) return 0;
    ResMap* map = FindMap(refNum);
    if (!map) {
        SetError(resFNotFound);
        return 0;
    }
    return SInt16(map->attrs | (map->dirty ? mapChanged : 0));
}

void SetResFileAttrs(SInt16 refNum, SInt16 attrs)
{
    SetError(noErr);
    ResMap* map = FindMap(refNum);
    if (!map) return SetError(refNum == kSystemResFile ? noErr : resFNotFound);
    map->attrs = SInt16(attrs & ~mapChanged);
    if (attrs & mapChanged) map->dirty = true;
}

void SetResLoad(Boolean load) { S().resLoad = load != 0; }

Handle Get1Resource(ResType theType, SInt16 theID)
{
    SetError(noErr);
    ResMap* map = CurrentMap();
    return Found(map ? FindByID(map, theType, theID) : nullptr);
}

Handle GetResource(ResType theType, SInt16 theID)
{
    SetError(noErr);
    for (ResMap* map : SearchOrder()) {
        if (ResEntry* e = FindByID(map, theType, theID)) return Found(e);
    }
    return Found(nullptr);
}

Handle Get1NamedResource(ResType theType, ConstStr255Param name)
{
    SetError(noErr);
    ResMap* map = CurrentMap();
    return Found(map ? FindByName(map, theType, NameOf(name)) : nullptr);
}

Handle GetNamedResource(ResType theType, ConstStr255Param name)
{
    SetError(noErr);
    std::string wanted = NameOf(name);
    for (ResMap* map : SearchOrder()) {
        if (ResEntry* e = FindByName(map, theType, wanted)) return Found(e);
    }
    return Found(nullptr);
}

SInt16 Count1Resources(ResType theType)
{
    SetError(noErr);
    ResMap* map = CurrentMap();
    return map ? CountIn(map, theType) : 0;
}

SInt16 CountResources(ResType theType)
{
    SetError(noErr);
    SInt32 n = 0;
    for (ResMap* map : SearchOrder()) n += CountIn(map, theType);
    return SInt16(n > 32767 ? 32767 : n);
}

Handle Get1IndResource(ResType theType, SInt16 index)
{
    SetError(noErr);
    ResMap* map = CurrentMap();
    return Found(map && index >= 1 ? FindByIndex(map, theType, &index) : nullptr);
}

Handle GetIndResource(ResType theType, SInt16 index)
{
    SetError(noErr);
    if (index >= 1) {
        for (ResMap* map : SearchOrder()) {
            if (ResEntry* e = FindByIndex(map, theType, &index)) return Found(e);
        }
    }
    return Found(nullptr);
}

SInt16 Count1Types()
{
    SetError(noErr);
    ResMap* map = CurrentMap();
    return map ? SInt16(TypesOf({map}).size()) : 0;
}

SInt16 CountTypes()
{
    SetError(noErr);
    return SInt16(TypesOf(SearchOrder()).size());
}

void Get1IndType(ResType* theType, SInt16 index)
{
    SetError(noErr);
    if (!theType) return SetError(paramErr);
    ResMap* map = CurrentMap();
    std::vector<ResType> types = map ? TypesOf({map}) : std::vector<ResType>();
    if (index < 1 || std::size_t(index) > types.size()) {
        *theType = 0;
        return SetError(resNotFound);
    }
    *theType = types[std::size_t(index) - 1];
}

void GetIndType(ResType* theType, SInt16 index)
{
    SetError(noErr);
    if (!theType) return SetError(paramErr);
    std::vector<ResType> types = TypesOf(SearchOrder());
    if (index < 1 || std::size_t(index) > types.size()) {
        *theType = 0;
        return SetError(resNotFound);
    }
    *theType = types[std::size_t(index) - 1];
}

SInt16 Unique1ID(ResType theType)
{
    SetError(noErr);
    ResMap* map = CurrentMap();
    return LowestFreeID(map ? std::vector<ResMap*>{map} : std::vector<ResMap*>(), theType);
}

SInt16 UniqueID(ResType theType)
{
    SetError(noErr);
    return LowestFreeID(SearchOrder(), theType);
}

void LoadResource(Handle theResource)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) return SetError(resNotFound);
    if (e->loaded) return;
    ResMap* map = FindMap(e->owner);
    if (map) SetError(LoadInto(*map, e));
}

void ReleaseResource(Handle theResource)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) return SetError(resNotFound);
    KeepChanges(e);
    Unlink(e);
    DisposeHandle(theResource);
}

void DetachResource(Handle theResource)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) return SetError(resNotFound);
    KeepChanges(e);
    Unlink(e);
}

void GetResInfo(Handle theResource, SInt16* theID, ResType* theType, Str255 name)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) return SetError(resNotFound);
    if (theID) *theID = e->id;
    if (theType) *theType = e->type;
    if (name) {
        name[0] = UInt8(e->named ? e->name.size() : 0);
        if (name[0]) std::memcpy(name + 1, e->name.data(), name[0]);
    }
}

void SetResInfo(Handle theResource, SInt16 theID, ConstStr255Param name)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) return SetError(resNotFound);
    ResMap* map = FindMap(e->owner);
    if (!map || !Editable(*map)) return SetError(wrPermErr);
    if (e->attrs & resProtected) return SetError(resAttrErr);
    SInt16 oldID = e->id;
    bool oldNamed = e->named;
    std::string oldName = e->name;
    e->id = theID;
    if (name) {
        e->name = NameOf(name);
        e->named = !e->name.empty();
    }
    if (OSErr err = CheckLayout(*map); err != noErr) {
        e->id = oldID;
        e->named = oldNamed;
        e->name = oldName;
        return SetError(err);
    }
    map->dirty = true;
}

SInt16 GetResAttrs(Handle theResource)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) {
        SetError(resNotFound);
        return 0;
    }
    return SInt16(e->attrs | (e->changed ? resChanged : 0));
}

void SetResAttrs(Handle theResource, SInt16 attrs)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) return SetError(resNotFound);
    ResMap* map = FindMap(e->owner);
    if (!map || !Editable(*map)) return SetError(wrPermErr);
    e->attrs = UInt8(attrs & ~resChanged);
    if ((attrs & resChanged) && e->loaded) e->changed = true;
    map->dirty = true;
}

SInt32 GetResourceSizeOnDisk(Handle theResource)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    ResMap* map = e ? FindMap(e->owner) : nullptr;
    if (!map) {
        SetError(resNotFound);
        return -1;
    }
    return SInt32(DataOf(*map, *e).n);
}

SInt32 GetMaxResourceSize(Handle theResource) { return GetResourceSizeOnDisk(theResource); }

void AddResource(Handle theData, ResType theType, SInt16 theID, ConstStr255Param name)
{
    SetError(noErr);
    if (!theData || EntryOf(theData)) return SetError(addResFailed);
    GetHandleSize(theData);
    if (MemError() != noErr) return SetError(addResFailed);
    ResMap* map = CurrentMap();
    if (!map || !Editable(*map)) return SetError(addResFailed);
    auto e = std::make_unique<ResEntry>();
    e->type = theType;
    e->id = theID;
    e->name = NameOf(name);
    e->named = !e->name.empty();
    e->owner = map->refNum;
    e->handle = theData;
    e->loaded = true;
    e->changed = true;
    ResEntry* added = e.get();
    map->entries.push_back(std::move(e));
    if (OSErr err = CheckLayout(*map); err != noErr) {
        map->entries.pop_back();
        return SetError(err);
    }
    HSetState(theData, SInt8(HGetState(theData) | kHandleResourceBit));
    S().handles[theData] = added;
    map->dirty = true;
}

void RemoveResource(Handle theResource)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) return SetError(rmvResFailed);
    ResMap* map = FindMap(e->owner);
    if (!map || !Editable(*map) || (e->attrs & resProtected)) return SetError(rmvResFailed);
    Unlink(e);
    for (auto it = map->entries.begin(); it != map->entries.end(); ++it) {
        if (it->get() == e) {
            map->entries.erase(it);
            break;
        }
    }
    map->dirty = true;
}

void ChangedResource(Handle theResource)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) return SetError(resNotFound);
    ResMap* map = FindMap(e->owner);
    if (!map || !Editable(*map)) return SetError(wrPermErr);
    if (e->attrs & resProtected) return SetError(resAttrErr);
    if (!e->loaded) return;  // nothing in the handle to write
    bool was = e->changed;
    e->changed = true;
    if (OSErr err = CheckLayout(*map); err != noErr) {
        e->changed = was;
        return SetError(err);
    }
    map->dirty = true;
}

void WriteResource(Handle theResource)
{
    SetError(noErr);
    ResEntry* e = EntryOf(theResource);
    if (!e) return SetError(resNotFound);
    KeepChanges(e);
}

}  // namespace mac
