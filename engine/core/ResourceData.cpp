#include "engine/core/ResourceData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

DataParams dataPARAMS;

namespace {

const unsigned char* const kDisposeMessage = "DisposePtr():  Couldn't dispose the pointer!  File:  HV_ProgramUtils"_p;

// Appends the C string s to the length-prefixed text, cut at 255 characters.
void Append(unsigned char* text, const char* s)
{
    for (; *s && text[0] < 255; ++s) text[++text[0]] = static_cast<unsigned char>(*s);
}

void AppendP(unsigned char* text, const unsigned char* s)
{
    for (int i = 1; s && i <= s[0] && text[0] < 255; ++i) text[++text[0]] = s[i];
}

void AppendNumber(unsigned char* text, long n)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", n);
    Append(text, digits);
}

void AppendType(unsigned char* text, UInt32 type)
{
    for (int shift = 24; shift >= 0 && text[0] < 255; shift -= 8) text[++text[0]] = UInt8(type >> shift);
}

// "the name" between double quotes, or "#" and the decimal ID.
void AppendWhich(unsigned char* text, const unsigned char* name, SInt16 id)
{
    if (name && name[0]) {
        Append(text, "\"");
        AppendP(text, name);
        Append(text, "\"");
    } else {
        Append(text, "#");
        AppendNumber(text, id);
    }
}

// Makes the current file's resource file the Resource Manager's current one.
void UseCurrentFile() { SwitchFile(GetCurFile()); }

// The Resource Manager's error, or kUnknownResError when it reports none.
OSErr MissingError()
{
    OSErr err = mac::ResError();
    return err ? err : kUnknownResError;
}

// The size of the data of a loaded resource that may be copied out of its
// handle: the size on disk, never more than the handle holds.
SInt32 ResourceBytes(Handle h)
{
    mac::LoadResource(h);
    SInt32 size = mac::GetResourceSizeOnDisk(h);
    SInt32 held = mac::GetHandleSize(h);
    if (size < 0) size = 0;
    return std::min(size, held > 0 ? held : 0);
}

// The number of bytes SaveData takes from a block: dataSize, or the block's
// size (a Ptr block's, else the size of the handle whose data it is). A
// dataSize beyond a block whose size is known is cut to that size, so no byte
// past the block is read.
SInt32 SaveSize(Ptr block, UInt32 dataSize)
{
    SInt32 known = mac::GetPtrSize(block);
    bool valid = mac::MemError() == mac::noErr;
    if (!valid || known == 0) {
        if (Handle owner = mac::RecoverHandle(block)) {
            known = mac::GetHandleSize(owner);
            valid = true;
        }
    }
    if (dataSize == 0) return valid ? known : 0;
    if (valid && dataSize > UInt32(known)) return known;
    return SInt32(std::min<UInt32>(dataSize, 0x7FFFFFFF));
}

// The volume of the current file: its look-up error, wPrErr when it is
// locked, else 0.
OSErr CheckVolume()
{
    FileClass* f = GetCurFile();
    if (!f) return 0;
    mac::FSVolumeInfo info{};
    OSErr err = mac::FSGetVolumeInfo(f->spec.vRefNum, 0, nullptr, 0, &info, nullptr, nullptr);
    if (err != mac::noErr) return err;
    if (info.flags & (mac::kFSVolFlagHardwareLockedMask | mac::kFSVolFlagSoftwareLockedMask)) return mac::wPrErr;
    return 0;
}

// A resource taken out of the current file while it is being replaced, with
// what is needed to put it back.
struct Removed {
    Handle handle;
    SInt16 id;
    SInt16 attrs;
    Str255 name;
};

