// The status bar: the 40 rows below the game view. It is composed once per
// game screen into statusPMAP (back, face and fixed icons), copied into the
// back and build pixmaps when a room is set up, and afterwards each value is
// redrawn in place by its own display function, restoring its rect from
// backPMAP first. The health, lives and score bookkeeping that drives it,
// and the starters of its power, weapon and armour animations, live here.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// The bar's size, and the places its face frames, in the bar's own
// coordinates (a 40 x 640 strip; the screen's bar starts at line 440).
constexpr SInt16 kStatusBarWidth = 640;
constexpr SInt16 kStatusBarHeight = 40;
constexpr Rect kStatusNameBox{0, 0, 40, 120};
// The bar's text colours, entries of the main colour table: light ones, read
// easily on the bar's dark brown: cream for the values and the room name,
// light gold for the labels ("x", "%", "Day"), yellow for a highlighted
// count.
constexpr SInt16 kStatusTextColor = 1, kStatusLabelColor = 9, kStatusHighlightColor = 5;
constexpr Rect kStatusHealthBox{4, 218, 20, 314};
constexpr Rect kStatusArmorSlots[4] = {{4, 408, 40, 432}, {4, 432, 40, 460}, {4, 460, 40, 484}, {4, 484, 40, 509}};
constexpr Rect kStatusWeaponSlot{4, 518, 36, 538};
constexpr Rect kStatusPowerSlots[4] = {{4, 540, 36, 564}, {4, 564, 36, 588}, {4, 588, 36, 612}, {4, 612, 36, 636}};

// All rects in screen coordinates, within the bar rect.
struct StatusBar {
    Rect barRect;
    Rect nameRect, skillRect, rocksRect, healthRect, scoreRect, livesRect, elixirsRect, keysRect, warpsRect, gasRect,
        bombsRect, dayRect;
    Rect dayCornerRect;  // the bottom-right 12 x 8 of the day rect
    Rect armorRect[4];
    Rect weaponRect;
    Rect powerRect[4];
    Rect livesIconRect;  // 16 x 16 at the lives rect's top-left
    Rect scoreIconRect;  // 24 x 24 centred on the score rect's 16 x 16 icon rect
    // The lives glow and the score glow: set to 32, counted down by the
    // animation tick; the frame draws their panels while non-zero.
    UInt8 blink[2];
    SInt8 statsTimer;  // ticks until the save-room refill starts
    SInt8 refillFlag;
    SInt8 refillDelay;  // ticks between two refill steps
    // Clears the five counters.
    void Reset();
};
extern StatusBar statusBAR;

// The bar's composed picture, 16 bits over the bar rect (made by
// SetupStatusBar).
extern mac::PixMapHandle statusPMAP;

// Places of the bar's pictures on their sheets (otherPMAP; the face on
// heroPMAP; game/render/SheetPictures.h). An empty rect draws nothing.
// The items by item kind - 1; the bar shows 0 rocks, 1 elixirs, 2 warps,
// 4 bombs, 5 health, 6 gas, 8 keys.
extern Rect itemPICT[12];
extern Rect scorePICT;
extern Rect facePICT;
extern Rect sunmoonPICT;
extern Rect skillPICT[4];

// Colour entries of mainCLUT the bar draws with.
constexpr SInt16 kHealthLowColor = 67;    // blended from at health 21
constexpr SInt16 kHealthHighColor = 162;  // health 80 and above
constexpr SInt16 kHealthDyingColor = 3;   // health 20 and below
constexpr SInt16 kHealthPoisonColor = 222;

// The bar rect (440, 0, 480, 640), the layout rects moved into it, and
// statusPMAP; once at start-up (again is harmless).
void SetupStatusBar();
// Composes statusPMAP from the graphics file's "Status Bar Back" and
// "Status Bar" (its face, drawn transparently over the back) and the fixed
// icons. A missing picture leaves that layer white.
void BuildStatusBar();
// Room entry: statusPMAP's picture into backPMAP's bar, which every value's
// redraw restores its rect from, and from there into buildPMAP's bar.
// Nothing without the three pixmaps.
void PlaceStatusBarPicture();
// Redraws every value; nothing once the villain is defeated.
void DrawStatusBar();

// Each restores its rect from backPMAP and draws its value into buildPMAP.
void DisplayRocks();
void DisplayLives(UInt8 highlight);
void DisplayElixirs();
void DisplayWarps();
void DisplayGas();
void DisplayBombs();
void DisplayKeys();
void DisplayScore();
void DisplayDays();
void DisplayTime();
void DisplaySkill();
void DisplayPowers();
void DisplayWeapon();
void DrawLevelName();
// "x" and the count at the rect, highlighted in colour 0.
void DrawStatusAmount(SInt8 count, const Rect& rect, UInt8 highlight);

// Adds delta to the hero's health, held to 0..100, and redraws the health
// bar: 66 pixels at 100 from 20 pixels into the health rect, inset by 5;
// colour 162 from 80 up, the blend of 67 to 162 over 21..79, colour 3 at 20
// and below, colour 222 above 20 while poisoned for good. Nothing once the
// villain is defeated.
void HeroHealth(SInt16 delta);
// When the lives the profile earns exceed the stored maximum: the life
// sound, lives filled, redrawn and glowing, the game marked for saving.
void CheckLives();
// When the recomputed score rose: the bonus sound (if asked), redrawn and
// glowing, the game marked for saving.
void CheckScore(UInt8 playSound);
// Power 0..3 to the on state with its bar animation; ignored while statPOW
// animates, for another number, or when the power already has that state.
void StatusPower(SInt8 power, UInt8 on);
// Stores the weapon kind given (0: the one carried) or takes it out;
// ignored while statPOW animates. Storing nothing is fatal.
void StatusWeapon(UInt8 store, SInt16 kind);
// Armour piece 0..3 on or off with its glow; other numbers are ignored.
void StatusArmor(SInt8 piece, UInt8 on, UInt8 sound);
// One animation tick of the bar's sprites: statPOW fades in by 3 and
// switches off above 31, or out by 3 and off below 1; an armour piece
// glowing (direction 1) loses one glow step and switches off below 33, one
// fading out loses 3 alpha and switches off below 1.
void AnimateStatusSprites();
// The picture of weaponFRAME for the stored weapon, -1 none.
SInt8 GetStatusWeaponStep();
// The 16 x 16 rect at the rect's top-left; rectW and rectH become 16.
Rect GetStatusIconRect(const Rect& rect);
// result = a + n x (b - a) / d for red, green and blue, truncated toward 0.
void BlendRGBColors(const mac::RGBColor& a, const mac::RGBColor& b, mac::RGBColor* result, SInt32 n, SInt32 d);
// Centred text of one or two lines in the rect, in the current port and
// font.
void DrawTextBox(const unsigned char* text, const Rect& rect);
// How a name splits into two lines within a width limit: the first line
// takes words (each with a space after it) while it stays within the limit,
// the first word always; the rest, single spaced, is the second line.
// One line (twoLines false) when the whole name fits or has one word.
struct TextSplit {
    bool twoLines;
    Str255 line1;
    Str255 line2;
};
TextSplit SplitText(const unsigned char* text, SInt16 limit);
