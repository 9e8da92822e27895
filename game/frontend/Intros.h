// The intros played at start-up.
#pragma once

#include "platform/MacTypes.h"

// The studio's logo movie and the animated title sequence, played at
// start-up when the intros are on. Neither has pictures yet: both return at
// once.
void LumbrelMovie();
void TitleScreen();
