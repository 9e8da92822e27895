// Hero files on disk: folders, scrambled trees, typed names, new heroes.
#include "game/shell/HeroFiles.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/Crypt.h"
#include "engine/app/DialogUtils.h"
#include "engine/app/Dialogs.h"
#include "engine/gfx/PixelTools.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextBuffer.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/render/GameView.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Resources.h"

const unsigned char* OptionsCryptKey()
{
    // Start-up builds the key; a program that reads hero files before it
    // (tools, tests) builds the same one here.
    if (optionsCryptKEY[0] == 0) MakeOptionsCryptKey(optionsCryptKEY);
    return optionsCryptKEY;
}

Boolean ValidFileName(const unsigned char* name)
{
    if (!name || name[0] == 0 || name[0] > 31 || name[1] == '.') return 0;
    for (UInt8 i = 1; i <= name[0]; ++i)
        if (name[i] == ':' || name[i] == 0) return 0;
    return 1;
}

void GetNewFolder(FileClass* folder, const unsigned char* name)
{
    ParamText_(name, nullptr, nullptr, nullptr);
    SInt16 volume = 0;
    SInt32 dirID = 0;
    OSErr err = mac::FindFolder(mac::kOnSystemDisk, mac::kApplicationSupportFolderType, mac::kCreateFolder, &volume,
                                &dirID);
    if (err != mac::noErr) {
        ErrorDialog("Couldn't find the \"^0\" folder."_p, err, 0, 1);
        return;
    }
    folder->Init();
    err = FindFile(folder, name, kAnyType, kAnyType, volume, dirID, 0);
    if (err == mac::fnfErr || err == -1) {
        if (CreateFolder(folder, name, volume, dirID) != mac::noErr)
            ErrorDialog("Couldn't create the \"^0\" folder."_p, "GetNewFolder"_p, 0, 1);
        return;
    }
    if (err != mac::noErr) {
        ErrorDialog("Couldn't find the \"^0\" folder."_p, err, 0, 1);
        return;
    }
    folder->GetInfo();
    if (!folder->folder) ErrorDialog("\"^0\" is not a folder."_p, "GetNewFolder"_p, 0, 1);
}

OSErr LoadScrambledTree(PlistTag* tree, UInt32 type, const unsigned char* name, SInt16 id,
                        std::span<const char* const> oldUnsetKeys)
{
    Ptr bytes = nullptr;
    const UInt8 report = dataPARAMS.reportErrors;
    dataPARAMS.reportErrors = 0;
    OSErr err = name && name[0] ? LoadData_Name(&bytes, type, name) : LoadData_ID(&bytes, type, id, nullptr);
    dataPARAMS.reportErrors = report;
    if (err != mac::noErr || !bytes) {
        DisposeData(&bytes);
        return err != mac::noErr ? err : OSErr(kUnknownResError);
    }
    const SInt32 size = SInt32(mac::GetPtrSize(bytes));
    CryptData(bytes, size, OptionsCryptKey());
    TextBuffer text;
    text.Init(size + 1);
    text.WriteData(bytes, size);
    text.SetPos(0);
    DisposeData(&bytes);
    PlistTag parsed;
    if (parsed.LoadBuffer(&text, oldUnsetKeys) != mac::noErr) return -1;
    parsed.CopyTo(tree);
    return mac::noErr;
}

OSErr SaveScrambledTree(PlistTag* tree, UInt32 type, const unsigned char* name, SInt16 id)
{
    TextBuffer text;
    tree->SaveBuffer(&text);
    const SInt32 size = text.DataSize();
    Ptr bytes = mac::NewPtr(size > 0 ? size : 1);
    if (!bytes) return mac::memFullErr;
    if (size > 0) std::memcpy(bytes, text.Start(), size_t(size));
    CryptData(bytes, size, OptionsCryptKey());
    dataPARAMS.dataSize = UInt32(size);
    Str255 resName;
    resName[0] = 0;
    if (name) std::memcpy(resName, name, size_t(name[0]) + 1);
    OSErr err = name && name[0] ? SaveData_Name(&bytes, type, resName) : SaveData_ID(&bytes, type, id, resName);
    dataPARAMS.dataSize = 0;
    DisposeData(&bytes);
    return err;
}

