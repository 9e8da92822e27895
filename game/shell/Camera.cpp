// The scroll camera.
#include "game/shell/Camera.h"

#include "engine/core/Appl.h"
#include "engine/rooms/Levels.h"
#include "game/render/GameView.h"
#include "game/hero/HeroControl.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

Camera CAM;
Point viewLOC;
Point scrollDIR;
SpriteGH cameraPIN;
SInt16 mountainsLOC = 0;
SInt16 mountainsOffset = 0;

namespace {

// Hero steps (frame-list numbers) the camera treats specially.
enum : SInt16 {
    kChopperLand = 43,
    kChopperFly = 44,
    kChopperTurn = 45,
    kChopperFall = 46,
    kChopperLean = 47,
    kChopperDie = 48,
    kStand = 154,
    kRun = 155,
    kRunJump = 156,
    kLand = 157,
    kJump = 158,
    kClimb = 159,
    kClimbEnd = 160,
    kStairsDown = 161,
    kStairsUp = 162,
    kMidAir = 163,
    kFall = 164,
    kFallForward = 168,
    kFallBack = 169,
    kSwing = 173,
    kRopeClimb = 178,
    kRopeTurn = 179,
    kRopeGrab = 180,
    kCrawl = 183,
    kTurnBack = 190,
    kStandWeapon = 197,
    kRunWeapon = 204,
    kFly = 212,
    kHangBar = 217,
};
constexpr UInt16 kQueuedLadderDown = 228;  // action code
constexpr SInt16 kObjectLayer = 8;
constexpr SInt16 kHiddenStrip = 16;  // bottom rows of the room the view never shows

// The room the view belongs to.
Level& Room() { return APPL.level ? *APPL.level : mainLEVEL; }

SInt16 Centre(SInt16 low, SInt16 high) { return SInt16(low + (high - low) / 2); }

// The start of either span lies in the other, half-open.
bool SpansOverlap(SInt16 a0, SInt16 a1, SInt16 b0, SInt16 b1)
{
    return (a0 >= b0 && a0 < b1) || (b0 >= a0 && b0 < a1);
}

// The lower limit first, the upper one last: when the span is empty the upper
// one wins.
SInt16 ClampLowFirst(SInt16 x, SInt16 low, SInt16 high)
{
    if (x < low) x = low;
    if (x > high) x = high;
    return x;
}

// Which axes the hero's current step lets the camera follow.
struct Follow {
    bool h = false;
    bool v = false;
};

Follow FollowedAxes(const Hero& hero)
{
    switch (hero.action) {
    case kChopperLand:
    case kChopperFly:
    case kChopperTurn:
    case kStand:
    case kRun:
    case kStairsDown:
    case kStairsUp:
    case kFly:
        return {true, true};
    case kRunJump:
    case kLand:
    case kJump:
    case kMidAir:
    case kFallForward:
    case kFallBack:
    case kSwing:
    case kRopeTurn:
    case kRopeGrab:
    case kCrawl:
    case kStandWeapon:
    case kRunWeapon:
    case kHangBar:
        return {true, false};
    case kChopperFall:
    case kClimb:
    case kClimbEnd:
    case kFall:
        return {false, true};
    case kRopeClimb:
        return {hero.frameIndex == 0, true};
    case kTurnBack:
        return {hero.frameIndex == 1, false};
    case kChopperLean:
        return {hero.velH != 0, hero.velV != 0};
    default:
        return {};
    }
}

// Look-ahead: grows with the hero's speed on that axis (or always when
// snapping) and stays within +-max.
void Lead(SInt16& look, SInt16 gain, SInt32 speed, SInt16 max, UInt8 snap)
{
    if (speed == 0 && !snap) return;
    look = SInt16(look + SInt16(gain * SInt16(speed)));
    if (look < -max) look = SInt16(-max);
    if (look > max) look = max;
}

// Drift of the sky on one axis: the position moves by -speed x 128 (1/256 px)
// per step, wrapped into the sky's size.
void Drift(SInt32& position, SInt32& offset, double speed, SInt32 modulus)
{
    position += SInt32(speed * 256.0 / -2.0);
    position = ((position % modulus) + modulus) % modulus;
    if (speed != 0.0) offset = position;
}

}  // namespace

