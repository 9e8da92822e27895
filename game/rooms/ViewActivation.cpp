// View activation: the scan of the cells near the view, the rock henchmen
// of a reset and the write-back of sprites gone far out of sight.
#include "game/rooms/ViewActivation.h"

#include <algorithm>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Traps.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/SetPieces.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

UInt16 grubDelay = 0;
UInt8 christmasMODE = 0;

namespace {

constexpr SInt16 kScanCell = 32;  // the scan counts the action rect in 32-pixel cells

// The moon gate pieces of layer 3: open between 0:00 and 0:14 by the game
// clock, closed at any other time.
constexpr UInt16 kMoonGateClosed = 5852;
constexpr UInt16 kMoonGateOpen = 5856;
// Layer-6 water pieces that drip, and the wall class under a dripping one.
constexpr UInt16 kDripFirst = 15932, kDripLast = 15951;
constexpr SInt16 kDripClass = 6;
// Tangled-root stamps; grubs fall only from the first.
constexpr UInt16 kRootsGrub = 1548, kRootsLeaves = 1549;
// Layer-4 pieces that light, shine or hold the slaves.
constexpr UInt16 kChristmasCandle = 8830, kCandle = 1052, kOrbPedestalA = 7840, kOrbPedestalB = 7841, kSlaves = 4040;
// The rock henchmen of ActivateLevelSprites.
constexpr UInt16 kRockHenchStamps[] = {1032, 1288, 1543, 1544};
// The generator stamp of the villain fight's item dispenser.
constexpr UInt16 kDispenserStamp = 13360;
constexpr SInt16 kDispenserKind = 18;

struct Scan {
    Level& room;
    Rect view;
    UInt8 all;
    SInt8 skill;
};

SInt16 CentreH(const Rect& r)
{
    return SInt16(r.left + (r.right - r.left) / 2);
}
SInt16 CentreV(const Rect& r)
{
    return SInt16(r.top + (r.bottom - r.top) / 2);
}

// The skill the tables and timers use: the profile's, kept in 0 .. 3 so that
// no damaged profile divides by zero below.
SInt8 Skill()
{
    const SInt8 skill = SInt8(heroFILE.SkillLevel());
    return skill < 0 ? SInt8(0) : skill > 3 ? SInt8(3) : skill;
}

void ClearStamp(Level& room, SInt32 cell)
{
    if (cell >= 0 && cell < room.NumPieces()) room.SetPiece(kStampLayer, cell, 0);
}

// A leaf falls at (r.left + 0..31, v), or at a random height in r when v is
// none: the direction is drawn first, then the height, then the column.
void DropLeaf(const Rect& r, const SInt16* v)
{
    const SInt8 direction = SInt8(1 - 2 * (SubRandom() & 1));
    const SInt16 top = v ? *v : SInt16(r.top + (SubRandom() & 31));
    const SInt16 h = SInt16(r.left + (SubRandom() & 31));
    DoLeaf(h, top, direction);
}

void WaterDrip(const Scan& s, SInt32 cell, const Rect& r)
{
    const UInt16 water = s.room.GetPiece(6, cell);
    if (water < kDripFirst || water > kDripLast || !RectsOverlap(r, s.view)) return;
    if (WallPixel(s.room, CentreH(r), SInt16(r.top + 4)) != kDripClass) return;
    const SInt16 v = SInt16(r.top + 4 + (SubRandom() & 3));
    const SInt16 h = SInt16(r.left + (SubRandom() & 31));
    RGBAColor colour;
    colour.red = colour.green = colour.blue = 31;
    colour.alpha = 16;
    DoSparks(1, 0, 0, &colour, h, v, 1, -1, 0, 1);
}

void TangledRoots(const Scan& s, UInt16 stamp, const Rect& r)
{
    const bool inView = RectsOverlap(r, s.view);
    if (s.all) {
        if (SubRandom() % 40 == 0 && inView) DropLeaf(r, nullptr);
        return;
    }
    // The row just reaching into the view from above.
    const bool topRow = inView && r.top > s.view.top - 32 && r.top <= s.view.top;
    if (SubRandom() % 1000 == 0 && topRow) {
        const SInt16 v = SInt16(s.view.top - 8);
        DropLeaf(r, &v);
    }
    if (SubRandom() % 1000 == 0 && !inView) DropLeaf(r, nullptr);
    if (stamp != kRootsGrub || grubDelay != 0) return;
    if (SubRandom() % (1100 - 100 * s.skill) == 0 && topRow) {
        NewGrub(CentreH(r), SInt16(s.view.top - 32), -1, 0);
        grubDelay = UInt16(GameSecs(float(5 - s.skill)));
    }
}

// Rats (1545) and snakes (1546) dropping in at the view's edge: one draw per
// stamp while snakeTimer is 0.
void EdgeDrop(const Scan& s, UInt16 stamp, const Rect& r)
{
    LevelExtra& extra = levelEXTRA;
    if (extra.snakeTimer != 0) return;
    const bool chance = SubRandom() % 100 == 0;
    if (!chance) return;
    const bool above = r.bottom < s.view.top && r.bottom >= s.view.top - 32;
    const bool below = r.top > s.view.bottom && r.top <= s.view.bottom + 32;
    if (stamp == 1545) {
        if (!above) return;
        NewRat(CentreH(r), CentreV(r), -1, 0, 2);
        extra.snakeTimer = UInt16(GameSecs(2));
        return;
    }
    if (scrollDIR.v <= 0 && above) {
        NewSnake(CentreH(r), CentreV(r), -1, 0);
        extra.snakeTimer = UInt16(GameSecs(2));
    }
    if (scrollDIR.v == 1 && below) {
        NewSnake(CentreH(r), CentreV(r), -1, 0);
        extra.snakeTimer = UInt16(GameSecs(2));
    }
}

// The item dispenser: the highest generator slot not in use.
void Dispenser(Level& room, SInt32 cell, const Rect& r)
{
    for (generNum = 15; generNum >= 0; --generNum)
        if (!_GENER[UInt32(generNum)].enabled) break;
    if (generNum < 0) return;
    Generator& g = _GENER[UInt32(generNum)];
    g.Reset();
    g.enabled = 1;
    g.cellRect = r;
    g.pointH = SInt16(CentreH(r) + 8);
    g.pointV = CentreV(r);
    g.spawnType = kDispenserKind;
    g.countdown = 0;
    g.stampCell = cell;
    g.stamp = kDispenserStamp;
    ClearStamp(room, cell);
}

void Armor(Level& room, SInt32 cell, UInt16 stamp)
{
    if (PlaceArmor(cell, SInt16(stamp - 8610)) != 1) return;
    if (itemNum < 0 || UInt32(itemNum) >= _ITEM.Size()) return;
    _ITEM[UInt32(itemNum)].markerCell = cell;
    _ITEM[UInt32(itemNum)].markerPiece = stamp;
    ClearStamp(room, cell);
}

// The creature rows: a stamp base + 256 x row + column acts in row 0 at
// every skill, in row 1 at skill 2 or more, in row 2 at skill 3. The column,
// or -1 for a stamp outside the rows or for a skill too low.
SInt16 SkillColumn(UInt16 stamp, UInt16 base, SInt8 skill)
{
    if (stamp < base || stamp >= base + 768) return -1;
    const SInt16 row = SInt16((stamp - base) / 256);
    if ((row == 1 && skill < 2) || (row == 2 && skill < 3)) return -1;
    return SInt16((stamp - base) % 256);
}

// The first creature rows (256 ...). True when the stamp was one of them.
bool DispatchCreature(const Scan& s, SInt32 cell, UInt16 stamp, const Rect& r)
{
    const SInt16 column = SkillColumn(stamp, 256, s.skill);
    switch (column) {
    case 0: ActivateBat(r, cell, stamp); return true;
    case 1: ActivateRat(r, cell, stamp, 2); return true;
    case 2: ActivateSnake(r, cell, stamp); return true;
    case 3: ActivateCrow(r, cell, stamp); return true;
    case 4: ActivateMosquito(r, cell, stamp); return true;
    case 5: ActivateSpider(r, cell, stamp); return true;
    case 6: ActivateGrub(r, cell, stamp); return true;
    case 9: ActivateRat(r, cell, stamp, 2); return true;  // a rat hole
    case 10: ActivateSnake(r, cell, stamp); return true;  // a snake hole
    case 11: ActivateMutant(r, cell, stamp); return true;
    case 12: ActivateGuard(r, cell, stamp, 0); return true;
    case 13: ActivateBroom(r, cell, stamp); return true;
    case 14: ActivateBucket(r, cell, stamp); return true;
    case 15: ActivateBook(r, cell, stamp); return true;
    case 16: ActivatePlantPod(r, cell, stamp); return true;
    default: break;
    }
    // The second creature rows (1024 ...): columns 1 to 6 only; the others
    // are single stamps of their own.
    switch (SkillColumn(stamp, 1024, s.skill)) {
    case 1:
    case 2: ActivateStalactite(cell, r, stamp); return true;
    case 3:
    case 4:
    case 5: ActivateEye(r, cell, stamp); return true;
    case 6: ActivateGuard(r, cell, stamp, 1); return true;
    default: return false;
    }
}

void Dispatch(const Scan& s, SInt32 cell, UInt16 stamp, const Rect& r)
{
    if (DispatchCreature(s, cell, stamp, r)) return;
    if (stamp >= 1 && stamp <= 8) return ActivateItem(r, cell, stamp);
    switch (stamp) {
    case 11:
    case 12:
    case 13: ActivateMace(r, cell, stamp); break;
    case 14: ActivateTorch(r, cell, stamp, 1, -1, 1); break;
    case 15: ActivateTorch(r, cell, stamp, 1, -1, 0); break;
    case 16: ActivateTorch(r, cell, stamp, 0, -1, 0); break;
    case 1031: ActivateWhipHench(r, cell, stamp); break;
    case 1033: ActivateWarthog(r, cell, stamp); break;
    case 1034: ActivateMutantParachute(r, cell, stamp); break;
    case 1038: {
        // The moths hover about the marker moved by its offset stamps.
        Rect at = r;
        CheckOffsetStamp(cell, -1, &at);
        ActivateMoths(cell, stamp, CentreH(at), SInt16(CentreV(at) - 8));
        break;
    }
    case 1287: ActivateShovHench(r, cell, stamp); break;
    case 1294: ActivateEye(r, cell, stamp); break;  // the boss eye
    case 1296: ActivateBottle(r, cell, stamp); break;
    case 1545:
    case 1546: EdgeDrop(s, stamp, r); break;
    case 1547: ActivateCrow(r, cell, stamp); break;  // the crow face
    case 3586: ActivateRowBoat(r, cell, stamp); break;
    case 3595:
    case 3596:
    case 3597: ActivateCameraPin(r, cell, stamp, SInt8(stamp - 3595)); break;
    case 8608:
        if (heroFILE.gotSword || IsLevel("Morvask's Throne Room"_p)) ActivateMace(r, cell, stamp);
        break;
    case 8609:
        if (heroFILE.gotCrossbow) ActivateCrossbow(r, cell, stamp);
        break;
    case 8610:
    case 8611:
    case 8612:
    case 8613: Armor(s.room, cell, stamp); break;
    case 9795:
    case 9796: ActivateFireJet(r, cell, stamp); break;
    case kDispenserStamp: Dispenser(s.room, cell, r); break;
    default: break;
    }
}

// Candles, orb shines and slaves hang on pieces of layer 4.
void Lights(const Scan& s, SInt32 cell, const Rect& r)
{
    const UInt16 p = s.room.GetPiece(4, cell);
    if (christmasMODE && p == kChristmasCandle && IsLevel("Great Hall"_p))
        CandleLight(cell, kChristmasCandle, SInt16(r.right + 1), SInt16(r.bottom - 4), 0);
    if (p == kCandle) CandleLight(cell, kCandle, CentreH(r), CentreV(r), 0);
    if (p == kOrbPedestalA || p == kOrbPedestalB) ActivateOrbShine(r, cell, p);
    if (p == kSlaves) ActivateSlaves(r, cell, p);
}

void ScanCell(const Scan& s, SInt32 cell)
{
    const Rect r = s.room.GetPieceRect(cell);
    const UInt16 stamp = s.room.GetPiece(kStampLayer, cell);
    const UInt16 gate = s.room.GetPiece(3, cell);
    const bool midnight = gameTIME.hour == 0 && gameTIME.minute < 15;
    if (gate == kMoonGateClosed && midnight) OpenMoonGate(cell);
    if (gate == kMoonGateOpen && !midnight) CloseMoonGate(cell);
    if (levelEXTRA.hasWater) WaterDrip(s, cell, r);
    if (levelEXTRA.hasTangledRoots && (stamp == kRootsGrub || stamp == kRootsLeaves)) TangledRoots(s, stamp, r);
    if (!s.all && RectsOverlap(r, s.view)) return;
    Dispatch(s, cell, stamp, r);
    Lights(s, cell, r);
}

// A flock of one to five mosquitoes or birds flying in from one side of the
// view, in a wedge whose point leads.
void Flock(const Scan& s)
{
    LevelExtra& extra = levelEXTRA;
    const UInt8* kinds = extra.flyerKind;
    if (kinds[2]) {
        if (SubRandom() % 50 != 0 || gameTIME.hour < 7 || gameTIME.hour > 16) return;
    } else if (SubRandom() % 30 != 0) {
        return;
    }
    UInt8 kind = 6;
    if (kinds[0] && kinds[1])
        kind = (SubRandom() & 1) == 0 ? 3 : 6;
    else if (kinds[0])
        kind = 3;
    const SInt16 heroH = CentreH(HERO.rect);
    bool fromRight;
    if (heroH > s.view.right - 192)
        fromRight = false;
    else if (heroH < s.view.left + 192)
        fromRight = true;
    else
        fromRight = (SubRandom() & 1) == 1;
    SInt16 x0, y0;
    s.room.GetXY(&x0, &y0);
    const SInt16 y = SInt16(y0 + 24 + SubRandom() % (kinds[2] ? 200 : 288));
    SInt16 size = s.skill == 0 ? 2 : 3;
    // Four draws, each taken in every case, each overriding the one before.
    if ((SubRandom() & 3) == 0) size = 1;
    if (SubRandom() % 3 == 0) size = 2;
    if (SubRandom() % 3 == 0 && s.skill > 1) size = 4;
    if ((SubRandom() & 3) == 0 && s.skill > 2) size = 5;

    struct Place {
        SInt16 minSize, right, left, dy;
    };
    static constexpr Place kWedge[] = {
        {5, 688, -48, -16}, {3, 672, -32, 0}, {1, 656, -16, 16}, {2, 672, -32, 32}, {4, 688, -48, 48}};
    SInt8 last = -1;
    for (const Place& p : kWedge) {
        if (size < p.minSize) continue;
        const SInt16 x = SInt16(x0 + (fromRight ? p.right : p.left));
        if (NewMosquitoBird(kind, x, SInt16(y + p.dy))) last = pestNum;
    }
    if (last >= 0) {
        SndCommand2* sound = kind == 3 ? &mosquitoSND : kinds[2] ? nullptr : &birdSND[0];
        if (sound) PlaySound_GH3(sound, NextChan(), &_PEST[UInt32(last)].rect, 255, 60, 0, 0);
    }
    static constexpr float kFlockSecs[] = {4.0f, 3.0f, 2.5f, 2.0f};
    extra.creatureTimer = UInt16(GameSecs(kFlockSecs[s.skill]));
}

}  // namespace

