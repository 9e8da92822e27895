// The flying machine: climbing in and strapping in at a parked machine (and
// back out), the landed machine taking off, flying, turning, leaning out to
// drop bombs, falling, breaking the propeller on a ceiling or floor, the
// deadly pixels it must not touch and the wreck that tumbles away when it
// is lost; and, once per animation tick while the hero sits in it, its
// engine, propeller, gas, coughing, lever-arm countdown and drift.
//
// While the hero is in the machine, it is part of the hero sprite: the body
// frames show the machine, parts 0 and 1 the arms on the lever, and part 2
// the 28 x 8 propeller.
#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"

namespace {

constexpr SInt16 kPropellerWidth = 28;
constexpr SInt16 kPropellerHeight = 8;
constexpr UInt32 kPropeller = 2;
constexpr SInt32 kMaxFallSpeed = 48;
constexpr UInt16 kKeep = 65535;  // a cell the pad leaves as it is

// The pieces of a parked machine's pad: the piece the hero starts on
// (doorPiece), the layer, and what the cell above, the cell and the cell
// below become.
struct PadRow {
    UInt16 door;
    char layer;
    UInt16 above, cell, below;
};
// Strapping in takes the parked machine out of the room ...
constexpr PadRow kStrapIn[] = {
    {2960, 4, 0, 2961, kKeep},
    {2965, 4, 0, 2964, kKeep},
    {5518, 3, 5261, 5517, 5773},
    {5523, 3, 5268, 5524, 5773},
};
// ... and strapping out puts it back.
constexpr PadRow kStrapOut[] = {
    {2961, 4, 2704, 2960, kKeep},
    {2964, 4, 2709, 2965, kKeep},
    {5517, 3, 5262, 5518, 5774},
    {5524, 3, 5267, 5523, 5779},
};

template <size_t N>
const PadRow* FindPad(const PadRow (&rows)[N], UInt16 door)
{
    for (const PadRow& row : rows)
        if (row.door == door) return &row;
    return nullptr;
}

// The pad's pieces written around `cell`; with `redraw` each cell is also
// redrawn. Cells outside the room are left alone.
void WritePad(const PadRow& row, SInt32 cell, bool redraw)
{
    const SInt32 step = mainLEVEL.sizeX;
    const struct {
        SInt32 cell;
        UInt16 piece;
    } writes[] = {{cell - step, row.above}, {cell, row.cell}, {cell + step, row.below}};
    for (const auto& w : writes) {
        if (w.piece == kKeep || cell < 0 || w.cell < 0 || w.cell >= mainLEVEL.NumPieces()) continue;
        if (redraw)
            SetUpdatePiece(SInt8(row.layer), w.cell, w.piece);
        else
            mainLEVEL.SetPiece(row.layer, w.cell, w.piece);
    }
}

bool HasGas()
{
    return heroFILE.info.gas > 0;
}

UInt8& ArmTimer()
{
    return Act(kActChopArmTimer);
}

// The rect fitted to the frame shown, centre and bottom kept.
void Resize()
{
    FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), 0, -1);
}

void Move(SInt16 dh)
{
    OffsetSprite(HERO, dh, 0);
}

void Buckle(int entry)
{
    heroitems::LevelSound(&buckleSND[entry], heroCHAN);
}

// The engine's loop on the hero's loop channel starts again with `sound`.
void LoopEngine(SndCommand2* sound)
{
    loopSND[1] = sound;
    StopLoopChannel(heroLoopCHAN);
    StartLoopSound(sound, heroLoopCHAN, 320);
}

// The propeller's 28 x 8 rect at left = the hero's centre x + dx - 14 and
// top = his top + dy.
void PlacePropeller(Hero& hero, SInt16 dx, SInt16 dy)
{
    SpritePart& p = hero.parts[kPropeller];
    const SInt16 left = SInt16(CentreX(hero.rect) + dx - kPropellerWidth / 2);
    const SInt16 top = SInt16(hero.rect.top + dy);
    p.rect = Rect{top, left, SInt16(top + kPropellerHeight), SInt16(left + kPropellerWidth)};
}

