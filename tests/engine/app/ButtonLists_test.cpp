// Picture-button lists, check lists and slider lists, driven by scripted
// mouse events in a real (offscreen) game window, with the looks read back
// from the build pixmap and the press timing read from the manual clock.
#include "engine/app/ButtonLists.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/engine/GameWindowFixture.h"
#include "engine/core/Appl.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelTools.h"
#include "platform/Events.h"
#include "platform/Time.h"
#include "platform/Windows.h"

namespace {

constexpr UInt16 kPict = 0x7C00;   // red: the buttons' pictures
constexpr UInt16 kBack = 0x001F;   // blue: the background under them
constexpr UInt16 kBuild = 0x03E0;  // green: what the build pixmap starts with
constexpr UInt16 kBox0 = 0x4210;   // grey: the unchecked box
constexpr UInt16 kBox1 = 0x7FE0;   // yellow: the checked box
constexpr UInt16 kThumb = 0x7C1F;  // magenta: the slider thumb

using enginewindowtest::kWinLeft;
using enginewindowtest::kWinTop;

void Fill(mac::PixMapHandle pm, UInt16 color, const Rect* r = nullptr)
{
    Rect b = (*pm)->bounds;
    if (r) b = *r;
    for (SInt16 v = b.top; v < b.bottom; v++) {
        UInt16* row = reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + v * mac::GetPixRowBytes(pm));
        for (SInt16 h = b.left; h < b.right; h++) row[h] = color;
    }
}

UInt16 Pixel(mac::PixMapHandle pm, SInt16 h, SInt16 v)
{
    return reinterpret_cast<UInt16*>(mac::GetPixBaseAddr(pm) + v * mac::GetPixRowBytes(pm))[h];
}

// The red channel of a pixel (5 bits).
int Red(UInt16 p) { return (p >> 10) & 31; }

// What the tracking loops do on each pass, one step per pass; with no step
// left the button is released so that no loop can run away.
std::vector<std::function<void()>> listScript;
int scriptPasses = 0;
void RunScriptStep()
{
    scriptPasses++;
    if (listScript.empty()) {
        Point p{};
        mac::GetGlobalMouse(&p);
        mac::InjectMouseButton(1, false, p.h, p.v);
        return;
    }
    auto step = listScript.front();
    listScript.erase(listScript.begin());
    step();
}

// A list whose event fetch inside the tracking loops first runs the next
// step of the listScript (the loops fetch once per pass).
template <class List>
class Scripted : public List {
public:
    Boolean GetEvent(UInt16 mask, mac::EventRecord* e) override
    {
        RunScriptStep();
        return List::GetEvent(mask, e);
    }
};

using enginewindowtest::R;

class ButtonListTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        savedBuild = buildPMAP;
        Rect game = R(0, 0, 640, 480);
        ASSERT_EQ(CreatePixMap(16, &build, &game, 1, 0, 1), 0);
        ASSERT_EQ(CreatePixMap(16, &pict, &game, 1, 0, 1), 0);
        ASSERT_EQ(CreatePixMap(16, &back, &game, 1, 0, 1), 0);
        ASSERT_EQ(CreatePixMap(16, &art, &game, 1, 0, 1), 0);
        buildPMAP = build;
        Fill(build, kBuild);
        Fill(pict, kPict);
        Fill(back, kBack);
        listScript.clear();
        scriptPasses = 0;
        MoveMouse(600, 400);  // away from every button
    }
    void TearDown() override
    {
        DisposeScratchPixMaps();
        buildPMAP = savedBuild;
        DestroyPixMap(&build);
        DestroyPixMap(&pict);
        DestroyPixMap(&back);
        DestroyPixMap(&art);
        GameWindowTest::TearDown();
    }

    // Game coordinates to the screen and into the event layer.
    static void MoveMouse(SInt16 h, SInt16 v)
    {
        mac::InjectMouseMotion(SInt16(h + kWinLeft), SInt16(v + kWinTop));
        mac::PumpEvents();
    }
    static void Button(bool down, SInt16 h, SInt16 v)
    {
        mac::InjectMouseButton(1, down, SInt16(h + kWinLeft), SInt16(v + kWinTop));
    }
    // A press at (h, v) fetched into the engine's event record, as the screen
    // loop does before the list is polled.
    static void PressAt(SInt16 h, SInt16 v)
    {
        mac::PumpEvents();
        mac::FlushEvents(mac::everyEvent, 0);
        Button(true, h, v);
        ::GetEvent(mac::everyEvent, nullptr);
        ASSERT_EQ(theEVENT.what, mac::mouseDown);
    }

    // The lifecycle every owner follows: three 100 x 40 buttons in a row.
    void Build(ButtonList& list, int count = 3)
    {
        list.Init(0, nullptr, nullptr, 0);
        list.pictMap = pict;
        list.copyMap = art;
        list.backMap = back;
        list.TurnOff(1);
        for (int i = 0; i < count; i++) {
            Rect r = R(SInt16(20 + 120 * i), 20, SInt16(120 + 120 * i), 60);
            list.Add(&r);
        }
        list.TurnOn(0);
    }

    UInt32 Ticks() { return mac::TickCount(); }

    mac::PixMapHandle savedBuild = nullptr;
    mac::PixMapHandle build = nullptr, pict = nullptr, back = nullptr, art = nullptr;
};

// --- Selection and focus

TEST_F(ButtonListTest, LifecycleSelectsTheFirstButtonAndFocusMovesWithoutWrapping)
{
    ButtonList list;
    Build(list, 4);
    EXPECT_EQ(list.Size(), 4);
    EXPECT_EQ(list.Current(), 0);
    EXPECT_TRUE(list.On());
    EXPECT_EQ(list.phase, 5);  // Choose: the pulse starts at its brightest phase next

    EXPECT_EQ(list.Previous(), 0);  // at index 0
    EXPECT_EQ(list.Current(), 0);
    list.Disable(1);
    list.Hide(2, 0);
    EXPECT_EQ(list.Next(), 1);  // skips the disabled and the hidden button
    EXPECT_EQ(list.Current(), 3);
    EXPECT_EQ(list.Next(), 0);  // last one: no wrap
    EXPECT_EQ(list.Current(), 3);
    EXPECT_EQ(list.Previous(), 1);
    EXPECT_EQ(list.Current(), 0);

    // GoTo: the current one, out of range, disabled: 0, yet `moved` is set.
    list.moved = 0;
    EXPECT_EQ(list.GoTo(0, 1), 0);
    EXPECT_EQ(list.moved, 1);
    EXPECT_EQ(list.GoTo(4, 1), 0);
    EXPECT_EQ(list.GoTo(-1, 1), 0);
    EXPECT_EQ(list.GoTo(1, 1), 0);
    EXPECT_EQ(list.Current(), 0);
    // Enabled(-1) and Visible(-1) answer 0.
    EXPECT_EQ(list.Enabled(-1), 0);
    EXPECT_EQ(list.Visible(-1), 0);
}

TEST_F(ButtonListTest, TurnOffAndOnKeepOrDropTheCurrentButton)
{
    ButtonList list;
    Build(list);
    list.GoTo(2, 0);
    list.TurnOff(1);
    EXPECT_FALSE(list.On());
    EXPECT_EQ(list.Current(), 2);
    EXPECT_EQ(list.CheckClick(1, nullptr), -1);  // an off list ignores everything
    EXPECT_EQ(list.TurnOn(0), 1);
    EXPECT_EQ(list.Current(), 2);

    list.TurnOff(0);
    EXPECT_EQ(list.Current(), -1);
    EXPECT_EQ(list.TurnOn(0), 1);
    EXPECT_EQ(list.Current(), 0);

    // A disabled button 0 leaves the list on without a current button.
    list.TurnOff(0);
    list.Disable(0);
    EXPECT_EQ(list.TurnOn(0), 0);
    EXPECT_TRUE(list.On());
    EXPECT_EQ(list.Current(), -1);
    EXPECT_EQ(list.CheckClick(0, nullptr), -1);

    list.Enable(0, 0);
    list.GoTo(1, 0);
    list.Deselect();
    EXPECT_EQ(list.Current(), -1);
}

