// The built layouts against the built sheets, the hero configuration panel
// and the widget faces, and the builder's refusal of frame sources that do
// not fit the frame list or their sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/gfx/ColorTables.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ResourceData.h"
#include "game/frontend/WidgetPictures.h"
#include "game/render/SheetPictures.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/HeroConfig.h"
#include "game/shell/KeyNames.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Reporter.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using filetest::P;

constexpr UInt16 kKey = 0x7FFF;

// The layouts of the built data folder, loaded over the frame list.
class BuiltFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        APPL.frameList = frameLIST;
        APPL.frameCount = &curFrame;
        savedLayouts = layoutsFOLD;
        const SInt32 dataDir = filetest::DirIDOf(GH3_DATA_FOLDER);
        ASSERT_EQ(FindFile(&layoutsFOLD, P("Layouts"), kAnyType, kAnyType, 0, dataDir, 2), mac::noErr);
        GetSubDirectory(&layoutsFOLD);
        ASSERT_EQ(FindFile(&graphics, P("GH3 Graphics"), kAnyType, kAnyType, 0, dataDir, 1), mac::noErr);
        ASSERT_EQ(OpenFile(&graphics, 0, 0, 0), mac::noErr);
        mac::ReporterReset();
    }
    void TearDown() override
    {
        // Frames loaded onto the sheets must not point at them once they are
        // gone: a later sheet may take the same address.
        for (SInt16 id = 0; id < curFrame; ++id)
            for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k)
                for (mac::PixMapHandle pm : sheets)
                    if (frameLIST[id][k].pixMap == pm) frameLIST[id][k].pixMap = nullptr;
        for (mac::PixMapHandle pm : sheets) DestroyPixMap(&pm);
        CloseFile(&graphics);
        layoutsFOLD = savedLayouts;
    }

    // The sheet picture placed into a new 16-bit pixmap of its size.
    mac::PixMapHandle Sheet(const std::string& picture, SInt16 width, SInt16 height)
    {
        const Rect bounds{0, 0, height, width};
        mac::PixMapHandle pm = nullptr;
        EXPECT_EQ(CreatePixMap(16, &pm, &bounds, 1, 0, 1), mac::noErr);
        if (!pm) return nullptr;
        sheets.push_back(pm);
        SwitchFile(&graphics);
        Rect drawn{};
        PlacePicture_Point(mac::FourCC("PICT"), P(picture), pm, 0, 0, nullptr, &drawn);
        EXPECT_EQ(drawn.right - drawn.left, width) << picture;
        EXPECT_EQ(drawn.bottom - drawn.top, height) << picture;
        return pm;
    }

    static UInt16 Pixel(mac::PixMapHandle pm, int x, int y)
    {
        const auto* row = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(pm)) + y * mac::GetPixRowBytes(pm);
        return reinterpret_cast<const UInt16*>(row)[x];
    }

    // The layouts loaded onto the sheet `picture` placed in `pm`, every other
    // layout loaded without a sheet, and the arrays whose drawers cut them
    // from another sheet than their layout's moved onto the one they name
    // (game/render/SheetPictures.h).
    static void LoadOnSheet(mac::PixMapHandle pm, const std::string& picture, const std::vector<const char*>& layouts)
    {
        for (SInt16 id = 0; id < curFrame; ++id)
            for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k) frameLIST[id][k].pixMap = nullptr;
        for (int i = 0; i < kGameLayoutCount; ++i) ASSERT_EQ(LoadLayout(P(kGameLayoutNames[i]), nullptr), mac::noErr);
        for (const char* layout : layouts) ASSERT_EQ(LoadLayout(P(layout), pm), mac::noErr) << layout;
        for (const FrameSheet& f : kFrameSheets)
            for (SInt16 k = 0; k < frameLIST[f.id]->FrameCount(); ++k)
                frameLIST[f.id][k].pixMap = picture == f.sheet ? pm : nullptr;
        ASSERT_EQ(mac::ReporterCount(), 0);
    }

    // The frame rects cut from the pixmap.
    static std::vector<Rect> FramesOn(mac::PixMapHandle pm)
    {
        std::vector<Rect> rects;
        for (SInt16 id = 0; id < curFrame; ++id)
            for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k)
                if (frameLIST[id][k].pixMap == pm) rects.push_back(frameLIST[id][k].frameRect);
        return rects;
    }

    FileClass savedLayouts;
    FileClass graphics;
    std::vector<mac::PixMapHandle> sheets;
};

// The sky sheet comes with its alpha map: opaque under the sun, the moon and
// the clouds, clear on the key colour between them.
TEST_F(BuiltFrames, SkySheetHasItsAlphaMap)
{
    mac::PixMapHandle pm = Sheet("Sky Stuff", 640, 480);
    ASSERT_TRUE(pm);
    const Rect bounds{0, 0, 480, 640};
    mac::PixMapHandle alpha = nullptr;
    ASSERT_EQ(CreatePixMap(8, &alpha, &bounds, 1, 0, 1), mac::noErr);
    sheets.push_back(alpha);
    Rect drawn{};
    PlacePicture_Point(mac::FourCC("PICT"), P("Sky Stuff (alpha)"), alpha, 0, 0, nullptr, &drawn);
    EXPECT_EQ(drawn, bounds);
    ASSERT_EQ(LoadLayout(P("Sky Stuff"), pm), mac::noErr);
    const std::vector<Rect> rects = FramesOn(pm);
    ASSERT_FALSE(rects.empty());
    const auto* base = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(alpha));
    const SInt32 rowBytes = mac::GetPixRowBytes(alpha);
    int opaque = 0, clear = 0;
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3) {
            const UInt8 a = base[y * rowBytes + x];
            if (Pixel(pm, x, y) == kKey) {
                EXPECT_EQ(a, 0) << x << "," << y;
                ++clear;
            } else {
                EXPECT_EQ(a, 32) << x << "," << y;
                ++opaque;
            }
        }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(clear, 0);
    const Rect& sun = rects.front();  // opaque under the sun's disc, at its middle
    EXPECT_EQ(base[((sun.top + sun.bottom) / 2) * rowBytes + (sun.left + sun.right) / 2], 32);
}

// The people's arrays: those the pose tables of resources/frames/figures/
// draw.
std::set<std::string> PersonArrays()
{
    std::set<std::string> arrays;
    for (const auto& e : fs::directory_iterator(std::string(GH3_RESOURCES_PATH) + "/frames/figures")) {
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);) {
            std::stringstream words(line.substr(0, line.find('|')));
            std::string kind, array;
            if (words >> kind >> array && kind == "array") arrays.insert(array);
        }
    }
    return arrays;
}

