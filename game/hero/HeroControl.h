// Hero control and movement: player input into hero steps, the action and up
// keys, aiming and throwing, the hero's motion against the room mask, his
// hit-testable area and the side exits.
//
// Everything here acts on the global HERO, except the routines the prince
// shares (walking, jumping, rope grabs), which take the Hero to move.
#pragma once

#include "platform/MacTypes.h"

class Hero;
class SpriteClass;

// ---- Control tick

// The controls of this tick, cleared at its start: duck and down are set by
// the control tick while they count, up by HeroActionUp.
extern UInt8 duckKey, downKey, upKey;
// Set while the teleport control is held, cleared on release: one teleport
// per press.
extern UInt8 teleportTrig;

// One logic tick of player input: the configured keys and heroINPUT into
// actions, ending with the action key.
void HeroActions();
// 1 while configured key number n is held (through the input recorder);
// 0 while inputsLOCK is set.
UInt8 PlayerKey(SInt8 n);
// Neither direction control is held: the hero (or the prince) stops.
void HeroStop(Hero& hero);
// Swaps the held weapon and the one kept in the status bar.
void ToggleWeapon();
// Developer tools; nothing calls them.
void PixelCheck();
void BuildSkyTransTables();

// ---- Motion tick

// One logic tick of the hero's motion: sideways in slices of at most 8
// pixels against the walls, then vertically against the floors, landing,
// the post-move adjustment, the solid area and the side exits.
void MoveHero();
// 1 while the hero has dropped out of the room, sunk in water or swamp (his
// drowned flag): the camera stops following him and the flying machine's
// falling wreck no longer lands.
UInt8 HeroFellOutOfRoom();

// ---- Reset and solid area

// Restores the hero from heroSTART for a room (re)start, every action in
// progress cleared.
void ResetHero();
// The hero's lookup table back to the lasting poison's or the profile's
// colours.
void ResetHeroColors();
// The hero's solid, hit-testable area for this tick (realRect).
void SetHeroReal();

// ---- Floor probes and mid-air

// 1 when the sprite stands on a floor or a lift at its floor point moved by
// (dx, dy); with setLift its lift is cleared first and set to the lift found.
UInt8 CheckFloors(SpriteClass& sprite, SInt8 dx, SInt8 dy, UInt8 setLift);
// CheckFloors' calls so far, for the benchmarks (one increment a call).
extern UInt32 checkFloorsCALLS;
// The floor class for the hero at a level pixel (140 on a henchman's body).
UInt8 FloorPixel_Hero(SInt16 x, SInt16 y);
// 1 when the hero stands on a floor or a lift at his floor point (align
// point alignIndex) moved down by dy.
UInt8 HeroCheckFloors(UInt8 setLift, SInt8 alignIndex, SInt8 dy, UInt8 exact);
// Moves the hero vertically until his floor point lies on a floor's top pixel.
void HeroAdjustFloors(SInt8 alignIndex);
// 1 when a jumping or falling hero has reached a floor; unless noLand, he
// lands there.
UInt8 CheckLanding(UInt8 noLand);
// The teetering mid-air action; force tips him over the edge.
void HeroMidAir(UInt8 force);

// ---- Wall probes

// 1 when (x, y) lies in an active pounder's rect narrowed by 4 pixels a side.
UInt8 PounderPixel(SInt16 x, SInt16 y);
// 1 when (x, y) is a wall for the hero: a solid class, or extraClass.
UInt8 WallPixel2(SInt16 x, SInt16 y, UInt8 extraClass);
// Tests the walls on the side he moved to (direction < 0 left, > 0 right, 0
// both); 1 when he met a wall, caught a rope, dropped or was pushed back.
UInt8 HeroCheckWalls(SInt8 direction);

// ---- Post-move adjustment

// After the move: conveyor belts, pressure plates, checkpoints, the ground
// line and the restart state.
void AdjustHero();

// ---- Side exits

// Arms a pending exit in the hero profile when the hero is in a side exit.
void CheckSideExit();
// Carries out a pending exit: the hero at the opposite edge of the next room.
void DoSideExit();
// 1 when the hero is in a side exit that leads somewhere, or at most 64
// pixels past its outer edge.
UInt8 HeroCheckExitPiece();

// ---- Walking, running and turning (shared with the prince)

// A right or left press: walk, run, turn, step along stairs, bars, ropes or
// the flying machine.
void HeroRight(Hero& hero);
void HeroLeft(Hero& hero);
// The running part of HeroRight and HeroLeft.
void HeroRunRight(Hero& hero);
void HeroRunLeft(Hero& hero);
// Turns HERO round on a staircase (action 161 or 162) to face `facing`.
void TurnOnStairs(SInt8 facing, SInt16 action);

// ---- Jumping (shared with the prince)

// Starts a standing, running, ducked or rope jump.
void HeroJump(Hero& hero);

// ---- Up key

// The up control: doors, stairs, ladders, tubes and the flying machine.
void HeroActionUp();
// Starts a walk up or down the stairs under or before the hero, if any.
void CheckStairsUp();
void CheckStairsDown();

// ---- Picking up and dropping while ducked

// Starts the ducked pick-up; the item step finds the item itself.
void HeroPickup();
// Drops the carried weapon while ducked; nothing without one.
void HeroDuckDropWeapon();

// ---- Action key

// The action key on the room piece or sprite under or before the hero:
// pick-ups, orbs, reach targets, chains, doors, switches and the shield.
void HeroActions_();

// ---- Aiming and throwing

// One tick of aiming and of the fire control: aim, throw, swing, bomb.
void HeroAimMouse();
// A free slot of _ROCK, or -1; rockNum is left at the result.
SInt8 FreeRock();
// A free slot of _BOMB, or -1; bombNum is left at the result.
SInt8 FreeBomb();
// Puts the held rock on the throwing arm's hand; nothing without one.
void HeroAlignRock();
// Lays a bomb in the slot FreeBomb just found.
void HeroPlaceBomb();

// ---- Rope and bar attachment

// 1 when the hero (or the prince) grabbed a rope or chain lift and now climbs.
UInt8 HeroCheckRopes(Hero& hero);
// The rope column to aim a jump at, dir +1 right or -1 left (ropeSegment and
// ropeHandover of HERO).
void FindRopeLoc(SInt8 dir);
// Bends HERO's jump toward the rope aimed at.
void AdjustRopeJump();
// 1 when it moved HERO back from a bar's end.
UInt8 AdjustHeroToBar();
