// Program start-up and shut-down, the quit request and the loop sounds.
#include "game/shell/Startup.h"

#include <algorithm>

#include "engine/core/Appl.h"
#include "engine/app/Demo.h"
#include "engine/gfx/ColorTables.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/Gamma.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Menus.h"
#include "engine/gfx/PixelTools.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "engine/core/TextUtils.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameHooks.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/FrameList.h"
#include "game/shell/InputHooks.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/KeyNames.h"
#include "game/shell/TestRun.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/Ripple.h"
#include "game/rooms/ShadowTable.h"
#include "platform/Padwright.h"

UInt8 applQUIT = 0;
UInt8 testRunMODE = 0;
Str63 testRunLevelNAME;
Str63 startRoomNAME;
UInt8 mainScreenMode = 0;
mac::IBNibRef mainNIB = nullptr;
void (*startupTRACE)(const char* step) = nullptr;

void QuitApplication()
{
    if (!applQUIT) applQUIT = 1;
}

void StartLoopSound(SndCommand2* sound, MixerChannel* voice, SInt16 x)
{
    // A sound that failed to load is skipped quietly, as LoadSounds promises.
    if (!sound || !voice || !sound->sampleHandle || !*sound->sampleHandle) return;
    sound->TempLock();
    const SInt16 y = SInt16((mainRECT.top + mainRECT.bottom) / 2 / 2);
    Rect where{SInt16(y - 4), SInt16(x - 4), SInt16(y + 4), SInt16(x + 4)};
    PlaySound_Stereo(sound, voice, &where, 255, 60, 0, 0);
    // A sound with a loop repeats between its loop points, any other from
    // its start.
    if (voice->loopEnd > voice->loopStart)
        voice->sustainLoop = 1;
    else
        voice->repeatAll = 1;
}

void StopLoopChannel(MixerChannel* voice)
{
    if (!voice) return;
    QuietChannel(voice);
    voice->repeatAll = 0;
}

namespace {

// The hero takes the first frame of a run action, his rect the frame's size
// about its horizontal centre with its bottom kept.
void StartRun(Hero& hero, SInt16 action)
{
    StartAction(hero, action);
    if (const Frame* frame = hero.CurrentFrame()) {
        const SInt16 width = SInt16(frame->frameRect.right - frame->frameRect.left);
        const SInt16 height = SInt16(frame->frameRect.bottom - frame->frameRect.top);
        const SInt16 centre = SInt16((hero.rect.left + hero.rect.right) / 2);
        hero.rect.left = SInt16(centre - width / 2);
        hero.rect.right = SInt16(hero.rect.left + width);
        hero.rect.top = SInt16(hero.rect.bottom - height);
    }
    hero.fadeLevel = 32;
    hero.stepVolume = 255;
}

}  // namespace

void EnterCastle()
{
    Hero& hero = HERO;
    StartRun(hero, runenterFRAME_ID);
    hero.facing = -1;
    hero.animDir = 1;
    hero.entryChoice = 1;
    hero.counter = 0;
    hero.centreX8 = ((hero.rect.left + hero.rect.right) / 2 + 4) * 256;
    hero.centreY8 = ((hero.rect.top + hero.rect.bottom) / 2) * 256;
    hero.scalePct = 100;
    mainScreenMode = 1;
}

void EnterTraining()
{
    Hero& hero = HERO;
    StartRun(hero, runFRAME_ID);
    hero.flipH = 1;
    hero.facing = -1;
    hero.entryChoice = 2;
    mainScreenMode = 2;
}