// The arrays still shown as labelled shapes (placeholders.txt); every other
// array not drawn as a person is a drawn thing.
std::set<std::string> PlaceholderArrays()
{
    std::set<std::string> arrays;
    std::ifstream in(std::string(GH3_RESOURCES_PATH) + "/frames/placeholders.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') arrays.insert(line);
    return arrays;
}

// Every frame cut from a sheet sits on its drawn picture: the frame's corner
// is drawn (a person, drawn from a pose, shows at least an arm), the pixel
// just past its right and bottom edges is background, and no two frames of a
// sheet overlap (so each frame shows its own label). A drawn thing shows some
// of its picture.
// The giant tree beyond the hedge maze: the game draws its frame from the
// top of the view down, and the maze backdrop 280 rows down, squeezed into
// 168 rows with the view at the room's top (game/rooms/RoomBuild.cpp,
// game/render/SkyLayers.cpp). The tree's foot, its lowest drawn row, stands
// on the backdrop's ground, between the top of its tree line and the first
// rows below it, not in the sky above it; the game shows frame 0 from the far
// side of the maze and frame 3 by its entrance, nearest the tree, so each
// frame's tree is wider than the one before.
TEST_F(BuiltFrames, TheGiantTreeStandsOnTheMazeBackdropsGroundAndGrowsNearer)
{
    constexpr int kStripTop = 280, kStripRows = 168, kPictureRows = 200;
    mac::PixMapHandle tree = Sheet("Giant Tree", 640, 320);
    mac::PixMapHandle maze = Sheet("Maze", 640, kPictureRows);
    ASSERT_TRUE(tree && maze);
    LoadOnSheet(tree, "Giant Tree", {"Giant Tree"});
    int groundTop = kPictureRows, treeLineBottom = 0;
    for (int x = 0; x < 640; ++x) {
        int y = 0;
        while (y < kPictureRows && Pixel(maze, x, y) == kKey) ++y;
        groundTop = std::min(groundTop, y);
        treeLineBottom = std::max(treeLineBottom, y);
    }
    ASSERT_LT(treeLineBottom, kPictureRows / 2);
    int lastWidth = 0;
    for (SInt16 k = 0; k < frameLIST[gianttreeFRAME_ID]->FrameCount(); ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        const Rect& f = frameLIST[gianttreeFRAME_ID][k].frameRect;
        int foot = -1, left = f.right, right = f.left;
        for (int y = f.top; y < f.bottom; ++y)
            for (int x = f.left; x < f.right; ++x)
                if (Pixel(tree, x, y) != kKey) {
                    foot = y - f.top;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(foot, 0) << "nothing drawn";
        const int stripRow = (foot - kStripTop) * kPictureRows / kStripRows;
        EXPECT_GE(stripRow, groundTop) << "the tree's foot in the sky over the maze";
        EXPECT_LE(stripRow, treeLineBottom + 8) << "the tree's foot down among the near hedges";
        EXPECT_GT(right - left, lastWidth) << "not nearer than the frame before";
        lastWidth = right - left;
    }
}

// The slaves' heads: the game copies a frame into each head's rect of 8 x 16
// (game/rooms/ActivateHenchmen.cpp) without scaling it, so each frame is
// that size and shows a head in its lower part, over the shoulders of the
// bodies the room draws.
TEST_F(BuiltFrames, TheSlavesHeadsFillTheRectsTheGameDrawsThemInto)
{
    mac::PixMapHandle pm = Sheet("Enemies", 680, 480);
    ASSERT_TRUE(pm);
    LoadOnSheet(pm, "Enemies", {"Enemies"});
    for (SInt16 k = 0; k < frameLIST[slaveheadFRAME_ID]->FrameCount(); ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        const Rect& f = frameLIST[slaveheadFRAME_ID][k].frameRect;
        EXPECT_EQ(f.right - f.left, 8);
        ASSERT_EQ(f.bottom - f.top, 16);
        int lower = 0;
        for (int y = f.top + 8; y < f.bottom; ++y)
            for (int x = f.left; x < f.right; ++x) lower += Pixel(pm, x, y) != kKey;
        EXPECT_GE(lower, 32) << "no head over the shoulders";
    }
}

TEST_F(BuiltFrames, LayoutsMatchTheirSheets)
{
    const std::set<std::string> people = PersonArrays();
    ASSERT_FALSE(people.empty());
    const std::set<std::string> placeholders = PlaceholderArrays();
    struct Case {
        const char* picture;
        SInt16 width;
        SInt16 height;
        std::vector<const char*> layouts;
    };
    const Case cases[] = {
        {"Enemies", 680, 480, {"Enemies"}},
        {"Other Stuff", 680, 600, {"Buttons", "End Ship", "Other Stuff"}},
        {"Hero Animations", 640, 480, {"Hero Animations"}},
        {"Hero Animations 2", 320, 240, {"Hero Animations 2", "Hero Shield", "Hero Animations Main"}},
        {"Hero Shield", 192, 56, {}},
        {"Torches", 128, 72, {"Torches"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        mac::PixMapHandle pm = Sheet(c.picture, c.width, c.height);
        ASSERT_TRUE(pm);
        LoadOnSheet(pm, c.picture, c.layouts);

        std::vector<Rect> rects;
        std::vector<bool> person, thing;
        std::vector<std::string> names;
        for (SInt16 id = 0; id < curFrame; ++id) {
            Str31 name;
            frameLIST[id]->GetArrayName(name);
            const std::string array(reinterpret_cast<const char*>(name + 1), name[0]);
            for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k)
                if (frameLIST[id][k].pixMap == pm) {
                    rects.push_back(frameLIST[id][k].frameRect);
                    person.push_back(people.count(array) != 0);
                    thing.push_back(people.count(array) == 0 && placeholders.count(array) == 0);
                    names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
                }
        }
        ASSERT_FALSE(rects.empty());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= c.width && r.bottom <= c.height);
            auto drawnIn = [&] {
                int drawn = 0;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) drawn += Pixel(pm, x, y) != kKey;
                return drawn;
            };
            if (person[i]) {
                EXPECT_GE(drawnIn(), 24) << "person frame " << i << " (" << names[i] << ")";
            } else if (thing[i]) {
                EXPECT_GE(drawnIn(), 8) << "thing frame " << i << " (" << names[i] << ")";
            } else {
                EXPECT_NE(Pixel(pm, r.left, r.top), kKey) << "frame " << i;
                EXPECT_NE(Pixel(pm, r.right - 1, r.bottom - 1), kKey) << "frame " << i;
            }
            if (r.right < c.width) {
                EXPECT_EQ(Pixel(pm, r.right, r.top), kKey) << "frame " << i;
            }
            if (r.bottom < c.height) {
                EXPECT_EQ(Pixel(pm, r.left, r.bottom), kKey) << "frame " << i;
            }
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& o = rects[j];
                const bool apart = o.left >= r.right || r.left >= o.right || o.top >= r.bottom || r.top >= o.bottom;
                EXPECT_TRUE(apart) << "frames " << i << " and " << j << " overlap";
            }
        }
    }
}

// The hero's arrays carry the align points the source gives them, counted
// from each frame's top-left; the others keep the placeholders: the corners,
// the middles of the edges and the centre.
TEST_F(BuiltFrames, TheHerosAlignPointsAreTheSourcesOwn)
{
    mac::PixMapHandle pm = Sheet("Hero Animations", 640, 480);
    ASSERT_TRUE(pm);
    ASSERT_EQ(LoadLayout(P("Hero Animations"), pm), mac::noErr);
    mac::PixMapHandle chopper = Sheet("Chopper Pack", 320, 240);
    ASSERT_TRUE(chopper);
    ASSERT_EQ(LoadLayout(P("Chopper Pack"), chopper), mac::noErr);
    mac::PixMapHandle hanging = Sheet("Hero Animations 2", 320, 240);
    ASSERT_TRUE(hanging);
    ASSERT_EQ(LoadLayout(P("Hero Animations Main"), hanging), mac::noErr);
    EXPECT_EQ(mac::ReporterCount(), 0);
    const struct {
        SInt16 id;
        SInt8 point;
        SInt16 h, v;  // from the frame's top-left
    } cases[] = {
        {standFRAME_ID, 0, 16, 10},
        {armstillFRAME_ID, 0, 16, 10},  // on his point 0, as far from the drawn shoulder
        {armaimFRAME_ID, 0, 16, 20},
        {standFRAME_ID, 2, 16, 0},
        {standFRAME_ID, 6, 16, 39},
        {standFRAME_ID, 7, 8, 39},
        {fallFRAME_ID, 6, 16, 39},
        {standFRAME_ID, 4, 28, 20},
        {armstillFRAME_ID, 4, 28, 20},
        {armleverFRAME_ID, 4, 34, 20},
        {chopflyFRAME_ID, 7, 9, 39},
        {hangbarFRAME_ID, 3, 10, 24},  // the legs join him here
        {legshangFRAME_ID, 3, 10, 0},
        {legsdangleFRAME_ID, 3, 10, 0},
        {hangbarFRAME_ID, 6, 10, 31},  // on the second sheet's smaller frames
        {hitwallFRAME_ID, 6, 16, 39},  // on the main sheet
        // placeholders
        {armaimFRAME_ID, 6, 0, 40},
        {chopdieFRAME_ID, 6, 0, 40},
        {chopdieFRAME_ID, 7, 18, 20},
        {standFRAME_ID, 3, 32, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " point " << int(c.point));
        for (SInt16 k = 0; k < frameLIST[c.id]->FrameCount(); ++k) {
            const Frame& f = frameLIST[c.id][k];
            const Point p = f.AlignPoint(c.point);
            EXPECT_EQ(p.h - f.frameRect.left, c.h) << k;
            EXPECT_EQ(p.v - f.frameRect.top, c.v) << k;
        }
    }
}

// Every mutant frame has hot rect 1, the upper half of its frame: the part a
// bomb carrier's bomb does not cover (hot rect 0 is his body,
// PeopleAndCreaturesAreTouchedWhereTheyAreDrawn).
TEST_F(BuiltFrames, MutantFramesHaveTheirUpperHalfAsHotRectOne)
{
    mac::PixMapHandle pm = Sheet("Enemies", 680, 480);
    ASSERT_TRUE(pm);
    ASSERT_EQ(LoadLayout(P("Enemies"), pm), mac::noErr);
    EXPECT_EQ(mac::ReporterCount(), 0);
    const SInt16 mutants[] = {mutwalkFRAME_ID,  mutwaveFRAME_ID,  mutjumpFRAME_ID,       mutdieFRAME_ID,
                              mutslideFRAME_ID, mutlandFRAME_ID,  mutclimbFRAME_ID,      mutfallFRAME_ID,
                              mutthrowFRAME_ID, mutchuteFRAME_ID, mutchutefloatFRAME_ID, mutchuteripFRAME_ID};
    for (SInt16 id : mutants) {
        for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k) {
            const Frame& f = frameLIST[id][k];
            const Rect& r = f.frameRect;
            ASSERT_EQ(f.HotRectCount(), 2) << id << "[" << k << "]";
            EXPECT_EQ(f.HotRect(1), (Rect{r.top, r.left, SInt16(r.top + (r.bottom - r.top) / 2), r.right}))
                << id << "[" << k << "]";
        }
    }
    // Other creatures keep hot rect 0 alone.
    EXPECT_EQ(frameLIST[guardwalkFRAME_ID]->HotRectCount(), 1);
}

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.left < inner.right && inner.top < inner.bottom;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect Offset(Rect r, int dh, int dv)
{
    return Rect{SInt16(r.top + dv), SInt16(r.left + dh), SInt16(r.bottom + dv), SInt16(r.right + dh)};
}

