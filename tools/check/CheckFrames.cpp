// The frame layouts and the frame sheets: every layout of the "Layouts"
// folder loads through LoadLayout over the registered frame list, with the
// sheets the game screen uses placed into pixmaps of the game's sizes through
// PlacePicture_Point, and without any alert; afterwards every frame of every
// registered array has a frame rect of non-zero size, hot rect 0 (the rect
// the game touches) inside it and not empty, and its eight align points
// defined, and a frame on a sheet lies inside it, apart from every other
// frame on it (the sheet being the one its drawer reads).
// A hot rect 0 other than the frame rect is the drawn body of a person or a
// creature: its every edge lies within 2 px of what is drawn, which reaches
// no further than 2 px beyond it, but for the people drawn holding a weapon
// the game carries as a sprite of its own, which the rect leaves out, and
// for the hero's frames drawn with his head beside them, whose rect covers
// the head too.
// The widget faces (game/frontend/WidgetPictures.h) lie inside their sheets,
// are drawn and lie under no frame; the check box's faces lie clear of the
// panel "Hero Config", which the screen draws over the corner of their
// pixmap; the panel has its size and its frames cover none of its slots.
// The pictures the game cuts from its sheets by rect (game/render/
// SheetPictures.h) lie inside their sheets, are drawn, lie under no frame
// and agree with their sheet's alpha map.
// The census counts the arrays drawn: every array not on the placeholder
// list shows a picture in every frame, neither empty nor the labelled shape.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "game/frontend/WidgetPictures.h"
#include "game/render/SheetPictures.h"
#include "game/render/StatusBar.h"
#include "game/shell/HeroConfig.h"
#include "game/shell/FrameList.h"
#include "platform/Files.h"
#include "platform/Reporter.h"
#include "tools/check/Check.h"