std::vector<UInt8> ScrambledTreeBytes(PlistTag* tree)
{
    TextBuffer text;
    tree->SaveBuffer(&text);
    const SInt32 size = text.DataSize();
    std::vector<UInt8> bytes(text.Start(), text.Start() + size);
    CryptData(reinterpret_cast<Ptr>(bytes.data()), size, OptionsCryptKey());
    return bytes;
}

OSErr SaveResourceBlocks(const ResourceBlock* blocks, UInt32 count)
{
    // Each resource is changed in the map first; the one update then writes
    // the file with all of them. What was there before is kept to be put
    // back should a step or the update fail.
    struct Staged {
        mac::Handle handle;
        bool added;
        std::vector<UInt8> old;
    };
    std::vector<Staged> staged;
    OSErr err = mac::noErr;
    for (UInt32 i = 0; i < count && err == mac::noErr; ++i) {
        const ResourceBlock& block = blocks[i];
        const bool named = block.name && block.name[0];
        const SInt32 size = SInt32(block.bytes.size());
        mac::Handle existing = nullptr;
        if (named)
            existing = mac::Get1NamedResource(block.type, block.name);
        else if (block.id)
            existing = mac::Get1Resource(block.type, block.id);
        Staged entry{existing, false, {}};
        if (entry.handle) {
            const UInt8* old = reinterpret_cast<const UInt8*>(*entry.handle);
            entry.old.assign(old, old + mac::GetHandleSize(entry.handle));
            mac::SetHandleSize(entry.handle, size);
            err = mac::MemError();
            if (err == mac::noErr) {
                if (size > 0) std::memcpy(*entry.handle, block.bytes.data(), size_t(size));
                mac::ChangedResource(entry.handle);
                err = mac::ResError();
            }
            staged.push_back(std::move(entry));
        } else {
            err = mac::PtrToHand(block.bytes.data(), &entry.handle, size);
            if (err != mac::noErr) break;
            mac::AddResource(entry.handle, block.type, block.id ? block.id : mac::Unique1ID(block.type),
                             named ? block.name : ""_p);
            err = mac::ResError();
            if (err != mac::noErr) {
                mac::DisposeHandle(entry.handle);
                break;
            }
            entry.added = true;
            staged.push_back(std::move(entry));
        }
    }
    if (err == mac::noErr) {
        mac::UpdateResFile(mac::CurResFile());
        err = mac::ResError();
    }
    for (auto it = staged.rbegin(); it != staged.rend(); ++it) {
        if (err != mac::noErr && it->added) {
            mac::RemoveResource(it->handle);
            mac::DisposeHandle(it->handle);
            continue;
        }
        if (err != mac::noErr) {
            mac::SetHandleSize(it->handle, mac::Size(it->old.size()));
            if (mac::MemError() == mac::noErr && !it->old.empty())
                std::memcpy(*it->handle, it->old.data(), it->old.size());
        }
        mac::ReleaseResource(it->handle);
    }
    return err;
}

OSErr SaveScrambledTrees(const NamedTree* trees, UInt32 count, UInt32 type)
{
    std::vector<ResourceBlock> blocks;
    for (UInt32 i = 0; i < count; ++i)
        blocks.push_back(ResourceBlock{type, 0, trees[i].name, ScrambledTreeBytes(trees[i].tree)});
    return SaveResourceBlocks(blocks.data(), UInt32(blocks.size()));
}

void FreeFileName(unsigned char* out, const unsigned char* name, SInt16 volume, SInt32 dirID)
{
    const UInt8 length = name[0] > 31 ? 31 : name[0];
    out[0] = length;
    std::memcpy(out + 1, name + 1, length);
    for (SInt32 n = 2; FileNameExists(out, volume, dirID); ++n) {
        char suffix[16];
        const int len = std::snprintf(suffix, sizeof(suffix), " %ld", long(n));
        const UInt8 base = UInt8(length + len > 31 ? 31 - len : length);
        std::memcpy(out + 1, name + 1, base);
        std::memcpy(out + 1 + base, suffix, size_t(len));
        out[0] = UInt8(base + len);
    }
}

void DiscardNewFile(FileClass* file)
{
    // What a failed write left changed in the map is dropped unwritten: the
    // file is about to go, so nothing is saved into it first.
    if (file->open && !file->dataFork)
        mac::SetResFileAttrs(file->refNum, SInt16(mac::GetResFileAttrs(file->refNum) | mac::mapReadOnly));
    CloseFile(file);
    mac::FSpDelete(&file->spec);
}

