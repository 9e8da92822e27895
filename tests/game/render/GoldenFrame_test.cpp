// A whole frame of play against a reference picture: the golden room
// (tests/game/render/GoldenRoom.h: a room, its sky, its sheets and the hero
// all made in code), drawn headless as a room reset draws it (SetupGameView,
// then DrawGameView and the presentation's FlushToScreen_GH).
// Then what the frame's switches change: the hero's shadow, the mirror and
// the black-and-white mode.
//
// The references are tests/data/render/golden-frame.png and, for the room
// with its scene of fixtures and creatures, golden-scene.png, and with its
// machinery, golden-machinery.png and golden-machinery-smooth.png. To make it again
// after a deliberate change to the drawing, run this program with
// GH3_UPDATE_GOLDEN=1 in the environment, look at the picture and commit it.
// On a mismatch the frame and a diff picture (differing pixels red, the rest
// dimmed, the boxes left out blue) are written to the folder named by
// GH3_TEST_PICTURES, else the test framework's temporary folder; the failure
// message gives the paths.
//
// Text is drawn with the system's fonts (platform/Fonts.h), whose glyphs may
// differ from machine to machine, so the boxes that hold text are left out
// of the comparison: the room name's box and the parts of the status bar's
// value boxes right of their icons. A check shows that, on the machine
// running it, every pixel the text colours reach lies in those boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/SpriteDrivers.h"
#include "tests/engine/ResourceFileFixture.h"
#include "tests/game/render/GoldenRoom.h"
#include "tests/game/render/GoldenMachinery.h"
#include "tests/game/render/GoldenScene.h"
#include "tests/game/render/ReferencePictures.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using goldenroom::kCell;
using goldenroom::kHeroH;
using goldenroom::kHeroW;
using goldenroom::kNoShadowClasses;
using goldenroom::Mix;
using goldenroom::NewPixMap;
using goldenroom::Px;
using rendertest::PixelAt;

using refpicture::InStatusTextBox;
using refpicture::OutputFolder;
using refpicture::ReferencePath;
using refpicture::ToRgb;
using refpicture::WritePng;

// A frame of play in the golden room, with the fixture's resource file as
// the home file that holds the alpha pixmaps' grey ramp. What the fixture
// changes is put back by TearDown.
class GoldenFrameTest : public enginefiletest::ResourceFileTest {
protected:
    struct Frame16 {
        std::vector<UInt16> px;
        UInt16 at(int x, int y) const { return px[std::size_t(y) * 640 + std::size_t(x)]; }
    };

    void SetUp() override
    {
        ResourceFileTest::SetUp();
        savedHome = homeFILE;
        homeFILE = file;
        AddRaw(mac::FourCC("clut"), 129, "", enginefiletest::AlphaGreyRamp());
        ASSERT_TRUE(room.Build()) << "the golden room's pixmaps could not be made";
    }

    void TearDown() override
    {
        room.Dispose();
        homeFILE = savedHome;
        ResourceFileTest::TearDown();
    }

    // One frame as a room reset draws and presents it.
    Frame16 Render()
    {
        if (beforeRender) beforeRender();
        goldenroom::GoldenRoom::PrepareFrame();
        DrawGameView();
        FlushToScreen_GH();
        Frame16 f;
        f.px.resize(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) f.px[std::size_t(y) * 640 + std::size_t(x)] = PixelAt(buildPMAP, x, y);
        return f;
    }

    // The room's cell picture and mask class at a view pixel.
    bool OnOpaqueTile(int x, int y) const
    {
        const SInt32 p = mainLEVEL.GetTempPixel(SInt16(x), SInt16(y));
        return p >= 0 && p != goldenroom::kKey;
    }
    SInt32 ClassAt(int x, int y) const
    {
        SInt16 vx, vy;
        mainLEVEL.GetXY(&vx, &vy);
        const SInt32 rx = vx + x, ry = vy + y;
        const SInt32 p = goldenroom::Layout(rx / kCell, ry / kCell);
        return p < 0 ? -1 : goldenroom::PieceClass(goldenroom::Piece(p), rx % kCell, ry % kCell);
    }

