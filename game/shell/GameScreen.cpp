// The game screen and its frame driver.
#include "game/shell/GameScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Appl.h"
#include "engine/gfx/ColorTables.h"
#include "engine/core/Clocks.h"
#include "engine/app/Demo.h"
#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/gfx/Frames.h"
#include "engine/app/GameWindow.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/rooms/Levels.h"
#include "engine/app/OpenGL.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/PixelTools.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/gfx/SpriteDrivers.h"
#include "platform/Events.h"
#include "platform/Resources.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/render/SpriteDraw.h"
#include "game/render/SunMoonStars.h"
#include "game/rooms/ExitZones.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePrefs.h"
#include "game/shell/HeroFile.h"
#include "game/shell/InputHooks.h"
#include "game/shell/KeyNames.h"
#include "game/shell/LessonOnTop.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "platform/ColorTables.h"
#include "platform/Events.h"
#include "platform/Fonts.h"
#include "platform/Memory.h"
#include "platform/QuickDraw.h"
#include "platform/Time.h"

GameScreen gameSCREEN;

double curTimer = 0.0;
double prevTimer = 0.0;
SInt32 timerLag = 0;
UInt8 fpsInterpolate = 0;
double fpsTimer = 0.0;
double grafxTimer = 0.0;
SInt32 currentFps = 0;
Str255 fpsSTR;
mac::AbsoluteTime nextTime = 0;

UInt8 gamePLAY = 0;
UInt8 gameOVER = 0;
UInt8 gamePAUSE = 0;
UInt8 gameQUIT = 0;
UInt8 gameSAVE = 0;
UInt8 inputsLOCK = 0;
UInt8 confirmQuit = 0;
UInt8 morvaskDEFEAT = 0;
UInt8 storyMODE = 0;
UInt8 recordBlink = 0;
UInt8 shakeCOUNT = 0;
Point shakeDIR = {0, 0};
UInt8 deathExtend = 0;
UInt8 frameSHOWN = 1;

void (*gameStepTRACE)(const char* step) = nullptr;

// The virtual mouse follows the recorded mouse movement and the aim inputs,
// kept inside the game rect.
void MoveVirtualMouse()
{
    const Point delta = DemoMouseDelta();
    theMOUSE.h = SInt16(theMOUSE.h + delta.h);
    theMOUSE.v = SInt16(theMOUSE.v + delta.v);
    if (heroINPUT.aimUp) theMOUSE.v = SInt16(theMOUSE.v - 16);
    if (heroINPUT.aimDown) theMOUSE.v = SInt16(theMOUSE.v + 16);
    if (heroINPUT.aimStep) theMOUSE.v = SInt16(theMOUSE.v + heroINPUT.aimStep);
    ContainPoint(&theMOUSE, &mainRECT);
}

