// The mechanisms a room reset places from their markers.
//
// The free sprites (blade, chandelier, throne, catapult and bowl, ropes) keep
// their state as a kind word, state words, state values and fourteen state
// bytes. In FreeSprite the kind is state[0], the state values 1 to 4 are
// motion[0] to motion[3], the state bytes 1 to 8 are physFlags[0] to
// physFlags[7], byte 10 (on) is `active`, byte 11 (set with it) is `shown`
// and bytes 12 to 14 are moreFlags[0] to moreFlags[2]; byte 9 is used by
// nothing placed here.
#include "game/render/FreeQuads.h"
#include "game/rooms/MechanismPlacement.h"

#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/BossPlacement.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "platform/QuickDraw.h"

namespace {

// The marker cell's rect moved by the offset stamps above it.
Rect Shifted(SInt32 cell, Rect r)
{
    CheckOffsetStamp(cell, -1, &r);
    return r;
}

SInt16 FrameHeight(const Frame* f)
{
    return f ? SInt16(f->frameRect.bottom - f->frameRect.top) : 0;
}

// A pool slot made afresh for an action: reset, then the action's first
// frame.
void StartSlot(SpriteGH& s, SInt16 action)
{
    s.Reset();
    StartAction(s, action);
}

// The rect resized to the sprite's current frame around its own centre.
void FitToFrame(SpriteGH& s, const Rect& r)
{
    s.rect = r;
    FitRectToFrame(&s.rect, s.CurrentFrame(), 0, 0);
}

// The shape of frame 0 of the array `frames` at its natural size, turned
// about align point n, with that point on (h, v), textured from `pixmap`. A
// null pixmap leaves no texture: a free sprite placed without its picture
// never keeps one from an earlier use.
void BuildShape(FreeRect& r, SInt16 frames, SInt8 n, SInt16 h, SInt16 v, mac::PixMapHandle pixmap)
{
    Frame* frame = GetArrayFrame(frames, 0, 0, 0);
    const Rect fr = frame ? frame->frameRect : Rect{0, 0, 0, 0};
    SetFreeRect(r, 0, 0, SInt16(fr.right - fr.left), SInt16(fr.bottom - fr.top));
    SetTextureRect(r, fr);
    SetRotationPoint(r, frame, n);
    MoveFreeRectTo(r, h, v);
    if (pixmap) {
        SetFreeRectTexture(r, pixmap);
    } else {
        r.texBase = nullptr;
        r.texRowBytes = 0;
    }
}

// The state bytes of a free sprite by their numbers (1 to 14; 9 and 10 are
// not among those set here).
UInt8& StateByte(FreeSprite& f, int n)
{
    if (n <= 8) return f.physFlags[n - 1];
    if (n == 11) return f.shown;
    return f.moreFlags[n - 12];
}

// On, with the flag kept beside the on flag.
void SwitchOn(FreeSprite& f)
{
    StateByte(f, 11) = 1;
    f.active = 1;
}

// The movers and the stored rooms know these objects by their frame ids.
static_assert(chainliftFRAME_ID == 249 && trapdoorFRAME_ID == 259 && logfloatFRAME_ID == 270);
static_assert(lightCloudFRAME_ID == 299 && flagFRAME_ID == 312 && gearsFRAME_ID == 313);
static_assert(ropeFRAME_ID == 322 && cogwheelFRAME_ID == 331 && pounderFRAME_ID == 345);

constexpr SInt32 kHalfSize = 0x8000;
constexpr SInt32 kFullSize = 0x10000;

// Pieces and stamps read here.
constexpr UInt16 kLeftLaserStamp = 3591;  // the emitter lies to the right
constexpr UInt16 kEmitterPieces[] = {140, 141, 908, 909, 911, 912};
constexpr UInt16 kRightCurrentFirst = 15420, kRightCurrentLast = 15439;
constexpr UInt16 kLeftCurrentFirst = 15676, kLeftCurrentLast = 15695;
constexpr UInt16 kFlagPieceFar = 5007;   // layer 3: the flag 23 px further left
constexpr UInt16 kFlagPieceNear = 5010;  // layer 3: 9 px further left
constexpr UInt16 kStaggeredPounderStamp = 10052;

bool IsEmitter(UInt16 piece)
{
    for (UInt16 p : kEmitterPieces)
        if (piece == p) return true;
    return false;
}

}  // namespace

