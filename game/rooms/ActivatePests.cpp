// The small creatures coming near the view and the holes that release them:
// falling books, bottle shelves, mosquitoes, plant pods, crows, spiders,
// rats, snakes and grubs. Each takes its stamp out of layer 8 and records it
// in what it made (the pest, the crow or the generator), so that a stamp is
// made into one thing at a time; the movers put it back when the thing goes
// far out of sight. A full pool makes nothing and leaves the stamp.
// SubRandom is drawn in the order written here (demos replay it).
#include <algorithm>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Creatures.h"
#include "game/render/GameView.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Activators.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt8 kBookKind = 7, kMosquitoKind = 3, kPlantPodKind = 8;
constexpr UInt16 kCrowFace = 1547;

// The offset stamps of a marker in the room's first row lie below it.
SInt8 OffsetDirection(SInt32 cell)
{
    return cell < pieceROW ? SInt8(1) : SInt8(-1);
}

// A bottle shelf's or creature hole's delays by skill, in seconds, and a
// shelf's 1-in-chance of a bottle per tick.
constexpr float kMinDelaySecs[] = {5.0f, 3.0f, 2.5f, 2.0f};
constexpr float kMaxDelaySecs[] = {7.0f, 4.0f, 3.5f, 3.0f};
constexpr UInt16 kBottleChance[] = {350, 300, 250, 200};

// The stamps that are creature holes rather than one creature.
bool IsHole(UInt16 stamp)
{
    switch (stamp) {
    case 265:
    case 266:
    case 521:
    case 522:
    case 777:
    case 778: return true;
    default: return false;
    }
}

// What a rat, snake or grub generator releases; -1 for any other kind.
SInt16 PestType(SInt8 kind)
{
    switch (kind) {
    case 2: return ratwalkFRAME_ID;
    case 4: return snakeFRAME_ID;
    case 11: return grubFRAME_ID;
    default: return -1;
    }
}

// Rats (kind 2), snakes (4) and grubs (11), one creature or a generator.
void MakeRat(const Rect& r, SInt32 cell, UInt16 stamp, SInt8 kind)
{
    const SInt16 type = PestType(kind);
    if (type < 0) return;
    SInt8 count = 1;
    UInt8 tagged = CheckGeneratorTags(cell, &count, nullptr);
    const bool hole = IsHole(stamp);
    if (hole)
        tagged = 1;
    else if (tagged && count == 0)
        return;

    Rect at = r;
    CheckOffsetStamp(cell, OffsetDirection(cell), &at);
    // Out of the floor the marker reaches into, a pixel at a time. A column
    // solid up to the room's top has no place for it: nothing is made.
    const SInt16 roomTop = RoomBounds(mainLEVEL).top;
    bool clear = false;
    WalkInRoom(mainLEVEL, [&] {
        if (WallPixel(mainLEVEL, CentreX(at), SInt16(at.bottom - 1)) <= kRopeStopperClass) {
            clear = true;
            return false;
        }
        if (at.bottom - 1 <= roomTop) return false;
        mac::OffsetRect(&at, 0, -1);
        return true;
    });
    if (!clear) return;
    const UInt8 onFloor = OnFloorWithin(at, 31) ? 1 : 0;

    if (!tagged) {
        const SInt16 h = CentreX(at), v = SInt16(CentreY(at) + 5);
        const UInt8 made = kind == 4    ? NewSnake(h, v, -1, onFloor)
                           : kind == 11 ? NewGrub(h, v, -1, onFloor)
                                        : NewRat(h, v, -1, onFloor, 2);
        if (made) TakeStamp(_PEST[UInt32(pestNum)], cell, stamp);
        return;
    }

    if (!FindFreeSlot(_GENER, generNum)) return;
    Generator& g = _GENER[UInt32(generNum)];
    g.Reset();
    g.cellRect = at;
    // A 16 x 16 box in the middle of the bottom of a 32-pixel cell, lowered
    // onto the floor when there is one close under it.
    Rect box;
    box.left = SInt16(at.left + 8);
    box.top = SInt16(at.bottom - 24);
    box.right = SInt16(box.left + 16);
    box.bottom = SInt16(box.top + 16);
    if (onFloor) AdjustRectToFloor(&box, 0, kFloorClass);
    g.maxCount = hole ? 0 : count;
    g.enabled = 1;
    g.pointH = CentreX(box);
    g.pointV = onFloor ? box.bottom : SInt16(CentreY(box) + 4);
    g.spawnType = type;
    if (hole) {
        g.stream = 1;
        g.minDelay = GameSecs(kMinDelaySecs[ActivatorSkill()]);
        g.maxDelay = GameSecs(kMaxDelaySecs[ActivatorSkill()]);
        SInt8 quota = g.maxCount;
        UInt8 direction = UInt8(g.facing), ropes = UInt8(g.ropes);
        CheckMultiGeneratorTags(cell, &quota, &g.minDelay, &g.maxDelay, &direction, &ropes, nullptr);
        g.maxCount = quota;
        g.facing = SInt8(direction);
        g.ropes = SInt8(ropes);
        g.countdown = UInt16(RandomRange(0, g.minDelay));
    } else {
        g.minDelay = GameSecs(2.0f);
        g.maxDelay = GameSecs(3.0f);
        g.countdown = UInt16(RandomRange(g.minDelay, g.maxDelay));
    }
    TakeStamp(g, cell, stamp);
}

}  // namespace

