// The hero's falls: gravity on the plain fall, the hard landing played out
// frame by frame (into the hay and out again, or to death), being knocked
// over forwards or backwards and getting up, the roll, being thrown through
// the air, and the ride up the tube into a custom levels file.
#include <algorithm>
#include <cstring>

#include "engine/core/Files.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/TestRun.h"

namespace {

constexpr SInt32 kMaxFallSpeed = 48;

void HeroSound(SndCommand2* sound)
{
    PlaySound_GH3(sound, heroCHAN, &HERO.drawRect, 255, 60, 0, 0);
}

bool OnFloor()
{
    return HeroCheckFloors(1, 6, 0, 0) != 0;
}

// The rect resized to the current frame, bottom kept; hAnchor as for
// SetHeroAction.
void FitRect(SInt8 hAnchor = 0)
{
    if (HERO.frame) FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), hAnchor, -1);
}

// v moved `by` toward 0, not past it.
SInt32 TowardZero(SInt32 v, SInt32 by)
{
    return v > 0 ? std::max<SInt32>(v - by, 0) : std::min<SInt32>(v + by, 0);
}

// Gravity while the hero's top has not passed the room's bottom edge.
void Gravity(SInt32 add)
{
    if (HERO.rect.top <= mainLEVEL.bounds.bottom) HERO.velV = std::min<SInt32>(HERO.velV + add, kMaxFallSpeed);
}

void HayBurst()
{
    DoSplash(hayFRAME_ID, CentreX(HERO.rect), SInt16(CentreY(HERO.rect) + 8), 0, 0, 1, 65536);
}

// Lifts the hero out of the floor under his feet at (centre x, bottom - dy);
// a walk that finds no end puts him back.
void RiseOutOfFloor(SInt16 dy)
{
    const SInt16 top = HERO.rect.top;
    const bool ended = WalkSpriteInRoom(mainLEVEL, HERO, 0, -1, [dy] {
        return WallPixel(mainLEVEL, CentreX(HERO.rect), SInt16(HERO.rect.bottom - dy)) >= kFloorClass;
    });
    if (!ended) OffsetSprite(HERO, 0, SInt16(top - HERO.rect.top));
}

// ---- The plain fall and the hard landing (action 164)

void StepFalling()
{
    if (Cond(kCondDrowned)) {
        // Wholly under the surface he sank through: slowed to a quarter.
        if (HERO.clipRect.bottom < HERO.rect.top) HERO.velV = std::max<SInt32>(HERO.velV / 4, 1);
    } else {
        Gravity(12);
    }
    HERO.timer = 0;
}

void StepHardLanding()
{
    const bool inHay = Cond(kCondInHay) != 0;
    if (HERO.timer) {
        if (HERO.frameIndex == 3 && HERO.actionCode != kCodeSquashed) OffsetSprite_GH(HERO, 0, -6);
        --HERO.timer;
        return;
    }
    if (HERO.animDir == 1) {
        if (HERO.frameIndex == 1) {
            if (!HERO.alive) {
                if (inHay) HERO.clipRect = Rect{0, 0, 0, 0};
                HeroSound(&deathSND[0]);
                HERO.alive = 0;
                HeroHealth(-100);
            } else if (inHay) {
                if (HERO.prevAction != fallforwFRAME_ID && HERO.prevAction != fallbackFRAME_ID)
                    HERO.stepCount = GameSecs(1.0f);
                HERO.counter = 1;
            }
        }
        if (HERO.frameIndex == 0 || HERO.frameIndex == 1) {
            ++HERO.frameIndex;
        } else {
            HERO.frameIndex = 1;
            HERO.animDir = -1;
        }
        if (HERO.frameIndex == 2) HERO.timer = 2;
        FitRect();
    } else if (HERO.animDir == -1) {
        if (HERO.frameIndex == 1 && HERO.alive && inHay) {
            if (HERO.counter) {
                PlaySound_GH3(&whoaSND[1], heroCHAN, &HERO.drawRect, 255, 60, 0, 0);
                HayBurst();
                --HERO.counter;
                HERO.stepCount = 15;
            } else {
                // Out of the hay.
                SetHeroAction(dturnforwFRAME_ID, 1, 0, -1);
                HERO.stepCount = 2;
                HERO.animDir = 1;
                HERO.ResetClip();
                HayBurst();
            }
        } else if (HERO.frameIndex == 1) {
            HERO.frameIndex = 3;
            FitRect();
            HERO.timer = 1;
            OffsetSprite_GH(HERO, 0, -4);
        } else {
            if (HERO.actionCode != kCodeSquashed) OffsetSprite_GH(HERO, 0, 6);
            if (!HERO.alive) {
                SetHeroAction(deadFRAME_ID, 0, 0, -1);
                if (HERO.actionCode != kCodeSquashed) HeroDeath();
            } else {
                OffsetSprite_GH(HERO, 0, 4);
                HeroDizzy(HERO);
            }
        }
    }
}

