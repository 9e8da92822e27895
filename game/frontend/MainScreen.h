// The main screen, the screen the program opens.
#pragma once

#include "engine/app/Screens.h"
#include "game/render/GameView.h"
#include "game/render/SkyLayers.h"
#include "platform/MacTypes.h"

// The main screen: the screen the program opens; the whole game runs inside
// it. The title hero stands before the castle under the day-night sky, with
// the heroes on disk, the four skills and the row of buttons over the scene.
// "Play" lowers the drawbridge and sends the hero into the castle, where the
// game starts; "Training" sends him off to the left into the training room.
// Worked with the mouse, the keys (the arrows select a hero, N makes a new
// one, Return opens his settings, Delete removes him, Space presses the
// current button, D opens the demos, R turns "Record Demo" on or off, G and H
// held together switch the unlocked video modes) and the pad. Under the
// skills, "Record Demo" makes "Play" record a demo, and "Demos" plays one. It serves the level editor's test-run
// requests and closes only when the program is asked to quit, by the menu, the window or "Quit".
class MainScreen : public Screen {
public:
    MainScreen();
    void Initialize() override;
    // Each time the screen becomes current (at start and after every game):
    // the heroes on disk, the scene's pictures and sprites, the buttons, the
    // skills and the music, the player's input unlocked.
    void Open() override;
    void OpenEffect() override;
    // One frame, paced like the game screen's.
    void Main() override;
    void CloseEffect() override;
    void Close() override;
    // The chosen menu item or the application's quit request.
    void Events() override;
    // The selected hero becomes the one the next start selects (prevHERO).
    void RememberSelectedHero();

    // The program's frame limit (--frames): above 0, the main screen and the
    // game screen close once `frames` (theirs together, CountFrame in
    // game/shell/GameScreen.h) reaches it.
    SInt32 frameLimit = 0;
    SInt32 frames = 0;
};
extern MainScreen mainSCREEN;

// The chosen menu item or the application's quit request, on the main screen
// and in play. "New Hero…", "Hero Prefs…" and "Delete Hero…" act on the main
// screen only. A quit request closes the main screen (the program ends), in
// play it asks the game to quit (gameQUIT), through its question.
void MainMenus();

// The main screen's animation tick: the sprites' old rects, the game clock
// and sky, the clouds, the title hero, the drawbridge, the stars, the torches
// and the six ripple bands of the moat, in that order.
void AnimationLoop_Main();
// The main screen's frame into the build pixmap, presented: the sky with the
// sun, moon and stars, the clouds, the castle and its rippling moat, the
// drawbridge, the torches, the hero, the widgets and the version.
void GraphicsLoop_Main();

// The moat's six ripple bands, top to bottom (targets 1, 2, 3, 4, 5, 5).
constexpr int kMoatBands = 6;
extern RippleInfo ripInfo[kMoatBands];
// The clouds drifting over the main screen's sky.
extern ScrollLayer mainCLOUDS;

// What the main screen does with the player's choices; the screen's keys,
// buttons and pad all come here. Each returns at once while the input is
// locked (the hero is on his way).
enum MainChoice : SInt16 {
    kChoosePlay = 0,
    kChooseTraining,
    kChooseNewHero,
    kChooseHeroPrefs,
    kChooseDelete,
    kChooseQuit,
    // "Demos": a recorded demo chosen (ChooseDemo) and played (PlayDemo).
    kChooseDemos,
};
// With "Record Demo" on, "Play" records a demo instead of sending the hero
// into the castle: the room chosen (GoToLevelDialog, the last recorded room
// offered first) goes into demoINFO's levelName; the screen fades out, the
// recorder records the game played there until it ends; then the demo is
// saved (SaveDemo) unless the game saved it already (its quit does), and the
// recorder is stopped and reset. Cancelling the room changes nothing.
void MainScreenChoose(SInt16 choice);
// The "Record Demo" check box (it keeps its state while the program runs).
extern UInt8 recordDEMO;
// Picks a skill (0 Novice to 3 Advanced): the selected hero's profile takes
// it and is saved; with no hero it becomes mainSkill, the next new hero's.
void PickMainSkill(SInt8 skill);
// With G and H held together: the selected hero's next video mode among the
// unlocked ones (normal, grayscale, sepia, black and white, then the same
// mirrored when the mirror is unlocked), saved with his preferences.
void NextVideoMode();