namespace {

// Key numbers and key codes (in the event message's second byte).
// With "Skip Frames", the ticks a late frame runs beyond its own step; the
// rest of the lag is dropped, so that after a stall (a suspended machine, a
// debugger) the game does not run at several times its speed for seconds.
constexpr SInt32 kMaxCatchUpSteps = 4;

constexpr SInt16 kEscapeKeyNumber = 50;
constexpr SInt32 kQKeyCode = 12 << 8;
constexpr SInt32 kEscapeKeyCode = 53 << 8;

// Hero steps, action codes and frame arrays the loops test.
constexpr SInt16 kClimbStep = 159;
constexpr SInt16 kRollOffStep = 211;
constexpr SInt16 kTeleportStep = 255;
constexpr UInt16 kVanishedCode = 356;  // taken by the witch's or the wizard's spell
constexpr SInt16 kSplashFrames = 238;

// The three rooms in which progress is saved: quitting there asks nothing.
constexpr SInt16 kSaveRooms[] = {129, 160, 172};

// Fireplace heat: burning from 12, the secret opens above 79.
constexpr SInt8 kFireBurns = 12;
constexpr SInt8 kFireOpens = 79;

constexpr const unsigned char* kQuitQuestion =
    "Are you sure you want to quit without saving?  To auto-save your progress, you must return to the Ante Room ll."_p;
// Training saves nothing: leaving it ends the course, which starts again
// from its first lesson.
constexpr const unsigned char* kTrainingQuitQuestion =
    "Are you sure you want to leave the training course?  Leaving ends the course, and it starts again from the "
    "first lesson next time."_p;
constexpr const unsigned char* kAnteRoom = kStartRoom;

// There is no user-activity report to make on this system (the engine never
// sets hasPowerMGR); the call keeps its place in the tick.
void UpdateSystemActivity(UInt8) {}

SInt16 Centre(SInt16 low, SInt16 high) { return SInt16(low + (high - low) / 2); }

void CopyFrame(mac::PixMapHandle from, mac::PixMapHandle to)
{
    if (from && to) mac::CopyBits(*from, *to, &mainRECT, &mainRECT, mac::srcCopy, nullptr);
}

// The quit request of the player: confirmed by the quit box unless nothing
// would be lost by quitting. Escape asks to end the game; a quit request of
// the program (Command-Q, the window's close box) asks the same question and,
// answered "Quit", ends the program too. A second quit request while the box
// is open answers it "Quit". A quit the system orders (SIGTERM) is not asked:
// nobody may be there to answer, and the program must end.
void HandleQuit()
{
    bool programQuit = applQUIT || quitEVENT;
    const bool ordered = programQuit && mac::TerminationSignalled();
    // The box must not take the request it asks about for a new one.
    applQUIT = quitEVENT = 0;
    bool saved = false;
    if (mainDEMO.GetState() == Demo::kRecording) {
        APPL.SaveDemo();
        saved = true;
    }
    CopyFrame(buildPMAP, savePMAP);
    confirmQuit = 1;
    bool inSaveRoom = false;
    for (SInt16 room : kSaveRooms) inSaveRoom = inSaveRoom || IsLevel(room);
    // A lesson on top of a game loses nothing by quitting: the game
    // underneath comes back.
    if (ordered || heroFILE.noSave || inSaveRoom || saved || LessonOnTopRunning()) {
        gameOVER = 1;
    } else if (HelpBox(helpSYST.active ? kTrainingQuitQuestion : kQuitQuestion, 0, 0, 0) == 0) {
        gameOVER = 1;
        programQuit = programQuit || applQUIT || quitEVENT;
    }
    confirmQuit = 0;
    if (gameQUIT && gameOVER) morvaskDEFEAT = 0;  // a quit never leads to the end screen
    oldMazePict = Rect{0, 0, 0, 0};
    CopyFrame(savePMAP, buildPMAP);
    FlushToScreen_GH();
    gameQUIT = applQUIT = quitEVENT = 0;
    if (!gameOVER) return;
    QuitLessonOnTop(programQuit);
    // The main screen under the game closes on it: the program ends.
    if (programQuit) QuitApplication();
}

// The fireplace: lit from 12 it burns on by itself to 80 and opens the
// witch's cave; below 12 it cools by one every second tick.
void FireplaceHeat()
{
    SInt8& heat = levelEXTRA.fireHeat;
    if (heat == 0) return;
    if (heat < kFireBurns) {
        if (levelEXTRA.fireCool == 0) {
            heat = SInt8(heat - 1);
            levelEXTRA.fireCool = 1;
        } else {
            levelEXTRA.fireCool = UInt8(levelEXTRA.fireCool - 1);
        }
        return;
    }
    DoSmallFlames(&levelEXTRA.fireRect, 2);
    DoFireSmoke(&levelEXTRA.fireRect, 2);
    if (heat <= kFireOpens) {
        heat = SInt8(heat + 1);
        return;
    }
    PlaySound(&secretSND, NextChan(), 60);
    StopLoopChannel(loopCHAN[0]);
    DisposeSound(&fireplaceSND);
    const SInt32 cell = levelEXTRA.fireCell;
    SetUpdatePiece(4, cell, SInt16(-1), 8809);
    SetUpdatePiece(4, cell, SInt16(0), 9065);
    SetUpdatePiece(4, cell + 1, SInt16(-1), 0);
    SetUpdatePiece(4, cell + 1, SInt16(0), 0);
    SetUpdatePiece(4, cell + 2, SInt16(0), 0);
    heat = 0;
    heroFILE.witchCaveOpen = 1;
}

// A training lesson puts a drowned hero back at the start, climbing out of
// the water.
void TrainingPutBack()
{
    Hero& hero = HERO;
    const SInt16 startX = Centre(heroSTART.rect.left, heroSTART.rect.right);
    StartAction(hero, kClimbStep);
    const Rect before = hero.rect;
    if (const Frame* frame = hero.CurrentFrame())
        CenterRectToFrame(&hero.rect, startX, SInt16(viewRECT.bottom - 38), frame);
    const SInt16 dh = SInt16(Centre(hero.rect.left, hero.rect.right) - Centre(before.left, before.right));
    const SInt16 dv = SInt16(Centre(hero.rect.top, hero.rect.bottom) - Centre(before.top, before.bottom));
    for (UInt32 i = 0; i < SpriteClass::kNumParts && i < hero.parts.Size(); ++i) {
        SpritePart& part = hero.parts[i];
        if (!part.on) continue;
        part.rect.left = SInt16(part.rect.left + dh);
        part.rect.right = SInt16(part.rect.right + dh);
        part.rect.top = SInt16(part.rect.top + dv);
        part.rect.bottom = SInt16(part.rect.bottom + dv);
    }
    DoSplash(kSplashFrames, startX, Centre(hero.rect.top, hero.rect.bottom), 0, 3, 1, 0x10000);
    hero.Activate();
    hero.lookup = waterTABLE;
    hero.velH = hero.velV = 0;
    hero.facing = Centre(hero.rect.left, hero.rect.right) < Centre(viewRECT.left, viewRECT.right) ? 1 : -1;
    hero.flipH = hero.facing == -1 ? 1 : 0;
    hero.wallOffset = startX;
    hero.actionFlags[kActAutoClimb] = 1;
    helpSYST.delay = GameSecs(30.0f);
    HeroHealth(100);
}

}  // namespace

