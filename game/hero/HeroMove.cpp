// The hero's motion for one logic tick: sideways in slices of at most 8
// pixels with the ledge, stair-edge and grab checks between them, the walls
// replayed over the path, then down or up against floors, haystacks, water
// and trees, the room's sides, and a bar caught in a jump.
#include <algorithm>
#include <initializer_list>

#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Swings.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/SwitchActions.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "platform/QuickDraw.h"

namespace {

constexpr SInt16 kSlice = 8;          // the largest single move
constexpr SInt16 kHeadBumpClass = 4;  // a low ceiling that hurts a jumping head
constexpr SInt16 kHardFall = 35;
constexpr SInt16 kBonesDepth = 416;  // the bottom the sunk bones settle to

// The next slice of a move of n pixels: 8 toward n while |n| > 8, else n.
SInt16 NextSlice(SInt16 n)
{
    if (n >= kSlice + 1) return kSlice;
    if (n <= -kSlice - 1) return -kSlice;
    return n;
}

// The piece of a layer in the cell holding (x, y); 65535 outside the room.
UInt16 PieceAt(SInt16 layer, SInt16 x, SInt16 y)
{
    const Rect& b = mainLEVEL.bounds;
    if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return 0xFFFF;
    if (UInt32(layer) >= mainLEVEL.piece.Size()) return 0;
    return mainLEVEL.GetPiece(char(layer), mainLEVEL.GetPieceNumber(x, y));
}

// The stamps' mask (layer 8) at a point; 0 in a room without that layer.
UInt8 StampMask(SInt16 x, SInt16 y)
{
    return UInt32(8) < mainLEVEL.piece.Size() ? mainLEVEL.GetMaskPixel8(x, y, 8, 0) : 0;
}

// A jumping head under a low ceiling: down out of it and the knock; with a
// helmet he stands again after it. True when it happened (the vertical
// motion of the tick is dropped).
bool HeadBump()
{
    if (HERO.action != jumpFRAME_ID && HERO.action != runjumpFRAME_ID) return false;
    auto touches = [] {
        const Rect& r = HERO.rect;
        const SInt16 cx = CentreX(r);
        for (SInt16 y : {r.top, SInt16(r.top + 8)})
            for (SInt16 x : {SInt16(cx - 4), SInt16(cx + 4)})
                if (WallPixel(mainLEVEL, x, y) == kHeadBumpClass) return true;
        return false;
    };
    if (!touches()) return false;
    WalkHero(0, 1, HERO.rect, touches);
    HeroHitHead(1, -15);
    // The helmet takes the knock: its icon glows, and he stands again.
    if (heroFILE.armor[0]) {
        StatusArmor(0, 1, 1);
        HERO.nextAction = standFRAME_ID;
    }
    return true;
}

// The rect at `width`, the edge behind the facing kept (the left one when
// facing right).
void SetWidthByFacing(SInt16 width)
{
    Rect& r = HERO.rect;
    if (HERO.facing > 0)
        r.right = SInt16(r.left + width);
    else
        r.left = SInt16(r.right - width);
}

// A ducked, crawling or weapon-handling hero does not slide off the edge
// of a ledge or of the lift he stands on.
void KeepOnLedge()
{
    const SInt16 a = HERO.action;
    const bool armed =
        (IsAction(a, {sidestepFRAME_ID, swingmstarFRAME_ID, turnbackFRAME_ID}) || heroFILE.info.attackFlag) &&
        HERO.HasWeapon(0);
    if (!armed && a != crawlFRAME_ID && a != duckFRAME_ID) return;

    const SInt16 width = SInt16(HERO.rect.right - HERO.rect.left);
    const bool narrowed = a == swingmstarFRAME_ID;
    if (narrowed) SetWidthByFacing(24);

    const auto* lift = static_cast<const SpriteGH*>(HERO.platform);
    if (lift && lift->solid) {
        if (!CheckLifts(SInt16(HERO.rect.left + 4), HERO.rect.bottom)) {
            HeroStopWall(-1, 1);
            WalkHero(1, 0, HERO.rect, [] { return !CheckLifts(SInt16(HERO.rect.left + 4), HERO.rect.bottom); });
        }
        if (!CheckLifts(SInt16(HERO.rect.right - 5), HERO.rect.bottom)) {
            HeroStopWall(-1, 1);
            WalkHero(-1, 0, HERO.rect, [] { return !CheckLifts(SInt16(HERO.rect.right - 5), HERO.rect.bottom); });
        }
    } else if (!lift) {
        const Rect& real = HERO.realRect;
        const SInt16 rcx = CentreX(real);
        const bool standing =
            FloorPixel_Hero(SInt16(rcx - 4), real.bottom) != 0 || FloorPixel_Hero(SInt16(rcx + 4), real.bottom) != 0;
        if (standing && CheckBelts(SInt16(rcx - 4), SInt16(real.bottom + 4)) == 0 &&
            CheckBelts(SInt16(rcx + 4), SInt16(real.bottom + 4)) == 0) {
            // Off the edge under the foot n pixels in, or the solid foot
            // sunk into a step.
            auto overLeftEdge = [](SInt16 n) {
                const Rect& r = HERO.rect;
                const Rect& s = HERO.realRect;
                return FloorPixel_Hero(SInt16(r.left + n), r.bottom) < kFloorClass ||
                       FloorPixel_Hero(SInt16(s.left + n), SInt16(s.bottom - 4)) >= kFloorClass;
            };
            auto overRightEdge = [](SInt16 n) {
                const Rect& r = HERO.rect;
                const Rect& s = HERO.realRect;
                return FloorPixel_Hero(SInt16(r.right - n), r.bottom) < kFloorClass ||
                       FloorPixel_Hero(SInt16(s.right - n), SInt16(s.bottom - 4)) >= kFloorClass;
            };
            // The solid area moves with him.
            auto walk = [&](SInt16 step, auto more) {
                const Rect home = HERO.rect, homeReal = HERO.realRect;
                const bool ended = WalkInRoom(mainLEVEL, [&] {
                    if (!more()) return false;
                    OffsetSprite(HERO, step, 0);
                    mac::OffsetRect(&HERO.realRect, step, 0);
                    return RectsOverlap(HERO.rect, mainLEVEL.bounds);
                });
                if (!ended || !RectsOverlap(HERO.rect, mainLEVEL.bounds)) {
                    OffsetSprite(HERO, SInt16(home.left - HERO.rect.left), 0);
                    HERO.realRect = homeReal;
                }
            };
            const bool crawling = HERO.action == crawlFRAME_ID;
            if (overLeftEdge(4)) {
                if (!(crawling && HERO.facing != -1)) HeroStopWall(-1, 1);
                walk(1, [&] { return overLeftEdge(5); });
            }
            if (overRightEdge(5)) {
                if (!(crawling && HERO.facing != 1)) HeroStopWall(-1, 1);
                walk(-1, [&] { return overRightEdge(6); });
            }
        }
    }

    if (narrowed) SetWidthByFacing(width);
}

// A standing or running hero is held back from the top edge of stairs
// going down, marked on the stairs' mask or on the stamps'.
void KeepOffStairEdges()
{
    if (!IsAction(HERO.action, {runFRAME_ID, standFRAME_ID, weaprunFRAME_ID, weapstandFRAME_ID})) return;
    const SInt8 f = HERO.facing;
    auto stair = [](SInt16 x, SInt16 y, SInt16 cls, bool onStairMask) {
        return (onStairMask ? StairPixel(x, y) : WallPixel(mainLEVEL, x, y)) == cls;
    };
    struct Edge {
        SInt8 facing;
        SInt16 step;
        bool fromLeft;  // the probe column from the left edge (else the right)
        SInt16 probeIn;
        SInt16 markIn, markDown, stampDown;
        bool stairMask;
        SInt16 cls;
    };
    const Edge edges[] = {
        {-1, 1, true, 6, 6, 10, 8, true, kStairTopClass},
        {1, -1, false, -7, -7, 10, 8, true, kStairClass},
        {-1, 1, true, -1, 2, -4, -4, false, kStairTopClass},
        {1, -1, false, 0, -3, -4, -4, false, kStairClass},
    };
    for (const Edge& e : edges) {
        if (f != e.facing) continue;
        auto x = [&e](SInt16 in) { return SInt16((e.fromLeft ? HERO.rect.left : HERO.rect.right) + in); };
        const SInt16 bottom = HERO.rect.bottom;
        const bool held = WallPixel(mainLEVEL, x(e.probeIn), bottom) == 0 &&
                          (stair(x(e.markIn), SInt16(bottom + e.markDown), e.cls, e.stairMask) ||
                           StampMask(x(e.markIn), SInt16(bottom + e.stampDown)) == e.cls);
        if (!held) continue;
        HeroStopWall(-1, 0);
        WalkHero(e.step, 0, HERO.rect, [&] { return WallPixel(mainLEVEL, x(e.probeIn), HERO.rect.bottom) == 0; });
    }
}

// The hand's grab area for ropes and the chandelier: 20 pixels square in
// front of the hand; from a low landing lower, deeper and reaching further.
// False (the area unchanged) when he is not jumping.
bool SetGrabArea()
{
    const SInt16 a = HERO.action;
    const bool low = a == landFRAME_ID && HERO.actionFlags[kActLowJump];
    if (a != jumpFRAME_ID && a != runjumpFRAME_ID && !low) return false;
    const Point hand = GetAlignPoint(&HERO, 2);
    const SInt16 x = SInt16(hand.h + 4 * HERO.facing);
    Rect g{SInt16(hand.v - 10), SInt16(x - 10), SInt16(hand.v + 10), SInt16(x + 10)};
    if (low) {
        mac::OffsetRect(&g, 0, 8);
        g.bottom = SInt16(g.bottom + 12);
        if (HERO.facing > 0)
            g.right = SInt16(g.right + 8);
        else
            g.left = SInt16(g.left - 8);
    }
    HERO.probeRect = g;
    return true;
}

constexpr UInt8 kChandelierRope = 100;   // ropeIndex while he swings on the chandelier
constexpr UInt8 kChandelierHanging = 0;  // CHAND's state (moreFlags[1]) before it falls

// Whether the 8 x 8 square about a swing's grab point (its turned point 1)
// meets the hand's grab area.
bool InReach(const FreeSprite& swing)
{
    const Point p = swing.shape.alignPt[1];
    return RectsOverlap(Rect{SInt16(p.v - 4), SInt16(p.h - 4), SInt16(p.v + 4), SInt16(p.h + 4)}, HERO.probeRect);
}

// He swings on what he caught, pinned to it, his motion stopped.
void TakeSwing(FreeSprite& swing, UInt8 index)
{
    SetHeroAction(swingFRAME_ID, 0, 0, 0);
    HERO.holdSprite = &swing;
    HERO.ropeIndex = index;
    HERO.velH = HERO.velV = 0;
}

// A jumping hero's hand catches a swinging rope (not the one he just let
// go of), working the switch beside its anchor, or else the hanging
// chandelier, which he sets swinging his way. Nothing in the tick he jumped
// off a swing. True when he caught one.
bool CatchSwing()
{
    if (!SetGrabArea() || HERO.actionFlags[kActSwingJumpTick]) return false;
    const SInt32 top = SInt32(_ROPE.Size()) - 1;
    for (SInt32 slot = top < 1 ? top : 1; slot >= 0; --slot) {
        FreeSprite& rope = _ROPE[UInt32(slot)];
        if (!rope.active || SInt8(HERO.ropeIndex) == slot || !InReach(rope)) continue;
        PlaySound_GH3(&oughSND, heroCHAN, &HERO.drawRect, 255, 60, 0, 0);
        TakeSwing(rope, UInt8(slot));
        AlignHeroToSwing(&rope);
        const SInt16 x = SInt16(rope.motion[0]), y = SInt16(rope.motion[1]);
        if (!DoSwitchPiece(UInt16(mainLEVEL.GetPieceNumber(SInt16(x - 12), y)), 0))
            DoSwitchPiece(UInt16(mainLEVEL.GetPieceNumber(SInt16(x + 12), y)), 0);
        return true;
    }
    if (!CHAND.active || CHAND.state[0] != 1 || CHAND.moreFlags[1] != kChandelierHanging || !InReach(CHAND))
        return false;
    PlaySound_GH3(&oughSND, heroCHAN, &HERO.drawRect, 255, 60, 0, 0);
    PlaySound_GH3(&chandelierSND[0], NextChan(), &HERO.drawRect, 255, 60, 0, 0);
    CHAND.angularSpeed = float((HERO.action == runjumpFRAME_ID ? -7 : -4) * HERO.facing);
    TakeSwing(CHAND, kChandelierRope);
    CHAND.physFlags[kSwingDirection] = UInt8(HERO.facing);
    AlignHeroToSwing(&CHAND);
    return true;
}

// A jump or fall into the catapult's bowl, coming down onto its seat, seats
// him there: his input locked, the bowl shown and the arm loaded.
bool SitInCatapult()
{
    if (!CATAPULT.active || !IsAction(HERO.action, {jumpFRAME_ID, runjumpFRAME_ID, fallFRAME_ID, landFRAME_ID}))
        return false;
    const Point bowl = CATAPULT.shape.alignPt[1];
    const Rect seat{SInt16(bowl.v - 4), SInt16(bowl.h - 2), SInt16(bowl.v + 4), SInt16(bowl.h + 2)};
    if (!RectsOverlap(seat, HERO.rect) || HERO.rect.bottom >= seat.bottom + 8 ||
        CentreY(HERO.rect) <= CentreY(HERO.oldRect))
        return false;
    HERO.actionCode = kCodeCatapult;
    inputsLOCK = 1;
    HeroLand(6);
    CentreHeroAt(HERO, SInt16(bowl.h - 2), SInt16(bowl.v - 16));
    CATAPULT.physFlags[kCatapultState] = kCatapultLoaded;
    CATAPULT.physFlags[kCatapultWobble] = 6;
    cataBOWL.active = 1;
    AlignCatapultBowl();
    return true;
}

// Replays a horizontal move of n pixels over the walls: back to where it
// began, then forward in slices with the wall probes of `direction` after
// each (one probe even for n = 0). True when a wall stopped him.
bool ReplayOverWalls(SInt16 n, SInt8 direction)
{
    OffsetSprite_GH(HERO, SInt16(-n), 0);
    do {
        const SInt16 step = NextSlice(n);
        OffsetSprite_GH(HERO, step, 0);
        n = SInt16(n - step);
        if (HeroCheckWalls(direction)) return true;
    } while (n != 0);
    return false;
}

// Falling into a haystack: clipped to it so that he sinks into the hay.
void CheckHaystack()
{
    const SInt16 a = HERO.action;
    const bool falling =
        IsAction(a, {fallFRAME_ID, fallforwFRAME_ID, fallbackFRAME_ID, flyingFRAME_ID, landFRAME_ID}) ||
        (a == jumpFRAME_ID && HERO.velV > 4);
    if (!falling || HERO.conditionFlags[kCondInHay] || HERO.rect.bottom >= mainLEVEL.bounds.bottom) return;
    const SInt16 cx = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 16);
    const UInt16 p4 = PieceAt(4, cx, y), p3 = PieceAt(3, cx, y);
    const bool hay4 = IsAction(SInt16(p4), {3469, 3470, 3725, 3726});
    const bool hay3 = IsAction(SInt16(p3), {3473, 3474, 3729, 3730});
    if (!hay4 && !hay3) return;
    const SInt16 p = SInt16(hay4 ? p4 : p3);
    const Rect cell = mainLEVEL.GetPieceRect(mainLEVEL.GetPieceNumber(cx, y));
    Rect c = cell;
    if (IsAction(p, {3469, 3725, 3473, 3729}))
        c.right = SInt16(c.right + 32);
    else
        c.left = SInt16(c.left - 32);
    c.top = SInt16(c.top - 64);
    mac::InsetRect(&c, -4, 0);
    if (IsAction(p, {3725, 3726, 3729, 3730})) c.bottom = SInt16(c.bottom - 32);
    if (a == flyingFRAME_ID) {
        HERO.velH = std::clamp<SInt32>(HERO.velH, -8, 8);
        HERO.velV = std::clamp<SInt32>(HERO.velV, -8, 8);
        SetHeroAction(fallforwFRAME_ID, 2, 0, -1);
    }
    mac::InsetRect(&c, -16, 0);
    if (HERO.rect.left < c.left || HERO.rect.right > c.right) return;
    DoSplash(hayFRAME_ID, cx, SInt16(CentreY(cell) + 12), 0, 0, 1, 0x10000);
    HERO.conditionFlags[kCondInHay] = 1;
    HERO.hitTimer = -1;
    HERO.conditionFlags[kCondDizzyStars] = 0;
    HERO.actionFlags[kActStunned] = 0;
    HERO.stepCount = 0;
    HERO.SetClip(&c);
}

