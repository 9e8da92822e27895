// The game view's fades, the pause screen, the game over and the per-tick
// health and lives checks.
#include "game/render/ScreenEffects.h"

#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/app/Menus.h"
#include "engine/app/OpenGL.h"
#include "engine/core/Appl.h"
#include "engine/core/Clocks.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/SpriteDrivers.h"
#include "engine/gfx/Sprites.h"
#include "engine/app/Events.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Creatures.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroStates.h"
#include "game/render/Drawers.h"
#include "game/render/GameFrame.h"
#include "game/render/GameView.h"
#include "game/render/HeroDraw.h"
#include "game/render/SheetPictures.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/InputHooks.h"
#include "game/shell/Startup.h"
#include "platform/AppleEvents.h"
#include "platform/Events.h"
#include "platform/Fonts.h"
#include "platform/QuickDraw.h"
#include "platform/Regions.h"

Rect pausedPICT = kPausedPict;
UInt8 soundEcho = 0;
void (*effectSoundTRACE)(const SndCommand2* sound, UInt8 note) = nullptr;
void (*heroSaveTRACE)() = nullptr;

namespace {

constexpr UInt8 kFadeStep = 16;
// The iris's diameter at full brightness: brightness x 804 / 256 is 800, the
// frame's diagonal, at 255.
constexpr SInt32 kIrisScale = 804;
constexpr SInt16 kScreenCentreH = 320, kScreenCentreV = 240;
// The pause banner sits this far right of and below the screen's centre.
constexpr SInt16 kBannerShift = 4;
// The game-over message: its font size and its colour entry of mainCLUT.
constexpr SInt16 kMessageSize = 24;
constexpr SInt16 kMessageColor = 104;
constexpr SInt16 kMessageBoxWidth = 240, kMessageBoxHeight = 48;
// Display ticks per step of the game over.
constexpr SInt16 kGameOverStepTicks = 3;
// mouseDown through autoKey: the input dropped when the pause ends.
constexpr UInt16 kMouseAndKeyEvents = 62;
// The low-health alarm sounds at and below this health.
constexpr SInt8 kAlarmHealth = 20;
// Ticks between two points of health lost: the timer is loaded with one less.
constexpr UInt8 kDrainTicks = 57, kPoisonDrainNovice = 10, kPoisonDrainOthers = 5;
constexpr UInt8 kPoisonedForGood = 2;

void PlayEffect(SndCommand2* sound, UInt8 note)
{
    if (effectSoundTRACE) effectSoundTRACE(sound, note);
    PlaySound(sound, NextChan(), note);
}

void Copy(mac::PixMapHandle from, mac::PixMapHandle to, const Rect& src, const Rect& dst, mac::RgnHandle mask)
{
    if (from && to) mac::CopyBits(*from, *to, &src, &dst, mac::srcCopy, mask);
}

// Both music tracks at the fader's brightness, while the fades drive them.
void MusicFollowsFader()
{
    if (!musicFade) return;
    SetMusicVolume(&mainMUSIC, Brightness_GL());
    SetMusicVolume(&altMUSIC, Brightness_GL());
}

// The start of a paced step: the period starts and the system gets its time.
void BeginStep()
{
    StartTicks();
    SystemIdle();
}

// The iris for a brightness: the d x d oval centred on the screen, with
// d = brightness x 804 / 256. Recorded in the current port.
void IrisRegion(mac::RgnHandle region, SInt16 brightness)
{
    const SInt16 d = SInt16(SInt32(brightness) * kIrisScale / 256);
    const SInt16 left = SInt16(kScreenCentreH - d / 2), top = SInt16(kScreenCentreV - d / 2);
    const Rect oval{top, left, SInt16(top + d), SInt16(left + d)};
    mac::OpenRgn();
    mac::FrameOval(&oval);
    mac::CloseRgn(region);
}

// The build pixmap becomes the current port (with its text settings) for
// the scope; nothing is switched without one.
class BuildPort {
public:
    BuildPort()
    {
        PushPort();
        if (buildPMAP) SetPort_PixMap(buildPMAP, nullptr);
        PushTextParams();
    }
    ~BuildPort()
    {
        PopTextParams();
        PopPort();
    }
    BuildPort(const BuildPort&) = delete;
    BuildPort& operator=(const BuildPort&) = delete;
};

void PaintBlack(const Rect* rect, mac::RgnHandle region)
{
    if (!buildPMAP) return;
    mac::RGBColor fore;
    mac::GetForeColor(&fore);
    const mac::RGBColor black{0, 0, 0};
    mac::RGBForeColor(&black);
    if (rect) mac::PaintRect(rect);
    if (region) mac::PaintRgn(region);
    mac::RGBForeColor(&fore);
}

// The status bar's clean picture from statusPMAP onto `to` at the bar.
void CopyStatusPicture(mac::PixMapHandle to)
{
    if (statusPMAP) Copy(statusPMAP, to, (*statusPMAP)->bounds, statusBAR.barRect, nullptr);
}

// The quit Apple event waits in the queue (it stays there for the screen's
// own event fetch).
bool QuitEventQueued()
{
    mac::EventRecord e{};
    if (!mac::EventAvail(mac::highLevelEventMask, &e)) return false;
    const UInt32 id = (UInt32(UInt16(e.where.v)) << 16) | UInt16(e.where.h);
    return e.message == mac::kCoreEventClass && id == mac::kAEQuitApplication;
}

bool QuitRequested()
{
    return applQUIT || quitEVENT || QuitEventQueued();
}

// ---- The game over's pieces

const unsigned char kGameOverText[] = "\x17Your quest has ended...";
static_assert(sizeof(kGameOverText) - 2 == 0x17, "the message's length byte");

// The message centred on mainRECT with its baseline at the middle height.
void DrawGameOverText()
{
    if (!buildPMAP) return;
    mac::TextFont(blackmoorFONT);
    mac::TextSize(kMessageSize);
    mac::TextFace(0);
    mac::MoveTo(SInt16(mainRECT.left + (mainRECT.right - mainRECT.left) / 2),
                SInt16(mainRECT.top + (mainRECT.bottom - mainRECT.top) / 2));
    DrawString2(kGameOverText, -32768, -32768, 1, -1, kMessageColor, 0, -1);
}

// The saved frame onto the build pixmap over `r`, tinted.
void TintedFrame(const Rect& r, const RGBAColor* tint)
{
    if (!savePMAP || !buildPMAP) return;
    CopySpriteRGB(savePMAP, buildPMAP, nullptr, &r, &r, &r, 0, -1, nullptr, tint, 0, 0, 0, nullptr, nullptr, nullptr);
}

// Two rats near the hero in the highest free pest slots, every pest switched
// off first. Three draws each: the facing, the frame, the offset.
void PlaceDeathRats()
{
    for (UInt32 p = 0; p < _PEST.Size(); ++p) _PEST[p].on = 0;
    const SInt16 heroH = SInt16(HERO.rect.left + (HERO.rect.right - HERO.rect.left) / 2);
    const SInt16 heroBottom = HERO.rect.bottom;
    for (int n = 0; n < 2; ++n) {
        if (!FindFreeSlot(_PEST, pestNum)) return;
        SpriteGH& rat = _PEST[UInt32(pestNum)];
        rat.Reset();
        const SInt8 facing = (SubRandom() & 1) ? -1 : 1;
        const SInt8 frame = SInt8(SubRandom() & 3);
        const SInt16 r = SInt16(SubRandom() & 255);
        StartAction(rat, ratwalkFRAME_ID);
        rat.frameIndex = frame;
        if (const Frame* f = rat.CurrentFrame()) {
            Rect placed = rat.rect;
            CenterRectToFrame(&placed, SInt16(heroH - r + 128), SInt16(heroBottom - 4), f);
            OffsetSprite(rat, SInt16(placed.left - rat.rect.left), SInt16(placed.top - rat.rect.top));
            rat.rect = placed;
        }
        rat.Activate();
        rat.facing = facing;
        rat.flipH = facing < 0 ? 1 : 0;
        rat.velH = 2 * facing;
    }
}

// The hero's rect at the size of the frame he shows, on the same horizontal
// centre and bottom, and his draw rect from it.
void FitHeroToFrame()
{
    if (const Frame* f = HERO.CurrentFrame()) {
        const SInt16 centre = SInt16(HERO.rect.left + (HERO.rect.right - HERO.rect.left) / 2);
        const SInt16 bottom = HERO.rect.bottom;
        Rect fitted;
        CenterRectToFrame(&fitted, centre, bottom, f);
        mac::OffsetRect(&fitted, 0, SInt16(bottom - fitted.bottom));
        HERO.rect = fitted;
    }
    HERO.SetDrawRect();
}

}  // namespace

