// The action key and the things the hero picks up: the key's fixed list of
// uses (hanging a weapon on a rack, leaving the landed flying machine, the
// block, the ducked drop, item pieces and item sprites, the shield at night,
// orb pedestals, boarding the flying machine, the morning star on the wall,
// loose weapons, keys and key rings on hooks), the pick-up starters, the
// steps of bending down, reaching up, the ducked pick-up and the bomb, the
// item table and the save rooms' refill.
#include "game/hero/HeroItems.h"

#include <algorithm>
#include <initializer_list>

#include "engine/app/Demo.h"
#include "engine/core/Alerts.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/RoomView.h"
#include "game/creatures/Bombs.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Henchmen.h"
#include "game/creatures/LooseWeapons.h"
#include "game/creatures/Weights.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameHooks.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"

SndCommand2* heroUseSOUND = nullptr;

namespace heroitems {

UInt16 PieceIn(char layer, SInt32 cell)
{
    if (cell < 0 || cell >= mainLEVEL.NumPieces()) return 65535;
    return mainLEVEL.GetPiece(layer, cell);
}

Probe ProbeAt(char layer, SInt16 x, SInt16 y)
{
    Probe p;
    p.cell = mainLEVEL.GetPieceNumber(x, y);
    p.piece = PieceIn(layer, p.cell);
    if (p.piece != 65535 || (p.cell >= 0 && p.cell < mainLEVEL.NumPieces())) {
        p.r = mainLEVEL.GetPieceRect(p.cell);
        p.pcx = CentreX(p.r);
    }
    return p;
}

bool InWindow(SInt16 t, SInt16 w)
{
    return HERO.rect.left > t - w && HERO.rect.right < t + w;
}

void SetFacing(SInt8 facing)
{
    HERO.facing = facing;
    HERO.flipH = facing < 0 ? 1 : 0;
}

void PlaceAt(SInt16 x)
{
    // The parts are off after a set action: only the rect moves.
    CenterRectToFrame(&HERO.rect, x, CentreY(HERO.rect), HERO.CurrentFrame());
}

void HeroSound(SndCommand2* sound, SInt16 volume, UInt8 note)
{
    heroUseSOUND = sound;
    PlaySound_GH3(sound, heroCHAN, &HERO.drawRect, volume, note, -1, -1);
}

void LevelSound(SndCommand2* sound, MixerChannel* voice)
{
    heroUseSOUND = sound;
    PlayLevelSound_GH3(sound, voice, &HERO.rect, 255, 60, -1, -1);
}

void TrainingSuccess()
{
    TrainingSignal();
    helpSYST.NextStage(GameSecs(1.0f));
}

}  // namespace heroitems

using namespace heroitems;