namespace {

constexpr OSType kPictType = mac::FourCC("PICT");

// The layouts the game loads at start-up, in its order.
constexpr const char* kLayoutNames[] = {
    "Brewery Henchman", "Chopper Pack", "Dragon", "Drawbridge", "Enemies", "Hero Animations",
    "Hero Animations 2", "Hero Animations Main", "Hero Shield", "Other Stuff", "Rock Henchman", "Shovel Henchman",
    "Skull Jaw", "Sky Stuff", "Special Stuff", "Torches", "Giant Tree", "Tentacle", "Wizard", "Witch",
    "Status Bar", "Buttons", "Hero Config", "Morvask", "Morvask's Throne", "Aldous", "End Ship", "Space",
    "Fireplace",
};

enum class Companion { none, alpha, overlay };

// The sheets the game places into its pixmaps, at the pixmaps' sizes, and
// the layouts whose frames its drawers cut from them (besides the arrays of
// kFrameSheets, game/render/SheetPictures.h, which lie on the sheet named
// there).
struct SheetCheck {
    const char* picture;
    SInt16 width;
    SInt16 height;
    Companion companion;
    std::vector<std::string> layouts;
};
const SheetCheck kSheets[] = {
    {"Hero Animations", 640, 480, Companion::none, {"Hero Animations"}},
    {"Hero Animations 2", 320, 240, Companion::overlay, {"Hero Animations 2", "Hero Shield", "Hero Animations Main"}},
    {"Enemies", 680, 480, Companion::alpha, {"Enemies"}},
    {"Hero Shield", 192, 56, Companion::alpha, {}},
    {"Special Stuff", 640, 480, Companion::alpha, {"Special Stuff"}},
    {"Sky Stuff", 640, 480, Companion::alpha, {"Sky Stuff"}},
    {"Other Stuff", 680, 600, Companion::alpha, {"Other Stuff", "End Ship", "Buttons"}},
    {"Chopper Pack", 320, 240, Companion::overlay, {"Chopper Pack"}},
    {"Fireplace", 320, 208, Companion::alpha, {"Fireplace"}},
    {"Hero Config", kHeroPanelWidth, kHeroPanelHeight, Companion::none, {"Hero Config"}},
    {"Status Bar", kStatusBarWidth, kStatusBarHeight, Companion::none, {"Status Bar"}},
    {"Status Bar Back", kStatusBarWidth, kStatusBarHeight, Companion::none, {}},
    // The sheets of the castle's people, machinery and scenery, read for the
    // census of drawn arrays.
    {"Morvask", 640, 480, Companion::alpha, {"Morvask"}},
    {"Morvask's Throne", 200, 140, Companion::none, {"Morvask's Throne"}},
    {"Brewery Henchman", 640, 240, Companion::none, {"Brewery Henchman"}},
    {"Rock Henchman", 640, 240, Companion::none, {"Rock Henchman"}},
    {"Shovel Henchman", 640, 240, Companion::none, {"Shovel Henchman"}},
    {"Aldous", 640, 240, Companion::alpha, {"Aldous"}},
    {"Witch", 320, 240, Companion::none, {"Witch"}},
    {"Wizard", 320, 240, Companion::none, {"Wizard"}},
    {"Dragon", 320, 240, Companion::none, {"Dragon"}},
    {"Drawbridge", 640, 240, Companion::none, {"Drawbridge"}},
    {"Giant Tree", 640, 320, Companion::alpha, {"Giant Tree"}},
    {"Skull Jaw", 128, 128, Companion::none, {"Skull Jaw"}},
    {"Space", 640, 240, Companion::none, {"Space"}},
    {"Tentacle", 320, 240, Companion::alpha, {"Tentacle"}},
    {"Torches", 128, 72, Companion::alpha, {"Torches"}},
};

// A widget face and the sheet it is cut from.
struct FaceCheck {
    const char* name;
    const char* sheet;
    Rect rect;
};
constexpr Rect kCheckedPict{kCheckboxPict.top, kCheckboxPict.right, kCheckboxPict.bottom,
                            SInt16(2 * kCheckboxPict.right - kCheckboxPict.left)};
const FaceCheck kFaces[] = {
    {"Save", kButtonPictSheet, kSaveButtonPict},
    {"Cancel", kButtonPictSheet, kCancelButtonPict},
    {"Defaults", kButtonPictSheet, kDefaultsButtonPict},
    {"Choose", kButtonPictSheet, kChooseButtonPict},
    {"Demos", kButtonPictSheet, kDemosButtonPict},
    {"check box", kCheckboxPictSheet, kCheckboxPict},
    {"check box (checked)", kCheckboxPictSheet, kCheckedPict},
};
constexpr UInt16 kKeyColour = 0x7FFF;

int Fault(const std::string& what)
{
    std::printf("frames: %s\n", what.c_str());
    return 1;
}

void MacName(const std::string& s, Str255 out)
{
    out[0] = UInt8(s.size() > 255 ? 255 : s.size());
    for (int k = 0; k < out[0]; ++k) out[1 + k] = UInt8(s[std::size_t(k)]);
}

std::string ArrayName(const Frame* first)
{
    Str31 name;
    first->GetArrayName(name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// Finds the item in the data folder given by its POSIX path; kind 1 files, 2 folders.
OSErr FindInFolder(FileClass* f, const std::string& folder, const char* name, OSType type, char kind)
{
    FSRef ref;
    Boolean isFolder = 0;
    OSErr err = mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.c_str()), &ref, &isFolder);
    if (err != mac::noErr) return err;
    if (!isFolder) return mac::dirNFErr;
    mac::FSCatalogInfo info;
    err = mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoVolume | mac::kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr);
    if (err != mac::noErr) return err;
    Str255 macName;
    MacName(name, macName);
    f->Init();
    err = FindFile(f, macName, kAnyType, type, info.volume, SInt32(info.nodeID), kind);
    if (err == mac::noErr && kind == 2) GetSubDirectory(f);
    return err;
}

// Places the picture into a new pixmap of the given size: the pixmap, or null
// (with a fault counted) when the picture is missing or of another size.
mac::PixMapHandle PlaceSheet(const std::string& picture, SInt16 width, SInt16 height, SInt16 depth, int* faults)
{
    const Rect bounds{0, 0, height, width};
    mac::PixMapHandle pm = nullptr;
    if (CreatePixMap(depth, &pm, &bounds, 0, 0, 1) != mac::noErr || !pm) {
        *faults += Fault("no pixmap for \"" + picture + "\"");
        return nullptr;
    }
    Str255 name;
    MacName(picture, name);
    const UInt8 reportErrors = dataPARAMS.reportErrors;
    dataPARAMS.reportErrors = 0;  // a missing picture is a fault counted here, not the end of the check
    Rect drawn{};
    PlacePicture_Point(kPictType, name, pm, 0, 0, nullptr, &drawn);
    dataPARAMS.reportErrors = reportErrors;
    if (drawn.right - drawn.left != width || drawn.bottom - drawn.top != height) {
        *faults += Fault("the picture \"" + picture + "\" is missing or not " + std::to_string(width) + " x " +
                         std::to_string(height));
        DestroyPixMap(&pm);
        return nullptr;
    }
    return pm;
}

