// The exit marker and the training marker.
#pragma once

// One animation tick of the markers: the exit marker fades in or out by its
// animDir and bobs along its axis. Still to come: nothing moves yet.
void AnimateMarker();
void MoveMarker();
