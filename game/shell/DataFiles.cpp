// Data files and resource loading: finding and opening the game's data files,
// the scrambling keys, the lookup tables, the offscreen pixmaps, the sound
// effects, the voices and music, and the animation layouts.
#include "game/shell/DataFiles.h"

#include <cmath>
#include <string>

#include "engine/core/Appl.h"
#include "engine/gfx/ColorTables.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "engine/gfx/Frames.h"
#include "engine/rooms/Levels.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelTools.h"
#include "engine/core/ResourceData.h"
#include "engine/rooms/RoomView.h"
#include "engine/core/TextUtils.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameView.h"
#include "game/rooms/ShadowTable.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/Startup.h"
#include "platform/ColorTables.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"

mac::PixMapHandle backPMAP = nullptr, scenePMAP = nullptr, heroPMAP = nullptr, heroPMAP2 = nullptr,
                  overlayPMAP = nullptr, forePMAP = nullptr, guiPMAP = nullptr;
mac::PixMapHandle savePMAP = nullptr;
mac::PixMapHandle fxStuffPMAP = nullptr, fxBuildPMAP = nullptr, build32PMAP = nullptr, enemyPMAP = nullptr,
                  otherPMAP = nullptr, specPMAP = nullptr, masksPMAP = nullptr, blackBMAP = nullptr,
                  scrollPMAP = nullptr, backStripPMAP = nullptr, skyTempPMAP = nullptr, alphaPMAP = nullptr,
                  alpha2PMAP = nullptr, shieldPMAP = nullptr, skyStuffPMAP = nullptr, torchPMAP = nullptr,
                  chopperPMAP = nullptr, chopOverlayPMAP = nullptr;
mac::PixMapHandle bossPMAP[2] = {nullptr, nullptr};
mac::PixMapHandle mazeStripPMAP = nullptr;
mac::PixMapHandle scalePMAP = nullptr;
mac::PixMapHandle morvaskPMAP = nullptr, aldousPMAP = nullptr;
mac::PixMapHandle mvthronePMAP = nullptr;

Ptr otherTABLE = nullptr, transTABLE = nullptr, noheroTABLE = nullptr, swampTABLE = nullptr, splatTABLE = nullptr,
    glowTABLE = nullptr, eggTable = nullptr, bombMutantTABLE = nullptr;
Ptr henchTABLE[4] = {nullptr, nullptr, nullptr, nullptr};
Ptr slimeTABLE[2] = {nullptr, nullptr};
Ptr bossEyeTABLE[2] = {nullptr, nullptr};
Ptr fireTABLE = nullptr, shieldTABLE = nullptr, purpleTABLE = nullptr, laserTABLE = nullptr, stoneTABLE = nullptr,
    teleportTABLE = nullptr, dirtTABLE = nullptr, medusaTABLE = nullptr, mvguardTABLE = nullptr,
    sepiaTABLE = nullptr, grayscaleTABLE = nullptr;
Ptr waterTABLE = nullptr;
Ptr poisonTABLE = nullptr;
SInt32 *COS = nullptr, *SIN = nullptr, *cos360 = nullptr, *sin360 = nullptr;
mac::CCrsrHandle handCURS = nullptr;

UInt16 maskTABLE[256];
UInt32 maskLAYERS = 0;

MixerChannel* loopCHAN[2] = {nullptr, nullptr};
SndCommand2* loopSND[2] = {nullptr, nullptr};
MixerChannel* heroCHAN = nullptr;
MixerChannel* heroLoopCHAN = nullptr;
Music mainMUSIC;
Music altMUSIC;
UInt8 musicFade = 0;

SndCommand2 shieldSND, crawlSND, rungSND, oughSND, whoopsSND, dizzySND, shakeSND, throwSND, climbSND, yeahSND,
    yuckSND, groanSND, tripSND, yellSND, owSND, healthSND, hiteyeSND, podOpenSND, acidSND, bigbirdSND, wizspellSND,
    dragonSND, bansheeSND, arrowSND, vibrateSND, guardhitSND, guardfallSND, blastSND, slavesSND, hthrowSND,
    hgroanSND, hkillSND, hlandSND, mosquitoSND, snakeSND, splatSND, chuteOpenSND, ripSND, elixirSND, keySND,
    fuzeSND, bombSND, whistleSND, goldSND, switchSND, chainSND, winchSND, cogwheelSND, handleSND, bigdoorSND,
    spikewallSND, creakSND, bloopSND, waterHissSND, weightSND, bouldSND, logrollSND, spikesSND, leavesSND,
    lightningSND, sparkSND, electricSND, pummelSND, stalacSND, gustSND, laserSND, drumSND, fballSND, stoneballSND,
    freezeSND, chargeSND, fballgetSND, shieldgetSND, swingSND, weapgetSND, weaphangSND, gameoverSND, roosterSND,
    owlSND, checkpointSND, chopperBreakSND, logSND, dustSND, flameSND, dripSND, crumbleSND, crackingSND, mudSND,
    boardsSND, platformSND, bladeSND, headSND, alertSND, buttonSND, checkboxSND, keyboardSND, toggleSND, pageSND,
    bookSlideSND, toneSND, pauseSND, steelBallSND, lifeSND, bonusSND, coinSND, arcadeSND;