bool SameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// A rect that is not empty and lies inside another.
bool Within(const Rect& inner, const Rect& outer)
{
    return inner.left < inner.right && inner.top < inner.bottom && inner.left >= outer.left &&
           inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Every frame of the registered arrays, filled and inside its sheet.
int CheckFilledFrames()
{
    int faults = 0;
    int frames = 0;
    for (SInt16 id = 0; id < curFrame; ++id) {
        Frame* first = frameLIST[id];
        const std::string name = ArrayName(first);
        frames += first->FrameCount();
        for (SInt16 k = 0; k < first->FrameCount(); ++k) {
            const Frame& f = first[k];
            const Rect& r = f.frameRect;
            const std::string which = name + " frame " + std::to_string(k) + " (id " + std::to_string(id) + ")";
            std::string fault;
            if (r.right <= r.left || r.bottom <= r.top) fault = " has no size";
            else if (f.HotRectCount() < 1 || !Within(f.HotRect(0), r))
                fault = ": hot rect 0 is empty or reaches outside the frame rect";
            for (SInt8 a = 0; a < Frame::kAlignPoints && fault.empty(); ++a) {
                const Point p = f.AlignPoint(a);
                if (p.h == 0 && p.v == 0) fault = ": align point " + std::to_string(a) + " is undefined";
            }
            if (fault.empty() && f.pixMap) {
                const Rect b = (*f.pixMap)->bounds;
                if (r.left < b.left || r.top < b.top || r.right > b.right || r.bottom > b.bottom)
                    fault = " lies outside its sheet";
            }
            if (!fault.empty()) {
                // One line per array: the first of its frames that is wrong.
                faults += Fault(which + fault);
                break;
            }
        }
    }
    if (frames != kFrameTotal) faults += Fault("the frame list holds " + std::to_string(frames) + " frames");
    return faults;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The arrays their drawers cut from another sheet than their layout's
// take that sheet's pixmap, so that what follows looks for them there.
void MoveToDrawnSheets(const std::vector<std::pair<std::string, mac::PixMapHandle>>& pictures)
{
    for (const FrameSheet& f : kFrameSheets) {
        mac::PixMapHandle pm = nullptr;
        for (const auto& [name, sheet] : pictures)
            if (name == f.sheet) pm = sheet;
        for (SInt16 k = 0; k < frameLIST[f.id]->FrameCount(); ++k) {
            frameLIST[f.id][k].pixMap = pm;
            frameLIST[f.id][k].alphaPixMap = pm && FindPixMapInfo(pm) ? FindPixMapInfo(pm)->alphaPixMap : nullptr;
        }
    }
}

UInt16 Pixel16(mac::PixMapHandle pm, int x, int y)
{
    const auto* row = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(pm)) + y * mac::GetPixRowBytes(pm);
    return reinterpret_cast<const UInt16*>(row)[x];
}

std::string RectText(const Rect& r)
{
    return "{" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
           std::to_string(r.right) + "}";
}

// The frames cut from the pixmap, each with its name.
std::vector<std::pair<std::string, Rect>> FramesOn(mac::PixMapHandle pm)
{
    std::vector<std::pair<std::string, Rect>> frames;
    for (SInt16 id = 0; id < curFrame; ++id)
        for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k)
            if (frameLIST[id][k].pixMap == pm)
                frames.emplace_back(ArrayName(frameLIST[id]) + "[" + std::to_string(k) + "]",
                                    frameLIST[id][k].frameRect);
    return frames;
}

