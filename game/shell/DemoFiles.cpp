// Demo files: a demo file holds the recorder's stream ('demo'), the demo's
// information as scrambled property-list text ('demx' 128) and byte copies
// of the hero file's "Hero Data" and "Hero Prefs" ('data' 128 and 129).
#include "game/shell/DemoFiles.h"

#include <cstring>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/DialogUtils.h"
#include "engine/app/Dialogs.h"
#include "engine/app/GameWindow.h"
#include "engine/core/Alerts.h"
#include "engine/core/Crypt.h"
#include "engine/core/PLISTs.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/core/ResourceData.h"
#include "engine/app/Screens.h"
#include "engine/core/TextUtils.h"
#include "game/frontend/IdleDemo.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

DemoInfo demoINFO;

namespace {

constexpr UInt32 kLevelResType = mac::FourCC("levl");

// The version every demo is written with: 1.2, final.
constexpr NumVersion kDemoVersion{1, 32, 128, 0};

// Copies a length-prefixed string into a buffer of `capacity` bytes, cut.
void CopyCut(const unsigned char* src, unsigned char* dst, UInt32 capacity)
{
    UInt32 n = src ? src[0] : 0;
    if (n > capacity - 1) n = capacity - 1;
    if (n) std::memmove(dst + 1, src + 1, n);
    dst[0] = UInt8(n);
}

// One of the two preferences a demo keeps, under its preferences-file key:
// present from a number (any other than 0 is on) or a boolean, absent in any
// other form.
void ReadDemoPref(PlistTag& tree, SInt16 index, UInt8* value, UInt8* present)
{
    const char* key = GamePrefKey(index);
    SInt32 n = 0;
    UInt8 b = 2;
    *present = 0;
    if (tree.GetNumber(key, &n, 0)) {
        *value = n != 0;
        *present = 1;
    } else if (tree.GetBoolean(key, &b, 0) && b <= 1) {
        *value = b;
        *present = 1;
    }
}

// Whether the current resource file holds the named room.
bool HasRoom(FileClass* file, const unsigned char* room)
{
    if (!file->open || SwitchFile(file) != mac::noErr) return false;
    mac::Handle h = mac::Get1NamedResource(kLevelResType, room);
    if (!h) return false;
    mac::ReleaseResource(h);
    return true;
}

// One 'data' resource of the hero's file, as stored, as the block of the
// demo file under the given ID and name. A resource the hero file lacks is
// reported and left out.
void AddHeroCopy(std::vector<ResourceBlock>* blocks, const unsigned char* name, SInt16 id, const unsigned char* missing)
{
    Ptr bytes = nullptr;
    OSErr err = -1;
    PushFile();
    const bool wasOpen = heroFILE.open;
    if (wasOpen ? SwitchFile(&heroFILE) == mac::noErr : OpenFile(&heroFILE, 0, 0, 0) == mac::noErr) {
        const UInt8 report = dataPARAMS.reportErrors;
        dataPARAMS.reportErrors = 0;
        err = LoadData_Name(&bytes, kHeroDataResType, name);
        dataPARAMS.reportErrors = report;
        if (!wasOpen) CloseFile(&heroFILE);
    }
    PopFile();
    if (err != mac::noErr || !bytes) {
        DisposeData(&bytes);
        AlertDialog(missing, nullptr, "OK"_p);
        return;
    }
    const auto* start = reinterpret_cast<const UInt8*>(bytes);
    blocks->push_back(ResourceBlock{kHeroDataResType, id, name, {start, start + mac::GetPtrSize(bytes)}});
    DisposeData(&bytes);
}

// The demo's information record and the copies of the hero's "Hero Data"
// and "Hero Prefs", as blocks of the demo file.
void AddDemoInfo(std::vector<ResourceBlock>* blocks)
{
    PlistTag tree;
    tree.SetString("Level Name", demoINFO.levelName);
    tree.SetString("Hero Name", heroFILE.spec.name);
    tree.SetNumber("Hour", demoINFO.hour);
    tree.SetNumber("Minute", demoINFO.minute);
    tree.SetNumber("Second", demoINFO.second);
    UInt8 enhancedFPS = 0, spriteShadows = 0;
    DemoStartPrefs(&enhancedFPS, &spriteShadows);
    tree.SetNumber(GamePrefKey(kPrefEnhancedFPS), enhancedFPS ? 1 : 0);
    tree.SetNumber(GamePrefKey(kPrefSpriteShadows), spriteShadows ? 1 : 0);
    demoINFO.version = kDemoVersion;
    if (PlistTag* v = tree.FindDictionary("Version", 1)) {
        v->SetNumber("Major Rev", demoINFO.version.majorRev);
        v->SetNumber("Minor Rev", demoINFO.version.minorAndBugRev);
        v->SetNumber("Stage", demoINFO.version.stage);
        v->SetNumber("Non Release", demoINFO.version.nonRelRev);
    }
    blocks->push_back(ResourceBlock{kDemoInfoResType, kDemoInfoID, nullptr, ScrambledTreeBytes(&tree)});
    AddHeroCopy(blocks, "Hero Data"_p, 128, "SaveDemo:  Couldn't get hero data."_p);
    AddHeroCopy(blocks, "Hero Prefs"_p, 129, "SaveDemo:  Couldn't get hero prefs."_p);
}

// Everything a demo file holds, written into the current resource file in
// one save: a demo on disk is whole or not there. 0 or the error.
OSErr SaveDemoBlocks(FileClass* demo, bool withStream)
{
    std::vector<ResourceBlock> blocks;
    if (withStream) {
        mainDEMO.Stop();
        if (!mainDEMO.buffer) return kDemoEmptyErr;
        Ptr record = mainDEMO.MakeRecord();
        if (!record) return mac::memFullErr;
        const auto* start = reinterpret_cast<const UInt8*>(record);
        blocks.push_back(ResourceBlock{kDemoResType, 0, nullptr, {start, start + mac::GetPtrSize(record)}});
        mac::DisposePtr(record);
    }
    AddDemoInfo(&blocks);
    PushFile();
    OSErr err = SwitchFile(demo);
    if (err == mac::noErr) err = SaveResourceBlocks(blocks.data(), UInt32(blocks.size()));
    PopFile();
    return err;
}

}  // namespace

