// What a demo's run passes, tick by tick: the rooms it enters (and which of
// them through a door), the rocks the hero throws, the lives he loses, the
// creatures he defeats, and a small hash of the hero's route (room, place, action, lives
// and carried items). The recording writes it beside the demo
// ("<demo>.checkpoints"); a replay watches the same and is compared with it.
//
// The file, text:
//   ticks 3600
//   room 0 "Ante Room ll"
//   door 230 "Perrin's House"      the room entered next came through a door
//   room 230 "Perrin's House"
//   thrown 1200
//   lost 1300                      he lost a life
//   defeated 1410 pest
//   route
//   1a2b3c4d 5e6f7a8b ...          one 32-bit hash a tick, eight a line
#pragma once

#include <string>
#include <vector>

#include "platform/MacTypes.h"
#include "tools/demo/DemoScript.h"

struct RouteCheckpoint {
    UInt32 tick = 0;
    std::string what;  // "room", "door", "thrown", "lost" or "defeated"
    std::string name;  // the room, the kind of creature; nothing for a throw or a life

    bool operator==(const RouteCheckpoint&) const = default;
};

struct RouteRecord {
    UInt32 ticks = 0;
    std::vector<RouteCheckpoint> checkpoints;
    std::vector<UInt32> route;  // a hash a tick

    bool operator==(const RouteRecord&) const = default;
};

// Watches the game once a tick (from the frame driver's step hook, at the
// tick's first step). Reset before a run.
class RouteWatch {
public:
    void Reset();
    // One tick's look: the room entered (through a door when the hero's
    // last exit was one), a rock thrown, creatures defeated since the last
    // look, and the route's hash.
    void Look();
    const RouteRecord& Record() const { return record; }

private:
    RouteRecord record;
    std::string room;
    UInt16 exit = 0;           // the hero's pending exit at the last look
    SInt8 lives = -1;          // his lives at the last look (-1: none yet)
    SInt8 rocks = -1;          // his rocks at the last look (-1: none yet)
    std::vector<UInt8> alive;  // the creatures alive at the last look, pool after pool
};

// The checkpoints of a record of that kind ("room", "door", "thrown",
// "defeated") and name (any when empty).
UInt32 CountCheckpoints(const RouteRecord& record, const std::string& what, const std::string& name = "");

// The creatures defeated in a record of that kind (any when empty; "pest"
// is any pest).
UInt32 CountDefeated(const RouteRecord& record, const std::string& kind);

// The kinds of creature the watch knows: its pools, "pest", "crow",
// "guard", "enemy", "mutant", "eye", "flyer", "broom"; the pests by their
// kind, "bat", "rat", "mosquito", "snake", "vulture", "bird", "book", "pod",
// "bottle", "spider", "grub" (a defeated pest is recorded so); and the
// "big bird". A pest of no kind is recorded as "pest".
const std::vector<std::string>& RouteCreatureKinds();

// The living creatures of the watched kinds, for a trace: "pest 320,416
// mutant 448,416" (the middle of each across, its bottom).
std::string LivingCreatures();

// The hash of the hero's route at this moment.
UInt32 RouteHash();

// Whether the game has reached the state a script's `until` waits for, at
// the watch's last look.
bool WaitReached(const DemoScript::Wait& wait, const RouteWatch& watch);

// What of the route its script expects a record misses: the first room not
// entered in order, a life lost (a demo shows none), a door not come
// through, too few rocks thrown, too few creatures (of a kind) defeated;
// empty when it passes everything.
std::string RouteMisses(const DemoScript& script, const RouteRecord& record);

bool WriteRouteRecord(const std::string& path, const RouteRecord& record);
// False when the file cannot be read or is not of that form.
bool ReadRouteRecord(const std::string& path, RouteRecord* record);