// Sinking in water or swamp: under the surface, a splash, and he drowns
// (in training he lives on).
void CheckWater()
{
    if (HERO.conditionFlags[kCondDrowned]) return;
    const Rect& b = mainLEVEL.bounds;
    const SInt16 cx = CentreX(HERO.rect), bottom = HERO.rect.bottom;
    if (bottom >= b.bottom || bottom < b.top || cx < b.left || cx >= b.right) return;
    const SInt16 c = WallPixel(mainLEVEL, cx, bottom);
    if (c != kWaterClass && c != kSwampWaterClass) return;
    const SInt16 a = HERO.action;
    if (!HERO.on || a == climbFRAME_ID || a == endclimbFRAME_ID) return;

    Rect clip = b;
    clip.bottom = SInt16(mainLEVEL.GetPieceRect(mainLEVEL.GetPieceNumber(cx, bottom)).top + 4);
    HERO.SetClip(&clip);
    DoSplash(splashFRAME_ID, cx, clip.bottom, c == kSwampWaterClass ? 1 : 0, a == bonesFRAME_ID ? 5 : 0, 1, 0x10000);
    if (!HERO.conditionFlags[kCondFlyingMachine]) {
        if (!IsAction(a, {fallFRAME_ID, fallforwFRAME_ID, fallbackFRAME_ID, bonesFRAME_ID, chopfallFRAME_ID}))
            HeroFall(0, 0);
    } else {
        StopLoopChannel(heroLoopCHAN);
        HeroFall_Chopper();
        HERO.velH /= 3;
        if (HERO.parts.Size() > 2) HERO.parts[2].on = 0;
        CHOP.engineOn = 0;
    }
    if (HERO.action == bonesFRAME_ID) {
        // The bones settle with their centre half their height above the
        // depth line, and go on sinking.
        const Rect& r = HERO.rect;
        const SInt16 h = SInt16(r.bottom - r.top);
        const SInt16 cy = SInt16(kBonesDepth - h / 2);
        OffsetSprite(HERO, SInt16(cx - CentreX(r)), SInt16(cy - CentreY(r)));
        HERO.velV = 1;
    }
    HERO.alive = 0;
    HERO.ropeIndex = UInt8(-1);
    HERO.conditionFlags[kCondDrowned] = 1;
    HeroDeath();
    if (helpSYST.active) HERO.alive = 1;
}

