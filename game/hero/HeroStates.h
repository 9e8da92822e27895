// Hero states and animation: the set-action operation, the state changers
// (stand, duck, fall, kill, stun, shock, death, pick-ups and power-ups), the
// step machine with the step of every action family, rope probes and orbs.
//
// Step handlers take no arguments and act on the global HERO; the
// animations the prince shares take the Hero to animate.
#pragma once

#include "platform/MacTypes.h"

class Hero;

// ---- Step machine

// One animation tick of the hero's step machine: counts stepCounter down and,
// when it is out, runs the step of the current action, then the parts.
void AnimateHero();
// The second dispatcher: doors, locks, switches, crawling, hanging, the
// bucket, standing up, dusting off, keys and giving up.
void AnimateHero_();
// The arms, the held rock's throw and the flying machine's propeller and
// lever, once per animation tick.
void AnimateHeroParts();
// Its two halves: the throwing arm finishing a throw, and, while the hero
// sits in it, the flying machine's engine, fuel, lever arm and drift.
void AnimateThrowArm();
void AnimateChopperParts();

// ---- Animations shared with the prince

// The hero (or the prince) becomes dizzy, or starts shaking it off.
void HeroDizzy(Hero& hero);
void HeroShake(Hero& hero);
// One step each of running, jumping, dizziness, shaking off and the turn to
// the viewer.
void AnimateHero_Run(Hero& hero);
void AnimateHero_Jump(Hero& hero);
void AnimateHero_Dizzy(Hero& hero);
void AnimateHero_Shake(Hero& hero);
void AnimateHero_TurnForw(Hero& hero);

// ---- Standing and ducking

// Sets action n at frame `frame` (the action before it goes to prevAction,
// the step count is cleared, the parts switched off) and fits the rect to
// that frame; only the signs of the anchors count: 0 keeps the centre, < 0
// the right (bottom) edge, > 0 the left (top) edge. -130 shows the standing
// frames. An action that names no frame array, or a frame past its array,
// changes nothing. The first form acts on HERO.
void SetHeroAction(SInt16 action, SInt8 frame, SInt8 hAnchor, SInt8 vAnchor);
void SetHeroAction(Hero& hero, SInt16 action, SInt8 frame, SInt8 hAnchor, SInt8 vAnchor);
// Steps 1 to 4 of the above alone: the rect is left for a later placement.
// False (nothing changed) for an action or frame that does not exist.
bool SetHeroActionUnsized(Hero& hero, SInt16 action, SInt8 frame);
// Sets action n at frame `frame` with the rect centred on (x, y).
void SetHeroActionAt(SInt16 action, SInt8 frame, SInt16 x, SInt16 y);
void SetHeroActionAt(Hero& hero, SInt16 action, SInt8 frame, SInt16 x, SInt16 y);
// The standing action, with arms and weapon pose.
void HeroStand();
// The ducked pose.
void HeroDuck();
// True exactly when hero is HERO (false for the prince).
Boolean IsHero(const Hero* hero);

// ---- Damage and death

// Kills the hero, thrown in direction dir (+1, -1 or 0).
void HeroKill(SInt8 dir);
// A blow: knocked over toward dir, health changed by healthChange (< 0).
// 1 when he survived it, 0 when he was dead already or died of it.
SInt32 HeroStun(SInt8 dir, SInt8 healthChange);
// A shock (kind 0) or a burn (1; 2 with the laser tint, 3 with the slime's).
void HeroShock(UInt8 kind);
// Starts the hero's death timer unless it already runs; clears deathExtend.
void HeroDeath();
// Turned to stone.
void HeroStone();
// Squashed by a weight or a crushing trap.
void HeroSquash();
// Poisoned: kind 1 by a drink, 2 by creatures.
void HeroPoison(UInt8 kind);
// Tripped and sent rolling.
void HeroTrip();
// Knocked back toward dir by a blow (blowRect: the blow's area, may be null).
void HeroBounce(SInt8 dir, const Rect* blowRect);
// Falls; whoa plays the fright sound; anchor as for SetHeroAction.
void HeroFall(UInt8 whoa, SInt8 anchor);
// Shakes the screen for `frames` drawn frames, the picture shifted by |h|
// and |v| on frames with an even count left.
void ShakeScreen(SInt8 h, SInt8 v, SInt8 hAmount, SInt8 vAmount, UInt8 frames);
// Step of the dying actions (dead, hung on a blade, hit by a weapon, shock,
// burn, bones).
void HeroSteps_Death();

// ---- Weapons

// The loose weapon of _WEAP slot weapNum into the hero's hand as `kind`.
void HeroHoldWeapon(SInt16 kind);
// The same for the morning star.
void HeroHoldMStar();
// Places the carried weapon for the hero's action and frame.
void HeroAlignWeapon();
// The swung weapon struck something that blocks it: the swing goes back.
void HeroReverseWeaponSwing();
// Step of the weapon actions (stand, sidestep, swings, put away, take out,
// store, block).
void HeroSteps_Weapon();

// ---- Shield

// Step of the shield actions.
void HeroSteps_Shield();

// ---- Items and pick-ups

// Step of the pick-up, reach, ducked pick-up, bomb and orb actions.
void HeroSteps_Items();
// Takes item `item` of _ITEM, unless its counter is full.
void GetItem(SInt8 item);
// The most keys the hero can carry (9).
SInt8 KeysLimit();
// The lives refill of the three save rooms: checked at a room reset, run
// when the status bar's refill delay runs out.
void CheckHeroStats();
void RefillHeroStats();
// Starts the reach into the pocket for a key; nothing calls it.
void HeroUseKey();