SndCommand2 stepSND[5];
SndCommand2 rockSND[2], whoaSND[2], deathSND[2], broomSND[2], gargoyleSND[2], warthogSND[2], tentacleSND[2],
    whipSND[2], batSND[2], ratSND[2], crowSND[2], mutantSND[2], barrierSND[2], plateSND[2], bucketSND[2],
    doorSND[2], slideSND[2], gateSND[2], teleportSND[2], orbSND[2], weaponSND[2], weapdropSND[2], cricketSND[2],
    buckleSND[2], chopperSND[2], tubeSND[2], bookSND[2], bottleSND[2], armorSND[2], slotsSND[2];
SndCommand2 dbridgeSND[2];
SndCommand2 birdSND[3], spiderSND[3], splashSND[3], woodClunkSND[3], chandelierSND[3];
SndCommand2 secretSND;
SndCommand2 fireplaceSND;
SndCommand2 bigGateSND;
SndCommand2 morvaskSND[7];
SndCommand2 mvfootstepSND[2], mvexplodeSND, mvarmorSND;

Str31 optionsCryptKEY;

namespace {

// The install's data folder as a folder record (filled by OpenDataFiles when
// it is another folder than the program's own).
FileClass resourcesFOLD;
bool haveResourcesFolder = false;

// A folder record for a POSIX path: its FSSpec in its parent, its own
// directory ID. 0, or the error.
OSErr FolderFromPath(const char* path, FileClass* folder)
{
    folder->Init();
    FSRef ref;
    Boolean isDirectory = 0;
    OSErr err = mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(path), &ref, &isDirectory);
    if (err != mac::noErr) return err;
    if (!isDirectory) return mac::dirNFErr;
    mac::FSCatalogInfo info;
    FSSpec spec;
    err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeID, &info, nullptr, &spec, nullptr);
    if (err != mac::noErr) return err;
    folder->spec = spec;
    folder->folder = 1;
    folder->dirID = SInt32(info.nodeID);
    folder->found = 1;
    return mac::noErr;
}

bool SameFolder(const FileClass& a, const FileClass& b)
{
    return a.spec.vRefNum == b.spec.vRefNum && a.dirID == b.dirID;
}

// Finds a data item (kind 1 a file, 2 a folder) beside the program, then in
// the install's data folder. 0 with the record found, else the error of the
// last look (-1 when it is nowhere). *inResources tells where it was found.
OSErr FindDataItem(FileClass* f, const unsigned char* name, OSType creator, OSType type, char kind,
                   bool* inResources = nullptr)
{
    if (inResources) *inResources = false;
    f->Init();
    OSErr err = FindFile(f, name, &homeFOLD, creator, type, kind);
    if (err == mac::noErr && f->found) return mac::noErr;
    if (haveResourcesFolder) {
        f->Init();
        err = FindFile(f, name, &resourcesFOLD, creator, type, kind);
        if (err == mac::noErr && f->found) {
            if (inResources) *inResources = true;
            return mac::noErr;
        }
    }
    return err == mac::noErr ? OSErr(-1) : err;
}

// Names the folder a data item was found in, for the start-up trace.
void TraceWhere(const char* name, bool inResources)
{
    if (!startupTRACE) return;
    const std::string line = std::string(name) + (inResources ? " in the data folder" : " beside the program");
    startupTRACE(line.c_str());
}

// A fatal report whose detail line is the error number.
void FatalFileError(const char* message, OSErr err)
{
    Str255 text;
    CToPStr(message, text);
    ErrorDialog(text, SInt16(err), 0, 1);
}

// Whether anything of that name lies beside the program or in the install's
// data folder, whatever it holds.
bool DataItemPresent(const unsigned char* name)
{
    for (FileClass* folder : {&homeFOLD, haveResourcesFolder ? &resourcesFOLD : nullptr}) {
        FileClass f;
        f.Init();
        if (folder && FindFile(&f, name, folder, kAnyType, kAnyType, 0) == mac::noErr) return true;
    }
    return false;
}

// Finds and opens a resource-fork data file. A failure is fatal with the
// file's message: "could not be found" when nothing of its name is there;
// "is damaged" when it is there but is not a readable data file (its header
// or its resource map cut short or broken); else "could not be opened".
void OpenDataFile(FileClass* f, const char* name, OSType creator)
{
    Str255 macName;
    CToPStr(name, macName);
    const std::string quoted = "The file \"" + std::string(name) + "\"";
    bool inResources = false;
    OSErr err = FindDataItem(f, macName, creator, mac::FourCC("DATA"), 1, &inResources);
    if (err != mac::noErr) {
        if (DataItemPresent(macName))
            FatalFileError((quoted + " is damaged and could not be read.").c_str(), err);
        else
            FatalFileError((quoted + " could not be found.").c_str(), err);
        return;
    }
    TraceWhere(name, inResources);
    err = OpenFile(f, 0, 0, 0);
    if (err == mac::noErr) return;
    // The resource layer's own reason: a map it cannot read is damage.
    const OSErr why = mac::ResError();
    if (why == mac::mapReadErr || why == mac::eofErr)
        FatalFileError((quoted + " is damaged and could not be read.").c_str(), why);
    else
        FatalFileError((quoted + " could not be opened.").c_str(), err);
}

void CopyPath(char* out, const std::string& path)
{
    std::size_t n = path.size() < std::size_t(kFolderPathMax - 1) ? path.size() : std::size_t(kFolderPathMax - 1);
    std::memcpy(out, path.data(), n);
    out[n] = 0;
}

}  // namespace

