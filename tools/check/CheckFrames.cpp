// The frame layouts and the frame sheets: every layout of the "Layouts"
// folder loads through LoadLayout over the registered frame list, with the
// sheets the game screen uses placed into pixmaps of the game's sizes through
// PlacePicture_Point, and without any alert; afterwards every frame of every
// registered array has a frame rect of non-zero size, hot rect 0 equal to it
// and its eight align points defined, and a frame on a sheet lies inside it.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Appl.h"
#include "engine/Files.h"
#include "engine/Frames.h"
#include "engine/PixMaps.h"
#include "engine/ResourceData.h"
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

// The sheets the game screen places into its pixmaps, at the pixmaps' sizes,
// and the layouts whose frames are cut from them.
struct SheetCheck {
    const char* picture;
    SInt16 width;
    SInt16 height;
    Companion companion;
    std::vector<std::string> layouts;
};
const SheetCheck kSheets[] = {
    {"Hero Animations", 640, 480, Companion::none, {"Hero Animations"}},
    {"Hero Animations 2", 320, 240, Companion::overlay, {"Hero Animations 2"}},
    {"Enemies", 680, 480, Companion::alpha, {"Enemies"}},
    {"Hero Shield", 192, 56, Companion::alpha, {"Hero Shield"}},
    {"Special Stuff", 640, 480, Companion::alpha, {"Special Stuff"}},
    {"Other Stuff", 680, 480, Companion::alpha, {"Other Stuff", "End Ship"}},
    {"Chopper Pack", 320, 240, Companion::overlay, {"Chopper Pack"}},
};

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
            else if (f.HotRectCount() < 1 || !SameRect(f.HotRect(0), r)) fault = ": hot rect 0 is not the frame rect";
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

}  // namespace

int CheckFrames(const std::string& dataFolder)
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
    for (const SheetCheck& s : kSheets) {
        PushFile();
        SwitchFile(&graphics);
        mac::PixMapHandle pm = PlaceSheet(s.picture, s.width, s.height, 16, &faults);
        if (pm && s.companion == Companion::alpha) {
            mac::PixMapHandle alpha = PlaceSheet(std::string(s.picture) + " (alpha)", s.width, s.height, 8, &faults);
            if (alpha) FindPixMapInfo(pm)->alphaPixMap = alpha;  // destroyed with the sheet
        } else if (pm && s.companion == Companion::overlay) {
            mac::PixMapHandle overlay =
                PlaceSheet(std::string(s.picture) + " (overlay)", s.width, s.height, 16, &faults);
            if (overlay) pixmaps.push_back(overlay);
        }
        PopFile();
        if (!pm) continue;
        pixmaps.push_back(pm);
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
    faults += CheckFilledFrames();
    if (mac::ReporterCount() != reportsBefore) faults += Fault("an alert was shown");

    CloseFile(&graphics);
    for (mac::PixMapHandle pm : pixmaps) DestroyPixMap(&pm);
    layoutsFOLD = savedLayouts;
    return faults;
}
