// Secret passages: the sliding block that opens a passage and closes it
// behind the hero.
#include "game/rooms/SecretPassages.h"

#include "engine/core/Geometry.h"
#include "engine/gfx/Frames.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/rooms/Doors.h"
#include "game/rooms/Gates.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

// The passage's pieces by kind (single or double, front layer 3 or back
// layer 2): the closed top row's first piece and the one below it; the open
// forms are the same in both layers.
constexpr UInt16 kSingleFront = 2632, kSingleBack = 2635, kDoubleFront = 2633, kDoubleBack = 2636;
constexpr UInt16 kBelow = 256;  // a piece's lower-row form
constexpr UInt16 kSingleOpen = 136, kDoubleOpen = 137;
// How far the block slides into the wall: one block width.
constexpr SInt16 kSlide = 32;

SInt32 Row()
{
    return mainLEVEL.sizeX;
}

// The part [fromLeft, fromRight) (pixels from the cell's left edge) of the
// cell as the room last drew it into its cell cache, copied onto `to` of the
// effect sheet. Nothing when the cell is not in the cache.
void CopyCellPicture(SInt32 cell, SInt16 fromLeft, SInt16 fromRight, const Rect& to)
{
    if (!specPMAP || !mainLEVEL.tempPmap || cell < 0 || cell >= mainLEVEL.NumPieces() || Row() <= 0) return;
    Rect from;
    if (!mainLEVEL.GetTempRect(SInt16(cell % Row()), SInt16(cell / Row()), &from)) return;
    from.right = SInt16(from.left + fromRight);
    from.left = SInt16(from.left + fromLeft);
    mac::CopyBits(*mainLEVEL.tempPmap, *specPMAP, &from, &to, mac::srcCopy, nullptr);
}

// The block's picture made from the passage's cells (two columns for a
// double passage, its halves meeting in the block; the lower row into the
// block's lower half), so that it looks like the wall it was.
void CopyPassagePicture(SInt32 cell, bool twoColumns, bool twoRows, const Rect& frame)
{
    const SInt16 half = SInt16(mainLEVEL.pieceW / 2);
    for (SInt32 row = 0; row < (twoRows ? 2 : 1); ++row) {
        Rect to = frame;
        if (row == 0)
            to.bottom = SInt16(to.bottom - 32);
        else
            to.top = SInt16(to.top + 32);
        const SInt32 c = cell + row * Row();
        if (!twoColumns) {
            CopyCellPicture(c, 0, mainLEVEL.pieceW, to);
            continue;
        }
        Rect left = to, right = to;
        left.right = SInt16(left.right - 16);
        right.left = SInt16(right.left + 16);
        CopyCellPicture(c, half, mainLEVEL.pieceW, left);
        CopyCellPicture(c + 1, 0, half, right);
    }
}

// The open or closed pieces of a passage: the top row from `top` on, and the
// lower row (kBelow further) when it has two.
void WritePassage(SInt8 layer, SInt32 cell, UInt16 top, bool twoColumns, bool twoRows)
{
    for (SInt32 row = 0; row < (twoRows ? 2 : 1); ++row)
        for (SInt32 column = 0; column < (twoColumns ? 2 : 1); ++column)
            SetUpdatePiece(layer, cell + row * Row() + column, UInt16(top + row * kBelow + column));
}

}  // namespace

