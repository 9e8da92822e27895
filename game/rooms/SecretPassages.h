// Secret passages: the sliding block that opens a passage and closes it
// behind the hero.
//
// A passage is one or two pieces wide and one or two rows high, in layer 3
// (front) or 2 (back): closed 2632 (single, front), 2635 (single, back),
// 2633 2634 (double, front), 2636 2637 (double, back), the lower row 256
// further; open 136 or 137 138, the lower row 392 or 393 394. It is two rows
// high when the cell below its (left) top cell holds the closed lower piece.
//
// The moving block is the door sprite DOOR in step 337 (secretdoorFRAME),
// whose picture is the room's drawn wall copied into the frame's place in the
// effect sheet. Fields: `animDir` 1 opening, -1 closing; `kind` the layer;
// `anchorH` the block's centre x when it has arrived; `velH` the eased speed
// (momentumStateH, momentumLimitH keep MomentumCoord's state); `timer` the
// ticks until a closing block's slide sound; `clipRect` the passage it shows
// in; `cell` the passage's (left) top cell.
#pragma once

#include "platform/MacTypes.h"

// The passage whose (left) top cell is `cell` on layer 2 or 3: the block is
// shown there and, for a closed passage, its picture copied from the room's
// cell cache and the open pieces written at once. With `sound` the block
// slides into the wall now, with the slide sound ("Doors/Stone Slide 1");
// without it the closing slide is prepared (its sound one tick later). 1 when
// the block started, 0 while the door sprite is busy (nothing changes). A
// cell with no passage piece still shows the block and changes no piece.
UInt8 OpenSecret(SInt32 cell, SInt8 layer, UInt8 sound);
// Closes the passage at the cell behind the hero: the block slides in from
// 32 px left of it and the closed pieces are written when it has arrived.
// Nothing while the door sprite is busy.
void CloseSecret(SInt32 cell, SInt16 layer);
// The door animation's step for the sliding block (DOOR in step 337), one
// animation tick: eased toward its target; an opening block goes off once it
// has slid wholly out of the passage, a closing one writes the closed pieces
// when it has arrived.
void SlideSecret();
