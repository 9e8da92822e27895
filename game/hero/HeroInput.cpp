// The direction and jump controls: walking, running, crawling and turning,
// the bar, the morning star's sidestep, rope moves, the flying machine's
// thrust, reversing on stairs, and the start of every kind of jump. The
// walking and jumping routines serve the prince too and act on the Hero
// they are given.
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/LooseWeapons.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameScreen.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

constexpr SInt16 kTombstoneLift = 276;

// The rect refitted to the current frame, its centre kept on both axes.
void FitToFrameCentred(Hero& hero)
{
    if (const Frame* f = hero.CurrentFrame()) FitRectToFrame(&hero.rect, f, 0, 0);
}

// Letting go of a bar: the late jump frame, falling straight down.
void DropFromBar(Hero& hero)
{
    SetHeroAction(hero, jumpFRAME_ID, 5, 0, -1);
    hero.timer = 0;
    hero.velH = 0;
    hero.velV = 4;
    hero.flipH = hero.facing == -1 ? 1 : 0;
    OffsetSprite_GH(hero, 0, 12);
    hero.oldRect = hero.rect;
}

bool RunningOrStanding(SInt16 a)
{
    return a == standFRAME_ID || a == runFRAME_ID || a == weapstandFRAME_ID || a == weaprunFRAME_ID;
}

void CrouchedMove(Hero& hero, SInt8 d)
{
    if (hero.facing == -d) {
        SetHeroAction(hero, dturnforwFRAME_ID, 0, 0, -1);
        hero.animDir = 1;
        hero.velH = 0;
        return;
    }
    // From the duck the crawl grows away from the edge behind the hero.
    if (hero.action == duckFRAME_ID) SetHeroAction(hero, crawlFRAME_ID, 1, d, -1);
    hero.velH = (d > 0 ? hero.velH > 0 : hero.velH < 0) ? 4 * d : 2 * d;
    hero.flipH = d < 0 ? 1 : 0;
    hero.facing = d;
}

void BarMove(Hero& hero, SInt8 d)
{
    // The body swings to and fro through the three frames.
    const SInt8 before = hero.frameIndex;
    if (hero.animDir == -1 && hero.frameIndex > 0) {
        if (--hero.frameIndex == 0) hero.animDir = 1;
    } else if (hero.animDir == 1 && hero.frameIndex < 2) {
        if (++hero.frameIndex == 2) hero.animDir = -1;
    }
    if (hero.frameIndex != before) FitToFrameCentred(hero);

    hero.hMoving = 1;
    hero.facing = d;
    OffsetSprite_GH(hero, SInt16(6 * d), 0);
    AdjustHeroToBar();
    if (!hero.hMoving || hero.parts.Size() < 4) return;
    AlignPart(StartPartAction(hero, 3, legshangFRAME_ID, hero.frameIndex), 3, &hero, 3);
    hero.stepCount = 0;
}

void MorningStarMove(Hero& hero, SInt8 d)
{
    if (hero.action == kStandWithMaceAction) {
        SetHeroAction(hero, turnbackFRAME_ID, 0, hero.facing, -1);
        hero.animDir = 1;
        hero.nextAction = sidestepFRAME_ID;
    }
    if (hero.action == sidestepFRAME_ID || hero.action == swingmstarFRAME_ID) {
        hero.lastFacing = d;
        hero.hMoving = 1;
        if (hero.velH == 0) heroFILE.info.attackFlag = 0;
        if (!heroFILE.info.attackFlag) hero.velH = 3 * hero.lastFacing;
    }
}

// The first chain lift (from slot 15 down) within reach of the rope hand on
// side d; liftNum is left on it.
SpriteGH* ChainLiftBeside(const Hero& hero, SInt8 d)
{
    const SInt16 x = hero.ropeSegment;
    const Rect& r = hero.rect;
    const SInt16 pts[4][2] = {
        {SInt16(x + 32 * d), SInt16(r.top + 12)},
        {SInt16(x + 32 * d), SInt16(r.bottom - 12)},
        {SInt16(x + 38 * d), SInt16(r.top + 12)},
        {SInt16(x + 38 * d), SInt16(r.bottom - 12)},
    };
    for (liftNum = 15; liftNum >= 0; --liftNum) {
        if (UInt32(liftNum) >= _LIFT.Size()) continue;
        SpriteGH& lift = _LIFT[UInt32(liftNum)];
        if (!lift.on || lift.action != chainliftFRAME_ID) continue;
        for (const auto& p : pts)
            if (mac::PtInRect(Point{p[1], p[0]}, &lift.realRect)) return &lift;
    }
    return nullptr;
}

