// The in-game message box shown in the game view: the quit question answered
// with the keys (the view put back byte for byte, no catch-up after it), the
// buttons chosen with the keys and the mouse, the input lock, long texts kept
// on the panel, and a demo playback's box that closes by itself.
#include "game/frontend/HelpBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/Screens.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/Startup.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Menus.h"
#include "platform/Time.h"
#include "tests/engine/DialogScript.h"
#include "tests/engine/GameWindowFixture.h"
#include "tests/game/GameScreenFixture.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using rendertest::PixelAt;
using rendertest::Row;

using Pixels = std::vector<UInt16>;

// Every pixel of the build pixmap, row by row.
Pixels Snapshot()
{
    Pixels out;
    const Rect& b = (*buildPMAP)->bounds;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) out.push_back(PixelAt(buildPMAP, x, y));
    return out;
}

// Pixels taken by Snapshot put into a 640 x 480 pixmap.
void Put(mac::PixMapHandle pm, const Pixels& pixels)
{
    for (int y = 0; y < 480; ++y) std::copy(pixels.begin() + y * 640, pixels.begin() + (y + 1) * 640, Row(pm, y));
}

// A picture with no two neighbours alike, so that a pixel moved or lost shows.
void PaintPattern(mac::PixMapHandle pm)
{
    const Rect& b = (*pm)->bounds;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) Row(pm, y)[x - b.left] = UInt16((x * 7 + y * 131) & 0x7FFF);
}

// The box's script: actions run by an event-loop timer every 50 ms while the
// box's loop runs.
class BoxScript {
public:
    BoxScript()
    {
        dialogscript::script.clear();
        mac::InstallEventLoopTimer(mac::GetCurrentEventLoop(), 0.05, 0.05, dialogscript::RunNextAction, nullptr,
                                   &timer);
    }
    ~BoxScript()
    {
        mac::RemoveEventLoopTimer(timer);
        dialogscript::script.clear();
    }
    // What the box shows, taken while it waits.
    void Look(Pixels* seen)
    {
        dialogscript::Do([seen] { *seen = Snapshot(); });
    }
    // `n` turns of the timer in which nothing happens.
    void Idle(int n)
    {
        for (int i = 0; i < n; ++i) dialogscript::Do([] {});
    }
    // A click on the box's button n of `count`.
    void Click(SInt16 n, SInt16 count)
    {
        const Rect r = HelpBoxButtonRect(n, count);
        dialogscript::Do([r] {
            const SInt16 h = SInt16(enginewindowtest::kWinLeft + (r.left + r.right) / 2);
            const SInt16 v = SInt16(enginewindowtest::kWinTop + (r.top + r.bottom) / 2);
            mac::InjectMouseMotion(h, v);
            mac::InjectMouseButton(1, true, h, v);
            mac::InjectMouseButton(1, false, h, v);
        });
    }
    size_t Left() const { return dialogscript::script.size(); }

private:
    mac::EventLoopTimerRef timer = nullptr;
};

constexpr UInt16 kCanary = rendertest::Rgb15(31, 0, 31);

// The box in the game window over a build pixmap of one colour.
class HelpBoxTest : public enginewindowtest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        pixmaps.Make(&buildPMAP, Rect{0, 0, 480, 640}, kCanary);
        mac::SetDialogDisplay(mac::DialogDisplay::kShown);
        confirmQuit = 0;
        mainDEMO.Reset();
        // No marker to draw under the box.
        savedMarkers[0] = trainMARK.on;
        savedMarkers[1] = exitMARK.on;
        trainMARK.on = exitMARK.on = 0;
    }
    void TearDown() override
    {
        trainMARK.on = savedMarkers[0];
        exitMARK.on = savedMarkers[1];
        confirmQuit = 0;
        mainDEMO.Stop();
        mainDEMO.Reset();
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        mac::ResetMenusForTesting();
        GameWindowTest::TearDown();
    }

    rendertest::SwappedPixMaps pixmaps;
    UInt8 savedMarkers[2] = {};
    mac::PixMapHandle picture = nullptr;  // what a test saves for a person to look at
};

