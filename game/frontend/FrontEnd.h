// The front end: the main and end screens, menus, help boxes, training and
// the story text.
#pragma once

#include <vector>

#include "engine/app/Screens.h"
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
    UInt8 active{};  // a training lesson runs
    UInt8 stage{};
    UInt8 subCount{};  // exercises counted in the stage; three complete it
    SInt16 delay{};    // the lesson's timer, in logic ticks

    // The hero's control gates: 1 lets that move through, 0 stops it. All 1
    // from start-up and outside training; a lesson closes the ones it is not
    // about.
    UInt8 canRun{1}, canJump{1}, canDuck{1}, canCrawl{1}, canAim{1};
    UInt8 canStairs{1}, canLadders{1}, canDoors{1}, canPickUp{1}, canUse{1};
    UInt8 canDropWeapon{1}, canBomb{1}, canTeleport{1}, canShield{1};
    UInt8 canWeapon{1}, canExit{1}, canUp{1};
    // The weapon lesson's marks: a duck, a swing and a block counted.
    UInt8 duckDone{}, swingDone{}, blockDone{};
    // The jumping lesson's tasks: a standing jump, a running jump and a jump
    // from a duck counted.
    UInt8 standJumpDone{}, runJumpDone{}, duckJumpDone{};

    // The next stage (stage + 1, the sub-counter and marks cleared) after
    // `ticks` logic ticks.
    void NextStage(SInt16 ticks);
    // Training on at stage 0, every control gate closed.
    void StartTraining();
    // Every control gate open.
    void EnableAll();
    // Training off, the marker hidden, every control gate open.
    void EndTraining();
};
extern HelpSystem helpSYST;
// Until the training system is built: how often each of StartTraining,
// EnableAll and EndTraining was called.
struct HelpSystemCalls {
    SInt32 startTraining, enableAll, endTraining;
    SInt32 trainingRocks;  // CheckTraining_Rocks
};
extern HelpSystemCalls helpSystemCALLS;
// A target hit in the rock-throwing lesson; the fourth moves the lesson on.
// Until the lessons are built it only counts its calls.
void CheckTraining_Rocks();

// The end water behind the last room: the "Ocean" picture, the ripple pads
// and edges for the room's backdrop. Until the end screen's water is built
// it does nothing.
void SetupEndWater();

// Set by the main screen when it opens between 25 and 31 October: the
// holiday look of a few creatures.
extern UInt8 halloweenMODE;

// The ending's state, cleared when a game starts.
extern UInt32 endGameTIME;
extern UInt8 perrinEndSTAGE, aldousEndSTAGE, endGameSTAGE;
// The villain's part of the ending script; the throne room's stories clear it.
extern UInt8 morvaskEndSTAGE;
// The villain's story scenes of the throne room and of the ending: set while
// one is to run.
extern UInt8 mvStartStory, mvEndStory;
extern UInt8 armorChase;
// While set, the next drawing of the ending's ocean puts its edge picture in
// place once and clears it; opening the end screen and every room reset set
// it.
extern UInt8 waterEdgesFIX;

// The studio's logo movie and the animated title sequence, played at
// start-up when the intros are on. Neither has pictures yet: both return at
// once.
void LumbrelMovie();
void TitleScreen();

// One logic tick of the training lesson's script.
void TrainingProcess();
// One animation tick of the prince.
void AnimateAldous();
// The prince in the game view (his shadow in the shadow pass). Still to
// come: draws nothing yet.
void DrawAldous();
// The prince stands (frame array 60), re-centred on his feet.
void AldousStand();
// The prince turns toward the hero (action 189, turning forward).
void AldousTurnForward();

#include "platform/ColorCursors.h"

// ---- Colour cursors

// Makes a colour cursor current. Nothing for null. When it already is the
// current one and force is set, it is applied again through the arrow (hidden
// meanwhile when it was shown) and the cursor is shown; otherwise it is set
// and becomes the application's cursor (currentCURS, engine/Engine.h).
void SetCCursor2(mac::CCrsrHandle cursor, UInt8 force);

// One animation tick of the last room's ocean ripples (still to come: does
// nothing yet).
void AnimateEndWater();

#include "game/frontend/Choosers.h"
#include "game/frontend/Handbook.h"
#include "game/frontend/HelpBox.h"
#include "game/frontend/HeroList.h"
#include "game/frontend/MainScreen.h"
#include "game/frontend/Markers.h"
#include "game/frontend/Story.h"
#include "game/frontend/Telescope.h"
#include "game/frontend/Widgets.h"
