#include "engine/InputDevices.h"

#include "engine/Appl.h"

UInt8 inputMouseON = 0;
UInt8 inputMouseMODE = 0;

void HandleInputs() { APPL.ProcessInputs(); }

void FlushInputs() { APPL.ResetInputs(); }

void DisposeInputSprockets() {}
