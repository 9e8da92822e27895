// Training: the lesson's state, its control gates and its script.
#pragma once

#include "platform/MacTypes.h"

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

// One logic tick of the training lesson's script.
void TrainingProcess();