// The panel is as big as the screen's layout needs: centred on (320, 200) it
// holds every slot, swatch and box, the check box at screen line 300 and the
// button row below it; it is opaque but for its rounded corners, and its two
// hand icons sit on bare parchment.
TEST_F(BuiltFrames, HeroPanelHoldsTheScreensLayout)
{
    mac::PixMapHandle pm = Sheet("Hero Config", kHeroPanelWidth, kHeroPanelHeight);
    ASSERT_TRUE(pm);
    ASSERT_EQ(LoadLayout(P("Hero Config"), pm), mac::noErr);
    const Rect local{0, 0, kHeroPanelHeight, kHeroPanelWidth};
    const Rect panel = Offset(local, 320 - kHeroPanelWidth / 2, 200 - kHeroPanelHeight / 2);

    // Everything the screen places, in screen coordinates.
    std::vector<std::pair<std::string, Rect>> parts;
    for (int n = 0; n < kNumConfigKeys; ++n)
        parts.emplace_back("key slot " + std::to_string(n), Offset(configKeyRECT[n], panel.left, panel.top));
    for (int n = 0; n < kNumHeroColors; ++n)
        parts.emplace_back("swatch " + std::to_string(n), Offset(heroColorRECT[n], panel.left, panel.top));
    const ConfigBox saved = configBOX;
    ConfigLayoutBoxes(panel);
    parts.emplace_back("name box", configBOX.nameRect);
    parts.emplace_back("skill box", configBOX.skillRect);
    configBOX = saved;
    const Rect checkbox{300, SInt16(panel.left + 16), 316, SInt16(panel.left + 32)};
    parts.emplace_back("check box", checkbox);
    const SInt16 rowTop = SInt16(panel.bottom - kButtonPictHeight / 2 - 24);
    const SInt16 rowBottom = SInt16(rowTop + kButtonPictHeight);
    const Rect save{rowTop, SInt16(panel.right - 88), rowBottom, SInt16(panel.right - 8)};
    const Rect cancel{rowTop, SInt16(save.left - 84), rowBottom, SInt16(save.left - 4)};
    const Rect defaults{rowTop, SInt16(panel.left + 8), rowBottom, SInt16(panel.left + 96)};
    parts.emplace_back("Save", save);
    parts.emplace_back("Cancel", cancel);
    parts.emplace_back("Defaults", defaults);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(Inside(parts[i].second, panel)) << parts[i].first;
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            // The arrows' slots meet edge to edge; nothing else touches.
            EXPECT_FALSE(Overlap(parts[i].second, parts[j].second)) << parts[i].first << " / " << parts[j].first;
        }
    }
    EXPECT_LE(checkbox.bottom, rowTop) << "the check box sits above the button row";

    // Opaque, the four rounded corners aside.
    constexpr int kCorner = 6;
    int seeThrough = 0;
    for (int y = 0; y < kHeroPanelHeight; ++y)
        for (int x = 0; x < kHeroPanelWidth; ++x) {
            const bool corner =
                (x < kCorner || x >= kHeroPanelWidth - kCorner) && (y < kCorner || y >= kHeroPanelHeight - kCorner);
            if (!corner && Pixel(pm, x, y) == kKey) ++seeThrough;
        }
    EXPECT_EQ(seeThrough, 0);
    EXPECT_EQ(Pixel(pm, 0, 0), kKey);

    // The hand icons: inside, each on one plain colour, so over nothing drawn.
    const std::vector<Rect> icons = FramesOn(pm);
    ASSERT_EQ(icons.size(), 2u);
    for (const Rect& r : icons) {
        ASSERT_TRUE(Inside(r, local));
        int drawn = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) drawn += Pixel(pm, x, y) != Pixel(pm, r.left, r.top);
        EXPECT_EQ(drawn, 0) << "frame at " << r.left << ", " << r.top;
        for (const auto& [name, part] : parts) EXPECT_FALSE(Overlap(Offset(r, panel.left, panel.top), part)) << name;
    }
}

// The widget faces lie on their sheets where no frame is, fully drawn (a face
// is copied whole onto its widget), the checked box unlike the unchecked one,
// and the check box clear of the panel drawn over its pixmap's corner.
TEST_F(BuiltFrames, WidgetFacesLieOnFreeParts)
{
    struct Case {
        const char* picture;
        SInt16 width, height;
        std::vector<const char*> layouts;
        std::vector<Rect> faces;
    };
    const Rect checked = Offset(kCheckboxPict, kCheckboxPict.right - kCheckboxPict.left, 0);
    const Case cases[] = {
        {kButtonPictSheet,
         680,
         600,
         {"Buttons", "End Ship", "Other Stuff"},
         {kSaveButtonPict, kCancelButtonPict, kDefaultsButtonPict}},
        {kCheckboxPictSheet, 640, 480, {"Special Stuff"}, {kCheckboxPict, checked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        mac::PixMapHandle pm = Sheet(c.picture, c.width, c.height);
        ASSERT_TRUE(pm);
        for (const char* layout : c.layouts) ASSERT_EQ(LoadLayout(P(layout), pm), mac::noErr) << layout;
        const std::vector<Rect> frames = FramesOn(pm);
        ASSERT_FALSE(frames.empty());
        for (std::size_t i = 0; i < c.faces.size(); ++i) {
            const Rect& face = c.faces[i];
            ASSERT_TRUE(Inside(face, Rect{0, 0, c.height, c.width})) << "face " << i;
            for (const Rect& f : frames) EXPECT_FALSE(Overlap(face, f)) << "face " << i;
            int clear = 0;
            for (int y = face.top; y < face.bottom; ++y)
                for (int x = face.left; x < face.right; ++x) clear += Pixel(pm, x, y) == kKey;
            EXPECT_EQ(clear, 0) << "face " << i;
        }
    }

    mac::PixMapHandle pm = sheets.back();  // the check box's sheet
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            differing += Pixel(pm, kCheckboxPict.left + x, kCheckboxPict.top + y) !=
                         Pixel(pm, checked.left + x, checked.top + y);
    EXPECT_GT(differing, 8);
    EXPECT_FALSE(Overlap(Rect{kCheckboxPict.top, kCheckboxPict.left, checked.bottom, checked.right},
                         Rect{0, 0, kHeroPanelHeight, kHeroPanelWidth}));
}

// The pictures the game cuts by rect lie on their sheets where no frame is,
// each drawn; the other-stuff sheet's alpha map is clear exactly where they
// leave the key colour and weighs the star's halo below opaque. The profile
// heads face right and the head looking back is the one looking ahead
// mirrored; a hero's colour table changes their hair alone; the life icon is
// the face's outline; the sixteen propeller
// steps of each table all differ, and fast differs from slow.
TEST_F(BuiltFrames, SheetPicturesLieOnFreePartsAndShowWhatTheyAre)
{
    struct SheetCase {
        const char* picture;
        SInt16 width, height;
        std::vector<const char*> layouts;
    };
    const SheetCase sheetCases[] = {
        {kIconPictSheet, 680, 600, {"Buttons", "End Ship", "Other Stuff"}},
        {kHeadPictSheet, 640, 480, {"Hero Animations"}},
        {kPropPictSheet, 320, 240, {"Chopper Pack"}},
        {kSkyPictSheet, 640, 480, {"Sky Stuff"}},
        // The fireplace's layout lies on the dragon's sheet: its own sheet
        // carries only the pictures.
        {kFirePictSheet, 320, 208, {}},
    };
    std::map<std::string, mac::PixMapHandle> sheetOf;
    for (const SheetCase& c : sheetCases) {
        mac::PixMapHandle pm = Sheet(c.picture, c.width, c.height);
        ASSERT_TRUE(pm);
        sheetOf[c.picture] = pm;
    }
    for (const SheetCase& c : sheetCases) {
        mac::PixMapHandle pm = sheetOf.at(c.picture);
        LoadOnSheet(pm, c.picture, c.layouts);
        const std::vector<Rect> frames = FramesOn(pm);
        if (!c.layouts.empty()) {
            ASSERT_FALSE(frames.empty()) << c.picture;
        }
        for (const SheetPicture& p : SheetPictureList()) {
            if (p.sheet != std::string(c.picture)) continue;
            SCOPED_TRACE(testing::Message() << p.table << "[" << p.index << "]");
            ASSERT_TRUE(Inside(p.rect, (*pm)->bounds));
            for (const Rect& f : frames) EXPECT_FALSE(Overlap(p.rect, f));
            int drawn = 0;
            for (int y = p.rect.top; y < p.rect.bottom; ++y)
                for (int x = p.rect.left; x < p.rect.right; ++x) drawn += Pixel(pm, x, y) != kKey;
            EXPECT_GE(drawn, 8);
        }
    }

    // The alpha map of the icons' sheet.
    mac::PixMapHandle icons = sheetOf.at(kIconPictSheet);
    const Rect bounds = (*icons)->bounds;
    mac::PixMapHandle alpha = nullptr;
    ASSERT_EQ(CreatePixMap(8, &alpha, &bounds, 1, 0, 1), mac::noErr);
    sheets.push_back(alpha);
    PlacePicture_Point(mac::FourCC("PICT"), P("Other Stuff (alpha)"), alpha, 0, 0, nullptr, nullptr);
    auto alphaAt = [&](int x, int y) {
        return reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(alpha))[y * mac::GetPixRowBytes(alpha) + x];
    };
    int halo = 0;
    for (const SheetPicture& p : SheetPictureList()) {
        if (std::string(p.sheet) != kIconPictSheet) continue;
        for (int y = p.rect.top; y < p.rect.bottom; ++y)
            for (int x = p.rect.left; x < p.rect.right; ++x) {
                const UInt8 a = alphaAt(x, y);
                ASSERT_EQ(a == 0, Pixel(icons, x, y) == kKey) << p.table << " at " << x << ", " << y;
                ASSERT_LE(a, 32);
                halo += a > 0 && a < 32;
            }
    }
    EXPECT_GT(halo, 20) << "the score's halo is partly see-through";
    EXPECT_EQ(alphaAt(kScorePict.left + 12, kScorePict.top + 12), 32);

    // The heads: a profile's nose juts out on the right, past the skull.
    mac::PixMapHandle heads = sheetOf.at(kHeadPictSheet);
    auto column = [&](const Rect& r, int x) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) n += Pixel(heads, r.left + x, y) != kKey;
        return n;
    };
    for (int n : {0, 1, 2}) EXPECT_GT(column(HeadPict(n), kHeadPictSize - 1), column(HeadPict(n), 0)) << "pose " << n;
    for (int y = 0; y < kHeadPictSize; ++y)
        for (int x = 0; x < kHeadPictSize; ++x)
            ASSERT_EQ(Pixel(heads, HeadPict(3).left + x, HeadPict(3).top + y),
                      Pixel(heads, HeadPict(1).right - 1 - x, HeadPict(1).top + y))
                << x << ", " << y;
    // Through a hero's colour table with blue hair only the heads' two hair
    // colours change, and to blue; skin, eyes, mouth and outline stay.
    const UInt8 savedDepth = APPL.gameDepth;
    APPL.gameDepth = 16;
    Ptr table = nullptr;
    NewLookupTable(&table);
    ASSERT_TRUE(table);
    auto* entries = reinterpret_cast<UInt16*>(table);
    AdjustLookupHue(entries, kHairHue, 0x001F);
    APPL.gameDepth = savedDepth;
    std::set<UInt16> colours, changed;
    for (const SheetPicture& p : SheetPictureList())
        // (The dizzy stars are drawn without his colour table.)
        if (std::string(p.sheet) == kHeadPictSheet && std::string(p.table) != "starsPICT")
            for (int y = p.rect.top; y < p.rect.bottom; ++y)
                for (int x = p.rect.left; x < p.rect.right; ++x)
                    if (const UInt16 c = Pixel(heads, x, y); c != kKey) colours.insert(c);
    for (UInt16 c : colours)
        if (entries[c] != c) {
            changed.insert(c);
            EXPECT_GT(entries[c] & 31, (entries[c] >> 10) & 31) << "not blue: " << c;
        }
    DisposeLookupTable(&table);
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_GE(colours.size(), 7u);

    // The life icon covers the face exactly.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(Pixel(icons, kLifePict.left + x, kLifePict.top + y) == kKey,
                      Pixel(heads, kFacePict.left + x, kFacePict.top + y) == kKey)
                << x << ", " << y;

    // The propeller's steps.
    mac::PixMapHandle chopper = sheetOf.at(kPropPictSheet);
    auto picture = [&](const Rect& r) {
        std::vector<UInt16> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(Pixel(chopper, x, y));
        return pixels;
    };
    for (int a = 0; a < kPropPicts; ++a) {
        EXPECT_NE(picture(PropSlowPict(a)), picture(PropFastPict(a))) << a;
        for (int b = a + 1; b < kPropPicts; ++b) {
            EXPECT_NE(picture(PropSlowPict(a)), picture(PropSlowPict(b))) << a << " / " << b;
            EXPECT_NE(picture(PropFastPict(a)), picture(PropFastPict(b))) << a << " / " << b;
        }
    }
}

