// Room entry: the one way into a room. It finds the room in the built-in
// levels file, in the custom levels file in use or in the custom levels
// folder, tears the old room down, loads and sets up the new one, places the
// hero and resets the room.
#include <cstring>

#include "engine/app/Demo.h"
#include "engine/core/Alerts.h"
#include "engine/core/Appl.h"
#include "engine/core/Crypt.h"
#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/LevelExtraData.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/LessonOnTop.h"
#include "game/shell/Startup.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace {

constexpr const unsigned char* kAnteRoom = kStartRoom;

// Whether the current resource file holds the room (by name when the name is
// not empty, else by id), and its resource name into `found` when given; the
// probe is released at once.
bool ProbeRoom(const unsigned char* name, SInt16 id, unsigned char* found = nullptr)
{
    mac::Handle h =
        name && name[0] ? mac::Get1NamedResource(kRoomRecordType, name) : mac::Get1Resource(kRoomRecordType, id);
    if (!h) return false;
    if (found) {
        SInt16 resID = 0;
        mac::ResType type = 0;
        mac::GetResInfo(h, &resID, &type, found);
    }
    mac::ReleaseResource(h);
    return true;
}

void CopyName(const unsigned char* from, unsigned char* to)
{
    std::memmove(to, from, size_t(from[0]) + 1);
}