void OpenDemoFolder() { GetNewFolder(&demoFOLD, "GH3 Demos"_p); }

UInt8 NewDemoFile(FileClass* file, unsigned char* name)
{
    GetNewFolder(&demoFOLD, "GH3 Demos"_p);
    std::memcpy(name, "\x08New Demo", 9);
    for (;;) {
        dlogPARAMS.forceLimit = 1;
        if (InputDialog("Save demo as:"_p, name) != kDialogOK) {
            mainDEMO.Stop();
            return 0;
        }
        if (!ValidFileName(name)) {
            mac::SysBeep(1);
            AlertDialog("A demo name can't contain ':' or begin with '.'.  Please use a different name."_p, nullptr,
                        "OK"_p);
            continue;
        }
        if (FileNameExists(name, demoFOLD.spec.vRefNum, demoFOLD.dirID)) {
            mac::SysBeep(1);
            ParamText_(name, nullptr, nullptr, nullptr);
            AlertDialog("A demo file named \"^0\" already exists.  Please use a different name."_p, nullptr, "OK"_p);
            // Asked again with a free name proposed.
            Str31 free;
            FreeFileName(free, name, demoFOLD.spec.vRefNum, demoFOLD.dirID);
            std::memcpy(name, free, size_t(free[0]) + 1);
            continue;
        }
        // A disk that refuses the new file ends the save, not the game
        // (nothing is left on disk).
        const OSErr err = CreateNewFileOpen(file, kGameCreator, kDemoFileType, demoFOLD.spec.vRefNum, demoFOLD.dirID);
        if (err != mac::noErr) {
            ErrorDialog("An error occured while trying to create the new demo file."_p, err, 0, 0);
            return 0;
        }
        return 1;
    }
}

