// Presentation through OpenGL, read back from the finished frame just before
// the swap (headless: SDL's offscreen driver on Mesa's software renderer).
#include "engine/app/OpenGL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/ColorTables.h"
#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/Prefs.h"
#include "platform/Displays.h"
#include "platform/GL.h"
#include "platform/QuickDraw.h"
#include "platform/Windows.h"
#include "tests/engine/ShownFrame.h"

namespace {

using GLFrame = ShownFrame;

// 5-bit and 8-bit channels as the display shows them.
int Expand5(int c) { return (c << 3) | (c >> 2); }

::testing::AssertionResult Near(RGB8 got, RGB8 want, int tolerance)
{
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

// The test picture: four quadrants (red, green, blue, white) and a magenta
// block at the centre.
RGB8 PatternColour(SInt32 x, SInt32 y, SInt32 w, SInt32 h)
{
    if (std::abs(x - w / 2) < 40 && std::abs(y - h / 2) < 40) return RGB8{255, 0, 255};
    const bool right = x >= w / 2, bottom = y >= h / 2;
    if (!right && !bottom) return RGB8{255, 0, 0};
    if (right && !bottom) return RGB8{0, 255, 0};
    if (!right && bottom) return RGB8{0, 0, 255};
    return RGB8{255, 255, 255};
}

mac::GWorldPtr MakeGLPicture(SInt16 depth, SInt16 w, SInt16 h)
{
    mac::GWorldPtr world = nullptr;
    Rect bounds{0, 0, h, w};
    EXPECT_EQ(mac::NewGWorld(&world, depth, &bounds, nullptr, nullptr, 0), mac::noErr);
    mac::PixMapHandle pm = mac::GetGWorldPixMap(world);
    const SInt32 rowBytes = mac::GetPixRowBytes(pm);
    for (SInt32 y = 0; y < h; ++y) {
        for (SInt32 x = 0; x < w; ++x) {
            RGB8 c = PatternColour(x, y, w, h);
            char* row = (*pm)->baseAddr + y * rowBytes;
            if (depth == 16) {
                reinterpret_cast<UInt16*>(row)[x] = UInt16(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
            } else {
                reinterpret_cast<UInt32*>(row)[x] = UInt32((c.r << 16) | (c.g << 8) | c.b);
            }
        }
    }
    return world;
}

class OpenGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mac::EnsureVideo());
        savedRect = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        APPL.gameWidth = 640;
        APPL.gameHeight = 480;
        glFADER.Reset();
        mac::SetGLSwapHookForTesting(CaptureFrame, &frame);
    }

    void TearDown() override
    {
        mac::SetGLSwapHookForTesting(nullptr, nullptr);
        if (window) {
            HV_DisposeGLForWindow(window);
            mac::DisposeWindow(window);
        }
        if (picture) mac::DisposeGWorld(picture);
        mainWIND = nullptr;
        mainRECT = savedRect;
        mainPREFS.SetGraphicsMode(0);
        glFADER.Reset();
    }

    void OpenWindow(SInt16 w, SInt16 h)
    {
        Rect bounds{0, 0, h, w};
        ASSERT_EQ(mac::CreateNewWindow(mac::kPlainWindowClass, 0, &bounds, &window), mac::noErr);
        ASSERT_EQ(HV_BuildGLForWindow(window), 1);
        mainWIND = window;
    }

    GLFrame frame;
    mac::WindowRef window = nullptr;
    mac::GWorldPtr picture = nullptr;
    Rect savedRect{};
};

// --- fitting, bars and both graphics modes ---------------------------------

struct PresentCase {
    UInt8 mode;
    SInt16 depth;
};

