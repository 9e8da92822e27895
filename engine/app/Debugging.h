// Debugging aids for developers: a memory gauge drawn as a bar and a check of
// the sound voices. Nothing in the game calls them.
#pragma once

#include "engine/core/Alerts.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// The colours of the gauge's first two parts (black unless set).
extern mac::RGBColor usedColor;
extern mac::RGBColor fragColor;

// A horizontal bar in the current port, framed in black: used (total - a
// share of the width) | the rest of a less b's share | b's share in white.
// A total or `a` of 0 or less counts as a share of 0.
void DrawMemoryBar(Rect r, SInt32 total, SInt32 a, SInt32 b);

// AlertDialog and DebugDialog with numbers in place of texts are with the
// other report entry points (engine/core/Alerts).

// Stops the program (fatal error) when a sound a voice plays is in use and
// its sample data is not locked.
void CheckSoundMemory();
