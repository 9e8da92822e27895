// Training: the lesson's state, the lesson table and its script. A lesson
// walks the stages of the table in order. Each stage shows its instruction
// once its delay has run out, opens the control gates it is about, gives the
// hero what it needs and places the marker; it ends through the code that
// counts it (a door opened, a duck, a pick-up ...), at the marker, or with
// the instruction's box.
#include "game/frontend/Training.h"

#include <algorithm>

#include "engine/gfx/Frames.h"
#include "game/frontend/HelpBox.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/render/StatusBar.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomLinks.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

HelpSystem helpSYST;

namespace {

constexpr const unsigned char* kHouse = "Perrin's House"_p;
constexpr const unsigned char* kStair = "Stone Stair"_p;
constexpr const unsigned char* kGuard = "Guard Room"_p;
constexpr const unsigned char* kHall = "Long Hall"_p;
constexpr const unsigned char* kCastle = kStartRoom;
// The stamps the lesson puts down: an item to pick up, the mace, the shovel
// henchman and the shovel in front of him.
constexpr UInt16 kTrainingItem = 2, kTrainingMace = 13, kTrainingShovelHenchman = 1287, kTrainingShovel = 12;
// The house's door that the lesson leads out through; its others lead out of
// the course into the castle.
constexpr UInt32 kHouseWayOut = 0;

using enum TrainingEnd;

// The lesson. It starts in the house (24 x 14 cells, its ground floor row
// 13 with its top at 416, its upper floor row 9 at 288, its doors at columns
// 3-4 and 20-21; door 0, the lesson's way out, is a real door that opens
// with the action key) and keeps the hero there until its lessons are done
// (the doors gate, up at a door, stays shut until the lesson that leads out
// through door 0; door 1 leads out of the course and stays shut while a
// lesson runs), goes through door 0 onto the stair room's landing
// (row 9 at 288, columns 0-5), down its stairs and out at the right into the guard
// room, back up to the landing, and out at its left into the long hall,
// whose pull chain hangs at column 11. The rock lesson stays at or before
// stage 17, where vultures are still placed; the henchman lesson is stage
// 22, the last where shovel henchmen are made. A stage's stamp (an item,
// the mace, the shovel henchman) is put on layer 8 of its room for the view
// scan to bring to life.
constexpr TrainingStage kLesson[kTrainingStages] = {
    // 0-9: the house.
    {"Welcome to Perrin's house. Walk with the left and right keys to the gold marker."_p, kGateRun, kHouse, 560, 392,
     kAtMarker},
    {"Press the jump key to jump. Jump up to the marker."_p, kGateJump, kHouse, 200, 360, kAtMarker},
    // The marker stands over the door's handle (column 4, centre x 144): the
    // action key opens the door only for a hero standing within a few pixels
    // of it. Opening it is the action key's work; going through it waits for
    // the doors gate of stage 10.
    {"Doors open with the action key. Stand at the door under the marker and open it."_p, kGateUse, kHouse, 144, 392,
     kCounted},
    {"Hold the up key on the stairs to climb them. Climb to the upper floor."_p, kGateStairs | kGateUp, kHouse, 560,
     264, kAtMarker},
    {"Ladders are climbed with the up and down keys in the same way. Press OK to go on."_p, kGateLadders, kHouse, 0, 0,
     kOnDismiss},
    {"Press the down key to duck."_p, kGateDuck, kHouse, 600, 264, kCounted},
    {"While ducked, walk to crawl through low places. Crawl to the marker."_p, kGateCrawl, kHouse, 480, 392, kAtMarker},
    {"Things lying about are picked up with the action key. Pick up the thing under the marker."_p, kGatePickUp, kHouse,
     400, 392, kCounted, 0, 0, 0, kTrainingItem, 12, 12},
    {"What you carry is shown in the bar at the bottom of the screen. Press OK to go on."_p, 0, kHouse, 0, 0,
     kOnDismiss},
    {"Jump three ways: standing still, while running, and from a duck."_p, 0, kHouse, 0, 0, kCounted},
    // 10-16: the stair room.
    {"Doors lead into other rooms. Walk to the door at the left and press up to go through it."_p, kGateDoors, kStair,
     112, 264, kAtMarker},
    {"Pick up the thing under the marker."_p, 0, kStair, 48, 264, kCounted, 0, 0, 0, kTrainingItem, 1, 8},
    {"Rocks are thrown by holding the mouse button and letting go. Press OK to go on."_p, kGateAim, kStair, 0, 0,
     kOnDismiss, 10},
    {"Once you have found the shield you can hold it up against blows. Press OK to go on."_p, kGateShield, kStair, 0, 0,
     kOnDismiss, 10},
    {"Walk down the stairs to the marker."_p, 0, kStair, 400, 392, kAtMarker, 10},
    {"Rooms join at their sides as well. A marker shows the way out when you come near. Press OK to go on."_p,
     kGateExit, kStair, 0, 0, kOnDismiss, 10},
    {"The ground floor goes on right into the next room. Walk out at the right."_p, 0, kStair, 600, 392, kCounted, 10},
    // 17-20: the guard room.
    // A vulture that falls stays away while a lesson runs; it is placed
    // again each time the room is entered. The mace and the item lie left of
    // where the fire eye's fireballs come down (about x 260 to 330).
    {"A vulture! Throw rocks at it until you have hit it four times. One that falls comes back when you come into "
     "the room again."_p,
     0, kGuard, 0, 0, kCounted, 10},
    {"Take the weapon under the marker with the action key."_p, 0, kGuard, 176, 392, kCounted, 0, 0, 0, kTrainingMace,
     5, 12},
    {"Fight with the weapon: duck, swing it with the mouse button and block with the action key."_p,
     kGateDuck | kGateUse | kGateWeapon | kGateAim, kGuard, 0, 0, kCounted},
    {"Pick up the thing under the marker."_p, kGateRun | kGateJump | kGatePickUp, kGuard, 112, 392, kCounted, 0, 0, 0,
     kTrainingItem, 3, 12},
    // 21-23: back in the stair room.
    {"Bombs are thrown like rocks, from high up. Go back up to the landing of the stairs and throw a bomb."_p,
     kGateBomb | kGateAim, kStair, 80, 264, kCounted, 0, 1},
    // The weapon swings with the mouse button, whose gate the bomb lesson's end
    // closed.
    {"A henchman with a shovel! Fight him off with your weapon."_p,
     kGateRun | kGateJump | kGateWeapon | kGateUse | kGateAim, kStair, 0, 0, kCounted, 0, 0, 0, kTrainingShovelHenchman,
     5, 12},
    {"Duck and press the action key to lay down the weapon."_p, kGateDuck | kGateDropWeapon, kStair, 0, 0, kCounted},
    // 24-26: the long hall, left of the landing.
    {"Chains and switches are worked with the action key. Go out at the left of the landing and pull the chain "
     "under the marker."_p,
     kGateRun | kGateJump | kGateUse, kHall, 368, 360, kCounted},
    {"Pick up the thing under the marker."_p, kGatePickUp, kHall, 144, 392, kCounted, 0, 0, 0, kTrainingItem, 4, 12},
    {"That is the lesson. Press the teleport key to leave for the castle."_p, kGateTeleport, kHall, 0, 0, kCounted, 0,
     0, 1},
};

// The gates in HelpSystem's order, bit 0 first.
constexpr UInt8 HelpSystem::*kGates[kTrainingGates] = {
    &HelpSystem::canRun,      &HelpSystem::canJump,   &HelpSystem::canDuck,       &HelpSystem::canCrawl,
    &HelpSystem::canAim,      &HelpSystem::canStairs, &HelpSystem::canLadders,    &HelpSystem::canDoors,
    &HelpSystem::canPickUp,   &HelpSystem::canUse,    &HelpSystem::canDropWeapon, &HelpSystem::canBomb,
    &HelpSystem::canTeleport, &HelpSystem::canShield, &HelpSystem::canWeapon,     &HelpSystem::canExit,
    &HelpSystem::canUp,
};

void SetAllGates(HelpSystem& help, UInt8 value)
{
    for (UInt8 HelpSystem::*gate : kGates) help.*gate = value;
}

// The marker over the stage's point when the hero is in its room; hidden
// elsewhere and for stages without one.
void PlaceTrainingMarker(const TrainingStage& row)
{
    trainMARK.Reset();
    trainMARK.on = 0;
    if (row.markH == 0 && row.markV == 0) return;
    if (!IsLevel(row.room)) return;
    StartAction(trainMARK, markerFRAME_ID);
    trainMARK.frameIndex = 0;
    trainMARK.rect =
        Rect{SInt16(row.markV - 16), SInt16(row.markH - 16), SInt16(row.markV + 16), SInt16(row.markH + 16)};
    if (const Frame* f = trainMARK.CurrentFrame()) CenterRectToFrame(&trainMARK.rect, row.markH, row.markV, f);
    trainMARK.Activate();
    trainMARK.spriteColor.alpha = 32;
    trainMARK.extraFlags[0] = UInt8(SInt8(3));  // the bob's bound
}

// A shovel lying in the cell in front of the henchman just put down, as the
// castle lays weapons beside a shovel henchman's post: he takes it up once
// the hero comes within reach on that side, and only then fights.
void LayShovelBefore(SInt32 cell)
{
    const Henchman* h = henchNum >= 0 && UInt32(henchNum) < _HENCH.Size() ? &_HENCH[UInt32(henchNum)] : nullptr;
    if (!h || h->action != s_henchrestFRAME_ID) return;
    const SInt32 column = cell % mainLEVEL.sizeX + h->facing;
    if (column < 0 || column >= mainLEVEL.sizeX) return;
    const SInt32 at = cell + h->facing;
    if (mainLEVEL.GetPiece(kStampLayer, at) != 0) return;
    mainLEVEL.SetPiece(kStampLayer, at, kTrainingShovel);
    ActivateMace(mainLEVEL.GetPieceRect(at), at, kTrainingShovel);
}

// The stage's stamp on layer 8 of its room, when the hero is there and the
// cell is free, brought to life at once (the view's scan brings to life only
// the stamps coming into view, never one put down inside it); whether it was
// put down.
UInt8 PutStageStamp(const TrainingStage& row)
{
    if (!row.stamp || !IsLevel(row.room)) return 0;
    const SInt32 cell = SInt32(row.stampRow) * mainLEVEL.sizeX + row.stampCol;
    if (row.stampCol < 0 || row.stampCol >= mainLEVEL.sizeX || cell < 0 || cell >= mainLEVEL.NumPieces()) return 0;
    if (mainLEVEL.GetPiece(kStampLayer, cell) != 0) return 0;
    mainLEVEL.SetPiece(kStampLayer, cell, row.stamp);
    const Rect r = mainLEVEL.GetPieceRect(cell);
    if (row.stamp == kTrainingMace)
        ActivateMace(r, cell, row.stamp);
    else if (row.stamp == kTrainingShovelHenchman) {
        ActivateShovHench(r, cell, row.stamp);
        LayShovelBefore(cell);
    } else
        ActivateItem(r, cell, row.stamp);
    return 1;
}

// At least `need` of a counter the stage uses; shown on the status bar.
void GiveAtLeast(SInt8& count, SInt8 need, void (*display)())
{
    if (count >= need) return;
    count = need;
    display();
}

// The stage's instruction and its set-up: gates, what it needs, the marker.
void ShowStage(HelpSystem& help, const TrainingStage& row)
{
    for (int bit = 0; bit < kTrainingGates; ++bit)
        if (row.gates & (1u << bit)) help.*kGates[bit] = 1;
    HeroInfo& info = heroFILE.info;
    GiveAtLeast(info.rocks, row.rocks, DisplayRocks);
    GiveAtLeast(info.bombs, row.bombs, DisplayBombs);
    GiveAtLeast(info.warps, row.warps, DisplayWarps);
    PlaceTrainingMarker(row);
    if (!help.stocked) help.stocked = PutStageStamp(row);
    help.shown = 1;
    HelpBox(row.text, 0, 0, 0);
}

// In the house the doors other than the lesson's way out lead nowhere while
// the lesson runs: a door whose destination is 0 is no way through. The
// room's data gives them back at its next entry.
void ShutHouseDoors()
{
    if (!IsLevel(kHouse)) return;
    for (UInt32 n = 0; n < levelEXTRA.doorExit.Size(); ++n)
        if (n != kHouseWayOut) levelEXTRA.doorExit[n] = 0;
}

bool HeroAtMarker()
{
    Rect overlap;
    return trainMARK.on && HERO.on && SectRect(&HERO.rect, &trainMARK.rect, &overlap);
}

}  // namespace