// ---------------------------------------------------------------------------
// Plain fades

void FadeIn_GH()
{
    while (Brightness_GL() < 255) {
        BeginStep();
        Brighter_GL(kFadeStep);
        MusicFollowsFader();
        FlushToScreen_GH();
        WaitTicks(1);
    }
    musicFade = 1;
}

void FadeOut_GH(UInt8 stopMusic)
{
    if (cursorVIS) {
        mac::HideCursor();
        cursorVIS = 0;
    }
    while (Brightness_GL() > 0) {
        BeginStep();
        Darker_GL(kFadeStep);
        MusicFollowsFader();
        FlushToScreen_GH();
        WaitTicks(1);
    }
    if (musicFade && stopMusic) {
        StopMusic(&mainMUSIC);
        StopMusic(&altMUSIC);
    }
    musicFade = 1;
}

// ---------------------------------------------------------------------------
// Iris fades

void ZoomFadeIn()
{
    mac::OwnedRgn iris(mac::NewRgn());
    {
        BuildPort port;
        Copy(backPMAP, buildPMAP, statusBAR.barRect, statusBAR.barRect, nullptr);
        DrawStatusBar();
        Copy(buildPMAP, backPMAP, mainRECT, mainRECT, nullptr);
        PaintBlack(&mainRECT, nullptr);
    }
    MinBright_GL();
    FlushToScreen_GH();

    while (Brightness_GL() <= 254) {
        BeginStep();
        Brighter_GL(kFadeStep);
        {
            BuildPort port;
            IrisRegion(iris.get(), Brightness_GL());
            Copy(backPMAP, buildPMAP, mainRECT, mainRECT, iris.get());
        }
        DrawLetterbox(false);
        FlushToScreen_GH();
        WaitTicks(1);
    }

    CopyStatusPicture(backPMAP);
}

