// The handbook: a book of pages on the controls, the items and the powers.
#pragma once

#include "platform/MacTypes.h"

// Runs the handbook screen modally from the game; returns when it closes.
// Still to come: shows nothing yet.
void ShowHandbook(UInt8 flag1, UInt8 flag2);
