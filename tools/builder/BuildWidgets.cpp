// The widget faces and the hero configuration panel.
//
// The faces (game/frontend/WidgetPictures.h) are painted by BuildFrames onto
// the sheets they lie on, in areas no frame uses: the three button faces of
// the configuration screen ("Save", "Cancel", "Defaults"), the choosers'
// "Choose" and the main screen's "Demos" on "Other Stuff",
// the check box's unchecked face and, one box to its right, its checked face
// on "Special Stuff". The game copies a face opaquely onto its widget and
// brightens it for the highlighted look.
//
// The panel is the 'PICT' "Hero Config" (an external sheet of layouts.txt):
// a dark frame round a parchment field with rounded outer corners (left in
// the key colour, so they stay see-through), the outlines of the nine key
// slots with the name of each control outside its slot, the four colour
// swatches with their words, the name and skill boxes, and the text of the
// exit-marker check box. Slots, swatches and boxes come from the screen's own
// layout (game/shell/HeroConfig.h) in the panel's coordinates; the game
// repaints their insides. The button row and the check box itself are drawn
// by the game over the panel.
//
// The status bar is two pictures of the bar's size (game/render/StatusBar.h):
// "Status Bar Back", an opaque dark wood grain, and "Status Bar", its face:
// a dark frame with a gold line round the bar, dividers after the name box,
// before the armour and before the stored weapon, and wells round the health
// bar, the armour, weapon and power slots, on the key colour so that the
// back shows through where the game draws the values. The face is an
// external sheet of layouts.txt: its one frame lies in the name box's
// top-left corner, where the face draws the first of the box's four gold
// corner marks (the middle, where the name goes, is left clear).
#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/WidgetPictures.h"
#include "game/render/StatusBar.h"
#include "game/shell/HeroConfig.h"
#include "tools/builder/Drawing.h"
#include "tools/builder/Widgets.h"

namespace {

constexpr UInt16 kFrameDark = kPanelFrameDark;
constexpr UInt16 kFrameGold = kPanelFrameGold;
constexpr UInt16 kParchment = kPanelParchment;
constexpr UInt16 kWell = kPanelWell;  // inside the slots and boxes
constexpr UInt16 kLabelInk = kPanelInk;
constexpr UInt16 kButtonWood = Rgb15(19, 11, 5);
constexpr UInt16 kButtonLight = Rgb15(25, 17, 9);  // the top edge of a button
constexpr UInt16 kButtonShade = Rgb15(13, 7, 3);   // its bottom edge
constexpr UInt16 kButtonText = Rgb15(31, 28, 20);
constexpr UInt16 kTick = Rgb15(20, 3, 2);

constexpr int kBorder = 6;  // the dark frame's width
constexpr int kCornerRadius = 6;
constexpr int kLabelScale = 2;  // the controls' names and the check box's text
constexpr int kLabelGap = 3;    // between a slot and its name

// Where a control's name goes: above, below, left or right of its slot.
enum class Side { above, below, left, right };
constexpr Side kControlSides[kNumConfigKeys] = {Side::left,  Side::right, Side::above, Side::below, Side::above,
                                                Side::above, Side::below, Side::above, Side::below};

Rect Moved(const Rect& r, int dx, int dy)
{
    return Rect{SInt16(r.top + dy), SInt16(r.left + dx), SInt16(r.bottom + dy), SInt16(r.right + dx)};
}

Rect Inset(const Rect& r, int d)
{
    return Rect{SInt16(r.top + d), SInt16(r.left + d), SInt16(r.bottom - d), SInt16(r.right - d)};
}

// The text centred on the rect's middle, just outside its given side.
void LabelBeside(Canvas& c, const Rect& r, Side side, const std::string& text, int scale)
{
    const int w = LabelWidth(text, scale), h = LabelHeight(scale);
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    switch (side) {
    case Side::above: DrawLabel(c, text, midX - w / 2, r.top - kLabelGap - h, scale, kLabelInk); break;
    case Side::below: DrawLabel(c, text, midX - w / 2, r.bottom + kLabelGap, scale, kLabelInk); break;
    case Side::left: DrawLabel(c, text, r.left - kLabelGap - w, midY - h / 2, scale, kLabelInk); break;
    case Side::right: DrawLabel(c, text, r.right + kLabelGap, midY - h / 2, scale, kLabelInk); break;
    }
}

// A well: the outline on the rect's edge and a lighter inside.
void Well(Canvas& c, const Rect& r)
{
    c.Fill(r, kWell);
    FrameBox(c, r, 1, kFrameDark);
}

}  // namespace

