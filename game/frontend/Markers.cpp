// The exit marker and the training marker.
#include "game/frontend/Markers.h"

void AnimateMarker() {}
void MoveMarker() {}