// The builder stops with a message naming the fault when the frame sources do
// not cover the frame list exactly or do not fit their sheets.
TEST(FrameSources, BrokenSourcesAreRefused)
{
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        const char* message;
    };
    const Case cases[] = {
        {"an id left uncovered", "layout | Wizard               | Wizard               | 352 | 357",
         "layout | Wizard               | Wizard               | 352 | 356", "cover ids 0-356 of 0-357"},
        {"two layouts over one id", "layout | Witch                | Witch                | 349 | 351",
         "layout | Witch                | Witch                | 349 | 352", "the next id to cover is 353"},
        {"an unknown sheet", "layout | Skull Jaw            | Skull Jaw ", "layout | Skull Jaw            | Nowhere ",
         "unknown sheet \"Nowhere\""},
        {"frames too tall for the sheet", "| 214 | 216 | 20  | 32", "| 214 | 216 | 20  | 240", "do not fit"},
        {"frames too many for the sheet", "sheet | Torches              | 128 | 72", "sheet | Torches | 127 | 72",
         "do not fit"},
        {"an unknown array", "array | sunFRAME     | 64 | 64", "array | starFRAME | 64 | 64",
         "\"starFRAME\", which is not in the frame list"},
        {"a frame past its array's count", "frame | doorFRAME    | 7", "frame | doorFRAME | 8",
         "\"doorFRAME[8]\", which is not in the frame list"},
        {"a frame size given twice", "frame | doorFRAME    | 7", "frame | doorFRAME | 6", "cannot read"},
        {"an align point outside a frame of its own size", "frame | doorFRAME    | 7 | 64 | 88",
         "frame | doorFRAME | 7 | 64 | 88\nalign | doorFRAME | 6 | 0 | 95",
         "align point 6 of \"doorFRAME\" lies outside its 47 x 94 frames"},
        {"a line that does not parse", "sheet | Wizard               | 320 | 240 | none",
         "sheet | Wizard | 320 | 240 | shiny",
         "layouts.txt:83: cannot read \"sheet | Wizard | 320 | 240 | shiny\": expected \"sheet | <picture name> | "
         "<width> | <height> | none|alpha|overlay|external\""},
        // (the last row of "Special Stuff" made taller at its left, over the
        // check box; the pounder still fits at its right)
        {"frames over a widget face", "array | pounderFRAME    | 48 | 80",
         "array | pounderFRAME    | 48 | 80\nframe | woodFRAME | 1 | 32 | 60",
         "the widget face \"check box\" on the sheet \"Special Stuff\" lies under"},
        {"frames over a picture", "array | hitwallFRAME    | 32 | 40", "array | hitwallFRAME    | 48 | 40",
         "the picture \"headPICT[0]\" on the sheet \"Hero Animations\" lies under"},
        {"the sky's frames over its stars", "area  | Sky Stuff   | 0 | 40 | 640 | 480", "#",
         "the picture \"starPICT[0]\" on the sheet \"Sky Stuff\" lies under"},
        {"a panel of another size", "sheet | Hero Config          | 384 | 320 | external",
         "sheet | Hero Config | 384 | 300 | external", "must be external and 384 x 320"},
        {"a panel drawn as frames", "sheet | Hero Config          | 384 | 320 | external",
         "sheet | Hero Config | 384 | 320 | none", "must be external and 384 x 320"},
        {"a status bar face of another size", "sheet | Status Bar           | 640 | 40  | external",
         "sheet | Status Bar | 64 | 40 | external", "must be external and 640 x 40"},
        {"a status bar face drawn as frames", "sheet | Status Bar           | 640 | 40  | external",
         "sheet | Status Bar | 640 | 40 | none", "must be external and 640 x 40"},
        {"a frame area outside its sheet", "area  | Hero Config | 12 | 100 | 44 | 165",
         "area | Hero Config | 12 | 100 | 400 | 165", "reaches outside"},
        {"a frame area too small", "area  | Hero Config | 12 | 100 | 44 | 165",
         "area | Hero Config | 12 | 100 | 44 | 150", "do not fit"},
        {"a frame area of an unknown sheet", "area  | Hero Config | 12", "area | Nowhere | 12",
         "unknown sheet \"Nowhere\""},
        {"an align point outside its frames", "align | standFRAME        | 6 | 16 | 39",
         "align | standFRAME | 6 | 16 | 41", "align point 6 of \"standFRAME\" lies outside its 32 x 40 frames"},
        {"an align point of an unknown array", "align | standFRAME        | 6", "align | sitFRAME | 6",
         "\"sitFRAME\", which is not in the frame list"},
        {"an align point numbered past 7", "align | standFRAME        | 6", "align | standFRAME | 8", "cannot read"},
        {"an align point given twice", "align | standFRAME        | 7", "align | standFRAME | 6", "cannot read"},
        {"a hot rect outside its frames", "hot | mutwalkFRAME       | 1 | 0 | 0 | 32 | 16",
         "hot | mutwalkFRAME | 1 | 0 | 0 | 33 | 16", "hot rect 1 of \"mutwalkFRAME\" lies outside its 32 x 32 frames"},
        {"a hot rect after a gap", "hot | mutwalkFRAME       | 1", "hot | mutwalkFRAME | 2",
         "hot rect 2 of \"mutwalkFRAME\" is given without hot rect 1"},
        {"a hot rect of an unknown array", "hot | mutwalkFRAME       | 1", "hot | mutrunFRAME | 1",
         "\"mutrunFRAME\", which is not in the frame list"},
        {"a hot rect numbered past 7", "hot | mutwalkFRAME       | 1", "hot | mutwalkFRAME | 8", "cannot read"},
        {"an own hot rect 0 outside its frames", "hot | mutwalkFRAME       | 1 | 0 | 0 | 32 | 16",
         "hot | mutwalkFRAME | 1 | 0 | 0 | 32 | 16\nhot | mutwalkFRAME | 0 | 2 | 0 | 33 | 32",
         "hot rect 0 of \"mutwalkFRAME\" lies outside its 32 x 32 frames"},
        {"an empty hot rect", "hot | mutwalkFRAME       | 1 | 0 | 0 | 32 | 16",
         "hot | mutwalkFRAME | 1 | 0 | 16 | 32 | 16", "cannot read"},
        // (a line of a kind no longer read, added after a line that stays put)
        {"a look line", "array | sunFRAME     | 64 | 64", "array | sunFRAME | 64 | 64\nlook | grubFRAME | grub",
         "cannot read \"look | grubFRAME | grub\": unknown kind of line \"look\""},
    };
    filetest::TempFolder temp;
    const fs::path resources = fs::path(temp.path()) / "resources";
    fs::copy(GH3_RESOURCES_PATH, resources, fs::copy_options::recursive);
    const fs::path source = resources / "frames" / "layouts.txt";
    std::stringstream original;
    original << std::ifstream(source).rdbuf();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = original.str();
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        std::ofstream(source, std::ios::trunc) << text;

        const std::string log = temp.path() + "/log.txt";
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + GH3_DATABUILDER_PATH + "' '" +
                                    resources.string() + "' '" + temp.path() + "/out' >'" + log + "' 2>&1";
        EXPECT_NE(std::system(command.c_str()), 0);
        std::stringstream output;
        output << std::ifstream(log).rdbuf();
        EXPECT_NE(output.str().find(c.message), std::string::npos) << output.str();
    }
}

// A copy of the resources in a temporary folder whose layouts.txt a test
// edits: each Write starts again from the original text.
struct EditedLayouts {
    EditedLayouts()
    {
        fs::copy(GH3_RESOURCES_PATH, resources, fs::copy_options::recursive);
        std::stringstream read;
        read << std::ifstream(source).rdbuf();
        original = read.str();
    }
    void Write(const std::string& from, const std::string& to)
    {
        std::string text = original;
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(source, std::ios::trunc) << text;
    }
    filetest::TempFolder temp;
    const fs::path resources = fs::path(temp.path()) / "resources";
    const fs::path source = resources / "frames" / "layouts.txt";
    std::string original;
};

