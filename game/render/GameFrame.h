// One frame of play: the sprites' draw rects with the half-step of "Enhanced
// FPS", the back-to-front drawing order of DrawGameView (declared in
// GameView.h with FlushToScreen_GH and SetupGameView), the black-and-white
// dither of the presentation, the frame-rate text, the presentation switch
// and the two screen-shake operations.
//
// Interpolation: on a frame that runs the logic (fpsInterpolate set) every
// sprite that is on is drawn moved back by half the move it just made
// (its move deltas, halved toward zero), and the deltas are cleared; on the
// next frame, which runs no logic, it is drawn at its full position. Without
// "Enhanced FPS" fpsInterpolate stays 0: nothing is shifted and the deltas
// are left alone.
#pragma once

#include "game/render/SpriteDraw.h"
#include "platform/MacTypes.h"

namespace mac {
struct PixMap;
}

// The dither compares a pixel's channel sum with three times this (2).
extern SInt16 ditherThreshold;

// Drawers and the state the logic reads. A drawer may write state the logic
// reads (the hero's drawing drops his lookup fade and clears his dizzy-stars
// flag, SetSpriteDrawRects_GH clears the move deltas): such writes must not
// depend on whether the frame is shown, or a replay run unseen would leave
// its recording. So a frame not shown (frameSHOWN clear, GameScreen.h) runs
// GameViewState in place of DrawGameView: the same drawers, in the same
// order and passes, with drawPAINT clear. A drawer that writes such state
// makes every write as usual while drawPAINT is clear and paints nothing
// (its pictures are skipped, not its code), and joins GameViewState.


// A frame not shown: the writes DrawGameView makes to state the logic reads,
// with nothing drawn. The draw rects and the interpolation's half step
// (SetSpriteDrawRects_GH), then the hero's drawing with drawPAINT clear: in
// the shadow pass when DrawShadows would draw it ("Sprite Shadows" on and not
// a space room), then in the normal pass. The lookup fade thus drops as often
// as in a drawn frame. Then, in the frame's order, the other drawers that
// write state (items, the wizard, the door, the creatures, the treasure, the
// gargoyle, the extras, the eyes, the front weapons with the bar's icons,
// the lights, the sparks, and the letterbox, whose white flash fades a step
// a frame: the villain's explosions shrink by it).
void GameViewState();

// Every sprite that is on gets its draw rect from its room rect; while
// interpolating, every sprite that is on (and its parts that are on, the
// sprite it carries or that flies with it, and the hero's weapon when he
// stands on no lift) is moved back by half its move deltas, which are then
// cleared. The hero's deltas follow his step first: hanging on a rope (180)
// moves him only sideways, entering a door (195) only up or down, climbing
// a rope (178) only up or down from the change of his rect's centre, hanging
// from a bar (217) by that change; standing dizzy (166), with the morning
// star (-130) or swinging it (193) with no conveyor under him, he moves with
// the lift he stands on (its speed) or not at all.
void SetSpriteDrawRects_GH();

// Turns `rect` of a 16-bit pixmap into black and white in place: each pixel
// becomes the sum of its three channels (0..93), then row by row white
// (0x7FFF) when that sum is above 3 x threshold, else black, an eighth of
// the difference going to each of six neighbours taken by address (the next
// two of the row, three of the next row, one two rows down) that lie before
// the end of the rect's last row. The rect is cut to the pixmap; nothing for
// a null pixmap or another depth.
void DitherRect(mac::PixMap** pixmap, const Rect* rect, SInt16 threshold);

// The frame-rate text at (6, 4) of the build pixmap, when "Show FPS" is on
// and the game is not paused.
void DrawFPS();

// The presentation switch: FlushToScreen_GH presents only while the game
// window is locked. Both switches do nothing when already in that state.
void EnableFlushing();
void DisableFlushing();
bool FlushingEnabled();

// Screen shake by the frame's own means (the frame driver shakes by itself
// and calls neither). BackToBuild: while shaking, backPMAP is copied into
// the view, its right and bottom edges moved by the shake offset on even
// counts. BuildToScreen: counts the shake down; when it ends with the hero
// dead, his death is finished.
void BackToBuild();
void BuildToScreen();
