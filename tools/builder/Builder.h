// The data builder: turns the sources in resources/ into the files the game
// loads, through the engine's own writers. One run writes every file anew;
// the same sources always give the same bytes.
//
// The parts run in a fixed order (Main.cpp) on files opened once:
//   BuildTables     colour tables, lookup tables, maths tables, cursors, the
//                   application's own sounds and icons
//   BuildFrames     the 29 layouts, the frame sheets (the people from their
//                   pose tables, every other array by its drawer) with the
//                   widget faces and the pictures the game cuts by rect,
//                   the hero configuration panel, the status bar's
//                   pictures and the contact sheets
//   BuildRooms      rooms, piece sets, their sheets, the piece masks, skies
//   BuildAudio      synthesised sound effects and Ogg Vorbis music
//   BuildMainScreen the main screen's castle, clouds and button faces
//   BuildIntros     the studio's logo movie and the title's pictures
// Each part adds resources to the open files of the context (make a file
// current with SwitchFile before writing to it) and writes plain files into
// the folders; it prints what went wrong and returns false on failure.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Files.h"

struct BuildContext {
    std::string resources;  // the sources (resources/)
    std::string out;        // the data folder: where the program finds its data

    // Resource files, open for writing; closing them (Main) saves them.
    FileClass appFile;       // the application's own resource file
    FileClass graphicsFile;  // "GH3 Graphics"
    FileClass levelsFile;    // "GH3 Levels"

    // Folders, created empty.
    std::string layoutsFolder;  // "Layouts"
    std::string soundsFolder;   // "GH3 Audio.gh3data/Sounds"
    std::string musicFolder;    // "GH3 Audio.gh3data/Music"
};

// The volume and directory ID of a folder given by its POSIX path.
bool FolderAddress(const std::string& path, SInt16* volume, SInt32* dirID);

bool BuildTables(BuildContext& ctx);
bool BuildFrames(BuildContext& ctx);
bool BuildAudio(BuildContext& ctx);
bool BuildRooms(BuildContext& ctx);
bool BuildMainScreen(BuildContext& ctx);
bool BuildIntros(BuildContext& ctx);

// A source line's text without the blanks around it.
std::string TrimBlanks(const std::string& s);
// The fields of a source line separated by "|", each without its blanks.
std::vector<std::string> SplitFields(const std::string& line);
// Reads a source table line by line: each line but blank ones and comments
// ("#"), without its blanks, goes to `read` with its number and its fields,
// which returns the line's fault ("" when it reads). At the first fault, or
// when the file cannot be read, `fail` is told what went wrong (the file,
// the line and its fault: "<path>:<n>: cannot read "<line>": <fault>") and
// the result is false.
bool ReadTable(const std::string& path,
               const std::function<std::string(int lineNo, const std::vector<std::string>& fields)>& read,
               const std::function<void(const std::string& what)>& fail);
