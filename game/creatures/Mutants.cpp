// The mutants: walking, climbing, throwing, parachuting in and exploding.
// Every SubRandom draw is made in the order written here (demos replay
// them).
//
// Field roles: `facing` the direction, `velH`/`velV` the speeds, `lookup`
// the variety (bombMutantTABLE a bomb carrier), `animDir` the frame step,
// `stepCount` the frame delay, `platform` the lift it stands on, `leaving`
// the walk-off flag, `mutantState` the rope-route flag, `mutantState2` the
// ropes to pass on a route, `ropeIndex` the ropes passed, `cell` the last
// rope cell judged, `marked` the leaf-burst flag, `queuedStep` 10 a hovering
// body, `floatSpeed` a thrown rock's lob speed.
#include "game/creatures/Mutants.h"

#include <algorithm>

#include "engine/core/Geometry.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Bombs.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Stone.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/SwitchActions.h"
#include "game/rooms/ViewActivation.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

namespace {

constexpr SInt16 kWalk = mutwalkFRAME_ID, kWave = mutwaveFRAME_ID, kHop = mutjumpFRAME_ID, kDie = mutdieFRAME_ID,
                 kSlide = mutslideFRAME_ID, kLanded = mutlandFRAME_ID, kClimb = mutclimbFRAME_ID,
                 kFall = mutfallFRAME_ID, kThrow = mutthrowFRAME_ID, kChute = mutchuteFRAME_ID,
                 kChuteFloat = mutchutefloatFRAME_ID, kChuteRip = mutchuteripFRAME_ID, kExploding = bombexplFRAME_ID;
static_assert(kWalk == 81 && kWave == 82 && kHop == 83 && kDie == 84 && kSlide == 85 && kLanded == 86 &&
              kClimb == 87 && kFall == 88 && kThrow == 118 && kChute == 125 && kChuteFloat == 126 &&
              kChuteRip == 127 && kExploding == 257);

constexpr UInt16 kExitStamp = 3601;
constexpr UInt16 kRopeRouteStamp = 3341;
constexpr UInt16 kNoRopeStamp = 2310;
constexpr SInt16 kHoverStep = 10;
constexpr SInt16 kRopeTop = 41;
constexpr UInt16 kViewWait = 30;   // GameSecs(2): a walker fresh in view waits to throw
constexpr UInt16 kThrowWait = 45;  // GameSecs(3) after a throw
constexpr UInt8 kNoHops = 255;
constexpr SInt8 kThrowPoint = 6;   // the throw frames' align point
constexpr SInt16 kLeafSplash = 315;

SpriteGH* Current()
{
    if (mutantNum < 0 || UInt32(mutantNum) >= _MUTANT.Size()) return nullptr;
    return &_MUTANT[UInt32(mutantNum)];
}

bool Is(const SpriteGH& m, Ptr table)
{
    return table && m.lookup == table;
}
bool IsBomb(const SpriteGH& m)
{
    return Is(m, bombMutantTABLE);
}

int Skill()
{
    return std::clamp<int>(heroFILE.SkillLevel(), 0, 3);
}

// The rect takes the current frame's size about its horizontal centre and
// its bottom; `aboutCentre` keeps both centres instead.
void Refit(SpriteGH& m, bool aboutCentre = false)
{
    if (const Frame* f = m.CurrentFrame()) SetRectToFrame2(&m, f, 0, aboutCentre ? 0 : -1);
}
void Start(SpriteGH& m, SInt16 action, SInt8 frame = 0)
{
    StartAction(m, action);
    m.frameIndex = frame;
    Refit(m);
}
void Face(SpriteGH& m, SInt8 direction)
{
    m.facing = direction;
    m.velH = 2 * direction;
    m.flipH = direction < 0 ? 1 : 0;
}
// The walk in a random frame, then (where asked) a random facing.
void WalkOn(SpriteGH& m, bool newFacing)
{
    Start(m, kWalk, SInt8(SubRandom() & 7));
    Face(m, newFacing ? ((SubRandom() & 1) == 0 ? 1 : -1) : m.facing);
}
// Centres the rect on (h, v), its parts that are on moving along.
void CentreOn(SpriteGH& m, SInt16 h, SInt16 v)
{
    OffsetSprite_GH(m, SInt16(h - CentreX(m.rect)), SInt16(v - CentreY(m.rect)));
}

UInt16 StampUnder(SInt16 x, SInt16 y)
{
    return mainLEVEL.GetPiece(8, mainLEVEL.GetPieceNumber(x, y));
}
SInt16 CellCentreX(SInt32 cell)
{
    return CentreX(mainLEVEL.GetPieceRect(cell));
}

// Moves the mutant vertically by `total` in steps of at most `most` px;
// after each step `stop` answers whether the move ends there.
template <typename Stop>
void StepV(SpriteGH& m, SInt32 total, SInt32 most, Stop stop)
{
    while (total != 0) {
        const SInt32 step = total > 0 ? std::min(total, most) : std::max(total, -most);
        OffsetSprite_GH(m, 0, SInt16(step));
        total -= step;
        if (stop()) return;
    }
}

// Up 1 px at a time while the floor is still found 1 px above the foot
// point, so that the foot rests on the floor's top. The probes read the
// room's edge above the room, so a column solid up to the top would never
// end: the walk is bounded, and when it runs out the mutant goes back to
// where it touched the floor.
void RiseOutOfFloor(SpriteGH& m)
{
    SInt32 risen = 0;
    const bool ended = WalkInRoom(mainLEVEL, [&] {
        if (!CheckFloors(m, 0, -1, 0)) return false;
        OffsetSprite_GH(m, 0, -1);
        ++risen;
        return true;
    });
    if (!ended) OffsetSprite_GH(m, 0, SInt16(risen));
}

// ---- The rock reservations of _FIRE

SpriteGH* FireRecord(SpriteClass* link)
{
    for (UInt32 i = 0; i < _FIRE.Size(); ++i)
        if (&_FIRE[i] == link) return &_FIRE[i];
    return nullptr;
}
SpriteGH* MutantRecord(SpriteClass* link)
{
    for (UInt32 i = 0; i < _MUTANT.Size(); ++i)
        if (&_MUTANT[i] == link) return &_MUTANT[i];
    return nullptr;
}

// A reservation lives only while its thrower is on in its throw, linked to
// the record: a thrower killed, stoned or taken out of play before the
// release lets its record go, so that the pool does not run dry of rocks.
void ReleaseStaleReservations()
{
    for (UInt32 i = 0; i < _MUTANT.Size(); ++i) {
        SpriteGH& m = _MUTANT[i];
        if (m.fireLink && (!m.on || m.action != kThrow || Is(m, stoneTABLE))) m.fireLink = nullptr;
    }
    for (UInt32 i = 0; i < _FIRE.Size(); ++i) {
        SpriteGH& rock = _FIRE[i];
        if (rock.on || !rock.fireLink) continue;
        const SpriteGH* thrower = MutantRecord(rock.fireLink);
        if (thrower && thrower->fireLink != &rock) rock.fireLink = nullptr;
    }
}

SpriteGH* ReserveRock(SpriteGH& m)
{
    for (SInt32 i = SInt32(_FIRE.Size()) - 1; i >= 0; --i) {
        SpriteGH& rock = _FIRE[UInt32(i)];
        if (!rock.on && !rock.fireLink) {
            rock.fireLink = &m;
            return &rock;
        }
    }
    return nullptr;
}

// The thrower turns to the hero and starts its throw with a rock reserved;
// nothing when no record is free.
void StartThrow(SpriteGH& m)
{
    SpriteGH* rock = ReserveRock(m);
    if (!rock) return;
    Face(m, CentreX(HERO.rect) > CentreX(m.rect) ? 1 : -1);
    Start(m, kThrow);
    m.animDir = 1;
    m.stepCount = 1;
    m.fireLink = rock;
    m.timer = kThrowWait;
}

// A bomb carrier throws up at a hero standing at most 95 px above its feet
// and less than 64 px to either side.
void BombCarrierThrows(SpriteGH& m)
{
    if (!IsBomb(m) || m.timer != 0) return;
    const SInt32 below = SInt32(m.rect.bottom) - HERO.rect.bottom;
    const SInt32 apart = SInt32(CentreX(HERO.rect)) - CentreX(m.rect);
    if (below > 0 && below <= 95 && apart > -64 && apart < 64) StartThrow(m);
}

// Any mutant in view throws at a hero flying the machine and not below it.
void ThrowsAtTheMachine(SpriteGH& m)
{
    if (!HERO.conditionFlags[kCondFlyingMachine]) return;
    if (!(HERO.rect.top < m.rect.bottom && HERO.alive)) return;
    if (!RectsOverlap(m.rect, mainLEVEL.viewRect)) return;
    if (UInt32(SubRandom()) % UInt32(55 - 10 * Skill()) != 0) return;
    if (m.timer == 0) StartThrow(m);
}

// The rock leaves the hand into the record the thrower reserved; a record
// another user of the pool has meanwhile taken is left to it.
void ReleaseRock(SpriteGH& m, SInt16 angle)
{
    SpriteGH* rock = FireRecord(m.fireLink);
    m.fireLink = nullptr;
    if (!rock || rock->on || rock->fireLink != &m) return;
    rock->Reset();
    StartAction(*rock, rockFRAME_ID);
    const SInt16 ahead = m.frameIndex == 2 ? 12 : 16;
    if (const Frame* f = rock->CurrentFrame())
        CenterRectToFrame(&rock->rect, SInt16(CentreX(m.rect) + ahead * m.facing), SInt16(CentreY(m.rect) - 8), f);
    rock->angle = angle;
    rock->speed = 6;
    rock->posH = SInt32(CentreX(rock->rect)) * 256;
    rock->posV = SInt32(CentreY(rock->rect)) * 256;
    rock->Activate();
    rock->floatSpeed = -175.0f;
    rock->timer = 1;
}

// One step of the throw: frame 0, 1, then 2 (the overhead throw, a hero
// within 45 degrees of straight up) or 3 (the forward throw) with the
// release, back to 0 and on walking.
void ThrowStep(SpriteGH& m)
{
    if (m.animDir < 0) {
        Start(m, kWalk);
        m.velH = 2 * m.facing;
        return;
    }
    if (m.frameIndex <= 1) {
        const SInt16 angle =
            AngleFromCoords(CentreX(m.rect), CentreY(m.rect), CentreX(HERO.rect), CentreY(HERO.rect));
        if (m.frameIndex == 1 && (angle < 225 || angle > 315))
            AlignNextAction(&m, kThrow, 3, kThrowPoint, -1);
        else
            AlignNextStep(&m, kThrowPoint, -1);
        if (m.frameIndex == 2 || m.frameIndex == 3) ReleaseRock(m, angle);
    } else {
        m.animDir = -1;
        AlignNextAction(&m, kThrow, 0, kThrowPoint, -1);
    }
    m.stepCount = 1;
}

// ---- The logic tick

// Whether a walker turns this tick: at a wall or step up 8 px ahead, a
// ledge, or the room's edge where no warp continues. Never while it enters
// from outside the room, walks off or follows a rope route.
bool Turns(SpriteGH& m)
{
    if (!m.inBounds || m.leaving || m.mutantState) return false;
    const SInt8 ahead = SInt8(8 * m.facing);
    if (CheckFloors(m, ahead, -4, 0)) return true;
    if (!CheckFloors(m, ahead, 4, 0)) return true;
    const SInt16 y = SInt16(m.rect.bottom - 8);
    return m.facing < 0 ? BoundsPixel(m.rect.left, y) == 1 : BoundsPixel(m.rect.right, y) == 1;
}

// Back inside the room's bounds, then the other way.
void TurnBack(SpriteGH& m)
{
    const Rect& room = RoomBounds(mainLEVEL);
    WalkInRoom(mainLEVEL, [&] {
        if (m.rect.left >= room.left) return false;
        OffsetSprite_GH(m, 1, 0);
        return true;
    });
    WalkInRoom(mainLEVEL, [&] {
        if (m.rect.right <= room.right) return false;
        OffsetSprite_GH(m, -1, 0);
        return true;
    });
    Face(m, SInt8(-m.facing));
}

// A rope top 24 px under the feet is judged once per cell: taken at the
// route's chosen rope, or else with chance 1 in 3; never in a cell stamped
// 2310.
void LookForRope(SpriteGH& m)
{
    const SInt16 y = SInt16(m.rect.bottom + 24);
    const SInt32 cell = mainLEVEL.GetPieceNumber(CentreX(m.rect), y);
    if (cell == m.cell) return;
    const SInt16 x = CellCentreX(cell);
    if (RopePixel(x, y) == kRopeTop) {
        const bool take = m.mutantState ? m.mutantState2 == m.ropeIndex : SubRandom() % 3 == 0;
        if (take && mainLEVEL.GetPiece(8, cell) != kNoRopeStamp) {
            Start(m, kClimb);
            CentreOn(m, SInt16(x + 2 * m.facing), CentreY(m.rect));
            m.velH = m.velV = 0;
            m.stepCount = 1;
        }
        ++m.ropeIndex;
    }
    m.cell = cell;
}

void WalkingTick(SpriteGH& m)
{
    if ((m.platform && !CheckFloors(m, 0, 0, 0)) || !CheckFloors(m, 0, 4, 0)) {
        MutantFall();
        return;
    }
    if (m.action == kWave) return;
    AdjustSpriteToFloor(m, 0, kFloorClass, 0);
    CheckMutantExit(&m);
    if (!m.inBounds) m.CheckInBounds();
    if (Turns(m)) {
        TurnBack(m);
    } else {
        OffsetSprite_GH(m, SInt16(m.velH), 0);
        if (m.inBounds) LookForRope(m);
    }
    BombCarrierThrows(m);
    if (!IsBomb(m) && m.inBounds && !m.mutantState && SubRandom() % 150 == 0) {
        PlaySound_GH3(&mutantSND[0], NextChan(), &m.drawRect, 255, 60, -1, -1);
        Start(m, kWave);
        m.timer3 = 10;
        m.kind = 2;
        return;
    }
    ThrowsAtTheMachine(m);
}

// The feet have met a floor (a lift is recorded): rest on its top.
bool Landed(SpriteGH& m)
{
    if (!CheckFloors(m, 0, 0, 1)) return false;
    RiseOutOfFloor(m);
    return true;
}

void SlideTick(SpriteGH& m)
{
    if (m.timer2 > 0)
        --m.timer2;
    else
        m.velV += 4;
    StepV(m, m.velV, 4, [&m] {
        if (CheckWaterSplash_Self(m, 0, 32768, nullptr, 1)) return true;
        if (!m.mutantState && StampUnder(CentreX(m.rect), m.rect.bottom) == kRopeRouteStamp) {
            m.mutantState = 1;
            m.mutantState2 = UInt8(UInt32(SubRandom()) % 3);
            m.ropeIndex = 0;
            m.cell = -1;
        }
        if (!Landed(m)) return false;
        Start(m, kLanded);
        OffsetSprite_GH(m, SInt16(8 * m.facing), 0);
        m.velH = m.velV = 0;
        return true;
    });
    if (m.on) OffsetSprite_GH(m, SInt16(m.velH), 0);
}

void RopeSlideTick(SpriteGH& m)
{
    StepV(m, m.velV, 8, [&m] {
        if (RopePixel(SInt16(CentreX(m.rect) + 4 * m.facing), SInt16(m.rect.bottom - 8)) != 0) return false;
        Start(m, kFall);
        m.velV = 2;
        m.mutantState = 0;
        return true;
    });
}

void HoverTick(SpriteGH& m)
{
    m.velV += 16 * m.vDirection;
    if (m.velV <= -128 || m.velV >= 128) m.vDirection = SInt8(-m.vDirection);
    m.posV += m.velV;
    CentreOn(m, SInt16(m.posH >> 8), SInt16(m.posV >> 8));
}

void ParachuteTick(SpriteGH& m)
{
    OffsetSprite_GH(m, SInt16(m.velH), SInt16(m.velV));
    if (WallPixel(mainLEVEL, CentreX(m.rect), m.rect.bottom) <= 139) return;
    if (CentreX(HERO.rect) < CentreX(m.rect)) Face(m, -1);
    MutantLand();
}

// Dead and out of the activity rect, or walked off and out of the room:
// removed. A live one that has been in the room and left the activity rect
// goes back to its marker.
void RemoveIfGone(SpriteGH& m)
{
    if (!m.on) return;
    if ((!m.alive && !RectsOverlap(m.rect, mainLEVEL.liveRect)) ||
        (m.leaving && !RectsOverlap(m.rect, RoomBounds(mainLEVEL)))) {
        EnemyOff(&m, -1);
        return;
    }
    if (m.inBounds) CheckSpriteBounds(&m);
}

void MoveMutant(SpriteGH& m)
{
    if (Is(m, stoneTABLE)) {
        MoveEnemy_Stoned(&m, 32768);
        return;
    }
    if (m.action == kWalk) {
        if (!RectsOverlap(m.rect, mainLEVEL.viewRect))
            m.timer = kViewWait;
        else if (m.timer > 0)
            --m.timer;
    }
    switch (m.action) {
    case kWalk:
    case kWave: WalkingTick(m); break;
    case kSlide: SlideTick(m); break;
    case kLanded: MutantLand(); break;
    case kClimb:
        if (m.frameIndex == 4) RopeSlideTick(m);
        break;
    case kFall:
        if (m.queuedStep == kHoverStep)
            HoverTick(m);
        else
            MutantFalling();
        break;
    case kChute:
    case kChuteFloat: ParachuteTick(m); break;
    case kChuteRip: MutantFalling(); break;
    default: break;
    }
}

// ---- The animation tick

void Burns(SpriteGH& m)
{
    if (m.burning && m.timer3 < 9) {
        ++m.timer3;
        m.lookup = fireTABLE;
    }
}

void DanceStep(SpriteGH& m)
{
    if (m.timer3 > 0) {
        --m.timer3;
        m.frameIndex = m.frameIndex == 0 ? 1 : 0;
        Refit(m);
        if (m.timer3 == 0 && m.kind != 2 && m.kind != kNoHops) m.stepCount = 1;
    } else if (SInt8(m.kind) > 0) {
        Start(m, kHop);
        m.timer3 = 2;
        m.animDir = 1;
        --m.kind;
        OffsetSprite_GH(m, 0, -4);
    } else {
        WalkOn(m, true);
    }
}

void HopStep(SpriteGH& m)
{
    if (m.timer3 == 0) return;
    if (m.animDir > 0) {
        m.frameIndex = 1;
        m.animDir = -1;
        Refit(m);
        OffsetSprite_GH(m, 0, -4);
    } else if (m.frameIndex != 0) {
        m.frameIndex = 0;
        Refit(m);
        OffsetSprite_GH(m, 0, 4);
    } else {
        Start(m, kWave, 1);
        m.animDir = 1;
        m.timer3 = 1;
        OffsetSprite_GH(m, 0, 4);
    }
}

void DieStep(SpriteGH& m)
{
    if (m.frameIndex >= 6) {
        EnemyKill(&m, -1);
        return;
    }
    Burns(m);
    ++m.frameIndex;
    Refit(m);
    if (m.frameIndex >= 2) m.stepCount = 1;
}

// Getting onto the rope: each frame moves the body down (the last one also
// back off the rope's far side), then the slide at 10 px a tick.
void ClimbStep(SpriteGH& m)
{
    if (m.frameIndex >= 4) {
        m.velV = 10;
        return;
    }
    ++m.frameIndex;
    Refit(m, true);
    const SInt16 down = m.frameIndex == 1 ? 2 : 8;
    OffsetSprite_GH(m, SInt16(m.frameIndex == 4 ? -3 * m.facing : 0), down);
    m.stepCount = 1;
}

void ChuteOpens(SpriteGH& m)
{
    if (m.frameIndex >= 2) {
        Start(m, kChuteFloat);
        m.velV = 2;
        m.animDir = 1;
        return;
    }
    if (m.frameIndex == 0) PlayLevelSound_GH3(&chuteOpenSND, NextChan(), &m.rect, 255, 60, -1, -1);
    ++m.frameIndex;
    Refit(m);
}

// Frames 0 to 4 and back, lingering at both ends.
void SwingStep(SpriteGH& m)
{
    if (m.animDir < 0) {
        if (m.frameIndex > 0) --m.frameIndex;
        if (m.frameIndex == 1) m.stepCount = 1;
        if (m.frameIndex == 0) {
            m.animDir = 1;
            m.stepCount = 2;
        }
    } else {
        if (m.frameIndex < 4) ++m.frameIndex;
        if (m.frameIndex == 3) m.stepCount = 1;
        if (m.frameIndex == 4) {
            m.animDir = -1;
            m.stepCount = 2;
        }
    }
    Refit(m);
}

void AnimateMutant(SpriteGH& m)
{
    if (Is(m, fireTABLE)) AnimateSprite_Fire(&m, 0);
    if (m.stepCount > 0) {
        --m.stepCount;
        return;
    }
    switch (m.action) {
    case kWalk:
        m.frameIndex = m.frameIndex >= 7 ? 0 : SInt8(m.frameIndex + 1);
        Refit(m);
        break;
    case kWave: DanceStep(m); break;
    case kHop: HopStep(m); break;
    case kDie: DieStep(m); break;
    case kClimb: ClimbStep(m); break;
    case kFall:
        if (m.queuedStep != kHoverStep) Burns(m);
        break;
    case kThrow: ThrowStep(m); break;
    case kChute: ChuteOpens(m); break;
    case kChuteFloat: SwingStep(m); break;
    case kChuteRip:
        m.frameIndex = m.frameIndex < 5 ? SInt8(m.frameIndex + 1) : SInt8(m.frameIndex - 1);
        Refit(m);
        break;
    case kExploding: AnimateBombExploding(&m); break;
    default: break;
    }
}

}  // namespace

