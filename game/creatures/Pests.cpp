// The pest pool _PEST: the rat, snake and grub spawner, the walking pests'
// shared routines, and the pool's logic and animation ticks with the bats,
// falling books and plant pods moved here.
//
// Field roles (docs/names.md): a walking pest's walk-off flag is `leaving`,
// its rope counter `ropeIndex` (read as SInt8), its bomb-wall flag
// `crawlFlag` and its bomb-wall rect `extraRect`; a bat's stirred flag is
// `wasHit`; a mosquito hovering on its own point has `held` set; a pod's
// trigger zone is `extraRect`.
#include "game/creatures/Pests.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Bottles.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Flyers.h"
#include "game/creatures/Grubs.h"
#include "game/creatures/Rats.h"
#include "game/creatures/Snakes.h"
#include "game/creatures/Spiders.h"
#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Stone.h"
#include "game/creatures/Traps.h"
#include "game/creatures/Vultures.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr SInt8 kWallLayer = 4;  // ropes and bomb walls
constexpr UInt16 kPestExit = 3600;

// The splash a stone pest makes in water: a third of full size, a vulture's
// half (16.16).
constexpr SInt32 kPestSplash = 21845, kVultureSplash = 32768;

// The current pest, or null when pestNum is off the pool.
SpriteGH* CurrentPest()
{
    return pestNum >= 0 && UInt32(pestNum) < _PEST.Size() ? &_PEST[UInt32(pestNum)] : nullptr;
}

// The generator an index names, or null for -1 and anything outside the pool.
Generator* GeneratorAt(SInt8 index)
{
    return index >= 0 && UInt32(index) < _GENER.Size() ? &_GENER[UInt32(index)] : nullptr;
}

// The rect takes the shown frame's size: hAlign 0 keeps the horizontal
// centre, negative the right edge, positive the left; vAlign likewise the
// centre, the bottom, the top.
void Refit(SpriteClass& s, SInt8 hAlign, SInt8 vAlign)
{
    SetRectToFrame2(&s, s.CurrentFrame(), hAlign, vAlign);
}

void PlayAtRoomRect(SndCommand2* sound, const SpriteClass& s)
{
    PlayLevelSound_GH3(sound, NextChan(), &s.rect, 255, 60, -1, -1);
}
void PlayAtDrawRect(SndCommand2* sound, const SpriteClass& s)
{
    PlaySound_GH3(sound, NextChan(), &s.drawRect, 255, 60, -1, -1);
}

// Whether the pest wears the table (a table not loaded marks nothing).
bool Wears(const SpriteGH& pest, Ptr table)
{
    return table && pest.lookup == table;
}

bool Chance(UInt32 n)
{
    return SubRandom() % n == 0;
}

// ---------------------------------------------------------------------------
// The spawner

// The frame of the pest's array centred on (h, v), or standing with its
// bottom at v centred on h.
void PlaceOnFrame(SpriteGH& pest, SInt16 h, SInt16 v, bool standing)
{
    const Frame* frame = pest.CurrentFrame();
    if (!frame) return;
    CenterRectToFrame(&pest.rect, h, v, frame);
    if (standing) mac::OffsetRect(&pest.rect, 0, SInt16(v - pest.rect.bottom));
}

