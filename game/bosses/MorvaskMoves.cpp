// The villain's behaviour: his logic tick and the actions it starts.
#include "game/bosses/MorvaskMoves.h"

#include <cstdlib>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Effects.h"
#include "game/creatures/Sparks.h"
#include "game/creatures/Stone.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

SInt16 batDelay = 0;

namespace {

constexpr SInt16 kRangeH = 96, kRangeV = 40;
// His patrol while the hero is out of his vertical range.
constexpr SInt16 kPatrolLeft = 191, kPatrolRight = 448;
// The room's middle column: he jumps down onto it.
constexpr SInt16 kThroneRoomMiddle = 320;
// Wall classes that stop him: the wooden one knives stick in, and the solid.
constexpr SInt16 kWoodClass = 138;
// The hero this far above or below him wakes the bats.
constexpr SInt16 kBatRange = 127;
// A bat hangs from one of three cells beginning at each of these columns of
// the top row.
constexpr SInt32 kBatCells[4] = {1, 6, 11, 16};
constexpr SInt16 kWalkSpeed = 4, kLungeSpeed = 16, kKnifeSpeed = 20;
constexpr SInt32 kJumpSpeed = -8;
constexpr SInt16 kJumpDrift = -2;
constexpr UInt8 kShineKind = 3;  // twinkles once, then goes off
constexpr SInt16 kFrontMargin = 32;

SpriteGH& Villain()
{
    return MORVASK;
}

// The villain's signed words, kept in unsigned fields.
SInt16 KnifeTimer()
{
    return SInt16(Villain().timer2);
}
void SetKnifeTimer(SInt16 t)
{
    Villain().timer2 = UInt16(t);
}
SInt16 HitCount()
{
    return SInt16(Villain().timer3);
}
SInt16 ShakeCooldown()
{
    return SInt16(Villain().cooldown);
}
void SetShakeCooldown(SInt16 t)
{
    Villain().cooldown = UInt16(t);
}

bool IsStone(const SpriteGH& s)
{
    return stoneTABLE && s.lookup == stoneTABLE;
}

bool HeroStunned()
{
    return Act(kActStunned) != 0;
}

// A change of action in place: frame f of `action`, the rect resized to it
// about its centre column with its bottom kept.
void InPlace(SpriteGH& s, SInt16 action, SInt8 f)
{
    StartAction(s, action);
    s.frameIndex = f;
    SetRectToFrame2(&s, s.CurrentFrame(), 0, -1);
}

// In place while he walks, else aligned on point 6.
void FromWalkOrAligned(SpriteGH& s, SInt16 action, SInt8 f)
{
    if (s.action == mvwalkFRAME_ID)
        InPlace(s, action, f);
    else
        AlignNextAction(&s, action, f, 6, -1);
}

void TurnAbout(SpriteGH& s)
{
    s.facing = SInt8(-s.facing);
    s.flipH = s.flipH ? 0 : 1;
    s.velH = -s.velH;
}

bool Blocks(SInt16 x, SInt16 y)
{
    const SInt16 wall = WallPixel(mainLEVEL, x, y);
    return wall == kWoodClass || wall >= kSolidClass;
}

// The column a pixel inside his front edge (sign 1) or his back edge (sign
// -1).
SInt16 EdgeX(const SpriteGH& s, SInt8 sign)
{
    const SInt16 w = SInt16(s.rect.right - s.rect.left);
    const SInt16 ahead = SInt16(s.facing * (w / 2) - (s.facing == 1 ? 1 : 0));
    return SInt16(CentreX(s.rect) + sign * ahead);
}

// That edge's point 8 px above his feet is in a wall.
bool EdgeBlocked(const SpriteGH& s, SInt8 sign)
{
    return Blocks(EdgeX(s, sign), SInt16(s.rect.bottom - 8));
}

// The effect that follows him, aligned with its point 0 on his point 2 and
// lifted 8 px (the jump and the landing).
void CarryLinked(SpriteGH& s)
{
    if (!s.heldSprite) return;
    AlignSprite(s.heldSprite, 0, &s, 2);
    OffsetSprite(*s.heldSprite, 0, -8);
}

void PlayAtVillain(SndCommand2* sound, SInt16 volume, UInt8 note)
{
    PlayLevelSound_GH3(sound, NextChan(), &Villain().rect, volume, note, 0, 0);
}

// A shine in his hand as a throw starts: it twinkles once and goes off.
void ShineInHand(SpriteGH& s)
{
    if (!FindFreeSlot(_SPEC, specNum)) return;
    SpriteGH& shine = _SPEC[UInt32(specNum)];
    shine.Reset();
    StartAction(shine, orbshineFRAME_ID);
    AlignSprite(&shine, 0, &s, 1);
    shine.Activate();
    shine.velH = shine.velV = 0;
    shine.glow = 0;
    shine.animDir = 1;
    shine.kind = kShineKind;
    s.heldSprite = &shine;
}

void Walking()
{
    MV_CheckWalls(1, 0);
    MV_AlignFireFace();
    if (MV_CheckShake()) return;
    const UInt32 r1 = UInt32(SubRandom()) % 30;
    if (r1 == 0 && MV_CheckRangeV()) {
        MV_FaceHero();
        return;
    }
    const UInt32 r2 = UInt32(SubRandom()) % 50;
    if (r2 == 0 && MV_CheckRangeV()) {
        MV_Defend();
        SetKnifeTimer(0);  // the first knife comes at once
    }
}

void Defending(SpriteGH& s)
{
    if (!MV_CheckShake()) {
        const UInt32 r = UInt32(SubRandom()) % 100;
        if (r == 0 || !MV_CheckRangeV()) {
            MV_Walk();
        } else if (KnifeTimer() > 0) {
            SetKnifeTimer(SInt16(KnifeTimer() - 1));
        } else if (KnifeTimer() == 0) {
            AlignNextAction(&s, mvthrowknifeFRAME_ID, 0, 3, -1);
            s.animDir = 1;
            ShineInHand(s);
            SetKnifeTimer(-1);
        }
    }
    if (KnifeTimer() == -1) SetKnifeTimer(SInt16(RandomRange(GameSecs(2), GameSecs(4))));
}

void Lunging(SpriteGH& s)
{
    MV_CheckWalls(0, 1);
    if (s.velH != 0 && DoDust(CentreX(s.rect), s.rect.bottom, 1)) _EXTRA[UInt32(extraNum)].spriteColor.SetBright(16);
    const SInt32 brake = (s.velH < -8 || s.velH > 8) ? 2 : 1;
    if (s.velH > 0)
        s.velH = s.velH > brake ? s.velH - brake : 0;
    else if (s.velH < 0)
        s.velH = s.velH < -brake ? s.velH + brake : 0;
}

void Jumping(SpriteGH& s)
{
    OffsetSprite_GH(s, kJumpDrift, SInt16(s.velV));
    ++s.velV;
    if (s.velV == 0) {
        // The top of the jump: from now on he fights, drawn in front.
        s.marked = 1;
        s.frontFlag = 1;
    }
    if (CheckFloors(s, 0, 0, 1) && s.rect.bottom >= s.fallTop) {
        AlignNextAction(&s, mvstandFRAME_ID, 0, 3, -1);
        s.timer = UInt16(GameSecs(1));
        AdjustSpriteToFloor(s, 0, kFloorClass, 0);
        PlayAtVillain(&mvfootstepSND[0], 255, 60);
        const SInt16 c = CentreX(s.rect);
        DoDust(SInt16(c - 16), s.rect.bottom, -1);
        DoDust(SInt16(c + 16), s.rect.bottom, 1);
    }
    CarryLinked(s);
}

void Landed(SpriteGH& s)
{
    CarryLinked(s);
    if (s.timer > 0) --s.timer;
    if (s.timer != 0) return;
    s.facing = 1;
    s.mode = 0;
    s.frontFlag = 1;
    s.marked = 1;
    s.timer = UInt16(GameSecs(1));
    s.alive = 1;
    s.health = 100;
    MV_Walk();
}

}  // namespace