TEST_F(HelpBoxTest, KeysAndClicksChooseTheButtons)
{
    // A quit request while the box is open (the window's close box, or
    // Command-Q, which is Ctrl+Q here) answers the quit question "Quit".
    enum Input { kReturn, kEnter, kEscape, kClick0, kClick1, kPadAction, kPadRightAction, kPadEscape, kClose, kCommandQ };
    struct Case {
        UInt8 quitQuestion;
        Input input;
        SInt16 chosen;
    } cases[] = {
        {1, kReturn, 0}, {1, kEnter, 0},     {1, kEscape, 1},         {1, kClick0, 0},
        {1, kClick1, 1}, {1, kPadAction, 0}, {1, kPadRightAction, 1}, {1, kPadEscape, 1},
        {1, kClose, 0},  {1, kCommandQ, 0},
        {0, kReturn, 0}, {0, kEscape, 0},    {0, kClick0, 0},         {0, kPadAction, 0},
        {0, kClose, 0},  {0, kCommandQ, 0},
    };
    const InputData savedInput = heroINPUT;
    // The pad's buttons as its input hook leaves them.
    const auto pad = [](UInt8 InputData::*button, UInt8 down) {
        dialogscript::Do([button, down] { heroINPUT.*button = down; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.quitQuestion) << " " << int(c.input));
        heroINPUT = InputData{};
        BoxScript script;
        // A key that is neither leaves the box open.
        dialogscript::Key(mac::scan::A);
        switch (c.input) {
        case kReturn: dialogscript::Key(mac::scan::Return); break;
        case kEnter: dialogscript::Key(88); break;  // the keypad's Enter
        case kEscape: dialogscript::Key(mac::scan::Escape); break;
        case kClick0: script.Click(0, c.quitQuestion ? 2 : 1); break;
        case kClick1: script.Click(1, 2); break;
        case kPadAction: pad(&InputData::action, 1); break;
        case kPadRightAction:
            pad(&InputData::right, 1);
            pad(&InputData::right, 0);
            pad(&InputData::action, 1);
            break;
        case kPadEscape: pad(&InputData::escape, 1); break;
        case kClose: dialogscript::Do([] { quitEVENT = 1; }); break;  // as the quit event sets it
        case kCommandQ:
            dialogscript::Do([] {
                mac::InjectKey(mac::scan::LCtrl, true);
                mac::InjectKey(mac::scan::Q, true);
                mac::InjectKey(mac::scan::Q, false);
                mac::InjectKey(mac::scan::LCtrl, false);
            });
            break;
        }
        confirmQuit = c.quitQuestion;
        EXPECT_EQ(HelpBox("Choose."_p, 0, 0, 0), c.chosen);
        EXPECT_EQ(script.Left(), 0u);
        EXPECT_TRUE(AllEventsEnabled());
        // The request stays for the game to act on.
        EXPECT_EQ(applQUIT || quitEVENT, c.input == kClose || c.input == kCommandQ);
        applQUIT = quitEVENT = 0;
    }
    // The pad's Escape held as the quit question opens (it asked it) does
    // not answer it.
    BoxScript script;
    heroINPUT = InputData{};
    heroINPUT.escape = 1;
    confirmQuit = 1;
    pad(&InputData::escape, 0);
    dialogscript::Key(mac::scan::Return);
    EXPECT_EQ(HelpBox("Quit?"_p, 0, 0, 0), 0);
    heroINPUT = savedInput;
}

// For the first `lock` passes a key changes nothing: the box waits for the
// next one.
TEST_F(HelpBoxTest, InputIsIgnoredForTheLockedPasses)
{
    for (SInt16 lock : {0, 60}) {
        BoxScript script;
        dialogscript::Key(mac::scan::Return);
        script.Idle(50);  // 2.5 s: longer than 60 passes
        dialogscript::Key(mac::scan::Return);
        EXPECT_EQ(HelpBox("Well done!"_p, 0, 0, lock), 0);
        EXPECT_EQ(script.Left(), lock ? 0u : 51u) << lock;
    }
}

