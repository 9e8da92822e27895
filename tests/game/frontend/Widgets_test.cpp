// The game's widgets: the skill radios keep one on, every widget presents
// through the game's frame routine, and the hero is drawn with his floor
// shadow (the hero settings' redraw).
#include "game/frontend/Widgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroConfig.h"
#include "game/shell/HeroFile.h"
#include "tests/engine/GameWindowFixture.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using namespace rendertest;

constexpr UInt16 kGroundGrey = Rgb15(12, 12, 12);  // a grey the dither turns black or white
constexpr UInt16 kFace = Rgb15(24, 16, 4);
constexpr Rect kScreen{0, 0, 480, 640}, kSheet{0, 0, 64, 64};
constexpr Rect kBoxPict{8, 8, 24, 24};

class WidgetsTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        pixmaps.Make(&buildPMAP, kScreen, kGroundGrey);
        pixmaps.Make(&specPMAP, kSheet, kFace);
        savedVideo = heroFILE.videoMode;
    }
    void TearDown() override
    {
        heroFILE.videoMode = savedVideo;
        GameWindowTest::TearDown();
    }
    // A list of `count` 100 x 16 widgets down the left, faces from specPMAP.
    template <typename List>
    void Build(List& list, int count)
    {
        list.Init(0, nullptr, nullptr, 0);
        list.pictMap = specPMAP;
        list.TurnOff(1);
        for (int i = 0; i < count; ++i) {
            Rect r{SInt16(40 + 24 * i), 40, SInt16(56 + 24 * i), 140};
            list.Add(&r);
            list.SetPict(UInt8(i), &kBoxPict);
        }
        list.TurnOn(0);
    }

    SwappedPixMaps pixmaps;
    SInt8 savedVideo = 0;
};

using WidgetRadios = WidgetsTest;

TEST_F(WidgetRadios, AtMostOneIsOnHoweverItIsTurnedOn)
{
    GH3Radios radios;
    Build(radios, GH3Radios::kSkills);
    for (int i = 0; i < GH3Radios::kSkills; ++i) radios.SetText(SInt16(i), GH3Radios::kSkillNames[i]);
    EXPECT_EQ(radios.Checked(), -1);
    const struct {
        const char* how;
        std::function<void(GH3Radios&)> act;
        SInt16 on;
    } steps[] = {
        {"Check", [](GH3Radios& r) { r.Check(2); }, 2},
        {"SetState", [](GH3Radios& r) { r.SetState(1, 1, 0); }, 1},
        {"IncState", [](GH3Radios& r) { r.IncState(3); }, 3},
        {"a click", [](GH3Radios& r) { r.Click(0, 0); }, 0},
        {"a click on the one on", [](GH3Radios& r) { r.Click(0, 0); }, 0},
        {"another click", [](GH3Radios& r) { r.Click(2, 0); }, 2},
    };
    for (const auto& s : steps) {
        s.act(radios);
        EXPECT_EQ(radios.Checked(), s.on) << s.how;
        for (SInt16 i = 0; i < radios.Size(); ++i)
            EXPECT_EQ(radios.GetState(i), i == s.on ? 1 : 0) << s.how << " " << i;
    }
    // The one on draws its checked face (one box to the right on the sheet).
    Fill(specPMAP, Rect{8, 24, 24, 40}, Rgb15(31, 31, 0));
    radios.Draw(2);
    radios.Draw(1);
    EXPECT_EQ(PixelAt(buildPMAP, 48, 40 + 24 * 2 + 8), Rgb15(31, 31, 0));
    EXPECT_EQ(PixelAt(buildPMAP, 48, 40 + 24 * 1 + 8), kFace);
    SavePicture(buildPMAP, Rect{30, 30, 150, 150}, "skill-radios");
    radios.SetState(2, 0, 0);
    EXPECT_EQ(radios.Checked(), -1);
}

