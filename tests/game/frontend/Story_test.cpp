// Story mode: the letterbox with its story typed a character a step, the
// text wrapped and clipped to the bottom bar, and the white flash, which
// fades a step every game frame whether the frame is shown or not.
#include "game/frontend/Story.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/Sprites.h"
#include "game/frontend/FrontEnd.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using namespace rendertest;

constexpr UInt16 kStoryGround = Rgb15(6, 12, 6);
constexpr UInt16 kBlack = 0, kWhite = 0x7FFF;

void ResetStory()
{
    storyMODE = letterboxOn = 0;
    storyTextNUM = storyTextSIZE = storyTextDELAY = 0;
    storyTextPAUSE = 0;
    whiteFade = 0;
}

// The build pixmap over a room with the camera on the hero, the story
// globals clear and the stories' fonts loaded; all put back afterwards.
class StoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        if (!scaleTABLE) InitScaleTable();
        savedMain = mainRECT;
        savedLevel = APPL.level;
        savedPrefs = PREFS;
        savedTexts = storyTEXT;
        savedFont = appleChanceryFONT;
        mainRECT = Rect{0, 0, 480, 640};
        pixmaps.Make(&buildPMAP, mainRECT, kStoryGround);
        pixmaps.Make(&backPMAP, mainRECT, kStoryGround);
        mainLEVEL.destRect = viewRECT;
        APPL.level = &mainLEVEL;
        SetCameraView();
        replay::HeroAtRest();
        PREFS.enhancedFPS = PREFS.spriteShadows = PREFS.showFPS = 0;
        appleChanceryFONT = GetFontNum("Apple Chancery");
        storyTEXT.ManualInit(0);
        ResetStory();
    }
    void TearDown() override
    {
        ResetStory();
        frameSHOWN = 1;
        gamePAUSE = 0;
        fpsInterpolate = 0;
        HERO.Reset();
        HERO.on = 0;
        storyTEXT = savedTexts;
        appleChanceryFONT = savedFont;
        PREFS = savedPrefs;
        APPL.level = savedLevel;
        mainRECT = savedMain;
    }

    // The pixels of `r` that are not black: the story's letters in a bar.
    static int Lit(const Rect& r)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += PixelAt(buildPMAP, x, y) != kBlack;
        return n;
    }
    // The letterbox drawn afresh over the ground.
    static void Draw()
    {
        Fill(buildPMAP, kStoryGround);
        DrawLetterbox(false);
    }
    static Rect BottomBar() { return Rect{SInt16(viewRECT.bottom - kLetterboxBar), 0, viewRECT.bottom, 640}; }
    // What lies outside the story's rect in the bottom bar is all black.
    static bool BarAroundTextBlack()
    {
        const Rect bar = BottomBar(), text = StoryTextRect();
        for (int y = bar.top; y < bar.bottom; ++y)
            for (int x = bar.left; x < bar.right; ++x) {
                const bool inText = y >= text.top && y < text.bottom && x >= text.left && x < text.right;
                if (!inText && PixelAt(buildPMAP, x, y) != kBlack) return false;
            }
        return true;
    }

    RoomFixture room{60, 40};
    SwappedPixMaps pixmaps;
    Rect savedMain{};
    Level* savedLevel = nullptr;
    Preferences savedPrefs{};
    Array<Str255> savedTexts;
    SInt16 savedFont = 0;
};