Camera::Camera() : lookMaxH(0), lookMaxV(0), lookH(0), lookV(0), lookGainH(0), lookGainV(0), bounds{} {}

void InitCamera()
{
    CAM.lookMaxH = CAM.lookMaxV = 0;
    CAM.lookH = CAM.lookV = 0;
    CAM.lookGainH = CAM.lookGainV = 0;
    viewLOC = Point{0, 0};
}

void SetCameraView()
{
    Level& room = Room();
    CAM.bounds = Rect{0, 0, SInt16(room.sizeY * room.pieceH), SInt16(room.sizeX * room.pieceW)};
    CAM.bounds.bottom -= kHiddenStrip;
}

void CheckHeroScroll(UInt8 snap)
{
    const Hero& hero = HERO;
    CAM.accelH = CAM.accelV = 2;
    CAM.speedLimit = 32;
    CAM.lookMaxH = 72;
    CAM.lookMaxV = 0;
    CAM.lookGainH = CAM.lookGainV = 1;

    if (hero.action == kFall || hero.action == kChopperFall || hero.action == kChopperDie) {
        CAM.accelH = CAM.accelV = 6;
        CAM.speedLimit = 64;
    } else if (hero.action == kFly) {
        CAM.accelH = CAM.accelV = 10;
        CAM.speedLimit = 128;
    }
    if (!hero.alive) CAM.lookMaxH = CAM.lookMaxV = 0;
    if (hero.conditionFlags[kCondFlyingMachine]) {
        CAM.lookMaxH = 192;
        CAM.lookMaxV = 128;
        CAM.accelH = 4;
    }
    // The values above are twice those in force.
    for (SInt16* x : {&CAM.accelH, &CAM.accelV, &CAM.speedLimit}) {
        *x = SInt16(*x / 2);
        if (*x < 2) *x = 2;
    }

    if (snap) {
        viewLOC.h = Centre(hero.realRect.left, hero.realRect.right);
        viewLOC.v = Centre(hero.realRect.top, hero.realRect.bottom);
    }
    if (levelEXTRA.heroCarried || HeroFellOutOfRoom()) return;

    const SInt16 h = Centre(hero.rect.left, hero.rect.right);
    const SInt16 v = Centre(hero.rect.top, hero.rect.bottom);
    if (hero.actionCode == kQueuedLadderDown) {
        viewLOC.h = h;
        viewLOC.v = v;
    }
    const Follow follow = FollowedAxes(hero);
    if (hero.action == kChopperDie) {
        // The machine's wreck, not the hero, is followed.
        const Rect wreck = freeCHOP.GetBounds();
        viewLOC.h = Centre(wreck.left, wreck.right);
        viewLOC.v = Centre(wreck.top, wreck.bottom);
    } else {
        if (follow.h) viewLOC.h = h;
        if (follow.v) viewLOC.v = v;
    }
    if (hero.platform) {
        viewLOC.h = h;
        viewLOC.v = v;
    }
    if (cameraPIN.on && SpansOverlap(hero.rect.left, hero.rect.right, cameraPIN.rect.left, cameraPIN.rect.right) &&
        SpansOverlap(hero.rect.top, hero.rect.bottom, cameraPIN.rect.top, cameraPIN.rect.bottom)) {
        if (cameraPIN.kind == 0 || cameraPIN.kind == 2) {
            viewLOC.h = Centre(cameraPIN.rect.left, cameraPIN.rect.right);
            CAM.lookMaxH = 0;
        }
        if (cameraPIN.kind == 1 || cameraPIN.kind == 2) {
            viewLOC.v = Centre(cameraPIN.rect.top, cameraPIN.rect.bottom);
            CAM.lookMaxV = 0;
        }
    }
}