void MoveMutants()
{
    ReleaseStaleReservations();
    for (mutantNum = SInt8(SInt32(_MUTANT.Size()) - 1); mutantNum >= 0; --mutantNum) {
        const SInt8 self = mutantNum;
        SpriteGH& m = _MUTANT[UInt32(self)];
        if (!m.on) continue;
        MoveMutant(m);
        mutantNum = self;  // whatever an explosion's hit walk did with it
        RemoveIfGone(m);
        mutantNum = self;
    }
}

void AnimateMutants()
{
    ReleaseStaleReservations();
    for (mutantNum = SInt8(SInt32(_MUTANT.Size()) - 1); mutantNum >= 0; --mutantNum) {
        const SInt8 self = mutantNum;
        SpriteGH& m = _MUTANT[UInt32(self)];
        if (!m.on || Is(m, stoneTABLE)) continue;
        AnimateMutant(m);
        mutantNum = self;
    }
}

UInt8 NewMutant(SInt16 h, SInt16 v, SInt8 generator, SInt16 type, UInt8 onFloor)
{
    if (!FindFreeSlot(_MUTANT, mutantNum)) return 0;
    SpriteGH& m = _MUTANT[UInt32(mutantNum)];
    m.Reset();
    Generator* gen = generator >= 0 && UInt32(generator) < _GENER.Size() ? &_GENER[UInt32(generator)] : nullptr;
    const auto fail = [] {
        mutantNum = -1;
        return UInt8(0);
    };
    if (type == kChute) {
        m.facing = 1;
        m.flipH = 0;
        StartAction(m, kChute);
        if (const Frame* f = m.CurrentFrame()) CenterRectToFrame(&m.rect, h, v, f);
        m.velV = 8;
        m.stepCount = SInt16(RandomRange(GameSecs(0.5f), GameSecs(1.5f)) + 1);
        m.lookup = bombMutantTABLE;
    } else {
        SInt8 direction = (SubRandom() & 1) == 0 ? 1 : -1;
        if (gen) {
            const SInt16 left = RoomBounds(mainLEVEL).left;
            if (gen->pointH < left) direction = 1;
            if (gen->pointH > left) direction = -1;
        }
        m.facing = direction;
        m.flipH = direction < 0 ? 1 : 0;
        if (!gen || onFloor) {
            StartAction(m, kWalk);
            m.frameIndex = SInt8(SubRandom() & 7);
            if (const Frame* f = m.CurrentFrame()) CenterRectToFrame(&m.rect, h, SInt16(v - 8), f);
            m.velH = 2 * direction;
            m.velV = 0;
            m.CheckInBounds();
            if (!m.inBounds) {
                // Entering from beyond the room's edge: lowered until the
                // floor it will walk onto is level with its feet.
                const SInt16 bottom = mainLEVEL.liveRect.bottom;
                bool found = false;
                WalkInRoom(mainLEVEL, [&] {
                    found = WallPixel(mainLEVEL, SInt16(CentreX(m.rect) + 32 * direction), m.rect.bottom) > 139;
                    if (found || m.rect.bottom >= bottom) return false;
                    OffsetSprite(m, 0, 1);
                    return true;
                });
                if (!found) return fail();
            } else if (onFloor && !AdjustSpriteToFloor(m, 0, kFloorClass, 1)) {
                return fail();
            }
        } else {
            StartAction(m, type == kSlide ? kSlide : kFall);
            if (const Frame* f = m.CurrentFrame())
                CenterRectToFrame(&m.rect, SInt16(h + 8 * direction), SInt16(v - 16), f);
            if (type == kSlide) {
                m.velH = 12 * direction;
                m.velV = 12;
                m.timer2 = 4;
            }
            m.CheckInBounds();
        }
    }
    m.Activate();
    m.kind = 1;
    m.timer3 = 1;
    m.alive = 1;
    m.generator = generator;
    if (gen) {
        ++gen->count;
        m.genPointH = gen->pointH;
        m.genPointV = gen->pointV;
    }
    return 1;
}