namespace {

constexpr SInt16 kCommandKey = 48;  // key number of the Command key
constexpr SInt32 kNoCell = -1;      // actionPiece of an item sprite

// Item kinds of the item table.
enum ItemKind : SInt8 {
    kItemTreasure = -1,
    kItemRocks = 1,
    kItemElixir = 2,
    kItemWarp = 3,
    kItemPoison = 4,
    kItemBomb = 5,
    kItemHealth = 6,
    kItemGas = 7,
    kItemHint = 8,
    kItemKey = 9
};

// Whether the half-open spans [a0, a1) and [b0, b1) meet: the low edge of
// one lies within the other.
bool SpansMeet(SInt16 a0, SInt16 a1, SInt16 b0, SInt16 b1)
{
    return (a0 >= b0 && a0 < b1) || (b0 >= a0 && b0 < a1);
}
bool RectsMeet(const Rect& a, const Rect& b)
{
    return SpansMeet(a.left, a.right, b.left, b.right) && SpansMeet(a.top, a.bottom, b.top, b.bottom);
}

bool In(UInt16 piece, std::initializer_list<UInt16> pieces)
{
    return std::find(pieces.begin(), pieces.end(), piece) != pieces.end();
}

// Set action n from frame 0 (or `frame`), the bottom kept, then the common
// hand-off of a turn: no motion, played forward.
void StartTurn(SInt16 action, SInt8 hAnchor, SInt16 x, SInt16 next, SInt8 frame = 0)
{
    SetHeroAction(action, frame, hAnchor, -1);
    PlaceAt(x);
    HERO.nextAction = next;
    HERO.velH = HERO.velV = 0;
    HERO.animDir = 1;
}

void Latch()
{
    heroINPUT.actionLatch = 1;
}

// ---- The action key's cases with a carried weapon or the flying machine

// A rack that another weapon already covers takes no second one.
bool RackTaken(const Rect& cell, const Weapon* carried)
{
    for (SInt32 i = SInt32(_WEAP.Size()) - 1; i >= 0; --i) {
        const Weapon& w = _WEAP[UInt32(i)];
        if (w.on && &w != carried && RectsMeet(cell, w.rect)) return true;
    }
    return false;
}

bool HangOnRack(Weapon* w)
{
    if (!w || !IsAction(HERO.action, {weapstandFRAME_ID, weaprunFRAME_ID, standFRAME_ID, runFRAME_ID})) return false;
    const SInt16 cx = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 8);
    const struct {
        SInt16 dx;
        UInt16 a, b;
    } racks[] = {{0, 1562, 1564}, {-8, 1306, 1306}, {8, 1307, 1307}};
    for (const auto& rack : racks) {
        const Probe p = ProbeAt(4, SInt16(cx + rack.dx), y);
        const SInt16 t = SInt16(p.pcx - rack.dx);
        if (!In(p.piece, {rack.a, rack.b}) || !InWindow(t, 32)) continue;
        if (RackTaken(p.r, w)) return false;
        // The take-weapon animation backward from its third frame.
        StartTurn(getweapFRAME_ID, HERO.facing, SInt16(t - HERO.facing), getweapFRAME_ID, 2);
        HERO.animDir = -1;
        HERO.timer = 1;
        HERO.cell = p.cell;
        return true;
    }
    return false;
}

bool LeaveFlyingMachine()
{
    if (HERO.action != choplandFRAME_ID || HERO.frameIndex != 0) return false;
    const Probe p = ProbeAt(4, CentreX(HERO.rect), SInt16(HERO.rect.bottom - 24));
    const UInt16 l3 = PieceIn(3, p.cell);
    const bool pad4 = In(p.piece, {2961, 2964});
    if ((!pad4 && !In(l3, {5517, 5524})) || !InWindow(p.pcx, 24)) return false;
    StopLoopChannel(heroLoopCHAN);
    // The strapping in played backward: he unstraps.
    SetHeroAction(chopstrapFRAME_ID, 11, 0, -1);
    PlaceAt(SInt16(p.pcx - HERO.facing));
    HERO.velH = HERO.velV = 0;
    HERO.animDir = -1;
    HERO.cell = p.cell;
    Cond(kCondFlyingMachine) = 0;
    HERO.doorPiece = pad4 ? p.piece : l3;
    return true;
}

bool Block(Weapon* w)
{
    if (!w || !helpSYST.canUse || w->action == kWeaponCrossbow) return false;
    if (!IsAction(HERO.action, {weapstandFRAME_ID, weaprunFRAME_ID}) &&
        !(HERO.action == standFRAME_ID && HERO.HasWeapon(kWeaponSword)))
        return false;
    if (helpSYST.active && helpSYST.stage == 19) CountTrainingTask(helpSYST.blockDone);
    HeroStand();
    AlignNextAction(&HERO, weapblockFRAME_ID, 0, HERO.action == standFRAME_ID ? 7 : 6, -1);
    HERO.velH = 0;
    HERO.animDir = 1;
    return true;
}

// ---- The cases of a hero standing, running, ducking or crawling with empty
// hands, or holding the shield

