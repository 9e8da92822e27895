// The extras' drivers: the logic tick (MoveExtras) and the animation tick
// (AnimateExtras) of the room's small things, each a script of named steps.
#include "game/creatures/Extras.h"

#include <algorithm>

#include "engine/core/ProgramUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Bombs.h"
#include "game/creatures/Boulders.h"
#include "game/creatures/Brooms.h"
#include "game/creatures/HitEnemies.h"
#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/render/FreeQuads.h"
#include "game/render/Ripple.h"
#include "game/render/SpriteDraw.h"
#include "game/render/SunMoonStars.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/ViewActivation.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr SInt32 kFullScale = 0x10000;
constexpr SInt32 kMaxFallSpeed = 24;     // items and bombs, px a tick
constexpr SInt16 kMaxBombStep = 8;       // a falling bomb's longest step
constexpr SInt16 kSpaceFloatLine = 415;  // a space level's items float up to it
constexpr UInt8 kExplodingItemKind = 5;  // an item that explodes where it lands
constexpr SInt16 kSpikeWallMaxSink = 4;
constexpr UInt16 kFireLight = 0x76A1;   // a fire's light colour (5-5-5)
constexpr SInt16 kEmberPopChance = 50;  // 1 in 50 animation ticks

// The item's bob bytes: target, offset, speed (signed) and wait.
SInt8& BobTarget(ItemGH& item)
{
    return reinterpret_cast<SInt8&>(item.extraFlags[0]);
}
SInt8& BobOffset(ItemGH& item)
{
    return reinterpret_cast<SInt8&>(item.extraFlags[1]);
}
SInt8& BobSpeed(ItemGH& item)
{
    return reinterpret_cast<SInt8&>(item.extraFlags[2]);
}
UInt8& BobWait(ItemGH& item)
{
    return item.extraFlag4;
}

// One step toward 0.
void StepTowardZero(SInt32& speed)
{
    if (speed < 0)
        ++speed;
    else if (speed > 0)
        --speed;
}
// Below the cap, the fall speed grows by `gain`; it never passes the cap.
void Accelerate(SInt32& speed, SInt32 gain)
{
    if (speed < kMaxFallSpeed) speed = std::min(speed + gain, kMaxFallSpeed);
}
// An unsigned remainder of the next draw.
UInt32 Draw(UInt32 n)
{
    return UInt32(SubRandom()) % n;
}
SInt16 Alpha(const SpriteGH& s)
{
    return SInt16(s.spriteColor.alpha);
}
void SetAlpha(SpriteGH& s, SInt32 alpha)
{
    s.spriteColor.alpha = UInt16(alpha);
}

// The sprite's rect at its current frame's size, keeping its centre column
// and bottom (standing) or both centre lines.
void ResizeStanding(SpriteClass& s)
{
    FitRectToFrame(&s.rect, s.CurrentFrame(), 0, -1);
}
void ResizeAboutCentre(SpriteClass& s)
{
    FitRectToFrame(&s.rect, s.CurrentFrame(), 0, 0);
}
// Both centre lines kept, the frame's size times the 16.16 scale.
void ResizeScaledAboutCentre(SpriteClass& s, SInt32 scale)
{
    const Frame* f = s.CurrentFrame();
    if (!f) return;
    const SInt16 w = SInt16(SInt64(scale) * (f->frameRect.right - f->frameRect.left) / 65536);
    const SInt16 h = SInt16(SInt64(scale) * (f->frameRect.bottom - f->frameRect.top) / 65536);
    Rect& r = s.rect;
    r.left = SInt16(CentreX(r) - w / 2);
    r.top = SInt16(CentreY(r) - h / 2);
    r.right = SInt16(r.left + w);
    r.bottom = SInt16(r.top + h);
}

// Shows the next frame, or at frame `last` switches the sprite off: false
// then.
bool NextFrameOrOff(SpriteGH& s, SInt8 last)
{
    if (s.frameIndex >= last) {
        s.on = 0;
        return false;
    }
    ++s.frameIndex;
    return true;
}

// Lifts the sprite 1 px at a time while `inFloor` holds, counting the
// lift in its move deltas. The walk stops at the room's edge; one that
// finds no end (solid up to the room's top) is taken as come free.
template <typename InFloor>
void LiftOutOfFloor(SpriteBaseGH& s, InFloor inFloor)
{
    const SInt16 top = s.rect.top;
    WalkSpriteInRoom(mainLEVEL, s, 0, -1, inFloor);
    s.moveDeltaV = SInt16(s.moveDeltaV + (s.rect.top - top));
}