// An arm part shows frame `frame` of frame array `action`, switched on and
// held at the hero's align point 0.
void SetArm(Hero& hero, UInt32 i, SInt16 action, SInt8 frame)
{
    SpritePart* part = StartPartAction(hero, i, action, frame);
    if (!part) return;
    part->on = 1;
    AlignPart(part, 0, &hero, 0);
}

// An arm part one frame on (or back, never before the first), switched on
// and aligned.
void StepArm(UInt32 i, SInt8 step)
{
    SpritePart& part = HERO.parts[i];
    part.frameIndex = SInt8(std::max(0, part.frameIndex + step));
    part.on = 1;
    AlignPart(&part, 0, &HERO, 0);
}

// A broken machine smokes from its propeller: in flight every fifth tick,
// falling every tick.
void Smoke()
{
    if (!CHOP.broken) return;
    if (HERO.timer == 0) {
        DoFireSmoke(&HERO.parts[kPropeller].rect, 1);
        if (HERO.action == chopflyFRAME_ID) HERO.timer = 4;
    } else {
        --HERO.timer;
    }
}

// ---- Climbing in and out (41)

void ClimbStep()
{
    const SInt8 f = HERO.facing;
    if (HERO.animDir == 1) {
        if (HERO.frameIndex < 3) {
            ++HERO.frameIndex;
            Resize();
            if (HERO.frameIndex == 1) Move(SInt16(2 * f));
        } else {
            SetHeroAction(chopstrapFRAME_ID, 0, 0, -1);
            Move(SInt16(-f));
            HERO.stepCount = 1;
        }
    } else if (HERO.animDir == -1) {
        if (HERO.frameIndex >= 3) {
            --HERO.frameIndex;
            Resize();
            if (HERO.frameIndex == 2) Move(SInt16(-f));
        } else {
            HeroStand();
            Move(SInt16(-3 * f));
        }
    }
}

// ---- Strapping in and out (42)

// Strapped in: the landed machine with the arms on the lever, the
// propeller and, with gas, the engine running.
void Seat()
{
    Hero& h = HERO;
    const SInt8 f = h.facing;
    SetHeroAction(choplandFRAME_ID, 0, 0, -1);
    Move(SInt16(2 * f));
    SetArm(h, 0, armleverFRAME_ID, 0);
    SetArm(h, 1, armleverFRAME_ID, 0);
    PlacePropeller(h, SInt16(-5 * f), 2);
    h.parts[kPropeller].on = 1;
    h.parts[kPropeller].frameIndex = 0;
    Cond(kCondFlyingMachine) = 1;
    CHOP.Reset();
    if (HasGas()) {
        CHOP.engineOn = 1;
        CHOP.fuelTicks = 70;
        LoopEngine(&chopperSND[0]);
        ArmTimer() = 0;
        h.subFrame = 1;
    } else {
        CHOP.engineOn = 0;
        ArmTimer() = 50;
        h.subFrame = 3;
    }
}

void StrapStep()
{
    const SInt8 f = HERO.facing;
    if (HERO.animDir == 1) {
        if (HERO.frameIndex >= 11) {
            Seat();
            return;
        }
        ++HERO.frameIndex;
        Resize();
        switch (HERO.frameIndex) {
        case 1:
            Buckle(0);
            Move(SInt16(-4 * f));
            break;
        case 2:
            Move(f);
            if (const PadRow* row = FindPad(kStrapIn, HERO.doorPiece)) WritePad(*row, HERO.cell, true);
            break;
        case 4: Buckle(0); break;
        case 8: Buckle(1); break;
        case 11: Move(SInt16(-2 * f)); break;
        default: break;
        }
        HERO.stepCount = 1;
    } else if (HERO.animDir == -1) {
        if (HERO.frameIndex <= 0) {
            SetHeroAction(chopgetFRAME_ID, 3, 0, -1);
            return;
        }
        --HERO.frameIndex;
        Resize();
        switch (HERO.frameIndex) {
        case 0:
            Move(SInt16(4 * f));
            Buckle(0);
            break;
        case 1:
            Move(SInt16(-f));
            if (const PadRow* row = FindPad(kStrapOut, HERO.doorPiece)) WritePad(*row, HERO.cell, true);
            break;
        case 3: Buckle(0); break;
        case 7: Buckle(1); break;
        case 10: Move(SInt16(2 * f)); break;
        default: break;
        }
        HERO.stepCount = 1;
    }
}

