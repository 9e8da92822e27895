// The pictures the game cuts from its sheets by rect (the status bar's
// icons, the items, the hero's heads and face, the propeller), painted by
// the builder onto free parts of the frame sheets (BuildPictures.cpp).
#pragma once

#include <string>
#include <vector>

#include "tools/builder/Widgets.h"

class Canvas;

// The pictures that lie on the named sheet, each with its name: none for
// most sheets.
std::vector<WidgetFace> SheetPicturesOn(const std::string& sheet);
// Paints them onto the sheet's canvas.
void DrawSheetPictures(Canvas& c, const std::string& sheet);
// Lowers the sheet's alpha map (8 bits, opaque under every drawn pixel)
// where a picture is meant to be partly see-through.
void ShadeSheetPictureAlpha(Canvas& alpha, const std::string& sheet);
