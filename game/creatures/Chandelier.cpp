// The chandelier and the villain's throne (CHAND): swinging, shaken loose,
// falling and crashing; the throne rocking, tilting, crumbling and falling.
#include "game/creatures/Chandelier.h"

#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/MorvaskMoves.h"
#include "game/creatures/Debris.h"
#include "game/creatures/FireBlast.h"
#include "game/creatures/LooseWeapons.h"
#include "game/creatures/Sparks.h"
#include "game/creatures/Swings.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/FreeQuads.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "platform/QuickDraw.h"

namespace {

constexpr SInt16 kChandelier = 1, kThrone = 31;
// The hero's rope index while he rides the chandelier.
constexpr UInt8 kRidingChandelier = 100;
// Once falling, the chandelier turns about a point this far below its top
// (room pixels at its half size), and its floor test is moved down by as
// much to cover the picture where it hung.
constexpr SInt16 kDropOffset = 64;
// A falling speed grows no further than a signed byte holds.
constexpr SInt16 kMostSpeed = 127;

// The throne's room pieces: its supports standing (layer 3, layer 2), as a
// switch leaves them knocked away, and the rubble the crumbled throne
// leaves (each with the piece to its right).
constexpr UInt16 kSupport3 = 13875, kKnocked3 = 13619, kRubble3 = 13363;
constexpr UInt16 kSupport2 = 13877, kKnocked2 = 13621, kRubble2 = 13365;

// CHAND's one-byte fields (docs/names.md); the chandelier and the throne
// share them.
SInt8& Signed(UInt8& b)
{
    return reinterpret_cast<SInt8&>(b);
}
// Shake ticks left; the throne's rock half-cycles or tilt cycles left.
UInt8& Counter()
{
    return CHAND.physFlags[0];
}
SInt8& SpeedV()
{
    return Signed(CHAND.physFlags[1]);
}
// The candle flames' frame, 0-3.
UInt8& Flicker()
{
    return CHAND.physFlags[2];
}
// The chandelier's swing direction; the throne's rock or tilt direction
// (0: falling).
SInt8& Direction()
{
    return Signed(CHAND.physFlags[4]);
}
// Shakes received (2: it falls); the throne's supports knocked away (5:
// it topples).
UInt8& Count()
{
    return CHAND.physFlags[5];
}
SInt8& SpeedH()
{
    return Signed(CHAND.physFlags[6]);
}
// Set once the creak has played on this swing.
UInt8& Creaked()
{
    return CHAND.moreFlags[0];
}
// The chandelier: 0 hanging, 2 falling. The throne: 0 standing, 1 rocking,
// 2 toppling.
UInt8& State()
{
    return CHAND.moreFlags[1];
}
SInt16& DropOffset()
{
    return CHAND.state[1];
}

bool ChandelierOn()
{
    return CHAND.active && CHAND.state[0] == kChandelier;
}

// An angle brought into [0, 360).
float Wrapped(float a)
{
    if (a >= 360.0f) a -= 360.0f;
    if (a < 0.0f) a += 360.0f;
    return a;
}

void PlayAt(SndCommand2* sound, const Rect& r, SInt16 volume, UInt8 note = 60)
{
    PlayLevelSound_GH3(sound, NextChan(), &r, volume, note, 0, 0);
}

// The upper half of CHAND's bounds.
Rect UpperHalf()
{
    Rect r = CHAND.GetBounds();
    r.bottom = CentreY(r);
    return r;
}

// Grey dust thrown up from the top of r.
void Dust(SInt16 count, const Rect& r)
{
    DoSparks(count, 4, 8, TempRGBA(16, 16, 16, 32), CentreX(r), r.top, 0, -1, -1, 1);
}

// The next speed of a fall: grown by `gain`, held within a signed byte.
SInt8 Faster(SInt16 gain)
{
    return SInt8(std::min<SInt16>(SInt16(SpeedV() + gain), kMostSpeed));
}

// The free rect copied to the previous one and turned to angle a (90 is
// upright).
void TurnTo(float a)
{
    CHAND.prevShape = CHAND.shape;
    RotateFreeRect(CHAND.shape, Wrapped(a - 90.0f));
}

// The villain's alert mark, centred on the room point (320, 320), as his
// linked sprite; held a second longer at the shake that drops the
// chandelier. Nothing when _EXTRA is full.
void AlertVillain()
{
    if (!FindFreeSlot(_EXTRA, extraNum)) return;
    SpriteGH& mark = _EXTRA[UInt32(extraNum)];
    mark.Reset();
    StartAction(mark, mvalertFRAME_ID);
    CenterRectToFrame(&mark.rect, 320, 320, mark.CurrentFrame());
    mark.Activate();
    mark.pixMap = morvaskPMAP;
    MORVASK.heldSprite = &mark;
    if (Count() == 1) mark.stepCount = UInt16(GameSecs(1.0f));
}

// One step of the fall: the chandelier moves down by the rest of this
// tick's speed, at most 8 px a step, and crashes on a floor under the
// picture's bottom centre, or goes off once it has left the room. False
// when it is off.
bool FallStep(SInt16& left)
{
    const SInt16 step = std::clamp<SInt16>(left, -8, 8);
    left = SInt16(left - step);
    OffsetFreeSprite(&CHAND, 0, step);
    const Rect b = CHAND.GetBounds();
    Rect test = b;
    test.top = SInt16(test.top + DropOffset());
    test.bottom = SInt16(CentreY(b) + DropOffset());
    if (WallPixel(mainLEVEL, CentreX(test), test.bottom) >= kFloorClass) {
        ChandelierCrash(test);
        return false;
    }
    ClipFreeRect(CHAND.shape, &mainLEVEL.bounds);
    if (CHAND.shape.polyCount <= 2) {
        CHAND.active = 0;
        return false;
    }
    return true;
}

void MoveHangingChandelier()
{
    Flicker() = UInt8((Flicker() + 1) & 3);
    float& speed = CHAND.angularSpeed;
    const float a = Wrapped(CHAND.angle + speed);
    if (State() == 0) {
        // Damped toward hanging straight, but never quite at rest.
        speed -= 0.05f * (a - 90.0f);
        speed *= 0.99f;
        if (speed > -0.1f && speed < 0.0f && Direction() == -1) speed = -0.1f;
        if (speed >= 0.0f && speed < 0.1f && Direction() == 1) speed = 0.1f;
    }
    // One creak per swing, while the angle grows through 80..90 fast enough.
    if (speed > -1.0f && speed < 1.0f) Creaked() = 0;
    if (a > 80.0f && a < 90.0f && !Creaked() && speed >= 1.0f) {
        const SInt16 volume = SInt16(std::min(256.0f, speed * 256.0f / 5.0f));
        PlayAt(&creakSND, CHAND.GetBounds(), volume);
        Creaked() = 1;
    }
    CHAND.ChangeAngle(a);
    if (Counter() != 0) {
        OffsetFreeSprite(&CHAND, Counter() % 2 == 0 ? 1 : -1, 0);
        if (--Counter() == 0 && ++Count() == 2) ChandelierFall();
    }
    if (State() == 2) {
        SpeedV() = Faster(3);
        for (SInt16 left = SpeedV(); left != 0;)
            if (!FallStep(left)) return;
    }
    TurnTo(a);
    if (HERO.action == swingFRAME_ID && HERO.ropeIndex == kRidingChandelier) AlignHeroToSwing(&CHAND);
}

// The throne's last rock half-cycle: with exactly five supports gone it
// starts to topple, else it stands again.
void EndRocking(const Rect& dust)
{
    if (Count() != 5) {
        State() = 0;
        return;
    }
    PlaySound_GH3(&crumbleSND, NextChan(), &dust, 255, 60, 0, 0);
    State() = 2;
    Counter() = 2;
    SpeedH() = 0;
}

// Rocking: it moves by its speed, which swings between -1 and +1; every
// return to the left uses up a half-cycle.
void RockThrone(const Rect& dust)
{
    OffsetFreeSprite(&CHAND, SpeedH(), SpeedV());
    if (Direction() == 1) {
        if (SpeedH() <= 0)
            SpeedH() = SInt8(SpeedH() + 2);
        else
            Direction() = -1;
    } else if (Direction() == -1) {
        if (SpeedH() >= 0) {
            SpeedH() = SInt8(SpeedH() - 2);
        } else {
            Direction() = 1;
            if (--Counter() == 0) EndRocking(dust);
        }
    }
}

// The throne crumbles: the armour resting on it falls, its supports become
// rubble with stone bursting from each, and it drops.
void CrumbleThrone(const Rect& dust)
{
    PlayAt(&crumbleSND, dust, 256, 72);
    Direction() = 0;
    for (UInt32 i = 0; i < _ITEM.Size(); ++i) {
        ItemGH& item = _ITEM[i];
        if (item.on && item.action == armorFRAME_ID) item.held = 0;
    }
    for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
        for (const SInt8 layer : {SInt8(3), SInt8(2)}) {
            const UInt16 p = mainLEVEL.GetPiece(char(layer), cell);
            const bool upper = layer == 3;
            if (p != (upper ? kSupport3 : kSupport2) && p != (upper ? kKnocked3 : kKnocked2)) continue;
            const UInt16 rubble = upper ? kRubble3 : kRubble2;
            SetUpdatePiece(layer, cell, rubble);
            SetUpdatePiece(layer, cell + 1, UInt16(rubble + 1));
            Rect r = mainLEVEL.GetPieceRect(cell);
            mac::OffsetRect(&r, 16, 0);
            mac::InsetRect(&r, 8, 4);
            DoShatter(&r, stoneFRAME_ID, 4, 0, 0, 1);
        }
    }
}