void ActivateBook(Rect, SInt32 cell, UInt16 stamp)
{
    SpriteGH* pest = TakePest();
    if (!pest) return;
    SpriteGH& book = *pest;
    Rect at = mainLEVEL.GetPieceRect(cell);
    CheckOffsetStamp(cell, -1, &at);
    StartAction(book, bookFRAME_ID);
    book.frameIndex = SInt8(SubRandom() & 1);
    CentreOnFrame(book, CentreX(at), SInt16(CentreY(at) - 8));
    book.alive = 1;
    book.kind = kBookKind;
    // A leaning book (frame 1) sits 2 px lower; about half of them lean the
    // other way.
    if (book.frameIndex == 1) {
        if ((SubRandom() & 1) == 0) book.flipH = 1;
        OffsetSprite_GH(book, 0, 2);
    }
    // The book falls when the hero enters its trigger area: 64 px either
    // side of it, from the book down to the first floor under its middle
    // (in steps of 8), or to the room's bottom where there is none.
    Rect& area = book.auxRect;
    area = book.rect;
    area.left = SInt16(area.left - 64);
    area.right = SInt16(area.right + 64);
    const Rect& room = RoomBounds(mainLEVEL);
    WalkInRoom(mainLEVEL, [&] {
        if (WallPixel(mainLEVEL, CentreX(area), area.bottom) > kRopeStopperClass) return false;
        if (area.bottom <= room.top || area.bottom >= room.bottom) return false;
        area.bottom = SInt16(std::min<SInt32>(area.bottom + 8, room.bottom));
        return true;
    });
    book.Activate();
    TakeStamp(book, cell, stamp);
}

void ActivateBottle(Rect r, SInt32 cell, UInt16 stamp)
{
    if (!FindFreeSlot(_GENER, generNum)) return;
    Generator& g = _GENER[UInt32(generNum)];
    g.Reset();
    g.cellRect = r;
    Rect at = r;
    CheckOffsetStamp(cell, OffsetDirection(cell), &at);
    g.maxCount = 0;
    g.enabled = 1;
    g.pointH = CentreX(at);
    g.pointV = CentreY(at);
    g.spawnType = bottleFRAME_ID;
    // The countdown stays 0: the first bottle may come on the first tick.
    g.minDelay = GameSecs(kMinDelaySecs[ActivatorSkill()]);
    g.maxDelay = GameSecs(kMaxDelaySecs[ActivatorSkill()]);
    g.chance = kBottleChance[ActivatorSkill()];
    Rect floor = at;
    if (AdjustRectToFloor(&floor, 0, kFloorClass)) g.cellRect = floor;
    TakeStamp(g, cell, stamp);
}

