// The input script a shipped demo is recorded from: where it starts, the demo
// hero and his profile, the random seed and the game clock it starts with,
// the two display preferences it keeps, and the keys and mouse held, each
// for a number of ticks or until the game reaches a state. The route it is
// meant to take (rooms in order, doors, throws, creatures defeated) is
// written in it too: the recorder fails when the route does not pass it.
//
// The text, one statement a line, '#' to the end of a line a comment:
//   room "Ante Room ll"        the room the recording starts in
//   hero "Perrin" skill 1      the demo hero's name and skill (0-3)
//   rocks 12                   what he carries: rocks, elixirs, warps, keys, bombs
//   weapon mace                the weapon he keeps in store (mstar, mace,
//                              hammer, shovel, sword, crossbow; none)
//   seed 0x5EEDC0DE            the random seed (decimal or 0x hexadecimal)
//   clock 21 30 0              the game clock: hour, minute, second
//   prefs 0 1                  "Enhanced FPS" and "Sprite Shadows", 0 or 1
//   expect room "Long Hall"    the recording must enter this room (in order)
//   expect door "Perrin's House"   ... come into this room through a door
//   expect defeated 2 [mutant]     ... defeat at least this many creatures (of
//                              that kind: RouteCreatureKinds, tools/demo/
//                              RouteWatch.h)
//   expect thrown 1            ... and throw at least this many rocks
//   mouse 420 300              the mouse moves to this screen point now (the
//                              throwing arm aims by its height)
//   60 d space                 for 60 ticks hold these (a d w s q e space
//                              return tab button; "-" for none)
//   until room "Long Hall" within 300 d
//                              hold these until the state is reached, for
//                              300 ticks at most (the recording fails at
//                              the limit, naming the line). The states:
//       room "Name"            the hero is in that room
//       standing               he stands still on a floor
//       entering               he walks into a door
//       x > 300, x < 300       the middle of the hero is right (left) of x
//       y > 300, y < 300       his feet are below (above) y
//       defeated 2 [bat]       so many creatures (of that kind) have been
//                              defeated so far
//       ahead mutant 120       a living creature of that kind is in front
//                              of him, at his height, within 120 px
#pragma once

#include <string>
#include <vector>

#include "platform/MacTypes.h"

struct DemoScript {
    // A state of the game that an `until` step waits for.
    struct Wait {
        enum Kind { kNone, kRoom, kStanding, kEntering, kRightOf, kLeftOf, kBelow, kAbove, kDefeated, kAhead };
        Kind kind = kNone;
        std::string name;  // the room (kRoom), the kind of creature (kAhead, kDefeated: any when empty)
        SInt32 value = 0;  // the place (kRightOf ... kAbove), the count, the distance
    };
    // One stretch of ticks with the same input.
    struct Step {
        UInt32 ticks = 0;       // how long it is held; with a wait, at most
        Wait until;             // held until this is reached (kNone: for `ticks`)
        std::vector<int> keys;  // the scancodes held
        bool button = false;    // the mouse button held
        bool moveMouse = false;
        SInt16 mouseH = 0, mouseV = 0;  // where the mouse goes first (moveMouse)
        int line = 0;                   // its line in the script
    };

    std::string room;
    std::string hero;
    SInt8 skill = 0;
    SInt8 rocks = 0, elixirs = 0, warps = 0, keys = 0, bombs = 0;
    SInt16 weapon = 0;  // the stored weapon's step (HeroFile::weapon), 0 none
    UInt32 seed = 0;
    SInt8 hour = 12, minute = 0, second = 0;
    UInt8 enhancedFPS = 0, spriteShadows = 0;
    std::vector<std::string> expectRooms;
    std::vector<std::string> expectDoors;
    struct Defeats {
        std::string kind;  // empty: any
        UInt32 count = 0;
    };
    std::vector<Defeats> expectDefeated;
    UInt32 expectThrown = 0;
    std::vector<Step> steps;

    // The most ticks the script can last (every wait at its limit).
    UInt32 MostTicks() const;
};

// Reads a script; false with "file:line: what" in `error` on a fault (an
// unknown statement, key, state or creature (RouteCreatureKinds), a value
// out of its range, no room, no hero, no ticks).
bool ReadDemoScript(const std::string& path, DemoScript* script, std::string* error);