void OpenDataFiles()
{
    haveResourcesFolder = false;
    if (resourcesFoldURL[0]) {
        OSErr err = FolderFromPath(resourcesFoldURL, &resourcesFOLD);
        if (err != mac::noErr) {
            FatalFileError("Resources folder not found.", err);
            return;
        }
        haveResourcesFolder = !SameFolder(resourcesFOLD, homeFOLD);
    }

    OpenDataFile(&gh3LevelsFILE, "GH3 Levels", APPL.creator);
    builtInRefNUM = gh3LevelsFILE.refNum;

    // The audio package: a folder holding "Sounds" and "Music".
    bool inResources = false;
    if (FindDataItem(&audioFILE, "GH3 Audio.gh3data"_p, kAnyType, kAnyType, 2, &inResources) != mac::noErr) {
        ErrorDialog("Couldn't find the \"GH3 Audio\" file."_p, ""_p, 0, 1);
        return;
    }
    TraceWhere("GH3 Audio.gh3data", inResources);
    {
        const std::string package =
            std::string(inResources ? resourcesFoldURL : appFolderURL) + "/GH3 Audio.gh3data";
        CopyPath(soundsFoldURL, package + "/Sounds");
        CopyPath(musicFoldURL, package + "/Music");
    }

    OpenDataFile(&grafxFILE, "GH3 Graphics", kAnyType);

    // The custom levels are the player's own: they live in the per-user data
    // folder, never beside a program that may be installed read-only.
    FileClass userData;
    FindSharedFolder(&userData);
    levelsFOLD.Init();
    OSErr err = FindFile(&levelsFOLD, "GH3 Custom Levels"_p, kAnyType, kAnyType, userData.spec.vRefNum, userData.dirID, 2);
    if (err == -1 || (err == mac::noErr && !levelsFOLD.found)) {
        levelsFOLD.Init();
        if (CreateFolder(&levelsFOLD, "GH3 Custom Levels"_p, userData.spec.vRefNum, userData.dirID) != mac::noErr) {
            ErrorDialog("Couldn't create the \"GH3 Custom Levels\" folder."_p, ""_p, 0, 1);
            return;
        }
    } else if (err != mac::noErr) {
        FatalFileError("Couldn't find the \"GH3 Custom Levels\" folder.", err);
        return;
    }

    MakeBuiltInCryptKey(builtInCryptKEY);
    MakeOptionsCryptKey(optionsCryptKEY);
    SwitchFile(&homeFILE);
}

Rect viewWaterRECT{};
mac::RgnHandle viewRGN = nullptr, viewWaterRGN = nullptr, mainRGN = nullptr;
Rect guardarmPICT[5]{};
Rect barrierPICT{};
Rect bossRECT{};

namespace {

// A region of the rect, made once and kept for the run.
void SetRegion(mac::RgnHandle* rgn, const Rect& r)
{
    if (!*rgn) *rgn = mac::NewRgn();
    if (*rgn) mac::RectRgn(*rgn, &r);
}

}  // namespace

void SetRectsRgns()
{
    // The room's view: the screen above the status bar.
    viewRECT = Rect{0, 0, 440, 640};
    SetRegion(&viewRGN, viewRECT);
    viewWaterRECT = Rect{0, 0, 440, SInt16(640 + 2 * oceanRipplePad)};
    SetRegion(&viewWaterRGN, viewWaterRECT);
    SetRegion(&mainRGN, mainRECT);
    SetupStatusBar();
    for (SInt16 i = 0; i < 5; ++i) guardarmPICT[i] = Rect{56, SInt16(128 + 32 * i), 88, SInt16(160 + 32 * i)};
    barrierPICT = Rect{0, 632, 80, 640};
    bossRECT = Rect{0, 0, 240, 320};
}