// No two frames on one sheet share a pixel: a frame laid over another's
// would show the other's picture.
int CheckFramesApart(const std::vector<std::pair<std::string, mac::PixMapHandle>>& pictures)
{
    int faults = 0;
    for (const auto& [picture, pm] : pictures) {
        const auto frames = FramesOn(pm);
        for (std::size_t a = 0; a < frames.size(); ++a)
            for (std::size_t b = a + 1; b < frames.size(); ++b)
                if (Overlap(frames[a].second, frames[b].second))
                    faults += Fault("the frames " + frames[a].first + " and " + frames[b].first +
                                    " overlap on the sheet \"" + picture + "\"");
    }
    return faults;
}

// The widget faces on their sheets, and the panel's frames against its slots.
int CheckWidgets(const std::vector<std::pair<std::string, mac::PixMapHandle>>& sheetOf)
{
    auto sheetNamed = [&](const std::string& layout) -> mac::PixMapHandle {
        for (const auto& [name, pm] : sheetOf)
            if (name == layout) return pm;
        return nullptr;
    };
    int faults = 0;
    const Rect panel{0, 0, kHeroPanelHeight, kHeroPanelWidth};
    for (const FaceCheck& face : kFaces) {
        const std::string which = std::string("the widget face \"") + face.name + "\" " + RectText(face.rect);
        // A sheet's own layout carries its name.
        mac::PixMapHandle pm = sheetNamed(face.sheet);
        if (!pm) continue;  // the sheet's own fault is counted already
        const Rect b = (*pm)->bounds;
        const Rect& r = face.rect;
        if (r.left >= r.right || r.top >= r.bottom || r.left < b.left || r.top < b.top || r.right > b.right ||
            r.bottom > b.bottom) {
            faults += Fault(which + " lies outside the sheet \"" + face.sheet + "\"");
            continue;
        }
        for (const auto& [frame, rect] : FramesOn(pm))
            if (Overlap(rect, r)) faults += Fault(which + " lies under the frame " + frame);
        const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        if (Pixel16(pm, r.left, midY) == kKeyColour || Pixel16(pm, midX, midY) == kKeyColour ||
            Pixel16(pm, r.right - 1, midY) == kKeyColour)
            faults += Fault(which + " is not drawn on the sheet \"" + face.sheet + "\"");
        if (std::string(face.sheet) == kCheckboxPictSheet && Overlap(r, panel))
            faults += Fault(which + " lies where the panel \"Hero Config\" is drawn over its pixmap");
    }

    // The panel's own frames keep off its slots, swatches and boxes.
    if (mac::PixMapHandle pm = sheetNamed("Hero Config")) {
        std::vector<std::pair<std::string, Rect>> parts;
        for (int n = 0; n < kNumConfigKeys; ++n) parts.emplace_back("key slot " + std::to_string(n), configKeyRECT[n]);
        for (int n = 0; n < kNumHeroColors; ++n)
            parts.emplace_back("colour swatch " + std::to_string(n), heroColorRECT[n]);
        const ConfigBox saved = configBOX;
        ConfigLayoutBoxes(panel);
        parts.emplace_back("name box", configBOX.nameRect);
        parts.emplace_back("skill box", configBOX.skillRect);
        configBOX = saved;
        for (const auto& [frame, rect] : FramesOn(pm))
            for (const auto& [part, partRect] : parts)
                if (Overlap(rect, partRect)) faults += Fault("the panel's frame " + frame + " covers its " + part);
    }
    return faults;
}

