// The grubs: crawling by the width of their frames, ledges and falls.
#pragma once

// One logic tick of the grub at pestNum (crawling or falling); nothing for
// a grub in any other action. A crawling grub looks ahead as a rat does and
// then takes one inchworm step: its frames run 0, 1, 2, 3, 2, 1, 0 ... one a
// tick, a rising frame keeping the rect's front edge and a falling one its
// back edge (the bottom kept), so that each cycle of 6 ticks carries it
// forward by the width of frame 0 less the width of frame 3. It lands with
// the mud sound and starts crawling at a random frame.
void MoveGrubs();