// ---- The tube into a custom levels file

// The chosen custom levels file entered at its first room. An item whose
// information cannot be read is passed over; a file that will not open, has
// no usable first room, or is not there at all sends the hero to the
// laboratory of the built-in levels. The search ends at the first room
// change.
void EnterCustomLevels()
{
    FolderIterator walk;
    const bool listed = levelsFOLD.dirID != 0 && walk.Init(&levelsFOLD) == mac::noErr;
    CloseFile(&levelsFILE);
    Str255 chosen;
    heroFILE.CustomLevelsName(char(heroFILE.info.customLevelsSlot), chosen);
    FileClass item;
    while (listed && chosen[0] > 0 && walk.Next(&item) == mac::noErr) {
        if (mac::FSpGetFInfo(&item.spec, &item.fInfo) != mac::noErr) continue;
        if (item.fInfo.fdType != kCustomLevelsType || item.fInfo.fdCreator != kCustomLevelsCreator) continue;
        // Names compare byte for byte: letter case and diacritics count.
        if (std::memcmp(item.spec.name, chosen, size_t(chosen[0]) + 1) != 0) continue;
        levelsFILE = item;
        if (OpenFile(&levelsFILE, 0, 1, 0) == mac::noErr && levelsFILE.open &&
            ReadLevelsOptions() == kOptionsComplete) {
            Str31 firstRoom;
            std::memcpy(firstRoom, filePREFS.firstRoom, sizeof firstRoom);
            SaveHeroReported(heroFILE);
            GoToLevel(firstRoom, 0, 1);
            return;
        }
        break;
    }
    CloseFile(&levelsFILE);
    GoToLevel(kLaboratoryRoom, 0, 0);
}

void StepTube()
{
    if (!HERO.timer) return;
    --HERO.timer;
    if (HERO.timer == 14) PlaySound_GH3(&tubeSND[1], NextChan(), &HERO.drawRect, 255, 60, 0, 0);
    if (HERO.timer == 10) HERO.velV = 0;
    if (HERO.timer == 0) EnterCustomLevels();
}

// ---- Knocked over (actions 168 and 169)

// The common end of a knock-over step: the slide dies down, the belt's push
// ends off the belt, and the body rises out of the floor.
void KnockOverEnd()
{
    HERO.velH = TowardZero(HERO.velH, 2);
    if (CheckBelts(CentreX(HERO.rect), SInt16(HERO.rect.bottom + 4)) == 0) Cond(kCondConveyorPush) = 0;
    if (HERO.nextAction != rollFRAME_ID) RiseOutOfFloor(2);
}

