// The spiders: their spawner and their logic tick, which also steps their
// frames.
#include "game/creatures/Spiders.h"

#include "engine/core/ProgramUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Pests.h"
#include "game/creatures/SpriteMovers.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

// How near a rock in flight scares a standing spider.
constexpr SInt16 kRockScare = 96;
// A run: its speed, and the ticks it keeps that speed before braking.
constexpr SInt32 kRunSpeed = 8, kRunBrake = 2;
constexpr UInt16 kRunTicks = 15;
// The rest under the ceiling after a climb, in ticks of standing still.
constexpr UInt16 kRestTicks = 30;
// The drop's area around the hero: 96 px each side, down to 96 px under his
// centre.
constexpr SInt16 kDropReach = 96;
constexpr SInt32 kMaxDrop = 8, kMaxFall = 24;
// Where a climbing spider looks for its ceiling, under its top.
constexpr SInt16 kCeilingProbe = 12;

enum SpiderSound { kRunSound = 0, kSqueakSound = 2 };

bool Chance(UInt32 n)
{
    return SubRandom() % n == 0;
}

void Play(SpiderSound sound, MixerChannel* voice, const SpriteGH& spider)
{
    PlayLevelSound_GH3(&spiderSND[sound], voice, &spider.rect, 255, 60, -1, -1);
}

// A new action at its first frame, the rect refitted about its horizontal
// centre, keeping its top (vAlign 1) or its bottom (-1).
void Become(SpriteGH& spider, SInt16 action, SInt8 vAlign)
{
    StartAction(spider, action);
    SetRectToFrame2(&spider, spider.CurrentFrame(), 0, vAlign);
}

void TurnAbout(SpriteGH& spider)
{
    spider.facing = SInt8(-spider.facing);
    spider.flipH = spider.flipH ? 0 : 1;
}

// The direction away from the last rock in flight (of _ROCK, 7 down to 0)
// that comes within kRockScare px; 0 when none. rockNum ends at -1.
SInt8 FleeFromRocks(const SpriteGH& spider)
{
    SInt8 flee = 0;
    for (rockNum = SInt8(_ROCK.Size() - 1); rockNum >= 0; --rockNum) {
        const SpriteGH& rock = _ROCK[UInt32(rockNum)];
        if (!rock.on || rock.action == splashFRAME_ID || rock.action == splatFRAME_ID) continue;
        Rect near = rock.rect;
        mac::InsetRect(&near, -kRockScare, -kRockScare);
        if (RectsOverlap(near, spider.rect)) flee = CentreX(rock.rect) < CentreX(spider.rect) ? 1 : -1;
    }
    return flee;
}

// Whether the standing spider drops on the hero this tick.
bool DropsOnHero(const SpriteGH& spider, bool touching)
{
    if (HERO.rect.top <= spider.rect.bottom && !touching) return false;
    const SInt16 x = CentreX(HERO.rect), y = CentreY(HERO.rect);
    const Rect area{mainLEVEL.viewRect.top, SInt16(x - kDropReach), SInt16(y + kDropReach), SInt16(x + kDropReach)};
    return touching || (RectsOverlap(spider.rect, area) && Chance(10));
}

void StartDrop(SpriteGH& spider)
{
    Play(kSqueakSound, NextChan(), spider);
    spider.anchorH = CentreX(spider.rect);
    spider.anchorV = spider.rect.top;
    Become(spider, spiderdropFRAME_ID, 1);
    spider.vDirection = 1;
    spider.velV = 0;
    spider.floatSpeed = float(spider.facing);
}

// Standing still: rocks, squeaks and runs, the drop. True when it dropped.
bool StandStill(SpriteGH& spider)
{
    const bool touching = RectsOverlap(spider.rect, HERO.rect);
    const SInt8 flee = FleeFromRocks(spider);
    if (Chance(100)) {
        Play(kSqueakSound, FreeChan(), spider);
        TurnAbout(spider);
    }
    const bool runs = Chance(100);
    if (runs || flee != 0) {
        Play(kRunSound, FreeChan(), spider);
        if (flee != 0) spider.facing = flee;
        spider.velH = kRunSpeed * spider.facing;
        spider.timer = kRunTicks;
        spider.flipH = spider.facing == -1 ? 1 : 0;
    }
    if (spider.timer3 != 0) {
        --spider.timer3;
        return false;
    }
    if (!DropsOnHero(spider, touching)) return false;
    StartDrop(spider);
    return true;
}

