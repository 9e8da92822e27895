// The second step dispatcher: the flying machine's and the climbing actions
// go to their families; played here are the reach that opens a door or a
// lock, works a switch, pays at the coin slot, turns the catapult's wheel or
// looks through the telescope, crawling, the ducked turns, crawling into a
// hole, hanging, walking through a door, tipping the bucket, standing up,
// dusting off, the reach into the pocket, the give-up and the key.
#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

using namespace heroitems;

namespace {

constexpr UInt16 kSquareDoor = 11096;    // the door piece opened as a square door
constexpr UInt16 kDoorThreshold = 9338;  // layer 3: where a stair door's walk-in ends
constexpr UInt16 kCodeDownStairs = 161;  // a hole or door leads down a stair
constexpr SInt16 kCoinPrice = 5;         // rocks the coin slot takes

// The rect fitted to the frame shown, the bottom kept; hAnchor as for
// SetHeroAction.
void Fit(SInt8 hAnchor = 0)
{
    FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), hAnchor, -1);
}

// One frame on (+1) or back (-1), then fitted.
void StepFrame(SInt8 step, SInt8 hAnchor = 0)
{
    HERO.frameIndex = SInt8(HERO.frameIndex + step);
    Fit(hAnchor);
}

void ShowFrame(SInt8 frame, SInt8 hAnchor = 0)
{
    HERO.frameIndex = frame;
    Fit(hAnchor);
}

// Back out of the screen to standing: the turn into it at its second frame,
// played backward.
void TurnBackToStanding()
{
    SetHeroAction(turnbackFRAME_ID, 1, 0, -1);
    HERO.nextAction = standFRAME_ID;
}

// Toward the viewer at the turn's second frame, played backward to standing.
void TurnForwToStanding()
{
    SetHeroAction(turnforwFRAME_ID, 1, 0, -1);
    HERO.animDir = -1;
    HERO.nextAction = standFRAME_ID;
}

bool ActionControlHeld()
{
    const SInt8 key = kKeyAction < SInt32(heroFILE.keyNum.Size()) ? SInt8(heroFILE.keyNum[kKeyAction]) : SInt8(-1);
    return heroINPUT.action || PlayerKey(key);
}

// The room a door or hole leads to comes from the same levels file as this
// one.
UInt8 FromCustomFile()
{
    return mainLEVEL.builtIn ? 0 : 1;
}

// The telescope shows nothing from 05:00 to 18:14.
bool Daylight()
{
    const SInt8 hour = gameTIME.hour, minute = gameTIME.minute;
    return (hour >= 5 && hour <= 17) || (hour == 18 && minute < 15);
}

// ---- Opening (181): doors, locks, switches, the coin slot, the catapult's
// wheel and the telescope

// The wheel turns toward the side the hero stands on, unless the catapult's
// arm is at its limit that way.
void TurnCogwheel()
{
    if (HERO.counter >= _EXTRA.Size()) return;
    SpriteGH& wheel = _EXTRA[HERO.counter];
    const SInt8 dir = CentreX(HERO.rect) < CentreX(wheel.rect) ? -1 : 1;
    const float angle = CATAPULT.shape.angle;  // the arm's
    if ((dir < 0 && angle == 315.0f) || (dir > 0 && angle == 355.0f)) {
        HeroSound(&groanSND);
        HERO.stepCount = 8;
        return;
    }
    wheel.animDir = dir;
    HeroSound(&cogwheelSND);
}

// The reach is over: what the action does as the hand comes back.
void OpenReachEnd()
{
    HERO.animDir = -1;
    switch (HERO.actionCode) {
    case 0:
    case kCodeCogwheel: StepFrame(-1); break;
    case kCodeArcade:
        secretDelay = 30;
        GoToLevel(kArcadeRoom, 0, 0);
        break;
    case kCodeTelescope:
        if (Daylight())
            HERO.stepCount = GameSecs(1.0f);
        else
            LookTelescope();
        HERO.actionCode = kCodeGiveUp;
        break;
    default: DoSwitchPiece(UInt16(HERO.cell & 0xFFFF), 0); break;
    }
}

