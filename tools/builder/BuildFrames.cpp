// The frame layouts and the frame sheets.
//
// resources/frames/layouts.txt lists the sheets (pictures of "GH3 Graphics"),
// the layouts with the run of frame-list ids each covers, and frame sizes.
// For every layout the builder writes a file of the same name into "Layouts"
// holding one 'layo' resource of that name; every frame of its arrays gets a
// place on its sheet: the frame rect, hot rect 0 (the rect the game touches:
// the bounds of the body drawn for the people of the pose tables and the
// creatures, the frame rect for everything else, or the array's own rect the
// source gives), the further hot rects the source gives an array, one hot
// point (the middle of its bottom edge) and the eight align points (the
// corners, the middles of the edges and the centre, unless the source gives
// an array's own point). Each sheet is drawn here, on white (the key colour):
// the people's arrays from the pose tables of resources/frames/figures/
// (Figure.h), which may set align points of their own frame by frame, and
// every other array by the drawer registered for it in the Things*.cpp files
// (ThingKit.h). An array with neither shows a labelled shape in every frame
// (an outlined shape in its array's colour with its name and the frame's
// index), which the data check refuses unless resources/frames/placeholders.txt
// lists the array. The sheets with a companion get an 8-bit alpha map or a
// 16-bit overlay of the same size. Frames are packed
// from the top-left of the sheet, or of the sheet's frame area when one is given; an array whose drawer cuts it from
// another sheet than its layout's (kFrameSheets, game/render/SheetPictures.h) is packed on that sheet, after the frames
// placed there before it. The widget faces (BuildWidgets.cpp) and the pictures the game cuts by rect
// (BuildPictures.cpp) are painted into free parts of their sheets, and the hero configuration panel, an external sheet,
// is drawn by BuildWidgets.cpp at the size the layouts name, and so is the status bar's face.
// A contact sheet per character and one per sheet go into "Contact Sheets", whose old PNG files are removed first.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/gfx/Frames.h"
#include "engine/core/ResourceData.h"
#include "engine/core/TextUtils.h"
#include "game/frontend/WidgetPictures.h"
#include "game/render/SheetPictures.h"
#include "game/render/StatusBar.h"
#include "game/shell/FrameList.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Pictures.h"
#include "platform/QuickDraw.h"
#include "tools/builder/Builder.h"
#include "tools/builder/Drawing.h"
#include "tools/builder/Figure.h"
#include "tools/builder/Pictures.h"
#include "tools/builder/ThingKit.h"
#include "tools/builder/Widgets.h"