// Frames laid on another sheet than the one their drawer reads show that
// sheet's other frames: the check, which knows which sheet each array is
// cut from, finds them overlapping the frames there.
TEST(ChangedFrameSources, TheCheckFindsFramesLaidOnAnotherSheetThanTheirDrawers)
{
    EditedLayouts layouts;
    ASSERT_NO_FATAL_FAILURE(
        layouts.Write("layout | Hero Shield          | Hero Animations 2", "layout | Hero Shield | Skull Jaw"));
    const std::string data = layouts.temp.path() + "/data";
    const tooltest::Outcome built = tooltest::Build(layouts.resources.string(), data);
    ASSERT_EQ(built.status, 0) << built.output;
    const tooltest::Outcome run = tooltest::Check(data);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("overlap on the sheet \"Hero Animations 2\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("shieldstandFRAME[0]"), std::string::npos) << run.output;
}

// The check finds what the builder cannot know: the panel's hand icons moved
// over its slots, and frames laid over a widget face or a picture. The
// builder refuses the latter, but only once the layouts are written (before
// the sheets are drawn), so the refused build still yields a layout that puts
// frames there.
TEST(ChangedFrameSources, TheCheckFindsFramesOverThePanelsSlotsAndTheFaces)
{
    EditedLayouts layouts;
    const fs::path& resources = layouts.resources;
    filetest::TempFolder& temp = layouts.temp;
    ASSERT_NO_FATAL_FAILURE(
        layouts.Write("area  | Hero Config | 12 | 100 | 44 | 165", "area | Hero Config | 100 | 100 | 200 | 200"));
    const std::string data = temp.path() + "/data";
    const tooltest::Outcome built = tooltest::Build(resources.string(), data);
    ASSERT_EQ(built.status, 0) << built.output;
    tooltest::Outcome run = tooltest::Check(data);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("handiconFRAME[0] covers its key slot 4"), std::string::npos) << run.output;

    ASSERT_NO_FATAL_FAILURE(layouts.Write("array | pounderFRAME    | 48 | 80",
                                          "array | pounderFRAME    | 48 | 80\nframe | woodFRAME | 1 | 32 | 60"));
    const std::string refused = temp.path() + "/refused";
    EXPECT_EQ(tooltest::Build(resources.string(), refused).status, 1);
    ASSERT_TRUE(fs::exists(refused + "/Layouts/Special Stuff"));
    fs::copy_file(refused + "/Layouts/Special Stuff", data + "/Layouts/Special Stuff",
                  fs::copy_options::overwrite_existing);
    run = tooltest::Check(data);
    EXPECT_EQ(run.status, 1);
    const auto face = run.output.find("the widget face \"check box\" {");
    ASSERT_NE(face, std::string::npos) << run.output;
    const std::string line = run.output.substr(face, run.output.find('\n', face) - face);
    EXPECT_NE(line.find("lies under the frame"), std::string::npos) << run.output;

    // So are frames laid over the pictures the game cuts by rect.
    ASSERT_NO_FATAL_FAILURE(layouts.Write("array | hitwallFRAME    | 32 | 40", "array | hitwallFRAME    | 48 | 40"));
    EXPECT_EQ(tooltest::Build(resources.string(), refused).status, 1);
    fs::copy_file(refused + "/Layouts/Hero Animations Main", data + "/Layouts/Hero Animations Main",
                  fs::copy_options::overwrite_existing);
    run = tooltest::Check(data);
    EXPECT_EQ(run.status, 1);
    const auto head = run.output.find("the picture headPICT[0] {");
    ASSERT_NE(head, std::string::npos) << run.output;
    EXPECT_NE(run.output.substr(head, run.output.find('\n', head) - head).find("lies under the frame"),
              std::string::npos)
        << run.output;
}

}  // namespace

namespace {

// Whether a pixel is the hero's skin (hue 28, which no swatch recolours): his
// hands and face.
bool IsSkin(UInt16 v)
{
    const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi != r || hi - lo < 4 || hi < 18) return false;
    const double hue = 60.0 * (g - b) / (hi - lo);
    return hue > 22 && hue < 36;
}

// The head picture the game draws over the hero's standing and turning
// frames (game/render/HeroDraw.cpp), in sheet pixels as far as it lies over
// the frame (a frame facing right): the empty rect for the other frames.
Rect HeadBeside(SInt16 id, SInt16 k, const Rect& frame)
{
    const struct {
        SInt16 id, frame;  // frame -1: every frame of the array
        int fromMiddle, fromTop;
    } heads[] = {
        {standFRAME_ID, -1, -4, -2},
        {turnbackFRAME_ID, 0, -6, 2},
        {turnbackFRAME_ID, 1, -4, 2},
        {turnforwFRAME_ID, 1, -6, 2},
    };
    for (const auto& h : heads) {
        if (h.id != id || (h.frame >= 0 && h.frame != k)) continue;
        const int left = frame.left + (frame.right - frame.left) / 2 + h.fromMiddle, top = frame.top + h.fromTop;
        return Rect{SInt16(std::max<int>(top, frame.top)), SInt16(std::max<int>(left, frame.left)),
                    SInt16(std::min<int>(top + kHeadPictSize, frame.bottom)),
                    SInt16(std::min<int>(left + kHeadPictSize, frame.right))};
    }
    return Rect{};
}

}  // namespace

// The hero's main actions, drawn from his figure: his collision rect (hot
// rect 0, which SetSpriteReal takes) is his drawn body (standing, with the
// head drawn over the frame) within 2 pixels on every side (nothing drawn
// further out, no more than 2 pixels of it bare)
// and reaches no more than 2 pixels below his feet on the ground, and the
// weapon hand's align point 4 lies on his drawn hand. Standing, the hand is
// the still arm's, placed at his point 0 as the game places it.
TEST_F(BuiltFrames, TheHerosRectCoversHisBodyAndHisWeaponHandIsDrawn)
{
    mac::PixMapHandle main = Sheet("Hero Animations", 640, 480);
    ASSERT_TRUE(main);
    LoadOnSheet(main, "Hero Animations", {"Hero Animations"});
    const struct {
        SInt16 id;
        bool grounded;
    } actions[] = {
        {standFRAME_ID, true}, {runFRAME_ID, false},  {jumpFRAME_ID, false}, {climbFRAME_ID, false},
        {duckFRAME_ID, true},  {swingFRAME_ID, true}, {fallFRAME_ID, false}, {herohangFRAME_ID, false},
    };
    auto handNear = [&](Point p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (IsSkin(Pixel(main, p.h + dx, p.v + dy))) return true;
        return false;
    };
    for (const auto& a : actions) {
        for (SInt16 k = 0; k < frameLIST[a.id]->FrameCount(); ++k) {
            SCOPED_TRACE(testing::Message() << "array " << a.id << " frame " << k);
            const Frame& f = frameLIST[a.id][k];
            const Rect real = f.HotRect(0);
            int top = 9999, left = 9999, bottom = -1, right = -1;
            const Rect& r = f.frameRect;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (Pixel(main, x, y) != kKey) {
                        top = std::min(top, y), left = std::min(left, x);
                        bottom = std::max(bottom, y + 1), right = std::max(right, x + 1);
                    }
            ASSERT_GE(bottom, 0) << "nothing drawn";
            if (const Rect head = HeadBeside(a.id, k, r); head.right > head.left) {
                top = std::min<int>(top, head.top), left = std::min<int>(left, head.left);
                bottom = std::max<int>(bottom, head.bottom), right = std::max<int>(right, head.right);
            }
            EXPECT_LE(std::abs(top - real.top), 2) << "top";
            EXPECT_LE(std::abs(left - real.left), 2) << "left";
            EXPECT_LE(std::abs(bottom - real.bottom), 2) << "bottom";
            EXPECT_LE(std::abs(right - real.right), 2) << "right";
            if (a.grounded) {
                EXPECT_LE(real.bottom - bottom, 2) << "his feet above the rect's bottom";
            }
            if (a.id == standFRAME_ID) {
                // The still arm, its shoulder (point 0) on his.
                const Frame& arm = frameLIST[armstillFRAME_ID][0];
                const Point shoulder = arm.AlignPoint(0), hand = arm.AlignPoint(4);
                EXPECT_TRUE(handNear(hand)) << "the still arm's hand";
                const Point at{SInt16(f.AlignPoint(0).v + hand.v - shoulder.v),
                               SInt16(f.AlignPoint(0).h + hand.h - shoulder.h)};
                const Point weapon = f.AlignPoint(4);
                EXPECT_LE(std::abs(weapon.h - at.h) + std::abs(weapon.v - at.v), 2)
                    << "his weapon point and the still arm's hand";
            } else {
                EXPECT_TRUE(handNear(f.AlignPoint(4))) << "the weapon hand";
            }
        }
    }
}

