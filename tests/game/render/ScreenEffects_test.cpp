// The game view's fades, the pause toggle and its banner, the game over, the
// health drain with its alarm and the refill of lives with the auto-save.
// Every wait runs on a manual clock: the display ticks a sequence takes are
// read from it.
#include "game/render/ScreenEffects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/app/GameWindow.h"
#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "engine/blit/SpriteBlit.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/Startup.h"
#include "platform/AppleEvents.h"
#include "platform/Events.h"
#include "platform/Time.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/render/RenderPixMaps.h"

namespace {

using namespace rendertest;

constexpr UInt16 kFrame = Rgb15(20, 10, 5);  // the frame in buildPMAP
constexpr UInt16 kEffectsBack = Rgb15(3, 6, 9);  // what backPMAP held before
constexpr UInt16 kBar = Rgb15(9, 9, 27);     // the status bar's clean picture
constexpr UInt16 kBlack = 0;

// A manual clock that can act after a number of sleeps (each display-tick
// wait of a sequence sleeps once).
class StepClock : public mac::ManualClock {
public:
    void SleepUntil(UInt64 t) override
    {
        mac::ManualClock::SleepUntil(t);
        if (Sleeps() == actAfter && action) action();
    }
    long actAfter = -1;
    void (*action)() = nullptr;
};

struct Played {
    const SndCommand2* sound;
    UInt8 note;
};
std::vector<Played> played;
int saves = 0;

// Screen-sized build, back and save pixmaps, the bar's picture, a manual
// clock, and the fader, music and flags the effects touch, all put back.
class ScreenEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::SetClock(&clock);
        // The bar's layout; its picture is the test's own.
        const bool hadBar = statusPMAP != nullptr;
        SetupStatusBar();
        if (!hadBar) DestroyPixMap(&statusPMAP);
        savedMain = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        const Rect screen{0, 0, 480, 640};
        pixmaps.Make(&buildPMAP, screen, kFrame);
        pixmaps.Make(&backPMAP, screen, kEffectsBack);
        pixmaps.Make(&savePMAP, screen, kEffectsBack);
        pixmaps.Make(&statusPMAP, Rect{0, 0, 40, 640}, kBar);
        savedFader = glFADER;
        savedMusicFade = musicFade;
        savedCursor = cursorVIS;
        cursorVIS = 0;
        played.clear();
        saves = 0;
        effectSoundTRACE = [](const SndCommand2* s, UInt8 note) { played.push_back({s, note}); };
        heroSaveTRACE = [] { ++saves; };
    }
    void TearDown() override
    {
        effectSoundTRACE = nullptr;
        heroSaveTRACE = nullptr;
        glFADER = savedFader;
        musicFade = savedMusicFade;
        if (cursorVIS) mac::HideCursor();
        cursorVIS = savedCursor;
        for (Music* m : {&mainMUSIC, &altMUSIC}) m->SetVolume(256);
        mainRECT = savedMain;
        mac::SetClock(nullptr);
    }
    UInt32 Ticks() { return mac::TickCount(); }

    StepClock clock;
    SwappedPixMaps pixmaps;
    Rect savedMain{};
    GLFader savedFader{};
    UInt8 savedMusicFade = 1, savedCursor = 0;
};

// ---------------------------------------------------------------------------
// Fades