    // The frame equals the reference picture `name` outside the text
    // boxes, and every pixel the text colours reach lies in those boxes.
    void ExpectMatchesReference(const Frame16& frame, const std::string& name)
    {
        const std::string reference = ReferencePath(name);
        if (const char* update = std::getenv("GH3_UPDATE_GOLDEN"); update && std::string(update) == "1") {
            ASSERT_TRUE(WritePng(reference, ToRgb(frame.px), 640, 480)) << reference;
            std::printf("golden frame written to %s\n", reference.c_str());
        }
        const std::vector<UInt16> expected = refpicture::ReadPng(reference, 640, 480);
        ASSERT_EQ(expected.size(), frame.px.size()) << "no 640 x 480 reference picture at " << reference;

        // The frame drawn again with other text colours differs only in
        // the boxes left out.
        mac::CTabHandle textColours = mac::GetCTable(8);
        for (SInt16 entry : {kStatusTextColor, kStatusLabelColor, kStatusHighlightColor})
            (*textColours)->ctTable[entry].rgb = {0xFFFF, 0, 0xFFFF};
        std::swap(mainCLUT, textColours);
        const Frame16 recoloured = Render();
        std::swap(mainCLUT, textColours);
        mac::DisposeCTable(textColours);
        int textPixels = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (recoloured.at(x, y) != frame.at(x, y)) {
                    ++textPixels;
                    ASSERT_TRUE(InStatusTextBox(x, y)) << "text at (" << x << ", " << y << ") outside the boxes left out";
                }
        EXPECT_GT(textPixels, 0);

        int wrong = 0;
        std::vector<UInt16> diff(frame.px.size());
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
                const bool skipped = InStatusTextBox(x, y);
                const bool differs = !skipped && frame.px[i] != expected[i];
                wrong += differs;
                diff[i] = differs   ? goldenroom::Rgb15(31, 0, 0)
                          : skipped ? goldenroom::Rgb15(0, 0, 16)
                                    : Mix(frame.px[i], 0, 2, 3);
            }
        if (wrong) {
            const std::string folder = OutputFolder();
            const std::string got = folder + "/" + name + "-actual.png", marked = folder + "/" + name + "-diff.png";
            WritePng(got, ToRgb(frame.px), 640, 480);
            WritePng(marked, ToRgb(diff), 640, 480);
            ADD_FAILURE() << wrong << " pixels differ from " << reference << "; the frame is in " << got
                          << " and the differences (red) in " << marked
                          << " (GH3_UPDATE_GOLDEN=1 rewrites the reference)";
        }
    }

    goldenroom::GoldenRoom room;
    FileClass savedHome;
    // Puts back, before each frame, what the drawing changes (a laser's
    // flicker).
    std::function<void()> beforeRender;
};

// The frame equals the reference outside the text boxes, and is the same
// every time it is drawn.
TEST_F(GoldenFrameTest, FrameMatchesTheReferencePicture)
{
    const Frame16 frame = Render();
    EXPECT_EQ(Render().px, frame.px) << "a second drawing differs";

    // The sky wraps inside the view, across cells: the cells of the
    // wrapping column straddle the sky picture's right edge.
    SInt16 vx, vy;
    mainLEVEL.GetXY(&vx, &vy);
    const SkyMap& sky = mainLEVEL.sky;
    EXPECT_NE((640 - (sky.driftOffH >> 8) + vx) % kCell, 0) << "the sky's seam lies on a cell edge";

    ExpectMatchesReference(frame, "golden-frame");
}

// The scene of fixtures and creatures in the same room: the guard with his
// arm and arrow, the mutant, the eye, the wall clock, the items, the
// torches, the gate under its arch, the armour icon and the sparks.
TEST_F(GoldenFrameTest, SceneOfFixturesAndCreaturesMatchesItsReferencePicture)
{
    goldenroom::GoldenScene scene;
    ASSERT_TRUE(scene.Add()) << "the scene's sheets could not be made";
    const Frame16 frame = Render();
    ExpectMatchesReference(frame, "golden-scene");
    scene.Remove();
}

// The scene of machinery: the turned chandelier with its flames, the ropes,
// the blade, a lift, a laser and a boulder, drawn plain and with "Smooth
// Scaling" (the free sprites drawn at twice the size and halved).
TEST_F(GoldenFrameTest, SceneOfMachineryMatchesItsReferencePicturesPlainAndSmoothed)
{
    goldenroom::GoldenMachinery machinery;
    ASSERT_TRUE(machinery.Add()) << "the machinery's sheets could not be made";
    beforeRender = goldenroom::GoldenMachinery::Steady;
    const UInt8 savedSmooth = PREFS.smoothScaling;
    for (UInt8 smooth : {0, 1}) {
        SCOPED_TRACE(smooth ? "smoothed" : "plain");
        PREFS.smoothScaling = smooth;
        const Frame16 frame = Render();
        ExpectMatchesReference(frame, smooth ? "golden-machinery-smooth" : "golden-machinery");
    }
    PREFS.smoothScaling = savedSmooth;
    machinery.Remove();
}

