// The window manager over SDL windows (headless: SDL's offscreen driver).
#include "platform/Windows.h"

#include <gtest/gtest.h>

#include "platform/GL.h"
#include "platform/Menus.h"
#include "platform/QuickDraw.h"

namespace {

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mac::EnsureVideo()); }
    void TearDown() override
    {
        mac::SetGWorld(mac::GetScreenPort(), nullptr);
        for (mac::WindowRef w : made) mac::DisposeWindow(w);
        mac::ShowMenuBar();
    }

    mac::WindowRef Make(Rect bounds, mac::WindowClass cls = mac::kPlainWindowClass)
    {
        mac::WindowRef w = nullptr;
        EXPECT_EQ(mac::CreateNewWindow(cls, mac::kWindowNoAttributes, &bounds, &w), mac::noErr);
        if (w) made.push_back(w);
        return w;
    }

    std::vector<mac::WindowRef> made;
};

TEST_F(WindowsTest, NewWindowIsHiddenWithItsContentRectAndPort)
{
    mac::WindowRef w = Make(Rect{50, 100, 250, 420}, mac::kMovableAlertWindowClass);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(mac::IsWindowVisible(w));
    Rect r{};
    ASSERT_EQ(mac::GetWindowBounds(w, mac::kWindowContentRgn, &r), mac::noErr);
    EXPECT_EQ(r, (Rect{50, 100, 250, 420}));
    ASSERT_EQ(mac::GetWindowBounds(w, mac::kWindowStructureRgn, &r), mac::noErr);
    EXPECT_EQ(r, (Rect{50, 100, 250, 420}));
    ASSERT_NE(mac::GetWindowPort(w), nullptr);
    EXPECT_EQ(mac::GetWindowPort(w)->portRect, (Rect{0, 0, 200, 320}));
    EXPECT_EQ(mac::GetWindowPort(w)->portPixMap, nullptr);
    EXPECT_EQ(mac::GetWindowClass(w), mac::kMovableAlertWindowClass);
    EXPECT_NE(mac::WindowSDLHandle(w), nullptr);
    EXPECT_EQ(mac::GetWindowFromPort(mac::GetWindowPort(w)), w);
    EXPECT_EQ(mac::GetWindowPort(nullptr), nullptr);

    mac::ShowWindow(w);
    EXPECT_TRUE(mac::IsWindowVisible(w));
    mac::HideWindow(w);
    EXPECT_FALSE(mac::IsWindowVisible(w));
}

TEST_F(WindowsTest, BadArgumentsAreRefused)
{
    mac::WindowRef w = reinterpret_cast<mac::WindowRef>(1);
    Rect empty{10, 10, 10, 50};
    EXPECT_EQ(mac::CreateNewWindow(mac::kPlainWindowClass, 0, &empty, &w), mac::paramErr);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(mac::CreateNewWindow(mac::kPlainWindowClass, 0, nullptr, &w), mac::paramErr);
    Rect r{};
    EXPECT_EQ(mac::GetWindowBounds(nullptr, mac::kWindowContentRgn, &r), mac::errInvalidWindowRef);
    mac::WindowRef real = Make(Rect{0, 0, 10, 10});
    EXPECT_EQ(mac::GetWindowBounds(real, 99, &r), mac::paramErr);
    // Calls on a window that is not (or no longer) one do nothing.
    mac::WindowRef gone = Make(Rect{0, 0, 10, 10});
    made.pop_back();
    mac::DisposeWindow(gone);
    mac::ShowWindow(gone);
    mac::SizeWindow(gone, 5, 5, true);
    EXPECT_EQ(mac::GetWindowBounds(gone, mac::kWindowContentRgn, &r), mac::errInvalidWindowRef);
    EXPECT_EQ(mac::GetWRefCon(gone), nullptr);
}