// Each fade steps the fader by 16 a display tick to its end (16 steps from
// the other end). The plain fades take the music along only while
// musicFade is set, and leave musicFade at 1; the iris fades leave both.
TEST_F(ScreenEffectsTest, FadesStepSixteenATickToTheirEndWithTheMusicFollowingWhenAsked)
{
    const struct {
        const char* name;
        void (*run)();
        bool plain;
        SInt16 from, to;
        UInt32 ticks;
    } cases[] = {
        {"FadeIn_GH from black", [] { FadeIn_GH(); }, true, 0, 255, 16},
        {"FadeIn_GH near the top", [] { FadeIn_GH(); }, true, 250, 255, 1},
        {"FadeIn_GH at full", [] { FadeIn_GH(); }, true, 255, 255, 0},
        {"FadeOut_GH from full", [] { FadeOut_GH(1); }, true, 255, 0, 16},
        {"FadeOut_GH at black", [] { FadeOut_GH(1); }, true, 0, 0, 0},
        {"ZoomFadeIn", ZoomFadeIn, false, 255, 255, 16},
        {"ZoomFadeOut", ZoomFadeOut, false, 255, 0, 16},
    };
    for (const auto& c : cases) {
        for (UInt8 follow : {UInt8(1), UInt8(0)}) {
            SCOPED_TRACE(std::string(c.name) + (follow ? ", music following" : ", music kept"));
            glFADER.SetBright(c.from);
            musicFade = follow;
            mainMUSIC.SetVolume(77);
            altMUSIC.SetVolume(77);
            const UInt32 start = Ticks();
            c.run();
            EXPECT_EQ(Ticks() - start, c.ticks);
            EXPECT_EQ(Brightness_GL(), c.to);
            const SInt16 volume = c.plain && follow && c.ticks ? c.to : 77;
            EXPECT_EQ(mainMUSIC.Volume(), volume);
            EXPECT_EQ(altMUSIC.Volume(), volume);
            EXPECT_EQ(musicFade, c.plain ? 1 : follow);
        }
    }
}

// The iris opens on the frame in buildPMAP, which it keeps in backPMAP (its
// bar put back clean afterwards); closing paints the whole game rect black.
TEST_F(ScreenEffectsTest, TheIrisOpensOnTheDrawnFrameAndClosesToBlack)
{
    const UInt8 savedOver = gameOVER;
    gameOVER = 1;  // the bar is left as it is
    ZoomFadeIn();
    for (Point p : {Point{240, 320}, Point{5, 5}, Point{434, 634}}) {
        EXPECT_EQ(PixelAt(buildPMAP, p.h, p.v), kFrame) << p.h << "," << p.v;
        EXPECT_EQ(PixelAt(backPMAP, p.h, p.v), kFrame) << p.h << "," << p.v;
    }
    EXPECT_EQ(PixelAt(backPMAP, 0, 470), kBar);

    ZoomFadeOut();
    for (Point p : {Point{240, 320}, Point{0, 0}, Point{479, 639}})
        EXPECT_EQ(PixelAt(buildPMAP, p.h, p.v), kBlack) << p.h << "," << p.v;
    gameOVER = savedOver;
}

// ---------------------------------------------------------------------------
// Pause

// A small room on the screen so that the pause can draw the game view.
class PauseTest : public ScreenEffectsTest {
protected:
    void SetUp() override
    {
        ScreenEffectsTest::SetUp();
        SetupFrames();
        if (!scaleTABLE) InitScaleTable();
        savedLevel = APPL.level;
        mainLEVEL.destRect = viewRECT;
        APPL.level = &mainLEVEL;
        SetCameraView();
        HERO.Reset();
        HERO.rect = HERO.oldRect = HERO.realRect = Rect{200, 300, 264, 332};
        CheckHeroScroll(1);
        UpdateScrollView(1);
        savedEcho = soundECHO;
        savedPause = gamePAUSE;
        savedEvents = AllEventsEnabled();
        for (int i = 0; i < 2; ++i) savedLoops[i] = loopCHAN[i];
        savedHeroLoop = heroLoopCHAN;
    }
    void TearDown() override
    {
        drawStepTRACE = nullptr;
        soundECHO = savedEcho;
        gamePAUSE = savedPause;
        if (savedEvents)
            EnableAllEvents();
        else
            DisableAllEvents();
        for (int i = 0; i < 2; ++i) loopCHAN[i] = savedLoops[i];
        heroLoopCHAN = savedHeroLoop;
        APPL.level = savedLevel;
        HERO.Reset();
        ScreenEffectsTest::TearDown();
    }

    RoomFixture room{20, 15};
    Level* savedLevel = nullptr;
    UInt8 savedEcho = 0, savedPause = 0;
    bool savedEvents = false;
    MixerChannel* savedLoops[2]{};
    MixerChannel* savedHeroLoop = nullptr;
};

int framesDrawn = 0;