// How the pest starts, from its point: hanging on a rope, or walking or
// falling. Answers whether it is on a rope.
bool StartPose(SpriteGH& pest, SInt16 h, SInt16 v, UInt8 onFloor, UInt8 kind)
{
    const SInt8 f = pest.facing;
    if (RopePixel(h, v) == kRopeClass) {
        // A rat clings 6 px behind the rope, a snake 2 px, sliding down; a
        // grub has no hold on a rope and falls.
        if (kind == kPestRat) {
            StartAction(pest, ratfallFRAME_ID);
            PlaceOnFrame(pest, SInt16(h - 6 * f), v, false);
            pest.velV = 10;
        } else if (kind == kPestSnake) {
            StartAction(pest, snaketwistFRAME_ID);
            PlaceOnFrame(pest, SInt16(h - 2 * f), v, false);
        } else {
            StartAction(pest, grubfallFRAME_ID);
            PlaceOnFrame(pest, h, v, false);
        }
        return true;
    }
    if (kind == kPestSnake) {
        StartAction(pest, snakeFRAME_ID);
        pest.frameIndex = SInt8(SubRandom() & 1);
        PlaceOnFrame(pest, h, v, true);
    } else if (kind == kPestRat) {
        StartAction(pest, ratwalkFRAME_ID);
        pest.frameIndex = SInt8(SubRandom() & 3);
        PlaceOnFrame(pest, h, v, true);
    } else if (onFloor) {
        StartAction(pest, grubFRAME_ID);
        pest.frameIndex = SInt8(SubRandom() & 3);
        PlaceOnFrame(pest, h, v, true);
        // From its last frame a grub steps through its frames backward.
        pest.animDir = pest.frameIndex == 3 ? SInt8(-1) : SInt8(1);
    } else {
        StartAction(pest, grubfallFRAME_ID);
        PlaceOnFrame(pest, h, v, false);
    }
    if (onFloor) AdjustSpriteToFloor(pest, 0, kFloorClass, 0);
    if (CheckFloors(pest, 0, 0, 1)) AdjustSpriteToFloor(pest, 0, kFloorClass, 0);
    return false;
}

