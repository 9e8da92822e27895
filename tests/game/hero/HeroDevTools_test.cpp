// The developer tools: the magnifier over the piece masks picture, driven
// by keys, and the questions about the colour tables of the current file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/DialogUtils.h"
#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "game/hero/HeroControl.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "platform/Events.h"
#include "platform/Pictures.h"
#include "platform/Reporter.h"
#include "tests/engine/ResourceFileFixture.h"

namespace {

using enginefiletest::Bytes;

constexpr int kScanRight = 79;
constexpr Rect kScreen{0, 0, 480, 640};

// The masks picture's pixel colour at (h, v): every pixel of the region the
// tests look at differs from its neighbours.
UInt16 Colour(int h, int v)
{
    return UInt16((h * 7 + v * 131) & 0x7FFF);
}

UInt16 Pixel(mac::PixMapHandle pm, int h, int v)
{
    return reinterpret_cast<const UInt16*>(mac::GetPixBaseAddr(pm) + v * mac::GetPixRowBytes(pm))[h];
}

// A 640 x 480 build pixmap and, in the scratch folder, a built-in levels
// file holding (unless a test leaves it out) the piece masks picture.
class HeroDevToolsTest : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        savedBuild = buildPMAP;
        buildPMAP = nullptr;
        ASSERT_EQ(CreatePixMap(16, &buildPMAP, &kScreen, 1, 0, 1), 0);
        mac::ResetEventsForTesting();
        mac::ReporterReset();
        gamePLAY = 1;
    }
    void TearDown() override
    {
        if (gh3LevelsFILE.open) CloseFile(&gh3LevelsFILE);
        DestroyPixMap(&buildPMAP);
        buildPMAP = savedBuild;
        gamePLAY = 0;
        mac::ResetEventsForTesting();
        ResourceFileTest::TearDown();
    }

    void OpenLevelsFile(bool withMasks)
    {
        ASSERT_EQ(
            CreateFile(&gh3LevelsFILE, filetest::P("Levels"), mac::FourCC("GH3a"), mac::FourCC("GH3d"), 0, dirID, 0),
            mac::noErr);
        ASSERT_EQ(OpenFile(&gh3LevelsFILE, 0, 1, 0), mac::noErr);
        if (!withMasks) return;
        mac::PixMapHandle pm = nullptr;
        ASSERT_EQ(CreatePixMap(16, &pm, &kScreen, 1, 0, 1), 0);
        for (int v = 0; v < 480; ++v)
            for (int h = 0; h < 640; ++h)
                reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + v * mac::GetPixRowBytes(pm))[h] = Colour(h, v);
        mac::PicHandle pic = mac::PictureFromPixMap(pm, &kScreen);
        ASSERT_NE(pic, nullptr);
        auto* bytes = reinterpret_cast<UInt8*>(*pic);
        AddRaw(mac::FourCC("PICT"), 128, "\xA5 Piece Masks",
               Bytes(bytes, bytes + mac::GetHandleSize(reinterpret_cast<Handle>(pic))));
        mac::KillPicture(pic);
        DestroyPixMap(&pm);
    }

    mac::PixMapHandle savedBuild = nullptr;
};

TEST_F(HeroDevToolsTest, TheMagnifierFollowsTheArrowKeysUntilEscape)
{
    OpenLevelsFile(true);
    mac::WarpMouseCursorPosition(100, 100);
    // Right pressed and repeated once, up pressed: two pixels right, one up.
    mac::InjectKey(kScanRight, true);
    mac::InjectKey(kScanRight, true, true);
    mac::InjectKey(kScanRight, false);
    mac::InjectKey(mac::scan::Up, true);
    mac::InjectKey(mac::scan::Up, false);
    mac::InjectKey(mac::scan::Escape, true);
    PixelCheck();

    EXPECT_EQ(gamePLAY, 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
    Point mouse{};
    mac::GetGlobalMouse(&mouse);
    EXPECT_EQ(mouse.h, 102);
    EXPECT_EQ(mouse.v, 99);

    // The picture fills the build pixmap but for the magnifier, whose
    // 10 x 10 cells each show one pixel around the mouse.
    EXPECT_EQ(Pixel(buildPMAP, 10, 20), Colour(10, 20));
    EXPECT_EQ(Pixel(buildPMAP, 539, 379), Colour(539, 379));
    const struct {
        int h, v;        // in the magnifier
        int srcH, srcV;  // in the picture
    } cells[] = {
        {540, 380, 97, 94}, {549, 389, 97, 94}, {550, 380, 98, 94}, {592, 435, 102, 99}, {639, 479, 106, 103},
    };
    for (const auto& c : cells) EXPECT_EQ(Pixel(buildPMAP, c.h, c.v), Colour(c.srcH, c.srcV)) << c.h << "," << c.v;
}

TEST_F(HeroDevToolsTest, WithoutThePictureItSaysSoAndDoesNothing)
{
    for (bool open : {false, true}) {
        if (open) OpenLevelsFile(false);
        mac::ReporterReset();
        gamePLAY = 1;
        PixelCheck();
        ASSERT_EQ(mac::ReporterCount(), 1) << open;
        EXPECT_EQ(mac::ReporterRecent(0)->kind, mac::ReportKind::kError);
        EXPECT_EQ(gamePLAY, 1);
        EXPECT_EQ(Pixel(buildPMAP, 545, 385), 0x7FFF) << open;  // still white
    }
}

TEST_F(HeroDevToolsTest, EachColourTableIsAskedAboutOnceAndNothingIsWritten)
{
    const Bytes table(8 + 8 * 2, 0);
    AddRaw(mac::FourCC("clut"), 200, "Dusk", table);
    AddRaw(mac::FourCC("clut"), 100, "Night", table);
    AddRaw(mac::FourCC("PICT"), 100, "Not a table", table);
    const SInt16 types = mac::Count1Types();
    mac::ReporterReset();
    mac::ReporterScript(kDialogOK);
    mac::ReporterScript(kDialogCancel);
    BuildSkyTransTables();

    ASSERT_EQ(mac::ReporterCount(), 2);
    std::vector<std::string> asked;
    for (int n : {1, 0}) {
        const mac::ReportRecord* r = mac::ReporterRecent(n);
        EXPECT_EQ(r->kind, mac::ReportKind::kConfirm);
        asked.emplace_back(reinterpret_cast<const char*>(r->message + 1), r->message[0]);
    }
    // Each table by its name, whatever the order of the file's index.
    EXPECT_NE(asked[0], asked[1]);
    for (const std::string& q : asked)
        EXPECT_TRUE(q.find("\"Dusk\"") != std::string::npos || q.find("\"Night\"") != std::string::npos) << q;
    EXPECT_EQ(mac::Count1Resources(mac::FourCC("clut")), 2);
    EXPECT_EQ(mac::Count1Types(), types);

    // A file without colour tables asks nothing.
    OpenOther();
    mac::ReporterReset();
    BuildSkyTransTables();
    EXPECT_EQ(mac::ReporterCount(), 0);
}

}  // namespace