TEST_F(ButtonListTest, TextIsCutTo31CharactersAndContentsAreStored)
{
    ButtonList list;
    Build(list, 2);
    unsigned char longText[41] = {40};
    for (int i = 1; i <= 40; i++) longText[i] = UInt8('0' + (i - 1) % 10);
    list.SetText(0, longText);
    unsigned char out[64]{};
    list.GetText(0, out);
    EXPECT_EQ(out[0], 31);
    EXPECT_EQ(out[31], '0');  // the 31st character
    EXPECT_EQ(out[30], '9');
    list.SetText(1, "Play"_p);
    list.GetText(1, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), "Play");

    list.Offset(1, 5, -3);
    EXPECT_EQ(list.GetBounds(1).left, 145);
    EXPECT_EQ(list.GetBounds(1).top, 17);
    EXPECT_EQ(list.GetPict(1).left, 140);  // the stored second rect does not move
    EXPECT_EQ(list[1]->right, 245);
    EXPECT_EQ(list.GetMaxState(1), 1);
    EXPECT_EQ(list.SetState(1, 1, 0), 0);  // the base has no states
    EXPECT_EQ(list.GetState(1), 0);

    // Dispose empties every per-button array; Init and Add rebuild.
    list.Dispose();
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(list.state.Size(), 0u);
    EXPECT_FALSE(list.On());
}

// --- Looks

TEST_F(ButtonListTest, EnableAndDisableAreTheTwoLooksAndDrawKeepsTheFlag)
{
    ButtonList list;
    Build(list);
    Fill(build, kBuild);
    Fill(art, kBuild);

    // Nothing happens when the flag already has the value.
    EXPECT_EQ(list.Enable(1, 0), 0);
    EXPECT_EQ(Pixel(build, 170, 40), kBuild);

    EXPECT_EQ(list.Disable(1), 1);
    UInt16 dim = Pixel(build, 170, 40);
    EXPECT_LT(Red(dim), Red(kPict));  // darkened picture
    EXPECT_GT(Red(dim), 0);
    EXPECT_EQ(Pixel(build, 130, 40), kBuild);  // nothing outside the button

    Fill(build, kBuild);
    list.Draw(1);  // redraws the disabled look, flag kept
    EXPECT_EQ(list.Enabled(1), 0);
    EXPECT_EQ(Pixel(build, 170, 40), dim);

    EXPECT_EQ(list.Enable(1, 0), 1);
    EXPECT_EQ(Pixel(build, 170, 40), kPict);
    EXPECT_EQ(Pixel(art, 170, 40), kPict);  // copyMap receives the picture too
    Fill(build, kBuild);
    list.Draw(1);
    EXPECT_EQ(list.Enabled(1), 1);
    EXPECT_EQ(Pixel(build, 170, 40), kPict);

    // A hidden button is not drawn, but its flag still changes.
    list.Hide(1, 1);
    EXPECT_EQ(Pixel(build, 170, 40), kBack);  // erased from the background
    EXPECT_EQ(list.Disable(1), 1);
    EXPECT_EQ(Pixel(build, 170, 40), kBack);
    list.Draw(1);
    EXPECT_EQ(Pixel(build, 170, 40), kBack);
    list.Show(1, 1);
    EXPECT_EQ(Pixel(build, 170, 40), dim);
}