void DrawButtonFace(Canvas& c, const Rect& r, const std::string& word)
{
    // The corners the rounding leaves show the panel under the button.
    c.Fill(r, kParchment);
    FillRounded(c, r, 4, kFrameDark);
    const Rect inner = Inset(r, 1);
    FillRounded(c, inner, 3, kButtonWood);
    for (int x = inner.left + 3; x < inner.right - 3; ++x) {
        c.Set(x, inner.top, kButtonLight);
        c.Set(x, inner.bottom - 1, kButtonShade);
    }
    const int w = LabelWidth(word, 2), h = LabelHeight(2);
    DrawLabel(c, word, (r.left + r.right - w) / 2, (r.top + r.bottom - h) / 2, 2, kButtonText);
}

namespace {

void DrawCheckboxFace(Canvas& c, const Rect& r, bool checked)
{
    Well(c, r);
    if (!checked) return;
    // A tick two pixels thick: down from the left to the low point, then up to the right.
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int x0 = r.left + w * 3 / 16, y0 = r.top + h / 2;
    const int x1 = r.left + w * 7 / 16, y1 = r.bottom - h * 4 / 16;
    const int x2 = r.right - w * 3 / 16;
    for (int x = x0; x <= x1; ++x) {
        const int y = y0 + (x - x0) * (y1 - y0) / std::max(1, x1 - x0);
        c.Fill(Rect{SInt16(y - 1), SInt16(x), SInt16(y + 1), SInt16(x + 2)}, kTick);
    }
    const int y2 = r.top + h * 3 / 16;
    for (int x = x1; x < x2; ++x) {
        const int y = y1 + (x - x1) * (y2 - y1) / std::max(1, x2 - x1);
        c.Fill(Rect{SInt16(y - 1), SInt16(x), SInt16(y + 1), SInt16(x + 2)}, kTick);
    }
}

}  // namespace

std::vector<WidgetFace> WidgetFacesOn(const std::string& sheet)
{
    std::vector<WidgetFace> faces;
    if (sheet == kButtonPictSheet) {
        faces.push_back({"Save", kSaveButtonPict});
        faces.push_back({"Cancel", kCancelButtonPict});
        faces.push_back({"Defaults", kDefaultsButtonPict});
        faces.push_back({"Choose", kChooseButtonPict});
        faces.push_back({"Demos", kDemosButtonPict});
    }
    if (sheet == kCheckboxPictSheet) {
        faces.push_back({"check box", kCheckboxPict});
        faces.push_back({"check box (checked)", Moved(kCheckboxPict, kCheckboxPict.right - kCheckboxPict.left, 0)});
    }
    return faces;
}

void DrawWidgetFaces(Canvas& c, const std::string& sheet)
{
    for (const WidgetFace& f : WidgetFacesOn(sheet)) {
        if (f.name == "check box" || f.name == "check box (checked)")
            DrawCheckboxFace(c, f.rect, f.name != "check box");
        else
            DrawButtonFace(c, f.rect, f.name);
    }
}

bool BuildHeroPanel()
{
    constexpr int w = kHeroPanelWidth, h = kHeroPanelHeight;
    Canvas c(w, h, 16);
    if (!c.Ok()) return false;
    const Rect whole{0, 0, SInt16(h), SInt16(w)};
    c.Fill(whole, kKeyColour);
    FillRounded(c, whole, kCornerRadius, kFrameDark);
    const Rect field = Inset(whole, kBorder);
    c.Fill(field, kParchment);
    FrameBox(c, Inset(whole, kBorder - 2), 1, kFrameGold);

    for (int n = 0; n < kNumConfigKeys; ++n) {
        Well(c, configKeyRECT[n]);
        LabelBeside(c, configKeyRECT[n], kControlSides[n], HeroKeyWord(SInt16(n)), kLabelScale);
    }
    for (int n = 0; n < kNumHeroColors; ++n) {
        FrameBox(c, heroColorRECT[n], 1, kFrameDark);
        LabelBeside(c, heroColorRECT[n], Side::above, HeroColorWord(SInt16(n)), 1);
    }

    // The boxes as the screen lays them out on a panel at the origin.
    const ConfigBox saved = configBOX;
    ConfigLayoutBoxes(whole);
    const Rect nameBox = configBOX.nameRect, skillBox = configBOX.skillRect;
    configBOX = saved;
    Well(c, nameBox);
    Well(c, skillBox);
    LabelBeside(c, skillBox, Side::left, "skill", 1);

    // The check box's text, right of the box the screen places at screen
    // top 300, panel left + 16, on a panel centred on screen line 200.
    const int boxTop = 300 - (200 - h / 2), boxLeft = 16;
    DrawLabel(c, "Show Exits Marker", boxLeft + 16 + 6, boxTop + (16 - LabelHeight(kLabelScale)) / 2, kLabelScale,
              kLabelInk);
    return SavePicture(c, "Hero Config");
}