void DeathTimer()
{
    Hero& hero = HERO;
    UInt8& timer = hero.conditionFlags[kCondDeathTimer];
    if (timer == 0) return;
    if ((SInt8(hero.conditionFlags[kCondConveyorPush]) != 0 || hero.action == kRollOffStep) && !deathExtend) {
        timer = UInt8(GameSecs(5.0f));
        deathExtend = 1;
    }
    timer = UInt8(timer - 1);
    if (timer != 0) return;

    if (hero.action == kTeleportStep || hero.actionCode == kVanishedCode) {
        GoToLevel(kAnteRoom, 0, 0);
    } else if (helpSYST.active && hero.conditionFlags[kCondDrowned]) {
        TrainingPutBack();
    } else {
        HeroLoseLife();
        if (gameQUIT) {
            FadeOut_GH(1);
        } else if (gameOVER) {
            // No life was left: play goes on from the Ante Room, but a
            // lesson on top of a game ends (its screen closes).
            if (!LessonOnTopRunning()) {
                GoToLevel(kAnteRoom, 0, 0);
                gameOVER = 0;
            }
        } else {
            musicFade = 0;
            ResetLevel(1, 1);
            musicFade = 0;
            FlushToScreen_GH();
            FadeIn_GH();
            FlushToScreen_GH();
            ResetFPSTimer();
            AutoSwitchActions();
        }
    }
}

