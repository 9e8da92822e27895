// Swinging free sprites: the ropes, the catapult and the swinging blade, and
// the hero pinned to them.
//
// Each keeps its motion in state bytes of its FreeSprite (physFlags, read as
// signed bytes where they count or steer):
// - a rope of _ROPE: its speed (degrees per tick), its pause (ticks) and its
//   swing direction (-1 the angle grows, +1 it shrinks); its angle is the
//   free sprite's angle, its anchor motion[0], motion[1];
// - the catapult CATAPULT: its state (0 idle, 1 loaded, 2 firing), its
//   wobble counter and its launch speed; its arm angle is the shape's own
//   angle (shape.angle), its rotated point 1 the bowl's seat; the bowl
//   cataBOWL is on while the hero sits in it;
// - the blade swingBLADE: its speed (kBladeSpeed, game/creatures/HeroHits.h),
//   slow-down counter, swing direction and stop state (0 swinging, 1 stop
//   asked, 2 slowing, 3 closing), and in moreFlags its sound-armed flag and
//   its stop flag (kBladeStopFlag, game/rooms/SwitchActions.h); its angle
//   (52..128) is the free sprite's angle, its hit area hitRect, its rotated
//   points 4 and 5 the hand holds.
#pragma once

#include "platform/MacTypes.h"

struct FreeSprite;

// physFlags indexes.
constexpr int kRopeSpeed = 0;
constexpr int kRopePause = 1;
constexpr int kSwingDirection = 4;  // ropes, blade and chandelier alike
constexpr int kBladeSlowDown = 1;
constexpr int kBladeStopState = 5;
constexpr int kCatapultWobble = 0;
constexpr int kCatapultLaunch = 1;
constexpr int kCatapultState = 6;
// moreFlags index of the blade.
constexpr int kBladeSoundArmed = 0;

// The catapult's states.
constexpr UInt8 kCatapultIdle = 0;
constexpr UInt8 kCatapultLoaded = 1;
constexpr UInt8 kCatapultFiring = 2;

// One logic tick of every free sprite, before the hero moves: the ropes
// (slot 1 first) with the hero hanging from one, the catapult with the hero
// in its bowl, the blade with the hero hanging on it, the chandelier or
// throne, and the flying machine's wreck. Room set-ups run it once more so
// that the placed pictures are turned.
void MoveRopes();
// One swing step of a rope between 35 and 145 degrees: 2 degrees a tick at
// the ends, up to 9 through the middle, and a tick's pause at either end.
void MoveSprite_Rope(FreeSprite* rope);
// The hero with align point 4 of his frame on rotated point 1 of a rope or
// the chandelier: his solid area follows and he lets go of his weapon.
void AlignHeroToSwing(FreeSprite* swing);
// The hero with align point 3 of his frame on one of the blade's hand holds
// (rotated point 4 when he is flipped, else 5; swapped at frame 0).
void AlignHeroToBlade(FreeSprite* blade);
// The bowl's rotation centre on the catapult's seat, turned with the arm.
void AlignCatapultBowl();

// Where the hero's rect would lie pinned to a rope or the chandelier, or to
// the blade, without moving him: what the drawing shows between ticks.
Rect HeroRectOnSwing(const FreeSprite& swing);
Rect HeroRectOnBlade(const FreeSprite& blade);
