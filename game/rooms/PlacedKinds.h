// The kinds of thing a room's pieces place, one line each: the creatures,
// traps, mechanisms, items and bosses that the room build, the placement
// pass of a reset (ObjectPlacement, MechanismPlacement, BossPlacement,
// SetPieces), the view scan's activators (ViewActivation) and the hero's
// coded pieces make from a stamp of layer 8 or a piece of another layer.
// Lights, music, sounds, exits, offsets and the room flags are left out.
// The castle check of the data tools counts the rooms holding each kind;
// a new stamp the game acts on gets its line here.
#pragma once

#include <cstddef>

#include "platform/MacTypes.h"

enum class PlacedClass : UInt8 { kCreature, kTrap, kMechanism, kItem, kBoss };

// One kind: its name, what it is, the layer its pieces lie on and the spans
// of pieces (first and last, both included) that place it, as many as the
// skill rows and variants it has.
struct PlacedKind {
    static constexpr std::size_t kMaxSpans = 6;
    const char* name;
    PlacedClass what;
    SInt8 layer;
    UInt16 spans[kMaxSpans][2];  // {0, 0} ends the list

    bool Places(SInt8 onLayer, UInt16 piece) const
    {
        if (onLayer != layer || piece == 0) return false;
        for (const auto& s : spans)
            if (piece >= s[0] && piece <= s[1]) return true;
        return false;
    }
};

extern const PlacedKind kPlacedKinds[];
extern const std::size_t kNumPlacedKinds;

// "creature", "trap", "mechanism", "item", "boss".
const char* PlacedClassName(PlacedClass what);
