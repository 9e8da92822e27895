// Where the hero appears in a room he enters: at the door he walked through,
// at the exit stamp that matches the exit he left by, on stairs, in the
// flying machine, on a ladder, sliding in after a fall or materialising
// after a teleport; and heroSTART, the copy every restart begins from.
#include <initializer_list>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/core/Alerts.h"
#include "engine/core/ProgramUtils.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt16 kFirstExitStamp = 2048;  // 2048-2055: the sides' exits
constexpr UInt16 kLastExitStamp = 2055;
constexpr UInt16 kChopLeftStamp = 2056;  // the flying machine's exits
constexpr UInt16 kChopRightStamp = 2057;
constexpr UInt16 kFirstLockStamp = 2058;  // 2058-2062: lock n above a door
constexpr UInt16 kLastLockStamp = 2062;
constexpr UInt16 kCentreMarkStamp = 3086;
constexpr UInt16 kChopStartStamp = 3602;  // start in the flying machine
constexpr UInt16 kChopFootStamp = 3603;   // start on foot in its room
constexpr UInt16 kSlideRight = 6344;      // layer 7: slide in facing right
constexpr UInt16 kSlideLeft = 6345;

bool IsLabyrinth()
{
    return IsLevel("East Labyrinth"_p) || IsLevel("West Labyrinth"_p);
}

SInt16 RoomCentreX()
{
    const Rect& b = mainLEVEL.bounds;
    return SInt16(b.left + SInt16(b.right - b.left) / 2);
}

UInt16 Stamp(SInt32 cell)
{
    if (cell < 0 || cell >= mainLEVEL.NumPieces() || mainLEVEL.piece.Size() <= 8) return 0;
    return mainLEVEL.GetPiece(8, cell);
}

UInt16 PieceAt(char layer, SInt32 cell)
{
    if (cell < 0 || cell >= mainLEVEL.NumPieces() || mainLEVEL.piece.Size() <= UInt32(layer)) return 0;
    return mainLEVEL.GetPiece(layer, cell);
}

// The facing as the sprite keeps it, with the flip following.
void Face(Hero& h, SInt8 facing)
{
    h.facing = facing;
    h.flipH = facing == -1 ? 1 : 0;
}

// The rect resized to the current frame, keeping the horizontal centre and
// the bottom (bottom false: the vertical centre).
void FitToFrame(Hero& h, bool bottom)
{
    const Frame* f = h.CurrentFrame();
    if (!f) return;
    const SInt16 w = SInt16(f->frameRect.right - f->frameRect.left),
                 ht = SInt16(f->frameRect.bottom - f->frameRect.top);
    Rect r = h.rect;
    const SInt16 cx = CentreX(r);
    r.left = SInt16(cx - w / 2);
    r.right = SInt16(r.left + w);
    if (bottom) {
        r.top = SInt16(r.bottom - ht);
    } else {
        r.top = SInt16(CentreY(h.rect) - ht / 2);
        r.bottom = SInt16(r.top + ht);
    }
    h.rect = r;
}

// The exit table entry that a side stamp names: sideExit for 2048-2051 and
// the flying machine's 2056 (left) and 2057 (right), sideExit2 for 2052-2055.
SInt16 ExitEntry(UInt16 stamp)
{
    switch (stamp) {
    case kChopLeftStamp: return levelEXTRA.sideExit[0];
    case kChopRightStamp: return levelEXTRA.sideExit[1];
    default: break;
    }
    if (stamp >= kFirstExitStamp && stamp < kFirstExitStamp + 4) return levelEXTRA.sideExit[stamp - kFirstExitStamp];
    if (stamp >= kFirstExitStamp + 4 && stamp <= kLastExitStamp)
        return levelEXTRA.sideExit2[stamp - kFirstExitStamp - 4];
    return 0;
}

// The ladder and rope pieces of layer 4 a climb start takes, and those of
// them whose rungs lie 16 pixels right of the cell's centre.
bool IsClimbPiece(UInt16 p)
{
    for (UInt16 c : {3192, 3193, 3195, 3196, 3448, 3449, 3451, 3452, 3704, 3705, 3707, 3708, 2936, 2937, 2939, 2940})
        if (p == c) return true;
    return false;
}
bool IsRightHandClimbPiece(UInt16 p)
{
    for (UInt16 c : {2937, 2940, 3193, 3449, 3705, 3196, 3452, 3708})
        if (p == c) return true;
    return false;
}