// The opening story as the villain starts it: the bars close in, a moment
// later the text is typed one character a logic tick, resting after each
// sentence, up to its end and no further; room entry's clearing empties it.
TEST_F(StoryTest, StoryModeShowsTheLetterboxAndTypesTheStoryStepByStep)
{
    ClearStoryText();
    StoryMode(1);
    storyTextNUM = 0;
    EXPECT_EQ(storyMODE, 1);
    EXPECT_EQ(letterboxOn, 1);
    const unsigned char* text = StoryText(0);
    ASSERT_TRUE(text);
    const int length = text[0];
    ASSERT_GT(length, 100);

    Draw();
    const Rect view = viewRECT;
    EXPECT_EQ(PixelAt(buildPMAP, 10, view.top + 5), kBlack) << "top bar";
    EXPECT_EQ(PixelAt(buildPMAP, 630, view.bottom - 5), kBlack) << "bottom bar";
    EXPECT_EQ(PixelAt(buildPMAP, 320, view.top + kLetterboxBar + 10), kStoryGround) << "the view between the bars";
    EXPECT_EQ(PixelAt(buildPMAP, 320, view.bottom + 10), kStoryGround) << "the status bar";
    EXPECT_EQ(Lit(BottomBar()), 0) << "nothing typed yet";

    // The ticks that type nothing, by how much was typed before them.
    std::vector<int> rests(size_t(length) + 1, 0);
    int ticks = 0, lastSize = 0, halfLit = 0;
    for (; ticks < 20 * length && storyTextSIZE < length; ++ticks) {
        AnimateStoryText();
        ASSERT_LE(storyTextSIZE - lastSize, 1) << "one character a step, at tick " << ticks;
        if (storyTextSIZE == lastSize) {
            ++rests[size_t(lastSize)];
            continue;
        }
        lastSize = storyTextSIZE;
        if (storyTextSIZE == length / 2) {
            Draw();
            halfLit = Lit(BottomBar());
            EXPECT_TRUE(BarAroundTextBlack());
            SavePicture(buildPMAP, mainRECT, "letterbox-story0-half-typed");
        }
    }
    EXPECT_EQ(storyTextSIZE, length);
    // A second before the first character; half a second after each full
    // stop, exclamation or question mark, and no rest anywhere else.
    EXPECT_EQ(rests[0], GameSecs(1.0f)) << "before the text";
    int sentences = 0;
    for (int n = 1; n < length; ++n) {
        const unsigned char c = text[n];
        const bool ends = c == '.' || c == '!' || c == '?';
        sentences += ends;
        EXPECT_EQ(rests[size_t(n)], ends ? GameSecs(0.5f) : 0) << "after character " << n << " '" << char(c) << "'";
    }
    EXPECT_GE(sentences, 3);
    EXPECT_GT(GameSecs(0.5f), 0);
    for (int i = 0; i < 50; ++i) AnimateStoryText();
    EXPECT_EQ(storyTextSIZE, length) << "typing stops at the text's end";

    Draw();
    const int fullLit = Lit(BottomBar());
    EXPECT_GT(halfLit, 0);
    EXPECT_GT(fullLit, halfLit + halfLit / 2) << "the second half adds its letters";
    EXPECT_TRUE(BarAroundTextBlack());
    SavePicture(buildPMAP, mainRECT, "letterbox-story0-typed");

    ClearStoryText();
    EXPECT_EQ(storyTextSIZE, 0);
    EXPECT_EQ(storyTextDELAY, 0);
    EXPECT_EQ(storyTextPAUSE, 0);
    Draw();
    EXPECT_EQ(Lit(BottomBar()), 0);

    // Story mode off: no letterbox, and nothing is typed.
    StoryMode(0);
    EXPECT_EQ(storyMODE, 0);
    EXPECT_EQ(letterboxOn, 0);
    AnimateStoryText();
    EXPECT_EQ(storyTextSIZE, 0);
    Draw();
    EXPECT_EQ(PixelAt(buildPMAP, 10, view.top + 5), kStoryGround);
}