namespace {

// "Recording", a blinking bullet and the share of the demo buffer used.
void DrawRecordingBanner()
{
    recordBlink = recordBlink == 0 ? 10 : UInt8(recordBlink - 1);
    char text[64];
    std::snprintf(text, sizeof text, "Recording%s     %d%%", recordBlink > 4 ? " \xA5 " : "   ",
                  int(mainDEMO.PercentUsed()));
    if (!buildPMAP) return;
    PushPort();
    SetPort_PixMap(buildPMAP, nullptr);
    PushTextParams();
    mac::TextFont(monacoFONT);
    mac::TextSize(9);
    if (mainCLUT) mac::RGBForeColor(&(*mainCLUT)->ctTable[4].rgb);
    mac::MoveTo(16, 16);
    mac::DrawString(PStr(text));
    PopTextParams();
    const mac::RGBColor black = {0, 0, 0};
    mac::RGBForeColor(&black);
    DefaultTextParams();
    PopPort();
}

// Every second frame of a shake moves the view's picture by the shake offset.
void ShakeView()
{
    if (shakeCOUNT == 0 || shakeCOUNT % 2 != 0 || !buildPMAP) return;
    Rect src = viewRECT, dst = viewRECT;
    src.right = SInt16(src.right - shakeDIR.h);
    src.bottom = SInt16(src.bottom - shakeDIR.v);
    dst.left = SInt16(dst.left + shakeDIR.h);
    dst.top = SInt16(dst.top + shakeDIR.v);
    mac::CopyBits(*buildPMAP, *buildPMAP, &src, &dst, mac::srcCopy, nullptr);
}

}  // namespace

// ---- Pacing ----

SInt32 TickMilliseconds() { return 66 / (PREFS.enhancedFPS + 1); }
SInt32 FramePeriodMicroseconds() { return 66666 / (PREFS.enhancedFPS + 1); }

void BeginScreenFrame()
{
    curTimer = LocalMilliseconds();
    while (curTimer > prevTimer + TickMilliseconds()) {
        prevTimer += TickMilliseconds();
        timerLag += 1;
    }
}

void ScreenAnimationTick(void (*animate)())
{
    if (!(PREFS.enhancedFPS && !fpsInterpolate)) {
        if (!PREFS.enhancedFPS) fpsInterpolate = 0;
        animate();
    }
    fpsInterpolate = PREFS.enhancedFPS ? UInt8(!fpsInterpolate) : 0;
}

void FinishScreenFrame()
{
    grafxTimer = curTimer;
    if (nextTime != 0) mac::SleepUntilNanoseconds(nextTime);
    nextTime = mac::UpTime() + mac::UInt64(FramePeriodMicroseconds()) * 1000u;
    timerLag = 0;
}

void FadeScreenIn()
{
    if (Brightness_GL() < 255) {
        Brighter_GL(16);
        FlushToScreen();
        WaitTicks(1);
        return;
    }
    ResetFPSTimer();
    AdvanceScreenState();
}

bool PlayScreenMusic(const char* file, UInt8 loop)
{
    if (LoadMusicFile(&mainMUSIC, file) != 0) {
        StopMusic(&mainMUSIC);
        mainMUSIC.name[0] = 0;
        return false;
    }
    mainMUSIC.loop = loop;
    mainMUSIC.SetVolume(256);
    PlayMusic(&mainMUSIC, 1);
    return true;
}

void DrawScreenSky()
{
    const Rect screen = mainRECT;
    const Rect sky{0, 0, SInt16(screen.bottom - screen.top), SInt16(screen.right - screen.left)};
    if (scenePMAP)
        CopySprite(scenePMAP, buildPMAP, nullptr, &sky, &screen, &screen, 0, -1, nullptr, nullptr, 0, 0, 0, nullptr);
    DrawSunMoon();
}

void ResetFPSTimer()
{
    curTimer = prevTimer = LocalMilliseconds();
    timerLag = 0;
}

bool DemoActive(SInt16 state) { return state == Demo::kPlaying || state == Demo::kRecording; }

