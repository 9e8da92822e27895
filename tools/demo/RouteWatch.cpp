// What a demo's run passes, tick by tick.
#include "tools/demo/RouteWatch.h"

#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

namespace {

// The creatures whose defeat counts, by the name the record gives them.
struct WatchedPool {
    const char* name;
    Array<SpriteGH>* pool;
};
const WatchedPool kWatchedPools[] = {{"pest", &_PEST},     {"crow", &_CROW},     {"guard", &_GUARD},
                                     {"enemy", &_ENEMY},   {"mutant", &_MUTANT}, {"eye", &_EYE},
                                     {"flyer", &_FLY},     {"broom", &_BROOM}};

constexpr const char* kBigBird = "big bird";

// The pests by their kind (PestKind), the first one of no kind.
constexpr const char* kPestNames[] = {"pest", "bat",  "rat", "mosquito", "snake",  "vulture",
                                      "bird", "book", "pod", "bottle",   "spider", "grub"};

// The name the record gives a creature of that pool: a pest by its kind,
// any other by its pool's.
const char* CreatureName(const WatchedPool& w, const SpriteGH& s)
{
    if (w.pool == &_PEST && s.kind < std::size(kPestNames)) return kPestNames[s.kind];
    return w.name;
}

// Whether a script's kind names the creature: its own name, or its pool's
// ("pest" is any pest).
bool OfKind(const std::string& kind, const WatchedPool& w, const SpriteGH& s)
{
    return kind == w.name || kind == CreatureName(w, s);
}

std::string RoomName() { return std::string(reinterpret_cast<const char*>(levelNAME) + 1, levelNAME[0]); }

// The middle of a rect across.
SInt32 Middle(const Rect& r)
{
    return (SInt32(r.left) + r.right) / 2;
}

// A living creature of that kind in front of the hero, at his height (their
// rects overlap in height), its middle at most `distance` px ahead of his.
bool CreatureAhead(const std::string& kind, SInt32 distance)
{
    const SInt32 hero = Middle(HERO.rect);
    const auto ahead = [&](const SpriteGH& s) {
        const SInt32 by = (Middle(s.rect) - hero) * (HERO.facing < 0 ? -1 : 1);
        return s.on && s.alive && by >= 0 && by <= distance && s.rect.bottom > HERO.rect.top &&
               s.rect.top < HERO.rect.bottom;
    };
    for (const WatchedPool& w : kWatchedPools)
        for (UInt32 i = 0; i < w.pool->Size(); ++i)
            if (OfKind(kind, w, (*w.pool)[i]) && ahead((*w.pool)[i])) return true;
    if (kind == kBigBird)
        for (UInt32 i = 0; i < _BOSS.Size(); ++i)
            if (ahead(_BOSS[i]) && _BOSS[i].action != bbirddeadFRAME_ID) return true;
    return false;
}

// FNV-1a over 32-bit words.
struct Fnv {
    UInt32 h = 2166136261u;
    void Add(UInt32 v)
    {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 16777619u;
        }
    }
};

}  // namespace

UInt32 RouteHash()
{
    Fnv f;
    for (int i = 1; i <= levelNAME[0]; ++i) f.Add(levelNAME[i]);
    f.Add(UInt16(HERO.rect.left) | UInt32(UInt16(HERO.rect.top)) << 16);
    f.Add(UInt16(HERO.rect.right) | UInt32(UInt16(HERO.rect.bottom)) << 16);
    f.Add(UInt16(HERO.action) | UInt32(UInt16(HERO.frameIndex)) << 16);
    f.Add(UInt32(HERO.alive) | UInt32(UInt8(heroFILE.info.currentLives)) << 8);
    const HeroInfo& info = heroFILE.info;
    f.Add(UInt8(info.rocks) | UInt32(UInt8(info.elixirs)) << 8 | UInt32(UInt8(info.keys)) << 16 |
          UInt32(UInt8(info.bombs)) << 24);
    return f.h;
}