void RopeMove(Hero& hero, SInt8 d)
{
    if (hero.facing != d) {
        HeroRopeDefault();
        SpriteGH* lift = ChainLiftBeside(hero, d);
        hero.fallTop = SInt16(CentreY(hero.rect) + 26);
        if (lift || (RopeCheckSwap(SInt16(32 * d)) && RopeCheckSide(SInt16(28 * d)) && RopeCheckSide(SInt16(24 * d)))) {
            // Over to the next hold.
            if (!lift) FindRopeLoc(d);
            const SInt16 reach = hero.frameIndex == 0 || hero.frameIndex == 3 ? 14 : 12;
            OffsetSprite_GH(hero, SInt16(reach * d), 0);
            SetHeroAction(hero, ropegrabFRAME_ID, 0, 0, 0);
            OffsetSprite_GH(hero, 0, 6);
            hero.facing = d;
            hero.flipH = d < 0 ? 1 : 0;
            hero.platform = lift;
            hero.actionCode = lift ? kCodeChainLift : 0;
            if (lift) hero.ropeSegment = CentreX(lift->realRect);
        } else {
            // Nothing to hold: he jumps off.
            SetHeroAction(hero, jumpFRAME_ID, 4, 0, 1);
            hero.facing = d;
            hero.flipH = d < 0 ? 1 : 0;
            hero.stepCount = 1;
            hero.velH = 9 * d;
            hero.velV = -5;
            OffsetSprite_GH(hero, SInt16(8 * d), 0);
            hero.fallTop = SInt16(hero.fallTop + 8);
            hero.oldRect = hero.rect;
            hero.ropeHandover = hero.ropeSegment;
            AdjustRopeJump();
        }
        hero.actionFlags[kActRopeMoveLatch] = 1;
    } else if (RopeCheckSide(SInt16(8 * d))) {
        // Round to the other side of the same rope.
        const SInt16 step = hero.frameIndex == 0 || hero.frameIndex == 3 ? 2 : 4;
        OffsetSprite(hero, SInt16(step * d), 0);
        SetHeroAction(hero, ropeturnFRAME_ID, 0, 0, 0);
        hero.actionFlags[kActRopeMoveLatch] = 1;
    }
}

void ChopperMove(Hero& hero, SInt8 d)
{
    const UInt16 pointsAway = d > 0 ? 1 : 0;
    bool turned = false;
    if (hero.action == chopflyFRAME_ID && hero.flipH == pointsAway) {
        const bool throwing = hero.parts.Size() > 0 &&
                              (hero.parts[0].action == throwrockFRAME_ID || hero.parts[0].action == throwemptyFRAME_ID);
        if (!throwing) {
            SetHeroAction(hero, chopturnFRAME_ID, 0, 0, -1);
            hero.animDir = 1;
            if (hero.parts.Size() > 2) {
                SpritePart& rotor = hero.parts[2];
                rotor.rect.left = SInt16(CentreX(hero.rect) - hero.facing - 14);
                rotor.rect.top = SInt16(hero.rect.top + 3);
                rotor.rect.right = SInt16(rotor.rect.left + 28);
                rotor.rect.bottom = SInt16(rotor.rect.top + 8);
                rotor.on = 1;
            }
            turned = true;
        }
    }
    if (!turned) hero.hMoving = 1;
    if (CHOP.driftTarget == 0 && (d > 0 ? hero.velH < 16 : hero.velH > -16)) {
        hero.velH += 3 * d;
        if (d > 0 ? hero.velH > 16 : hero.velH < -16) hero.velH = 16 * d;
    }
}

