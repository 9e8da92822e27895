// The front end: the main and end screens, menus, help boxes, training,
// the story text, the intros and the ending. Each has a unit of its own,
// included here; this one keeps the holiday mode and the colour cursors.
#pragma once

#include "platform/MacTypes.h"

// Set by the main screen when it opens between 25 and 31 October: the
// holiday look of a few creatures.
extern UInt8 halloweenMODE;

#include "platform/ColorCursors.h"

// ---- Colour cursors

// Makes a colour cursor current. Nothing for null. When it already is the
// current one and force is set, it is applied again through the arrow (hidden
// meanwhile when it was shown) and the cursor is shown; otherwise it is set
// and becomes the application's cursor (currentCURS, engine/Engine.h).
void SetCCursor2(mac::CCrsrHandle cursor, UInt8 force);

#include "game/frontend/Choosers.h"
#include "game/frontend/EndScreen.h"
#include "game/frontend/Ending.h"
#include "game/frontend/Handbook.h"
#include "game/frontend/HelpBox.h"
#include "game/frontend/HeroList.h"
#include "game/frontend/Intros.h"
#include "game/frontend/MainScreen.h"
#include "game/frontend/Markers.h"
#include "game/frontend/Story.h"
#include "game/frontend/Telescope.h"
#include "game/frontend/Training.h"
#include "game/frontend/Widgets.h"