// Toppling: it tilts 88..92 degrees, a stone flying off every tick, until
// its tilt cycles are spent; then it crumbles and falls until its base has
// left the view.
void ToppleThrone(const Rect& dust, float& a)
{
    if (Direction() != 0) DoShatter(&dust, stoneFRAME_ID, 1, 1, 0, 1);
    if (Direction() == 1) {
        a -= 1.0f;
        if (a <= 88.0f) Direction() = -1;
    } else if (Direction() == -1) {
        a += 1.0f;
        if (a >= 92.0f) {
            Direction() = 1;
            if (--Counter() == 0) CrumbleThrone(dust);
        }
    } else {
        SpeedV() = Faster(1);
        OffsetFreeSprite(&CHAND, SpeedH(), SpeedV());
        if (!RectsOverlap(dust, mainLEVEL.viewRect)) CHAND.active = 0;
    }
    CHAND.ChangeAngle(a);
}

void MoveThrone()
{
    // A 16-px strip across the base, as the tick begins.
    const Rect b = CHAND.GetBounds();
    const Rect dust{SInt16(b.bottom - 8), b.left, SInt16(b.bottom + 8), b.right};
    float a = CHAND.angle;
    if (State() == 1)
        RockThrone(dust);
    else if (State() == 2)
        ToppleThrone(dust, a);
    TurnTo(a);
}

}  // namespace

