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
#include "game/render/GameClock.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

namespace replay {

// FNV-1a (64-bit) over the little-endian bytes of fixed-width values, so
// that no padding and no byte order enters the hash.
class StateHash {
public:
    template <typename T>
        requires std::is_integral_v<T>
    void Add(T v)
    {
        using U = std::make_unsigned_t<T>;
        const U u = U(v);
        for (size_t i = 0; i < sizeof(T); ++i) Byte(UInt8(u >> (8 * i)));
    }
    void Add(float f) { Add(std::bit_cast<UInt32>(f)); }
    void Add(Point p)
    {
        Add(p.v);
        Add(p.h);
    }
    void Add(const Rect& r)
    {
        Add(r.top);
        Add(r.left);
        Add(r.bottom);
        Add(r.right);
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
    void Byte(UInt8 b)
    {
        h ^= b;
        h *= 0x100000001B3ull;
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
// reads: it flips with every frame drawn and is left out.
inline void AddSprite(StateHash& s, const SpriteClass& sp)
{
    const SInt8 frame = sp.action == pourwaterFRAME_ID ? 0 : sp.frameIndex;
    s.All(sp.on, sp.action, frame, sp.stepCount, sp.rect, sp.realRect, sp.flipH, sp.flipV, sp.quarterTurns, sp.facing,
          sp.alive, sp.health, sp.animDir, sp.timer, sp.counter, sp.posH, sp.posV, sp.velH, sp.velV, sp.anchorH,
          sp.anchorV, LookupId(sp.lookup), LookupId(sp.altLookup), sp.spriteColor.red, sp.spriteColor.green,
          sp.spriteColor.blue, sp.spriteColor.alpha);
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

// What the game holds after a tick: the seed, the recorder's place in its
// stream (the questions asked so far), the virtual mouse, the camera and the
// view, the inputs, the game flags, the hero (with his colouring, fade and
// move deltas), the sprite pools, single sprites and free sprites, the clock (time, day,
// sky band, stars) and the room's own counters.
// The recording banner's blink is left out: it runs only while recording.
UInt64 TickHash();

}  // namespace replay