UInt8 OpenDemoFile(const unsigned char* name, UInt8* refused)
{
    if (refused) *refused = 0;
    if (!ValidFileName(name)) return 0;
    UInt8 found = 0, opened = 0;
    PushFile();
    FolderIterator walk;
    if (walk.Init(&demoFOLD) == mac::noErr) {
        FileClass item;
        while (!found && walk.Next(&item) == mac::noErr) {
            if (item.spec.name[0] != name[0] || std::memcmp(item.spec.name + 1, name + 1, name[0]) != 0) continue;
            if (mac::FSpGetFInfo(&item.spec, &item.fInfo) != mac::noErr) continue;
            if (item.fInfo.fdType != kDemoFileType) continue;
            found = 1;
            CloseFile(&demoFILE);
            demoFILE = item;
            demoFILE.found = 1;
            opened = OpenFile(&demoFILE, 0, 1, 0) == mac::noErr;
        }
    }
    PopFile();
    if (found && !opened) {
        // A damaged demo is the player's to remove: it is named, and the
        // game goes on without it.
        demoFILE.Init();
        ParamText_(name, nullptr, nullptr, nullptr);
        AlertDialog("The demo file \"^0\" could not be opened."_p, nullptr, "OK"_p);
        if (refused) *refused = 1;
    }
    return opened;
}

OSErr LoadDemoInfo(DemoInfo* info)
{
    PlistTag tree;
    const OSErr err = LoadScrambledTree(&tree, kDemoInfoResType, nullptr, kDemoInfoID);
    if (err != mac::noErr) return err;
    Str255 text;
    if (tree.GetString("Level Name", text, 0)) CopyCut(text, info->levelName, sizeof(info->levelName));
    if (tree.GetString("Hero Name", text, 0)) CopyCut(text, info->heroName, sizeof(info->heroName));
    char c = 0;
    if (tree.GetChar("Hour", &c, 0)) info->hour = SInt8(c);
    if (tree.GetChar("Minute", &c, 0)) info->minute = SInt8(c);
    if (tree.GetChar("Second", &c, 0)) info->second = SInt8(c);
    ReadDemoPref(tree, kPrefEnhancedFPS, &info->enhancedFPS, &info->hasEnhancedFPS);
    ReadDemoPref(tree, kPrefSpriteShadows, &info->spriteShadows, &info->hasSpriteShadows);
    if (PlistTag* v = tree.FindDictionary("Version", 0)) {
        SInt32 n = 0;
        if (v->GetLong("Major Rev", &n, 0)) info->version.majorRev = UInt8(n);
        if (v->GetLong("Minor Rev", &n, 0)) info->version.minorAndBugRev = UInt8(n);
        if (v->GetLong("Stage", &n, 0)) info->version.stage = UInt8(n);
        if (v->GetLong("Non Release", &n, 0)) info->version.nonRelRev = UInt8(n);
    }
    return mac::noErr;
}

OSErr LoadDemoInfo(const unsigned char*) { return LoadDemoInfo(&demoINFO); }

OSErr SaveDemoInfo(unsigned char*)
{
    return SaveDemoBlocks(GetCurFile(), false);
}

UInt8 SaveDemo()
{
    EnableAllEvents();
    PushFile();
    FileClass file;
    Str255 name;
    UInt8 saved = 0;
    if (NewDemoFile(&file, name)) {
        // Every write is checked: a demo that did not reach the disk whole is
        // reported and removed rather than announced as saved. Only a whole
        // one takes its name.
        OSErr err = SaveDemoBlocks(&file, true);
        if (err == mac::noErr) err = CloseFile(&file);
        if (err == mac::noErr) err = NameNewFile(&file, name);
        if (err == mac::noErr) {
            saved = 1;
        } else {
            DiscardNewFile(&file);
            CheckDataError(err, "demo"_p);
        }
    }
    PopFile();
    return saved;
}

void SetupDemo()
{
    const SInt16 state = mainDEMO.GetState();
    if (state == Demo::kPlaying) {
        PushFile();
        if (SwitchFile(&demoFILE) == mac::noErr) LoadDemoInfo(&demoINFO);
        PopFile();
        heroFILE.Load(&demoFILE, -1, 1);
        if (demoINFO.heroName[0]) CopyCut(demoINFO.heroName, heroFILE.spec.name, sizeof(heroFILE.spec.name));
        gameTIME.Set(demoINFO.hour, demoINFO.minute, demoINFO.second);
        ApplyDemoPrefs(demoINFO);
    } else {
        demoINFO.hour = gameTIME.hour;
        demoINFO.minute = gameTIME.minute;
        demoINFO.second = gameTIME.second;
    }
    switch (heroFILE.videoMode) {
    case 0:
    case 3: videoTABLE = nullptr; break;
    case 1: videoTABLE = grayscaleTABLE; break;
    case 2: videoTABLE = sepiaTABLE; break;
    default: break;
    }
    heroFILE.noSave = 1;
}