// ---- Orbs

// Step of the orb's lift from its pedestal (also the lift of a trophy or an
// armour piece) and of setting the carried orb down (action 188).
void HeroSteps_Orb();
// Records the orb just set down on its pedestal.
void PlaceOrb();
// Records where the carried orb was taken from.
void StoreOrb();
// A glow at the orb at the top of the lift.
void DoOrbGlow();
// True when the room "Ante Room ll" holds ten pedestal orbs.
Boolean CheckAllOrbs();
// Whether the room holds an orb top piece; nothing calls it.
Boolean CheckForOrb();

// ---- Power-ups and teleport

// The power-up rings of the fireball, the stoneball and the armour.
void HeroGetFireball();
void HeroGetStoneball();
void HeroGetArmor();
// Starts the teleport.
void HeroTeleport();

// ---- Turns and queued actions

// Step of the turns into and out of the screen; starts the queued action.
void HeroSteps_Turn();
// Freezes the hero facing the viewer.
void HeroStareUp();
// Starts the give-up.
void HeroGiveUp();

// ---- Falls

// Step of the fall, the knock-overs, the roll and flying through the air.
void HeroSteps_Fall();

// ---- Ladders and stairs

// Step of the ladder, stair and rope-climb actions.
void HeroSteps_Climb();
// Arms a top or bottom exit in the hero profile.
void CheckExitUpDown();

// ---- Ropes

// One step of the rope climb (the hero or the prince).
void AnimateHero_RopeClimb(Hero& hero);
// 1 when HERO may climb on up (down) at column ropeSegment + dx.
UInt8 RopeCheckUp(SInt16 dx);
UInt8 RopeCheckDown(SInt16 dx);
// 1 when the column ropeSegment + dx beside the hero is free to move into.
UInt8 RopeCheckSide(SInt16 dx);
// 1 when there is a rope at ropeSegment + dx to swap to.
UInt8 RopeCheckSwap(SInt16 dx);
// 1 when the hero's centre column + dx is rope at his centre and 20 pixels
// above it; out gets the cell 20 pixels above the centre in that column.
UInt8 HeroFindRope(SInt16 dx, Rect* out);
// 1 when the hero came off the bottom of his rope (and drops).
UInt8 CheckEndOfRope(UInt8 below);
// 1 on greased rope; with act he also loses his grip or slides down.
UInt8 CheckGreasedRope(UInt8 act);
// 1 when it had to move the hero back onto the rope.
UInt8 HeroAdjustRope();
// Back to the plain rope hold (action 178 frame 0).
void HeroRopeDefault();
// Pushes the hero out of the rope stoppers beside him.
void AdjustRopeStoppers();
// 1 when the rope winch's hanging end touches the floor or passed the room's
// bottom.
UInt8 RopeWinchTouchFloor();

// ---- Flying machine

// Step of the flying machine's actions.
void HeroSteps_Chopper();
// The arm parts and propeller of hero (HERO or heroSTART) in the flying pose.
void AlignChopperParts_Fly(Hero& hero);
// The machine falls with the hero in it.
void HeroFall_Chopper();
// The flying machine comes down on the ground: landed (action 43), the
// arms on the lever, the drift over, and the items under it picked up.
void ChopperTouchdown();
// The gas has run out.
void ChopperNoGas();
// The propeller struck the ceiling or the floor.
void HeroBreakChopper();
// 1 when the machine touched a deadly pixel and the hero was killed.
UInt8 CheckChopperHazard();
// The machine leaves the hero and tumbles as freeCHOP from (x, y), drawn
// with frame array `kind`.
void ChopperTumble(SInt16 x, SInt16 y, SInt16 kind);
// Whether the hero is in the flying machine (strapping in, landed, flying,
// turning or leaning).
bool InFlyingMachine();

// ---- Wall and ceiling hits

// Stops the hero at a wall whose face is at x; high: it also stands 32
// pixels above his feet.
void HeroStopWall(SInt16 x, UInt8 high);
// The running hero thumps into a wall.
void HeroBumpWall();
// The jumping or flying hero hits a wall whose face is at x (65535 unknown).
void HeroHitWall(UInt16 x);
// A blow on the head (shake: against a ceiling, with a vertical shake);
// 1 when he took it and lives.
UInt8 HeroHitHead(UInt8 shake, SInt8 delta);
// Up pressed while ducked or crawling under something.
void CheckHeadBump();
// Step of the roll-off and the wall and head hits.
void HeroSteps_Walls();

// ---- Stair starts and door entry

// Starts a walk up or down stairs toward facing from entry pixel x.
void HeroUpStairs2(SInt8 facing, SInt16 x);
void HeroDownStairs2(SInt8 facing, SInt16 x);
// Tumbles off the stairs into a roll.
void HeroRollStairs();
// Walks into the door centred at x: a door stamp 1792-1799, or -1 for a door
// of the hedge maze.
void HeroEnterDoor(SInt16 x, SInt32 door);

// ---- Hero on the main screen

// Steps of the main screen's stance and of the run into the castle.
void HeroSteps_Stance();
void HeroSteps_CastleRun();
// One step of the run off into training, inside the run animator while no
// game is in play.
void HeroRunOff(Hero& hero);

// ---- Landing

// Lands the hero, the landing frame aligned on align point alignPoint.
void HeroLand(SInt8 alignPoint);
// 1 when the hero stood on a tombstone and broke it.
UInt8 CheckTombstone();
// 1 when the hero is over grave dirt (and held on it); with sink he sinks
// and dies.
UInt8 HeroCheckGraveDirt(UInt8 sink);
// Starts dusting himself off.
void HeroDustOff();