bool SameName(const unsigned char* a, const unsigned char* b)
{
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Steps on the arrival that slide the hero in rather than teleport him; a
// hero who was stoned when the entry began slides in whatever his step (the
// entry has taken the stone off him since).
bool ArrivesSliding(SInt16 action, bool stoned)
{
    return stoned || IsAction(action, {fallFRAME_ID, fallforwFRAME_ID, fallbackFRAME_ID, rolloffFRAME_ID,
                                       chopfallFRAME_ID, chopflyFRAME_ID, bonesFRAME_ID});
}

bool SameFile(const FileClass& a, const FileClass& b)
{
    return a.spec.vRefNum == b.spec.vRefNum && a.spec.parID == b.spec.parID && SameName(a.spec.name, b.spec.name);
}

// The custom levels file in use when the entry began.
struct FileInUse {
    FileClass file;
    bool open;
    FilePrefs prefs;
};

// Rooms that are generated rather than read when the built-in file names
// them.
bool GeneratedRoom(const unsigned char* name)
{
    return SameName(name, kHedgeMazeRoom) || SameName(name, LabyrinthOf(false).name) ||
           SameName(name, LabyrinthOf(true).name);
}

// Whether every piece set the room names can be loaded: a set no room has
// loaded yet must have a record in the open files that passes the set
// reader's checks for this room and, unless hidden, its sheet picture. The
// first that fails is reported (a damaged record by the reader), once.
bool PieceSetsReadable(const Level& room)
{
    for (SInt16 i = 0; i < room.numPsets && UInt32(i) < room.psetName.Size(); ++i) {
        const unsigned char* setName = room.psetName[UInt32(i)];
        if (setName[0] == 0) continue;  // passed over with its own alert
        bool shared = false;
        for (bool more = psetLIST.StartLoop(); more && !shared; more = psetLIST.NextLoop())
            shared = EqualStr(psetLIST.CurItem()->name, setName, 1, 1);
        psetLIST.EndLoop();
        if (shared) continue;

        Ptr record = nullptr;
        dataPARAMS.allFiles = 1;
        dataPARAMS.reportErrors = 0;
        if (LoadData_Name(&record, kPieceSetRecordType, setName) != mac::noErr || !record) {
            DisposeData(&record);
            ParamText_(setName, nullptr, nullptr, nullptr);
            ErrorDialog("Failed to load piece set \"^0.\""_p, ""_p, 0, 0);
            return false;
        }
        const SInt32 size = mac::GetPtrSize(record);
        const unsigned char* key =
            builtInRefNUM != 0 && dataPARAMS.homeFile == builtInRefNUM ? builtInCryptKEY : room.cryptKey;
        if (key[0]) CryptData(record, size, key);
        auto* set = new PieceSet;
        const bool read = set->ReadRecord(record, size, &room, nullptr) == 0;
        const bool hidden = set->hidden;
        DisposeData(&record);
        set->Dispose(nullptr);
        set->Release();
        if (!read) return false;
        if (hidden) continue;

        mac::SetResLoad(false);
        mac::Handle picture = mac::GetNamedResource(kPictureType, setName);
        mac::SetResLoad(true);
        if (!picture) {
            ParamText_(setName, nullptr, nullptr, nullptr);
            ErrorDialog("Unable to load the 'PICT' resource."_p, setName, 0, 0);
            return false;
        }
        mac::ReleaseResource(picture);
    }
    return true;
}

// Whether the room's record in the current resource file (by name when the
// name is not empty, else by id) can be played: read into a room of its own,
// it passes every check of the record reader, has the layers play reads and
// names piece sets that can be loaded. A damaged record or set is reported
// by its reader. Nothing of the current room is touched.
bool RoomPlayable(const unsigned char* name, SInt16 id, const unsigned char* key)
{
    const DataParams params = dataPARAMS;
    Level probe;
    probe.pieceW = mainLEVEL.pieceW;
    probe.pieceH = mainLEVEL.pieceH;
    probe.SetCryptKey(key);
    const bool playable =
        probe.Load_Resource(id, 0, 1, name) == 0 && CheckPlayLayers(probe) == 0 && PieceSetsReadable(probe);
    probe.sky.Dispose();
    probe.Dispose();
    dataPARAMS = params;
    return playable;
}

// The room is found nowhere, or its record cannot be played (`damaged`: the
// reader has named it already). In demo playback the recorder stops;
// otherwise the hero restarts where he is, except at a game's first room,
// which falls back to the built-in "Ante Room ll" (`builtIn`: the room was
// looked for in the built-in file first; only that room's absence there is
// fatal). The current room is left as it was, and the custom levels file that
// was in use is open again.
SInt32 RoomMissing(const unsigned char* missing, const Str255 keptName, const FileInUse& inUse, bool damaged,
                   bool builtIn)
{
    Str255 name;
    CopyName(missing, name);
    CopyName(keptName, levelNAME);
    const bool stillOpen = levelsFILE.open && SameFile(levelsFILE, inUse.file);
    if (inUse.open && !stillOpen) {
        // The search closed it (and may have left another open): the copy's
        // open mark is stale.
        if (levelsFILE.open) CloseFile(&levelsFILE);
        levelsFILE = inUse.file;
        levelsFILE.open = 0;
        if (OpenFile(&levelsFILE, 0, 0, 0) == mac::noErr) filePREFS = inUse.prefs;
    } else if (!inUse.open && levelsFILE.open) {
        CloseFile(&levelsFILE);
    }
    if (mainDEMO.GetState() == Demo::kPlaying) {
        mainDEMO.Stop();
        if (!damaged) {
            ParamText_(name, nullptr, nullptr, nullptr);
            AlertDialog("The demo can't be played because the level \"^0\" is missing."_p, nullptr, "OK"_p);
        }
        if (gh3LevelsFILE.open) SwitchFile(&gh3LevelsFILE);
        return 0;
    }
    if (!damaged) {
        ParamText_(name, nullptr, nullptr, nullptr);
        AlertDialog("The level \"^0\" is missing."_p, nullptr, "OK"_p);
    }
    if (levelNUM == 0) {
        if (builtIn && SameName(name, kAnteRoom)) {
            ErrorDialog(
                damaged ? "The first room of the game is damaged."_p : "The first room of the game is missing."_p,
                "GoToLevel()"_p, 0, 1);
            return 0;
        }
        return GoToLevel(kAnteRoom, 0, 0);
    }
    ResetHero();
    if (homeFILE.open) SwitchFile(&homeFILE);
    return 0;
}

}  // namespace

SInt16 pieceROW = 0;