// ---------------------------------------------------------------------------
// The logic tick

void MoveLeaf(SpriteGH& leaf)
{
    OffsetSprite_GH(leaf, SInt16(leaf.velH), SInt16(leaf.velV));
    StepTowardZero(leaf.velH);
    if (leaf.velH == 0 && leaf.velV != 0) {
        leaf.facing = SInt8(-leaf.facing);
        leaf.velH = leaf.facing * leaf.targetSpeed;  // the sway speed
        leaf.flipH = leaf.facing == -1 ? 1 : 0;
    }
    const auto stands = [&leaf](SInt8 dy) {
        return CheckFloors(leaf, 0, dy, dy == 0 ? 1 : 0) != 0 ||
               StairPixel(CentreX(leaf.rect), SInt16(leaf.rect.bottom + dy)) != 0;
    };
    if (stands(0)) {
        LiftOutOfFloor(leaf, [&] { return stands(-1); });
        leaf.velV = 0;
        SetAlpha(leaf, Alpha(leaf) - 1);
        if (Alpha(leaf) <= 0) leaf.on = 0;
    } else {
        leaf.velV = leaf.targetDV;  // the fall speed
    }
}

void MoveRoomExtras()
{
    WalkPool(_EXTRA, extraNum, [](SpriteGH& s) {
        switch (s.action) {
        case platcrushFRAME_ID:
            OffsetSprite_GH(s, SInt16(s.velH), SInt16(s.velV));
            CheckWaterClipping(&s);
            break;
        case smokepuffFRAME_ID:
        case smokecloudFRAME_ID: OffsetSprite_GH(s, SInt16(s.velH), SInt16(s.velV)); break;
        case cogwheelFRAME_ID: s.frontFlag = HERO.rect.bottom < CentreY(s.rect) + 8 ? 1 : 0; break;
        case leafFRAME_ID: MoveLeaf(s); break;
        default: break;
        }
    });
}

void CheckTorches()
{
    for (torchNum = SInt8(_TORCH.Size() - 1); torchNum >= 0; --torchNum) CheckSpriteBounds(&_TORCH[UInt32(torchNum)]);
}

void Bob(ItemGH& item)
{
    if (BobWait(item) > 0) {
        --BobWait(item);
        return;
    }
    if (BobSpeed(item) < BobTarget(item))
        ++BobSpeed(item);
    else if (BobSpeed(item) > BobTarget(item))
        --BobSpeed(item);
    else
        BobTarget(item) = SInt8(-BobTarget(item));
    BobWait(item) = 2;
    BobOffset(item) = SInt8(BobOffset(item) + BobSpeed(item));
}

// Every fifth tick, while _SPEC has room, a sparkle about the item.
void Sparkle(ItemGH& item)
{
    if (item.stepCount > 0) {
        --item.stepCount;
        return;
    }
    if (!FindFreeSlot(_SPEC, specNum)) return;
    SpriteGH& s = _SPEC[UInt32(specNum)];
    s.Reset();
    StartAction(s, orbshineFRAME_ID);
    const UInt32 r1 = UInt32(SubRandom()), r2 = UInt32(SubRandom());
    const bool armour = item.action == armorFRAME_ID;
    const SInt16 h = SInt16(CentreX(item.rect) - SInt16(r2 % 20) + 10);
    const SInt16 v = SInt16(CentreY(item.rect) - SInt16(r1 % (armour ? 24 : 18)) + 16);
    CenterRectToFrame(&s.rect, h, v, s.CurrentFrame());
    if (armour) {
        OffsetSprite_GH(s, 0, BobOffset(item));
        s.spriteColor.red = 24;
        s.spriteColor.green = 12;
        s.spriteColor.blue = 32;
        s.kind = 2;
    } else if (item.action == treasureFRAME_ID) {
        s.spriteColor.red = 32;
        s.spriteColor.green = 24;
        s.spriteColor.blue = 12;
        s.kind = 1;
    } else {
        s.spriteColor.SetBright(32);
        s.frontFlag = item.frontFlag;
        s.kind = 1;
    }
    s.Activate();
    s.scale = kFullScale / 2;
    s.velH = s.velV = 0;
    s.glow = 0;
    s.animDir = 1;
    item.stepCount = 4;
}