// Texts of up to 255 characters (hint texts come from custom levels files):
// the text is drawn only inside its rect on the panel, above the buttons;
// outside the panel every pixel of the view is as it was.
TEST_F(HelpBoxTest, LongTextsStayInsideThePanel)
{
    const Rect panel = HelpBoxPanel(), text = HelpBoxTextRect(), button = HelpBoxButtonRect(0, 1);
    ASSERT_TRUE(text.left > panel.left && text.right < panel.right && text.top > panel.top &&
                text.bottom <= button.top && button.bottom < panel.bottom);

    const auto shown = [](const unsigned char* s) {
        BoxScript script;
        Pixels seen;
        script.Look(&seen);
        dialogscript::Key(mac::scan::Return);
        HelpBox(s, 0, 0, 0);
        EXPECT_EQ(Snapshot(), Pixels(640 * 480, kCanary)) << "the view is put back";
        return seen;
    };
    const Pixels empty = shown(""_p);
    ASSERT_FALSE(empty.empty());

    std::string words;
    while (words.size() < 255) words += "Beware the moat at night; ";
    const std::string texts[] = {
        std::string(255, 'W'),                  // no place to break
        words.substr(0, 255),                   // many lines
        std::string(200, '\r') + "Down here?",  // more lines than fit
    };
    for (size_t t = 0; t < std::size(texts); ++t) {
        SCOPED_TRACE(t);
        Str255 s;
        s[0] = UInt8(texts[t].size());
        std::copy(texts[t].begin(), texts[t].end(), s + 1);
        const Pixels seen = shown(s);
        ASSERT_EQ(seen.size(), empty.size());
        int inText = 0, outside = 0, offPanel = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const size_t i = size_t(y) * 640 + size_t(x);
                const Point p{SInt16(y), SInt16(x)};
                if (!mac::PtInRect(p, &panel) && seen[i] != kCanary) ++offPanel;
                if (seen[i] == empty[i]) continue;
                if (mac::PtInRect(p, &text))
                    ++inText;
                else
                    ++outside;
            }
        EXPECT_EQ(offPanel, 0);
        EXPECT_EQ(outside, 0);
        if (t < 2) {
            EXPECT_GT(inText, 1000) << "the text is drawn";
        }
        if (t == 0) {
            // The picture of the longest hint, for a person to look at.
            pixmaps.Make(&picture, Rect{0, 0, 480, 640}, 0);
            Put(picture, seen);
            rendertest::SavePicture(picture, Rect{0, 0, 480, 640}, "HelpBox-255-characters");
        }
    }
}

// The markers show under the box (drawn where the sprites' draw rects put
// them), and go with it.
TEST_F(HelpBoxTest, MarkersShowUnderTheBox)
{
    constexpr UInt16 kMarker = rendertest::Rgb15(0, 31, 0);
    Level* const savedLevel = APPL.level;
    APPL.level = nullptr;  // room and view coordinates alike
    pixmaps.Make(&specPMAP, Rect{0, 0, 32, 32}, kMarker);
    Frame picture[1];
    picture[0].frameRect = Rect{0, 0, 20, 20};
    picture[0].SetArraySize(1);
    picture[0].SetFrameCount(1);
    exitMARK.Reset();
    exitMARK.frame = picture;
    exitMARK.on = 1;
    exitMARK.rect = Rect{20, 20, 40, 40};  // above the panel's left corner
    exitMARK.drawRect = Rect{0, 0, 0, 0};
    exitMARK.spriteColor.alpha = 32;

    BoxScript script;
    Pixels seen;
    script.Look(&seen);
    dialogscript::Key(mac::scan::Return);
    HelpBox("Follow the arrow."_p, 0, 0, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[30 * 640 + 30], kMarker);
    EXPECT_EQ(PixelAt(buildPMAP, 30, 30), kCanary) << "gone with the box";

    exitMARK.Reset();
    exitMARK.frame = nullptr;
    APPL.level = savedLevel;
}

// A playback's box waits for nobody: alone it closes after two seconds with
// 0; a key or a click closes it at once and stays queued, so that the frame
// driver ends the playback. The recorded stream is not read.
TEST_F(HelpBoxTest, DuringAPlaybackItClosesByItself)
{
    const SInt32 savedSize = APPL.demoBufferSize;
    const UInt32 savedSeed = mainSEED;
    APPL.demoBufferSize = 1024;
    for (bool press : {false, true}) {
        SCOPED_TRACE(press ? "a key pressed" : "left alone");
        // An empty recording, played.
        mainDEMO.Reset();
        mainDEMO.Record();
        mainDEMO.Stop();
        mainDEMO.Reset();
        mainDEMO.Play();
        const UInt32 position = mainDEMO.position;
        BoxScript script;
        if (press) dialogscript::Key(mac::scan::Space);
        const UInt32 start = mac::TickCount();
        EXPECT_EQ(HelpBox("A hint."_p, 0, 0, 0), 0);
        const UInt32 ticks = mac::TickCount() - start;
        if (press) {
            EXPECT_LT(ticks, 60u);
            mac::EventRecord e{};
            EXPECT_TRUE(mac::EventAvail(mac::keyDownMask, &e));
        } else {
            EXPECT_GE(ticks, 120u);
            EXPECT_LT(ticks, 130u);
        }
        EXPECT_EQ(mainDEMO.GetState(), Demo::kPlaying);
        EXPECT_EQ(mainDEMO.position, position);
        mac::ResetEventsForTesting();
    }
    APPL.demoBufferSize = savedSize;
    mainSEED = savedSeed;
}