// Pausing silences the echo and the three loop voices and shows the pause
// screen; going on gives back exactly what was there and redraws the view.
// Each way the pause sound plays.
TEST_F(PauseTest, PausingTwiceGivesTheEchoAndTheLoopVoicesBack)
{
    MixerChannel loopA, loopB, heroLoop;
    loopCHAN[0] = &loopA;
    loopCHAN[1] = &loopB;
    heroLoopCHAN = &heroLoop;
    drawStepTRACE = [](const char* step) {
        if (std::string(step) == "SetSpriteDrawRects_GH()") ++framesDrawn;
    };
    for (UInt8 echo : {UInt8(1), UInt8(0)}) {
        SCOPED_TRACE(echo ? "echo on" : "echo off");
        soundECHO = echo;
        gamePAUSE = 0;
        framesDrawn = 0;
        played.clear();

        PauseGame();
        EXPECT_EQ(gamePAUSE, 1);
        EXPECT_EQ(soundECHO, 0);
        EXPECT_EQ(soundEcho, echo);
        for (MixerChannel* c : {&loopA, &loopB, &heroLoop}) EXPECT_EQ(c->paused, 1);
        EXPECT_EQ(framesDrawn, 1);
        EXPECT_EQ(cursorVIS, 1);

        PauseGame();
        EXPECT_EQ(gamePAUSE, 0);
        EXPECT_EQ(soundECHO, echo);
        for (MixerChannel* c : {&loopA, &loopB, &heroLoop}) EXPECT_EQ(c->paused, 0);
        EXPECT_EQ(framesDrawn, 2);
        EXPECT_EQ(cursorVIS, 0);
        EXPECT_FALSE(AllEventsEnabled());

        ASSERT_EQ(played.size(), 2u);
        for (const Played& p : played) {
            EXPECT_EQ(p.sound, &pauseSND);
            EXPECT_EQ(p.note, 60);
        }
    }
}

// Play is reached through a fade that hides the cursor once more than game
// mode does: the pause still shows it, and going on hides it again.
TEST_F(PauseTest, ThePauseShowsTheCursorHoweverDeepPlayHidItAndGoingOnHidesIt)
{
    MixerChannel loopA, loopB, heroLoop;
    loopCHAN[0] = &loopA;
    loopCHAN[1] = &loopB;
    heroLoopCHAN = &heroLoop;
    gamePAUSE = 0;
    mac::InitCursor();
    mac::HideCursor();
    mac::HideCursor();
    cursorVIS = 0;
    PauseGame();
    EXPECT_TRUE(mac::CursorIsVisible());
    PauseGame();
    EXPECT_FALSE(mac::CursorIsVisible());
    mac::InitCursor();
}

// The banner is the size of its picture, centred on the screen and moved 4
// pixels right and down; nothing else changes.
TEST_F(ScreenEffectsTest, ThePauseBannerSitsFourPixelsRightOfAndBelowTheCentre)
{
    constexpr UInt16 kSheet = Rgb15(1, 30, 1), kBanner = Rgb15(31, 31, 0);
    pixmaps.Make(&otherPMAP, Rect{0, 0, 100, 200}, kSheet);
    const Rect savedPict = pausedPICT;
    pausedPICT = Rect{10, 20, 50, 120};  // 100 x 40
    Fill(otherPMAP, pausedPICT, kBanner);

    DrawGamePaused();
    const Rect banner{224, 274, 264, 374};
    for (int y = banner.top - 1; y <= banner.bottom; ++y)
        for (int x = banner.left - 1; x <= banner.right; ++x) {
            const bool inside = y >= banner.top && y < banner.bottom && x >= banner.left && x < banner.right;
            ASSERT_EQ(PixelAt(buildPMAP, x, y), inside ? kBanner : kFrame) << x << "," << y;
        }
    pausedPICT = savedPict;
}

// ---------------------------------------------------------------------------
// Game over