// The stair direction of a layer-4 piece from its property: +1 for the
// properties 249, 250, 269-272 and 289-292, -1 for any other. The property
// is the piece set's whole 16-bit one: the room's byte table cannot hold
// those above 255.
SInt8 StairDirection(UInt16 piece)
{
    const SInt32 prop = mainLEVEL.PieceProperty(piece);
    for (SInt32 p : {249, 250, 269, 270, 271, 272, 289, 290, 291, 292})
        if (prop == p) return 1;
    return -1;
}

// The hero on the stairs of the start rect's column x.
void PlaceOnStairs(const Rect& rect)
{
    const SInt16 cx = CentreX(rect), cy = CentreY(rect);
    const SInt8 d = StairDirection(PieceAt(4, mainLEVEL.GetPieceNumber(cx, cy)));
    const bool up = HERO.arrivalCode == kBottomExitStamp;
    SetHeroActionUnsized(HERO, up ? upstairFRAME_ID : downstairFRAME_ID, 3);
    HERO.stepCount = 0;
    HERO.DisableParts();
    HERO.facing = SInt8(up ? -d : d);
    HERO.CalcFlipH();
    const SInt8 f = HERO.facing;
    SInt16 probe;
    SInt16 along;
    if (!up) {
        CenterRectToFrame(&HERO.rect, SInt16(cx + f * 32), cy, HERO.CurrentFrame());
        probe = SInt16(CentreX(HERO.rect) + f * 7 + (f == 1 ? -1 : 0));
        along = SInt16(-f);
    } else {
        CenterRectToFrame(&HERO.rect, SInt16(cx - f * 32), SInt16(cy - 20), HERO.CurrentFrame());
        probe = SInt16(CentreX(HERO.rect) + (f == 1 ? -1 : 0));
        along = f;
    }
    // Along the stair until its pixel is under the probe; off the room the
    // walk is undone.
    const Rect home = HERO.rect;
    const SInt16 startX = HERO.rect.left;
    const bool ended = WalkSpriteInRoom(mainLEVEL, HERO, along, 0, [&] {
        const SInt16 x = SInt16(probe + (HERO.rect.left - startX));
        const SInt16 c = WallPixel(mainLEVEL, x, HERO.rect.bottom);
        return c != 1 && c != 2;
    });
    if (!ended) OffsetSprite(HERO, SInt16(home.left - HERO.rect.left), SInt16(home.top - HERO.rect.top));
    HERO.SetDrawRect();
    heroSTART = HERO;
}

}  // namespace

void SwapSideExitValues(UInt16* code, SInt8* side)
{
    if (!code || *code < kFirstExitStamp || *code > kLastExitStamp) return;
    const SInt8 s = SInt8((*code - kFirstExitStamp) ^ 1);
    *code = UInt16(kFirstExitStamp + s);
    if (side) *side = s;
}

UInt8 CheckHeroCenterRect(const Rect& rect, Rect* out)
{
    for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
        if (Stamp(cell) != kCentreMarkStamp) continue;
        Rect r = mainLEVEL.GetPieceRect(cell);
        if (!RectsOverlap(r, rect)) continue;
        CheckOffsetStamp(cell, -1, &r);
        if (out) *out = r;
        return 1;
    }
    if (out) *out = Rect{-1000, -1000, -1000, -1000};
    return 0;
}

void HeroStartChopper()
{
    Face(heroSTART, CentreX(heroSTART.rect) > RoomCentreX() ? -1 : 1);
    heroSTART.conditionFlags[kCondFlyingMachine] = 1;
    SetHeroActionUnsized(heroSTART, chopflyFRAME_ID, 0);
    heroSTART.stepCount = 0;
    FitToFrame(heroSTART, false);
    AlignChopperParts_Fly(heroSTART);
    if (heroSTART.parts.Size() > 2) heroSTART.parts[2].frameIndex = 0;
    CHOP.liftOff = CHOP.propView = CHOP.engineOn = 1;
    CHOP.broken = 0;
    CHOP.checkpoints = 3;  // the eleventh byte: the start's countdown
    loopSND[1] = &chopperSND[1];
}

