// The front end: the main and end screens, menus, help boxes, training and
// the story text.
// Still to come: most of these bodies do nothing yet.
#include "game/frontend/FrontEnd.h"

EndScreen endSCREEN;
HelpSystem helpSYST;
SInt16 storyTextSIZE = 0;
UInt32 endGameTIME = 0;
UInt8 perrinEndSTAGE = 0, aldousEndSTAGE = 0, endGameSTAGE = 0;
SInt16 storyTextNUM = 0;
UInt8 letterboxOn = 0, storyTextPAUSE = 0;
SInt16 storyTextDELAY = 0;
UInt8 armorChase = 0, whiteFade = 0;

EndScreen::EndScreen()
{
    wantsSystemEvents = 1;
    SetName("EndScreen"_p);
}

SInt16 HelpBox(const unsigned char*, UInt8, UInt8, SInt16) { return 1; }
void MainMenus() {}
void TrainingProcess() {}
void AnimateStoryText() {}
void AnimateAldous() {}

void InstallScrollWheelHandler() {}
void SetHeroListPixMap(mac::PixMapHandle) {}

HeroList heroLIST = {-1};
SInt8 mainSkill = 0;