namespace {

constexpr UInt16 kBarGrainDark = Rgb15(7, 5, 3);
constexpr UInt16 kBarGrainLight = Rgb15(10, 7, 4);
constexpr UInt16 kBarWell = Rgb15(4, 3, 2);

// A vertical divider two pixels wide, between the frame's top and bottom.
void Divider(Canvas& c, int x)
{
    c.Fill(Rect{2, SInt16(x), SInt16(kStatusBarHeight - 2), SInt16(x + 2)}, kFrameDark);
    c.Fill(Rect{2, SInt16(x + 2), SInt16(kStatusBarHeight - 2), SInt16(x + 3)}, kFrameGold);
}

// A gold corner mark in each inner corner of the name box, its arms 5
// pixels long along the box's edges with a dark pixel in the crook. The
// top-left one lies in the frame the bar's sheet holds (noactionFRAME, the
// picture of a sprite with no action), which shows it.
void NameBoxCorners(Canvas& face)
{
    const Rect& box = kStatusNameBox;
    const int inset = 4, arm = 5;
    for (const int side : {0, 1})
        for (const int end : {0, 1}) {
            const int x = side ? box.right - 2 - inset - 1 : box.left + inset;
            const int y = end ? box.bottom - inset - 1 : box.top + inset;
            const int dx = side ? -1 : 1, dy = end ? -1 : 1;
            for (int k = 0; k < arm; ++k) {
                face.Set(x + dx * k, y, kFrameGold);
                face.Set(x, y + dy * k, kFrameGold);
            }
            face.Set(x + dx, y + dy, kFrameDark);
        }
}

}  // namespace

bool BuildStatusBarPictures()
{
    constexpr int w = kStatusBarWidth, h = kStatusBarHeight;
    const Rect whole{0, 0, SInt16(h), SInt16(w)};
    {
        // Horizontal grain: bands of two browns, every band a few rows.
        Canvas back(w, h, 16);
        if (!back.Ok()) return false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int band = (y + (x / 53) % 3) / 3;
                back.Set(x, y, band % 2 ? kBarGrainLight : kBarGrainDark);
            }
        if (!SavePicture(back, "Status Bar Back")) return false;
    }
    Canvas face(w, h, 16);
    if (!face.Ok()) return false;
    face.Fill(whole, kKeyColour);
    FrameBox(face, whole, 2, kFrameDark);
    FrameBox(face, Inset(whole, 2), 1, kFrameGold);
    Divider(face, kStatusNameBox.right - 2);
    NameBoxCorners(face);
    Divider(face, kStatusArmorSlots[0].left - 4);
    Divider(face, kStatusWeaponSlot.left - 4);
    // The health bar's well: one pixel round the bar the game paints.
    const Rect& health = kStatusHealthBox;
    const Rect well{SInt16(health.top + 4), SInt16(health.left + 24), SInt16(health.bottom - 4),
                    SInt16(health.right - 4)};
    FrameBox(face, well, 1, kBarWell);
    for (const Rect& slot : kStatusArmorSlots) FrameBox(face, Inset(slot, -1), 1, kFrameGold);
    for (const Rect& slot : kStatusPowerSlots) FrameBox(face, Inset(slot, -1), 1, kFrameGold);
    FrameBox(face, Inset(kStatusWeaponSlot, -1), 1, kFrameGold);
    return SavePicture(face, "Status Bar");
}
