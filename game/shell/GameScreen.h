// The game screen and its frame driver. Play of every kind (a game, a demo
// played or recorded, a training lesson, the level editor's test run) runs on
// this screen. Its Main is one displayed frame: check for quitting, run the
// fixed-step logic as often as the clock asks (an animation tick then a logic
// tick per step), draw one frame and sleep until the next frame is due.
// Nothing in the game runs on a timer of its own: every subsystem is driven
// from AnimationLoop, GameLoop and GraphicsLoop, in fixed orders.
//
// Pacing: a logic tick is 66 ms, 33 ms with "Enhanced FPS" (which then runs
// the logic on every second frame only, so the game keeps its speed while
// frames come twice as often). Without "Skip Frames" a late frame runs one
// step and drops the ticks it missed; with it, it runs one step per tick due,
// up to five (its own and four to catch up), and drops the rest. While a demo
// is recorded or played every frame runs exactly one step, whatever the
// preference: the recorded answers follow the frames.
// Each frame's sleep ends one frame period (66.666 ms, or 33.333 ms) after
// the previous one ended. The clock is read through the engine's clock
// (LocalMilliseconds) and the sleep goes through the platform clock, so tests
// drive it all with a mac::ManualClock.
#pragma once

#include "engine/app/Screens.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// Whether a demo state is recording or playing: every frame then runs one
// logic step, and the pause is refused.
bool DemoActive(SInt16 state);

class GameScreen : public Screen {
public:
    // Wants system events; named "GameScreen".
    GameScreen();

    void Initialize() override;
    // A new game, demo, lesson or test run: everything it uses is reset.
    void Open() override;
    void OpenEffect() override;
    // One frame.
    void Main() override;
    void CloseEffect() override;
    void Close() override;
    void Dispose() override;
    // A chosen menu item or the application's quit request.
    void Events() override;
};

extern GameScreen gameSCREEN;

// Places the game's sprite sheets into their pixmaps from the graphics file
// (hero, enemies, shield, the special and other stuff, the flying machine
// recoloured with the hero's colours), builds the status bar, places the
// piece masks from the levels file and makes the next room reload its
// backdrop. Every game starts with it; the main screen too (its widgets draw
// from these sheets).
void PlaceGamePictures();
// A picture of the current resource file placed with its top-left at (h, v)
// of a pixmap; nothing without the pixmap.
void PlaceSheet(const unsigned char* name, mac::PixMapHandle pixMap, SInt16 h, SInt16 v);

// ---- The frame driver's clock (milliseconds of LocalMilliseconds) ----

extern double curTimer;       // the clock at the start of the current frame
extern double prevTimer;      // the last logic tick counted, in whole tick steps
extern SInt32 timerLag;       // ticks fallen due since the last count
extern UInt8 fpsInterpolate;  // "Enhanced FPS": set on the frames that run the logic
extern double fpsTimer;       // when the frame-rate text was last refreshed
extern double grafxTimer;     // curTimer of the previous frame
extern SInt32 currentFps;     // the measured frame rate
extern Str255 fpsSTR;         // its text, "<n> fps"
// When the current frame's sleep ends (uptime nanoseconds); 0 until the first
// frame has run, so the first frame does not sleep.
extern mac::AbsoluteTime nextTime;

// ---- Game state flags ----

extern UInt8 gamePLAY;       // a game runs
extern UInt8 gameOVER;       // the game ends at the end of this animation tick
extern UInt8 gamePAUSE;
extern UInt8 gameQUIT;       // the player asked to quit
extern UInt8 gameSAVE;       // progress changed since the last save
extern UInt8 inputsLOCK;     // player input ignored
extern UInt8 confirmQuit;    // the quit box is showing
extern UInt8 morvaskDEFEAT;  // the villain is defeated
extern UInt8 storyMODE;
extern UInt8 recordBlink;    // the recording banner's blink counter, 0..10
extern UInt8 shakeCOUNT;     // screen shake frames left
extern Point shakeDIR;       // the shake offset
extern UInt8 deathExtend;    // the death timer was extended once for this death

// 1 (the default): every frame is drawn and presented. 0: frames are run but
// not shown (a replay checked or run ahead unseen). GraphicsLoop then still
// does all a frame does that the logic depends on (the shake count, the
// camera steps, the "Enhanced FPS" toggle and the drawers' writes to state
// the logic reads, through GameViewState) and draws and presents nothing, so
// the logic runs the same whether or not its frames are shown.
extern UInt8 frameSHOWN;

// The program's frame limit (--frames): one count over the frames of every
// screen (the main screen's and the game screen's alike), kept in mainSCREEN
// (frames, frameLimit). Counts the current frame; 1 once the count has
// reached a limit above 0, when the screen closes.
UInt8 CountFrame();

// The tick length in milliseconds and the frame period in microseconds for
// the current "Enhanced FPS" preference.
SInt32 TickMilliseconds();
SInt32 FramePeriodMicroseconds();

// Restarts the frame clock after a pause of play: no catch-up follows. The
// stored wake-up time stays.
void ResetFPSTimer();

// The pacing of a screen that runs outside play (the main and end screens),
// one animation tick a frame: BeginScreenFrame counts the logic ticks fallen
// due at the frame's start; ScreenAnimationTick runs `animate`, every other
// frame under "Enhanced FPS" (the frames between are drawn half a step
// back); FinishScreenFrame waits out the frame's period.
void BeginScreenFrame();
void ScreenAnimationTick(void (*animate)());
void FinishScreenFrame();
// A screen's opening effect outside play: while the picture is dimmer than
// full brightness, one step brighter, presented; then the frame clock starts
// afresh and the screen runs.
void FadeScreenIn();
// Plays the track `file` of the music folder on mainMUSIC at full volume,
// looping or once, for a screen outside play; a track that cannot be loaded
// leaves the music stopped and nameless. Whether it was loaded.
bool PlayScreenMusic(const char* file, UInt8 loop);
// A screen's sky outside play: the clock's blended sky over the whole game
// rect, then the sun, the moon and the stars.
void DrawScreenSky();

// The virtual mouse follows the recorded mouse movement and the aim inputs,
// kept inside the game rect; once per logic tick, before the controls.
void MoveVirtualMouse();

// The hero's death countdown, once per logic tick: when it runs out he
// loses a life and the room restarts, or, taken by a teleport or vanished
// under a spell (action code 356), he goes to the Ante Room instead.
void DeathTimer();

// The parts of a frame; called only from GameScreen::Main.
void EventLoop();
void AnimationLoop();
void GameLoop();
void GraphicsLoop();

// When set, each step of the three loops is reported by name before it runs
// (for tests that check the order of the steps). The creature dispatchers
// report their own steps the same way, nested inside theirs.
extern void (*gameStepTRACE)(const char* step);

// Runs one step, reporting it first to gameStepTRACE.
template <typename F>
inline void TraceStep(const char* name, F&& step)
{
    if (gameStepTRACE) gameStepTRACE(name);
    step();
}
// A dispatcher's step, reported by its own text: STEP(MoveCrows()).
#define STEP(call) TraceStep(#call, [&] { call; })