TEST_F(ButtonListTest, AnimateStepsThePhaseEveryThreeTicks)
{
    ButtonList list;
    Build(list);
    clock.Advance(mac::TicksToNanoseconds(100));
    list.Animate(-1);
    EXPECT_EQ(list.phase, 6);
    EXPECT_EQ(Pixel(build, 70, 40), kPict);  // the base redraws the picture plainly
    list.Animate(-1);
    EXPECT_EQ(list.phase, 6);  // within 3 ticks
    clock.Advance(mac::TicksToNanoseconds(3));
    for (int i = 0; i < 6; i++) {
        list.Animate(0);
        clock.Advance(mac::TicksToNanoseconds(3));
    }
    EXPECT_EQ(list.phase, 0);  // 11 wraps to 0
    list.Hide(0, 0);
    clock.Advance(mac::TicksToNanoseconds(3));
    list.Animate(0);
    EXPECT_EQ(list.phase, 0);  // a hidden button does not pulse
}

TEST(PulseLevelTest, RisesToThirtyAndBackHalfAsFarWhenDisabled)
{
    const SInt16 on[12] = {24, 25, 26, 27, 28, 29, 30, 29, 28, 27, 26, 25};
    const SInt16 off[12] = {24, 24, 25, 25, 26, 26, 27, 27, 26, 26, 25, 25};
    for (SInt16 p = 0; p < 12; p++) {
        EXPECT_EQ(PulseLevel(p, 1), on[p]) << p;
        EXPECT_EQ(PulseLevel(p, 0), off[p]) << p;
    }
}

// --- Mouse

TEST_F(ButtonListTest, AStillMouseDoesNotStealTheKeyboardFocus)
{
    ButtonList list;
    Build(list);
    MoveMouse(170, 40);  // over button 1
    EXPECT_EQ(list.CheckMouse(0), 1);
    EXPECT_EQ(list.Current(), 1);
    list.Previous();  // keyboard focus to 0
    EXPECT_EQ(list.CheckMouse(0), 0);  // the mouse rests: focus kept
    EXPECT_EQ(list.Current(), 0);
    EXPECT_EQ(list.CheckMouse(1), 1);  // forced
    EXPECT_EQ(list.Current(), 1);

    // The right and bottom edges are outside a button.
    MoveMouse(120, 40);
    EXPECT_EQ(list.CheckMouse(0), 0);
    MoveMouse(119, 59);
    EXPECT_EQ(list.CheckMouse(0), 1);
    EXPECT_EQ(list.Current(), 0);

    // A disabled button is not selected by the mouse.
    list.Disable(2);
    MoveMouse(270, 40);
    EXPECT_EQ(list.CheckMouse(0), 0);
    EXPECT_EQ(list.Current(), 0);
}

TEST_F(ButtonListTest, TrackedPressReleasedInsideClicksWithThePressedLook)
{
    Scripted<ButtonList> list;
    Build(list);
    MoveMouse(170, 40);
    PressAt(170, 40);
    UInt16 pressed = 0;
    UInt8 clickedDuring = 0, downDuring = 0;
    listScript = {
        [&] {},
        [&] {
            pressed = Pixel(build, 170, 40);
            clickedDuring = list.Clicked(1);
            downDuring = list.MouseDown();
            Button(false, 170, 40);
        },
    };
    static int frames;
    frames = 0;
    list.frameProc = [] { frames++; };  // the owner's screen keeps animating
    UInt8 hit = 9;
    EXPECT_EQ(list.CheckClick(0, &hit), 1);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(scriptPasses, 2);
    EXPECT_EQ(hit, 1);  // the click selected button 1 first
    EXPECT_LT(Red(pressed), Red(kPict));
    EXPECT_EQ(clickedDuring, 1);
    EXPECT_EQ(downDuring, 1);
    EXPECT_EQ(list.Clicked(1), 0);
    EXPECT_EQ(list.MouseDown(), 0);
    EXPECT_EQ(gEventREC->what, mac::nullEvent);
    EXPECT_EQ(Pixel(build, 170, 40), kPict);  // redrawn normally
}

