// The villain's mugs and knives, and the bounces of the henchmen's loose
// weapons.
#include "game/bosses/Mugs.h"

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Sparks.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

// The throw: the mugs leave from the room's middle column, 12 px above the
// villain's middle.
constexpr SInt16 kThrowColumn = 320;
constexpr SInt16 kThrowRise = 12;
constexpr SInt16 kThrowDelay = 2;
constexpr SInt32 kMugSpeed = 16, kMugSlant = 12;

// Flight: at most this far between two wall tests; the probes lie this far
// ahead of and behind the mug's centre.
constexpr SInt16 kStep = 8;
constexpr SInt16 kProbe = 8;
constexpr SInt32 kFallLimit = 24;
// A soft bounce's slow-down timer: the horizontal speed loses 1 px every
// kSlowTicks + 1 ticks.
constexpr UInt16 kSlowTicks = 10;
constexpr SInt16 kRealInset = 2;

// The bursts every bounce makes: 8 sparks, speeds 1 to 4, any angle,
// falling, 6 px ahead of the centre.
constexpr SInt16 kSparks = 8, kSparkSlow = 1, kSparkFast = 4, kSparkAhead = 6;
constexpr UInt8 kMugSoundSlot = 6;
constexpr SInt16 kMugVolume = 255, kWeaponVolume = 256;
constexpr UInt8 kMugNote = 60, kWeaponNote = 72;
constexpr SInt32 kCleaverHop = -8;
constexpr SInt32 kDropSpeed = 4;

// Wall classes a mug bounces off: the wooden class and the solid ones.
constexpr SInt16 kWoodClass = 138;

void Sparks(const Rect& r, SInt16 h, UInt16 green, UInt16 blue)
{
    DoSparks(kSparks, kSparkSlow, kSparkFast, TempRGBA(31, green, blue, 32), h, CentreY(r), 0, -1, -1, 1);
}
// Mugs spark amber, steel white.
void MugSparks(const SpriteBaseGH& s)
{
    Sparks(s.rect, SInt16(CentreX(s.rect) + kSparkAhead * s.facing), 24, 12);
}
void SteelSparks(const SpriteBaseGH& s, SInt16 h)
{
    Sparks(s.rect, h, 31, 31);
}
void SteelSparksAhead(const SpriteBaseGH& s)
{
    SteelSparks(s, SInt16(CentreX(s.rect) + kSparkAhead * s.facing));
}

void WeaponDrop(UInt32 slot, const Rect& at)
{
    PlayLevelSound_GH3(&weapdropSND[slot], NextChan(), &at, kWeaponVolume, kWeaponNote, -1, -1);
}

template <typename T, typename Index>
T* Indexed(Array<T>& pool, Index index)
{
    return index >= 0 && UInt32(index) < pool.Size() ? &pool[UInt32(index)] : nullptr;
}

bool Blocked(SInt16 x, SInt16 y)
{
    const SInt16 wall = WallPixel(mainLEVEL, x, y);
    return wall == kWoodClass || wall >= kSolidClass;
}

// The mug's probe points on its centre row: ahead (sign 1) or behind (-1),
// the pixel ahead of a right-facing mug taken inside.
struct Probe {
    SInt16 x, y;
};
Probe MugProbe(const SpriteGH& mug, SInt8 sign)
{
    const SInt16 inside = mug.facing == 1 ? 1 : 0;
    return {SInt16(CentreX(mug.rect) + sign * kProbe * mug.facing - inside), CentreY(mug.rect)};
}
bool AheadBlocked(const SpriteGH& mug)
{
    const Probe p = MugProbe(mug, 1);
    return Blocked(p.x, p.y);
}
bool AheadOutside(const SpriteGH& mug)
{
    const Probe p = MugProbe(mug, 1);
    return BoundsPixel(p.x, p.y) != 0;
}

// Back against its facing a pixel at a time while `ahead` holds. False when
// the walk found no end.
template <typename Test>
bool BackOut(SpriteGH& mug, Test ahead)
{
    return WalkInRoom(mainLEVEL, [&] {
        if (!ahead(mug)) return false;
        OffsetSprite_GH(mug, SInt16(-mug.facing), 0);
        return true;
    });
}

// The wall and room-edge tests after one step of an unbounced mug; true when
// the horizontal move ends here.
bool HitsWallOrEdge(SpriteGH& mug)
{
    const Probe ahead = MugProbe(mug, 1), behind = MugProbe(mug, -1);
    if (Blocked(ahead.x, ahead.y) && !Blocked(behind.x, behind.y)) {
        // The space behind is free, so the walk ends within the probes'
        // span; a walk that found no end leaves nothing to bounce off.
        if (!BackOut(mug, AheadBlocked))
            mug.on = 0;
        else
            BounceMug(0);
        return true;
    }
    if (!BoundsPixel(ahead.x, ahead.y)) return false;
    // A probe above or below the room never comes back in sideways: the mug
    // has left the room and goes.
    const Rect& room = mainLEVEL.bounds;
    if (ahead.y < room.top || ahead.y >= room.bottom || !BackOut(mug, AheadOutside)) {
        mug.on = 0;
        return true;
    }
    BounceMug(0);
    return true;
}