void MoveChandelier()
{
    if (!CHAND.active) return;
    if (CHAND.state[0] == kChandelier)
        MoveHangingChandelier();
    else if (CHAND.state[0] == kThrone)
        MoveThrone();
}

void ChandelierShake()
{
    if (!ChandelierOn()) return;
    // The top of the chain, 16 px across.
    Rect r = UpperHalf();
    const SInt16 h = CentreX(r);
    r.left = SInt16(h - 8);
    r.right = SInt16(h + 8);
    Counter() = UInt8(Count() == 1 ? GameSecs(1.0f) : 4);
    DoShatter(&r, stoneFRAME_ID, 8, 1, 0, 0);
    Dust(32, r);
    PlayAt(&chandelierSND[1], r, 255);
    if (MORVASK.on) AlertVillain();
}

void ChandelierFall()
{
    if (!ChandelierOn()) return;
    const Rect r = UpperHalf();
    DoShatter(&r, stoneFRAME_ID, 8, 1, 0, 0);
    Dust(16, r);
    PlayAt(&crumbleSND, r, 255);
    PlayAt(&chandelierSND[0], r, 255);
    // The turning point moves from the chain's top to near the middle of the
    // picture (its frame's point and the room's alike); the shape is moved
    // back up by as much as that puts the picture down, so it stays put.
    DropOffset() = kDropOffset;
    FreeRect& shape = CHAND.shape;
    shape.centerV += SInt32(2 * kDropOffset) * 256;
    shape.rotPoint.v = SInt16(shape.rotPoint.v + 2 * kDropOffset);
    OffsetFreeRect(shape, 0, SInt16(-kDropOffset));
    State() = 2;
    Counter() = 2;
    SpeedH() = 0;
    CHAND.angularSpeed = -3.0f;
    CHAND.moveDeltaH = CHAND.moveDeltaV = 0;
    MV_Jump();
}

void ChandelierCrash(Rect r)
{
    AdjustRectToFloor(&r, 0, kFloorClass);
    PlayAt(&chandelierSND[2], r, 255);
    if (FindFreeSlot(_LIFT, liftNum)) {
        SpriteGH& wreck = _LIFT[UInt32(liftNum)];
        wreck.Reset();
        StartAction(wreck, chandcrashFRAME_ID);
        wreck.rect = r;
        FitRectToFrame(&wreck.rect, wreck.CurrentFrame(), 0, -1);
        wreck.Activate();
        const Rect w = wreck.rect;
        DoShatter(&w, candleFRAME_ID, 6, 0, 0, 1);
        DoShatter(&w, woodFRAME_ID, 16, 0, 0, 1);
        FireBlast(&wreck, 8, 0, 1, nullptr);
        // The candles stand on the wreck, one on each of its align points.
        SInt8 n = 0;
        for (SInt32 i = SInt32(_SPEC.Size()) - 1; i >= 0; --i) {
            SpriteGH& candle = _SPEC[UInt32(i)];
            if (!candle.on || candle.action != candleFRAME_ID) continue;
            candle.frameIndex = 0;
            candle.quarterTurns = 0;
            AlignSprite(&candle, 0, &wreck, n++);
        }
        if (FindFreeSlot(_WEAP, weapNum)) {
            Weapon& sword = _WEAP[UInt32(weapNum)];
            sword.Reset();
            StartAction(sword, swordFRAME_ID);
            sword.frameIndex = 16;
            CenterRectToFrame(&sword.rect, SInt16(CentreX(w) + 32), SInt16(w.bottom - 16), sword.CurrentFrame());
            sword.Activate();
            WeaponFall(&sword);
            sword.velH = 8;
            sword.velV = -8;
            sword.facing = 1;
        }
    }
    CHAND.active = 0;
    ShakeScreen(0, 1, 0, 2, 7);
}