// A jump that reaches a bar hangs from it, the legs dangling.
void CatchBar()
{
    if ((HERO.action != jumpFRAME_ID && HERO.action != runjumpFRAME_ID) || HERO.actionFlags[kActLowJump]) return;
    const SInt16 cx = CentreX(HERO.rect);
    const SInt16 y = SInt16(HERO.rect.bottom - (HERO.prevAction == ropeclimbFRAME_ID ? 56 : 40));
    const UInt16 p = PieceAt(4, cx, y);
    if (!((p >= 2068 && p <= 2073) || (p >= 2580 && p <= 2582) || p == 281)) return;
    PlaySound_GH3(&oughSND, heroCHAN, &HERO.drawRect, 255, 60, 0, 0);
    SetHeroAction(hangbarFRAME_ID, 0, 0, 0);
    const Rect cell = mainLEVEL.GetPieceRect(mainLEVEL.GetPieceNumber(cx, y));
    const SInt16 h = SInt16(HERO.rect.bottom - HERO.rect.top);
    const SInt16 top = SInt16(CentreY(cell) + 24 - h / 2);
    OffsetSprite(HERO, 0, SInt16(top - HERO.rect.top));
    HERO.animDir = 1;
    HERO.flipH = 0;
    HERO.velV = HERO.velH = 0;
    if (HERO.parts.Size() >= 4) {
        SpritePart* legs = StartPartAction(HERO, 3, legshangFRAME_ID, 0);
        legs->on = 1;
        AlignPart(legs, 3, &HERO, 3);
    }
    AdjustHeroToBar();
}