// ---- On the ground (43)

void LandedStep()
{
    Hero& h = HERO;
    if (!HeroCheckFloors(1, 6, 0, 0)) {
        CHOP.liftOff = 1;
        h.timer = 0;
    }
    if (CHOP.liftOff == 1) {
        if (h.timer == 0) {
            h.platform = nullptr;
            SetHeroAction(chopflyFRAME_ID, 0, h.facing, -1);
            OffsetSprite(h, 0, 2);
            AlignChopperParts_Fly(h);
            CHOP.propView = 1;
        } else {
            --h.timer;
        }
    }
    h.velH = h.velH > 0 ? std::max<SInt32>(h.velH - 2, 0) : std::min<SInt32>(h.velH + 2, 0);
}

// ---- Turning (45)

void TurnStep()
{
    Hero& h = HERO;
    if (h.animDir == 1) {
        if (h.frameIndex != 0) return;
        h.frameIndex = 1;
        Resize();
        h.animDir = -1;
        PlacePropeller(h, 0, 2);
        CHOP.propView = 0;
    } else if (h.animDir == -1) {
        if (h.frameIndex > 0) {
            --h.frameIndex;
            Resize();
            if (h.frameIndex == 0) {
                h.flipH ^= 1;
                h.facing = SInt8(-h.facing);
                PlacePropeller(h, SInt16(-h.facing), 3);
                CHOP.propView = 1;
            }
        } else {
            SetHeroAction(chopflyFRAME_ID, 0, 0, -1);
            AlignChopperParts_Fly(h);
            if (SInt8(h.subFrame) <= 2) h.subFrame = 1;
        }
    }
}

// ---- Falling (46)

void FallStep()
{
    Hero& h = HERO;
    if (h.rect.top <= mainLEVEL.viewRect.bottom) {
        h.velV = std::min<SInt32>(h.velV + 4, kMaxFallSpeed);
    } else if (h.on) {
        HeroDeath();
        h.on = 0;
        h.velV = 0;
    }
    Smoke();
}

// ---- Leaning out and back (47)

// The propeller beside the leaning hero, moved `extra` pixels more.
void LeanPropeller(SInt16 extra)
{
    PlacePropeller(HERO, SInt16(-2 * HERO.facing), 3);
    SpritePart& p = HERO.parts[kPropeller];
    mac::OffsetRect(&p.rect, extra, 0);
    p.on = 1;
}

void LeanStep()
{
    Hero& h = HERO;
    const SInt8 f = h.facing;
    if (h.animDir == 1) {
        if (h.frameIndex > 1) return;
        ++h.frameIndex;
        Resize();
        Move(f);
        StepArm(0, 1);
        StepArm(1, 1);
        if (h.frameIndex == 1) {
            LeanPropeller(SInt16(-f));
        } else {
            LeanPropeller(SInt16(-2 * f));
            h.animDir = -1;
            h.stepCount = CHOP.engineOn ? 1 : 10;
        }
        return;
    }
    if (h.animDir != -1) return;
    if (h.frameIndex <= 0) {
        SetHeroAction(chopflyFRAME_ID, 0, 0, -1);
        AlignChopperParts_Fly(h);
        if (!HasGas() || CHOP.broken)
            ArmTimer() = 27;
        else
            h.subFrame = 1;
        return;
    }
    SpritePart& hand = h.parts[0];
    if (hand.action == armbombFRAME_ID && hand.frameIndex == 2) {
        // The bomb hand is out: the bomb drops, and that is the whole step.
        StepArm(0, 1);
        PlaceBomb();
        return;
    }
    --h.frameIndex;
    Resize();
    if (h.frameIndex <= 1) Move(SInt16(-f));
    StepArm(0, hand.action == armleanFRAME_ID ? -1 : 1);
    StepArm(1, -1);
    LeanPropeller(h.frameIndex == 1 ? SInt16(-f) : SInt16(0));
}

}  // namespace