void RemoveUnfinishedFiles(FileClass* folder, OSType type, const unsigned char* alert)
{
    std::vector<FSSpec> empty;
    FolderIterator walk;
    if (walk.Init(folder) != mac::noErr) return;
    FileClass item;
    while (walk.Next(&item) == mac::noErr) {
        if (mac::FSpGetFInfo(&item.spec, &item.fInfo) != mac::noErr || item.fInfo.fdType != type) continue;
        if (EmptyFile(&item.spec)) empty.push_back(item.spec);
    }
    walk.Dispose();
    for (const FSSpec& spec : empty) {
        if (mac::FSpDelete(&spec) != mac::noErr) continue;
        ParamText_(spec.name, nullptr, nullptr, nullptr);
        AlertDialog(alert, nullptr, "OK"_p);
    }
}

void NewHeroFile(HeroFile* hero, const unsigned char* name, char, unsigned char* outName)
{
    if (!hero || !ValidFileName(name)) {
        mac::SysBeep(1);
        AlertDialog("That name can't be used for a hero file."_p, name, "OK"_p);
        return;
    }
    PushFile();
    GetNewFolder(&heroFOLD, "GH3 Heroes"_p);
    const SInt16 volume = heroFOLD.spec.vRefNum;
    const SInt32 dirID = heroFOLD.dirID;

    Str31 unique;
    FreeFileName(unique, name, volume, dirID);

    // The file is made up whole under a hidden name and only then takes the
    // hero's: a kill at any moment leaves the hero's file whole or not there.
    const FileClass before = *hero;
    OSErr err = FileNameExists(unique, volume, dirID)
                    ? OSErr(mac::dupFNErr)
                    : CreateNewFileOpen(hero, kGameCreator, kHeroFileType, volume, dirID);
    if (err != mac::noErr && err != mac::dupFNErr) {
        // A disk that refuses the new file (full, say) costs this hero, not
        // the game: the failure is reported once and nothing stays on disk.
        static_cast<FileClass&>(*hero) = before;
        ErrorDialog("An error occured while trying to create the new hero file."_p, err, 0, 0);
        PopFile();
        return;
    }
    bool saved = false;
    if (err == mac::noErr) {
        saved = hero->Save() == mac::noErr;
        if (saved) err = NameNewFile(hero, unique);
        if (!saved || err != mac::noErr) {
            DiscardNewFile(hero);
            static_cast<FileClass&>(*hero) = before;
        }
    }
    if (err == mac::dupFNErr) {
        mac::SysBeep(1);
        ParamText_(unique, nullptr, nullptr, nullptr);
        AlertDialog("A hero file named \"^0\" already exists.  Please use a different name."_p, nullptr, "OK"_p);
        PopFile();
        return;
    }
    if (!saved || err != mac::noErr) {
        ErrorDialog("An error occured while trying to save the new hero file."_p, "NewHeroFile"_p, 0, 0);
        PopFile();
        return;
    }
    ForgetDamagedHeroFile(*hero);  // a damaged file of that name is gone
    PopFile();
    BuildHeroList();
    if (outName) std::memcpy(outName, unique, size_t(unique[0]) + 1);
}

FileClass* OpenRecordFor(const FSSpec& spec)
{
    for (auto* node = fileLIST.FirstNode(); node; node = node->next) {
        FileClass* f = node->item;
        if (f && f->open && !f->dataFork && f->spec.vRefNum == spec.vRefNum && f->spec.parID == spec.parID &&
            std::memcmp(f->spec.name, spec.name, size_t(spec.name[0]) + 1) == 0)
            return f;
    }
    return nullptr;
}

