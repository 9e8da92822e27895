// The hero configuration screen: naming a new hero, the nine control keys,
// the four hero colours and the exit marker of a hero profile.
//
// What stands here is the screen's rule core: the slot rectangles and their
// one-time mapping onto the panel, the session state of one opening, name
// typing and the name commit, and key capture with its conflict check. Each
// rule plays its sound and leaves the name's drawing state for the screen's
// drawing; the modal loop with the panel, widgets and colour picker comes on
// top of these.
#pragma once

#include "engine/SoundAndMusic.h"
#include "platform/Events.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class HeroFile;

constexpr SInt16 kNumConfigKeys = 9;
constexpr SInt16 kNumHeroColors = 4;
constexpr UInt8 kMaxHeroNameLength = 31;

// The name box, the skill box and the profile being configured.
struct ConfigBox {
    Rect nameRect{};
    Rect skillRect{};
    HeroFile* hero = nullptr;
};
extern ConfigBox configBOX;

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

enum ConfigResult : SInt8 { kConfigNone = 0, kConfigSave, kConfigCancel };
// How the name is drawn.
enum ConfigNameState : SInt8 { kNameBlack = 0, kNameEditing = 1, kNameRed = 2 };

// The state of one opening of the screen.
struct ConfigSession {
    UInt8 editing = 0;        // the name is being typed (a new hero)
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
// appends its character unless the name is full (31), the character is ':'
// or NUL or would begin the name with '.', in which case it beeps. Keys with
// Command, Option, Control or Caps Lock held are ignored. True when the key
// was handled here.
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
