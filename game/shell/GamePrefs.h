// The game's own preferences: eleven on/off values and the names of the last
// hero and the last room, kept at the root of the engine's preferences file
// beside the engine's keys. The engine calls the four hooks below through the
// application record (new, load, save, and the "Game Prefs" pane of its
// preferences window); start-up installs them.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// Indices of the values, in the record's order.
enum GamePrefIndex : SInt16 {
    kPrefEnhancedFPS = 0,   // tick every 33 ms instead of every 66 ms
    kPrefSkipFrames,        // run extra logic ticks when the frame driver falls behind
    kPrefShowFPS,           // draw the frame rate
    kPrefSmoothScaling,     // smooth scaling of free sprites and the back strip fade
    kPrefSpriteShadows,     // draw sprite shadows
    kPrefSkyObjects,        // draw the sun and the moon
    kPrefShowIntros,        // play the intro sequence at start-up
    kPrefBlackWhiteUnlock,  // video mode 3 may be used
    kPrefSepiaUnlock,       // video mode 2 may be used
    kPrefGrayscaleUnlock,   // video mode 1 may be used
    kPrefMirrorUnlock,      // the mirrored picture may be used
    kNumGamePrefs
};

struct Preferences {
    UInt8 enhancedFPS;
    UInt8 skipFrames;
    UInt8 showFPS;
    UInt8 smoothScaling;
    UInt8 spriteShadows;
    UInt8 skyObjects;
    UInt8 showIntros;
    UInt8 blackWhiteUnlock;
    UInt8 sepiaUnlock;
    UInt8 grayscaleUnlock;
    UInt8 mirrorUnlock;

    // The defaults: Enhanced FPS, Smooth Scaling, Sprite Shadows, Sky Objects
    // and Show Intros on, the rest off.
    void Reset();
    // The value by index (GamePrefIndex); the index is not checked.
    UInt8& operator[](SInt16 index);
    UInt8 operator[](SInt16 index) const;
};

extern Preferences PREFS;
// The name of the hero selected last ("Previous Hero").
extern Str63 prevHERO;
// The room played last ("Previous Level").
extern Str31 prevLEVEL;

// The key of a value in the preferences file ("Enhanced FPS" ...), or null.
const char* GamePrefKey(SInt16 index);
// The game's keys of the preferences file's root by index (the values, then
// the two names), null past the last: the application record's hook that
// lets the engine tell a damaged key name from a stranger's key.
const char* GamePrefsKey(SInt16 index);

// Hook for new preferences: the defaults, then SaveCustomPrefs.
void NewCustomPrefs();
// Hook for loading: the defaults, then every value and name found in the file
// (a missing or unreadable value keeps its default, a missing name its old value).
void LoadCustomPrefs();
// Hook for saving: the values and names written into the file's tree, keeping
// every other key in it.
void SaveCustomPrefs();

// Hook for the "Game Prefs" pane: shows the seven visible values; OK stores
// them in PREFS. ' ' when closed with OK, '!' otherwise.
SInt8 PrefsDialog(mac::WindowRef parent);

// The pane's window with its check boxes set from PREFS (hidden, not run);
// null when the window description is missing.
mac::WindowRef NewGamePrefsWindow();
// After the pane closed with `command`: OK copies the check boxes to PREFS,
// anything else changes nothing.
void ApplyGamePrefsWindow(mac::WindowRef window, UInt32 command);
