// The widget faces the builder paints onto the frame sheets, and the hero
// configuration panel it draws as a picture of its own (BuildWidgets.cpp).
#pragma once

#include <string>
#include <vector>

#include "platform/MacTypes.h"

class Canvas;

struct WidgetFace {
    std::string name;  // for messages
    Rect rect{};       // on its sheet
};

// A button's face at r: rounded wood with its word, the corners left as
// parchment.
void DrawButtonFace(Canvas& c, const Rect& r, const std::string& word);
// The faces that lie on the named sheet: none for most sheets.
std::vector<WidgetFace> WidgetFacesOn(const std::string& sheet);
// Paints those faces onto the sheet's canvas.
void DrawWidgetFaces(Canvas& c, const std::string& sheet);
// Draws the panel and saves it as the 'PICT' "Hero Config" of the current
// resource file ("GH3 Graphics").
bool BuildHeroPanel();
// Draws the status bar's two pictures at the bar's size: "Status Bar Back",
// opaque, and "Status Bar", its face (frames and wells on the key colour,
// which lets the back show), into the current resource file.
bool BuildStatusBarPictures();