// The pictures the game cuts from its sheets by rect (game/render/
// SheetPictures.h): inside their sheets, under no frame, drawn (a propeller
// seen edge on is little more than its mast), and on a sheet with an alpha
// map see-through exactly where they leave the key colour.
int CheckSheetPictures(const std::vector<std::pair<std::string, mac::PixMapHandle>>& sheetOf)
{
    constexpr int kLeastDrawn = 8;
    int faults = 0;
    for (const SheetPicture& p : SheetPictureList()) {
        mac::PixMapHandle pm = nullptr;
        for (const auto& [layout, sheet] : sheetOf)
            if (layout == p.sheet) pm = sheet;  // the sheet's own layout carries its name
        if (!pm) continue;                      // the sheet's own fault is counted already
        const std::string which = std::string("the picture ") + p.table +
                                  (p.index >= 0 ? "[" + std::to_string(p.index) + "]" : "") + " " + RectText(p.rect);
        const Rect b = (*pm)->bounds;
        const Rect& r = p.rect;
        if (r.left >= r.right || r.top >= r.bottom || r.left < b.left || r.top < b.top || r.right > b.right ||
            r.bottom > b.bottom) {
            faults += Fault(which + " lies outside the sheet \"" + p.sheet + "\"");
            continue;
        }
        for (const auto& [frame, rect] : FramesOn(pm))
            if (Overlap(rect, r)) faults += Fault(which + " lies under the frame " + frame);
        mac::PixMapHandle alpha = FindPixMapInfo(pm) ? FindPixMapInfo(pm)->alphaPixMap : nullptr;
        const auto* alphaBase = alpha ? reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(alpha)) : nullptr;
        int drawn = 0;
        bool alphaAgrees = true;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const bool key = Pixel16(pm, x, y) == kKeyColour;
                drawn += !key;
                if (alphaBase) alphaAgrees = alphaAgrees && (alphaBase[y * mac::GetPixRowBytes(alpha) + x] == 0) == key;
            }
        if (drawn < kLeastDrawn) faults += Fault(which + " is not drawn on the sheet \"" + p.sheet + "\"");
        if (!alphaAgrees) faults += Fault(which + " has an alpha map that does not match it");
    }
    return faults;
}

// The status bar: an opaque back, and a face that frames the bar and lets
// the back show where the game draws its values.
int CheckStatusBar(const std::vector<std::pair<std::string, mac::PixMapHandle>>& pictures)
{
    mac::PixMapHandle face = nullptr, back = nullptr;
    for (const auto& [name, pm] : pictures) {
        if (name == "Status Bar") face = pm;
        if (name == "Status Bar Back") back = pm;
    }
    if (!face || !back) return 0;  // counted as missing already
    int faults = 0;
    bool seeThrough = false;
    for (int y = 0; y < kStatusBarHeight && !seeThrough; ++y)
        for (int x = 0; x < kStatusBarWidth && !seeThrough; ++x) seeThrough = Pixel16(back, x, y) == kKeyColour;
    if (seeThrough) faults += Fault("the picture \"Status Bar Back\" is see-through");
    if (Pixel16(face, 0, kStatusBarHeight / 2) == kKeyColour ||
        Pixel16(face, kStatusBarWidth - 1, kStatusBarHeight / 2) == kKeyColour ||
        Pixel16(face, kStatusBarWidth / 2, 0) == kKeyColour)
        faults += Fault("the picture \"Status Bar\" does not frame the bar");
    // The health bar and the middle of the name box show the back.
    const Rect& health = kStatusHealthBox;
    if (Pixel16(face, health.left + 26, (health.top + health.bottom) / 2) != kKeyColour ||
        Pixel16(face, (kStatusNameBox.left + kStatusNameBox.right) / 2, kStatusBarHeight / 2) != kKeyColour)
        faults += Fault("the picture \"Status Bar\" covers the places of the bar's values");
    return faults;
}

// How far the drawing may lie from the edges of the rect the game touches.
constexpr int kTouchSlack = 2;
// The people drawn holding a weapon the game carries as a sprite of its own
// (a henchman's shovel or bucket, a guard's crossbow, a rock or a bomb about
// to be thrown): their touch rect leaves it out, so what is drawn may reach
// further.
const char* const kHeldWeapons[] = {
    "guardwalkFRAME",   "mutthrowFRAME",     "henchthrowFRAME",    "throwrockFRAME",    "armbombFRAME",
    "b_henchgrabFRAME", "b_henchswingFRAME", "b_henchblockFRAME",  "b_henchthrowFRAME", "s_henchstandFRAME",
    "s_henchrestFRAME", "s_henchlookFRAME",  "s_henchgrabFRAME",   "s_henchblockFRAME", "s_henchswingFRAME",
    "s_henchhitFRAME",  "s_henchhit2FRAME",  "s_henchfallFRAME",
};

// The arrays drawn with a picture beside their frame, whose hot rect 0 the
// layouts give to cover it: the hero standing and turning, his head picture
// over his frame (game/render/HeroDraw.cpp). Their frames may leave more of
// the rect bare.
const char* const kDrawnBeside[] = {"standFRAME", "turnbackFRAME", "turnforwFRAME"};

bool Listed(const std::string& name, const char* const* first, const char* const* last)
{
    return std::find(first, last, name) != last;
}

