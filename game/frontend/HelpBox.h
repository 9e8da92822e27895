// The in-game message box: hints, the game's messages and the quit question.
#pragma once

#include "platform/MacTypes.h"

// Modal in-game message box; the number of the button chosen. flag1 and
// flag2 have no effect. For the first `lock` passes input is ignored.
// Still to come: the least box: headless the reporter answers; in a window
// one unwrapped line on a 400 x 120 panel.
SInt16 HelpBox(const unsigned char* text, UInt8 flag1, UInt8 flag2, SInt16 lock);