namespace {

constexpr UInt32 kLayoutType = mac::FourCC("layo");
// The highest hot rect a source line may number.
constexpr int kMaxHotRect = 7;
constexpr OSType kLayoutFileType = mac::FourCC("rsrc");
// The sprite blitters weigh a source pixel by its alpha-map byte in 32nds.
constexpr UInt8 kAlphaOpaque = 32;

// external: a picture another part of the builder draws; only its size is used here.
enum class Companion { none, alpha, overlay, external };

struct SheetSource {
    std::string name;
    int width = 0;
    int height = 0;
    Companion companion = Companion::none;
};

struct LayoutSource {
    std::string name;
    std::string sheet;
    int first = 0;
    int last = 0;
    int width = 0;  // the frame size of its arrays, unless an array has its own
    int height = 0;
};

struct FrameSize {
    int width = 0;
    int height = 0;
};

// The part of a sheet its frames are packed into, when not the whole sheet.
struct FrameArea {
    std::string sheet;
    Rect rect{};  // left, top, right, bottom as read; frames may reach its right and bottom edges
};

// An align point one array's frames share, from the frame's top-left.
struct AlignSource {
    int h = 0;
    int v = 0;
};

struct FramesSource {
    std::vector<SheetSource> sheets;
    std::vector<FrameArea> areas;
    std::vector<LayoutSource> layouts;
    std::map<std::string, FrameSize> arraySizes;
    std::map<std::pair<std::string, int>, FrameSize> frameSizes;     // (array, frame index)
    std::map<std::pair<std::string, int>, AlignSource> alignPoints;  // (array, point)
    // Align points of single frames, over their array's.
    std::map<std::tuple<std::string, int, int>, AlignSource> frameAlignPoints;  // (array, frame index, point)
    // Hot rects of one array's frames, from the frame's top-left: its own
    // hot rect 0 and its further hot rects 1 and up.
    std::map<std::pair<std::string, int>, Rect> hotRects;  // (array, index)
};

// One frame as it goes into a layout and onto its sheet.
struct PlacedFrame {
    std::string sheet;  // the sheet it lies on
    int id = 0;         // frame-list id of its array
    int index = 0;      // index in its array
    std::string arrayName;
    int count = 0;  // frames in its array
    Rect rect{};
    Rect touch{};                           // hot rect 0, on the sheet
    std::vector<Point> aligns;              // the eight align points on the sheet, as (v, h)
    std::vector<Rect> hots;                 // hot rects 1 and up, on the sheet
    std::shared_ptr<FigurePicture> figure;  // the person drawn (Figure.h), or null
};

void Fail(const std::string& what)
{
    std::fprintf(stderr, "gh3_databuilder: frames: %s\n", what.c_str());
}

// A length-prefixed copy of a name of at most 255 characters.
void MacName(const std::string& s, Str255 out)
{
    out[0] = UInt8(std::min<std::size_t>(s.size(), 255));
    std::memcpy(out + 1, s.data(), out[0]);
}

bool ToInt(const std::string& s, int lo, int hi, int* out)
{
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    const int v = std::stoi(s);
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Reads the source file; a line that does not parse is an error naming it.
bool ReadSource(const std::string& path, FramesSource* src)
{
    // What each kind of line holds, as the table's head gives it.
    static const std::map<std::string, std::string> kForms = {
        {"sheet", "sheet | <picture name> | <width> | <height> | none|alpha|overlay|external"},
        {"layout", "layout | <layout name> | <sheet> | <first id> | <last id> | <frame width> | <frame height>"},
        {"area", "area | <picture name> | <left> | <top> | <right> | <bottom>"},
        {"array", "array | <array name> | <frame width> | <frame height>, once an array"},
        {"frame", "frame | <array name> | <frame index> | <frame width> | <frame height>, once a frame"},
        {"align", "align | <array name> | <point 0-7> | <h> | <v>, once a point"},
        {"falign", "falign | <array name> | <frame index> | <point 0-7> | <h> | <v>, once a point"},
        {"hot", "hot | <array name> | <index 0-7> | <left> | <top> | <right> | <bottom>, once a rect"},
    };
    return ReadTable(
        path,
        [&](int, const std::vector<std::string>& f) -> std::string {
            bool ok = false;
            if (f[0] == "sheet" && f.size() == 5) {
                SheetSource s;
                s.name = f[1];
                const std::map<std::string, Companion> kinds{{"none", Companion::none},
                                                             {"alpha", Companion::alpha},
                                                             {"overlay", Companion::overlay},
                                                             {"external", Companion::external}};
                ok = !s.name.empty() && s.name.size() <= 31 - 10 && ToInt(f[2], 1, 2048, &s.width) &&
                     ToInt(f[3], 1, 2048, &s.height) && kinds.count(f[4]);
                if (ok) s.companion = kinds.at(f[4]);
                if (ok) src->sheets.push_back(s);
            } else if (f[0] == "layout" && f.size() == 7) {
                LayoutSource l;
                l.name = f[1];
                l.sheet = f[2];
                ok = !l.name.empty() && l.name.size() <= 31 && ToInt(f[3], 0, 32767, &l.first) &&
                     ToInt(f[4], 0, 32767, &l.last) && ToInt(f[5], 1, 2048, &l.width) &&
                     ToInt(f[6], 1, 2048, &l.height);
                if (ok) src->layouts.push_back(l);
            } else if (f[0] == "area" && f.size() == 6) {
                FrameArea a;
                a.sheet = f[1];
                int left = 0, top = 0, right = 0, bottom = 0;
                ok = !a.sheet.empty() && ToInt(f[2], 0, 2048, &left) && ToInt(f[3], 0, 2048, &top) &&
                     ToInt(f[4], 0, 2048, &right) && ToInt(f[5], 0, 2048, &bottom) && left < right && top < bottom;
                a.rect = Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
                if (ok) src->areas.push_back(a);
            } else if (f[0] == "array" && f.size() == 4) {
                FrameSize s;
                ok = !f[1].empty() && ToInt(f[2], 1, 2048, &s.width) && ToInt(f[3], 1, 2048, &s.height) &&
                     src->arraySizes.emplace(f[1], s).second;
            } else if (f[0] == "frame" && f.size() == 5) {
                FrameSize s;
                int index = 0;
                ok = !f[1].empty() && ToInt(f[2], 0, 255, &index) && ToInt(f[3], 1, 2048, &s.width) &&
                     ToInt(f[4], 1, 2048, &s.height) && src->frameSizes.emplace(std::make_pair(f[1], index), s).second;
            } else if (f[0] == "align" && f.size() == 5) {
                int point = 0;
                AlignSource a;
                ok = !f[1].empty() && ToInt(f[2], 0, 7, &point) && ToInt(f[3], 0, 2048, &a.h) &&
                     ToInt(f[4], 0, 2048, &a.v) && src->alignPoints.emplace(std::make_pair(f[1], point), a).second;
            } else if (f[0] == "falign" && f.size() == 6) {
                int index = 0, point = 0;
                AlignSource a;
                ok = !f[1].empty() && ToInt(f[2], 0, 32767, &index) && ToInt(f[3], 0, 7, &point) &&
                     ToInt(f[4], 0, 2048, &a.h) && ToInt(f[5], 0, 2048, &a.v) &&
                     src->frameAlignPoints.emplace(std::make_tuple(f[1], index, point), a).second;
            } else if (f[0] == "hot" && f.size() == 7) {
                int index = 0, left = 0, top = 0, right = 0, bottom = 0;
                ok = !f[1].empty() && ToInt(f[2], 0, kMaxHotRect, &index) && ToInt(f[3], 0, 2048, &left) &&
                     ToInt(f[4], 0, 2048, &top) && ToInt(f[5], 0, 2048, &right) && ToInt(f[6], 0, 2048, &bottom) &&
                     left < right && top < bottom &&
                     src->hotRects
                         .emplace(std::make_pair(f[1], index),
                                  Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)})
                         .second;
            }
            if (ok) return "";
            const auto form = kForms.find(f[0]);
            return form == kForms.end() ? "unknown kind of line \"" + f[0] + "\"" : "expected \"" + form->second + "\"";
        },
        Fail);
}