// A hot rect 0 other than the frame rect is a body's, measured from its
// drawing: every edge within kTouchSlack of a drawn pixel (but where a
// picture beside the frame is drawn), nothing drawn further than that beyond
// it (but a held weapon). One line per array: the first of its frames that
// is wrong.
int CheckTouchRects()
{
    int faults = 0;
    for (SInt16 id = 0; id < curFrame; ++id) {
        Frame* first = frameLIST[id];
        const std::string name = ArrayName(first);
        const bool holds = Listed(name, std::begin(kHeldWeapons), std::end(kHeldWeapons));
        const bool beside = Listed(name, std::begin(kDrawnBeside), std::end(kDrawnBeside));
        for (SInt16 k = 0; k < first->FrameCount(); ++k) {
            const Frame& f = first[k];
            const Rect& r = f.frameRect;
            const Rect touch = f.HotRect(0);
            if (!f.pixMap || SameRect(touch, r) || !Within(touch, r)) continue;  // a frame rect, or counted above
            const Rect b = (*f.pixMap)->bounds;
            if (r.left < b.left || r.top < b.top || r.right > b.right || r.bottom > b.bottom) continue;
            // What is drawn in the frame, and what of it lies in the rect.
            Rect drawn{r.bottom, r.right, r.top, r.left}, in = drawn;
            auto add = [](Rect& b, int x, int y) {
                b = Rect{SInt16(std::min<int>(b.top, y)), SInt16(std::min<int>(b.left, x)),
                         SInt16(std::max<int>(b.bottom, y + 1)), SInt16(std::max<int>(b.right, x + 1))};
            };
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    if (Pixel16(f.pixMap, x, y) == kKeyColour) continue;
                    add(drawn, x, y);
                    if (x >= touch.left && x < touch.right && y >= touch.top && y < touch.bottom) add(in, x, y);
                }
            std::string fault;
            if (in.bottom <= in.top)
                fault = "nothing is drawn in it";
            else if (!beside && (in.left > touch.left + kTouchSlack || in.top > touch.top + kTouchSlack ||
                                 in.right < touch.right - kTouchSlack || in.bottom < touch.bottom - kTouchSlack))
                fault = "more than 2 px of it is bare";
            else if (!holds && (drawn.left < touch.left - kTouchSlack || drawn.top < touch.top - kTouchSlack ||
                                drawn.right > touch.right + kTouchSlack || drawn.bottom > touch.bottom + kTouchSlack))
                fault = "the drawing reaches more than 2 px beyond it";
            if (!fault.empty()) {
                faults += Fault(name + " frame " + std::to_string(k) + " (id " + std::to_string(id) + "): hot rect 0 " +
                                RectText(touch) + " against the drawing " + RectText(drawn) + ": " + fault);
                break;
            }
        }
    }
    return faults;
}

// The census of drawn arrays: an array is drawn when none of its frames is
// empty or still shows its placeholder (its array's paint, which only the
// labelled shapes use). Every array must be drawn but those the placeholder
// list names, and an array drawn must leave the list, so that it only
// shrinks. Prints "arrays drawn: <drawn> of <total>".
int CheckCensus(const std::vector<std::string>& placeholders)
{
    constexpr int kLabelPixels = 8;
    int faults = 0, drawn = 0;
    std::map<std::string, bool> listed;
    for (const std::string& name : placeholders) listed[name] = false;
    for (SInt16 id = 0; id < curFrame; ++id) {
        Frame* first = frameLIST[id];
        const std::string name = ArrayName(first);
        std::string fault;
        for (SInt16 k = 0; k < first->FrameCount() && fault.empty(); ++k) {
            const Frame& f = first[k];
            const Rect& r = f.frameRect;
            if (!f.pixMap) {
                fault = "frame " + std::to_string(k) + " lies on no sheet";
                break;
            }
            const Rect b = (*f.pixMap)->bounds;
            if (r.left < b.left || r.top < b.top || r.right > b.right || r.bottom > b.bottom) break;  // counted above
            int shown = 0, paint = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const UInt16 v = Pixel16(f.pixMap, x, y);
                    shown += v != kKeyColour;
                    paint += v == FramePaint(id);
                }
            if (shown == 0) fault = "frame " + std::to_string(k) + " is empty";
            else if (paint >= kLabelPixels) fault = "frame " + std::to_string(k) + " still holds its label";
        }
        const auto it = listed.find(name);
        if (it != listed.end()) it->second = true;
        if (fault.empty()) {
            ++drawn;
            if (it != listed.end()) faults += Fault(name + " is drawn but still listed as a placeholder");
        } else if (it == listed.end()) {
            faults += Fault(name + " " + fault);
        }
    }
    for (const auto& [name, found] : listed)
        if (!found) faults += Fault("the placeholder list names " + name + ", which is not in the frame list");
    std::printf("frames: arrays drawn: %d of %d\n", drawn, int(curFrame));
    return faults;
}

}  // namespace

