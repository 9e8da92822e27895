// The ways between rooms that the game itself lays down, beside the exits
// and doors a room's data names: the rooms the code enters by name or
// number, the labyrinths' fixed doors, the hedge maze's two ends, the fall
// rooms of the drop stamps and the ending's rooms. The game's code reads
// them here, and so does the castle check of the data tools, which joins
// them with the rooms' own exits into the map of the castle.
#pragma once

#include "platform/MacTypes.h"

// The first room of a game, where play goes on after a game over, a
// teleport out of a room and the banshee's carry.
constexpr const unsigned char* kStartRoom = "Ante Room ll"_p;
constexpr SInt16 kStartRoomID = 129;

// The laboratory: where the trophy of the custom levels and a custom levels
// file that cannot be entered send the hero (from the custom levels and the
// laboratory's own tube, so no way of the castle leads there).
constexpr const unsigned char* kLaboratoryRoom = "Laboratory"_p;

// The arcade machine (layer-6 piece 19456, worked with the action key) takes
// the hero into this room.
constexpr const unsigned char* kArcadeRoom = "Invaders"_p;
constexpr UInt16 kArcadePiece = 19456;
constexpr SInt8 kArcadeLayer = 6;

// The two labyrinths are generated on entry; their doors 0 (the top door
// room, stamp 1792) and 1 (the bottom door room, 1793) lead to fixed rooms,
// whose own doors must lead back in.
struct LabyrinthDoors {
    const unsigned char* name;
    SInt16 id;
    SInt16 door[2];  // the rooms doors 0 and 1 lead to
};
constexpr LabyrinthDoors kLabyrinths[2] = {{"East Labyrinth"_p, 136, {148, 141}},
                                           {"West Labyrinth"_p, 137, {147, 134}}};
constexpr const LabyrinthDoors& LabyrinthOf(bool west)
{
    return kLabyrinths[west ? 1 : 0];
}

// The hedge maze, generated on entry: entered from its near room into its
// first row (from any other room into its last), left by its entrance's
// door (door table entry kMazeEntranceDoor) back to the near room, and past
// its last row into the far room.
constexpr const unsigned char* kHedgeMazeRoom = "Hedge Maze"_p;
constexpr SInt16 kHedgeMazeID = 174;
constexpr const unsigned char* kMazeNearRoom = "Giant Tree"_p;
constexpr SInt16 kMazeNearRoomID = 175;
constexpr UInt32 kMazeEntranceDoor = 3;
constexpr const unsigned char* kMazeFarRoom = "Courtyard"_p;

// The drop stamps of layer 8: a fall out of the bottom of a room holding
// one (or the gargoyle's carry out of it) lands in the room it names.
struct DropRoom {
    UInt16 stamp;
    const unsigned char* room;
};
constexpr DropRoom kDropRooms[] = {
    {2572, "Trouble 3"_p}, {2573, "Dungeon"_p}, {2574, "Kitchen"_p}, {2575, "Cave Dungeon"_p}};
// The room a drop stamp names; null for any other piece.
constexpr const unsigned char* DropRoomOf(UInt16 stamp)
{
    for (const DropRoom& d : kDropRooms)
        if (d.stamp == stamp) return d.room;
    return nullptr;
}

// The ending: once the villain is beaten in his throne room, the script
// leads the hero to the sea wall and from there to the last room, each
// entered by name.
constexpr const unsigned char* kThroneRoom = "Morvask's Throne Room"_p;
constexpr const unsigned char* kEndSeaWallRoom = "The End 2"_p;
constexpr const unsigned char* kEndRoom = "The End"_p;
