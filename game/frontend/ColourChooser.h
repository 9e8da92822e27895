// The hero's colour chooser: a parchment panel, in the look of the hero
// settings it opens over, centred on the game's screen. It shows the prompt,
// a slider for each of red, green and blue whose track runs through the
// colours that slider gives (the other two held), and a preview: the colour
// chosen so far over a strip of the one it started from; under them
// "Cancel" and "Choose".
//
// The mouse drags a slider's knob or clicks along its track and presses the
// buttons; the up and down arrows pick a slider and the left and right ones
// move it by 8 (a step of the hero's 5-bit colours); Return or Enter
// chooses, Escape cancels. On the pad, up and down pick a slider, left and
// right move it, shoot or action chooses and escape cancels.
//
// Without a display the headless reporter answers, as for the platform's
// chooser (mac::GetColor): a scripted ColorPickerAnswer confirms its colour.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// Run at the start of every pass of the shown chooser (tests).
extern void (*colourChooserTickTRACE)();

// The panel's place on the game's screen, and the preview's part of it
// that shows the colour chosen so far.
Rect ColourChooserPanel();
Rect ColourChooserPreview();

// Asks for a colour, starting from `start`, with the prompt ("^0".."^3"
// replaced by the stored parameter texts). True with the colour in *chosen
// (each channel's 8 bits repeated over 16) when the player chooses; false,
// *chosen untouched, when he cancels or the program is asked to quit. The
// picture under the panel is back as it was afterwards.
bool ChooseColour(const unsigned char* prompt, const mac::RGBColor& start, mac::RGBColor* chosen);
