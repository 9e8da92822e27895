// The exit marker and the training marker.
#include "game/frontend/Markers.h"

#include <algorithm>

#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// Fully shown: the fade level and alpha of a marker.
constexpr SInt16 kShown = 32;
// The exit marker's fade step a tick, and the training marker's.
constexpr SInt16 kExitFadeStep = 8;
constexpr UInt16 kTrainingFadeStep = 3;

// The bob's speed one step toward the bound; once there, the bound turns
// over. The speed to move by.
SInt32 BobSpeed(SpriteGH& marker, SInt32& speed)
{
    const SInt8 bound = SInt8(marker.extraFlags[0]);
    if (speed < bound)
        ++speed;
    else if (speed > bound)
        --speed;
    else
        marker.extraFlags[0] = UInt8(SInt8(-bound));
    return speed;
}

void FadeExitMarker(SpriteGH& marker)
{
    SInt16 level = SInt8(marker.fadeLevel);
    if (marker.animDir == 1) level = std::min<SInt16>(level + kExitFadeStep, kShown);
    if (marker.animDir == -1) {
        level = SInt16(level - kExitFadeStep);
        if (level < 1) {
            level = 0;
            marker.on = 0;
        }
    }
    marker.fadeLevel = UInt8(level);
    marker.spriteColor.alpha = UInt16(level);
}

void FadeTrainingMarker(SpriteGH& marker)
{
    UInt16& alpha = marker.spriteColor.alpha;
    if (alpha >= kShown) return;
    if (alpha > kTrainingFadeStep) {
        alpha = UInt16(alpha - kTrainingFadeStep);
        return;
    }
    alpha = 0;
    marker.on = 0;
}

}  // namespace

void AnimateMarker()
{
    if (exitMARK.on) FadeExitMarker(exitMARK);
    if (trainMARK.on) FadeTrainingMarker(trainMARK);
}

void MoveMarker()
{
    if (exitMARK.on) OffsetSprite_GH(exitMARK, SInt16(BobSpeed(exitMARK, exitMARK.velH)), 0);
    if (trainMARK.on) OffsetSprite_GH(trainMARK, 0, SInt16(BobSpeed(trainMARK, trainMARK.velV)));
}