void MoveMorvask()
{
    SpriteGH& s = Villain();
    if (!s.on) return;
    if (s.marked) MV_CheckBats();
    if (HERO.action != runjumpFRAME_ID && HERO.action != jumpFRAME_ID)
        s.frontFlag = HERO.rect.bottom <= s.rect.bottom - kFrontMargin ? 1 : 0;

    if (IsStone(s)) {
        MoveEnemy_Stoned(&s, 65536);
        if (KnifeTimer() >= 0)
            SetKnifeTimer(SInt16(KnifeTimer() - 1));
        else
            SetKnifeTimer(0);
        if (KnifeTimer() == 0) {
            // Out of the stone, straight into a lunge.
            s.lookup = s.altLookup = nullptr;
            s.alive = 1;
            MV_Lunge();
        }
    } else {
        switch (s.action) {
        case mvwalkFRAME_ID: Walking(); break;
        case mvdefendFRAME_ID: Defending(s); break;
        case mvthrowknifeFRAME_ID:
            if (s.heldSprite) AlignSprite(s.heldSprite, 0, &s, 1);
            break;
        case mvlungeFRAME_ID: Lunging(s); break;
        case mvjumpFRAME_ID: Jumping(s); break;
        case mvstandFRAME_ID: Landed(s); break;
        default: break;
        }
    }
    SetSpriteReal(&s, 0);
}