// Every widget of the game presents its frame through the game's routine:
// in the black-and-white video mode that routine dithers the build pixmap,
// which the engine's presentation does not.
TEST_F(WidgetsTest, WidgetsPresentThroughTheGamesFrameRoutine)
{
    heroFILE.videoMode = 3;
    auto dithered = [] {
        for (int y = 0; y < 480; y += 7)
            for (int x = 0; x < 640; x += 7) {
                const UInt16 p = PixelAt(buildPMAP, x, y);
                if (p != 0 && p != 0x7FFF) return false;
            }
        return true;
    };
    GH3Buttons buttons;
    GH3CheckList checks;
    GH3Radios radios;
    Build(buttons, 2);
    Build(checks, 2);
    Build(radios, 2);
    const struct {
        const char* list;
        ButtonList* widgets;
    } cases[] = {{"buttons", &buttons}, {"check list", &checks}, {"radios", &radios}};
    for (const auto& c : cases) {
        Fill(buildPMAP, kGroundGrey);
        c.widgets->autoFlush = 1;
        c.widgets->Disable(1);
        EXPECT_TRUE(dithered()) << c.list << ": Disable";
        Fill(buildPMAP, kGroundGrey);
        clock.AdvanceMilliseconds(100);  // the pulse steps every 3 ticks
        c.widgets->Animate(-1);
        EXPECT_TRUE(dithered()) << c.list << ": Animate";
    }
}

// The hero's redraw on the settings screen: the saved screen back under him,
// then the hero with the floor shadow under his feet.
class HeroRedraw : public WidgetsTest {
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        if (HasFatalFailure()) return;
        SizeEveryFrame(10, 20);
        pixmaps.Make(&savePMAP, kScreen, kGroundGrey);
        for (mac::PixMapHandle* pm : {&heroPMAP, &heroPMAP2}) pixmaps.Make(pm, kSheet, kFace);
        savedHero = HERO;
        savedPlay = gamePLAY;
        savedView = viewRECT;
        HERO.on = 1;
        HERO.facing = 1;
        HERO.flipH = 0;
        HERO.lookup = nullptr;
        HERO.spriteColor.red = HERO.spriteColor.green = HERO.spriteColor.blue = HERO.spriteColor.alpha = 32;
        gamePLAY = 0;
        viewRECT = Rect{0, 0, 440, 640};
    }
    void TearDown() override
    {
        HERO = savedHero;
        gamePLAY = savedPlay;
        viewRECT = savedView;
        shadowMode = 0;
        WidgetsTest::TearDown();
    }
    Hero savedHero;
    UInt8 savedPlay = 0;
    Rect savedView{};
    SavedFrames frames;
};

TEST_F(HeroRedraw, DrawsTheHeroWithHisFloorShadowOverTheSavedScreen)
{
    const struct {
        const char* step;
        SInt16 action;
    } cases[] = {{"stance", stanceFRAME_ID}, {"run", runFRAME_ID}};
    constexpr SInt16 kLeft = 200, kTop = 300;
    for (const auto& c : cases) {
        Fill(buildPMAP, Rgb15(31, 0, 31));  // what the settings panel left
        HERO.action = c.action;
        HERO.SetFrame(frameLIST[c.action]);
        HERO.frameIndex = 0;
        HERO.drawRect = Rect{kTop, kLeft, SInt16(kTop + 20), SInt16(kLeft + 10)};
        RedrawHero();
        EXPECT_EQ(PixelAt(buildPMAP, kLeft + 5, kTop + 10), kFace) << c.step;
        // Under his feet the shadow: the saved screen darkened, for half
        // his height; below it and beside it the saved screen as it was.
        const UInt16 under = PixelAt(buildPMAP, kLeft + 5, kTop + 24);
        EXPECT_NE(under, kGroundGrey) << c.step;
        EXPECT_LT(under & 0x1F, kGroundGrey & 0x1F) << c.step;
        EXPECT_EQ(PixelAt(buildPMAP, kLeft + 5, kTop + 30), kGroundGrey) << c.step;
        EXPECT_EQ(PixelAt(buildPMAP, kLeft + 5, kTop + 60), kGroundGrey) << c.step;
        SavePicture(buildPMAP, Rect{kTop - 10, kLeft - 10, kTop + 40, kLeft + 20},
                    std::string("hero-redraw-") + c.step);
    }
}

}  // namespace