std::string ArrayName(const Frame* first)
{
    Str31 name;
    first->GetArrayName(name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

const SheetSource* FindSheet(const FramesSource& src, const std::string& name)
{
    for (const SheetSource& s : src.sheets)
        if (s.name == name) return &s;
    return nullptr;
}

// The layouts must cover the registered arrays in order, each id once, and
// every name that is looked up must exist.
bool CheckCoverage(const FramesSource& src)
{
    int next = 0;
    std::map<std::string, int> names;
    for (const LayoutSource& l : src.layouts) {
        if (l.first != next || l.last < l.first) {
            Fail("layout \"" + l.name + "\" covers " + std::to_string(l.first) + "-" + std::to_string(l.last) +
                 "; the next id to cover is " + std::to_string(next));
            return false;
        }
        if (!FindSheet(src, l.sheet)) {
            Fail("layout \"" + l.name + "\" names the unknown sheet \"" + l.sheet + "\"");
            return false;
        }
        if (++names[l.name] > 1) {
            Fail("layout \"" + l.name + "\" is listed twice");
            return false;
        }
        next = l.last + 1;
    }
    if (next != curFrame) {
        Fail("the layouts cover ids 0-" + std::to_string(next - 1) + " of 0-" + std::to_string(curFrame - 1));
        return false;
    }
    std::map<std::string, int> sheetNames;
    for (const SheetSource& s : src.sheets)
        if (++sheetNames[s.name] > 1) {
            Fail("sheet \"" + s.name + "\" is listed twice");
            return false;
        }
    std::map<std::string, int> areaSheets;
    for (const FrameArea& a : src.areas) {
        const SheetSource* sheet = FindSheet(src, a.sheet);
        if (!sheet) {
            Fail("a frame area is given for the unknown sheet \"" + a.sheet + "\"");
            return false;
        }
        if (++areaSheets[a.sheet] > 1) {
            Fail("two frame areas are given for the sheet \"" + a.sheet + "\"");
            return false;
        }
        if (a.rect.right > sheet->width || a.rect.bottom > sheet->height) {
            Fail("the frame area of the sheet \"" + a.sheet + "\" reaches outside it");
            return false;
        }
    }
    // The frames of the array in the frame list, or -1 when it is not there.
    auto frameCount = [](const std::string& array) {
        for (SInt16 id = 0; id < curFrame; ++id)
            if (ArrayName(frameLIST[id]) == array) return int(frameLIST[id]->FrameCount());
        return -1;
    };
    auto known = [&](const std::string& array) { return frameCount(array) >= 0; };
    for (const auto& [array, size] : src.arraySizes)
        if (!known(array)) {
            Fail("a frame size is given for \"" + array + "\", which is not in the frame list");
            return false;
        }
    for (const auto& [key, size] : src.frameSizes)
        if (key.second >= frameCount(key.first)) {
            Fail("a frame size is given for \"" + key.first + "[" + std::to_string(key.second) +
                 "]\", which is not in the frame list");
            return false;
        }
    for (const auto& [key, point] : src.alignPoints)
        if (!known(key.first)) {
            Fail("an align point is given for \"" + key.first + "\", which is not in the frame list");
            return false;
        }
    for (const auto& [key, point] : src.frameAlignPoints)
        if (std::get<1>(key) >= frameCount(std::get<0>(key))) {
            Fail("an align point is given for \"" + std::get<0>(key) + "[" + std::to_string(std::get<1>(key)) +
                 "]\", which is not in the frame list");
            return false;
        }
    for (const auto& [key, rect] : src.hotRects)
        if (!known(key.first)) {
            Fail("a hot rect is given for \"" + key.first + "\", which is not in the frame list");
            return false;
        }
    return true;
}

// Packs frames in rows, one pixel apart, from the top-left of the sheet's
// frame area: the whole sheet one pixel in from its top and left edges (so
// no align point is (0, 0), which means undefined), or the area given.
struct Packer {
    int left = 1;
    int top = 1;
    int right = 0;
    int bottom = 0;
    int x = 1;
    int y = 1;
    int rowHeight = 0;

    Packer() = default;
    explicit Packer(const Rect& area)
        : left(std::max<int>(area.left, 1)), top(std::max<int>(area.top, 1)), right(area.right), bottom(area.bottom),
          x(left), y(top)
    {
    }

    bool Place(int w, int h, Rect* r)
    {
        if (x + w > right) {
            x = left;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        if (x + w > right || y + h > bottom) return false;
        *r = Rect{SInt16(y), SInt16(x), SInt16(y + h), SInt16(x + w)};
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
        return true;
    }
};

// The eight align points of a frame rect, as (v, h): top-left, top middle,
// top-right, right middle, bottom-right, bottom middle, bottom-left, centre.
std::vector<Point> AlignPoints(const Rect& r)
{
    const SInt16 mh = SInt16((r.left + r.right) / 2);
    const SInt16 mv = SInt16((r.top + r.bottom) / 2);
    return {{r.top, r.left},     {r.top, mh},    {r.top, r.right},   {mv, r.right},
            {r.bottom, r.right}, {r.bottom, mh}, {r.bottom, r.left}, {mv, mh}};
}

// The rect the game touches of a frame (its hot rect 0), in the frame's own
// coordinates: the array's own rect when the source gives one; else for a
// person of the pose tables the body drawn (not what he holds that the game
// has a sprite of its own for), for a creature what its drawer draws; else,
// and for a frame with nothing drawn, the whole frame.
Rect TouchRect(const FramesSource& src, const PlacedFrame& p, int width, int height)
{
    if (const auto it = src.hotRects.find(std::make_pair(p.arrayName, 0)); it != src.hotRects.end()) return it->second;
    const Rect whole{0, 0, SInt16(height), SInt16(width)};
    Rect drawn{};
    if (p.figure) {
        drawn = p.figure->body;
    } else if (ThingTouchOf(p.arrayName) == ThingTouch::drawn) {
        Painter painter(width, height);
        FindThingDrawer(p.arrayName)(painter, p.index, p.count);
        drawn = DrawnBounds(painter.Pixels(), width, height);
    }
    return drawn.right > drawn.left && drawn.bottom > drawn.top ? drawn : whole;
}

// Places every frame of every layout on its sheet, with its align points:
// frames[layout index]. An align point the source gives must lie within its
// array's frame size (its right and bottom edges included, as the
// default points' do), and so must an array's own hot rects.
bool PlaceFrames(const FramesSource& src, const FigureBook& figures, std::vector<std::vector<PlacedFrame>>* frames)
{
    std::map<std::string, Packer> packers;
    for (const SheetSource& s : src.sheets) packers[s.name] = Packer(Rect{1, 1, SInt16(s.height), SInt16(s.width)});
    for (const FrameArea& a : src.areas) packers[a.sheet] = Packer(a.rect);
    for (const LayoutSource& l : src.layouts) {
        std::vector<PlacedFrame> placed;
        for (int id = l.first; id <= l.last; ++id) {
            const Frame* first = frameLIST[id];
            const std::string name = ArrayName(first);
            // An array its drawer cuts from another sheet lies on that one.
            const char* drawnFrom = FrameSheetOf(id);
            const std::string sheet = drawnFrom ? drawnFrom : l.sheet;
            if (!FindSheet(src, sheet)) {
                Fail("\"" + name + "\" lies on the unknown sheet \"" + sheet + "\"");
                return false;
            }
            Packer& packer = packers[sheet];
            FrameSize size{l.width, l.height};
            if (const auto it = src.arraySizes.find(name); it != src.arraySizes.end()) size = it->second;
            std::map<int, AlignSource> own;  // the array's own align points
            for (int a = 0; a < 8; ++a) {
                const auto it = src.alignPoints.find(std::make_pair(name, a));
                if (it != src.alignPoints.end()) own[a] = it->second;
            }
            // The array's further hot rects, numbered 1, 2 ... without a gap.
            std::vector<Rect> hots;
            const auto ownTouch = src.hotRects.find(std::make_pair(name, 0));
            for (int n = 1; n <= kMaxHotRect; ++n) {
                const auto it = src.hotRects.find(std::make_pair(name, n));
                if (it == src.hotRects.end()) continue;
                if (n != int(hots.size()) + 1) {
                    Fail("hot rect " + std::to_string(n) + " of \"" + name + "\" is given without hot rect " +
                         std::to_string(hots.size() + 1));
                    return false;
                }
                if (it->second.right > size.width || it->second.bottom > size.height) {
                    Fail("hot rect " + std::to_string(n) + " of \"" + name + "\" lies outside its " +
                         std::to_string(size.width) + " x " + std::to_string(size.height) + " frames");
                    return false;
                }
                hots.push_back(it->second);
            }
            for (int k = 0; k < first->FrameCount(); ++k) {
                FrameSize frameSize = size;
                if (const auto it = src.frameSizes.find(std::make_pair(name, k)); it != src.frameSizes.end())
                    frameSize = it->second;
                if (ownTouch != src.hotRects.end() &&
                    (ownTouch->second.right > frameSize.width || ownTouch->second.bottom > frameSize.height)) {
                    Fail("hot rect 0 of \"" + name + "\" lies outside its " + std::to_string(frameSize.width) + " x " +
                         std::to_string(frameSize.height) + " frames");
                    return false;
                }
                for (const auto& [a, point] : own)
                    if (point.h > frameSize.width || point.v > frameSize.height) {
                        Fail("align point " + std::to_string(a) + " of \"" + name + "\" lies outside its " +
                             std::to_string(frameSize.width) + " x " + std::to_string(frameSize.height) + " frames");
                        return false;
                    }
                PlacedFrame p{sheet, id, k, name, first->FrameCount(), {}, {}, {}, {}, nullptr};
                if (!packer.Place(frameSize.width, frameSize.height, &p.rect)) {
                    Fail("the frames of layout \"" + l.name + "\" do not fit on the sheet \"" + sheet + "\" (" + name +
                         ")");
                    return false;
                }
                p.aligns = AlignPoints(p.rect);
                for (const auto& [a, point] : own)
                    p.aligns[std::size_t(a)] = Point{SInt16(p.rect.top + point.v), SInt16(p.rect.left + point.h)};
                for (int a = 0; a < 8; ++a) {
                    const auto it = src.frameAlignPoints.find(std::make_tuple(name, k, a));
                    if (it == src.frameAlignPoints.end()) continue;
                    if (it->second.h > frameSize.width || it->second.v > frameSize.height) {
                        Fail("align point " + std::to_string(a) + " of \"" + name + "[" + std::to_string(k) +
                             "]\" lies outside its frame");
                        return false;
                    }
                    p.aligns[std::size_t(a)] =
                        Point{SInt16(p.rect.top + it->second.v), SInt16(p.rect.left + it->second.h)};
                }
                // A person is drawn from its pose table; the joints its pose
                // marks (a hand, a shoulder, a foot) become this frame's
                // align points.
                if (figures.Has(name)) {
                    std::vector<Point> local;
                    for (const Point& a : p.aligns)
                        local.push_back(Point{SInt16(a.v - p.rect.top), SInt16(a.h - p.rect.left)});
                    p.figure = std::make_shared<FigurePicture>();
                    if (!figures.Draw(name, k, frameSize.width, frameSize.height, local, p.figure.get())) return false;
                    for (const auto& [a, point] : p.figure->marks)
                        p.aligns[std::size_t(a)] = Point{SInt16(p.rect.top + point.v), SInt16(p.rect.left + point.h)};
                }
                const Rect touch = TouchRect(src, p, frameSize.width, frameSize.height);
                p.touch = Rect{SInt16(p.rect.top + touch.top), SInt16(p.rect.left + touch.left),
                               SInt16(p.rect.top + touch.bottom), SInt16(p.rect.left + touch.right)};
                for (const Rect& h : hots)
                    p.hots.push_back(Rect{SInt16(p.rect.top + h.top), SInt16(p.rect.left + h.left),
                                          SInt16(p.rect.top + h.bottom), SInt16(p.rect.left + h.right)});
                placed.push_back(p);
            }
        }
        frames->push_back(std::move(placed));
    }
    return true;
}

// ---------------------------------------------------------------------------
// The 'layo' bytes

struct ByteWriter {
    std::vector<UInt8> bytes;
    void U8(int v) { bytes.push_back(UInt8(v)); }
    void U16(int v)
    {
        U8(UInt16(v) >> 8);
        U8(v);
    }
    void Str31(const std::string& s)
    {
        U8(int(s.size()));
        for (char c : s) U8(c);
        for (std::size_t k = s.size(); k < 31; ++k) U8(0);
    }
    void RectBE(const Rect& r)
    {
        U16(r.top);
        U16(r.left);
        U16(r.bottom);
        U16(r.right);
    }
};

bool LayoutBytes(const LayoutSource& l, const std::vector<PlacedFrame>& frames, std::vector<UInt8>* out)
{
    ByteWriter w;
    w.U8(1);          // version
    w.Str31(l.name);  // not read by the loader; kept for whoever looks at the file
    w.U16(0);
    for (int k = 0; k < 7; ++k) w.U8(0);
    w.U16(int(frames.size()));
    for (const PlacedFrame& f : frames) {
        const std::string frameName = f.arrayName + "[" + std::to_string(f.index) + "]";
        if (frameName.size() > 31) {
            Fail("the frame name \"" + frameName + "\" is longer than 31 characters");
            return false;
        }
        w.Str31(frameName);
        if (f.index == 0) {
            w.U8(1);
            w.U8(f.count);
            w.U8(0);
            w.U8(0);
        } else {
            w.U8(0);
        }
        w.RectBE(f.rect);
        const std::vector<Point>& aligns = f.aligns;
        w.U8(int(aligns.size()));
        for (std::size_t k = 0; k < aligns.size(); ++k) {
            w.U8(int(k));
            w.U16(aligns[k].v);
            w.U16(aligns[k].h);
        }
        w.U8(1 + int(f.hots.size()));
        w.RectBE(f.touch);
        for (const Rect& h : f.hots) w.RectBE(h);
        w.U8(1);
        w.U16(f.rect.bottom);
        w.U16((f.rect.left + f.rect.right) / 2);
    }
    *out = std::move(w.bytes);
    return true;
}

// Saves the bytes as a resource of the current file.
bool SaveBytes(const std::vector<UInt8>& bytes, UInt32 type, const std::string& name)
{
    Str255 macName;
    MacName(name, macName);
    Ptr p = mac::NewPtr(mac::Size(bytes.size()));
    if (!p) {
        Fail("out of memory for \"" + name + "\"");
        return false;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    const OSErr err = SaveData_Name(&p, type, macName);
    DisposeData(&p);
    if (err != mac::noErr) Fail("cannot save \"" + name + "\" (error " + std::to_string(err) + ")");
    return err == mac::noErr;
}

bool WriteLayoutFile(const LayoutSource& l, const std::vector<UInt8>& bytes, SInt16 volume, SInt32 dirID,
                     OSType creator)
{
    Str255 macName;
    MacName(l.name, macName);
    FileClass file;
    OSErr err = CreateFile(&file, macName, creator, kLayoutFileType, volume, dirID, 0);
    if (err == mac::noErr) err = OpenFile(&file, 0, 1, 1);
    if (err != mac::noErr) {
        Fail("cannot create the layout file \"" + l.name + "\" (error " + std::to_string(err) + ")");
        return false;
    }
    const bool saved = SaveBytes(bytes, kLayoutType, l.name);
    err = CloseFile(&file);
    if (err != mac::noErr) Fail("cannot save the layout file \"" + l.name + "\" (error " + std::to_string(err) + ")");
    return saved && err == mac::noErr;
}

// ---------------------------------------------------------------------------
// Drawing the sheets

constexpr UInt16 kOutline = Rgb15(8, 8, 12);
constexpr UInt16 kOverlayMark = Rgb15(20, 4, 4);

// Whether (x, y) lies inside shape `kind` drawn in rect r: 0 a block, 1 an
// ellipse, 2 a diamond, 3 a triangle standing on its base.
bool InShape(int kind, const Rect& r, int x, int y)
{
    const double w = r.right - r.left, h = r.bottom - r.top;
    const double u = (x + 0.5 - r.left) / w, v = (y + 0.5 - r.top) / h;  // 0..1 across the rect
    switch (kind) {
    case 1: return (u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5) <= 0.25;
    case 2: return std::abs(u - 0.5) + std::abs(v - 0.5) <= 0.5;
    case 3: return std::abs(u - 0.5) <= v / 2;
    default: return true;
    }
}

// The labelled shape of one frame in r: an outline, a shape in its array's
// colour and its label.
void DrawLabelledShape(Canvas& c, const PlacedFrame& f, const Rect& r)
{
    const UInt16 colour = FramePaint(f.id);
    const int kind = (f.id + f.index) % 4;
    const Rect inner{SInt16(r.top + 1), SInt16(r.left + 1), SInt16(r.bottom - 1), SInt16(r.right - 1)};
    for (int y = inner.top; y < inner.bottom; ++y)
        for (int x = inner.left; x < inner.right; ++x)
            if (InShape(kind, inner, x, y)) c.Set(x, y, colour);
    for (int x = r.left; x < r.right; ++x) {
        c.Set(x, r.top, kOutline);
        c.Set(x, r.bottom - 1, kOutline);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        c.Set(r.left, y, kOutline);
        c.Set(r.right - 1, y, kOutline);
    }
    std::string label = f.arrayName;
    if (label.size() > 5 && label.compare(label.size() - 5, 5, "FRAME") == 0) label.resize(label.size() - 5);
    int y = r.top + 2;
    DrawText(c, r, label, r.left + 2, &y);
    DrawText(c, r, "#" + std::to_string(f.index), r.left + 2, &y);
}

// One frame: the thing or the person its array shows, or its labelled shape.
void DrawFrame(Canvas& c, const PlacedFrame& f)
{
    if (const ThingDrawer draw = FindThingDrawer(f.arrayName)) {
        Painter painter(f.rect.right - f.rect.left, f.rect.bottom - f.rect.top);
        draw(painter, f.index, f.count);
        painter.Finish(c, f.rect);
        return;
    }
    if (f.figure) {
        for (int y = 0; y < f.figure->height; ++y)
            for (int x = 0; x < f.figure->width; ++x) {
                const UInt16 v = f.figure->pixels[std::size_t(y * f.figure->width + x)];
                if (v != kKeyColour) c.Set(f.rect.left + x, f.rect.top + y, v);
            }
        return;
    }
    DrawLabelledShape(c, f, f.rect);
}

// The widget faces and the pictures on the sheet lie inside it, clear of its
// frames (on an external sheet too, whose pictures another part draws).
bool PicturesClearOfFrames(const SheetSource& s, const std::vector<const PlacedFrame*>& frames)
{
    std::vector<std::pair<std::string, Rect>> placed;
    for (const WidgetFace& face : WidgetFacesOn(s.name))
        placed.emplace_back("widget face \"" + face.name + "\"", face.rect);
    for (const WidgetFace& picture : SheetPicturesOn(s.name))
        placed.emplace_back("picture \"" + picture.name + "\"", picture.rect);
    for (const auto& [what, r] : placed) {
        if (r.left < 0 || r.top < 0 || r.right > s.width || r.bottom > s.height || r.left >= r.right ||
            r.top >= r.bottom) {
            Fail("the " + what + " does not lie inside the sheet \"" + s.name + "\"");
            return false;
        }
        for (const PlacedFrame* f : frames) {
            const Rect& o = f->rect;
            if (o.left < r.right && r.left < o.right && o.top < r.bottom && r.top < o.bottom) {
                Fail("the " + what + " on the sheet \"" + s.name + "\" lies under " + f->arrayName + "[" +
                     std::to_string(f->index) + "]");
                return false;
            }
        }
    }
    return true;
}

// A contact sheet of one sheet: its frames as drawn, array by array in
// frame-list order, each array's frames in index order.
bool WriteSheetContactSheet(const std::string& folder, const std::string& sheetName, const Canvas& sheet,
                            const std::vector<const PlacedFrame*>& frames)
{
    std::vector<const PlacedFrame*> order(frames);
    std::stable_sort(order.begin(), order.end(), [](const PlacedFrame* a, const PlacedFrame* b) {
        return a->id != b->id ? a->id < b->id : a->index < b->index;
    });
    std::vector<std::string> names;
    std::vector<std::vector<FigurePicture>> arrays;
    for (const PlacedFrame* f : order) {
        if (names.empty() || names.back() != f->arrayName) {
            names.push_back(f->arrayName);
            arrays.emplace_back();
        }
        FigurePicture pic;
        pic.width = f->rect.right - f->rect.left;
        pic.height = f->rect.bottom - f->rect.top;
        pic.pixels.reserve(std::size_t(pic.width * pic.height));
        for (int y = f->rect.top; y < f->rect.bottom; ++y)
            for (int x = f->rect.left; x < f->rect.right; ++x) pic.pixels.push_back(sheet.Get(x, y));
        arrays.back().push_back(std::move(pic));
    }
    if (arrays.empty()) return true;
    return WriteContactSheet(folder + "/Sheet " + sheetName + ".png", names, arrays);
}

bool BuildSheet(const SheetSource& s, const std::vector<const PlacedFrame*>& frames, const std::string& contactFolder)
{
    if (!PicturesClearOfFrames(s, frames)) return false;
    if (s.companion == Companion::external) return true;
    Canvas sheet(s.width, s.height, 16);
    if (!sheet.Ok()) {
        Fail("no memory for the sheet \"" + s.name + "\"");
        return false;
    }
    sheet.Fill(Rect{0, 0, SInt16(s.height), SInt16(s.width)}, kKeyColour);
    for (const PlacedFrame* f : frames) DrawFrame(sheet, *f);
    DrawWidgetFaces(sheet, s.name);
    DrawSheetPictures(sheet, s.name);
    if (!SavePicture(sheet, s.name) || !WriteSheetContactSheet(contactFolder, s.name, sheet, frames)) return false;

    if (s.companion == Companion::alpha) {
        // Opaque under every drawn pixel, clear elsewhere.
        Canvas alpha(s.width, s.height, 8);
        if (!alpha.Ok()) return false;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) alpha.Set(x, y, sheet.Get(x, y) == kKeyColour ? 0 : kAlphaOpaque);
        ShadeSheetPictureAlpha(alpha, s.name);
        return SavePicture(alpha, s.name + " (alpha)");
    }
    if (s.companion == Companion::overlay) {
        // A bar along the bottom of every frame but the people's, white (clear) elsewhere.
        Canvas overlay(s.width, s.height, 16);
        if (!overlay.Ok()) return false;
        overlay.Fill(Rect{0, 0, SInt16(s.height), SInt16(s.width)}, kKeyColour);
        for (const PlacedFrame* f : frames) {
            if (f->figure) continue;  // a person wears nothing over him yet
            const Rect& r = f->rect;
            const int h = std::min(3, (r.bottom - r.top) / 4);
            overlay.Fill(Rect{SInt16(r.bottom - 1 - h), SInt16(r.left + 2), SInt16(r.bottom - 1), SInt16(r.right - 2)},
                         kOverlayMark);
        }
        return SavePicture(overlay, s.name + " (overlay)");
    }
    return true;
}

// The contact sheets folder, made when missing, without the PNG files an
// earlier build wrote there (a character or a sheet since renamed or gone
// would otherwise leave its old picture behind); other files are left alone.
bool ClearContactSheets(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Fail("cannot create " + folder);
        return false;
    }
    std::vector<fs::path> old;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->path().extension() == ".png" && it->is_regular_file(kind)) old.push_back(it->path());
    }
    for (const fs::path& png : old)
        if (!ec) fs::remove(png, ec);
    if (ec) {
        Fail("cannot clear the old contact sheets of " + folder + ": " + ec.message());
        return false;
    }
    return true;
}

