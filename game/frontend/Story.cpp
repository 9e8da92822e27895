// Story mode: the letterbox, the story text and the white flash.
#include "game/frontend/Story.h"

#include "game/shell/GameScreen.h"

SInt16 storyTextNUM = 0, storyTextSIZE = 0, storyTextDELAY = 0;
UInt8 letterboxOn = 0, storyTextPAUSE = 0;
UInt8 whiteFade = 0;

void StoryMode(UInt8 on)
{
    storyMODE = on ? 1 : 0;
}
void ClearStoryText() {}
void AnimateStoryText() {}
void DrawLetterbox() {}