// ---- The screen ----

GameScreen::GameScreen()
{
    wantsSystemEvents = 1;
    SetName("GameScreen"_p);
}

void GameScreen::Initialize() {}

void GameScreen::OpenEffect() { AdvanceScreenState(); }
void GameScreen::CloseEffect() { AdvanceScreenState(); }

UInt8 CountFrame()
{
    MainScreen& m = mainSCREEN;
    if (m.frameLimit > 0 && m.frames >= m.frameLimit) return 1;  // the screen below a closed game
    ++m.frames;
    return m.frameLimit > 0 && m.frames >= m.frameLimit ? 1 : 0;
}

void GameScreen::Main()
{
    // The program's frame limit ends the game as it ends the main screen.
    if (CountFrame()) {
        CloseScreen();
        return;
    }
    // A lesson asked for from the handbook runs on top, between two frames.
    if (ServeLessonOnTop()) return;
    EventLoop();
    curTimer = LocalMilliseconds();
    while (curTimer > prevTimer + TickMilliseconds()) {
        prevTimer += TickMilliseconds();
        timerLag += 1;
    }

    if (!(PREFS.enhancedFPS && !fpsInterpolate && !gamePAUSE)) {
        if (!PREFS.enhancedFPS) fpsInterpolate = 0;
        AnimationLoop();
        GameLoop();
        // Catch up on the ticks that fell due, a few at most (without it they
        // are lost and the game slows down instead). A demo recorded or played
        // runs one step per frame: its stored answers follow the frames, so
        // the clock must not change how many steps a frame runs.
        if (PREFS.skipFrames && !DemoActive(mainDEMO.GetState())) {
            for (SInt32 extra = 0; timerLag >= 2 && extra < kMaxCatchUpSteps; ++extra) {
                AnimationLoop();
                GameLoop();
                timerLag -= 1;
            }
        }
    }

    GraphicsLoop();

    if (curTimer > fpsTimer + 500.0) {
        const double frame = curTimer - grafxTimer;
        if (frame > 0.0) currentFps = SInt32(1000.0 / frame);
        fpsTimer = curTimer;
        const int n = std::snprintf(reinterpret_cast<char*>(fpsSTR + 1), sizeof fpsSTR - 1, "%d fps", int(currentFps));
        fpsSTR[0] = UInt8(n);
    }
    grafxTimer = curTimer;

    // Each sleep ends one frame period after the previous one ended, however
    // long the frame's work took.
    if (nextTime != 0) mac::SleepUntilNanoseconds(nextTime);
    nextTime = mac::UpTime() + mac::UInt64(FramePeriodMicroseconds()) * 1000u;
    timerLag = 0;
}

void GameScreen::Events()
{
    SInt16 menu, item;
    if (MenuEvent(&menu, &item) || applQUIT) MainMenus();
}

void PlaceSheet(const unsigned char* name, mac::PixMapHandle pixMap, SInt16 h, SInt16 v)
{
    if (pixMap) PlacePicture_Point(mac::FourCC("PICT"), name, pixMap, h, v, nullptr, nullptr);
}

