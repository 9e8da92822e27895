// The front end's small services: the holiday mode and the colour cursors.
// The screens, the widgets, the help box, the story text, the markers, the
// handbook, the telescope, the choosers, training, the intros and the ending
// have units of their own.
#include "game/frontend/FrontEnd.h"

#include "engine/app/Engine.h"

UInt8 halloweenMODE = 0;

// ---- Colour cursors ---------------------------------------------------------

void SetCCursor2(mac::CCrsrHandle cursor, UInt8 force)
{
    if (!cursor) return;
    if (cursor == currentCURS && force) {
        // Through the arrow, so the window system takes the cursor afresh; it
        // is shown however many levels it was hidden.
        if (mac::CursorIsVisible()) mac::HideCursor();
        mac::SetThemeCursor(mac::kThemeArrowCursor);
        mac::SetCCursor(cursor);
        while (!mac::CursorIsVisible()) mac::ShowCursor();
        return;
    }
    mac::SetCCursor(cursor);
    currentCURS = cursor;
}