// A landing item of kind 5 at full speed goes off as a bomb, in the first
// free bomb slot from the top (none: it only lands).
void ExplodeItem(ItemGH& item)
{
    for (bombNum = SInt8(_BOMB.Size() - 1); bombNum >= 0; --bombNum) {
        SpriteGH& bomb = _BOMB[UInt32(bombNum)];
        if (bomb.on) continue;
        item.on = 0;
        bomb.rect = item.rect;
        bomb.channel = NextChan();
        ExplodeBomb(&bomb, 4, nullptr);
        return;
    }
}

void FallItem(ItemGH& item)
{
    Accelerate(item.velV, item.action == armorFRAME_ID ? 2 : 4);
    StepTowardZero(item.velH);
    OffsetSprite_GH(item, SInt16(item.velH), 0);
    if (spaceLevel) {
        OffsetSprite_GH(item, 0, SInt16(item.velV));
        if (item.rect.bottom > kSpaceFloatLine) {
            OffsetSprite(item, 0, SInt16(kSpaceFloatLine - item.rect.bottom));
            item.moveDeltaH = item.moveDeltaV = 0;
            item.held = 1;
            BobTarget(item) = -1;
        }
        return;
    }
    if (!MoveSprite_V(&item, 1)) return;
    if (item.kind == kExplodingItemKind && item.velV > kMaxFallSpeed - 1) ExplodeItem(item);
    item.velV = 0;
}

void MoveItems()
{
    WalkPool(_ITEM, itemNum, [](ItemGH& item) {
        if (item.action == splashFRAME_ID) return;
        if (BobTarget(item) != 0) Bob(item);
        if (item.action == treasureFRAME_ID || item.action == trophyFRAME_ID || item.action == armorFRAME_ID)
            Sparkle(item);
        CheckBeltRoll(item, 1);
        const bool floor = CheckFloors(item, 0, 0, 1) != 0;
        if (item.held != 1 && (!floor || item.velV != 0)) FallItem(item);
    });
}

void FallBomb(SpriteGH& bomb)
{
    if (bomb.action != bombfallFRAME_ID) {
        StartAction(bomb, bombfallFRAME_ID);
        ResizeStanding(bomb);
    }
    Accelerate(bomb.velV, 4);
    StepTowardZero(bomb.velH);
    OffsetSprite_GH(bomb, SInt16(bomb.velH), 0);
    // A bomb that leaves the outer action rect goes off, but the rest of
    // its fall still runs: a floor met there still sets it off.
    for (SInt32 left = bomb.velV; left != 0;) {
        const SInt16 step = SInt16(std::clamp<SInt32>(left, -kMaxBombStep, kMaxBombStep));
        OffsetSprite_GH(bomb, 0, step);
        left -= step;
        if (!InOuterActionRect(bomb)) bomb.on = 0;
        if (CheckFloors(bomb, 0, 0, 1)) {
            LiftOutOfFloor(bomb, [&bomb] { return CheckFloors(bomb, 0, -1, 0) != 0; });
            ExplodeBomb(&bomb, 4, nullptr);
            return;
        }
    }
}

void MoveBombs()
{
    WalkPool(_BOMB, bombNum, [](SpriteGH& bomb) {
        if (bomb.action != bombFRAME_ID && bomb.action != bombfallFRAME_ID) return;
        CheckBeltRoll(bomb, 1);
        if (!CheckFloors(bomb, 0, 0, 1) || bomb.velV != 0) FallBomb(bomb);
        CheckWaterSplash_Self(bomb, 0, 0xC000, bomb.channel, 1);
        CheckTreesCrash_Self(bomb, 0, 0xC000, bomb.channel, 1);
        if (bomb.action == bombexplFRAME_ID) {
            Rect r = bomb.rect;
            HitEnemies(&bomb, &r, 3, 1);
        }
    });
}

void MoveMoths()
{
    WalkPool(_FLY, flyNum, [](SpriteGH& moth) {
        if (moth.action == mothFRAME_ID) MoveMoth();
    });
}

// The sinking spike wall: it shakes 1 px from side to side every tick
// (its timer counts on below 0), sinks once the timer is below 1 at a
// speed growing to 4 px, and ends when it has left its place.
void MoveSpikeWall()
{
    if (!BARRIER.on || BARRIER.action != spikewallFRAME_ID) return;
    const SInt16 timer = SInt16(BARRIER.timer);
    OffsetSprite_GH(BARRIER, (timer & 1) != 0 ? 1 : -1, 0);
    BARRIER.timer = UInt16(timer - 1);
    if (SInt16(BARRIER.timer) < 1) {
        if (BARRIER.velV < kSpikeWallMaxSink) ++BARRIER.velV;
        OffsetSprite_GH(BARRIER, 0, SInt16(BARRIER.velV));
    }
    if (!RectsOverlap(BARRIER.rect, BARRIER.clipRect))
        BARRIER.on = 0;
    else
        SetSpriteReal(&BARRIER, 0);
}