// A press in direction d (+1 right, -1 left).
void DirectionPress(Hero& hero, SInt8 d)
{
    if (helpSYST.canRun && RunningOrStanding(hero.action)) {
        if (d > 0)
            HeroRunRight(hero);
        else
            HeroRunLeft(hero);
    }
    if (helpSYST.canCrawl &&
        ((hero.action == duckFRAME_ID && hero.frameIndex == 2 && hero.animDir == 1) || hero.action == crawlFRAME_ID))
        CrouchedMove(hero, d);
    if (hero.action == hangbarFRAME_ID) BarMove(hero, d);
    if (helpSYST.canRun) MorningStarMove(hero, d);
    if (!hero.actionFlags[kActRopeMoveLatch] && hero.action == ropeclimbFRAME_ID && hero.timer == 0) RopeMove(hero, d);
    if ((hero.action == chopflyFRAME_ID || hero.action == chopturnFRAME_ID || hero.action == chopleanFRAME_ID) &&
        CHOP.engineOn)
        ChopperMove(hero, d);
    if (!hero.hMoving && !hero.vMoving && hero.facing == -d) {
        if (hero.action == upstairFRAME_ID)
            TurnOnStairs(d, downstairFRAME_ID);
        else if (hero.action == downstairFRAME_ID)
            TurnOnStairs(d, upstairFRAME_ID);
    }
    if (hero.action == runFRAME_ID || hero.action == downstairFRAME_ID || hero.action == upstairFRAME_ID)
        hero.hMoving = 1;
}

void RunFrom(Hero& hero, SInt8 d, SInt8 runStartFrame)
{
    const SInt8 facingBefore = hero.facing;
    if (hero.action == standFRAME_ID) {
        OffsetSprite_GH(hero, facingBefore, 0);
        SetHeroAction(hero, runFRAME_ID, runStartFrame, 0, -1);
    }
    hero.flipH = d < 0 ? 1 : 0;
    if (hero.action == weapstandFRAME_ID) {
        OffsetSprite_GH(hero, facingBefore, 0);
        SetHeroAction(hero, weaprunFRAME_ID, 4, 0, -1);
        if (hero.weapon) hero.weapon->flipH = hero.flipH;
    }
    // The first tick from a standstill or out of a run the other way is
    // slow.
    hero.velH = (d > 0 ? hero.velH > 0 : hero.velH < 0) ? 9 * d : 4 * d;
    SInt8 run = SInt8(hero.actionFlags[kActRunCount]);
    if (d > 0 ? run < 3 : run > -3) run = SInt8(run + d);
    hero.actionFlags[kActRunCount] = UInt8(run);
    hero.facing = d;
}

}  // namespace

void HeroRight(Hero& hero)
{
    DirectionPress(hero, 1);
}
void HeroLeft(Hero& hero)
{
    DirectionPress(hero, -1);
}
void HeroRunRight(Hero& hero)
{
    RunFrom(hero, 1, 4);
}
void HeroRunLeft(Hero& hero)
{
    RunFrom(hero, -1, 0);
}

void TurnOnStairs(SInt8 facing, SInt16 action)
{
    Hero& hero = HERO;
    SInt8 frame = hero.frameIndex;
    if (frame >= 0 && frame <= 7) frame = SInt8(7 - frame);
    hero.facing = facing;
    hero.flipH = facing == -1 ? 1 : 0;
    // On the stairs the rect is fitted to the frame, centre and bottom kept;
    // any other action is set without resizing.
    if (!SetHeroActionUnsized(hero, action, frame) || (action != downstairFRAME_ID && action != upstairFRAME_ID))
        return;
    FitRectToFrame(&hero.rect, hero.CurrentFrame(), 0, -1);
    if (action == downstairFRAME_ID)
        OffsetSprite_GH(hero, SInt16(-2 * facing), -4);
    else
        OffsetSprite_GH(hero, SInt16(-3 * facing), 2);
}