UInt8 HeroStartPosition(const Rect* rect)
{
    if (rect) {
        bool stairs = false;
        for (SInt16 i = 0; i < 4; ++i) {
            const SInt16 x = SInt16(rect->left + 4 + 8 * i);
            bool column = false;
            for (SInt16 j = 0; j < 4 && !column; ++j) {
                const SInt16 c = WallPixel(mainLEVEL, x, SInt16(rect->top + 4 + 8 * j));
                column = c == 1 || c == 2;
            }
            if (!column) continue;
            PlaceOnStairs(*rect);
            stairs = true;
        }
        if (stairs) return 1;
    }
    if (HERO.action == chopflyFRAME_ID || HERO.action == chopturnFRAME_ID) {
        Rect box;
        if (HERO.arrivalCode == kChopLeftStamp)
            box = chopLeftEXIT.rect;
        else if (HERO.arrivalCode == kChopRightStamp)
            box = chopRightEXIT.rect;
        else if (rect)
            box = Rect{SInt16(rect->top - 8), rect->left, SInt16(rect->bottom - 8), rect->right};
        else
            box = HERO.rect;  // no start rect: the machine stays where it is
        heroSTART.rect = HERO.rect;
        heroSTART.rect.left = box.left;
        heroSTART.rect.right = box.right;
        const SInt16 height = SInt16(HERO.rect.bottom - HERO.rect.top);
        if (heroSTART.rect.top < box.top) {
            heroSTART.rect.top = box.top;
            heroSTART.rect.bottom = SInt16(box.top + height);
        } else if (heroSTART.rect.bottom > box.bottom) {
            heroSTART.rect.bottom = box.bottom;
            heroSTART.rect.top = SInt16(box.bottom - height);
        }
        HeroStartChopper();
        Rect mark;
        if (CheckHeroCenterRect(box, &mark))
            CenterRectToFrame(&heroSTART.rect, CentreX(mark), CentreY(mark), heroSTART.CurrentFrame());
        OffsetSprite_GH(heroSTART, SInt16(8 * heroSTART.facing), 0);
        return 0;
    }
    if (IsAction(HERO.action, {runFRAME_ID, runjumpFRAME_ID, landFRAME_ID, jumpFRAME_ID, climbFRAME_ID,
                               ropeclimbFRAME_ID, ropeturnFRAME_ID}))
        HeroStand();
    if (rect) HERO.rect = *rect;
    FitToFrame(HERO, true);
    return 0;
}

UInt8 HeroFindDoor()
{
    const SInt32 row = mainLEVEL.sizeX;
    Rect opening{};
    bool found = false;
    for (SInt32 cell = 0; cell < mainLEVEL.NumPieces() && !found; ++cell) {
        const UInt16 stamp = Stamp(cell);
        if (stamp < kFirstDoorStamp || stamp > kLastDoorStamp) continue;
        const UInt16 lock = Stamp(cell - row);
        if (cell - row >= 0 && lock >= kFirstLockStamp && lock <= kLastLockStamp) {
            if (lock - kFirstLockStamp != levelEXTRA.rightLock) continue;
            levelEXTRA.rightLock = levelEXTRA.lockCount ? SInt8(SubRandom() % levelEXTRA.lockCount) : SInt8(0);
        }
        const Rect r = mainLEVEL.GetPieceRect(cell);
        SInt16 x = r.right, y = SInt16(r.bottom - 16);
        const UInt16 door = GetDoorExitPiece(x, y, r, &opening);
        if (door >= kFirstDoorStamp && door <= kLastDoorStamp &&
            levelEXTRA.doorExit[door - kFirstDoorStamp] == SInt16(heroFILE.info.exitFromLevel))
            found = true;
    }
    if (!found) return 0;

    HeroStand();
    HERO.rect = opening;
    FitToFrame(HERO, true);
    heroSTART = HERO;
    const SInt16 doorCell = SInt16(mainLEVEL.GetPieceNumber(opening.left, SInt16(opening.top + 16)));
    if (IsLabyrinth())
        Face(HERO, 1);
    else
        Face(HERO, CentreX(HERO.rect) <= 320 ? 1 : -1);
    if (doorCell == -1) {
        CenterRectToFrame(&HERO.rect, 319, 393, HERO.CurrentFrame());
    } else {
        const SInt32 c = doorCell;
        const UInt16 p3 = PieceAt(3, c);
        if (p3 == 3142 || p3 == 3146) {
            const Rect cr = mainLEVEL.GetPieceRect(c);
            SInt16 lx = SInt16(cr.right + 16), ly = SInt16(cr.top + 16);
            const UInt16 lock = GetDoorLockPiece(lx, ly, cr);
            CloseDoor(p3 == 3142 ? c : c - 1, lock);
        } else if (p3 == 2632 || p3 == 2633) {
            CloseSecret(c, 3);
        } else if (PieceAt(2, c) == 2635 || PieceAt(2, c) == 2636) {
            CloseSecret(c, 2);
        } else if (p3 == 3150) {
            CloseGate(c);
        }
        if (p3 == 6109) CloseMoonGate(c - row - 1);
    }
    HERO.spriteColor.Reset();
    heroFILE.info.exitCode = 0;
    heroFILE.info.exitToLevel = 0;
    Act(kActDoorTransit) = 0;
    HeroStartPosition(nullptr);
    heroSTART = HERO;
    if (heroSTART.action == weapstandFRAME_ID) heroSTART.action = standFRAME_ID;
    return 1;
}

