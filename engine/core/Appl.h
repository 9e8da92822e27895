// The application record: through `APPL` the game tells the engine who it is
// (names, creator code), how the shell behaves (feature flags, pixel depths,
// game size, demo buffer), where its central objects live (pixmaps, frame
// list, current room) and which of its functions the engine calls back.
//
// The engine never calls game code by name: every call from the engine into
// the game goes through one of the hook members below (each tests its slot
// and returns a neutral value when the game left it empty), through the
// virtual operations of `Screen`, or through procedures handed to an engine
// call. The game's `main` fills the record before `Startup` and leaves it
// alone afterwards, apart from the frame-list fields (set once the frames are
// registered) and the input needs (rewritten by the `InitInputNeeds` hook).
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

namespace mac {
struct FSSpec;
}
class Level;
class PieceSet;
class Frame;

struct ApplInfo {
    // Hook procedure types, in slot order.
    using VoidProc = void (*)();
    using PrefsDialogProc = SInt8 (*)(mac::WindowRef parent);
    using OpenFileProc = SInt16 (*)(mac::FSSpec* spec);
    using GetURLProc = void (*)(char* url);
    using AnyInputProc = UInt8 (*)(SInt32 selector);
    using InterruptInputProc = void (*)(SInt16* dh, SInt16* dv, UInt8* button, UInt8* a, UInt8* b);
    using PiecePropProc = SInt16 (*)(PieceSet* set, UInt16 piece);
    using SaveDemoProc = UInt8 (*)();
    // One band of the game's water ripple as the engine keeps it: the
    // game's oscillator fields in their order (target, velocity, phase,
    // scale; see the game's RippleInfo).
    struct RippleWave {
        SInt16 target;
        SInt16 velocity;
        SInt16 phase;
        SInt16 scale;
    };
    using RippleBitsProc = void (*)(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask,
                                    const Rect* srcRect, const Rect* dstRect, const Rect* clip, const RippleWave* wave,
                                    const Rect* maskRect, SInt8 mode);
    using AdvanceRippleProc = void (*)(RippleWave* wave);
    using PrefsKeyProc = const char* (*)(SInt16 index);
    using FrameSheetProc = bool (*)(SInt16 array);

    // Zero record, 640 x 480, bundle resources on.
    ApplInfo();

    // `name` is copied; `shortName` is the second argument, or the name when
    // that is empty; `prefsName` is the short name followed by " Prefs".
    void SetName(const unsigned char* appName, const unsigned char* appShortName);
    void SetCreatorCode(OSType code) { creator = code; }

    // Hook members: each calls its slot, or returns the neutral value (0,
    // nothing, or -1 for AE_OpenFile and CalcCustomPieceProp) when unset.
    void InitLocalMenus() const;
    void UpdateLocalMenus() const;
    void InitLocalAppleEvents() const;
    void CustomEvents() const;
    void NewCustomPrefs() const;
    void LoadCustomPrefs() const;
    void SaveCustomPrefs() const;
    void AboutDialog() const;
    void VideoFadeIn() const;
    void VideoFadeOut() const;
    void DisposeGlobals() const;
    void LockLocalPixMaps() const;
    void UnlockLocalPixMaps() const;
    void RealignBuildPixMap() const;
    void SaveDemoPrefs() const;
    void RestoreDemoPrefs() const;
    void KeyboardDialog() const;
    SInt8 PrefsDialog(mac::WindowRef parent) const;
    SInt16 AE_OpenFile(mac::FSSpec* spec) const;
    void AE_OpenFilesDone() const;
    void AE_GetURL(char* url) const;
    void InitInputNeeds() const;
    void ResetInputs() const;
    UInt8 AnyISInput(SInt32 selector) const;
    void ProcessInputs() const;
    void DoInterruptInput(SInt16* dh, SInt16* dv, UInt8* button, UInt8* a, UInt8* b) const;
    SInt16 CalcCustomPieceProp(PieceSet* set, UInt16 piece) const;
    UInt8 SaveDemo() const;
    // The game's ripple copy and oscillator step (the logo screen's
    // reflections); unset, nothing is drawn and the wave stays as it is.
    void RippleBits(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask, const Rect* srcRect,
                    const Rect* dstRect, const Rect* clip, const RippleWave* wave, const Rect* maskRect,
                    SInt8 mode) const
    {
        if (rippleBits) rippleBits(src, dst, mask, srcRect, dstRect, clip, wave, maskRect, mode);
    }
    void AdvanceRipple(RippleWave* wave) const
    {
        if (advanceRipple) advanceRipple(wave);
    }