void HeroJump(Hero& hero)
{
    hero.fallTop = hero.rect.bottom;
    const SInt16 c = CentreX(hero.rect), b = hero.rect.bottom;
    switch (hero.action) {
    case standFRAME_ID:
    case duckFRAME_ID:
        // A jump out of the duck, or with the down control held, is the low
        // one, and its fall is measured from 44 px below the feet.
        if (heroINPUT.down || downKey || hero.action == duckFRAME_ID) {
            hero.actionFlags[kActLowJump] = 1;
            hero.fallTop = SInt16(hero.fallTop + 44);
        } else {
            hero.actionFlags[kActLowJump] = 0;
        }
        SetHeroAction(hero, landFRAME_ID, 0, 0, -1);
        hero.ropeHandover = SInt16(CentreX(hero.rect) + 16 * hero.facing);
        hero.nextAction = jumpFRAME_ID;
        hero.timer = 0;
        hero.vDirection = -1;
        break;
    case runFRAME_ID: {
        // Long when there is no floor 32 and 96 px ahead but floor (or the
        // far-ledge piece) 128 px ahead.
        const SInt16 far = SInt16(c + 128 * hero.facing);
        const SInt32 cell = mainLEVEL.GetPieceNumber(far, b);
        const SInt32 piece = cell < 0 || cell >= mainLEVEL.NumPieces() ? -1 : mainLEVEL.GetPiece(3, cell);
        const bool gap = WallPixel(mainLEVEL, SInt16(c + 32 * hero.facing), b) < kFloorClass &&
                         WallPixel(mainLEVEL, SInt16(c + 96 * hero.facing), b) < kFloorClass;
        const bool landing = WallPixel(mainLEVEL, far, b) >= kFloorClass || piece == 2344 || piece == 2345;
        heroFILE.info.longJump = gap && landing ? 1 : 0;
        if (hero.platform && hero.platform->action == kTombstoneLift) heroFILE.info.longJump = 1;
        hero.actionFlags[kActLowJump] = 0;
        SetHeroAction(hero, runjumpFRAME_ID, 0, SInt8(-hero.facing), -1);
        OffsetSprite_GH(hero, SInt16(-hero.facing), 0);
        hero.ropeHandover = SInt16(CentreX(hero.rect) + 24 * hero.facing);
        hero.timer = 0;
        hero.platform = nullptr;
        hero.conditionFlags[kCondConveyorPush] = 0;
        hero.vDirection = -1;
        break;
    }
    case swingFRAME_ID:
        SetHeroAction(hero, jumpFRAME_ID, 3, 0, -1);
        hero.velH = 10 * hero.facing;
        hero.velV = -8;
        hero.actionFlags[kActLowJump] = 1;
        hero.oldRect = hero.rect;
        hero.holdSprite = nullptr;
        hero.fallTop = SInt16(hero.fallTop + 8);
        hero.actionFlags[kActSwingJumpTick] = 1;
        OffsetSprite_GH(hero, SInt16(-10 * hero.facing), 4);
        break;
    case ropeclimbFRAME_ID:
        // Backward off the rope, away from it.
        HeroRopeDefault();
        hero.fallTop = SInt16(CentreY(hero.rect) + 26);
        hero.facing = SInt8(-hero.facing);
        SetHeroAction(hero, jumpFRAME_ID, 4, 0, 1);
        hero.flipH = hero.facing == -1 ? 1 : 0;
        hero.stepCount = 1;
        hero.velH = 9 * hero.facing;
        hero.velV = -5;
        OffsetSprite_GH(hero, SInt16(8 * hero.facing), 0);
        hero.fallTop = SInt16(hero.fallTop + 8);
        hero.oldRect = hero.rect;
        hero.ropeHandover = hero.ropeSegment;
        AdjustRopeJump();
        break;
    case hangbarFRAME_ID:
        DropFromBar(hero);
        break;
    default: break;
    }
    hero.actionFlags[kActJumpCooldown] = 2;
    hero.actionFlags[kActJumpLatch] = 1;
}

