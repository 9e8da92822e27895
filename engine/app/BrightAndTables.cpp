#include "engine/app/BrightAndTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Appl.h"
#include "engine/gfx/ColorTables.h"
#include "engine/core/Clocks.h"
#include "engine/core/Alerts.h"
#include "engine/app/Displays.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/Menus.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "engine/gfx/Sprites.h"
#include "engine/core/Version.h"
#include "platform/Memory.h"
#include "platform/Menus.h"
#include "platform/Time.h"
#include "platform/Windows.h"

SInt8 mainBRIGHT = kBrightNormal;
mac::CTabHandle brightCLUT[kBrightLevels];
GammaHandle brightGAMMA[kBrightLevels];
Ptr brightTABLE[kBrightLevels];
Ptr colorRCRD = nullptr;
mac::PaletteHandle mainPLTT = nullptr;
SInt32 clutSEED = 0;
mac::CTabHandle oldAnimCLUT[kAnimTables];
GammaHandle changeScreenGamma = nullptr;
UInt8 bs_menuBarVis = 0;

namespace {

const mac::RGBColor kBlack{0, 0, 0};
constexpr SInt32 kColorRequestBytes = 514;

// Which display path the level routines take.
enum class BrightPath { kNone, kClut, kGamma };

// The main device's depth; a device without a pixmap is the true-colour
// screen.
short MainDepth()
{
    short depth = GetMonitorMode(nullptr, nullptr, nullptr);
    return depth ? depth : 32;
}

BrightPath DisplayPath()
{
    if (!IsFullScreen() && !OSXMode()) return BrightPath::kNone;
    return MainDepth() < 9 ? BrightPath::kClut : BrightPath::kGamma;
}

bool ValidLevel(SInt32 level) { return level >= 0 && level < kBrightLevels; }

void RedrawMenuBar()
{
    if (mac::IsMenuBarVisible()) mac::DrawMenuBar();
}

// Shows the level's table on the path; levels outside 0..48 show nothing.
void ShowLevel(BrightPath path, SInt32 level)
{
    if (!ValidLevel(level)) return;
    if (path == BrightPath::kClut)
        SetScreenTable(brightCLUT[level], nullptr);
    else if (path == BrightPath::kGamma)
        SetGammaTable(brightGAMMA[level], nullptr);
}

void Pause() { mac::Delay(2, nullptr); }

mac::PixMapHandle MainWindowPixMap() { return mainWIND ? mac::GetPortPixMap(mac::GetWindowPort(mainWIND)) : nullptr; }

// A new table for a level: a copy of the current animation table (-1), of the
// start-up table (-2, when allowed) or the 'clut' resource.
mac::CTabHandle LevelTable(SInt16 id, bool startupAllowed)
{
    mac::CTabHandle t = nullptr;
    if (id == kCurrentClutID || (startupAllowed && id == kStartupClutID)) {
        mac::CTabHandle source = id == kCurrentClutID ? (InitAnimCLUTs(), oldAnimCLUT[0]) : GetOrigCTable();
        if (!source) return nullptr;
        NewCTable(&t);
        if (t) CopyCTable(source, t);
    } else {
        LoadCTable(&t, id);
    }
    return t;
}

void ReleaseLevelTable(SInt32 level)
{
    if (brightCLUT[level]) mac::DisposeCTable(brightCLUT[level]);
    brightCLUT[level] = nullptr;
}

// Lookup tables of the levels first..last: entry i = the current device's
// index of the level's colour i.
void BuildLevelLookups(SInt32 first, SInt32 last)
{
    for (SInt32 level = first; level <= last; ++level) {
        NewLookupTable(&brightTABLE[level]);
        Ptr table = brightTABLE[level];
        mac::CTabHandle clut = brightCLUT[level];
        if (!table || !clut) continue;
        const SInt32 n = std::min<SInt32>(SInt32((*clut)->ctSize) + 1, 256);
        for (SInt32 i = 0; i < n; ++i) {
            SInt32 index = mac::Color2Index(&(*clut)->ctTable[i].rgb);
            if (APPL.gameDepth == 8)
                reinterpret_cast<UInt8*>(table)[i] = UInt8(index);
            else
                reinterpret_cast<UInt16*>(table)[i] = UInt16(index);
        }
    }
}

template <typename Change>
void ChangeComponents(mac::CTabHandle t, Change change)
{
    const SInt32 n = SInt32((*t)->ctSize) + 1;
    for (SInt32 i = 0; i < n; ++i) {
        mac::RGBColor& c = (*t)->ctTable[i].rgb;
        c.red = change(c.red);
        c.green = change(c.green);
        c.blue = change(c.blue);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Animation tables

void InitAnimCLUTs()
{
    for (mac::CTabHandle& t : oldAnimCLUT) {
        if (t) continue;
        NewCTable(&t);
        if (t && mainCLUT) CopyCTable(mainCLUT, t);
    }
}

void DisposeAnimCLUTs()
{
    for (mac::CTabHandle& t : oldAnimCLUT) {
        if (t) mac::DisposeCTable(t);
        t = nullptr;
    }
}

void PrepAnimation()
{
    colorRCRD = mac::NewPtrClear(kColorRequestBytes);
    if (colorRCRD) {
        UInt16* words = reinterpret_cast<UInt16*>(colorRCRD);
        words[0] = 255;
        for (UInt16 i = 0; i < 256; ++i) words[1 + i] = i;
    }
    InitFading();
}

void StopAnimation()
{
    if (colorRCRD) {
        mac::DisposePtr(colorRCRD);
        if (mac::MemError() != mac::noErr)
            ErrorDialog("DisposePtr():  Couldn't dispose the pointer!  File:  HV_Bright&Tables"_p, ""_p, 0, 1);
        colorRCRD = nullptr;
    }
    DisposeFading();
}

// ---------------------------------------------------------------------------
// Levels

void SetBright(SInt8 level)
{
    mainBRIGHT = level;
    BrightPath path = DisplayPath();
    if (path == BrightPath::kNone) return;
    ShowLevel(path, level);
    Pause();
    if (path == BrightPath::kClut) RedrawMenuBar();
}

void SetFastBright(SInt8 level)
{
    mainBRIGHT = level;
    BrightPath path = DisplayPath();
    if (path == BrightPath::kNone) return;
    ShowLevel(path, level);
    if (path == BrightPath::kClut) RedrawMenuBar();
}

void MinBright()
{
    mainBRIGHT = kBrightBlack;
    BrightPath path = DisplayPath();
    if (path == BrightPath::kNone) return;
    if (path == BrightPath::kClut)
        SetScreenColor(&kBlack, nullptr);
    else
        SetGammaColor(&kBlack, nullptr);
    Pause();
}

void NormBright()
{
    mainBRIGHT = kBrightNormal;
    BrightPath path = DisplayPath();
    if (path == BrightPath::kNone) return;
    if (path == BrightPath::kClut)
        SetScreenTable(mainCLUT, nullptr);
    else
        SetGammaTable(brightGAMMA[kBrightNormal], nullptr);
    Pause();
    if (path == BrightPath::kClut) RedrawMenuBar();
}

void MaxBright()
{
    mainBRIGHT = kBrightWhite;
    BrightPath path = DisplayPath();
    if (path == BrightPath::kNone) return;
    ShowLevel(path, kBrightWhite);
    Pause();
}

void FadeIn()
{
    mainBRIGHT = kBrightNormal;
    BrightPath path = DisplayPath();
    if (path == BrightPath::kNone) return;
    if (path == BrightPath::kClut) {
        FadeScreenTable(mainCLUT, 24, nullptr);
        RedrawMenuBar();
    } else {
        FadeGammaTable(brightGAMMA[kBrightNormal], 24, nullptr);
    }
}

void FadeOut()
{
    mainBRIGHT = kBrightBlack;
    BrightPath path = DisplayPath();
    if (path == BrightPath::kNone) return;
    if (path == BrightPath::kClut)
        FadeScreenColor(&kBlack, 24, nullptr);
    else
        FadeGammaColor(&kBlack, 24, nullptr);
}

namespace {

// Shows the levels from..to one a tick; the level ends at `to`.
void StepLevels(SInt32 from, SInt32 to)
{
    mainBRIGHT = SInt8(to);
    if (DisplayPath() == BrightPath::kNone) return;
    const SInt32 step = from < to ? 1 : -1;
    for (SInt32 level = from;; level += step) {
        StartTicks();
        mainBRIGHT = SInt8(level);
        ShowLevel(DisplayPath(), level);
        WaitTicks(1);
        if (level == to) break;
    }
}

}  // namespace

void WhiteIn() { StepLevels(kBrightWhite, kBrightNormal); }
void WhiteOut() { StepLevels(kBrightNormal, kBrightWhite); }

void Brighter()
{
    if (mainBRIGHT >= kBrightWhite) return;
    ++mainBRIGHT;
    BrightPath path = DisplayPath();
    if (path != BrightPath::kNone) ShowLevel(path, mainBRIGHT);
}

void Darker()
{
    if (mainBRIGHT <= kBrightBlack) return;
    --mainBRIGHT;
    BrightPath path = DisplayPath();
    if (path != BrightPath::kNone) ShowLevel(path, mainBRIGHT);
}

// ---------------------------------------------------------------------------
// Building the level tables

void BuildBrightGammas(GammaHandle base)
{
    if (!gammaFadingINITED) return;
    for (GammaHandle& t : brightGAMMA) {
        DisposeGTable(&t);
        if (NewGTable(&t) != mac::noErr || !t) {
            ErrorDialog(kMemoryErrorMessage, "build bright gamma tables"_p, 0, 1);
            return;
        }
    }
    CopyGTable(base ? base : (curResGAMMA ? curResGAMMA : GetOrigGTable()), brightGAMMA[kBrightNormal]);
    const float* b = (*brightGAMMA[kBrightNormal])->red;  // the 768 entries in a row
    constexpr SInt32 kFloats = 3 * kGammaEntries;

    std::fill_n((*brightGAMMA[kBrightBlack])->red, kFloats, 0.0f);
    std::fill_n((*brightGAMMA[kBrightWhite])->red, kFloats, 1.0f);
    for (SInt32 level = 1; level < kBrightNormal; ++level) {
        float* t = (*brightGAMMA[level])->red;
        for (SInt32 i = 0; i < kFloats; ++i) t[i] = b[i] * float(level) / 24.0f;
    }
    for (SInt32 level = kBrightNormal + 1; level < kBrightWhite; ++level) {
        float* t = (*brightGAMMA[level])->red;
        for (SInt32 i = 0; i < kFloats; ++i) t[i] = 1.0f + (1.0f - b[i]) * (48.0f - float(level)) / -24.0f;
    }
}

void BuildDarkFader(SInt16 id)
{
    for (SInt32 level = kBrightBlack; level <= kBrightNormal; ++level) {
        ReleaseLevelTable(level);
        brightCLUT[level] = LevelTable(id, true);
        if (!brightCLUT[level]) {
            ErrorDialog(kMemoryErrorMessage, "BuildDarkFader()"_p, 0, 1);
            return;
        }
    }
    ChangeComponents(brightCLUT[kBrightBlack], [](UInt16) { return UInt16(0); });
    for (SInt32 level = 1; level <= kBrightNormal; ++level)
        ChangeComponents(brightCLUT[level],
                         [level](UInt16 c) { return UInt16(SInt32(c) - ((24 - level) * SInt32(c)) / 24); });
    if (id == kStartupClutID) return;

    mac::PixMapHandle pm = MainWindowPixMap();
    DisableEntries(pm, 1);
    BuildLevelLookups(kBrightBlack, kBrightNormal);
    ResetPmapClut(pm);
    EnableEntries(pm);
}

void BuildBrightCluts(SInt16 id)
{
    if (APPL.gameWindow && APPL.gameDepth > 8) return;
    PushPort();
    if (APPL.gameWindow && buildPMAP) SetPort_PixMap(buildPMAP, nullptr);

    BuildDarkFader(id);
    for (SInt32 level = kBrightNormal + 1; level <= kBrightWhite; ++level) {
        ReleaseLevelTable(level);
        brightCLUT[level] = LevelTable(id, false);
        if (!brightCLUT[level]) {
            ErrorDialog(kMemoryErrorMessage, "build bright cluts"_p, 0, 1);
            PopPort();
            return;
        }
    }
    for (SInt32 level = kBrightNormal + 1; level < kBrightWhite; ++level)
        ChangeComponents(brightCLUT[level], [level](UInt16 c) {
            return UInt16(SInt32(c) + ((level - 24) * (65536 - SInt32(c))) / 24);
        });
    ChangeComponents(brightCLUT[kBrightWhite], [](UInt16) { return UInt16(65535); });

    mac::PixMapHandle pm = MainWindowPixMap();
    DisableEntries(pm, 1);
    BuildLevelLookups(kBrightNormal + 1, kBrightWhite);
    ResetPmapClut(pm);
    EnableEntries(pm);

    if (!colorRCRD)
        ErrorDialog("Program Error:  PrepAnimation() must be called once before BuildBrightCluts()."_p, ""_p, 0, 1);
    else if (!mainPLTT)
        ErrorDialog("Program Error:  SetScreenClut() must be called once before BuildBrightCluts()."_p, ""_p, 0, 1);

    ResetPmapClut(pm);
    if (mac::CTabHandle orig = GetOrigCTable()) clutSEED = (*orig)->ctSeed;
    PopPort();
}

// ---------------------------------------------------------------------------
// The main colour table

void SetScreenClut(SInt16 id)
{
    if (id != kCurrentClutID && mainCLUT) {
        mac::DisposeCTable(mainCLUT);
        mainCLUT = nullptr;
    }
    if (mainPLTT) {
        mac::DisposePalette(mainPLTT);
        mainPLTT = nullptr;
    }
    if (id != kCurrentClutID) LoadCTable(&mainCLUT, id);
    if (!mainCLUT) {
        char text[40];
        std::snprintf(text, sizeof text, "CLUT    #%d", int(id));
        Str255 what;
        what[0] = UInt8(std::strlen(text));
        std::memcpy(what + 1, text, what[0]);
        ReportResError(what);
        return;
    }
    Handle h = reinterpret_cast<Handle>(mainCLUT);
    if (!(mac::HGetState(h) & mac::kHandleLockedBit)) {
        mac::HNoPurge(h);
        mac::MoveHHi(h);
        mac::HLock(h);
    }
    mainPLTT = mac::NewPalette(256, mainCLUT, mac::pmExplicit, 0);
    if (!mainPLTT) {
        ErrorDialog(kMemoryErrorMessage, "NewPalette()"_p, 0, 1);
        return;
    }
    if (APPL.gameDepth <= 8 && APPL.gameDepth != 8) ResetPmapClut(MainWindowPixMap());
    UpdatePixMaps();
    FadeScreenTable(mainCLUT, 0, nullptr);
    if (APPL.gameWindow)
        if (mac::CTabHandle orig = GetOrigCTable()) clutSEED = (*orig)->ctSeed;
}

void ChangeScreenClut(SInt16 id, UInt8 build)
{
    const bool window = mainWIND != nullptr;
    if (window) {
        PushPort();
        SetPort_Window(mainWIND);
    }
    SetScreenClut(id);
    if (build) BuildBrightCluts(id);
    if (window) PopPort();
}

void SetWindowClut(SInt16 id, mac::WindowRef window)
{
    mac::CTabHandle table = mac::GetCTable(id);
    if (!table) {
        ErrorDialog("Clut not found!"_p, "SetWindowClut()"_p, 0, 1);
        ReportResError("SetWindowClut()"_p);
        return;
    }
    mainPLTT = mac::NewPalette(256, table, mac::pmExplicit | mac::pmTolerant, 0);
    mac::DisposeCTable(table);  // the palette holds its own copy of the colours
    if (!mainPLTT) {
        ErrorDialog(kMemoryErrorMessage, "SetWindowClut()"_p, 0, 1);
        return;
    }
    if (window)
        mac::NSetPalette(window, mainPLTT, SInt16(0x8000));
    else
        ErrorDialog("The clut could not be set because the window was not initialized."_p, "SetWindowClut()"_p, 0, 1);
}

void CycleEntries(UInt8 a, UInt8 b, UInt8 c, UInt8 d, UInt8 first, UInt8)
{
    InitAnimCLUTs();
    if (!mainCLUT) return;
    const SInt32 sourceCount = SInt32((*mainCLUT)->ctSize) + 1;
    const UInt8 source[4] = {a, b, c, d};
    for (UInt8 s : source)
        if (s >= sourceCount) return;
    for (SInt32 k = 0; k < kAnimTables; ++k) {
        mac::CTabHandle t = oldAnimCLUT[k];
        if (!t || SInt32(first) + 4 > SInt32((*t)->ctSize) + 1) continue;
        for (SInt32 j = 0; j < 4; ++j)
            (*t)->ctTable[first + j].rgb = (*mainCLUT)->ctTable[source[(j - k + 4) % 4]].rgb;
    }
}

// ---------------------------------------------------------------------------
// The black backdrop

void BlackenScreen()
{
    if (!blackWind) {
        ErrorDialog("Black window is not initialized!"_p, "BlackenScreen()"_p, 0, 1);
        return;
    }
    bs_menuBarVis = mac::IsMenuBarVisible() ? 1 : 0;
    if (bs_menuBarVis) HV_HideMenuBar();
    mac::BringToFront(blackWind);
    mac::ShowWindow(blackWind);
}

void UnBlackenScreen()
{
    if (!blackWind) {
        ErrorDialog("Black window is not initialized!"_p, "UnBlackenScreen()"_p, 0, 1);
        return;
    }
    if (bs_menuBarVis) HV_ShowMenuBar();
    mac::HideWindow(blackWind);
}

void DisableEntries(mac::PixMapHandle, UInt8) {}
void EnableEntries(mac::PixMapHandle) {}
