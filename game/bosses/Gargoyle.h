// The gargoyle: waits unseen while its screech comes closer, swoops in at
// the hero's head height, grabs him and carries him off (out of the room to
// its fall destination, or back over a pit it saw to drop him in), and burns
// when a fireball hits it.
//
// Its fields: action -1 waiting, 104 flying, 114 burning; timer the
// screeches still to come (waiting) or the steps to fly after turning back
// with the hero; timer2 the ticks to the next screech (-1 frozen); period
// the initial delay timer2 starts from; marked the attack flag (burning:
// the falling flag); held the carrying flag (the claw closed); mode the
// turned flag; zoneFlag set once a pit has been seen; heldSprite the hero
// while carried; platform the lift a burning gargoyle landed on.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// One logic tick of the gargoyle at bossNum (waiting, flying or burning; a
// stone one falls as stone).
void MoveGargoyle();
// 1 when there is a pit under the claw point of the gargoyle at bossNum
// (nothing but air in the cell on the view's bottom row, at three columns
// around the claw); the gargoyle then remembers it has seen a pit.
UInt8 GargoyleCheckPit();
// The gargoyle back to waiting for its initial delay (150 ticks more while
// the villain is on), four screeches to come, no direction chosen yet.
void ResetGargoyle(SpriteGH* gargoyle);
// Restarts the countdown of the waiting gargoyle in the highest slot
// (bossNum left on it, or at -1 when there is none).
void EnableGargoyle();
// Freezes every waiting or burning gargoyle (it stays waiting until sent or
// enabled) and takes away every flying one's chance to grab the hero.
void DisableGargoyle();
// Every waiting gargoyle screeches once more and shows itself on its next
// tick.
void SendGargoyle();