void HeroStop(Hero& hero)
{
    if (hero.action == runFRAME_ID || hero.action == weaprunFRAME_ID) {
        // At full speed the run goes on for one more tick at half speed.
        if (hero.velH == 9 || hero.velH == -9) {
            hero.velH /= 2;
        } else {
            if (IsHero(&hero))
                HeroStand();
            else
                AldousStand();
            hero.velH = 0;
        }
        hero.actionFlags[kActRunCount] = 0;
    }
    if (hero.action == crawlFRAME_ID) {
        if (hero.velH == 4 || hero.velH == -4) {
            hero.velH /= 2;
        } else {
            if (hero.frameIndex == 0 || hero.frameIndex == 2) OffsetSprite_GH(hero, SInt16(2 * hero.facing), 0);
            SetHeroAction(hero, duckFRAME_ID, 2, 0, -1);
            hero.velH = 0;
        }
    }
    if (hero.action == hangbarFRAME_ID && hero.hMoving && hero.parts.Size() >= 4) HangingLegsStep(hero);
    if (hero.action != upstairFRAME_ID && hero.action != downstairFRAME_ID) hero.hMoving = 0;
    hero.actionFlags[kActRopeMoveLatch] = 0;
    if (hero.action == hangbarFRAME_ID) hero.actionFlags[kActClimbSoundTimer] = 0;
}

void ToggleWeapon()
{
    if (statPOW.on) return;
    const SInt16 a = HERO.action;
    if (a != standFRAME_ID && a != kStandWithMaceAction && a != runFRAME_ID && a != sidestepFRAME_ID &&
        a != weapstandFRAME_ID && a != weaprunFRAME_ID)
        return;
    if (!HERO.HasWeapon(0) && heroFILE.weapon == 0) return;
    // A weapon in hand goes into the store: the one stored there comes out
    // first and falls at his feet.
    if (HERO.HasWeapon(0)) DropStoredWeapon();
    // The turn to the viewer; the store step swaps the weapons.
    SetHeroAction(turnforwFRAME_ID, 0, HERO.facing, -1);
    HERO.nextAction = storeweapFRAME_ID;
    HERO.actionCode = storeweapFRAME_ID;
    HERO.animDir = 1;
    HERO.velH = 0;
    if (!HERO.HasWeapon(0)) heroFILE.info.weaponTakeOut = 1;
    heroFILE.info.attackFlag = 0;
    heroFILE.info.weaponRequest = 0;
}

