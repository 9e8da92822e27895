// The wall eyes and their fireballs and acid: the eyes' logic and animation
// ticks, the boss eye's hovering, volleys and fall, the hero touching an eye
// or a fire-pool projectile, the acid drop, splash and puddle, and the
// eyes' pause while the hero is out of play. SubRandom is drawn in the order
// written here (demos replay it).
#include "game/creatures/Eyes.h"

#include <algorithm>

#include "engine/core/Geometry.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Bombs.h"
#include "game/creatures/Stone.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

static_assert(aciddropFRAME_ID == 115 && acidpuddleFRAME_ID == 116 && rockFRAME_ID == 207);
static_assert(burneyeFRAME_ID == 90 && medusaFRAME_ID == 132 && fireballFRAME_ID == 307 && stoneballFRAME_ID == 308);

namespace {

// The eye kinds.
constexpr UInt8 kFireEye = 0, kSlimeEye = 1, kBossEye = 2, kMedusaEye = 3;
// The lid (pupilState).
constexpr UInt8 kOpen = 0, kShut = 1, kWideOpen = 2;
// timer2 of an eye DisableEyes closed.
constexpr UInt16 kDisabled = 0xFFFF;
// The boots among the armour pieces.
constexpr int kBoots = 3;
// A puddle at or below this many ticks of life is harmless.
constexpr UInt16 kSpentPuddle = 16;
// The projectiles start this far below the eye's centre.
constexpr SInt16 kBelowEye = 8;
// A medusa ball lands as a snake.
constexpr UInt8 kSnakeKind = 4;
// The boss eye keeps this far inside the edge of the view behind its stare,
// and turns its bob every 41 ticks.
constexpr SInt16 kHoverInset = 96;
constexpr UInt16 kBobTurn = 40;
// A dead boss eye falls at most this fast, in sub-steps of at most 8 px.
constexpr SInt32 kMaxFall = 24, kFallStep = 8;
constexpr SInt16 kBossBlastHeight = 16;
// A boss eye shuts when its next volley is this few ticks away.
constexpr SInt16 kShutBeforeVolley = 5;

bool IsEyeAction(SInt16 action) { return action == burneyeFRAME_ID || action == medusaFRAME_ID; }
bool IsStone(const SpriteClass& s) { return stoneTABLE && s.lookup == stoneTABLE; }
int Skill() { return std::clamp<int>(heroFILE.SkillLevel(), 0, 3); }

SInt8 GazeH(const SpriteGH& eye) { return SInt8(eye.targetColumn); }
bool LookCaughtUp(const SpriteGH& eye)
{
    return eye.lookH == GazeH(eye) && eye.gazeRow == eye.targetRow;
}
bool Gliding(const SpriteGH& eye) { return eye.velH != 0 || eye.velV != 0; }

void PlayAtRoomRect(SndCommand2* sound, const SpriteGH& s)
{
    PlayLevelSound_GH3(sound, NextChan(), &s.rect, 255, 60, -1, -1);
}

// The acid green of the sparks.
const RGBAColor* AcidGreen() { return TempRGBA(8, 31, 0, 32); }

// The first fire slot from the top that is neither on nor reserved for a
// mutant's rock (fireLink); null when none is.
SpriteGH* FreeFireSlot()
{
    for (SInt32 i = SInt32(_FIRE.Size()) - 1; i >= 0; --i) {
        SpriteGH& s = _FIRE[UInt32(i)];
        if (!s.on && !s.fireLink) return &s;
    }
    return nullptr;
}

// The sprite's rect, its frame's size, centred on (h, v); kept without a
// frame.
void CentreOn(SpriteGH& s, SInt16 h, SInt16 v)
{
    if (const Frame* frame = s.CurrentFrame()) CenterRectToFrame(&s.rect, h, v, frame);
}
// The slot reset into `action` at a random frame, centred on (h, v).
void StartProjectile(SpriteGH& p, SInt16 action, SInt16 h, SInt16 v)
{
    p.Reset();
    StartAction(p, action);
    p.frameIndex = SInt8(SubRandom() & 3);
    CentreOn(p, h, v);
}
void StartUnderEye(SpriteGH& p, SInt16 action, const SpriteGH& eye)
{
    StartProjectile(p, action, CentreX(eye.rect), SInt16(CentreY(eye.rect) + kBelowEye));
}
bool InFloor(const SpriteGH& s) { return WallPixel(mainLEVEL, CentreX(s.rect), s.rect.bottom) >= kFloorClass; }

// Where the hero stands from the eye, in classes: targetColumn -2 (far
// left) .. 2 (far right), doubled to ±2 when he is near and level;
// targetRow 0 above, 1 level, 2 below.
void AimAtHero(SpriteGH& eye)
{
    const SInt16 dx = SInt16(CentreX(HERO.rect) - CentreX(eye.rect));
    const SInt16 dy = SInt16(HERO.groundV - CentreY(eye.rect) - 32);
    SInt8 h = dx < -96 ? -2 : dx < -4 ? -1 : dx > 96 ? 2 : dx > 4 ? 1 : 0;
    const UInt8 v = dy < -8 ? 0 : dy > 8 ? 2 : 1;
    if ((h == -1 || h == 1) && v == 1) h = SInt8(2 * h);
    eye.targetColumn = UInt8(h);
    eye.targetRow = v;
}

// A new random look: both coordinates differ from the old ones.
void LookElsewhere(SpriteGH& eye)
{
    SInt8 h;
    do h = SInt8(SubRandom() % 5 - 2);
    while (h == GazeH(eye));
    eye.targetColumn = UInt8(h);
    UInt8 v;
    do v = UInt8(SubRandom() % 3);
    while (v == eye.targetRow);
    eye.targetRow = v;
    eye.gazeOrder = UInt8(SubRandom() & 1);
}

// A burning eye's fireball, flying the way the eye glided this tick.
void ShootFireball(SpriteGH& eye)
{
    SpriteGH* slot = FreeFireSlot();
    if (!slot) return;
    SpriteGH& ball = *slot;
    eye.cooldown = UInt16(GameSecs(3.0f));
    eye.pupilState = kShut;
    StartUnderEye(ball, fireballFRAME_ID, eye);
    ball.speed = 6;
    ball.kind = UInt8(-1);
    ball.glowColor = 0x7D20;
    ball.spriteColor.red = 48;
    ball.spriteColor.green = 24;
    ball.spriteColor.blue = 24;
    ball.timer = 1;
    ball.angle = AngleFromCoords(CentreX(eye.oldRect), CentreY(eye.oldRect), CentreX(eye.rect), CentreY(eye.rect)) % 360;
    ball.posH = SInt32(CentreX(ball.rect)) * 256;
    ball.posV = SInt32(CentreY(ball.rect)) * 256;
    PlayAtRoomRect(&fballSND, eye);
    ball.Activate();
}

// A medusa ball thrown up and to one side from the pest pool; none inside a
// floor.
void SpitMedusaBall(SpriteGH& eye)
{
    if (!FindFreeSlot(_PEST, pestNum)) return;
    SpriteGH& ball = _PEST[UInt32(pestNum)];
    StartUnderEye(ball, stoneballFRAME_ID, eye);
    ball.kind = kSnakeKind;
    ball.velH = -2 - (SubRandom() & 3);
    ball.velV = -2 - SubRandom() % 6;
    if ((SubRandom() & 1) != 1) ball.velH = -ball.velH;
    ball.glowColor = 0x3205;
    ball.lookup = medusaTABLE;
    ball.marked = 0;
    ball.alive = 1;
    if (InFloor(ball)) return;
    eye.SetDrawRect();
    PlaySound_GH3(&snakeSND, NextChan(), &eye.drawRect, 255, 60, -1, -1);
    ball.Activate();
    ball.timer = 1;
}

// ---- The boss eye

bool BossEyeLanded(const SpriteGH& eye)
{
    const SInt16 x = CentreX(eye.rect), y = eye.rect.bottom;
    if (mainLEVEL.piece.Size() > 6) {
        const UInt8 water = mainLEVEL.GetMaskPixel8(x, y, 6, 0);
        if (water == kWaterClass || water == kSwampWaterClass) return true;
    }
    return WallPixel(mainLEVEL, x, y) >= kFloorClass || TreesPixel(x, y) != 0;
}

// The dead eye rises back to the surface it fell into (not past the room's
// top) and bursts there into a blast of its own colour.
void BurstBossEye(SpriteGH& eye)
{
    WalkSpriteInRoom(mainLEVEL, eye, 0, -1, [&] { return BossEyeLanded(eye); });
    eye.on = 0;
    SInt8 slot;
    if (!FindFreeSlot(_BOMB, slot)) return;
    SpriteGH& bomb = _BOMB[UInt32(slot)];
    bomb.Reset();
    bomb.rect = eye.rect;
    bomb.rect.top = SInt16(bomb.rect.bottom - kBossBlastHeight);
    bomb.Activate();
    bomb.SetDrawRect();
    bomb.channel = NextChan();
    ExplodeBomb(&bomb, 4, eye.lookup);
}

void FallBossEye(SpriteGH& eye)
{
    eye.velV = eye.velV < kMaxFall ? eye.velV + 4 : kMaxFall;
    for (SInt32 left = eye.velV; left > 0; left -= kFallStep) {
        OffsetSprite_GH(eye, 0, SInt16(std::min(left, kFallStep)));
        if (BossEyeLanded(eye)) {
            BurstBossEye(eye);
            return;
        }
    }
    // Below the room with nothing under it: gone, before its 16-bit rect
    // wraps round to the top.
    if (eye.rect.top >= RoomBounds(mainLEVEL).bottom) eye.on = 0;
}

void BossVolley(SpriteGH& eye)
{
    PlaySound_GH3(&fballSND, NextChan(), &eye.drawRect, 255, 60, -1, -1);
    eye.pupilState = kWideOpen;
    eye.timer = 12;
    eye.marked = eye.marked ? 0 : 1;
    const SInt32 balls = eye.marked + 4;
    for (SInt32 i = 0; i < balls; ++i) {
        SpriteGH* slot = FreeFireSlot();
        if (!slot) continue;
        SpriteGH& ball = *slot;
        StartUnderEye(ball, fireballFRAME_ID, eye);
        SInt32 angle = eye.marked ? 90 + 45 * i : 126 + 36 * i;
        if (eye.facing == 1) angle = (angle + 180) % 360;
        ball.angle = angle;
        ball.speed = 8;
        ball.posH = SInt32(CentreX(ball.rect)) * 256;
        ball.posV = SInt32(CentreY(ball.rect)) * 256;
        ball.kind = UInt8(-1);
        ball.lookup = bossEyeTABLE[0];
        ball.glowColor = 0x7DB9;
        ball.Activate();
        ball.posH += 16 * Cos360(angle);
        ball.posV += 16 * Sin360(angle);
        CentreOn(ball, SInt16(ball.posH / 256), SInt16(ball.posV / 256));
    }
}

void MoveBossEye(SpriteGH& eye)
{
    if (eye.timer3 != 0) {
        --eye.timer3;
    } else {
        eye.startDV = -eye.startDV;
        eye.timer3 = kBobTurn;
    }
    const Rect& view = mainLEVEL.viewRect;
    const SInt32 home = CentreX(eye.homeRect);
    eye.anchorH = eye.facing == -1 ? std::max<SInt32>(view.right - kHoverInset, home)
                                   : std::min<SInt32>(view.left + kHoverInset, home);
    SInt16 speed = SInt16(eye.velH), limit = eye.momentumLimitH;
    SInt8 state = SInt8(eye.momentumStateH);
    MomentumCoord(CentreX(eye.rect), SInt16(eye.anchorH), &speed, &state, &limit, 4);
    eye.velH = speed;
    eye.momentumStateH = UInt8(state);
    eye.momentumLimitH = limit;
    if (eye.velV < eye.startDV)
        ++eye.velV;
    else if (eye.velV > eye.startDV)
        --eye.velV;
    OffsetSprite_GH(eye, SInt16(eye.velH), SInt16(eye.velV));
    if (eye.timer2 != 0 || !eye.alive) return;
    eye.timer2 = UInt16(GameSecs(3.3f));
    if (RectsOverlap(eye.rect, view)) BossVolley(eye);
}

// ---- The watching eyes

void MoveEye(SpriteGH& eye)
{
    if (eye.cooldown != 0) --eye.cooldown;
    if (eye.kind == kSlimeEye && SubRandom() % 3 == 0) {
        const SInt16 h = SInt16(CentreX(eye.rect) + (SubRandom() & 15) - 8);
        DoSparks(1, 1, 1, AcidGreen(), h, SInt16(CentreY(eye.rect) + 8), 0, -1, -1, 1);
    }
    if (SInt16(eye.timer2) > 0 && --eye.timer2 == 0 && (eye.kind != kBossEye || eye.health != 0)) eye.alive = 1;
    if (eye.kind == kBossEye && !eye.alive) {
        FallBossEye(eye);
        return;
    }
    if (eye.kind == kMedusaEye && eye.alive && SubRandom() % (70 - 10 * Skill()) == 0) SpitMedusaBall(eye);
    if (eye.kind == kBossEye) {
        MoveBossEye(eye);
        return;
    }
    if (!LookCaughtUp(eye)) return;
    const SInt32 chance = eye.kind == kSlimeEye ? 10 : 20;
    if (!Gliding(eye)) {
        if (!eye.alive) return;
        if (eye.kind == kSlimeEye && SubRandom() % 10 == 0 && eye.cooldown == 0) AcidDrop(&eye);
        if ((SubRandom() & 3) != 0 && eye.kind != kSlimeEye) {
            LookElsewhere(eye);
            return;
        }
        AimAtHero(eye);
        eye.velH = GazeH(eye);
        if (eye.kind != kSlimeEye) eye.velV = 2 * (SInt32(eye.targetRow) - 1);
        eye.timer2 = 0;
        return;
    }
    OffsetSprite_GH(eye, SInt16(eye.velH), SInt16(eye.velV));
    if (eye.timer2 == 0 && eye.pupilState == kOpen && SubRandom() % chance == 0 && eye.cooldown == 0) {
        if (eye.kind == kFireEye)
            ShootFireball(eye);
        else if (eye.kind == kSlimeEye)
            AcidDrop(&eye);
    }
    const UInt8 column = eye.targetColumn, row = eye.targetRow;
    AimAtHero(eye);
    if (eye.targetColumn != column || eye.targetRow != row) eye.velH = eye.velV = 0;
}

// The pupil one step toward the look the eye wants: up or down, then to the
// side (which of the two waits for the other is gazeOrder's).
void TurnPupil(SpriteGH& eye)
{
    const SInt8 gazeH = GazeH(eye);
    if (!(eye.gazeOrder == 1 && eye.lookH != gazeH)) {
        if (eye.gazeRow < eye.targetRow)
            ++eye.gazeRow;
        else if (eye.gazeRow > eye.targetRow)
            --eye.gazeRow;
    }
    if (!(eye.gazeOrder == 0 && eye.gazeRow != eye.targetRow)) {
        // Toward `way`: further round on that side, or back toward the
        // centre and over it.
        const auto turn = [&eye](SInt8 way) {
            if (eye.facing == way) {
                eye.gazeColumn = UInt8(std::min(eye.gazeColumn + 1, 2));
            } else if (eye.gazeColumn > 0) {
                --eye.gazeColumn;
            } else {
                eye.gazeColumn = 1;
                eye.facing = way;
                eye.flipH = way == -1 ? 1 : 0;
            }
            eye.lookH = SInt8(eye.lookH + way);
        };
        if (eye.lookH > gazeH) turn(-1);
        if (eye.lookH < gazeH) turn(1);
    }
    if (eye.gazeColumn == 0) {
        eye.facing = 1;
        eye.flipH = 0;
    }
}

// The knock of the hazard at `r`: away from it.
SInt8 KnockFrom(const Rect& r)
{
    return CentreX(r) > CentreX(HERO.realRect) ? -1 : 1;
}

void TouchPuddle(SpriteGH& puddle)
{
    if (puddle.timer3 <= kSpentPuddle) return;
    if (HERO.realRect.bottom + 4 < puddle.rect.bottom && heroFILE.armor[kBoots]) {
        if (statARMOR[kBoots].on) return;
        HeroHealth(-20);
        if (HERO.health > 0) {
            StatusArmor(kBoots, 1, 1);
            PlaySound_GH3(&owSND, NextChan(), &HERO.drawRect, 255, 60, -1, -1);
        } else {
            HeroKill(KnockFrom(puddle.rect));
        }
        DoSmokePuff(CentreX(HERO.realRect), SInt16(puddle.anchorV));
        return;
    }
    HeroShock(3);
    AcidSplash(&puddle, 0);
}

}  // namespace

