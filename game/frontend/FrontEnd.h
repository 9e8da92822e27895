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

// Opens the chooser of the hero's custom levels file `slot` (0 to 3). Until
// the chooser is built it opens nothing; the slots asked for are kept in
// chooseCustomLevelsCALLS.
void ChooseCustomLevels(UInt8 slot);
extern std::vector<UInt8> chooseCustomLevelsCALLS;

// Set by the main screen when it opens between 25 and 31 October: the
// holiday look of a few creatures.
extern UInt8 halloweenMODE;

// The ending's state, cleared when a game starts.
extern SInt16 storyTextSIZE;
extern UInt32 endGameTIME;
extern UInt8 perrinEndSTAGE, aldousEndSTAGE, endGameSTAGE;
// The villain's part of the ending script; the throne room's stories clear it.
extern UInt8 morvaskEndSTAGE;
// Story mode on or off: sets storyMODE, under which the player's input is
// ignored. Still to come: the letterbox and the story text it brings.
void StoryMode(UInt8 on);
extern SInt16 storyTextNUM;
extern UInt8 letterboxOn, storyTextPAUSE;
// The villain's story scenes of the throne room and of the ending: set while
// one is to run.
extern UInt8 mvStartStory, mvEndStory;
// Empties the story text.
void ClearStoryText();
extern SInt16 storyTextDELAY;
extern UInt8 armorChase, whiteFade;
// While set, the next drawing of the ending's ocean puts its edge picture in
// place once and clears it; opening the end screen and every room reset set
// it.
extern UInt8 waterEdgesFIX;

// The studio's logo movie and the animated title sequence, played at
// start-up when the intros are on. Neither has pictures yet: both return at
// once.
void LumbrelMovie();
void TitleScreen();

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
// The prince in the game view (his shadow in the shadow pass), and the story
// mode's letterbox bars with the story text over the view. Still to come:
// both draw nothing yet.
void DrawAldous();
void DrawLetterbox();
// The prince stands (frame array 60), re-centred on his feet.
void AldousStand();
// The prince turns toward the hero (action 189, turning forward).
void AldousTurnForward();
// Runs the handbook screen modally from the game; returns when it closes.
void ShowHandbook(UInt8 flag1, UInt8 flag2);
// The telescope view: a fade to the starfield and back to the game view.
void LookTelescope();
// The exit marker: fades in or out by its animDir and bobs along its axis.
void AnimateMarker();
void MoveMarker();

#include "platform/QuickDraw.h"

// Installs the mouse-wheel handler on the main window again (after a
// full-screen switch).
void InstallScrollWheelHandler();
// Gives the main screen's hero list the pixmap it draws into (the new build
// pixmap after a full-screen switch).
void SetHeroListPixMap(mac::PixMapHandle pixMap);

#include <vector>

#include "engine/app/ButtonLists.h"

// One row of the main screen's hero list.
struct HeroListEntry {
    Str31 name{};      // the hero's file name
    SInt16 score = 0;
    SInt16 orbs = 0;
    SInt8 skill = 0;
    UInt32 time = 0;   // the game clock when last saved
    // The row's own copy of the hero's colour lookup table (empty: none).
    std::vector<UInt16> colors;
    // Copies a lookup table into colors (a null table empties it).
    void TakeColors(const Ptr table);
};

class HeroFile;

// The main screen's hero list: its rows and the selected one.
struct HeroList {
    SInt16 current = -1;  // the selected entry, -1 for none
    std::vector<HeroListEntry> entries;

    // No rows, nothing selected.
    void Init();
    // n rows (new ones empty); a selection past the end is dropped.
    void Resize(SInt16 n);
    SInt16 Count() const { return SInt16(entries.size()); }
    // With byScore: score descending, equal scores by name (Mac Roman order,
    // case ignored); else by name. The selection follows its row.
    void Sort(UInt8 byScore);
    // Selects the entry whose name equals `name` exactly; its index, or -1
    // (the selection unchanged) when there is none. `flag` is kept for the
    // callers' convention.
    SInt16 SelectEntryString(const unsigned char* name, UInt8 flag);
    // Refreshes row's score, orbs, skill and clock from a loaded profile
    // (nothing for a row outside the list or no profile).
    void UpdateEntry(SInt16 row, HeroFile* hero);
};
extern HeroList heroLIST;
// The skill chosen on the main screen (for a new hero without a selection).
extern SInt8 mainSkill;

// Makes entry n of the hero list the current hero: opens its file in the
// heroes folder into heroFILE, loads it and applies its colours. n < 0, or an
// entry whose file cannot be found or loaded, leaves no hero selected.
void SelectHero(SInt16 n);

// The pad navigation shared by the game's button rows and check lists.
class GH3Buttons_Base : public ButtonList {
public:
    // From heroINPUT: left and right (exchanged with `swap`) move to the
    // previous and next button once per press and put the pointer on it; up
    // or down held sets dir to -1 or +1 (else 0); shoot or action sets click
    // to 1. Returns click.
    UInt8 CheckInputs(UInt8& click, SInt8& dir, UInt8 swap);
    // Puts the pointer on the current button; nothing when there is none.
    void AlignMouse();

protected:
    SInt8 heldH = 0;  // the horizontal direction held at the last call
};

// The game's row of picture buttons, drawn from the "Buttons" picture in
// pictMap: button n's picture is its pict rect there.
class GH3Buttons : public GH3Buttons_Base {
public:
    // Draws button n into drawMap; state 32 is the highlighted look of the
    // current button.
    void DrawButton(SInt16 n, SInt16 state);
    void DrawClicked(SInt16 n, UInt8 flush) override;
    // The plain looks are the faces too (dimmed while disabled), not the
    // pict map under the button.
    UInt8 Enable(SInt16 i, UInt8 unused) override;
    UInt8 Disable(SInt16 i) override;
    // The current button's pulse step draws its highlighted face, never the
    // pict map at the button's place on screen.
    void Animate(SInt16 i) override;
};
// The main screen's button row (null while there is none).
extern GH3Buttons* mainButtons;

// The game's check-box list.
class GH3CheckList : public GH3Buttons_Base {
public:
    void DrawCheckbox(SInt16 n, SInt16 state);
    // The plain looks: the box's face for its state.
    UInt8 Enable(SInt16 i, UInt8 unused) override;
    UInt8 Disable(SInt16 i) override;
    // The pulse step: the highlighted face for its state.
    void Animate(SInt16 i) override;
    UInt8 CheckInputs(UInt8& click, SInt8& dir) { return GH3Buttons_Base::CheckInputs(click, dir, 0); }
};

// The main screen: the screen the program opens; the whole game runs inside
// it. So far it shows the heroes on disk: the arrows select one, N makes a
// new hero, Return opens the selected hero's settings and Delete removes him.
// It serves the level editor's test-run requests and closes when the program
// is asked to quit or on Escape.
class MainScreen : public Screen {
public:
    MainScreen();
    void Initialize() override;
    void Open() override;
    void OpenEffect() override;
    void Main() override;
    void CloseEffect() override;
    // Paints the screen into the build pixmap.
    void Draw();
    // The selected hero becomes the one the next start selects (prevHERO).
    void RememberSelectedHero();

    // The program's frame limit (--frames): above 0, the main screen and the
    // game screen close once `frames` (theirs together, CountFrame in
    // game/shell/GameScreen.h) reaches it.
    SInt32 frameLimit = 0;
    SInt32 frames = 0;

private:
    UInt8 stale = 1;  // the build pixmap no longer shows the screen
};
extern MainScreen mainSCREEN;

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