void UpdateGenerator_MutantParachute()
{
    SpriteGH* m = Current();
    if (!m) return;
    if (m->generator >= 0 && UInt32(m->generator) < _GENER.Size()) {
        Generator& g = _GENER[UInt32(m->generator)];
        --g.count;
        g.rate = g.rate <= 255 ? g.rate + 8 : 256;
        // Counted off here: the explosion, should it later be removed
        // through EnemyOff, must not count off a second time.
        m->generator = -1;
    }
    LevelExtra& wave = levelEXTRA;
    if (!wave.noMarkers || wave.parachuteCount != 0) return;
    for (UInt32 i = 0; i < _MUTANT.Size(); ++i)
        if (_MUTANT[i].on && _MUTANT[i].action != kExploding) return;
    PlaySound(&secretSND, NextChan(), 60);
    DoSwitchPiece(0, 1);
    wave.noMarkers = 0;
    // Off where they stand, their stamps kept out of layer 8: the zones do
    // not come back while the room is played.
    for (SInt32 i = SInt32(_GENER.Size()) - 1; i >= 0; --i) _GENER[UInt32(i)].enabled = 0;
}

void MutantLand()
{
    SpriteGH* m = Current();
    if (!m) return;
    WalkOn(*m, false);
    AdjustSpriteToFloor(*m, 0, kFloorClass, 0);
}