void MoveEyes()
{
    for (eyeNum = SInt8(_EYE.Size() - 1); eyeNum >= 0; --eyeNum) {
        SpriteGH& eye = _EYE[UInt32(eyeNum)];
        if (!eye.on) continue;
        if (IsStone(eye)) {
            MoveEnemy_Stoned(&eye, 0x10000);
            continue;
        }
        if (IsEyeAction(eye.action)) MoveEye(eye);
    }
}

void AnimateEye()
{
    if (eyeNum < 0 || UInt32(eyeNum) >= _EYE.Size()) return;
    SpriteGH& eye = _EYE[UInt32(eyeNum)];
    if (!eye.on || IsStone(eye)) return;
    const bool boss = eye.kind == kBossEye;
    if (boss && eye.timer != 0 && eye.alive && --eye.timer == 0) eye.pupilState = kOpen;
    if (eye.stepCount != 0) {
        --eye.stepCount;
        return;
    }
    if (!IsEyeAction(eye.action)) return;
    eye.frameIndex = SInt8((eye.frameIndex + 1) % 4);
    eye.stepCount = 1;
    if (boss) {
        if (eye.timer != 0) return;
        if (SInt16(eye.timer2) < kShutBeforeVolley) {
            eye.pupilState = kShut;
            return;
        }
    }
    if (eye.alive == 1) {
        const bool blink = SubRandom() % (Gliding(eye) ? 20 : 5) == 0;
        eye.pupilState = blink && eye.pupilState == kOpen ? kShut : kOpen;
    }
    if (!boss && eye.pupilState == kOpen) TurnPupil(eye);
}