namespace {

// An identity table whose three shirt colours (entries 6, 6348 and 12691)
// become the given ones.
void MakeShirtTable(Ptr* table, UInt16 a, UInt16 b, UInt16 c)
{
    NewLookupTable(table);
    if (!*table || APPL.gameDepth != 16) return;
    UInt16* entries = reinterpret_cast<UInt16*>(*table);
    entries[6] = a;
    entries[6348] = b;
    entries[12691] = c;
}

void MakeHueTable(Ptr* table, UInt16 hue, SInt32 saturation, SInt32 value)
{
    NewLookupTable(table);
    if (*table) MakeHueTable3(*table, hue, saturation, value, 100);
}

// Every colour greyed to level 14, except level 15 itself.
void MakeNoHeroTable(Ptr* table)
{
    NewLookupTable(table);
    if (!*table || APPL.gameDepth != 16) return;
    UInt16* entries = reinterpret_cast<UInt16*>(*table);
    for (UInt32 i = 0; i < 32768; ++i)
        if (i != grayRGBINDEX[15]) entries[i] = grayRGBINDEX[14];
}

struct PixMapPlan {
    mac::PixMapHandle* pixMap;
    SInt16 width, height;
    SInt16 depth;  // 0: the game depth
    bool alpha;
};

// The offscreen pixmaps LoadResources makes. blackBMAP, a mask over the
// view, is 8 bits deep: the platform's worlds start at 8 bits. The
// other-stuff pixmap is as big as its sheet (resources/frames/layouts.txt).
constexpr SInt16 wide = 640 + 2 * oceanRipplePad;
const PixMapPlan kPixMapPlans[] = {
    {&backPMAP, 640, 480, 0, false},      {&scenePMAP, 640, 480, 0, true},
    {&heroPMAP, 640, 480, 0, false},      {&heroPMAP2, 320, 240, 0, false},
    {&overlayPMAP, 320, 240, 0, false},   {&forePMAP, 640, 480, 0, true},
    {&guiPMAP, 640, 480, 0, true},        {&savePMAP, 640, 480, 0, false},
    {&fxStuffPMAP, 640, 480, 0, false},   {&fxBuildPMAP, 640, 480, 0, false},
    {&build32PMAP, 640, 480, 32, false},  {&enemyPMAP, wide, 480, 0, true},
    {&otherPMAP, wide, 600, 0, true},     {&specPMAP, 640, 480, 0, true},
    {&masksPMAP, 640, 480, 8, false},     {&blackBMAP, 640, 440, 8, false},
    {&bossPMAP[0], 320, 240, 0, true},    {&bossPMAP[1], 320, 240, 0, true},
    {&scrollPMAP, 640, 64, 0, false},     {&backStripPMAP, 640, 320, 0, true},
    {&skyTempPMAP, 640, 480, 0, false},   {&alphaPMAP, 640, 480, 8, false},
    {&alpha2PMAP, 640, 480, 8, false},    {&shieldPMAP, 192, 56, 16, true},
    {&skyStuffPMAP, 640, 480, 16, true},  {&torchPMAP, 128, 72, 16, true},
    {&chopperPMAP, 320, 240, 0, false},   {&chopOverlayPMAP, 320, 240, 0, false},
    {&mazeStripPMAP, 640, 480, 0, false}, {&scalePMAP, 640, 480, 0, false},  // the smoothed free sprites' scratch
};

SInt32 TrigDegree(const SInt32* table, SInt32 degrees, bool sine)
{
    const SInt32 a = ((degrees % kTrigTableEntries) + kTrigTableEntries) % kTrigTableEntries;
    if (table) return table[a];
    const double radians = double(a) * M_PI / 180.0;
    return SInt32(std::lround((sine ? std::sin(radians) : std::cos(radians)) * 256.0));
}

}  // namespace

SInt32 Cos360(SInt32 degrees)
{
    return TrigDegree(cos360, degrees, false);
}
SInt32 Sin360(SInt32 degrees)
{
    return TrigDegree(sin360, degrees, true);
}

OSErr LoadTrigTable(SInt32** table, const unsigned char* name)
{
    const OSErr err = LoadTable_Long(table, kTrigTableType, name);
    if (err != mac::noErr) return err;
    const SInt32 entries = mac::GetPtrSize(reinterpret_cast<Ptr>(*table)) / SInt32(sizeof(SInt32));
    if (entries >= kTrigTableEntries) return mac::noErr;
    // Every reader of the table takes an angle of 0 to 359 as its index.
    Ptr block = reinterpret_cast<Ptr>(*table);
    DisposeData(&block);
    *table = nullptr;
    Str255 count;
    count[0] = 0;
    AddNumToString(entries, count);
    ParamText_(name, count, nullptr, nullptr);
    ErrorDialog("The table \"^0\" is damaged: it holds ^1 of its 360 entries."_p, "LoadTrigTable()"_p, 0, 1);
    return mac::resNotFound;
}

