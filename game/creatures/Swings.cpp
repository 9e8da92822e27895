// Swinging free sprites: the ropes, the catapult and the swinging blade.
#include "game/creatures/Swings.h"

#include <cmath>

#include "engine/gfx/Frames.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Chandelier.h"
#include "game/creatures/HeroHits.h"
#include "game/creatures/LooseWeapons.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/FreeQuads.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "game/shell/SpritesGH.h"

namespace {

// The rope's swing: between these angles, a tick's pause at each end.
constexpr float kRopeLow = 35.0f, kRopeHigh = 145.0f;
constexpr int kRopeTopSpeed = 9;

// The catapult's arm turns between these angles; a throw leaves it at the
// lower one.
constexpr float kArmRest = 315.0f;
constexpr float kArmFiringStep = 10.0f;

// The blade swings between these angles; the sounds play past them on the
// way through.
constexpr float kBladeHigh = 128.0f, kBladeLow = 52.0f;
constexpr float kBladeSwishUp = 70.0f, kBladeSwishDown = 110.0f;
constexpr float kBladeTurnBack = 124.0f;  // a closing blade swings back from here
constexpr SInt16 kBladeHitWidth = 32, kBladeHitHeight = 22;

constexpr UInt8 kBladeSwinging = 0, kBladeStopAsked = 1, kBladeSlowing = 2, kBladeClosing = 3;

SInt8& SignedByte(UInt8& b)
{
    return reinterpret_cast<SInt8&>(b);
}

// The hero's rect with align point `point` of his current frame on
// `target`: his frame's size, the point's offset from the frame's centre
// mirrored by his facing. Without a frame the rect stays.
Rect PinnedRect(Point target, SInt8 point)
{
    const Frame* frame = HERO.CurrentFrame();
    if (!frame) return HERO.rect;
    const Rect& f = frame->frameRect;
    const Point p = frame->AlignPoint(point);
    const SInt16 w = SInt16(f.right - f.left), h = SInt16(f.bottom - f.top);
    const SInt16 offH = SInt16(CentreX(f) - p.h), offV = SInt16(CentreY(f) - p.v);
    const SInt16 left = SInt16(target.h + HERO.facing * offH - w / 2);
    const SInt16 top = SInt16(target.v + offV - h / 2);
    return Rect{top, left, SInt16(top + h), SInt16(left + w)};
}

// The blade's hand hold for the hero: rotated point 4 when he is flipped,
// else 5; the other one at the first frame of his hang.
Point BladeHold(const FreeSprite& blade)
{
    bool four = HERO.flipH != 0;
    if (HERO.frameIndex == 0) four = !four;
    return blade.shape.alignPt[four ? 4 : 5];
}

// ---- Ropes

void MoveSwingRopes()
{
    const SInt32 top = SInt32(_ROPE.Size()) - 1;
    for (ropeNum = SInt8(top < 1 ? top : 1); ropeNum >= 0; --ropeNum) {
        FreeSprite& rope = _ROPE[UInt32(ropeNum)];
        if (!rope.active) continue;
        MoveSprite_Rope(&rope);
        if (HERO.action == swingFRAME_ID && SInt8(HERO.ropeIndex) == ropeNum) AlignHeroToSwing(&rope);
    }
}

// ---- Catapult

void PlayAtHero(SndCommand2* sound, MixerChannel* voice, SInt16 volume, UInt8 note)
{
    PlaySound_GH3(sound, voice, &HERO.drawRect, volume, note, 0, 0);
}

// The hero leaves the bowl: flying up and to the left at the launch speed,
// his input given back.
void ThrowHero(SInt8 launch)
{
    PlayAtHero(&pummelSND, NextChan(), 256, 48);
    if (HERO.alive) PlayAtHero(&whoaSND[1], heroCHAN, 255, 60);
    SetHeroAction(flyingFRAME_ID, 0, 0, 0);
    OffsetSprite_GH(HERO, -16, -16);
    HERO.velH = HERO.velV = -launch;
    HERO.ResetClip();
    HERO.actionCode = 0;
    HERO.flipH = 1;
    HERO.facing = -1;
    HERO.timer = HERO.timer2 = 0;
    inputsLOCK = 0;
    cataBOWL.active = 0;
}

void MoveCatapult()
{
    FreeSprite& arm = CATAPULT;
    if (!arm.active) return;
    UInt8& state = arm.physFlags[kCatapultState];
    SInt8& wobble = SignedByte(arm.physFlags[kCatapultWobble]);
    SInt8& launch = SignedByte(arm.physFlags[kCatapultLaunch]);
    float angle = arm.shape.angle;

    // Loaded: the arm rocks under his weight, then lets go.
    if (state == kCatapultLoaded) {
        if (wobble != 0) {
            const SInt16 by = wobble % 2 == 0 ? 1 : -1;
            angle += float(by);
            OffsetSprite_GH(HERO, 0, by);
            --wobble;
        }
        if (wobble == 0) {
            state = kCatapultFiring;
            PlayAtHero(&whipSND[0], NextChan(), 256, 48);
            // About one and a half times the angle above the rest, plus 4:
            // 4 at 315, 64 at 355.
            launch = SInt8(StretchNum(SInt16(angle - kArmRest), 40, 60) + 4);
        }
    }
    // Firing: the arm swings forward and throws him at the rest angle.
    if (state == kCatapultFiring) {
        angle -= kArmFiringStep;
        if (angle <= kArmRest) {
            angle = kArmRest;
            ThrowHero(launch);
        }
    }
    RotateFreeRect(arm.shape, angle);
    AlignCatapultBowl();

    // Still seated while the arm swings: he rides the seat, sunk into the
    // bowl up to 8 pixels.
    if (HERO.actionCode == kCodeCatapult && state == kCatapultFiring) {
        const Point seat = arm.shape.alignPt[1];
        CentreHeroAt(HERO, SInt16(seat.h - 2), SInt16(seat.v - 8));
        Rect clip = HERO.rect;
        clip.bottom = SInt16(clip.bottom - 8);
        HERO.SetClip(&clip);
    }
    if (state == kCatapultFiring && angle == kArmRest) state = kCatapultIdle;
}

// ---- Blade

void PlayBladeSound(SndCommand2* sound, SInt16 volume, UInt8 note)
{
    const Rect at = swingBLADE.GetBounds();
    PlayLevelSound_GH3(sound, loopCHAN[1], &at, volume, note, 0, 0);
}

void MoveSwingBlade()
{
    FreeSprite& blade = swingBLADE;
    if (!blade.active) return;
    SInt8& speed = SignedByte(blade.physFlags[kBladeSpeed]);
    UInt8& slowDown = blade.physFlags[kBladeSlowDown];
    SInt8& direction = SignedByte(blade.physFlags[kSwingDirection]);
    UInt8& stopState = blade.physFlags[kBladeStopState];
    UInt8& armed = blade.moreFlags[kBladeSoundArmed];
    const bool stopAsked = blade.moreFlags[kBladeStopFlag] != 0;
    float a = blade.angle;

    // Fastest through the middle (17 at 90), 1 at the ends; once slowing,
    // a degree a tick less every second tick.
    if (stopState < kBladeSlowing) {
        speed = SInt8(int((40.0f - std::fabs(90.0f - a)) / 2.5f + 1.0f));
    } else if (speed > 1) {
        slowDown ^= 1;
        if (slowDown == 0) --speed;
    }

    if (direction == -1) {
        a += float(speed);
        if (a >= kBladeHigh) {
            direction = 1;
            armed = 1;
            if (stopAsked) {
                if (stopState == kBladeSwinging) {
                    stopState = kBladeStopAsked;
                } else if (stopState == kBladeSlowing) {
                    PlayBladeSound(&gateSND[1], 128, 36);
                    stopState = kBladeClosing;
                } else if (stopState == kBladeClosing) {
                    speed = 0;
                }
            }
        } else if (a > kBladeSwishUp && armed) {
            armed = 0;
            if (stopAsked && stopState == kBladeStopAsked) {
                stopState = kBladeSlowing;
                slowDown = 0;
            } else {
                PlayBladeSound(&bladeSND, 255, 60);
            }
        }
    } else if (direction == 1) {
        a -= float(speed);
        if (a <= kBladeLow) {
            direction = -1;
            armed = 1;
            if (stopAsked) {
                if (stopState == kBladeSwinging) stopState = kBladeStopAsked;
                if (stopState == kBladeStopAsked) PlayBladeSound(&gateSND[0], 255, 36);
            }
        } else if (a < kBladeSwishDown && armed) {
            PlayBladeSound(&bladeSND, 255, 60);
            armed = 0;
        }
        // Closing: back up to the top, where it stays.
        if (stopState == kBladeClosing && a <= kBladeTurnBack) {
            direction = -1;
            armed = 0;
        }
    }

    blade.ChangeAngle(a);
    blade.prevShape = blade.shape;
    SInt16 turn = SInt16(SInt16(a) - 90);
    while (turn < 0) turn = SInt16(turn + 360);
    while (turn >= 360) turn = SInt16(turn - 360);
    RotateFreeRect(blade.shape, turn);

    // The hit area hangs under the middle of the two hand holds.
    const Point p4 = blade.shape.alignPt[4], p5 = blade.shape.alignPt[5];
    const SInt16 h = SInt16((p4.h + p5.h) / 2), v = SInt16((p4.v + p5.v) / 2);
    blade.hitRect =
        Rect{v, SInt16(h - kBladeHitWidth / 2), SInt16(v + kBladeHitHeight), SInt16(h + kBladeHitWidth / 2)};

    if (HERO.action == bladehangFRAME_ID) AlignHeroToBlade(&blade);
}

}  // namespace