void PlaceTrapDoor(Rect r, SInt32 cell)
{
    if (!FindFreeSlot(_TRAP, trapNum)) return;
    SpriteGH& door = _TRAP[UInt32(trapNum)];
    StartSlot(door, trapdoorFRAME_ID);
    // On the marker cell's right edge, 4 px below its top.
    CentreSprite(door, SInt16(r.left + 32), SInt16(r.top + 4));
    door.Activate();
    door.glow = 24;
    door.timer = UInt16(UInt32(SubRandom()) % 30 + 30);  // ticks before it falls
    door.homeIndex = cell;
    door.kind = 0;
}

void PlaceChains(SInt32 cell, Rect r)
{
    const Rect q = Shifted(cell, r);
    const SInt16 h = FrameHeight(GetArrayFrame(chainliftFRAME_ID, 0, 0, 0));
    for (int k = 0; k < 2; ++k) {
        if (!FindFreeSlot(_LIFT, liftNum)) continue;
        SpriteGH& lift = _LIFT[UInt32(liftNum)];
        StartSlot(lift, chainliftFRAME_ID);
        FitToFrame(lift, q);
        // The left lift starts high and rises, the right one low and sinks;
        // each is kept to (and drawn clipped to) its home rect.
        lift.vDirection = SInt8(k == 0 ? -1 : 1);
        CentreSprite(lift, SInt16(CentreX(q) + 18 * lift.vDirection), CentreY(q));
        lift.homeRect = lift.rect;
        mac::OffsetRect(&lift.rect, 0, k == 0 ? SInt16(-24) : SInt16(72 - h));
        lift.Activate();
        lift.timer2 = 40;
        lift.timer = 40;
        lift.velH = 0;
        lift.targetDV = SInt8(4 * lift.vDirection);
        lift.velV = -lift.targetDV;
        mac::InsetRect(&lift.homeRect, -8, 0);
        lift.homeRect.bottom = SInt16(lift.homeRect.bottom + 8);
    }
}

void PlaceGears(SInt32 cell, Rect r)
{
    const Rect q = Shifted(cell, r);
    if (!FindFreeSlot(_TRAP, trapNum)) return;
    SpriteGH& gears = _TRAP[UInt32(trapNum)];
    StartSlot(gears, gearsFRAME_ID);
    CentreSprite(gears, CentreX(q), SInt16(CentreY(q) + 28));
    // Up to the first floor above them, or to the room's top.
    const SInt16 roomTop = mainLEVEL.bounds.top;
    WalkInRoom(mainLEVEL, [&] {
        Rect& g = gears.rect;
        if (WallPixel(mainLEVEL, CentreX(g), SInt16(g.top - 1)) >= kFloorClass || g.top <= roomTop) return false;
        g.top = SInt16(g.top - 1);
        g.bottom = SInt16(g.bottom - 1);
        return true;
    });
    gears.Activate();
    gears.velH = gears.velV = 0;
    gears.flipH = 0;
    gears.stepCount = 0;
    gears.realRect = gears.rect;
    mac::InsetRect(&gears.realRect, 2, 0);
}

void PlaceLaser(SInt32 cell, UInt16 stamp)
{
    const SInt32 cells = mainLEVEL.NumPieces();
    const SInt32 step = stamp == kLeftLaserStamp ? 1 : -1;
    SInt32 emitter = cell;
    // Along the cell index, so the search runs on over the next (or
    // previous) row.
    while (emitter >= 0 && emitter < cells && !IsEmitter(mainLEVEL.GetPiece(7, emitter))) emitter += step;
    if (emitter < 0 || emitter >= cells) return;
    const UInt16 piece = mainLEVEL.GetPiece(7, emitter);

    for (UInt16 lane = 0; lane < 2; ++lane) {
        // The lowest free slot: the beams fire in the room's order.
        laserNum = -1;
        for (UInt32 i = 0; i < _LASER.Size(); ++i)
            if (!_LASER[i].on) {
                laserNum = SInt8(i);
                break;
            }
        if (laserNum < 0) return;
        SpriteGH& beam = _LASER[UInt32(laserNum)];
        beam.Reset();
        beam.homeIndex = emitter;
        beam.counter = lane;
        beam.action = -1;  // idle: the laser timing lights it
        beam.facing = SInt8(stamp == kLeftLaserStamp ? -1 : 1);
        beam.on = 1;
        beam.period = piece;
        ++laserTIMER.count;
    }
}