void AcidDrop(SpriteGH* eye)
{
    SpriteGH* slot = eye ? FreeFireSlot() : nullptr;
    if (!slot) return;
    SpriteGH& drop = *slot;
    static constexpr float kWait[] = {4.0f, 2.0f, 1.5f, 1.0f};
    eye->cooldown = UInt16(GameSecs(kWait[Skill()]));
    eye->pupilState = kShut;
    StartUnderEye(drop, aciddropFRAME_ID, *eye);
    drop.velV = 2;
    if (InFloor(drop)) return;
    PlayAtRoomRect(&dripSND, *eye);
    drop.Activate();
    drop.timer = 1;
}

void AcidSplash(SpriteGH* sprite, UInt8 remove)
{
    if (!sprite) return;
    const SInt16 h = CentreX(sprite->rect), v = CentreY(sprite->rect);
    PlayAtRoomRect(&acidSND, *sprite);
    DoSmokeCloud(h, v);
    DoSparks(20, 5, 7, AcidGreen(), h, v, 0, -1, -1, 1);
    if (!remove) return;
    sprite->on = 0;
    sprite->fireLink = nullptr;
}

void AcidPuddle(SpriteGH* drop)
{
    if (!drop) return;
    SpriteGH& puddle = *drop;
    StartAction(puddle, acidpuddleFRAME_ID);
    puddle.frameIndex = SInt8(SubRandom() & 3);
    FitRectToFrame(&puddle.rect, puddle.CurrentFrame(), 0, -1);
    mac::OffsetRect(&puddle.rect, 0, 8);
    PlayAtRoomRect(&acidSND, puddle);
    puddle.anchorV = puddle.rect.bottom - 6;
    DoSmokePuff(CentreX(puddle.rect), SInt16(puddle.anchorV));
    DoSparks(20, 5, 7, AcidGreen(), CentreX(puddle.rect), SInt16(CentreY(puddle.rect) - 9), 0, -1, -1, 1);
    puddle.timer3 = UInt16(GameSecs(3.0f));
}