UInt8 MV_CheckRangeH()
{
    return std::abs(CentreX(HERO.realRect) - CentreX(Villain().realRect)) <= kRangeH ? 1 : 0;
}

UInt8 MV_CheckRangeV()
{
    return std::abs(HERO.realRect.bottom - Villain().realRect.bottom) <= kRangeV ? 1 : 0;
}

void MV_CheckBats()
{
    for (SInt32 i = SInt32(_BOSS.Size()) - 1; i >= 0; --i) {
        const Boss& b = _BOSS[UInt32(i)];
        if (!b.on) continue;
        // A gargoyle on the wing, or about to take off, keeps the bats away.
        if ((b.action == -1 && SInt16(b.timer2) <= 20) || b.action == gargflapFRAME_ID || b.action == gargflameFRAME_ID)
            return;
    }
    if (std::abs(HERO.realRect.bottom - Villain().realRect.bottom) <= kBatRange) return;
    if (IsAction(HERO.action, {ropeclimbFRAME_ID, ropeturnFRAME_ID, ropegrabFRAME_ID})) return;
    if (batDelay > 0) --batDelay;
    if (batDelay != 0) return;
    const UInt32 group = UInt32(SubRandom()) & 3;
    const SInt32 cell = SInt32(UInt32(SubRandom()) % 3) + kBatCells[group];
    if (ActivateBat(Rect{}, cell, 0)) _PEST[UInt32(pestNum)].timer = UInt16(RandomRange(15, 45));
    batDelay = GameSecs(1);
}

UInt8 MV_CheckShake()
{
    UInt8 shook = 0;
    if (HitCount() > 2) SetShakeCooldown(0);
    if (ShakeCooldown() > 0) {
        SetShakeCooldown(SInt16(ShakeCooldown() - 1));
    } else if (HERO.alive && !HeroStunned()) {
        const UInt32 r = UInt32(SubRandom()) % 100;
        if (r == 0 || HitCount() > 2 || (MV_CheckRangeH() && MV_CheckRangeV())) {
            MV_Shake();
            shook = 1;
            SetShakeCooldown(-1);
        }
    }
    if (ShakeCooldown() == -1) SetShakeCooldown(SInt16(RandomRange(GameSecs(2), GameSecs(4))));
    return shook;
}

UInt8 MV_CheckWalls(UInt8 turn, UInt8 strike)
{
    SpriteGH& s = Villain();
    if (s.action == mvwalkFRAME_ID && !MV_CheckRangeV()) {
        const SInt16 c = CentreX(s.rect);
        if ((c > kPatrolRight && s.facing == 1) || (c <= kPatrolLeft && s.facing == -1)) TurnAbout(s);
    }
    SInt16 d = SInt16(s.velH);
    bool wall = false;
    while (d != 0 && !wall) {
        const SInt16 step = d > 8 ? SInt16(8) : d < -8 ? SInt16(-8) : d;
        OffsetSprite_GH(s, step, 0);
        d = SInt16(d - step);
        wall = EdgeBlocked(s, 1) && !EdgeBlocked(s, -1);
    }
    if (!wall) return 0;
    // Out of the wall a pixel at a time; the back is free, so this ends
    // within his width.
    WalkInRoom(mainLEVEL, [&] {
        if (!EdgeBlocked(s, 1)) return false;
        OffsetSprite_GH(s, SInt16(-s.facing), 0);
        return true;
    });
    if (strike) {
        DoSparks(16, 1, 4, TempRGBA(31, 31, 31, 32), EdgeX(s, 1), CentreY(s.rect), 0, -1, -1, 1);
        PlayAtVillain(&weapdropSND[1], 256, 48);
    }
    if (turn) TurnAbout(s);
    return 1;
}