std::string LivingCreatures()
{
    std::string text;
    char one[64];
    for (const WatchedPool& w : kWatchedPools)
        for (UInt32 i = 0; i < w.pool->Size(); ++i) {
            const SpriteGH& s = (*w.pool)[i];
            if (!s.on || !s.alive) continue;
            std::snprintf(one, sizeof one, "%s%s %d,%d", text.empty() ? "" : " ", CreatureName(w, s),
                          int(Middle(s.rect)), int(s.rect.bottom));
            text += one;
        }
    return text;
}

UInt32 CountDefeated(const RouteRecord& record, const std::string& kind)
{
    if (kind != kPestNames[0]) return CountCheckpoints(record, "defeated", kind);
    // "pest" is a pest of any kind.
    UInt32 n = 0;
    for (const char* name : kPestNames) n += CountCheckpoints(record, "defeated", name);
    return n;
}

const std::vector<std::string>& RouteCreatureKinds()
{
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> k;
        for (const WatchedPool& w : kWatchedPools) k.push_back(w.name);
        k.insert(k.end(), std::begin(kPestNames) + 1, std::end(kPestNames));
        k.push_back(kBigBird);
        return k;
    }();
    return kinds;
}

void RouteWatch::Reset()
{
    record = RouteRecord{};
    room.clear();
    exit = 0;
    lives = rocks = -1;
    alive.clear();
}

UInt32 CountCheckpoints(const RouteRecord& record, const std::string& what, const std::string& name)
{
    UInt32 n = 0;
    for (const RouteCheckpoint& c : record.checkpoints) n += c.what == what && (name.empty() || c.name == name);
    return n;
}

void RouteWatch::Look()
{
    const UInt32 tick = record.ticks++;
    const std::string now = RoomName();
    const bool entered = now != room;
    if (entered) {
        // Entering a room clears the hero's pending exit: the door he went
        // through is the one seen at the look before.
        if (!room.empty() && exit >= kFirstDoorStamp && exit <= kLastDoorStamp)
            record.checkpoints.push_back({tick, "door", now});
        room = now;
        record.checkpoints.push_back({tick, "room", now});
    }
    exit = heroFILE.info.exitCode;
    if (lives >= 0 && heroFILE.info.currentLives < lives) record.checkpoints.push_back({tick, "lost", ""});
    lives = heroFILE.info.currentLives;
    if (rocks >= 0 && heroFILE.info.rocks < rocks) record.checkpoints.push_back({tick, "thrown", ""});
    rocks = heroFILE.info.rocks;
    // A creature that was alive at the last look in this room and is on but
    // no longer alive was defeated (one that went off left the view).
    size_t at = 0;
    for (const WatchedPool& w : kWatchedPools) {
        for (UInt32 i = 0; i < w.pool->Size(); ++i, ++at) {
            const SpriteGH& s = (*w.pool)[i];
            const UInt8 isAlive = s.on && s.alive;
            if (at >= alive.size()) alive.push_back(0);
            if (!entered && alive[at] && s.on && !s.alive)
                record.checkpoints.push_back({tick, "defeated", CreatureName(w, s)});
            alive[at] = isAlive;
        }
    }
    // A boss brought down: the big bird shot out of the sky.
    for (UInt32 i = 0; i < _BOSS.Size(); ++i, ++at) {
        const UInt8 falling = _BOSS[i].on && _BOSS[i].action == bbirddeadFRAME_ID;
        if (at >= alive.size()) alive.push_back(0);
        if (!entered && falling && !alive[at]) record.checkpoints.push_back({tick, "defeated", kBigBird});
        alive[at] = falling;
    }
    record.route.push_back(RouteHash());
}