TEST_F(ButtonListTest, TrackedPressReleasedOutsideIsNoClick)
{
    Scripted<ButtonList> list;
    Build(list);
    MoveMouse(170, 40);
    PressAt(170, 40);
    UInt16 outside = 0, backInside = 0;
    listScript = {
        [&] { MoveMouse(300, 300); },
        [&] { outside = Pixel(build, 170, 40); },
        [&] { MoveMouse(171, 41); },
        [&] {
            backInside = Pixel(build, 170, 40);
            MoveMouse(300, 300);
        },
        [&] { Button(false, 300, 300); },
    };
    EXPECT_EQ(list.CheckClick(0, nullptr), -1);
    EXPECT_EQ(outside, kPict);           // normal look while outside
    EXPECT_LT(Red(backInside), Red(kPict));  // pressed look again inside
    EXPECT_EQ(list.Clicked(1), 0);
    EXPECT_EQ(Pixel(build, 170, 40), kPict);
    EXPECT_EQ(list.Current(), 1);
}

TEST_F(ButtonListTest, APressLastsAtLeastEightTicks)
{
    Scripted<ButtonList> list;
    Build(list);
    // Released at once: padded to 8 ticks.
    MoveMouse(70, 40);
    PressAt(70, 40);
    listScript = {[&] { Button(false, 70, 40); }};
    UInt32 start = Ticks();
    EXPECT_EQ(list.CheckClick(0, nullptr), 0);
    EXPECT_EQ(Ticks() - start, 8u);

    // Held for 20 ticks: no padding.
    PressAt(70, 40);
    listScript = {[&] { clock.Advance(mac::TicksToNanoseconds(20)); }, [&] { Button(false, 70, 40); }};
    start = Ticks();
    EXPECT_EQ(list.CheckClick(0, nullptr), 0);
    EXPECT_EQ(Ticks() - start, 20u);

    // The owner's confirmation clicks the current button without the mouse,
    // showing the press for 8 ticks.
    list.GoTo(2, 0);
    start = Ticks();
    EXPECT_EQ(list.CheckClick(1, nullptr), 2);
    EXPECT_EQ(Ticks() - start, 8u);
    // ... but not a disabled one.
    list.Disable(2);
    EXPECT_EQ(list.CheckClick(1, nullptr), -1);
}

TEST_F(ButtonListTest, QuickClickEndsAtOnceAndAClickOutsideTheButtonIsNotTracked)
{
    Scripted<ButtonList> list;
    Build(list);
    list.QuickClick(1);
    MoveMouse(70, 40);
    PressAt(70, 40);
    UInt32 start = Ticks();
    EXPECT_EQ(list.CheckClick(0, nullptr), 0);
    EXPECT_EQ(scriptPasses, 0);  // no tracking loop
    EXPECT_EQ(Ticks() - start, 8u);
    Button(false, 70, 40);

    // A click beside the current button: no press.
    list.QuickClick(0);
    PressAt(300, 300);
    EXPECT_EQ(list.Click(0, 1), 0);
    EXPECT_EQ(list.Click(-1, 1), 0);
}

// --- Check boxes

class CheckListTest : public ButtonListTest {
protected:
    void SetUp() override
    {
        ButtonListTest::SetUp();
        if (HasFatalFailure()) return;
        // The box pictures: 10 pixels wide, as tall as the buttons.
        Fill(art, kBox0, &box0);
        Fill(art, kBox1, &box1);
    }
    void BuildChecks(CheckList& list)
    {
        Build(list, 2);
        list.boxMap = art;
        list.copyMap = nullptr;
        list.boxRect[0] = box0;
        list.boxRect[1] = box1;
    }
    Rect box0 = R(0, 100, 10, 140);
    Rect box1 = R(10, 100, 20, 140);
};

