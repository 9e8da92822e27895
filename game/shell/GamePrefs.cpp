// The game's preferences in the engine's preferences file, and the "Game
// Prefs" pane of the engine's preferences window.
#include "game/shell/GamePrefs.h"

#include <cstring>

#include "engine/app/Dialogs.h"
#include "engine/app/NibDialogs.h"
#include "engine/core/PLISTs.h"
#include "engine/app/Prefs.h"
#include "engine/core/TextUtils.h"
#include "game/render/GameView.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Nibs.h"
#include "platform/Windows.h"

Preferences PREFS;
Str63 prevHERO;
Str31 prevLEVEL;

namespace {

// Each value: its member, its key in the file and its default, by index.
struct PrefField {
    UInt8 Preferences::*member;
    const char* key;
    UInt8 initial;
};
constexpr PrefField kFields[kNumGamePrefs] = {
    {&Preferences::enhancedFPS, "Enhanced FPS", 1},
    {&Preferences::skipFrames, "Skip Frames", 0},
    {&Preferences::showFPS, "Show FPS", 0},
    {&Preferences::smoothScaling, "Smooth Scaling", 1},
    {&Preferences::spriteShadows, "Sprite Shadows", 1},
    {&Preferences::skyObjects, "Sky Objects", 1},
    {&Preferences::showIntros, "Show Intros", 1},
    {&Preferences::blackWhiteUnlock, "BlackWhite Unlock", 0},
    {&Preferences::sepiaUnlock, "Sepia Unlock", 0},
    {&Preferences::grayscaleUnlock, "Grayscale Unlock", 0},
    {&Preferences::mirrorUnlock, "Mirror Unlock", 0},
};

// The order in which the values are written: the unlocks from grayscale to
// black and white.
constexpr SInt16 kSaveOrder[kNumGamePrefs] = {
    kPrefEnhancedFPS, kPrefSkipFrames, kPrefShowFPS,  kPrefSmoothScaling, kPrefSpriteShadows,   kPrefSkyObjects,
    kPrefShowIntros,  kPrefGrayscaleUnlock, kPrefSepiaUnlock, kPrefBlackWhiteUnlock, kPrefMirrorUnlock,
};

constexpr const char* kPreviousHero = "Previous Hero";
constexpr const char* kPreviousLevel = "Previous Level";

// The pane's check boxes: command and value, in the window's order.
struct PaneBox {
    const char* command;
    SInt16 index;
};
constexpr PaneBox kPaneBoxes[] = {
    {"30fp", kPrefEnhancedFPS}, {"skip", kPrefSkipFrames},    {"sfps", kPrefShowFPS},  {"smot", kPrefSmoothScaling},
    {"shad", kPrefSpriteShadows}, {"sobj", kPrefSkyObjects}, {"intr", kPrefShowIntros},
};

OSType Code(const char* s)
{
    return (OSType(UInt8(s[0])) << 24) | (OSType(UInt8(s[1])) << 16) | (OSType(UInt8(s[2])) << 8) | UInt8(s[3]);
}

// Reads a name into a buffer of `capacity` bytes; nothing when it is missing.
void ReadName(PlistTag& root, const char* key, unsigned char* dst, UInt32 capacity)
{
    Str255 value;
    if (!root.GetString(key, value, 0)) return;
    UInt32 n = value[0];
    if (n > capacity - 1) n = capacity - 1;
    std::memcpy(dst + 1, value + 1, n);
    dst[0] = UInt8(n);
}

}  // namespace

void Preferences::Reset()
{
    for (const PrefField& f : kFields) this->*f.member = f.initial;
}

UInt8& Preferences::operator[](SInt16 index) { return this->*kFields[index].member; }
UInt8 Preferences::operator[](SInt16 index) const { return this->*kFields[index].member; }

const char* GamePrefKey(SInt16 index) { return index >= 0 && index < kNumGamePrefs ? kFields[index].key : nullptr; }

const char* GamePrefsKey(SInt16 index)
{
    if (index == kNumGamePrefs) return kPreviousHero;
    if (index == kNumGamePrefs + 1) return kPreviousLevel;
    return GamePrefKey(index);
}

void NewCustomPrefs()
{
    PREFS.Reset();
    SaveCustomPrefs();
}

void LoadCustomPrefs()
{
    PREFS.Reset();
    PlistTag root;
    if (!LoadPrefsTree(root)) return;
    // GetBoolean leaves the value alone unless the text is true or false.
    for (const PrefField& f : kFields) root.GetBoolean(f.key, &(PREFS.*f.member), 0);
    ReadName(root, kPreviousHero, prevHERO, sizeof(prevHERO));
    ReadName(root, kPreviousLevel, prevLEVEL, sizeof(prevLEVEL));
}

void SaveCustomPrefs()
{
    PlistTag root;
    // A file that cannot be read back is not written over: the engine's keys
    // in it would be lost.
    if (!LoadPrefsTree(root)) return;
    for (SInt16 index : kSaveOrder) root.SetBoolean(kFields[index].key, PREFS[index] ? 1 : 0);
    root.SetString(kPreviousHero, prevHERO);
    root.SetString(kPreviousLevel, prevLEVEL);
    // Unchanged preferences (the usual quit) cost no write.
    const OSErr err = WritePrefsTree(root);
    if (err != mac::noErr) {
        ErrorDialog("The game preferences could not be saved.  The preferences file is unchanged."_p, SInt16(err), 0,
                    0);
    }
}

// ---------------------------------------------------------------------------
// The pane

mac::WindowRef NewGamePrefsWindow()
{
    mac::IBNibRef nib = mainNIB;
    mac::IBNibRef opened = nullptr;
    if (!nib && mac::CreateNibReference("Main", &opened) == mac::noErr) nib = opened;
    mac::WindowRef window = GetNibWindow(nib, "Game Prefs");
    if (opened) mac::DisposeNibReference(opened);
    if (!window) return nullptr;
    for (const PaneBox& box : kPaneBoxes)
        if (mac::ControlRef c = GetControlByCommand(window, Code(box.command)))
            mac::SetControl32BitValue(c, PREFS[box.index] ? 1 : 0);
    return window;
}

void ApplyGamePrefsWindow(mac::WindowRef window, UInt32 command)
{
    if (!window || command != kDialogOK) return;
    for (const PaneBox& box : kPaneBoxes)
        if (mac::ControlRef c = GetControlByCommand(window, Code(box.command)))
            PREFS[box.index] = mac::GetControl32BitValue(c) ? 1 : 0;
}

SInt8 PrefsDialog(mac::WindowRef parent)
{
    mac::WindowRef window = NewGamePrefsWindow();
    if (!window) {
        AlertDialog("CreateWindowFromNib() failed."_p, "\"Game Prefs\""_p, "OK"_p);
        return '!';
    }
    const bool cursorWasHidden = !mac::CursorIsVisible();
    mac::SetThemeCursor(mac::kThemeArrowCursor);
    if (cursorWasHidden) mac::ShowCursor();

    const UInt32 command = RunStandardDialog(window, parent, parent != nullptr);
    ApplyGamePrefsWindow(window, command);

    if (parent) mac::HideSheetWindow(window);
    mac::DisposeWindow(window);
    if (cursorWasHidden) mac::HideCursor();
    if (gamePLAY && gamePAUSE) RefreshPauseScreen();
    return command == kDialogOK ? ' ' : '!';
}