// The hand reaches out: the door or lock opens, the coin is paid or the
// wheel turns.
void OpenReach()
{
    const UInt16 code = HERO.actionCode;
    StepFrame(1);
    if (code == kCodeCoinSlot) {
        LevelSound(&coinSND, heroCHAN);
        heroFILE.info.rocks = SInt8(heroFILE.info.rocks - kCoinPrice);
        DisplayRocks();
    } else if (code == 0 && HERO.frameIndex == 1) {
        if (!heroFILE.info.lockMode) {
            if (HERO.doorPiece == kSquareDoor)
                OpenSquareDoor(HERO.cell, 0);
            else
                OpenDoor(HERO.cell, 0);
            if (helpSYST.active && helpSYST.stage == 2) TrainingSuccess();
        } else {
            HeroSound(&keySND);
            HERO.actionCode = 0;
            OpenLock(HERO.cell);
        }
    }
    if (code != kCodeCogwheel) {
        HERO.stepCount = HERO.frameIndex == 1 && code == 0 ? 4 : 1;
        return;
    }
    TurnCogwheel();
}

void OpenStep()
{
    if (HERO.animDir == 1) {
        const UInt16 code = HERO.actionCode;
        if (HERO.frameIndex > 0 || (code != 0 && code != kCodeCogwheel && code != kCodeCoinSlot))
            OpenReachEnd();
        else
            OpenReach();
    } else if (HERO.animDir == -1) {
        // The wheel turns again for as long as the control is held.
        if (HERO.actionCode == kCodeCogwheel && ActionControlHeld())
            HERO.animDir = 1;
        else
            TurnBackToStanding();
    }
}

// ---- Crawling and the ducked turns

void CrawlStep()
{
    if (HERO.frameIndex == 1) HeroSound(&crawlSND);
    ShowFrame(HERO.frameIndex >= 3 ? SInt8(0) : SInt8(HERO.frameIndex + 1));
    const SInt16 step = HERO.frameIndex == 1 || HERO.frameIndex == 3 ? 2 : -2;
    OffsetSprite_GH(HERO, SInt16(step * HERO.facing), 0);
    if (WallPixel(mainLEVEL, CentreX(HERO.rect), SInt16(HERO.rect.top - 6)) > 251) Cond(kCondCrawlBlocked) = 1;
}

void FlipFacing()
{
    HERO.flipH = HERO.flipH ? 0 : 1;
    HERO.facing = SInt8(-HERO.facing);
}

// Turning round while ducked: up to the second frame, face the other way,
// back down. In hay he climbs out instead.
void DuckTurnStep()
{
    if (HERO.animDir == -1) {
        if (HERO.frameIndex == 0) {
            SetHeroAction(duckFRAME_ID, 2, 0, -1);
            HERO.animDir = 1;
        } else {
            StepFrame(-1);
        }
    } else if (HERO.animDir == 1) {
        if (Cond(kCondInHay)) {
            SetHeroAction(standupFRAME_ID, 0, 0, -1);
        } else if (HERO.frameIndex < 1) {
            StepFrame(1);
        } else {
            HERO.animDir = -1;
            FlipFacing();
        }
    }
}

void TurnIntoHoleStep()
{
    if (HERO.animDir != 1) return;
    if (HERO.frameIndex < 1) {
        ++HERO.frameIndex;
        OffsetSprite_GH(HERO, SInt16(4 * HERO.facing), 0);
    } else {
        SetHeroAction(crawlenterFRAME_ID, 0, 0, -1);
    }
    Fit();
}