TEST_F(CheckListTest, PressReleasedInsideTogglesAndDraggedOutKeepsTheState)
{
    Scripted<CheckList> list;
    BuildChecks(list);
    MoveMouse(70, 40);
    PressAt(70, 40);
    listScript = {[&] { Button(false, 70, 40); }};
    EXPECT_EQ(list.CheckClick(0, nullptr), 0);
    EXPECT_EQ(list.GetState(0), 1);
    EXPECT_EQ(Pixel(build, 25, 40), kBox1);  // the checked box at the left edge
    EXPECT_EQ(Pixel(build, 35, 40), kPict);  // then the label

    PressAt(70, 40);
    listScript = {[&] { MoveMouse(300, 300); }, [&] { Button(false, 300, 300); }};
    EXPECT_EQ(list.CheckClick(0, nullptr), -1);
    EXPECT_EQ(list.GetState(0), 1);
    EXPECT_EQ(Pixel(build, 25, 40), kBox1);

    // Out and back in: toggles.
    PressAt(70, 40);
    listScript = {[&] { MoveMouse(300, 300); }, [&] { MoveMouse(60, 30); }, [&] { Button(false, 60, 30); }};
    EXPECT_EQ(list.CheckClick(0, nullptr), 0);
    EXPECT_EQ(list.GetState(0), 0);
    EXPECT_EQ(Pixel(build, 25, 40), kBox0);
}

TEST_F(CheckListTest, SettingAStateThatIsAlreadySetOnlyRedraws)
{
    CheckList list;
    BuildChecks(list);
    EXPECT_EQ(list.IncState(1), 1);
    EXPECT_EQ(Pixel(build, 145, 40), kBox1);
    Fill(build, kBuild);
    EXPECT_EQ(list.IncState(1), 0);
    EXPECT_EQ(Pixel(build, 145, 40), kBox1);  // redrawn
    EXPECT_EQ(list.SetState(1, 5, 0), 0);     // clamped to the maximum, 1
    EXPECT_EQ(list.DecState(1), 1);
    EXPECT_EQ(list.DecState(1), 0);
    EXPECT_EQ(list.SetState(1, -3, 0), 0);
    EXPECT_EQ(list.GetState(1), 0);

    // The disabled look darkens the label and keeps the box bright.
    list.IncState(1);
    list.Disable(1);
    EXPECT_EQ(Pixel(build, 145, 40), kBox1);
    EXPECT_LT(Red(Pixel(build, 170, 40)), Red(kPict));
}

TEST_F(CheckListTest, ThePulseBrightensTheLabelAndTintsTheBox)
{
    CheckList list;
    BuildChecks(list);
    Fill(pict, 0x4210);  // mid grey, so that brightening shows
    clock.Advance(mac::TicksToNanoseconds(10));
    list.Animate(0);  // phase 5 -> 6: level 30, brighter
    EXPECT_EQ(list.phase, 6);
    EXPECT_GT(Red(Pixel(build, 70, 40)), Red(0x4210));
    EXPECT_NE(Pixel(build, 25, 40), kBox0);  // the box through the colour record
}

// --- Sliders

class ThumbListTest : public ButtonListTest {
protected:
    void SetUp() override
    {
        ButtonListTest::SetUp();
        if (HasFatalFailure()) return;
        Fill(art, kThumb, &thumb);
    }
    // One slider 0..4 on a track 100 pixels wide for a 20-pixel thumb.
    void BuildSlider(ThumbList& list)
    {
        list.Init(0, nullptr, nullptr, 0);
        list.thumbMap = art;
        list.thumbRect = thumb;
        list.backMap = back;
        list.TurnOff(1);
        Rect r = R(0, 0, 0, 0);
        list.Add(&r);
        list.track[0] = R(200, 200, 300, 220);
        list.SetMaxState(0, 4);
        list.SetMinState(0, 0);
        list.changeProc = CountChange;
        list.TurnOn(0);
    }
    static void CountChange(ThumbList*) { changes++; }
    static inline int changes = 0;
    Rect thumb = R(0, 300, 20, 320);
};