UInt8 HeroFindStart()
{
    bool found = false, chopStart = false, onStairs = false;
    SInt32 startCell = -1;
    UInt16 startStamp = 0;
    if (HERO.action == teleportFRAME_ID) {
        HERO.frameIndex = 0;
        FitToFrame(HERO, false);
    }
    heroSTART.SetOn(0);
    const Rect prev = mainLEVEL.GetPieceRect(HERO.cell);
    HeroInfo& info = heroFILE.info;

    if (info.exitToLevel != 0) {
        const SInt16 from = SInt16(info.exitFromLevel);
        if (info.exitCode != 0) {
            UInt16 code = info.exitCode;
            SInt8 side = -1;
            SwapSideExitValues(&code, &side);
            for (SInt32 cell = 0; side >= 0 && cell < mainLEVEL.NumPieces(); ++cell) {
                if (Stamp(cell) != code || ExitEntry(code) != from) continue;
                const Rect r = mainLEVEL.GetPieceRect(cell);
                const bool row = (side & 3) < 2;  // left and right: the same row
                if (row ? r.top != prev.top : r.left != prev.left) continue;
                startCell = cell;
                startStamp = code;
                break;
            }
        }
        for (SInt32 cell = 0; startCell < 0 && cell < mainLEVEL.NumPieces(); ++cell) {
            const UInt16 s = Stamp(cell);
            if (s < kFirstExitStamp || s > kChopRightStamp || ExitEntry(s) != from) continue;
            startCell = cell;
            startStamp = s;
        }
        if (startCell >= 0) {
            found = true;
            Act(kActDoorTransit) = 0;
            Rect r = mainLEVEL.GetPieceRect(startCell);
            CheckOffsetStamp(startCell, -1, &r);
            HERO.cell = startCell;
            HERO.arrivalCode = startStamp;
            onStairs = HeroStartPosition(&r) != 0;
            if (HERO.action != downstairFRAME_ID && HERO.action != upstairFRAME_ID)
                AdjustSpriteToFloor(HERO, 0, 140, 0);
            if (HERO.action == chopflyFRAME_ID) return 1;
        } else if (HeroFindDoor()) {
            return 1;
        }
    } else if (IsAction(HERO.action, {fallFRAME_ID, fallforwFRAME_ID, fallbackFRAME_ID})) {
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
            const UInt16 p = PieceAt(7, cell);
            if (p != kSlideRight && p != kSlideLeft) continue;
            found = true;
            startCell = cell;
            startStamp = p;
            break;
        }
    }
    if (!found) {
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
            const UInt16 s = Stamp(cell);
            if (s != kChopStartStamp && s != kChopFootStamp) continue;
            found = chopStart = true;
            startCell = cell;
            startStamp = s;
            HERO.conditionFlags[kCondFlyingMachine] = s == kChopStartStamp ? 1 : 0;
            break;
        }
    }

    // Nothing brought the hero here (no exit or door) and the room has no
    // start for him, as a custom room may lack one: he is told once and
    // stands on the floor under the room's centre rather than nowhere.
    bool centred = false;
    if (!found && info.exitToLevel == 0) {
        ParamText_(levelNAME, nullptr, nullptr, nullptr);
        AlertDialog("The level \"^0\" has no start: the hero starts in the middle of the room."_p, nullptr, "OK"_p);
        found = centred = true;
        startCell = mainLEVEL.GetPieceNumber(CentreX(mainLEVEL.bounds), CentreY(mainLEVEL.bounds));
        startStamp = 0;
    }

    bool climbing = false;
    if (found && startCell >= 0 && startCell < mainLEVEL.NumPieces()) {
        Rect r = mainLEVEL.GetPieceRect(startCell);
        if (chopStart) CheckOffsetStamp(startCell, -1, &r);
        if (centred) OffsetRect(&r, SInt16(CentreX(mainLEVEL.bounds) - CentreX(r)), 0);
        if ((startStamp == kTopExitStamp || startStamp == kBottomExitStamp) && !onStairs) {
            for (SInt32 c : {startCell - 1, startCell, startCell + 1}) {
                const UInt16 p = PieceAt(4, c);
                if (!IsClimbPiece(p)) continue;
                const Rect cr = mainLEVEL.GetPieceRect(c);
                const SInt16 lift = p == 3192 || p == 3193 ? 13 : 0;
                SetHeroActionAt(heroSTART, climbFRAME_ID, 0, CentreX(cr), SInt16(CentreY(cr) - lift));
                heroSTART.stepCount = 0;
                if (IsRightHandClimbPiece(p)) OffsetSprite(heroSTART, 16, 0);
                ResetHero();
                climbing = true;
                break;
            }
        }
        if (!climbing) {
            if (!onStairs) {
                // Up out of the floor, then (not in the flying machine) down
                // onto it; leaving the room's rows puts the rect back.
                const Rect start = r;
                bool stopped = false;
                auto walk = [&](SInt16 dv, bool onFloor) {
                    const bool ended = WalkInRoom(mainLEVEL, [&] {
                        if ((WallPixel(mainLEVEL, CentreX(r), r.bottom) >= kFloorClass) != onFloor) return false;
                        OffsetRect(&r, 0, dv);
                        if (r.bottom >= mainLEVEL.bounds.top && r.bottom <= mainLEVEL.bounds.bottom) return true;
                        stopped = true;
                        return false;
                    });
                    if (!ended || stopped) {
                        r = start;
                        stopped = true;
                    }
                };
                walk(-1, true);
                if (!stopped && !HERO.conditionFlags[kCondFlyingMachine]) walk(1, false);
                heroSTART.rect = r;
                heroSTART.action = standFRAME_ID;
            }
            if (startStamp == kChopStartStamp) HeroStartChopper();
        }
    }

    if (chopStart) AdjustSpriteToFloor(HERO, 0, 140, 0);
    if (!found) {
        // No start: the hero stays where the exit put him, and restarts there.
        heroSTART = HERO;
        heroSTART.SetOn(1);
        heroSTART.SetDrawRect();
        return 0;
    }
    heroSTART.SetOn(1);
    heroSTART.SetDrawRect();
    if (IsLabyrinth()) {
        Face(heroSTART, 1);
    } else if (!(heroSTART.action == downstairFRAME_ID || heroSTART.action == upstairFRAME_ID ||
                 startStamp == kChopStartStamp)) {
        Face(heroSTART, CentreX(heroSTART.rect) <= RoomCentreX() ? 1 : -1);
    }
    if (!chopStart && !centred && IsAction(heroSTART.action, {standFRAME_ID, weapstandFRAME_ID, kStandWithMaceAction}))
        OffsetSprite(heroSTART, SInt16(10 * heroSTART.facing), 0);
    return centred ? 0 : 1;
}