void MutantFall()
{
    SpriteGH* m = Current();
    if (!m) return;
    Start(*m, kFall);
    m->velH = m->velV = 0;
}

void MutantFalling()
{
    SpriteGH* found = Current();
    if (!found) return;
    SpriteGH& m = *found;
    const SInt8 self = mutantNum;
    if (IsBomb(m))
        m.velV = m.velV < 12 ? m.velV + 4 : 12;
    else
        m.velV = m.velV < 24 ? m.velV + 8 : 24;
    StepV(m, m.velV, 8, [&m, self] {
        if (CheckWaterSplash_Self(m, 0, 32768, nullptr, 1)) return true;
        if (Landed(m)) {
            if (m.alive) {
                Start(m, kWave, 1);
                m.timer3 = 1;
                m.kind = kNoHops;
                m.velH = m.velV = 0;
            } else if (IsBomb(m)) {
                m.channel = NextChan();
                ExplodeBomb(&m, 1, purpleTABLE);
                mutantNum = self;
                UpdateGenerator_MutantParachute();
            } else {
                PlaySound_GH3(&splatSND, NextChan(), &m.drawRect, 255, 60, -1, -1);
                if (m.burning) DoSmokePuff(CentreX(m.rect), m.rect.bottom);
                Start(m, kDie);
                OffsetSprite_GH(m, SInt16(-4 * m.facing), 0);
                m.velH = m.velV = 0;
            }
            return true;
        }
        if (TreesPixel(CentreX(m.rect), m.rect.bottom) && !m.marked) {
            DoSmallSplash(kLeafSplash, CentreX(m.rect), m.rect.bottom);
            m.marked = 1;
        }
        if (RectsOverlap(m.rect, mainLEVEL.liveRect)) return false;
        EnemyOff(&m, -1);
        return true;
    });
}

UInt8 CheckMutantExit(SpriteGH* sprite)
{
    if (!sprite) return 0;
    SpriteGH& s = *sprite;
    const SInt16 x = CentreX(s.rect);
    const SInt32 cell = mainLEVEL.GetPieceNumber(x, SInt16(s.rect.bottom - 4));
    if (mainLEVEL.GetPiece(8, cell) == kExitStamp) {
        const SInt16 centre = CellCentreX(cell);
        if (x > centre - 8 && x < centre + 8) s.leaving = 1;
    }
    return s.leaving;
}