void UpdateScrollView(UInt8 snap)
{
    Level& room = Room();
    SInt16 oldX, oldY;
    room.GetXY(&oldX, &oldY);
    const SInt16 viewW = SInt16(viewRECT.right - viewRECT.left);
    const SInt16 viewH = SInt16(viewRECT.bottom - viewRECT.top);
    const SInt16 halfW = SInt16(viewW / 2);
    const SInt16 halfH = SInt16(viewH / 2);
    const SInt16 maxH = SInt16(CAM.bounds.right - CAM.bounds.left - halfW);
    const SInt16 maxV = SInt16(CAM.bounds.bottom - CAM.bounds.top - halfH);

    Lead(CAM.lookH, CAM.lookGainH, HERO.velH, CAM.lookMaxH, snap);
    Lead(CAM.lookV, CAM.lookGainV, HERO.velV, CAM.lookMaxV, snap);

    if (snap) {
        CAM.h = SInt16(viewLOC.h + CAM.lookH);
        CAM.v = SInt16(viewLOC.v + CAM.lookV);
    } else {
        Point target;
        target.h = ClampLowFirst(SInt16(viewLOC.h + CAM.lookH), halfW, maxH);
        target.v = ClampLowFirst(SInt16(viewLOC.v + CAM.lookV), halfH, maxV);
        CAM.Update(&target);
    }
    CAM.h = ClampLowFirst(CAM.h, halfW, maxH);
    CAM.v = ClampLowFirst(CAM.v, halfH, maxV);

    room.SetXY(SInt16(CAM.h - halfW), SInt16(CAM.v - halfH));
    SInt16 x, y;
    room.GetXY(&x, &y);
    scrollDIR.h = SInt16((x > oldX) - (x < oldX));
    scrollDIR.v = SInt16((y > oldY) - (y < oldY));

    // Mountains: at the lowest view the strip sits 96 px above the view's
    // bottom; higher up it moves down by 1/8 of the view's rise.
    const SInt16 roomH = SInt16(room.sizeY * 32);
    mountainsOffset = SInt16(double(SInt16(roomH - viewH - y - kHiddenStrip)) * -0.875);
    mountainsLOC = SInt16(roomH - 136 - y + 24 + mountainsOffset);

    // The giant tree scrolls at its own parallax factor about its x; the
    // offset goes into its counter word, where the backdrop drawing reads it.
    TREE.counter = UInt16(SInt16(TREE.floatFactor * float(SInt16(x - TREE.posH)) - float(x)));

    Drift(room.sky.driftPosH, room.sky.driftOffH, room.sky.driftH, 640 * 256);
    Drift(room.sky.driftPosV, room.sky.driftOffV, room.sky.driftV, 480 * 256);
}

void AdvanceCameraForChopper()
{
    CAM.lookMaxH = 128;
    CAM.lookH = SInt16(HERO.facing * 128);
    UpdateScrollView(1);
}

void ActivateCameraPin(Rect area, SInt32 cell, UInt16 piece, SInt8 kind)
{
    CheckOffsetStamp(cell, -1, &area);
    cameraPIN.Reset();
    cameraPIN.rect = area;
    cameraPIN.kind = UInt8(kind);
    SInt16 w = SInt16(area.right - area.left), h = SInt16(area.bottom - area.top);
    if (kind == 0 || kind == 1) {
        w = 640;
        h = 448;
    } else if (kind == 2) {
        w = 512;
        h = 320;
    }
    cameraPIN.rect.left = SInt16(area.left + (area.right - area.left) / 2 - w / 2);
    cameraPIN.rect.top = SInt16(area.top + (area.bottom - area.top) / 2 - h / 2);
    cameraPIN.rect.right = SInt16(cameraPIN.rect.left + w);
    cameraPIN.rect.bottom = SInt16(cameraPIN.rect.top + h);
    cameraPIN.Activate();
    cameraPIN.markerCell = cell;
    cameraPIN.markerPiece = piece;
    Level& room = Room();
    if (cell >= 0 && cell < room.NumPieces()) room.SetPiece(kObjectLayer, cell, 0);
}