// The moves of a walk into a hole or door on a stair: `edge` pixels on the
// frame one step after each end of the cycle, entryDV on the middle one.
void StairEntryMove(SInt8 forwardFrame, SInt8 backFrame, SInt8 dvFrame)
{
    const UInt16 code = HERO.actionCode;
    if (code != kCodeUpStairs && code != kCodeDownStairs) return;
    const SInt16 edge = code == kCodeUpStairs ? -2 : 2;
    const SInt8 f = HERO.frameIndex;
    if ((f == forwardFrame && HERO.animDir == 1) || (f == backFrame && HERO.animDir == -1))
        OffsetSprite_GH(HERO, 0, edge);
    if (f == dvFrame) OffsetSprite_GH(HERO, 0, SInt16(HERO.startDV));
}

// Crawling into a hole: the frames rock 0, 1, 2, 1, 0 while the hero fades;
// at level 0 he is in the room beyond, ducked.
void CrawlInStep()
{
    if (HERO.frameIndex == 1) {
        HeroSound(&crawlSND, SInt16(HERO.stepVolume));
        HERO.stepVolume = UInt16(std::max(0, HERO.stepVolume - 64));
    }
    if (HERO.animDir == -1) {
        ShowFrame(0);
        HERO.animDir = 1;
    } else if (HERO.animDir == 1) {
        if (HERO.frameIndex < 2) {
            ++HERO.frameIndex;
        } else {
            --HERO.frameIndex;
            HERO.animDir = -1;
        }
        Fit();
    }
    const SInt8 level = SInt8(HERO.fadeLevel);
    if (level == 0) {
        SetHeroAction(duckFRAME_ID, 2, 0, -1);
        HERO.alive = 1;
        HERO.animDir = -1;
        // The hole's room number is the door entry of this room's file.
        GoToLevel(""_p, SInt16(HERO.counter), FromCustomFile());
    } else {
        HERO.fadeLevel = UInt8(std::max<SInt8>(0, level < 13 ? SInt8(level - 2) : SInt8(12)));
    }
    HERO.stepCount = 1;
    if (HERO.actionCode == kCodeUpStairs)
        StairEntryMove(0, 2, 2);
    else
        StairEntryMove(0, 2, 1);
}

void HangStep()
{
    if (HERO.animDir == 1) {
        if (HERO.frameIndex < 1 && ++HERO.frameIndex == 1) {
            HERO.animDir = -1;
            HERO.flipH = HERO.flipH ? 0 : 1;
        }
    } else if (HERO.animDir == -1) {
        if (HERO.frameIndex > 0 && --HERO.frameIndex == 0) HERO.animDir = 1;
    }
}

// ---- Walking through a door (195)

void DoorWalkFrames()
{
    if (HERO.animDir == -1) {
        if (HERO.frameIndex == 0) {
            ++HERO.frameIndex;
            HERO.animDir = 1;
        } else {
            --HERO.frameIndex;
            if (HERO.frameIndex == 1 || HERO.frameIndex == 2) OffsetSprite(HERO, -2, 0);
        }
    } else if (HERO.animDir == 1) {
        if (HERO.frameIndex < 4) {
            ++HERO.frameIndex;
            if (HERO.frameIndex == 2 || HERO.frameIndex == 3) OffsetSprite(HERO, 2, 0);
        } else {
            --HERO.frameIndex;
            HERO.animDir = -1;
        }
    }
    Fit();
}

// A stair door: once on its threshold the hero stands level with it and the
// fade starts.
void FindThreshold()
{
    const SInt16 cx = CentreX(HERO.rect);
    const SInt32 cell = mainLEVEL.GetPieceNumber(SInt16(cx - 16), SInt16(HERO.rect.bottom - 2));
    if (PieceIn(3, cell) != kDoorThreshold) return;
    const Rect r = mainLEVEL.GetPieceRect(cell);
    const Rect old = HERO.rect;
    CenterRectToFrame(&HERO.rect, cx, SInt16(r.bottom - 23), HERO.CurrentFrame());
    HERO.shiftH = SInt16(HERO.rect.left - old.left);
    HERO.shiftV = SInt16(HERO.rect.top - old.top);
    for (UInt32 i = 0; i < HERO.parts.Size(); ++i)
        if (HERO.parts[i].on) mac::OffsetRect(&HERO.parts[i].rect, 0, HERO.shiftV);
    HERO.actionCode = 0;
    HERO.fadeLevel = 31;
}