// The check holds a measured hot rect 0 to the drawing: the sliding hero
// given his own rect (a layouts line), his drawn body widened by 3 pixels on
// one side, then narrowed by 3, is found both times.
TEST_F(BuiltFrames, TheCheckFindsATouchRectWidenedOrNarrowedByThreePixels)
{
    ASSERT_EQ(LoadLayout(P("Hero Animations"), nullptr), mac::noErr);
    const Frame& slide = frameLIST[slideFRAME_ID][0];
    const Rect body = Offset(slide.HotRect(0), -slide.frameRect.left, -slide.frameRect.top);
    const int width = slide.frameRect.right - slide.frameRect.left;
    ASSERT_LE(body.right + 3, width) << "room to widen it within the frame";
    auto line = [&](int right) {
        return "\nhot | slideFRAME | 0 | " + std::to_string(body.left) + " | " + std::to_string(body.top) + " | " +
               std::to_string(right) + " | " + std::to_string(body.bottom);
    };
    const struct {
        int right;
        const char* fault;
    } cases[] = {
        {body.right + 3, "more than 2 px of it is bare"},
        {body.right - 3, "the drawing reaches more than 2 px beyond it"},
    };
    EditedLayouts layouts;
    const std::string anchor = "array | mvthroneTopFRAME | 96 | 64";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_NO_FATAL_FAILURE(layouts.Write(anchor, anchor + line(c.right)));
        const std::string data = layouts.temp.path() + "/data" + std::to_string(c.right);
        const tooltest::Outcome built = tooltest::Build(layouts.resources.string(), data);
        ASSERT_EQ(built.status, 0) << built.output;
        const tooltest::Outcome run = tooltest::Check(data);
        EXPECT_EQ(run.status, 1);
        const auto at = run.output.find("slideFRAME frame 0 (id");
        ASSERT_NE(at, std::string::npos) << run.output;
        EXPECT_NE(run.output.substr(at, run.output.find('\n', at) - at).find(c.fault), std::string::npos)
            << run.output;
    }
}

namespace {

// A frame array of the pose tables (resources/frames/figures/), and whether
// one of its frames holds a thing the game carries as a sprite of its own.
struct PosedArray {
    std::string name;
    bool holdsOwnSprite = false;
};

std::vector<PosedArray> PosedArrays()
{
    std::vector<PosedArray> arrays;
    std::vector<fs::path> tables;
    for (const auto& entry : fs::directory_iterator(fs::path(GH3_RESOURCES_PATH) / "frames" / "figures"))
        if (entry.path().extension() == ".txt") tables.push_back(entry.path());
    for (const fs::path& table : tables) {
        std::ifstream in(table);
        for (std::string line; std::getline(in, line);) {
            std::stringstream words(line);
            std::string first, second;
            words >> first >> second;
            if (first == "array") arrays.push_back({second, false});
            if (arrays.empty() || line.empty() || line[0] == '#') continue;
            for (const char* held : {"hold rock", "hold bomb", "hold bucket", "hold shovel", "hold crossbow"})
                if (line.find(held) != std::string::npos) arrays.back().holdsOwnSprite = true;
        }
    }
    return arrays;
}

}  // namespace

// The people of the pose tables and the creatures are touched where they are
// drawn: hot rect 0 of each of their frames lies in the frame, no edge of it
// is more than 2 pixels clear of the drawing (the hero's head drawn over his
// standing and turning frames counted with it), and nothing is drawn more
// than 2 pixels beyond it, but a weapon, rock or bomb held (the game has a sprite
// of its own for it), which the rect leaves out: the shovel henchman's
// shovel and the guard's crossbow reach beyond it.
TEST_F(BuiltFrames, PeopleAndCreaturesAreTouchedWhereTheyAreDrawn)
{
    const struct {
        const char* picture;
        SInt16 width, height;
        std::vector<const char*> layouts;
    } sheetsRead[] = {
        {"Hero Animations", 640, 480, {"Hero Animations"}},
        {"Hero Animations 2", 320, 240, {"Hero Animations 2", "Hero Shield", "Hero Animations Main"}},
        {"Hero Shield", 192, 56, {}},
        {"Chopper Pack", 320, 240, {"Chopper Pack"}},
        {"Enemies", 680, 480, {"Enemies"}},
        {"Morvask", 640, 480, {"Morvask"}},
        {"Brewery Henchman", 640, 240, {"Brewery Henchman"}},
        {"Rock Henchman", 640, 240, {"Rock Henchman"}},
        {"Shovel Henchman", 640, 240, {"Shovel Henchman"}},
        {"Aldous", 640, 240, {"Aldous"}},
        {"Witch", 320, 240, {"Witch"}},
        {"Wizard", 320, 240, {"Wizard"}},
        {"Dragon", 320, 240, {"Dragon"}},
        {"Tentacle", 320, 240, {"Tentacle"}},
        {"Sky Stuff", 640, 480, {"Sky Stuff"}},
        {"Other Stuff", 680, 600, {"Other Stuff", "End Ship", "Buttons"}},
    };
    std::map<std::string, mac::PixMapHandle> onSheet;
    for (const auto& s : sheetsRead) {
        mac::PixMapHandle pm = Sheet(s.picture, s.width, s.height);
        ASSERT_TRUE(pm) << s.picture;
        onSheet[s.picture] = pm;
        for (const char* layout : s.layouts) ASSERT_EQ(LoadLayout(P(layout), pm), mac::noErr) << layout;
    }
    for (const FrameSheet& f : kFrameSheets)
        for (SInt16 k = 0; k < frameLIST[f.id]->FrameCount(); ++k)
            frameLIST[f.id][k].pixMap = onSheet.count(f.sheet) ? onSheet.at(f.sheet) : nullptr;
    ASSERT_EQ(mac::ReporterCount(), 0);

    std::map<std::string, SInt16> idOf;
    for (SInt16 id = 0; id < curFrame; ++id) {
        Str31 name;
        frameLIST[id]->GetArrayName(name);
        idOf[std::string(reinterpret_cast<const char*>(name + 1), name[0])] = id;
    }
    std::vector<std::pair<SInt16, bool>> bodies;  // (array, holds a thing of its own)
    for (const PosedArray& a : PosedArrays()) {
        ASSERT_TRUE(idOf.count(a.name)) << a.name;
        bodies.emplace_back(idOf.at(a.name), a.holdsOwnSprite);
    }
    EXPECT_GT(bodies.size(), 150u);
    // The creatures' drawers (tools/builder/ThingsCreatures.cpp).
    for (SInt16 id : {broomFRAME_ID,      buckethopFRAME_ID, bottleFRAME_ID,     bottleslideFRAME_ID, ratwalkFRAME_ID,
                      ratfallFRAME_ID,    snakeFRAME_ID,     snakelandFRAME_ID,  snaketwistFRAME_ID,  snakefallFRAME_ID,
                      snakeclimbFRAME_ID, grubFRAME_ID,      grubfallFRAME_ID,   batflapFRAME_ID,     batdeadFRAME_ID,
                      bathangFRAME_ID,    vultdiveFRAME_ID,  vultflapFRAME_ID,   vultfallFRAME_ID,    crowsitFRAME_ID,
                      crowflyFRAME_ID,    crowfallFRAME_ID,  killbirdFRAME_ID,   whitebirdFRAME_ID,   mosquitoFRAME_ID,
                      spiderFRAME_ID,     spiderdropFRAME_ID, spiderfallFRAME_ID, spiderdeadFRAME_ID, splatFRAME_ID,
                      burneyeFRAME_ID,    medusaFRAME_ID,    eyelookFRAME_ID,    eyeblinkFRAME_ID,    eyeopenFRAME_ID,
                      dragonFRAME_ID,     dragsleepFRAME_ID, dragfireFRAME_ID,   eyefireFRAME_ID,     fireballFRAME_ID,
                      fbringFRAME_ID,     gargflapFRAME_ID,  gargclawFRAME_ID,   gargflameFRAME_ID,   bansheeFRAME_ID,
                      bansharmFRAME_ID,   bigbirdFRAME_ID,   bbirddeadFRAME_ID,  vultsplatFRAME_ID,   crowsplatFRAME_ID,
                      crowfaceFRAME_ID,   hogrunFRAME_ID,    aciddropFRAME_ID,   acidpuddleFRAME_ID,  barrsplatFRAME_ID,
                      mothFRAME_ID,       tentacleFRAME_ID,  wizzapFRAME_ID,     wizmagicFRAME_ID})
        bodies.emplace_back(id, false);

    constexpr int kSlack = 2;
    std::set<SInt16> heldBeyond;  // the arrays with a thing held drawn beyond the rect
    for (const auto& [id, holds] : bodies) {
        for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k) {
            SCOPED_TRACE(testing::Message() << "array " << id << " frame " << k);
            const Frame& f = frameLIST[id][k];
            ASSERT_TRUE(f.pixMap) << "on no sheet read";
            const Rect& r = f.frameRect;
            const Rect touch = f.HotRect(0);
            ASSERT_TRUE(Inside(touch, r)) << "hot rect 0 lies in the frame";
            // What is drawn in the frame, and what of it lies in the rect.
            int top = 9999, left = 9999, bottom = -1, right = -1;
            int inTop = 9999, inLeft = 9999, inBottom = -1, inRight = -1;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    if (Pixel(f.pixMap, x, y) == kKey) continue;
                    top = std::min(top, y), left = std::min(left, x);
                    bottom = std::max(bottom, y + 1), right = std::max(right, x + 1);
                    if (x < touch.left || x >= touch.right || y < touch.top || y >= touch.bottom) continue;
                    inTop = std::min(inTop, y), inLeft = std::min(inLeft, x);
                    inBottom = std::max(inBottom, y + 1), inRight = std::max(inRight, x + 1);
                }
            // The hero's head, drawn over some of his frames, is his too.
            if (const Rect head = HeadBeside(id, k, r); head.right > head.left) {
                top = std::min<int>(top, head.top), left = std::min<int>(left, head.left);
                bottom = std::max<int>(bottom, head.bottom), right = std::max<int>(right, head.right);
                Rect in{};
                if (mac::SectRect(&head, &touch, &in)) {
                    inTop = std::min<int>(inTop, in.top), inLeft = std::min<int>(inLeft, in.left);
                    inBottom = std::max<int>(inBottom, in.bottom), inRight = std::max<int>(inRight, in.right);
                }
            }
            ASSERT_GE(inBottom, 0) << "nothing drawn in hot rect 0";
            EXPECT_LE(inLeft - touch.left, kSlack) << "bare on the left";
            EXPECT_LE(inTop - touch.top, kSlack) << "bare on the top";
            EXPECT_LE(touch.right - inRight, kSlack) << "bare on the right";
            EXPECT_LE(touch.bottom - inBottom, kSlack) << "bare at the bottom";
            if (holds) {
                if (touch.left - left > kSlack || touch.top - top > kSlack || right - touch.right > kSlack ||
                    bottom - touch.bottom > kSlack)
                    heldBeyond.insert(id);
                continue;
            }
            EXPECT_LE(touch.left - left, kSlack) << "drawn beyond its left";
            EXPECT_LE(touch.top - top, kSlack) << "drawn above it";
            EXPECT_LE(right - touch.right, kSlack) << "drawn beyond its right";
            EXPECT_LE(bottom - touch.bottom, kSlack) << "drawn below it";
        }
    }
    for (SInt16 id : {s_henchstandFRAME_ID, s_henchswingFRAME_ID, guardwalkFRAME_ID})
        EXPECT_TRUE(heldBeyond.count(id)) << "array " << id << ": the thing held lies in hot rect 0";
}