void StepKnockedOver()
{
    const SInt16 action = HERO.action;
    if (HERO.actionCode == kCodeFastFall)
        HERO.velV = std::min<SInt32>(HERO.velV + 12, kMaxFallSpeed);
    else if (HERO.actionCode == kCodeKnockedOver && HERO.nextAction != rollFRAME_ID)
        HERO.velV += 5;

    if (HERO.frameIndex == 3 && !OnFloor()) {
        HeroFall(1, 0);
        return;
    }
    if (HERO.timer) {
        --HERO.timer;
        KnockOverEnd();
        return;
    }
    if (HERO.nextAction == rollFRAME_ID && HERO.frameIndex == 1) {
        if (action == fallforwFRAME_ID) {
            HERO.animDir = 1;
            HERO.quarterTurns = 0;
        } else {
            HERO.animDir = -1;
            HERO.facing = SInt8(-HERO.facing);
            HERO.quarterTurns = 2;
        }
        SetHeroAction(rollFRAME_ID, 0, 0, 0);
        OffsetSprite_GH(HERO, SInt16(8 * HERO.facing), 16);
        if (OnFloor()) HeroAdjustFloors(6);
        return;
    }
    if (HERO.nextAction != rollFRAME_ID && HERO.frameIndex > 1) {
        if (HERO.timer2 == 0 && !OnFloor()) {
            HeroFall(1, 0);
            OffsetSprite_GH(HERO, 0, 16);
            HERO.velV = 8;
            return;
        }
        if (HERO.timer2) --HERO.timer2;
    }
    if (HERO.nextAction == dizzyFRAME_ID && OnFloor()) {
        HERO.velH = TowardZero(HERO.velH, 3);
        if (HERO.velH >= -2 && HERO.velH <= 2) HeroDizzy(HERO);
        return;
    }
    if (HERO.frameIndex < 2 || (HERO.frameIndex == 2 && OnFloor())) {
        ++HERO.frameIndex;
        FitRect(SInt8(action == fallforwFRAME_ID ? HERO.facing : -HERO.facing));
    } else if (HERO.alive && OnFloor()) {
        if (!Cond(kCondInHay)) {
            SetHeroAction(getupFRAME_ID, 0, 0, -1);
            if (HERO.actionCode != kCodeDustOff && HERO.actionCode != kCodeKnockedOver) HERO.actionCode = 0;
            HERO.stepCount = 2;
            HERO.velV = HERO.velH = 0;
        } else {
            HERO.clipRect = Rect{0, 0, 0, 0};
            SetHeroAction(fallFRAME_ID, 1, 0, -1);
            HERO.animDir = 1;
            HERO.velH = 0;
            StepHardLanding();
        }
        return;
    } else if (Cond(kCondDeathTimer) == 0 && !HERO.alive) {
        HeroDeath();
    }
    if (HERO.frameIndex == 3 && HERO.alive && OnFloor()) HERO.timer = UInt16(15 - 10 * HERO.actionFlags[kActStunned]);
    KnockOverEnd();
}

// ---- The roll (action 171)

void StepRoll()
{
    OffsetSprite_GH(HERO, SInt16(12 * HERO.facing), 8);
    if (HERO.animDir == -1) {
        HERO.quarterTurns = HERO.quarterTurns == 0 ? 3 : UInt16(HERO.quarterTurns - 1);
        if (HERO.quarterTurns == 2) HeroSound(&stepSND[2]);
    } else if (HERO.animDir == 1) {
        if (HERO.quarterTurns == 3) {
            HeroSound(&stepSND[2]);
            HERO.quarterTurns = 0;
        } else {
            ++HERO.quarterTurns;
        }
    }
    if (WallPixel(mainLEVEL, CentreX(HERO.rect), SInt16(HERO.rect.bottom - 1)) < kFloorClass) return;
    // Down on the ground: out of it, and knocked over again.
    RiseOutOfFloor(1);
    HeroSound(&tripSND);
    mac::InsetRect(&HERO.rect, -16, -8);
    OffsetSprite_GH(HERO, SInt16(12 * HERO.facing), -8);
    if (HERO.animDir == -1) {
        SetHeroAction(fallbackFRAME_ID, 0, 0, -1);
        OffsetSprite_GH(HERO, SInt16(-12 * HERO.facing), 0);
        HERO.facing = SInt8(-HERO.facing);
    } else if (HERO.animDir == 1) {
        SetHeroAction(fallforwFRAME_ID, 0, 0, -1);
        OffsetSprite_GH(HERO, SInt16(-8 * HERO.facing), 0);
    }
    HERO.nextAction = 0;
    HERO.actionCode = kCodeKnockedOver;
}

}  // namespace

void HeroSteps_Fall()
{
    switch (HERO.action) {
    case fallFRAME_ID:
        if (HERO.frameIndex != 0)
            StepHardLanding();
        else if (HERO.actionCode == kCodeTube)
            StepTube();
        else
            StepFalling();
        break;
    case fallforwFRAME_ID:
    case fallbackFRAME_ID: StepKnockedOver(); break;
    case rollFRAME_ID: StepRoll(); break;
    case flyingFRAME_ID:
        HERO.frameIndex = HERO.frameIndex == 0 ? 1 : 0;
        Gravity(3);
        break;
    default: break;
    }
}
