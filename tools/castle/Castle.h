// The castle check: the rooms of the built levels file joined into one map
// by the ways the hero can take between them (side exits, ladder and rope
// exits, doors and crawl holes, falls, the game's own fixed ways of
// game/rooms/RoomLinks.h), and the census of the kinds of thing the rooms
// place (game/rooms/PlacedKinds.h). The check fails, naming the room or the
// kind, on
// - a room that is not reached from the start room "Ante Room ll";
// - a way to a room that is not in the file;
// - a door or side exit stamp without its destination, or a destination
//   without its stamp;
// - a door into a room that has no door back (unless the plan calls it a
//   one-way door);
// - a room beside a labyrinth without its door into it, or the hedge
//   maze's near room without its way in;
// - a room without a start (a start stamp on layer 8), but for the rooms
//   made on entry (the labyrinths and the hedge maze);
// - a kind no room holds.
// While the castle is being built, the plan file lists what is not there
// yet, each line with its reason: rooms not yet joined (or not yet in the
// file), kinds not yet placed, and intended one-way doors. A listed room that
// is reached, or a listed kind that a room holds, fails too, so that the
// list shrinks as the castle grows.
//
// The plan file, one item a line ('#' starts a comment):
//   room <number> <name> -- <reason or planned area>
//   kind <kind's name> -- <planned room or area, or why it cannot be placed>
//   oneway <number> <exit key, e.g. Door0> -- <why the door has no way back>
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/MacTypes.h"

class FileClass;
class Level;

namespace castle {

// One room of the levels file: its grid of pieces, layer by layer, and the
// exits of its extra text ("Left", "Door0" ...: room numbers).
struct Room {
    SInt16 id = 0;
    std::string name;
    SInt32 cells = 0;
    std::vector<std::vector<UInt16>> layers;  // layers[layer][cell]
    std::map<std::string, SInt16> exits;

    UInt16 Piece(int layer, SInt32 cell) const;
    // Whether a piece from first to last (both included) lies on the layer.
    bool Holds(int layer, UInt16 first, UInt16 last) const;
};

struct Plan {
    std::map<SInt16, std::pair<std::string, std::string>> rooms;  // number -> name, reason
    std::map<std::string, std::string> kinds;                     // kind's name -> reason
    std::set<std::pair<SInt16, std::string>> oneWays;             // room, exit key
    std::vector<std::string> faults;                              // lines that could not be read
};

// The plan file's text read; a line that cannot be read, a kind the game
// does not place and an item listed twice are faults of the plan.
Plan ReadPlan(const std::string& text);

// The exits of a loaded room's extra text, by key ("Left", "Door0", ...):
// each written as an unsigned 16-bit value, 65535 read back as -1.
std::map<std::string, SInt16> ExitsOf(Level& room);

// The 'levl' records of the open levels file: ID and name.
std::map<SInt16, std::string> RoomList(FileClass& levels);

// Every room of the open levels file, read as the game reads it under the
// built-in key (a room that does not load has no pieces and no exits).
std::vector<Room> ReadRooms(FileClass& levels);

// The faults of the castle, one line each, naming the room or the kind.
std::vector<std::string> CheckCastle(const std::vector<Room>& rooms, const Plan& plan);

// The census as a person reads it: one line a kind, with what it is, its
// pieces and the rooms holding it, or the plan's word for it.
std::string Census(const std::vector<Room>& rooms, const Plan& plan);

}  // namespace castle