void ScanHeroFiles()
{
    heroLIST.Init();
    RemoveUnfinishedFiles(&heroFOLD, kHeroFileType,
                          "The hero file \"^0\" was left unfinished by an earlier run and held nothing: it has been "
                          "removed."_p);
    FolderIterator walk;
    if (walk.Init(&heroFOLD) != mac::noErr) return;
    FileClass item;
    while (walk.Next(&item) == mac::noErr) {
        // A folder, or an item gone since the walk began, is no hero.
        if (mac::FSpGetFInfo(&item.spec, &item.fInfo) != mac::noErr) continue;
        if (item.fInfo.fdType != kHeroFileType) {
            // A file that does not read as a Mac file shows no Finder info:
            // here, a hero file damaged or cut short. Other files are left
            // out.
            if (item.fInfo.fdType == 0 && item.fInfo.fdCreator == 0) {
                const OSErr err = mac::FSpCheckMacFile(&item.spec);
                if (err != mac::noErr && err != mac::fnfErr && err != mac::notAFileErr) ReportDamagedHeroFile(item);
            }
            continue;
        }
        HeroFile hero;
        // A hero file already open (the current hero's) is read through its
        // open record and left open; the others are opened for the scan,
        // read-only. One that cannot be read is reported (once) and left out.
        const FileClass* already = OpenRecordFor(item.spec);
        static_cast<FileClass&>(hero) = already ? *already : item;
        hero.found = 1;
        if (!already && OpenFile(&hero, 0, 0, 0) != mac::noErr) {
            ReportDamagedHeroFile(item);
            continue;
        }
        const OSErr err = hero.Load(nullptr, -1, 0);
        if (err != mac::noErr) {
            if (!already) CloseFile(&hero);
            continue;
        }
        HeroListEntry row{};
        const UInt8 length = item.spec.name[0] > 31 ? 31 : item.spec.name[0];
        row.name[0] = length;
        std::memcpy(row.name + 1, item.spec.name + 1, length);
        heroLIST.entries.push_back(row);
        heroLIST.UpdateEntry(SInt16(heroLIST.Count() - 1), &hero);
        heroLIST.entries.back().TakeColors(hero.colorTable);

        UInt8* unlocks[kNumSkills] = {&PREFS.sepiaUnlock, &PREFS.grayscaleUnlock, &PREFS.mirrorUnlock,
                                      &PREFS.blackWhiteUnlock};
        for (SInt8 s = 0; s < kNumSkills; ++s) {
            UInt8 complete = 0;
            if (PlistTag* dict = hero.GetSkillDict(s)) dict->GetBoolean("100%", &complete, 1);
            if (complete) *unlocks[s] = 1;
        }
        if (!already) CloseFile(&hero);
    }
}

void BuildHeroList()
{
    GetNewFolder(&heroFOLD, "GH3 Heroes"_p);
    PushFile();
    ScanHeroFiles();
    heroLIST.Sort(1);
    heroLIST.current = -1;
    PopFile();
}

SndCommand2 trashSnd;

void NewHero(unsigned char arg)
{
    HeroFile hero;
    hero.New(GetNewSkill());
    std::memcpy(hero.spec.name, "Perrin"_p, 7);
    if (heroLIST.current >= 0) {
        gameTIME.Set(0, 0, 0);
        CalcSkyColors();
        UpdateSkyColors(1);
    }
    hero.Configure(1, arg);
    if (hero.open) CloseFile(&hero);
}

void DeleteHero()
{
    if (heroLIST.current < 0 || heroLIST.current >= heroLIST.Count()) return;
    Str31 name;
    std::memcpy(name, heroLIST.entries[size_t(heroLIST.current)].name, sizeof name);
    ParamText_(name, nullptr, nullptr, nullptr);
    std::memcpy(dlogPARAMS.okString, "Delete"_p, 7);
    if (ConfirmDialog("Are you sure you want to delete the hero \"^0?\""_p, 0) != kDialogOK) return;

    FileClass file;
    if (FindFile(&file, name, &heroFOLD, kGameCreator, kHeroFileType, 1) != mac::noErr) {
        // Gone from the folder behind the game's back: the list is brought
        // up to date instead of ending the program.
        ParamText_(name, nullptr, nullptr, nullptr);
        ErrorDialog("Unable to locate the file \"^0.\""_p, "delete hero"_p, 0, 0);
    } else {
        // The current hero's own record of the file is closed first, so
        // that nothing is written into it once it lies in the trash.
        if (FileClass* open = OpenRecordFor(file.spec)) CloseFile(open);
        const OSErr err = MoveToTrash(&file);
        if (err != mac::noErr) {
            ParamText_(name, nullptr, nullptr, nullptr);
            ErrorDialog("Unable to locate the file \"^0.\""_p, err, 0, 0);
        }
    }
    BuildHeroList();
    SelectHero(-1);
    const Rect where{SInt16(mainRECT.bottom - 48), SInt16(mainRECT.right - 48), SInt16(mainRECT.bottom - 16),
                     SInt16(mainRECT.right - 16)};
    PlaySound_GH3(&trashSnd, NextChan(), &where, 255, 60, 0, 0);
}