bool ItemSprite(const Probe& c5)
{
    if (!helpSYST.canPickUp) return false;
    const SInt16 cx = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 8);
    const SInt16 r = IsAction(HERO.action, {duckFRAME_ID, crawlFRAME_ID}) ? SInt16(4 * HERO.facing) : 0;
    for (itemNum = SInt8(_ITEM.Size() - 1); itemNum >= 0; --itemNum) {
        ItemGH& item = _ITEM[UInt32(itemNum)];
        if (!item.on) continue;
        const Point a{y, SInt16(cx + r - 6)}, b{y, SInt16(cx + r + 6)};
        if (!mac::PtInRect(a, &item.rect) && !mac::PtInRect(b, &item.rect)) continue;
        const SInt16 k = item.action;
        if (k == armorFRAME_ID || (k == trophyFRAME_ID && !IsLevel("Laboratory"_p))) {
            // He lifts it over his head.
            StartTurn(turnbackFRAME_ID, 0, SInt16(CentreX(item.rect) + 2 * HERO.facing), orbgetFRAME_ID);
            HERO.timer = 1;
            HERO.cell = c5.cell;
            HERO.actionCode = UInt16(k);
            item.floating = 1;
            HERO.alive = 0;
            Cond(kCondUntouchable) = 1;
            DisableEyes();
        } else if (k != trophyFRAME_ID) {
            HeroPickup();
        }
        HERO.counter = UInt16(itemNum);
        return true;
    }
    return false;
}

bool ShieldAtNight()
{
    if (HERO.action != shieldstandFRAME_ID || Cond(kCondShieldStruck)) return false;
    const SInt8 hour = gameTIME.hour, minute = gameTIME.minute;
    if (!((hour > 17 && minute > 14) || hour >= 19 || hour <= 4)) return false;
    SetHeroAction(shieldholdFRAME_ID, 0, 0, -1);
    OffsetSprite(HERO, SInt16(-2 * HERO.facing), 0);
    HERO.animDir = 1;
    Cond(kCondShieldTicks) = UInt8(GameSecs(1.6f));
    return true;
}

void QueueOrb(SInt16 turn, SInt16 x, SInt32 cell, SInt16 next)
{
    StartTurn(turn, HERO.facing, x, next);
    HERO.timer = 1;
    HERO.cell = cell;
}

bool TakeOrb(const Probe& c5)
{
    if (heroFILE.powers[3] || IsLevel(129) || IsLevel("Library"_p)) return false;
    // On his own cell the window is the cell's edges widened by 12 pixels.
    if (In(c5.piece, {8096, 8099, 9120}) && HERO.rect.left > c5.r.left - 12 && HERO.rect.right < c5.r.right + 12) {
        QueueOrb(turnbackFRAME_ID, SInt16(c5.pcx + 2 * HERO.facing), c5.cell, orbgetFRAME_ID);
    } else {
        const Probe p = ProbeAt(4, SInt16(CentreX(HERO.rect) - 16), SInt16(HERO.rect.bottom - 8));
        const SInt16 t = SInt16(p.pcx + 16);
        if (!In(p.piece, {8097, 8100}) || !InWindow(t, 24)) return false;
        QueueOrb(turnbackFRAME_ID, SInt16(t + 2 * HERO.facing), p.cell, orbgetFRAME_ID);
    }
    HERO.actionCode = 0;
    return true;
}

bool PutOrbDown()
{
    if (!heroFILE.powers[3] || !(IsLevel(129) || IsLevel("Library"_p))) return false;
    const SInt16 cx = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 8);
    const struct {
        SInt16 dx;
        UInt16 piece;
    } places[] = {{0, 8352}, {-16, 8353}};
    for (const auto& place : places) {
        const Probe p = ProbeAt(4, SInt16(cx + place.dx), y);
        const SInt16 t = SInt16(p.pcx - place.dx);
        if (p.piece != place.piece || !InWindow(t, 24)) continue;
        QueueOrb(turnforwFRAME_ID, SInt16(t + 2 * HERO.facing), p.cell, putawayFRAME_ID);
        // The turn keeps this mark when it hands over to the put-away.
        HERO.prevAction = orbgetFRAME_ID;
        return true;
    }
    return false;
}

