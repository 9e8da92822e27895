// The grubs: crawling by the width of their frames, ledges and falls.
#pragma once

// One logic tick of the grub at pestNum.
void MoveGrubs();