void PlaceGamePictures()
{
    // The sheets go in at their own size with their top-left at the
    // pixmap's: the enemies' and other stuff's sheets are as wide as their
    // pixmaps (the ripple margins included), so none is scaled.
    PushFile();
    SwitchFile(&grafxFILE);
    const SInt16 h = mainRECT.left, v = mainRECT.top;
    PlaceSheet("Hero Animations"_p, heroPMAP, h, v);
    PlaceSheet("Hero Animations 2"_p, heroPMAP2, 0, 0);
    PlaceSheet("Hero Animations 2 (overlay)"_p, overlayPMAP, 0, 0);
    PlaceSheet("Enemies"_p, enemyPMAP, h, v);
    PlaceSheet("Enemies (alpha)"_p, AlphaOf(enemyPMAP), h, v);
    PlaceSheet("Hero Shield"_p, shieldPMAP, 0, 0);
    PlaceSheet("Hero Shield (alpha)"_p, AlphaOf(shieldPMAP), 0, 0);
    // The holiday guards replace the usual ones only when their sheet is
    // there: it is an optional part of the graphics.
    if (halloweenMODE && mac::Get1NamedResource(mac::FourCC("PICT"), "Halloween 2"_p)) {
        const Frame& guard = guardwalkFRAME[0];
        PlaceSheet("Halloween 2"_p, enemyPMAP, SInt16(guard.frameRect.left + 4), guard.frameRect.top);
    }
    PlaceSheet("Special Stuff"_p, specPMAP, h, v);
    PlaceSheet("Special Stuff (alpha)"_p, AlphaOf(specPMAP), h, v);
    PlaceSheet("Other Stuff"_p, otherPMAP, h, v);
    PlaceSheet("Other Stuff (alpha)"_p, AlphaOf(otherPMAP), h, v);
    PlaceSheet("Chopper Pack"_p, chopperPMAP, 0, 0);
    PlaceSheet("Chopper Pack (overlay)"_p, chopOverlayPMAP, 0, 0);
    PlaceSheet("Torches"_p, torchPMAP, 0, 0);
    PlaceSheet("Torches (alpha)"_p, AlphaOf(torchPMAP), 0, 0);
    PopFile();

    // The flying machine in the hero's colours, its overlay laid on top.
    if (chopperPMAP && chopOverlayPMAP && heroFILE.colorTable) {
        const Rect r = chopdieFRAME[0].frameRect;
        CopySpriteRGB(chopperPMAP, chopperPMAP, nullptr, &r, &r, nullptr, 1, -1, heroFILE.colorTable, nullptr, 0, 0,
                      0, nullptr, nullptr, nullptr);
        mac::CopyBits(*chopOverlayPMAP, *chopperPMAP, &r, &r, mac::transparent, nullptr);
    }
    BuildStatusBar();

    PushFile();
    SwitchFile(&gh3LevelsFILE);
    PlaceSheet("\xA5 Piece Masks"_p, masksPMAP, h, v);
    PopFile();
    if (scenePMAP) SetPixMapPictName(scenePMAP, ""_p);
}

