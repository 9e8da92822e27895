// The status bar's icon rects and the life icon the drawers share.
#include "game/render/Drawers.h"

#include "game/render/SheetPictures.h"

Rect livesIconRECT = {0, 0, 0, 0};
Rect scoreIconRECT = {0, 0, 0, 0};
Rect lifePICT = kLifePict;
