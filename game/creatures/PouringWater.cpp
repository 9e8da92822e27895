// The bucket's water as it tips out and lands, and the torches' flicker.
#include "game/creatures/PouringWater.h"

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// The bulk water's last frame; the moves that bring it down the bucket's
// side, one a frame from frame 1.
constexpr SInt8 kLastWaterFrame = 4;
constexpr SInt16 kWaterMoves[kLastWaterFrame][2] = {{0, 4}, {0, 7}, {2, 6}, {0, 2}};

// The column starts 16 px right of the water's left and 6 px below it, a
// segment shorter than its frame, on its bottom piece; it lingers six
// ticks once landed and cannot splash on a floor in its first two.
constexpr SInt16 kColumnDH = 16, kColumnDV = 6, kSegment = 16;
constexpr SInt8 kColumnFrame = 3;
constexpr UInt16 kLinger = 6, kNoSplash = 2;
constexpr UInt16 kHalfAlpha = 16;

constexpr SInt8 kTorchFrames = 4;

// The water column poured from the bulk water's landing, in the highest
// free special slot (none free: no column).
void StartColumn()
{
    if (!FindFreeSlot(_SPEC, specNum)) return;
    SpriteGH& column = _SPEC[UInt32(specNum)];
    column.Reset();
    StartAction(column, pourwaterFRAME_ID);
    column.frameIndex = kColumnFrame;
    CenterRectToFrame(&column.rect, SInt16(WATER.rect.left + kColumnDH), SInt16(WATER.rect.bottom + kColumnDV),
                      column.CurrentFrame());
    column.rect.bottom = SInt16(column.rect.bottom - kSegment);
    column.Activate();
    column.counter = kLinger;
    column.marked = 1;  // falling
    column.timer2 = kNoSplash;
    column.held = 0;
    column.spriteColor.alpha = kHalfAlpha;
    column.pixMap = WATER.pixMap;
}

}  // namespace

void AnimateWater()
{
    if (!WATER.on) return;
    if (WATER.stepCount != 0) {
        --WATER.stepCount;
        return;
    }
    if (WATER.action != bulkwaterFRAME_ID || WATER.frameIndex >= kLastWaterFrame || WATER.frameIndex < 0) return;
    ++WATER.frameIndex;
    FitRectToFrame(&WATER.rect, WATER.CurrentFrame(), 0, 0);
    if (WATER.frameIndex == 1) PlaySound_GH3(&splashSND[2], heroCHAN, &WATER.rect, 255, 60, -1, -1);
    const SInt16* move = kWaterMoves[WATER.frameIndex - 1];
    OffsetSprite_GH(WATER, move[0], move[1]);
    if (WATER.frameIndex == kLastWaterFrame) StartColumn();
}

void AnimateTorches()
{
    for (torchNum = SInt8(SInt32(_TORCH.Size()) - 1); torchNum >= 0; --torchNum) {
        SpriteGH& torch = _TORCH[UInt32(torchNum)];
        if (!torch.on) continue;
        if (torch.stepCount != 0)
            --torch.stepCount;
        else
            torch.frameIndex = SInt8(torch.frameIndex + 1 < kTorchFrames ? torch.frameIndex + 1 : 0);
    }
}
