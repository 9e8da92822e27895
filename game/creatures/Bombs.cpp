// The hero's bombs: laying, the burning fuse, the blast.
#include "game/creatures/Bombs.h"

#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Breakables.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

namespace {
constexpr SInt16 kFuseDelay = 3;     // animation ticks between the frames of a lit bomb, less one
constexpr SInt8 kLastFuseFrame = 5;  // the lit bomb's frame at which it blows up
constexpr SInt16 kBombSpread = 4;    // further generations of a bomb's arms
constexpr SInt16 kLayOffset = 15;    // how far beside the hero a bomb is laid
constexpr SInt16 kBlastThrow = 20;   // a low hero's speed away from the blast

bool FlyingMachineStep(SInt16 step)
{
    return step == choplandFRAME_ID || step == chopflyFRAME_ID || step == chopturnFRAME_ID ||
           step == chopleanFRAME_ID;
}

// The hero's feet are caught in the foliage of a tree.
bool HeroInTreetops()
{
    return TreesPixel(CentreX(HERO.rect), HERO.rect.bottom) != 0;
}

// The rect at the size of the shown frame, its bottom kept; horizontally
// the edge the bomb faces away from is kept (centred for facing 0).
void FitToFrame(SpriteGH& bomb, SInt8 hAlign)
{
    FitRectToFrame(&bomb.rect, bomb.CurrentFrame(), hAlign, -1);
}

// One spark from the fuse tip, align point 0 of the shown frame (read from
// the frame's right side when the bomb is flipped).
void FuseSpark(const SpriteGH& bomb)
{
    const Frame* frame = bomb.CurrentFrame();
    if (!frame) return;
    const Point tip = frame->AlignPoint(0);
    const Rect& f = frame->frameRect;
    const SInt16 x = SInt16(bomb.flipH ? bomb.rect.left + (f.right - tip.h) : bomb.rect.left + (tip.h - f.left));
    const SInt16 y = SInt16(bomb.rect.top + (tip.v - f.top));
    DoSparks(1, 3, 3, TempRGBA(31, 24, 12, 32), x, y, 0, -1, -1, 1);
}
}  // namespace

void PlaceBomb()
{
    const SInt8 slot = SInt8(HERO.bombPending);
    if (slot < 0 || slot >= SInt8(_BOMB.Size())) return;
    SpriteGH& bomb = _BOMB[UInt32(slot)];
    bomb.Reset();
    const SInt16 step = HERO.action;
    const bool falling = FlyingMachineStep(step);
    StartAction(bomb, falling ? bombfallFRAME_ID : bombFRAME_ID);
    CentreOnFrame(bomb, CentreX(HERO.rect), SInt16(HERO.rect.bottom - 8));
    const SInt8 f = HERO.facing;
    if (!falling)
        OffsetSprite(bomb, SInt16(kLayOffset * f), 0);
    else if (step == choplandFRAME_ID)
        OffsetSprite(bomb, 0, -4);
    else
        OffsetSprite(bomb, SInt16(kLayOffset * f), -16);

    bomb.Activate();
    bomb.flipH = HERO.flipH;
    bomb.flipV = HERO.flipV;
    bomb.facing = f;
    bomb.stepCount = kFuseDelay;
    bomb.channel = NextChan();
    if (step != choplandFRAME_ID) {
        bomb.SetDrawRect();
        PlaySound_GH3(step == chopleanFRAME_ID ? &whistleSND : &fuzeSND, bomb.channel, &bomb.drawRect, 255, 60, -1,
                      -1);
    }
    bomb.velH = HERO.velH;
    bomb.velV = HERO.velV;
    bomb.platform = HERO.platform;
    Cond(HERO, kCondBombPlaced) = 1;
}

void AnimateBombs()
{
    for (bombNum = SInt8(_BOMB.Size() - 1); bombNum >= 0; --bombNum) {
        SpriteGH& bomb = _BOMB[UInt32(bombNum)];
        if (!bomb.on) continue;
        const bool lit = bomb.action == bombFRAME_ID, falling = bomb.action == bombfallFRAME_ID;
        if (lit || falling) bomb.timer = UInt16((bomb.timer + 1) & 3);

        if (bomb.stepCount != 0) {
            --bomb.stepCount;
        } else if (lit) {
            if (bomb.frameIndex < kLastFuseFrame) {
                ++bomb.frameIndex;
                bomb.stepCount = kFuseDelay;
                FitToFrame(bomb, bomb.facing);
            } else {
                ExplodeBomb(&bomb, kBombSpread, nullptr);
            }
        } else if (falling) {
            bomb.frameIndex = SInt8(bomb.frameIndex == 0 ? 1 : 0);
            FitToFrame(bomb, bomb.facing);
        } else if (bomb.action == bombexplFRAME_ID) {
            AnimateBombExploding(&bomb);
        } else if (bomb.action == splashFRAME_ID) {
            AnimateSprite_Splash(&bomb);
        } else if (bomb.action == hayFRAME_ID) {
            AnimateSprite_Leaves(&bomb);
        }

        const SInt16 a = bomb.action;
        if (bomb.on && a != bombexplFRAME_ID && a != splashFRAME_ID && a != hayFRAME_ID &&
            (bomb.timer == 0 || a == bombfallFRAME_ID))
            FuseSpark(bomb);
    }
}

void ExplodeBomb(SpriteGH* sprite, SInt16 spread, Ptr table)
{
    if (!sprite) return;
    SpriteGH& s = *sprite;
    PlayLevelSound_GH3(&bombSND, s.channel, &s.rect, 255, 60, -1, -1);
    StartAction(s, bombexplFRAME_ID);
    FitToFrame(s, 0);
    s.animDir = 1;
    s.alive = 0;
    s.lookup = table;
    s.Activate();
    s.counter = UInt16(spread);

    // Three arms of fire: left, up and right; none goes down.
    DoExplosion(sprite, -1, 0, 1, table);
    DoExplosion(sprite, 0, -1, 1, table);
    DoExplosion(sprite, 1, 0, 1, table);
    BombPassages(sprite);

    if (!HeroInTreetops() && RectsOverlap(s.rect, HERO.realRect)) {
        const SInt8 dir = CentreX(s.rect) > CentreX(HERO.realRect) ? -1 : 1;
        const SInt16 step = HERO.action;
        const bool low = step == duckFRAME_ID || step == crawlFRAME_ID || step == placebombFRAME_ID ||
                         step == bumpheadFRAME_ID;
        HeroKill(dir);
        if (low) HERO.velH = kBlastThrow * dir;
    }

    // A bomb-carrying mutant explodes from inside the mutants' loop, which
    // the creatures' hit test walks again.
    const SInt8 mutant = mutantNum;
    HitEnemies(sprite, &s.rect, 3, 1);
    mutantNum = mutant;
}

void AnimateBombExploding(SpriteGH* sprite)
{
    if (!sprite) return;
    SpriteGH& s = *sprite;
    if (s.animDir > 0) {
        if (s.frameIndex < 2) ++s.frameIndex;
        if (s.frameIndex >= 2) s.animDir = -1;
    } else if (s.frameIndex >= 1) {
        --s.frameIndex;
    } else {
        s.on = 0;
        return;
    }
    FitToFrame(s, 0);
}