bool BoardFlyingMachine()
{
    const Probe p = ProbeAt(4, CentreX(HERO.rect), SInt16(HERO.rect.bottom - 24));
    const UInt16 l3 = PieceIn(3, p.cell);
    const bool pad4 = In(p.piece, {2960, 2965});
    if ((!pad4 && !In(l3, {5518, 5523})) || !InWindow(p.pcx, 24)) return false;
    SetFacing(p.piece == 2960 || l3 == 5518 ? -1 : 1);
    StartTurn(turnbackFRAME_ID, HERO.facing, SInt16(p.pcx + 3 * HERO.facing), chopgetFRAME_ID);
    HERO.cell = p.cell;
    HERO.doorPiece = pad4 ? p.piece : l3;
    return true;
}

bool TakeWallMorningStar()
{
    const SInt16 cx = CentreX(HERO.rect), rcx = CentreX(HERO.realRect);
    Rect hench{};
    const bool found = CheckHenchmanPosition(&hench) != 0;
    const SInt16 hx = CentreX(hench);
    // To the right; a henchman to the left moves the probe behind the hero.
    SInt16 d = found && hx < cx ? -6 : 12;
    Probe p = ProbeAt(4, SInt16(cx + d), HERO.rect.top);
    SInt16 t = SInt16(p.pcx - d);
    if (In(p.piece, {5832, 5835}) && InWindow(t, 32)) {
        StartTurn(turnbackFRAME_ID, HERO.facing, SInt16(t + 2 * HERO.facing), reachFRAME_ID);
        SetFacing(1);
        HERO.timer = 1;
        HERO.cell = p.cell;
        if (found && hx < CentreX(HERO.rect)) SetFacing(-1);
        return true;
    }
    d = found && rcx < hx ? 6 : -12;
    p = ProbeAt(4, SInt16(cx + d), HERO.rect.top);
    t = SInt16(p.pcx - d);
    if (!In(p.piece, {5833, 5836}) || !InWindow(t, 32)) return false;
    StartTurn(turnbackFRAME_ID, HERO.facing, SInt16(t - 2 * HERO.facing), reachFRAME_ID);
    SetFacing(-1);
    HERO.timer = 1;
    HERO.cell = p.cell;
    if (found && rcx < hx) SetFacing(1);
    return true;
}

bool TakeLooseWeapon()
{
    if (!helpSYST.canPickUp) return false;
    const SInt16 rcx = CentreX(HERO.realRect);
    for (weapNum = SInt8(_WEAP.Size() - 1); weapNum >= 0; --weapNum) {
        Weapon& w = _WEAP[UInt32(weapNum)];
        const SInt16 wcx = CentreX(w.rect);
        if (!w.on || w.MasterSprite() || w.action == whipFRAME_ID || w.action == knifeFRAME_ID) continue;
        if (!RectsMeet(w.rect, HERO.realRect) || wcx <= rcx - 16 || wcx >= rcx + 16) continue;
        if ((w.frameIndex == 6 || w.frameIndex == 16 || w.floating) && w.action != kWeaponMorningStar) {
            // From a rack: he turns to it and takes it down.
            StartTurn(turnbackFRAME_ID, HERO.facing, SInt16(wcx + 2 * HERO.facing), getweapFRAME_ID);
            HERO.timer = 1;
        } else {
            SetHeroAction(pickupFRAME_ID, 0, 0, -1);
            OffsetSprite(HERO, SInt16(2 * HERO.facing), 0);
            HERO.animDir = 1;
        }
        w.falling = 0;
        HERO.LinkWeapon(&w);
        HERO.velH = HERO.velV = 0;
        return true;
    }
    return false;
}

bool TakeKeyFromHook()
{
    const SInt16 cx = CentreX(HERO.rect);
    for (SInt8 side : {SInt8(-1), SInt8(1)}) {
        const Probe p = ProbeAt(4, SInt16(cx + 11 * side), HERO.rect.top);
        const bool match = side < 0 ? In(p.piece, {1304, 1560}) : In(p.piece, {1305, 1561});
        const SInt16 t = side < 0 ? SInt16(p.r.right - 5) : SInt16(p.r.left + 5);
        if (!match || !InWindow(t, 24)) continue;
        SetFacing(side);
        StartTurn(turnbackFRAME_ID, HERO.facing, SInt16(t + 2 * HERO.facing), reachFRAME_ID);
        HERO.actionCode = kCodeKeyReach;
        HERO.cell = p.cell;
        return true;
    }
    return false;
}

