// The colour chooser: asks the player for one colour, starting from a given
// one. Shown, it is a small modal window with the prompt, red, green and
// blue sliders (0 to 255 each) and OK and Cancel. Without a display the
// headless reporter answers: a scripted ColorPickerAnswer(colour) confirms
// that colour; any other answer (and the default) cancels.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

namespace mac {

// Shows the chooser with the prompt ("^0".."^3" replaced by the stored
// parameter texts) and the starting colour; `where` is the window's top-left
// on the screen ((0, 0): centred on the main display). True with the chosen
// colour in *outColor when the player confirms; false, *outColor untouched,
// when he cancels.
Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor);

// The reporter's answer that confirms a colour, 8 bits a channel (bit 24 set
// marks the answer as a colour); each channel comes back repeated over 16 bits.
constexpr UInt32 kColorPickerAnswerFlag = 0x01000000;
constexpr UInt32 ColorPickerAnswer(UInt8 red, UInt8 green, UInt8 blue)
{
    return kColorPickerAnswerFlag | UInt32(red) << 16 | UInt32(green) << 8 | UInt32(blue);
}

}  // namespace mac