void LoadResources()
{
    LoadCTable(&mainCLUT, 128);
    chanRSRV[0] = 1;

    SndNewChannel2(&loopCHAN[0], 0, 0, nullptr);
    SndNewChannel2(&loopCHAN[1], 0, 0, nullptr);
    SndNewChannel2(&heroCHAN, 0, 0, nullptr);
    SndNewChannel2(&heroLoopCHAN, 0, 0, nullptr);

    LoadLookupTable16(&otherTABLE, "Trans 25%"_p);
    transTABLE = otherTABLE;
    LoadTrigTable(&COS, "COS Table"_p);
    LoadTrigTable(&SIN, "SIN Table"_p);
    LoadTrigTable(&cos360, "COS Table 360\xA1"_p);
    LoadTrigTable(&sin360, "SIN Table 360\xA1"_p);

    MakeNoHeroTable(&noheroTABLE);
    MakeHueTable(&swampTABLE, 12000, 35000, 40000);
    MakeShirtTable(&henchTABLE[0], 0x1800, 0x30C6, 0x4D8C);
    MakeShirtTable(&henchTABLE[1], 0x0842, 0x18C6, 0x294A);
    MakeShirtTable(&henchTABLE[2], grayRGBINDEX[12], grayRGBINDEX[8], grayRGBINDEX[2]);
    MakeShirtTable(&henchTABLE[3], 0x0CC0, 0x2586, 0x426C);
    MakeHueTable(&splatTABLE, 20000, 45000, 50000);
    MakeHueTable(&glowTABLE, 15000, 65535, 65535);
    MakeHueTable(&eggTable, 8000, 65535, 65535);

    const UInt16 key = APPL.gameDepth == 8 ? 0 : APPL.gameDepth == 16 ? 0x7FFF : 0xFFFF;
    for (UInt16& entry : maskTABLE) entry = key;
    for (int i : {1, 2, 32, 140, 141, 142, 255}) maskTABLE[i] = 0;
    maskLAYERS |= (1u << 2) | (1u << 3) | (1u << 4) | (1u << 6);

    PushFile();
    SwitchFile(&grafxFILE);
    struct {
        Ptr* table;
        const unsigned char* name;
    } const graphicsTables[] = {
        {&fireTABLE, "Fire"_p},         {&shieldTABLE, "Shield"_p}, {&purpleTABLE, "Armor"_p},
        {&laserTABLE, "Laser"_p},       {&stoneTABLE, "Stone"_p},   {&teleportTABLE, "Teleport"_p},
        {&dirtTABLE, "Dirt"_p},         {&medusaTABLE, "Snakes"_p}, {&mvguardTABLE, "MV Guards"_p},
        {&sepiaTABLE, "Sepia"_p},       {&grayscaleTABLE, "Grayscale"_p},
    };
    for (const auto& t : graphicsTables) LoadLookupTable16(t.table, t.name);
    PopFile();
    MakeHueTable(&slimeTABLE[0], 20000, 45000, 65535);
    MakeHueTable(&slimeTABLE[1], 30000, 25000, 65535);
    MakeHueTable(&bossEyeTABLE[0], 60000, 45000, 65535);
    MakeHueTable(&bossEyeTABLE[1], 57000, 25000, 65535);
    MakeHueTable(&waterTABLE, 43690, 25000, 65535);
    LoadLookupTable16(&bombMutantTABLE, "Bomb Mutant"_p);

    for (const PixMapPlan& p : kPixMapPlans) {
        const Rect r{0, 0, p.height, p.width};
        const SInt16 depth = p.depth ? p.depth : SInt16(APPL.gameDepth);
        if (p.alpha)
            CreatePixMap2(depth, p.pixMap, &r, 1, 1, 1);
        else
            CreatePixMap(depth, p.pixMap, &r, 1, 1, 1);
    }
    // The 8-bit scratch pixmaps: the alpha ones read as the grey ramp, the
    // piece masks in their hues (a missing table leaves the pixmap's own; the
    // data check makes sure the tables are there).
    // The shadow colours as this pixel format encodes them, for every room.
    LoadCTable(&shadowsCLUT, kShadowsClutID);
    BuildShadowTable(&shadTABLE, backPMAP, shadowsCLUT);
    TakeHomeColorTable(alphaPMAP, 129);
    TakeHomeColorTable(alpha2PMAP, 129);
    TakeHomeColorTable(masksPMAP, -128);

    struct {
        SInt16* number;
        const char* name;
    } const fonts[] = {
        {&castleFONT, "GH Dialog Font"},       {&chanceryFONT, "\xA5" "BlackChancery"},
        {&berlinFONT, "\xA5" "Berlin"},        {&hoboFONT, "\xA5" "Hobo"},
        {&newyorkFONT, "New York"},            {&appleChanceryFONT, "Apple Chancery"},
        {&blackmoorFONT, "Blackmoor LET"},
    };
    for (const auto& f : fonts) *f.number = GetFontNum(f.name);

    StartupStep("LoadSounds");
    LoadSounds();
    handCURS = mac::GetCCursor(129);
    SetCCursor2(handCURS, 1);

    StartupStep("LoadLayouts");
    SetupLayoutsFolder();
    LoadLayouts();
}