void GameScreen::Open()
{
    if (LessonOnTopQuitting()) return;  // the game under a lesson closes at once
    DisableAllEvents();
    if (cursorVIS) {
        mac::HideCursor();
        cursorVIS = 0;
    }
    FadeOut_GH(1);
    if (buildPMAP) {
        PushPort();
        SetPort_PixMap(buildPMAP, nullptr);
        mac::PaintRect(&mainRECT);
        PopPort();
    }
    FlushToScreen_GH();

    recordBlink = 0;
    fpsInterpolate = 0;
    ClearSprites(0);
    freeCHOP.active = freeCHOP.shown = 0;

    gamePLAY = 1;
    gameOVER = gamePAUSE = gameQUIT = gameSAVE = 0;
    allORBS = 0;
    mainLEVEL.name[0] = 0;
    secretDelay = 0;
    morvaskDEFEAT = 0;
    storyTextSIZE = 0;
    endGameTIME = 0;
    perrinEndSTAGE = aldousEndSTAGE = endGameSTAGE = 0;
    storyTextNUM = 0;
    storyMODE = 0;
    letterboxOn = 0;
    storyTextPAUSE = 0;
    storyTextDELAY = 0;
    armorChase = 0;
    whiteFade = 0;

    StopLoopChannel(loopCHAN[0]);
    loopSND[0] = nullptr;
    QuietAllChans();
    mac::CGrafPtr port = nullptr;
    mac::GDHandle device = nullptr;
    mac::GetGWorld(&port, &device);
    if (port) mac::PaintRect(&mainRECT);
    if (APPL.forePMap && *APPL.forePMap) {
        PushPort();
        SetPort_PixMap(*APPL.forePMap, nullptr);
        mac::EraseRect(&mainRECT);
        PopPort();
    }
    for (MixerChannel* voice : sndCHAN) SetChanVolume(voice, 255, 255);
    SetChanVolume(heroCHAN, 255, 255);

    heroSTART.Reset();
    HERO.Reset();
    if (DemoActive(mainDEMO.GetState())) SetupDemo();
    heroFILE.info.Reset();
    levelEXTRA.Init();
    FPLACE.Init();
    CHOP.Reset();
    statusBAR.Reset();

    HERO.lookup = heroSTART.lookup = heroFILE.colorTable;
    if (heroFILE.colorTable) {
        NewLookupTable(&poisonTABLE);
        if (poisonTABLE) {
            const mac::Size n = std::min(mac::GetPtrSize(poisonTABLE), mac::GetPtrSize(heroFILE.colorTable));
            std::memcpy(poisonTABLE, heroFILE.colorTable, size_t(n));
            AdjustLookupHue(reinterpret_cast<UInt16*>(poisonTABLE), 28, 13613);
        }
    }

    InitCamera();

    heroSTART.facing = 1;
    heroSTART.flipH = 0;
    heroSTART.velH = heroSTART.velV = 0;
    HERO.on = 0;
    heroFILE.info.exitToLevel = 0;
    heroFILE.info.exitDirection = 255;
    heroFILE.info.currentLives = heroFILE.MaxLives();

    PlaceGamePictures();

    if (EnterLessonOnTopRoom()) {
        // A lesson's room, or the room the game under it left.
    } else if (testRunMODE) {
        GoToLevel(testRunLevelNAME, 0, 1);
    } else if (DemoActive(mainDEMO.GetState())) {
        GoToLevel(demoINFO.levelName, 0, 0);
    } else {
        GoToLevel(gotoLevelNAME, 0, 0);
    }

    DemoMouse(&theMOUSE);
    oldMOUSE = theMOUSE;
    mac::FlushEvents(62, 0);
    FlushInputs();
    FlushTaskKeys();
    timeINFO.tickStamp = mac::TickCount();
    NormBright_GL();
}

void GameScreen::Close()
{
    ClearSprites(0);
    mainLEVEL.sky.dayCycle = 1;
    mainLEVEL.sky.horizon = 440;
    CalcSkyColors();
    UpdateSkyColors(1);
    HERO.conditionFlags[kCondPoisonKind] = 0;
    HERO.conditionFlags[kCondStarsFlip] = 0;
    HERO.actionFlags[kActStunned] = 0;
    HERO.conditionFlags[kCondFlyingMachine] = 0;
    HERO.tint.Reset();
    ResetHeroColors();
    // The labyrinth's memory goes with it (Dispose comes after the flag is
    // cleared here).
    if (inLABY) ExitLabyrinth();
    inMAZE = inLABY = 0;
    mazeSliceCHANGE = 0;
    DisposeMorvask();
    CloseLessonOnTop();
}

void GameScreen::Dispose()
{
    FadeOut_GH(1);
    if (!morvaskDEFEAT) {
        // The ending keeps its loops playing.
        for (int i = 0; i < 2; ++i) {
            StopLoopChannel(loopCHAN[i]);
            loopSND[i] = nullptr;
        }
    }
    StopLoopChannel(heroLoopCHAN);
    DisposeMusic(&mainMUSIC);
    DisposeMusic(&altMUSIC);
    gamePLAY = 0;
    levelNUM = 0;
    mainLEVEL.Dispose();
    // The room's stoppers are made with it and otherwise freed only when the
    // next room is built: they go with the game.
    ClearStoppers();
    soundECHO = 0;
    mac::FlushEvents(62, 0);
}

// ---- The loops ----