bool WriteRouteRecord(const std::string& path, const RouteRecord& record)
{
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "ticks %u\n", unsigned(record.ticks));
    for (const RouteCheckpoint& c : record.checkpoints) {
        const bool quoted = c.what == "room" || c.what == "door";
        std::fprintf(out,
                     quoted           ? "%s %u \"%s\"\n"
                     : c.name.empty() ? "%s %u\n"
                                      : "%s %u %s\n",
                     c.what.c_str(), unsigned(c.tick), c.name.c_str());
    }
    std::fprintf(out, "route\n");
    for (size_t i = 0; i < record.route.size(); ++i)
        std::fprintf(out, "%08x%c", unsigned(record.route[i]), i % 8 == 7 || i + 1 == record.route.size() ? '\n' : ' ');
    return std::fclose(out) == 0;
}

bool ReadRouteRecord(const std::string& path, RouteRecord* record)
{
    *record = RouteRecord{};
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    bool route = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        if (route) {
            std::string hex;
            while (words >> hex) {
                if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
                record->route.push_back(UInt32(std::stoul(hex, nullptr, 16)));
            }
            continue;
        }
        std::string what;
        words >> what;
        if (what == "route") {
            route = true;
        } else if (what == "ticks") {
            if (!(words >> record->ticks)) return false;
        } else if (what == "room" || what == "door" || what == "thrown" || what == "lost" || what == "defeated") {
            RouteCheckpoint c;
            c.what = what;
            if (!(words >> c.tick)) return false;
            std::string rest;
            std::getline(words >> std::ws, rest);
            if (what == "room" || what == "door") {
                if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return false;
                rest = rest.substr(1, rest.size() - 2);
            }
            c.name = rest;
            record->checkpoints.push_back(c);
        } else if (!what.empty()) {
            return false;
        }
    }
    return route && record->route.size() == record->ticks;
}

bool WaitReached(const DemoScript::Wait& wait, const RouteWatch& watch)
{
    using Wait = DemoScript::Wait;
    switch (wait.kind) {
    case Wait::kNone: return false;
    case Wait::kRoom: return RoomName() == wait.name;
    case Wait::kStanding:
        return (HERO.action == standFRAME_ID || HERO.action == weapstandFRAME_ID) && HERO.velH == 0 && HERO.velV == 0;
    case Wait::kEntering: return HERO.action == enterdoorFRAME_ID;
    case Wait::kRightOf: return Middle(HERO.rect) > wait.value;
    case Wait::kLeftOf: return Middle(HERO.rect) < wait.value;
    case Wait::kBelow: return HERO.rect.bottom > wait.value;
    case Wait::kAbove: return HERO.rect.bottom < wait.value;
    case Wait::kDefeated: return CountDefeated(watch.Record(), wait.name) >= UInt32(wait.value);
    case Wait::kAhead: return CreatureAhead(wait.name, wait.value);
    }
    return false;
}

std::string RouteMisses(const DemoScript& script, const RouteRecord& record)
{
    const auto count = [&](const char* what, const std::string& name) { return CountCheckpoints(record, what, name); };
    size_t next = 0;
    for (const RouteCheckpoint& c : record.checkpoints)
        if (c.what == "room" && next < script.expectRooms.size() && c.name == script.expectRooms[next]) ++next;
    if (next < script.expectRooms.size())
        return "the route never entered \"" + script.expectRooms[next] + "\"" +
               (next ? " after \"" + script.expectRooms[next - 1] + "\"" : std::string());
    for (const RouteCheckpoint& c : record.checkpoints)
        if (c.what == "lost") return "the hero lost a life at tick " + std::to_string(c.tick);
    for (const std::string& room : script.expectDoors)
        if (!count("door", room)) return "the route never came into \"" + room + "\" through a door";
    if (count("thrown", "") < script.expectThrown)
        return "the hero threw " + std::to_string(count("thrown", "")) + " rocks of " +
               std::to_string(script.expectThrown);
    for (const DemoScript::Defeats& d : script.expectDefeated) {
        const UInt32 n = CountDefeated(record, d.kind);
        if (n < d.count)
            return "the hero defeated " + std::to_string(n) + " of " + std::to_string(d.count) + " creatures" +
                   (d.kind.empty() ? std::string() : " of the kind " + d.kind);
    }
    return std::string();
}