void MoveMug(SpriteGH& mug)
{
    if (mug.bounced) {
        if (mug.velV < kFallLimit) ++mug.velV;
        if (mug.timer > 0) {
            --mug.timer;
        } else {
            if (mug.velH > 0) --mug.velH;
            if (mug.velH < 0) ++mug.velH;
            mug.timer = kSlowTicks;
        }
    }
    // Out of sight below the view's top it is done; above the view it stays.
    const Rect& view = mainLEVEL.viewRect;
    if (!RectsOverlap(mug.rect, view) && mug.rect.top > view.top) mug.on = 0;

    for (SInt16 d = SInt16(mug.velH); d != 0;) {
        const SInt16 step = d > kStep ? kStep : d < -kStep ? SInt16(-kStep) : d;
        OffsetSprite_GH(mug, step, 0);
        d = SInt16(d - step);
        if (!mug.bounced && HitsWallOrEdge(mug)) break;
    }
    for (SInt16 d = SInt16(mug.velV); d != 0;) {
        const SInt16 step = d > kStep ? kStep : d < -kStep ? SInt16(-kStep) : d;
        OffsetSprite_GH(mug, 0, step);
        d = SInt16(d - step);
    }
    mug.realRect = mug.rect;
    mac::InsetRect(&mug.realRect, kRealInset, kRealInset);
}

}  // namespace

void ThrowMug(SInt8 sector)
{
    if (FindFreeSlot(_MUG, mugNum)) {
        SpriteGH& mug = _MUG[UInt32(mugNum)];
        mug.Reset();
        StartAction(mug, mugFRAME_ID);
        const Rect& mv = MORVASK.rect;
        CentreSprite(mug, kThrowColumn, SInt16(mv.top + SInt16(mv.bottom - mv.top) / 2 - kThrowRise));
        mug.Activate();
        switch (sector) {
        case 0:
        case 1:
        case 2:
            mug.velH = kMugSpeed;
            mug.facing = 1;
            break;
        case 3:
        case 4:
            mug.velH = -kMugSpeed;
            mug.facing = -1;
            break;
        case 5:
            mug.velH = -kMugSlant;
            mug.velV = -kMugSlant;
            mug.facing = -1;
            break;
        case 6: mug.velV = -kMugSpeed; break;
        case 7:
            mug.velH = kMugSlant;
            mug.velV = -kMugSlant;
            mug.facing = 1;
            break;
        default: break;
        }
    }
    MORVASK.stepCount = kThrowDelay;
}

void MoveMugs()
{
    for (mugNum = SInt8(SInt32(_MUG.Size()) - 1); mugNum >= 0; --mugNum)
        if (_MUG[UInt32(mugNum)].on) MoveMug(_MUG[UInt32(mugNum)]);
}

void BounceMug(UInt8 hard)
{
    SpriteGH* mug = Indexed(_MUG, mugNum);
    if (!mug) return;
    MugSparks(*mug);
    PlayLevelSound_GH3(&morvaskSND[kMugSoundSlot], NextChan(), &mug->rect, kMugVolume, kMugNote, -1, -1);
    if (hard) {
        mug->velH = -mug->velH * 3 / 4;
    } else {
        mug->velH = -mug->velH / 4;
        mug->timer = kSlowTicks;
    }
    mug->bounced = 1;
    mug->facing = SInt8(-mug->facing);
}

void AnimateKnife()
{
    SpriteGH* knife = Indexed(_BOSSPOW, bossPowNum);
    if (!knife || !knife->bounced || knife->animDir != 1) return;
    if (knife->frameIndex == 0) {
        AlignNextStep(knife, 0, -1);
        return;
    }
    AlignNextStep(knife, 0, 0);
    knife->quarterTurns = UInt16(knife->quarterTurns <= 2 ? knife->quarterTurns + 1 : 0);
}

void BounceKnife(UInt8 hard)
{
    SpriteGH* knife = Indexed(_BOSSPOW, bossPowNum);
    if (!knife) return;
    SteelSparksAhead(*knife);
    WeaponDrop(0, knife->rect);
    if (hard) {
        knife->velH = -knife->velH;
    } else {
        knife->velH = -knife->velH / 4;
        knife->bounced = 1;
        knife->timer = kSlowTicks;
    }
    knife->facing = SInt8(-knife->facing);
    AnimateKnife();
}

void StickKnife()
{
    SpriteGH* knife = Indexed(_BOSSPOW, bossPowNum);
    if (!knife) return;
    SpriteGH& k = *knife;
    const SInt16 inside = k.facing == 1 ? 1 : 0;
    SteelSparks(k, SInt16(CentreX(k.rect) + k.facing * SInt16(SInt16(k.rect.right - k.rect.left) / 2) - inside));
    WeaponDrop(1, k.rect);
    StartAction(k, knifestickFRAME_ID);
    // The point stays in the wall: the edge ahead is kept.
    FitRectToFrame(&k.rect, k.CurrentFrame(), SInt8(-k.facing), 0);
    k.stepCount = GameSecs(1.0f);
}

void BounceCleaver(Weapon* weapon, const Rect* rect, UInt8 sound)
{
    if (!weapon) return;
    Weapon& w = *weapon;
    // Out of what it struck, against its motion: the same place a walk of a
    // pixel at a time would reach.
    if (rect) {
        if (w.velH > 0 && w.rect.right > rect->left) OffsetSprite_GH(w, SInt16(rect->left - w.rect.right), 0);
        if (w.velH < 0 && rect->right > w.rect.left) OffsetSprite_GH(w, SInt16(rect->right - w.rect.left), 0);
    }
    SteelSparksAhead(w);
    if (sound) WeaponDrop(0, w.rect);
    w.velH = -w.velH / 4;
    w.harmless = 1;
    w.timer = kSlowTicks;
    w.velV = kCleaverHop;
    w.facing = SInt8(-w.facing);
}

void DropKnife(Weapon* knife)
{
    const Henchman* cook = Indexed(_HENCH, henchNum);
    if (!knife || !cook) return;
    knife->velH = -kDropSpeed * cook->facing;
    knife->velV = -kDropSpeed;
    knife->marked = 1;
    knife->harmless = 1;
    knife->timer = kSlowTicks;
}
