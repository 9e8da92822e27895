// The front end's remaining services: the end screen, training, the intros,
// the prince and the colour cursors. The main screen, the hero list, the
// widgets, the help box, the story text, the markers, the handbook, the
// telescope and the choosers have units of their own.
// Still to come: the end screen, training, the intros and the prince do
// nothing yet.
#include "game/frontend/FrontEnd.h"

#include "engine/app/Engine.h"
#include "engine/app/Events.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/app/InputDevices.h"
#include "engine/app/OpenGL.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/Startup.h"
#include "platform/Fonts.h"

EndScreen endSCREEN;
HelpSystem helpSYST;
UInt8 halloweenMODE = 0;
UInt8 waterEdgesFIX = 0;
UInt32 endGameTIME = 0;
UInt8 perrinEndSTAGE = 0, aldousEndSTAGE = 0, endGameSTAGE = 0;
UInt8 morvaskEndSTAGE = 0;
UInt8 mvStartStory = 0, mvEndStory = 0;
void SetupEndWater() {}

UInt8 armorChase = 0;

EndScreen::EndScreen()
{
    wantsSystemEvents = 1;
    SetName("EndScreen"_p);
}

void LumbrelMovie() {}
void TitleScreen() {}
void TrainingProcess() {}
void AnimateAldous() {}
void DrawAldous() {}
void AldousStand() {}
void AldousTurnForward() {}

void HelpSystem::NextStage(SInt16 ticks)
{
    // The stage rises at once, so that the caller reads the new stage in the
    // same call; the delay holds back only what the new stage shows.
    ++stage;
    subCount = 0;
    duckDone = swingDone = blockDone = 0;
    standJumpDone = runJumpDone = duckJumpDone = 0;
    delay = ticks;
}
HelpSystemCalls helpSystemCALLS{};

void CheckTraining_Rocks()
{
    ++helpSystemCALLS.trainingRocks;
}
void HelpSystem::StartTraining()
{
    ++helpSystemCALLS.startTraining;
}
void HelpSystem::EnableAll()
{
    ++helpSystemCALLS.enableAll;
}
void HelpSystem::EndTraining()
{
    ++helpSystemCALLS.endTraining;
}

// ---- Colour cursors ---------------------------------------------------------

void SetCCursor2(mac::CCrsrHandle cursor, UInt8 force)
{
    if (!cursor) return;
    if (cursor == currentCURS && force) {
        // Through the arrow, so the window system takes the cursor afresh; it
        // is shown however many levels it was hidden.
        if (mac::CursorIsVisible()) mac::HideCursor();
        mac::SetThemeCursor(mac::kThemeArrowCursor);
        mac::SetCCursor(cursor);
        while (!mac::CursorIsVisible()) mac::ShowCursor();
        return;
    }
    mac::SetCCursor(cursor);
    currentCURS = cursor;
}

void AnimateEndWater() {}
