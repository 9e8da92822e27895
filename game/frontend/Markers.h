// The exit marker (exitMARK, an arrow toward a side exit, placed by the
// hero's exit checks) and the training marker (trainMARK, which a lesson
// points with). Both are drawn by DrawMarker with their spriteColor.alpha.
#pragma once

// One animation tick of the markers. The exit marker fades by its animDir:
// +1 raises its fadeLevel by 8 up to 32, -1 lowers it by 8 and switches the
// marker off below 1; its alpha follows the fadeLevel. The training marker
// is shown at alpha 32; once its alpha is below that it loses 3 a tick, and
// the tick that would take it to 0 or below switches it off at 0.
void AnimateMarker();
// One logic tick of the markers: each bobs along its axis (the exit marker
// sideways, the training marker up and down), its speed counting one a tick
// toward its bob bound (extraFlags[0], signed), which turns over once
// reached. A bound of 0 keeps the marker still.
void MoveMarker();