void EnterRoomBeyondDoor()
{
    HeroStand();
    HERO.alive = 1;
    GoToLevel(""_p, heroFILE.info.exitToLevel, FromCustomFile());
    Cond(kCondDrawBehind) = 0;
}

void DoorWalkStep()
{
    DoorWalkFrames();
    StairEntryMove(1, 3, 2);
    if (HERO.fadeLevel == 32) FindThreshold();
    if (HERO.frameIndex == 2) {
        HeroSound(&stepSND[0], SInt16(HERO.stepVolume));
        if (HERO.fadeLevel < 32) HERO.stepVolume = UInt16(std::max(0, HERO.stepVolume - 64));
    }
    UInt8& level = HERO.fadeLevel;
    if (level < 16 && inMAZE) {
        CalcMazeRoom(1);
        EnterRoomBeyondDoor();
        return;
    }
    if (level >= 32) return;
    if (level == 0)
        EnterRoomBeyondDoor();
    else
        level = level < 17 ? UInt8(level - 1) : UInt8(16);
}

// ---- The bucket, standing up and dusting off

void BucketStep()
{
    if (HERO.timer) {
        --HERO.timer;
        return;
    }
    if (HERO.animDir == -1) {
        if (HERO.frameIndex == 0) {
            SetHeroAction(turnforwFRAME_ID, 1, 0, -1);
            HERO.nextAction = standFRAME_ID;
        } else {
            StepFrame(-1);
        }
    } else if (HERO.animDir == 1 && HERO.frameIndex < 1) {
        StepFrame(1);
        HERO.animDir = -1;
        HERO.timer = 12;
        DoBucket(HERO.cell);
    }
}

void StandUpStep()
{
    // Up on the second frame, then the dust comes off.
    if (HERO.frameIndex < 1)
        StepFrame(1);
    else
        HeroDustOff();
}

void DustPuffs()
{
    heroUseSOUND = &dustSND;
    PlaySound(&dustSND, heroCHAN, 60);
    const SInt16 cx = CentreX(HERO.rect), y = SInt16(CentreY(HERO.rect) + 4);
    DoDust(SInt16(cx - 4), y, -1);
    DoDust(SInt16(cx + 4), y, 1);
}

// Patting the dust off: each pat is frames 3 down to 0 and back up; the
// puffs rise as a pat starts over.
void DustOffStep()
{
    if (HERO.animDir == -1) {
        if (HERO.frameIndex == 0) {
            ShowFrame(1);
            HERO.animDir = 1;
            DustPuffs();
        } else {
            StepFrame(-1);
        }
        return;
    }
    if (HERO.animDir != 1) return;
    if (HERO.frameIndex < 3) {
        StepFrame(1);
        return;
    }
    if (HERO.counter) --HERO.counter;
    if (HERO.counter) {
        StepFrame(-1);
        HERO.animDir = -1;
    } else if (HERO.nextAction == shakeFRAME_ID) {
        HeroShake(HERO);
    } else {
        TurnForwToStanding();
    }
}

// ---- The pocket, the give-up and the key