UInt8 DemoLevelPresent()
{
    PushFile();
    DemoInfo info = demoINFO;
    if (SwitchFile(&demoFILE) == mac::noErr) LoadDemoInfo(&info);
    CopyCut(info.levelName, demoINFO.levelName, sizeof(demoINFO.levelName));
    CopyCut(demoINFO.levelName, levelNAME, sizeof(levelNAME));
    PopFile();
    if (HasRoom(&gh3LevelsFILE, demoINFO.levelName)) return 1;

    PushFile();
    if (FindCustomRoom(demoINFO.levelName)) {
        PopFile();
        SwitchFile(&levelsFILE);
        return 1;
    }
    PopFile();
    mainDEMO.Stop();
    ParamText_(demoINFO.demoName, demoINFO.levelName, nullptr, nullptr);
    AlertDialog("The demo \"^0\" can't be played because the level \"^1\" is missing."_p, nullptr, "OK"_p);
    if (gh3LevelsFILE.open) SwitchFile(&gh3LevelsFILE);
    return 0;
}

UInt8 PlayDemo(UInt8* refused)
{
    if (refused) *refused = 0;
    if (!demoFILE.open) return 0;
    const Time clock = gameTIME;
    // The demo's information goes into a record of its own first: a demo
    // that is refused changes nothing of the demo or the hero in use.
    DemoInfo info = demoINFO;
    OSErr err = mac::noErr;
    PushFile();
    err = SwitchFile(&demoFILE);
    if (err == mac::noErr) err = mainDEMO.Load(SInt16(128));
    if (err == mac::noErr) LoadDemoInfo(&info);
    PopFile();
    if (refused) *refused = 1;
    if (err != mac::noErr) {
        ParamText_(demoFILE.spec.name, nullptr, nullptr, nullptr);
        AlertDialog("The demo file \"^0\" could not be read."_p, nullptr, "OK"_p);
        return 0;
    }
    Str255 versionText;
    GetVersionString(info.version, versionText, 0);
    if (EqualStr(versionText, "1.0"_p, 1, 1)) {
        ParamText_(demoFILE.spec.name, nullptr, nullptr, nullptr);
        AlertDialog("The demo file \"^0\" is not compatible with this build of GH3."_p, versionText, "OK"_p);
        return 0;
    }
    demoINFO = info;
    if (!DemoLevelPresent()) return 0;
    if (refused) *refused = 0;
    HideInterface();
    FadeOut_GH(1);
    mainDEMO.Play();
    OpenScreen(&gameSCREEN, false);
    gameTIME = clock;
    CalcSkyColors();
    UpdateSkyColors(1);
    mainDEMO.Stop();
    mainDEMO.Reset();
    return 1;
}

// ---------------------------------------------------------------------------
// The shipped demos

const unsigned char* const kShippedDemosRecordName = "Shipped Demos"_p;

namespace {

// A file's two forks, the resource fork first, as one block of bytes.
struct DemoForks {
    std::vector<UInt8> rsrc, data;

