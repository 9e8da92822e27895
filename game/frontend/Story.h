// Story mode: the letterbox over the game view, the typed story text and the
// white flash.
#pragma once

#include "platform/MacTypes.h"

// Story mode on or off: sets storyMODE, under which the player's input is
// ignored, and letterboxOn, which shows the letterbox and its story text.
// Turning it on puts the stories into storyTEXT (GameGlobals.h) when it is
// still empty, and before the first character gives the reader a moment
// (storyTextDELAY).
void StoryMode(UInt8 on);
// The story shown (0 the throne room's opening, 1 its closing, 2-5 the
// ending's, Ending.h), the number
// of its characters typed so far, the logic ticks before the typing starts
// and the ticks of the rest after a sentence; cleared when a game starts.
extern SInt16 storyTextNUM, storyTextSIZE, storyTextDELAY;
extern UInt8 letterboxOn, storyTextPAUSE;
// The white flash's strength, 0 (none) to 32 (the screen all white);
// lowered by one every game frame, shown or not.
extern UInt8 whiteFade;

// The height of the letterbox's bars over the top and the bottom of the
// view (viewRECT); the story text is typed into the bottom one, inside
// StoryTextRect().
constexpr SInt16 kLetterboxBar = 72;
Rect StoryTextRect();

// Puts the game's stories into storyTEXT (replacing what it held).
void LoadStoryTexts();
// Story `num`'s text (a Pascal string), or null when there is none.
const unsigned char* StoryText(SInt16 num);
// Empties the story text: nothing typed, no delay, no pause.
void ClearStoryText();
// Types the story text by one step (one logic tick): one character, unless
// the start's delay or a sentence's rest is running. Only while the
// letterbox shows; never past the text's end.
void AnimateStoryText();
// The last drawing of a game frame, never mirrored: while the letterbox is
// on its black bars over the view and the typed part of the story, wrapped
// and clipped to StoryTextRect(); then, while whiteFade is not 0, the white
// flash over the screen at that strength. With `lowerFlash` (the game
// frame's drawing; the fades' steps pass false) whiteFade then drops by one.
// With drawPAINT clear (a frame not shown, GameViewState) nothing is painted
// and whiteFade drops all the same.
void DrawLetterbox(bool lowerFlash = true);