namespace {

// One effect of LoadSounds: its global and its path in the sounds folder,
// without the extension.
struct SoundPlan {
    SndCommand2* sound;
    const char* path;
};

const SoundPlan kSoundPlans[] = {
    {&stepSND[0], "Floors/Step Floor"}, {&stepSND[1], "Floors/Stair"}, {&stepSND[2], "Floors/Step Wood"},
    {&stepSND[3], "Floors/Step Slime"}, {&stepSND[4], "Floors/Step Dirt"}, {&crawlSND, "Floors/Crawl"},
    {&rungSND, "Floors/Rung"}, {&rockSND[0], "Floors/Hit Stone"}, {&rockSND[1], "Floors/Hit Wood"},
    {&oughSND, "Hero/Jump"}, {&whoopsSND, "Hero/Whoops"}, {&whoaSND[0], "Hero/Whoa 1"}, {&whoaSND[1], "Hero/Whoa 2"},
    {&deathSND[0], "Hero/Death 1"}, {&deathSND[1], "Hero/Death 2"}, {&dizzySND, "Hero/Dizzy"},
    {&shakeSND, "Hero/Shake"}, {&throwSND, "Hero/Throw"}, {&climbSND, "Hero/Climb"}, {&yeahSND, "Hero/Yeah"},
    {&yuckSND, "Hero/Yuck"}, {&groanSND, "Hero/Groan"}, {&tripSND, "Hero/Trip"}, {&yellSND, "Hero/Yell"},
    {&owSND, "Hero/Ow"}, {&healthSND, "Hero Extras/Low Health"},
    {&broomSND[0], "Enemies/Broom Hit"}, {&broomSND[1], "Enemies/Broom Multiply"}, {&hiteyeSND, "Enemies/Eye Hit"},
    {&podOpenSND, "Enemies/Pod Open"}, {&acidSND, "Enemies/Acid Hiss"},
    {&bigbirdSND, "Bosses/Big Bird"}, {&wizspellSND, "Bosses/Wizard Spell"}, {&dragonSND, "Bosses/Dragon"},
    {&gargoyleSND[0], "Bosses/Gargoyle"}, {&gargoyleSND[1], "Bosses/Gargoyle Flap"}, {&bansheeSND, "Bosses/Banshee"},
    {&warthogSND[0], "Bosses/Hog Run"}, {&warthogSND[1], "Bosses/Hog Snort"},
    {&tentacleSND[0], "Bosses/Tentacle Hit"}, {&tentacleSND[1], "Bosses/Tentacle Kill"},
    {&arrowSND, "Guards/Arrow"}, {&vibrateSND, "Guards/Arrow Stick"}, {&guardhitSND, "Guards/Guard Hit"},
    {&guardfallSND, "Guards/Guard Fall"}, {&blastSND, "Guards/Guard Blast"},
    {&whipSND[0], "Henchmen/Whip Swoop"}, {&whipSND[1], "Henchmen/Whip Snap"}, {&slavesSND, "Henchmen/Slave Yell"},
    {&hthrowSND, "Henchmen/Hench Throw"}, {&hgroanSND, "Henchmen/Hench Groan"}, {&hkillSND, "Henchmen/Hench Kill"},
    {&hlandSND, "Henchmen/Hench Land"},
    {&mosquitoSND, "Pests/Mosquito"}, {&snakeSND, "Pests/Snake"}, {&batSND[0], "Pests/Bat Flap"},
    {&batSND[1], "Pests/Bat Kill"}, {&ratSND[0], "Pests/Rat Squeak"}, {&ratSND[1], "Pests/Rat Kill"},
    {&birdSND[0], "Pests/Bird Call"}, {&birdSND[1], "Pests/Bird Dive"}, {&birdSND[2], "Pests/Bird Kill"},
    {&splatSND, "Pests/Splat"}, {&spiderSND[0], "Pests/Spider Run"}, {&spiderSND[1], "Pests/Spider Die"},
    {&spiderSND[2], "Pests/Spider Squeak"}, {&crowSND[0], "Pests/Crow Call"}, {&crowSND[1], "Pests/Crow Kill"},
    {&mutantSND[0], "Mutants/Nea Nea"}, {&mutantSND[1], "Mutants/Yow"}, {&chuteOpenSND, "Mutants/Chute Open"},
    {&ripSND, "Mutants/Rip"},
    {&elixirSND, "Items/Elixir"}, {&keySND, "Items/Key"}, {&fuzeSND, "Items/Fuze"}, {&bombSND, "Items/Bomb"},
    {&whistleSND, "Items/Whistle"}, {&goldSND, "Items/Gold"},
    {&switchSND, "Switches/Switch"}, {&chainSND, "Switches/Chain Pull"},
    {&barrierSND[0], "Switches/Barrier Fail"}, {&barrierSND[1], "Switches/Barrier Open"},
    {&plateSND[0], "Switches/Plate Down"}, {&plateSND[1], "Switches/Plate Up"}, {&winchSND, "Switches/Winch"},
    {&bucketSND[0], "Switches/Bucket 0"}, {&bucketSND[1], "Switches/Bucket 1"}, {&cogwheelSND, "Switches/Cogwheel"},
    {&doorSND[0], "Doors/Door Open"}, {&doorSND[1], "Doors/Door Close"}, {&slideSND[0], "Doors/Stone Slide 1"},
    {&slideSND[1], "Doors/Stone Slide 2"}, {&gateSND[0], "Doors/Gate Open"}, {&gateSND[1], "Doors/Gate Close"},
    {&handleSND, "Doors/Handle"}, {&bigdoorSND, "Doors/Big Door"}, {&spikewallSND, "Doors/Spike Wall"},
    {&creakSND, "Doors/Creak"},
    {&splashSND[0], "Water/Splash 0"}, {&splashSND[1], "Water/Splash 1"}, {&splashSND[2], "Water/Splash 2"},
    {&bloopSND, "Water/Bloop"}, {&waterHissSND, "Water/Water Hiss"},
    {&dbridgeSND[0], "Screens/DB Creak"}, {&weightSND, "Screens/DB Slam"},
    {&bouldSND, "Misc/Boulder"}, {&logrollSND, "Misc/Log Roll"}, {&spikesSND, "Misc/Spikes"},
    {&leavesSND, "Misc/Tree Crash"}, {&lightningSND, "Misc/Lightning"}, {&sparkSND, "Misc/Spark Pop"},
    {&electricSND, "Misc/Sparks"}, {&pummelSND, "Misc/Pummel"}, {&stalacSND, "Misc/Stalactite"},
    {&gustSND, "Misc/Wind Gust"}, {&laserSND, "Misc/Laser"}, {&drumSND, "Misc/Metal Tub"},
    {&fballSND, "Powers/Fireball"}, {&stoneballSND, "Powers/Stoneball"}, {&freezeSND, "Powers/Freeze"},
    {&chargeSND, "Powers/Stoneball Charge"}, {&fballgetSND, "Powers/Fireball Get"},
    {&shieldgetSND, "Powers/Shield Get"}, {&teleportSND[0], "Powers/Teleport"},
    {&teleportSND[1], "Powers/Teleport In"}, {&orbSND[0], "Powers/Orb Buzz"}, {&orbSND[1], "Powers/Orb Place"},
    {&weaponSND[0], "Weapons/Weapon Out"}, {&weaponSND[1], "Weapons/Weapon Away"}, {&swingSND, "Weapons/Swing"},
    {&weapgetSND, "Weapons/Weapon Get"}, {&weaphangSND, "Weapons/Weapon Hang"},
    {&weapdropSND[0], "Weapons/Weapon Drop"}, {&weapdropSND[1], "Weapons/Weapon Drop 2"},
    {&woodClunkSND[0], "Weapons/Wood Pickup"}, {&woodClunkSND[1], "Weapons/Wood Clunk"},
    {&woodClunkSND[2], "Weapons/Wood Put Away"},
    {&secretSND, "Secret"}, {&gameoverSND, "Game Over"},
    {&cricketSND[0], "Animals/Cricket"}, {&cricketSND[1], "Animals/Cricket 2"}, {&roosterSND, "Animals/Rooster"},
    {&owlSND, "Animals/Owl"},
    {&buckleSND[0], "Chopper/Buckle 0"}, {&buckleSND[1], "Chopper/Buckle 1"},
    {&chopperSND[0], "Chopper/Chopper Low"}, {&chopperSND[1], "Chopper/Chopper High"},
    {&checkpointSND, "Chopper/Checkpoint"}, {&chopperBreakSND, "Chopper/Chopper Break"},
    {&logSND, "Misc/Log Bump"}, {&dustSND, "Misc/Dust"}, {&flameSND, "Misc/Flame Up"}, {&dripSND, "Misc/Drip"},
    {&crumbleSND, "Misc/Wall Blast"}, {&crackingSND, "Misc/Cracking 2"}, {&mudSND, "Misc/Mud"},
    {&boardsSND, "Misc/Boards"},
    {&platformSND, "Traps/Platform Slide"},
    // Right here the blade's swoop is loaded from the whip's file (below).
    {&headSND, "Hero Extras/Head Bump"},
    {&tubeSND[0], "Misc/Tube Suck"}, {&tubeSND[1], "Misc/Tube Pop"},
    {&alertSND, "Interface/Alert"}, {&buttonSND, "Interface/Button"}, {&checkboxSND, "Interface/CheckBox"},
    {&keyboardSND, "Interface/Keyboard"}, {&toggleSND, "Interface/Toggle"}, {&pageSND, "Interface/Page"},
    {&bookSlideSND, "Interface/Book Slide"}, {&bookSND[0], "Interface/Book Open"},
    {&bookSND[1], "Interface/Book Close"}, {&toneSND, "Interface/Xylophone"}, {&pauseSND, "Interface/Pause"},
    {&steelBallSND, "Objects/Iron Ball"}, {&chandelierSND[0], "Objects/Chandelier"},
    {&chandelierSND[1], "Objects/Chandelier Shake"}, {&chandelierSND[2], "Objects/Chandelier Crash"},
    {&bottleSND[0], "Objects/Bottle Slide"}, {&bottleSND[1], "Objects/Bottle Break"},
    {&lifeSND, "Extra Life"}, {&bonusSND, "Bonus"}, {&armorSND[0], "Armor"}, {&armorSND[1], "Armor Use"},
    {&slotsSND[0], "Special/Slots"}, {&slotsSND[1], "Special/Slots Win"}, {&coinSND, "Special/Coin"},
    {&arcadeSND, "Special/Arcade"},
};

}  // namespace

