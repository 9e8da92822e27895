// The grubs.
#include "game/creatures/Grubs.h"

#include "engine/core/ProgramUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Pests.h"
#include "game/creatures/Rats.h"
#include "game/hero/HeroControl.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

namespace {

constexpr SInt8 kLastCrawlFrame = 3;

// The frame index moves one on in the grub's frame step; the rect takes the
// new frame's size keeping its bottom and, horizontally, its front edge
// while the frame rises and its back edge while it falls.
void InchwormStep(SpriteGH& grub)
{
    const bool rising = grub.frameIndex <= 0 || (grub.animDir > 0 && grub.frameIndex < kLastCrawlFrame);
    grub.frameIndex = SInt8(grub.frameIndex + (rising ? 1 : -1));
    const bool keepRight = rising == (grub.facing > 0);
    if (const Frame* f = grub.CurrentFrame()) SetRectToFrame2(&grub, f, keepRight ? -1 : 1, -1);
    if (grub.frameIndex >= kLastCrawlFrame) grub.animDir = -1;
    if (grub.frameIndex <= 0) grub.animDir = 1;
}

void GrubCrawls(SpriteGH& grub)
{
    WalkerLookAhead(grub);
    if (CheckFloors(grub, SInt8(6 * grub.facing), 4, 1)) {
        CheckPestExit(&grub);
        InchwormStep(grub);
        grub.realRect = grub.rect;
        return;
    }
    WalkerAction(grub, grubfallFRAME_ID, 0, false);
    WalkerStepsOff(grub);
}

void GrubFalls(SpriteGH& grub)
{
    if (WalkerFalls(grub)) {
        PlayLevelSound_GH3(&mudSND, NextChan(), &grub.rect, 256, 72, -1, -1);
        WalkerAction(grub, grubFRAME_ID, SInt8(SubRandom() & 3), true);
        grub.animDir = grub.frameIndex == kLastCrawlFrame ? -1 : 1;
        grub.velV = 0;
    }
    grub.realRect = grub.rect;
}

}  // namespace

void MoveGrubs()
{
    if (pestNum < 0 || UInt32(pestNum) >= _PEST.Size()) return;
    SpriteGH& grub = _PEST[UInt32(pestNum)];
    if (grub.action == grubFRAME_ID)
        GrubCrawls(grub);
    else if (grub.action == grubfallFRAME_ID)
        GrubFalls(grub);
}