namespace {

constexpr SInt16 kMaceWeapon = 262;  // the morning star's weapon step


// A control is held when its configured key or its input flag says so.
bool Held(UInt32 slot, UInt8 flag)
{
    const SInt8 key = slot < heroFILE.keyNum.Size() ? SInt8(heroFILE.keyNum[slot]) : SInt8(-1);
    return flag || PlayerKey(key);
}

// The layer piece at a level pixel (-1 outside the room) and its cell's
// centre x and top.
struct CellPiece {
    SInt32 piece = -1;
    SInt16 pcx = 0, top = 0;
};
CellPiece PieceAt(char layer, SInt16 x, SInt16 y)
{
    CellPiece p;
    const SInt32 cell = mainLEVEL.GetPieceNumber(x, y);
    if (cell < 0 || cell >= mainLEVEL.NumPieces()) return p;
    p.piece = mainLEVEL.GetPiece(layer, cell);
    const Rect r = mainLEVEL.GetPieceRect(cell);
    p.pcx = CentreX(r);
    p.top = r.top;
    return p;
}

// The hero's left and right lie strictly inside (lo, hi).
bool InWindow(SInt16 lo, SInt16 hi)
{
    return HERO.rect.left > lo && HERO.rect.right < hi;
}

// The nine head-room probes above a ducked or crawling hero are all free.
bool HeadRoomFree()
{
    const SInt16 cx = CentreX(HERO.rect);
    for (SInt16 x : {SInt16(cx + 14 * HERO.facing), cx, SInt16(cx - 6 * HERO.facing)})
        for (SInt16 y : {SInt16(HERO.rect.top - 16), SInt16(HERO.rect.top - 8), HERO.rect.top})
            if (WallPixel(mainLEVEL, x, y) >= kSolidClass) return false;
    return true;
}

bool LadderEntry(SInt16 dx, std::initializer_list<SInt32> tops, SInt32 foot, SInt16 lo, SInt16 hi, SInt16 shift)
{
    const SInt16 cx = CentreX(HERO.rect);
    const CellPiece a = PieceAt(4, SInt16(cx + dx), SInt16(HERO.rect.bottom - 8));
    const CellPiece b = PieceAt(4, SInt16(cx + dx), HERO.rect.bottom);
    bool match = b.piece == foot;
    for (SInt32 t : tops) match = match || a.piece == t;
    if (!match || !InWindow(SInt16(a.pcx + lo), SInt16(a.pcx + hi))) return false;
    SetHeroAction(turnbackFRAME_ID, 0, HERO.facing, -1);
    HERO.animDir = 1;
    HERO.nextAction = endclimbFRAME_ID;
    HERO.actionCode = 0;
    HERO.stepCount = 0;
    HERO.velH = HERO.velV = 0;
    HERO.vDirection = 1;
    HERO.vMoving = 0;
    HERO.platform = nullptr;
    HERO.cell = SInt32(SInt16(a.piece));
    CenterRectToFrame(&HERO.rect, SInt16(a.pcx + shift + 2 * HERO.facing), CentreY(HERO.rect), HERO.CurrentFrame());
    HERO.actionFlags[kActStepSound] = b.piece == foot ? 1 : 0;
    return true;
}

void DownControl()
{
    downKey = 1;
    Hero& h = HERO;
    if (h.action == hangbarFRAME_ID) DropFromBar(h);
    if (h.action == ropeclimbFRAME_ID && h.actionCode == kCodeChainLift) HeroFall(1, 0);
    if (helpSYST.canStairs && (h.action == standFRAME_ID || h.action == runFRAME_ID)) {
        CheckStairsDown();
        if (helpSYST.canLadders) {
            LadderEntry(0, {2936, 2939, 2944, 2945, 8355, 8099}, 3198, -24, 24, 0);
            LadderEntry(-16, {2937, 2940, 8356, 8100}, 3199, -8, 40, 16);
        }
    }
    if (!h.hMoving && !h.vMoving && h.action == upstairFRAME_ID) TurnOnStairs(SInt8(-h.facing), downstairFRAME_ID);
    if (h.action == downstairFRAME_ID) h.vMoving = 1;
    if (h.action == climbFRAME_ID || (h.action == ropeclimbFRAME_ID && h.actionCode != kCodeChainLift)) {
        h.vMoving = 1;
        h.vDirection = 1;
    }
    if ((h.action == chopflyFRAME_ID || h.action == chopturnFRAME_ID || h.action == chopleanFRAME_ID) &&
        CHOP.driftTarget == 0 && CHOP.engineOn) {
        if (h.velV <= 9) h.velV = h.velV + 3 > 10 ? 10 : h.velV + 3;
        h.vMoving = 1;
    }
    const SInt16 cx = CentreX(h.rect);
    if (h.action == standFRAME_ID) {
        const CellPiece p = PieceAt(4, SInt16(cx - 8), SInt16(h.rect.bottom - 32));
        if (p.piece == 6444 && InWindow(SInt16(p.pcx - 16), SInt16(p.pcx + 32))) HeroDuck();
    }
    if ((h.action == duckFRAME_ID || h.action == crawlFRAME_ID) && h.actionCode != kCodeSecretLadder) {
        const CellPiece hole = PieceAt(3, SInt16(cx - 16), SInt16(h.rect.bottom + 16));
        if (hole.piece == 17815 && InWindow(SInt16(hole.pcx - 16), SInt16(hole.pcx + 48))) {
            SetHeroActionAt(downclimbFRAME_ID, 0, SInt16(hole.pcx + 16 + 2 * h.facing), SInt16(hole.top - 8));
            h.actionCode = kCodeSecretLadder;
            h.velV = h.velH = 0;
            h.animDir = 1;
        }
        const SInt16 cx2 = CentreX(h.rect);
        const CellPiece p = PieceAt(4, SInt16(cx2 - 8), SInt16(h.rect.bottom - 32));
        if (p.piece == 6444 && InWindow(SInt16(p.pcx - 24), SInt16(p.pcx + 40))) {
            PlaySound_GH3(&secretSND, NextChan(), &h.drawRect, 60, 60, 0, 0);
            SetHeroActionAt(downclimbFRAME_ID, 0, SInt16(p.pcx + 8 + 2 * h.facing), SInt16(p.top + 24));
            h.facing = -1;
            h.flipH = 1;
            h.actionCode = kCodeSecretLadder;
            h.velV = h.velH = 0;
            h.animDir = 1;
            h.conditionFlags[kCondDrawBehind] = 1;
            heroINPUT.left = heroINPUT.right = 0;
            heroINPUT.duck = 1;
            inputsLOCK = 1;
        }
    }
    if ((h.action == standFRAME_ID || h.action == runFRAME_ID) && helpSYST.canDoors && !h.HasWeapon(0)) {
        const CellPiece p = PieceAt(7, SInt16(CentreX(h.rect) - 16), SInt16(h.rect.bottom - 32));
        if ((p.piece == 4549 || p.piece == 5313) && InWindow(SInt16(p.pcx - 8), SInt16(p.pcx + 40))) {
            SetHeroAction(turnforwFRAME_ID, 0, h.facing, -1);
            CenterRectToFrame(&h.rect, SInt16(p.pcx + 16 + 2 * h.facing), CentreY(h.rect), h.CurrentFrame());
            h.nextAction = enterdoorFRAME_ID;
            h.animDir = 1;
            h.velV = h.velH = 0;
            h.timer = 1;
            h.fadeLevel = 32;
            h.stepVolume = 255;
            h.actionFlags[kActDoorTransit] = 1;
            h.alive = 0;
            heroFILE.info.exitCode = 0xFFFF;
        }
    }
}

}  // namespace