const char* GameSoundPath(int i)
{
    return i >= 0 && i < int(sizeof kSoundPlans / sizeof kSoundPlans[0]) ? kSoundPlans[i].path : nullptr;
}

namespace {

// Loads "<path>.aiff" from the sounds folder: 0, or -43 when it is missing or
// damaged; `damaged` tells which (a file there that does not load).
OSErr LoadEffect(SndCommand2* sound, const char* path, bool* damaged)
{
    const std::string file = std::string(path) + ".aiff";
    *damaged = false;
    if (LoadSoundFile(sound, file.c_str(), 1) == mac::noErr) return mac::noErr;
    *damaged = SoundFileThere(file.c_str(), nullptr);
    return -43;
}

}  // namespace

void LoadSounds()
{
    LoadSound(&shieldSND, mac::FourCC("snd "), "Shield"_p, 0, 1);
    LoadEffects();
}

void LoadEffects()
{
    // Missing effects stay unloaded: playing them does nothing. Damaged ones
    // too, and the player is told of them once, all together.
    int loaded = 0, damaged = 0;
    std::string firstDamaged;
    auto load = [&](SndCommand2* sound, const char* path) {
        bool harmed = false;
        if (LoadEffect(sound, path, &harmed) == mac::noErr) ++loaded;
        if (harmed && damaged++ == 0) firstDamaged = std::string(path) + ".aiff";
    };
    for (const SoundPlan& plan : kSoundPlans) {
        load(plan.sound, plan.path);
        if (plan.sound == &platformSND) {
            LoadSoundFile(&bladeSND, "Henchmen/Whip Swoop.aiff", 2);
        }
        // The drawbridge's slam is the falling weight's sound (its damage
        // is counted with the weight's).
        bool again = false;
        if (plan.sound == &weightSND) LoadEffect(&dbridgeSND[1], plan.path, &again);
    }
    ReportDamagedSounds(firstDamaged.c_str(), damaged);
    // How many effects came, for the start-up trace.
    if (startupTRACE) startupTRACE((std::to_string(loaded) + " effects loaded").c_str());
}

OSErr LoadGHSound(SndCommand2* sound, const char* path)
{
    // The path is relative to the sounds folder.
    bool damaged = false;
    const OSErr err = LoadEffect(sound, path, &damaged);
    if (damaged) ReportDamagedSounds((std::string(path) + ".aiff").c_str(), 1);
    return err;
}

SInt16 castleFONT = 0, chanceryFONT = 0, berlinFONT = 0, hoboFONT = 0, newyorkFONT = 0, appleChanceryFONT = 0,
       blackmoorFONT = 0;

SInt16 GetFontNum(const char* name)
{
    if (!name) return 0;
    Str255 pascal;
    CToPStr(name, pascal);
    SInt16 number = 0;
    mac::GetFNum(pascal, &number);
    return number;
}