void PlaceLogGenerator(SInt32 cell, Rect r)
{
    if (!FindFreeSlot(_GENER, generNum)) return;
    Generator& g = _GENER[UInt32(generNum)];
    g.Reset();
    const Rect q = Shifted(cell, r);
    g.enabled = 1;
    g.pointH = CentreX(q);
    g.pointV = q.top;
    g.spawnType = logfloatFRAME_ID;
    // Toward the room's middle, unless a current under the spawn point says
    // otherwise.
    const Rect& room = mainLEVEL.bounds;
    g.facing = SInt8(g.pointH < CentreX(room) ? 1 : -1);
    const UInt16 water = mainLEVEL.GetPiece(6, mainLEVEL.GetPieceNumber(g.pointH, g.pointV));
    if (water >= kRightCurrentFirst && water <= kRightCurrentLast) g.facing = 1;
    if (water >= kLeftCurrentFirst && water <= kLeftCurrentLast) g.facing = -1;
}

void PlaceCloud(Rect r)
{
    if (!FindFreeSlot(_CLOUD, cloudNum)) return;
    SpriteGH& cloud = _CLOUD[UInt32(cloudNum)];
    StartSlot(cloud, lightCloudFRAME_ID);
    cloud.facing = SInt8((SubRandom() & 1) == 0 ? 1 : -1);
    cloud.velH = cloud.facing * (cloudNum + 3);
    cloud.wasHit = 0;
    SetCloudDelay(&cloud);

    cloud.rect = r;
    FitRectToFrame(&cloud.rect, cloud.CurrentFrame(), 0, 1);
    const SInt16 roomTop = mainLEVEL.bounds.top;
    if (cloud.rect.top > roomTop) mac::OffsetRect(&cloud.rect, 0, SInt16(roomTop - cloud.rect.top));
    // By day (5:00 to 18:14) it waits above the room, transparent; its mover
    // brings it in at night.
    const SInt8 hour = gameTIME.hour, minute = gameTIME.minute;
    if ((hour >= 5 && hour <= 17) || (hour == 18 && minute <= 14)) {
        mac::OffsetRect(&cloud.rect, 0, SInt16(-FrameHeight(GetArrayFrame(lightCloudFRAME_ID, 0, 0, 0))));
        cloud.spriteColor.alpha = 0;
    }
    cloud.Activate();
}

void PlaceSwingBlade(Rect r, SInt32 cell)
{
    if (swingBLADE.active) return;
    FreeSprite& blade = swingBLADE;
    const Rect q = Shifted(cell, r);
    BuildShape(blade.shape, swingbladeFRAME_ID, 0, SInt16(q.left + 16), SInt16(q.top - 20), specPMAP);
    blade.StartAngle(128.0f);
    StateByte(blade, 5) = 1;
    SwitchOn(blade);
    StateByte(blade, 12) = 1;
    StateByte(blade, 13) = 0;
    StateByte(blade, 6) = 0;
    blade.shape.scale = kHalfSize;
    StopLoopChannel(loopCHAN[1]);  // the swish of the blade's last swing
}

void PlaceChandelier(Rect r, SInt32 cell)
{
    if (CHAND.active) return;
    FreeSprite& chand = CHAND;
    chand.Reset();
    const Rect q = Shifted(cell, r);
    // Drawn from the villain's sheet.
    BuildShape(chand.shape, chandelierFRAME_ID, 0, SInt16(q.left + 16), SInt16(q.top - 20), morvaskPMAP);
    chand.StartAngle(93.0f);
    StateByte(chand, 5) = 1;
    chand.state[0] = 1;
    SwitchOn(chand);
    StateByte(chand, 12) = 1;
    chand.clipRect = viewRECT;  // kept, not made the active clip
    chand.shape.scale = kHalfSize;
}

void PlaceThrone(Rect r, SInt32 cell)
{
    if (CHAND.active) return;
    FreeSprite& throne = CHAND;
    const Rect q = Shifted(cell, r);
    PushFile();
    SwitchFile(&grafxFILE);
    mac::PixMapHandle picture = BossPixmap("Morvask's Throne"_p, nullptr);
    PopFile();
    // Without a free boss pixmap the throne has no picture to draw.
    BuildShape(throne.shape, mvthroneFRAME_ID, 0, SInt16(q.left + 16), SInt16(q.bottom - 4), picture);
    throne.StartAngle(90.0f);
    StateByte(throne, 5) = 1;
    throne.state[0] = 31;
    SwitchOn(throne);
    for (int n : {13, 6, 7, 2, 1}) StateByte(throne, n) = 0;
    throne.angularSpeed = 0.0f;
    throne.shape.scale = kFullSize;
    // Cut one cell below the marker cell (as unshifted).
    throne.clipRect = mainLEVEL.bounds;
    throne.clipRect.bottom = SInt16(r.bottom + 32);
    throne.SetClip(nullptr);
}

