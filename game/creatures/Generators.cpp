// The creature generators of _GENER: each logic tick every enabled
// generator counts down, makes what it makes when its countdown has run out,
// and is switched off (its marker back in layer 8) once its point has left
// the activity rect. Every SubRandom draw is made in the order written here
// (demos replay them).
#include "game/creatures/Generators.h"

#include <algorithm>

#include "engine/core/Alerts.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Bottles.h"
#include "game/creatures/Boulders.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Guards.h"
#include "game/creatures/Pests.h"
#include "game/creatures/SpriteMovers.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"

namespace {

// What a generator makes, by its spawn type.
constexpr SInt16 kParachuteMutants = mutchuteFRAME_ID;
constexpr SInt16 kSlidingMutants = mutslideFRAME_ID;
constexpr SInt16 kWalkingMutants = mutwalkFRAME_ID;
constexpr SInt16 kSnakes = snakeFRAME_ID;
constexpr SInt16 kRats = ratwalkFRAME_ID;
constexpr SInt16 kGrubs = grubFRAME_ID;
constexpr SInt16 kBottles = bottleFRAME_ID;
constexpr SInt16 kGuardDoors = guardwalkFRAME_ID;
constexpr SInt16 kLogs = logfloatFRAME_ID;
constexpr SInt16 kBoulders = boulderFRAME_ID;
constexpr SInt16 kMoths = mothFRAME_ID;
constexpr SInt16 kVillainElixirs = 18;  // elixirs for the fight with the villain
constexpr SInt16 kFirstItem = 1, kLastItem = 7;
static_assert(kParachuteMutants == 125 && kSlidingMutants == 85 && kWalkingMutants == 81 && kSnakes == 96 &&
              kRats == 109 && kGrubs == 151 && kBottles == 139 && kGuardDoors == 78 && kLogs == 270 &&
              kBoulders == 79 && kMoths == 265);

// An item kind dropped as an elixir.
constexpr SInt16 kElixirKind = 2;
// A log every 53 ticks, 2 px a tick, centred 48 px behind the point.
constexpr UInt16 kLogDelay = 52;
constexpr SInt16 kLogLead = 48;
constexpr SInt16 kLogHiddenBelow = 8;
// A boulder sets off at 6 px a tick (24.8).
constexpr SInt32 kBoulderSpeed = 1536;
constexpr float kBoulderGravity = 200.0f;
constexpr float kBoulderBounce = 0.65f;

// Respawn times by skill 0 to 3, in seconds.
constexpr float kGuardDoorSecs[] = {10.0f, 8.0f, 6.0f, 5.0f};
constexpr float kRatSecs[] = {10.0f, 8.0f, 6.0f, 4.0f};
// A killed snake or grub: a whole number of seconds in [low, high).
constexpr SInt32 kNestSecsLow[] = {15, 13, 8, 5};
constexpr SInt32 kNestSecsHigh[] = {20, 18, 10, 7};

int Skill()
{
    return std::clamp<int>(heroFILE.SkillLevel(), 0, 3);
}

UInt16 DrawDelay(const Generator& g)
{
    return UInt16(RandomRange(g.minDelay, g.maxDelay));
}

// Parachuting mutants drop at random over the zone's span (16 px in from
// both ends). During the room's wave (levelEXTRA.noMarkers) each firing
// takes one from the wave's quota (parachuteCount), whether or not a mutant
// dropped, and the generator that takes the last one switches off; one that
// finds the quota spent switches off dropping nothing.
void DropParachutist(Generator& g, SInt8 self)
{
    LevelExtra& wave = levelEXTRA;
    if (wave.noMarkers && wave.parachuteCount == 0) {
        g.enabled = 0;
        return;
    }
    if (g.count < g.maxCount) {
        const SInt32 span = SInt32(g.cellRect.right) - g.cellRect.left;
        SInt32 h = g.cellRect.left + 16;
        if (span != 32) h += SInt32(UInt32(SubRandom()) % UInt32(span - 32));
        NewMutant(SInt16(h), g.pointV, self, kParachuteMutants, 0);
    }
    // The delay shrinks as the zone's rate rises toward 256; it is drawn
    // twice and the first draw is thrown away.
    const SInt32 low = (256 - g.rate) * GameSecs(4.0f) / 256;
    const SInt32 high = (256 - g.rate) * GameSecs(8.0f) / 256;
    RandomRange(low, high);
    g.countdown = UInt16(RandomRange(low, high));
    if (wave.noMarkers && --wave.parachuteCount == 0) g.enabled = 0;
}

// A floating log in the highest free lift slot: drifting toward `facing`
// on the generator's row, solid, cut off 8 px below its water line. A log
// that would start wholly outside the room starts 1 px inside its edge.
void LaunchLog(Generator& g)
{
    g.countdown = kLogDelay;
    if (!FindFreeSlot(_LIFT, liftNum)) return;
    SpriteGH& log = _LIFT[UInt32(liftNum)];
    log.Reset();
    StartAction(log, kLogs);
    log.facing = g.facing;
    CentreOnFrame(log, SInt16(g.pointH - kLogLead * g.facing), g.pointV);
    log.Activate();
    const Rect& room = mainLEVEL.bounds;
    if (!RectsOverlap(log.rect, room)) {
        if (g.facing == 1)
            OffsetSprite(log, SInt16(room.left + 1 - log.rect.right), 0);
        else
            OffsetSprite(log, SInt16(room.right - 1 - log.rect.left), 0);
    }
    log.velH = 2 * g.facing;
    log.velV = 1;
    log.fallTop = g.pointV;
    log.solid = 1;
    log.flipH = g.facing == -1 ? 1 : 0;
    log.clipRect = room;
    log.clipRect.bottom = SInt16(g.pointV + kLogHiddenBelow);
}

// A boulder that starts beyond the room's left or right edge starts
// touching that edge from outside, rolling toward `facing`.
void RollBoulder(Generator& g)
{
    if (NewBoulder(g.pointH, g.pointV)) {
        SpriteGH& b = _BOULD[UInt32(bouldNum)];
        const Rect& room = mainLEVEL.bounds;
        if (b.rect.right < room.left) OffsetSprite(b, SInt16(room.left - b.rect.right), 0);
        if (b.rect.left > room.right) OffsetSprite(b, SInt16(room.right - b.rect.left), 0);
        b.posH = SInt32(CentreX(b.rect)) * 256;
        b.posV = SInt32(CentreY(b.rect)) * 256;
        b.gravity = kBoulderGravity;
        b.floatFactor = kBoulderBounce;
        b.facing = g.facing;
        b.velH = g.facing * kBoulderSpeed;
    }
    g.countdown = DrawDelay(g);
}

// While the villain fights (and no story plays), an elixir fades in at the
// point whenever no item lies in the generator's area.
void OfferElixir(Generator& g)
{
    if (!MORVASK.on || !MORVASK.marked || storyMODE) return;
    g.countdown = UInt16(GameSecs(10.0f));
    for (itemNum = SInt8(SInt32(_ITEM.Size()) - 1); itemNum >= 0; --itemNum) {
        const ItemGH& item = _ITEM[UInt32(itemNum)];
        if (item.on && RectsOverlap(item.rect, g.cellRect)) return;
    }
    if (!NewItem(kVillainElixirs, g.pointH, SInt16(g.pointV - 4), 0)) return;
    ItemGH& elixir = _ITEM[UInt32(itemNum)];
    elixir.kind = kElixirKind;
    elixir.spriteColor.SetBright(0);
    elixir.glow = 0;
    elixir.mode = 1;
}

// What the generator does when its countdown has run out.
void Act(Generator& g, SInt8 self)
{
    const SInt16 type = g.spawnType;
    switch (type) {
    case kParachuteMutants: DropParachutist(g, self); break;
    case kSlidingMutants:
    case kWalkingMutants:
        if (g.count < g.maxCount) NewMutant(g.pointH, SInt16(g.pointV + 5), self, type, g.onFloor);
        g.countdown = UInt16(RandomRange(GameSecs(2.0f), GameSecs(6.0f)));
        break;
    case kSnakes:
    case kRats:
    case kGrubs:
        if (g.count < g.maxCount || g.maxCount == 0) {
            if (type == kSnakes)
                NewSnake(g.pointH, g.pointV, self, 0);
            else if (type == kRats)
                NewRat(g.pointH, g.pointV, self, 0, 2);
            else
                NewGrub(g.pointH, g.pointV, self, 0);
        }
        g.countdown = DrawDelay(g);
        break;
    case kLogs: LaunchLog(g); break;
    case kBottles:
        // A missed chance leaves the countdown at 0: tried again next tick.
        if (g.chance == 0 || UInt32(SubRandom()) % g.chance == 0) {
            NewBottle(g.pointH, g.pointV, self);
            g.countdown = DrawDelay(g);
        }
        break;
    case kVillainElixirs: OfferElixir(g); break;
    case kBoulders: RollBoulder(g); break;
    case kGuardDoors:
        if (g.count < g.maxCount && NewGuardDoor(g.pointH, g.pointV, self))
            _GDOOR[UInt32(guardNum)].lookup = g.doorTable;
        g.countdown = UInt16(RandomRange(GameSecs(1.0f), GameSecs(3.0f)));
        break;
    default:
        if (type >= kFirstItem && type <= kLastItem) {
            NewItem(type, g.pointH, g.pointV, 0);
            g.countdown = DrawDelay(g);
        }
        // Anything else (the moths among them) makes nothing here.
        break;
    }
}

// Bottle shelves, log rivers and boulder slopes run on while the hero is
// away; the rest only while their point lies in the activity rect.
bool StaysOn(const Generator& g)
{
    const Rect& live = mainLEVEL.liveRect;
    if (g.pointH >= live.left && g.pointH < live.right && g.pointV >= live.top && g.pointV < live.bottom) return true;
    return g.spawnType == kBottles || g.spawnType == kLogs || g.spawnType == kBoulders;
}

// Off, with its marker back in layer 8 (so that the spot makes it again
// when it comes into view; a generator made from no marker has none), its
// moths gone and its creatures let go: they stay, counted by nobody.
void SwitchOff(Generator& g, SInt8 self)
{
    g.enabled = 0;
    if (g.stampCell >= 0 && g.stampCell < mainLEVEL.NumPieces()) mainLEVEL.SetPiece(kStampLayer, g.stampCell, g.stamp);
    if (g.spawnType == kMoths) {
        for (flyNum = SInt8(SInt32(_FLY.Size()) - 1); flyNum >= 0; --flyNum) {
            SpriteGH& moth = _FLY[UInt32(flyNum)];
            if (moth.on && moth.generator == self) moth.on = 0;
        }
    }
    for (SpriteClass* s = firstSPRITE; s; s = s->links.next)
        if (s->on && s->generator == self) s->generator = -1;
}

// The name of the frame array `id` names; empty when it names none.
void FrameArrayName(SInt16 id, Str255 out)
{
    out[0] = 0;
    if (id >= 0 && id < kFrameListSize && frameLIST[id]) frameLIST[id]->GetArrayName(out);
}

// A generator whose kind has no respawn rule: its type, then the action of
// the sprite that went.
void ReportUnknownGenerator(const Generator& g, const SpriteClass& sprite)
{
    Str255 typeName, actionName;
    FrameArrayName(g.spawnType, typeName);
    FrameArrayName(sprite.action, actionName);
    const PStr number(Str("%d", int(g.spawnType)));
    ParamText_(typeName, number, ""_p, ""_p);
    AlertDialog("Unknown generator type: ^0"_p, "^1"_p, "OK"_p);
    ParamText_(actionName, number, ""_p, ""_p);
    AlertDialog("Sprite action: ^0"_p, ""_p, "OK"_p);
}

}  // namespace