// The cases for empty hands, in their order; false when none applies.
bool EmptyHandCases()
{
    const Probe c5 = ProbeAt(4, CentreX(HERO.rect), SInt16(HERO.rect.bottom - 8));
    const SInt16 itemPiece = SInt16(c5.piece);
    if (helpSYST.canPickUp && itemPiece >= 1 && itemPiece <= 7 && InWindow(c5.pcx, 24)) {
        HeroPickup();
        HERO.cell = c5.cell;
        return true;
    }
    // The item sprites leave the latch as the pick-up leaves it.
    if (ItemSprite(c5)) return true;
    if (ShieldAtNight() || TakeOrb(c5) || PutOrbDown() || BoardFlyingMachine() || TakeWallMorningStar() ||
        TakeLooseWeapon() || TakeKeyFromHook()) {
        Latch();
        return true;
    }
    return MechanismCases();
}

// ---- Pick-up steps

// One frame on or back, the rect fitted to it with the bottom kept.
void StepFrame(SInt8 step, SInt8 hAnchor)
{
    HERO.frameIndex = SInt8(HERO.frameIndex + step);
    FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), hAnchor, -1);
}

bool IsHeavyWeapon(SInt16 kind)
{
    return IsAction(kind, {kWeaponMace, kWeaponShovel, kWeaponHammer, kWeaponSword});
}

// Bending down (174): the item is taken at the bottom; a weapon at his feet
// (linked already) comes up in his hand, ducked.
void PickupStep()
{
    if (HERO.animDir > 0) {
        if (HERO.frameIndex < 1) {
            AlignNextStep(&HERO, 6, -1);
            return;
        }
        HERO.animDir = -1;
        Weapon* w = HERO.HasWeapon(0);
        if (!w) {
            GetItem(SInt8(HERO.counter));
            return;
        }
        w->onFloor = 0;
        w->falling = 0;
        w->drawPass = 1;
        w->platform = nullptr;
        heroFILE.info.weaponState = 1;
        if (IsHeavyWeapon(w->action) || w->action == kWeaponCrossbow) {
            HeroSound(w->action == kWeaponCrossbow ? &woodClunkSND[0] : &weapgetSND);
            AlignNextAction(&HERO, weapduckFRAME_ID, 1, 6, -1);
            FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), 0, -1);
            HERO.stepCount = 1;
        } else if (w->action == mstarfloorFRAME_ID) {
            HeroSound(&weaponSND[1]);
            AlignNextAction(&HERO, weapduckFRAME_ID, 1, 6, -1);
            w->SetFrame(frameLIST[kWeaponMorningStar]);
            w->action = kWeaponMorningStar;
            w->frameIndex = 1;
        }
        return;
    }
    if (HERO.frameIndex < 1) {
        HeroStand();
        OffsetSprite(HERO, SInt16(-2 * HERO.facing), 0);
        return;
    }
    AlignNextStep(&HERO, 6, -1);
    Weapon* w = HERO.HasWeapon(0);
    if (w && IsHeavyWeapon(w->action)) {
        w->frameIndex = 15;
        AlignSprite(w, 0, &HERO, 0);
    }
}

// Back to the duck at its last frame, kept low.
void BackToDuck()
{
    SetHeroAction(duckFRAME_ID, 2, HERO.facing, -1);
    HERO.animDir = 1;
    Cond(kCondCrawlBlocked) = 1;
}

void DuckPickupStep()
{
    if (HERO.animDir > 0) {
        if (HERO.frameIndex > 0) return;
        StepFrame(1, HERO.facing);
        if (HERO.frameIndex == 1) {
            HERO.animDir = -1;
            HERO.stepCount = 1;
            GetItem(SInt8(HERO.counter));
        }
        return;
    }
    if (HERO.frameIndex > 0)
        StepFrame(-1, HERO.facing);
    else
        BackToDuck();
}