class PresentFitted : public OpenGLTest, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(PresentFitted, KeepsAspectWithBlackBars)
{
    mainPREFS.SetGraphicsMode(GetParam().mode);
    OpenWindow(1280, 800);
    picture = MakeGLPicture(GetParam().depth, 640, 480);
    ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
    ASSERT_EQ(frame.swaps, 1);
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 800);

    // Scale 800 / 480: the picture spans x 106.67 .. 1173.33, full height.
    for (SInt32 y : {0, 1, 400, 798, 799}) {
        for (SInt32 x : {0, 50, 105, 1174, 1230, 1279}) EXPECT_TRUE(Near(frame.At(x, y), RGB8{0, 0, 0}, 0)) << x << "," << y;
    }
    EXPECT_TRUE(Near(frame.At(109, 2), RGB8{255, 0, 0}, 8));
    EXPECT_TRUE(Near(frame.At(1170, 2), RGB8{0, 255, 0}, 8));
    EXPECT_TRUE(Near(frame.At(109, 797), RGB8{0, 0, 255}, 8));
    EXPECT_TRUE(Near(frame.At(1170, 797), RGB8{255, 255, 255}, 8));
    EXPECT_TRUE(Near(frame.At(640, 400), RGB8{255, 0, 255}, 8));
    // Tile seams (columns 254 and 508, row 254 of the picture) show no gap.
    EXPECT_TRUE(Near(frame.At(107 + SInt32(254 * 5 / 3), 200), RGB8{255, 0, 0}, 8));
    EXPECT_TRUE(Near(frame.At(107 + SInt32(508 * 5 / 3) + 1, 200), RGB8{0, 255, 0}, 8));
    EXPECT_TRUE(Near(frame.At(200, SInt32(254 * 5 / 3)), RGB8{0, 0, 255}, 8));
}

INSTANTIATE_TEST_SUITE_P(Modes, PresentFitted,
                         ::testing::Values(PresentCase{0, 16}, PresentCase{1, 16}, PresentCase{0, 32},
                                           PresentCase{1, 32}),
                         [](const auto& info) {
                             return "Mode" + std::to_string(info.param.mode) + "_" +
                                    std::to_string(info.param.depth) + "bit";
                         });

TEST_F(OpenGLTest, BothGraphicsModesShowTheSameFrame)
{
    OpenWindow(1000, 700);
    // Smooth ramps, so that every tile border is filtered across.
    Rect bounds{0, 0, 480, 640};
    ASSERT_EQ(mac::NewGWorld(&picture, 16, &bounds, nullptr, nullptr, 0), mac::noErr);
    mac::PixMapHandle pm = mac::GetGWorldPixMap(picture);
    for (SInt32 y = 0; y < 480; ++y)
        for (SInt32 x = 0; x < 640; ++x)
            reinterpret_cast<UInt16*>((*pm)->baseAddr + y * mac::GetPixRowBytes(pm))[x] =
                UInt16(((x / 20) << 10) | ((y / 15) << 5) | ((x + y) / 40 % 32));
    mainPREFS.SetGraphicsMode(0);
    ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
    const GLFrame drawn = frame;
    mainPREFS.SetGraphicsMode(1);
    ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
    int differ = 0;
    for (SInt32 y = 0; y < 700; ++y)
        for (SInt32 x = 0; x < 1000; ++x)
            if (!Near(frame.At(x, y), drawn.At(x, y), 9)) ++differ;
    EXPECT_EQ(differ, 0);
}

