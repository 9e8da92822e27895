// The hopping buckets: their logic tick and the fading of their flash.
#include "game/creatures/Buckets.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Stone.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr SInt8 kNoFlash = 32;
// How near the hero wakes a bucket: his feet from its bottom to this far
// below it, his centre this far either side of its centre.
constexpr SInt32 kNearBelow = 32, kNearAcross = 128;
// The water it sloshes on landing: splashFRAME at frame 3, a third of full
// size.
constexpr SInt16 kSplashFrame = 3;
constexpr SInt32 kSplashScale = 21845;

bool HeroNear(const SpriteGH& bucket)
{
    const SInt32 below = HERO.groundV - bucket.rect.bottom;
    const SInt32 across = CentreX(HERO.realRect) - CentreX(bucket.rect);
    return below >= 0 && below <= kNearBelow && across >= -kNearAcross && across <= kNearAcross;
}

// A frame of the hop toward 0 or 2; at 2 it jumps at the hero.
void Hop(SpriteGH& bucket)
{
    AlignNextStep(&bucket, 0, -1);
    if (bucket.frameIndex == 0) bucket.animDir = 1;
    if (bucket.frameIndex != 2) return;
    bucket.animDir = -1;
    bucket.velV = -RandomRange(4, 11);
    bucket.facing = CentreX(HERO.rect) > CentreX(bucket.rect) ? 1 : -1;
    bucket.velH = bucket.facing * SInt32(SubRandom() & 7);
}

void OnFloor(SpriteGH& bucket)
{
    const SInt16 top = RoomBounds(mainLEVEL).top;
    WalkSpriteInRoom(mainLEVEL, bucket, 0, -1, [&] { return bucket.rect.top > top && CheckFloors(bucket, 0, -1, 1); });
    if (bucket.velH > 0) --bucket.velH;
    if (bucket.velH < 0) ++bucket.velH;
    bucket.velV = 0;
    if (bucket.velH != 0 || HERO.conditionFlags[kCondUntouchable] || !HeroNear(bucket)) return;
    if (bucket.mode == 0) {
        bucket.mode = 1;
        bucket.animDir = -1;
    } else {
        Hop(bucket);
    }
}

void Land(SpriteGH& bucket)
{
    PlayLevelSound_GH3(&stepSND[2], NextChan(), &bucket.rect, 255, 60, -1, -1);
    if (DoSplash(splashFRAME_ID, CentreX(bucket.rect), SInt16(bucket.rect.top + 8), 0, kSplashFrame, 1, kSplashScale) &&
        extraNum >= 0)
        _EXTRA[UInt32(extraNum)].velH = bucket.velH;
    bucket.velV = 0;
}

void MoveBucket(SpriteGH& bucket)
{
    if (stoneTABLE && bucket.lookup == stoneTABLE) {
        MoveEnemy_Stoned(&bucket, 0x10000);
        return;
    }
    if (bucket.action != buckethopFRAME_ID) return;
    if (CheckFloors(bucket, 0, 0, 1))
        OnFloor(bucket);
    else
        ++bucket.velV;
    if (MoveSprite_V(&bucket, 1)) Land(bucket);
    if (!bucket.on) return;
    if (MoveSprite_H(&bucket, 1)) StopBucket(&bucket);
    if (!bucket.on) return;
    const Rect& room = RoomBounds(mainLEVEL);
    ContainRectH(&bucket.rect, &room);
    if ((bucket.rect.left == room.left && bucket.velH < 0) || (bucket.rect.right == room.right && bucket.velH > 0))
        StopBucket(&bucket);
}

}  // namespace

void MoveBuckets()
{
    for (enemyNum = SInt8(_ENEMY.Size() - 1); enemyNum >= 0; --enemyNum)
        if (_ENEMY[UInt32(enemyNum)].on) MoveBucket(_ENEMY[UInt32(enemyNum)]);
}

void AnimateBucket()
{
    if (enemyNum < 0 || UInt32(enemyNum) >= _ENEMY.Size()) return;
    SpriteGH& bucket = _ENEMY[UInt32(enemyNum)];
    if (!bucket.on || bucket.action != buckethopFRAME_ID || bucket.glow <= kNoFlash) return;
    bucket.glow = SInt8(bucket.glow - 2 < kNoFlash ? kNoFlash : bucket.glow - 2);
    bucket.spriteColor.blue = UInt16(bucket.glow);
    bucket.spriteColor.green = UInt16((bucket.glow - 32) / 2 + 32);
}

void StopBucket(SpriteClass* bucket)
{
    if (bucket) bucket->velH = -bucket->velH;
}