// Laying a bomb while ducked; with actionCode 174 the same pose picks up.
void BombStep()
{
    if (HERO.animDir > 0) {
        if (HERO.frameIndex < 5) {
            StepFrame(1, HERO.facing);
            if (HERO.actionCode == kCodeDuckPickup && HERO.frameIndex == 1) {
                HERO.animDir = -1;
                GetItem(SInt8(HERO.counter));
                HERO.stepCount = 1;
            }
            return;
        }
        PlaceBomb();
        HERO.frameIndex = 0;
        FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), HERO.facing, -1);
        HERO.animDir = -1;
        return;
    }
    if (HERO.actionCode == kCodeDuckPickup && HERO.frameIndex > 0)
        StepFrame(-1, HERO.facing);
    else
        BackToDuck();
}

// A hook's weight trap: the first kind of hook on the one side, the second
// on the other, drawn at each room reset.
bool HookTrapped(SInt32 cell, UInt16 piece)
{
    const UInt16 above = PieceIn(7, cell - mainLEVEL.sizeX);
    const bool firstKind = piece == 1304 || piece == 1560;
    return firstKind ? above == 4303 && levelEXTRA.trapKeySide == 0 : above == 4305 && levelEXTRA.trapKeySide == 1;
}

void TakeKeys(SInt32 cell, UInt16 piece, SInt8 gain, UInt16 emptyHook)
{
    if (heroFILE.info.keys >= KeysLimit()) {
        HeroSound(&groanSND);
        return;
    }
    HeroSound(&keySND);
    // A trapped hook drops its weight instead of giving the key; the weight
    // reads the hook's piece to hang beside it, so the hook empties after.
    if (HookTrapped(cell, piece)) {
        DropWeight(cell, 0);
    } else {
        heroFILE.info.keys = SInt8(std::min<SInt16>(heroFILE.info.keys + gain, KeysLimit()));
        DisplayKeys();
    }
    SetUpdatePiece(4, cell, emptyHook);
}

void TakeMorningStarFromWall(SInt32 cell, UInt16 piece)
{
    if (!FindFreeSlot(_WEAP, weapNum)) return;
    heroUseSOUND = &keySND;
    PlaySound_GH3(&keySND, NextChan(), &HERO.drawRect, 255, 60, -1, -1);
    const UInt16 bare = piece == 5832 ? 6088 : piece == 5835 ? 5578 : piece == 5833 ? 6089 : 5581;
    SetUpdatePiece(4, cell, bare);
    if (cell >= mainLEVEL.sizeX) SetUpdatePiece(4, cell - mainLEVEL.sizeX, 0);
    HeroHoldMStar();
}

// Reaching up (191) for a hook, a morning star on the wall or a chain.
void ReachStep()
{
    const SInt8 f = HERO.facing;
    if (HERO.animDir > 0) {
        if (HERO.frameIndex < 1) {
            StepFrame(1, 0);
            if (HERO.frameIndex == 1) OffsetSprite(HERO, SInt16(-2 * f), 0);
            return;
        }
        const SInt32 c = HERO.cell;
        const UInt16 p = PieceIn(4, c);
        if (p == 1304 || p == 1305)
            TakeKeys(c, p, 1, p == 1304 ? 1916 : 1917);
        else if (p == 1560 || p == 1561)
            TakeKeys(c, p, 5, p == 1560 ? 1916 : 1917);
        else if (In(p, {5832, 5835, 5833, 5836}))
            TakeMorningStarFromWall(c, p);
        else if (p == 10028) {
            LevelSound(&chainSND, heroCHAN);
            if (DoSwitchPiece(UInt16(c), 0)) {
                heroUseSOUND = &secretSND;
                PlaySound(&secretSND, NextChan(), 60);
            }
        }
        if (In(PieceIn(2, c), {1816, 1817})) {
            LevelSound(&chainSND, heroCHAN);
            DoSwitchPiece(UInt16(c), 0);
        }
        if (HERO.actionCode == kCodeSecretLadder) {
            // Back on the ladder.
            SetHeroAction(endclimbFRAME_ID, 0, 0, 1);
            OffsetSprite_GH(HERO, SInt16(4 * f), -8);
        } else {
            HERO.animDir = -1;
        }
        return;
    }
    if (HERO.frameIndex > 0) {
        StepFrame(-1, 0);
        if (HERO.frameIndex == 0) OffsetSprite(HERO, SInt16(2 * f), 0);
        return;
    }
    // The turn back out of the screen.
    SetHeroAction(turnbackFRAME_ID, 1, 0, -1);
    HERO.nextAction = standFRAME_ID;
    if (HERO.actionCode != kCodeSecretLadder) HERO.actionCode = 0;
    HERO.animDir = -1;
    OffsetSprite(HERO, SInt16(2 * f), 0);
}