// The hero and the flags the game over reads and writes, put back.
class GameOverTest : public ScreenEffectsTest {
protected:
    void SetUp() override
    {
        ScreenEffectsTest::SetUp();
        SizeEveryFrame(20, 12);
        savedNoSave = heroFILE.noSave;
        savedOver = gameOVER;
        savedSeed = mainSEED;
        savedFlushing = FlushingEnabled();
        savedStone = stoneTABLE;
        savedPoison = poisonTABLE;
        if (!stoneTABLE) stoneTABLE = reinterpret_cast<Ptr>(&stoneStandIn);
        if (!poisonTABLE) poisonTABLE = reinterpret_cast<Ptr>(&poisonStandIn);
        HERO.Reset();
        StartAction(HERO, standFRAME_ID);
        HERO.rect = Rect{300, 400, 364, 432};
        HERO.on = HERO.alive = 1;
        for (UInt32 p = 0; p < _PEST.Size(); ++p) _PEST[p].on = 0;
    }
    void TearDown() override
    {
        if (savedFlushing)
            EnableFlushing();
        else
            DisableFlushing();
        heroFILE.noSave = savedNoSave;
        gameOVER = savedOver;
        mainSEED = savedSeed;
        applQUIT = quitEVENT = 0;
        mac::FlushEvents(mac::highLevelEventMask, 0);
        mac::FlushPendingAppleEvents();
        stoneTABLE = savedStone;
        poisonTABLE = savedPoison;
        inMAZE = inLABY = mazeSliceCHANGE = 0;
        for (UInt32 p = 0; p < _PEST.Size(); ++p) _PEST[p].Reset();
        HERO.Reset();
        HERO.on = 0;
        ScreenEffectsTest::TearDown();
    }

    UInt8 savedNoSave = 0, savedOver = 0;
    UInt32 savedSeed = 0;
    bool savedFlushing = false;
    Ptr savedStone = nullptr, savedPoison = nullptr;
    UInt16 stoneStandIn = 0, poisonStandIn = 0;
};

// While a demo records or plays (noSave), or while no frame can be shown,
// the game over restores the profile and sets gameOVER, and shows, plays and
// waits for nothing. The hero keeps a stone or poisoned look.
TEST_F(GameOverTest, InADemoOrWithoutFramesOnlyGameOverIsSet)
{
    const struct {
        UInt8 noSave;
        bool frames;
    } modes[] = {{1, true}, {0, false}};
    for (const auto& m : modes) {
        for (int look = 0; look < 3; ++look) {
            SCOPED_TRACE(testing::Message()
                         << "noSave " << int(m.noSave) << ", frames " << m.frames << ", look " << look);
            if (m.frames)
                EnableFlushing();
            else
                DisableFlushing();
            heroFILE.noSave = m.noSave;
            gameOVER = 0;
            inMAZE = inLABY = mazeSliceCHANGE = 1;
            HERO.lookup = look == 0 ? stoneTABLE : nullptr;
            HERO.conditionFlags[kCondPoisonKind] = look == 1 ? 2 : 0;
            _PEST[3].on = 1;
            Fill(buildPMAP, kFrame);
            const UInt32 seed = mainSEED, start = Ticks();

            GameOver();
            EXPECT_EQ(gameOVER, 1);
            EXPECT_EQ(heroFILE.noSave, m.noSave);
            EXPECT_EQ(inMAZE | inLABY | mazeSliceCHANGE, 0);
            EXPECT_EQ(HERO.lookup, look == 0 ? stoneTABLE : look == 1 ? poisonTABLE : heroFILE.colorTable);
            EXPECT_TRUE(played.empty());
            EXPECT_EQ(Ticks(), start);
            EXPECT_EQ(mainSEED, seed);
            EXPECT_EQ(_PEST[3].on, 1);
            EXPECT_EQ(PixelAt(buildPMAP, 320, 240), kFrame);
        }
    }
}