// Finds the resource of that name (non-empty) or else ID in the current
// resource file without loading it and takes it out of the file. With `keep`
// its data is loaded first and the handle, now the caller's, is added to
// *keep; otherwise it is disposed. A missing resource is 0 (an error other
// than not-found goes to ReportResError with `who`).
OSErr RemoveOne(UInt32 type, const unsigned char* name, SInt16 id, const unsigned char* who,
                std::vector<Removed>* keep)
{
    UseCurrentFile();
    if (OSErr err = CheckVolume()) return err;
    mac::SetResLoad(false);
    Handle h = (name && name[0]) ? mac::Get1NamedResource(type, name) : mac::Get1Resource(type, id);
    OSErr lookup = mac::ResError();
    mac::SetResLoad(true);
    if (!h) {
        if (lookup != mac::noErr && lookup != mac::resNotFound) {
            ReportResError(who);
            return lookup;
        }
        return 0;
    }
    Removed removed{};
    if (keep) {
        mac::LoadResource(h);
        if (OSErr err = mac::ResError()) return err;
        mac::GetResInfo(h, &removed.id, nullptr, removed.name);
        removed.attrs = SInt16(mac::GetResAttrs(h) & ~mac::resChanged);
    }
    mac::RemoveResource(h);
    if (OSErr err = mac::ResError()) {
        if (!keep) mac::ReleaseResource(h);
        return err;
    }
    if (keep) {
        removed.handle = h;
        keep->push_back(removed);
    } else {
        mac::DisposeHandle(h);
    }
    return 0;
}

// Puts resources taken out by RemoveOne back into the current resource file.
void PutBack(UInt32 type, std::vector<Removed>& removed)
{
    for (Removed& r : removed) {
        mac::AddResource(r.handle, type, r.id, r.name);
        if (mac::ResError() != mac::noErr) {
            mac::DisposeHandle(r.handle);
            continue;
        }
        mac::SetResAttrs(r.handle, r.attrs);
    }
    removed.clear();
}

void DisposeRemoved(std::vector<Removed>& removed)
{
    for (Removed& r : removed) mac::DisposeHandle(r.handle);
    removed.clear();
}