void CheckGenerators()
{
    for (generNum = SInt8(SInt32(_GENER.Size()) - 1); generNum >= 0; --generNum) {
        const SInt8 self = generNum;
        Generator& g = _GENER[UInt32(self)];
        if (!g.enabled) continue;
        if (g.countdown != 0)
            --g.countdown;
        else
            Act(g, self);
        if (g.enabled && !StaysOn(g)) SwitchOff(g, self);
        generNum = self;  // whatever a spawner's scans did with it
    }
}

void ResetGenerator(SpriteClass* sprite, UInt8 killed)
{
    if (!sprite || sprite->generator < 0 || UInt32(sprite->generator) >= _GENER.Size()) return;
    Generator& g = _GENER[UInt32(sprite->generator)];
    const bool killedOne = killed && !g.stream;
    switch (g.spawnType) {
    case kSlidingMutants:
        if (SInt16(g.countdown) < 30) g.countdown = UInt16(20 + UInt32(SubRandom()) % 20);
        break;
    case kGuardDoors: g.countdown = UInt16(GameSecs(kGuardDoorSecs[Skill()])); break;
    case kWalkingMutants: g.countdown = UInt16(RandomRange(GameSecs(5.0f), GameSecs(10.0f))); break;
    case kRats:
        if (killedOne)
            SetRatRespawnTime(&g);
        else
            g.countdown = DrawDelay(g);
        break;
    case kSnakes:
    case kGrubs:
        if (killedOne)
            g.countdown = UInt16(GameSecs(float(RandomRange(kNestSecsLow[Skill()], kNestSecsHigh[Skill()]))));
        else
            g.countdown = DrawDelay(g);
        break;
    case kParachuteMutants:
    case kBottles:
    case kMoths: break;
    default: ReportUnknownGenerator(g, *sprite); break;
    }
}

void SetRatRespawnTime(Generator* generator)
{
    if (!generator) return;
    Generator& g = *generator;
    if (g.maxCount != 0)
        g.countdown = UInt16(GameSecs(kRatSecs[Skill()]) + UInt32(SubRandom()) % UInt32(GameSecs(2.0f)));
    else
        g.countdown = UInt16(RandomRange(g.minDelay, g.maxDelay) + GameSecs(1.0f));
}
