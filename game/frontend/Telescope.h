// The telescope's view of the night sky.
#pragma once

// The telescope view: a fade to the starfield and back to the game view.
// Still to come: shows nothing yet.
void LookTelescope();
