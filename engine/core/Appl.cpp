#include "engine/core/Appl.h"

#include <cstring>

ApplInfo APPL;

ApplInfo::ApplInfo()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    gameWidth = 640;
    gameHeight = 480;
    bundleResources = 1;
}

void ApplInfo::SetName(const unsigned char* appName, const unsigned char* appShortName)
{
    auto copy31 = [](unsigned char* dst, const unsigned char* src) {
        const unsigned len = src ? (src[0] > 31 ? 31 : src[0]) : 0;
        dst[0] = static_cast<unsigned char>(len);
        if (len) std::memcpy(dst + 1, src + 1, len);
    };
    copy31(name, appName);
    copy31(shortName, (appShortName && appShortName[0]) ? appShortName : name);
    static const unsigned char suffix[] = " Prefs";
    unsigned len = shortName[0];
    std::memcpy(prefsName + 1, shortName + 1, len);
    for (unsigned i = 0; i + 1 < sizeof(suffix) && len < 31; ++i) prefsName[1 + len++] = suffix[i];
    prefsName[0] = static_cast<unsigned char>(len);
}

#define HOOK_VOID(Member, slot) \
    void ApplInfo::Member() const \
    { \
        if (slot) slot(); \
    }
HOOK_VOID(InitLocalMenus, initLocalMenus)
HOOK_VOID(UpdateLocalMenus, updateLocalMenus)
HOOK_VOID(InitLocalAppleEvents, initLocalAppleEvents)
HOOK_VOID(CustomEvents, customEvents)
HOOK_VOID(NewCustomPrefs, newCustomPrefs)
HOOK_VOID(LoadCustomPrefs, loadCustomPrefs)
HOOK_VOID(SaveCustomPrefs, saveCustomPrefs)
HOOK_VOID(AboutDialog, aboutDialog)
HOOK_VOID(VideoFadeIn, videoFadeIn)
HOOK_VOID(VideoFadeOut, videoFadeOut)
HOOK_VOID(DisposeGlobals, disposeGlobals)
HOOK_VOID(LockLocalPixMaps, lockLocalPixMaps)
HOOK_VOID(UnlockLocalPixMaps, unlockLocalPixMaps)
HOOK_VOID(RealignBuildPixMap, realignBuildPixMap)
HOOK_VOID(SaveDemoPrefs, saveDemoPrefs)
HOOK_VOID(RestoreDemoPrefs, restoreDemoPrefs)
HOOK_VOID(KeyboardDialog, keyboardDialog)
HOOK_VOID(AE_OpenFilesDone, aeOpenFilesDone)
HOOK_VOID(InitInputNeeds, initInputNeeds)
HOOK_VOID(ResetInputs, resetInputs)
HOOK_VOID(ProcessInputs, processInputs)
#undef HOOK_VOID

SInt8 ApplInfo::PrefsDialog(mac::WindowRef parent) const { return prefsDialog ? prefsDialog(parent) : 0; }
SInt16 ApplInfo::AE_OpenFile(mac::FSSpec* spec) const { return aeOpenFile ? aeOpenFile(spec) : -1; }
void ApplInfo::AE_GetURL(char* url) const
{
    if (aeGetURL) aeGetURL(url);
}
UInt8 ApplInfo::AnyISInput(SInt32 selector) const { return anyISInput ? anyISInput(selector) : 0; }
void ApplInfo::DoInterruptInput(SInt16* dh, SInt16* dv, UInt8* button, UInt8* a, UInt8* b) const
{
    if (doInterruptInput) doInterruptInput(dh, dv, button, a, b);
}
SInt16 ApplInfo::CalcCustomPieceProp(PieceSet* set, UInt16 piece) const
{
    return calcCustomPieceProp ? calcCustomPieceProp(set, piece) : -1;
}
UInt8 ApplInfo::SaveDemo() const { return saveDemo ? saveDemo() : 0; }

mac::GDHandle mainDEVICE = nullptr;
mac::RGBColor whiteRGB{0, 0, 0}, grayRGB{0, 0, 0}, greyRGB{0, 0, 0};
mac::RGBColor redRGB{0, 0, 0}, greenRGB{0, 0, 0}, blueRGB{0, 0, 0};
UInt8 blackPATT[8], whitePATT[8], grayPATT[8];
mac::WindowRef mainWIND = nullptr;
Point windCORN{0, 0};
Point windSIZE{0, 0};
SInt16 offsH = 0, offsV = 0;
Rect mainRECT{0, 0, 0, 0};
mac::WindowRef blackWind = nullptr;

mac::PixMapHandle buildPMAP = nullptr;
mac::GWorldPtr buildWORLD = nullptr;
Ptr buildBASE = nullptr;
SInt32 buildROWB = 0;

char appFolderURL[kFolderPathMax];
char resourcesFoldURL[kFolderPathMax];
char fontsFoldURL[kFolderPathMax];
char soundsFoldURL[kFolderPathMax];
char musicFoldURL[kFolderPathMax];
char layoutsFoldURL[kFolderPathMax];