bool InSaveRoom()
{
    return IsLevel(129) || IsLevel(160) || IsLevel(172);
}

}  // namespace

// ---- Picking up and dropping while ducked

void HeroPickup()
{
    const bool low = IsAction(HERO.action, {duckFRAME_ID, crawlFRAME_ID});
    SetHeroAction(low ? duckpickupFRAME_ID : pickupFRAME_ID, 0, 0, -1);
    if (!low) OffsetSprite(HERO, SInt16(2 * HERO.facing), 0);
    HERO.animDir = 1;
    HERO.velH = HERO.velV = 0;
    HERO.cell = kNoCell;
    if (helpSYST.active && IsAction(helpSYST.stage, {7, 11, 20, 25})) {
        TrainingSuccess();
        if (helpSYST.stage == 26) helpSYST.canRun = helpSYST.canJump = helpSYST.canDuck = helpSYST.canAim = 0;
    }
    Latch();
}

void HeroDuckDropWeapon()
{
    Weapon* w = HERO.HasWeapon(0);
    if (!w) return;
    LevelSound(w->action == kWeaponCrossbow ? &woodClunkSND[1] : &weapdropSND[1], heroCHAN);
    DropWeapon(&HERO, 0, 0, -1);
    AlignNextAction(&HERO, duckFRAME_ID, 1, 6, -1);
    w->rect.bottom = SInt16(HERO.rect.bottom - 16);
    FitRectToFrame(&w->rect, w->CurrentFrame(), 0, -1);
    if (helpSYST.active && helpSYST.stage == 23) TrainingSuccess();
}

// ---- The action key

void HeroActions_()
{
    Weapon* w = HERO.HasWeapon(0);
    // Through the recorder, so that a demo recorded with Command held
    // replays the same.
    if (DemoKey(kCommandKey)) return;
    const SInt8 key = kKeyAction < SInt32(heroFILE.keyNum.Size()) ? SInt8(heroFILE.keyNum[kKeyAction]) : SInt8(-1);
    if (!heroINPUT.action && !PlayerKey(key)) {
        heroINPUT.actionLatch = 0;
        return;
    }
    if (heroINPUT.actionLatch) return;

    if (HangOnRack(w) || LeaveFlyingMachine() || Block(w)) {
        Latch();
        return;
    }
    if (HERO.action == weapduckFRAME_ID && HERO.frameIndex == 1) {
        if (helpSYST.canDropWeapon) HeroDuckDropWeapon();
        Latch();
        return;
    }
    if (!IsAction(HERO.action, {standFRAME_ID, runFRAME_ID, shieldstandFRAME_ID, duckFRAME_ID, crawlFRAME_ID}) ||
        HERO.HasWeapon(0))
        return;
    EmptyHandCases();
}

// ---- Items and pick-ups

void HeroSteps_Items()
{
    switch (HERO.action) {
    case pickupFRAME_ID: PickupStep(); break;
    case duckpickupFRAME_ID: DuckPickupStep(); break;
    case placebombFRAME_ID: BombStep(); break;
    case reachFRAME_ID: ReachStep(); break;
    case orbgetFRAME_ID: HeroSteps_Orb(); break;
    default: break;
    }
}