// Each colour swatch of the hero settings recolours its part of him: the
// lookup table made for one swatch's hue changes some of his pixels, and
// none of his skin, which no swatch owns.
TEST_F(BuiltFrames, EachSwatchRecoloursItsPartOfTheHero)
{
    mac::PixMapHandle main = Sheet("Hero Animations", 640, 480);
    ASSERT_TRUE(main);
    LoadOnSheet(main, "Hero Animations", {"Hero Animations"});
    const auto savedDepth = APPL.gameDepth;
    APPL.gameDepth = 16;
    Ptr table = nullptr;
    NewLookupTable(&table);
    ASSERT_TRUE(table);
    const struct {
        const char* swatch;
        SInt16 hue;
    } swatches[] = {{"shirt", kShirtHue}, {"trousers", kPantsHue}, {"boots", kBootsHue}, {"hair", kHairHue}};
    for (const auto& s : swatches) {
        SCOPED_TRACE(s.swatch);
        ResetLookupTable(table);
        auto* t = reinterpret_cast<UInt16*>(table);
        AdjustLookupHue(t, s.hue, UInt16((2 << 10) | (28 << 5) | 30));
        int changed = 0, skinChanged = 0;
        for (const SInt16 id : {runFRAME_ID, jumpFRAME_ID, swingFRAME_ID})
            for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k) {
                const Rect& r = frameLIST[id][k].frameRect;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) {
                        const UInt16 v = Pixel(main, x, y);
                        if (v == kKey || t[v] == v) continue;
                        ++changed;
                        skinChanged += IsSkin(v);
                    }
            }
        // The boots and hair are small; the shirt and trousers large.
        EXPECT_GT(changed, 60);
        EXPECT_EQ(skinChanged, 0);
    }
    mac::DisposePtr(table);
    APPL.gameDepth = savedDepth;
}

namespace {

// Whether a drawn (not key) pixel lies within one pixel of p on the sheet.
bool DrawnNear(mac::PixMapHandle pm, Point p)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.h + dx, y = p.v + dy;
            if (x < 0 || y < 0) continue;
            const auto* row = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(pm)) + y * mac::GetPixRowBytes(pm);
            if (reinterpret_cast<const UInt16*>(row)[x] != kKey) return true;
        }
    return false;
}

// A picture put together from frames and sheet pictures as the game draws
// them over each other: each drawn pixel of each piece, at frame-local
// coordinates of the first.
struct Composite {
    std::map<std::pair<int, int>, UInt16> pixels;
    std::vector<std::set<std::pair<int, int>>> pieces;  // each piece's drawn pixels

    void Add(mac::PixMapHandle pm, const Rect& from, int dx, int dy, bool (*read)(mac::PixMapHandle, int, int, UInt16*))
    {
        std::set<std::pair<int, int>> piece;
        for (int y = from.top; y < from.bottom; ++y)
            for (int x = from.left; x < from.right; ++x) {
                UInt16 v = 0;
                if (!read(pm, x, y, &v) || v == kKey) continue;
                const std::pair<int, int> at{x - from.left + dx, y - from.top + dy};
                pixels[at] = v;
                piece.insert(at);
            }
        pieces.push_back(std::move(piece));
    }
    // The drawn pixels fall into this many 4-connected pieces.
    int Islands() const
    {
        std::set<std::pair<int, int>> seen;
        int islands = 0;
        for (const auto& [start, v] : pixels) {
            if (seen.count(start)) continue;
            ++islands;
            std::vector<std::pair<int, int>> todo{start};
            seen.insert(start);
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                for (const auto& n :
                     {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y + 1}, std::pair{x, y - 1}})
                    if (pixels.count(n) && seen.insert(n).second) todo.push_back(n);
            }
        }
        return islands;
    }
};

bool ReadPixel(mac::PixMapHandle pm, int x, int y, UInt16* v)
{
    const Rect& b = (*pm)->bounds;
    if (x < b.left || y < b.top || x >= b.right || y >= b.bottom) return false;
    const auto* row = reinterpret_cast<const UInt8*>(mac::GetPixBaseAddr(pm)) + (y - b.top) * mac::GetPixRowBytes(pm);
    *v = reinterpret_cast<const UInt16*>(row)[x - b.left];
    return true;
}

}  // namespace