void MoveRopes()
{
    MoveSwingRopes();
    MoveCatapult();
    MoveSwingBlade();
    MoveChandelier();
    MoveChopperWreck();
}

void MoveSprite_Rope(FreeSprite* rope)
{
    if (!rope) return;
    SInt8& pause = SignedByte(rope->physFlags[kRopePause]);
    if (pause != 0) {
        --pause;
        return;
    }
    SInt8& speed = SignedByte(rope->physFlags[kRopeSpeed]);
    SInt8& direction = SignedByte(rope->physFlags[kSwingDirection]);
    float a = rope->angle;
    const int step = int(2.0f + (55.0f - std::fabs(90.0f - a)) / 3.0f);
    speed = SInt8(step < kRopeTopSpeed ? step : kRopeTopSpeed);
    if (direction == -1) {
        a += float(speed);
        if (a >= kRopeHigh) {
            direction = 1;
            pause = 1;
        }
    } else if (direction == 1) {
        a -= float(speed);
        if (a <= kRopeLow) {
            direction = -1;
            pause = 1;
        }
    }
    rope->ChangeAngle(a);
    rope->prevShape = rope->shape;
    RotateFreeRect(rope->shape, a);
}

Rect HeroRectOnSwing(const FreeSprite& swing)
{
    return PinnedRect(swing.shape.alignPt[1], 4);
}

Rect HeroRectOnBlade(const FreeSprite& blade)
{
    return PinnedRect(BladeHold(blade), 3);
}

void AlignHeroToSwing(FreeSprite* swing)
{
    if (!swing) return;
    HERO.rect = HeroRectOnSwing(*swing);
    SetHeroReal();
    DropWeapon(&HERO, 1, 0, 0);
}

void AlignHeroToBlade(FreeSprite* blade)
{
    if (!blade) return;
    HERO.rect = HeroRectOnBlade(*blade);
}

void AlignCatapultBowl()
{
    const Point seat = CATAPULT.shape.alignPt[1];
    MoveFreeRectTo(cataBOWL.shape, seat.h, seat.v);
    RotateFreeRect(cataBOWL.shape, CATAPULT.shape.angle);
}