void HeroTouchEye()
{
    if (eyeNum < 0 || UInt32(eyeNum) >= _EYE.Size()) return;
    SpriteGH& eye = _EYE[UInt32(eyeNum)];
    switch (eye.kind) {
    case kFireEye: HeroShock(1); break;
    case kSlimeEye:
        AcidSplash(&eye, 0);
        HeroShock(3);
        break;
    case kMedusaEye: HeroStone(); break;
    default: break;
    }
}

void HeroTouchFireball()
{
    if (fireNum < 0 || UInt32(fireNum) >= _FIRE.Size()) return;
    SpriteGH& fire = _FIRE[UInt32(fireNum)];
    switch (fire.action) {
    case fireballFRAME_ID:
        if (HERO.conditionFlags[kCondScriptedScene] || HERO.conditionFlags[kCondShieldStruck])
            DoSmokePuff(CentreX(fire.rect), CentreY(fire.rect));
        else
            HeroShock(fire.lookup && fire.lookup == bossEyeTABLE[0] ? 2 : 1);
        fire.on = 0;
        fire.fireLink = nullptr;
        break;
    case aciddropFRAME_ID:
        HeroShock(3);
        AcidSplash(&fire, 1);
        break;
    case acidpuddleFRAME_ID: TouchPuddle(fire); break;
    case rockFRAME_ID:
        HeroKill(0);
        fire.on = 0;
        fire.fireLink = nullptr;
        break;
    default: break;
    }
}

void DisableEyes()
{
    for (SInt32 i = SInt32(_EYE.Size()) - 1; i >= 0; --i) {
        SpriteGH& eye = _EYE[UInt32(i)];
        if (!eye.on || !IsEyeAction(eye.action)) continue;
        eye.velH = eye.velV = 0;
        eye.targetColumn = 0;
        eye.lookH = 0;
        eye.gazeColumn = 0;
        eye.targetRow = eye.gazeRow = 1;
        eye.facing = 1;
        eye.flipH = 0;
        eye.pupilState = kShut;
        eye.timer2 = kDisabled;
        eye.alive = 0;
    }
}

void EnableEyes()
{
    for (SInt32 i = SInt32(_EYE.Size()) - 1; i >= 0; --i) {
        SpriteGH& eye = _EYE[UInt32(i)];
        if (!eye.on || !IsEyeAction(eye.action) || eye.timer2 != kDisabled) continue;
        eye.timer2 = 0;
        eye.alive = 1;
    }
}