UInt8 OpenSecret(SInt32 cell, SInt8 layer, UInt8 sound)
{
    if (DOOR.on) return 0;
    const Rect r = mainLEVEL.GetPieceRect(cell);
    PlaceMechanismSprite(DOOR, secretdoorFRAME_ID, 0, SInt16(r.left + 16), SInt16(r.top + 32));
    const UInt16 piece = mainLEVEL.GetPiece(layer, cell), below = mainLEVEL.GetPiece(layer, cell + Row());
    const Frame* frame = DOOR.CurrentFrame();
    bool twoRows = false;
    if (piece == kSingleFront || piece == kSingleBack) {
        twoRows = below == kSingleFront + kBelow || below == kSingleBack + kBelow;
        if (frame) CopyPassagePicture(cell, false, twoRows, frame->frameRect);
        WritePassage(layer, cell, kSingleOpen, false, twoRows);
    } else if (piece == kDoubleFront || piece == kDoubleBack) {
        twoRows = below == kDoubleFront + kBelow || below == kDoubleBack + kBelow;
        if (frame) CopyPassagePicture(cell, true, twoRows, frame->frameRect);
        WritePassage(layer, cell, kDoubleOpen, true, twoRows);
        // The block straddles the two cells.
        OffsetSprite_GH(DOOR, 16, 0);
    }
    DOOR.Activate();
    DOOR.animDir = 1;
    DOOR.kind = UInt8(layer);
    // The block shows only inside the passage.
    DOOR.clipRect = Rect{SInt16(DOOR.rect.top + 2), SInt16(DOOR.rect.left + 2), SInt16(DOOR.rect.bottom - 1),
                         SInt16(DOOR.rect.right - 1)};
    if (!twoRows) DOOR.clipRect.bottom = SInt16(DOOR.clipRect.bottom - 32);
    DOOR.SetDrawRect();
    DOOR.cell = cell;
    DOOR.anchorH = (DOOR.rect.left + DOOR.rect.right) / 2 - kSlide;
    if (sound)
        PlayLevelSound_GH3(&slideSND[0], NextChan(), &DOOR.rect, 255, 60, -1, -1);
    else
        DOOR.timer = 1;
    return 1;
}

void CloseSecret(SInt32 cell, SInt16 layer)
{
    if (!OpenSecret(cell, SInt8(layer), 0)) return;
    OffsetSprite_GH(DOOR, -kSlide, 0);
    DOOR.anchorH += kSlide;
    DOOR.animDir = -1;
}

void SlideSecret()
{
    if (!DOOR.on || DOOR.action != secretdoorFRAME_ID) return;
    const SInt16 centre = SInt16((DOOR.rect.left + DOOR.rect.right) / 2);
    SInt16 speed = SInt16(DOOR.velH), limit = DOOR.momentumLimitH;
    SInt8 state = SInt8(DOOR.momentumStateH);
    MomentumCoord(centre, SInt16(DOOR.anchorH), &speed, &state, &limit, 1);
    DOOR.velH = speed;
    DOOR.momentumStateH = UInt8(state);
    DOOR.momentumLimitH = limit;
    OffsetSprite_GH(DOOR, SInt16(3 * speed / 4), 0);
    // Near the target the eased speed dies away: a pixel a tick still brings
    // the block home.
    if ((DOOR.rect.left + DOOR.rect.right) / 2 == centre) OffsetSprite_GH(DOOR, SInt16(-DOOR.animDir), 0);

    if (DOOR.animDir == 1) {
        // Opening: gone once it has slid wholly into the wall.
        if (DOOR.rect.right <= DOOR.clipRect.left) DOOR.on = 0;
        return;
    }
    if (DOOR.animDir != -1) return;
    if (DOOR.timer > 0 && --DOOR.timer == 0)
        PlayLevelSound_GH3(&slideSND[0], NextChan(), &DOOR.rect, 255, 60, -1, -1);
    if (DOOR.rect.right < DOOR.clipRect.right) return;
    DOOR.on = 0;
    const SInt8 layer = SInt8(DOOR.kind);
    const UInt16 open = mainLEVEL.GetPiece(layer, DOOR.cell), below = mainLEVEL.GetPiece(layer, DOOR.cell + Row());
    const bool twoRows = below == kSingleOpen + kBelow || below == kDoubleOpen + kBelow;
    if (open == kSingleOpen) WritePassage(layer, DOOR.cell, layer == 2 ? kSingleBack : kSingleFront, false, twoRows);
    if (open == kDoubleOpen) WritePassage(layer, DOOR.cell, layer == 2 ? kDoubleBack : kDoubleFront, true, twoRows);
}