    Str31 name;
    Str31 shortName;
    Str31 prefsName;
    OSType creator;
    UInt8 gameWindow;        // the engine owns a game window with a build pixmap
    UInt8 hasOnlinePrefs;    // "Online" button and "Online Prefs" dictionary
    UInt8 hasKeyboardPrefs;  // "Keys" button calling KeyboardDialog
    UInt8 hasGamePrefs;      // "Game" button calling PrefsDialog
    UInt8 lineSkipping;      // interlaced drawing option of the copy routines
    UInt8 keyTask;           // install the key-sampling task
    UInt8 gameDepth;         // 8, 16 or 32: the build pixmap and engine tables
    UInt8 auxDepth;          // a second depth the game uses for some pixmaps
    SInt16 gameWidth;
    SInt16 gameHeight;
    SInt32 demoBufferSize;
    mac::PixMapHandle* backPMap;
    mac::PixMapHandle* heroPMap;
    mac::PixMapHandle* forePMap;
    Frame** frameList;  // the frame list: the first Frame of each registered array, by frame id
    SInt16* frameCount;
    Level* level;        // the current room
    SInt32* inputNeeds;  // allocated with new[] by the InitInputNeeds hook
    SInt16 numInputNeeds;
    UInt8 bundleResources;  // activate the bundle's fonts and folders
    mac::RGBColor contentColor;

    // Hook slots, in order; null = not installed.
    VoidProc initLocalMenus;
    VoidProc updateLocalMenus;
    VoidProc initLocalAppleEvents;
    VoidProc customEvents;
    VoidProc newCustomPrefs;
    VoidProc loadCustomPrefs;
    VoidProc saveCustomPrefs;
    VoidProc aboutDialog;
    VoidProc videoFadeIn;
    VoidProc videoFadeOut;
    VoidProc disposeGlobals;
    VoidProc lockLocalPixMaps;
    VoidProc unlockLocalPixMaps;
    VoidProc realignBuildPixMap;
    VoidProc saveDemoPrefs;
    VoidProc restoreDemoPrefs;
    VoidProc unusedSlot1;
    VoidProc keyboardDialog;
    PrefsDialogProc prefsDialog;
    OpenFileProc aeOpenFile;
    VoidProc aeOpenFilesDone;
    GetURLProc aeGetURL;
    VoidProc initInputNeeds;
    VoidProc resetInputs;
    AnyInputProc anyISInput;
    VoidProc processInputs;
    InterruptInputProc doInterruptInput;
    PiecePropProc calcCustomPieceProp;
    VoidProc unusedSlot2;
    VoidProc unusedSlot3;
    SaveDemoProc saveDemo;
    RippleBitsProc rippleBits;
    AdvanceRippleProc advanceRipple;
    // The application's own keys of the preferences file's root dictionary,
    // by index from 0, null past the last. Installed, it makes the file's
    // keys judged: an unknown key one byte from a known key of its length is
    // that key's name damaged on the disk, any other a stranger's and kept;
    // null, the file's keys are kept unjudged.
    PrefsKeyProc customPrefsKey;
    // Whether the frames of a frame-list entry are cut from another sheet
    // than the one their layout is loaded with (the application's drawers
    // take another pixmap for them): a layout's frame is held to its sheet's
    // bounds unless this says so. Null: every frame lies on its layout's sheet.
    FrameSheetProc frameOnOtherSheet;
};

extern ApplInfo APPL;

// ---------------------------------------------------------------------------
// The engine's shared display and folder state: set at start-up and by the
// game window (engine/app), read by every tier.

extern mac::GDHandle mainDEVICE;  // the main screen device

// The constant colours and the black, white and grey 8 x 8 patterns.
extern mac::RGBColor whiteRGB, grayRGB, greyRGB, redRGB, greenRGB, blueRGB;
extern UInt8 blackPATT[8], whitePATT[8], grayPATT[8];

// The game window and its place on the screen.
extern mac::WindowRef mainWIND;
extern Point windCORN;  // top-left corner (v, h)
extern Point windSIZE;  // (height, width)
extern SInt16 offsH, offsV;
// The game's main rect, in the current port's coordinates; start-up fills it.
// The rounded-rect copies exclude it with the frame flag, and the highlight
// clips its tiles to it.
extern Rect mainRECT;
// The black backdrop window behind the game window in full screen.
extern mac::WindowRef blackWind;

// The build pixmap every frame is drawn into.
extern mac::PixMapHandle buildPMAP;
extern mac::GWorldPtr buildWORLD;
extern Ptr buildBASE;
extern SInt32 buildROWB;  // row bytes, top bit masked off

// The application's folders as POSIX paths (empty until
// ActivateBundleResources): the folder holding the executable, its read-only
// data folder ("Resources" beside it, or the install's share folder), and
// that folder's "Fonts", "Sounds", "Music" and "Layouts".
constexpr int kFolderPathMax = 4096;
extern char appFolderURL[kFolderPathMax];
extern char resourcesFoldURL[kFolderPathMax];
extern char fontsFoldURL[kFolderPathMax];
extern char soundsFoldURL[kFolderPathMax];
extern char musicFoldURL[kFolderPathMax];
extern char layoutsFoldURL[kFolderPathMax];