void MV_FaceHero()
{
    SpriteGH& s = Villain();
    const bool right = CentreX(HERO.realRect) >= CentreX(s.realRect);
    s.facing = right ? 1 : -1;
    s.flipH = right ? 0 : 1;
    s.velH = std::abs(s.velH) * s.facing;
}

void MV_AlignFireFace()
{
    SpriteGH& s = Villain();
    SpriteGH* face = s.heldSprite;
    if (face && face->on && face->action == firefaceFRAME_ID) AlignSprite(face, 2, &s, 2);
}

void MV_Walk()
{
    SpriteGH& s = Villain();
    InPlace(s, mvwalkFRAME_ID, 0);
    s.animDir = 1;
    s.timer3 = 0;
    s.velH = s.facing * kWalkSpeed;
    MV_AlignFireFace();
}

void MV_Defend()
{
    SpriteGH& s = Villain();
    FromWalkOrAligned(s, mvdefendFRAME_ID, 2);
    s.animDir = 1;
    SetKnifeTimer(-1);
    SetShakeCooldown(-1);
    MV_AlignFireFace();
}

void MV_Shake()
{
    SpriteGH& s = Villain();
    FromWalkOrAligned(s, mvshakeFRAME_ID, 0);
    s.timer = 7;
    s.timer3 = 0;
}

void MV_Lunge()
{
    SpriteGH& s = Villain();
    FromWalkOrAligned(s, mvlungeFRAME_ID, 0);
    s.animDir = 1;
    s.velH = s.facing * kLungeSpeed;
    s.timer3 = 0;
    SetSpriteReal(&s, 0);
}

void MV_Sit()
{
    SpriteGH& s = Villain();
    AlignNextAction(&s, mvsitFRAME_ID, 0, 3, -1);
    s.mode = 0;
    s.stepCount = GameSecs(2);
}

void MV_Jump()
{
    SpriteGH& s = Villain();
    InPlace(s, mvjumpFRAME_ID, 0);
    const SInt16 before = CentreX(s.rect);
    CenterRectToFrame(&s.rect, kThroneRoomMiddle, CentreY(s.rect), s.CurrentFrame());
    const SInt16 moved = SInt16(CentreX(s.rect) - before);
    for (UInt32 i = 0; i < s.parts.Size(); ++i)
        if (s.parts[i].on) mac::OffsetRect(&s.parts[i].rect, moved, 0);
    s.fallTop = s.rect.bottom;
    s.velV = kJumpSpeed;
    s.counter = 0;
    batDelay = GameSecs(10);
}

void MV_Laugh()
{
    SpriteGH& s = Villain();
    mainMUSIC.FadeOut(0.5f);
    PlaySound(&mvarmorSND, loopCHAN[1], 60);
    InPlace(s, mvlaughFRAME_ID, 0);
    s.stepCount = 1;
    s.lookup = nullptr;
    s.timer = UInt16(GameSecs(2));
}

void MV_ThrowKnife()
{
    SpriteGH& s = Villain();
    if (!FindFreeSlot(_BOSSPOW, bossPowNum)) return;
    SpriteGH& knife = _BOSSPOW[UInt32(bossPowNum)];
    knife.Reset();
    StartAction(knife, mvknifeFRAME_ID);
    AlignSprite(&knife, 4, &s, 4);
    knife.facing = s.flipH ? -1 : 1;
    knife.velH = knife.facing * kKnifeSpeed;
    knife.flipH = s.flipH;
    knife.Activate();
    knife.timer = 2;
    OffsetSprite_GH(knife, 0, 8);
    // The shine rides on with the knife.
    knife.heldSprite = s.heldSprite;
    s.heldSprite = nullptr;
}