void HeroSteps_Chopper()
{
    switch (HERO.action) {
    case chopgetFRAME_ID: ClimbStep(); break;
    case chopstrapFRAME_ID: StrapStep(); break;
    case choplandFRAME_ID: LandedStep(); break;
    case chopflyFRAME_ID: Smoke(); break;
    case chopturnFRAME_ID: TurnStep(); break;
    case chopfallFRAME_ID: FallStep(); break;
    case chopleanFRAME_ID: LeanStep(); break;
    default: break;
    }
}

void AlignChopperParts_Fly(Hero& hero)
{
    SetArm(hero, 0, armleverFRAME_ID, 1);
    SetArm(hero, 1, armleverFRAME_ID, 1);
    PlacePropeller(hero, SInt16(-2 * hero.facing), 3);
    hero.parts[kPropeller].on = 1;
}

void ChopperTouchdown()
{
    Hero& h = HERO;
    StopLoopChannel(heroLoopCHAN);
    loopSND[1] = &chopperSND[0];
    if (!CHOP.broken) StartLoopSound(&chopperSND[0], heroLoopCHAN, 320);
    SetHeroAction(choplandFRAME_ID, 0, h.facing, -1);
    // The arms back on the lever: the first one restarted only when it was
    // there already, the second always.
    SpritePart& first = h.parts[0];
    if (first.action == armleverFRAME_ID) StartPartAction(h, 0, armleverFRAME_ID, 0);
    first.on = 1;
    AlignPart(&first, 0, &h, 0);
    SetArm(h, 1, armleverFRAME_ID, 0);
    PlacePropeller(h, SInt16(-5 * h.facing), 2);
    h.parts[kPropeller].on = 1;
    CHOP.liftOff = CHOP.propView = 0;
    CHOP.driftTarget = CHOP.drift = 0;
    CHOP.sputters = 0;
    if (!HasGas() || CHOP.broken) {
        CHOP.fuelTicks = 8;
        ArmTimer() = 50;
        h.subFrame = 3;
    }
    h.velH /= 2;
    Move(SInt16(-h.velH));
    // It comes down on whatever items lie under it.
    const SInt16 cx = CentreX(h.rect), y = SInt16(h.rect.bottom - 8);
    const Point a{y, SInt16(cx - 6)}, b{y, SInt16(cx + 6)};
    for (SInt8 i = SInt8(_ITEM.Size() - 1); i >= 0; --i) {
        ItemGH& item = _ITEM[UInt32(i)];
        if (!item.on || (!mac::PtInRect(a, &item.rect) && !mac::PtInRect(b, &item.rect))) continue;
        h.cell = -1;
        GetItem(i);
        if (ArmTimer() && HasGas() && !CHOP.broken) {
            ArmTimer() = 0;
            h.subFrame = first.action == armaimFRAME_ID ? (h.aimFrame < 7 ? 0 : h.aimFrame > 10 ? 2 : 1) : 1;
        }
    }
}

void HeroFall_Chopper()
{
    SetHeroAction(chopfallFRAME_ID, 0, 0, -1);
    OffsetSprite_GH(HERO, SInt16(-2 * HERO.facing), -4);
}

void ChopperNoGas()
{
    CHOP.sputters = 3;
    CHOP.stalled = 0;
    if (HERO.action != choplandFRAME_ID) return;
    if (CHOP.liftOff == 1) LoopEngine(&chopperSND[0]);
    CHOP.liftOff = 0;
    CHOP.fuelTicks = 8;
    ArmTimer() = 50;
    HERO.subFrame = 3;
}

void HeroBreakChopper()
{
    if (CHOP.broken) return;
    Hero& h = HERO;
    const SInt16 x = CentreX(h.rect), y = SInt16(h.rect.top + 8);
    DoSparks(10, 10, 30, TempRGBA(31, 24, 12, 32), x, y, 0, -5, 5, 1);
    DoSparks(10, 10, 30, TempRGBA(31, 24, 12, 32), x, y, 0, 175, 185, 1);
    PlaySound_GH3(&chopperBreakSND, NextChan(), &h.drawRect, 255, 60, -1, -1);
    AlignChopperParts_Fly(h);
    h.parts[kPropeller].frameIndex = 0;
    CHOP.liftOff = 0;
    CHOP.sputters = 1;
    ArmTimer() = 50;
    h.subFrame = 3;
    h.hMoving = h.vMoving = 0;
    h.velV = 4;
    h.animDir = 1;
    CHOP.driftTarget = 3;
    CHOP.fuelTicks = 8;
    CHOP.stalled = 1;
    CHOP.broken = 1;
}

