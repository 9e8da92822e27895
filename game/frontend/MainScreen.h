// The main screen, the screen the program opens.
#pragma once

#include "engine/app/Screens.h"
#include "platform/MacTypes.h"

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

// The chosen menu item or the application's quit request.
void MainMenus();
