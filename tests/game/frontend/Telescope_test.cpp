// The telescope: the game view fades to the night sky with the planet and
// the ship, held until a key, a click or a pad press or for 5 s at most,
// then fades back to the game view as it was; play goes on without
// catch-up. Without a display it shows nothing.
#include "game/frontend/Telescope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/gfx/Frames.h"
#include "game/frontend/Handbook.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "tests/game/BuiltData.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/frontend/ModalViewFixture.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace rendertest;

constexpr UInt16 kTelescopeGround = modalviewtest::kViewGround;
// A room's own picture in the fore pixmap.
constexpr UInt16 kRoomPicture = rendertest::Rgb15(31, 0, 31);

class TelescopeTest : public modalviewtest::ModalViewTest {
protected:
    static int GroundPixels()
    {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += PixelAt(buildPMAP, x, y) == kTelescopeGround;
        return n;
    }
};

// Each way of ending the view, and none: a key, a click and a pad press end
// it on the pass after they come; a pad button held as it opens is no
// press; without any it holds for kTelescopeTicks.
TEST_F(TelescopeTest, TheSkyHoldsUntilAPressThenTheGameViewIsBackWithoutCatchUp)
{
    const struct {
        const char* what;
        std::function<void(int)> press;
        bool padHeld;
        int passes;
    } cases[] = {
        {"key",
         [](int pass) {
             if (pass == 5) mac::InjectKey(mac::scan::Space, true);
         },
         false, 6},
        {"click",
         [](int pass) {
             if (pass == 5)
                 mac::InjectMouseButton(1, true, enginewindowtest::kWinLeft + 100, enginewindowtest::kWinTop + 100);
         },
         false, 6},
        {"pad", [](int pass) { heroINPUT.jump = pass >= 5; }, false, 6},
        {"pad held", [](int pass) { heroINPUT.jump = pass < 3 || pass >= 5; }, true, 6},
        {"nothing", [](int) {}, false, int(kTelescopeTicks) - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(buildPMAP, kTelescopeGround);
        heroINPUT = InputData{};
        heroINPUT.jump = c.padHeld;
        passes = 0;
        int sky = -1;
        const auto press = c.press;
        step = [&sky, press](int pass) {
            if (pass == 2) sky = GroundPixels();
            press(pass);
        };
        const double start = LocalMilliseconds();

        LookTelescope();

        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(sky, 0) << "the sky covers the whole game view";
        EXPECT_EQ(GroundPixels(), 640 * 480) << "the game view is back as it was";
        EXPECT_EQ(glFADER.Bright(), 255);
        EXPECT_GT(LocalMilliseconds() - start, 400.0) << "the fades took their time";
        EXPECT_EQ(curTimer, LocalMilliseconds());
        EXPECT_EQ(timerLag, 0);
        mac::InjectKey(mac::scan::Space, false);
        mac::InjectMouseButton(1, false, enginewindowtest::kWinLeft + 100, enginewindowtest::kWinTop + 100);
    }
}

// With the built graphics: the planet, the ship and the horizon are cut
// from the "Space" sheet, whatever the fore pixmap (the sheet their layout
// names) holds: here a room's own picture, which the view leaves as it was.
TEST_F(TelescopeTest, TheSkyShowsTheSpaceSheetsPicturesAndLeavesTheForePixMapAlone)
{
    const SavedFrames frames;
    SetupFrames();
    const FileClass savedLayouts = layoutsFOLD, savedGrafx = grafxFILE;
    ASSERT_EQ(FindFile(&layoutsFOLD, "Layouts"_p, kAnyType, kAnyType, 0, filetest::DirIDOf(GH3_DATA_FOLDER), 2),
              mac::noErr);
    GetSubDirectory(&layoutsFOLD);
    const OSErr loaded = LoadLayout("Space"_p, nullptr);
    layoutsFOLD = savedLayouts;
    ASSERT_EQ(loaded, mac::noErr);
    ASSERT_TRUE(OpenBuiltFile(grafxFILE, std::string(GH3_DATA_FOLDER) + "/GH3 Graphics"));
    pixmaps.Make(&forePMAP, mainRECT, kRoomPicture);

    // Pixels of the view other than its night sky (its commonest colour):
    // the stars are at most 180 of 2 x 2, the planet, the ship and the
    // night hills of the horizon far more.
    int shown = -1, stray = -1;
    step = [&shown, &stray](int pass) {
        if (pass != 2) return;
        shown = stray = 0;
        std::map<UInt16, int> colours;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const UInt16 c = PixelAt(buildPMAP, x, y);
                stray += c == kRoomPicture;
                ++colours[c];
            }
        int sky = 0;
        for (const auto& [colour, n] : colours) sky = std::max(sky, n);
        shown = 640 * 480 - sky;
        SavePicture(buildPMAP, mainRECT, "telescope-sky");
        mac::InjectKey(mac::scan::Space, true);
    };
    LookTelescope();
    mac::InjectKey(mac::scan::Space, false);
    CloseFile(&grafxFILE);
    grafxFILE = savedGrafx;

    EXPECT_GT(shown, 4 * 180 + 6000) << "the planet and the horizon";
    EXPECT_EQ(stray, 0) << "nothing of the room's picture";
    int room = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) room += PixelAt(forePMAP, x, y) == kRoomPicture;
    EXPECT_EQ(room, 640 * 480) << "the fore pixmap as the room left it";
}

TEST_F(TelescopeTest, WithoutADisplayItShowsNothingAndPlayGoesOn)
{
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    clock.AdvanceMilliseconds(500);

    LookTelescope();

    EXPECT_EQ(passes, 0);
    EXPECT_EQ(GroundPixels(), 640 * 480);
    EXPECT_EQ(curTimer, LocalMilliseconds());
    EXPECT_EQ(timerLag, 0);
}

}  // namespace
