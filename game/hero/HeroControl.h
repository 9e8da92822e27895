// Hero control and movement: player input into hero steps, the hero's motion
// against the room mask, his hit-testable area and the side exits.
#pragma once

#include "platform/MacTypes.h"

// One logic tick of player input: the configured keys and heroINPUT into steps.
void HeroActions();
// One logic tick of the hero's motion, side exits detected.
void MoveHero();
// The hero's solid, hit-testable area for this tick.
void SetHeroReal();
// Carries out a pending side exit of the hero profile.
void DoSideExit();
// 1 while the hero has fallen out of the bottom of the room (the camera
// stops following him).
UInt8 HeroFellOutOfRoom();
// Restores the hero for a room (re)start.
void ResetHero();
// The hero's lookup table back to the poison or the profile's colours.
void ResetHeroColors();