// The whole sequence: its sound, two rats in the top pest slots from three
// draws each, 33 + 33 steps of 3 ticks with the rats moving in the second
// half, then the rats walk on until a quit request, however it comes: queued
// (it stays queued for the game screen), or already seen by the program.
// Walking, each rat draws one number a step (the top slot first) and turns
// at random or once more than 96 px past the hero facing away; at this seed
// the walk turns a rat.
TEST_F(GameOverTest, TheSequenceRunsItsStepsAndItsWaitEndsOnAQuitRequest)
{
    // A small game rect keeps the 66 tinted frames cheap.
    mainRECT = Rect{0, 0, 48, 64};
    EnableFlushing();
    heroFILE.noSave = 0;
    enum How { kQueuedLater, kQueued, kApplQuit, kQuitEvent };
    for (How how : {kQueuedLater, kQueued, kApplQuit, kQuitEvent}) {
        SCOPED_TRACE(testing::Message() << "quit request " << int(how));
        gameOVER = 0;
        played.clear();
        HERO.rect = Rect{300, 400, 364, 432};
        for (UInt32 p = 0; p < _PEST.Size(); ++p) _PEST[p].on = 0;
        _PEST[35].on = 1;  // every pest goes first
        mainSEED = 4242;
        SInt32 draws[6];
        for (SInt32& d : draws) d = SubRandom();
        const UInt32 seedAfter = mainSEED;
        mainSEED = 4242;

        // Queued later: five steps into the wait for input.
        const long sleepsBefore = clock.Sleeps();
        clock.actAfter = how == kQueuedLater ? sleepsBefore + 66 + 5 : -1;
        clock.action = [] { mac::QueueQuitEvent(); };
        if (how == kQueued) mac::QueueQuitEvent();
        applQUIT = how == kApplQuit;
        quitEVENT = how == kQuitEvent;
        const UInt32 start = Ticks();

        GameOver();
        const UInt32 waitSteps = how == kQueuedLater ? 5 : 0;
        EXPECT_EQ(gameOVER, 1);
        EXPECT_EQ(Ticks() - start, 3 * (66 + waitSteps));
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].sound, &gameoverSND);
        EXPECT_EQ(played[0].note, 60);

        // Where the walk leaves the rats placed from the draws.
        const UInt32 steps = 33 + waitSteps;
        SInt16 h[2];
        SInt8 facing[2];
        int turns[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            h[k] = SInt16(416 - (draws[3 * k + 2] & 255) + 128);
            facing[k] = (draws[3 * k] & 1) ? -1 : 1;
        }
        UInt32 walkSeed = seedAfter;
        for (UInt32 step = 0; step < steps; ++step) {
            for (int k = 0; k < 2; ++k) {
                const bool random = SubRandom_Seed(&walkSeed) % 100 == 0;
                if (random || (h[k] < 416 - 96 && facing[k] < 0) || (h[k] > 416 + 96 && facing[k] > 0)) {
                    facing[k] = SInt8(-facing[k]);
                    ++turns[k];
                }
                h[k] = SInt16(h[k] + 2 * facing[k]);
            }
        }
        EXPECT_EQ(mainSEED, walkSeed);
        EXPECT_GT(turns[0] + turns[1], 0);
        for (int k = 0; k < 2; ++k) {
            const SpriteGH& rat = _PEST[UInt32(35 - k)];
            const SInt16 v = 364 - 4;
            SCOPED_TRACE(testing::Message() << "rat " << k);
            EXPECT_EQ(rat.on, 1);
            EXPECT_EQ(rat.action, ratwalkFRAME_ID);
            EXPECT_EQ(rat.frameIndex, SInt8((draws[3 * k + 1] + steps) & 3));
            EXPECT_EQ(rat.facing, facing[k]);
            EXPECT_EQ(rat.flipH, facing[k] < 0 ? 1 : 0);
            EXPECT_EQ(rat.velH, 2 * facing[k]);
            EXPECT_EQ(rat.rect.left, h[k] - 10);
            EXPECT_EQ(rat.rect.top, v - 6);
            EXPECT_EQ(rat.rect.right - rat.rect.left, 20);
        }
        for (UInt32 p = 0; p < 34; ++p) EXPECT_EQ(_PEST[p].on, 0) << p;
        // The hero fitted to his frame on his centre and bottom.
        EXPECT_EQ(HERO.rect.left, 406);
        EXPECT_EQ(HERO.rect.bottom, 364);
        EXPECT_EQ(HERO.rect.top, 352);

        mac::EventRecord e{};
        EXPECT_EQ(mac::EventAvail(mac::highLevelEventMask, &e) != 0, how == kQueuedLater || how == kQueued);
        mac::FlushEvents(mac::highLevelEventMask, 0);
        mac::FlushPendingAppleEvents();
        applQUIT = quitEVENT = 0;
    }
}

