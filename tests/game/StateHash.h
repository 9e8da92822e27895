// The per-tick state hash of the replay tests and the replay benchmark: a
// hash of what the game holds after a logic tick, equal in every process
// (and every build) that played the same ticks.
//
// TickHash runs after every tick of a replay, thousands of times a second,
// so it lives in StateHash.cpp, which is built with the optimisation of the
// code under test rather than at the tests' own -O0.
#pragma once

#include <bit>
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Pests.h"
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/rooms/Activators.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

namespace replay {

// A 64-bit hash of a sequence of fixed-width values, one mixing step per
// value (a rectangle or a point packed into one): the value is xored in,
// then the state is multiplied by an odd constant and its high half folded
// into its low half. Each step is a bijection of the state, so one value
// that differs always changes the result, and the fold spreads a difference
// in the high bits into the low ones that later values are xored into. The
// values' widths are fixed, so no padding and no byte order enters the hash.
class StateHash {
public:
    template <typename T>
        requires std::is_integral_v<T>
    void Add(T v)
    {
        Mix(UInt64(std::make_unsigned_t<T>(v)));
    }
    void Add(float f) { Add(std::bit_cast<UInt32>(f)); }
    void Add(Point p) { Mix(UInt64(UInt16(p.v)) << 16 | UInt16(p.h)); }
    void Add(const Rect& r)
    {
        Mix(UInt64(UInt16(r.top)) << 48 | UInt64(UInt16(r.left)) << 32 | UInt64(UInt16(r.bottom)) << 16 |
            UInt16(r.right));
    }
    template <typename T, size_t N>
    void Add(const T (&values)[N])
    {
        for (const T& v : values) Add(v);
    }
    template <typename... T>
    void All(const T&... values)
    {
        (Add(values), ...);
    }
    UInt64 Value() const { return h; }

private:
    void Mix(UInt64 v)
    {
        h ^= v;
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    UInt64 h = 0xCBF29CE484222325ull;
};

// A lookup table by what it is rather than by its address (which another
// process does not share): 0 for none, then the tables a sprite is drawn
// through in the order below (the first that matches), 255 for another.
inline UInt8 LookupId(const void* table)
{
    if (!table) return 0;
    const void* const known[] = {heroFILE.colorTable, poisonTABLE, waterTABLE, teleportTABLE, shieldTABLE,
                                 purpleTABLE,         stoneTABLE,  fireTABLE,  glowTABLE,     medusaTABLE};
    for (size_t i = 0; i < std::size(known); ++i)
        if (known[i] == table) return UInt8(i + 1);
    return 255;
}

// A sprite's place, step and motion, its colouring and its parts that are
// on. The pouring water's frame is its drawer's own animation, which no logic
// reads: it flips with every frame drawn and is left out. So is an orb
// shine's alpha, which its drawer sets from its glow level in every frame
// drawn (a frame not shown leaves it behind): its glow level stands in.
inline void AddSprite(StateHash& s, const SpriteClass& sp)
{
    const SInt8 frame = sp.action == pourwaterFRAME_ID ? 0 : sp.frameIndex;
    const bool shine = sp.action == orbshineFRAME_ID;
    s.All(sp.on, sp.action, frame, sp.stepCount, sp.rect, sp.realRect, sp.flipH, sp.flipV, sp.quarterTurns, sp.facing,
          sp.alive, sp.health, sp.animDir, sp.timer, sp.counter, sp.posH, sp.posV, sp.velH, sp.velV, sp.anchorH,
          sp.anchorV, LookupId(sp.lookup), LookupId(sp.altLookup), sp.spriteColor.red, sp.spriteColor.green,
          sp.spriteColor.blue, shine ? UInt16(sp.glow) : sp.spriteColor.alpha);
    for (UInt32 i = 0; i < sp.parts.Size(); ++i)
        if (sp.parts[i].on) s.All(i, sp.parts[i].action, sp.parts[i].frameIndex, sp.parts[i].rect);
}
inline void AddSprite(StateHash& s, const SpriteGH& sp)
{
    AddSprite(s, static_cast<const SpriteClass&>(sp));
    s.All(sp.subFrame, sp.fadeLevel, sp.drawPass, sp.held, sp.tint.red, sp.tint.green, sp.tint.blue, sp.tint.alpha);
}
// A pool's sprites that are on, each with its slot.
template <typename T>
void AddPool(StateHash& s, const Array<T>& pool)
{
    for (UInt32 i = 0; i < pool.Size(); ++i)
        if (pool[i].on) {
            s.Add(i);
            AddSprite(s, pool[i]);
        }
}

// A creature's own state beside its sprite's: its kind, flags, timers and
// links, the walking pests' walk-off, fall-skip, rope and bomb-wall fields,
// the marker it came from and its generator. Its move deltas are left out:
// they are the interpolation's, which the drawing alone clears. With
// `auxDrawn` its spare rect is left out too: the drawing writes it (an eye's
// pupil), half a tick's move behind or not as "Enhanced FPS" is on or off.
inline void AddCreature(StateHash& s, const SpriteGH& c, bool auxDrawn = false)
{
    AddSprite(s, c);
    if (!auxDrawn) s.Add(c.auxRect);
    s.All(c.kind, c.marked, c.mode, c.prevAction, c.timer2, c.timer3, c.generator, c.leaving, c.crawlCounter,
          c.ropeIndex, c.crawlFlag, c.extraRect, c.markerCell, c.markerPiece, c.wasHit, c.held, c.variant,
          c.hMoving, c.vMoving, c.vDirection, c.hitDelay, c.hitTimer, c.targetColumn, c.targetRow, c.pupilState,
          c.diveState, c.genPointH, c.genPointV, c.goalDh, c.goalDv, c.burning, c.burnCount);
}
// What a sprite's link points at, by what it is rather than by its address:
// 0 for none, the hero 1, else the pool (its place in the list below, from
// 2) and the slot; 255 for anything else.
inline UInt16 LinkId(const void* p)
{
    if (!p) return 0;
    if (p == &HERO) return 1;
    UInt16 id = 2;
    UInt16 found = 0;
    auto find = [&](const auto& pool) {
        for (UInt32 i = 0; !found && i < pool.Size(); ++i)
            if (static_cast<const void*>(&pool[i]) == p) found = UInt16(id << 8 | i);
        ++id;
    };
    find(_FIRE);
    find(_ROCK);
    find(_LIFT);
    find(_WEAP);
    find(_BOULD);
    find(_MUTANT);
    find(_HENCH);
    find(_GUARD);
    find(_ARROW);
    find(_GDOOR);
    find(_EXTRA);
    find(_PEST);
    find(_ENEMY);
    find(_BOMB);
    find(_TRAP);
    return found ? found : 255;
}

// The fighters' and the small creatures' state beyond AddCreature's: every
// field their movers, animators and hit handlers keep from tick to tick
// (states, counters, aims, fall lines, anchors, speeds, flags, the eyes' looks
// and the crows' glide) and their links (a reserved projectile, the lift
// under them, what they carry) by what they link to. Left out: the fields a
// reset keeps (they hold what an earlier room or test left), but a hovering
// mosquito's point and goal, which its placing sets.
inline void AddCreatureState(StateHash& s, const SpriteGH& c, bool auxDrawn = false)
{
    AddCreature(s, c, auxDrawn);
    s.All(c.glow, c.frontFlag, c.floating, c.dropping, c.targetSpeed, c.frameRow, c.gazeColumn, c.gazeRow, c.targetDV,
          c.actionCode, c.cooldown, c.period, c.queuedStep, c.cell, c.startDV, c.groundV, c.homeIndex, c.homeColumn,
          c.carryH, c.carryV, c.angle, c.speed, c.gravity, c.scale, c.drawScale, c.homeRect, c.blastFlag,
          c.mutantState, c.bounced, c.fightState, c.fallTop, c.wobble, c.guardCounter, c.killed, c.mutantState2,
          c.broomState, c.solid, c.henchCounter, c.floatFactor, c.floatSpeed, c.extraFlags, c.doorValues, c.lookH,
          c.gazeOrder, c.fallSound, c.momentumStateH, c.momentumStateV, c.momentumLimitH, c.momentumLimitV);
    s.All(LinkId(c.fireLink), LinkId(c.platform), LinkId(c.heldSprite), LinkId(c.weapon));
    if (c.kind == kPestMosquito && c.held) {
        const MomentumPoint& m = c.momentum;
        s.All(Point(m), m.limitH, m.limitV, m.velH, m.velV, m.stateH, m.stateV, m.accelH, m.accelV, m.speedLimit,
              c.momentumTarget);
    }
}
inline void AddCreatureState(StateHash& s, const Henchman& h, bool auxDrawn = false)
{
    AddCreatureState(s, static_cast<const SpriteGH&>(h), auxDrawn);
    s.All(h.lobBoulders, h.passFloors, h.bodyRect);
}
// A pool of fighters or small creatures: its slots that are on, each with
// its slot.
template <typename T>
void AddCreaturePool(StateHash& s, const Array<T>& pool, bool auxDrawn = false)
{
    for (UInt32 i = 0; i < pool.Size(); ++i)
        if (pool[i].on) {
            s.Add(i);
            AddCreatureState(s, pool[i], auxDrawn);
        }
}

// The generators that are on, each with its slot: everything a generator
// holds (its guard doors' colouring by what it is).
inline void AddGenerators(StateHash& s, const Array<Generator>& pool)
{
    for (UInt32 i = 0; i < pool.Size(); ++i) {
        const Generator& g = pool[i];
        if (!g.enabled) continue;
        s.Add(i);
        s.All(g.cellRect, g.pointH, g.pointV, g.spawnType, g.count, g.maxCount, g.facing, g.ropes, g.minDelay,
              g.countdown, g.chance, g.maxDelay, g.placeData, g.rate, g.stream, g.onFloor, LookupId(g.doorTable),
              g.stampCell, g.stamp);
    }
}

// A free sprite's logic state: on, its state words and bytes, its angles and
// rotation centre. Its drawn corners are left out: the drawing leaves them
// at half a tick's turn ahead, on the frame without interpolation, which
// comes before or after the hash as "Enhanced FPS" is off or on; the mover
// turns them afresh before anything reads them. Its move deltas are the
// interpolation's and are cleared by the drawing alone.
inline void AddFreeSprite(StateHash& s, const FreeSprite& f)
{
    s.All(f.active, f.shown);
    if (!f.active) return;
    s.All(f.state, f.motion, f.physFlags, f.moreFlags, f.hitRect, f.angularSpeed, f.angle, f.prevAngle, f.shape.angle,
          f.shape.centerH, f.shape.centerV, f.shape.scale);
}

// The sparks that are on, each with its slot: everything a spark keeps from
// tick to tick. Its draw point is the drawing's, set before it paints.
inline void AddSparks(StateHash& s, const Array<Spark>& pool)
{
    for (UInt32 i = 0; i < pool.Size(); ++i) {
        const Spark& k = pool[i];
        if (!k.on) continue;
        s.Add(i);
        s.All(k.color.red, k.color.green, k.color.blue, k.color.alpha, k.h, k.v, k.speed, k.velH, k.velV, k.angle,
              k.speedFactor, k.gravity);
    }
}

// What the game holds after a tick: the seed, the recorder's place in its
// stream (the questions asked so far), the virtual mouse, the camera and the
// view, the inputs, the game flags, the hero (with his colouring, fade and
// move deltas), the sprite pools (stalactites, explosion arms, storm
// clouds, moths and torches among them; the pests, henchmen, crows, guards with their bolts and doors,
// buckets, brooms, mutants, eyes, the eyes' and mutants' projectiles, the
// rolling objects and the bosses' projectiles and fires with their creature
// state), the sparks, the
// generators, the slaves, single sprites (the door, bolt, barrier, winch
// and the bucket's water among them) and free sprites (the wreck's clip
// with them), the flying machine's drift, the clock (time, day, sky band,
// stars) and the room's own counters.
// The recording banner's blink is left out: it runs only while recording.
UInt64 TickHash();

}  // namespace replay