SInt16 InitPadwright()
{
    mac::PadWBundleRef bundle = mac::PadWCreateBundle();
    if (!bundle) return -1;
    struct Import {
        void** slot;
        const char* name;
    } const imports[] = {
        {reinterpret_cast<void**>(&PadWStartup), "PadWStartup"},
        {reinterpret_cast<void**>(&PadWConfigure), "PadWConfigure"},
        {reinterpret_cast<void**>(&PadWInit), "PadWInit"},
        {reinterpret_cast<void**>(&PadWElementList_Flush), "PadWElementList_Flush"},
        {reinterpret_cast<void**>(&PadWElement_GetComplexState), "PadWElement_GetComplexState"},
        {reinterpret_cast<void**>(&PadWElementList_GetNextEvent), "PadWElementList_GetNextEvent"},
    };
    for (const Import& i : imports) {
        *i.slot = mac::PadWFunctionByName(bundle, i.name);
        if (!*i.slot) {
            Str255 name;
            CToPStr(i.name, name);
            ErrorDialog("ImportFunction() failed:"_p, name, 0, 1);
            return -1;
        }
    }
    PadWStartup(bundle);
    ispREADY = 1;
    ispTRIED = 1;
    return 0;
}

mac::CTabHandle grayClut = nullptr;

namespace {

// grayClut anew: the screen's start-up colour table with every entry grey at
// half its brightness. False without a start-up table.
bool BuildGrayClut()
{
    mac::CTabHandle original = GetOrigCTable();
    if (!original || !*original) return false;
    if (grayClut) mac::DisposeCTable(grayClut);
    grayClut = nullptr;
    NewCTable(&grayClut);
    if (!grayClut) return false;
    CopyCTable(original, grayClut);
    const int entries = std::min<int>((*grayClut)->ctSize + 1, 256);
    for (int i = 0; i < entries; ++i) {
        mac::RGBColor& rgb = (*grayClut)->ctTable[i].rgb;
        mac::HSVColor hsv{};
        RGBToHSV(&rgb, &hsv);
        hsv.hue = 0;
        hsv.saturation = 0;
        hsv.value = UInt16(hsv.value / 2);
        HSVToRGB(&hsv, &rgb);
    }
    return true;
}

// Whether the main screen shows 8-bit indexed colour (faded through its
// colour table rather than its gamma).
bool MainScreenIndexed()
{
    mac::GDHandle device = mac::GetMainDevice();
    return device && *device && (*device)->gdPMap && *(*device)->gdPMap && (**(*device)->gdPMap).pixelSize == 8;
}

constexpr mac::RGBColor kBlackRGB{0, 0, 0};

}  // namespace

void VideoFadeOut()
{
    if (mac::CursorIsVisible()) mac::HideCursor();
    BuildGrayClut();
    if (MainScreenIndexed() && grayClut) {
        FadeScreenTable(grayClut, 50, nullptr);
        FadeScreenColor(&kBlackRGB, 50, nullptr);
    } else {
        FadeGammaColor(&kBlackRGB, 50, nullptr);
    }
}

void VideoFadeIn()
{
    if (!BuildGrayClut()) return;
    if (MainScreenIndexed()) {
        SetScreenColor(&kBlackRGB, nullptr);
        FadeScreenTable(grayClut, 50, nullptr);
        FadeScreenTable(GetOrigCTable(), 50, nullptr);
    } else {
        SetGammaColor(&kBlackRGB, nullptr);
        FadeGammaTable(GetOrigGTable(), 50, nullptr);
    }
}

void RestoreGamma() { SetGammaTable(GetOrigGTable(), nullptr); }

void RealignBuildPixMap()
{
    mainLEVEL.SetDestPmap(buildPMAP);
    SetHeroListPixMap(buildPMAP);
}

SInt16 AppendMenuItem(mac::MenuRef menu, const unsigned char* text)
{
    if (!menu) return 0;
    const SInt16 after = SInt16(mac::CountMenuItems(menu));
    mac::InsertMenuItem(menu, text, mac::MenuItemIndex(after));
    return SInt16(after + 1);
}

void InitEditMenu()
{
    if (mac::GetMenuHandle(130)) return;
    mac::MenuRef edit = mac::NewMenu(130, "Edit"_p);
    if (!edit) return;
    AppendMenuItem(edit, "Undo/Z("_p);
    AppendMenuItem(edit, "-"_p);
    AppendMenuItem(edit, "Cut/X"_p);
    AppendMenuItem(edit, "Copy/C"_p);
    AppendMenuItem(edit, "Paste/V"_p);
    AppendMenuItem(edit, "Clear"_p);
    mac::InsertMenu(edit, 0);
}