void PlaySound_GH3(SndCommand2* sound, MixerChannel* voice, const Rect* r, SInt16 volume, UInt8 note, SInt16,
                   SInt16)
{
    if (!r) return;
    SInt16 x = SInt16((r->left + r->right) / 2);
    if (gamePLAY && heroFILE.videoFlipH) x = SInt16(640 - x);
    const SInt16 y = SInt16((r->top + r->bottom) / 2);
    PlayLocationSound(sound, voice, x, y, volume, note);
}

void PlayLevelSound_GH3_(Level* level, SndCommand2* sound, MixerChannel* voice, const Rect* r, SInt16 volume,
                         UInt8 note, SInt16 a, SInt16 b)
{
    if (!level || !r) return;
    Rect onScreen = *r;
    MapLevelRect(level, &onScreen);
    PlaySound_GH3(sound, voice, &onScreen, volume, note, a, b);
}

void PlayLevelSound_GH3(SndCommand2* sound, MixerChannel* voice, const Rect* r, SInt16 volume, UInt8 note,
                        SInt16 a, SInt16 b)
{
    PlayLevelSound_GH3_(APPL.level, sound, voice, r, volume, note, a, b);
}

const char* const kGameLayoutNames[] = {
    "Brewery Henchman", "Chopper Pack",  "Dragon",        "Drawbridge",       "Enemies",
    "Hero Animations",  "Hero Animations 2", "Hero Animations Main", "Hero Shield", "Other Stuff",
    "Rock Henchman",    "Shovel Henchman", "Skull Jaw",   "Sky Stuff",        "Special Stuff",
    "Torches",          "Giant Tree",    "Tentacle",      "Wizard",           "Witch",
    "Status Bar",       "Buttons",       "Hero Config",   "Morvask",          "Morvask's Throne",
    "Aldous",           "End Ship",      "Space",         "Fireplace",
};
const int kGameLayoutCount = int(sizeof kGameLayoutNames / sizeof kGameLayoutNames[0]);

void SetupLayoutsFolder()
{
    if (!layoutsFoldURL[0]) return;
    // Beside the program first, then the install's data folder.
    bool inResources = false;
    if (FindDataItem(&layoutsFOLD, "Layouts"_p, kAnyType, kAnyType, 2, &inResources) != mac::noErr)
        AlertDialog("Couldn't find the Layouts folder."_p, "SetupLayoutsFolder()"_p, "OK"_p);
    else
        TraceWhere("Layouts", inResources);
}

void LoadLayouts()
{
    // The sheet each layout draws from, where it is not the layout's own.
    mac::PixMapHandle* const sheets[] = {
        nullptr, nullptr,      nullptr,   nullptr,    &enemyPMAP,  &heroPMAP,     &heroPMAP2,   nullptr,
        nullptr, &otherPMAP,   nullptr,   nullptr,    nullptr,     &skyStuffPMAP, &specPMAP,    nullptr,
        &forePMAP, nullptr,    nullptr,   nullptr,    nullptr,     nullptr,       nullptr,      &morvaskPMAP,
        nullptr, &aldousPMAP,  &otherPMAP, &forePMAP, nullptr,
    };
    static_assert(sizeof sheets / sizeof sheets[0] == sizeof kGameLayoutNames / sizeof kGameLayoutNames[0]);
    for (int i = 0; i < kGameLayoutCount; ++i) {
        Str255 name;
        CToPStr(kGameLayoutNames[i], name);
        LoadLayout(name, sheets[i] ? *sheets[i] : nullptr);
    }
}

void DisposeResources()
{
    for (const PixMapPlan& p : kPixMapPlans) DestroyPixMap(p.pixMap);
    DestroyPixMap(&statusPMAP);
    DestroyPixMap(&mvthronePMAP);
    for (Ptr* table :
         {&otherTABLE,      &noheroTABLE,     &swampTABLE,      &splatTABLE,    &glowTABLE,     &eggTable,
          &bombMutantTABLE, &henchTABLE[0],   &henchTABLE[1],   &henchTABLE[2], &henchTABLE[3], &slimeTABLE[0],
          &slimeTABLE[1],   &bossEyeTABLE[0], &bossEyeTABLE[1], &fireTABLE,     &shieldTABLE,   &purpleTABLE,
          &laserTABLE,      &stoneTABLE,      &teleportTABLE,   &dirtTABLE,     &medusaTABLE,   &mvguardTABLE,
          &sepiaTABLE,      &grayscaleTABLE,  &waterTABLE,      &shadTABLE})
        DisposeLookupTable(table);
    transTABLE = nullptr;
    // The colour tables are copies of their resources, which the resource
    // file keeps loaded until they are released.
    for (mac::RgnHandle* rgn : {&viewRGN, &viewWaterRGN, &mainRGN}) {
        if (*rgn) mac::DisposeRgn(*rgn);
        *rgn = nullptr;
    }
    for (SInt16 id : {SInt16(128), SInt16(129), SInt16(-128), kShadowsClutID})
        if (Handle clut = mac::GetResource(mac::FourCC("clut"), id)) mac::ReleaseResource(clut);
    if (shadowsCLUT) mac::DisposeCTable(shadowsCLUT);
    shadowsCLUT = nullptr;
    // Disposing of the hand puts SDL's default cursor in its place.
    if (handCURS && currentCURS == handCURS) currentCURS = nullptr;
    mac::DisposeCCursor(handCURS);
    handCURS = nullptr;
}

void LockLocalPixMaps() {}
void UnlockLocalPixMaps() {}
