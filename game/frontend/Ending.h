// The ending: the prince and the script that leads him and the hero from
// the throne room to the end screen.
#pragma once

#include "platform/MacTypes.h"

// The ending's state, cleared when a game starts: endGameTIME counts the
// ending's logic ticks (from 0 again in "The End"); endGameSTAGE is the
// script's stage (EndStage); perrinEndSTAGE is 1 once the hero has walked to
// the left part of "The End" (he and the prince are then drawn behind the
// room's foreground, GameFrame.cpp); aldousEndSTAGE is the prince's part
// (AldousStage).
extern UInt32 endGameTIME;
extern UInt8 perrinEndSTAGE, aldousEndSTAGE, endGameSTAGE;
// Logic ticks since the script's stage began.
extern UInt16 endStageTICKS;
// The villain's part of the ending script; the throne room's stories clear it.
extern UInt8 morvaskEndSTAGE;
// The villain's story scenes of the throne room and of the ending: set while
// one is to run.
extern UInt8 mvStartStory, mvEndStory;
extern UInt8 armorChase;

// The script's stages: not begun, in the throne room, on the sea wall ("The
// End 2"), in "The End", and stopped (a room it could not enter).
enum EndStage : UInt8 { kEndNotBegun = 0, kEndThrone, kEndSeaWall, kEndLastRoom, kEndStopped };
// The prince's part: as he was freed, walking to the hero's side, beside him.
enum AldousStage : UInt8 { kAldousFreed = 0, kAldousFollows, kAldousAtHisSide };

// The ending's stories (storyTextNUM): the throne room's, the sea wall's,
// the last room's and the armour's return there.
constexpr SInt16 kThroneEndStory = 2, kSeaWallStory = 3, kLastRoomStory = 4, kArmorStory = 5;
// When the script acts, in logic ticks of its stage (endStageTICKS) or, in
// "The End", of endGameTIME (15 a second).
constexpr UInt16 kThroneStay = 10 * 15;    // least time in the throne room
constexpr UInt16 kSeaWallStare = 2 * 15;   // the hero looks out to sea
constexpr UInt16 kSeaWallStay = 14 * 15;   // least time on the sea wall
constexpr UInt32 kWalkLeftAt = 8 * 15;     // the hero walks to the room's left part
constexpr UInt32 kRestAt = 20 * 15;        // he shrugs off the long road (the give-up)
constexpr UInt32 kArmorStoryAt = 36 * 15;  // the armour's story
constexpr UInt32 kLookUpAt = 38 * 15;      // he looks up at the swarm
// The left part of "The End": the hero's centre at or left of this.
constexpr SInt16 kLeftPart = 224;
// The prince's distance from the hero when he stands beside him.
constexpr SInt16 kAldousBeside = 32;

// One logic tick of the ending script, run by MoveAldous: nothing until the
// villain's defeat at the top skill (morvaskDEFEAT); in the first tick that
// sees it, story mode starts. It counts endGameTIME and leads the hero and
// the prince from the throne room to "The End 2" and "The End", where the
// armour's chase ends the game (ArmorChase.h). A room it cannot enter
// (GoToLevel refuses it) ends the game at once (gameOVER).
void EndGameProcess();
// One animation tick of the prince: the shared hero steps of his action
// (run, jumps, dizziness, shake-off, rope climb, turn forward) once his step
// count has run out, and his dizzy stars.
void AnimateAldous();
// The prince in the game view from his sheet (aldousPMAP), his frame arrays
// by his action, his feet where his rect's bottom centre is; his shadow in
// the shadow pass; his dizzy stars over him.
void DrawAldous();
// The prince stands (frame array 60), re-centred on his feet.
void AldousStand();
// The prince turns toward the hero (action 189, turning forward, at its
// second frame).
void AldousTurnForward();
