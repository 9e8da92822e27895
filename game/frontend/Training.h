// Training: the lesson's state, its control gates, the lesson table and the
// script that walks through it.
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
    // The stage's instruction has been shown (its gates opened, its marker
    // placed). Cleared by the next stage and by a room reset, which shows the
    // instruction again.
    UInt8 shown{};
    // The stage's stamp has been put down in this visit of its room. Cleared
    // by the next stage and by a room reset, which puts it down again.
    UInt8 stocked{};

    // The next stage (stage + 1, the sub-counter, the marks and the shown
    // flag cleared) at once; its instruction shows after `ticks` logic ticks.
    void NextStage(SInt16 ticks);
    // Training on at stage 0, every control gate closed.
    void StartTraining();
    // Every control gate open.
    void EnableAll();
    // Training off, the marker hidden, every control gate open.
    void EndTraining();
    // The room was reset or entered during the lesson: the stage stays, its
    // instruction and marker come back on the next tick.
    void RoomReset();
};
extern HelpSystem helpSYST;

// The number of control gates and the gate of each bit of a gate mask, in
// the order HelpSystem declares them.
constexpr int kTrainingGates = 17;
UInt8 HelpSystem::*TrainingGate(int bit);
// How many of the gates are open.
int OpenTrainingGates(const HelpSystem& help);
// A gate mask's bits.
enum TrainingGateBit : UInt32 {
    kGateRun = 1u << 0,
    kGateJump = 1u << 1,
    kGateDuck = 1u << 2,
    kGateCrawl = 1u << 3,
    kGateAim = 1u << 4,
    kGateStairs = 1u << 5,
    kGateLadders = 1u << 6,
    kGateDoors = 1u << 7,
    kGatePickUp = 1u << 8,
    kGateUse = 1u << 9,
    kGateDropWeapon = 1u << 10,
    kGateBomb = 1u << 11,
    kGateTeleport = 1u << 12,
    kGateShield = 1u << 13,
    kGateWeapon = 1u << 14,
    kGateExit = 1u << 15,
    kGateUp = 1u << 16,
};

// How a stage ends: through the hero, room or creature code that counts it
// (which calls NextStage), when the hero reaches the marker, or when the
// player dismisses the instruction's box.
enum class TrainingEnd : UInt8 { kCounted, kAtMarker, kOnDismiss };

// One row of the lesson table.
struct TrainingStage {
    const unsigned char* text;  // the instruction, shown in a help box
    UInt32 gates;               // the gates the stage opens (others stay as they are)
    const unsigned char* room;  // where the marker stands
    SInt16 markH, markV;        // the marker's centre in that room
    TrainingEnd end;
    // What the stage needs the hero to carry; a room reset gives it back.
    SInt8 rocks{}, bombs{}, warps{};
    // A stamp the stage puts on layer 8 of its room, at (column, row): an
    // item, a weapon or a creature it needs; 0 for none. A room reset puts
    // it down again.
    UInt16 stamp{};
    SInt16 stampCol{}, stampRow{};
};
constexpr int kTrainingStages = 27;
// The stage's row; null past the last stage.
const TrainingStage* TrainingStageAt(int stage);

// The stages that the lesson table pins down: the rock lesson (hits on the
// vultures), the henchman lesson and the teleport out of training.
constexpr UInt8 kRockLessonStage = 17;
constexpr UInt8 kTeleportStage = 26;
// Target hits that complete the rock lesson.
constexpr UInt8 kRockLessonHits = 4;

// A target hit in the rock-throwing lesson; the fourth moves the lesson on.
void CheckTraining_Rocks();

// One logic tick of the training lesson's script: nothing while paused;
// once the stage's delay has run out, the stage's instruction in a help box,
// its gates opened, what it needs given and the marker placed; a stage that
// ends at the marker or with the box ends here.
void TrainingProcess();
