// The fire blast.
#include "game/creatures/FireBlast.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Traps.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// Clouds rise from the band of the sprite this far in from either side.
constexpr SInt32 kCloudInset = 16;

void SendUpCloud(const Rect& from)
{
    SpriteGH& cloud = _SPEC[UInt32(specNum)];
    cloud.Reset();
    StartAction(cloud, smokecloudFRAME_ID);
    const SInt32 width = SInt32(from.right) - from.left;
    // A sprite too narrow for the band has its clouds at its centre.
    const SInt32 x = width > 2 * kCloudInset
                         ? from.left + kCloudInset + SInt32(UInt32(SubRandom()) % UInt32(width - 2 * kCloudInset))
                         : from.left + width / 2;
    const SInt32 y = from.top + (SInt32(from.bottom) - from.top) / 2;
    CenterRectToFrame(&cloud.rect, SInt16(x), SInt16(y), cloud.GetFrame(0));
    cloud.timer = 1;
    cloud.spriteColor = *TempRGBA(12, 12, 12, 16);
    cloud.velV = -1 - (SubRandom() & 1);
    cloud.Activate();
    cloud.animDir = 1;
    cloud.stepCount = SInt16(cloud.timer + UInt32(SubRandom()) % 3);
}

}  // namespace

void FireBlast(SpriteClass* sprite, SInt8 count, SInt8 sparks, UInt8, Rect* rect)
{
    if (sprite) {
        const Rect from = sprite->rect;
        for (SInt8 i = 0; i < count; ++i) {
            // Nothing frees a slot meanwhile: the first full pool ends it.
            if (!FindFreeSlot(_SPEC, specNum)) break;
            SendUpCloud(from);
        }
    }
    const Rect* centre = rect ? rect : sprite ? &sprite->drawRect : nullptr;
    if (sparks > 0 && centre)
        DoSparks(sparks, 1, 20, TempRGBA(31, 24, 12, 32), SInt16((centre->left + centre->right) / 2),
                 SInt16((centre->top + centre->bottom) / 2), 1, -1, -1, 1);
}