// The hero's shadow: his silhouette moved 6 right and 6 down, at half
// strength, only where the room's cell picture is opaque and its mask class
// takes shadows. Switching "Sprite Shadows" off changes exactly those pixels.
TEST_F(GoldenFrameTest, TheHerosShadowFallsOnlyOnSceneryTiles)
{
    const Frame16 lit = Render();
    PREFS.spriteShadows = 0;
    const Frame16 plain = Render();

    // The shade a black silhouette at alpha 16 leaves on a pixel.
    auto shaded = [](UInt16 ground) {
        mac::PixMapHandle one = NewPixMap(1, 1, false), under = NewPixMap(1, 1, false);
        Px(one, 0, 0) = 0x001F;
        Px(under, 0, 0) = ground;
        const Rect r{0, 0, 1, 1};
        CopySpriteRGB(one, under, nullptr, &r, &r, nullptr, 0, 0, nullptr, TempRGBA(32, 32, 32, 16), 0, 0, 0, nullptr,
                      nullptr, nullptr);
        const UInt16 out = Px(under, 0, 0);
        DestroyPixMap(&one);
        DestroyPixMap(&under);
        return out;
    };
    const Rect& hero = HERO.drawRect;
    auto heroPixel = [&](int x, int y) {
        const int hx = x - hero.left, hy = y - hero.top;
        return hx >= 0 && hy >= 0 && hx < kHeroW && hy < kHeroH && Px(heroPMAP, hx, hy) != goldenroom::kKey;
    };
    int shadowed = 0, onSky = 0, onHoles = 0, onClass[256] = {};
    for (int y = 0; y < 440; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool silhouette = heroPixel(x - 6, y - 6);
            const SInt32 cls = ClassAt(x, y);
            const bool takes = silhouette && OnOpaqueTile(x, y) && cls >= 0 && maskTABLE[cls] == goldenroom::kKey;
            // The hero is drawn over his own shadow.
            const bool expected = takes && !heroPixel(x, y);
            if (silhouette && !heroPixel(x, y)) {
                onSky += cls < 0;
                onHoles += cls >= 0 && !OnOpaqueTile(x, y);
                if (cls >= 0 && OnOpaqueTile(x, y)) ++onClass[cls];
            }
            ASSERT_EQ(lit.at(x, y), expected ? shaded(plain.at(x, y)) : plain.at(x, y))
                << "(" << x << ", " << y << ") class " << cls << (expected ? " shadowed" : " unshadowed");
            shadowed += expected;
        }
    // The room puts the silhouette over every kind of ground.
    EXPECT_GT(shadowed, 40);
    EXPECT_GT(onSky, 0);
    EXPECT_GT(onHoles, 0);
    for (UInt8 c : kNoShadowClasses) EXPECT_GT(onClass[c], 0) << "class " << int(c);
    // The status bar is the same either way.
    for (int y = 440; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(lit.at(x, y), plain.at(x, y)) << x << ", " << y;
}

// The mirror turns the game view over and leaves the status bar as it is.
TEST_F(GoldenFrameTest, TheMirrorLeavesTheStatusBar)
{
    const Frame16 straight = Render();
    heroFILE.videoFlipH = 1;
    const Frame16 mirrored = Render();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(mirrored.at(x, y), y < 440 ? straight.at(639 - x, y) : straight.at(x, y)) << x << ", " << y;
}

// Video mode 3 leaves only black and white, both of them.
TEST_F(GoldenFrameTest, BlackAndWhiteLeavesOnlyBlackAndWhite)
{
    heroFILE.videoMode = 3;
    const Frame16 frame = Render();
    int black = 0, white = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const UInt16 p = frame.at(x, y);
            ASSERT_TRUE(p == 0 || p == 0x7FFF) << x << ", " << y << ": " << p;
            black += p == 0;
            white += p == 0x7FFF;
        }
    EXPECT_GT(black, 1000);
    EXPECT_GT(white, 1000);
    rendertest::SavePicture(buildPMAP, mainRECT, "golden-frame-black-and-white");
}

}  // namespace