TEST_F(ThumbListTest, ThumbPlacesFollowTheValue)
{
    ThumbList list;
    BuildSlider(list);
    const SInt16 lefts[5] = {200, 220, 240, 260, 280};
    for (SInt16 value = 0; value <= 4; value++) {
        list.SetState(0, value, 0);
        EXPECT_EQ(list.GetBounds(0).left, lefts[value]) << value;
        EXPECT_EQ(list.GetBounds(0).right, lefts[value] + 20);
        EXPECT_EQ(list.GetBounds(0).top, 200);
        EXPECT_EQ(list.GetBounds(0).bottom, 220);
    }
    // The thumb is drawn at its place and erased from the old one.
    EXPECT_EQ(Pixel(build, 290, 210), kThumb);
    EXPECT_EQ(Pixel(build, 210, 210), kBack);
    EXPECT_EQ(list.IncState(0), 0);  // at the maximum
    EXPECT_EQ(list.DecState(0), 1);
    EXPECT_EQ(list.GetState(0), 3);
}

TEST_F(ThumbListTest, DraggingPastTheEndsClampsAndReportsEachChangeOnce)
{
    Scripted<ThumbList> list;
    BuildSlider(list);
    list.SetState(0, 1, 0);  // thumb at 220..240
    changes = 0;
    MoveMouse(225, 210);
    PressAt(225, 210);  // grabbed 5 pixels into the thumb
    std::vector<SInt16> seen;
    listScript = {
        [&] { MoveMouse(600, 210); },  // far past the right end
        [&] { seen.push_back(list.GetState(0)); },
        [&] { MoveMouse(650, 210); },  // further still: no new value
        [&] {
            seen.push_back(list.GetState(0));
            MoveMouse(-100, 210);  // past the left end
        },
        [&] {
            seen.push_back(list.GetState(0));
            MoveMouse(245, 210);
        },
        [&] {
            seen.push_back(list.GetState(0));
            Button(false, 245, 210);
        },
    };
    EXPECT_EQ(list.CheckClick(0, nullptr), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], 4);
    EXPECT_EQ(seen[1], 4);
    EXPECT_EQ(seen[2], 0);
    // (245 - 5) + 20/2 - 200 = 50; 50 x 5 / 100 = 2
    EXPECT_EQ(seen[3], 2);
    EXPECT_EQ(changes, 3);  // 1 -> 4, 4 -> 0, 0 -> 2
    EXPECT_EQ(list.GetBounds(0).left, 240);
}

TEST_F(ThumbListTest, ARangeSetterOnAnEmptyListAddsTheFirstSlider)
{
    ThumbList list;
    list.Init(0, nullptr, nullptr, 0);
    list.thumbMap = art;
    list.thumbRect = thumb;
    list.changeProc = CountChange;
    list.SetMaxState(0, 10);
    EXPECT_EQ(list.Size(), 1);
    EXPECT_EQ(list.track.Size(), 1u);
    EXPECT_EQ(list.Current(), 0);
    EXPECT_EQ(list.changeProc, nullptr);
    EXPECT_EQ(list.GetMaxState(0), 10);
    EXPECT_EQ(list.GetMinState(0), 0);
    // A slider without a range (or without a track) keeps its thumb at the
    // left end instead of dividing by zero.
    list.SetMaxState(0, 0);
    EXPECT_EQ(list.GetBounds(0).left, 0);
    EXPECT_EQ(list.SetState(0, 3, 0), 0);
}

}  // namespace

namespace {

TEST_F(ThumbListTest, ASliderWithoutATrackWidthStaysAtItsMinimumWhenDragged)
{
    Scripted<ThumbList> list;
    BuildSlider(list);
    list.track[0] = R(200, 200, 200, 220);  // no width
    list.SetMaxState(0, 3);
    changes = 0;
    Rect thumbAt = list.GetBounds(0);
    MoveMouse(SInt16(thumbAt.left + 5), 210);
    PressAt(SInt16(thumbAt.left + 5), 210);
    listScript = {[&] { MoveMouse(400, 210); }, [&] { Button(false, 400, 210); }};
    EXPECT_EQ(list.CheckClick(0, nullptr), 0);
    EXPECT_EQ(list.GetState(0), 0);
    EXPECT_EQ(changes, 0);
}

}  // namespace