// ---------------------------------------------------------------------------
// The animation tick

void AnimateItems()
{
    WalkPool(_ITEM, itemNum, [](ItemGH& item) {
        if (item.action == splashFRAME_ID) {
            AnimateSprite_Splash(&item);
        } else if (item.held == 1 && item.glow < 32) {
            item.glow = SInt8(item.glow + 1);
            if (item.glow > 23) item.glow = 32;
            item.spriteColor.SetBright(item.glow);
            if (item.glow == 32) item.held = 0;
        }
    });
}

void AnimateWeaponSplashes()
{
    WalkPool(_WEAP, weapNum, [](Weapon& w) {
        if (w.action == splashFRAME_ID) AnimateSprite_Splash(&w);
    });
}

// A spinning mug shows frames 0 and 1 and turns a quarter at each return.
void AnimateMugs()
{
    WalkPool(_MUG, mugNum, [](SpriteGH& mug) {
        if (mug.animDir != 1) return;
        if (mug.frameIndex == 0) {
            AlignNextStep(&mug, 0, -1);
        } else {
            AlignNextStep(&mug, 0, 0);
            mug.quarterTurns = UInt16((mug.quarterTurns + 1) & 3);
        }
    });
}

// The brooms a divide releases at its fifth frame: a large broom's three
// middle ones, a middle one's three small ones (the first of them turns
// at ledges), a small one's none.
void ReleaseBrooms(const SpriteGH& divide)
{
    const SInt8 d = divide.facing;
    const SInt16 x = CentreX(divide.rect);
    if (divide.frameRow == 0) {
        for (SInt8 shift : {0, -30, 30}) NewBroom(SInt16(x + d), SInt16(divide.rect.bottom - 18), d, 1, shift);
    } else if (divide.frameRow == 1) {
        for (SInt8 shift : {0, -22, 22}) {
            NewBroom(x, SInt16(divide.rect.bottom - 15), d, 2, shift);
            if (shift == 0 && broomNum >= 0) _BROOM[UInt32(broomNum)].broomState = 1;
        }
    }
}

void AnimateDivide(SpriteGH& s)
{
    if (!NextFrameOrOff(s, 5)) return;
    FitToScaledFrame(s, s.frameRow == 0 ? kFullScale : s.scale);
    if (s.frameIndex == 4) ReleaseBrooms(s);
}

// A dust puff fades in (animDir -1) and slows, then shows its frames
// fading out.
void AnimateDust(SpriteGH& s)
{
    if (s.animDir == -1) {
        SetAlpha(s, Alpha(s) + 2);
        if (Alpha(s) > 31) {
            SetAlpha(s, 32);
            s.animDir = 1;
            s.velH = SInt32(float(s.velH) * 0.85f);
        }
    } else if (s.animDir == 1) {
        if (!NextFrameOrOff(s, 3)) return;
        ResizeStanding(s);
        SetAlpha(s, std::max(0, Alpha(s) - (s.variant == 1 ? 2 : 4)));
        s.stepCount = 1;
    }
}

void AnimateSmokePuff(SpriteGH& s)
{
    if (!NextFrameOrOff(s, 7)) return;
    ResizeStanding(s);
    if (s.frameIndex >= 3) OffsetSprite_GH(s, 0, -4);
}

void AnimateSmokeCloud(SpriteGH& s)
{
    if (!NextFrameOrOff(s, 7)) return;
    ResizeAboutCentre(s);
    if (s.scale != kFullScale) ResizeScaledAboutCentre(s, s.scale);
    s.stepCount = 2;
    if (s.kind == 0) {
        if (s.counter != 0) --s.counter;
        if (s.counter == 0) s.velH = 0;
    }
}