void HeroSlide(SInt32 cell)
{
    const SInt8 facing = PieceAt(7, cell) == kSlideRight ? 1 : -1;
    const Rect r = mainLEVEL.GetPieceRect(cell);
    SetHeroActionAt(HERO, slideFRAME_ID, 0, SInt16(CentreX(r) - facing * 36), SInt16(CentreY(r) - 44));
    HERO.stepCount = 0;
    HERO.Activate();
    Face(HERO, facing);
    HERO.timer = 4;
    HERO.alive = 0;
    HERO.animDir = 1;
    HERO.velH = facing * 20;
    HERO.velV = 20;
    HERO.vDirection = 1;
    heroSTART = HERO;
}

void HeroTeleportIn()
{
    HERO = heroSTART;
    SetHeroActionUnsized(HERO, teleportFRAME_ID, 0);
    HERO.stepCount = 0;
    FitToFrame(HERO, true);
    HERO.animDir = 1;
    AlignNextStep(&HERO, 0, 11);
    HERO.animDir = -1;
    HERO.facing = 1;
    HERO.timer = 0;
    HERO.nextAction = standFRAME_ID;
    HERO.prevAction = teleportFRAME_ID;
    HERO.actionCode = 255;
    heroSTART = HERO;
}

void HeroMatchExit() {}