void ActivateViewSprites(UInt8 all)
{
    LevelExtra& extra = levelEXTRA;
    if (extra.snakeTimer) --extra.snakeTimer;
    if (grubDelay) --grubDelay;
    Level& room = mainLEVEL;
    const Scan s{room, room.viewRect, all, Skill()};

    // The action rect in 32-pixel cells, a partial first cell counted. The
    // range is kept inside the grid, so each cell is visited once (a column
    // past a row's end would be a cell of the next row).
    const Rect& a = room.actionRect;
    const SInt32 c0 = a.left / kScanCell, r0 = a.top / kScanCell;
    const SInt32 columns = (a.right - a.left) / kScanCell + (a.left % kScanCell != 0);
    const SInt32 rows = (a.bottom - a.top) / kScanCell + (a.top % kScanCell != 0);
    const SInt32 firstColumn = c0 < 0 ? 0 : c0, lastColumn = std::min<SInt32>(c0 + columns, room.sizeX);
    const SInt32 firstRow = r0 < 0 ? 0 : r0, lastRow = std::min<SInt32>(r0 + rows, room.sizeY);
    for (SInt32 row = firstRow; row < lastRow; ++row)
        for (SInt32 column = firstColumn; column < lastColumn; ++column) ScanCell(s, row * room.sizeX + column);

    const UInt8* kinds = extra.flyerKind;
    if ((kinds[0] || kinds[1] || kinds[2]) && RectsOverlap(HERO.realRect, extra.flyerZone)) {
        if (extra.creatureTimer)
            --extra.creatureTimer;
        else
            Flock(s);
    }
}

void ActivateLevelSprites()
{
    Level& room = mainLEVEL;
    for (SInt32 cell = room.NumPieces() - 1; cell >= 0; --cell) {
        const UInt16 stamp = room.GetPiece(kStampLayer, cell);
        for (UInt16 hench : kRockHenchStamps)
            if (stamp == hench) ActivateRockHench(room.GetPieceRect(cell), cell, stamp);
    }
}

void CheckSpriteBounds(SpriteGH* sprite)
{
    if (!sprite || RectsOverlap(sprite->rect, mainLEVEL.liveRect)) return;
    if (!sprite->on || !sprite->alive) return;
    sprite->on = 0;
    const SInt32 cell = sprite->markerCell;
    if (cell >= 0 && cell < mainLEVEL.NumPieces()) mainLEVEL.SetPiece(kStampLayer, cell, sprite->markerPiece);
}