TEST_F(OpenGLTest, WindowOfThePicturesSizeInModeZeroIsPixelForPixel)
{
    mainPREFS.SetGraphicsMode(0);
    OpenWindow(640, 480);
    // Every 5-bit value in every channel, varying from pixel to pixel.
    Rect bounds{0, 0, 480, 640};
    ASSERT_EQ(mac::NewGWorld(&picture, 16, &bounds, nullptr, nullptr, 0), mac::noErr);
    mac::PixMapHandle pm = mac::GetGWorldPixMap(picture);
    auto pixel = [](SInt32 x, SInt32 y) { return UInt16((((x + y) & 31) << 10) | ((x & 31) << 5) | ((y * 3) & 31)); };
    for (SInt32 y = 0; y < 480; ++y)
        for (SInt32 x = 0; x < 640; ++x)
            reinterpret_cast<UInt16*>((*pm)->baseAddr + y * mac::GetPixRowBytes(pm))[x] = pixel(x, y);
    ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
    ASSERT_EQ(frame.width, 640);
    int wrong = 0;
    for (SInt32 y = 0; y < 480; ++y) {
        for (SInt32 x = 0; x < 640; ++x) {
            const UInt16 p = pixel(x, y);
            if (!Near(frame.At(x, y), RGB8{Expand5(p >> 10), Expand5((p >> 5) & 31), Expand5(p & 31)}, 1)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(OpenGLTest, SmallerWindowStillShowsTheWholePicture)
{
    // Mode 0 cannot copy from a back buffer smaller than the picture.
    mainPREFS.SetGraphicsMode(0);
    OpenWindow(320, 240);
    picture = MakeGLPicture(16, 640, 480);
    ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
    EXPECT_TRUE(Near(frame.At(2, 2), RGB8{255, 0, 0}, 8));
    EXPECT_TRUE(Near(frame.At(317, 237), RGB8{255, 255, 255}, 8));
    EXPECT_TRUE(Near(frame.At(160, 120), RGB8{255, 0, 255}, 8));
}

// An idle screen presents the same picture frame after frame: the window
// keeps showing it without drawing or swapping, until a pixel, a setting or
// the window itself changes.
TEST_F(OpenGLTest, AnUnchangedFrameIsShownWithoutDrawingAgain)
{
    OpenWindow(800, 600);
    picture = MakeGLPicture(16, 640, 480);
    mac::PixMapHandle pm = mac::GetGWorldPixMap(picture);
    auto* corner = reinterpret_cast<UInt16*>((*pm)->baseAddr);
    for (UInt8 mode : {0, 1}) {
        mainPREFS.SetGraphicsMode(mode);
        ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
        const int swaps = frame.swaps;
        EXPECT_TRUE(FlushGWorldToWindowGL(picture, window));
        EXPECT_EQ(frame.swaps, swaps) << "mode " << int(mode);

        // A few pixels of the last rows: drawn again, the change shown.
        auto paintCorner = [&](UInt16 colour) {
            for (SInt32 y = 476; y < 480; ++y)
                for (SInt32 x = 636; x < 640; ++x)
                    reinterpret_cast<UInt16*>((*pm)->baseAddr + y * mac::GetPixRowBytes(pm))[x] = colour;
        };
        paintCorner(0x001F);
        ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
        EXPECT_EQ(frame.swaps, swaps + 1);
        EXPECT_TRUE(Near(frame.At(798, 598), RGB8{0, 0, 255}, 8));
        paintCorner(0x7FFF);

        // The veil, and the window shown again, draw the frame again.
        ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
        glFADER.SetBright(128);
        ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
        EXPECT_EQ(frame.swaps, swaps + 3);
        EXPECT_TRUE(Near(frame.At(100, 100), RGB8{128, 0, 0}, 3));
        glFADER.Reset();
        ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
        mac::HideWindow(window);
        mac::ShowWindow(window);
        ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
        EXPECT_EQ(frame.swaps, swaps + 5);
        EXPECT_TRUE(Near(frame.At(100, 100), RGB8{255, 0, 0}, 8));
        *corner ^= 1;  // the next mode starts from a frame not shown yet
    }
}

// --- the fader -------------------------------------------------------------

TEST_F(OpenGLTest, VeilAtBrightnessZeroIsBlackAndHalfDims)
{
    OpenWindow(640, 480);
    picture = MakeGLPicture(16, 640, 480);
    MinBright_GL();
    ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
    for (SInt32 y : {0, 240, 479})
        for (SInt32 x : {0, 320, 639}) EXPECT_TRUE(Near(frame.At(x, y), RGB8{0, 0, 0}, 0));

    glFADER.SetBright(128);
    ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
    EXPECT_TRUE(Near(frame.At(5, 5), RGB8{128, 0, 0}, 3));

    // A white veil at brightness 0 shows white (the title sequence's flash).
    glFADER.red = glFADER.green = glFADER.blue = 255;
    MinBright_GL();
    ASSERT_TRUE(FlushGWorldToWindowGL(picture, window));
    EXPECT_TRUE(Near(frame.At(5, 5), RGB8{255, 255, 255}, 0));
}

TEST(GLFaderTest, StepsClampAtTheEnds)
{
    glFADER.Reset();
    EXPECT_EQ(Brightness_GL(), 255);
    glFADER.SetBright(250);
    Brighter_GL(16);
    EXPECT_EQ(Brightness_GL(), 255);
    glFADER.SetBright(10);
    Darker_GL(16);
    EXPECT_EQ(Brightness_GL(), 0);
    EXPECT_EQ(glFADER.alpha, 255);
    Brighter_GL(100);
    EXPECT_EQ(Brightness_GL(), 100);
    MinBright_GL();
    EXPECT_EQ(Brightness_GL(), 0);
    NormBright_GL();
    EXPECT_EQ(Brightness_GL(), 255);
}

TEST(GLFaderTest, FadesEndEvenWithAZeroStep)
{
    glFADER.Reset();
    FadeOut_GL(16);
    EXPECT_EQ(Brightness_GL(), 0);
    FadeIn_GL(0);
    EXPECT_EQ(Brightness_GL(), 255);
    FadeOut_GL(0);
    EXPECT_EQ(Brightness_GL(), 0);
    glFADER.Reset();
}

TEST_F(OpenGLTest, SoftwareGammaIsLaidOverTheFrame)
{
    OpenWindow(640, 480);
    picture = MakeGLPicture(16, 640, 480);
    std::vector<float> half(256), ident(256);
    for (int i = 0; i < 256; ++i) {
        ident[size_t(i)] = float(i) / 255.0f;
        half[size_t(i)] = ident[size_t(i)] * 0.5f;
    }
    mac::CGDirectDisplayID id = 0;
    UInt32 count = 0;
    ASSERT_EQ(mac::GetActiveDisplayList(1, &id, &count), mac::kCGErrorSuccess);
    ASSERT_GE(count, 1u);
    ASSERT_EQ(mac::SetDisplayTransferByTable(id, 256, half.data(), half.data(), half.data()), mac::kCGErrorSuccess);
    const bool presented = FlushGWorldToWindowGL(picture, window);
    mac::SetDisplayTransferByTable(id, 256, ident.data(), ident.data(), ident.data());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(Near(frame.At(5, 5), RGB8{128, 0, 0}, 3));
    EXPECT_TRUE(Near(frame.At(634, 474), RGB8{128, 128, 128}, 3));
}

// --- glTexSubImage2DClipped --------------------------------------------------

struct ClipCase {
    GLint x, y;
    GLsizei w, h;
    std::vector<UInt32> want;  // the 4 x 4 texture afterwards, 0 = untouched
};

class TexClip : public OpenGLTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(TexClip, CutsToTheTexture)
{
    OpenWindow(64, 64);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    std::vector<UInt32> zero(16, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, zero.data());
    // A 3 x 3 source inside rows of 5 pixels: value 0xFF0000rc (row r, column c).
    std::vector<UInt32> source(15);
    for (UInt32 r = 0; r < 3; ++r)
        for (UInt32 c = 0; c < 5; ++c) source[r * 5 + c] = 0xFF000000u | (r << 4) | c | 0x100u;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    const auto& p = GetParam();
    glTexSubImage2DClipped(GL_TEXTURE_2D, 0, p.x, p.y, p.w, p.h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, source.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    std::vector<UInt32> got(16, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, got.data());
    glDeleteTextures(1, &tex);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(got, p.want);
}

constexpr UInt32 Sample(UInt32 r, UInt32 c)
{
    return 0xFF000100u | (r << 4) | c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TexClip,
    ::testing::Values(
        // Inside: placed as given.
        ClipCase{
            1, 1, 2, 2, {0, 0, 0, 0, 0, Sample(0, 0), Sample(0, 1), 0, 0, Sample(1, 0), Sample(1, 1), 0, 0, 0, 0, 0}},
        // Negative origin: the first column and row are skipped.
        ClipCase{
            -1, -1, 3, 3, {Sample(1, 1), Sample(1, 2), 0, 0, Sample(2, 1), Sample(2, 2), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Right and bottom edges cut.
        ClipCase{3, 2, 3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Sample(0, 0), 0, 0, 0, Sample(1, 0)}},
        // At or beyond the texture: nothing.
        ClipCase{4, 0, 2, 2, std::vector<UInt32>(16, 0)}, ClipCase{0, 4, 2, 2, std::vector<UInt32>(16, 0)},
        // Entirely before it: nothing.
        ClipCase{-3, 0, 3, 3, std::vector<UInt32>(16, 0)}));

// --- the mouse ---------------------------------------------------------------

struct MouseCase {
    SInt16 winW, winH;
    Point window;  // (v, h)
    Point game;
};

class MouseMapping : public OpenGLTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseMapping, GoesThroughTheFittedRect)
{
    const auto& c = GetParam();
    Rect bounds{0, 0, c.winH, c.winW};
    ASSERT_EQ(mac::CreateNewWindow(mac::kPlainWindowClass, 0, &bounds, &window), mac::noErr);
    mainWIND = window;
    Point p = c.window;
    ScaleMouseForOpenGL(&p, 0);
    EXPECT_EQ(p, c.game) << p.h << "," << p.v;
    if (c.winW == 640 && c.winH == 480) {
        p = c.game;
        ScaleMouseForOpenGL(&p, 1);
        EXPECT_EQ(p, c.window);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseMapping,
                         ::testing::Values(MouseCase{1280, 800, {0, 106}, {0, 0}},
                                           MouseCase{1280, 800, {799, 1173}, {479, 639}},
                                           MouseCase{1024, 768, {384, 512}, {240, 320}},
                                           MouseCase{640, 480, {17, 33}, {17, 33}},
                                           MouseCase{640, 480, {479, 639}, {479, 639}}));

TEST_F(OpenGLTest, MouseToTheWindowLandsOnTheFittedRect)
{
    Rect bounds{0, 0, 800, 1280};
    ASSERT_EQ(mac::CreateNewWindow(mac::kPlainWindowClass, 0, &bounds, &window), mac::noErr);
    mainWIND = window;
    Point p{0, 0};
    ScaleMouseForOpenGL(&p, 1);
    EXPECT_EQ(p, (Point{0, 106}));
    EXPECT_EQ(FittedRect(640, 480, 1280, 800), (Rect{0, 106, 800, 1174}));
    EXPECT_EQ(FittedRect(640, 480, 1024, 768), (Rect{0, 0, 768, 1024}));
}

TEST_F(OpenGLTest, MinimisedWindowLeavesTheMouseAlone)
{
    OpenWindow(1280, 800);
    // The desktop reports the minimised window's content as empty.
    mac::PostWindowSizeEventForTesting(window, 0, 0);
    Rect content{};
    mac::GetWindowBounds(window, mac::kWindowContentRgn, &content);
    ASSERT_EQ(content.right - content.left, 0);
    Point p{300, 700};
    ScaleMouseForOpenGL(&p, 0);
    EXPECT_EQ(p, (Point{300, 700}));
    ScaleMouseForOpenGL(&p, 1);
    EXPECT_EQ(p, (Point{300, 700}));
    picture = MakeGLPicture(16, 640, 480);
    EXPECT_FALSE(FlushGWorldToWindowGL(picture, window));
    mac::PostWindowSizeEventForTesting(window, 1280, 800);
}

// --- FlushToScreen -------------------------------------------------------------

TEST_F(OpenGLTest, FlushToScreenPresentsOnlyWhileTheWindowIsLocked)
{
    OpenWindow(640, 480);
    picture = MakeGLPicture(16, 640, 480);
    mac::GWorldPtr savedBuild = buildWORLD;
    buildWORLD = picture;
    EXPECT_TRUE(FlushToScreen());
    EXPECT_EQ(frame.swaps, 0);
    LockGameWindow();
    EXPECT_TRUE(FlushToScreen());
    EXPECT_EQ(frame.swaps, 1);
    EXPECT_TRUE(Near(frame.At(5, 5), RGB8{255, 0, 0}, 8));

    // Through the video lookup table (here: every colour to blue) into the
    // video pixmap.
    mac::PixMapHandle savedBuildPMap = buildPMAP, savedVideo = videoPMAP;
    mac::GWorldPtr savedVideoWorld = videoWORLD;
    buildPMAP = mac::GetGWorldPixMap(picture);
    mac::GWorldPtr video = nullptr;
    Rect bounds{0, 0, 480, 640};
    ASSERT_EQ(mac::NewGWorld(&video, 16, &bounds, nullptr, nullptr, 0), mac::noErr);
    videoWORLD = video;
    videoPMAP = mac::GetGWorldPixMap(video);
    Ptr table = nullptr;
    NewLookupTable(&table);
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 32768; ++i) reinterpret_cast<UInt16*>(table)[i] = 0x001F;
    videoTABLE = table;
    EXPECT_TRUE(FlushToScreen());
    videoTABLE = nullptr;
    UnlockGameWindow();
    EXPECT_EQ(frame.swaps, 2);
    EXPECT_TRUE(Near(frame.At(5, 5), RGB8{0, 0, 255}, 8));
    EXPECT_TRUE(Near(frame.At(600, 400), RGB8{0, 0, 255}, 8));
    DisposeLookupTable(&table);
    mac::DisposeGWorld(video);
    buildPMAP = savedBuildPMap;
    videoPMAP = savedVideo;
    videoWORLD = savedVideoWorld;
    buildWORLD = savedBuild;
}

// Each presented frame asks for swaps on the vertical blank exactly while
// the sync is enabled.
TEST_F(OpenGLTest, PresentWaitsForTheVerticalBlankOnlyWhileSyncIsOn)
{
    OpenWindow(320, 200);
    picture = MakeGLPicture(16, 320, 200);
    mac::GWorldPtr savedBuild = buildWORLD;
    buildWORLD = picture;
    mac::GLContext context = GetGLWindowInfo(window)->context;
    LockGameWindow();
    for (bool sync : {true, false, true}) {
        if (sync) EnableVBLSync();
        else DisableVBLSync();
        ASSERT_TRUE(FlushToScreen());
        EXPECT_EQ(mac::GetGLSwapInterval(context), sync ? 1 : 0);
    }
    UnlockGameWindow();
    DisableVBLSync();
    buildWORLD = savedBuild;
}

TEST_F(OpenGLTest, BuildReusesTheWindowsRecord)
{
    OpenWindow(320, 200);
    GLWindowInfo* info = GetGLWindowInfo(window);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->texture, 0u);
    EXPECT_EQ(HV_BuildGLForWindow(window), 1);
    EXPECT_EQ(GetGLWindowInfo(window), info);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 200);
    HV_DisposeGLForWindow(window);
    EXPECT_EQ(GetGLWindowInfo(window), nullptr);
    EXPECT_EQ(mac::GetWRefCon(window), nullptr);
    EXPECT_EQ(FastOpenGLRenderer(), 1);
}

}  // namespace
