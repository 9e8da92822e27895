// The game view's full-screen effects and the two per-tick checks on the
// hero's health and lives: the plain fades (the OpenGL fader, the music
// following it), the iris fades of a room change, the pause screen and its
// toggle, the game-over sequence, the steady health drain with its low-health
// alarm, and the refill of lives with the auto-save of the save rooms.
//
// The fades and the game over are blocking loops paced in display ticks
// (StartTicks, WaitTicks); each step is presented through FlushToScreen_GH
// and gives the system its time (SystemIdle), so the window keeps answering
// and a quit request is queued while they run.
#pragma once

#include "platform/MacTypes.h"

struct SndCommand2;

// The plain fades: the fader's brightness in steps of 16 a display tick
// (16 steps from one end to the other), each step presented. While musicFade
// is set both music tracks follow the brightness; every fade sets musicFade
// back to 1 when it ends. FadeOut_GH hides the cursor first and, with
// stopMusic and musicFade both set, stops both tracks at the end. A fade
// already at its end presents nothing and waits for nothing.
void FadeIn_GH();
void FadeOut_GH(UInt8 stopMusic);

// The iris fades of a room change. ZoomFadeIn opens on the frame already
// drawn in buildPMAP (its status bar redrawn first): from black, an oval
// centred on (320, 240) whose diameter is brightness x 804 / 256 shows the
// frame while the fader brightens, 16 steps to the full frame. ZoomFadeOut
// closes the view the other way: the area outside the oval is painted black
// while the fader darkens (the status bar is put back first unless the game
// is over).
void ZoomFadeIn();
void ZoomFadeOut();

// The "Game Paused" banner (pausedPICT of otherPMAP) drawn 4 pixels right and
// down of the centre of the screen, then presented.
void DrawGamePaused();
// The game view drawn again with the banner over it (also after a dialog
// shown during the pause).
void RefreshPauseScreen();
// Toggles the pause (gamePAUSE). Pausing keeps the echo switch in soundEcho
// and switches it off, pauses the two loop voices and the hero's loop voice,
// plays the pause sound, shows the pause screen, pauses both music tracks,
// gives the system its events and shows the cursor. Going on hides the menu
// bar where it would cover the game, gives the echo back, plays the pause
// sound, hides the cursor, resumes the three voices, redraws the view,
// resumes the music, takes the events back and drops the mouse, key and
// controller input that came meanwhile.
void PauseGame();

// The banner's rect on otherPMAP; empty (nothing drawn) until the sheet
// carries it.
extern Rect pausedPICT;
// The echo switch as it was when the game was paused.
extern UInt8 soundEcho;

// No life was left. The profile goes back to its last save (a stone or
// poisoned hero keeps his look), the main music fades, the maze flags are
// cleared. Then, unless a demo records or plays (the profile's noSave) or the
// game window shows no frames, "Your quest has ended..." fades in over the
// frame with two walking rats (33 steps of 3 display ticks), the frame fades
// to black (33 more) and the rats walk on until a key or button is pressed
// during that wait (one still held from play is let go first) or the program
// is asked to quit.
// gameOVER is set at the end either way.
void GameOver();

// Once per logic tick, in this order. HealthCountdown: outside story mode,
// while the hero lives (or holds the shield) and his death has not started,
// he loses a point of health every 58 ticks, poisoned for good every 11 on
// the Novice skill and every 6 on the others (the drain that empties his
// health kills him); at 20 or less the alarm sounds, again after as many
// ticks as he has health. RefillLives: the save rooms' refill adds a life
// every second tick with a rising tone (note 60 + lives) and a blinking
// count, then checks the maximum; once the stats timer and the refill are
// done, a save room saves the profile when the game has progress to save.
void HealthCountdown();
void RefillLives();

// For tests: told each sound the effects above ask for (with its note),
// whether or not it is loaded, and each auto-save of the profile.
extern void (*effectSoundTRACE)(const SndCommand2* sound, UInt8 note);
extern void (*heroSaveTRACE)();