void DemoLevelName(SInt16 id, unsigned char* out)
{
    static const struct {
        SInt16 id;
        const unsigned char* name;
    } kNames[] = {{136, "East Labyrinth"_p}, {137, "West Labyrinth"_p}, {139, "Trouble 2"_p},
                  {144, "Shield 2"_p},       {166, "Clock Tower"_p},    {167, "Fireball 2"_p}};
    out[0] = 0;
    for (const auto& n : kNames)
        if (n.id == id) CopyName(n.name, out);
}

UInt8 CheckPieceSet(const unsigned char* name)
{
    for (SInt16 i = 0; i < mainLEVEL.numPsets && UInt32(i) < mainLEVEL.psetName.Size(); ++i)
        if (SameName(mainLEVEL.psetName[UInt32(i)], name)) return 1;
    return 0;
}

void CheckScrolling()
{
    mountainsLOC = 344;
}

bool WalkCustomLevelsFiles(const std::function<bool()>& visit)
{
    CloseFile(&levelsFILE);
    if (levelsFOLD.dirID == 0) return false;
    FolderIterator walk;
    if (walk.Init(&levelsFOLD) != mac::noErr) return false;
    FileClass item;
    while (walk.Next(&item) == mac::noErr) {
        // An item whose information cannot be read, of another kind or that
        // does not open is passed over.
        if (mac::FSpGetFInfo(&item.spec, &item.fInfo) != mac::noErr) continue;
        if (item.fInfo.fdType != kCustomLevelsFileType || item.fInfo.fdCreator != kLevelEditorCreator) continue;
        levelsFILE = item;
        levelsFILE.found = 1;
        if (OpenFile(&levelsFILE, 0, 0, 0) != mac::noErr) continue;
        if (visit()) return true;
        CloseFile(&levelsFILE);
    }
    return false;
}

bool FindCustomRoom(const unsigned char* room)
{
    CloseFile(&levelsFILE);
    if (!room || room[0] == 0) return false;
    // A file without a usable room key or without the room is passed over.
    // An empty key is usable: its rooms are stored unscrambled.
    if (WalkCustomLevelsFiles([room] { return ReadLevelsOptions() != kOptionsUnreadable && ProbeRoom(room, 0); }))
        return true;
    filePREFS = FilePrefs{};
    return false;
}

void HeroArrival(UInt8 stoned)
{
    if (ArrivesSliding(HERO.action, stoned != 0)) {
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
            const UInt16 p = mainLEVEL.GetPiece(7, cell);
            if (p != 6344 && p != 6345) continue;
            HeroSlide(cell);
            break;
        }
    } else if (HERO.action == teleportFRAME_ID) {
        HeroTeleportIn();
    } else {
        HeroMatchExit();
    }
}