// SaveData and SaveData_ID: the old resource (of that name, or of that ID,
// or with replaceBoth of both) is taken out, the new one added and the file
// updated once. Should adding or the update fail, the old resources are put
// back and the file on disk stays as it was.
OSErr SaveRecord(void* ptrAddress, UInt32 type, const unsigned char* name, SInt16* id, bool replaceBoth)
{
    const UInt32 dataSize = dataPARAMS.dataSize;
    dataPARAMS.Reset();
    if (!ptrAddress) {
        ErrorDialog("Tried to pass nil for thePtr to SaveData!"_p, "SaveData()"_p, 0, 1);
        return -1;
    }
    Ptr block = *static_cast<Ptr*>(ptrAddress);
    if (!block) return 0;

    UseCurrentFile();
    const bool byName = name && name[0];
    if (!byName) {
        if (!id) return 0;
        if (*id == 0) {
            ErrorDialog("No name or ID was specified for saving."_p, "SaveData()"_p, 0, 1);
            return -1;
        }
    }

    const SInt32 size = SaveSize(block, dataSize);
    Handle h = mac::NewHandleClear(size);
    if (!h) {
        ErrorDialog(kMemoryErrorMessage, "SaveData()"_p, 0, 1);
        return mac::memFullErr;
    }
    if (size) std::memcpy(*h, block, std::size_t(size));

    std::vector<Removed> removed;
    OSErr err = 0;
    if (id && *id != 0 && (replaceBoth || !byName)) err = RemoveOne(type, nullptr, *id, "DeleteData_ID()"_p, &removed);
    if (!err && byName) err = RemoveOne(type, name, 0, "DeleteData_Name()"_p, &removed);
    if (err) {
        mac::DisposeHandle(h);
        PutBack(type, removed);
        return err;
    }

    const SInt16 newID = id ? *id : NextID(type);
    mac::AddResource(h, type, newID, byName ? name : ""_p);
    if ((err = mac::ResError()) != mac::noErr) {
        mac::DisposeHandle(h);
        PutBack(type, removed);
        return err;
    }
    mac::WriteResource(h);
    mac::UpdateResFile(mac::CurResFile());
    if ((err = mac::ResError()) != mac::noErr) {
        mac::RemoveResource(h);
        mac::DisposeHandle(h);
        PutBack(type, removed);
        return err;
    }
    mac::ReleaseResource(h);
    DisposeRemoved(removed);
    dataPARAMS.savedID = UInt16(newID);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

DataParams::DataParams() : homeFile(0), savedID(0) { Reset(); }

void DataParams::Reset()
{
    allFiles = 0;
    reportErrors = 1;
    dataSize = 0;
    centerPicture = 0;
    placeH = 0;
    placeV = 0;
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

OSErr LoadData(void* ptrAddress, UInt32 type, unsigned char* name, SInt16* id)
{
    const bool allFiles = dataPARAMS.allFiles;
    const bool reportErrors = dataPARAMS.reportErrors;
    dataPARAMS.Reset();
    UseCurrentFile();

    const bool byName = name && name[0];
    if (!byName) {
        if (!id) return 0;
        if (*id == 0) {
            if (reportErrors) ErrorDialog("No name or ID was specified for loading."_p, "LoadData()"_p, 0, 1);
            return -1;
        }
    }
    const SInt16 wantedID = byName ? 0 : *id;
    Handle h = byName ? (allFiles ? mac::GetNamedResource(type, name) : mac::Get1NamedResource(type, name))
                      : (allFiles ? mac::GetResource(type, wantedID) : mac::Get1Resource(type, wantedID));
    if (!h) {
        const OSErr err = MissingError();
        if (!reportErrors) return err;
        if (err == mac::resNotFound) {
            Str255 what = {0};
            AppendType(what, type);
            Append(what, "    ");
            AppendWhich(what, byName ? name : nullptr, wantedID);
            ReportResError(what);
        } else if (err == kUnknownResError) {
            Str255 which = {0};
            Append(which, "'");
            AppendType(which, type);
            Append(which, "' resource ");
            AppendWhich(which, byName ? name : nullptr, wantedID);
            ParamText_(which, nullptr, nullptr, nullptr);
            ErrorDialog("Unknown resource error.  Failed to load ^0."_p, "LoadData()"_p, 0, 1);
        } else {
            ErrorDialog(kMemoryErrorMessage, "LoadData()"_p, 0, 1);
        }
        return err;
    }

    const SInt32 size = ResourceBytes(h);
    if (!byName && name) mac::GetResInfo(h, nullptr, nullptr, name);
    if (id) mac::GetResInfo(h, id, nullptr, nullptr);

    if (!ptrAddress) {
        mac::ReleaseResource(h);
        ErrorDialog("Tried to pass nil for thePtr to LoadData!"_p, "LoadData()"_p, 0, 1);
        return -1;
    }
    DisposeData(ptrAddress);
    Ptr block = mac::NewPtrClear(size);
    if (!block) {
        mac::ReleaseResource(h);
        ErrorDialog(kMemoryErrorMessage, "LoadData()"_p, 0, 1);
        return mac::memFullErr;
    }
    if (size) std::memcpy(block, *h, std::size_t(size));
    *static_cast<Ptr*>(ptrAddress) = block;
    dataPARAMS.homeFile = mac::HomeResFile(h);
    mac::ReleaseResource(h);
    return 0;
}

OSErr LoadData_Name(void* ptrAddress, UInt32 type, const unsigned char* name)
{
    Str255 copy = {0};
    if (name) std::memcpy(copy, name, std::size_t(name[0]) + 1);
    return LoadData(ptrAddress, type, copy, nullptr);
}

OSErr LoadData_ID(void* ptrAddress, UInt32 type, SInt16 id, unsigned char* nameOut)
{
    if (nameOut) nameOut[0] = 0;
    return LoadData(ptrAddress, type, nameOut, &id);
}

// ---------------------------------------------------------------------------
// Saving and deleting
// ---------------------------------------------------------------------------

OSErr SaveData(void* ptrAddress, UInt32 type, unsigned char* name, SInt16* id)
{
    return SaveRecord(ptrAddress, type, name, id, false);
}

OSErr SaveData_ID(void* ptrAddress, UInt32 type, SInt16 id, unsigned char* name)
{
    return SaveRecord(ptrAddress, type, name, &id, true);
}

OSErr SaveData_Name(void* ptrAddress, UInt32 type, const unsigned char* name)
{
    Str255 copy = {0};
    if (name) std::memcpy(copy, name, std::size_t(name[0]) + 1);
    return SaveRecord(ptrAddress, type, copy, nullptr, false);
}

OSErr DeleteData_ID(UInt32 type, SInt16 id) { return RemoveOne(type, nullptr, id, "DeleteData_ID()"_p, nullptr); }

OSErr DeleteData_Name(UInt32 type, const unsigned char* name)
{
    if (!name || !name[0]) return 0;
    if (OSErr err = RemoveOne(type, name, 0, "DeleteData_Name()"_p, nullptr)) return err;
    mac::UpdateResFile(mac::CurResFile());
    return mac::ResError();
}

void DisposeData(void* ptrAddress)
{
    if (!ptrAddress) {
        ErrorDialog("Tried to pass nil to DisposeData()!"_p, "DisposeData()"_p, 0, 1);
        return;
    }
    Ptr* variable = static_cast<Ptr*>(ptrAddress);
    if (*variable) {
        mac::DisposePtr(*variable);
        if (mac::MemError() != mac::noErr) ErrorDialog(kDisposeMessage, ""_p, 0, 1);
    }
    *variable = nullptr;
}

// ---------------------------------------------------------------------------
// IDs and whole types
// ---------------------------------------------------------------------------

SInt16 NextID(UInt32 type) { return mac::Unique1ID(type); }

OSErr FixIDs(UInt32 type)
{
    OSErr first = 0;
    const SInt16 count = mac::Count1Resources(type);
    mac::SetResLoad(false);
    for (SInt16 i = 1; i <= count; ++i) {
        Handle h = mac::Get1IndResource(type, i);
        if (!h) continue;
        mac::SetResInfo(h, SInt16(127 + i), nullptr);
        if (!first) first = mac::ResError();
        mac::WriteResource(h);
    }
    mac::SetResLoad(true);
    mac::UpdateResFile(mac::CurResFile());
    if (!first) first = mac::ResError();
    return first;
}

OSErr DeleteResources(UInt32 type)
{
    OSErr first = FixIDs(type);
    mac::SetResLoad(false);
    for (SInt32 id = 128; id <= 32767; ++id) {
        Handle h = mac::Get1Resource(type, SInt16(id));
        if (!h) break;
        mac::RemoveResource(h);
        if (OSErr err = mac::ResError()) {
            if (!first) first = err;
            mac::ReleaseResource(h);
        } else {
            mac::DisposeHandle(h);
        }
    }
    mac::SetResLoad(true);
    mac::UpdateResFile(mac::CurResFile());
    if (!first) first = mac::ResError();
    return first;
}

OSErr DeleteResource(UInt32 type, const unsigned char* name, SInt16 id)
{
    const bool allFiles = dataPARAMS.allFiles;
    const bool reportErrors = dataPARAMS.reportErrors;
    UseCurrentFile();
    const bool byName = name && name[0];
    mac::SetResLoad(false);
    Handle h = byName ? (allFiles ? mac::GetNamedResource(type, name) : mac::Get1NamedResource(type, name))
                      : (allFiles ? mac::GetResource(type, id) : mac::Get1Resource(type, id));
    OSErr err = h ? OSErr(0) : MissingError();
    mac::SetResLoad(true);
    if (!h) {
        if (reportErrors) ErrorDialog("Couldn't delete the resource."_p, "DeleteResource()"_p, 0, 1);
        dataPARAMS.Reset();
        return err;
    }
    // The file that held it is the one to update (with allFiles it may lie
    // below the current one).
    const SInt16 home = mac::HomeResFile(h);
    mac::RemoveResource(h);
    if ((err = mac::ResError()) != mac::noErr) {
        mac::ReleaseResource(h);
    } else {
        mac::DisposeHandle(h);
        mac::UpdateResFile(home);
        err = mac::ResError();
    }
    dataPARAMS.Reset();
    return err;
}

void CheckDuplicateResources(UInt32 type)
{
    struct Info {
        SInt16 id;
        Str255 name;
    };
    const SInt16 count = mac::Count1Resources(type);
    std::vector<Info> infos;
    infos.reserve(std::size_t(count > 0 ? count : 0));
    mac::SetResLoad(false);
    for (SInt16 i = 1; i <= count; ++i) {
        Info info{};
        if (Handle h = mac::Get1IndResource(type, i)) {
            mac::GetResInfo(h, &info.id, nullptr, info.name);
            infos.push_back(info);
        }
    }
    mac::SetResLoad(true);

    for (std::size_t i = 0; i < infos.size(); ++i) {
        for (std::size_t j = i + 1; j < infos.size(); ++j) {
            const Info& a = infos[i];
            const Info& b = infos[j];
            bool sameName = a.name[0] == b.name[0] && std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
            if (!sameName && a.id != b.id) continue;
            Str255 typeText = {0};
            Str255 idText = {0};
            AppendType(typeText, type);
            AppendNumber(idText, b.id);
            ParamText_(typeText, b.name, idText, nullptr);
            ErrorDialog("A duplicate resource has been encountered!"_p, "'^0'  \"^1\"  ^2"_p, 0, 1);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------

void ReportResError(const unsigned char* what)
{
    const OSErr err = mac::ResError();
    Str255 code = {0};
    AppendNumber(code, err);
    Str255 detail = {0};
    AppendP(detail, what);
    Append(detail, " - ");
    if (FileClass* f = GetCurFile())
        AppendP(detail, f->spec.name);
    else
        Append(detail, "(unknown resource file)");
    ParamText_(code, nullptr, nullptr, nullptr);

    Str255 message = {0};
    if (err == mac::resNotFound) {
        Append(message, "(^0)  A necessary resource was not able to load, because it could not be found.");
    } else if (err == mac::memFullErr) {
        Append(message,
               "(^0)  Not enough memory available to load a necessary resource.  Please increase the "
               "application's \"Preferred size\" requirements, and try again.");
    } else {
        Append(message, "(^0)  An unknown resource error has occurred: ");
        AppendNumber(message, err);
    }
    ErrorDialog(message, detail, 0, 1);
}

void CheckDataError(OSErr err, const unsigned char* what)
{
    if (err == 0) return;
    const char* description = nullptr;
    switch (err) {
        case mac::fBsyErr: description = "(file is busy)"; break;
        case mac::vLckdErr: description = "(volume is locked)"; break;
        case mac::fLckdErr: description = "(file is locked)"; break;
        case mac::wPrErr: description = "(disk write protected)"; break;
        case mac::fnfErr: description = "(file not found)"; break;
        case mac::eofErr: description = "(end of file)"; break;
        case mac::fnOpnErr: description = "(file not open)"; break;
        case mac::nsvErr: description = "(no such volume)"; break;
        case mac::dskFulErr: description = "(disk full)"; break;
        case mac::dirFulErr: description = "(directory full)"; break;
        default: break;
    }
    Str255 detail = {0};
    AppendNumber(detail, err);
    Append(detail, "   ");
    if (description) Append(detail, description);
    ParamText_(what, nullptr, nullptr, nullptr);
    AlertDialog("The ^0 failed to be saved to the disk."_p, detail, "OK"_p);
}

// ---------------------------------------------------------------------------
// Tables of 32-bit numbers
// ---------------------------------------------------------------------------

OSErr LoadTable_Long(SInt32** table, UInt32 type, const unsigned char* name)
{
    const bool allFiles = dataPARAMS.allFiles;
    dataPARAMS.Reset();
    if (!table) return -1;
    UseCurrentFile();
    Handle h = allFiles ? mac::GetNamedResource(type, name) : mac::Get1NamedResource(type, name);
    if (!h) {
        const OSErr err = MissingError();
        ReportResError("LoadMathTable360()"_p);
        return err;
    }
    const SInt32 count = ResourceBytes(h) / 4;
    Ptr old = reinterpret_cast<Ptr>(*table);
    DisposeData(&old);
    *table = nullptr;
    Ptr block = mac::NewPtrClear(count * SInt32(sizeof(SInt32)));
    if (!block) {
        mac::ReleaseResource(h);
        ErrorDialog(kMemoryErrorMessage, "LoadTable_Long()"_p, 0, 1);
        return mac::memFullErr;
    }
    const UInt8* bytes = reinterpret_cast<const UInt8*>(*h);
    SInt32* numbers = reinterpret_cast<SInt32*>(block);
    for (SInt32 i = 0; i < count; ++i, bytes += 4)
        numbers[i] = SInt32((UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | bytes[3]);
    *table = numbers;
    dataPARAMS.homeFile = mac::HomeResFile(h);
    mac::ReleaseResource(h);
    return 0;
}