UInt8 CheckChopperHazard()
{
    if (!HERO.alive || !Cond(kCondFlyingMachine)) return 0;
    const Rect r = HERO.realRect;
    const SInt16 cx = CentreX(r), cy = CentreY(r);
    // Four 8-pixel grids, each from a corner of the solid area up to and
    // including the centre lines.
    const struct {
        SInt16 x0, y0, dx, dy;
    } quarters[] = {
        {r.left, r.top, 8, 8}, {r.right, r.top, -8, 8}, {r.left, r.bottom, 8, -8}, {r.right, r.bottom, -8, -8}};
    for (const auto& q : quarters) {
        for (SInt32 x = q.x0; q.dx > 0 ? x <= cx : x >= cx; x += q.dx) {
            for (SInt32 y = q.y0; q.dy > 0 ? y <= cy : y >= cy; y += q.dy) {
                if (WallPixel(mainLEVEL, SInt16(x), SInt16(y)) == 3) {
                    HeroKill(0);
                    return 1;
                }
            }
        }
    }
    return 0;
}

void ChopperTumble(SInt16 x, SInt16 y, SInt16 kind)
{
    Hero& h = HERO;
    // Lost before the machine left its pad: the parked machine goes now. A
    // hero strapping out has the pad's other piece: the row that leaves it.
    if (h.action == chopstrapFRAME_ID && h.frameIndex < 2) {
        const PadRow* row = FindPad(kStrapIn, h.doorPiece);
        for (const PadRow& in : kStrapIn)
            if (!row && in.cell == h.doorPiece) row = &in;
        if (row) WritePad(*row, h.cell, false);
    }
    const bool grounded = h.action == choplandFRAME_ID || h.action == chopstrapFRAME_ID;

    const Frame* first = kind >= 0 && kind < kFrameListSize ? frameLIST[kind] : nullptr;
    const Rect fr = first ? first->frameRect : Rect{};
    const Point ap = FrameAlignPoint(first, 0);
    FreeSprite& wreck = freeCHOP;
    FreeRect& shape = wreck.shape;
    CenterFreeRect(shape, x, y, SInt16(fr.right - fr.left), SInt16(fr.bottom - fr.top));
    SInt32 startH, startV;
    if (!h.flipH) {
        SetTextureRect(shape, fr);
        wreck.physFlags[kWreckSpinDir] = UInt8(-1);
        startH = shape.corner[0].h + ap.h - fr.left;
        startV = shape.corner[0].v + ap.v - fr.top;
    } else {
        SetTextureRect2(shape, SInt16(fr.right - 1), fr.top, SInt16(fr.left - 1), fr.bottom);
        wreck.physFlags[kWreckSpinDir] = 1;
        startH = shape.corner[1].h + fr.left - ap.h;
        startV = shape.corner[1].v + ap.v - fr.top;
    }
    StartFreeRect(shape, SInt16(startH), SInt16(startV));
    wreck.ResetClip();
    wreck.state[0] = kind;
    SetFreeRectTexture(shape, chopperPMAP);
    wreck.StartAngle(0.0f);
    wreck.active = wreck.shown = 1;
    wreck.physFlags[kWreckSettled] = 0;
    wreck.physFlags[kWreckSpeedV] = grounded ? UInt8(-4) : 0;  // a hop off the ground
    wreck.physFlags[kWreckSpeedH] = 0;

    StopLoopChannel(heroLoopCHAN);
    if (kind == chopdieFRAME_ID) SetHeroActionUnsized(h, chopdieFRAME_ID, 0);
    Cond(kCondFlyingMachine) = 0;
    h.velH = 0;
    wreck.moveDeltaH = wreck.moveDeltaV = 0;
}

// ---- Once per animation tick in the machine