// Frames 0 to 2 reach into the pocket, 3 to 5 show it empty.
void PocketStep()
{
    HERO.stepCount = 1;
    if (HERO.animDir == 1) {
        StepFrame(1);
        if (HERO.frameIndex == 2 || HERO.frameIndex == 5) HERO.animDir = -1;
        return;
    }
    if (HERO.animDir != -1) return;
    HeroInfo& info = heroFILE.info;
    if (HERO.frameIndex == 0) {
        if (info.keys > 0 && HERO.actionCode == 0) {
            SetHeroAction(usekeyFRAME_ID, 0, SInt8(-HERO.facing), -1);
            HERO.stepCount = 1;
            --info.keys;
            DisplayKeys();
        } else if (HERO.actionCode == kCodeCoinSlot && info.rocks >= kCoinPrice) {
            // The open step takes the coin.
            SetHeroAction(opendoorFRAME_ID, 0, 0, -1);
        } else {
            ShowFrame(3);
        }
        HERO.animDir = 1;
    } else if (HERO.frameIndex == 3) {
        // Nothing in it: back out, and he gives up.
        SetHeroAction(turnbackFRAME_ID, 1, 0, -1);
        HERO.nextAction = standFRAME_ID;
        HERO.prevAction = reachpocketFRAME_ID;
        HERO.animDir = -1;
        HERO.stepCount = 0;
        HERO.actionCode = kCodeGiveUp;
    } else {
        StepFrame(-1);
    }
}

void GiveUpStep()
{
    HERO.stepCount = 1;
    if (HERO.animDir == 1) {
        if (HERO.frameIndex < 1) {
            StepFrame(1);
            if (HERO.frameIndex == 1) {
                HERO.animDir = -1;
                HERO.stepCount = morvaskDEFEAT ? GameSecs(1.0f) : 5;
            }
        }
    } else if (HERO.animDir == -1) {
        if (HERO.frameIndex == 0)
            TurnForwToStanding();
        else
            StepFrame(-1);
    }
}

// The key turns in the lock (frames 0, 1, 2, 1, 3), the front edge kept;
// then the open step opens the lock.
void UseKeyStep()
{
    const SInt8 against = SInt8(-HERO.facing);
    if (HERO.animDir == 1) {
        if (HERO.frameIndex < 2) {
            StepFrame(1, against);
            if (HERO.frameIndex == 2) {
                HERO.stepCount = 5;
                HERO.animDir = -1;
            }
        } else {
            SetHeroAction(opendoorFRAME_ID, 0, 0, -1);
            OffsetSprite_GH(HERO, HERO.facing, 0);
        }
    } else if (HERO.animDir == -1) {
        if (HERO.frameIndex == 2) {
            ShowFrame(1, against);
        } else {
            ShowFrame(3, against);
            OffsetSprite_GH(HERO, SInt16(-HERO.facing), 0);
            HERO.animDir = 1;
        }
    }
}

}  // namespace

void AnimateHero_()
{
    const SInt16 a = SInt16(HERO.action);
    if (a >= chopgetFRAME_ID && a <= chopleanFRAME_ID) {
        HeroSteps_Chopper();
        return;
    }
    if ((a >= climbFRAME_ID && a <= upstairFRAME_ID) || (a >= ropeclimbFRAME_ID && a <= ropegrabFRAME_ID)) {
        HeroSteps_Climb();
        return;
    }
    switch (a) {
    case opendoorFRAME_ID: OpenStep(); break;
    case crawlFRAME_ID: CrawlStep(); break;
    case dturnforwFRAME_ID: DuckTurnStep(); break;
    case dturnbackFRAME_ID: TurnIntoHoleStep(); break;
    case crawlenterFRAME_ID: CrawlInStep(); break;
    case herohangFRAME_ID: HangStep(); break;
    case enterdoorFRAME_ID: DoorWalkStep(); break;
    case liftFRAME_ID: BucketStep(); break;
    case standupFRAME_ID: StandUpStep(); break;
    case dustoffFRAME_ID: DustOffStep(); break;
    case reachpocketFRAME_ID: PocketStep(); break;
    case giveupFRAME_ID: GiveUpStep(); break;
    case usekeyFRAME_ID: UseKeyStep(); break;
    default: break;
    }
}