TEST_F(WindowsTest, MoveAndSizeFollowTheContent)
{
    mac::WindowRef w = Make(Rect{10, 20, 110, 220});
    mac::MoveWindow(w, 300, 40, false);
    Rect r{};
    mac::GetWindowBounds(w, mac::kWindowContentRgn, &r);
    EXPECT_EQ(r, (Rect{40, 300, 140, 500}));
    mac::SizeWindow(w, 640, 480, true);
    mac::GetWindowBounds(w, mac::kWindowContentRgn, &r);
    EXPECT_EQ(r, (Rect{40, 300, 520, 940}));
    EXPECT_EQ(mac::GetWindowPort(w)->portRect, (Rect{0, 0, 480, 640}));
    mac::SizeWindow(w, 0, 10, true);  // ignored
    mac::GetWindowBounds(w, mac::kWindowContentRgn, &r);
    EXPECT_EQ(r, (Rect{40, 300, 520, 940}));
}

TEST_F(WindowsTest, TitleRefConAndContentColour)
{
    mac::WindowRef w = Make(Rect{0, 0, 100, 100});
    mac::SetWTitle(w, "Gloamhold"_p);
    Str255 title{};
    mac::GetWTitle(w, title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Gloamhold");
    int anything = 0;
    mac::SetWRefCon(w, &anything);
    EXPECT_EQ(mac::GetWRefCon(w), &anything);
    mac::RGBColor c{0x1234, 0x5678, 0x9ABC};
    EXPECT_EQ(mac::SetWindowContentColor(w, &c), mac::noErr);
    mac::RGBColor back{};
    EXPECT_EQ(mac::GetWindowContentColor(w, &back), mac::noErr);
    EXPECT_EQ(back.red, 0x1234);
    EXPECT_EQ(back.blue, 0x9ABC);
}

TEST_F(WindowsTest, WindowListRunsFrontToBack)
{
    mac::WindowRef a = Make(Rect{0, 0, 10, 10});
    mac::WindowRef b = Make(Rect{0, 0, 10, 10});
    mac::WindowRef c = Make(Rect{0, 0, 10, 10});
    EXPECT_EQ(mac::FrontWindow(), c);
    EXPECT_EQ(mac::GetNextWindow(c), b);
    EXPECT_EQ(mac::GetNextWindow(b), a);
    mac::SelectWindow(a);
    EXPECT_EQ(mac::FrontWindow(), a);
    EXPECT_EQ(mac::GetNextWindow(a), c);
    mac::BringToFront(b);
    EXPECT_EQ(mac::FrontWindow(), b);
    mac::MoveWindow(c, 5, 5, true);
    EXPECT_EQ(mac::FrontWindow(), c);
    mac::DisposeWindow(c);
    made.erase(std::find(made.begin(), made.end(), c));
    EXPECT_EQ(mac::FrontWindow(), b);
    EXPECT_EQ(mac::GetNextWindow(b), a);
}

TEST_F(WindowsTest, FindWindowReportsMenuBarContentAndDesk)
{
    const Rect screen = mac::MainScreenBounds();
    mac::WindowRef back = Make(Rect{100, 100, 300, 300});
    mac::WindowRef front = Make(Rect{150, 150, 350, 350});
    mac::WindowRef hidden = Make(Rect{0, 0, 400, 400});
    mac::ShowWindow(back);
    mac::ShowWindow(front);
    (void)hidden;
    mac::WindowRef hit = nullptr;

    mac::ShowMenuBar();
    EXPECT_EQ(mac::FindWindow(Point{SInt16(screen.top + 5), SInt16(screen.left + 10)}, &hit), mac::inMenuBar);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(mac::FindWindow(Point{SInt16(screen.top + 21), 10}, &hit), mac::inMenuBar);
    EXPECT_EQ(mac::FindWindow(Point{SInt16(screen.top + 22), 10}, &hit), mac::inDesk);
    mac::HideMenuBar();
    EXPECT_EQ(mac::FindWindow(Point{SInt16(screen.top + 5), SInt16(screen.left + 10)}, &hit), mac::inDesk);

    EXPECT_EQ(mac::FindWindow(Point{200, 200}, &hit), mac::inContent);
    EXPECT_EQ(hit, front);
    EXPECT_EQ(mac::FindWindow(Point{120, 120}, &hit), mac::inContent);
    EXPECT_EQ(hit, back);
    EXPECT_EQ(mac::FindWindow(Point{300, 120}, &hit), mac::inDesk);  // the hidden window does not count
    EXPECT_EQ(hit, nullptr);
}

TEST_F(WindowsTest, GlobalAndLocalFollowTheCurrentPortsWindow)
{
    mac::WindowRef w = Make(Rect{30, 40, 130, 140});
    Point p{35, 45};
    mac::GlobalToLocal(&p);  // the screen port: unchanged
    EXPECT_EQ(p, (Point{35, 45}));
    mac::SetGWorld(mac::GetWindowPort(w), nullptr);
    mac::GlobalToLocal(&p);
    EXPECT_EQ(p, (Point{5, 5}));
    mac::LocalToGlobal(&p);
    EXPECT_EQ(p, (Point{35, 45}));
    // Disposing the current port's window makes the screen port current.
    made.pop_back();
    mac::DisposeWindow(w);
    mac::CGrafPtr port = nullptr;
    mac::GDHandle device = nullptr;
    mac::GetGWorld(&port, &device);
    EXPECT_EQ(port, mac::GetScreenPort());
}

TEST_F(WindowsTest, DesktopFullScreenAndBack)
{
    const Rect screen = mac::MainScreenBounds();
    mac::WindowRef w = Make(Rect{20, 30, 500, 670});
    mac::SetFullScreenWindow(w, true);
    EXPECT_TRUE(mac::IsFullScreenWindow(w));
    Rect r{};
    mac::GetWindowBounds(w, mac::kWindowContentRgn, &r);
    EXPECT_EQ(r, screen);
    EXPECT_EQ(mac::GetWindowPort(w)->portRect,
              (Rect{0, 0, SInt16(screen.bottom - screen.top), SInt16(screen.right - screen.left)}));
    mac::SetFullScreenWindow(w, false);
    EXPECT_FALSE(mac::IsFullScreenWindow(w));
    mac::GetWindowBounds(w, mac::kWindowContentRgn, &r);
    EXPECT_EQ(r, (Rect{20, 30, 500, 670}));
}

TEST_F(WindowsTest, DesktopMovesAndResizesAreFollowed)
{
    mac::WindowRef w = Make(Rect{0, 0, 100, 200});
    mac::PostWindowSizeEventForTesting(w, 300, 150);
    Rect r{};
    mac::GetWindowBounds(w, mac::kWindowContentRgn, &r);
    EXPECT_EQ(r, (Rect{0, 0, 150, 300}));
    EXPECT_EQ(mac::WindowFromSDLID(0xFFFFFFu), nullptr);
}

TEST_F(WindowsTest, GLContextDrawsIntoTheWindow)
{
    mac::WindowRef w = Make(Rect{0, 0, 64, 96});
    mac::GLContext ctx = mac::CreateGLContext(w);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(mac::GetCurrentGLContext(), ctx);
    EXPECT_EQ(mac::GetGLContextWindow(ctx), w);
    SInt32 dw = 0, dh = 0;
    mac::GetGLDrawableSize(ctx, &dw, &dh);
    EXPECT_EQ(dw, 96);
    EXPECT_EQ(dh, 64);
    GLint profile = 0;
    glGetIntegerv(0x9126 /* GL_CONTEXT_PROFILE_MASK */, &profile);
    EXPECT_EQ(profile & 1, 0) << "not a core profile";
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);
    mac::SetGLSwapInterval(ctx, 0);
    EXPECT_TRUE(mac::SetCurrentGLContext(nullptr));
    EXPECT_EQ(mac::GetCurrentGLContext(), nullptr);
    EXPECT_TRUE(mac::SetCurrentGLContext(ctx));
    mac::DestroyGLContext(ctx);
    EXPECT_EQ(mac::GetCurrentGLContext(), nullptr);
}

}  // namespace
