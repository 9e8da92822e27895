// The controller layer. This build has no input devices beyond the keyboard
// and mouse that the event layer reads: the calls pass the game's hooks on.
#pragma once

#include "platform/MacTypes.h"

extern UInt8 inputMouseON;    // the mouse acts as an input device
extern UInt8 inputMouseMODE;  // how device mouse input is read (0 = none)

// Once per pass of the screen loop: the game's ProcessInputs hook.
void HandleInputs();
// Discards pending device input: the game's ResetInputs hook.
void FlushInputs();
// Releases the devices at shut-down.
void DisposeInputSprockets();