// The wait for the player's answer takes a key pressed during it. A key still
// held from play (the player pressing on as the hero fell) is no answer: with
// it down through the fades the rats go on walking until it is let go and a
// key pressed again; before, the fades ended straight in the next room.
TEST_F(GameOverTest, AKeyHeldFromPlayAnswersTheWaitOnlyOncePressedAgain)
{
    mainRECT = Rect{0, 0, 48, 64};
    EnableFlushing();
    heroFILE.noSave = 0;
    gameOVER = 0;
    static StepClock* steps;
    static long fadesEnd;
    steps = &clock;
    fadesEnd = clock.Sleeps() + 66;
    // Two steps into the wait the key is let go, five steps in it goes down.
    clock.actAfter = fadesEnd + 2;
    clock.action = [] {
        const bool press = steps->actAfter > fadesEnd + 2;
        mac::InjectKey(mac::scan::D, press);
        steps->actAfter = press ? -1 : fadesEnd + 5;
    };
    mac::InjectKey(mac::scan::D, true);
    const UInt32 start = Ticks();

    GameOver();
    EXPECT_EQ(gameOVER, 1);
    EXPECT_EQ(clock.actAfter, -1) << "the key was let go and pressed again";
    // The press comes after the fifth step's wait; the next step's look at
    // the events takes it.
    EXPECT_EQ(Ticks() - start, 3u * (66 + 6));
    mac::InjectKey(mac::scan::D, false);
    mac::PumpEvents();
}

// ---------------------------------------------------------------------------
// Health and lives

class HealthTest : public ScreenEffectsTest {
protected:
    void SetUp() override
    {
        ScreenEffectsTest::SetUp();
        savedSkill = heroFILE.skill;
        savedStory = storyMODE;
        storyMODE = 0;
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
    }
    void TearDown() override
    {
        heroFILE.skill = savedSkill;
        storyMODE = savedStory;
        HERO.Reset();
        HERO.on = HERO.alive = 0;
        ScreenEffectsTest::TearDown();
    }
    SInt8 savedSkill = 0;
    UInt8 savedStory = 0;
};

// A healthy hero loses a point every 58 ticks, one poisoned for good every
// 11 on the Novice skill and every 6 on the others; the first point goes at
// once when the timer is out.
TEST_F(HealthTest, HealthDrainsEveryFiftyEightTicksOrFasterWhenPoisonedForGood)
{
    const struct {
        UInt8 poison;
        SInt8 skill;
        int every;
    } cases[] = {{0, 0, 58}, {0, 3, 58}, {1, 0, 58}, {2, 0, 11}, {2, 1, 6}, {2, 3, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "poison " << int(c.poison) << ", skill " << int(c.skill));
        heroFILE.skill = c.skill;
        HERO.health = 100;
        HERO.conditionFlags[kCondPoisonKind] = c.poison;
        HERO.conditionFlags[kCondHealthTimer] = 0;
        std::vector<int> drops;
        for (int tick = 0; tick < 4 * c.every; ++tick) {
            const SInt8 before = HERO.health;
            HealthCountdown();
            if (HERO.health != before) drops.push_back(tick);
        }
        EXPECT_EQ(drops, (std::vector<int>{0, c.every, 2 * c.every, 3 * c.every}));
        EXPECT_TRUE(played.empty());
    }
}