void GetItem(SInt8 item)
{
    ItemGH* it = item >= 0 && UInt32(item) < _ITEM.Size() ? &_ITEM[UInt32(item)] : nullptr;
    SInt8 kind = 0;
    if (HERO.cell == kNoCell)
        kind = it ? SInt8(it->kind) : 0;
    else
        kind = SInt8(PieceIn(4, HERO.cell) & 0xFF);

    HeroInfo& info = heroFILE.info;
    bool taken = true;
    switch (kind) {
    case kItemTreasure:
        if (it && it->action != armorFRAME_ID) {
            LevelSound(&goldSND, NextChan());
            SetUpdatePiece(4, it->homeIndex, 0);
            heroFILE.SaveTreasure(levelNAME);
        }
        CheckScore(1);
        break;
    case kItemRocks:
        taken = info.rocks + 10 < 90;
        if (taken) {
            info.rocks = SInt8(info.rocks + 10);
            DisplayRocks();
        }
        break;
    case kItemElixir:
        taken = info.elixirs < 99;
        if (taken) {
            ++info.elixirs;
            DisplayElixirs();
        }
        break;
    case kItemWarp:
        taken = info.warps < 3;
        if (taken) {
            ++info.warps;
            DisplayWarps();
        }
        break;
    case kItemPoison: HeroPoison(1); break;
    case kItemBomb:
        taken = info.bombs < 50;
        if (taken) {
            ++info.bombs;
            DisplayBombs();
        }
        break;
    case kItemHealth:
        taken = HERO.health < 100;
        if (taken) HeroHealth(100);
        break;
    case kItemGas:
        taken = info.gas < 99;
        if (taken) {
            info.gas = SInt8(std::min(info.gas + 10, 99));
            DisplayGas();
        }
        break;
    case kItemHint:
        if (it) {
            HelpBox(it->message, 0, 0, 0);
            heroFILE.SaveHint(levelNAME, it->homeIndex, it->message);
        }
        break;
    case kItemKey:
        taken = info.keys < KeysLimit();
        if (taken) {
            ++info.keys;
            DisplayKeys();
        }
        break;
    default:
        DebugDialog("Unknown item!"_p, ""_p, 0);
        taken = false;
        break;
    }
    if (!taken) {
        HeroSound(&groanSND);
        return;
    }
    SndCommand2* cheer = kind == kItemPoison ? &yuckSND : &yeahSND;
    heroUseSOUND = cheer;
    PlaySound_GH3(cheer, NextChan(), &HERO.drawRect, 255, 60, -1, -1);
    if (HERO.cell == kNoCell) {
        if (it) it->on = 0;
    } else {
        SetUpdatePiece(4, HERO.cell, 0);
    }
}

SInt8 KeysLimit()
{
    return 9;
}

void CheckHeroStats()
{
    // Any other room marks the game for saving; in a save room the refill
    // starts when the status bar's stats timer runs out: at once, a second
    // after a teleport, or once the dust-off of the entry is done.
    if (!InSaveRoom()) {
        gameSAVE = 1;
        return;
    }
    SInt16 delay = 1;
    if (HERO.actionCode == kCodeTeleported) delay = GameSecs(1.0f);
    if (HERO.actionCode == kCodeDustOff) delay = GameSecs(4.5f);
    statusBAR.statsTimer = SInt8(delay);
}

void RefillHeroStats()
{
    if (!InSaveRoom()) return;
    // The status bar then counts the lives up one by one (RefillLives).
    if (heroFILE.MaxLives() > heroFILE.info.currentLives)
        statusBAR.refillFlag = 1;
    else
        CheckLives();
}

void HeroUseKey()
{
    SetHeroAction(turnbackFRAME_ID, 0, HERO.facing, -1);
    HERO.nextAction = reachpocketFRAME_ID;
    HERO.velV = HERO.velH = 0;
    HERO.animDir = 1;
}