void HeroActions()
{
    Hero& h = HERO;
    duckKey = downKey = upKey = 0;
    // The save rooms' refill: the status bar's stats timer runs out.
    if (statusBAR.statsTimer && --statusBAR.statsTimer == 0) RefillHeroStats();
    if ((storyMODE && !inputsLOCK) || gameQUIT || !h.on || h.actionCode == 5 || h.actionCode == 12 ||
        (stoneTABLE && h.lookup == stoneTABLE))
        return;
    if (Held(kKeyDuck, heroINPUT.duck)) duckKey = 1;
    const UInt8 broken = h.conditionFlags[kCondFlyingMachine] && CHOP.broken;
    if (helpSYST.canAim && !broken)
        HeroAimMouse();
    else
        heroFILE.info.throwCharge = 0;
    if ((heroFILE.info.throwing && !h.conditionFlags[kCondFlyingMachine]) || heroFILE.info.throwCharge == 1) return;

    const UInt8 sank = h.conditionFlags[kCondDrowned];
    const UInt8 autoUp = h.actionFlags[kActAutoClimb];
    if (Held(kKeyDown, heroINPUT.down) && !sank && !autoUp) {
        DownControl();
    } else if (Held(kKeyUp, heroINPUT.up) || autoUp || (sank && h.alive)) {
        CheckHeadBump();
        HeroActionUp();
    } else if (h.vMoving) {
        h.actionFlags[kActClimbSoundTimer] = 2;
        if (h.action != upstairFRAME_ID && h.action != downstairFRAME_ID) h.vMoving = 0;
    }

    if (!h.vMoving && (h.action == climbFRAME_ID || h.action == ropeclimbFRAME_ID) &&
        h.actionFlags[kActClimbSoundTimer]) {
        if (--h.actionFlags[kActClimbSoundTimer] == 0 && h.channel && h.channel->CurrentSound() == &climbSND)
            QuietChannel(h.channel);
    }

    const bool steer = !h.actionFlags[kActJustLanded] && !sank && !broken;
    const bool mirror = heroFILE.videoFlipH != 0;
    if (steer && Held(kKeyLeft, heroINPUT.left)) {
        if (mirror)
            HeroRight(h);
        else
            HeroLeft(h);
    } else if (steer && Held(kKeyRight, heroINPUT.right)) {
        if (mirror)
            HeroLeft(h);
        else
            HeroRight(h);
    } else {
        HeroStop(h);
    }

    h.actionFlags[kActSwingJumpTick] = 0;
    if (h.hitTimer > 0) --h.hitTimer;
    if (h.hitDelay > 0) --h.hitDelay;

    if (helpSYST.canTeleport) {
        if (!Held(kKeyTeleport, heroINPUT.teleport)) {
            teleportTrig = 0;
        } else if (!teleportTrig && !h.HasWeapon(0)) {
            if (IsLevel("Ante Room ll"_p) || IsLevel("Ante Room"_p) || IsLevel("Great Hall"_p)) {
                heroitems::HeroSound(&barrierSND[0], 60);
            } else if ((h.action == standFRAME_ID || h.action == runFRAME_ID) && heroFILE.info.warps) {
                --heroFILE.info.warps;
                DisplayWarps();
                helpSYST.EnableAll();
                HeroTeleport();
            }
            teleportTrig = 1;
        }
    }

    if (h.actionFlags[kActJumpCooldown] && h.action != jumpFRAME_ID && h.action != runjumpFRAME_ID &&
        h.action != landFRAME_ID)
        --h.actionFlags[kActJumpCooldown];

    if (helpSYST.canWeapon && (Held(kKeyWeapon, heroINPUT.weapon) || heroFILE.info.weaponRequest)) ToggleWeapon();

    if (h.action == kStandWithMaceAction && h.HasWeapon(kMaceWeapon) && duckKey && Held(kKeyAction, heroINPUT.action)) {
        SetHeroAction(weapduckFRAME_ID, 0, 0, -1);
        OffsetSprite(h, SInt16(2 * h.facing), 0);
        h.velH = 0;
        h.animDir = 1;
        h.conditionFlags[kCondCrawlBlocked] = 0;
    }

    if (helpSYST.canDuck && !sank) {
        if (!duckKey && h.actionCode != kCodeCatapult) {
            if (h.action == crawlFRAME_ID && h.conditionFlags[kCondCrawlBlocked] && HeadRoomFree()) {
                SetHeroAction(duckFRAME_ID, 2, SInt8(-h.facing), -1);
                h.animDir = 1;
                h.velH = 0;
            }
        } else if (h.action == standFRAME_ID || h.action == weapstandFRAME_ID) {
            SetHeroAction(h.HasWeapon(0) ? weapduckFRAME_ID : duckFRAME_ID, 0, 0, -1);
            OffsetSprite(h, SInt16(2 * h.facing), 0);
            h.velH = 0;
            h.animDir = 1;
            h.conditionFlags[kCondCrawlBlocked] = 0;
            // The ducking lesson ends with the first duck; the weapon lesson
            // counts one.
            if (helpSYST.active && helpSYST.stage == 5) {
                TrainingSignal();
                helpSYST.NextStage(GameSecs(0.5f));
            } else if (helpSYST.active && helpSYST.stage == 19) {
                CountTrainingTask(helpSYST.duckDone);
            }
        }
    }

    if (helpSYST.canJump && !levelEXTRA.noMarkers) {
        if (Held(kKeyJump, heroINPUT.jump)) {
            CheckHeadBump();
            const bool duckJump = h.action == duckFRAME_ID && h.animDir == 1 && HeadRoomFree();
            const SInt16 a = h.action;
            if (!h.actionFlags[kActJumpLatch] && !h.actionFlags[kActJumpCooldown] && !sank &&
                (a == standFRAME_ID || a == runFRAME_ID || a == swingFRAME_ID || a == hangbarFRAME_ID ||
                 a == ropeclimbFRAME_ID || duckJump))
                HeroJump(h);
        } else {
            h.actionFlags[kActJumpLatch] = 0;
        }
    }

    HeroActions_();
}

void HangingLegsStep(Hero& hero)
{
    SpritePart& legs = hero.parts[3];
    if (legs.frameIndex == 1) {
        StartPartAction(hero, 3, legsdangleFRAME_ID, 0);
        legs.on = 1;
        hero.stepCount = 1;
        hero.counter = 1;
    } else {
        legs.frameIndex = 1;
    }
    AlignPart(&legs, 3, &hero, 3);
}
