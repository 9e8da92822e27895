// The castle check (Castle.h): the map of the rooms built from their ways,
// walked from the start room, and the census of the kinds they place.
#include "tools/castle/Castle.h"

#include <cstdlib>
#include <deque>
#include <sstream>

#include "game/rooms/PlacedKinds.h"
#include "game/rooms/RoomLinks.h"

namespace castle {

namespace {

constexpr int kStampLayer = 8;
constexpr int kRopeLayer = 4;
constexpr UInt16 kFirstDoorStamp = 1792;
constexpr int kDoors = 8;
// The starts: in the flying machine and on foot. A hero who comes into a
// room by no exit or door (a test run, the room chooser, a restart) stands
// at one.
constexpr UInt16 kFirstStartStamp = 3602, kLastStartStamp = 3603;

// The side exits: the key of the extra text and the stamps that take the
// hero through it (the flying machine's exits use the left and right ones).
struct SideExit {
    const char* key;
    UInt16 stamps[2];
};
constexpr SideExit kSideExits[] = {{"Left", {2048, 2056}}, {"Right", {2049, 2057}}, {"Top", {2050, 0}},
                                   {"Bottom", {2051, 0}},  {"Left2", {2052, 0}},    {"Right2", {2053, 0}},
                                   {"Top2", {2054, 0}},    {"Bottom2", {2055, 0}}};

std::string Text(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

std::string Trim(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A way out of a room: where it leads (a number, or a name the file must
// hold) and what it is, for the messages.
struct Way {
    SInt16 to = 0;
    std::string toName;
    std::string how;
    bool door = false;  // a door of the room's data or a generated room's fixed door
    std::string key;    // the exit key of a door of the data ("Door0" ...)
};

class Castle {
public:
    Castle(const std::vector<Room>& rooms, const Plan& plan) : rooms(rooms), plan(plan)
    {
        for (const Room& r : rooms) {
            byID[r.id] = &r;
            byName[r.name] = r.id;
        }
        for (const auto& [id, item] : plan.rooms)
            if (!item.first.empty()) plannedByName[item.first] = id;
    }

    std::vector<std::string> Check()
    {
        for (const std::string& f : plan.faults) Fault("the plan: " + f);
        for (const auto& [id, item] : plan.rooms)
            if (byID.count(id) && !item.first.empty() && byID.at(id)->name != item.first)
                Fault("the plan lists room " + std::to_string(id) + " as \"" + item.first + "\", but the file's is \"" +
                      byID.at(id)->name + "\"");
        for (const Room& r : rooms) ways[r.id] = WaysOf(r);
        for (const Room& r : rooms) CheckWays(r);
        for (const Room& r : rooms) CheckStart(r);
        CheckBeside();
        CheckReached();
        CheckKinds();
        return faults;
    }

    std::string Census() const
    {
        std::ostringstream out;
        for (std::size_t k = 0; k < kNumPlacedKinds; ++k) {
            const PlacedKind& kind = kPlacedKinds[k];
            out << kind.name << " (" << PlacedClassName(kind.what) << ", layer " << int(kind.layer) << ":";
            for (const auto& s : kind.spans) {
                if (s[0] == 0) break;
                out << " " << s[0];
                if (s[1] != s[0]) out << "-" << s[1];
            }
            out << "): ";
            const std::vector<std::string> holders = Holders(kind);
            for (std::size_t i = 0; i < holders.size(); ++i) out << (i ? ", " : "") << holders[i];
            if (holders.empty()) {
                const auto p = plan.kinds.find(kind.name);
                out << (p == plan.kinds.end() ? "in no room" : "planned: " + p->second);
            }
            out << "\n";
        }
        return out.str();
    }

private:
    void Fault(const std::string& what) { faults.push_back(what); }

    std::string Where(SInt16 id) const
    {
        const auto r = byID.find(id);
        return "room " + std::to_string(id) + (r != byID.end() ? " \"" + r->second->name + "\"" : std::string());
    }

    bool Planned(SInt16 id) const { return plan.rooms.count(id) != 0; }

    // The number of the room a way leads to: 0 when it names a room neither
    // the file nor the plan knows.
    SInt16 Target(const Way& w) const
    {
        if (w.to) return w.to;
        if (byName.count(w.toName)) return byName.at(w.toName);
        if (plannedByName.count(w.toName)) return plannedByName.at(w.toName);
        return 0;
    }

    std::vector<Way> WaysOf(const Room& r)
    {
        std::vector<Way> out;
        const std::string where = Where(r.id);
        auto exit = [&](const std::string& key) {
            const auto e = r.exits.find(key);
            return e == r.exits.end() ? SInt16(0) : e->second;
        };
        for (const SideExit& s : kSideExits) {
            const SInt16 to = exit(s.key);
            bool stamp = false;
            for (UInt16 st : s.stamps) stamp = stamp || (st && r.Holds(kStampLayer, st, st));
            // A rope's top exit looks for its stamp on the rope's layer.
            if (std::string(s.key) == "Top") stamp = stamp || r.Holds(kRopeLayer, s.stamps[0], s.stamps[0]);
            if (to && !stamp)
                Fault(where + ": its exit \"" + s.key + "\" leads to room " + std::to_string(to) +
                      ", but no exit stamp " + std::to_string(s.stamps[0]) + " leads there");
            else if (stamp && !to)
                Fault(where + ": its exit stamp " + std::to_string(s.stamps[0]) + " has no destination (\"" + s.key +
                      "\")");
            else if (to)
                out.push_back(Way{to, {}, std::string("exit \"") + s.key + "\"", false, s.key});
        }
        for (int n = 0; n < kDoors; ++n) {
            const std::string key = "Door" + std::to_string(n);
            const SInt16 to = exit(key);
            const UInt16 stamp = UInt16(kFirstDoorStamp + n);
            const bool stamped = r.Holds(kStampLayer, stamp, stamp);
            if (to && !stamped)
                Fault(where + ": its \"" + key + "\" leads to room " + std::to_string(to) + ", but no door stamp " +
                      std::to_string(stamp) + " stands in the room");
            else if (stamped && !to)
                Fault(where + ": its door stamp " + std::to_string(stamp) + " has no destination (\"" + key + "\")");
            else if (to)
                out.push_back(Way{to, {}, "door " + std::to_string(n), true, key});
        }
        for (const DropRoom& d : kDropRooms)
            if (r.Holds(kStampLayer, d.stamp, d.stamp))
                out.push_back(Way{0, Text(d.room), "drop stamp " + std::to_string(d.stamp), false, {}});
        if (r.Holds(kArcadeLayer, kArcadePiece, kArcadePiece))
            out.push_back(Way{0, Text(kArcadeRoom), "arcade machine", false, {}});
        for (const LabyrinthDoors& l : kLabyrinths)
            if (r.name == Text(l.name))
                for (int n = 0; n < 2; ++n)
                    out.push_back(Way{l.door[n], {}, "fixed door " + std::to_string(n), true, {}});
        if (r.name == Text(kHedgeMazeRoom)) {
            out.push_back(Way{kMazeNearRoomID, {}, "entrance", true, {}});
            out.push_back(Way{0, Text(kMazeFarRoom), "last row", false, {}});
        }
        if (r.name == Text(kThroneRoom)) out.push_back(Way{0, Text(kEndSeaWallRoom), "ending", false, {}});
        if (r.name == Text(kEndSeaWallRoom)) out.push_back(Way{0, Text(kEndRoom), "ending", false, {}});
        return out;
    }

    void CheckWays(const Room& r)
    {
        for (const Way& w : ways[r.id]) {
            const SInt16 to = Target(w);
            if (!to || (!byID.count(to) && !Planned(to))) {
                Fault(Where(r.id) + ": its " + w.how + " leads to " +
                      (w.to ? "room " + std::to_string(w.to) : "\"" + w.toName + "\"") + ", which is not in the file");
                continue;
            }
            // A door of the data leads to a room with a door back.
            if (w.key.empty() || !w.door || Planned(r.id) || Planned(to) || !byID.count(to)) continue;
            if (plan.oneWays.count({r.id, w.key})) continue;
            // The hedge maze has doors of its own only at its near side:
            // the room at its far side is reached by walking out of its
            // last row, which is the way back from a door into that side.
            const bool maze = byName.count(Text(kHedgeMazeRoom)) && byName.at(Text(kHedgeMazeRoom)) == to;
            if (!DoorBetween(to, r.id) && !(maze && WayBetween(to, r.id)))
                Fault(Where(r.id) + ": its " + w.how + " leads to " + Where(to) + ", which has no door back");
        }
    }

    // Every room of the data has a start; the labyrinths and the hedge maze
    // are made on entry, where their own code places the hero.
    void CheckStart(const Room& r)
    {
        if (r.name == Text(kHedgeMazeRoom)) return;
        for (const LabyrinthDoors& l : kLabyrinths)
            if (r.name == Text(l.name)) return;
        if (!r.Holds(kStampLayer, kFirstStartStamp, kLastStartStamp))
            Fault(Where(r.id) + " has no start (stamp " + std::to_string(kLastStartStamp) + " or " +
                  std::to_string(kFirstStartStamp) + " on layer " + std::to_string(kStampLayer) + ")");
    }

    bool DoorBetween(SInt16 from, SInt16 to) const
    {
        const auto w = ways.find(from);
        if (w == ways.end()) return false;
        for (const Way& way : w->second)
            if (way.door && Target(way) == to) return true;
        return false;
    }

    bool WayBetween(SInt16 from, SInt16 to) const
    {
        const auto w = ways.find(from);
        if (w == ways.end()) return false;
        for (const Way& way : w->second)
            if (Target(way) == to) return true;
        return false;
    }

    // The rooms beside a joined labyrinth have their doors into it; the
    // maze's near room has its way in.
    void CheckBeside()
    {
        for (const LabyrinthDoors& l : kLabyrinths) {
            if (!byName.count(Text(l.name))) continue;
            const SInt16 laby = byName.at(Text(l.name));
            if (Planned(laby)) continue;
            for (int n = 0; n < 2; ++n)
                if (byID.count(l.door[n]) && !DoorBetween(l.door[n], laby))
                    Fault(Where(l.door[n]) + " lies beside \"" + Text(l.name) + "\" (its door " + std::to_string(n) +
                          ") but has no door into it");
        }
        if (byName.count(Text(kHedgeMazeRoom))) {
            const SInt16 maze = byName.at(Text(kHedgeMazeRoom));
            if (!Planned(maze) && byID.count(kMazeNearRoomID) && !WayBetween(kMazeNearRoomID, maze))
                Fault(Where(kMazeNearRoomID) + " lies at the hedge maze's entrance but has no way into it");
        }
    }

    void CheckReached()
    {
        if (!byID.count(kStartRoomID)) {
            Fault("there is no start room " + std::to_string(kStartRoomID));
            return;
        }
        std::set<SInt16> reached{kStartRoomID};
        std::deque<SInt16> open{kStartRoomID};
        while (!open.empty()) {
            const SInt16 at = open.front();
            open.pop_front();
            for (const Way& w : ways[at]) {
                const SInt16 to = Target(w);
                if (to && byID.count(to) && reached.insert(to).second) open.push_back(to);
            }
        }
        for (const Room& r : rooms) {
            const bool in = reached.count(r.id) != 0;
            if (!in && !Planned(r.id))
                Fault(Where(r.id) + " is not reached from " + Where(kStartRoomID) +
                      " (join it, or list it in the plan with its reason)");
            if (in && Planned(r.id))
                Fault(Where(r.id) + " is listed in the plan but is reached from " + Where(kStartRoomID) +
                      ": take it out of the plan");
        }
    }

    std::vector<std::string> Holders(const PlacedKind& kind) const
    {
        std::vector<std::string> out;
        for (const Room& r : rooms) {
            if (r.layers.size() <= std::size_t(kind.layer)) continue;
            bool held = false;
            for (UInt16 piece : r.layers[std::size_t(kind.layer)]) held = held || kind.Places(kind.layer, piece);
            if (held) out.push_back(Where(r.id));
        }
        return out;
    }

    void CheckKinds()
    {
        for (std::size_t k = 0; k < kNumPlacedKinds; ++k) {
            const PlacedKind& kind = kPlacedKinds[k];
            const std::vector<std::string> holders = Holders(kind);
            const bool planned = plan.kinds.count(kind.name) != 0;
            if (holders.empty() && !planned)
                Fault(std::string("kind \"") + kind.name + "\" (" + PlacedClassName(kind.what) +
                      ") is placed in no room and the plan does not list it");
            if (!holders.empty() && planned)
                Fault(std::string("kind \"") + kind.name + "\" is listed in the plan but " + holders[0] +
                      " holds it: take it out of the plan");
        }
    }

    const std::vector<Room>& rooms;
    const Plan& plan;
    std::map<SInt16, const Room*> byID;
    std::map<std::string, SInt16> byName, plannedByName;
    std::map<SInt16, std::vector<Way>> ways;
    std::vector<std::string> faults;
};

}  // namespace

UInt16 Room::Piece(int layer, SInt32 cell) const
{
    if (layer < 0 || std::size_t(layer) >= layers.size() || cell < 0 || std::size_t(cell) >= layers[layer].size())
        return 0;
    return layers[std::size_t(layer)][std::size_t(cell)];
}

bool Room::Holds(int layer, UInt16 first, UInt16 last) const
{
    if (layer < 0 || std::size_t(layer) >= layers.size()) return false;
    for (UInt16 p : layers[std::size_t(layer)])
        if (p >= first && p <= last && p != 0) return true;
    return false;
}

Plan ReadPlan(const std::string& text)
{
    Plan plan;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string at = "line " + std::to_string(number) + ": ";
        const std::string item = Trim(line.substr(0, line.find('#')));
        if (item.empty()) continue;
        const std::size_t dash = item.find(" -- ");
        const std::string reason = dash == std::string::npos ? std::string() : Trim(item.substr(dash + 4));
        if (reason.empty()) {
            plan.faults.push_back(at + "\"" + item + "\" gives no reason (\" -- \" and the reason)");
            continue;
        }
        std::istringstream head(item.substr(0, dash));
        std::string type, rest;
        head >> type;
        std::getline(head, rest);
        rest = Trim(rest);
        if (type == "kind") {
            bool known = false;
            for (std::size_t k = 0; k < kNumPlacedKinds; ++k) known = known || rest == kPlacedKinds[k].name;
            if (!known)
                plan.faults.push_back(at + "no kind is named \"" + rest + "\"");
            else if (!plan.kinds.emplace(rest, reason).second)
                plan.faults.push_back(at + "kind \"" + rest + "\" is listed twice");
            continue;
        }
        if (type != "room" && type != "oneway") {
            plan.faults.push_back(at + "an item is \"room\", \"kind\" or \"oneway\", not \"" + type + "\"");
            continue;
        }
        char* end = nullptr;
        const long id = std::strtol(rest.c_str(), &end, 10);
        const std::string after = Trim(end ? std::string(end) : std::string());
        if (end == rest.c_str() || id <= 0 || id > 32767) {
            plan.faults.push_back(at + "\"" + rest + "\" does not start with a room number");
            continue;
        }
        if (type == "room") {
            if (!plan.rooms.emplace(SInt16(id), std::make_pair(after, reason)).second)
                plan.faults.push_back(at + "room " + std::to_string(id) + " is listed twice");
        } else if (after.empty()) {
            plan.faults.push_back(at + "a one-way door names its exit (\"Door0\" ...)");
        } else {
            plan.oneWays.insert({SInt16(id), after});
        }
    }
    return plan;
}

std::vector<std::string> CheckCastle(const std::vector<Room>& rooms, const Plan& plan)
{
    return Castle(rooms, plan).Check();
}

std::string Census(const std::vector<Room>& rooms, const Plan& plan)
{
    return Castle(rooms, plan).Census();
}

}  // namespace castle