void ZoomFadeOut()
{
    mac::OwnedRgn view(mac::NewRgn()), iris(mac::NewRgn()), outside(mac::NewRgn());
    if (!gameOVER) {
        BuildPort port;
        CopyStatusPicture(buildPMAP);
        DrawStatusBar();
    }
    mac::RectRgn(view.get(), &mainRECT);
    while (Brightness_GL() != 0) {
        BeginStep();
        DrawLetterbox(false);
        Darker_GL(kFadeStep);
        {
            BuildPort port;
            IrisRegion(iris.get(), Brightness_GL());
            mac::DiffRgn(view.get(), iris.get(), outside.get());
            PaintBlack(nullptr, outside.get());
        }
        FlushToScreen_GH();
        WaitTicks(1);
    }
}

// ---------------------------------------------------------------------------
// Pause

void DrawGamePaused()
{
    const SInt16 w = SInt16(pausedPICT.right - pausedPICT.left), h = SInt16(pausedPICT.bottom - pausedPICT.top);
    Rect banner{SInt16(kScreenCentreV - h / 2), SInt16(kScreenCentreH - w / 2), 0, 0};
    banner.bottom = SInt16(banner.top + h);
    banner.right = SInt16(banner.left + w);
    mac::OffsetRect(&banner, kBannerShift, kBannerShift);
    if (otherPMAP && buildPMAP && w > 0 && h > 0)
        CopySpriteRGB(otherPMAP, buildPMAP, nullptr, &pausedPICT, &banner, &banner, 0, -1, nullptr, nullptr, 0, 0, 0,
                      nullptr, GetPixMapAlpha(otherPMAP), nullptr);
    FlushToScreen_GH();
}

