// The hero configuration screen: naming a new hero, the nine control keys,
// the four hero colours and the exit marker of a hero profile.
//
// The screen is a modal panel over whatever is on screen, with its own loop
// paced one tick a pass (HeroFile::Configure, HeroConfig.cpp). Its rules are
// kept apart from the loop so that each can be checked alone: the slot
// rectangles and their one-time mapping onto the panel, the session state of
// one opening, name typing and the name commit, and key capture with its
// conflict check. Each rule plays its sound and leaves the name's drawing
// state for the screen's drawing.
#pragma once

#include "engine/sound/SoundAndMusic.h"
#include "platform/Events.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class HeroFile;

constexpr SInt16 kNumConfigKeys = 9;
constexpr SInt16 kNumHeroColors = 4;
constexpr UInt8 kMaxHeroNameLength = 31;

// The name box, the skill box and the profile being configured, with the
// screen's drawing into the build pixmap (restoring from the back pixmap).
struct ConfigBox {
    Rect nameRect{};
    Rect skillRect{};
    HeroFile* hero = nullptr;

    // The profile's name in the name font; state 0 black, 1 the editing
    // colour, 2 red (ConfigNameState); when selected, on the selection's
    // highlight.
    void DrawName(char state, bool selected = false);
    // The caret's rectangle: 2 x 22 px right of the name (null: nothing).
    void GetCaret(Rect* r);
    // Paints the caret on 4 passes of every 9 and advances the counter.
    void DrawCaret(SInt8& counter);
    // The name of the profile's skill level.
    void DrawSkill();
    // Colour slot 0..3 painted in its colour.
    void DrawColorBox(char slot);
};
extern ConfigBox configBOX;

class GH3Buttons;
class GH3CheckList;
// The screen's widgets while it is open: "Save", "Cancel" and "Defaults"
// (ordered right to left on the panel), and the "Show Exits Marker" box.
extern GH3Buttons configButtons;
extern GH3CheckList configCheckList;
// Redraws both widget lists once per pass: the current item highlighted (or
// pressed while clicked), the others plain.
void UpdateConfigButtons();
// Restores the saved screen under the hero sprite and draws him again with
// the colours being chosen.
void RedrawHero();

// Called once before every tick the screen waits (its passes, key capture
// and the waits for a button or key to be let go), so that a test can feed
// events as the player would; null in the game.
extern void (*configTickTRACE)();

// The width of a name in the name font (24 point italic).
SInt16 ConfigNameWidth(const unsigned char* name);
// A name already this wide takes no further character.
constexpr SInt16 kMaxNameWidth = 127;

// The key slots (left, right, up, down, action, duck, jump, teleport,
// weapon) and colour slots (shirt, pants, boots, hair): in the panel
// picture's coordinates until mapped, in screen coordinates afterwards.
extern Rect configKeyRECT[kNumConfigKeys];
extern Rect heroColorRECT[kNumHeroColors];
extern UInt8 keyRectsMapped;
// Offsets every slot by the panel's place on screen, once per run.
void MapConfigRects(SInt16 panelLeft, SInt16 panelTop);

// The words the colour picker's prompt shows for each colour slot.
const char* HeroColorWord(SInt16 slot);
// The name the settings give key slot 0..kNumConfigKeys-1 ("left", "action",
// "teleport" ...), "" for any other: the names the lessons use too.
const char* HeroKeyWord(SInt16 slot);

enum ConfigResult : SInt8 { kConfigNone = 0, kConfigSave, kConfigCancel };
// How the name is drawn.
enum ConfigNameState : SInt8 { kNameBlack = 0, kNameEditing = 1, kNameRed = 2 };

// The state of one opening of the screen.
struct ConfigSession {
    UInt8 editing = 0;        // the name is being typed (a new hero)
    UInt8 nameSelected = 0;   // the whole name is selected: typing replaces it (a new hero's "Perrin")
    SInt8 result = kConfigNone;
    UInt8 pendingClick = 0;   // the next pass clicks the selected button
    UInt8 keyboardExit = 0;   // the screen is being left from the keyboard
    SInt8 nameState = kNameBlack;
    SInt8 selectedSlot = -1;  // the key slot being captured
};

// The screen's own sounds, loaded while it is open: the four pencil
// strokes of typing and the eraser of deleting.
extern SndCommand2 configPencilSND[4];
extern SndCommand2 configEraserSND;
void LoadConfigSounds();
void DisposeConfigSounds();

// The sound the screen played last (null: none yet). The screen's rules
// play through this so that what the player heard can be checked.
extern SndCommand2* configLastSound;

// A typed key while the name is edited. Delete removes the last character;
// Return, Enter and Escape are left to the caller (false); any other key
// appends its character unless the name is full (31), already wider than
// kMaxNameWidth, the character is ':' or NUL or would begin the name with
// '.', in which case it beeps. While the whole name is selected, Delete
// empties it and a character replaces it (a refused one leaves it
// selected). Keys with Command, Option, Control or Caps Lock held are
// ignored. True when the key was handled here.
bool ConfigTypeKey(ConfigSession& session, HeroFile& hero, UInt8 ch, UInt8 keyCode, UInt16 modifiers);

// Return, Enter or "Save" while editing: refuses an empty name, one that
// cannot name a file, or one of a hero file already in the heroes folder
// (refusal sound, the name drawn red, no result: the screen stays open);
// otherwise accepts it (accept sound, editing off, the name drawn black).
// Not editing: selects "Save" for the next pass. True when accepted.
bool ConfigCommitName(ConfigSession& session, HeroFile& hero);

// The other key slots that already hold key number n, as a bit mask.
UInt16 ConfigKeyConflicts(const HeroFile& hero, SInt16 slot, SInt16 keyNumber);
// Whether key number n may be captured at all (never Caps Lock nor 120).
bool ConfigCapturableKey(SInt16 keyNumber);
// A key pressed while slot s is captured: refused with the refusal sound
// when another slot holds it (the mask goes to *conflicts); else stored in
// the slot with its display character and the accept sound. True when stored.
bool ConfigAssignKey(HeroFile& hero, SInt16 slot, SInt16 keyNumber, UInt16* conflicts);

// The first key number held in the key map (0 to 127 in order) that may be
// captured, or -1.
SInt16 ConfigHeldKey(const mac::KeyMap keys);
// A colour from the picker as the profile's 15-bit colour (5 bits each of
// red, green and blue).
UInt16 PackPickedColor(const mac::RGBColor& color);
// Whether the caret is painted on this pass (4 of every 9); advances the
// counter.
bool CaretShown(SInt8& counter);
// "Defaults": the profile's default keys and colours, its lookup table rebuilt.
void ConfigDefaults(HeroFile& hero);

// The panel's frame on screen: the "Hero Config" picture of the graphics
// file (grafxFILE) centred on (320, 200). resNotFound (the frame empty)
// when the file lacks the picture.
OSErr ConfigPanelFrame(Rect* panel);
// The boxes laid out on a panel: the name box and the skill box below it.
void ConfigLayoutBoxes(const Rect& panel);