// The game puts a held weapon's align point 0 on the holder's weapon hand,
// and sparks a bomb's fuse from its point 0: in every frame it is placed by
// that point, the point lies on the drawn grip (or the fuse's tip), inside
// the frame. A frame that shows the weapon on its rack or the floor, placed
// by its rect, is left out.
TEST_F(BuiltFrames, HeldWeaponsAreDrawnAboutTheirGripAndBombsAboutTheirFuseTip)
{
    mac::PixMapHandle special = Sheet("Special Stuff", 640, 480);
    mac::PixMapHandle other = Sheet("Other Stuff", 680, 600);
    ASSERT_TRUE(special && other);
    // The swung weapons' frames 0 to 15 are held (16 lies on a rack).
    const std::vector<SInt16> swung{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const struct {
        bool onOther;  // on "Other Stuff", else on "Special Stuff"
        SInt16 id;
        std::vector<SInt16> frames;  // empty: every frame
    } arrays[] = {
        {false, swordFRAME_ID, swung},  {false, maceFRAME_ID, swung},
        {false, shovelFRAME_ID, swung}, {false, hammerFRAME_ID, swung},
        {false, crossbowFRAME_ID, {0, 1, 2, 3}}, {false, whipFRAME_ID, {}},
        {false, knifeFRAME_ID, {1}}, {true, mstarFRAME_ID, {1, 2, 3, 4, 5, 7}},
        {true, bombFRAME_ID, {}}, {true, bombfallFRAME_ID, {}},
    };
    for (const auto& a : arrays) {
        const mac::PixMapHandle sheet = a.onOther ? other : special;
        if (a.onOther)
            LoadOnSheet(other, "Other Stuff", {"Buttons", "End Ship", "Other Stuff"});
        else
            LoadOnSheet(special, "Special Stuff", {"Special Stuff"});
        std::vector<SInt16> frames = a.frames;
        if (frames.empty())
            for (SInt16 k = 0; k < frameLIST[a.id]->FrameCount(); ++k) frames.push_back(k);
        for (const SInt16 k : frames) {
            SCOPED_TRACE(testing::Message() << "array " << a.id << " frame " << k);
            const Frame& f = frameLIST[a.id][k];
            const Point grip = f.AlignPoint(0);
            const Rect& r = f.frameRect;
            // (on its edge too: the strike's grip lies on the frame's left
            // edge, so that the whole frame reaches ahead of the hand)
            ASSERT_TRUE(grip.h >= r.left && grip.h < r.right && grip.v >= r.top && grip.v < r.bottom)
                << "the point lies inside the frame";
            EXPECT_TRUE(DrawnNear(sheet, grip)) << "drawn at its point 0";
        }
    }
    // The lit bomb's fuse burns down: each frame is shorter, so that its
    // tip, a fixed distance under the frame's top, comes down with it.
    auto height = [](SInt16 k) {
        const Rect& r = frameLIST[bombFRAME_ID][k].frameRect;
        return r.bottom - r.top;
    };
    for (SInt16 k = 1; k < frameLIST[bombFRAME_ID]->FrameCount(); ++k) EXPECT_LT(height(k), height(k - 1));
}

// The hero's sheets loaded as the game loads them: his main sheet, his second
// sheet (with the shield's and the main screen's layouts) and the flying
// machine's, every array cut from the sheet its drawer reads.
class HeroSheets : public BuiltFrames {
protected:
    void SetUp() override
    {
        BuiltFrames::SetUp();
        main = Sheet("Hero Animations", 640, 480);
        second = Sheet("Hero Animations 2", 320, 240);
        chopper = Sheet("Chopper Pack", 320, 240);
        ASSERT_TRUE(main && second && chopper);
        for (int i = 0; i < kGameLayoutCount; ++i) ASSERT_EQ(LoadLayout(P(kGameLayoutNames[i]), nullptr), mac::noErr);
        const std::pair<const char*, mac::PixMapHandle> layouts[] = {{"Hero Animations", main},
                                                                     {"Hero Animations 2", second},
                                                                     {"Hero Shield", second},
                                                                     {"Hero Animations Main", second},
                                                                     {"Chopper Pack", chopper}};
        for (const auto& [layout, pm] : layouts) ASSERT_EQ(LoadLayout(P(layout), pm), mac::noErr) << layout;
        for (const FrameSheet& f : kFrameSheets)
            for (SInt16 k = 0; k < frameLIST[f.id]->FrameCount(); ++k)
                frameLIST[f.id][k].pixMap = std::string(f.sheet) == "Hero Animations" ? main : nullptr;
        ASSERT_EQ(mac::ReporterCount(), 0);
    }
    static Point Local(const Frame& f, SInt8 point)
    {
        const Point p = f.AlignPoint(point);
        return Point{SInt16(p.v - f.frameRect.top), SInt16(p.h - f.frameRect.left)};
    }
    mac::PixMapHandle main = nullptr, second = nullptr, chopper = nullptr;
};

// The aiming arm shows where each of its frames throws. The game shows frame
// i for the mouse's v / 30 (0 at the top, 15 at the bottom) and throws from
// it at 12 i - 90 degrees (0 level ahead, growing downward): the rock moves
// 8 px a sub-step along that angle, four sub-steps a tick, and 2 px a tick
// up besides, so that it leaves along (32 cos, 32 sin - 2). Each frame's
// drawn arm points along that first tick's flight: the long axis of its
// pixels, turned from the shoulder (2 right of and 4 below point 0) towards
// the hand, within 2.5 degrees of it; the hand point 4, where the game holds
// the rock, lies on the drawn hand, within 8 degrees of the flight seen from
// the shoulder (a pixel is 5 degrees at the arm's length); and each frame
// turns the arm down by at least 8 degrees from the one before, so that no
// two aims look alike.
TEST_F(HeroSheets, TheAimingArmPointsWhereEachOfItsFramesThrows)
{
    constexpr double kDegree = std::numbers::pi / 180;
    auto between = [](double a, double b) { return std::remainder(a - b, 360.0); };
    const SInt16 frames = frameLIST[armaimFRAME_ID]->FrameCount();
    ASSERT_EQ(frames, 16);
    double before = 0;
    for (SInt16 i = 0; i < frames; ++i) {
        SCOPED_TRACE(testing::Message() << "armaimFRAME[" << i << "]");
        const Frame& f = frameLIST[armaimFRAME_ID][i];
        ASSERT_EQ(f.pixMap, main);
        const double aim = (12 * i - 90) * kDegree;
        const double flight = std::atan2(32 * std::sin(aim) - 2, 32 * std::cos(aim)) / kDegree;
        double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int y = f.frameRect.top; y < f.frameRect.bottom; ++y)
            for (int x = f.frameRect.left; x < f.frameRect.right; ++x)
                if (Pixel(main, x, y) != kKey) {
                    n += 1, sx += x, sy += y, sxx += double(x) * x, syy += double(y) * y, sxy += double(x) * y;
                }
        ASSERT_GT(n, 20) << "no arm drawn";
        const double vx = sxx / n - (sx / n) * (sx / n), vy = syy / n - (sy / n) * (sy / n);
        const double cxy = sxy / n - (sx / n) * (sy / n);
        double axis = 0.5 * std::atan2(2 * cxy, vx - vy) / kDegree;
        const Point shoulder = f.AlignPoint(0), hand = f.AlignPoint(4);
        const double hx = hand.h + 0.5 - (shoulder.h + 2.5), hy = hand.v + 0.5 - (shoulder.v + 4.5);
        const double reach = std::atan2(hy, hx) / kDegree;
        if (std::abs(between(axis, reach)) > 90) axis += 180;
        EXPECT_LE(std::abs(between(axis, flight)), 2.5) << "the arm points at " << axis << ", the throw at " << flight;
        EXPECT_LE(std::abs(between(reach, flight)), 8.0) << "the hand at " << reach << ", the throw at " << flight;
        EXPECT_TRUE(IsSkin(Pixel(main, hand.h, hand.v))) << "the hand point is not on the hand";
        if (i > 0) {
            EXPECT_GE(between(axis, before), 8.0) << "from " << before << " to " << axis;
        }
        before = axis;
    }
    // The rock goes into the hand by its point 0: the middle of the drawn rock.
    const Frame& rock = frameLIST[rockFRAME_ID][0];
    ASSERT_EQ(rock.pixMap, main);
    int left = 9999, top = 9999, right = -1, bottom = -1;
    for (int y = rock.frameRect.top; y < rock.frameRect.bottom; ++y)
        for (int x = rock.frameRect.left; x < rock.frameRect.right; ++x)
            if (Pixel(main, x, y) != kKey) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no rock drawn";
    const Point held = rock.AlignPoint(0);
    EXPECT_LE(std::abs(2 * held.h - left - right), 2) << held.h << " between " << left << " and " << right;
    EXPECT_LE(std::abs(2 * held.v - top - bottom), 2) << held.v << " between " << top << " and " << bottom;
}

// Every frame of his second sheet and of the flying machine keeps its picture
// inside the frame: nothing drawn on its first or last column or its top row
// (the outline has its pixel there), but the legs that hang from the bar,
// which start at the frame's top where they join him.
TEST_F(HeroSheets, TheHerosSmallerFramesAndTheFlyingMachineStayInsideTheirFrames)
{
    int frames = 0;
    for (SInt16 id = 0; id < curFrame; ++id) {
        if (id == legshangFRAME_ID || id == legsdangleFRAME_ID) continue;
        for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k) {
            const Frame& f = frameLIST[id][k];
            if (f.pixMap != second && f.pixMap != chopper) continue;
            ++frames;
            const Rect& r = f.frameRect;
            int left = 0, right = 0, top = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    if (Pixel(f.pixMap, x, y) == kKey) continue;
                    left += x == r.left;
                    right += x == r.right - 1;
                    top += y == r.top;
                }
            EXPECT_EQ(left + right + top, 0) << "array " << id << " frame " << k << ": " << left << " left, " << right
                                             << " right, " << top << " top";
        }
    }
    EXPECT_GT(frames, 100);
}

// The hero's pieces drawn on their own join the body they are drawn on as
// the game places them: an arm at his point 0, the hanging legs at point 3,
// his head 2 px above his standing frame and 14 (15 in flight) below the
// flying machine's, 2 px forward of the middle. Put together, every pair is
// one piece (no gap between them), and an arm's shoulder (2 right of and 4
// below its point 0) lies on both the arm and the body, not beside it.
TEST_F(HeroSheets, HisPiecesDrawnOnTheirOwnJoinHisBodyInEveryAction)
{
    struct Join {
        SInt16 body;
        SInt8 bodyFrame;
        SInt16 part;  // -1: a head picture
        SInt8 partFrame;
        SInt8 point;
    };
    std::vector<Join> joins = {
        {standFRAME_ID, 0, armstillFRAME_ID, 0, 0},   {choplandFRAME_ID, 0, armleverFRAME_ID, 0, 0},
        {chopflyFRAME_ID, 0, armleverFRAME_ID, 1, 0}, {standFRAME_ID, 0, throwemptyFRAME_ID, 0, 0},
        {chopleanFRAME_ID, 0, armbombFRAME_ID, 0, 0}, {chopleanFRAME_ID, 1, armbombFRAME_ID, 1, 0},
        {chopleanFRAME_ID, 2, armbombFRAME_ID, 2, 0}, {chopleanFRAME_ID, 2, armbombFRAME_ID, 3, 0},
        {chopleanFRAME_ID, 1, armbombFRAME_ID, 4, 0}, {chopleanFRAME_ID, 0, armbombFRAME_ID, 5, 0},
    };
    for (SInt8 k = 0; k < 16; ++k) {
        joins.push_back({standFRAME_ID, 0, armaimFRAME_ID, k, 0});
        joins.push_back({chopflyFRAME_ID, 0, armaimFRAME_ID, k, 0});
    }
    for (SInt8 k = 0; k < 4; ++k) joins.push_back({standFRAME_ID, 0, throwemptyFRAME_ID, k, 0});
    for (SInt8 k = 0; k < 3; ++k) joins.push_back({chopleanFRAME_ID, k, armleanFRAME_ID, k, 0});
    for (SInt8 k = 0; k < 3; ++k)
        for (SInt8 j = 0; j < 3; ++j) {
            joins.push_back({hangbarFRAME_ID, k, legshangFRAME_ID, j, 3});
            joins.push_back({hangbarFRAME_ID, k, legsdangleFRAME_ID, j, 3});
        }
    for (SInt8 pose = 0; pose < 4; ++pose)
        for (SInt16 body : {standFRAME_ID, choplandFRAME_ID, chopflyFRAME_ID}) joins.push_back({body, 0, -1, pose, 0});
    for (const Join& j : joins) {
        SCOPED_TRACE(testing::Message() << "body " << j.body << "[" << int(j.bodyFrame) << "], part " << j.part << "["
                                        << int(j.partFrame) << "]");
        const Frame& body = frameLIST[j.body][j.bodyFrame];
        ASSERT_TRUE(body.pixMap);
        Composite c;
        c.Add(body.pixMap, body.frameRect, 0, 0, ReadPixel);
        if (j.part < 0) {
            const int width = body.frameRect.right - body.frameRect.left;
            const int top = j.body == standFRAME_ID ? -2 : j.body == chopflyFRAME_ID ? 15 : 14;
            c.Add(main, HeadPict(j.partFrame), width / 2 + 2 - 6, top, ReadPixel);
        } else {
            const Frame& part = frameLIST[j.part][j.partFrame];
            ASSERT_TRUE(part.pixMap);
            const Point at = Local(body, j.point), from = Local(part, j.point);
            c.Add(part.pixMap, part.frameRect, at.h - from.h, at.v - from.v, ReadPixel);
            if (j.point == 0) {
                const std::pair<int, int> shoulder{at.h + 2, at.v + 4};
                EXPECT_TRUE(c.pieces[0].count(shoulder)) << "the body has no shoulder there";
                EXPECT_TRUE(c.pieces[1].count(shoulder)) << "the arm has no shoulder there";
            }
        }
        EXPECT_EQ(c.Islands(), 1);
    }
}