void RefreshPauseScreen()
{
    DrawGameView();
    DrawGamePaused();
    FlushToScreen_GH();
}

void PauseGame()
{
    MixerChannel* const loops[3] = {loopCHAN[0], loopCHAN[1], heroLoopCHAN};
    if (!gamePAUSE) {
        soundEcho = soundECHO;
        soundECHO = 0;
        for (MixerChannel* c : loops) PauseChannel(c, 1);
        PlayEffect(&pauseSND, 60);
        gamePAUSE = 1;
        RefreshPauseScreen();
        PauseMusic(&mainMUSIC);
        PauseMusic(&altMUSIC);
        EnableAllEvents();
        // The cursor shows for the menus, however deep play and the fade
        // before it hid it; the platform has no way to hide it until the
        // mouse moves.
        mac::ShowCursorFully();
        cursorVIS = 1;
        return;
    }

    GlobalizeMenuBar();
    if (MenuBarOverlaps(&gMenuBarRECT, &mainRECT) || IsFullScreen()) HV_HideMenuBar();
    if (soundEcho) soundECHO = soundEcho;
    PlayEffect(&pauseSND, 60);
    if (cursorVIS) {
        mac::HideCursor();
        cursorVIS = 0;
    }
    for (MixerChannel* c : loops) PauseChannel(c, 0);
    DrawGameView();
    UnPauseMusic(&mainMUSIC);
    UnPauseMusic(&altMUSIC);
    gamePAUSE = 0;
    DisableAllEvents();
    mac::FlushEvents(kMouseAndKeyEvents, 0);
    FlushTaskKeys();
    FlushInputs();
}

// ---------------------------------------------------------------------------
// Game over

void GameOver()
{
    const bool stone = stoneTABLE && HERO.lookup == stoneTABLE;
    const bool poisoned = HERO.conditionFlags[kCondPoisonKind] == kPoisonedForGood;
    mainMUSIC.FadeOut(0.5f);
    inMAZE = inLABY = mazeSliceCHANGE = 0;
    heroFILE.Restore();
    if (stone)
        HERO.lookup = stoneTABLE;
    else if (poisoned)
        HERO.lookup = poisonTABLE;

    // A demo shows nothing more, and neither does a game whose window shows
    // no frames (nobody could see the sequence or end its wait).
    if (heroFILE.noSave || !FlushingEnabled()) {
        gameOVER = 1;
        return;
    }

    PlayEffect(&gameoverSND, 60);
    {
        BuildPort port;
        Copy(buildPMAP, savePMAP, mainRECT, mainRECT, nullptr);
        const SInt16 centreH = SInt16(mainRECT.left + (mainRECT.right - mainRECT.left) / 2);
        const SInt16 centreV = SInt16(mainRECT.top + (mainRECT.bottom - mainRECT.top) / 2);
        const Rect textRect{SInt16(centreV - kMessageBoxHeight / 2), SInt16(centreH - kMessageBoxWidth / 2),
                            SInt16(centreV + kMessageBoxHeight / 2), SInt16(centreH + kMessageBoxWidth / 2)};

        PlaceDeathRats();
        FitHeroToFrame();

        // The message fades in over the tinting frame.
        for (SInt16 i = 32; i >= 0; --i) {
            BeginStep();
            TintedFrame(mainRECT, TempRGBA(UInt16(i / 2 + 16), UInt16(i), 32, 32));
            DrawHero();
            DrawGameOverText();
            TintedFrame(textRect, TempRGBA(UInt16(i / 2 + 16), UInt16(i), 32, UInt16(i)));
            FlushToScreen_GH();
            WaitTicks(kGameOverStepTicks);
        }
        // The frame fades to black while the rats come in.
        for (SInt16 j = 32; j >= 0; --j) {
            BeginStep();
            MoveDeathRats();
            TintedFrame(mainRECT, TempRGBA(UInt16(j / 2), 0, UInt16(j), 32));
            DrawHero();
            DrawDeathRats(SInt8(32 - j));
            DrawGameOverText();
            FlushToScreen_GH();
            WaitTicks(kGameOverStepTicks);
        }
        // The rats walk on until the player answers, the program is asked to
        // quit (the request stays queued for the game screen) or a run limited
        // to a number of frames has shown them all (nobody answers a headless
        // run; the game screen then closes at its next frame). The answer is
        // input begun during this wait: a key or button still held from play
        // (the player pressing on as the hero fell) is let go first, else the
        // fades would end straight in the next room and the sequence would
        // never be seen standing.
        bool heldOver = true;
        for (;;) {
            const bool input = AnyInput() != 0;
            if (!input) heldOver = false;
            if ((input && !heldOver) || QuitRequested() || CountFrame()) break;
            BeginStep();
            HandleInputs();
            MoveDeathRats();
            PaintBlack(&mainRECT, nullptr);
            DrawHero();
            DrawDeathRats(31);
            DrawGameOverText();
            FlushToScreen_GH();
            WaitTicks(kGameOverStepTicks);
        }
    }
    gameOVER = 1;
}

