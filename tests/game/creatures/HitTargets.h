// Creatures to put where an attack lands, so a test reads what the attack
// did to them: a rat (pest kind 2) and a crow, each on and alive over a
// given rect (its rect and its real rect), and the colour tables a hit sets
// (stone, fire, splat) given blocks of their own for the helper's life.
//
// What each hit kind does to them (their own handlers' rules):
//   rat   rock, fireball, blast, thrown weapon, bolt, sword: gone (off);
//         swing: a splat (on, not alive); stone ball: stone (on, not alive)
//   crow  fireball and blast: falls burning (fire table); stone ball: stone;
//         anything else: falls (not alive)
// A stone rat lets rocks, fireballs, stone balls and bolts through and
// shatters (off) under a blast or a blow.
#pragma once

#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace hittest {

class Targets {
public:
    Targets() : saved{stoneTABLE, fireTABLE, splatTABLE}
    {
        stoneTABLE = &blocks[0];
        fireTABLE = &blocks[1];
        splatTABLE = &blocks[2];
        Clear();
    }
    ~Targets()
    {
        Clear();
        stoneTABLE = saved[0];
        fireTABLE = saved[1];
        splatTABLE = saved[2];
    }
    Targets(const Targets&) = delete;
    Targets& operator=(const Targets&) = delete;

    // Every pest and crow reset (off).
    static void Clear()
    {
        for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].Reset();
        for (UInt32 i = 0; i < _CROW.Size(); ++i) _CROW[i].Reset();
    }

    static SpriteGH& Rat(const Rect& r, UInt8 slot = 0)
    {
        SpriteGH& p = Place(_PEST[slot], ratwalkFRAME_ID, r);
        p.kind = 2;
        return p;
    }
    // A rat already stone: no creature touches it and it does not touch the
    // hero.
    static SpriteGH& StoneRat(const Rect& r, UInt8 slot = 0)
    {
        SpriteGH& p = Rat(r, slot);
        p.lookup = p.altLookup = stoneTABLE;
        p.alive = 0;
        return p;
    }
    static SpriteGH& Crow(const Rect& r, UInt8 slot = 0) { return Place(_CROW[slot], crowflyFRAME_ID, r); }

    static bool Untouched(const SpriteGH& s) { return s.on && s.alive; }
    // Struck at all: gone, or no longer alive.
    static bool Struck(const SpriteGH& s) { return !s.on || !s.alive; }
    static bool Burnt(const SpriteGH& s) { return s.lookup == fireTABLE; }
    static bool Stone(const SpriteGH& s) { return s.on && s.lookup == stoneTABLE; }
    // A rat left as a splat on the floor: the mark of a swing.
    static bool Splat(const SpriteGH& s) { return s.on && !s.alive && s.action == splatFRAME_ID; }

private:
    static SpriteGH& Place(SpriteGH& s, SInt16 action, const Rect& r)
    {
        s.Reset();
        StartAction(s, action);
        s.rect = s.realRect = r;
        s.on = s.alive = 1;
        s.facing = 1;
        return s;
    }

    char blocks[3]{};
    Ptr saved[3];
};

}  // namespace hittest