    // The checksum of both forks together, and their size.
    SInt32 Sum() const
    {
        std::vector<UInt8> all(rsrc);
        all.insert(all.end(), data.begin(), data.end());
        return CalcChecksum(reinterpret_cast<const char*>(all.data()), SInt32(all.size()));
    }
    SInt32 Size() const { return SInt32(rsrc.size() + data.size()); }
};

// Closes a fork opened here; `err` or, without one, the close's. A close
// that fails (a full disk) gives the fork up unsaved, so that the file is
// not left busy and a half-made copy can be removed.
OSErr CloseFork(SInt16 ref, OSErr err)
{
    const OSErr closed = mac::FSClose(ref);
    if (closed != mac::noErr) mac::FSCloseForkUnsaved(ref);
    return err != mac::noErr ? err : closed;
}

// Reads one fork whole; 0 or the error.
OSErr ReadFork(const FSSpec& spec, bool rsrc, std::vector<UInt8>* out)
{
    SInt16 ref = 0;
    OSErr err = rsrc ? mac::FSpOpenRF(&spec, mac::fsRdPerm, &ref) : mac::FSpOpenDF(&spec, mac::fsRdPerm, &ref);
    if (err != mac::noErr) return err;
    SInt32 size = 0;
    err = mac::GetEOF(ref, &size);
    if (err == mac::noErr && size < 0) err = mac::ioErr;
    if (err == mac::noErr) {
        out->assign(size_t(size), 0);
        SInt32 count = size;
        err = mac::FSRead(ref, &count, out->data());
        if (err == mac::noErr && count != size) err = mac::ioErr;
    }
    return CloseFork(ref, err);
}

OSErr ReadForks(const FSSpec& spec, DemoForks* forks)
{
    OSErr err = ReadFork(spec, true, &forks->rsrc);
    if (err == mac::noErr) err = ReadFork(spec, false, &forks->data);
    return err;
}

// Writes one fork whole; 0 or the error (closing saves it).
OSErr WriteFork(const FSSpec& spec, bool rsrc, const std::vector<UInt8>& bytes)
{
    SInt16 ref = 0;
    OSErr err = rsrc ? mac::FSpOpenRF(&spec, mac::fsRdWrPerm, &ref) : mac::FSpOpenDF(&spec, mac::fsRdWrPerm, &ref);
    if (err != mac::noErr) return err;
    err = mac::SetEOF(ref, 0);
    SInt32 count = SInt32(bytes.size());
    if (err == mac::noErr && count) err = mac::FSWrite(ref, &count, bytes.data());
    if (err == mac::noErr && count != SInt32(bytes.size())) err = mac::ioErr;
    return CloseFork(ref, err);
}

// The copy made anew at `dest` (an older one removed first); on failure no
// half copy is left behind.
OSErr WriteDemoCopy(const FSSpec& dest, bool replace, const DemoForks& forks)
{
    OSErr err = replace ? mac::FSpDelete(&dest) : mac::noErr;
    if (err == mac::noErr) err = mac::FSpCreate(&dest, kGameCreator, kDemoFileType, 0);
    if (err != mac::noErr) return err;
    err = WriteFork(dest, true, forks.rsrc);
    if (err == mac::noErr && !forks.data.empty()) err = WriteFork(dest, false, forks.data);
    if (err != mac::noErr) mac::FSpDelete(&dest);
    return err;
}

// The record of the copies the game made, in the preferences folder: a
// dictionary per demo name with its "Checksum" and "Size". Missing or
// unreadable, it is empty.
void LoadShippedRecord(FileClass* folder, PlistTag* record)
{
    FileClass file;
    if (FindFile(&file, kShippedDemosRecordName, folder, kAnyType, kAnyType, 1) != mac::noErr || !file.found) return;
    if (OpenFile(&file, 1, 0, 0) != mac::noErr) return;
    PlistTag loaded;
    if (loaded.LoadFile(&file) == mac::noErr) loaded.CopyTo(record);
    CloseFile(&file);
}

OSErr SaveShippedRecord(FileClass* folder, PlistTag* record)
{
    FileClass file;
    unsigned char created = 0;
    OSErr err = FindNewFile(&file, kShippedDemosRecordName, folder, kGameCreator, mac::FourCC("TEXT"), 0, &created);
    if (err == mac::noErr) err = OpenFile(&file, 1, 1, 0);
    if (err == mac::noErr) {
        err = record->SaveFile(&file);
        const OSErr closed = CloseFile(&file);
        if (err == mac::noErr) err = closed;
    }
    // A record made here and not written is not left empty behind.
    if (err != mac::noErr && created) mac::FSpDelete(&file.spec);
    return err;
}

// Whether the record names this copy of the demo (same checksum and size).
bool RecordedCopy(PlistTag* record, const char* name, const DemoForks& forks)
{
    PlistTag* entry = record->FindDictionary(name, 0);
    SInt32 sum = 0, size = 0;
    return entry && entry->GetNumber("Checksum", &sum, 0) && entry->GetNumber("Size", &size, 0) &&
           sum == forks.Sum() && size == forks.Size();
}

// "GH3 Demos" found, or made, into `folder`; 0 or the error. Unlike
// OpenDemoFolder a failure is only returned: a copy that cannot be made is
// not worth ending the game for.
OSErr FindDemosFolder(FileClass* folder)
{
    SInt16 volume = 0;
    SInt32 dirID = 0;
    OSErr err =
        mac::FindFolder(mac::kOnSystemDisk, mac::kApplicationSupportFolderType, mac::kCreateFolder, &volume, &dirID);
    if (err != mac::noErr) return err;
    folder->Init();
    err = FindFile(folder, "GH3 Demos"_p, kAnyType, kAnyType, volume, dirID, 0);
    if (err == mac::noErr && folder->found) {
        folder->GetInfo();
        return folder->folder ? mac::noErr : OSErr(mac::dirNFErr);
    }
    folder->Init();
    return CreateFolder(folder, "GH3 Demos"_p, volume, dirID);
}

void CopyShippedDemo(const unsigned char* name)
{
    if (!gh3LevelsFILE.found) return;
    FileClass shipped;
    if (FindFile(&shipped, name, kAnyType, kDemoFileType, gh3LevelsFILE.spec.vRefNum, gh3LevelsFILE.spec.parID, 1) !=
            mac::noErr ||
        !shipped.found)
        return;
    ParamText_(name, nullptr, nullptr, nullptr);
    DemoForks forks;
    OSErr err = ReadForks(shipped.spec, &forks);
    if (err != mac::noErr) {
        ErrorDialog("The demo \"^0\" that comes with the game could not be read."_p, err, 0, 0);
        return;
    }

    FileClass demos;
    err = FindDemosFolder(&demos);
    if (err != mac::noErr) {
        ParamText_(name, nullptr, nullptr, nullptr);
        ErrorDialog("The demo \"^0\" could not be copied into \"GH3 Demos\"."_p, err, 0, 0);
        return;
    }
    FileClass prefs;
    FindPreferencesFolder(&prefs, 0);
    PlistTag record;
    LoadShippedRecord(&prefs, &record);
    char key[64];
    PToCStr(name, key);

    FileClass present;
    const bool there = FindFile(&present, name, kAnyType, kAnyType, demos.spec.vRefNum, demos.dirID, 1) ==
                           mac::noErr &&
                       present.found;
    if (there) {
        // Only a copy the game made, unchanged, is replaced, and only by a
        // shipped demo that differs from it. What an earlier full disk left
        // is the game's too: an empty file, and the shipped demo itself, byte
        // for byte, without its record, are made again and recorded.
        DemoForks old;
        if (ReadForks(present.spec, &old) != mac::noErr) return;
        const bool empty = old.rsrc.empty() && old.data.empty();
        const bool same = old.rsrc == forks.rsrc && old.data == forks.data;
        const bool recorded = RecordedCopy(&record, key, old);
        if (!empty && !same && !recorded) return;
        if (same && recorded) return;
    }
    FSSpec dest;
    err = mac::FSMakeFSSpec(demos.spec.vRefNum, demos.dirID, name, &dest);
    if (err == mac::fnfErr || err == mac::noErr) err = WriteDemoCopy(dest, there, forks);
    if (err == mac::noErr) {
        PlistTag* entry = record.FindDictionary(key, 1);
        if (entry) {
            entry->SetNumber("Checksum", forks.Sum());
            entry->SetNumber("Size", forks.Size());
        }
        err = SaveShippedRecord(&prefs, &record);
        // A copy the record does not name would count as the player's own
        // and never be replaced: it goes, and the next start makes both.
        if (err != mac::noErr) mac::FSpDelete(&dest);
    }
    if (err != mac::noErr) {
        ParamText_(name, nullptr, nullptr, nullptr);
        ErrorDialog("The demo \"^0\" could not be copied into \"GH3 Demos\"."_p, err, 0, 0);
    }
}

}  // namespace

void CopyShippedDemos()
{
    OpenDemoFolder();
    RemoveUnfinishedFiles(&demoFOLD, kDemoFileType,
                          "The demo file \"^0\" was left unfinished by an earlier run and held nothing: it has been "
                          "removed."_p);
    CopyShippedDemo(kIdleDemoName);
}
