// Story mode: the letterbox over the game view, the typed story text and the
// white flash.
#pragma once

#include "platform/MacTypes.h"

// Story mode on or off: sets storyMODE, under which the player's input is
// ignored. Still to come: the letterbox and the story text it brings.
void StoryMode(UInt8 on);
// The story shown (0 the throne room's opening, 1 its closing), the length
// typed so far, the typing's delay and pause; cleared when a game starts.
extern SInt16 storyTextNUM, storyTextSIZE, storyTextDELAY;
extern UInt8 letterboxOn, storyTextPAUSE;
// The white flash's strength, lowered by one every game frame.
extern UInt8 whiteFade;
// Empties the story text.
void ClearStoryText();
// Types the story text by one step.
void AnimateStoryText();
// The story mode's letterbox bars with the story text over the view, and the
// white flash. Still to come: draws nothing yet.
void DrawLetterbox();