void EventLoop()
{
    const SInt16 state = mainDEMO.GetState();
    if (state == Demo::kPlaying) {
        // Any input interrupts a playback; the rest of the frame no longer
        // moves the hero. Stopped first, so that the player's preferences
        // come back as at any other end of it.
        if (ClickEvent(nullptr, nullptr) || AnySprocketInput(0) || applQUIT || gameOVER || KeyEvent(-1, -1) ||
            AnyKey()) {
            mainDEMO.Stop();
            mainDEMO.Reset();
            gameOVER = 1;
            inputsLOCK = 1;
        }
    }
    if (!DemoActive(state)) {
        if (DemoKey(kEscapeKeyNumber) || KeyEvent(kQKeyCode, mac::cmdKey) || KeyEvent(kEscapeKeyCode, -1) ||
            quitEVENT || applQUIT || heroINPUT.escape) {
            gameQUIT = 1;
        }
    }
}

void AnimationLoop()
{
    if (mainDEMO.GetState() != Demo::kPlaying && gameQUIT && !gameOVER) HandleQuit();

    if (!gamePAUSE) {
        STEP(DoSideExit());
        STEP(SetSpriteOldRects());
        STEP(AnimateEnemies());
        STEP(AnimateHero());
        STEP(AnimateAldous());
        STEP(AnimateDoor());
        STEP(AnimateSwitches());
        STEP(AnimateRocks());
        STEP(AnimateLifts());
        if (mainDEMO.GetState() == Demo::kStopped && !storyMODE) {
            // Played out, or the recording is full.
            mainDEMO.Reset();
            gameOVER = 1;
        }
        for (UInt8& blink : statusBAR.blink)
            if (blink) blink = UInt8(blink - 1);
        AnimateStatusSprites();
    }

    if (LessonOnTopOver()) gameOVER = 1;
    if (gameOVER) {
        if (morvaskDEFEAT)
            OpenScreen(&endSCREEN, true);
        else
            CloseScreen();
    }
}

void GameLoop()
{
    if (DemoKey(kEscapeKeyNumber)) gameQUIT = 1;
    STEP(UpdateSystemActivity(1));
    if (helpSYST.active) STEP(TrainingProcess());
    STEP(HandleInputs());
    if (gamePAUSE) return;

    MoveVirtualMouse();
    FireplaceHeat();
    STEP(ActivateViewSprites(0));
    STEP(HealthCountdown());
    STEP(RefillLives());
    STEP(DayNightProcess());
    DeathTimer();

    STEP(HeroActions());
    STEP(CheckGenerators());
    STEP(MoveBricks());
    STEP(MoveRopes());
    STEP(MoveHero());
    STEP(MoveWeapons());
    STEP(MoveRocks());
    STEP(MoveEnemies());
    STEP(MoveTraps());
    STEP(MoveLifts());
    STEP(BounceLifts());
    STEP(CheckSpriteWarpExits());
    STEP(SetHeroReal());
    STEP(HeroCheckHits());
    STEP(AnimateLevelPieces());
    STEP(AnimateStoryText());
}

void GraphicsLoop()
{
    if (gamePAUSE) return;
    if (shakeCOUNT) shakeCOUNT = UInt8(shakeCOUNT - 1);

    // The camera steps 30 times a second in both modes.
    const int cameraSteps = PREFS.enhancedFPS ? 1 : 2;
    for (int i = 0; i < cameraSteps; ++i) {
        STEP(CheckHeroScroll(0));
        STEP(UpdateScrollView(0));
    }
    if (frameSHOWN) {
        STEP(DrawGameView());
        if (mainDEMO.GetState() == Demo::kRecording) DrawRecordingBanner();
        ShakeView();
        STEP(FlushToScreen_GH());
    } else {
        // Nothing is drawn nor presented; the drawers' writes to state the
        // logic reads are made as in a drawn frame.
        STEP(GameViewState());
    }
    if (PREFS.enhancedFPS) fpsInterpolate = !fpsInterpolate;
}