// The closing story is the other text; a number with no text shows the bars
// and nothing else, and typing never reads past a text, even the longest a
// Pascal string holds, drawn inside its rect whatever its words.
TEST_F(StoryTest, TextsAreTypedWithinTheirLengthAndDrawnInsideTheBar)
{
    StoryMode(1);
    ASSERT_TRUE(StoryText(0) && StoryText(1));
    EXPECT_NE(std::string(reinterpret_cast<const char*>(StoryText(0) + 1), StoryText(0)[0]),
              std::string(reinterpret_cast<const char*>(StoryText(1) + 1), StoryText(1)[0]));
    for (SInt16 missing : {SInt16(-1), SInt16(storyTEXT.Size()), SInt16(300)}) {
        SCOPED_TRACE(missing);
        ClearStoryText();
        storyTextNUM = missing;
        EXPECT_EQ(StoryText(missing), nullptr);
        for (int i = 0; i < 100; ++i) AnimateStoryText();
        EXPECT_EQ(storyTextSIZE, 0);
        storyTextSIZE = 40;  // as if typed before the number changed
        Draw();
        EXPECT_EQ(Lit(BottomBar()), 0);
        EXPECT_EQ(PixelAt(buildPMAP, 10, 5), kBlack);
    }

    const struct {
        const char* name;
        std::string text;
    } longest[] = {
        {"one unbroken word", std::string(255, 'W')},
        {"words",
         [] {
             std::string s;
             while (s.size() < 255) s += "Wide words Mmm, ";
             return s.substr(0, 255);
         }()},
        {"returns",
         [] {
             std::string s;
             while (s.size() < 255) s += "MW\r";
             return s.substr(0, 255);
         }()},
    };
    for (const auto& c : longest) {
        SCOPED_TRACE(c.name);
        storyTEXT.ManualInit(2);
        storyTEXT[1][0] = 255;
        std::copy(c.text.begin(), c.text.end(), storyTEXT[1] + 1);
        ClearStoryText();
        storyTextNUM = 1;
        for (int i = 0; i < 2000; ++i) AnimateStoryText();
        EXPECT_EQ(storyTextSIZE, 255);
        Draw();
        EXPECT_GT(Lit(BottomBar()), 0);
        EXPECT_TRUE(BarAroundTextBlack());
        EXPECT_EQ(PixelAt(buildPMAP, 320, viewRECT.bottom - kLetterboxBar - 1), kStoryGround) << "above the bar";
        SavePicture(buildPMAP, BottomBar(), std::string("letterbox-longest-") + c.name);
    }
}

// The flash from the villain's defeat: 32 frames of the game screen's frame
// driver bring it to 0, a step a frame, shown or not; a paused frame and the
// fades' steps leave it. Shown, it whitens the screen, bars and all, by its
// strength.
TEST_F(StoryTest, TheWhiteFlashFadesAStepEveryFrameShownOrNot)
{
    for (UInt8 shown : {1, 0}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        frameSHOWN = shown;
        whiteFade = 32;
        gamePAUSE = 1;
        GraphicsLoop();
        EXPECT_EQ(whiteFade, 32) << "paused";
        gamePAUSE = 0;
        DrawLetterbox(false);
        EXPECT_EQ(whiteFade, 32) << "a fade's step";
        for (int frame = 1; frame <= 32; ++frame) {
            Fill(buildPMAP, kStoryGround);
            GraphicsLoop();
            ASSERT_EQ(whiteFade, 32 - frame);
            if (!shown) {
                EXPECT_EQ(PixelAt(buildPMAP, 320, 200), kStoryGround) << "nothing painted";
            } else if (frame == 1) {
                EXPECT_EQ(PixelAt(buildPMAP, 320, 200), kWhite) << "full strength";
            }
        }
        GraphicsLoop();
        EXPECT_EQ(whiteFade, 0);
    }

    // Half faded over the letterbox: each channel half way from the
    // picture's to white, the bars' and the status bar's too.
    StoryMode(1);
    storyTextSIZE = 120;
    whiteFade = 16;
    Draw();
    auto channels = [](UInt16 p) { return std::array<int, 3>{(p >> 10) & 31, (p >> 5) & 31, p & 31}; };
    const struct {
        const char* where;
        int x, y;
        UInt16 under;
    } points[] = {{"top bar", 10, 5, kBlack}, {"view", 320, 200, kStoryGround}, {"status bar", 320, 460, kStoryGround}};
    for (const auto& at : points) {
        const auto got = channels(PixelAt(buildPMAP, at.x, at.y)), under = channels(at.under);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], (under[c] + 31) / 2.0, 1.0) << at.where << " channel " << c;
    }
    SavePicture(buildPMAP, mainRECT, "white-flash-16-over-letterbox");
}

}  // namespace
