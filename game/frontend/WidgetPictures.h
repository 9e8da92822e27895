// Where the widget faces lie on the game's sheets, shared by the screens that
// draw them and by the data builder that paints them (and its check).
//
// The faces sit in areas of their sheets that no frame uses. A face is
// copied opaquely onto a widget of exactly its size; the highlighted look is
// the same face brightened at drawing time, so each widget has one face.
#pragma once

#include "platform/MacTypes.h"

// The game's parchment panels (the hero configuration panel, the colour
// chooser), x-5-5-5: a dark frame with a gold line inside it round a
// parchment field; wells lighter than the field, outlined in the frame's
// colour; words in a dark brown ink.
constexpr UInt16 kPanelFrameDark = (8 << 10) | (5 << 5) | 3;
constexpr UInt16 kPanelFrameGold = (24 << 10) | (19 << 5) | 8;
constexpr UInt16 kPanelParchment = (29 << 10) | (26 << 5) | 19;
constexpr UInt16 kPanelWell = (31 << 10) | (29 << 5) | 24;
constexpr UInt16 kPanelInk = (10 << 10) | (6 << 5) | 3;

// The hero configuration panel: the 'PICT' "Hero Config" of "GH3 Graphics",
// drawn into the special-stuff pixmap at its origin while the screen is open.
constexpr SInt16 kHeroPanelWidth = 384;
constexpr SInt16 kHeroPanelHeight = 320;

// The button faces of the hero configuration screen, on the "Other Stuff"
// sheet (the other-stuff pixmap): "Save", "Cancel" and "Defaults", each as
// wide as its button.
constexpr const char* kButtonPictSheet = "Other Stuff";
constexpr SInt16 kButtonPictHeight = 24;
constexpr SInt16 kButtonPictTop = 560;
constexpr Rect kSaveButtonPict{kButtonPictTop, 8, kButtonPictTop + kButtonPictHeight, 88};
constexpr Rect kCancelButtonPict{kButtonPictTop, 96, kButtonPictTop + kButtonPictHeight, 176};
constexpr Rect kDefaultsButtonPict{kButtonPictTop, 184, kButtonPictTop + kButtonPictHeight, 272};
// In the sheet's right-hand corner, right of the pause banner: the choosers'
// "Choose" (their "Cancel" is the one above) and, below it, the main screen's
// "Demos", as wide as the main screen's other buttons.
constexpr Rect kChooseButtonPict{528, 584, 528 + kButtonPictHeight, 664};
constexpr Rect kDemosButtonPict{kButtonPictTop, 584, kButtonPictTop + kButtonPictHeight, 680};

// The check box's unchecked face on the "Special Stuff" sheet (the
// special-stuff pixmap); the checked face lies one box to its right. Both
// lie below the panel, which is drawn over that pixmap's top-left corner.
constexpr const char* kCheckboxPictSheet = "Special Stuff";
constexpr Rect kCheckboxPict{440, 8, 456, 24};

// The screen's widgets are exactly as big as their faces.
static_assert(kSaveButtonPict.right - kSaveButtonPict.left == 80 &&
              kCancelButtonPict.right - kCancelButtonPict.left == 80 &&
              kDefaultsButtonPict.right - kDefaultsButtonPict.left == 88);
static_assert(kChooseButtonPict.right - kChooseButtonPict.left == kCancelButtonPict.right - kCancelButtonPict.left);
static_assert(kCheckboxPict.right - kCheckboxPict.left == 16 && kCheckboxPict.bottom - kCheckboxPict.top == 16);
// The check box's faces survive the panel being drawn over the pixmap's corner.
static_assert(kCheckboxPict.top >= kHeroPanelHeight || kCheckboxPict.left >= kHeroPanelWidth);

// The main screen's own pictures of "GH3 Graphics" (tools/builder/
// BuildMainScreen.cpp): the castle over its moat, as large as the screen, on
// the key colour where the sky shows; a strip of clouds that repeats across
// its width; and the faces of the screen's six buttons side by side.
constexpr const char* kMainCastlePict = "Main Castle";
constexpr SInt16 kMainCastleWidth = 640, kMainCastleHeight = 480;
// The moat's rows (the drawbridge spans them) and the gate's left edge; the
// gate and the bridge are as wide as a drawbridge frame.
constexpr SInt16 kMainMoatTop = 305, kMainMoatBottom = 353;
constexpr SInt16 kMainGateLeft = 288;
constexpr const char* kMainCloudsPict = "Main Clouds";
constexpr SInt16 kMainCloudsWidth = 640, kMainCloudsHeight = 100;
constexpr const char* kMainButtonsPict = "Main Buttons";
constexpr SInt16 kMainButtonCount = 6;
constexpr SInt16 kMainButtonWidth = 96, kMainButtonPitch = 100, kMainButtonHeight = 24;
constexpr const char* kMainButtonWords[kMainButtonCount] = {"Play",       "Training", "New Hero",
                                                            "Hero Prefs", "Delete",   "Quit"};
// Button n's face in "Main Buttons".
constexpr Rect MainButtonPict(int n)
{
    return Rect{0, SInt16(n * kMainButtonPitch), kMainButtonHeight, SInt16(n * kMainButtonPitch + kMainButtonWidth)};
}
static_assert((kMainMoatBottom - kMainMoatTop) % 6 == 0, "six ripple bands of equal height");
static_assert(kDemosButtonPict.right - kDemosButtonPict.left == kMainButtonWidth &&
              kDemosButtonPict.bottom - kDemosButtonPict.top == kMainButtonHeight);