void InitLocalMenus()
{
    // The menu bar may be built again (a display switch): the menus stay.
    if (mac::GetMenuHandle(129)) return;
    // "\xC9" is the ellipsis in the menus' character set.
    mac::MenuRef file = mac::NewMenu(129, "File"_p);
    if (file) {
        AppendMenuItem(file, "New Hero\xC9/N"_p);
        AppendMenuItem(file, "Hero Prefs\xC9/I"_p);
        const SInt16 remove = AppendMenuItem(file, "Delete Hero\xC9"_p);
        mac::SetItemCmd(file, mac::MenuItemIndex(remove), 8);  // Command-Delete
        mac::InsertMenu(file, 0);
    }
    InitEditMenu();
    InsertWindowMenu(131);
}

void UpdateLocalMenus() {}

namespace {

// The player's "Enhanced FPS" and "Sprite Shadows" as they were when the last
// recording or playback started; kept while it runs, and applied while a
// playback's own values are in force.
struct PlayerDemoPrefs {
    UInt8 enhancedFPS = 0, spriteShadows = 0;
    bool started = false, kept = false, applied = false;
};
PlayerDemoPrefs playerPREFS;

void SetDemoPrefs(UInt8 enhancedFPS, UInt8 spriteShadows)
{
    if (PREFS.enhancedFPS != enhancedFPS) {
        // The new pacing starts afresh: the next frame does not begin half-way
        // through the old one's pair of frames, nor catches up on its ticks.
        PREFS.enhancedFPS = enhancedFPS;
        fpsInterpolate = 0;
        ResetFPSTimer();
    }
    PREFS.spriteShadows = spriteShadows;
}

}  // namespace

void SaveDemoPrefs()
{
    // A playback whose values are still in force (it was never stopped)
    // keeps the player's values it noted.
    if (!playerPREFS.applied) {
        playerPREFS.enhancedFPS = PREFS.enhancedFPS;
        playerPREFS.spriteShadows = PREFS.spriteShadows;
    }
    playerPREFS.started = playerPREFS.kept = true;
}

void ApplyDemoPrefs(const DemoInfo& info)
{
    if (!playerPREFS.kept || mainDEMO.GetState() != Demo::kPlaying) return;
    SetDemoPrefs(info.hasEnhancedFPS ? UInt8(info.enhancedFPS ? 1 : 0) : playerPREFS.enhancedFPS,
                 info.hasSpriteShadows ? UInt8(info.spriteShadows ? 1 : 0) : playerPREFS.spriteShadows);
    playerPREFS.applied = true;
}

void RestoreDemoPrefs()
{
    if (!playerPREFS.kept) return;
    if (playerPREFS.applied) SetDemoPrefs(playerPREFS.enhancedFPS, playerPREFS.spriteShadows);
    playerPREFS.kept = playerPREFS.applied = false;
}

void DemoStartPrefs(UInt8* enhancedFPS, UInt8* spriteShadows)
{
    const bool noted = playerPREFS.started;
    if (enhancedFPS) *enhancedFPS = noted ? playerPREFS.enhancedFPS : PREFS.enhancedFPS;
    if (spriteShadows) *spriteShadows = noted ? playerPREFS.spriteShadows : PREFS.spriteShadows;
}

void SavePlayerPrefs()
{
    if (!playerPREFS.applied) {
        SaveCustomPrefs();
        return;
    }
    const UInt8 enhancedFPS = PREFS.enhancedFPS, spriteShadows = PREFS.spriteShadows;
    PREFS.enhancedFPS = playerPREFS.enhancedFPS;
    PREFS.spriteShadows = playerPREFS.spriteShadows;
    SaveCustomPrefs();
    PREFS.enhancedFPS = enhancedFPS;
    PREFS.spriteShadows = spriteShadows;
}

