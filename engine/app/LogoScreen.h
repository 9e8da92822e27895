// The engine maker's animated logo, played once at start-up: a logo over a
// rippling reflection, a leaf tumbling along a fixed path of velocities down
// to the water (a chime and a widening ring), the title fading in and the line
// "A Production By". Any click, key or controller input, or the end of the
// frame budget, fades picture and sound out. A modal loop of its own, drawing
// into the application's back, hero and fore pixmaps and the build pixmap;
// one pass every 2 ticks.
#pragma once

#include "platform/MacTypes.h"

// What one pass of the loop left behind (for tests and diagnostics).
struct LogoPass {
    SInt16 pass;       // from 1
    SInt8 fade;        // 1 fading in, -1 fading out
    SInt16 bright;     // the fader's brightness after the pass
    SInt16 volume[2];  // the chorus and chime volumes
    UInt8 landed;
    SInt16 chimes;     // times the chime was started so far
    SInt16 titleLevel; // 0..24
    SInt16 leafFrame;  // 0..7
    Rect leaf;
    Rect leafReflection;
};
// Called after every pass while set.
extern void (*logoPassTRACE)(const LogoPass& pass);

void HVLogoScreen();
