// Training: the lesson's state and its script.
// Still to come: the lessons themselves; starting and ending training only
// count their calls.
#include "game/frontend/Training.h"

HelpSystem helpSYST;
HelpSystemCalls helpSystemCALLS{};

void TrainingProcess() {}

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