UInt8 HelpSystem::*TrainingGate(int bit)
{
    return bit >= 0 && bit < kTrainingGates ? kGates[bit] : nullptr;
}

int OpenTrainingGates(const HelpSystem& help)
{
    int open = 0;
    for (UInt8 HelpSystem::*gate : kGates) open += help.*gate != 0;
    return open;
}

const TrainingStage* TrainingStageAt(int stage)
{
    return stage >= 0 && stage < kTrainingStages ? &kLesson[stage] : nullptr;
}

void TrainingProcess()
{
    HelpSystem& help = helpSYST;
    if (!help.active || gamePAUSE) return;
    // The lesson's end is the castle's first room: a lesson left for the
    // main screen and a game started from there, or a walk out of the
    // lesson's rooms, end training there as the teleport does.
    if (IsLevel(kCastle)) {
        help.EndTraining();
        return;
    }
    ShutHouseDoors();
    if (help.delay > 0) {
        --help.delay;
        // A delay that runs out shows the stage again: the drowned put-back
        // sets one to bring the instruction back.
        if (help.delay > 0) return;
        help.shown = 0;
    }
    const TrainingStage* row = TrainingStageAt(help.stage);
    if (!row) return;
    if (!help.shown) {
        ShowStage(help, *row);
        if (row->end == kOnDismiss) help.NextStage(GameSecs(0.5f));
        return;
    }
    if (row->end == kAtMarker && trainMARK.spriteColor.alpha >= 32 && HeroAtMarker()) {
        TrainingSignal();
        help.NextStage(GameSecs(1.0f));
    }
}