void PlaceCatapult(Rect r, SInt32 cell)
{
    if (CATAPULT.active) return;
    FreeSprite& arm = CATAPULT;
    const Rect q = Shifted(cell, r);
    BuildShape(arm.shape, catapultFRAME_ID, 0, SInt16(q.left + 16), SInt16(q.top + 12), specPMAP);
    SwitchOn(arm);
    StateByte(arm, 7) = 0;
    arm.shape.scale = kHalfSize;
    RotateFreeRect(arm.shape, 334.0f);

    // The bowl on the turned arm's end.
    FreeSprite& bowl = cataBOWL;
    const Point end = arm.shape.alignPt[1];
    BuildShape(bowl.shape, catabowlFRAME_ID, 1, end.h, end.v, specPMAP);
    bowl.shape.scale = kHalfSize;
    RotateFreeRect(bowl.shape, arm.shape.angle);
}

void PlaceCogwheel(Rect r, SInt32 cell)
{
    const Rect q = Shifted(cell, r);
    if (!FindFreeSlot(_EXTRA, extraNum)) return;
    SpriteGH& wheel = _EXTRA[UInt32(extraNum)];
    StartSlot(wheel, cogwheelFRAME_ID);
    CentreSprite(wheel, CentreX(q), CentreY(q));
    wheel.animDir = 0;  // still until the hero turns it
    wheel.Activate();
}

void PlaceFlag(Rect r, SInt32 cell)
{
    if (!FindFreeSlot(_TRAP, trapNum)) return;
    SpriteGH& flag = _TRAP[UInt32(trapNum)];
    StartSlot(flag, flagFRAME_ID);
    // Neighbouring flags wave out of step (by the extras' index, not the
    // traps').
    if (extraNum % 2 != 0) flag.frameIndex = 5;
    CentreSprite(flag, CentreX(r), SInt16(CentreY(r) + 1));
    const UInt16 pole = mainLEVEL.GetPiece(3, cell);
    if (pole == kFlagPieceFar) OffsetSprite_GH(flag, -23, 0);
    if (pole == kFlagPieceNear) OffsetSprite_GH(flag, -9, 0);
    flag.Activate();
}

void PlaceSwingRope(Rect r, SInt32 cell, UInt16 stamp)
{
    const Rect q = Shifted(cell, r);
    if (!FindFreeSlot(_ROPE, ropeNum)) return;
    FreeSprite& rope = _ROPE[UInt32(ropeNum)];
    BuildShape(rope.shape, ropeFRAME_ID, 0, SInt16(q.left + 16), SInt16(q.top + 8), specPMAP);
    rope.state[0] = ropeFRAME_ID;
    rope.shape.scale = kHalfSize;
    // Which way it starts swinging, and from how far out.
    SInt8 swing = 1;
    float angle = 135.0f;
    switch (stamp) {
    case 3330: angle = 145.0f; break;
    case 3329: swing = -1, angle = 45.0f; break;
    case 3331: swing = -1, angle = 35.0f; break;
    default: break;
    }
    StateByte(rope, 5) = UInt8(swing);
    rope.StartAngle(angle);
    rope.motion[0] = CentreX(q);
    rope.motion[1] = CentreY(q);
    SwitchOn(rope);
}

void PlacePounder(SInt32 cell, Rect r, UInt16 stamp)
{
    static const SInt16 kLeadSteps[4] = {12, 11, 10, 7};
    const SInt16 lead = kLeadSteps[ActivatorSkill()];
    if (!FindFreeSlot(_TRAP, trapNum)) return;
    SpriteGH& pounder = _TRAP[UInt32(trapNum)];
    const Rect q = Shifted(cell, r);
    StartSlot(pounder, pounderFRAME_ID);
    pounder.Activate();
    pounder.homeRect = q;
    pounder.homeRect.top = SInt16(q.top - 64);
    pounder.homeRect.bottom = SInt16(q.bottom + 96);
    pounder.vDirection = 1;
    pounder.pixMap = specPMAP;
    CentreSprite(pounder, CentreX(q), SInt16(CentreY(pounder.homeRect) - 56));
    // The second kind starts that many ticks ahead of the first.
    MovePounder(stamp == kStaggeredPounderStamp ? lead : 0);
}