void FillApplicationRecord()
{
    APPL.SetName("Gloamhold 3"_p, "GH3"_p);
    APPL.SetCreatorCode(kGameCreator);
    APPL.bundleResources = 1;
    APPL.gameWindow = 1;
    APPL.gameDepth = 16;
    APPL.auxDepth = 16;
    APPL.demoBufferSize = 100000;
    APPL.level = &mainLEVEL;
    APPL.backPMap = &backPMAP;
    APPL.heroPMap = &heroPMAP;
    APPL.forePMap = &forePMAP;
    APPL.initLocalMenus = InitLocalMenus;
    APPL.updateLocalMenus = UpdateLocalMenus;
    APPL.initLocalAppleEvents = InitLocalAppleEvents;
    APPL.aeOpenFile = AE_OpenFile;
    APPL.customEvents = CustomEvents;
    APPL.aboutDialog = AboutDialog;
    APPL.newCustomPrefs = NewCustomPrefs;
    APPL.loadCustomPrefs = LoadCustomPrefs;
    APPL.saveCustomPrefs = SavePlayerPrefs;
    APPL.customPrefsKey = GamePrefsKey;
    APPL.prefsDialog = PrefsDialog;
    APPL.videoFadeIn = VideoFadeIn;
    APPL.videoFadeOut = VideoFadeOut;
    APPL.lockLocalPixMaps = LockLocalPixMaps;
    APPL.unlockLocalPixMaps = UnlockLocalPixMaps;
    APPL.realignBuildPixMap = RealignBuildPixMap;
    APPL.saveDemoPrefs = SaveDemoPrefs;
    APPL.restoreDemoPrefs = RestoreDemoPrefs;
    APPL.saveDemo = SaveDemo;
    APPL.calcCustomPieceProp = CalcCustomPieceProp;
    APPL.hasGamePrefs = 1;
    InstallInputHooks();
    InstallRippleHooks();
}

void PrepareRoomObject(Ptr henchTables[2])
{
    mainLEVEL.firstLayer = 4;
    mainLEVEL.SetActionHV(64, 64);
    mainLEVEL.transparentBack = 1;
    mainLEVEL.AddAssemblyPieceSet("Basic Assembly"_p);
    NewLookupTable(&_HENCH[1].lookup);
    NewLookupTable(&_HENCH[0].lookup);
    henchTables[1] = _HENCH[1].lookup;
    henchTables[0] = _HENCH[0].lookup;
    for (int i = 0; i < 10; ++i) mainLEVEL.NewPixMap(640, 480, 1);
    // The sky's four pictures are drawn into pixmaps of their own, each with
    // an alpha pixmap the sky map keeps beside it, as it keeps the scene's.
    SkyMap& sky = mainLEVEL.sky;
    const Rect screen{0, 0, 480, 640};
    for (int i = 0; i < SkyMap::kPictures; ++i) {
        CreatePixMap2(16, &sky.skyPmap[i], &screen, 1, 1, 1);
        sky.skyAlphaPmap[i] = sky.skyPmap[i] ? GetPixMapAlpha(sky.skyPmap[i]) : nullptr;
    }
    sky.sceneAlphaPmap = scenePMAP ? GetPixMapAlpha(scenePMAP) : nullptr;
}

void ReleaseRoomObject(Ptr henchTables[2])
{
    for (UInt32 i = 0; i < 2; ++i) {
        if (!henchTables[i]) continue;
        if (i < _HENCH.Size() && _HENCH[i].lookup == henchTables[i]) _HENCH[i].lookup = nullptr;
        DisposeLookupTable(&henchTables[i]);
    }
    // The room's pool pixmaps, without the room's own listing alerts.
    while (mac::PixMapHandle p = mainLEVEL.pixmapList.FirstItem()) {
        if (!mainLEVEL.pixmapList.RemoveItem(p)) break;
        DestroyPixMap(&p);
    }
    SkyMap& sky = mainLEVEL.sky;
    for (int i = 0; i < SkyMap::kPictures; ++i) {
        DestroyPixMap(&sky.skyPmap[i]);
        sky.skyAlphaPmap[i] = nullptr;
    }
    sky.sceneAlphaPmap = nullptr;
    // The fireplace's picture, made by the first room that has one.
    FPLACE.alphaPixMap = nullptr;
    DestroyPixMap(&tempPMAP);
    DisposeResources();
}