void AnimateChopperParts()
{
    Hero& h = HERO;
    if (!Cond(kCondFlyingMachine)) return;
    HeroInfo& info = heroFILE.info;
    SpritePart& prop = h.parts[kPropeller];
    const bool landed = h.action == choplandFRAME_ID;

    // The engine's note follows the controls; the propeller turns.
    if (CHOP.engineOn) {
        if (!CHOP.broken && !landed) {
            SndCommand2* note = !h.hMoving && h.action != chopturnFRAME_ID ? &chopperSND[0] : &chopperSND[1];
            if (loopSND[1] != note) LoopEngine(note);
        }
        prop.frameIndex = prop.frameIndex >= 3 ? SInt8(0) : SInt8(prop.frameIndex + 1);
    }

    // Gas: a unit every 26 ticks in the air, every 91 on the ground.
    if (HasGas() && CHOP.liftOff && SInt8(CHOP.fuelTicks) > 25) CHOP.fuelTicks = 25;
    if (CHOP.fuelTicks && !CHOP.broken) {
        --CHOP.fuelTicks;
    } else {
        if (HasGas() && !CHOP.broken) {
            --info.gas;
            DisplayGas();
            if (info.gas == 0) ChopperNoGas();
        } else if (landed && CHOP.engineOn) {
            StopLoopChannel(heroLoopCHAN);
            CHOP.engineOn = 0;
            prop.frameIndex = 0;
        }
        if (!CHOP.broken && (HasGas() || (CHOP.sputters && !landed))) CHOP.fuelTicks = CHOP.liftOff ? 25 : 90;
        if ((!HasGas() || CHOP.broken) && CHOP.sputters && !landed) {
            // The engine coughs: the machine sinks and rises once.
            LoopEngine(&chopperSND[0]);
            CHOP.liftOff = 0;
            ArmTimer() = 50;
            h.subFrame = 3;
            h.vMoving = h.hMoving = 0;
            CHOP.driftTarget = 3;
            if (--CHOP.sputters == 0) {
                CHOP.liftOff = 0;
                CHOP.fuelTicks = 8;
            } else {
                CHOP.fuelTicks = 75;
            }
        }
    }

    // The lever arm's countdown: the head pictures, then at 20 a stalled
    // or landed machine is lost, and at 0 a dead engine stalls in the air.
    UInt8& arm = ArmTimer();
    if (arm && h.action != chopfallFRAME_ID) {
        --arm;
        if (arm == 26 || arm == 2) h.subFrame = 1;
        if (arm == 24) h.subFrame = 4;
        if (arm == 20 && (CHOP.stalled || h.action == choplandFRAME_ID)) {
            if (h.action == choplandFRAME_ID) {
                CrashChopper(CentreX(h.rect), CentreY(h.rect));
                h.velV = -16;
            } else {
                HeroFall_Chopper();
                h.alive = 0;
            }
        }
        if (!CHOP.stalled && arm == 0 && !CHOP.engineOn && h.action != choplandFRAME_ID) {
            SetHeroActionUnsized(h, chopleanFRAME_ID, 0);
            h.animDir = 1;
            SetArm(h, 0, armleanFRAME_ID, 0);
            SetArm(h, 1, armleanFRAME_ID, 0);
            PlacePropeller(h, SInt16(-2 * h.facing), 3);
            prop.on = 1;
            CHOP.stalled = 1;
        }
    }

    if (HasGas() && !CHOP.broken) return;

    // Drift toward the target; at the target a sink turns into a rise, and
    // the rise ends with the engine caught again or dead.
    if (CHOP.drift < CHOP.driftTarget) {
        ++CHOP.drift;
    } else if (CHOP.drift > CHOP.driftTarget) {
        --CHOP.drift;
    } else if (CHOP.driftTarget > 0) {
        CHOP.driftTarget = SInt8(-CHOP.driftTarget);
    } else if (CHOP.driftTarget < 0) {
        CHOP.driftTarget = 0;
        if (CHOP.sputters) {
            LoopEngine(&chopperSND[1]);
            CHOP.liftOff = 1;
        } else {
            StopLoopChannel(heroLoopCHAN);
            loopSND[1] = nullptr;
            CHOP.engineOn = 0;
            prop.frameIndex = 0;
            if (!CHOP.broken) CHOP.stalled = 0;
        }
    }
}
