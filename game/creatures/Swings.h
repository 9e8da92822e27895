// Swinging free sprites: the ropes, the catapult and the swinging blade.
#pragma once

struct FreeSprite;

// One logic tick of the ropes, the catapult and the blade, before the hero
// moves (still to come: nothing yet).
void MoveRopes();
// The hero pinned to the swinging blade, or to a rope or the chandelier he
// swings on. Until the swings are built they move nothing.
void AlignHeroToBlade(FreeSprite* blade);
void AlignHeroToSwing(FreeSprite* swing);
