// The telescope's view of the night sky.
#pragma once

#include "platform/MacTypes.h"

// The telescope view: the game view fades out to the star field, with the
// horizon, a planet and the villain's ship sailing past ("Space" frames
// horizonFRAME, planetFRAME, shipFRAME), held until a key, a click or a pad
// press, or kTelescopeTicks; then it fades back to the game view as it was.
// Input comes from events and the pad, never through the demo recorder;
// while a demo plays it reads none and the view holds for the whole time.
// Without a display, or with frames not shown, it returns at once. Play
// resumes without catch-up (ResetFPSTimer).
void LookTelescope();

// How long the sky is held at most, in display ticks (5 s).
constexpr SInt32 kTelescopeTicks = 300;
