// Room pieces of the set pieces drawn over several pieces (the slaves and
// their chain, the parked flying machine): each picture is painted whole in
// the things' style and every piece shows its own 32 x 32 part of it. The
// room builder's look table (BuildRooms.cpp) names the parts.
#pragma once

#include <string>
#include <vector>

#include "platform/MacTypes.h"
#include "tools/builder/PaintKit.h"

namespace setpieces {

constexpr int kPieceSize = 32;
constexpr UInt16 kSeeThrough = 0x7FFF;  // the key colour: nothing drawn

// Each painter paints a whole picture, `rgb` the colour the piece string
// gives.

// The three slaves kneeling side by side, chained at the ankles, 128 x 32:
// the room's slaves' heads (drawn by the game 40 px apart, the first 24 px
// from the picture's left) sit on their shoulders, in grey rags.
void PaintSlaves(Painter& p, UInt32 rgb);
// The ring in the wall their chain hangs from, 32 x 32: the chain runs down
// out of the piece's bottom towards the first slave's ankles.
void PaintSlavesRing(Painter& p, UInt32 rgb);

// The figures' folder (resources/frames/figures), which the parked flying
// machine is drawn from; set before the looks are drawn.
void UseFiguresFolder(const std::string& folder);
// The parked flying machine, 32 x 64, as the hero's flying frames draw it
// (the empty machine, its rotor on the mast), its skid on the bottom row,
// facing right; empty when the figures cannot be read.
std::vector<UInt16> FlyingMachinePicture();

// The part (kColumn, kRow) of a picture kColumns x kRows pieces: its drawn
// pixels into the piece at (ox, oy) of a canvas with Set16.
template <typename CanvasT>
void PutPicturePart(CanvasT& c, int ox, int oy, const std::vector<UInt16>& px, int width, int height, int column,
                    int row, bool mirror = false)
{
    for (int y = 0; y < kPieceSize; ++y)
        for (int x = 0; x < kPieceSize; ++x) {
            int sx = column * kPieceSize + x;
            const int sy = row * kPieceSize + y;
            if (mirror) sx = width - 1 - sx;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            const UInt16 v = px[std::size_t(sy * width + sx)];
            if (v != kSeeThrough) c.Set16(ox + x, oy + y, v);
        }
}

// The part of the parked flying machine in row kRow (0 the mast, 1 the
// seat), facing left when kLeft.
template <typename CanvasT, bool kLeft, int kRow>
void LookFlyingMachine(CanvasT& c, int ox, int oy, UInt32, UInt16)
{
    const std::vector<UInt16> px = FlyingMachinePicture();
    if (!px.empty()) PutPicturePart(c, ox, oy, px, kPieceSize, 2 * kPieceSize, 0, kRow, kLeft);
}

}  // namespace setpieces
