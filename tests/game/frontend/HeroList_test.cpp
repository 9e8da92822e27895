// The hero list on the game's scrolling list: the wheel over a long list,
// the wheel handler put first again, drawing into the new build pixmap after
// a display switch, and a click that reports its row.
#include "game/frontend/HeroList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Appl.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Startup.h"
#include "platform/Events.h"
#include "tests/engine/GameWindowFixture.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using enginewindowtest::kWinLeft;
using enginewindowtest::kWinTop;
using namespace rendertest;

constexpr UInt16 kGround = Rgb15(2, 20, 2);
// The list's place: the rows run from 136 to 336 (the title's band and the
// inset above), 22 pixels each, so 9 rows show.
constexpr Rect kFrame{100, 200, 340, 440};
constexpr SInt16 kRowsTop = 136, kRowHeight = 22, kRows = 30;
constexpr SInt16 kInside = 300;  // a column of the rows clear of their texts

Point Global(SInt16 h, SInt16 v)
{
    return Point{SInt16(v + kWinTop), SInt16(h + kWinLeft)};
}

// A list of many rows that draws nothing of its own.
class PlainList : public GH3List {
public:
    SInt16 Rows() const override { return 40; }
    SInt16 Selection() const override { return -1; }
    void DrawRow(SInt16, const Rect&, UInt8) override {}
};

class HeroListWidget : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        savedRows = heroLIST;
        savedPort = heroLIST.port;
        savedFrame = heroLIST.Frame();
        savedDest = mainLEVEL.destPmap;
        pixmaps.Make(&buildPMAP, Rect{0, 0, 480, 640}, kGround);
        heroLIST.Init();
        heroLIST.Resize(kRows);
        for (SInt16 i = 0; i < kRows; ++i) {
            HeroListEntry& e = heroLIST.entries[size_t(i)];
            e.name[0] = UInt8(std::snprintf(reinterpret_cast<char*>(e.name + 1), 30, "Hero %d", i + 1));
            e.score = SInt16(100 - i);
        }
        SetHeroListPixMap(buildPMAP);
        heroLIST.Place(kFrame);
    }
    void TearDown() override
    {
        heroLIST = savedRows;
        heroLIST.Show();
        heroLIST.scroll = 0;
        heroLIST.SetPixMap(savedPort);
        heroLIST.Place(savedFrame);
        mainLEVEL.SetDestPmap(savedDest);
        GameWindowTest::TearDown();
    }
    // The rows the highlight covers in the rows' column kInside: first and
    // last pixel row, or -1 and -1 when none.
    static std::pair<int, int> Highlight(mac::PixMapHandle pm, UInt16 panel)
    {
        int first = -1, last = -1;
        for (int y = kRowsTop; y < kFrame.bottom - 4; ++y)
            if (PixelAt(pm, kInside, y) != panel) {
                if (first < 0) first = y;
                last = y;
            }
        return {first, last};
    }

    HeroList savedRows;
    mac::PixMapHandle savedPort = nullptr, savedDest = nullptr;
    Rect savedFrame{};
    SwappedPixMaps pixmaps;
};

TEST_F(HeroListWidget, TheWheelScrollsALongListByRowsWithinItsEnds)
{
    const struct {
        SInt32 delta;
        Point at;
        OSStatus handled;
        SInt32 scroll;  // afterwards
    } cases[] = {
        {-2, Global(kInside, 200), 0, 2 * kRowHeight},              // down two rows
        {-1, Global(430, 300), 0, 3 * kRowHeight},                  // over the scroll bar
        {1, Global(100, 200), kWheelNotHandled, 3 * kRowHeight},    // beside the list
        {5, Global(kInside, 200), 0, 0},                            // up past the top
        {-100, Global(kInside, 200), 0, kRows * kRowHeight - 200},  // down past the bottom
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DispatchMouseWheel(kWheelAxisY, c.delta, c.at), c.handled) << c.delta;
        EXPECT_EQ(heroLIST.GetScroll(), c.scroll) << c.delta;
    }
    EXPECT_EQ(GH3List::RowOf(heroLIST.BottomItem()), kRows - 1);
    // Hidden (its screen not shown), the list leaves the wheel alone.
    heroLIST.Hide();
    EXPECT_EQ(DispatchMouseWheel(kWheelAxisY, 1, Global(kInside, 200)), kWheelNotHandled);
}