// In the two built-in rooms whose walls stand close to the pests' holes a
// pest turns away from a wall up to 24 px ahead of it.
void TurnFromNearWall(SpriteGH& pest)
{
    const SInt16 x = CentreX(pest.rect), y = SInt16(pest.rect.bottom - 4);
    for (SInt16 d : {8, 16, 24}) {
        if (WallPixel(mainLEVEL, SInt16(x + d * pest.facing), y) >= kFloorClass) {
            pest.facing = SInt8(-pest.facing);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Bats

// A mask class a bat bounces off: solid, or a water or swamp surface.
bool BatBlocked(SInt16 x, SInt16 y)
{
    const SInt16 c = WallPixel(mainLEVEL, x, y);
    return c >= kSolidClass || c == kWaterClass || c == kSwampWaterClass;
}
bool Solid(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y) >= kSolidClass;
}

// Pushes the bat 1 px at a time by (dh, dv) while `blocked` holds; whether
// it moved.
template <typename Blocked>
bool PushOut(SpriteGH& bat, SInt16 dh, SInt16 dv, Blocked blocked)
{
    const Rect before = bat.rect;
    WalkSpriteInRoom(mainLEVEL, bat, dh, dv, blocked);
    return bat.rect != before;
}

void BatFly(SpriteGH& bat)
{
    OffsetSprite_GH(bat, SInt16(bat.velH), SInt16(bat.velV));
    const Rect& r = bat.rect;
    const auto centreX = [&r] { return CentreX(r); };
    const auto centreY = [&r] { return CentreY(r); };

    // Ceiling and floor, water and swamp alike: out of them, and back.
    if (PushOut(bat, 0, 1, [&] { return BatBlocked(centreX(), r.top); })) bat.velV = -bat.velV;
    if (PushOut(bat, 0, -1, [&] { return BatBlocked(centreX(), r.bottom); })) bat.velV = -bat.velV;

    // Walls: only the side it flies toward, and only when the other side is
    // open (a bat squeezed between two walls flies on).
    const bool left = Solid(r.left, centreY()), right = Solid(SInt16(r.right - 1), centreY());
    if (bat.velH < 0 && left && !right) {
        PushOut(bat, 1, 0, [&] { return Solid(r.left, centreY()); });
        bat.velH = -bat.velH;
    } else if (bat.velH > 0 && right && !left) {
        PushOut(bat, -1, 0, [&] { return Solid(SInt16(r.right - 1), centreY()); });
        bat.velH = -bat.velH;
    }

    // Every third tick it steers toward the hero's centre, at most 3 px a
    // tick each way.
    if (bat.timer != 0) {
        --bat.timer;
    } else {
        const SInt16 bx = centreX(), by = centreY(), hx = CentreX(HERO.rect), hy = CentreY(HERO.rect);
        if (by < hy && bat.velV < 3) ++bat.velV;
        if (by > hy && bat.velV > -3) --bat.velV;
        if (bx < hx && bat.velH < 3) ++bat.velH;
        if (bx > hx && bat.velH > -3) --bat.velH;
        bat.timer = 2;
    }

    if (bat.timer3 != 0) {
        --bat.timer3;
    } else if ((SubRandom() & 3) == 0) {
        PlayAtRoomRect(&batSND[0], bat);
        bat.timer3 = 15;
    }

    bat.frameIndex = bat.frameIndex == 0 ? SInt8(2) : SInt8(0);
    Refit(bat, 0, 1);
}

void BatHang(SpriteGH& bat)
{
    if (bat.timer != 0) {
        if (--bat.timer != 0) return;
        PlayAtRoomRect(&batSND[0], bat);
        StartAction(bat, batflapFRAME_ID);
        Refit(bat, 0, 0);
        bat.velH = bat.velV = 0;
        bat.timer3 = 15;
        bat.animDir = 1;
        bat.marked = 1;  // flying: it bites from now on
        return;
    }
    // It stirs now and then; a stirred bat twitches its wings and may take
    // off on the next tick.
    const bool stir = Chance(100);
    if (!bat.wasHit) {
        if (stir) bat.wasHit = 1;
        return;
    }
    if (bat.frameIndex == 0) bat.frameIndex = 1;
    if (Chance(30)) bat.frameIndex = 0;
    if (Chance(100)) bat.timer = 1;
}

void BatFallDead(SpriteGH& bat)
{
    if (bat.velV < 24) bat.velV += 2;
    if (!MoveSprite_V(&bat, 1)) return;
    StartAction(bat, batdeadFRAME_ID);
    Refit(bat, 0, -1);
    bat.velH = bat.velV = 0;
    bat.timer = 30;
}

void BatLieDead(SpriteGH& bat)
{
    if (bat.timer == 0) {
        EnemyKill(&bat, -1);
        return;
    }
    --bat.timer;
    // The floor went (a trap door, a lift): it falls again.
    if (!CheckFloors(bat, 0, 1, 1)) {
        StartAction(bat, bathangFRAME_ID);
        Refit(bat, 0, 0);
        bat.velH = bat.velV = 0;
    }
}

void MoveBat(SpriteGH& bat)
{
    if (bat.action == batflapFRAME_ID)
        BatFly(bat);
    else if (bat.action == bathangFRAME_ID && bat.alive)
        BatHang(bat);
    else if (bat.action == bathangFRAME_ID)
        BatFallDead(bat);
    else if (bat.action == batdeadFRAME_ID)
        BatLieDead(bat);
    bat.realRect = bat.rect;
}

// ---------------------------------------------------------------------------
// Falling books and plant pods

// The chance per tick, 1 in this, that a book over the hero lets go.
UInt32 BookChance()
{
    return UInt32(300 - 95 * SInt32(heroFILE.SkillLevel()));
}

void MoveBook(SpriteGH& book)
{
    if (!book.marked) {
        if (RectsOverlap(HERO.rect, book.auxRect) && Chance(BookChance())) {
            book.timer = 4;
            book.marked = 1;
            book.facing = 1;
        }
        return;
    }
    if (book.timer != 0) {
        // It rattles 1 px left and right, then tips over.
        --book.timer;
        OffsetSprite_GH(book, book.facing, 0);
        book.facing = SInt8(-book.facing);
        if (book.timer == 0) {
            book.frameIndex = 2;
            Refit(book, 0, -1);
        }
        return;
    }
    if (book.frameIndex == 2) {
        if (book.velV < 24) book.velV += 2;
        if (MoveSprite_V(&book, 1)) {
            PlayAtDrawRect(&stepSND[2], book);
            book.frameIndex = 3;
            Refit(book, 0, -1);
        }
        OffsetSprite_GH(book, SInt16(book.velH), 0);
    } else if (book.frameIndex == 3) {
        // Lying open, it fades out over 32 ticks.
        if (book.timer != 0)
            --book.timer;
        else if (book.spriteColor.alpha != 0)
            --book.spriteColor.alpha;
        else
            EnemyOff(&book, -1);
    }
}

// A closed pod's trigger zone: 64 px wide from its top to 8 px under it,
// centred on it, or reaching out on the side it faces.
Rect PodZone(const SpriteGH& pod)
{
    Rect zone = pod.rect;
    zone.bottom = SInt16(zone.bottom + 8);
    if (pod.facing == 0)
        zone.left = SInt16(CentreX(pod.rect) - 32);
    else if (pod.facing < 0)
        zone.left = SInt16(zone.right - 64);
    zone.right = SInt16(zone.left + 64);
    return zone;
}

void MovePod(SpriteGH& pod)
{
    const bool watching = HERO.alive && !HERO.conditionFlags[kCondDizzyStars];
    if (pod.frameIndex == 0 && !pod.marked && watching) {
        pod.extraRect = PodZone(pod);
        if (RectsOverlap(pod.extraRect, HERO.realRect)) {
            pod.marked = 1;
            PlayAtDrawRect(&podOpenSND, pod);
        }
    }
    SetSpriteReal(&pod, 1);
}

// Mosquitoes and birds: a hovering mosquito keeps to its point; the others
// fly straight on.
void MoveFlyer(SpriteGH& flyer)
{
    if (flyer.action == mosquitoFRAME_ID && flyer.held == 1)
        MoveMosquito();
    else if (IsAction(flyer.action, {mosquitoFRAME_ID, killbirdFRAME_ID, whitebirdFRAME_ID}))
        OffsetSprite_GH(flyer, SInt16(flyer.velH), SInt16(flyer.velV));
    flyer.realRect = flyer.rect;
    mac::InsetRect(&flyer.realRect, 4, 4);
}

void MovePest(SpriteGH& pest)
{
    if (Wears(pest, stoneTABLE)) {
        MoveEnemy_Stoned(&pest, pest.kind == kPestVulture ? kVultureSplash : kPestSplash);
        return;
    }
    switch (pest.kind) {
    case kPestBat: MoveBat(pest); break;
    case kPestRat: MoveRats(); break;
    case kPestMosquito:
    case kPestBird: MoveFlyer(pest); break;
    case kPestSnake: MoveSnakes(); break;
    case kPestVulture: MoveVultures(); break;
    case kPestBook: MoveBook(pest); break;
    case kPestPod: MovePod(pest); break;
    case kPestBottle: MoveBottle(); break;
    case kPestSpider: MoveSpider(); break;
    case kPestGrub: MoveGrubs(); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Animation

bool Burning(const SpriteGH& pest)
{
    return Wears(pest, fireTABLE);
}

// One frame of a splat, about its centre; true once it has shown its last.
bool SplatEnded(SpriteGH& pest)
{
    if (pest.frameIndex >= 4) return true;
    ++pest.frameIndex;
    Refit(pest, 0, 0);
    return false;
}

void AnimateBottleSlide(SpriteGH& bottle)
{
    if (bottle.frameIndex >= 3) {
        // Over the edge: it falls, tumbling.
        StartAction(bottle, bottleFRAME_ID);
        Refit(bottle, 0, 1);
        bottle.velV = 4;
    } else if (bottle.timer != 0) {
        // It rocks on the edge first.
        OffsetSprite_GH(bottle, (bottle.timer & 1) ? SInt16(-1) : SInt16(1), 0);
        --bottle.timer;
    } else {
        ++bottle.frameIndex;
        Refit(bottle, 0, 1);
        bottle.stepCount = 1;
    }
}

// A snake's tongue: in again after every flick; out now and then with a
// hiss.
void AnimateSnakeTongue(SpriteGH& snake)
{
    if (snake.frameIndex != 0) {
        snake.frameIndex = 0;
    } else if (Chance(20)) {
        PlayAtRoomRect(&snakeSND, snake);
        snake.frameIndex = 2;
    } else {
        snake.frameIndex = 1;
    }
    Refit(snake, snake.facing, -1);
    snake.stepCount = 1;
}

void AnimateFlyerOrSnake(SpriteGH& pest)
{
    if (Burning(pest)) AnimateSprite_Fire(&pest, 0);
    if (pest.kind == kPestSnake) {
        if (pest.action == snakeFRAME_ID) {
            AnimateSnakeTongue(pest);
            return;
        }
        if (pest.action == snakelandFRAME_ID || pest.alive) return;
    }
    if (pest.alive) {
        pest.frameIndex = SInt8(pest.frameIndex ^ 1);  // a wing beat
        if (pest.kind == kPestBird) pest.stepCount = 1;
    } else if (SplatEnded(pest)) {
        EnemyOff(&pest, -1);
    }
}

void AnimatePod(SpriteGH& pod)
{
    if (!pod.marked || pod.frameIndex >= 5) return;
    AlignNextStep(&pod, 0, -1);
    if (pod.frameIndex > 2) {
        pod.alive = 0;
        DoPoisonGas(CentreX(pod.rect), CentreY(pod.rect), pod.facing, 0);
    }
}

void AnimatePest(SpriteGH& pest)
{
    switch (pest.action) {
    case bottleFRAME_ID:
        if (++pest.frameIndex >= 4) {
            pest.frameIndex = 0;
            pest.quarterTurns = UInt16((pest.quarterTurns + 1) & 3);
        }
        return;
    case bottleslideFRAME_ID: AnimateBottleSlide(pest); return;
    case splashFRAME_ID: AnimateSprite_Splash(&pest); return;
    case stoneballFRAME_ID: pest.frameIndex = SInt8((pest.frameIndex + 1) & 3); return;
    default: break;
    }
    switch (pest.kind) {
    case kPestBat:
    case kPestRat:
    case kPestSpider:
    case kPestGrub:
        if (Burning(pest)) AnimateSprite_Fire(&pest, 0);
        if (pest.action == splatFRAME_ID && SplatEnded(pest)) EnemyKill(&pest, -1);
        return;
    case kPestMosquito:
    case kPestSnake:
    case kPestBird: AnimateFlyerOrSnake(pest); return;
    case kPestPod: AnimatePod(pest); return;
    default: return;
    }
}

}  // namespace

UInt8 NewRat(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor, UInt8 kind)
{
    if (kind != kPestRat && kind != kPestSnake && kind != kPestGrub) {
        pestNum = -1;
        return 0;
    }
    if (!FindFreeSlot(_PEST, pestNum)) return 0;
    SpriteGH& pest = _PEST[UInt32(pestNum)];
    pest.Reset();
    Generator* gen = GeneratorAt(generator);

    if (gen) pest.facing = gen->facing;
    if (pest.facing == 0) pest.facing = (SubRandom() & 1) == 0 ? SInt8(-1) : SInt8(1);
    // Which rope it takes: the generator's range of ropes, 1 the first met.
    if (gen && gen->ropes != 0) pest.ropeIndex = UInt8(SubRandom() % UInt32(SInt32(gen->ropes)) + 1);

    const bool onRope = StartPose(pest, h, v, onFloor, kind);
    pest.Activate();
    pest.alive = 1;
    pest.realRect = pest.rect;
    if (!onRope && (IsLevel(136) || IsLevel(137))) {
        TurnFromNearWall(pest);
        pest.ropeIndex = 1;
    }
    pest.flipH = pest.facing == -1 ? 1 : 0;
    if (kind == kPestRat) pest.velH = 2 * pest.facing;
    if (kind == kPestSnake) pest.velH = 6 * pest.facing;
    pest.kind = kind;
    pest.timer = 0;
    if (!gen) return 1;

    if (kind == kPestRat) PlayAtRoomRect(&ratSND[0], pest);
    if (kind == kPestSnake) PlayAtRoomRect(&snakeSND, pest);
    pest.generator = generator;
    ++gen->count;
    return 1;
}
UInt8 NewSnake(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor)
{
    return NewRat(h, v, generator, onFloor, kPestSnake);
}
UInt8 NewGrub(SInt16 h, SInt16 v, SInt8 generator, UInt8 onFloor)
{
    return NewRat(h, v, generator, onFloor, kPestGrub);
}

void CheckPestBounds()
{
    SpriteGH* p = CurrentPest();
    if (!p) return;
    SpriteGH& pest = *p;
    if (pest.action == bottleFRAME_ID || pest.action == bottleslideFRAME_ID) return;
    if (!pest.on || !pest.alive || RectsOverlap(pest.rect, mainLEVEL.liveRect)) return;
    // A book that has fallen stays gone; one still on its shelf comes back
    // with its stamp.
    const bool restamp = !(pest.kind == kPestBook && pest.marked);
    EnemyOff(&pest, -1);
    pest.on = 0;
    if (restamp) SetPiece_Safe(kStampLayer, pest.markerCell, 0, 0, pest.markerPiece, 0);
}

UInt8 CheckPestExit(SpriteGH* pest)
{
    if (!pest) return 0;
    const SInt16 x = CentreX(pest->rect);
    const SInt32 cell = mainLEVEL.GetPieceNumber(x, SInt16(pest->rect.bottom - 4));
    const Rect r = mainLEVEL.GetPieceRect(cell);
    bool exit = mainLEVEL.GetPiece(kStampLayer, cell) == kPestExit;
    // A medusa snake leaves by any cell on the room's left or right edge.
    const Rect& room = RoomBounds(mainLEVEL);
    if (Wears(*pest, medusaTABLE) && (r.left == room.left || r.right == room.right)) exit = true;
    const SInt16 middle = CentreX(r);
    if (exit && x > middle - 8 && x < middle + 8) pest->leaving = 1;
    return pest->leaving;
}

void PestReverse()
{
    SpriteGH* p = CurrentPest();
    if (!p) return;
    p->facing = SInt8(-p->facing);
    p->flipH = p->flipH ? 0 : 1;
    p->velH = -p->velH;
}

UInt8 CheckBombWalls(SpriteGH* pest)
{
    if (!pest) return 0;
    for (SInt16 d : {8, 16}) {
        const SInt32 cell =
            mainLEVEL.GetPieceNumber(SInt16(CentreX(pest->rect) + d * pest->facing), SInt16(pest->rect.bottom - 4));
        const UInt16 piece = mainLEVEL.GetPiece(kWallLayer, cell);
        Rect half = mainLEVEL.GetPieceRect(cell);
        if (piece == 1408 || piece == 2176)
            half.right = SInt16(half.right - 16);
        else if (piece == 1409 || piece == 2177)
            half.left = SInt16(half.left + 16);
        else
            continue;
        mac::InsetRect(&half, 2, 0);
        pest->extraRect = half;
        return 1;
    }
    return 0;
}

void MovePests()
{
    for (SInt32 i = SInt32(_PEST.Size()) - 1; i >= 0; --i) {
        SpriteGH& pest = _PEST[UInt32(i)];
        if (!pest.on) continue;
        pestNum = SInt8(i);
        MovePest(pest);
        // The white birds of the background drift by a third of the view's
        // scroll, slower than the room.
        if (pest.action == whitebirdFRAME_ID) {
            SInt16 x, y, oldX, oldY;
            mainLEVEL.GetXY(&x, &y);
            mainLEVEL.GetOldXY(&oldX, &oldY);
            OffsetSprite_GH(pest, SInt16((x - oldX) / 3), SInt16((y - oldY) / 3));
        }
        // Vultures leave the room their own way unless they are walking off.
        pestNum = SInt8(i);
        if (pest.kind != kPestVulture || pest.leaving) CheckPestBounds();
    }
    pestNum = -1;
}

void AnimatePests()
{
    for (SInt32 i = SInt32(_PEST.Size()) - 1; i >= 0; --i) {
        SpriteGH& pest = _PEST[UInt32(i)];
        if (!pest.on || Wears(pest, stoneTABLE)) continue;
        pestNum = SInt8(i);
        if (Wears(pest, medusaTABLE)) pest.marked = pest.marked ? 0 : 1;
        if (pest.stepCount != 0) {
            --pest.stepCount;
            continue;
        }
        AnimatePest(pest);
    }
    pestNum = -1;
}