// A wall ahead, the end of its ceiling, or the room's edge.
bool MustTurn(const SpriteGH& spider)
{
    const Rect& r = spider.rect;
    const SInt16 ahead = SInt16(CentreX(r) + 12 * spider.facing), y = CentreY(r);
    if (WallPixel(mainLEVEL, ahead, SInt16(r.top + 4)) >= kFloorClass) return true;
    if (r.top - 4 > RoomBounds(mainLEVEL).top && WallPixel(mainLEVEL, ahead, SInt16(r.top - 4)) == 0) return true;
    return BoundsPixel(r.left, y) || BoundsPixel(r.right, y);
}

void UnderCeiling(SpriteGH& spider)
{
    if (spider.timer != 0)
        --spider.timer;
    else if (spider.velH > 0)
        spider.velH -= kRunBrake;
    else if (spider.velH < 0)
        spider.velH += kRunBrake;

    if (spider.velH == 0 && StandStill(spider)) return;
    if (!spider.leaving && MustTurn(spider)) {
        TurnAbout(spider);
        spider.velH = -spider.velH;
    }
    OffsetSprite_GH(spider, SInt16(spider.velH), SInt16(spider.velV));
    CheckPestExit(&spider);
    if (spider.velH != 0) {
        spider.frameIndex = SInt8(spider.frameIndex ^ 1);
        SetRectToFrame2(&spider, spider.CurrentFrame(), 0, 1);
    }
}

void OnThread(SpriteGH& spider)
{
    OffsetSprite_GH(spider, SInt16(spider.velH), SInt16(spider.velV));
    const SInt32 x = CentreX(spider.rect);
    if (x < spider.anchorH) spider.floatSpeed += 0.5f;
    if (x > spider.anchorH) spider.floatSpeed -= 0.5f;
    spider.velH = SInt32(spider.floatSpeed);

    if (spider.vDirection == 1) {
        if (spider.velV < kMaxDrop) ++spider.velV;
        if (MoveSprite_V(&spider, 1) || spider.rect.bottom >= mainLEVEL.viewRect.bottom) {
            spider.platform = nullptr;
            spider.velV = -1;
            spider.vDirection = -1;
        }
    }
    if (spider.vDirection == -1) {
        if (spider.velV > -kMaxDrop) --spider.velV;
        const SInt16 probe = SInt16(spider.rect.top + kCeilingProbe);
        if (WallPixel(mainLEVEL, CentreX(spider.rect), probe) >= kFloorClass || probe <= RoomBounds(mainLEVEL).top) {
            Become(spider, spiderFRAME_ID, 1);
            spider.vDirection = 0;
            spider.velV = spider.velH = 0;
            spider.timer3 = kRestTicks;
            OffsetSprite_GH(spider, 0, kCeilingProbe);
            AdjustSpriteToCeiling(spider, 0, kFloorClass);
        }
    }
}

void FallDead(SpriteGH& spider)
{
    if (spider.velV < kMaxFall) spider.velV += 2;
    if (!MoveSprite_V(&spider, 1)) return;
    Become(spider, spiderdeadFRAME_ID, -1);
    spider.velH = spider.velV = 0;
}

void LieDead(SpriteGH& spider)
{
    if (spider.spriteColor.alpha != 0)
        --spider.spriteColor.alpha;
    else
        EnemyKill(&spider, -1);
}

}  // namespace

void MoveSpider()
{
    if (pestNum < 0 || UInt32(pestNum) >= _PEST.Size()) return;
    SpriteGH& spider = _PEST[UInt32(pestNum)];
    switch (spider.action) {
    case spiderFRAME_ID: UnderCeiling(spider); break;
    case spiderdropFRAME_ID: OnThread(spider); break;
    case spiderfallFRAME_ID: FallDead(spider); break;
    case spiderdeadFRAME_ID: LieDead(spider); break;
    default: return;
    }
    SetSpriteReal(&spider, 0);
}

UInt8 NewSpider(SInt16 h, SInt16 v, SInt8)
{
    if (!FindFreeSlot(_PEST, pestNum)) return 0;
    SpriteGH& spider = _PEST[UInt32(pestNum)];
    spider.Reset();
    spider.facing = (SubRandom() & 1) == 0 ? SInt8(-1) : SInt8(1);
    StartAction(spider, spiderFRAME_ID);
    CenterRectToFrame(&spider.rect, h, v, spider.CurrentFrame());
    AdjustSpriteToCeiling(spider, 0, kFloorClass);
    spider.Activate();
    spider.alive = 1;
    spider.flipH = spider.facing == -1 ? 1 : 0;
    spider.kind = kPestSpider;
    spider.timer = 0;
    SetSpriteReal(&spider, 0);
    return 1;
}