// The list drawn after a wheel turn shows the selected row where the scroll
// puts it, and rows that came or went since the last call are taken in.
TEST_F(HeroListWidget, DrawsTheSelectedRowWhereTheScrollPutsIt)
{
    heroLIST.current = 3;
    heroLIST.Draw();
    const UInt16 panel = PixelAt(buildPMAP, kInside, kRowsTop + kRowHeight / 2);
    EXPECT_NE(panel, kGround);
    EXPECT_EQ(Highlight(buildPMAP, panel), std::make_pair(kRowsTop + 3 * kRowHeight, kRowsTop + 4 * kRowHeight - 1));
    ASSERT_EQ(DispatchMouseWheel(kWheelAxisY, -2, Global(kInside, 200)), 0);
    heroLIST.Draw();
    SavePicture(buildPMAP, kFrame, "hero-list-scrolled");
    EXPECT_EQ(Highlight(buildPMAP, panel), std::make_pair(kRowsTop + kRowHeight, kRowsTop + 2 * kRowHeight - 1));

    // A new selection far down is brought into view; a shorter list holds
    // its scroll within the rows.
    heroLIST.current = 25;
    heroLIST.Draw();
    EXPECT_EQ(GH3List::RowOf(heroLIST.BottomItem()), 25);
    heroLIST.Resize(5);
    heroLIST.current = -1;
    heroLIST.Draw();
    EXPECT_EQ(heroLIST.GetScroll(), 0);
    EXPECT_EQ(Highlight(buildPMAP, panel), std::make_pair(-1, -1));
}

// After a display switch the list draws into the new build pixmap only:
// the old one is freed, so a draw into it would be a use after free.
TEST_F(HeroListWidget, AfterADisplaySwitchDrawsIntoTheNewBuildPixMap)
{
    mac::PixMapHandle fresh = buildPMAP, old = nullptr;
    const Rect screen{0, 0, 480, 640};
    ASSERT_EQ(CreatePixMap(16, &old, &screen, 1, 0, 1), 0);
    Fill(old, kGround);
    buildPMAP = old;
    RealignBuildPixMap();
    heroLIST.Draw();
    EXPECT_NE(PixelAt(old, kInside, kRowsTop + 1), kGround);

    buildPMAP = fresh;
    RealignBuildPixMap();
    DestroyPixMap(&old);
    heroLIST.Draw();
    EXPECT_NE(PixelAt(fresh, kInside, kRowsTop + 1), kGround);
    EXPECT_EQ(DispatchMouseWheel(kWheelAxisY, -1, Global(kInside, 200)), 0);  // the wheel draws too
    EXPECT_EQ(heroLIST.GetScroll(), kRowHeight);
}

// A list made since the hero list takes the wheel first, until the hero
// list's handler is installed again (as after a full-screen switch).
TEST_F(HeroListWidget, InstallingTheWheelHandlerAgainPutsTheHeroListFirst)
{
    PlainList newer;
    newer.Place(kFrame);
    ASSERT_EQ(DispatchMouseWheel(kWheelAxisY, -1, Global(kInside, 200)), 0);
    EXPECT_EQ(newer.GetScroll(), kRowHeight);
    EXPECT_EQ(heroLIST.GetScroll(), 0);
    InstallScrollWheelHandler();
    ASSERT_EQ(DispatchMouseWheel(kWheelAxisY, -1, Global(kInside, 200)), 0);
    EXPECT_EQ(newer.GetScroll(), kRowHeight);
    EXPECT_EQ(heroLIST.GetScroll(), kRowHeight);
}

// A click on a row reports it; selecting it is the owner's part.
TEST_F(HeroListWidget, AClickReportsItsRowAndLeavesTheSelectionToTheOwner)
{
    heroLIST.current = 0;
    ASSERT_EQ(DispatchMouseWheel(kWheelAxisY, -1, Global(kInside, 200)), 0);
    const SInt16 v = SInt16(kRowsTop + 2 * kRowHeight + 5);  // the third row shown: row 3
    mac::InjectMouseButton(1, true, SInt16(kInside + kWinLeft), SInt16(v + kWinTop));
    mac::InjectMouseButton(1, false, SInt16(kInside + kWinLeft), SInt16(v + kWinTop));
    mac::PumpEvents();
    mac::FlushEvents(mac::everyEvent, 0);
    mac::EventRecord e{mac::mouseDown, 0, mac::TickCount(), Global(kInside, v), 0};
    SInt16 row = -2;
    EXPECT_EQ(heroLIST.Events(6, &e, &row), kListClick);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(heroLIST.current, 0);
    mac::EventRecord idle{};
    heroLIST.Events(6, &idle, &row);
    EXPECT_EQ(row, 0);  // the list follows its owner's selection again
}

}  // namespace