int CheckFrames(const std::string& dataFolder, const std::vector<std::string>& placeholders)
{
    int faults = 0;
    SetupFrames();
    APPL.frameList = frameLIST;
    APPL.frameCount = &curFrame;
    const int reportsBefore = mac::ReporterCount();

    const FileClass savedLayouts = layoutsFOLD;
    if (FindInFolder(&layoutsFOLD, dataFolder, "Layouts", kAnyType, 2) != mac::noErr) {
        layoutsFOLD = savedLayouts;
        return Fault("no \"Layouts\" folder in " + dataFolder);
    }
    FileClass graphics;
    if (FindInFolder(&graphics, dataFolder, "GH3 Graphics", mac::FourCC("DATA"), 1) != mac::noErr ||
        OpenFile(&graphics, 0, 0, 0) != mac::noErr) {
        layoutsFOLD = savedLayouts;
        return Fault("cannot open \"GH3 Graphics\" in " + dataFolder);
    }

    // The sheets, with their alpha maps and overlays.
    std::vector<mac::PixMapHandle> pixmaps;
    std::vector<std::pair<std::string, mac::PixMapHandle>> sheetOf;  // layout -> sheet pixmap
    std::vector<std::pair<std::string, mac::PixMapHandle>> pictures;  // picture -> its pixmap
    for (const SheetCheck& s : kSheets) {
        PushFile();
        SwitchFile(&graphics);
        mac::PixMapHandle pm = PlaceSheet(s.picture, s.width, s.height, 16, &faults);
        if (pm && s.companion == Companion::alpha) {
            mac::PixMapHandle alpha = PlaceSheet(std::string(s.picture) + " (alpha)", s.width, s.height, 8, &faults);
            if (alpha) FindPixMapInfo(pm)->alphaPixMap = alpha;  // destroyed with the sheet
            if (alpha && !AlphaWithinWeights(alpha))
                faults += Fault(std::string("\"") + s.picture + " (alpha)\" has bytes above 32, the opaque weight");
        } else if (pm && s.companion == Companion::overlay) {
            mac::PixMapHandle overlay =
                PlaceSheet(std::string(s.picture) + " (overlay)", s.width, s.height, 16, &faults);
            if (overlay) pixmaps.push_back(overlay);
        }
        PopFile();
        if (!pm) continue;
        pixmaps.push_back(pm);
        pictures.emplace_back(s.picture, pm);
        for (const std::string& layout : s.layouts) sheetOf.emplace_back(layout, pm);
    }

    for (const char* layout : kLayoutNames) {
        mac::PixMapHandle sheet = nullptr;
        for (const auto& [name, pm] : sheetOf)
            if (name == layout) sheet = pm;
        Str255 name;
        MacName(layout, name);
        const int before = mac::ReporterCount();
        const OSErr err = LoadLayout(name, sheet);
        if (err != mac::noErr || mac::ReporterCount() != before)
            faults += Fault(std::string("the layout \"") + layout + "\" does not load (error " + std::to_string(err) +
                            ")");
    }
    MoveToDrawnSheets(pictures);
    faults += CheckFilledFrames();
    faults += CheckFramesApart(pictures);
    faults += CheckTouchRects();
    faults += CheckWidgets(sheetOf);
    faults += CheckSheetPictures(sheetOf);
    faults += CheckStatusBar(pictures);
    faults += CheckCensus(placeholders);
    if (mac::ReporterCount() != reportsBefore) faults += Fault("an alert was shown");

    CloseFile(&graphics);
    for (mac::PixMapHandle pm : pixmaps) DestroyPixMap(&pm);
    layoutsFOLD = savedLayouts;
    return faults;
}