// ---------------------------------------------------------------------------
// Health and lives

void HealthCountdown()
{
    if (storyMODE) return;
    const bool shield = HeroUsingShield() != 0;
    if (!HERO.alive && !shield) return;
    if (HERO.conditionFlags[kCondDeathTimer]) return;

    UInt8& drain = HERO.conditionFlags[kCondHealthTimer];
    if (drain) {
        --drain;
    } else {
        const SInt8 before = HERO.health;
        HeroHealth(-1);
        if (before > 0 && HERO.health == 0) {
            if (shield) HERO.alive = 1;
            HeroKill(HERO.facing);
        }
        if (HERO.conditionFlags[kCondPoisonKind] == kPoisonedForGood)
            drain = heroFILE.SkillLevel() == 0 ? kPoisonDrainNovice : kPoisonDrainOthers;
        else
            drain = kDrainTicks;
    }

    if (HERO.health <= kAlarmHealth) {
        UInt8& alarm = HERO.conditionFlags[kCondAlarmTimer];
        if (alarm) {
            --alarm;
        } else {
            if (HERO.health != 0) PlayEffect(&healthSND, 60);
            alarm = UInt8(HERO.health);
        }
    }
}

void RefillLives()
{
    StatusBar& bar = statusBAR;
    if (bar.refillFlag) {
        if (bar.refillDelay) {
            --bar.refillDelay;
            DisplayLives(0);
        } else if (heroFILE.info.currentLives < heroFILE.MaxLives()) {
            const UInt8 note = UInt8(60 + heroFILE.info.currentLives);
            if (effectSoundTRACE) effectSoundTRACE(&toneSND, note);
            PlaySound_GH3(&toneSND, NextChan(), &bar.livesRect, 256, note, 0, 0);
            heroFILE.info.currentLives = SInt8(heroFILE.info.currentLives + 1);
            DisplayLives(1);
            bar.refillDelay = 1;
        } else {
            bar.refillFlag = 0;
            DisplayLives(0);
            CheckLives();
        }
    }

    if (bar.statsTimer == 0 && bar.refillFlag == 0 && (IsLevel(129) || IsLevel(160) || IsLevel(172)) && gameSAVE) {
        SaveHeroReported(heroFILE);
        if (heroSaveTRACE) heroSaveTRACE();
        gameSAVE = 0;
    }
}