void HelpSystem::NextStage(SInt16 ticks)
{
    // The stage rises at once, so that the caller reads the new stage in the
    // same call; the delay holds back only what the new stage shows.
    ++stage;
    subCount = 0;
    duckDone = swingDone = blockDone = 0;
    standJumpDone = runJumpDone = duckJumpDone = 0;
    shown = stocked = 0;
    delay = ticks;
}

void HelpSystem::RoomReset()
{
    delay = 0;
    shown = stocked = 0;
    // The marker stood in the room left (or where the reset found it): it is
    // placed again with the instruction, in its own room only, and must not
    // be drawn in the room's first frame, which the instruction's box shows
    // over.
    trainMARK.on = 0;
}

void CheckTraining_Rocks()
{
    HelpSystem& help = helpSYST;
    if (!help.active || help.stage != kRockLessonStage) return;
    if (++help.subCount < kRockLessonHits) return;
    TrainingSignal();
    help.NextStage(GameSecs(1.0f));
}

void HelpSystem::StartTraining()
{
    active = 1;
    stage = 0;
    subCount = 0;
    duckDone = swingDone = blockDone = 0;
    standJumpDone = runJumpDone = duckJumpDone = 0;
    shown = stocked = 0;
    delay = 0;
    SetAllGates(*this, 0);
}

void HelpSystem::EnableAll()
{
    SetAllGates(*this, 1);
}

void HelpSystem::EndTraining()
{
    active = 0;
    shown = stocked = 0;
    delay = 0;
    trainMARK.on = 0;
    SetAllGates(*this, 1);
}
