// Set pieces of the keep's rooms drawn as room pieces in the things' style:
// outlined shapes lit from the upper left (PaintKit.h). Each painter draws a
// whole picture, of the size given, in the tones `main` of its main
// material; the room data builder cuts it into its 32 x 32 pieces, each
// piece its part (BuildRooms.cpp's Looks()).
#pragma once

#include "tools/builder/PaintKit.h"

// The witch's cauldron, 64 x 32: an iron pot on three short legs over a
// bed of embers, its green brew bubbling at the rim; it stands on the floor
// right of her, where her spoon stirs it.
void PaintCauldron(Painter& p, const Shades& main);
// The wizard's desk, 96 x 32: a long, low oak desk, its top the piece's top
// row (where he stands to read), drawers along its front, an iron fire pan
// set into its right end where his fire burns.
void PaintWizardsDesk(Painter& p, const Shades& main);
// A small keyboard instrument, 32 x 32: a wooden case on turned legs, a row
// of white keys with black ones between, its lid raised behind a sheet of
// music.
void PaintKeyboard(Painter& p, const Shades& main);
// The sign of a custom levels slot, 32 x 32: an enamel plate in a brass
// frame showing the number the player knows the slot by (1 to 4).
template <int kNumber>
void PaintSlotSign(Painter& p, const Shades& main);
// The board a slot's file name is written on, 64 x 64: a dark glass panel in
// a wooden frame (the name shows in its upper part) over a brass plate
// engraved "LEVELS".
void PaintNameBoard(Painter& p, const Shades& main);
// The skull over the fireplace, 128 x 96: its brow, eye sockets, nose and
// upper teeth in the top two rows, under which the jaw hangs, and the dark
// throat behind the jaw in the middle of the third.
void PaintSkull(Painter& p, const Shades& main);
// The cold hearth at the left wall, 96 x 64: the sooty back with its iron
// fireback (left column), the stone hood over the grate (top middle), cold
// logs on the grate and a stack of firewood beside it (bottom row).
void PaintColdHearth(Painter& p, const Shades& main);
// The hearth burnt open, 32 x 64: the back broken through into a dark
// passage, rubble on its floor.
void PaintOpenHearth(Painter& p, const Shades& main);
// A wall block with a crack across it, 32 x 32: the stone a bomb blasts.
void PaintCrackedStone(Painter& p, const Shades& main);
// The masonry over a vaulted passage, 64 x 32: courses of large dressed
// blocks, each lit along its upper left, chisel-marked, on dark mortar; two
// pieces side by side, the courses' joints staggered.
void PaintAshlar(Painter& p, const Shades& main);
// The masonry's lowest course over the passage, 32 x 32: a course of
// blocks over a band of wedge-shaped voussoirs, their under side in shadow.
void PaintVaultCourse(Painter& p, const Shades& main);
// A lawn over the earth, 64 x 32: a band of grass, its blades' tips
// ragged along the top, over brown soil with stones and roots, filling the
// cells down to their foot; two pieces side by side.
void PaintLawn(Painter& p, const Shades& main);
// Soot blackening the wall over a fire, 32 x 32, laid over the wall: dark
// specks, thicker in the bricks' courses of the `bricks` look toward their
// joints; kFade: thinning out toward the piece's top, where the clean wall
// goes on.
template <bool kFade>
void PaintSootyBricks(Painter& p, const Shades& main);
