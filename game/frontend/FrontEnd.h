// The front end: the main and end screens, menus, help boxes, training and
// the story text.
#pragma once

#include "engine/Screens.h"
#include "platform/MacTypes.h"

// The end screen, opened in place of the game screen once the villain is
// defeated.
class EndScreen : public Screen {
public:
    EndScreen();
};
extern EndScreen endSCREEN;

// The training state.
struct HelpSystem {
    UInt8 active;    // a training lesson runs
    UInt8 stage;
    UInt8 subCount;
    SInt16 delay;    // the lesson's timer, in logic ticks
};
extern HelpSystem helpSYST;

// The ending's state, cleared when a game starts.
extern SInt16 storyTextSIZE;
extern UInt32 endGameTIME;
extern UInt8 perrinEndSTAGE, aldousEndSTAGE, endGameSTAGE;
extern SInt16 storyTextNUM;
extern UInt8 letterboxOn, storyTextPAUSE;
extern SInt16 storyTextDELAY;
extern UInt8 armorChase, whiteFade;

// Modal in-game message box; the number of the button chosen.
SInt16 HelpBox(const unsigned char* text, UInt8 flag1, UInt8 flag2, SInt16 lock);
// The chosen menu item or the application's quit request.
void MainMenus();
// One logic tick of the training lesson's script.
void TrainingProcess();
// Types the story text by one step.
void AnimateStoryText();
// One animation tick of the prince.
void AnimateAldous();

#include "platform/QuickDraw.h"

// Installs the mouse-wheel handler on the main window again (after a
// full-screen switch).
void InstallScrollWheelHandler();
// Gives the main screen's hero list the pixmap it draws into (the new build
// pixmap after a full-screen switch).
void SetHeroListPixMap(mac::PixMapHandle pixMap);

// The main screen's hero list; so far only its selection.
struct HeroList {
    SInt16 current;  // the selected entry, -1 for none
};
extern HeroList heroLIST;
// The skill chosen on the main screen (for a new hero without a selection).
extern SInt8 mainSkill;