// No drain in story mode, for a dead hero without the shield, or once his
// death has started; the point that empties his health kills him.
TEST_F(HealthTest, NoDrainOutsidePlayAndTheLastPointKills)
{
    const struct {
        const char* name;
        UInt8 story, alive, deathTimer;
        SInt8 health, healthAfter;
        UInt8 aliveAfter;
    } cases[] = {
        {"story mode", 1, 1, 0, 50, 50, 1}, {"dead", 0, 0, 0, 50, 50, 0},     {"dying", 0, 1, 5, 50, 50, 1},
        {"drain", 0, 1, 0, 50, 49, 1},      {"last point", 0, 1, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storyMODE = c.story;
        HERO.alive = c.alive;
        HERO.conditionFlags[kCondDeathTimer] = c.deathTimer;
        HERO.conditionFlags[kCondHealthTimer] = 0;
        HERO.health = c.health;
        HealthCountdown();
        EXPECT_EQ(HERO.health, c.healthAfter);
        EXPECT_EQ(HERO.alive, c.aliveAfter);
        EXPECT_EQ(HERO.conditionFlags[kCondHealthTimer], c.health == c.healthAfter ? 0 : 57);
    }
}

// At 20 or less the alarm beeps and then waits as many ticks as the hero has
// health; at 0 it waits without a beep.
TEST_F(HealthTest, TheAlarmRepeatsFasterAsHealthFalls)
{
    const struct {
        SInt8 health;
        UInt8 alarm, alarmAfter;
        bool beep;
    } cases[] = {{20, 0, 20, true}, {5, 0, 5, true}, {0, 0, 0, false}, {21, 0, 0, false}, {12, 3, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << int(c.health) << ", alarm " << int(c.alarm));
        played.clear();
        HERO.health = c.health;
        HERO.conditionFlags[kCondHealthTimer] = 30;  // no drain this tick
        HERO.conditionFlags[kCondAlarmTimer] = c.alarm;
        HealthCountdown();
        EXPECT_EQ(HERO.conditionFlags[kCondAlarmTimer], c.alarmAfter);
        ASSERT_EQ(played.size(), c.beep ? 1u : 0u);
        if (c.beep) {
            EXPECT_EQ(played[0].sound, &healthSND);
            EXPECT_EQ(played[0].note, 60);
        }
    }
}

// The refill in a save room, with the profile's maximum at 5.
class RefillTest : public ScreenEffectsTest {
protected:
    void SetUp() override
    {
        ScreenEffectsTest::SetUp();
        savedLives = heroFILE.info.currentLives;
        savedMax = heroFILE.lives;
        savedNoSave = heroFILE.noSave;
        savedSave = gameSAVE;
        savedRoom = levelNUM;
        savedBuiltIn = mainLEVEL.builtIn;
        heroFILE.noSave = 1;  // the save writes no file
        mainLEVEL.builtIn = 1;
    }
    void TearDown() override
    {
        heroFILE.info.currentLives = savedLives;
        heroFILE.lives = savedMax;
        heroFILE.noSave = savedNoSave;
        gameSAVE = savedSave;
        levelNUM = savedRoom;
        mainLEVEL.builtIn = savedBuiltIn;
        statusBAR.Reset();
        ScreenEffectsTest::TearDown();
    }
    SInt8 savedLives = 0, savedMax = 0;
    UInt8 savedNoSave = 0, savedSave = 0, savedBuiltIn = 0;
    SInt16 savedRoom = 0;
};

// Two lives of five: a rising tone for each life added, one every second
// tick, and the auto-save once the refill is done, only in a save room with
// progress to save and the stats timer run out.
TEST_F(RefillTest, RefillingTwoOfFiveLivesPlaysThreeRisingTonesThenSaves)
{
    const struct {
        SInt16 room;
        UInt8 save;
        SInt8 statsTimer;
        int saves;
    } cases[] = {{129, 1, 0, 1}, {160, 1, 0, 1}, {172, 1, 0, 1}, {130, 1, 0, 0}, {129, 0, 0, 0}, {129, 1, 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << ", gameSAVE " << int(c.save) << ", stats timer "
                                        << int(c.statsTimer));
        levelNUM = c.room;
        gameSAVE = c.save;
        heroFILE.lives = 5;
        heroFILE.info.currentLives = 2;
        statusBAR.Reset();
        statusBAR.refillFlag = 1;
        statusBAR.statsTimer = c.statsTimer;
        played.clear();
        saves = 0;

        std::vector<int> toneTicks, savedTicks;
        for (int tick = 0; tick < 10; ++tick) {
            const size_t tones = played.size();
            const int before = saves;
            RefillLives();
            if (played.size() != tones) toneTicks.push_back(tick);
            if (saves != before) savedTicks.push_back(tick);
        }
        EXPECT_EQ(heroFILE.info.currentLives, 5);
        EXPECT_EQ(statusBAR.refillFlag, 0);
        ASSERT_EQ(played.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(played[size_t(i)].sound, &toneSND);
            EXPECT_EQ(played[size_t(i)].note, 62 + i);
        }
        EXPECT_EQ(toneTicks, (std::vector<int>{0, 2, 4}));
        EXPECT_EQ(savedTicks, c.saves ? std::vector<int>{6} : std::vector<int>{});
        EXPECT_EQ(gameSAVE, c.saves ? 0 : c.save);
    }
}

}  // namespace