// The catapult's cog turns by its request: a full turn moves the arm (the
// angle of its shape) a degree, down to 315 or up to 355.
void AnimateCog(SpriteGH& s)
{
    float arm = CATAPULT.shape.angle;
    if (s.animDir == -1) {
        if (s.frameIndex > 0) {
            --s.frameIndex;
            return;
        }
        s.frameIndex = 2;
        if (arm > 315.0f) arm -= 1.0f;
    } else if (s.animDir == 1) {
        if (s.frameIndex < 2) {
            ++s.frameIndex;
            return;
        }
        s.frameIndex = 0;
        if (arm < 355.0f) arm += 1.0f;
    } else {
        return;
    }
    RotateFreeRect(CATAPULT.shape, arm);
    s.animDir = 0;
}

void AnimateExtra(SpriteGH& s)
{
    // Whatever the delay: fires flicker, dividing brooms flash.
    if (s.action == fireFRAME_ID) {
        s.wasHit ^= 1;
        s.glowColor = kFireLight;
    } else if (s.action == divideFRAME_ID) {
        s.glow = s.timer2 == 0 ? 16 : 24;
        s.timer2 = s.timer2 == 0 ? 1 : 0;
    }
    if (s.stepCount != 0) {
        --s.stepCount;
        return;
    }
    switch (s.action) {
    case mvalertFRAME_ID:
        SetAlpha(s, Alpha(s) - 2);
        if (Alpha(s) < 1) {
            if (MORVASK.on && MORVASK.heldSprite) MORVASK.heldSprite = nullptr;
            s.on = 0;
        }
        break;
    case fireFRAME_ID:
        s.frameIndex = SInt8((s.frameIndex + 1) & 3);
        s.stepCount = 1;
        break;
    case splashFRAME_ID: AnimateSprite_Splash(&s); break;
    case divideFRAME_ID: AnimateDivide(s); break;
    case puffFRAME_ID: AnimateDust(s); break;
    case smokepuffFRAME_ID: AnimateSmokePuff(s); break;
    case smokecloudFRAME_ID: AnimateSmokeCloud(s); break;
    case platcrushFRAME_ID:
        if (s.frameIndex < 7)
            AlignNextStep(&s, 0, -1);
        else
            s.on = 0;
        break;
    case flashFRAME_ID:
        SetAlpha(s, Alpha(s) - 16);
        if (Alpha(s) < 1) s.on = 0;
        break;
    case glowFRAME_ID:
        if (s.counter == 0) {  // a lasting light flickers
            s.glow = s.glow == 10 ? 8 : 10;
            s.stepCount = 1;
        } else {  // a dying one fades
            s.glow = SInt8(s.glow - 1);
            if (s.glow <= 0) s.on = 0;
        }
        break;
    case hayFRAME_ID: AnimateSprite_Leaves(&s); break;
    case cogwheelFRAME_ID: AnimateCog(s); break;
    case breakbrickFRAME_ID: {
        // The brick's dust: its tint brightness fades by 8 a tick and its
        // alpha follows.
        const SInt16 bright = SInt16(s.spriteColor.red);
        if (bright == 0) {
            s.on = 0;
            break;
        }
        const SInt16 faded = std::max<SInt16>(0, SInt16(bright - 8));
        s.spriteColor.SetBright(SInt8(faded));
        SetAlpha(s, faded);
        break;
    }
    case slotsFRAME_ID: AnimateSlotMachine(); break;
    default: break;
    }
}

void AnimateRoomExtras()
{
    WalkPool(_EXTRA, extraNum, AnimateExtra);
}

void AnimateFireSplashes()
{
    WalkPool(_FIRE, fireNum, [](SpriteGH& s) {
        if (s.stepCount != 0)
            --s.stepCount;
        else if (s.action == splashFRAME_ID)
            AnimateSprite_Splash(&s);
    });
}

void AnimateBoulderSplats()
{
    WalkPool(_BOULD, bouldNum, [](SpriteGH& s) {
        if (s.action == barrsplatFRAME_ID) {
            if (s.frameIndex < 4)
                AlignNextStep(&s, 0, -1);
            else
                s.on = 0;
        } else if (s.action == splashFRAME_ID) {
            AnimateSprite_Splash(&s);
        }
    });
}

// An explosion grows to frame 4 and shrinks back to nothing; at frame 2 a
// chain's link asks for the next (MoveExplosions makes it).
void AnimateExplosions()
{
    WalkPool(_EXPL, explNum, [](SpriteGH& s) {
        if (s.stepCount != 0) {
            --s.stepCount;
            return;
        }
        if (s.animDir == -1) {
            if (s.frameIndex == 0) {
                s.on = 0;
                return;
            }
            --s.frameIndex;
            ResizeAboutCentre(s);
        } else if (s.animDir == 1 && s.frameIndex < 4) {
            ++s.frameIndex;
            ResizeAboutCentre(s);
            if (s.frameIndex == 4) s.animDir = -1;
            if (s.frameIndex == 2 && s.counter > 0) {
                --s.counter;
                s.marked = 1;
            }
        }
    });
}