SInt32 GoToLevel(const unsigned char* name, SInt16 id, UInt8 fromCustom)
{
    // 1-3. Who leaves, and where the room is: decided before anything of the
    // old room is torn down.
    const bool stoned = HERO.lookup != nullptr && HERO.lookup == stoneTABLE;
    Str255 leftName{}, keptName{};
    mainLEVEL.GetName(leftName);
    CopyName(levelNAME, keptName);
    const FileInUse inUse{levelsFILE, levelsFILE.open != 0, filePREFS};
    const bool askedBuiltIn = !fromCustom;
    FileClass* file = fromCustom ? &levelsFILE : &gh3LevelsFILE;
    const bool current = SwitchFile(file) == mac::noErr;
    if (!inMAZE) {
        bool found = false;
        Str255 resName{};
        if (name && name[0]) {
            CopyName(name, levelNAME);
            found = current && ProbeRoom(levelNAME, 0, resName);
        } else {
            DemoLevelName(id, levelNAME);
            found = current && ProbeRoom(levelNAME, id, resName);
        }
        if (!found && FindCustomRoom(levelNAME)) {
            found = true;
            fromCustom = 1;
            file = &levelsFILE;
            CopyName(levelNAME, resName);
        }
        if (!found) return RoomMissing(levelNAME, keptName, inUse, false, askedBuiltIn);
        // A record that cannot be played is refused here, before anything of
        // the room being left goes: the hero stays where he was, as for a room
        // found nowhere.
        if (file != &gh3LevelsFILE || !GeneratedRoom(resName)) {
            SwitchFile(file);
            if (!RoomPlayable(levelNAME, id, fromCustom ? filePREFS.levelKey : builtInCryptKEY))
                return RoomMissing(levelNAME, keptName, inUse, true, askedBuiltIn);
        }
    }

    // 4. The old room goes.
    if (levelNUM != 0) {
        heroFILE.info.exitFromLevel = UInt16(levelNUM);
        ZoomFadeOut();
    }
    if (secretDelay > 0) mac::Delay(UInt32(secretDelay), nullptr);
    QuietAllChans();
    for (MixerChannel* c : loopCHAN) StopLoopChannel(c);
    loopSND[0] = loopSND[1] = nullptr;
    StopLoopChannel(heroLoopCHAN);
    ClearSprites(0);
    // What the hero was going through in the room left ends with it: a
    // conveyor's push, being out of the creatures' reach, a lightning-charged
    // shield.
    Cond(kCondConveyorPush) = 0;
    Cond(kCondUntouchable) = 0;
    Cond(kCondShieldStruck) = 0;
    heroSTART.conditionFlags[kCondShieldStruck] = 0;
    HERO.spriteColor.Reset();
    heroSTART.spriteColor.Reset();
    HERO.lookup = heroSTART.lookup = heroFILE.colorTable;
    allORBS = 0;
    ClearStoryText();
    mvStartStory = mvEndStory = 0;
    if (storyMODE && !morvaskDEFEAT) {
        storyMODE = 0;
        letterboxOn = 0;
        const SInt8 skill = heroFILE.SkillLevel();
        if (skill <= 2) {
            heroFILE.Load(nullptr, char(skill + 1), 0);
            SaveHeroReported(heroFILE);
        }
    }
    if (HERO.actionCode == kCodeTube) HeroStand();
    // Only a creature that carried the hero out brings him back to life.
    if (levelEXTRA.heroCarried) {
        HERO.alive = 1;
        levelEXTRA.heroCarried = 0;
    }
    levelEXTRA.bigBirdPlaced = 0;
    if (scenePMAP) SetPixMapInUse(scenePMAP, 0);
    mainLEVEL.sky.dayCycle = 1;  // the sky's drift restarts

    // 5. The new room.
    auto generated = [&] {
        if (inMAZE) {
            GoToHedgeMaze(SameName(leftName, kMazeNearRoom) ? 0 : 1);
            return true;
        }
        SwitchFile(file);
        mac::Handle h =
            levelNAME[0] ? mac::Get1NamedResource(kRoomRecordType, levelNAME) : mac::Get1Resource(kRoomRecordType, id);
        if (!h) {
            ReportResError("GoToLevel()"_p);
            return true;
        }
        SInt16 resID = 0;
        mac::ResType type = 0;
        Str255 resName{};
        mac::GetResInfo(h, &resID, &type, resName);
        if (levelNAME[0]) {
            levelNUM = resID;
        } else {
            levelNUM = id;
            CopyName(resName, levelNAME);
        }
        dataPARAMS.homeFile = mac::HomeResFile(h);
        mac::ReleaseResource(h);
        mainLEVEL.CheckBuiltIn();
        dataPARAMS.Reset();
        if (IsLevel(kHedgeMazeRoom)) {
            GoToHedgeMaze(SameName(leftName, kMazeNearRoom) ? 0 : 1);
            return true;
        }
        if (IsLevel(LabyrinthOf(false).name) || IsLevel(LabyrinthOf(true).name)) {
            LoadLabyrinth(IsLevel(LabyrinthOf(true).name) ? 1 : 0);
            return true;
        }
        return false;
    };
    if (!generated()) {
        mainLEVEL.SetCryptKey(fromCustom ? filePREFS.levelKey : builtInCryptKEY);
        // The record passed its checks before the old room went: what can
        // still fail here (its piece sets, reported by the reader, or a
        // record changed since) leaves no room to play in.
        if (mainLEVEL.Load_Resource(levelNUM, 1, 1, nullptr) != 0 || CheckPlayLayers(mainLEVEL) != 0) {
            ErrorDialog("The level could not be loaded."_p, "GoToLevel()"_p, 0, 1);
            return 0;
        }
        GH3_LoadLevelExtra(&mainLEVEL, &levelEXTRA);
        GH3_CheckPieceSets(&mainLEVEL, &levelEXTRA);
        for (mac::PixMapHandle p : mainLEVEL.sky.skyPmap)
            if (p) SetPixMapInUse(p, 0);
    }
    if (mainLEVEL.sky.name[0] == 0) {
        SetupDefaultSkyMap(0);
    } else {
        SetupSkyMap(&mainLEVEL, BackProc_Clip, BackProc_NoClip);
        mainLEVEL.sky.horizon = 440;
        CalcSkyColors();
        UpdateSkyColors(1);
    }

    // 6. Set up for play.
    CheckScrolling();
    pieceROW = mainLEVEL.sizeX;
    if (buildPMAP) {
        mainLEVEL.SetDestRect(&viewRECT);
        mainLEVEL.SetDestPmap(buildPMAP);
    }
    if (masksPMAP) mainLEVEL.SetInfoPmap(0, masksPMAP);
    if (scenePMAP) mainLEVEL.SetBackPmap(scenePMAP);
    mainLEVEL.firstLayer = 4;
    if (buildPMAP) mainLEVEL.PrepareTempPmap(1);
    mainLEVEL.SetActionHV(64, 64);
    levelEXTRA.bombWall.ManualInit(UInt32(mainLEVEL.NumPieces()));
    levelEXTRA.bombWall.SetName("levelEXTRA.bombWall"_p, -1);
    heroFILE.SaveLevelName(levelNAME);
    if (homeFILE.open) SwitchFile(&homeFILE);
    MoveSunMoon();
    for (UInt32 i = 0; i < levelEXTRA.startSwitch.Size(); ++i) levelEXTRA.startSwitch[i] = 0;
    for (UInt32 i = 0; i < levelEXTRA.switchReady.Size(); ++i) levelEXTRA.switchReady[i] = 1;
    BuildLevelObjects(mainLEVEL, levelEXTRA);
    SetLevelMusic();

    // 7. The hero's place and arrival.
    if (!Act(kActDoorTransit) || !HeroFindDoor()) HeroFindStart();
    if (gameOVER) {
        heroSTART.prevAction = heroSTART.action;
        SetHeroActionUnsized(heroSTART, fallforwFRAME_ID, 3);
        heroSTART.stepCount = 0;
        const Rect before = heroSTART.rect;
        if (const Frame* f = heroSTART.CurrentFrame()) {
            const SInt16 w = SInt16(f->frameRect.right - f->frameRect.left),
                         h = SInt16(f->frameRect.bottom - f->frameRect.top);
            heroSTART.rect.left = SInt16(CentreX(before) - w / 2);
            heroSTART.rect.right = SInt16(heroSTART.rect.left + w);
            heroSTART.rect.top = SInt16(before.bottom - h);
        }
        heroSTART.stepCount = GameSecs(2);
        heroSTART.actionCode = kCodeDustOff;
        gameOVER = 0;
    }
    HeroArrival(stoned);
    SetHeroReal();
    // Back from a lesson on top: where he stood, before the zoom shows him.
    LessonOnTopArrival();

    // 8. Finish.
    for (UInt32 i = 0; i < 8; ++i)
        if (sndCHAN[i]) SetChanVolume(sndCHAN[i], 255, 255);
    if (heroCHAN) SetChanVolume(heroCHAN, 255, 255);
    LoadSpecialObjects();
    PlaceStatusBarPicture();
    SetCameraView();
    ResetLevel(0, 0);
    DrawStatusBar();
    ZoomFadeIn();
    ResetFPSTimer();
    AutoSwitchActions();
    return 1;
}