void ActivateMosquito(Rect r, SInt32 cell, UInt16 stamp)
{
    SpriteGH* pest = TakePest();
    if (!pest) return;
    SpriteGH& m = *pest;
    StartAction(m, mosquitoFRAME_ID);
    m.frameIndex = SInt8(SubRandom() & 1);
    CentreOnFrame(m, CentreX(r), CentreY(r));
    m.Activate();
    // It sets off away from the hero.
    m.facing = CentreX(m.rect) > CentreX(HERO.rect) ? SInt8(-1) : SInt8(1);
    m.flipH = m.facing == -1 ? 1 : 0;
    m.velH = m.facing;
    m.velV = 0;
    m.targetColumn = m.targetRow = 0;
    m.kind = kMosquitoKind;
    m.wasHit = 0;
    m.pupilState = 0;
    m.held = 1;
    m.alive = 1;
    const Point centre{CentreY(m.rect), CentreX(m.rect)};
    m.momentum.h = centre.h;
    m.momentum.v = centre.v;
    m.momentumTarget = centre;
    TakeStamp(m, cell, stamp);
}

void ActivatePlantPod(Rect, SInt32 cell, UInt16 stamp)
{
    // The pod grows from the wall piece of layer 4 under the marker, which
    // says where and which way.
    struct Growth {
        UInt16 pieceA, pieceB;
        SInt16 dh, dv;
        SInt8 facing;
    };
    static constexpr Growth kGrowths[] = {
        {9519, 10031, 10, -3, 1}, {9520, 10032, -10, -3, -1}, {9775, 10287, -10, -11, -1}, {9776, 10288, 10, -11, 1}};
    const UInt16 wall = mainLEVEL.GetPiece(4, cell);
    const Growth* growth = nullptr;
    for (const Growth& g : kGrowths)
        if (wall == g.pieceA || wall == g.pieceB) growth = &g;
    if (!growth) return;
    if (!FindFreeSlot(_PEST, pestNum)) return;
    SpriteGH& pod = _PEST[UInt32(pestNum)];
    Rect at = mainLEVEL.GetPieceRect(cell);
    CheckOffsetStamp(cell, OffsetDirection(cell), &at);
    pod.Reset();
    StartAction(pod, plantpodFRAME_ID);
    CentreOnFrame(pod, SInt16(CentreX(at) + growth->dh), SInt16(CentreY(at) + growth->dv));
    pod.facing = growth->facing;
    pod.flipH = growth->facing == -1 ? 1 : 0;
    pod.Activate();
    pod.alive = 1;
    pod.kind = kPlantPodKind;
    TakeStamp(pod, cell, stamp);
}

void ActivateCrow(Rect r, SInt32 cell, UInt16 stamp)
{
    Rect at = r;
    CheckOffsetStamp(cell, -1, &at);
    UInt8 perched = OnFloorWithin(at, 31) ? 1 : 0;
    // The crow face never perches; other crows take the spawner's action.
    const bool face = stamp == kCrowFace;
    SInt16 action = 0;
    if (face) {
        action = crowfaceFRAME_ID;
        perched = 0;
    }
    if (!NewCrow(CentreX(at), SInt16(CentreY(at) + 5), -1, action, perched)) return;
    SpriteGH& crow = _CROW[UInt32(crowNum)];
    TakeStamp(crow, cell, stamp);
    if (face) crow.held = 1;
}

void ActivateSpider(Rect r, SInt32 cell, UInt16 stamp)
{
    if (NewSpider(CentreX(r), SInt16(CentreY(r) + 5), -1)) TakeStamp(_PEST[UInt32(pestNum)], cell, stamp);
}

void ActivateRat(Rect r, SInt32 cell, UInt16 stamp, SInt8 kind)
{
    MakeRat(r, cell, stamp, kind);
}
void ActivateSnake(Rect r, SInt32 cell, UInt16 stamp)
{
    MakeRat(r, cell, stamp, 4);
}
void ActivateGrub(Rect r, SInt32 cell, UInt16 stamp)
{
    MakeRat(r, cell, stamp, 11);
}