// The quit question of the game screen (a room where quitting loses
// progress), shown over a view that has a picture in it.
class HelpBoxQuitTest : public GameScreenTest {
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        pixmaps.Make(&buildPMAP, Rect{0, 0, 480, 640}, 0);
        PaintPattern(buildPMAP);
        // The game screen's own copy is not there: the view comes back
        // through the box alone.
        savedSave = savePMAP;
        savePMAP = nullptr;
        mac::SetDialogDisplay(mac::DialogDisplay::kShown);
        mac::ResetEventsForTesting();
        levelNUM = 12;
        room.builtIn = 1;
        heroFILE.noSave = 0;
        PREFS.skipFrames = 1;  // so that a catch-up would show
    }
    void TearDown() override
    {
        savePMAP = savedSave;
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        EnableAllEvents();
        mac::ResetMenusForTesting();
        mac::ResetEventsForTesting();
        levelNUM = 0;
        GameScreenTest::TearDown();
    }

    rendertest::SwappedPixMaps pixmaps;
    mac::PixMapHandle savedSave = nullptr;
};

// Escape cancels: play goes on with the view byte for byte as it was, the
// events and cursor back in play mode, and the next frame runs one step
// however long the question was up. Return quits. A quit request of the
// program (Command-Q, the close box) asks the same question: the request is
// taken before the box opens, so that the box does not take it for a second
// one and answer itself "Quit"; answered "Quit", it is left for the program.
TEST_F(HelpBoxQuitTest, EscapeCancelsAndReturnQuits)
{
    struct Case {
        int key;
        UInt8 programQuit;
        UInt8 ends;
    } cases[] = {{mac::scan::Escape, 0, 0}, {mac::scan::Return, 0, 1}, {mac::scan::Escape, 1, 0},
                 {mac::scan::Return, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.programQuit ? " program quit" : ""));
        ResetScreensForTesting();
        PaintPattern(buildPMAP);
        DisableAllEvents();
        mac::InitCursor();
        mac::HideCursor();
        const Pixels before = Snapshot();
        BoxScript script;
        Pixels seen;
        bool shownMode = false, cursorShown = false;
        script.Look(&seen);
        dialogscript::Do([&] {
            shownMode = AllEventsEnabled();
            cursorShown = mac::CursorIsVisible();
        });
        script.Idle(10);  // half a second
        dialogscript::Key(c.key);
        gameQUIT = 1;
        applQUIT = c.programQuit;
        gameOVER = 0;
        AnimationLoop();
        EXPECT_EQ(script.Left(), 0u);
        EXPECT_EQ(applQUIT, c.programQuit && c.ends ? 1 : 0);
        applQUIT = 0;
        EXPECT_NE(seen, before) << "the box was shown";
        EXPECT_TRUE(shownMode);
        EXPECT_TRUE(cursorShown);
        EXPECT_EQ(gameOVER, c.ends);
        EXPECT_EQ(GetScreenState(), c.ends ? 2 : 0);
        EXPECT_EQ(confirmQuit, 0);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_FALSE(AllEventsEnabled());
        EXPECT_FALSE(mac::CursorIsVisible());
        if (!c.ends && !c.programQuit) {
            trace.clear();
            clock.AdvanceMilliseconds(TickMilliseconds());
            gameSCREEN.Main();
            EXPECT_EQ(LogicSteps(), 1);
            // The picture of the question, for a person to look at.
            Put(buildPMAP, seen);
            rendertest::SavePicture(buildPMAP, Rect{0, 0, 480, 640}, "HelpBox-quit-question");
        }
        gameOVER = 0;
    }
}

}  // namespace