void AnimateSpellSprite()
{
    if (!SPELL.on) return;
    if (SPELL.action == fbringFRAME_ID)
        SPELL.frameIndex = SInt8((SPELL.frameIndex + 1) & 3);
    else if (SPELL.action == wizzapFRAME_ID)
        SPELL.timer2 = SPELL.timer2 == 0 ? 1 : 0;
}

void AnimateStalactites()
{
    WalkPool(_STALAC, stalacNum, [](SpriteGH& s) {
        if (s.action == splashFRAME_ID) {
            AnimateSprite_Splash(&s);
        } else if (s.action == stalcrushFRAME_ID) {
            if (s.frameIndex < 3) {
                ++s.frameIndex;
                ResizeStanding(s);
            } else {
                SetAlpha(s, Alpha(s) - 4);
                if (Alpha(s) < 1) s.on = 0;
            }
        }
    });
}

// A popping ember flies straight out sideways from (h, v), away from the
// fire's middle, and falls.
void PopEmber(SInt16 h, SInt16 v, SInt16 middle)
{
    if (!FindFreeSlot(_SPARK, sparkNum)) return;
    Spark& s = _SPARK[UInt32(sparkNum)];
    s.h = SInt32(h) * 256;
    s.v = SInt32(v) * 256;
    s.angle = SInt16(Draw(360));
    s.speedFactor = UInt8(Draw(10) + 5);
    s.speed = SInt32(Draw(UInt32(s.speedFactor) * 256)) + 256;
    s.color.red = 31;
    s.color.green = 24;
    s.color.blue = 0;
    s.color.alpha = 32;
    SubRandom();  // drawn and thrown away
    s.on = 1;
    s.gravity = 1;
    s.velH = SInt32(s.speedFactor) * 256;
    s.velV = 0;
    if (h < middle) s.velH = -s.velH;
}

// The fireplace's flames and ripple step, it throws an ember, and one tick
// in fifty one pops out sideways.
void AnimateFireplace()
{
    FPLACE.stage = UInt8((FPLACE.stage + 1) & 3);
    AdvanceRipple(&FPLACE.ripple);
    AdvanceRipple(&FPLACE.ripple);
    const SInt16 cx = CentreX(FPLACE.flameRect), cy = CentreY(FPLACE.flameRect);
    const UInt32 r = UInt32(SubRandom());
    DoSparks(1, 1, 5, TempRGBA(31, 24, 0, 32), SInt16(cx + SInt16(r & 63) - 32), cy, 0, -1, -1, 1);
    if (Draw(kEmberPopChance) != 0) return;
    PlaySound(&sparkSND, NextChan(), 60);
    const SInt16 h = SInt16(cx + SInt16(UInt32(SubRandom()) & 63) - 32);
    const SInt16 v = SInt16(cy + SInt16(Draw(24)));
    PopEmber(h, v, cx);
}

}  // namespace

void MoveExtras()
{
    STEP(MoveMugs());
    STEP(MoveRoomExtras());
    STEP(CheckTorches());
    STEP(MoveItems());
    STEP(MoveBombs());
    STEP(MoveMoths());
    STEP(MoveFireballs());
    STEP(MoveSpells());
    STEP(MoveMarker());
    STEP(MoveSparks());
    STEP(MoveClouds());
    STEP(MoveSpikeWall());
}

void AnimateExtras()
{
    STEP(AnimateItems());
    STEP(AnimateWeaponSplashes());
    STEP(AnimateMugs());
    STEP(AnimateRoomExtras());
    STEP(AnimateFireSplashes());
    STEP(AnimateBoulderSplats());
    STEP(AnimateBombs());
    STEP(AnimateExplosions());
    STEP(AnimateSpellSprite());
    STEP(AnimateWater());
    STEP(AnimateStalactites());
    STEP(AnimateSpells());
    STEP(AnimateStars());
    STEP(AnimateTorches());
    STEP(AnimateMarker());
    if (gamePLAY && levelEXTRA.backStripKind == 4) STEP(AnimateEndWater());
    if (FPLACE.on) STEP(AnimateFireplace());
}