// A contact sheet per character of the pose tables: its arrays' frames in
// order, as drawn onto the sheets.
bool WriteContactSheets(const std::string& folder, const FigureBook& figures,
                        const std::vector<std::vector<PlacedFrame>>& placed)
{
    if (!ClearContactSheets(folder)) return false;
    for (const FigureBook::Character& who : figures.Characters()) {
        std::vector<std::vector<FigurePicture>> arrays;
        for (const std::string& array : who.arrays) {
            std::vector<FigurePicture> frames;
            for (const std::vector<PlacedFrame>& layout : placed)
                for (const PlacedFrame& f : layout)
                    if (f.arrayName == array && f.figure) frames.push_back(*f.figure);
            arrays.push_back(std::move(frames));
        }
        if (!WriteContactSheet(folder + "/" + who.name + ".png", who.arrays, arrays)) return false;
    }
    return true;
}

}  // namespace

bool BuildFrames(BuildContext& ctx)
{
    // The frame list gives each array's name and frame count.
    SetupFrames();

    FramesSource src;
    if (!ReadSource(ctx.resources + "/frames/layouts.txt", &src) || !CheckCoverage(src)) return false;
    // The panel is external: drawn by BuildWidgets.cpp at its own size, which
    // the frames placed on it must agree with. ("Fireplace" comes with the rooms.)
    const SheetSource* panel = FindSheet(src, "Hero Config");
    if (!panel || panel->companion != Companion::external || panel->width != kHeroPanelWidth ||
        panel->height != kHeroPanelHeight) {
        Fail("the sheet \"Hero Config\" must be external and " + std::to_string(kHeroPanelWidth) + " x " +
             std::to_string(kHeroPanelHeight) + ", the size of the drawn panel");
        return false;
    }
    // The status bar's face is external too, at the bar's size.
    const SheetSource* bar = FindSheet(src, "Status Bar");
    if (!bar || bar->companion != Companion::external || bar->width != kStatusBarWidth ||
        bar->height != kStatusBarHeight) {
        Fail("the sheet \"Status Bar\" must be external and " + std::to_string(kStatusBarWidth) + " x " +
             std::to_string(kStatusBarHeight) + ", the size of the bar");
        return false;
    }
    FigureBook figures;
    if (!figures.Read(ctx.resources + "/frames/figures") || !figures.CheckCounts([](const std::string& array) {
            for (SInt16 id = 0; id < curFrame; ++id)
                if (ArrayName(frameLIST[id]) == array) return int(frameLIST[id]->FrameCount());
            return -1;
        }))
        return false;
    for (const std::string& twice : ThingsRegisteredTwice()) {
        Fail("the frame array " + twice + " has two drawers");
        return false;
    }
    std::vector<std::vector<PlacedFrame>> placed;
    if (!PlaceFrames(src, figures, &placed)) return false;
    if (!WriteContactSheets(ctx.out + "/Contact Sheets", figures, placed)) return false;

    SInt16 volume = 0;
    SInt32 dirID = 0;
    if (!FolderAddress(ctx.layoutsFolder, &volume, &dirID)) {
        Fail("no layouts folder at " + ctx.layoutsFolder);
        return false;
    }
    for (std::size_t k = 0; k < src.layouts.size(); ++k) {
        std::vector<UInt8> bytes;
        if (!LayoutBytes(src.layouts[k], placed[k], &bytes) ||
            !WriteLayoutFile(src.layouts[k], bytes, volume, dirID, APPL.creator))
            return false;
    }

    if (SwitchFile(&ctx.graphicsFile) != mac::noErr) {
        Fail("cannot write to \"GH3 Graphics\"");
        return false;
    }
    for (const SheetSource& s : src.sheets) {
        std::vector<const PlacedFrame*> frames;
        for (const std::vector<PlacedFrame>& layout : placed)
            for (const PlacedFrame& f : layout)
                if (f.sheet == s.name) frames.push_back(&f);
        if (!BuildSheet(s, frames, ctx.out + "/Contact Sheets")) return false;
    }
    // The external sheet drawn here (BuildWidgets.cpp); "Fireplace" comes with the rooms.
    if (!BuildHeroPanel()) {
        Fail("cannot draw the picture \"Hero Config\"");
        return false;
    }
    if (!BuildStatusBarPictures()) {
        Fail("cannot draw the pictures of the status bar");
        return false;
    }
    return true;
}