// Pushes the rect back inside `bounds` with his parts; the move deltas are
// recomputed from the centre's move since the tick began.
void ContainHero(const Rect& bounds)
{
    Rect r = HERO.rect;
    ContainRect(&r, &bounds);
    OffsetSprite(HERO, SInt16(r.left - HERO.rect.left), SInt16(r.top - HERO.rect.top));
    CalculateMoveDelta(HERO);
}

bool Overlaps(const Rect& a, const Rect& b)
{
    Rect common;
    return mac::SectRect(&a, &b, &common);
}

}  // namespace

void MoveHero()
{
    SInt16 h = SInt16(HERO.velH);
    SInt16 v = SInt16(HERO.velV);
    if (HERO.conditionFlags[kCondFlyingMachine]) v = SInt16(v + CHOP.drift);

    // A stone hero is moved as a stone body by the creatures' stone mover;
    // none of his own motion applies.
    if (stoneTABLE && HERO.lookup == stoneTABLE) {
        if (HERO.on) MoveEnemy_Stoned(&HERO, 0x10000);
        return;
    }

    // Sideways, slice by slice; one pass even when standing still.
    if (!levelEXTRA.heroCarried) {
        do {
            if (HeadBump()) v = 0;
            const SInt16 step = NextSlice(h);
            OffsetSprite_GH(HERO, step, 0);
            h = SInt16(h - step);
            KeepOnLedge();
            KeepOffStairEdges();
            if (CatchSwing()) h = v = 0;
        } while (h != 0);
    }

    // The walls over the path just taken (and, falling or riding a lift,
    // over where he stands).
    UInt8 wall = 0;
    if (HERO.action != enterdoorFRAME_ID && HERO.action != ropeclimbFRAME_ID && HERO.action != ropegrabFRAME_ID &&
        !levelEXTRA.heroCarried) {
        const bool onLift = HERO.action == fallFRAME_ID || HERO.platform != nullptr;
        const SInt16 left = SInt16(HERO.rect.left - HERO.oldRect.left + SInt16(HERO.velH));
        if ((left < 0 || onLift) && ReplayOverWalls(left, -1)) {
            h = 0;
            wall = 1;
        }
        const SInt16 right = SInt16(HERO.rect.right - HERO.oldRect.right + SInt16(HERO.velH));
        if ((right > 0 || onLift) && ReplayOverWalls(right, 1)) {
            h = 0;
            wall = 1;
        }
    }

    bool vertical = true, chopperPass = false;
    if (HERO.on) {
        // Knocked back off a wall or a ceiling: falling again.
        const SInt16 a = HERO.action;
        if (a == hitwallFRAME_ID || (a == hitheadFRAME_ID && HERO.frameIndex > 0)) {
            if (HERO.timer == 0 && (a == hitheadFRAME_ID || HERO.frameIndex == 0) && HERO.velV < 48)
                HERO.velV += 8;
            else if (HERO.timer != 0)
                --HERO.timer;
            if (a == hitwallFRAME_ID && HeroCheckFloors(1, 6, 0, 0)) {
                HeroAdjustFloors(6);
                HERO.timer = 0;
            }
            if (HERO.rect.bottom - HERO.fallTop > kHardFall) HeroFall(1, 0);
        }
        // The flying machine's collisions are tested every tick.
        chopperPass = HERO.conditionFlags[kCondFlyingMachine] && v == 0;
        if (CheckLanding(wall) || HERO.action == ropeclimbFRAME_ID) vertical = false;
    }

    while (vertical && (v != 0 || chopperPass)) {
        const SInt16 step = NextSlice(v);
        OffsetSprite_GH(HERO, 0, step);
        v = SInt16(v - step);

        if (HERO.conditionFlags[kCondFlyingMachine] && !CHOP.broken && HERO.parts.Size() > 2) {
            auto hits = [](SInt16 y) {
                const Rect& body = HERO.parts[2].rect;
                for (SInt16 x : {body.left, CentreX(body), body.right}) {
                    const SInt16 c = WallPixel(mainLEVEL, x, y);
                    if (c == kFloorClass || c == 255 || c == 3) return true;
                }
                return false;
            };
            if (hits(HERO.parts[2].rect.top)) {
                HERO.velV = 8;
                HeroBreakChopper();
            }
            if (hits(HERO.parts[2].rect.bottom)) {
                HERO.velV = -8;
                HeroBreakChopper();
            }
            CheckChopperHazard();
        }
        // The falling machine crashes on the ground.
        if (HERO.action == chopfallFRAME_ID && !HERO.conditionFlags[kCondDrowned] &&
            WallPixel(mainLEVEL, CentreX(HERO.rect), HERO.rect.bottom) >= kFloorClass) {
            CrashChopper(CentreX(HERO.rect), CentreY(HERO.rect));
            v = 0;
        }
        if (chopperPass) break;
        if (!levelEXTRA.heroCarried && CheckLanding(wall)) break;

        CheckHaystack();
        if (SitInCatapult()) {
            v = 0;
            break;
        }
        CheckWater();
        if (HERO.alive && TreesPixel(CentreX(HERO.rect), HERO.rect.bottom)) {
            // The machine's wreck drifts on at a quarter of his speed.
            const SInt32 dh = HERO.velH;
            HeroKill(0);
            freeCHOP.physFlags[kWreckSpeedH] = UInt8(SInt8(dh / 4));
        }
    }

    // The room's sides stop him unless an exit or a warp lies there.
    const Rect& room = mainLEVEL.bounds;
    if (HERO.action != slideFRAME_ID && !Overlaps(HERO.rect, warpRectLEFT) && !Overlaps(HERO.rect, warpRectRIGHT) &&
        (HERO.rect.left + 1 < room.left || HERO.rect.right - 2 > room.right) && !HeroCheckExitPiece()) {
        HeroStopWall(HERO.facing < 0 ? room.left : HERO.facing > 0 ? room.right : SInt16(-1), 1);
        if (!HERO.conditionFlags[kCondDrowned]) ContainHero(room);
        if (HERO.action == standFRAME_ID || HERO.action == weapstandFRAME_ID)
            HeroStand();
        else if (HERO.action == duckFRAME_ID && HERO.frameIndex == 2)
            HeroDuck();
    }
    // The flying machine stays under the room's top.
    if (HERO.conditionFlags[kCondFlyingMachine] && HERO.rect.top < room.top) {
        ContainHero(room);
        HERO.vMoving = 0;
        HERO.velV = 0;
    }

    AdjustHero();
    SetHeroReal();
    CheckSideExit();
    CatchBar();
}
