// The built layouts against the built sheets, and the builder's refusal of
// frame sources that do not fit the frame list or their sheets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Appl.h"
#include "engine/Files.h"
#include "engine/Frames.h"
#include "engine/PixMaps.h"
#include "engine/ResourceData.h"
#include "game/shell/FrameList.h"
#include "platform/FileTestSupport.h"
#include "platform/Reporter.h"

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

    FileClass savedLayouts;
    FileClass graphics;
    std::vector<mac::PixMapHandle> sheets;
};

// Every frame cut from a sheet sits on its drawn picture: the frame's corner
// is drawn, the pixel just past its right and bottom edges is background, and
// no two frames of a sheet overlap (so each frame shows its own label).
TEST_F(BuiltFrames, LayoutsMatchTheirSheets)
{
    struct Case {
        const char* picture;
        SInt16 width;
        SInt16 height;
        std::vector<const char*> layouts;
    };
    const Case cases[] = {
        {"Enemies", 680, 480, {"Enemies"}},
        {"Other Stuff", 680, 480, {"Buttons", "End Ship", "Other Stuff"}},
        {"Hero Shield", 192, 56, {"Hero Shield"}},
        {"Torches", 128, 72, {"Torches"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        mac::PixMapHandle pm = Sheet(c.picture, c.width, c.height);
        ASSERT_TRUE(pm);
        for (const char* layout : c.layouts) ASSERT_EQ(LoadLayout(P(layout), pm), mac::noErr) << layout;
        EXPECT_EQ(mac::ReporterCount(), 0);

        std::vector<Rect> rects;
        for (SInt16 id = 0; id < curFrame; ++id)
            for (SInt16 k = 0; k < frameLIST[id]->FrameCount(); ++k)
                if (frameLIST[id][k].pixMap == pm) rects.push_back(frameLIST[id][k].frameRect);
        ASSERT_FALSE(rects.empty());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= c.width && r.bottom <= c.height);
            EXPECT_NE(Pixel(pm, r.left, r.top), kKey) << "frame " << i;
            EXPECT_NE(Pixel(pm, r.right - 1, r.bottom - 1), kKey) << "frame " << i;
            if (r.right < c.width) {
                EXPECT_EQ(Pixel(pm, r.right, r.top), kKey) << "frame " << i;
            }
            if (r.bottom < c.height) {
                EXPECT_EQ(Pixel(pm, r.left, r.bottom), kKey) << "frame " << i;
            }
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& o = rects[j];
                const bool apart =
                    o.left >= r.right || r.left >= o.right || o.top >= r.bottom || r.top >= o.bottom;
                EXPECT_TRUE(apart) << "frames " << i << " and " << j << " overlap";
            }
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
        {"frames too tall for the sheet", "| 214 | 216 | 22  | 54", "| 214 | 216 | 22  | 56", "do not fit"},
        {"frames too many for the sheet", "sheet | Torches              | 128 | 72", "sheet | Torches | 127 | 72",
         "do not fit"},
        {"an unknown array", "array | sunFRAME     | 64 | 64", "array | starFRAME | 64 | 64",
         "\"starFRAME\", which is not in the frame list"},
        {"a line that does not parse", "sheet | Wizard               | 640 | 240 | none",
         "sheet | Wizard | 640 | 240 | shiny", "cannot read"},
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

}  // namespace
